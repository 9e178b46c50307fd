#include "BenchmarkSession.h"

#include <malloc.h>

namespace
{

using namespace TMB;
using namespace TMB::bench;

/** Construction and destruction of one processor, as a host does per instance. */
void createAndDestroy (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto processor = test::makeQuillet();
        benchmark::DoNotOptimize (processor.get());
    }
}

size_t heapInUse() noexcept
{
    return mallinfo2().uordblks;
}

/**
    The memory of one instance at rest, prepared for stereo at 48 kHz: the
    processor object, the signal processor inside it and the heap the instance
    holds. Measured on a second instance, so that JUCE's lazily created
    singletons are not counted.
*/
void instanceMemory (benchmark::State& state)
{
    const auto first = test::makeQuillet();
    test::prepare (*first, sampleRate, 512);

    for (auto _ : state)
    {
        const auto before = heapInUse();
        auto processor = test::makeQuillet();
        test::prepare (*processor, sampleRate, 512);
        const auto after = heapInUse();

        state.counters["heap_bytes"] = (double) (after - before);
        state.counters["processor_bytes"] = (double) sizeof (QuilletProcessor);
        state.counters["dsp_bytes"] = (double) sizeof (QuilletDsp);
    }
}

} // namespace

BENCHMARK (createAndDestroy)->Unit (benchmark::kMicrosecond);
BENCHMARK (instanceMemory)->Iterations (1);
