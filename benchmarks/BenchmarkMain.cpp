#include "FreshProcess.h"
#include "TemporaryHome.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    const auto isFreshProcess = argc == 3 && juce::String (argv[1]) == TMB::bench::FreshProcess::flag;

    // First, since it ends the program itself for --help.
    if (! isFreshProcess)
    {
        benchmark::Initialize (&argc, argv);

        if (benchmark::ReportUnrecognizedArguments (argc, argv))
            return 1;
    }

    // Opening an editor reads its settings under the user's home folder: the
    // benchmarks, and the processes they start, get a fresh one of their own.
    const TMB::test::TemporaryHome home ("quillet-benchmarks");

    if (! home.isActive())
        return 1;

    // The editors here need no window. With DISPLAY unset JUCE would connect
    // to :0, whatever server runs there; a name without a display number never
    // connects. A display that is set (xvfb-run) is kept and measured with.
    if (getenv ("DISPLAY") == nullptr && setenv ("DISPLAY", "none", 1) != 0)
        return 1;

    // Processors and their parameter states need JUCE's message manager and
    // singletons, as inside a host.
    const juce::ScopedJuceInitialiser_GUI juce;

    if (isFreshProcess)
        return TMB::bench::FreshProcess::run (argv[2]);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
