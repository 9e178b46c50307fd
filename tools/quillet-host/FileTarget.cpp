/*
 * Finds out which file a path stands for, whether or not that file exists yet. The constructor
 * looks the path up once and keeps the result, and the comparisons work on that snapshot, by
 * device and inode for existing files and by resolved path for missing ones. checkDistinct()
 * builds on this to refuse two options that name one file.
 */
#include "FileTarget.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace TMB
{

namespace
{
    // As many links as the kernel follows before it gives up with ELOOP.
    constexpr int maximumLinks = 40;

    std::string folderOf (const std::string& path)
    {
        // "out.wav" gives ".", "/out.wav" gives "/" and "/tmp/out.wav" gives "/tmp".
        const auto slash = path.find_last_of ('/');
        return slash == std::string::npos ? std::string (".") : (slash == 0 ? std::string ("/") : path.substr (0, slash));
    }

    std::string nameOf (const std::string& path)
    {
        const auto slash = path.find_last_of ('/');
        return slash == std::string::npos ? path : path.substr (slash + 1);
    }

    std::string realPath (const std::string& path)
    {
        char resolved[PATH_MAX];
        return ::realpath (path.c_str(), resolved) != nullptr ? std::string (resolved) : std::string();
    }

    std::string joined (const std::string& folder, const std::string& name)
    {
        // The root already ends in a slash, and a second one would make equal paths compare as
        // different.
        return folder == "/" ? "/" + name : folder + "/" + name;
    }

    FileTarget::Kind kindOf (mode_t mode) noexcept
    {
        if (S_ISREG (mode))  return FileTarget::Kind::regularFile;
        if (S_ISDIR (mode))  return FileTarget::Kind::folder;
        if (S_ISCHR (mode))  return FileTarget::Kind::characterDevice;
        if (S_ISFIFO (mode)) return FileTarget::Kind::pipe;
        return FileTarget::Kind::other;
    }
}

FileTarget::FileTarget (const juce::File& file)
    : path (file.getFullPathName().toStdString())
{
    // stat() follows links, so a dangling link counts as not found and goes to resolveMissing().
    found = ::stat (path.c_str(), &status) == 0;

    if (found)
    {
        kind = kindOf (status.st_mode);

        // A device or pipe reached through a link such as /dev/stdout has no
        // path of its own to resolve; it is opened by the path as given.
        const auto real = realPath (path);
        resolvedPath = real.empty() ? path : real;
        return;
    }

    resolvedPath = resolveMissing (path);
}

juce::Result FileTarget::checkDistinct (std::initializer_list<Named> files)
{
    for (auto first = files.begin(); first != files.end(); ++first)
    {
        if (first->file == juce::File())
            continue;

        const FileTarget target (first->file);

        // Starting after `first` compares each pair once and no file with itself.
        for (auto second = first + 1; second != files.end(); ++second)
        {
            if (second->file == juce::File() || ! target.isSameFileAs (FileTarget (second->file)))
                continue;

            return juce::Result::fail (juce::String (first->option) + " and " + second->option + " name the same file ("
                                       + juce::String::fromUTF8 (target.getResolvedPath().c_str()) + "); give each its own");
        }
    }

    return juce::Result::ok();
}

// Follows links by hand, because realpath() fails when the last part of a path does not exist.
std::string FileTarget::resolveMissing (const std::string& start)
{
    auto current = start;

    for (int i = 0; i < maximumLinks; ++i)
    {
        char target[PATH_MAX];
        // readlink() adds no terminating zero, so the string below is built from the length.
        const auto length = ::readlink (current.c_str(), target, sizeof (target) - 1);

        // The path is no link, or nothing is there: the chain ends here.
        if (length <= 0)
            break;

        const std::string link (target, (size_t) length);
        // A relative link counts from the folder that holds it: /tmp/a pointing to out/b.wav gives
        // /tmp/out/b.wav.
        current = link.front() == '/' ? link : joined (folderOf (current), link);
    }

    // The file is missing but its folder may exist, and resolving that makes two routes to one
    // folder compare equal. If the folder is missing too, the path stays as it is.
    const auto folder = realPath (folderOf (current));
    return folder.empty() ? current : joined (folder, nameOf (current));
}

const std::string& FileTarget::getPath() const noexcept
{
    return path;
}

const std::string& FileTarget::getResolvedPath() const noexcept
{
    return resolvedPath;
}

std::string FileTarget::getResolvedFolder() const
{
    return folderOf (resolvedPath);
}

FileTarget::Kind FileTarget::getKind() const noexcept
{
    return kind;
}

bool FileTarget::exists() const noexcept
{
    return found;
}

bool FileTarget::isSameFileAs (const FileTarget& other) const noexcept
{
    // One existing and one missing file cannot be the same.
    if (found != other.found)
        return false;

    if (found)
        return status.st_dev == other.status.st_dev && status.st_ino == other.status.st_ino;

    return resolvedPath == other.resolvedPath;
}

bool FileTarget::isOpenAs (int descriptor) const noexcept
{
    // Asks the descriptor itself, so the answer does not depend on the path by which it was
    // opened.
    struct stat open {};
    return found && ::fstat (descriptor, &open) == 0 && open.st_dev == status.st_dev && open.st_ino == status.st_ino;
}

const struct stat& FileTarget::getStatus() const noexcept
{
    return status;
}

} // namespace TMB
