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
#include <vector>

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

    With --menu, the settings button is clicked once the face shows, and the
    command waits for the menu's window; a screenshot then holds the window
    and the menu, which may reach beyond it.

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

    /** Quillet's face: its width in its own pixels, and the centre of the settings button in the bottom bar. */
    static constexpr int faceWidth = 800;
    static constexpr float settingsButtonX = 765.5f;
    static constexpr float settingsButtonY = 414.5f;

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

    /** What the timer waits for. */
    enum class Stage
    {
        face,
        menu,
        menuStill
    };

    void timerCallback() override;
    void waitForFace();
    void waitForMenu();
    void waitForStillMenu();

    /**
        Grabs `area` and tells whether it has shown the same pixels for the
        last few grabs, with `mustBePainted` (a part of it) painted.
    */
    bool standsStill (juce::Rectangle<int> area, juce::Rectangle<int> mustBePainted);

    void openMenu();
    juce::Rectangle<int> getMenuArea() const;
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
    Stage stage = Stage::face;
    std::vector<unsigned long> windowsBeforeMenu;
    juce::Image lastPicture;
    int stillPictures = 0;
    double screenStartMs = 0.0;
    HostStatus result = HostStatus::ok();

    JUCE_DECLARE_NON_COPYABLE (EditorCommand)
};

} // namespace TMB
