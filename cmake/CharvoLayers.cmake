# The layers and what each may use are one table, src/layers.txt, which
# tools/check_layers.py reads too. Read here once: for every library of a
# row, charvo_layer_links_<library> holds the libraries of the layers its
# files may include, which it links.
function(charvo_read_layers table)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(STRINGS ${table} lines)
  # A line that starts with a blank goes on with the row above it.
  set(rows "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(#|$)")
      continue()
    elseif(line MATCHES "^[ \t]" AND rows)
      list(POP_BACK rows row)
      list(APPEND rows "${row} ${line}")
    else()
      list(APPEND rows "${line}")
    endif()
  endforeach()
  foreach(row IN LISTS rows)
    string(REPLACE "|" ";" fields "${row}")
    list(LENGTH fields count)
    if(NOT count EQUAL 4)
      message(FATAL_ERROR "${table}: a row needs four fields between bars: ${row}")
    endif()
    list(GET fields 0 folder)
    list(GET fields 1 libraries)
    list(GET fields 2 includes)
    string(STRIP "${folder}" folder)
    string(REGEX MATCHALL "[^ \t]+" libraries "${libraries}")
    string(REGEX MATCHALL "[^ \t]+" includes "${includes}")
    # The rows go from the bottom up, so every layer included is known.
    set(links "")
    foreach(layer IN LISTS includes)
      if(NOT DEFINED charvo_layer_folder_${layer})
        message(FATAL_ERROR "${table}: ${folder} includes ${layer}, which no row above declares")
      endif()
      list(APPEND links ${charvo_layer_folder_${layer}})
    endforeach()
    set(charvo_layer_folder_${folder} "${libraries}")
    foreach(library IN LISTS libraries)
      set(charvo_layer_links_${library} "${links}" PARENT_SCOPE)
    endforeach()
  endforeach()
endfunction()
charvo_read_layers(${PROJECT_SOURCE_DIR}/src/layers.txt)

# One static library of a layer, with its own list of sources, linking the
# layers its row allows.
function(charvo_layer name)
  cmake_parse_arguments(LAYER "" "" "SOURCES;LAYERS" ${ARGN})
  if(LAYER_LAYERS)
    message(FATAL_ERROR "${name}: the layers it uses go in its row of src/layers.txt, not LAYERS")
  elseif(NOT DEFINED charvo_layer_links_${name})
    message(FATAL_ERROR "${name} is in no row of src/layers.txt")
  endif()
  add_library(${name} STATIC ${LAYER_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${charvo_layer_links_${name}})
endfunction()

# A layer that uses a library of the machine (a pkg-config prefix): its
# headers, and its libraries by name, so that whoever links the layer links
# them after it. A static build (CHARVO_STATIC) names everything a static
# link needs and takes the archives; a shared one names only the library
# itself, so the program depends on no more than it calls.
function(charvo_layer_uses name)
  foreach(dep ${ARGN})
    target_include_directories(${name} SYSTEM PRIVATE ${${dep}_INCLUDE_DIRS})
    target_compile_options(${name} PRIVATE ${${dep}_CFLAGS_OTHER})
    if(CHARVO_STATIC)
      target_link_directories(${name} INTERFACE ${${dep}_STATIC_LIBRARY_DIRS})
      target_link_libraries(${name} INTERFACE ${${dep}_STATIC_LIBRARIES})
    else()
      target_link_directories(${name} INTERFACE ${${dep}_LIBRARY_DIRS})
      target_link_libraries(${name} INTERFACE ${${dep}_LIBRARIES})
    endif()
  endforeach()
endfunction()

# A backend that wraps a large library, as a plugin of the shared charvo
# (plugin_library.h): the module NAME.so, made of SOURCES (the extern "C"
# entry) and the LAYERS it wraps, beside charvo in the build folder and in
# CHARVO_PLUGIN_DIR when installed. LOADER is the source that stands in for
# the backend's entry points in the program that loads it, charvo or the
# plugin named by INTO: compiled into it, it wins over the linked form in
# the layer's archive, which is then left out with the library under it.
# The static and the fuzzing build link the backends in instead.
set(CHARVO_PLUGIN_LOADERS "" CACHE INTERNAL "")
set(CHARVO_PLUGINS "" CACHE INTERNAL "")
function(charvo_plugin name)
  cmake_parse_arguments(PLUGIN "" "LOADER;INTO" "SOURCES;LAYERS" ${ARGN})
  if(NOT CHARVO_USE_PLUGINS)
    return()
  endif()
  add_library(${name} MODULE ${PLUGIN_SOURCES})
  target_link_libraries(${name} PRIVATE ${PLUGIN_LAYERS})
  # Nothing of the layers inside is seen from outside but the entry, and
  # every symbol the plugin needs is found when it is built.
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined -Wl,--as-needed)
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY
                                                     ${CMAKE_BINARY_DIR}/src)
  install(TARGETS ${name} LIBRARY DESTINATION ${CHARVO_PLUGIN_DIR})
  set(CHARVO_PLUGINS ${CHARVO_PLUGINS} ${name} CACHE INTERNAL "")
  if(PLUGIN_INTO)
    target_sources(${PLUGIN_INTO} PRIVATE ${PLUGIN_LOADER})
    target_link_libraries(${PLUGIN_INTO} PRIVATE charvo_plugin_library)
  else()
    set(CHARVO_PLUGIN_LOADERS ${CHARVO_PLUGIN_LOADERS} ${CMAKE_CURRENT_SOURCE_DIR}/${PLUGIN_LOADER}
        CACHE INTERNAL "")
  endif()
endfunction()
