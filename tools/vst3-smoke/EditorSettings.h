#pragma once

#include <filesystem>
#include <string>

namespace TMB
{

/**
    The editor's settings file in the user's application-data folder, written
    for one smoke run so that the editor opens at a chosen window size, and
    removed again (with the folder, if this made it) when it goes.
*/
class EditorSettings
{
public:
    /** Writes a settings file naming `guiSize` ("xs" to "xxl"); isWritten() tells whether it could. */
    explicit EditorSettings (const std::string& guiSize);
    ~EditorSettings();

    EditorSettings (const EditorSettings&) = delete;
    EditorSettings& operator= (const EditorSettings&) = delete;

    bool isWritten() const noexcept { return written; }

    /** The window size that the editor, 800 x 429, takes at `guiSize`; false for an unknown name. */
    static bool sizeFor (const std::string& guiSize, int& width, int& height);

private:
    std::filesystem::path folder, file;
    bool madeFolder = false;
    bool written = false;
};

} // namespace TMB
