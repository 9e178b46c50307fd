/*
 * Checks the menu's plugin information text by position: prepare gives a processor its rate, block
 * size and channels, the editor's menu builds the text, and linesOf cuts it into lines to compare.
 * The tests read the text both before and after preparation. For the format line, formatLineFor
 * builds its own processor and editor, because JUCE takes the wrapper type from a setting made
 * before the processor is constructed.
 */
#include "EditorTestSupport.h"

namespace
{
    using namespace TMB;
    using namespace TMB::test;

    juce::StringArray linesOf (const juce::String& text)
    {
        return juce::StringArray::fromLines (text);
    }

    TEST (PluginInfo, DescribesThePluginTheSystemTheHostAndTheSettings)
    {
        EditorFixture f;
        prepare (*f.processor, 48000.0, 512);
        const auto text = f.quilletEditor().menu.createPluginInfoText();
        const auto lines = linesOf (text);

        // Stops the test on a wrong count, because the indexes below run up to 10.
        ASSERT_EQ (lines.size(), 11) << text;
        EXPECT_EQ (lines[0], "Plugin: Quillet");
        EXPECT_EQ (lines[1], "Version: 3.0.0 BUILD 332");
        EXPECT_EQ (lines[2], "Format: Undefined");  // no wrapper made this processor
        EXPECT_EQ (lines[3], "");
        // Asks the running machine for the same facts, so the expected line fits whatever computer
        // runs the test.
        EXPECT_EQ (lines[4], "OS: " + juce::SystemStats::getOperatingSystemName() + " ("
                                 + juce::SystemStats::getCpuModel() + " " + juce::SystemStats::getCpuVendor() + ")");
        EXPECT_EQ (lines[5], "");
        EXPECT_EQ (lines[6], "Host: Unknown");
        EXPECT_EQ (lines[7], "");
        EXPECT_EQ (lines[8], "Channel Config: 2-2");
        EXPECT_EQ (lines[9], "Blocksize: 512 Samples");
        EXPECT_EQ (lines[10], "Samplerate: 48000 Hz");
        EXPECT_TRUE (text.endsWith (" Hz"));
        // fromLines also splits at a carriage return followed by a line feed, so the comparisons
        // above would not notice one.
        EXPECT_FALSE (text.containsChar ('\r'));
    }

    TEST (PluginInfo, ShowsZeroesBeforeThePreparationAndTruncatesTheRate)
    {
        EditorFixture f;
        auto lines = linesOf (f.quilletEditor().menu.createPluginInfoText());
        EXPECT_EQ (lines[8], "Channel Config: 0-0");
        EXPECT_EQ (lines[9], "Blocksize: 0 Samples");
        EXPECT_EQ (lines[10], "Samplerate: 0 Hz");

        // The fraction is cut off, not rounded: 44100.9 gives 44100, where rounding would give
        // 44101.
        prepare (*f.processor, 44100.9, 64, juce::AudioChannelSet::mono());
        lines = linesOf (f.quilletEditor().menu.createPluginInfoText());
        EXPECT_EQ (lines[8], "Channel Config: 1-1");
        EXPECT_EQ (lines[9], "Blocksize: 64 Samples");
        EXPECT_EQ (lines[10], "Samplerate: 44100 Hz");
    }

    /** The information box's format line for a processor made by a wrapper of `type`. */
    juce::String formatLineFor (juce::AudioProcessor::WrapperType type)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
        auto processor = makeQuillet();
        // The setting stays until it is changed, so without this reset later processors would
        // report this wrapper too.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

        // Declared after the processor, so it is destroyed first, while the processor it refers to
        // still exists.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
        return linesOf (dynamic_cast<QuilletEditor&> (*editor).menu.createPluginInfoText())[2];
    }

    TEST (PluginInfo, NamesTheWrapperAndNothingForAnUnknownOne)
    {
        EXPECT_EQ (formatLineFor (juce::AudioProcessor::wrapperType_VST3), "Format: VST3");

        // A wrapper type outside JUCE's list reads as an empty text; 15 lies
        // within the values the enumeration can hold.
        EXPECT_EQ (formatLineFor (static_cast<juce::AudioProcessor::WrapperType> (15)), "Format: ");
    }
}
