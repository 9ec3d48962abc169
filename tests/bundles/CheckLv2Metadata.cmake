# Checks what LV2 hosts read about the built bundle, through lilv's lv2info:
# run with -DLV2INFO=<lv2info> -DBUNDLE=<Tandro.lv2> -DWORK=<scratch dir>
#          -DPLUGIN_URI=<uri> -DNAME=<name> -DCLASS_LABEL=<label>
#          -DHOMEPAGE=<url> -DEMAIL=<address> -DLICENSE_URI=<uri>
#          -DDESCRIPTION=<sentence>.
# lilv sees only the bundle and the LV2 core bundle (which names the
# plug-in classes), so no installed copy can stand in for the bundle.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/lv2")
get_filename_component(bundle_name "${BUNDLE}" NAME)
file(CREATE_LINK "${BUNDLE}" "${WORK}/lv2/${bundle_name}" SYMBOLIC)

find_path(core_bundle manifest.ttl
    PATHS /usr/lib/lv2/core.lv2 /usr/lib/x86_64-linux-gnu/lv2/core.lv2 /usr/local/lib/lv2/core.lv2
    NO_DEFAULT_PATH)
if(NOT core_bundle)
    message(FATAL_ERROR "the LV2 core bundle (Debian package lv2-dev) is not installed")
endif()
file(CREATE_LINK "${core_bundle}" "${WORK}/lv2/core.lv2" SYMBOLIC)

set(failures "")

# Once for what it prints, once (-p) for its Turtle description of the
# plug-in, which merges every file of the bundle. lilv reports what it cannot
# read (a Turtle error, a missing file) on standard error and carries on.
foreach(arguments IN ITEMS "" "-p;${WORK}/description.ttl")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env "LV2_PATH=${WORK}/lv2" "${LV2INFO}" ${arguments} "${PLUGIN_URI}"
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors
        RESULT_VARIABLE result)

    if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
        list(APPEND failures "lv2info ${arguments} failed (${result}): ${errors}")
    endif()

    if(arguments STREQUAL "")
        set(info "${output}")
        message(STATUS "lv2info:\n${info}")
    endif()
endforeach()

foreach(line IN ITEMS
        "Name:              ${NAME}"
        "Class:             ${CLASS_LABEL}"
        "Author Email:      mailto:${EMAIL}"
        "Author Homepage:   ${HOMEPAGE}")
    string(FIND "${info}" "\t${line}\n" at)
    if(at EQUAL -1)
        list(APPEND failures "lv2info does not show \"${line}\"")
    endif()
endforeach()

# What lv2info does not print is in its Turtle description.
file(READ "${WORK}/description.ttl" description)

foreach(statement IN ITEMS
        "doap:license <${LICENSE_URI}>"
        "doap:description \"${DESCRIPTION}\"")
    string(FIND "${description}" "${statement}" at)
    if(at EQUAL -1)
        list(APPEND failures "the description lacks ${statement}")
    endif()
endforeach()

string(REGEX MATCHALL "doap:description" descriptions "${description}")
list(LENGTH descriptions description_count)
if(NOT description_count EQUAL 1)
    list(APPEND failures "the plug-in has ${description_count} descriptions, not one")
endif()

if(DESCRIPTION STREQUAL NAME OR NOT DESCRIPTION MATCHES "^[A-Z][^\"]+\\.$")
    list(APPEND failures "\"${DESCRIPTION}\" is not a sentence of its own")
endif()

file(REMOVE_RECURSE "${WORK}")

if(failures)
    string(REPLACE ";" "\n  " shown "${failures}")
    message(FATAL_ERROR "LV2 metadata:\n  ${shown}")
endif()
