/*
 * Writes a one-entry JSON settings file when constructed and deletes it when destroyed. The
 * members record what there is to undo; if no base folder is found they stay empty, isWritten() is
 * false and the destructor does nothing.
 */
#include "EditorSettings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#if defined (_WIN32)
 #include <windows.h>
 #include <shlobj.h>
#endif

namespace TMB
{

namespace
{
    // Heights are whole pixels: at a scale of 1.5, 643.5 becomes 644.
    struct GuiSize
    {
        const char* name;
        int width;
        int height;
    };

    // 800 x 429 times the scale of each size, as the view reports it.
    constexpr GuiSize guiSizes[] {
        { "xs", 640, 343 }, { "s", 720, 386 }, { "m", 800, 429 },
        { "l", 880, 472 }, { "xl", 1200, 644 }, { "xxl", 1600, 858 },
    };

    /** The folder the plug-in's framework names userApplicationDataDirectory. */
    std::filesystem::path applicationDataFolder()
    {
       #if defined (_WIN32)
        wchar_t path[MAX_PATH] {};

        if (SHGetFolderPathW (nullptr, CSIDL_APPDATA, nullptr, 0, path) != S_OK)
            return {};

        return std::filesystem::path (path);
       #else
        const auto* home = std::getenv ("HOME");
        // An empty path tells the constructor that there is nowhere to write.
        return home != nullptr ? std::filesystem::path (home) / ".config" : std::filesystem::path();
       #endif
    }
}

EditorSettings::EditorSettings (const std::string& guiSize)
{
    const auto base = applicationDataFolder();

    if (base.empty())
        return;

    const auto makersFolder = base / "Tamberlo";
    std::error_code error;
    // True only when a folder was created here, so one that already existed is left alone.
    madeFolder = std::filesystem::create_directories (makersFolder, error);
    folder = makersFolder;
    file = makersFolder / "settings.json";

    std::ofstream stream (file, std::ios::binary | std::ios::trunc);
    stream << "{\r\n  \"gui_size\": \"" << guiSize << "\"\r\n}";
    written = static_cast<bool> (stream);
}

EditorSettings::~EditorSettings()
{
    std::error_code error;

    // The file goes first, because remove() deletes a folder only when it is empty. The error code
    // keeps a failure from throwing out of the destructor.
    if (! file.empty())
        std::filesystem::remove (file, error);

    if (madeFolder)
        std::filesystem::remove (folder, error);
}

bool EditorSettings::sizeFor (const std::string& guiSize, int& width, int& height)
{
    // Names must match exactly; for an unknown one, width and height stay untouched.
    for (const auto& size : guiSizes)
    {
        if (guiSize == size.name)
        {
            width = size.width;
            height = size.height;
            return true;
        }
    }

    return false;
}

} // namespace TMB
