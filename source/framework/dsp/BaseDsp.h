#pragma once

namespace TMB
{

class BaseProcessor;

/**
    The signal processor that a BaseProcessor drives.

    The processor prepares it, hands it every changed parameter value at the
    start of a block and then lets it process the block in place; the editor
    polls its meter read-out from the message thread. prepare() runs between
    blocks and never concurrently with the audio-thread operations.
*/
class BaseDsp
{
public:
    explicit BaseDsp (BaseProcessor& owner) noexcept;
    virtual ~BaseDsp();

    virtual void prepare (double newSampleRate, int newMaxBlockSize,
                          int newNumInputChannels, int newNumOutputChannels) = 0;
    virtual void reset();
    virtual void setParameter (int index, float value) = 0;

    virtual void process (int numSamples, const float* const* inputs, float* const* outputs) = 0;
    virtual void process (int numSamples, const double* const* inputs, double* const* outputs) = 0;

    /** Called in place of process() while the host bypasses a plug-in that has latency. */
    virtual void processBypassed (int numSamples, const float* const* inputs, float* const* outputs);
    virtual void processBypassed (int numSamples, const double* const* inputs, double* const* outputs);

    /** A display value for meter `index`: 0 to 1 fills a meter, 1 or more lights an indicator. */
    virtual double getMeter (int index) = 0;

    /** The value the algorithm feeds back into output parameter `index`. */
    virtual double getOutputValue (int index);

    /**
        How long the output may still sound after the input has stopped, in
        seconds, at the settings of the last prepare(); 0 when it stops with
        the input. Called by the processor on any thread the host asks on.
    */
    virtual double getTailSeconds() const;

    int latencySamples = 0;
    int maxBlockSize = 0;
    double sampleRate = 0.0;
    int numInputChannels = 0;
    int numOutputChannels = 0;
    BaseProcessor* const processor;
};

} // namespace TMB
