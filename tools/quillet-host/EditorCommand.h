#pragma once

#include "EditorOptions.h"
#include "EditorWindow.h"
#include "HostStatus.h"
#include "LivePlayback.h"
#include "PluginLoader.h"
#include "PluginSetup.h"
#include "RenderInput.h"

#include <memory>
#include <ostream>

namespace TMB
{

/**
    `quillet-host editor`: opens the plug-in's own editor in a window, as a
    host does when the user opens the plug-in, while the embedded drum pattern
    (or a file) plays through the instance in real time, so that the editor's
    meter shows a level.

    Without --screenshot the window stays until it is closed. With it,
    playback holds just after the first hit, and once the editor's face has
    stood still on the screen for a few of its meter ticks, the window's
    pixels are saved as PNG and the command ends.

    JUCE installs its handlers for X errors only in a GUI application, and
    without them the first harmless X error ends the process; so the command
    declares the process one before anything touches the display.
*/
class EditorCommand : private juce::Timer
{
public:
    static constexpr double patternSampleRate = 48000.0;
    static constexpr int patternChannels = 2;
    static constexpr int blockSize = 512;

    /** Where a screenshot's playback holds: the first kick of the pattern has just struck. */
    static constexpr double holdSeconds = 0.05;

    EditorCommand (const EditorOptions& options, const juce::File& bundle);
    ~EditorCommand() override;

    /**
        Runs until the window is closed or the screenshot is saved; prints
        where the window is to `report`, and warnings to `messages`.
    */
    HostStatus run (std::ostream& report, std::ostream& messages);

private:
    HostStatus checkFiles() const;
    HostStatus openInput();
    HostStatus loadPlugin();
    HostStatus prepare();
    HostStatus openWindow();

    void timerCallback() override;
    void takeScreenshot();
    void finish (const HostStatus& status);

    static void declareGuiApplication();

    const EditorOptions& options;
    const juce::File bundle;
    std::ostream* report = nullptr;
    std::ostream* messages = nullptr;
    PluginLoader loader;
    std::unique_ptr<RenderInput> input;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    PluginSetup setup;
    std::unique_ptr<LivePlayback> playback;
    std::unique_ptr<EditorWindow> window;
    juce::Image lastPicture;
    int stillPictures = 0;
    double screenshotStartMs = 0.0;
    HostStatus result = HostStatus::ok();

    JUCE_DECLARE_NON_COPYABLE (EditorCommand)
};

} // namespace TMB
