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

add_executable(tessarel_wine_tests
  e2e/conversion_e2e_test.cpp
  e2e/rip_file_e2e_test.cpp
  e2e/terminal_e2e_test.cpp
  reliability/bad_input_e2e_test.cpp
  reliability/real_faults_e2e_test.cpp
  support/plain_report.cpp
  support/process_watch.cpp
  support/run_binary.cpp
  support/temp_dir.cpp
  support/tmux_pane.cpp
  support/working_directory.cpp
  wine/windows_e2e_test.cpp)
target_include_directories(tessarel_wine_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tessarel_wine_tests PRIVATE tessarel_core GTest::gtest GTest::gtest_main)
target_compile_definitions(tessarel_wine_tests PRIVATE
  TESSAREL_BINARY="${TESSAREL_WINE_LAUNCHER}"
  TESSAREL_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")

# Not compiled here: e2e/signals_e2e_test.cpp and e2e/write_faults_e2e_test.cpp, whose cases are
# POSIX signals, FIFOs and the file-size limit, none of which a Windows program meets.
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
#   itself is replaced (Windows' own links are followed, untested here).
set(TESSAREL_WINE_EXCLUDED
    "-Table/BadInputs.AreConvertedExactlyOrReported/CommandTailLongerThanAnyString"
    ":Table/BadInputs.AreConvertedExactlyOrReported/BlanksTabsAndNonAsciiInTheName"
    ":TerminalEndToEnd.SigtermWhileWaitingGivesTheTerminalBack"
    ":Table/EndedBySignal.*"
    ":RipFileEndToEnd.AReplacedFileKeepsItsPermissionsAndOwner"
    ":RipFileEndToEnd.ANewFileGetsTheUmasksPermissions"
    ":Table/FifoAsBothFiles.*"
    ":Table/SymbolicLink.*")
string(JOIN "" TESSAREL_WINE_EXCLUDED ${TESSAREL_WINE_EXCLUDED})
add_test(NAME wine.e2e
  COMMAND tessarel_wine_tests "--gtest_filter=*${TESSAREL_WINE_EXCLUDED}")
set_tests_properties(wine.e2e PROPERTIES LABELS wine)
