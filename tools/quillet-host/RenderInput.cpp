#include "RenderInput.h"

#include "DrumPattern.h"

namespace TMB
{

std::unique_ptr<RenderInput> RenderInput::openFile (const juce::File& file, juce::String& error)
{
    const auto path = file.getFullPathName();

    if (! file.existsAsFile())
    {
        error = "no input file at " + path;
        return nullptr;
    }

    juce::AudioFormatManager formats;
    formats.registerFormat (new juce::WavAudioFormat(), true);
    formats.registerFormat (new juce::AiffAudioFormat(), false);

    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
    {
        error = path + " is not a WAV or AIFF file that can be read";
        return nullptr;
    }

    std::unique_ptr<RenderInput> input (new RenderInput());
    input->sampleRate = reader->sampleRate;
    input->numChannels = (int) reader->numChannels;
    input->length = reader->lengthInSamples;
    input->description = path;
    input->name = file.getFileName();
    input->reader = std::move (reader);
    return input;
}

std::unique_ptr<RenderInput> RenderInput::fromPattern (double sampleRate, int numChannels)
{
    std::unique_ptr<RenderInput> input (new RenderInput());
    input->pattern = DrumPattern::synthesise (sampleRate, numChannels);
    input->sampleRate = sampleRate;
    input->numChannels = numChannels;
    input->length = input->pattern.getNumSamples();
    input->description = DrumPattern::getDescription();
    input->name = DrumPattern::name;
    return input;
}

double RenderInput::getSampleRate() const noexcept
{
    return sampleRate;
}

int RenderInput::getNumChannels() const noexcept
{
    return numChannels;
}

juce::int64 RenderInput::getLengthInSamples() const noexcept
{
    return length;
}

const juce::String& RenderInput::getDescription() const noexcept
{
    return description;
}

const juce::String& RenderInput::getName() const noexcept
{
    return name;
}

void RenderInput::read (juce::AudioBuffer<float>& destination, juce::int64 start, int numSamples)
{
    if (reader != nullptr)
    {
        reader->read (&destination, 0, numSamples, start, true, true);
        return;
    }

    for (int ch = 0; ch < numChannels; ++ch)
        destination.copyFrom (ch, 0, pattern, ch, (int) start, numSamples);
}

} // namespace TMB
