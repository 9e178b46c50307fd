#pragma once

#include "QuilletDsp.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

namespace TMB
{

/**
    The drum enhancer's per-sample arithmetic written as one plain loop over
    plain arrays: every value smoothed every sample, each channel in turn, one
    library tanh per tangent, no framework around it.

    It takes its coefficients, controls and running state from a QuilletDsp, so
    both start from the same point. The benchmarks measure it as the cost floor
    that the enhancer is compared with, and the equivalence tests use it as the
    reference the enhancer's output must stay close to.
*/
class StraightforwardEnhancer
{
public:
    static constexpr int maxChannels = QuilletDsp::maxChannels;
    static constexpr int numSmoothed = QuilletDsp::numSmoothedValues;

    /** Copies the coefficients, the controls and the running state of `dsp`. */
    explicit StraightforwardEnhancer (const QuilletDsp& dsp) noexcept
        : numChannels (std::clamp (std::min (dsp.numInputChannels, dsp.numOutputChannels), 0, maxChannels)),
          smoothingCoefficient (dsp.smoothingCoefficient),
          meterDecay (dsp.meterDecay),
          transientRise (dsp.transientCoefficients[0]),
          transientFall (dsp.transientCoefficients[1]),
          transientLeak (dsp.transientLeak),
          transientDrive (dsp.transientDrive),
          meterLevel (dsp.meterLevel.load())
    {
        std::copy (std::begin (dsp.smoothedValues), std::end (dsp.smoothedValues), smoothed);
        std::copy (std::begin (dsp.targetValues), std::end (dsp.targetValues), targets);

        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                envelopeCoefficients[i][j] = dsp.envelopeCoefficients[i][j];

        envelopeDrive[0] = dsp.envelopeDrive[0];
        envelopeDrive[1] = dsp.envelopeDrive[1];

        for (int ch = 0; ch < maxChannels; ++ch)
        {
            phase[ch] = dsp.phase[ch];
            oscillatorOut[ch] = dsp.oscillatorOut[ch];
            oscEnvelope[ch] = dsp.oscEnvelope[ch];
            inputEnvelope[ch] = dsp.inputEnvelope[ch];
            transientEnvelope[ch] = dsp.transientEnvelope[ch];
            transientLevel[ch] = dsp.transientLevel[ch];
            filterState[ch][0] = dsp.filterState[ch][0];
            filterState[ch][1] = dsp.filterState[ch][1];
        }
    }

    /** Sets the target of smoothed value `index`, as the enhancer's controls do. */
    void setTarget (int index, double value) noexcept    { targets[index] = value; }

    /** Kept out of line, as the enhancer's process is, so that profilers count it on its own. */
    template <typename Sample>
    [[gnu::noinline]] void process (int numSamples, const Sample* const* inputs, Sample* const* outputs) noexcept
    {
        using S = QuilletDsp::Smoothed;
        constexpr int tableSize = QuilletDsp::waveTableSize;
        const auto* table = QuilletDsp::waveTable;

        for (int k = 0; k < numSamples; ++k)
        {
            for (int i = 0; i < numSmoothed; ++i)
                smoothed[i] = (targets[i] - smoothed[i]) * smoothingCoefficient + smoothed[i];

            double peak = 0.0;

            for (int ch = 0; ch < numChannels; ++ch)
            {
                const auto x = (double) inputs[ch][k];

                const auto i = (int) phase[ch];
                const auto d = phase[ch] - i;
                const auto j = i >= tableSize - 1 ? 0 : i + 1;
                const auto osc = table[i] + (2.0 * d / (d + 1.0)) * (table[j] - oscillatorOut[ch]);
                oscillatorOut[ch] = osc;

                const auto p = phase[ch] + smoothed[S::oscillatorRate];
                phase[ch] = p < tableSize ? p : p - tableSize;

                const auto r = std::abs (x);

                const auto oscRise = r - oscEnvelope[ch];
                oscEnvelope[ch] += oscRise * (oscRise > 0.0 ? envelopeCoefficients[0][0] : envelopeCoefficients[1][0]);
                const auto inputRise = r - inputEnvelope[ch];
                inputEnvelope[ch] += inputRise * (inputRise > 0.0 ? envelopeCoefficients[0][1] : envelopeCoefficients[1][1]);

                const auto t1 = std::tanh (oscEnvelope[ch] * envelopeDrive[0]);
                const auto t2 = std::tanh (inputEnvelope[ch] * envelopeDrive[1]);

                const auto e = transientEnvelope[ch];
                const auto transientRiseAmount = r - e;
                transientEnvelope[ch] = e + transientRiseAmount * (transientRiseAmount > 0.0 ? transientRise : transientFall);
                transientLevel[ch] = ((transientEnvelope[ch] - e) + transientLevel[ch]) * transientLeak;

                const auto tp = std::max (std::tanh (transientLevel[ch] * transientDrive), 0.0);

                const auto y = smoothed[S::attackGain] * (tp * x) + smoothed[S::bodyGain] * (osc * t1 + t2 * x);

                const auto filtered = smoothed[S::b0] * y + filterState[ch][0];
                filterState[ch][0] = smoothed[S::b1] * y - smoothed[S::a1] * filtered + filterState[ch][1];
                filterState[ch][1] = smoothed[S::b2] * y - smoothed[S::a2] * filtered;

                const auto wet = (filtered - x) * smoothed[S::wetMix] + x;
                auto out = (wet - x) * smoothed[S::power] + x;

                auto sample = (Sample) out;

                // A sample that is not finite restarts its channel and is
                // replaced by the dry input, or by silence.
                if (! std::isfinite (sample))
                {
                    clearChannel (ch);
                    sample = std::isfinite (inputs[ch][k]) ? inputs[ch][k] : Sample();
                    out = (double) sample;
                }

                outputs[ch][k] = sample;
                peak = std::max (peak, std::abs (out));
            }

            meterLevel = std::max (peak, meterLevel * meterDecay);
        }
    }

    void clearChannel (int ch) noexcept
    {
        phase[ch] = oscillatorOut[ch] = oscEnvelope[ch] = inputEnvelope[ch] = 0.0;
        transientEnvelope[ch] = transientLevel[ch] = filterState[ch][0] = filterState[ch][1] = 0.0;
    }

    int numChannels;
    double smoothingCoefficient, meterDecay;
    double transientRise, transientFall, transientLeak, transientDrive;
    double envelopeCoefficients[2][2] {}, envelopeDrive[2] {};
    double smoothed[numSmoothed] {}, targets[numSmoothed] {};
    double phase[maxChannels] {}, oscillatorOut[maxChannels] {};
    double oscEnvelope[maxChannels] {}, inputEnvelope[maxChannels] {};
    double transientEnvelope[maxChannels] {}, transientLevel[maxChannels] {};
    double filterState[maxChannels][2] {};
    double meterLevel;
};

} // namespace TMB
