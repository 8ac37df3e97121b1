# Checks that docs/errors.cmake notices a README.md or manual page that no longer matches
# docs/errors.tsv, and that its rewrite brings both back in line. Works on a copy of the files in
# a fresh temporary directory, removed at the end whatever the outcome.
# Usage: cmake -DSOURCE_DIR=... -P error_table_stale.cmake
cmake_minimum_required(VERSION 3.20)

if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(temporary "$ENV{TMPDIR}")
else()
  set(temporary /tmp)
endif()
string(RANDOM LENGTH 12 suffix)
set(copy "${temporary}/tessarel-error-table-${suffix}")
if(EXISTS "${copy}")
  message(FATAL_ERROR "${copy} exists already")
endif()
file(MAKE_DIRECTORY "${copy}/docs")

function(fail text)
  file(REMOVE_RECURSE "${copy}")
  message(FATAL_ERROR "${text}")
endfunction()
file(COPY "${SOURCE_DIR}/README.md" DESTINATION "${copy}")
file(COPY "${SOURCE_DIR}/docs/errors.tsv" "${SOURCE_DIR}/docs/tessarel.1"
          "${SOURCE_DIR}/docs/errors.cmake" DESTINATION "${copy}/docs")

function(check expect_ok what)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DCHECK=ON -P "${copy}/docs/errors.cmake"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expect_ok AND NOT result EQUAL 0)
    fail("${what}: the check failed:\n${output}")
  elseif(NOT expect_ok AND result EQUAL 0)
    fail("${what}: the check passed")
  endif()
endfunction()

check(ON "the copied tree")

# A new row in the source: both files are now out of date.
file(APPEND "${copy}/docs/errors.tsv" "99\tA cause with `code-text`.\tA remedy.\n")
check(OFF "after a row was added to errors.tsv")
execute_process(COMMAND "${CMAKE_COMMAND}" -P "${copy}/docs/errors.cmake" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  fail("the rewrite failed")
endif()
check(ON "after the rewrite")
file(READ "${copy}/README.md" readme)
file(READ "${copy}/docs/tessarel.1" page)
string(FIND "${readme}" "| 99 | A cause with `code-text`. | A remedy. |" at)
if(at EQUAL -1)
  fail("README.md lacks the new row after the rewrite")
endif()
string(FIND "${page}" ".B 99\nA cause with \\fBcode\\-text\\fR.\n" at)
if(at EQUAL -1)
  fail("docs/tessarel.1 lacks the new entry after the rewrite")
endif()

# A hand edit of the README's table alone is noticed too.
string(REPLACE "| 99 | A cause" "| 99 | Another cause" readme "${readme}")
file(WRITE "${copy}/README.md" "${readme}")
check(OFF "after the README's table was edited by hand")
file(REMOVE_RECURSE "${copy}")
