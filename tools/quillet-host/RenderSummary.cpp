/*
 * Lays out the results of a finished render as aligned text, one labelled line per fact. The
 * fields are plain data that must be filled in before toString() runs. An empty program, state or
 * plot text drops its line, and the clipping line appears only for integer output.
 */
#include "RenderSummary.h"

namespace TMB
{

namespace
{
    const juce::String indent ("  ");
    constexpr int labelWidth = 12;

    juce::String line (const juce::String& label, const juce::String& text)
    {
        // The indent and the padded label put each text after 14 characters, provided that the
        // label has no more than 12.
        return indent + label.paddedRight (' ', labelWidth) + text + "\n";
    }
}

double RenderSummary::getSpeed() const noexcept
{
    // 10 s of audio rendered in 0.5 s gives 20; the test avoids a division by zero.
    return wallSeconds > 0.0 ? lengthInSeconds / wallSeconds : 0.0;
}

juce::String RenderSummary::describeLevels (const LevelStatistics& levels)
{
    return "peak " + LevelStatistics::toDecibelText (levels.getPeak()).paddedLeft (' ', 6) + " dBFS   RMS "
         + LevelStatistics::toDecibelText (levels.getRms()).paddedLeft (' ', 6) + " dBFS";
}

juce::String RenderSummary::describeClipping() const
{
    if (numClipped == 0)
        return "no sample beyond full scale";

    // The peak comes from the plug-in's own levels, because samples clipped to full scale no
    // longer show how far they went beyond it.
    return juce::String (numClipped) + " samples beyond full scale, clipped to it in the 24-bit file (the plug-in's peak: "
         + LevelStatistics::toDecibelText (pluginLevels.getPeak()) + " dBFS; a 32-bit float file keeps them)";
}

juce::String RenderSummary::toString() const
{
    juce::String text ("Rendered " + input + "\n");
    text << line ("to", output)
         << line ("format", format)
         << line ("processing", processing)
         << line ("length", length);

    if (restoredState.isNotEmpty())
        text << line ("state", "restored from " + restoredState);

    if (program.isNotEmpty())
        text << line ("program", program);

    for (const auto& setting : settings)
        text << line ("set", setting);

    text << line ("input", describeLevels (inputLevels))
         << line ("output", describeLevels (outputLevels) + ", as the file holds it");

    if (integerOutput)
        text << line ("clipped", describeClipping());

    text << line ("meter", juce::String (meterReading, 3) + " at the end (" + LevelStatistics::toDecibelText (meterLevel)
                               + " dBFS), computed from the output as the plug-in's meter reads it"
                                 " (200 ms peak decay, 60 dB scale)")
         << line ("speed", juce::String (getSpeed(), 1) + "x real time (" + juce::String (lengthInSeconds, 3)
                               + " s of audio in " + juce::String (wallSeconds, 3) + " s)");

    if (savedState.isNotEmpty())
        text << line ("saved", "state to " + savedState);

    if (plot.isNotEmpty())
        text << line ("plot", plot);

    return text;
}

} // namespace TMB
