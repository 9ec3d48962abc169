# Completes the dsp.ttl that the framework's LV2 helper has just written:
#   - the maintainer's e-mail address becomes a mailto: IRI (the framework
#     writes the bare address, which a Turtle reader resolves against the
#     file's own location);
#   - the plug-in gets its class and its licence, for which the framework has
#     no setting.
# Run with -DTURTLE=<dsp.ttl> -DPLUGIN_URI=<uri> -DEMAIL=<address>
#          -DLICENSE_URI=<uri> -DPLUGIN_CLASS=<prefixed name>.
# Fails when the framework's text is not what this step expects, so that a
# changed framework is noticed at build time rather than in a host.
foreach(variable IN ITEMS TURTLE PLUGIN_URI EMAIL LICENSE_URI PLUGIN_CLASS)
    if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
        message(FATAL_ERROR "CompleteLv2Turtle: ${variable} is not set")
    endif()
endforeach()

file(READ "${TURTLE}" turtle)

set(framework_mbox "foaf:mbox <${EMAIL}> ;")
set(completed_mbox "foaf:mbox <mailto:${EMAIL}> ;")
string(FIND "${turtle}" "${framework_mbox}" at)

if(at EQUAL -1)
    message(FATAL_ERROR "CompleteLv2Turtle: ${TURTLE} does not hold \"${framework_mbox}\"")
endif()

string(REPLACE "${framework_mbox}" "${completed_mbox}" turtle "${turtle}")

# A subject may be described in more than one statement: the class and the
# licence go into one of their own after the framework's text.
string(APPEND turtle
    "\n"
    "<${PLUGIN_URI}>\n"
    "\ta ${PLUGIN_CLASS} ;\n"
    "\tdoap:license <${LICENSE_URI}> .\n")

file(WRITE "${TURTLE}" "${turtle}")
