# Writes OUT with the turn of the sampled tables for the commit checked out in
# SOURCE, only when it changed, so that a build of another commit compiles
# again the one file that reads it and nothing else. The turn is the number of
# commits on the commit's first-parent line, so that each commit after another
# turns by one. A shallow clone holds only part of that line: there the turn
# is read from the commit's hash, which still turns from commit to commit,
# though not by one. Without git or a checkout both are empty.
set(count "")
set(commit "")
if(GIT)
  execute_process(COMMAND "${GIT}" rev-parse HEAD
    WORKING_DIRECTORY "${SOURCE}"
    OUTPUT_VARIABLE commit
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET
    RESULT_VARIABLE failed)
  if(failed)
    set(commit "")
  endif()
  execute_process(COMMAND "${GIT}" rev-parse --is-shallow-repository
    WORKING_DIRECTORY "${SOURCE}"
    OUTPUT_VARIABLE shallow
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET
    RESULT_VARIABLE failed)
  if(NOT commit STREQUAL "" AND NOT failed AND shallow STREQUAL "false")
    execute_process(COMMAND "${GIT}" rev-list --count --first-parent HEAD
      WORKING_DIRECTORY "${SOURCE}"
      OUTPUT_VARIABLE count
      OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_QUIET
      RESULT_VARIABLE failed)
    if(failed OR NOT count MATCHES "^[0-9]+$")
      set(count "")
    endif()
  endif()
endif()
set(text "#define TESSALY_TABLE_COMMITS \"${count}\"\n#define TESSALY_TABLE_COMMIT \"${commit}\"\n")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
