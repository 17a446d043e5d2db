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
