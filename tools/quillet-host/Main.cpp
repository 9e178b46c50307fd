/*
 * Turns the command line into the run of one command and its exit status. main() sets up JUCE's
 * message thread and collects the arguments, run() parses them and picks the command, and a
 * function for that command does the work. The info report and the help go to standard output, and
 * errors go to standard error through fail(), so the output can be piped on its own.
 */
#include "EditorCommand.h"
#include "HostCommandLine.h"
#include "InfoReport.h"
#include "PluginLoader.h"
#include "Renderer.h"

#include <iostream>
#include <unistd.h>

namespace
{
    // Hands back the status it was given, so that a caller can report and leave in one statement;
    // without one it is a plain failure, 1.
    int fail (const juce::String& message, int exitCode = TMB::HostStatus::failureExitCode)
    {
        std::cerr << "quillet-host: " << message << std::endl;
        return exitCode;
    }

    int runInfo (const juce::File& bundle)
    {
        TMB::PluginLoader loader;

        if (const auto opened = loader.open (bundle); opened.failed())
            return fail (opened.getErrorMessage());

        juce::String error;
        // Declared after the loader, the instance is destroyed before it.
        auto instance = loader.createInstance (TMB::InfoReport::sampleRate, TMB::InfoReport::blockSize, error);

        if (instance == nullptr)
            return fail ("could not create an instance of " + bundle.getFullPathName() + ": " + error);

        std::cout << TMB::InfoReport (loader, *instance).toString() << std::flush;
        return 0;
    }

    int runRender (const TMB::HostCommandLine& commandLine)
    {
        TMB::Renderer renderer (commandLine.getRenderOptions(),
                                commandLine.getBundle (TMB::PluginLoader::getBuiltBundle()));
        // A progress bar is for a person watching: in a log it is only noise.
        auto* progress = ::isatty (STDERR_FILENO) != 0 ? &std::cerr : nullptr;
        // The bar would go to standard error, so that is the stream tested above: redirecting
        // standard output alone keeps it.
        const auto status = renderer.run (std::cout, std::cerr, progress);
        return status.wasOk() ? status.getExitCode() : fail (status.getMessage(), status.getExitCode());
    }

    int runEditor (const TMB::HostCommandLine& commandLine)
    {
        TMB::EditorCommand editor (commandLine.getEditorOptions(),
                                   commandLine.getBundle (TMB::PluginLoader::getBuiltBundle()));
        const auto status = editor.run (std::cout, std::cerr);
        return status.wasOk() ? status.getExitCode() : fail (status.getMessage(), status.getExitCode());
    }

    int run (const juce::StringArray& arguments)
    {
        TMB::HostCommandLine commandLine;

        if (const auto parsed = commandLine.parse (arguments); parsed.failed())
            return fail (parsed.getErrorMessage(), TMB::HostStatus::usageExitCode);

        // There is no default label, so a compiler can warn when a new command has no case here.
        // Help leaves the switch and is printed below.
        switch (commandLine.getCommand())
        {
            case TMB::HostCommandLine::Command::info:
                return runInfo (commandLine.getBundle (TMB::PluginLoader::getBuiltBundle()));

            case TMB::HostCommandLine::Command::render:
                return runRender (commandLine);

            case TMB::HostCommandLine::Command::editor:
                return runEditor (commandLine);

            case TMB::HostCommandLine::Command::help:
                break;
        }

        std::cout << commandLine.getHelp() << std::flush;
        return 0;
    }
}

int main (int argc, char* argv[])
{
    // VST3 hosting runs on the message thread; this makes the main thread it.
    const juce::ScopedJuceInitialiser_GUI messageThread;

    juce::StringArray arguments;

    // Starts at 1 because argv[0] is the program's own name.
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    return run (arguments);
}
