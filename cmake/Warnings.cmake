# Strict warnings for the project's own sources only: JUCE's module files are
# compiled without them because they warn under GCC 12.
add_library(tandro_warnings INTERFACE)
target_compile_options(tandro_warnings INTERFACE
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Werror)
