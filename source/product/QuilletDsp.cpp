#include "QuilletDsp.h"

#include "DoublePair.h"
#include "FastTanh.h"
#include "FloatConversion.h"
#include "QuilletParameterId.h"
#include "ScopedNoSubnormals.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <type_traits>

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

    double decibelsToGain (double decibels) noexcept
    {
        return std::pow (10.0, decibels * dbToExponent);
    }

    /**
        The filter shape of a "Filter" value: truncated toward zero, then
        limited to LowPass..Scoop. The value is compared before it is
        converted, since converting a float beyond the range of int is
        undefined; a value that is not a number selects Scoop, the default.
    */
    int filterShapeOf (float mode) noexcept
    {
        if (mode > (float) lowPass && mode < (float) scoop)
            return (int) mode;

        return mode <= (float) lowPass ? lowPass : scoop;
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

    const auto design = designFilter (filterShapeOf (mode), bypass >= switchThreshold, sampleRate);

    targetValues[b0] = design.b0;
    targetValues[b1] = design.b1;
    targetValues[a1] = design.a1;
    targetValues[b2] = design.b2;
    targetValues[a2] = design.a2;
}

QuilletDsp::BiquadDesign QuilletDsp::designFilter (int shape, bool bypassed, double sampleRate) noexcept
{
    const auto q = filterQ[shape];
    const auto g = filterGain[shape];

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

        switch (shape)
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

    return { rb0 * k / ra0, rb1 * k / ra0, ra1 / ra0, rb2 * k / ra0, ra2 / ra0 };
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
        controlsWereReset = true;
        tailSeconds.store (computeTailSeconds());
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

//==============================================================================
namespace
{
    /** Below -90 dBFS the output counts as silent. */
    constexpr double silenceLevel = 3.1622776601683795e-5;

    /**
        A bound of the oscillator's output. The table peaks at 0.94, but its
        interpolation overshoots that when the oscillator advances many
        points per sample: measured over every Tune step, its output stays
        below 1.5 at 44.1 kHz and above, below 3 from 8 kHz, and below 15
        down to 600 Hz. A bound 10 times too large lengthens the tail by
        only 46 ms.
    */
    constexpr double oscillatorBound = 16.0;

    /**
        The layers' largest value for a full-scale input: the attack layer
        at its largest gain (+12 dB), the body layer at 0 dB with both tanh
        at 1.
    */
    constexpr double largestAttackGain = 3.981071705534973;
    constexpr double layerBound = largestAttackGain + oscillatorBound + 1.0;

    /** A biquad's impulse response is followed until its state falls below this. */
    constexpr double rungOut = 1.0e-30;
    constexpr int maxRingSamples = 1 << 22;

    /** Calls `visit` with the magnitude of each sample of the biquad's impulse response until it has rung out. */
    template <typename Visit>
    void forEachImpulseMagnitude (const QuilletDsp::BiquadDesign& d, Visit&& visit) noexcept
    {
        double x = 1.0, s1 = 0.0, s2 = 0.0;

        for (int k = 0; k < maxRingSamples; ++k)
        {
            const auto y = d.b0 * x + s1;
            s1 = d.b1 * x - d.a1 * y + s2;
            s2 = d.b2 * x - d.a2 * y;
            x = 0.0;
            visit (std::abs (y));

            if (! (std::abs (s1) + std::abs (s2) >= rungOut))
                return;
        }
    }
}

double QuilletDsp::getTailSeconds() const
{
    return tailSeconds.load();
}

double QuilletDsp::computeTailSeconds() const noexcept
{
    // Once the input stops, the attack layer and the input's share of the
    // body layer stop with it. What rings on is the oscillator, scaled by the
    // tanh of its envelope, which falls by the envelope's coefficient q per
    // sample from at most 1: below the bound B = oscillator * drive * q^n.
    // Through the filter, whose impulse response h sums to G in magnitude,
    // the output n samples on is at most G * B (n - r) plus what the layers
    // before the stop still give through h beyond r samples. The filter
    // rings out far faster than the envelope falls, so r holds the second
    // part to a hundredth of the silence level, and n - r the first to the
    // rest.
    const auto decay = 1.0 - envelopeCoefficients[1][0];

    if (! (std::isfinite (sampleRate) && sampleRate > 0.0 && decay > 0.0 && decay < 1.0))
        return 0.0;

    constexpr double ringShare = 0.01;
    const auto ringLimit = silenceLevel * ringShare;
    const auto envelopeLimit = silenceLevel - ringLimit;
    double longest = 0.0;

    for (int shape = lowPass; shape <= scoop; ++shape)
        for (const auto bypassed : { false, true })
        {
            const auto design = designFilter (shape, bypassed, sampleRate);

            double gain = 0.0;
            forEachImpulseMagnitude (design, [&] (double magnitude) { gain += magnitude; });

            double ringSamples = 0.0, remaining = gain;
            forEachImpulseMagnitude (design, [&] (double magnitude)
            {
                if (layerBound * remaining > ringLimit)
                    ++ringSamples;

                remaining -= magnitude;
            });

            const auto start = oscillatorBound * envelopeDrive[0] * gain;
            const auto envelopeSamples = start > envelopeLimit ? std::ceil (std::log (envelopeLimit / start) / std::log (decay))
                                                               : 0.0;

            longest = std::max (longest, ringSamples + envelopeSamples);
        }

    return longest / sampleRate;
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
namespace
{
    /** The controls of one sample, each in both lanes. */
    struct Controls
    {
        DoublePair power, oscillatorRate, attackGain, bodyGain, wetMix, b0, b1, a1, b2, a2;

        /** From the smoothed values held two to a pair. */
        static Controls from (const DoublePair* smoothed) noexcept
        {
            return { broadcastFirst (smoothed[0]), broadcastSecond (smoothed[0]),
                     broadcastFirst (smoothed[1]), broadcastSecond (smoothed[1]),
                     broadcastFirst (smoothed[2]), broadcastSecond (smoothed[2]),
                     broadcastFirst (smoothed[3]), broadcastSecond (smoothed[3]),
                     broadcastFirst (smoothed[4]), broadcastSecond (smoothed[4]) };
        }
    };

    /** The running state of two channels. */
    struct ChannelPair
    {
        DoublePair phase, oscillatorOut, oscEnvelope, inputEnvelope, transientEnvelope, transientLevel, state1, state2;

        /** Clears one channel's state, as a preparation does. */
        void clearLane (int lane) noexcept
        {
            for (auto* value : { &phase, &oscillatorOut, &oscEnvelope, &inputEnvelope,
                                 &transientEnvelope, &transientLevel, &state1, &state2 })
                value->v = lane == 0 ? _mm_move_sd (value->v, _mm_setzero_pd())
                                     : _mm_unpacklo_pd (value->v, _mm_setzero_pd());
        }
    };

    /** Below this magnitude a double stays finite in the sample type: 2^128 - 2^103 rounds to float infinity. */
    template <typename Sample>
    constexpr double finiteLimit = std::is_same_v<Sample, float> ? 0x1.ffffffp127 : std::numeric_limits<double>::infinity();

    /** A sample as a double, exactly also for a subnormal float while subnormals are flushed. */
    double toDouble (float sample) noexcept    { return FloatConversion::widen (sample); }
    double toDouble (double sample) noexcept   { return sample; }

    /** A double rounded to the sample type, exactly also where the result is a subnormal float. */
    template <typename Sample>
    Sample fromDouble (double value) noexcept
    {
        if constexpr (std::is_same_v<Sample, float>)
            return FloatConversion::narrow (value);
        else
            return value;
    }

    /**
        Rounds both lanes to the sample type and stores them (the second only
        where there is a channel). The conversion instruction gives infinity
        for a value beyond the range of float, as the recovery expects, where
        a cast would be undefined.
    */
    template <typename Sample>
    void storeOutput (DoublePair y, Sample& first, Sample* second) noexcept
    {
        if constexpr (std::is_same_v<Sample, float>)
        {
            FloatConversion::narrow (y, first, second);
        }
        else
        {
            first = y.first();

            if (second != nullptr)
                *second = y.second();
        }
    }

    DoublePair loadPair (const double* values, int first, bool hasSecond) noexcept
    {
        return DoublePair::of (values[first], hasSecond ? values[first + 1] : 0.0);
    }

    void storePair (DoublePair pair, double* values, int first, bool hasSecond) noexcept
    {
        values[first] = pair.first();

        if (hasSecond)
            values[first + 1] = pair.second();
    }

    /** Values this small are far below any audible level; kept, they would decay into subnormal numbers. */
    constexpr double negligible = 1.0e-30;

    void flushIfNegligible (double& value) noexcept
    {
        if (std::abs (value) < negligible)
            value = 0.0;
    }
}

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
    const ScopedNoSubnormals noSubnormals;
    const auto numChannels = numActiveChannels();

    if (controlsWereReset)
    {
        std::copy (std::begin (targetValues), std::end (targetValues), std::begin (smoothedValues));
        controlsWereReset = false;
    }

    if (numChannels == 0)
        processWithoutChannels (numSamples);
    else if (smoothingSettled())
        processChannelPairs<Sample, false> (numSamples, numChannels, inputs, outputs);
    else
        processChannelPairs<Sample, true> (numSamples, numChannels, inputs, outputs);

    flushNegligibleValues();
}

bool QuilletDsp::smoothingSettled() const noexcept
{
    // Once a step of the smoothing leaves every value unchanged, every later
    // step does too, so skipping the steps changes nothing.
    for (int i = 0; i < numSmoothedValues; ++i)
        if ((targetValues[i] - smoothedValues[i]) * smoothingCoefficient + smoothedValues[i] != smoothedValues[i])
            return false;

    return true;
}

void QuilletDsp::processWithoutChannels (int numSamples) noexcept
{
    auto level = meterLevel.load (std::memory_order_relaxed);

    for (int k = 0; k < numSamples; ++k)
    {
        for (int i = 0; i < numSmoothedValues; ++i)
            smoothedValues[i] = (targetValues[i] - smoothedValues[i]) * smoothingCoefficient + smoothedValues[i];

        level = std::max (0.0, level * meterDecay);
    }

    meterLevel.store (level, std::memory_order_relaxed);
}

template <typename Sample, bool gliding>
void QuilletDsp::processChannelPairs (int numSamples, int numChannels,
                                      const Sample* const* inputs, Sample* const* outputs) noexcept
{
    // Two channels run side by side, one per lane. The block runs in chunks,
    // each in three passes: the recursions that feed the tangents, the
    // tangents of the whole chunk at once, then the layers, the filter and
    // the cross-fades. Kept apart, the tangents of successive samples overlap
    // instead of waiting for each other.
    constexpr int chunkSize = 32;
    constexpr int numSmoothedPairs = numSmoothedValues / 2;
    constexpr int lastPoint = waveTableSize - 1;
    const auto numPairs = (numChannels + 1) / 2;

    ChannelPair pairs[maxChannels / 2];

    for (int p = 0; p < numPairs; ++p)
    {
        const auto first = 2 * p;
        const auto hasSecond = first + 1 < numChannels;

        pairs[p] = { loadPair (phase, first, hasSecond), loadPair (oscillatorOut, first, hasSecond),
                     loadPair (oscEnvelope, first, hasSecond), loadPair (inputEnvelope, first, hasSecond),
                     loadPair (transientEnvelope, first, hasSecond), loadPair (transientLevel, first, hasSecond),
                     DoublePair::of (filterState[first][0], hasSecond ? filterState[first + 1][0] : 0.0),
                     DoublePair::of (filterState[first][1], hasSecond ? filterState[first + 1][1] : 0.0) };
    }

    DoublePair smoothed[numSmoothedPairs], targets[numSmoothedPairs];

    for (int i = 0; i < numSmoothedPairs; ++i)
    {
        smoothed[i] = DoublePair::of (smoothedValues[2 * i], smoothedValues[2 * i + 1]);
        targets[i] = DoublePair::of (targetValues[2 * i], targetValues[2 * i + 1]);
    }

    const auto smoothing = DoublePair::of (smoothingCoefficient);
    const auto tableSize = DoublePair::of ((double) waveTableSize);
    const auto oscRise = DoublePair::of (envelopeCoefficients[0][0]), oscFall = DoublePair::of (envelopeCoefficients[1][0]);
    const auto inputRise = DoublePair::of (envelopeCoefficients[0][1]), inputFall = DoublePair::of (envelopeCoefficients[1][1]);
    const auto oscDrive = DoublePair::of (envelopeDrive[0]), inputDrive = DoublePair::of (envelopeDrive[1]);
    const auto transientRise = DoublePair::of (transientCoefficients[0]), transientFall = DoublePair::of (transientCoefficients[1]);
    const auto leak = DoublePair::of (transientLeak), drive = DoublePair::of (transientDrive);
    const auto outputLimit = DoublePair::of (finiteLimit<Sample>);

    // While the controls glide, each sample of the chunk has its own.
    Controls chunkControls[gliding ? chunkSize : 1] { Controls::from (smoothed) };
    constexpr int controlsStep = gliding ? 1 : 0;

    DoublePair x[chunkSize], osc[chunkSize], magnitudes[chunkSize];
    double peaks[chunkSize];

    // The three arguments of every sample's tangents, lane by lane; a lone
    // channel packs them densely, so that its tangents fill both lanes too.
    alignas (16) double tangents[3 * 2 * chunkSize] {};

    // Runs n samples of a pair from x; false when an output is not finite
    // in the sample type.
    const auto run = [&] (ChannelPair& s, const DoublePair* xs, const Controls* controls, int n,
                          Sample* out0, Sample* out1, DoublePair* outMagnitudes, auto pairedTag) noexcept
    {
        constexpr bool paired = decltype (pairedTag)::value;
        constexpr int lanes = paired ? 2 : 1;

        for (int k = 0; k < n; ++k)
        {
            // Oscillator: the table read with an all-pass style interpolation
            // of the fractional position, then the position advanced with one wrap.
            const auto index = _mm_cvttpd_epi32 (s.phase.v);
            const auto d = s.phase - DoublePair { _mm_cvtepi32_pd (index) };
            const auto i0 = _mm_cvtsi128_si32 (index);
            const auto i1 = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (index, 1));
            const auto here = DoublePair::of (waveTable[i0], waveTable[i1]);
            const auto next = DoublePair::of (waveTable[i0 >= lastPoint ? 0 : i0 + 1], waveTable[i1 >= lastPoint ? 0 : i1 + 1]);
            osc[k] = here + (DoublePair::of (2.0) * d / (d + DoublePair::of (1.0))) * (next - s.oscillatorOut);
            s.oscillatorOut = osc[k];

            s.phase = wrapBelow (s.phase + controls[k * controlsStep].oscillatorRate, tableSize);

            // Only reachable below 510 Hz or with a broken rate: keep the read in the table.
            if (! bothWithin (s.phase, tableSize))
            {
                double lanePhases[2] { s.phase.first(), s.phase.second() };

                for (auto& lane : lanePhases)
                    if (! (lane >= 0.0 && lane < waveTableSize))
                        lane = std::isfinite (lane) ? std::fmod (std::abs (lane), (double) waveTableSize) : 0.0;

                s.phase = DoublePair::of (lanePhases[0], lanePhases[1]);
            }

            const auto r = absolute (xs[k]);

            const auto oscDifference = r - s.oscEnvelope;
            s.oscEnvelope = s.oscEnvelope + oscDifference * selectAboveZero (oscDifference, oscRise, oscFall);
            const auto inputDifference = r - s.inputEnvelope;
            s.inputEnvelope = s.inputEnvelope + inputDifference * selectAboveZero (inputDifference, inputRise, inputFall);

            const auto e = s.transientEnvelope;
            const auto transientDifference = r - e;
            s.transientEnvelope = e + transientDifference * selectAboveZero (transientDifference, transientRise, transientFall);
            s.transientLevel = ((s.transientEnvelope - e) + s.transientLevel) * leak;

            const DoublePair arguments[] { s.oscEnvelope * oscDrive, s.inputEnvelope * inputDrive, s.transientLevel * drive };

            for (int i = 0; i < 3; ++i)
            {
                if constexpr (paired)
                    _mm_store_pd (tangents + (3 * k + i) * lanes, arguments[i].v);
                else
                    tangents[3 * k + i] = arguments[i].first();
            }
        }

        FastTanh::apply (tangents, 3 * n * lanes);

        const auto tangent = [&] (int k, int i) noexcept
        {
            const auto* value = tangents + (3 * k + i) * lanes;
            return paired ? DoublePair { _mm_load_pd (value) } : DoublePair { _mm_load_sd (value) };
        };

        auto notFinite = _mm_setzero_pd();

        for (int k = 0; k < n; ++k)
        {
            const auto& c = controls[k * controlsStep];
            const auto xk = xs[k];
            const auto tp = atLeastZero (tangent (k, 2));
            const auto layers = c.attackGain * (tp * xk) + c.bodyGain * (osc[k] * tangent (k, 0) + tangent (k, 1) * xk);

            const auto filtered = c.b0 * layers + s.state1;
            s.state1 = c.b1 * layers - c.a1 * filtered + s.state2;
            s.state2 = c.b2 * layers - c.a2 * filtered;

            const auto wet = (filtered - xk) * c.wetMix + xk;
            const auto y = (wet - xk) * c.power + xk;

            storeOutput (y, out0[k], paired ? out1 + k : nullptr);

            outMagnitudes[k] = absolute (y);
            notFinite = _mm_or_pd (notFinite, _mm_cmpnlt_pd (outMagnitudes[k].v, outputLimit.v));
        }

        return _mm_movemask_pd (notFinite) == 0;
    };

    // A non-finite input, or a result that overflows the sample type, would
    // stay in the envelopes and the filter for good. The pair's chunk then
    // runs again sample by sample from where it started: a bad sample
    // restarts its channel as a preparation does and is replaced by the dry
    // input, or by silence when that is not finite either, so that the output
    // and the meter stay finite.
    const auto runRecovering = [&] (ChannelPair& s, int n, Sample* out0, Sample* out1, auto pairedTag) noexcept
    {
        constexpr bool paired = decltype (pairedTag)::value;

        for (int k = 0; k < n; ++k)
        {
            auto* const second = paired ? out1 + k : nullptr;

            if (run (s, x + k, chunkControls + k * controlsStep, 1, out0 + k, second, magnitudes + k, pairedTag))
                continue;

            const double dry[] { x[k].first(), x[k].second() };
            Sample* const lanes[] { out0 + k, second };
            double laneMagnitudes[] { magnitudes[k].first(), magnitudes[k].second() };

            for (int lane = 0; lane < (paired ? 2 : 1); ++lane)
            {
                if (std::isfinite (*lanes[lane]))
                    continue;

                s.clearLane (lane);
                *lanes[lane] = std::isfinite (dry[lane]) ? fromDouble<Sample> (dry[lane]) : Sample();
                laneMagnitudes[lane] = std::abs (toDouble (*lanes[lane]));
            }

            magnitudes[k] = DoublePair::of (laneMagnitudes[0], laneMagnitudes[1]);
        }
    };

    auto level = meterLevel.load (std::memory_order_relaxed);

    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const auto n = std::min (chunkSize, numSamples - start);

        if constexpr (gliding)
            for (int k = 0; k < n; ++k)
            {
                for (int i = 0; i < numSmoothedPairs; ++i)
                    smoothed[i] = (targets[i] - smoothed[i]) * smoothing + smoothed[i];

                chunkControls[k] = Controls::from (smoothed);
            }

        std::fill (peaks, peaks + n, 0.0);

        for (int p = 0; p < numPairs; ++p)
        {
            const auto first = 2 * p;
            const auto paired = first + 1 < numChannels;
            const auto* in0 = inputs[first] + start;
            const auto* in1 = paired ? inputs[first + 1] + start : nullptr;
            auto* out0 = outputs[first] + start;
            auto* out1 = paired ? outputs[first + 1] + start : nullptr;

            for (int k = 0; k < n; ++k)
                x[k] = DoublePair::of (toDouble (in0[k]), paired ? toDouble (in1[k]) : 0.0);

            const auto startState = pairs[p];

            const auto runPair = [&] (auto pairedTag)
            {
                if (! run (pairs[p], x, chunkControls, n, out0, out1, magnitudes, pairedTag))
                {
                    pairs[p] = startState;
                    runRecovering (pairs[p], n, out0, out1, pairedTag);
                }
            };

            if (paired)
                runPair (std::true_type {});
            else
                runPair (std::false_type {});

            for (int k = 0; k < n; ++k)
            {
                peaks[k] = std::max (peaks[k], magnitudes[k].first());

                if (paired)
                    peaks[k] = std::max (peaks[k], magnitudes[k].second());
            }
        }

        for (int k = 0; k < n; ++k)
            level = std::max (peaks[k], level * meterDecay);
    }

    meterLevel.store (level, std::memory_order_relaxed);

    if constexpr (gliding)
        for (int i = 0; i < numSmoothedPairs; ++i)
        {
            smoothedValues[2 * i] = smoothed[i].first();
            smoothedValues[2 * i + 1] = smoothed[i].second();
        }

    for (int p = 0; p < numPairs; ++p)
    {
        const auto& s = pairs[p];
        const auto first = 2 * p;
        const auto hasSecond = first + 1 < numChannels;

        storePair (s.phase, phase, first, hasSecond);
        storePair (s.oscillatorOut, oscillatorOut, first, hasSecond);
        storePair (s.oscEnvelope, oscEnvelope, first, hasSecond);
        storePair (s.inputEnvelope, inputEnvelope, first, hasSecond);
        storePair (s.transientEnvelope, transientEnvelope, first, hasSecond);
        storePair (s.transientLevel, transientLevel, first, hasSecond);

        filterState[first][0] = s.state1.first();
        filterState[first][1] = s.state2.first();

        if (hasSecond)
        {
            filterState[first + 1][0] = s.state1.second();
            filterState[first + 1][1] = s.state2.second();
        }
    }
}

void QuilletDsp::flushNegligibleValues() noexcept
{
    // Decaying toward zero, these would end among the subnormal numbers and
    // stay there, slowing every sample; a smoothed value only decays when its
    // target is zero.
    for (int ch = 0; ch < numActiveChannels(); ++ch)
        for (auto* value : { &oscEnvelope[ch], &inputEnvelope[ch], &transientEnvelope[ch], &transientLevel[ch],
                             &filterState[ch][0], &filterState[ch][1] })
            flushIfNegligible (*value);

    for (int i = 0; i < numSmoothedValues; ++i)
        if (targetValues[i] == 0.0)
            flushIfNegligible (smoothedValues[i]);

    auto level = meterLevel.load (std::memory_order_relaxed);
    flushIfNegligible (level);
    meterLevel.store (level, std::memory_order_relaxed);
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
