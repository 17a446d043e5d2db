# The fonts of the graphics screen are turned into C++ tables at build time
# (tools/make_fonts.py), so the program reads no font file when it runs.
# Sources: the Debian packages console-setup-linux and hershey-fonts-data.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(CHARVO_CONSOLE_FONT_DIR /usr/share/consolefonts CACHE PATH
    "Directory of the Uni2-VGA8 and Uni2-VGA14 console fonts")
set(CHARVO_HERSHEY_FONT_DIR /usr/share/hershey-fonts CACHE PATH
    "Directory of the Hershey .jhf fonts")

set(charvo_psf8 ${CHARVO_CONSOLE_FONT_DIR}/Uni2-VGA8.psf.gz)
set(charvo_psf14 ${CHARVO_CONSOLE_FONT_DIR}/Uni2-VGA14.psf.gz)
set(charvo_font_inputs ${charvo_psf8} ${charvo_psf14})
foreach(file ${charvo_psf8} ${charvo_psf14})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "Font file ${file} is missing. Install the Debian package "
                        "console-setup-linux (scripts/setup.sh installs everything needed).")
  endif()
endforeach()
# The stroked fonts 1-6 as tools/make_fonts.py names them.
foreach(name rowmant futural futuram gothiceng scripts rowmans)
  set(file ${CHARVO_HERSHEY_FONT_DIR}/${name}.jhf)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "Font file ${file} is missing. Install the Debian package "
                        "hershey-fonts-data (scripts/setup.sh installs everything needed).")
  endif()
  list(APPEND charvo_font_inputs ${file})
endforeach()

set(charvo_font_tables ${CMAKE_CURRENT_BINARY_DIR}/generated/font_tables.cpp)
add_custom_command(
  OUTPUT ${charvo_font_tables}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/make_fonts.py
          --psf8 ${charvo_psf8} --psf14 ${charvo_psf14}
          --hershey-dir ${CHARVO_HERSHEY_FONT_DIR} --out ${charvo_font_tables}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/make_fonts.py ${charvo_font_inputs}
  COMMENT "Building the chart fonts"
  VERBATIM)

