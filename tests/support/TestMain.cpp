#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <dlfcn.h>

namespace
{
/** Test programs share one virtual display, and one test's window may vanish
    while another asks about it (the window that has the focus, say). A
    standalone application of the framework ignores such X errors; a test
    program would have Xlib end the process instead. So the tests ignore them
    too, installed once for the process's one libX11, which the framework and
    any hosted plug-in load. */
void ignoreXErrorsOfVanishedWindows()
{
    using ErrorHandler = int (*) (void*, void*);
    using SetErrorHandler = ErrorHandler (*) (ErrorHandler);

    if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL))
        if (auto* setErrorHandler = reinterpret_cast<SetErrorHandler> (dlsym (x11, "XSetErrorHandler")))
            setErrorHandler ([] (void*, void*)
                             { return 0; });
}
} // namespace

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    ignoreXErrorsOfVanishedWindows();
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
