/*
 * Turns the command line of a render into typed settings in three steps: declare() ties each
 * option to a member, the parser fills those members, and check() reads them into the public
 * fields. The fields hold their final values only after check() has succeeded. An option that is
 * left out keeps its default, except the output file, which is required.
 */
#include "RenderOptions.h"

#include "NumberText.h"

#include <CLI/CLI.hpp>

namespace TMB
{

// The parser writes into this object's members later, so the object must stay where it is until
// parsing is over.
void RenderOptions::declare (CLI::App& command)
{
    bundleText.declare (command, "BUNDLE", "the .vst3 bundle to load (default: the Quillet.vst3 of this build)");
    inputText.declare (command, "FILE", "a WAV or AIFF file to process (default: an embedded drum pattern)");
    outputText.declare (command, "FILE", "the WAV file to write (required); also a device or a pipe, such as /dev/null");
    declareSetupOptions (command);
    stateText.declare (command, "FILE", "restore a state saved by --save-state before rendering");
    saveStateText.declare (command, "FILE", "save the plug-in's state after rendering");
    rateText.declare (command, "HZ", "the embedded pattern's sample rate, a whole number (default "
                                         + std::to_string (defaultSampleRate) + ")");
    channelsText.declare (command, "1|2", "the embedded pattern's channel count (default "
                                              + std::to_string (defaultNumChannels) + ")");
    blockText.declare (command, "N", "block size in samples (default " + std::to_string (defaultBlockSize) + ")");
    // The flags need no reading of a text, so they are bound to plain bools. This one is the
    // public field itself, while --no-tail goes through `noTail` and is turned round in check().
    command.add_flag ("--double", doublePrecision, "process in double precision");
    bitsText.declare (command, "24|32", "32-bit float WAV (default) or 24-bit integer WAV");
    command.add_flag ("--no-tail", noTail,
                      "end with the input, without the tail that the plug-in reports (a DAW's bounce renders it)");
    plotText.declare (command, "FILE.png", "draw input and output levels of the first seconds into a PNG");
}

juce::Result RenderOptions::check()
{
    using Check = juce::Result (RenderOptions::*)();

    // The first failure ends the checks, so the user gets one reason at a time. The texts come
    // first because the conflict test at the end of this method needs `inputPath`.
    for (const auto check : std::initializer_list<Check> { &RenderOptions::checkTexts, &RenderOptions::checkSetupOptions,
                                                           &RenderOptions::checkNumbers })
        if (const auto checked = (this->*check)(); checked.failed())
            return checked;

    // The conflict test below asks whether the options were given, not what they say: --rate 48000
    // together with --in is refused although 48000 is the default.
    renderTail = ! noTail;

    // A file is rendered in its own format; these two only shape the embedded pattern.
    if (inputPath.isNotEmpty() && (rateText.wasGiven() || channelsText.wasGiven()))
        return juce::Result::fail ("--rate and --channels choose the format of the embedded pattern; "
                                   "a file given with --in is rendered at its own rate and channel count");

    return juce::Result::ok();
}

juce::Result RenderOptions::checkTexts()
{
    if (! outputText.wasGiven())
        return juce::Result::fail ("render needs --out FILE (the WAV file to write)");

    // Pairs each path option with the field that receives it. A new path option needs an entry
    // here, or its text never reaches its field.
    const std::pair<const OptionText*, juce::String*> texts[] { { &bundleText, &bundlePath }, { &inputText, &inputPath },
                                                                { &outputText, &outputPath }, { &stateText, &statePath },
                                                                { &saveStateText, &saveStatePath },
                                                                { &plotText, &plotPath } };

    for (const auto& [text, value] : texts)
        if (const auto read = text->read (*value); read.failed())
            return read;

    return juce::Result::ok();
}

juce::Result RenderOptions::checkNumbers()
{
    // The number is parsed as an int, while the field is a double, hence the local variable. It
    // starts at the default, which is what the field gets without --rate.
    int rate = defaultSampleRate;

    // The range is tested only once parsing has succeeded. 8000 and 384000 themselves pass, 7999
    // fails.
    if (rateText.wasGiven()
        && ! (NumberText::parseWholeNumber (rateText.getText(), rate)
              && rate >= minimumSampleRate && rate <= maximumSampleRate))
        return juce::Result::fail ("--rate must be a whole number of hertz from " + juce::String (minimumSampleRate)
                                   + " to " + juce::String (maximumSampleRate) + " (got " + rateText.quoted() + ")");

    sampleRate = rate;

    // This parses straight into the public field, as --channels does below. A block size of 70000
    // is refused but stays in `blockSize`, so the fields are not to be used after a failure.
    if (blockText.wasGiven()
        && ! (NumberText::parseWholeNumber (blockText.getText(), blockSize)
              && blockSize >= 1 && blockSize <= maximumBlockSize))
        return juce::Result::fail ("--block must be a block size from 1 to " + juce::String (maximumBlockSize)
                                   + " samples (got " + blockText.quoted() + ")");

    if (channelsText.wasGiven()
        && ! (NumberText::parseWholeNumber (channelsText.getText(), numChannels)
              && numChannels >= 1 && numChannels <= 2))
        return juce::Result::fail ("--channels must be 1 or 2 (got " + channelsText.quoted() + ")");

    if (bitsText.wasGiven())
    {
        const auto bits = bitsText.getText();

        // Comparing texts admits exactly two spellings, so "24.0" is refused and the conversion
        // below can only yield 24 or 32.
        if (bits != juce::String (floatBits) && bits != juce::String (integerBits))
            return juce::Result::fail ("--bits must be 32 (float) or 24 (integer) (got " + bitsText.quoted() + ")");

        bitsPerSample = bits.getIntValue();
    }

    return juce::Result::ok();
}

} // namespace TMB
