#include "RenderOptions.h"

#include "NumberText.h"

#include <CLI/CLI.hpp>

namespace TMB
{

namespace
{
    juce::String fromUtf8 (const std::string& text)
    {
        return juce::String::fromUTF8 (text.data(), (int) text.size());
    }

    juce::String inQuotes (const std::string& text)
    {
        return "\"" + fromUtf8 (text) + "\"";
    }
}

bool RenderOptions::Text::wasGiven() const
{
    return option != nullptr && option->count() > 0;
}

void RenderOptions::declare (CLI::App& command)
{
    const auto add = [&command] (Text& text, const char* typeName, const std::string& description)
    {
        text.option = command.add_option (text.name, text.value, description)->type_name (typeName);
    };

    add (bundleText, "BUNDLE", "the .vst3 bundle to load (default: the Quillet.vst3 of this build)");
    add (inputText, "FILE", "a WAV or AIFF file to process (default: an embedded drum pattern)");
    add (outputText, "FILE", "the WAV file to write (required); also a device or a pipe, such as /dev/null");
    add (programText, "NAME|INDEX", "a factory program, applied before rendering");
    command.add_option ("--set", settingTexts,
                        "a parameter by ID: 0..1 for knobs, a choice index or name (Filter=LowPass); "
                        "repeatable, and the last value given for a parameter wins")
        ->type_name ("ID=VALUE")
        ->allow_extra_args (false);
    add (stateText, "FILE", "restore a state saved by --save-state before rendering");
    add (saveStateText, "FILE", "save the plug-in's state after rendering");
    add (rateText, "HZ", "the embedded pattern's sample rate, a whole number (default "
                             + std::to_string (defaultSampleRate) + ")");
    add (channelsText, "1|2", "the embedded pattern's channel count (default "
                                  + std::to_string (defaultNumChannels) + ")");
    add (blockText, "N", "block size in samples (default " + std::to_string (defaultBlockSize) + ")");
    command.add_flag ("--double", doublePrecision, "process in double precision");
    add (bitsText, "24|32", "32-bit float WAV (default) or 24-bit integer WAV");
    command.add_flag ("--no-tail", noTail,
                      "end with the input, without the tail that the plug-in reports (a DAW's bounce renders it)");
    add (plotText, "FILE.png", "draw input and output levels of the first seconds into a PNG");
}

juce::Result RenderOptions::check()
{
    for (auto step : { &RenderOptions::checkTexts, &RenderOptions::checkSettings, &RenderOptions::checkNumbers })
        if (const auto checked = (this->*step)(); checked.failed())
            return checked;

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

    const std::pair<Text*, juce::String*> texts[] { { &bundleText, &bundlePath }, { &inputText, &inputPath },
                                                    { &outputText, &outputPath }, { &programText, &program },
                                                    { &stateText, &statePath }, { &saveStateText, &saveStatePath },
                                                    { &plotText, &plotPath } };

    for (const auto& [text, value] : texts)
    {
        // An empty value is a slip (an unset shell variable, say), never a request for the default.
        if (text->wasGiven() && text->value.empty())
            return juce::Result::fail (juce::String (text->name) + " needs a value, not an empty text");

        *value = fromUtf8 (text->value);
    }

    return juce::Result::ok();
}

juce::Result RenderOptions::checkSettings()
{
    settings.clear();

    for (const auto& text : settingTexts)
    {
        const auto value = fromUtf8 (text);
        const auto id = value.upToFirstOccurrenceOf ("=", false, false).trim();

        if (! value.containsChar ('=') || id.isEmpty())
            return juce::Result::fail ("--set wants ID=VALUE, for example --set Attack=0.6 (got " + inQuotes (text) + ")");

        settings.add ({ id, value.fromFirstOccurrenceOf ("=", false, false).trim() });
    }

    return juce::Result::ok();
}

juce::Result RenderOptions::checkNumbers()
{
    int rate = defaultSampleRate;

    if (rateText.wasGiven()
        && ! (NumberText::parseWholeNumber (fromUtf8 (rateText.value), rate)
              && rate >= minimumSampleRate && rate <= maximumSampleRate))
        return juce::Result::fail ("--rate must be a whole number of hertz from " + juce::String (minimumSampleRate)
                                   + " to " + juce::String (maximumSampleRate) + " (got " + inQuotes (rateText.value) + ")");

    sampleRate = rate;

    if (blockText.wasGiven()
        && ! (NumberText::parseWholeNumber (fromUtf8 (blockText.value), blockSize)
              && blockSize >= 1 && blockSize <= maximumBlockSize))
        return juce::Result::fail ("--block must be a block size from 1 to " + juce::String (maximumBlockSize)
                                   + " samples (got " + inQuotes (blockText.value) + ")");

    if (channelsText.wasGiven()
        && ! (NumberText::parseWholeNumber (fromUtf8 (channelsText.value), numChannels)
              && numChannels >= 1 && numChannels <= 2))
        return juce::Result::fail ("--channels must be 1 or 2 (got " + inQuotes (channelsText.value) + ")");

    if (bitsText.wasGiven())
    {
        const auto bits = fromUtf8 (bitsText.value);

        if (bits != juce::String (floatBits) && bits != juce::String (integerBits))
            return juce::Result::fail ("--bits must be 32 (float) or 24 (integer) (got " + inQuotes (bitsText.value) + ")");

        bitsPerSample = bits.getIntValue();
    }

    return juce::Result::ok();
}

juce::File RenderOptions::resolve (const juce::String& path)
{
    if (path.isEmpty())
        return {};

    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

} // namespace TMB
