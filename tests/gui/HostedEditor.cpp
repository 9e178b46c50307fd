/*
 * Runs the host tool's editor command in two ways and turns the lines it prints into rectangles on
 * the screen. takeScreenshot() lets the command finish and then parses its whole output. The
 * constructor starts a child process instead and reads line by line up to the window report;
 * isShown(), toScreen(), grab() and findWindow() all work from the area found there.
 */
#include "HostedEditor.h"

#include "HostToolRun.h"
#include "ScreenCapture.h"

namespace TMB::test
{

namespace
{
    constexpr const char* windowLinePrefix = "editor: ";
    constexpr const char* menuLinePrefix = "menu: ";
    constexpr const char* meterPrefix = "output meter ";

    juce::StringArray toolCommand (const juce::StringArray& arguments)
    {
        juce::StringArray command { QUILLET_HOST_TOOL, "editor" };
        command.addArray (arguments);
        return command;
    }

    /** "800 x 429 at 240, 298" as a rectangle; empty when the text is not of that form. */
    juce::Rectangle<int> parseArea (const juce::String& text)
    {
        juce::StringArray tokens;
        // Turning the comma into a space leaves two spaces in a row, hence an empty token to
        // remove: "800 x 429 at 240, 298" ends as the six tokens 800, x, 429, at, 240, 298.
        tokens.addTokens (text.replace (",", " "), " ", "");
        tokens.removeEmptyStrings();

        if (tokens.size() != 6 || tokens[1] != "x" || tokens[3] != "at")
            return {};

        // The text gives the size first, the rectangle takes the position first: the example
        // becomes (240, 298, 800, 429).
        return { tokens[4].getIntValue(), tokens[5].getIntValue(), tokens[0].getIntValue(), tokens[2].getIntValue() };
    }

    /** The area that the output's line starting with `prefix` reports; empty without one. */
    juce::Rectangle<int> reportedArea (const juce::String& output, const char* prefix)
    {
        for (const auto& line : juce::StringArray::fromLines (output))
            if (line.startsWith (prefix))
                return parseArea (line.fromFirstOccurrenceOf (prefix, false, false));

        return {};
    }
}

HostedEditor::Screenshot HostedEditor::takeScreenshot (const juce::StringArray& arguments)
{
    // Deletes its file when the function returns, so the image has to be loaded before then.
    const juce::TemporaryFile picture (".png");
    juce::StringArray command { "editor" };
    command.addArray (arguments);
    command.addArray ({ "--screenshot", picture.getFile().getFullPathName() });

    const auto run = HostToolRun::run (command);
    Screenshot result;
    result.exitCode = run.exitCode;
    result.output = run.output;
    result.image = juce::ImageFileFormat::loadFrom (picture.getFile());

    // Without this check a missing read-out would parse as 0.0, which looks like a real level;
    // skipping it keeps the NaN.
    if (result.output.contains (meterPrefix))
        result.meterReading = result.output.fromFirstOccurrenceOf (meterPrefix, false, false).getDoubleValue();

    result.editorArea = reportedArea (result.output, windowLinePrefix);
    result.menuArea = reportedArea (result.output, menuLinePrefix);

    return result;
}

HostedEditor::HostedEditor (const juce::StringArray& arguments)
{
    // When the tool cannot start, or its output ends before the window line, `area` stays empty
    // and isShown() is false.
    if (! process.start (toolCommand (arguments)))
        return;

    for (juce::String line; readLine (line);)
    {
        if (line.startsWith (windowLinePrefix))
        {
            area = parseArea (line.fromFirstOccurrenceOf (windowLinePrefix, false, false));
            // Reading on would block until the tool prints again, which it need not do while its
            // window is open.
            return;
        }
    }
}

HostedEditor::~HostedEditor()
{
    constexpr int exitTimeoutMs = 5000;

    if (process.isRunning())
        process.kill();

    process.waitForProcessToFinish (exitTimeoutMs);
}

bool HostedEditor::readLine (juce::String& line)
{
    // One character at a time: a larger read would wait for output the tool never writes.
    line.clear();
    char c = 0;

    // The read blocks until a character or the end of the output comes. A last line without a
    // newline returns false, yet its text is already in `output`.
    while (process.readProcessOutput (&c, 1) == 1)
    {
        output += juce::String::charToString (c);

        if (c == '\n')
            return true;

        line += juce::String::charToString (c);
    }

    return false;
}

bool HostedEditor::isShown() const noexcept
{
    return ! area.isEmpty();
}

juce::Rectangle<int> HostedEditor::getArea() const noexcept
{
    return area;
}

// With the editor at 240, 298, its point 765, 414 lies at 1005, 712 on the screen.
juce::Point<int> HostedEditor::toScreen (juce::Point<int> editorPosition) const noexcept
{
    return area.getPosition() + editorPosition;
}

juce::Image HostedEditor::grab() const
{
    return ScreenCapture::grab (area);
}

const juce::String& HostedEditor::getOutput() const noexcept
{
    return output;
}

// `area` keeps the size reported at the start, so the match rests on the corner alone: a window
// that grows in place from 800 to 1200 pixels wide is still found, one that has moved is not.
ShownWindows::Window HostedEditor::findWindow() const
{
    for (const auto& window : ScreenCapture::findShownWindows())
        if (! window.isPopup && window.area.getPosition() == area.getPosition())
            return window;

    return {};
}

int HostedEditor::waitForExit (int timeoutMs)
{
    if (! process.waitForProcessToFinish (timeoutMs))
        return -1;

    // What it printed last (a reason it failed) belongs to its output.
    output += process.readAllProcessOutput();
    return (int) process.getExitCode();
}

} // namespace TMB::test
