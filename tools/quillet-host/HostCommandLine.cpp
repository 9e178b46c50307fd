/*
 * Turns the program's arguments into a chosen command, its options and a bundle path, or into a
 * help text or a one-line error. The constructor declares the commands on one parser, whose
 * options write into members of this object. parse() then runs the parser, reports arguments that
 * no command took, and lets the chosen command's options class check its values. The getters hand
 * out what the last parse() left.
 */
#include "HostCommandLine.h"

#include <CLI/CLI.hpp>

namespace TMB
{

namespace
{
    constexpr const char* programName = "quillet-host";
    // checkLeftOver() looks the argument up by this name, so a command that takes a bundle has to
    // declare it with the same spelling, as EditorOptions does.
    constexpr const char* bundleArgument = "BUNDLE";

    // What holds for every command, printed once after the help of one command or of all.
    constexpr const char* commonNotes = "An option given twice takes its last value.\n\n"
                                        "Exit status: 0 done, 1 failed (files, bundle, layout, state), "
                                        "2 wrong call (options, parameters, programs).\n";

    juce::String tryHelp (const CLI::App& command)
    {
        return juce::String (" (try: ") + programName + " " + command.get_name() + " --help)";
    }
}

HostCommandLine::HostCommandLine()
    : application (std::make_unique<CLI::App> ("Loads a .vst3 bundle through JUCE's VST3 hosting, as a DAW does.",
                                               programName))
{
    // Leftover arguments are reported by checkLeftOver(), in the tool's own words.
    application->allow_extras();
    // At most one command is accepted, so findCommandGiven() has a single answer. None is allowed
    // too, which leaves a misspelt command to checkLeftOver().
    application->require_subcommand (0, 1);

    info = addCommand ("info", "load a .vst3 bundle and print what a host sees of it");
    info->add_option (bundleArgument, bundleText, "the bundle (default: the Quillet.vst3 that this build produced)")
        ->type_name ("");

    render = addCommand ("render", "process a WAV or AIFF file (default: an embedded drum pattern) through the "
                                   "bundle offline, as a DAW bounces a track, and write a WAV (32-bit float, or "
                                   "24-bit integer)");
    renderOptions.declare (*render);
    render->footer ("No two of --in, --out, --plot, --state and --save-state may name the same file.");

    editor = addCommand ("editor", "open the plug-in's own editor in a window (an X display is needed) while the "
                                   "embedded drum pattern, or a WAV or AIFF file, plays through it in a loop, "
                                   "as in a host whose transport runs");
    editorOptions.declare (*editor);
    editor->footer ("Without --screenshot the window stays until it is closed.");

    help = application->add_subcommand ("help", "print the help of every command");
}

// Defined here because deleting the parser needs the complete CLI::App type.
HostCommandLine::~HostCommandLine() = default;

CLI::App* HostCommandLine::addCommand (const std::string& name, const std::string& description)
{
    auto* subcommand = application->add_subcommand (name, description);
    subcommand->allow_extras();
    // These defaults reach only options added afterwards, so they must be set before the caller
    // declares any. The parser keeps ownership of the returned command.
    subcommand->option_defaults()->multi_option_policy (CLI::MultiOptionPolicy::TakeLast);
    return subcommand;
}

juce::Result HostCommandLine::parse (const juce::StringArray& arguments)
{
    // Until a command has passed its checks the result stays `help`, also when parsing fails.
    command = Command::help;
    bundlePath.clear();
    helpText.clear();

    if (arguments.isEmpty())
        return juce::Result::fail ("no command given (try: quillet-host help)");

    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed;

    // Counts down from the last index: "info", "a.vst3" is handed over as "a.vst3", "info".
    for (int i = arguments.size(); --i >= 0;)
        reversed.push_back (arguments[i].toStdString());

    try
    {
        // Reports both errors and a request for help by throwing. CallForHelp derives from
        // ParseError, so its handler has to come first, or `--help` would end as a failure.
        application->parse (reversed);
    }
    catch (const CLI::CallForHelp&)
    {
        // For `render --help` this is the render command, and only its help is shown; a bare
        // `--help` belongs to no command and gets the full usage.
        const auto* asked = findCommandGiven();
        helpText = asked != nullptr ? describe (*asked) + "\n" + commonNotes : getUsage();
        return juce::Result::ok();
    }
    catch (const CLI::ParseError& error)
    {
        if (const auto* failed = findCommandGiven())
            return juce::Result::fail (OptionText::fromUtf8 (failed->get_name()) + ": " + error.what() + tryHelp (*failed));

        return juce::Result::fail (juce::String (error.what()) + " (try: quillet-host help)");
    }

    // Runs before the options are checked, so a misspelt option is reported ahead of a bad value.
    if (const auto leftOver = checkLeftOver(); leftOver.failed())
        return leftOver;

    if (info->parsed())
    {
        command = Command::info;
        bundlePath = OptionText::fromUtf8 (bundleText);
        return juce::Result::ok();
    }

    if (render->parsed())
        return take (Command::render, renderOptions);

    if (editor->parsed())
        return take (Command::editor, editorOptions);

    // Reached by `help`, which has no values to check.
    helpText = getUsage();
    return juce::Result::ok();
}

template <typename Options>
juce::Result HostCommandLine::take (Command given, Options& options)
{
    // The command and bundle are stored only after the check succeeds, so a failure leaves `help`
    // and an empty bundle path.
    if (const auto checked = options.check(); checked.failed())
        return checked;

    command = given;
    bundlePath = options.bundlePath;
    return juce::Result::ok();
}

CLI::App* HostCommandLine::findCommandGiven() const
{
    for (auto* subcommand : { info, render, editor, help })
        if (subcommand->parsed())
            return subcommand;

    return nullptr;
}

juce::Result HostCommandLine::checkLeftOver() const
{
    // Holds only what the top level could not place, such as "foo" in `quillet-host foo`; what
    // follows a known command is kept by that command and looked at below.
    if (const auto unknown = application->remaining(); ! unknown.empty())
        return juce::Result::fail ("unknown command \"" + OptionText::fromUtf8 (unknown.front())
                                   + "\" (try: quillet-host help)");

    for (const auto* subcommand : { info, render, editor, help })
    {
        const auto leftOver = subcommand->remaining();

        if (leftOver.empty())
            continue;

        const auto name = OptionText::fromUtf8 (subcommand->get_name());
        const auto first = OptionText::fromUtf8 (leftOver.front());

        if (first.startsWith ("-"))
            return juce::Result::fail (name + " has no option \"" + first + "\"" + tryHelp (*subcommand));

        // The leftover is not an option, so for a command with a bundle argument it is one bundle
        // too many: `info a.vst3 b.vst3` complains about "b.vst3".
        if (subcommand->get_option_no_throw (bundleArgument) != nullptr)
            return juce::Result::fail (name + " takes at most one bundle, got another: \"" + first + "\"");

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

    // A relative path counts from the current folder; getChildFile() returns an absolute one as it
    // stands.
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

juce::String HostCommandLine::describe (const CLI::App& subcommand)
{
    // The formatter directly: App::help() would describe the command that was parsed instead.
    return OptionText::fromUtf8 (subcommand.get_formatter()->make_help (&subcommand,
                                                                        programName + (" " + subcommand.get_name()),
                                                                        CLI::AppFormatMode::Normal));
}

juce::String HostCommandLine::getUsage() const
{
    auto text = OptionText::fromUtf8 (application->get_formatter()->make_help (application.get(), programName,
                                                                               CLI::AppFormatMode::Normal));

    // describe() leaves out the common notes, so that they appear once at the end instead of after
    // each command.
    for (const auto* subcommand : { info, render, editor })
        text << "\n" << describe (*subcommand);

    return text + "\n" + commonNotes;
}

} // namespace TMB
