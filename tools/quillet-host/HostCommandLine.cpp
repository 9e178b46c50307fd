#include "HostCommandLine.h"

namespace TMB
{

juce::Result HostCommandLine::parse (const juce::StringArray& arguments)
{
    command = Command::help;
    bundlePath.clear();

    if (arguments.isEmpty())
        return juce::Result::fail ("no command given (try: quillet-host help)");

    const auto& name = arguments[0];
    const juce::StringArray rest (arguments.strings.begin() + 1, arguments.size() - 1);

    if (name == "help" || name == "--help" || name == "-h")
        return juce::Result::ok();

    if (name == "info")
        return parseInfo (rest);

    if (name == "render")
        return parseRender (rest);

    if (name == "editor")
        return parseEditor (rest);

    return juce::Result::fail ("unknown command \"" + name + "\" (try: quillet-host help)");
}

juce::Result HostCommandLine::parseInfo (const juce::StringArray& arguments)
{
    if (arguments.size() > 1)
        return juce::Result::fail ("info takes at most one bundle, got " + juce::String (arguments.size())
                                   + " arguments");

    if (arguments.size() == 1 && arguments[0].startsWith ("-"))
        return juce::Result::fail ("info has no option \"" + arguments[0] + "\"");

    command = Command::info;
    bundlePath = arguments[0];
    return juce::Result::ok();
}

juce::Result HostCommandLine::parseRender (const juce::StringArray& arguments)
{
    if (const auto parsed = renderOptions.parse (arguments); parsed.failed())
        return parsed;

    command = Command::render;
    bundlePath = renderOptions.bundlePath;
    return juce::Result::ok();
}

juce::Result HostCommandLine::parseEditor (const juce::StringArray& arguments)
{
    if (const auto parsed = editorOptions.parse (arguments); parsed.failed())
        return parsed;

    command = Command::editor;
    bundlePath = editorOptions.bundlePath;
    return juce::Result::ok();
}

HostCommandLine::Command HostCommandLine::getCommand() const noexcept
{
    return command;
}

juce::File HostCommandLine::getBundle (const juce::File& defaultBundle) const
{
    if (bundlePath.isEmpty())
        return defaultBundle;

    return juce::File::getCurrentWorkingDirectory().getChildFile (bundlePath);
}

const RenderOptions& HostCommandLine::getRenderOptions() const noexcept
{
    return renderOptions;
}

const EditorOptions& HostCommandLine::getEditorOptions() const noexcept
{
    return editorOptions;
}

juce::String HostCommandLine::getUsage()
{
    return "usage: quillet-host info [BUNDLE]\n"
           "       quillet-host render [OPTIONS] --out FILE\n"
           "       quillet-host editor [BUNDLE] [OPTIONS]\n"
           "\n"
           "  info [BUNDLE]  load a .vst3 bundle through JUCE's VST3 hosting and print what a host sees\n"
           "                 (default: the Quillet.vst3 that this build produced)\n"
         + RenderOptions::getUsage()
         + EditorOptions::getUsage()
         + "  help           print this text\n"
           "\n"
           "Exit status: 0 done, 1 failed (files, bundle, layout), 2 wrong call (options, parameters, programs).\n";
}

} // namespace TMB
