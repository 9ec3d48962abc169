# Checks that a bundle's library exports exactly the entry points of its
# format: run with -DNM=<nm> -DLIBRARY=<path> -DEXPECTED=<name;name;...>.
execute_process(
    COMMAND "${NM}" -D --defined-only "${LIBRARY}"
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE result)

if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()

string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(exported "")
foreach(line IN LISTS lines)
    # address, type, name
    string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] +" "" name "${line}")
    list(APPEND exported "${name}")
endforeach()

list(SORT exported)
set(expected ${EXPECTED})
list(SORT expected)

if(NOT exported STREQUAL expected)
    list(LENGTH exported count)
    string(REPLACE ";" "\n  " shown "${exported}")
    message(FATAL_ERROR "${LIBRARY} exports ${count} symbols, expected only ${expected}:\n  ${shown}")
endif()

message(STATUS "${LIBRARY} exports only ${expected}")
