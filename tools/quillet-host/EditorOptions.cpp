/*
 * Binds the editor command's arguments to the members of its options object, then turns what the
 * parser left there into paths. declare() comes before parsing and check() after it, and the
 * object has to stay in place between them because the parser writes into it.
 */
#include "EditorOptions.h"

#include <CLI/CLI.hpp>

namespace TMB
{

void EditorOptions::declare (CLI::App& command)
{
    command.add_option ("BUNDLE", bundleText, "the .vst3 bundle to load (default: the Quillet.vst3 of this build)")
        ->type_name ("");
    inputText.declare (command, "FILE", "a WAV or AIFF file to play in a loop (default: an embedded drum pattern)");
    declareSetupOptions (command);
    command.add_flag ("--menu", openMenu, "click the editor's settings button once its face shows, opening the menu");
    screenshotText.declare (command, "FILE.png",
                            "save the window's pixels as PNG once the editor has painted, then quit (playback "
                            "stops just after the first hit, so that the LED holds that level; the window must "
                            "not be covered by another one); with --menu, the picture takes in the open menu, "
                            "also where it reaches beyond the window");
}

juce::Result EditorOptions::check()
{
    bundlePath = OptionText::fromUtf8 (bundleText);

    // read() fills the path members through the pointers; the first failure returns at once, so
    // the plug-in setup options are then not checked.
    for (const auto& [text, value] : { std::pair (&inputText, &inputPath), std::pair (&screenshotText, &screenshotPath) })
        if (const auto read = text->read (*value); read.failed())
            return read;

    return checkSetupOptions();
}

} // namespace TMB
