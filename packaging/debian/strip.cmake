# Run by cpack on the staged files before they are packed, as Debian's own
# packaging strips: no compiler notes in the programs (already stripped of
# symbols), no debugging data in the static library (its symbols stay).
file(GLOB_RECURSE staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
set(programs ${staged})
list(FILTER programs INCLUDE REGEX "/lib/addr2en/addr2en(-gui)?$")
set(archives ${staged})
list(FILTER archives INCLUDE REGEX "\\.a$")
foreach(file IN LISTS programs archives)
  set(debug)
  if(file MATCHES "\\.a$")
    set(debug --strip-debug)
  endif()
  execute_process(COMMAND strip ${debug} --remove-section=.comment --remove-section=.note ${file}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
