/*
 * Starts this executable again for one measurement and carries the figures back as a line of text
 * on standard output. The parent launches and parses, the child measures and prints, and a
 * non-zero exit code makes the parent discard the result. Both sides must agree on the number and
 * order of the fields.
 */
#include "FreshProcess.h"

#include "EditorImages.h"
#include "EditorMeasurements.h"

#include <cstdio>

#include <sys/resource.h>

namespace TMB::bench::FreshProcess
{

namespace
{
    constexpr int timeoutMs = 60000;
    constexpr int numFigures = 3;

    double peakResidentBytes() noexcept
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        return (double) usage.ru_maxrss * 1024.0;   // Linux counts kilobytes
    }
}

std::optional<Figures> measure (const juce::String& measurement)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    juce::ChildProcess child;

    if (! child.start (juce::StringArray { self.getFullPathName(), flag, measurement }, juce::ChildProcess::wantStdOut))
        return std::nullopt;

    // Returns once the child has closed its output, so the timeout below covers only its exit.
    const auto output = child.readAllProcessOutput();

    if (! child.waitForProcessToFinish (timeoutMs) || child.getExitCode() != 0)
        return std::nullopt;

    const auto fields = juce::StringArray::fromTokens (output.trim(), false);

    if (fields.size() != numFigures)
        return std::nullopt;

    return Figures { fields[0].getDoubleValue(), fields[1].getDoubleValue(), fields[2].getDoubleValue() };
}

int run (const juce::String& measurement)
{
    Figures figures;

    if (measurement == editorOpen)
    {
        const auto processor = preparedProcessor();
        // Declared after the processor, so that the editor it owns is destroyed first, as JUCE
        // requires.
        const auto opened = openEditor (*processor);

        if (! opened.firstPaint.isValid())
            return 1;

        figures.seconds = opened.seconds;
        figures.pixelBytes = (double) EditorImages::getInstance()->getPixelMemory();
    }
    else if (measurement == serialDecode)
    {
        figures.seconds = decodeSerially (Decoder::juce);
    }
    else
    {
        return 2;
    }

    figures.peakResidentBytes = peakResidentBytes();
    // A serial decode of 0.25 s with a peak of 1000 kB prints "0.250000000 0 1024000".
    std::printf ("%.9f %.0f %.0f\n", figures.seconds, figures.pixelBytes, figures.peakResidentBytes);
    return 0;
}

} // namespace TMB::bench::FreshProcess
