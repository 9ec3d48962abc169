# JUCE's modules are compiled into static libraries of our own, so every
# target sees the same JUCE build (same flags, same class layouts). There are
# two builds, alike but for plug-in hosting:
#   juce_plugin_modules  no hosting: the plug-in, the tests and the benchmarks.
#                        The bundles then carry no hosting code (VST3 hosting,
#                        lilv, serd, sord) to export or to load.
#   juce_host_modules    VST3 and LV2 hosting: the headless host in tools/host,
#                        its tests and the demo.
# Only juce_audio_processors differs between them; both share one
# juce_common_modules for every other module, so hosting costs one module's
# compile, not all of them.
# The project's own libraries link `tandro_juce`, which resolves to one of the
# two builds for the target being linked: the hosting one for targets that
# call tandro_use_plugin_hosting, the plug-in one for all others. A target
# thus never links both.

# Settings that both builds and all code compiled against them share.
set(TANDRO_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_PLUGINHOST_VST=0
    # Assertions and the leak detector stay live in every build, so that
    # tests fail on them and a host log shows them.
    JUCE_LOG_ASSERTIONS=1
    JUCE_CHECK_MEMORY_LEAKS=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    # The Standalone offers JACK (and PipeWire's JACK) beside ALSA. JUCE loads
    # libjack when it lists device types, so nothing links it and a machine
    # without it simply offers ALSA alone. The modules are built without the
    # plug-in's names, so the JACK client name is given here.
    JUCE_ALSA=1
    JUCE_JACK=1
    JUCE_JACK_CLIENT_NAME="Tandro")

find_package(PkgConfig REQUIRED)
# FFTW can back juce::dsp::FFT and makes the crossover's split 2.7 to 5 times
# faster (CrossoverBenchmark), but it stays off by default: JUCE runs FFTW's
# in-place real transforms, and for sizes of 256 and up FFTW allocates scratch
# memory on every call, so every block would allocate on the audio thread.
# JUCE's own FFT allocates nothing once prepared. Only the linked FFTW variant
# is offered: JUCE's shared variant dlopens an unversioned library name and
# silently falls back to its own FFT when that is missing.
option(TANDRO_USE_FFTW "Use FFTW for juce::dsp::FFT (faster, but allocates on the audio thread; needs libfftw3-dev)" OFF)
if(TANDRO_USE_FFTW)
    pkg_check_modules(FFTW3F REQUIRED IMPORTED_TARGET fftw3f)
    list(APPEND TANDRO_JUCE_DEFINITIONS JUCE_DSP_USE_STATIC_FFTW=1)
endif()
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
# Debian's JUCE decodes images with the system libpng and libjpeg.
pkg_check_modules(JUCE_IMAGE_LIBS REQUIRED IMPORTED_TARGET libpng libjpeg)

# Everything but juce_audio_processors, the one module that plug-in hosting
# changes, is compiled once, into juce_common_modules; the two builds add
# only their own juce_audio_processors (cmake/processors).
set(TANDRO_JUCE_PROCESSORS_SOURCES
    "${JUCE_MODULES_DIR}/juce_audio_processors/juce_audio_processors.cpp"
    "${JUCE_MODULES_DIR}/juce_audio_processors/juce_audio_processors_lv2_libs.cpp"
    "${JUCE_MODULES_DIR}/juce_audio_processors/juce_audio_processors_ara.cpp")

add_library(juce_common_modules STATIC)

target_link_libraries(juce_common_modules
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_dsp
        juce::juce_gui_extra
    PUBLIC
        juce::juce_recommended_config_flags
        PkgConfig::CURL
        PkgConfig::JUCE_IMAGE_LIBS)

if(TANDRO_USE_FFTW)
    target_link_libraries(juce_common_modules PUBLIC PkgConfig::FFTW3F)
endif()

target_compile_definitions(juce_common_modules
    PUBLIC
        ${TANDRO_JUCE_DEFINITIONS}
    INTERFACE
        $<TARGET_PROPERTY:juce_common_modules,COMPILE_DEFINITIONS>)

target_include_directories(juce_common_modules
    INTERFACE
        $<TARGET_PROPERTY:juce_common_modules,INCLUDE_DIRECTORIES>)

# Source properties hold per directory: here the module's sources are left
# out, cmake/processors compiles them for each build.
set_source_files_properties(${TANDRO_JUCE_PROCESSORS_SOURCES} PROPERTIES HEADER_FILE_ONLY ON)

set(TANDRO_JUCE_LIBRARY_PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    VISIBILITY_INLINES_HIDDEN ON
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)
set_target_properties(juce_common_modules PROPERTIES ${TANDRO_JUCE_LIBRARY_PROPERTIES})

add_subdirectory("${CMAKE_CURRENT_LIST_DIR}/processors" "${CMAKE_BINARY_DIR}/juce_processors")

add_library(tandro_juce INTERFACE)
target_link_libraries(tandro_juce INTERFACE
    "$<IF:$<BOOL:$<TARGET_PROPERTY:TANDRO_PLUGIN_HOSTING>>,juce_host_modules,juce_plugin_modules>")

# Links the JUCE build with plug-in hosting into `target`, and into whatever
# the project's own libraries bring along when `target` is linked.
function(tandro_use_plugin_hosting target)
    set_property(TARGET ${target} PROPERTY TANDRO_PLUGIN_HOSTING ON)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        target_link_libraries(${target} PRIVATE tandro_juce)
    else()
        target_link_libraries(${target} PUBLIC tandro_juce)
    endif()
endfunction()
