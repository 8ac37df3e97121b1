# Whether the tests are built (TESSAREL_BUILD_TESTS), and the tests/ folder when they are. They
# need GoogleTest, and on Linux libpng to read tessarel-view's pictures back; the programs need
# neither. Left at AUTO, a configuration that lacks one builds the program alone and says why;
# asked for with ON, a missing one stops the configuration. Every configuration without tests says why.
set(TESSAREL_GTEST_PACKAGES "libgtest-dev and libgmock-dev (Debian, Ubuntu)")
string(TOUPPER "${TESSAREL_TESTS}" TESSAREL_TESTS_CHOICE)
set(TESSAREL_BUILD_TESTS OFF)
if(TESSAREL_TESTS_CHOICE STREQUAL "AUTO")
  set(TESSAREL_TESTS_ASKED OFF)
elseif(TESSAREL_TESTS)
  set(TESSAREL_TESTS_ASKED ON)
else()
  message(NOTICE "TESSAREL_TESTS is ${TESSAREL_TESTS}: building the program without its tests.")
  return()
endif()

if(WIN32 AND CMAKE_CROSSCOMPILING)
  # The tests of a cross-build run under wine (cmake/mingw-w64-x86_64.cmake), with GoogleTest
  # built from Debian's sources by the same compiler: there is no installed copy to find.
  set(TESSAREL_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, for a cross-build")
  if(NOT TESSAREL_TESTS_ASKED)
    message(NOTICE "A cross-build for Windows builds its tests, which run under wine, only when "
                   "asked: building the program without them (configure with -DTESSAREL_TESTS=ON).")
    return()
  endif()
  if(NOT EXISTS ${TESSAREL_GTEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "TESSAREL_TESTS is ON but ${TESSAREL_GTEST_SOURCE} holds no GoogleTest "
                        "sources: install googletest.")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # GoogleTest is built with its own warnings, not with ours as errors.
  get_directory_property(TESSAREL_OWN_OPTIONS COMPILE_OPTIONS)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
  add_subdirectory(${TESSAREL_GTEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${TESSAREL_OWN_OPTIONS}")
else()
  find_package(GTest QUIET)
  set(TESSAREL_TESTS_MISSING)
  if(NOT GTest_FOUND)
    list(APPEND TESSAREL_TESTS_MISSING "GoogleTest (${TESSAREL_GTEST_PACKAGES})")
  endif()
  if(NOT WIN32 AND NOT TARGET tessarel_png)
    list(APPEND TESSAREL_TESTS_MISSING
         "libpng, for tessarel-view's tests (libpng-dev; with TESSAREL_STATIC its archives, "
         "libpng16.a and libz.a, from libpng-dev and zlib1g-dev)")
  endif()
  if(TESSAREL_TESTS_MISSING)
    string(JOIN " and " TESSAREL_TESTS_MISSING ${TESSAREL_TESTS_MISSING})
    if(TESSAREL_TESTS_ASKED)
      # Back to AUTO, so that configuring again without the request builds the program alone.
      unset(TESSAREL_TESTS CACHE)
      message(FATAL_ERROR "TESSAREL_TESTS is ON but the tests need ${TESSAREL_TESTS_MISSING}, "
                          "not found here: install what is missing, or configure without "
                          "-DTESSAREL_TESTS=ON to build the program alone.")
    endif()
    message(NOTICE "The tests need ${TESSAREL_TESTS_MISSING}, not found here: building the "
                   "program without its tests. Install what is missing to build them.")
    return()
  endif()
endif()

set(TESSAREL_BUILD_TESTS ON)
enable_testing()
add_subdirectory(tests)

# Tests of the documents (label docs). Scripts that need a missing tool exit 77 and are reported
# as skipped.
if(NOT WIN32)
  add_test(NAME docs.error_table
    COMMAND ${CMAKE_COMMAND} -DCHECK=ON -DROOT=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/docs/errors.cmake)
  add_test(NAME docs.error_table_notices_stale_copies
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -P ${PROJECT_SOURCE_DIR}/tests/docs/error_table_stale.cmake)
  add_test(NAME docs.manual_page
    COMMAND sh ${PROJECT_SOURCE_DIR}/tests/docs/manual_page.sh ${PROJECT_SOURCE_DIR}/docs/tessarel.1)
  add_test(NAME docs.view_manual_page
    COMMAND sh ${PROJECT_SOURCE_DIR}/tests/docs/manual_page.sh ${PROJECT_SOURCE_DIR}/docs/tessarel-view.1)
  add_test(NAME docs.batch_loop
    COMMAND sh ${PROJECT_SOURCE_DIR}/tests/docs/batch_loop.sh ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  set_tests_properties(docs.error_table docs.error_table_notices_stale_copies docs.manual_page
                       docs.view_manual_page docs.batch_loop PROPERTIES LABELS docs)
  set_tests_properties(docs.manual_page docs.view_manual_page PROPERTIES SKIP_RETURN_CODE 77)
endif()
