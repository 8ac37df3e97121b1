# The second program, tessarel-view (src/view), which draws a RIP file into a PNG picture with
# libpng; without libpng, or for Windows, tessarel is built alone.
if(WIN32)
  return()
endif()
find_package(PNG QUIET)
if(PNG_FOUND)
  add_subdirectory(src/view)
else()
  message(NOTICE "libpng was not found: building tessarel without tessarel-view. "
                 "To build it, install libpng-dev (Debian, Ubuntu).")
endif()
