# Installation and packages. A Windows build installs into one folder and packages it as a ZIP
# (packaging/windows.cmake); every other build installs under CMAKE_INSTALL_PREFIX and packages
# a Debian package.
if(WIN32)
  include(packaging/windows.cmake)
  return()
endif()

# Installation: the program into bin, its manual page into share/man/man1, both under
# CMAKE_INSTALL_PREFIX (cmake --install build --prefix DIR). The page is installed compressed,
# as Debian wants it, when gzip is at hand.
install(TARGETS tessarel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

tessarel_compressed(tessarel_manual_page ${PROJECT_SOURCE_DIR}/docs/tessarel.1 man
                    TESSAREL_INSTALLED_PAGE)
install(FILES ${TESSAREL_INSTALLED_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# What a Debian package carries in /usr/share/doc/tessarel: the licence as `copyright`, in
# Debian's machine-readable format with the text of LICENSE, and the package's changelog,
# compressed. They belong to the component "debian", which only the package installs.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE TESSAREL_LICENSE)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" TESSAREL_COPYRIGHT "${TESSAREL_LICENSE}")
set(TESSAREL_COPYRIGHT "${CMAKE_MATCH_1}")
string(FIND "${TESSAREL_LICENSE}" "Permission is hereby granted" TESSAREL_LICENSE_START)
if(NOT TESSAREL_COPYRIGHT OR TESSAREL_LICENSE_START EQUAL -1)
  message(FATAL_ERROR "LICENSE lacks its copyright line or its permission notice")
endif()
string(SUBSTRING "${TESSAREL_LICENSE}" ${TESSAREL_LICENSE_START} -1 TESSAREL_LICENSE_TEXT)
string(STRIP "${TESSAREL_LICENSE_TEXT}" TESSAREL_LICENSE_TEXT)
# The format's continuation lines: each begins with a blank, an empty one is " ." (the second
# pass catches the empty lines of a run that the first one stepped over).
string(REPLACE "\n\n" "\n.\n" TESSAREL_LICENSE_TEXT "${TESSAREL_LICENSE_TEXT}")
string(REPLACE "\n\n" "\n.\n" TESSAREL_LICENSE_TEXT "${TESSAREL_LICENSE_TEXT}")
string(REPLACE "\n" "\n " TESSAREL_LICENSE_TEXT " ${TESSAREL_LICENSE_TEXT}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${PROJECT_BINARY_DIR}/debian/copyright
               @ONLY)

tessarel_compressed(tessarel_debian_changelog ${PROJECT_SOURCE_DIR}/packaging/changelog.Debian
                    debian TESSAREL_PACKAGED_CHANGELOG)
install(FILES ${PROJECT_BINARY_DIR}/debian/copyright ${TESSAREL_PACKAGED_CHANGELOG}
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)

# A Debian package of the same files: cpack -G DEB in the build directory.
set(CPACK_PACKAGE_NAME tessarel)
set(CPACK_PACKAGE_VENDOR "Tessarel developers")
set(CPACK_PACKAGE_CONTACT "Tessarel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert bulletin-board display files into RIP files")
# (tessarel-view, in the same package, draws a RIP file into a PNG picture.)
set(CPACK_PACKAGE_DESCRIPTION [[
Tessarel turns a bulletin-board display file (plain text or ANSI art in
CP437 bytes) into a RIP file for RIPscrip terminals: a fixed RIPscrip header
that frames the screen with a title button, a credit button and two side
bars, followed by every line of the display file, byte for byte.
tessarel-view draws a RIP file as a RIPscrip terminal shows it and writes
the screen as a PNG picture.]])
set(CPACK_GENERATOR DEB)
# Everything cmake --install puts in place, and the component "debian" on top.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/"
                                 "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tessarel developers <dev@tessarel.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
find_program(TESSAREL_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TESSAREL_STATIC_LINK)
  # Statically linked programs need no shared library: the package depends on nothing.
elseif(TESSAREL_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6")
endif()
include(CPack)

# The installation and the Debian package, built and inspected (label packaging); the script
# exits 77, reported as skipped, when a tool it needs is missing.
if(TESSAREL_BUILD_TESTS)
  add_test(NAME packaging.install_and_deb
    COMMAND sh ${PROJECT_SOURCE_DIR}/tests/packaging/install_and_deb.sh ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}
            $<IF:$<BOOL:${TESSAREL_STATIC_LINK}>,static,shared>)
  set_tests_properties(packaging.install_and_deb PROPERTIES LABELS packaging SKIP_RETURN_CODE 77)
endif()
