# The second program, tessarel-view (src/view), which draws a RIP file into a PNG picture with
# libpng; without libpng, or for Windows, tessarel is built alone.
if(WIN32)
  return()
endif()
find_package(PNG QUIET)
if(PNG_FOUND)
  # What tessarel-view links for libpng: the shared library, or for a static link its archive
  # and zlib's (Debian's libpng-dev and zlib1g-dev ship both).
  add_library(tessarel_png INTERFACE)
  if(TESSAREL_STATIC_LINK)
    find_library(TESSAREL_PNG_ARCHIVE NAMES libpng16.a libpng.a)
    find_library(TESSAREL_ZLIB_ARCHIVE NAMES libz.a)
    if(NOT TESSAREL_PNG_ARCHIVE OR NOT TESSAREL_ZLIB_ARCHIVE)
      message(FATAL_ERROR "TESSAREL_STATIC needs libpng's and zlib's static archives "
                          "(libpng16.a, libz.a: libpng-dev and zlib1g-dev on Debian)")
    endif()
    target_include_directories(tessarel_png INTERFACE ${PNG_INCLUDE_DIRS})
    target_link_libraries(tessarel_png INTERFACE ${TESSAREL_PNG_ARCHIVE} ${TESSAREL_ZLIB_ARCHIVE} m)
  else()
    target_link_libraries(tessarel_png INTERFACE PNG::PNG)
  endif()
  add_subdirectory(src/view)
else()
  message(NOTICE "libpng was not found: building tessarel without tessarel-view. "
                 "To build it, install libpng-dev (Debian, Ubuntu).")
endif()
