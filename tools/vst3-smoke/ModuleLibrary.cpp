/*
 * Loads a plug-in module with the system's loader, runs its entry function and looks up its
 * exports by name. open() comes first, since the other lookups work on the handle it stores. The
 * entered flag records whether the entry function succeeded, and the destructor uses it to decide
 * whether the exit function is due.
 */
#include "ModuleLibrary.h"

#if defined (_WIN32)
 #include <windows.h>
#else
 #include <dlfcn.h>
#endif

namespace TMB
{

namespace
{
   #if defined (_WIN32)
    constexpr const char* entryName = "InitDll";
    constexpr const char* exitName = "ExitDll";
    using EntryFunction = bool (PLUGIN_API*)();
   #else
    constexpr const char* entryName = "ModuleEntry";
    constexpr const char* exitName = "ModuleExit";
    using EntryFunction = bool (PLUGIN_API*) (void*);
   #endif

    constexpr const char* factoryName = "GetPluginFactory";
    using ExitFunction = bool (PLUGIN_API*)();
    using FactoryFunction = Steinberg::IPluginFactory* (PLUGIN_API*)();

   #if defined (_WIN32)
    std::wstring toWide (const std::string& text)
    {
        // The length of -1 makes the count include the terminator, so "abc" gives 4 and the string
        // is cut back to 3 after the conversion.
        const auto length = MultiByteToWideChar (CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
        std::wstring wide (static_cast<size_t> (length), L'\0');
        MultiByteToWideChar (CP_UTF8, 0, text.c_str(), -1, wide.data(), length);
        wide.resize (static_cast<size_t> (length - 1));
        return wide;
    }
   #endif
}

// Settled when the host is built, because a process can load only modules of its own architecture.
// _WIN32 is defined for 64-bit builds too, hence the extra test for _WIN64.
const char* ModuleLibrary::getArchitectureFolder() noexcept
{
   #if defined (_WIN32) && defined (_WIN64)
    return "x86_64-win";
   #elif defined (_WIN32)
    return "x86-win";
   #elif defined (__x86_64__)
    return "x86_64-linux";
   #else
    return "i386-linux";
   #endif
}

std::vector<std::string> ModuleLibrary::getRequiredExports()
{
    return { exitName, factoryName, entryName };
}

ModuleLibrary::~ModuleLibrary()
{
    if (handle == nullptr)
        return;

    // The exit function pairs with a successful entry call, and it has to run while the module's
    // code is still mapped.
    if (entered)
        if (auto exitFunction = reinterpret_cast<ExitFunction> (findSymbol (exitName)))
            exitFunction();

   #if defined (_WIN32)
    FreeLibrary (static_cast<HMODULE> (handle));
   #else
    dlclose (handle);
   #endif
}

bool ModuleLibrary::open (const std::string& path)
{
   #if defined (_WIN32)
    handle = LoadLibraryW (toWide (path).c_str());

    if (handle == nullptr)
    {
        error = "LoadLibrary failed with error " + std::to_string (GetLastError());
        return false;
    }
   #else
    // RTLD_NOW resolves the module's undefined functions here, so a missing one fails the load
    // instead of a later call. RTLD_LOCAL keeps its symbols from resolving those of libraries
    // loaded later.
    handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
    {
        error = dlerror();
        return false;
    }
   #endif

    auto entryFunction = reinterpret_cast<EntryFunction> (findSymbol (entryName));

    if (entryFunction == nullptr)
    {
        // The handle stays set on this path, so the destructor still unloads the file but skips
        // the exit function.
        error = std::string ("no export ") + entryName;
        return false;
    }

   #if defined (_WIN32)
    entered = entryFunction();
   #else
    // Linux modules receive their own library handle; the Windows entry function takes no
    // argument.
    entered = entryFunction (handle);
   #endif

    if (! entered)
        error = std::string (entryName) + " reported failure";

    return entered;
}

// Needs a loaded module, since on Windows it reads the image's headers through the handle.
std::vector<std::string> ModuleLibrary::getExportedNames() const
{
    std::vector<std::string> names;

   #if defined (_WIN32)
    // The export directory of the loaded image: what GetProcAddress searches,
    // so decorated names such as GetPluginFactory@0 show up as they are.
    const auto* base = static_cast<const unsigned char*> (handle);
    // A module handle is the address where the image is mapped, and the offsets in its headers
    // count from there.
    const auto* dosHeader = reinterpret_cast<const IMAGE_DOS_HEADER*> (base);
    const auto* ntHeaders = reinterpret_cast<const IMAGE_NT_HEADERS*> (base + dosHeader->e_lfanew);
    const auto& directory = ntHeaders->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];

    // Without an export table there is no directory to follow.
    if (directory.Size == 0)
        return names;

    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*> (base + directory.VirtualAddress);
    // An array of offsets to the names, each again relative to the base. Functions exported by
    // ordinal alone have no entry in it.
    const auto* nameOffsets = reinterpret_cast<const DWORD*> (base + exports->AddressOfNames);

    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        names.emplace_back (reinterpret_cast<const char*> (base + nameOffsets[i]));
   #else
    for (const auto& name : getRequiredExports())
        if (findSymbol (name.c_str()) != nullptr)
            names.push_back (name);
   #endif

    return names;
}

// Each call runs the module's function again. The factory's code lives in the module, so it must
// be released before this object is destroyed.
Steinberg::IPluginFactory* ModuleLibrary::createFactory() const
{
    auto factoryFunction = reinterpret_cast<FactoryFunction> (findSymbol (factoryName));
    return factoryFunction != nullptr ? factoryFunction() : nullptr;
}

void* ModuleLibrary::findSymbol (const char* name) const
{
   #if defined (_WIN32)
    return reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (handle), name));
   #else
    return dlsym (handle, name);
   #endif
}

} // namespace TMB
