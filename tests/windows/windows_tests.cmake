# The test binary of the Windows build, run under wine: the tests that need no POSIX system
# (the program on its test platform, the console's model, strings, channels, the fault sweeps)
# and the Windows platform's own tests in this folder. Left out: the POSIX platform's tests, the
# terminal and pseudo-terminal tests, and the end-to-end tests, which tests/wine/ runs against
# tessarel.exe from Linux.
include(GoogleTest)

file(GLOB_RECURSE TESSAREL_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
list(FILTER TESSAREL_TEST_SOURCES EXCLUDE REGEX
     "/fuzz/|/view/|/wine/|/e2e/|_program\\.cpp$|_e2e_test\\.cpp$|/platform/posix_|/console/real_terminal_test\\.cpp$|/support/(run_binary|tmux_pane|process_watch)\\.cpp$")

add_executable(tessarel_tests ${TESSAREL_TEST_SOURCES})
target_include_directories(tessarel_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tessarel_tests PRIVATE tessarel_core GTest::gtest GTest::gtest_main GTest::gmock)
# Under wine the source tree is reached through its drive Z:, the Unix root: a path beginning
# with "/" would be taken on the current drive.
if(CMAKE_CROSSCOMPILING)
  set(TESSAREL_WINDOWS_FIXTURES "Z:${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
else()
  set(TESSAREL_WINDOWS_FIXTURES "${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
endif()
target_compile_definitions(tessarel_tests PRIVATE TESSAREL_FIXTURES="${TESSAREL_WINDOWS_FIXTURES}")

# Discovery runs the binary under wine, like the tests themselves.
gtest_discover_tests(tessarel_tests DISCOVERY_TIMEOUT 120)
