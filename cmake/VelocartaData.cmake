# The detectors' tables are compiled in, generated from the public data in VELOCARTA_DATA_DIR.
foreach(data_file IN ITEMS nomi-battesimo.txt npa-localita.tsv)
  if(NOT EXISTS "${VELOCARTA_DATA_DIR}/${data_file}")
    message(FATAL_ERROR "VELOCARTA_DATA_DIR (${VELOCARTA_DATA_DIR}) has no ${data_file}: "
                        "set -DVELOCARTA_DATA_DIR=<folder with nomi-battesimo.txt and npa-localita.tsv>")
  endif()
endforeach()
set(VELOCARTA_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
file(MAKE_DIRECTORY "${VELOCARTA_GENERATED_DIR}")

# velocarta_generate(OUTPUT <file.cpp> GENERATOR <host tool target> [ARGS <arguments...>]
#                    INPUTS <data files...>)
# Runs the host tool as `tool <output> <args...>`; the build reruns it when the tool or one of
# the INPUTS changes.
function(velocarta_generate)
  cmake_parse_arguments(GEN "" "OUTPUT;GENERATOR" "ARGS;INPUTS" ${ARGN})
  add_custom_command(
    OUTPUT "${GEN_OUTPUT}"
    COMMAND ${GEN_GENERATOR} "${GEN_OUTPUT}" ${GEN_ARGS}
    DEPENDS ${GEN_GENERATOR} ${GEN_INPUTS}
    COMMENT "Generating ${GEN_OUTPUT}"
    VERBATIM)
endfunction()
