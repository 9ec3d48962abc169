# JUCE's modules are compiled once, into one static library that the plug-in,
# the tests and the tools all link, so every target sees the same JUCE build
# (same flags, same class layouts).
add_library(juce_plugin_modules STATIC)

target_link_libraries(juce_plugin_modules
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_dsp
        juce::juce_gui_extra
    PUBLIC
        juce::juce_recommended_config_flags)

target_compile_definitions(juce_plugin_modules
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=1
        JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_PLUGINHOST_VST3=1
        JUCE_PLUGINHOST_LV2=1
        JUCE_PLUGINHOST_VST=0
        # Assertions and the leak detector stay live in every build, so that
        # tests fail on them and a host log shows them.
        JUCE_LOG_ASSERTIONS=1
        JUCE_CHECK_MEMORY_LEAKS=1
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        JUCE_MODAL_LOOPS_PERMITTED=1
    INTERFACE
        $<TARGET_PROPERTY:juce_plugin_modules,COMPILE_DEFINITIONS>)

target_include_directories(juce_plugin_modules
    INTERFACE
        $<TARGET_PROPERTY:juce_plugin_modules,INCLUDE_DIRECTORIES>)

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
    target_compile_definitions(juce_plugin_modules PUBLIC JUCE_DSP_USE_STATIC_FFTW=1)
    target_link_libraries(juce_plugin_modules PUBLIC PkgConfig::FFTW3F)
endif()
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
# Debian's JUCE decodes images with the system libpng and libjpeg.
pkg_check_modules(JUCE_IMAGE_LIBS REQUIRED IMPORTED_TARGET libpng libjpeg)
target_link_libraries(juce_plugin_modules PUBLIC PkgConfig::CURL PkgConfig::JUCE_IMAGE_LIBS)

set_target_properties(juce_plugin_modules PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    VISIBILITY_INLINES_HIDDEN ON
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)
