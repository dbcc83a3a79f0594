# Built-in data tables: readable JSON in the tree, packed at build time into
# the stored form (JSON -> bzip2 -> AES-128-CBC -> Base64) by tessaly-pack.
include_guard(GLOBAL)

set(TESSALY_DATA_TABLE_KEY "5a3c91e07b2d48f6a1c0e39d74b8265f" CACHE STRING
  "AES-128 key of the built-in data tables, as 32 hexadecimal digits")
if(NOT TESSALY_DATA_TABLE_KEY MATCHES "^[0-9A-Fa-f]+$")
  message(FATAL_ERROR "TESSALY_DATA_TABLE_KEY must be 32 hexadecimal digits")
endif()
string(LENGTH "${TESSALY_DATA_TABLE_KEY}" _tessaly_key_length)
if(NOT _tessaly_key_length EQUAL 32)
  message(FATAL_ERROR "TESSALY_DATA_TABLE_KEY must be 32 hexadecimal digits")
endif()

# tessaly_pack_tables(<target> OUTPUT <name.cpp> NAMESPACE <ns> TABLES <symbol> <json> ...)
# Packs each JSON file and compiles the results into <target> as
# `extern const char <ns>::<symbol>[]`, a Base64 text.
function(tessaly_pack_tables target)
  cmake_parse_arguments(ARG "" "OUTPUT;NAMESPACE" "TABLES" ${ARGN})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${ARG_OUTPUT})
  set(args)
  set(inputs)
  list(LENGTH ARG_TABLES n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET ARG_TABLES ${i} symbol)
    list(GET ARG_TABLES ${j} json)
    get_filename_component(json ${json} ABSOLUTE)
    list(APPEND args ${symbol}=${json})
    list(APPEND inputs ${json})
  endforeach()
  add_custom_command(
    OUTPUT ${output}
    COMMAND tessaly-pack --key ${TESSALY_DATA_TABLE_KEY} --namespace ${ARG_NAMESPACE}
            --output ${output} ${args}
    DEPENDS tessaly-pack ${inputs}
    COMMENT "Packing data tables into ${ARG_OUTPUT}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
