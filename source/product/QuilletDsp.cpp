#include "QuilletDsp.h"

#include "QuilletParameterId.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace TMB
{

namespace
{
    constexpr double smoothingTime = 0.05;
    constexpr double meterTime = 0.2;
    constexpr double transientRiseTime = 0.00075;
    constexpr double transientFallTime = 0.1;
    constexpr double transientLeakTime = 0.015;
    constexpr double transientDriveGain = 5.623413251903491;    // +15 dB
    constexpr double oscEnvelopeRiseTime = 0.015;
    constexpr double oscEnvelopeFallTime = 0.02;
    constexpr double inputEnvelopeRiseTime = 0.02;
    constexpr double inputEnvelopeFallTime = 0.04;
    constexpr double oscEnvelopeDrive = 3.981071705534973;      // +12 dB
    constexpr double inputEnvelopeDrive = 3.1622776601683795;   // +10 dB

    constexpr double referenceRate = 44100.0;
    constexpr double baseOscillatorRate = 0.0625;
    constexpr float tuneSteps = 97.0f;
    constexpr float highestSemitone = 96.0f;
    constexpr double semitonesPerOctave = 12.0;
    constexpr double highestOctave = 8.0;

    constexpr double attackRangeDb = 27.0;
    constexpr double attackFloorDb = -15.0;
    constexpr double bodyRangeDb = 24.0;
    constexpr double bodyFloorDb = -24.0;
    constexpr double dbToExponent = 0.05;

    constexpr float switchThreshold = 0.5f;

    constexpr double filterFrequency = 1000.0;
    constexpr double twoPi = 6.283185307179586;
    constexpr double twoPiFilterFrequency = 6283.185307179586;
    constexpr double nyquistMargin = 0.995;

    constexpr int lowPass = 0, bandPass = 1, highPass = 2, scoop = 3;
    constexpr double butterworthQ = 0.7071067811865475;
    constexpr double filterQ[] { butterworthQ, butterworthQ, butterworthQ, 0.35 };
    constexpr double filterGain[] { 1.0, 1.0, 1.0, 0.7943282347242815 };   // Scoop: -2 dB

    constexpr double smallestMeterLevel = 2.220446049250313e-16;
    constexpr float meterFloorDb = 60.0f;

    /** The one-pole coefficient of time constant `seconds`. */
    double onePole (double seconds, double sampleRate) noexcept
    {
        return 1.0 - std::exp (-1.0 / (seconds * sampleRate));
    }

    double follow (double envelope, double input, double rise, double fall) noexcept
    {
        const auto difference = input - envelope;
        return envelope + difference * (difference > 0.0 ? rise : fall);
    }

    double decibelsToGain (double decibels) noexcept
    {
        return std::pow (10.0, decibels * dbToExponent);
    }
}

QuilletDsp::QuilletDsp (BaseProcessor& owner) : BaseDsp (owner)
{
    setDefaults();
}

//==============================================================================
void QuilletDsp::setDefaults()
{
    powerOn.store (true, std::memory_order_relaxed);
    targetValues[power] = 1.0;
    targetValues[oscillatorRate] = oscillatorRateFor (0.0f);

    setFilter ((float) scoop, 0.0f);

    attack = attackMute = sustain = sustainMute = mix = dryMute = 0.0f;
    targetValues[attackGain] = 0.0;
    targetValues[bodyGain] = 0.0;
    targetValues[wetMix] = 0.0;
}

void QuilletDsp::setParameter (int index, float value)
{
    switch (index)
    {
        case Power:
        {
            const auto on = value > switchThreshold;
            powerOn.store (on, std::memory_order_relaxed);
            targetValues[power] = on ? 1.0 : 0.0;
            break;
        }
        case Tune:        targetValues[oscillatorRate] = oscillatorRateFor (value); break;
        case Filter:      setFilter (value, filterBypass); break;
        case FilterByp:   setFilter (filterMode, value); break;
        case Attack:      attack = value;      targetValues[attackGain] = attackGainTarget(); break;
        case AttackMute:  attackMute = value;  targetValues[attackGain] = attackGainTarget(); break;
        case Sustain:     sustain = value;     targetValues[bodyGain] = bodyGainTarget(); break;
        case SustainMute: sustainMute = value; targetValues[bodyGain] = bodyGainTarget(); break;
        case Mix:         mix = value;         targetValues[wetMix] = wetMixTarget(); break;
        case DryMute:     dryMute = value;     targetValues[wetMix] = wetMixTarget(); break;
        default: break;
    }
}

double QuilletDsp::oscillatorRateFor (float tune) const noexcept
{
    const auto semitones = std::round (tune * tuneSteps);
    const auto octaves = semitones < 0.0f ? 0.0
                       : semitones > highestSemitone ? highestOctave
                       : (double) semitones / semitonesPerOctave;

    return (referenceRate / sampleRate) * (std::pow (2.0, octaves) * baseOscillatorRate);
}

double QuilletDsp::attackGainTarget() const noexcept
{
    if (attack == 0.0f || attackMute >= switchThreshold)
        return 0.0;

    return decibelsToGain ((double) attack * attackRangeDb + attackFloorDb);
}

double QuilletDsp::bodyGainTarget() const noexcept
{
    if (sustain == 0.0f || sustainMute >= switchThreshold)
        return 0.0;

    return decibelsToGain ((double) sustain * bodyRangeDb + bodyFloorDb);
}

double QuilletDsp::wetMixTarget() const noexcept
{
    return dryMute >= switchThreshold ? 1.0 : (double) mix;
}

void QuilletDsp::setFilter (float mode, float bypass)
{
    filterMode = mode;
    filterBypass = bypass;

    const auto m = std::clamp ((int) mode, lowPass, scoop);
    const auto q = filterQ[m];
    const auto g = filterGain[m];
    const auto bypassed = bypass >= switchThreshold;

    const auto limit = nyquistMargin * sampleRate * 0.5;
    const auto w0 = (filterFrequency < limit ? twoPiFilterFrequency : twoPi * limit) / sampleRate;
    const auto cs = std::cos (w0);
    const auto sn = std::sin (w0);
    const auto alpha = sn / (2.0 * q);
    const auto A = std::sqrt (g);

    double rb0 = 1.0, rb1 = 0.0, rb2 = 0.0, ra0 = 1.0, ra1 = 0.0, ra2 = 0.0, k = g;

    if (! bypassed)
    {
        ra0 = 1.0 + alpha;
        ra1 = -2.0 * cs;
        ra2 = 1.0 - alpha;

        switch (m)
        {
            case lowPass:  rb0 = 0.5 * (1.0 - cs); rb1 = 1.0 - cs;    rb2 = 0.5 * (1.0 - cs); break;
            case highPass: rb0 = 0.5 * (1.0 + cs); rb1 = -(1.0 + cs); rb2 = 0.5 * (1.0 + cs); break;
            case bandPass: rb0 = alpha;            rb1 = 0.0;         rb2 = -alpha;           break;
            default:
                rb0 = 1.0 + alpha * A;
                rb1 = -2.0 * cs;
                rb2 = 1.0 - alpha * A;
                ra0 = 1.0 + alpha / A;
                ra2 = 1.0 - alpha / A;
                k = 1.0;
                break;
        }
    }

    targetValues[b0] = rb0 * k / ra0;
    targetValues[b1] = rb1 * k / ra0;
    targetValues[a1] = ra1 / ra0;
    targetValues[b2] = rb2 * k / ra0;
    targetValues[a2] = ra2 / ra0;
}

//==============================================================================
bool QuilletDsp::settingsEqual (double newSampleRate, int newMaxBlockSize,
                                int newNumInputChannels, int newNumOutputChannels) const noexcept
{
    return sampleRate == newSampleRate
        && numInputChannels == newNumInputChannels
        && numOutputChannels == newNumOutputChannels
        && maxBlockSize == newMaxBlockSize;
}

void QuilletDsp::prepare (double newSampleRate, int newMaxBlockSize,
                          int newNumInputChannels, int newNumOutputChannels)
{
    if (! settingsEqual (newSampleRate, newMaxBlockSize, newNumInputChannels, newNumOutputChannels))
    {
        sampleRate = newSampleRate;
        maxBlockSize = newMaxBlockSize;
        numInputChannels = newNumInputChannels;
        numOutputChannels = newNumOutputChannels;

        computeCoefficients();
        setDefaults();
    }

    std::copy (std::begin (targetValues), std::end (targetValues), std::begin (smoothedValues));
    clearChannelState();
    meterLevel.store (0.0, std::memory_order_relaxed);
}

void QuilletDsp::computeCoefficients() noexcept
{
    smoothingCoefficient = onePole (smoothingTime, sampleRate);
    numSmoothed = numSmoothedValues;
    meterDecay = 1.0 - onePole (meterTime, sampleRate);
    transientCoefficients[0] = onePole (transientRiseTime, sampleRate);
    transientCoefficients[1] = onePole (transientFallTime, sampleRate);
    transientLeak = 1.0 - onePole (transientLeakTime, sampleRate);
    transientDrive = transientDriveGain;
    envelopeCoefficients[0][0] = onePole (oscEnvelopeRiseTime, sampleRate);
    envelopeCoefficients[1][0] = onePole (oscEnvelopeFallTime, sampleRate);
    envelopeCoefficients[0][1] = onePole (inputEnvelopeRiseTime, sampleRate);
    envelopeCoefficients[1][1] = onePole (inputEnvelopeFallTime, sampleRate);
    envelopeDrive[0] = oscEnvelopeDrive;
    envelopeDrive[1] = inputEnvelopeDrive;
}

void QuilletDsp::clearChannelState() noexcept
{
    for (int ch = 0; ch < numActiveChannels(); ++ch)
        clearChannel (ch);
}

void QuilletDsp::clearChannel (int ch) noexcept
{
    filterState[ch][0] = filterState[ch][1] = 0.0;
    transientEnvelope[ch] = transientLevel[ch] = 0.0;
    oscillatorOut[ch] = 0.0;
    oscEnvelope[ch] = inputEnvelope[ch] = 0.0;
    phase[ch] = 0.0;
}

int QuilletDsp::numActiveChannels() const noexcept
{
    return std::clamp (std::min (numInputChannels, numOutputChannels), 0, maxChannels);
}

//==============================================================================
void QuilletDsp::process (int numSamples, const float* const* inputs, float* const* outputs)
{
    processSamples (numSamples, inputs, outputs);
}

void QuilletDsp::process (int numSamples, const double* const* inputs, double* const* outputs)
{
    processSamples (numSamples, inputs, outputs);
}

template <typename Sample>
void QuilletDsp::processSamples (int numSamples, const Sample* const* inputs, Sample* const* outputs) noexcept
{
    const auto numChannels = numActiveChannels();

    const Sample* in[maxChannels] {};
    Sample* out[maxChannels] {};

    for (int ch = 0; ch < numChannels; ++ch)
    {
        in[ch] = inputs[ch];
        out[ch] = outputs[ch];
    }

    auto level = meterLevel.load (std::memory_order_relaxed);

    for (int k = 0; k < numSamples; ++k)
    {
        for (size_t i = 0; i < numSmoothed; ++i)
            smoothedValues[i] = (targetValues[i] - smoothedValues[i]) * smoothingCoefficient + smoothedValues[i];

        double peak = 0.0;

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto x = in[ch][k];
            auto y = processChannel (ch, (double) x, smoothedValues);
            auto sample = (Sample) y;

            // A non-finite input, or a result that overflows the sample type,
            // would stay in the envelopes and the filter for good. Such a
            // sample restarts its channel as a preparation does and is
            // replaced by the dry input, or by silence when that is not
            // finite either, so that the output and the meter stay finite.
            if (! std::isfinite (sample))
            {
                clearChannel (ch);
                sample = std::isfinite (x) ? x : Sample();
                y = (double) sample;
            }

            out[ch][k] = sample;
            peak = std::max (peak, std::abs (y));
        }

        level = std::max (peak, level * meterDecay);
    }

    meterLevel.store (level, std::memory_order_relaxed);
}

double QuilletDsp::processChannel (int ch, double x, const double* smoothed) noexcept
{
    constexpr int lastPoint = waveTableSize - 1;

    // Oscillator: the table read with an all-pass style interpolation of the
    // fractional position, then the position advanced with one wrap.
    const auto position = phase[ch];
    const auto i = (int) position;
    const auto d = position - i;
    const auto j = i >= lastPoint ? 0 : i + 1;
    const auto osc = waveTable[i] + (2.0 * d / (d + 1.0)) * (waveTable[j] - oscillatorOut[ch]);
    oscillatorOut[ch] = osc;

    auto next = position + smoothed[oscillatorRate];

    if (! (next < waveTableSize))
    {
        next -= waveTableSize;

        // Only reachable below 510 Hz or with a broken rate: keep the read in the table.
        if (! (next >= 0.0 && next < waveTableSize))
            next = std::isfinite (next) ? std::fmod (std::abs (next), (double) waveTableSize) : 0.0;
    }

    phase[ch] = next;

    const auto r = std::abs (x);

    oscEnvelope[ch] = follow (oscEnvelope[ch], r, envelopeCoefficients[0][0], envelopeCoefficients[1][0]);
    inputEnvelope[ch] = follow (inputEnvelope[ch], r, envelopeCoefficients[0][1], envelopeCoefficients[1][1]);

    const auto t1 = std::tanh (oscEnvelope[ch] * envelopeDrive[0]);
    const auto t2 = std::tanh (inputEnvelope[ch] * envelopeDrive[1]);

    const auto e = transientEnvelope[ch];
    transientEnvelope[ch] = follow (e, r, transientCoefficients[0], transientCoefficients[1]);
    transientLevel[ch] = ((transientEnvelope[ch] - e) + transientLevel[ch]) * transientLeak;

    const auto tp = std::max (std::tanh (transientLevel[ch] * transientDrive), 0.0);

    const auto layers = smoothed[attackGain] * (tp * x) + smoothed[bodyGain] * (osc * t1 + t2 * x);

    auto& s = filterState[ch];
    const auto filtered = smoothed[b0] * layers + s[0];
    s[0] = smoothed[b1] * layers - smoothed[a1] * filtered + s[1];
    s[1] = smoothed[b2] * layers - smoothed[a2] * filtered;

    const auto wet = (filtered - x) * smoothed[wetMix] + x;
    return (wet - x) * smoothed[power] + x;
}

//==============================================================================
double QuilletDsp::getMeter (int index)
{
    if (index != 0 || ! powerOn.load (std::memory_order_relaxed))
        return 0.0;

    const auto m = (float) std::max (meterLevel.load (std::memory_order_relaxed), smallestMeterLevel);
    const auto decibels = std::log10 (m) * 20.0f;
    return (double) (float) (((double) decibels + (double) meterFloorDb) / (double) meterFloorDb);
}

} // namespace TMB
