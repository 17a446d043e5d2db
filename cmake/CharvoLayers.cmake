# One static library per layer of the program, each with its own list of
# sources, linking only the layers below it. tools/check_layers.py holds the
# same order as a matrix of allowed includes and checks every source file.
function(charvo_layer name)
  cmake_parse_arguments(LAYER "" "" "SOURCES;LAYERS" ${ARGN})
  add_library(${name} STATIC ${LAYER_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${LAYER_LAYERS})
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
