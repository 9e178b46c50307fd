/*
 * Checks how the three editor preferences are read from the settings file and applied to the knobs
 * and the desktop scale. A test writes a file text, then either loads it directly or builds an
 * editor, which reads the file as it is created. Preferences are held as ids from one shared
 * numbering: 1 and 2 for the knob mode, 3 to 5 for the sensitivity, 6 to 11 for the GUI size. The
 * defaults are 1, 3 and 8.
 */
#include "EditorTestSupport.h"

#include "SettingsFile.h"

namespace
{
    using namespace TMB;
    using namespace TMB::test;

    using MenuSettings = SettingsFolder;

    TEST_F (MenuSettings, LivesUnderTheUsersApplicationDataFolder)
    {
        EditorFixture f;
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName();
        EXPECT_EQ (f.quilletEditor().menu.getSettingsFilePath(), home + "/.config/Tamberlo/settings.json");
        // Guards the user's own settings, since the tests below create and replace files under
        // this folder.
        EXPECT_TRUE (home.contains ("quillet-editor-tests")) << "the tests must not run in a real home folder";
    }

    TEST_F (MenuSettings, WithoutAFileTheDefaultsApplyAndNothingIsWritten)
    {
        const auto loaded = load();
        EXPECT_EQ (loaded.knobMode, 1);
        EXPECT_EQ (loaded.sensitivity, 3);
        EXPECT_EQ (loaded.guiSize, 8);
        // Loading must leave no trace, not even an empty folder.
        EXPECT_FALSE (folder().exists());
    }

    // The raw text of a settings file and the three ids it should load as.
    struct FileCase
    {
        const char* text;
        int knobMode;
        int sensitivity;
        int guiSize;
    };

    // WithParamInterface adds only the parameter to the fixture; TestWithParam would bring in a
    // second testing::Test base.
    class SettingsFileContents : public MenuSettings, public testing::WithParamInterface<FileCase> {};

    TEST_P (SettingsFileContents, GiveTheirPreferencesOrEachOnesDefault)
    {
        writeSettings (GetParam().text);
        const auto loaded = load();
        EXPECT_EQ (loaded.knobMode, GetParam().knobMode);
        EXPECT_EQ (loaded.sensitivity, GetParam().sensitivity);
        EXPECT_EQ (loaded.guiSize, GetParam().guiSize);
    }

    // A missing or unrecognised value falls back by itself, without touching its neighbours:
    // circular beside the unknown key colour still gives 2, 3, 8. Text that does not parse loses
    // everything: the last case names circular but lacks its closing brace, so it gives 1, 3, 8.
    INSTANTIATE_TEST_SUITE_P (Cases, SettingsFileContents, testing::Values (
        FileCase { "{\r\n  \"knob_mode\": \"linear\",\r\n  \"knob_sensitivity\": \"normal\",\r\n  \"gui_size\": \"m\"\r\n}", 1, 3, 8 },
        FileCase { "{\"knob_mode\": \"circular\", \"knob_sensitivity\": \"low\", \"gui_size\": \"xxl\"}", 2, 5, 11 },
        FileCase { "{\"knob_sensitivity\": \"medium\", \"gui_size\": \"xs\"}", 1, 4, 6 },
        FileCase { "{\"gui_size\": \"s\"}", 1, 3, 7 },
        FileCase { "{\"gui_size\": \"l\"}", 1, 3, 9 },
        FileCase { "{\"gui_size\": \"xl\"}", 1, 3, 10 },
        FileCase { "{\"gui_size\": \"XL\"}", 1, 3, 8 },                   // letter case counts
        FileCase { "{\"gui_size\": \" xl\"}", 1, 3, 8 },                  // and so do blanks
        FileCase { "{\"knob_mode\": 2, \"gui_size\": [\"xl\"]}", 1, 3, 8 }, // other types read as their text
        FileCase { "{\"knob_mode\": \"circular\", \"colour\": \"red\"}", 2, 3, 8 },
        FileCase { "{}", 1, 3, 8 },
        FileCase { "[]", 1, 3, 8 },
        FileCase { "[\"circular\"]", 1, 3, 8 },
        FileCase { "", 1, 3, 8 },
        FileCase { "knob_mode = circular", 1, 3, 8 },
        FileCase { "{\"knob_mode\": \"circular\"", 1, 3, 8 }));

    TEST_F (MenuSettings, AFolderInPlaceOfTheFileGivesTheDefaults)
    {
        // The path then exists but cannot be read as a file.
        ASSERT_TRUE (settingsFile().createDirectory());
        const auto loaded = load();
        EXPECT_EQ (loaded.knobMode, 1);
        EXPECT_EQ (loaded.guiSize, 8);
    }

    TEST_F (MenuSettings, AHostileFileReadsAsTheDefaultsWithoutBeingParsed)
    {
        // Far deeper than any stack would take, and past the size limit.
        writeSettings (juce::String::repeatedString ("[", 100000));
        EXPECT_EQ (load().knobMode, 1);

        // Valid JSON of 25 characters plus 5000 blanks, which would give 2 if it were parsed.
        // Getting 1 shows that the length alone rules it out.
        auto padded = juce::String ("{\"knob_mode\": \"circular\"}") + juce::String::repeatedString (" ", 5000);
        writeSettings (padded);
        EXPECT_EQ (load().knobMode, 1);

        // The object's own brace counts as a level: 17 arrays inside it reach depth 18 and the
        // file is refused, while the 15 arrays further down reach depth 16 and circular is still
        // read.
        writeSettings ("{\"knob_mode\": \"circular\", \"x\": " + juce::String::repeatedString ("[", 17)
                       + juce::String::repeatedString ("]", 17) + "}");
        EXPECT_EQ (load().knobMode, 1);

        writeSettings ("{\"knob_mode\": \"circular\", \"x\": " + juce::String::repeatedString ("[", 15)
                       + juce::String::repeatedString ("]", 15) + "}");
        EXPECT_EQ (load().knobMode, 2);
    }

    TEST_F (MenuSettings, ApplyTheirEffectsToEveryKnobAndTheDesktop)
    {
        writeSettings ("{\"knob_mode\": \"circular\", \"knob_sensitivity\": \"low\", \"gui_size\": \"xl\"}");
        // Built only after the file is written, because the editor takes its preferences from it
        // on creation.
        EditorFixture f;
        auto& editor = f.quilletEditor();

        for (auto* knob : editor.knobs)
        {
            EXPECT_EQ (knob->getSliderStyle(), juce::Slider::Rotary);
            EXPECT_EQ (knob->getMouseDragSensitivity(), 370);
        }

        EXPECT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), 1.5f);

        const auto& settings = editor.menu.getSettings();
        ASSERT_EQ (settings.size(), 3);
        // Checked by position, so the order of the preferences is fixed as well as their names.
        EXPECT_EQ (settings.getName (0).toString(), "knob_mode");
        EXPECT_EQ (settings.getName (1).toString(), "knob_sensitivity");
        EXPECT_EQ (settings.getName (2).toString(), "gui_size");
        EXPECT_EQ (settings.getValueAt (0), juce::var ("circular"));
        EXPECT_EQ (settings.getValueAt (1), juce::var ("low"));
        EXPECT_EQ (settings.getValueAt (2), juce::var ("xl"));
    }

    // The setters change the knobs, the scale and the values in memory only. Choosing the same id
    // through handleMenuResult also writes the file, which is why the folder must still be missing
    // at the end.
    TEST_F (MenuSettings, TheSettersApplyTheirChoiceWithoutWriting)
    {
        EditorFixture f;
        auto& editor = f.quilletEditor();
        auto& menu = editor.menu;

        const struct
        {
            int id;
            // The drag distance that covers a knob's whole range, so a larger number means a less
            // sensitive knob.
            int pixels;
        } sensitivities[] { { 3, 215 }, { 4, 290 }, { 5, 370 } };

        for (const auto& s : sensitivities)
        {
            menu.setKnobSensitivity (s.id);
            EXPECT_EQ (menu.getKnobSensitivity(), s.id);

            for (auto* knob : editor.knobs)
                EXPECT_EQ (knob->getMouseDragSensitivity(), s.pixels);
        }

        const struct
        {
            int id;
            float scale;
            const char* name;
        } sizes[] { { 6, 0.8f, "xs" }, { 7, 0.9f, "s" }, { 8, 1.0f, "m" }, { 9, 1.1f, "l" }, { 10, 1.5f, "xl" }, { 11, 2.0f, "xxl" } };

        for (const auto& s : sizes)
        {
            menu.setGuiSize (s.id);
            EXPECT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), s.scale);
            EXPECT_EQ (menu.getSettings()["gui_size"], juce::var (s.name));
            // The scale belongs to the desktop, so the editor's own bounds stay the same at 0.8
            // and at 2.0.
            EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 800, 429));
        }

        // A knob in the vertical slider style keeps it.
        editor.knobs[0]->setSliderStyle (juce::Slider::LinearVertical);
        // Knob 1 is checked next to knob 0 to show that the mode did change for the rotary ones.
        menu.setKnobMode (2);
        EXPECT_EQ (editor.knobs[0]->getSliderStyle(), juce::Slider::LinearVertical);
        EXPECT_EQ (editor.knobs[1]->getSliderStyle(), juce::Slider::Rotary);
        menu.setKnobMode (1);
        EXPECT_EQ (editor.knobs[1]->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (menu.getSettings()["knob_mode"], juce::var ("linear"));

        EXPECT_FALSE (folder().exists());
    }

    // Depth is the number of brackets open at once, not their total: 40 pairs of [] only ever
    // reach 1. Closing brackets with no opener earn no credit: if ]]]] counted as minus 4, the 17
    // openers after it would end at 13 and pass as shallow.
    TEST (SettingsFileNesting, CountsBracketsOutsideStringsOnly)
    {
        const struct
        {
            juce::String text;
            bool tooDeep;
        } cases[] {
            { "{\"a\": [[1]]}", false },
            { juce::String::repeatedString ("[", 16), false },
            { juce::String::repeatedString ("[", 17), true },
            { juce::String::repeatedString ("[]", 40), false },
            { "[\"" + juce::String::repeatedString ("[", 40) + "\"]", false },
            { "['" + juce::String::repeatedString ("{", 40) + "']", false },
            { "['\"', " + juce::String::repeatedString ("[", 17) + "]", true },   // a double quote inside single quotes
            { "[\"\\\"" + juce::String::repeatedString ("[", 17) + "\"]", false }, // an escaped quote stays inside
            { "]]]]" + juce::String::repeatedString ("[", 17), true },
        };

        // The limit itself is still allowed: 16 open brackets pass and the 17th is too deep.
        for (const auto& c : cases)
            EXPECT_EQ (SettingsFile::nestsDeeperThan (c.text, 16), c.tooDeep) << c.text;
    }
}
