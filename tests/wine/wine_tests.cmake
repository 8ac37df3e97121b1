# The end-to-end tests of tessarel.exe, driven from Linux through wine: the Linux build's own
# end-to-end tests, compiled against a launcher that runs the .exe under wine in place of the
# Linux binary. Configured by the CI lane with TESSAREL_WINDOWS_EXE (a copy of the .exe that an
# unprivileged user can reach) and the two wine prefixes; its tests carry the label wine.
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
# What else the Windows build does not share with Linux (a command line's length, names that are
# no UTF-8, SIGTERM and SIGHUP, permission bits, FIFOs, Unix symbolic links) each test skips
# itself, with the reason, when TESSAREL_WINDOWS_BINARY is set (support/binary_under_test.h).
target_compile_definitions(tessarel_wine_tests PRIVATE TESSAREL_WINDOWS_BINARY=1)
gtest_discover_tests(tessarel_wine_tests DISCOVERY_TIMEOUT 120 PROPERTIES LABELS wine)
