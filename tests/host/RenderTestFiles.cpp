/*
 * Supplies what render tests need around the tool: WAV files to feed in, readers for what comes
 * out, state blobs, a drum signal, the tail the built plug-in reports and a bitwise comparison.
 * Both public readers end in one function that works on a stream, and the float and integer
 * writers share writeWith, while writeHandMadeWav builds its header byte by byte. RenderFolderTest
 * gives each test its own temporary folder and deletes it afterwards.
 */
#include "RenderTestFiles.h"

#include "PluginLoader.h"
#include "ProcessorHarness.h"
#include "RenderLength.h"

namespace TMB::test
{

namespace
{
    AudioFile readAudio (std::unique_ptr<juce::InputStream> stream)
    {
        juce::WavAudioFormat wav;
        // createReaderFor takes over the stream, and the flag true makes it delete the stream on
        // failure too, so releasing it here leaks nothing. A null stream gives a null reader, and
        // the caller gets an AudioFile not marked readable.
        std::unique_ptr<juce::AudioFormatReader> reader (stream != nullptr ? wav.createReaderFor (stream.release(), true)
                                                                           : nullptr);
        AudioFile audio;

        if (reader == nullptr)
            return audio;

        const auto numChannels = (int) reader->numChannels;
        const auto length = (int) reader->lengthInSamples;
        audio.samples.setSize (numChannels, length);
        reader->read (&audio.samples, 0, length, 0, true, true);
        audio.sampleRate = reader->sampleRate;
        audio.bitsPerSample = (int) reader->bitsPerSample;
        audio.floatingPoint = reader->usesFloatingPointData;
        audio.readable = true;

        // The float buffer holds converted values, so integer files are read a second time to keep
        // their exact samples. JUCE delivers them in the upper bits of an int, so 24-bit sample 1
        // arrives as 256. For floating-point files the integers stay empty.
        if (! audio.floatingPoint)
        {
            // All channels get their final size before the pointers are taken; resizing one later
            // would leave its pointer dangling.
            audio.integers.assign ((size_t) numChannels, std::vector<int> ((size_t) length));
            std::vector<int*> channels;

            for (auto& channel : audio.integers)
                channels.push_back (channel.data());

            reader->read (channels.data(), numChannels, 0, length, false);
        }

        return audio;
    }

    // Returns void so that ASSERT can be used. A failed assertion ends only this function: the
    // test is marked as failed, but the caller carries on.
    void writeWith (const juce::File& file, double sampleRate, int numChannels, int bits,
                    const std::function<bool (juce::AudioFormatWriter&)>& write)
    {
        // An output stream on an existing file starts writing at its end, so an older file has to
        // go first.
        file.deleteFile();
        auto stream = file.createOutputStream();
        ASSERT_NE (stream, nullptr);

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels, bits, {}, 0));
        ASSERT_NE (writer, nullptr);
        // The writer owns the stream only once it has been created. Until then the unique_ptr
        // keeps it and would delete it on failure; without this release both would delete it.
        stream.release();
        ASSERT_TRUE (write (*writer));
    }
}

AudioFile readAudio (const juce::File& file)
{
    return readAudio (file.createInputStream());
}

AudioFile readAudio (const juce::MemoryBlock& data)
{
    // The flag makes the stream keep its own copy of the data.
    return readAudio (std::make_unique<juce::MemoryInputStream> (data, true));
}

void writeAudio (const juce::File& file, const juce::AudioBuffer<float>& samples, double sampleRate)
{
    // JUCE's WAV writer stores 32-bit samples as floating point, so the floats are written
    // unchanged.
    constexpr int floatBits = 32;
    writeWith (file, sampleRate, samples.getNumChannels(), floatBits, [&] (juce::AudioFormatWriter& writer)
               { return writer.writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples()); });
}

void writeIntegerAudio (const juce::File& file, const std::vector<std::vector<int>>& integers, double sampleRate)
{
    constexpr int integerBits = 24;
    std::vector<const int*> channels;

    for (const auto& channel : integers)
        channels.push_back (channel.data());

    // Needs at least one channel, each as long as the first. Samples are expected in the upper 24
    // bits, so step 1 is passed as 256.
    writeWith (file, sampleRate, (int) integers.size(), integerBits, [&] (juce::AudioFormatWriter& writer)
               { return writer.write (channels.data(), (int) integers.front().size()); });
}

void writeHandMadeWav (const juce::File& file, int numChannels, int sampleRate, int bitsPerSample, bool floatingPoint,
                       juce::uint32 announcedDataBytes, const juce::MemoryBlock& data)
{
    constexpr int formatChunkSize = 16;
    // What follows the RIFF size field apart from the samples: 4 bytes "WAVE", 24 for the format
    // chunk and 8 for the data chunk's header. The announced size is independent of the data
    // passed in, so a header can promise more or less than the file holds.
    constexpr int headerBytesAfterRiffSize = 36;
    // Bits are rounded up to whole bytes: two channels of 24 bits take 6 bytes, and 12 bits would
    // take 2 per sample.
    const auto blockAlign = numChannels * ((bitsPerSample + 7) / 8);

    juce::MemoryOutputStream wav;
    wav.write ("RIFF", 4);
    // The sum is formed in 64 bits because adding 36 to a size near the 32-bit maximum would wrap
    // round to a small number; it is capped instead.
    wav.writeInt ((int) juce::jmin ((juce::uint64) 0xfffffff8, (juce::uint64) announcedDataBytes + headerBytesAfterRiffSize));
    wav.write ("WAVEfmt ", 8);
    wav.writeInt (formatChunkSize);
    // In a WAV header, format 3 is floating point and 1 is integer PCM.
    wav.writeShort ((short) (floatingPoint ? 3 : 1));
    wav.writeShort ((short) numChannels);
    wav.writeInt (sampleRate);
    wav.writeInt (sampleRate * blockAlign);
    wav.writeShort ((short) blockAlign);
    wav.writeShort ((short) bitsPerSample);
    wav.write ("data", 4);
    wav.writeInt ((int) announcedDataBytes);
    wav << data;
    ASSERT_TRUE (file.replaceWithData (wav.getData(), wav.getDataSize()));
}

juce::MemoryBlock makeStateBlob (const juce::String& text)
{
    // The layout that JUCE's getXmlFromBinary reads: marker, text length, text, closing zero. The
    // length leaves out the zero, so "abc" gives length 3 in a blob of 12 bytes.
    juce::MemoryOutputStream blob;
    blob.write ("VC2!", 4);
    blob.writeInt ((int) text.getNumBytesAsUTF8());
    blob << text;
    blob.writeByte (0);
    return blob.getMemoryBlock();
}

juce::AudioBuffer<float> drumInput (double sampleRate, int numChannels, double seconds)
{
    juce::AudioBuffer<float> input (numChannels, (int) (seconds * sampleRate));
    fillDrumSignal (input, sampleRate);
    return input;
}

juce::int64 reportedTailSamples (double sampleRate)
{
    constexpr int blockSize = 512;
    // Declared before the instance, so it is destroyed after it.
    PluginLoader loader;

    if (loader.open (PluginLoader::getBuiltBundle()).failed())
        return -1;

    juce::String error;
    auto instance = loader.createInstance (sampleRate, blockSize, error);

    if (instance == nullptr)
        return -1;

    instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);
    // Read while the instance is prepared, because the tail depends on the rate. The result can be
    // -1 here too, for a tail that RenderLength gives no length.
    const auto tail = RenderLength::toSamples (instance->getTailLengthSeconds(), sampleRate);
    instance->releaseResources();
    return tail;
}

juce::AudioBuffer<float> withSilenceAfter (const juce::AudioBuffer<float>& input, juce::int64 numSilentSamples)
{
    juce::AudioBuffer<float> padded (input.getNumChannels(), input.getNumSamples() + (int) numSilentSamples);
    // A new AudioBuffer is not zeroed, so this is what makes the added part silent.
    padded.clear();

    for (int ch = 0; ch < input.getNumChannels(); ++ch)
        padded.copyFrom (ch, 0, input, ch, 0, input.getNumSamples());

    return padded;
}

int countDifferences (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected,
                      juce::String& first)
{
    // Different shapes return -1 rather than a count, so a test that expects 0 fails with a
    // readable reason and the loops below never read past a buffer.
    if (actual.getNumChannels() != expected.getNumChannels() || actual.getNumSamples() != expected.getNumSamples())
    {
        first = "shape " + juce::String (actual.getNumChannels()) + "x" + juce::String (actual.getNumSamples())
              + " instead of " + juce::String (expected.getNumChannels()) + "x" + juce::String (expected.getNumSamples());
        return -1;
    }

    int differences = 0;

    // The count goes up only where the bytes differ, and only the first difference, in channel
    // order, is described.
    for (int ch = 0; ch < expected.getNumChannels(); ++ch)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            if (std::memcmp (actual.getReadPointer (ch) + i, expected.getReadPointer (ch) + i, sizeof (float)) != 0
                && differences++ == 0)
                first = "channel " + juce::String (ch) + ", sample " + juce::String (i) + ": "
                      + juce::String (actual.getSample (ch, i), 9) + " instead of "
                      + juce::String (expected.getSample (ch, i), 9);

    return differences;
}

void RenderFolderTest::SetUp()
{
    // createTempFile only picks an unused name, so the folder still has to be created.
    folder = juce::File::createTempFile ("render");
    ASSERT_TRUE (folder.createDirectory().wasOk());
}

void RenderFolderTest::TearDown()
{
    folder.deleteRecursively();
}

juce::String RenderFolderTest::path (const juce::String& name) const
{
    return folder.getChildFile (name).getFullPathName();
}

juce::StringArray RenderFolderTest::listFolder() const
{
    juce::StringArray names;

    // Hidden entries and folders are listed too, so a leftover temporary file whose name starts
    // with a dot would show up.
    for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
        names.add (entry.getFileName());

    // The order in which a folder is read is not fixed; sorting lets tests compare the list
    // directly.
    names.sort (false);
    return names;
}

} // namespace TMB::test
