#pragma once

#include "BaseDsp.h"

#include <atomic>
#include <cstddef>

namespace TMB
{

/**
    The drum enhancer.

    Per channel and sample a transient detector scales the input into an
    attack layer; a wave-table oscillator shaped by a saturated envelope of the
    input, plus the input shaped by a second envelope, form a body layer; both
    layers pass a fixed-frequency biquad and are cross-faded with the dry input
    (Mix), and the result again with the dry input (Power). Every control
    reaches the audio through a one-pole smoothing of 50 ms. All arithmetic is
    in double precision, whatever the sample type.

    Channels are processed two at a time, side by side in SSE2 registers
    (DoublePair), with a tanh of its own (FastTanh) that stays within a few
    units in the last place of the library's. The smoothing is skipped while
    every value rests at its fixed point. Values decaying below 1e-30 are
    flushed to zero after each block, so that silence never runs on subnormal
    numbers, and each block runs with subnormal doubles flushed to zero, so
    that input made of them costs no more than any other.
*/
class QuilletDsp : public BaseDsp
{
public:
    static constexpr int maxChannels = 8;
    static constexpr int waveTableSize = 1385;

    /** One period of the oscillator's waveform. */
    static const double waveTable[waveTableSize];

    /** The indices of the smoothed values. */
    enum Smoothed
    {
        power = 0,
        oscillatorRate,
        attackGain,
        bodyGain,
        wetMix,
        b0,
        b1,
        a1,
        b2,
        a2,
        numSmoothedValues
    };

    explicit QuilletDsp (BaseProcessor& owner);

    void prepare (double newSampleRate, int newMaxBlockSize,
                  int newNumInputChannels, int newNumOutputChannels) override;
    void setParameter (int index, float value) override;
    void process (int numSamples, const float* const* inputs, float* const* outputs) override;
    void process (int numSamples, const double* const* inputs, double* const* outputs) override;
    double getMeter (int index) override;

    /**
        The longest time the output needs to fall below -90 dBFS after a
        full-scale input stops, whatever the controls, at the current rate.
    */
    double getTailSeconds() const override;

    /** Brings every control to the state that the parameter defaults give. */
    void setDefaults();

    /** Stores mode and bypass and designs the biquad they select. */
    void setFilter (float mode, float bypass);

    /** The normalised coefficients of a biquad, as the smoothed values hold them. */
    struct BiquadDesign
    {
        double b0, b1, a1, b2, a2;
    };

    /** The biquad of filter shape 0 to 3, or its plain gain when bypassed, at `sampleRate`. */
    static BiquadDesign designFilter (int shape, bool bypassed, double sampleRate) noexcept;

    //==============================================================================
    float filterMode = 0.0f;
    float filterBypass = 0.0f;
    float attack = 0.0f;
    float attackMute = 0.0f;
    float sustain = 0.0f;
    float sustainMute = 0.0f;
    float mix = 0.0f;
    float dryMute = 0.0f;

    size_t numSmoothed = numSmoothedValues;
    double smoothingCoefficient = 0.0;
    double smoothedValues[numSmoothedValues] {};
    double targetValues[numSmoothedValues] {};

    double phase[maxChannels] {};
    std::atomic<bool> powerOn { true };

    double meterDecay = 0.0;
    std::atomic<double> meterLevel { 0.0 };

    double transientCoefficients[2] {};
    double transientLeak = 0.0;
    double transientDrive = 0.0;
    double transientEnvelope[maxChannels] {};
    double transientLevel[maxChannels] {};
    double oscillatorOut[maxChannels] {};

    /** [0] rise, [1] fall; of [0] oscEnvelope and [1] inputEnvelope. */
    double envelopeCoefficients[2][2] {};
    double envelopeDrive[2] {};
    double inputEnvelope[maxChannels] {};
    double oscEnvelope[maxChannels] {};
    double filterState[maxChannels][2] {};

    /** The tail at the current rate; computed by prepare(), read by the host on any thread. */
    std::atomic<double> tailSeconds { 0.0 };

private:
    /**
        Set when a preparation returned the controls to their defaults. The
        processor hands every value over again before the next block, and
        that block starts from those values instead of gliding to them from
        the defaults.
    */
    bool controlsWereReset = false;

    bool settingsEqual (double newSampleRate, int newMaxBlockSize,
                        int newNumInputChannels, int newNumOutputChannels) const noexcept;
    void computeCoefficients() noexcept;
    double computeTailSeconds() const noexcept;
    void clearChannelState() noexcept;
    void clearChannel (int ch) noexcept;
    int numActiveChannels() const noexcept;
    double attackGainTarget() const noexcept;
    double bodyGainTarget() const noexcept;
    double wetMixTarget() const noexcept;
    double oscillatorRateFor (float tune) const noexcept;

    template <typename Sample>
    void processSamples (int numSamples, const Sample* const* inputs, Sample* const* outputs) noexcept;

    template <typename Sample, bool gliding>
    void processChannelPairs (int numSamples, int numChannels,
                              const Sample* const* inputs, Sample* const* outputs) noexcept;

    void processWithoutChannels (int numSamples) noexcept;
    bool smoothingSettled() const noexcept;
    void flushNegligibleValues() noexcept;
};

} // namespace TMB
