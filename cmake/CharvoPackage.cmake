# The Debian package: `cpack -G DEB` in the build folder. Its dependencies
# are found by dpkg-shlibdeps from the libraries the programs link; a
# package build is configured with -DCMAKE_INSTALL_PREFIX=/usr so that the
# paths in the manual page are where the package puts the files.
set(CPACK_PACKAGE_NAME charvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Charvo developers <charvo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "business charts on 80x25 text screens")
set(CPACK_PACKAGE_DESCRIPTION
    "An interactive business-chart program in the style of the PC classics: a data\n"
    "table on colour text screens, thirteen chart types on a 640x350 graphics screen\n"
    "in the terminal or a window, prints for Epson FX and HP LaserJet printers or\n"
    "as PDF pages for any printer, and batch exports to PNG and CSV.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
include(CPack)
