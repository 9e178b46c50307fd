#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

namespace TMB::test
{

/** A WAV file as the render tests read it back: its samples as floats and as the integers it stores. */
struct AudioFile
{
    juce::AudioBuffer<float> samples;
    std::vector<std::vector<int>> integers;    // left-justified 32-bit, for integer files
    double sampleRate = 0.0;
    int bitsPerSample = 0;
    bool floatingPoint = false;
    bool readable = false;
};

AudioFile readAudio (const juce::File& file);
AudioFile readAudio (const juce::MemoryBlock& data);

/** Writes a 32-bit float WAV (or 24-bit integer, given the integers) through JUCE's writer. */
void writeAudio (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate);
void writeIntegerAudio (const juce::File& file, const std::vector<std::vector<int>>& integers, double sampleRate);

/**
    A WAV file made byte by byte, for headers that lie: a plain RIFF header
    whose data chunk announces `announcedDataBytes`, followed by `data`.
*/
void writeHandMadeWav (const juce::File& file, int numChannels, int sampleRate, int bitsPerSample, bool floatingPoint,
                       juce::uint32 announcedDataBytes, const juce::MemoryBlock& data);

/** A state blob as the plug-in writes one ("VC2!", the text's length, the text, a zero byte) around any text. */
juce::MemoryBlock makeStateBlob (const juce::String& text);

juce::AudioBuffer<float> drumInput (double sampleRate, int numChannels, double seconds);

/** The tail that a hosted instance of the built bundle reports at this rate, in samples as the render counts them. */
juce::int64 reportedTailSamples (double sampleRate);

/** The input followed by `numSilentSamples` of silence, as a render feeds the plug-in. */
juce::AudioBuffer<float> withSilenceAfter (const juce::AudioBuffer<float>& input, juce::int64 numSilentSamples);

/** Counts the samples that differ in any bit; the first difference is described. */
int countDifferences (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected,
                      juce::String& first);

/** A fresh folder for one test, removed afterwards. */
class RenderFolderTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    juce::String path (const juce::String& name) const;

    /** Every name in the folder, hidden ones included. */
    juce::StringArray listFolder() const;

    juce::File folder;
};

} // namespace TMB::test
