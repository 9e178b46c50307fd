#pragma once

#include "ProcessorHarness.h"
#include "QuilletDsp.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace TMB::bench
{

constexpr double sampleRate = 48000.0;
constexpr int snareProgram = 1;

/** 2.048 s of drum hits: a whole number of blocks for every benchmarked block size. */
constexpr int signalLength = 98304;

/**
    A processor prepared at 48 kHz with the "Snare" program in effect and
    settled (no glide left), and a drum signal it plays in a loop, one block
    per call, in place as a host does.
*/
template <typename Sample>
class BenchmarkSession
{
public:
    BenchmarkSession (int numChannels, int blockSize)
        : input (numChannels, signalLength), buffer (numChannels, blockSize)
    {
        test::fillDrumSignal (input, sampleRate);
        test::prepare (*processor, sampleRate, blockSize,
                       numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());

        // The first block cancels the program-change ignore of a new instance,
        // the second hands the program over, and a preparation with the same
        // settings keeps the controls but ends their glide.
        processNextBlock();
        processor->setCurrentProgram (snareProgram);
        processNextBlock();
        processor->prepareToPlay (sampleRate, blockSize);
        position = 0;
    }

    /** Scales the whole signal, for example down among the subnormal numbers of the sample type. */
    void scaleInput (Sample factor) noexcept
    {
        input.applyGain (factor);
    }

    /** Copies the next block of the signal into the buffer. */
    void loadNextBlock() noexcept
    {
        const auto blockSize = buffer.getNumSamples();

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.copyFrom (ch, 0, input, ch, position, blockSize);

        position = (position + blockSize) % signalLength;
    }

    void processNextBlock() noexcept
    {
        loadNextBlock();
        processor->processBlock (buffer, midi);
    }

    void processSilentBlock() noexcept
    {
        buffer.clear();
        processor->processBlock (buffer, midi);
    }

    /** The number of whole blocks that `seconds` of audio take. */
    int blocksIn (double seconds) const noexcept    { return (int) (seconds * sampleRate) / buffer.getNumSamples(); }

    QuilletDsp& dsp() const noexcept    { return *static_cast<QuilletDsp*> (processor->dsp); }

    std::unique_ptr<QuilletProcessor> processor = test::makeQuillet();
    juce::AudioBuffer<Sample> input, buffer;
    juce::MidiBuffer midi;
    int position = 0;
};

/**
    Reports the time per sample (one frame of all channels) and the real-time
    factor at 48 kHz: seconds of audio processed per second of CPU time.
*/
inline void reportPerSample (benchmark::State& state, int samplesPerIteration)
{
    using benchmark::Counter;
    const auto samples = (double) samplesPerIteration;

    state.SetItemsProcessed ((int64_t) state.iterations() * samplesPerIteration);
    state.counters["per_sample"] = Counter (samples, Counter::kIsIterationInvariantRate | Counter::kInvert);
    state.counters["audio_seconds"] = Counter (samples / sampleRate, Counter::kIsIterationInvariantRate);
}

} // namespace TMB::bench
