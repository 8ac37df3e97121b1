# The second program, tessarel-view (src/view), which draws a RIP file into a PNG picture. It
# needs no library beyond tessarel's; for Windows, tessarel is built alone.
if(WIN32)
  return()
endif()
add_subdirectory(src/view)

# Its tests read the pictures back with libpng (the target tessarel_png, there when libpng is):
# the shared library, or for a static link its archive and zlib's (Debian's libpng-dev and
# zlib1g-dev ship both).
find_package(PNG QUIET)
if(PNG_FOUND AND TESSAREL_STATIC_LINK)
  find_library(TESSAREL_PNG_ARCHIVE NAMES libpng16.a libpng.a)
  find_library(TESSAREL_ZLIB_ARCHIVE NAMES libz.a)
  if(TESSAREL_PNG_ARCHIVE AND TESSAREL_ZLIB_ARCHIVE)
    add_library(tessarel_png INTERFACE)
    target_include_directories(tessarel_png INTERFACE ${PNG_INCLUDE_DIRS})
    target_link_libraries(tessarel_png INTERFACE ${TESSAREL_PNG_ARCHIVE} ${TESSAREL_ZLIB_ARCHIVE} m)
  endif()
elseif(PNG_FOUND)
  add_library(tessarel_png INTERFACE)
  target_link_libraries(tessarel_png INTERFACE PNG::PNG)
endif()
