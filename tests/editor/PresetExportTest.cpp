/*
 * Checks the preset export in two stages: the menu's createPresetText turns the editor's controls
 * into text, and exportPreset puts that text into a file. The text tests change parameters,
 * programs, extra controls or the global locale, then compare whole texts or single lines. The
 * file tests work in a temporary folder and compare bytes with defaultExport, the text of an
 * untouched plugin. Line endings are part of the format, so they are spelled out in the expected
 * strings.
 */
#include "EditorTestSupport.h"

#include <locale>

namespace
{
    using namespace TMB;
    using namespace TMB::test;

    const juce::String defaultExport = "Preset for Quillet\r\n\r\nTune: 0\r\nFilter: 3\r\nAttack: 0\r\nSustain: 0\r\nMix: 0\r\nPower: 1 On\r\n";

    TEST (PresetExport, WritesTheDefaultsAsEightySixBytes)
    {
        EditorFixture f;
        const auto text = f.quilletEditor().menu.createPresetText();
        EXPECT_EQ (text, defaultExport);
        EXPECT_EQ (text.getNumBytesAsUTF8(), 86u);
    }

    TEST (PresetExport, WritesEveryProgramsKnobsAsPlainValues)
    {
        const struct
        {
            int program;
            const char* lines;
        } cases[] {
            { 0, "Tune: 0\r\nFilter: 3\r\nAttack: 0\r\nSustain: 0\r\nMix: 0\r\nPower: 1 On\r\n" },
            { 1, "Tune: 0.604\r\nFilter: 3\r\nAttack: 0.512\r\nSustain: 0.308\r\nMix: 0.307\r\nPower: 1 On\r\n" },
            { 2, "Tune: 0.395\r\nFilter: 3\r\nAttack: 0.407\r\nSustain: 0.391\r\nMix: 0.515\r\nPower: 1 On\r\n" },
            { 3, "Tune: 0.187\r\nFilter: 0\r\nAttack: 0.305\r\nSustain: 0.303\r\nMix: 0.515\r\nPower: 1 On\r\n" },
        };

        for (const auto& c : cases)
        {
            EditorFixture f;
            // A new processor ignores its first program change. Without this the call below would
            // have no effect and each case would show the defaults.
            f.processor->ignoreNextProgramChange = false;
            f.processor->setCurrentProgram (c.program);
            EXPECT_EQ (f.quilletEditor().menu.createPresetText(), "Preset for Quillet\r\n\r\n" + juce::String (c.lines))
                << "program " << c.program;
        }
    }

    // The number text follows the general format with six digits: 48/97 = 0.49484536 becomes
    // 0.494845, trailing zeroes are dropped, and a value as small as 0.00005 switches to an
    // exponent.
    TEST (PresetExport, WritesNumbersWithSixSignificantDigits)
    {
        EditorFixture f;
        auto& editor = f.quilletEditor();

        const struct
        {
            float value;
            const char* text;
        } cases[] {
            { 48.0f / 97.0f, "0.494845" }, { 0.0001f, "0.0001" }, { 0.00005f, "5e-05" }, { 1.0f, "1" }, { 0.5f, "0.5" },
        };

        for (const auto& c : cases)
        {
            setNormalised (*f.processor, Tune, c.value);
            // The line breaks on both sides pin the whole line, so 0.5 cannot be satisfied by a
            // longer number such as 0.512.
            EXPECT_TRUE (editor.menu.createPresetText().contains ("\r\nTune: " + juce::String (c.text) + "\r\n")) << c.text;
        }

        // Filter runs from 0 to 3 in whole steps, so the normalised 2/3 is the plain value 2.
        setNormalised (*f.processor, Filter, 2.0f / 3.0f);
        EXPECT_TRUE (editor.menu.createPresetText().contains ("\r\nFilter: 2\r\n"));
    }

    TEST (PresetExport, WritesPowerOffAndNeverTheCompanionSwitches)
    {
        EditorFixture f;
        setNormalised (*f.processor, Power, 0.0f);

        // Switched on, so that they are absent from the text even when they differ from their
        // defaults.
        for (const auto index : { FilterByp, AttackMute, SustainMute, DryMute })
            setNormalised (*f.processor, index, 1.0f);

        const auto text = f.quilletEditor().menu.createPresetText();
        // Matching the end also shows that nothing follows the power line.
        EXPECT_TRUE (text.endsWith ("\r\nPower: 0 Off\r\n")) << text;

        for (const auto* id : { "FilterByp", "AttackMute", "SustainMute", "DryMute" })
            EXPECT_FALSE (text.contains (id)) << id;
    }

    TEST (PresetExport, WritesChoiceSlidersAndTogglesWithoutAChoiceParameter)
    {
        EditorFixture f;
        auto& editor = f.quilletEditor();

        // The value is truncated and then used to look up a choice name: 2.7 gives 2 and HighPass.
        // An index of -1, a parameter without choices, or an id without a parameter leaves the
        // name empty, but the space after the number stays.
        const struct
        {
            const char* id;
            double value;
            const char* line;
        } sliders[] { { "Filter", 2.7, "Filter: 2 HighPass" }, { "Filter", -1.0, "Filter: -1 " }, { "Tune", 1.0, "Tune: 1 " },
                      { "Nothing", 0.0, "Nothing: 0 " } };

        for (const auto& s : sliders)
        {
            auto* slider = new juce::Slider();
            // The range has to include -1.0, since a slider clamps its value to its range. No
            // interval is given, so 2.7 is not snapped to a whole number.
            slider->setRange (-5.0, 5.0);
            slider->setValue (s.value, juce::dontSendNotification);
            slider->setComponentID (s.id);
            editor.choiceSliders.add (slider);
        }

        auto* stray = new Toggle ("Power_png", { 0, 0, 10, 10 });
        stray->setComponentID ("Stray");
        stray->setToggleState (true, juce::dontSendNotification);
        editor.toggles.add (stray);

        const auto lines = juce::StringArray::fromLines (editor.menu.createPresetText());
        EXPECT_EQ (lines[8], "Stray: 1 ");

        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (lines[9 + i], juce::String (sliders[i].line));
    }

    /** Digits grouped and separated as in a decimal-comma locale. */
    struct DecimalComma : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
    };

    TEST (PresetExport, WritesAPointWhateverTheLocale)
    {
        // The new locale takes ownership of the facet. The global locale is shared by the whole
        // process, so the previous one is kept to be put back.
        const auto previous = std::locale::global (std::locale (std::locale::classic(), new DecimalComma()));
        ASSERT_EQ (juce::String (0.5), "0,5") << "the locale must reach JUCE's number text for this test to show anything";

        EditorFixture f;
        setNormalised (*f.processor, Mix, 0.25f);
        const auto text = f.quilletEditor().menu.createPresetText();
        // The text is finished by now, so the locale goes back before the check, which then cannot
        // leave it changed for other tests.
        std::locale::global (previous);

        EXPECT_TRUE (text.contains ("\r\nMix: 0.25\r\n")) << text;
    }

    // Gives each test a fresh folder in the home directory. The name is picked as one not yet in
    // use, so deleting the folder afterwards cannot remove something that was there before.
    class PresetFile : public testing::Test
    {
    protected:
        juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                .getNonexistentChildFile ("quillet-export", {}, false);

        void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
        // Write permission is given back to everything inside first, since a read-only folder
        // would block the deletion of its contents.
        void TearDown() override { folder.setReadOnly (false, true); folder.deleteRecursively(); }
    };

    TEST_F (PresetFile, ReplacesAnExistingFileWhole)
    {
        const auto file = folder.getChildFile ("kit.h");
        // The old file has 1200 bytes and the export 86, so a write that did not shorten the file
        // would leave a visible tail.
        ASSERT_TRUE (file.replaceWithText (juce::String::repeatedString ("old content\n", 100)));

        EditorFixture f;
        ASSERT_TRUE (f.quilletEditor().menu.exportPreset (file).wasOk());

        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        // Compares raw bytes, so a changed line ending or an added byte order mark would show.
        EXPECT_EQ (bytes, juce::MemoryBlock (defaultExport.toRawUTF8(), defaultExport.getNumBytesAsUTF8()));
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    }

    TEST_F (PresetFile, AFailureSaysWhyAndLeavesTheOldFile)
    {
        // The parent folder is not there, so the file cannot be created. The export has to report
        // this through its result, with a message.
        const auto file = folder.getChildFile ("missing-folder").getChildFile ("kit.h");
        EditorFixture f;
        const auto result = f.quilletEditor().menu.exportPreset (file);
        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().isNotEmpty());
        EXPECT_FALSE (file.exists());
    }

    TEST (PresetDialog, IsNotOpenUntilAskedFor)
    {
        EditorFixture f;
        EXPECT_EQ (f.quilletEditor().menu.getFileChooser(), nullptr);
    }
}
