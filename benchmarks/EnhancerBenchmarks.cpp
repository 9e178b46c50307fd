#include "BenchmarkSession.h"
#include "StraightforwardEnhancer.h"

#include <type_traits>

namespace
{

using namespace TMB;
using namespace TMB::bench;

constexpr double hitSeconds = 0.25;
constexpr double silenceSeconds = 60.0;

/** Brings the drum signal, whose peak is about 1.2, below the smallest normal number of the sample type. */
template <typename Sample>
constexpr Sample subnormalScale = std::is_same_v<Sample, float> ? (Sample) 1.0e-39f : (Sample) 1.0e-309;

/** The processor's processBlock on the drum signal scaled by `inputScale`. Arguments: channels, block size. */
template <typename Sample>
void processScaledSignal (benchmark::State& state, Sample inputScale)
{
    BenchmarkSession<Sample> session ((int) state.range (0), (int) state.range (1));
    session.scaleInput (inputScale);

    for (auto _ : state)
    {
        session.processNextBlock();
        benchmark::DoNotOptimize (session.buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    reportPerSample (state, (int) state.range (1));
}

/** The processor's processBlock on the drum signal. */
template <typename Sample>
void processBlock (benchmark::State& state)
{
    processScaledSignal<Sample> (state, 1);
}

/**
    processBlock on the drum signal scaled down until every sample is a
    subnormal number of the sample type, as quiet dither or the residue of a
    plug-in before this one can be.
*/
template <typename Sample>
void processBlockOnSubnormals (benchmark::State& state)
{
    processScaledSignal<Sample> (state, subnormalScale<Sample>);
}

/** The straightforward loop on the same signal, state and controls: the cost floor. */
template <typename Sample>
void floorLoop (benchmark::State& state)
{
    BenchmarkSession<Sample> session ((int) state.range (0), (int) state.range (1));
    StraightforwardEnhancer floor (session.dsp());
    auto& buffer = session.buffer;

    for (auto _ : state)
    {
        session.loadNextBlock();
        floor.process (buffer.getNumSamples(), buffer.getArrayOfReadPointers(), buffer.getArrayOfWritePointers());
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    reportPerSample (state, (int) state.range (1));
}

/** processBlock on digital silence, 60 s after a drum hit. Arguments: channels, block size. */
void processBlockInSilence (benchmark::State& state)
{
    BenchmarkSession<double> session ((int) state.range (0), (int) state.range (1));

    for (int i = 0; i < session.blocksIn (hitSeconds); ++i)
        session.processNextBlock();

    for (int i = 0; i < session.blocksIn (silenceSeconds); ++i)
        session.processSilentBlock();

    for (auto _ : state)
    {
        session.processSilentBlock();
        benchmark::DoNotOptimize (session.buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    reportPerSample (state, (int) state.range (1));
}

/** The straightforward loop on the same silence: what decaying state costs without a cure. */
void floorLoopInSilence (benchmark::State& state)
{
    BenchmarkSession<double> session ((int) state.range (0), (int) state.range (1));
    StraightforwardEnhancer floor (session.dsp());
    auto& buffer = session.buffer;

    const auto processBlock = [&] (bool silent)
    {
        if (silent)
            buffer.clear();
        else
            session.loadNextBlock();

        floor.process (buffer.getNumSamples(), buffer.getArrayOfReadPointers(), buffer.getArrayOfWritePointers());
    };

    for (int i = 0; i < session.blocksIn (hitSeconds); ++i)
        processBlock (false);

    for (int i = 0; i < session.blocksIn (silenceSeconds); ++i)
        processBlock (true);

    for (auto _ : state)
    {
        processBlock (true);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    reportPerSample (state, buffer.getNumSamples());
}

void blockSizes (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "channels", "block" });

    for (const auto channels : { 1, 2 })
        for (const auto block : { 32, 64, 512, 4096 })
            b->Args ({ channels, block });
}

void block512 (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "channels", "block" })->Args ({ 1, 512 })->Args ({ 2, 512 });
}

} // namespace

BENCHMARK (processBlock<double>)->Apply (blockSizes);
BENCHMARK (processBlock<float>)->Apply (blockSizes);
BENCHMARK (processBlockOnSubnormals<double>)->Apply (block512);
BENCHMARK (processBlockOnSubnormals<float>)->Apply (block512);
BENCHMARK (floorLoop<double>)->Apply (blockSizes);
BENCHMARK (floorLoop<float>)->Apply (block512);
BENCHMARK (processBlockInSilence)->Apply (block512);
BENCHMARK (floorLoopInSilence)->Apply (block512);
