# What every installation uses: the GNU folders (bin, share/man), and a file installed compressed
# as Debian wants it.
include(GNUInstallDirs)

find_program(TESSAREL_GZIP gzip)
# Sets `result` to the file to install for `source`: a copy compressed the way Debian wants it
# (gzip -9, no name or time stamp) at build/`subdir`/NAME.gz, made by the target `target`, or
# `source` itself without gzip.
function(tessarel_compressed target source subdir result)
  if(NOT TESSAREL_GZIP)
    set(${result} ${source} PARENT_SCOPE)
    return()
  endif()
  get_filename_component(name ${source} NAME)
  set(copy ${PROJECT_BINARY_DIR}/${subdir}/${name})
  add_custom_command(
    OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/${subdir}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND ${TESSAREL_GZIP} -9 -n -f ${copy}
    DEPENDS ${source}
    COMMENT "Compressing ${name}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${copy}.gz)
  set(${result} ${copy}.gz PARENT_SCOPE)
endfunction()
