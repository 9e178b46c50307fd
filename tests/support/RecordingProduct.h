/*
 * Stands in for a real product in tests and notes down, in order, what the framework hands to it.
 * RecordingProcessor points the base class's dsp at its own RecordingDsp, and its parameterUpdated
 * hook appends to that same calls vector. The order between hook calls and signal-processor calls
 * can therefore be checked by comparing one list.
 */
#pragma once

#include "BaseDsp.h"
#include "BaseProcessor.h"

#include <vector>

namespace TMB::test
{

/** One call that reached the signal processor or the processor's hook. */
struct HandOver
{
    enum Kind { setParameter, parameterUpdated, process };

    Kind kind;
    // For process entries this holds the number of samples, so a 64-sample block is recorded as {
    // process, 64, 0 }.
    int index;
    float value;

    bool operator== (const HandOver& other) const
    {
        return kind == other.kind && index == other.index && value == other.value;
    }
};

/** A signal processor that records what the framework hands it and leaves the audio alone. */
class RecordingDsp : public BaseDsp
{
public:
    using BaseDsp::BaseDsp;

    void prepare (double rate, int blockSize, int numIns, int numOuts) override
    {
        sampleRate = rate;
        maxBlockSize = blockSize;
        numInputChannels = numIns;
        numOutputChannels = numOuts;
        // A test has to set reportedLatency before prepare() runs, as the value is copied only
        // here.
        latencySamples = reportedLatency;
        ++numPrepares;
    }

    void setParameter (int index, float value) override { calls.push_back ({ HandOver::setParameter, index, value }); }
    void process (int n, const float* const*, float* const*) override { calls.push_back ({ HandOver::process, n, 0.0f }); }
    void process (int n, const double* const*, double* const*) override { calls.push_back ({ HandOver::process, n, 0.0f }); }

    void processBypassed (int n, const float* const*, float* const* outputs) override
    {
        // Bypassed blocks raise this count and add nothing to calls.
        ++numBypassed;
        std::fill (outputs[0], outputs[0] + n, 0.0f);
    }

    void processBypassed (int n, const double* const*, double* const* outputs) override
    {
        ++numBypassed;
        std::fill (outputs[0], outputs[0] + n, 0.0);
    }

    double getMeter (int) override { return 0.0; }

    std::vector<HandOver> calls;
    int numPrepares = 0;
    int numBypassed = 0;
    int reportedLatency = 0;
};

/**
    A product with `numFloats` float parameters "P0", "P1", ... and no
    programs, recording every hand-over through its hook.
*/
class RecordingProcessor : public BaseProcessor
{
public:
    explicit RecordingProcessor (int numFloatParameters = 3) : numFloats (numFloatParameters)
    {
        dsp = &recorder;
        // Made from the constructor body, this virtual call reaches the override in this class,
        // not one in a class derived from it.
        createParameters();
        valueTreeState.state = juce::ValueTree ("OK");
        createPrograms();
    }

    void createParameters() override
    {
        for (int i = 0; i < numFloats; ++i)
            createFloatParameter (i, "P" + juce::String (i), 0.0f, 100.0f, 0.0f, {}, 1, true);
    }

    void parameterUpdated (int index, float value) override
    {
        recorder.calls.push_back ({ HandOver::parameterUpdated, index, value });
    }

    using BaseProcessor::addProgram;

    RecordingDsp recorder { *this };
    const int numFloats;
};

} // namespace TMB::test
