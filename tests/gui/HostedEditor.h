#pragma once

#include "ShownWindows.h"

#include <juce_graphics/juce_graphics.h>

#include <limits>

namespace TMB::test
{

/**
    The built quillet-host's editor command, run on the test's display as a
    user runs it: the bundle loaded through JUCE's hosting, the plug-in's own
    editor in a window of the tool's.

    takeScreenshot() runs the command with --screenshot and reads the PNG it
    saves. An object of the class runs it without, reads from its output where
    the window lies, and offers that area of the screen; the tool is ended
    with the object.
*/
class HostedEditor
{
public:
    struct Screenshot
    {
        juce::Image image;
        int exitCode = -1;
        juce::String output;

        /** The output meter's read-out at the moment the picture shows; NaN when not reported. */
        double meterReading = std::numeric_limits<double>::quiet_NaN();

        /** Where the editor and the menu (with --menu) were on the screen; empty when not reported. */
        juce::Rectangle<int> editorArea;
        juce::Rectangle<int> menuArea;
    };

    static Screenshot takeScreenshot (const juce::StringArray& arguments = {});

    /** Starts the editor command and waits for it to report its window. */
    explicit HostedEditor (const juce::StringArray& arguments = {});
    ~HostedEditor();

    /** True once the tool has reported its window. */
    bool isShown() const noexcept;

    /** The editor's area on the screen. */
    juce::Rectangle<int> getArea() const noexcept;

    /** A point of the editor on the screen. */
    juce::Point<int> toScreen (juce::Point<int> editorPosition) const noexcept;

    /** The editor's pixels as the screen shows them now. */
    juce::Image grab() const;

    /**
        Grabs the editor until `condition (picture)` holds or a generous time
        has passed; true when it held. `last` receives the last picture.
    */
    template <typename Condition>
    bool waitForPicture (Condition condition, juce::Image& last, int timeoutMs = 10000) const
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        for (;;)
        {
            last = grab();

            if (last.isValid() && condition (last))
                return true;

            if (juce::Time::getMillisecondCounter() > end)
                return false;

            juce::Thread::sleep (pollMs);
        }
    }

    /** What the tool has printed so far. */
    const juce::String& getOutput() const noexcept;

    /** The tool's window on the display: the one whose corner the editor fills. */
    ShownWindows::Window findWindow() const;

    /** Waits for the tool to end by itself; its exit code, or -1 when it still runs after `timeoutMs`. */
    int waitForExit (int timeoutMs = 10000);

private:
    static constexpr int pollMs = 20;

    /** The next line of the tool's output; false once the output has ended. */
    bool readLine (juce::String& line);

    juce::ChildProcess process;
    juce::String output;
    juce::Rectangle<int> area;

    JUCE_DECLARE_NON_COPYABLE (HostedEditor)
};

} // namespace TMB::test
