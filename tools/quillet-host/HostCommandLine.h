#pragma once

#include "EditorOptions.h"
#include "RenderOptions.h"

namespace TMB
{

/**
    The arguments of quillet-host: a command, then the command's own arguments.

        quillet-host info [BUNDLE]
        quillet-host render [OPTIONS]     (see RenderOptions)
        quillet-host editor [OPTIONS]     (see EditorOptions)

    Without BUNDLE the bundle that the build produced is used.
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

    /** Reads the arguments after the program name; fails with a one-line reason. */
    juce::Result parse (const juce::StringArray& arguments);

    Command getCommand() const noexcept;

    /** The bundle to load: the one given, or `defaultBundle` when none was. */
    juce::File getBundle (const juce::File& defaultBundle) const;

    /** The options of the render command; only meaningful after parsing `render`. */
    const RenderOptions& getRenderOptions() const noexcept;

    /** The options of the editor command; only meaningful after parsing `editor`. */
    const EditorOptions& getEditorOptions() const noexcept;

    static juce::String getUsage();

private:
    juce::Result parseInfo (const juce::StringArray& arguments);
    juce::Result parseRender (const juce::StringArray& arguments);
    juce::Result parseEditor (const juce::StringArray& arguments);

    Command command = Command::help;
    juce::String bundlePath;
    RenderOptions renderOptions;
    EditorOptions editorOptions;
};

} // namespace TMB
