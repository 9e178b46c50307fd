#pragma once

#include "RenderOptions.h"

#include <memory>

namespace TMB
{

/**
    The arguments of quillet-host: a command, then the command's own arguments.

        quillet-host info [BUNDLE]
        quillet-host render [OPTIONS]     (see RenderOptions)
        quillet-host help

    Without BUNDLE the bundle that the build produced is used. Parsing is
    CLI11's, which gives the usual conventions: `--out=FILE` as well as
    `--out FILE`, `--help` after each command, the last of a repeated option.
*/
class HostCommandLine
{
public:
    enum class Command
    {
        help,
        info,
        render
    };

    HostCommandLine();
    ~HostCommandLine();

    /** Reads the arguments after the program name; fails with a one-line reason. */
    juce::Result parse (const juce::StringArray& arguments);

    Command getCommand() const noexcept;

    /** The text to print for a request for help: all commands, or only the one asked about. */
    const juce::String& getHelp() const noexcept;

    /** The bundle to load: the one given, or `defaultBundle` when none was. */
    juce::File getBundle (const juce::File& defaultBundle) const;

    /** The options of the render command; only meaningful after parsing `render`. */
    const RenderOptions& getRenderOptions() const noexcept;

    /** The help of every command, as `quillet-host help` prints it. */
    juce::String getUsage() const;

private:
    static juce::String describe (const CLI::App& subcommand);
    juce::Result checkLeftOver() const;

    std::unique_ptr<CLI::App> application;
    CLI::App* info = nullptr;
    CLI::App* render = nullptr;
    CLI::App* help = nullptr;
    std::string bundleText;
    Command command = Command::help;
    juce::String bundlePath;
    juce::String helpText;
    RenderOptions renderOptions;

    JUCE_DECLARE_NON_COPYABLE (HostCommandLine)
};

} // namespace TMB
