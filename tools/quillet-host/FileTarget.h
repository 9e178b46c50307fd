#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <string>
#include <sys/stat.h>

namespace TMB
{

/**
    What a path given on the command line names on the file system, looked
    up before anything is read or written.

    Symbolic links are followed, a dangling one included: a file is written
    where the link points, as a shell's redirection writes it. Two targets are
    the same file when they share device and inode, or, for files that do not
    exist yet, when they resolve to the same path.
*/
class FileTarget
{
public:
    enum class Kind
    {
        missing,
        regularFile,
        folder,
        characterDevice,
        pipe,
        other      // a block device or a socket: never written
    };

    /** A file as the option that names it gave it; File() when the option was not given. */
    struct Named
    {
        const char* option;
        juce::File file;
    };

    explicit FileTarget (const juce::File& file);

    /** Fails, naming both options, when two of `files` name the same file. */
    static juce::Result checkDistinct (std::initializer_list<Named> files);

    /** The path as given (made absolute). */
    const std::string& getPath() const noexcept;

    /** The path with every symbolic link resolved: where a regular file is written. */
    const std::string& getResolvedPath() const noexcept;

    /** The folder that holds the resolved path. */
    std::string getResolvedFolder() const;

    Kind getKind() const noexcept;
    bool exists() const noexcept;
    bool isSameFileAs (const FileTarget& other) const noexcept;

    /** True for the descriptor's file (device and inode), such as the tool's own standard output. */
    bool isOpenAs (int descriptor) const noexcept;

    /** The status of the existing file; only meaningful when it exists. */
    const struct stat& getStatus() const noexcept;

private:
    static std::string resolveMissing (const std::string& path);

    std::string path;
    std::string resolvedPath;
    struct stat status {};
    bool found = false;
    Kind kind = Kind::missing;
};

} // namespace TMB
