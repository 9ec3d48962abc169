#include "editor/manual/UserManual.h"

#include "desktop/DesktopOpener.h"

#include <BinaryData.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
/** A regular file (a link is not followed) owned by this process's user. */
bool isOwnPlainFile (const juce::File& file)
{
    struct stat info
    {
    };

    if (lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return false;

    return S_ISREG (info.st_mode) && info.st_uid == geteuid();
}

bool holdsExactly (const juce::File& file, const void* data, size_t size)
{
    if (file.getSize() != (juce::int64) size)
        return false;

    juce::MemoryBlock contents;
    return file.loadFileAsData (contents) && contents.getSize() == size && std::memcmp (contents.getData(), data, size) == 0;
}
} // namespace

juce::File UserManual::targetFile()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Manual_Tandro.pdf");
}

bool UserManual::writeTo (const juce::File& target)
{
    const auto* data = BinaryData::Manual_Tandro_pdf;
    const auto size = (size_t) BinaryData::Manual_Tandro_pdfSize;

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    bool written = false;

    {
        juce::FileOutputStream out (temporary.getFile(), 8192);

        if (out.openedOk())
            written = out.write (data, size) && (out.flush(), out.getStatus().wasOk());
    }

    // A temporary file that was never written is not moved: the target then
    // keeps whatever it held, and is not shown.
    const bool replaced = written && temporary.overwriteTargetFileWithTemporary();
    temporary.deleteTemporaryFile();

    return replaced && isOwnPlainFile (target) && holdsExactly (target, data, size);
}

bool UserManual::show()
{
    const auto target = targetFile();
    return writeTo (target) && DesktopOpener::open (target.getFullPathName());
}
