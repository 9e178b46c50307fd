#pragma once

#include "QuilletProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace TMB::test
{

/** The main-bus layout with `numChannels` channels on both sides. */
inline juce::AudioProcessor::BusesLayout layoutWith (const juce::AudioChannelSet& input,
                                                     const juce::AudioChannelSet& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}

inline std::unique_ptr<QuilletProcessor> makeQuillet()
{
    return std::unique_ptr<QuilletProcessor> (static_cast<QuilletProcessor*> (createPluginFilter()));
}

/** Prepares a processor as a host does: layout first, then prepareToPlay. */
inline void prepare (juce::AudioProcessor& processor, double sampleRate, int blockSize,
                     const juce::AudioChannelSet& channels = juce::AudioChannelSet::stereo())
{
    processor.setBusesLayout (layoutWith (channels, channels));
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

/** Sets a parameter the way a host's automation does, by normalised value. */
inline void setNormalised (BaseProcessor& processor, int index, float normalised)
{
    processor.valueTreeState.getParameter (processor.parameterIds[index])->setValueNotifyingHost (normalised);
}

inline float plainValue (const BaseProcessor& processor, int index)
{
    return processor.parameterValues[index]->load();
}

/** A drum-like test signal: decaying low tone hits with a noisy click. */
template <typename Sample>
void fillDrumSignal (juce::AudioBuffer<Sample>& buffer, double sampleRate, int firstSample = 0)
{
    const auto hitLength = (int) (sampleRate * 0.25);

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        juce::Random random (42 + ch);

        for (int i = 0; i < firstSample; ++i)
            random.nextFloat();

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto n = firstSample + i;
            const auto t = (double) (n % hitLength) / sampleRate;
            const auto tone = std::sin (2.0 * juce::MathConstants<double>::pi * (180.0 - 300.0 * t) * t);
            const auto click = (random.nextFloat() * 2.0f - 1.0f) * std::exp (-t * 400.0);
            const auto value = 0.8 * std::exp (-t * 18.0) * tone + 0.3 * click + 0.05 * ch;
            buffer.setSample (ch, i, (Sample) value);
        }
    }
}

} // namespace TMB::test
