#pragma once

#include "EditorOptions.h"
#include "RenderOptions.h"

#include <memory>

namespace TMB
{

/**
    The command line of quillet-host:

        quillet-host info [BUNDLE]
        quillet-host render [OPTIONS]     (see RenderOptions)
        quillet-host editor [BUNDLE] [OPTIONS]     (see EditorOptions)
        quillet-host help

    Without BUNDLE the bundle that the build produced is used. Parsing is
    CLI11's, one parser for every command, which gives the usual conventions:
    `--out=FILE` as well as `--out FILE`, `--help` after each command, the
    last of a repeated option. Each command's options are declared and
    checked by its own options class.
*/
class HostCommandLine
{
public:
    enum class Command
    {
        help,
        info,
        render,
        editor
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

    /** The options of the editor command; only meaningful after parsing `editor`. */
    const EditorOptions& getEditorOptions() const noexcept;

    /** The help of every command, as `quillet-host help` prints it. */
    juce::String getUsage() const;

private:
    CLI::App* addCommand (const std::string& name, const std::string& description);
    CLI::App* findCommandGiven() const;
    juce::Result checkLeftOver() const;

    template <typename Options>
    juce::Result take (Command given, Options& options);

    static juce::String describe (const CLI::App& subcommand);

    std::unique_ptr<CLI::App> application;
    CLI::App* info = nullptr;
    CLI::App* render = nullptr;
    CLI::App* editor = nullptr;
    CLI::App* help = nullptr;
    std::string bundleText;
    Command command = Command::help;
    juce::String bundlePath;
    juce::String helpText;
    RenderOptions renderOptions;
    EditorOptions editorOptions;

    JUCE_DECLARE_NON_COPYABLE (HostCommandLine)
};

} // namespace TMB
