#include "EditorImages.h"
#include "EditorMeasurements.h"
#include "FreshProcess.h"
#include "MessageDispatch.h"
#include "QuilletDsp.h"
#include "QuilletEditor.h"
#include "RepaintRecorder.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace TMB;
using namespace TMB::bench;

/** A process per measurement costs a few hundred milliseconds; a few per repetition are enough. */
constexpr int freshProcessesPerRepetition = 4;

/** Longer than juce::ImageCache's 5 s timeout plus the 2 s period of its purge. */
constexpr int closedMs = 8000;

/** Times each iteration by hand and keeps the slowest, since a goal holds for every opening, not just the usual one. */
class ManualTimes
{
public:
    explicit ManualTimes (benchmark::State& s) : state (s) {}

    ~ManualTimes()    { state.counters["slowest_ms"] = slowest * 1000.0; }

    void add (double seconds)
    {
        state.SetIterationTime (seconds);
        slowest = juce::jmax (slowest, seconds);
    }

private:
    benchmark::State& state;
    double slowest = 0.0;
};

/** The catalogue's pictures decoded one after another by JUCE, in this process: the floor an editor opening is held to. */
void editorSerialDecode (benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime (decodeSerially (Decoder::juce));
}

/** The same pictures decoded one after another as the preloading decodes each: what the side-by-side decoding starts from. */
void editorSerialDecodeAsPreloaded (benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime (decodeSerially (Decoder::asPreloaded));
}

/** One measurement per iteration, each in a new process of this executable. */
void measureInFreshProcesses (benchmark::State& state, const char* measurement)
{
    ManualTimes times (state);

    for (auto _ : state)
    {
        const auto figures = FreshProcess::measure (measurement);

        if (! figures)
        {
            state.SkipWithError ("the measuring process failed");
            break;
        }

        times.add (figures->seconds);
        state.counters["peak_resident_bytes"] = figures->peakResidentBytes;

        if (figures->pixelBytes > 0.0)
            state.counters["pixel_bytes"] = figures->pixelBytes;
    }
}

/** The floor in a process of its own, like the cold opening it is compared with. */
void editorSerialDecodeInFreshProcess (benchmark::State& state)
{
    measureInFreshProcesses (state, FreshProcess::serialDecode);
}

/** The first editor of a process: its pictures decoded, the widgets built, everything painted once. */
void editorColdOpen (benchmark::State& state)
{
    measureInFreshProcesses (state, FreshProcess::editorOpen);
}

/** A prepared processor whose editor was opened and closed once, so that every picture is decoded. */
std::unique_ptr<QuilletProcessor> processorWhoseEditorWasOpened()
{
    auto processor = preparedProcessor();
    openEditor (*processor);
    return processor;
}

/** Any later editor of the process, opened again at once after the last one closed. */
void editorWarmOpen (benchmark::State& state)
{
    const auto processor = processorWhoseEditorWasOpened();
    ManualTimes times (state);

    for (auto _ : state)
        times.add (openEditor (*processor).seconds);

    state.counters["pixel_bytes"] = (double) EditorImages::getInstance()->getPixelMemory();
}

/** The number of catalogue pictures juce::ImageCache still holds. */
int picturesInCache()
{
    int cached = 0;

    for (const auto& source : EditorImages::catalogueSources())
        if (juce::ImageCache::getFromHashCode ((juce::int64) (juce::pointer_sized_int) source.data).isValid())
            ++cached;

    return cached;
}

/**
    A later editor opened after the last one was closed for longer than
    juce::ImageCache keeps pictures that nobody holds. The messages are
    delivered meanwhile, so the cache's purge runs as it does in a host.
*/
void editorWarmOpenAfterClosed (benchmark::State& state)
{
    const auto processor = processorWhoseEditorWasOpened();
    const auto numPictures = EditorImages::catalogueSources().size();
    int fewestCached = numPictures;
    ManualTimes times (state);

    for (auto _ : state)
    {
        const auto reopenAt = juce::Time::getMillisecondCounter() + (juce::uint32) closedMs;
        test::dispatchMessagesUntil ([&] { return juce::Time::getMillisecondCounter() >= reopenAt; }, closedMs * 2);
        fewestCached = juce::jmin (fewestCached, picturesInCache());

        times.add (openEditor (*processor).seconds);
    }

    state.counters["pictures"] = numPictures;
    state.counters["cached_after_closed"] = fewestCached;
}

/** An open editor, its pictures decoded, and a window-sized image to paint it into. */
struct OpenEditorSession
{
    std::unique_ptr<QuilletProcessor> processor = processorWhoseEditorWasOpened();
    std::unique_ptr<juce::AudioProcessorEditor> editor { processor->createEditor() };
    juce::Image window { juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true };

    QuilletEditor& quilletEditor() const { return dynamic_cast<QuilletEditor&> (*editor); }
};

/** A paint of the whole window, as after it was uncovered. */
void editorFullPaint (benchmark::State& state)
{
    OpenEditorSession session;

    for (auto _ : state)
        paintArea (*session.editor, session.window, session.editor->getLocalBounds());

    state.counters["pixels"] = (double) session.editor->getLocalBounds().getWidth() * session.editor->getHeight();
}

/**
    One meter tick that moves the Led: the poll, then a paint of exactly the
    areas the tick invalidated, as the window's next repaint paints them.
    Output levels of -20 and -40 dBFS alternate, so that every tick moves the Led.
*/
void editorMeterTick (benchmark::State& state)
{
    OpenEditorSession session;
    auto& editor = session.quilletEditor();
    auto& dsp = dynamic_cast<QuilletDsp&> (*session.processor->dsp);
    test::RepaintRecorder repaints (editor);

    constexpr double levels[] { 0.1, 0.01 };
    size_t tick = 0;

    for (auto _ : state)
    {
        dsp.meterLevel = levels[tick++ % 2];
        repaints.areas.clear();
        editor.pollMeters();

        for (const auto& area : repaints.areas)
            paintArea (editor, session.window, area);
    }

    double invalidatedPixels = 0.0;

    for (const auto& area : repaints.areas)
        invalidatedPixels += (double) area.getWidth() * area.getHeight();

    if (invalidatedPixels == 0.0)
        state.SkipWithError ("the tick repainted nothing");

    state.counters["invalidated_pixels"] = invalidatedPixels;
}

} // namespace

BENCHMARK (editorSerialDecode)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (editorSerialDecodeAsPreloaded)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (editorSerialDecodeInFreshProcess)->UseManualTime()->Unit (benchmark::kMillisecond)
    ->Iterations (freshProcessesPerRepetition);
BENCHMARK (editorColdOpen)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (freshProcessesPerRepetition);
BENCHMARK (editorWarmOpen)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (editorWarmOpenAfterClosed)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (2);
BENCHMARK (editorFullPaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (editorMeterTick)->Unit (benchmark::kMicrosecond);
