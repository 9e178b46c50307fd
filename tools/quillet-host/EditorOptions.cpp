#include "EditorOptions.h"

namespace TMB
{

namespace
{
    const juce::StringArray optionsWithValue { "--in", "--program", "--set", "--screenshot" };
    constexpr const char* menuFlag = "--menu";
}

juce::Result EditorOptions::parse (const juce::StringArray& arguments)
{
    *this = EditorOptions();

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];

        if (! argument.startsWith ("-"))
        {
            if (bundlePath.isNotEmpty())
                return juce::Result::fail ("editor takes one bundle, got \"" + bundlePath + "\" and \"" + argument + "\"");

            bundlePath = argument;
            continue;
        }

        if (argument == menuFlag)
        {
            openMenu = true;
            continue;
        }

        if (! optionsWithValue.contains (argument))
            return juce::Result::fail ("editor has no option \"" + argument + "\" (try: quillet-host help)");

        if (i + 1 >= arguments.size())
            return juce::Result::fail (argument + " needs a value");

        if (const auto parsed = parseOption (argument, arguments[++i]); parsed.failed())
            return parsed;
    }

    return juce::Result::ok();
}

juce::Result EditorOptions::parseOption (const juce::String& option, const juce::String& value)
{
    if (option == "--in")               inputPath = value;
    else if (option == "--program")     program = value;
    else if (option == "--screenshot")  screenshotPath = value;
    else if (option == "--set")
    {
        RenderOptions::Setting setting;

        if (const auto parsed = RenderOptions::parseSetting (value, setting); parsed.failed())
            return parsed;

        settings.add (setting);
    }

    return juce::Result::ok();
}

juce::String EditorOptions::getUsage()
{
    return "  editor [BUNDLE] [--in FILE] [--program NAME|INDEX] [--set ID=VALUE]... [--menu]\n"
           "         [--screenshot FILE.png]\n"
           "                 open the plug-in's own editor in a window (X display needed) while the\n"
           "                 embedded drum pattern, or a WAV or AIFF file, plays through it in a loop;\n"
           "                 --program and --set as for render\n"
           "    --menu       click the editor's settings button once its face shows, opening the menu\n"
           "    --screenshot save the window's pixels as PNG once the editor has painted, then quit\n"
           "                 (playback stops just after the first hit, so the LED holds that level;\n"
           "                 the window must not be covered by another one); with --menu, the picture\n"
           "                 takes in the open menu, also where it reaches beyond the window\n";
}

} // namespace TMB
