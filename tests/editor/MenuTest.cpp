/*
 * Checks the settings menu: its entries, its ticks and what choosing an entry does. A test passes
 * an id to handleMenuResult as if the user had picked it, then looks at the knobs, the desktop
 * scale, the settings file or a newly created popup. Ids 1 to 11 are preferences, which apply
 * themselves and rewrite the file; 12 to 16 are actions. Popups are reduced to plain entries so
 * that a whole menu can be compared at once.
 */
#include "EditorTestSupport.h"

namespace
{
    using namespace TMB;
    using namespace TMB::test;

    // The parts of a popup item that the tests compare. Submenu headings and separators carry id
    // 0, since they cannot be chosen.
    struct Entry
    {
        int id;
        juce::String text;
        bool ticked;
        bool separator;
        bool hasSubMenu;

        bool operator== (const Entry& other) const
        {
            return id == other.id && text == other.text && ticked == other.ticked
                && separator == other.separator && hasSubMenu == other.hasSubMenu;
        }
    };

    // GoogleTest uses this to print entries when a comparison fails. It finds the operator by
    // argument-dependent lookup, so it has to stay in the namespace of Entry.
    std::ostream& operator<< (std::ostream& out, const Entry& e)
    {
        return out << "{" << e.id << " \"" << e.text << "\" ticked " << e.ticked << " separator " << e.separator
                   << " submenu " << e.hasSubMenu << "}";
    }

    // Lists one level only: the iterator does not descend into submenus unless asked to, so these
    // are fetched with subMenu and listed separately.
    std::vector<Entry> entriesOf (const juce::PopupMenu& menu)
    {
        std::vector<Entry> entries;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            // Entry has no field for this, so a disabled item is reported here, for whichever menu
            // is being listed.
            EXPECT_TRUE (item.isEnabled) << item.text;
            entries.push_back ({ item.itemID, item.text, item.isTicked, item.isSeparator, item.subMenu != nullptr });
        }

        return entries;
    }

    // The result belongs to an item of the given menu and lives no longer than that menu, so
    // callers keep the top menu in a local variable while they use it.
    const juce::PopupMenu& subMenu (const juce::PopupMenu& menu, const juce::String& text)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == text && it.getItem().subMenu != nullptr)
                return *it.getItem().subMenu;

        // An exception fails the test at once; there is no menu a reference could stand for.
        throw std::runtime_error ("no submenu " + text.toStdString());
    }

    class SettingsMenu : public SettingsFolder
    {
    protected:
        EditorFixture f;
        // Refers into the editor owned by f, so f has to be declared first. A test that replaced
        // f's editor would leave this reference dangling, which is why the reopening test below
        // works on a second fixture.
        Menu& menu = f.quilletEditor().menu;
    };

    TEST_F (SettingsMenu, ReadsFromTheSubmenusToTheActions)
    {
        const auto top = menu.createPopupMenu();

        EXPECT_EQ (entriesOf (top), (std::vector<Entry> {
            { 0, "Knob Mode", false, false, true },
            { 0, "Knob Sensitivity", false, false, true },
            { 0, "GUI Size", false, false, true },
            { 0, "", false, true, false },
            { 12, "Check for Updates...", false, false, false },
            { 13, "Open Manual...", false, false, false },
            { 14, "About...", false, false, false },
            { 0, "", false, true, false },
            { 15, "Plugin/DAW Info...", false, false, false },
            { 16, "Save Preset...", false, false, false },
        }));

        // Without a settings file the defaults are ticked.
        EXPECT_EQ (entriesOf (subMenu (top, "Knob Mode")), (std::vector<Entry> {
            { 1, "Linear", true, false, false }, { 2, "Circular", false, false, false } }));
        EXPECT_EQ (entriesOf (subMenu (top, "Knob Sensitivity")), (std::vector<Entry> {
            { 3, "Normal", true, false, false }, { 4, "Medium", false, false, false }, { 5, "Low", false, false, false } }));
        EXPECT_EQ (entriesOf (subMenu (top, "GUI Size")), (std::vector<Entry> {
            { 6, "XS (80%)", false, false, false }, { 7, "S (90%)", false, false, false },
            { 8, "M (100%)", true, false, false }, { 9, "L (110%)", false, false, false },
            { 10, "XL (150%)", false, false, false }, { 11, "XXL (200%)", false, false, false } }));
    }

    TEST_F (SettingsMenu, TicksTheCurrentChoices)
    {
        menu.handleMenuResult (2);
        menu.handleMenuResult (5);
        menu.handleMenuResult (9);
        // Created after the choices, because the ticks are set while the popup is being built.
        const auto top = menu.createPopupMenu();

        const auto tickedIn = [&] (const char* text)
        {
            std::vector<int> ticked;

            for (const auto& e : entriesOf (subMenu (top, text)))
                if (e.ticked)
                    ticked.push_back (e.id);

            return ticked;
        };

        EXPECT_EQ (tickedIn ("Knob Mode"), std::vector<int> { 2 });
        EXPECT_EQ (tickedIn ("Knob Sensitivity"), std::vector<int> { 5 });
        EXPECT_EQ (tickedIn ("GUI Size"), std::vector<int> { 9 });
    }

    TEST_F (SettingsMenu, EachPreferenceChoiceAppliesItselfAndRewritesTheFile)
    {
        auto& editor = f.quilletEditor();

        // The rows run in order on one editor, and each names all three effects, so a choice must
        // also leave the other two alone. After id 2 the style goes back with id 1, after 4 and 5
        // the sensitivity goes back with 3, and the sizes end at 8. Moving a row changes what the
        // following ones should expect.
        const struct
        {
            int id;
            juce::Slider::SliderStyle style;
            int sensitivity;
            float scale;
        } cases[] {
            { 2, juce::Slider::Rotary, 215, 1.0f },
            { 1, juce::Slider::RotaryHorizontalVerticalDrag, 215, 1.0f },
            { 4, juce::Slider::RotaryHorizontalVerticalDrag, 290, 1.0f },
            { 5, juce::Slider::RotaryHorizontalVerticalDrag, 370, 1.0f },
            { 3, juce::Slider::RotaryHorizontalVerticalDrag, 215, 1.0f },
            { 6, juce::Slider::RotaryHorizontalVerticalDrag, 215, 0.8f },
            { 7, juce::Slider::RotaryHorizontalVerticalDrag, 215, 0.9f },
            { 9, juce::Slider::RotaryHorizontalVerticalDrag, 215, 1.1f },
            { 10, juce::Slider::RotaryHorizontalVerticalDrag, 215, 1.5f },
            { 11, juce::Slider::RotaryHorizontalVerticalDrag, 215, 2.0f },
            { 8, juce::Slider::RotaryHorizontalVerticalDrag, 215, 1.0f },
        };

        for (const auto& c : cases)
        {
            // Removed before each choice, so that a file found afterwards can only come from this
            // one.
            settingsFile().deleteFile();
            menu.handleMenuResult (c.id);

            for (auto* knob : editor.knobs)
            {
                EXPECT_EQ (knob->getSliderStyle(), c.style) << c.id;
                EXPECT_EQ (knob->getMouseDragSensitivity(), c.sensitivity) << c.id;
            }

            EXPECT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), c.scale) << c.id;
            EXPECT_TRUE (settingsFile().existsAsFile()) << c.id;
        }
    }

    TEST_F (SettingsMenu, ChoosingTheTickedItemRewritesTheFileAnyway)
    {
        menu.handleMenuResult (10);
        // Replaces what the first choice wrote. The right text can only return if the second,
        // unchanged choice writes again.
        ASSERT_TRUE (settingsFile().replaceWithText ("stale"));

        menu.handleMenuResult (10);
        EXPECT_TRUE (settingsFile().loadFileAsString().contains ("\"gui_size\": \"xl\""));
        EXPECT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), 1.5f);
    }

    // A dismissed popup reports 0, 14 is the About entry, and 17, -1 and 1000 belong to no entry.
    // None of them may write the file or move a preference from its default.
    TEST_F (SettingsMenu, ActionsAndDismissalsNeverWriteTheFile)
    {
        // 13 and 15 are left out: they reach the desktop (a browser, a message box).
        for (const auto id : { 0, 14, 17, -1, 1000 })
            menu.handleMenuResult (id);

        EXPECT_FALSE (folder().exists());
        EXPECT_EQ (menu.getKnobMode(), 1);
        EXPECT_EQ (menu.getGuiSize(), 8);
    }

    TEST_F (SettingsMenu, AboutBringsThePanelToTheFrontAndLeavesItThere)
    {
        auto& editor = f.quilletEditor();
        // JUCE draws children in index order, so the last index is the front.
        const auto front = editor.getNumChildComponents() - 1;

        menu.handleMenuResult (14);
        EXPECT_EQ (editor.getIndexOfChildComponent (&editor.about), front);

        // A second choice must not toggle the panel away.
        menu.handleMenuResult (14);
        EXPECT_EQ (editor.getIndexOfChildComponent (&editor.about), front);
    }

    TEST_F (SettingsMenu, AnotherEditorKeepsItsOwnTicksUntilItIsReopened)
    {
        EditorFixture other;
        // Writes the size to the settings file and sets the scale of the desktop, which both
        // editors share. The ticks come from each menu's own copy, so the other editor still holds
        // 8.
        menu.handleMenuResult (10);

        EXPECT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), 1.5f);
        EXPECT_EQ (other.quilletEditor().menu.getGuiSize(), 8);

        // The new editor reads the file on creation and so picks up 10.
        other.editor.reset (other.processor->createEditor());
        EXPECT_EQ (other.quilletEditor().menu.getGuiSize(), 10);
    }
}
