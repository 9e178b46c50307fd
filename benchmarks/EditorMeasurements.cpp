/*
 * Times the opening of an editor and the decoding of its pictures, and paints single areas of a
 * component. A caller prepares a processor, passes it to the opening function and must keep it
 * alive for as long as it holds the returned editor. Durations come from a steady clock, which
 * changes to the system time don't move.
 */
#include "EditorMeasurements.h"

#include "EditorImages.h"
#include "ProcessorHarness.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace TMB::bench
{

namespace
{
    constexpr double hostSampleRate = 48000.0;
    constexpr int hostBlockSize = 512;

    double secondsSince (std::chrono::steady_clock::time_point start) noexcept
    {
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }
}

std::unique_ptr<QuilletProcessor> preparedProcessor()
{
    auto processor = test::makeQuillet();
    test::prepare (*processor, hostSampleRate, hostBlockSize);
    return processor;
}

OpenedEditor openEditor (QuilletProcessor& processor)
{
    OpenedEditor opened;
    const auto start = std::chrono::steady_clock::now();

    opened.editor.reset (processor.createEditor());
    opened.firstPaint = opened.editor->createComponentSnapshot (opened.editor->getLocalBounds(), true, 1.0f);

    opened.seconds = secondsSince (start);
    return opened;
}

double decodeSerially (Decoder decoder)
{
    const auto sources = EditorImages::catalogueSources();
    juce::Array<juce::Image> decoded;
    // Reserved before the clock starts, so that growing the array is not timed.
    decoded.ensureStorageAllocated (sources.size());

    // Every picture stays decoded until the end, as it would in the cache.
    const auto start = std::chrono::steady_clock::now();

    for (const auto& source : sources)
        decoded.add (decoder == Decoder::juce ? juce::ImageFileFormat::loadFrom (source.data, (size_t) source.size)
                                              : EditorImages::decode (source));

    const auto seconds = secondsSince (start);
    benchmark::DoNotOptimize (decoded.getRawDataPointer());
    return seconds;
}

void paintArea (juce::Component& component, juce::Image& target, juce::Rectangle<int> area)
{
    // The clip limits painting without moving the origin: an area that starts at x = 10 lands at x
    // = 10 in the target.
    juce::Graphics g (target);
    g.reduceClipRegion (area);
    component.paintEntireComponent (g, true);
}

} // namespace TMB::bench
