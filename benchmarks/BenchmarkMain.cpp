#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

int main (int argc, char** argv)
{
    // Processors and their parameter states need JUCE's message manager and
    // singletons, as inside a host.
    const juce::ScopedJuceInitialiser_GUI juce;

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
