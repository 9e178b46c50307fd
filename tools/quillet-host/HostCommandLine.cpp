#include "HostCommandLine.h"

#include <CLI/CLI.hpp>

namespace TMB
{

namespace
{
    constexpr const char* programName = "quillet-host";

    juce::String fromUtf8 (const std::string& text)
    {
        return juce::String::fromUTF8 (text.data(), (int) text.size());
    }

    juce::String tryHelp (const CLI::App& command)
    {
        return juce::String (" (try: ") + programName + " " + command.get_name() + " --help)";
    }
}

HostCommandLine::HostCommandLine()
    : application (std::make_unique<CLI::App> ("Loads a .vst3 bundle through JUCE's VST3 hosting, as a DAW does.",
                                               programName))
{
    // Leftover arguments are reported here, in the tool's own words.
    application->allow_extras();
    application->require_subcommand (0, 1);

    info = application->add_subcommand ("info", "load a .vst3 bundle and print what a host sees of it");
    info->allow_extras();
    info->add_option ("BUNDLE", bundleText, "the bundle (default: the Quillet.vst3 that this build produced)")
        ->type_name ("");

    render = application->add_subcommand ("render", "process a WAV or AIFF file (default: an embedded drum pattern) "
                                                    "through the bundle offline, as a DAW bounces a track, "
                                                    "and write a WAV (32-bit float, or 24-bit integer)");
    render->allow_extras();
    render->option_defaults()->multi_option_policy (CLI::MultiOptionPolicy::TakeLast);
    renderOptions.declare (*render);
    render->footer ("An option given twice takes its last value. No two of --in, --out, --plot, --state and "
                    "--save-state may name the same file.\n\n"
                    "Exit status: 0 done, 1 failed (files, bundle, layout, state), "
                    "2 wrong call (options, parameters, programs).");

    help = application->add_subcommand ("help", "print the help of every command");
}

HostCommandLine::~HostCommandLine() = default;

juce::Result HostCommandLine::parse (const juce::StringArray& arguments)
{
    command = Command::help;
    bundlePath.clear();
    helpText.clear();

    if (arguments.isEmpty())
        return juce::Result::fail ("no command given (try: quillet-host help)");

    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed;

    for (int i = arguments.size(); --i >= 0;)
        reversed.push_back (arguments[i].toStdString());

    try
    {
        application->parse (reversed);
    }
    catch (const CLI::CallForHelp&)
    {
        helpText = render->parsed() ? describe (*render) : (info->parsed() ? describe (*info) : getUsage());
        return juce::Result::ok();
    }
    catch (const CLI::ParseError& error)
    {
        for (const auto* subcommand : { info, render, help })
            if (subcommand->parsed())
                return juce::Result::fail (fromUtf8 (subcommand->get_name()) + ": " + error.what() + tryHelp (*subcommand));

        return juce::Result::fail (juce::String (error.what()) + " (try: quillet-host help)");
    }

    if (const auto leftOver = checkLeftOver(); leftOver.failed())
        return leftOver;

    if (help->parsed())
    {
        helpText = getUsage();
        return juce::Result::ok();
    }

    if (info->parsed())
    {
        command = Command::info;
        bundlePath = fromUtf8 (bundleText);
        return juce::Result::ok();
    }

    if (render->parsed())
    {
        if (const auto checked = renderOptions.check(); checked.failed())
            return checked;

        command = Command::render;
        bundlePath = renderOptions.bundlePath;
        return juce::Result::ok();
    }

    helpText = getUsage();
    return juce::Result::ok();
}

juce::Result HostCommandLine::checkLeftOver() const
{
    if (const auto unknown = application->remaining(); ! unknown.empty())
        return juce::Result::fail ("unknown command \"" + fromUtf8 (unknown.front()) + "\" (try: quillet-host help)");

    for (const auto* subcommand : { info, render, help })
    {
        const auto leftOver = subcommand->remaining();

        if (leftOver.empty())
            continue;

        const auto name = juce::String (subcommand->get_name());
        const auto first = fromUtf8 (leftOver.front());

        if (first.startsWith ("-"))
            return juce::Result::fail (name + " has no option \"" + first + "\"" + tryHelp (*subcommand));

        if (subcommand == info)
            return juce::Result::fail ("info takes at most one bundle, got another: \"" + first + "\"");

        return juce::Result::fail (name + " takes no argument \"" + first + "\"" + tryHelp (*subcommand));
    }

    return juce::Result::ok();
}

HostCommandLine::Command HostCommandLine::getCommand() const noexcept
{
    return command;
}

const juce::String& HostCommandLine::getHelp() const noexcept
{
    return helpText;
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

juce::String HostCommandLine::describe (const CLI::App& subcommand)
{
    // The formatter directly: App::help() would describe the command that was parsed instead.
    return fromUtf8 (subcommand.get_formatter()->make_help (&subcommand, programName + (" " + subcommand.get_name()),
                                                            CLI::AppFormatMode::Normal));
}

juce::String HostCommandLine::getUsage() const
{
    auto text = fromUtf8 (application->get_formatter()->make_help (application.get(), programName,
                                                                   CLI::AppFormatMode::Normal));

    for (const auto* subcommand : { info, render })
        text << "\n" << describe (*subcommand);

    return text;
}

} // namespace TMB
