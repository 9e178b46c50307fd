/*
 * Restores a state from arbitrary bytes into a prepared processor and collects a message for
 * everything that is wrong afterwards. The restored parameters are checked first, then the state
 * is saved, and the saved blob is examined and restored into a second processor. Last, one block
 * of audio is processed. All steps add to the same list, so one run can report several problems.
 */
#include "StateRestoreCheck.h"

#include "ProcessorHarness.h"

#include <cmath>
#include <cstring>

namespace TMB::test
{

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
    // Four bytes of magic followed by a four-byte text length.
    constexpr int headerSize = 8;
    constexpr const char* magic = "VC2!";

    void checkParameters (const BaseProcessor& processor, juce::StringArray& problems)
    {
        for (int i = 0; i < processor.numParameters; ++i)
        {
            auto* parameter = processor.valueTreeState.getParameter (processor.parameterIds[i]);
            const auto& range = parameter->getNormalisableRange();
            const auto plain = plainValue (processor, i);
            const auto normalised = parameter->getValue();

            // Written as a negated range test because every comparison with NaN is false: a NaN is
            // reported here, whereas testing for below or above the range would miss it.
            if (! (plain >= range.start && plain <= range.end))
                problems.add (processor.parameterIds[i] + " has the plain value " + juce::String (plain));

            if (! (normalised >= 0.0f && normalised <= 1.0f))
                problems.add (processor.parameterIds[i] + " has the normalised value " + juce::String (normalised));
        }
    }

    void checkBlob (const juce::MemoryBlock& blob, juce::StringArray& problems)
    {
        const auto size = blob.getSize();

        // The size is tested first, so the comparison never reads past a short blob. Returning
        // here also protects the reads and the subtraction below, which need at least nine bytes.
        if (size <= headerSize || std::memcmp (blob.getData(), magic, 4) != 0)
        {
            problems.add ("the saved blob has no header");
            return;
        }

        const auto length = (size_t) juce::ByteOrder::littleEndianInt (blob.begin() + 4);

        // The blob is header, text and one zero byte: 100 bytes of text make a blob of 109, and
        // the length field must say 100.
        if (length != size - headerSize - 1 || blob[size - 1] != 0)
            problems.add ("the saved blob's length field or end is wrong");

        const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) size);

        if (xml == nullptr || ! xml->hasTagName ("OK"))
            problems.add ("the saved blob does not hold the state tree");
    }

    void checkRoundTrip (const BaseProcessor& saved, const juce::MemoryBlock& blob, juce::StringArray& problems)
    {
        const auto restored = makeQuillet();
        prepare (*restored, sampleRate, blockSize);
        restored->setStateInformation (blob.getData(), (int) blob.getSize());

        // Compared exactly, since saving and restoring must not shift a value. A NaN on either
        // side also counts as a difference.
        for (int i = 0; i < saved.numParameters; ++i)
            if (plainValue (*restored, i) != plainValue (saved, i))
                problems.add ("restoring the saved blob does not restore " + saved.parameterIds[i]);
    }

    void checkAudio (BaseProcessor& processor, juce::StringArray& problems)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        fillDrumSignal (buffer, sampleRate);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        // Stops at the first bad sample, so a ruined block gives one message and not hundreds.
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (buffer.getSample (ch, i)))
                    return problems.add ("the block after the restore is not finite");
    }
}

juce::StringArray checkStateRestore (const void* data, int sizeInBytes)
{
    // Stays empty when everything is in order, which is how callers recognise success.
    juce::StringArray problems;

    const auto processor = makeQuillet();
    prepare (*processor, sampleRate, blockSize);
    processor->setStateInformation (data, sizeInBytes);

    checkParameters (*processor, problems);

    juce::MemoryBlock blob;
    processor->getStateInformation (blob);
    checkBlob (blob, problems);
    checkRoundTrip (*processor, blob, problems);
    checkAudio (*processor, problems);

    return problems;
}

} // namespace TMB::test
