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
# headers, and its libraries by name with everything a static link needs,
# so that whoever links the layer links them after it. A program linked
# with -static takes the archives, any other the shared libraries.
function(charvo_layer_uses name)
  foreach(dep ${ARGN})
    target_include_directories(${name} SYSTEM PRIVATE ${${dep}_INCLUDE_DIRS})
    target_compile_options(${name} PRIVATE ${${dep}_CFLAGS_OTHER})
    target_link_directories(${name} INTERFACE ${${dep}_STATIC_LIBRARY_DIRS})
    target_link_libraries(${name} INTERFACE ${${dep}_STATIC_LIBRARIES})
  endforeach()
endfunction()
