/*
 * Feeds damaged state blobs to a Quillet processor and checks which parameter values result. Each
 * blob is built from XML text by blobOf, so the header is sound and only the text is at fault. A
 * parameter is first moved to a known value; whether it keeps that value tells whether the blob
 * was ignored or restored. Readable but odd values must also survive being saved and restored
 * again.
 */
#include "ProcessorHarness.h"
#include "QuilletParameterId.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using namespace TMB;

/** A state blob around `text`: the magic, the text's length, the text and a zero byte. */
juce::MemoryBlock blobOf (const juce::MemoryBlock& text)
{
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    // The length is written in little-endian order and counts the text alone, not the header or
    // the zero byte after it.
    out.writeInt ((int) text.getSize());
    out.write (text.getData(), text.getSize());
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::MemoryBlock blobOf (const char* text)
{
    // The text is measured up to its first zero byte, so this overload cannot carry text with a
    // zero inside; the other one can.
    return blobOf (juce::MemoryBlock (text, std::strlen (text)));
}

struct DamagedCase
{
    const char* name;
    const char* text;
    QuilletParameterId parameter;
    float expected;
};

// Differs from every Mix value written in the blobs, so a parameter still holding it shows that
// nothing was restored.
constexpr float untouched = 0.25f;

// Power starts "Off" below; its default is "On".
const DamagedCase damagedCases[] {
    { "a value that is not a number gives the default",
      R"(<?xml version="1.0"?> <OK><PARAM id="Power" value="nan"/></OK>)", Power, 1.0f },
    { "so does a negative one",
      R"(<?xml version="1.0"?> <OK><PARAM id="Power" value="-nan"/></OK>)", Power, 1.0f },
    { "of repeated values the first counts",
      R"(<?xml version="1.0"?> <OK><PARAM id="Mix" value="0.5" value="1"/></OK>)", Mix, 0.5f },
    { "of repeated ids the first counts",
      R"(<?xml version="1.0"?> <OK><PARAM id="Mix" id="Tune" value="0.75"/></OK>)", Mix, 0.75f },
};

/**
    Damaged values in a restored state: the parameter ends within its range,
    at the value the processor reads, and saving and restoring again keeps it.
*/
TEST (DamagedState, ValuesAreReadOnceAndSavedAsRead)
{
    for (const auto& c : damagedCases)
    {
        SCOPED_TRACE (c.name);

        const auto processor = test::makeQuillet();
        // Moved away from its default of 1, so that a result of 1 can only come from the restore
        // and not from a value that was skipped.
        test::setNormalised (*processor, Power, 0.0f);
        test::setNormalised (*processor, Mix, untouched);

        const auto blob = blobOf (c.text);
        processor->setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_EQ (test::plainValue (*processor, c.parameter), c.expected);

        juce::MemoryBlock saved;
        processor->getStateInformation (saved);

        // A new processor, without the two values set above, so that a match must come from the
        // saved blob.
        const auto again = test::makeQuillet();
        again->setStateInformation (saved.getData(), (int) saved.getSize());

        // All parameters are compared, and exactly: the saved state must hold the values the
        // processor really uses, not the damaged text it was given.
        for (int i = 0; i < numQuilletParameters; ++i)
            EXPECT_EQ (test::plainValue (*again, i), test::plainValue (*processor, i)) << processor->parameterIds[i];
    }
}

/** Text that is not UTF-8 is never read: the blob is ignored, wherever the broken character sits. */
TEST (DamagedState, TextThatIsNotUtf8IsIgnored)
{
    // Pure ASCII, so a character index is also a byte offset. The cuts below rely on that.
    const juce::String valid (R"(<?xml version="1.0"?> <OK><PARAM id="Mix" value="1"/></OK>)");

    // The broken bytes go before the first character, inside the tag name PARAM (after "PAR"), and
    // before the final ">". The last place matters because by then the Mix element has been
    // complete for a while.
    for (const auto position : { 0, 30, valid.length() - 1 })
    {
        for (const auto broken : { "\xeb", "\xeb\xeb\xeb", "\xc3(", "\xff", "\xf8\x88\x80\x80\x80" })
        {
            SCOPED_TRACE (testing::Message() << "at " << position << ": " << juce::String::toHexString (broken, (int) std::strlen (broken)));

            juce::MemoryBlock text (valid.toRawUTF8(), (size_t) position);
            // The bytes are inserted, not written over others, so removing them would give the
            // valid text again.
            text.append (broken, std::strlen (broken));
            text.append (valid.toRawUTF8() + position, (size_t) (valid.length() - position));

            const auto processor = test::makeQuillet();
            test::setNormalised (*processor, Mix, untouched);

            const auto blob = blobOf (text);
            processor->setStateInformation (blob.getData(), (int) blob.getSize());
            // The text sets Mix to 1, so 0.25 means that not even the undamaged part was used.
            EXPECT_EQ (test::plainValue (*processor, Mix), untouched);
        }
    }
}

/** `levels` elements nested inside the root, each level written as `open` ... `close`, beside a Mix of 1. */
juce::MemoryBlock nestedBlob (int levels, const juce::String& open, const juce::String& close)
{
    // The Mix element comes before the nested ones, so a reader that applied what it had
    // understood before giving up would be caught setting it.
    juce::String text (R"(<?xml version="1.0"?> <OK><PARAM id="Mix" value="1"/>)");
    text << juce::String::repeatedString (open, levels) << juce::String::repeatedString (close, levels) << "</OK>";
    return blobOf (text.toRawUTF8());
}

/** Markup that no state of ours has and JUCE cannot read through (deep nesting, a stray instruction) is ignored before JUCE parses it. */
TEST (DamagedState, MarkupThatJuceCannotReadIsIgnored)
{
    // The levels do not include the root element, so 255 of them make a depth of 256. The last
    // field tells whether Mix must reach 1 or stay as it was.
    struct Case { const char* name; int levels; const char* open; const char* close; bool restored; };

    // The rows with closing tags in comments, values or CDATA nest 300 deep. A count that took
    // those tags for real ones would see the depth fall at each level and let the text through.
    // The 300 self-closed elements stand side by side and never go deeper than one level below the
    // root.
    const Case cases[] {
        { "256 levels in all",             255,    "<a>",                          "</a>", true },
        { "257 levels",                    256,    "<a>",                          "</a>", false },
        { "a hundred thousand levels",     100000, "<a>",                          "</a>", false },
        { "closing tags in comments",      300,    "<a><!-- </a></a> -->",         "</a>", false },
        { "closing tags in values",        300,    R"(<a b="/>" c='</a>'>)",       "</a>", false },
        { "closing tags in CDATA",         300,    "<a><![CDATA[</a></a>]]>",      "</a>", false },
        { "self-closed elements count not", 300,   "<a/>",                         "",     true },
        { "an instruction inside an element", 1,   "<a><?x?>text",                 "</a>", false },
        { "an instruction inside a tag",   1,      "<a/<?x?>>",                    "",     false },
        { "an instruction in a value",     1,      R"(<a b=x"<?x?>">text)",        "</a>", false },
        { "a broken reference",            1,      "<a>&#x3d=",                    "</a>", false },
        { "a reference without an end",    1,      "<a>&amp",                      "</a>", false },
        { "well-formed references",        1,      R"(<a b="&amp;&#48;&#x30;">&lt;)", "</a>", true },
        { "a bare '&' in a comment",       1,      "<a><!-- a & b -->",            "</a>", true },
        { "a bare '&' in CDATA",           1,      "<a><![CDATA[a & b]]>",         "</a>", true },
        { "a bare '&' in a value",         1,      R"(<a b="a & b">)",             "</a>", false },
        { "a bare '&' in text",            1,      "<a>a & b",                     "</a>", false },
        { "a bare '&' in a closing tag",   1,      "<a>",                          "</a &>", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        const auto processor = test::makeQuillet();
        test::setNormalised (*processor, Mix, untouched);

        const auto blob = nestedBlob (c.levels, c.open, c.close);
        processor->setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_EQ (test::plainValue (*processor, Mix), c.restored ? 1.0f : untouched);
    }
}

} // namespace
