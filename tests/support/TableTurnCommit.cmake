# Writes OUT with the commit checked out in SOURCE, the sampled tables' turn,
# only when it changed, so that a build of another commit compiles again the
# one file that reads it and nothing else. Without git or a checkout the
# commit is empty.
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
endif()
set(text "#define TESSALY_TABLE_COMMIT \"${commit}\"\n")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
