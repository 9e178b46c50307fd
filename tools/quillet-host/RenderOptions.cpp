#include "RenderOptions.h"

namespace TMB
{

namespace
{
    const juce::StringArray optionsWithValue { "--plugin", "--in", "--out", "--program", "--set", "--state",
                                               "--save-state", "--rate", "--block", "--channels", "--bits",
                                               "--plot" };

    /** A whole number in [minimum, maximum]; false for anything else, signs and blanks included. */
    bool parseWholeNumber (const juce::String& text, int minimum, int maximum, int& result)
    {
        constexpr int maximumDigits = 9;

        if (text.isEmpty() || text.length() > maximumDigits || ! text.containsOnly ("0123456789"))
            return false;

        result = text.getIntValue();
        return result >= minimum && result <= maximum;
    }

    bool parsePositiveNumber (const juce::String& text, double minimum, double maximum, double& result)
    {
        if (text.isEmpty() || ! text.containsOnly ("0123456789.") || text.indexOfChar ('.') != text.lastIndexOfChar ('.'))
            return false;

        result = text.getDoubleValue();
        return result >= minimum && result <= maximum;
    }

    juce::String formatNumber (double value)
    {
        return juce::String (value, 0);
    }
}

juce::Result RenderOptions::parse (const juce::StringArray& arguments)
{
    *this = RenderOptions();

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& option = arguments[i];

        if (option == "--double")
        {
            doublePrecision = true;
            continue;
        }

        if (! optionsWithValue.contains (option))
            return juce::Result::fail ("render has no option \"" + option + "\" (try: quillet-host help)");

        if (i + 1 >= arguments.size())
            return juce::Result::fail (option + " needs a value");

        if (const auto parsed = parseOption (option, arguments[++i]); parsed.failed())
            return parsed;
    }

    return check();
}

juce::Result RenderOptions::parseOption (const juce::String& option, const juce::String& value)
{
    if (option == "--plugin")       bundlePath = value;
    else if (option == "--in")      inputPath = value;
    else if (option == "--out")     outputPath = value;
    else if (option == "--program") program = value;
    else if (option == "--state")   statePath = value;
    else if (option == "--save-state") saveStatePath = value;
    else if (option == "--plot")    plotPath = value;
    else if (option == "--set")
    {
        Setting setting;

        if (const auto parsed = parseSetting (value, setting); parsed.failed())
            return parsed;

        settings.add (setting);
    }
    else if (option == "--rate")
    {
        rateGiven = true;

        if (! parsePositiveNumber (value, minimumSampleRate, maximumSampleRate, sampleRate))
            return juce::Result::fail ("--rate must be a sample rate from " + formatNumber (minimumSampleRate)
                                       + " to " + formatNumber (maximumSampleRate) + " Hz (got \"" + value + "\")");
    }
    else if (option == "--block")
    {
        if (! parseWholeNumber (value, 1, maximumBlockSize, blockSize))
            return juce::Result::fail ("--block must be a block size from 1 to " + juce::String (maximumBlockSize)
                                       + " samples (got \"" + value + "\")");
    }
    else if (option == "--channels")
    {
        channelsGiven = true;

        if (! parseWholeNumber (value, 1, 2, numChannels))
            return juce::Result::fail ("--channels must be 1 or 2 (got \"" + value + "\")");
    }
    else if (option == "--bits")
    {
        if (value != juce::String (floatBits) && value != juce::String (integerBits))
            return juce::Result::fail ("--bits must be 32 (float) or 24 (integer) (got \"" + value + "\")");

        bitsPerSample = value.getIntValue();
    }

    return juce::Result::ok();
}

juce::Result RenderOptions::check() const
{
    if (outputPath.isEmpty())
        return juce::Result::fail ("render needs --out FILE (the WAV file to write)");

    // A file is rendered in its own format; these two only shape the embedded pattern.
    if (inputPath.isNotEmpty() && (rateGiven || channelsGiven))
        return juce::Result::fail ("--rate and --channels choose the format of the embedded pattern; "
                                   "a file given with --in is rendered at its own rate and channel count");

    return juce::Result::ok();
}

juce::Result RenderOptions::parseSetting (const juce::String& text, Setting& setting)
{
    const auto id = text.upToFirstOccurrenceOf ("=", false, false).trim();

    if (! text.containsChar ('=') || id.isEmpty())
        return juce::Result::fail ("--set wants ID=VALUE, for example --set Attack=0.6 (got \"" + text + "\")");

    setting = { id, text.fromFirstOccurrenceOf ("=", false, false).trim() };
    return juce::Result::ok();
}

juce::File RenderOptions::resolve (const juce::String& path)
{
    if (path.isEmpty())
        return {};

    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

juce::String RenderOptions::getUsage()
{
    return "  render [--plugin BUNDLE] [--in FILE] --out FILE [--program NAME|INDEX] [--set ID=VALUE]...\n"
           "         [--state FILE] [--save-state FILE] [--rate HZ] [--block N] [--double]\n"
           "         [--channels 1|2] [--bits 24|32] [--plot FILE.png]\n"
           "                 process a WAV or AIFF file (default: an embedded drum pattern) through the\n"
           "                 bundle offline and write a WAV (32-bit float, or 24-bit integer)\n"
           "    --program    a factory program by name or index, applied before rendering\n"
           "    --set        a parameter by ID: 0..1 for knobs, a choice index or name (Filter=LowPass)\n"
           "    --state      restore a state saved by --save-state before rendering\n"
           "    --rate, --channels  the embedded pattern's format (default 48000 Hz, 2 channels)\n"
           "    --block      block size (default 512); --double processes in double precision\n"
           "    --plot       draw input and output levels of the first seconds into a PNG\n";
}

} // namespace TMB
