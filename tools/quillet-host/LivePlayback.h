#pragma once

#include "MeterReadout.h"
#include "RenderInput.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace TMB
{

/**
    Plays an input through a hosted instance in real time on a thread of its
    own, as a host's audio thread does while the plug-in's window is open:
    block after block, each handed over when its time has come, the input
    starting again from the top when it ends.

    Playback can be told to hold at a position: it stops processing there,
    and since the plug-in's meter moves only with the samples it processes,
    the meter then keeps the level of that moment for as long as one likes.

    The instance must be prepared, in single precision, for the input's rate,
    its channel count and the block size.
*/
class LivePlayback : private juce::Thread
{
public:
    LivePlayback (juce::AudioPluginInstance& instance, RenderInput& input, int blockSize);
    ~LivePlayback() override;

    /** Starts from the input's top; with `holdPosition` >= 0, stops after the block that reaches that many samples. */
    void start (juce::int64 holdPosition);

    void stop();

    /** True once playback has reached the hold position and stopped there. */
    bool isHeld() const noexcept;

    /** The output meter's read-out (0 at -60 dBFS, 1 at 0 dBFS) at the hold; 0 before it. */
    double getHeldMeterReading() const noexcept;

    /** Where playback held, in seconds from the input's top; 0 before it. */
    double getHeldSeconds() const noexcept;

private:
    void run() override;

    juce::AudioPluginInstance& instance;
    RenderInput& input;
    const int blockSize;
    juce::int64 holdPosition = -1;
    std::atomic<bool> held { false };
    std::atomic<double> heldReading { 0.0 };
    std::atomic<double> heldSeconds { 0.0 };

    JUCE_DECLARE_NON_COPYABLE (LivePlayback)
};

} // namespace TMB
