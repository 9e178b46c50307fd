/*
 * Writes an output so that an existing target is replaced only once the writing has succeeded.
 * open() creates a temporary file in the target's folder, the caller writes through the stream,
 * and commit() closes it and renames it over the target. Character devices and pipes are written
 * directly instead. Without a commit, the destructor removes the temporary file, and
 * InterruptCleanup is given its path in case a signal comes first. getStream() may be used only
 * after a successful open().
 */
#include "OutputFile.h"

#include "InterruptCleanup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace TMB
{

namespace
{
    constexpr size_t defaultNameLength = 255;
    constexpr int suffixLength = 6;
    constexpr int attempts = 100;
    constexpr mode_t newFilePermissions = 0666;   // less the umask, as for any new file
    constexpr mode_t permissionBits = 0777;       // never set-user-ID or set-group-ID on a written file

    std::string randomSuffix()
    {
        static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        auto& random = juce::Random::getSystemRandom();
        std::string suffix;

        // sizeof counts the terminating zero, hence the minus one: the index runs from 0 to 61
        // over 62 characters.
        for (int i = 0; i < suffixLength; ++i)
            suffix += letters[random.nextInt ((int) sizeof (letters) - 1)];

        return suffix;
    }

    // Reads errno, so it has to be called before another system call can change it.
    juce::String describeError (const juce::String& action, const std::string& path)
    {
        return "cannot " + action + " " + juce::String::fromUTF8 (path.c_str()) + ": " + juce::String (std::strerror (errno));
    }
}

OutputFile::OutputFile (const juce::File& targetFile)
    : target (targetFile), resolved (targetFile)
{
}

OutputFile::~OutputFile()
{
    discard();
}

const juce::File& OutputFile::getTarget() const noexcept
{
    return target;
}

FileDescriptorStream& OutputFile::getStream() noexcept
{
    return *stream;
}

bool OutputFile::isWrittenDirectly() const noexcept
{
    return resolved.getKind() == FileTarget::Kind::characterDevice || resolved.getKind() == FileTarget::Kind::pipe;
}

juce::Result OutputFile::check (const juce::File& target)
{
    return checkKind (FileTarget (target), target.getFullPathName());
}

juce::Result OutputFile::checkKind (const FileTarget& resolved, const juce::String& path)
{
    switch (resolved.getKind())
    {
        case FileTarget::Kind::folder:
            return juce::Result::fail ("cannot write " + path + ": it is a folder");

        case FileTarget::Kind::other:
            return juce::Result::fail ("cannot write " + path + ": it is neither a file nor a character device nor a pipe");

        // A missing file is no error as long as its folder exists, for open() can then create it
        // there.
        case FileTarget::Kind::missing:
            if (! juce::File (juce::String::fromUTF8 (resolved.getResolvedFolder().c_str())).isDirectory())
                return juce::Result::fail ("cannot write " + path + ": no such folder");
            break;

        case FileTarget::Kind::regularFile:
        case FileTarget::Kind::characterDevice:
        case FileTarget::Kind::pipe:
            break;
    }

    return juce::Result::ok();
}

juce::Result OutputFile::open()
{
    if (const auto checked = checkKind (resolved, target.getFullPathName()); checked.failed())
        return checked;

    return isWrittenDirectly() ? openDirectly() : openTemporary();
}

// With a limit of 255 bytes and a suffix of six, 247 bytes are left for the name, as the two dots
// take one each.
std::string OutputFile::makeTemporaryName (const std::string& targetName, size_t maximumLength, const std::string& suffix)
{
    // ".name.XXXXXX": the name is shortened as far as the folder's limit needs,
    // never inside a UTF-8 sequence.
    const auto room = maximumLength > suffix.size() + 2 ? maximumLength - suffix.size() - 2 : 0;
    auto length = std::min (targetName.size(), room);

    // Looks at the first byte cut off: the form 10xxxxxx means that the cut splits a character, so
    // it moves back. For "aé" with room for two bytes, the length falls from 2 to 1 and only "a"
    // is kept.
    while (length > 0 && length < targetName.size() && (targetName[length] & 0xc0) == 0x80)
        --length;

    return "." + targetName.substr (0, length) + "." + suffix;
}

juce::Result OutputFile::openTemporary()
{
    const auto folder = resolved.getResolvedFolder();
    const auto& finalPath = resolved.getResolvedPath();
    const auto name = finalPath.substr (finalPath.find_last_of ('/') + 1);
    // pathconf() gives -1 when there is no limit or it cannot be found out; the default length
    // then applies.
    const auto limit = ::pathconf (folder.c_str(), _PC_NAME_MAX);
    const auto maximumLength = limit > 0 ? (size_t) limit : defaultNameLength;

    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        const auto path = (folder == "/" ? folder : folder + "/") + makeTemporaryName (name, maximumLength, randomSuffix());
        // O_EXCL makes testing for the name and creating it a single step, so a file that already
        // exists is never opened. A clash draws a new suffix, up to 100 times.
        const auto descriptor = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newFilePermissions);

        if (descriptor < 0 && errno == EEXIST)
            continue;

        if (descriptor < 0)
            return juce::Result::fail (describeError ("write in", folder));

        // Noted before anything else can fail, so that discard() finds the file to remove even
        // when setting its permissions fails.
        temporaryPath = path;
        cleanupPlace = InterruptCleanup::remember (temporaryPath);

        if (resolved.exists())
        {
            const auto& existing = resolved.getStatus();

            // Only root may give a file away; for anyone else the owner is already theirs.
            if (::geteuid() == 0)
                (void) ::fchown (descriptor, existing.st_uid, existing.st_gid);

            // The umask does not apply to fchmod(), so the permissions carry over exactly: under
            // umask 022 the new file starts as 0644, and a target with 0664 still gets 0664.
            if (::fchmod (descriptor, existing.st_mode & permissionBits) != 0)
            {
                // The message is made before close(), which could overwrite errno.
                const auto error = describeError ("write", path);
                ::close (descriptor);
                return juce::Result::fail (error);
            }
        }

        stream = std::make_unique<FileDescriptorStream> (descriptor, target.getFullPathName());
        return juce::Result::ok();
    }

    // Gives the message its reason: each attempt met a name already taken.
    errno = EEXIST;
    return juce::Result::fail (describeError ("write in", folder));
}

juce::Result OutputFile::openDirectly()
{
    const auto& path = resolved.getPath();
    // Without O_CREAT, a device or pipe that has vanished in the meantime is an error rather than
    // a new plain file.
    const auto descriptor = ::open (path.c_str(), O_WRONLY | O_CLOEXEC);

    if (descriptor < 0)
        return juce::Result::fail (describeError ("write", path));

    stream = std::make_unique<FileDescriptorStream> (descriptor, target.getFullPathName());
    return juce::Result::ok();
}

juce::Result OutputFile::commit()
{
    if (stream == nullptr)
        return juce::Result::fail ("cannot write " + target.getFullPathName() + ": it was never opened");

    // Closing comes before the rename, so an error reported at this point leaves the target as it
    // was.
    if (const auto closed = stream->close (! isWrittenDirectly()); closed.failed())
        return closed;

    if (isWrittenDirectly())
        return juce::Result::ok();

    // Both names are in one folder, so the rename swaps the file in one step: other programs see
    // the old content or the new, never a part.
    if (::rename (temporaryPath.c_str(), resolved.getResolvedPath().c_str()) != 0)
        return juce::Result::fail (describeError ("replace", resolved.getResolvedPath()));

    // Done only after the rename; if that fails, path and place are kept and discard() still
    // removes the temporary file.
    InterruptCleanup::forget (cleanupPlace);
    cleanupPlace = -1;
    temporaryPath.clear();
    return juce::Result::ok();
}

// Opens and writes but does not commit: a regular target keeps its old content until the caller
// calls commit().
juce::Result OutputFile::write (const juce::MemoryBlock& data)
{
    if (const auto opened = open(); opened.failed())
        return opened;

    // The status is asked for after the flush, so that it also covers bytes held back until then.
    stream->write (data.getData(), data.getSize());
    stream->flush();
    return stream->getStatus();
}

// After a commit the path is empty and the place is -1, so only the stream is released; calling it
// again does no harm.
void OutputFile::discard() noexcept
{
    stream.reset();

    if (! temporaryPath.empty())
        ::unlink (temporaryPath.c_str());

    InterruptCleanup::forget (cleanupPlace);
    cleanupPlace = -1;
    temporaryPath.clear();
}

} // namespace TMB
