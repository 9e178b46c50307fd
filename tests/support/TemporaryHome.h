#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace TMB::test
{

/**
    Points HOME at a fresh temporary folder for the life of the object and
    deletes the folder afterwards, so that the editor settings a run reads and
    writes are never a real user's. Processes started meanwhile inherit it.
*/
class TemporaryHome
{
public:
    explicit TemporaryHome (const char* prefix)
        : path ((std::filesystem::temp_directory_path() / (std::string (prefix) + "-XXXXXX")).string())
    {
        created = mkdtemp (path.data()) != nullptr;
        active = created && setenv ("HOME", path.c_str(), 1) == 0;
    }

    ~TemporaryHome()
    {
        if (created)
            juce::File (juce::String (path)).deleteRecursively();
    }

    /** Whether HOME now points at the new folder. */
    bool isActive() const noexcept    { return active; }

private:
    std::string path;
    bool created = false, active = false;

    JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
};

} // namespace TMB::test
