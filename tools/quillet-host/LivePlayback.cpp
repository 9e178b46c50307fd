/*
 * Feeds the input through the instance block by block on a separate thread, paced by the clock.
 * start() ends an earlier run before it sets the hold position, so run() can read that plain field
 * without a lock; results come back through atomics. At the hold, the readings are stored before
 * the flag, so whoever sees the flag raised sees them too.
 */
#include "LivePlayback.h"

namespace TMB
{

namespace
{
    constexpr int stopTimeoutMs = 2000;
    constexpr double millisecondsPerSecond = 1000.0;
}

LivePlayback::LivePlayback (juce::AudioPluginInstance& instanceToPlay, RenderInput& inputToPlay, int samplesPerBlock)
    : juce::Thread ("Playback"), instance (instanceToPlay), input (inputToPlay), blockSize (samplesPerBlock)
{
}

// run() uses the members, so the thread has to end before they are destroyed.
LivePlayback::~LivePlayback()
{
    stop();
}

void LivePlayback::start (juce::int64 positionToHoldAt)
{
    stop();
    holdPosition = positionToHoldAt;
    held = false;
    startThread();
}

void LivePlayback::stop()
{
    stopThread (stopTimeoutMs);
}

bool LivePlayback::isHeld() const noexcept
{
    return held.load();
}

double LivePlayback::getHeldMeterReading() const noexcept
{
    return heldReading.load();
}

double LivePlayback::getHeldSeconds() const noexcept
{
    return heldSeconds.load();
}

void LivePlayback::run()
{
    const auto numChannels = input.getNumChannels();
    const auto sampleRate = input.getSampleRate();
    const auto length = input.getLengthInSamples();
    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::MidiBuffer midi;
    MeterReadout meter (sampleRate);

    const auto startMs = juce::Time::getMillisecondCounterHiRes();
    // `played` counts on through every repeat and drives the hold and the clock; `position` wraps
    // at the input's end.
    juce::int64 played = 0;
    juce::int64 position = 0;

    while (! threadShouldExit())
    {
        const auto numSamples = (int) juce::jmin ((juce::int64) blockSize, length - position);
        input.read (block, position, numSamples);

        // A host hands over exactly the samples of the block, the last one of the input shorter.
        juce::AudioBuffer<float> samples (block.getArrayOfWritePointers(), numChannels, numSamples);
        instance.processBlock (samples, midi);
        meter.add (samples, numSamples);

        played += numSamples;
        position = (position + numSamples) % length;

        if (holdPosition >= 0 && played >= holdPosition)
        {
            heldReading = meter.getReading();
            heldSeconds = (double) played / sampleRate;
            held = true;
            return;
        }

        // Due times are measured from the start, not from the previous block, so small delays do
        // not add up: after three blocks of 512 at 48000 Hz, the next is due at 32 ms.
        const auto dueMs = startMs + (double) played / sampleRate * millisecondsPerSecond;
        const auto waitMs = (int) (dueMs - juce::Time::getMillisecondCounterHiRes());

        if (waitMs > 0)
            wait (waitMs);
    }
}

} // namespace TMB
