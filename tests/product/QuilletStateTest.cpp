/*
 * Checks the saved state in both directions: what getStateInformation writes and which blobs
 * setStateInformation accepts. A blob is four magic bytes, a little-endian length, one line of XML
 * and a zero byte. The helpers save a blob, cut the text out of one, or build one around chosen
 * XML; the tests compare the text, or restore a blob and read the parameters back. A wrong header,
 * a zero or negative length, broken XML or another root name leaves everything as it was, while a
 * length that is merely too large is accepted.
 */
#include "ProcessorHarness.h"
#include "QuilletParameterId.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using namespace TMB;

// Four bytes of magic and four of length come before the text.
constexpr int headerSize = 8;

juce::MemoryBlock saveState (juce::AudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

// Takes the text between the header and the closing zero, so a blob of 86 bytes yields 77. The
// blob must have at least 9 bytes, or the count turns negative.
juce::String textOf (const juce::MemoryBlock& blob)
{
    return juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + headerSize,
                                   (int) blob.getSize() - headerSize - 1);
}

/** A blob in the saved form around any XML text. */
juce::MemoryBlock blobWithText (const juce::String& xml)
{
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    // The length counts UTF-8 bytes rather than characters and leaves out the closing zero.
    // writeInt stores it in little-endian order on every platform.
    out.writeInt ((int) xml.getNumBytesAsUTF8());
    out.write (xml.toRawUTF8(), xml.getNumBytesAsUTF8());
    out.writeByte (0);
    return out.getMemoryBlock();
}

// The space at the end belongs to the saved form, and the comparisons of whole texts depend on it.
const juce::String declaration = R"(<?xml version="1.0" encoding="UTF-8"?> )";

// Children are inserted as they are, without escaping, so they must already be well-formed XML.
juce::String stateText (const juce::String& rootTag, const juce::String& children)
{
    return declaration + "<" + rootTag + ">" + children + "</" + rootTag + ">";
}

TEST (State, TheBlobIsMagicLengthOneLineOfXmlAndAZero)
{
    const auto processor = test::makeQuillet();
    const auto blob = saveState (*processor);
    const auto* bytes = static_cast<const juce::uint8*> (blob.getData());

    ASSERT_GT (blob.getSize(), 9u);
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
    // The 9 bytes not counted are the magic, the length field itself and the closing zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    const auto text = textOf (blob);
    EXPECT_TRUE (text.startsWith (declaration + "<OK>")) << text;
    EXPECT_TRUE (text.endsWith ("</OK>")) << text;
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
}

TEST (State, AFreshProcessorSavesItsParametersInIdOrder)
{
    const auto processor = test::makeQuillet();
    const auto text = textOf (saveState (*processor));

    // Children are sorted by ID, not by parameter index, so Power, index 0, comes seventh. Values
    // are plain: Filter is saved as 3.0, not as the normalised 1.
    const auto expected = stateText ("OK",
        R"(<PARAM id="Attack" value="0.0"/><PARAM id="AttackMute" value="0.0"/>)"
        R"(<PARAM id="DryMute" value="0.0"/><PARAM id="Filter" value="3.0"/>)"
        R"(<PARAM id="FilterByp" value="0.0"/><PARAM id="Mix" value="0.0"/>)"
        R"(<PARAM id="Power" value="1.0"/><PARAM id="Sustain" value="0.0"/>)"
        R"(<PARAM id="SustainMute" value="0.0"/><PARAM id="Tune" value="0.0"/>)");

    EXPECT_EQ (text, expected);
}

TEST (State, ASavedStateRestoresEveryParameter)
{
    const auto source = test::makeQuillet();
    // Listed in index order, and each value differs from its parameter's default, so a parameter
    // that was not restored cannot pass unnoticed.
    const float normalised[] { 0.0f, 0.25f, 1.0f / 3.0f, 1.0f, 0.75f, 1.0f, 0.5f, 1.0f, 0.125f, 1.0f };
    for (int i = 0; i < numQuilletParameters; ++i)
        test::setNormalised (*source, i, normalised[i]);

    const auto blob = saveState (*source);
    const auto target = test::makeQuillet();
    target->setStateInformation (blob.getData(), (int) blob.getSize());

    for (int i = 0; i < numQuilletParameters; ++i)
        EXPECT_EQ (test::plainValue (*target, i), test::plainValue (*source, i)) << target->parameterIds[i];

    // Equal bytes show that a save, a restore and another save lose nothing, the order of the
    // children included.
    EXPECT_EQ (saveState (*target), blob);
    EXPECT_EQ (target->getCurrentProgram(), 0);
    EXPECT_TRUE (target->ignoreNextProgramChange.load()) << "restoring state applies no program";
}

TEST (State, TheRootNameIsComparedWithoutCase)
{
    const auto processor = test::makeQuillet();
    const auto blob = blobWithText (stateText ("ok", R"(<PARAM id="Mix" value="0.5"/>)"));
    processor->setStateInformation (blob.getData(), (int) blob.getSize());

    EXPECT_EQ (test::plainValue (*processor, Mix), 0.5f);
    // The restored tree replaces the old one, root name included, so the next save writes the name
    // in lower case.
    EXPECT_TRUE (textOf (saveState (*processor)).startsWith (declaration + "<ok>"));
    EXPECT_TRUE (textOf (saveState (*processor)).endsWith ("</ok>"));
}

TEST (State, MissingChildrenAndValuesAndExtraElements)
{
    const auto processor = test::makeQuillet();
    test::setNormalised (*processor, Mix, 0.25f);
    test::setNormalised (*processor, Attack, 0.25f);

    const auto withoutMix = blobWithText (stateText ("OK", R"(<PARAM id="Tune" value="0.5"/><EXTRA note="kept"/>)"));
    processor->setStateInformation (withoutMix.getData(), (int) withoutMix.getSize());

    EXPECT_EQ (test::plainValue (*processor, Mix), 0.25f) << "a parameter no child names keeps its value";
    EXPECT_EQ (test::plainValue (*processor, Tune), 0.5f);
    EXPECT_TRUE (textOf (saveState (*processor)).contains (R"(<EXTRA note="kept"/>)"));

    // Here the child exists and only its value is missing, so Mix drops from the 0.25 it kept
    // above to its default, 0.
    const auto mixWithoutValue = blobWithText (stateText ("OK", R"(<PARAM id="Mix"/>)"));
    processor->setStateInformation (mixWithoutValue.getData(), (int) mixWithoutValue.getSize());
    EXPECT_EQ (test::plainValue (*processor, Mix), 0.0f) << "a child without a value sets the default";
}

TEST (State, ChildrenAddedForUnnamedParametersAreWrittenAsTheParameterStateWritesThem)
{
    // The parameter state appends a child for each parameter that a restored
    // tree does not name, in the order of their IDs, and writes every
    // parameter's value into its child; a kept value stands there too.
    const auto children = juce::String (R"(<PARAM id="Tune" value="0.5"/><PARAM id="Mix" value="0.75"/>)");
    const auto blob = blobWithText (stateText ("OK", children));

    const auto processor = test::makeQuillet();
    test::setNormalised (*processor, Attack, 0.25f);
    processor->setStateInformation (blob.getData(), (int) blob.getSize());

    // The two restored children stay in front in their given order and the eight added ones
    // follow. The result therefore differs in order from a fresh save, and Attack shows the 0.25
    // set before the restore.
    EXPECT_EQ (textOf (saveState (*processor)), stateText ("OK", children +
        R"(<PARAM id="Attack" value="0.25"/><PARAM id="AttackMute" value="0.0"/>)"
        R"(<PARAM id="DryMute" value="0.0"/><PARAM id="Filter" value="3.0"/>)"
        R"(<PARAM id="FilterByp" value="0.0"/><PARAM id="Power" value="1.0"/>)"
        R"(<PARAM id="Sustain" value="0.0"/><PARAM id="SustainMute" value="0.0"/>)"));
}

TEST (State, ForeignOrDamagedBlobsAreIgnored)
{
    const auto good = blobWithText (stateText ("OK", R"(<PARAM id="Mix" value="0.5"/>)"));
    const auto* goodBytes = static_cast<const char*> (good.getData());

    // Copies the good blob and changes only the length field, bytes 4 to 7. The magic and the text
    // stay valid, so a refusal can come only from the length.
    auto withLength = [&] (juce::uint32 length)
    {
        juce::MemoryBlock blob (good);
        juce::ByteOrder::littleEndianInt (&length);
        std::memcpy (static_cast<char*> (blob.getData()) + 4, &length, 4);
        return blob;
    };

    auto reversedMagic = good;
    std::memcpy (reversedMagic.getData(), "!2CV", 4);

    // Each entry fails for a different reason. Eight bytes are a header with no text; 0x80000000
    // is negative when read as a signed integer; cutting 12 bytes removes the zero, the closing
    // tag and the end of the Mix child, so the XML no longer parses. "OKAY" begins with the right
    // name, so comparing only a prefix would let it through.
    const std::pair<const char*, juce::MemoryBlock> blobs[] {
        { "eight bytes", juce::MemoryBlock (goodBytes, 8) },
        { "empty", juce::MemoryBlock() },
        { "reversed magic", reversedMagic },
        { "length zero", withLength (0) },
        { "negative length", withLength (0x80000000u) },
        { "truncated text", juce::MemoryBlock (goodBytes, good.getSize() - 12) },
        { "empty text", blobWithText ({}) },
        { "not XML", blobWithText ("Mix=0.5") },
        { "other root", blobWithText (stateText ("Preset", R"(<PARAM id="Mix" value="0.5"/>)")) },
        { "root name prefix", blobWithText (stateText ("OKAY", R"(<PARAM id="Mix" value="0.5"/>)")) },
        { "raw XML without header", juce::MemoryBlock (stateText ("OK", R"(<PARAM id="Mix" value="0.5"/>)").toRawUTF8(), 60) },
    };

    for (const auto& [what, blob] : blobs)
    {
        // A fresh processor for each blob keeps the effect of one from reaching the next.
        const auto processor = test::makeQuillet();
        // 0.25 is neither the default, 0, nor the 0.5 in the blobs, so both a reset and an
        // unwanted restore would show.
        test::setNormalised (*processor, Mix, 0.25f);
        const auto before = saveState (*processor);

        processor->setStateInformation (blob.getData(), (int) blob.getSize());

        EXPECT_EQ (test::plainValue (*processor, Mix), 0.25f) << what;
        // Comparing the saved bytes extends the check to the other parameters and the root name.
        EXPECT_EQ (saveState (*processor), before) << what;
    }
}

TEST (State, ALengthLargerThanTheDataUsesTheBytesThatExist)
{
    auto blob = blobWithText (stateText ("OK", R"(<PARAM id="Mix" value="0.5"/>)"));
    const juce::uint32 tooLong = 100000;
    // The text itself is complete and only the stated length is wrong. Reading has to stop at the
    // end of the data, after which the XML parses as usual.
    std::memcpy (static_cast<char*> (blob.getData()) + 4, &tooLong, 4);

    const auto processor = test::makeQuillet();
    processor->setStateInformation (blob.getData(), (int) blob.getSize());

    EXPECT_EQ (test::plainValue (*processor, Mix), 0.5f);
}

TEST (State, ANullBlobIsIgnored)
{
    const auto processor = test::makeQuillet();
    // The stated size of 64 must not lead to a read when there is no data. Power keeping its
    // default of 1 shows that nothing was applied.
    processor->setStateInformation (nullptr, 64);

    EXPECT_EQ (test::plainValue (*processor, Power), 1.0f);
}

TEST (State, RestoredValuesReachTheSignalProcessorWithTheNextBlock)
{
    const auto source = test::makeQuillet();
    test::setNormalised (*source, Attack, 0.6f);
    const auto blob = saveState (*source);

    const auto processor = test::makeQuillet();
    processor->setStateInformation (blob.getData(), (int) blob.getSize());
    // The restore comes before the first preparation, so the values must survive it and still be
    // sent with the first block.
    test::prepare (*processor, 48000.0, 64);

    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);

    // The comparison is exact, so 0.6f must come back as the same float after being written as
    // text.
    EXPECT_EQ (processor->lastSentValues[Attack], 0.6f);
}

} // namespace
