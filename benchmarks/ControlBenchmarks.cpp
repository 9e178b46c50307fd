#include "BenchmarkSession.h"
#include "QuilletParameterId.h"

#include <iterator>

namespace
{

using namespace TMB;
using namespace TMB::bench;

constexpr int automatedBlockSize = 512;

/** Two sets of plain parameter values that differ in every parameter and in the filter design. */
constexpr float automationValues[2][numQuilletParameters] {
    //   Power  Tune    Filter FiltByp Attack  AttMute Sustain SusMute Mix     DryMute
    { 1.0f, 0.604f, 3.0f,  0.0f,   0.512f, 0.0f,   0.308f, 0.0f,   0.307f, 0.0f },
    { 0.0f, 0.705f, 0.0f,  1.0f,   0.612f, 1.0f,   0.408f, 1.0f,   0.407f, 1.0f },
};

/** Moves every parameter, as host automation does, to the other value set. */
void moveEveryParameter (BaseProcessor& processor, int iteration) noexcept
{
    const auto& values = automationValues[iteration % 2];

    for (int i = 0; i < numQuilletParameters; ++i)
        processor.parameterValues[i]->store (values[i], std::memory_order_relaxed);
}

/** A stereo block of 512 double samples in which all ten parameters move. */
void automatedBlock (benchmark::State& state)
{
    BenchmarkSession<double> session (2, automatedBlockSize);
    int iteration = 1;

    for (auto _ : state)
    {
        moveEveryParameter (*session.processor, iteration++);
        session.processNextBlock();
        benchmark::DoNotOptimize (session.buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    reportPerSample (state, automatedBlockSize);
}

/** A block without samples: the hand-over only. Argument: whether every parameter moves. */
void idleBlock (benchmark::State& state)
{
    BenchmarkSession<double> session (2, automatedBlockSize);
    juce::AudioBuffer<double> empty (2, 0);
    const auto moving = state.range (0) != 0;
    int iteration = 1;

    for (auto _ : state)
    {
        if (moving)
            moveEveryParameter (*session.processor, iteration++);

        session.processor->processBlock (empty, session.midi);
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK (automatedBlock);
BENCHMARK (idleBlock)->ArgName ("moving")->Arg (0)->Arg (1);
