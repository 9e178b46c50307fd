#pragma once

#include <pluginterfaces/base/ipluginbase.h>

#include <string>
#include <vector>

namespace TMB
{

/**
    A VST3 module file loaded the way a host loads it, with its entry points.

    On Windows the module must export InitDll, ExitDll and GetPluginFactory
    under exactly those names; on Linux ModuleEntry, ModuleExit and
    GetPluginFactory. open() calls the entry function, the destructor the exit
    function, before the file is unloaded.
*/
class ModuleLibrary
{
public:
    /** The folder inside a bundle's Contents that holds this host's module. */
    static const char* getArchitectureFolder() noexcept;

    /** The entry points that this platform's hosts look up. */
    static std::vector<std::string> getRequiredExports();

    ModuleLibrary() = default;
    ~ModuleLibrary();

    ModuleLibrary (const ModuleLibrary&) = delete;
    ModuleLibrary& operator= (const ModuleLibrary&) = delete;

    /** Loads the file and calls its entry function; false with a reason in getError(). */
    bool open (const std::string& path);

    /** The names in the module's export table (Windows), else the required ones that resolve. */
    std::vector<std::string> getExportedNames() const;

    /** The module's factory, with one reference for the caller, or null. */
    Steinberg::IPluginFactory* createFactory() const;

    const std::string& getError() const noexcept { return error; }

private:
    void* findSymbol (const char* name) const;

    void* handle = nullptr;
    bool entered = false;
    std::string error;
};

} // namespace TMB
