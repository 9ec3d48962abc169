#pragma once

#include <juce_core/juce_core.h>

/** The user manual, a PDF embedded in the plug-in, shown by writing it to
    "Manual_Tandro.pdf" in the temporary folder and opening that file.

    The temporary folder is shared with other users, who may have put a file
    of that name there first. The file is therefore opened only when this
    call wrote it: written through a hidden temporary file beside it and
    moved into place, it must now be a plain file of ours, not a link, that
    holds exactly the embedded bytes. Anything else shows nothing. Message
    thread; blocks while it writes. */
namespace UserManual
{
/** "Manual_Tandro.pdf" in the temporary folder. */
juce::File targetFile();

/** Writes the embedded manual to target, afresh, and tells whether target
    is now the file this call wrote. */
bool writeTo (const juce::File& target);

/** Writes the manual to targetFile() and, when that succeeded, hands it to
    the desktop's opener. Tells whether it was handed over. */
bool show();
} // namespace UserManual
