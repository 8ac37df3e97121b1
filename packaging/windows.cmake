# Installation and the package of a Windows build: cpack -G ZIP in the build directory gives
# tessarel-VERSION-win64.zip, one folder of that name holding tessarel.exe, README.txt (the short
# README for Windows, with Windows line ends), LICENSE.txt and the manual page as plain text,
# tessarel.txt (written by groff).
install(TARGETS tessarel RUNTIME DESTINATION .)
configure_file(${PROJECT_SOURCE_DIR}/packaging/README-windows.txt ${PROJECT_BINARY_DIR}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

find_program(TESSAREL_GROFF groff)
if(TESSAREL_GROFF)
  # Plain text without the terminal's bold and underlining, with Windows line ends.
  set(TESSAREL_MANUAL_TEXT ${PROJECT_BINARY_DIR}/tessarel.txt)
  add_custom_command(
    OUTPUT ${TESSAREL_MANUAL_TEXT}
    COMMAND sh -c "'${TESSAREL_GROFF}' -man -Tascii -P-cbou '${PROJECT_SOURCE_DIR}/docs/tessarel.1' | sed 's/$/\\r/' >'${TESSAREL_MANUAL_TEXT}'"
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/tessarel.1
    COMMENT "Writing the manual page as text"
    VERBATIM)
  add_custom_target(tessarel_manual_text ALL DEPENDS ${TESSAREL_MANUAL_TEXT})
  install(FILES ${TESSAREL_MANUAL_TEXT} DESTINATION .)
else()
  message(NOTICE "groff was not found: the Windows package will lack the manual page "
                 "(Debian: groff-base).")
endif()

set(CPACK_PACKAGE_NAME tessarel)
set(CPACK_PACKAGE_VENDOR "Tessarel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert bulletin-board display files into RIP files")
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME tessarel-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
include(CPack)

if(TESSAREL_BUILD_TESTS)
  add_test(NAME packaging.windows_zip
    COMMAND sh ${PROJECT_SOURCE_DIR}/tests/packaging/windows_zip.sh ${PROJECT_BINARY_DIR}
            ${TESSAREL_WINE})
  set_tests_properties(packaging.windows_zip PROPERTIES LABELS packaging SKIP_RETURN_CODE 77)
endif()
