# The end-to-end tests of tessarel.exe, driven from Linux through wine: the Linux build's own
# end-to-end tests, compiled against a launcher that runs the .exe under wine in place of the
# Linux binary. Configured by the CI lane with TESSAREL_WINDOWS_EXE (a copy of the .exe that an
# unprivileged user can reach) and the two wine prefixes; only the test `wine.e2e` belongs here.
find_program(TESSAREL_WINE NAMES wine64 wine PATHS /usr/lib/wine REQUIRED)
set(TESSAREL_WINE_PREFIX "" CACHE PATH "The wine prefix root runs tessarel.exe in")
set(TESSAREL_WINE_USER_PREFIX "" CACHE PATH "The wine prefix the unprivileged user runs it in")
set(TESSAREL_WINE_LAUNCHER ${CMAKE_CURRENT_BINARY_DIR}/tessarel-wine)
configure_file(wine/tessarel-wine.sh.in ${TESSAREL_WINE_LAUNCHER} @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)

tessarel_sources_in(TESSAREL_WINE_SOURCES e2e wine)
add_executable(tessarel_wine_tests ${TESSAREL_WINE_SOURCES} ${TESSAREL_POSIX_SUPPORT_SOURCES})
target_link_libraries(tessarel_wine_tests PRIVATE tessarel_test_support GTest::gtest_main)
target_compile_definitions(tessarel_wine_tests PRIVATE TESSAREL_BINARY="${TESSAREL_WINE_LAUNCHER}")

# Not compiled here: tests/e2e/posix, whose cases are POSIX signals, FIFOs, the file-size and
# data-size limits and a real terminal, none of which a Windows program meets.
# What the Windows build does not share with Linux, left out with the reason:
# - a command line is at most 32767 UTF-16 characters on Windows, so a command tail longer than
#   any string cannot even reach the program (the launch fails);
# - Windows names are Unicode: a byte that is no UTF-8 (a lone 0xE9) cannot be part of a name
#   the way it is on Linux;
# - SIGTERM and SIGHUP are no events of Windows: sent to wine, they end wine's process without
#   the program hearing of them (the console's close event is what Windows has, and wine cannot
#   send it);
# - a Windows file has no POSIX permission bits, owner or umask to keep or give (ReplaceFileW
#   keeps the old file's attributes and access rights instead), and no FIFO;
# - wine shows a Unix symbolic link as the file it leads to, not as a Windows link, so the link
#   itself is replaced (Windows' own links are followed, untested here);
# - Windows matches a name's letter case itself, so the line under a report names the RIP file as
#   it was typed (self.RIP), where Linux finds its name on disk (SELF.RIP);
# - Windows has limits of its own on a path's length and its parts, which the rows of paths past
#   255 bytes do not meet as Linux does.
set(TESSAREL_WINE_EXCLUDED
    "-Table/BadInputs.AreConvertedExactlyOrReported/CommandTailLongerThanAnyString"
    ":Table/BadInputs.AreConvertedExactlyOrReported/BlanksTabsAndNonAsciiInTheName"
    ":TerminalEndToEnd.SigtermWhileWaitingGivesTheTerminalBack"
    ":Table/EndedBySignal.*"
    ":RipFileEndToEnd.AReplacedFileKeepsItsPermissionsAndOwner"
    ":RipFileEndToEnd.ANewFileGetsTheUmasksPermissions"
    ":Table/FifoAsBothFiles.*"
    ":Table/SymbolicLink.*"
    ":Table/ConversionFailures.ReportTheErrorAndItsLocation/RipFileIsTheDisplayFile"
    ":Table/BadInputs.AreConvertedExactlyOrReported/FileNameOf300BytesIsRefusedByTheSystem"
    ":Table/BadInputs.AreConvertedExactlyOrReported/PathOf257BytesIsOpenedWhole"
    ":Table/BadInputs.AreConvertedExactlyOrReported/PathOf300BytesIsOpenedWhole")
string(JOIN "" TESSAREL_WINE_EXCLUDED ${TESSAREL_WINE_EXCLUDED})
add_test(NAME wine.e2e
  COMMAND tessarel_wine_tests "--gtest_filter=*${TESSAREL_WINE_EXCLUDED}")
set_tests_properties(wine.e2e PROPERTIES LABELS wine)
