/*
 * Checks the preset box and its link to the processor. A pick in the box carries an item id, which
 * PresetManager turns into a program number, and the parameters then show whether the program was
 * applied. The link runs one way, since a program chosen elsewhere leaves the box alone. The last
 * tests look at the box inside the real editor, where its texts also have to fit.
 */
#include "EditorTestSupport.h"

namespace
{
    using namespace TMB;
    using namespace TMB::test;

    TEST (PresetManager, ListsThePrograms)
    {
        auto processor = makeQuillet();
        PresetManager presets (*processor);
        auto& box = presets.comboBox;

        ASSERT_EQ (box.getNumItems(), 4);
        const char* names[] { "Default", "Snare", "Toms", "BassDrum" };

        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (box.getItemText (i), names[i]);
            // JUCE keeps id 0 for nothing selected, so ids start at 1 and program 0 has id 1.
            EXPECT_EQ (box.getItemId (i), i + 1);
        }

        EXPECT_EQ (box.getSelectedId(), 0);
        EXPECT_EQ (box.getText(), "");
        EXPECT_EQ (box.getTextWhenNothingSelected(), "No preset Selected");

        // Only the size reaches the box. Its own position is relative to the manager, so it stays
        // at 0, 0.
        presets.setBounds (300, 401, 120, 20);
        EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (0, 0, 120, 20));
    }

    TEST (PresetManager, APickAppliesTheProgramOfItsId)
    {
        auto processor = makeQuillet();
        processor->ignoreNextProgramChange = false;
        PresetManager presets (*processor);

        // Synchronous notification applies the pick before the call returns, so the checks need no
        // message loop. Id 3 is program 2, Toms.
        presets.comboBox.setSelectedId (3, juce::sendNotificationSync);
        EXPECT_EQ (processor->getCurrentProgram(), 2);
        EXPECT_EQ (presets.comboBox.getText(), "Toms");
        EXPECT_FLOAT_EQ (plainValue (*processor, Mix), 0.515f);

        // The host choosing another program leaves the box as it was.
        processor->setCurrentProgram (1);
        EXPECT_EQ (presets.comboBox.getText(), "Toms");
    }

    TEST (PresetManager, APickTheProcessorIgnoresDoesNotLookApplied)
    {
        auto processor = makeQuillet();
        ASSERT_TRUE (processor->ignoreNextProgramChange.load());
        PresetManager presets (*processor);

        presets.comboBox.setSelectedId (2, juce::sendNotificationSync);
        EXPECT_EQ (plainValue (*processor, Mix), 0.0f);
        // The selection falls back to none. If Snare stayed selected, choosing it again would be
        // no change for the box and would send no notification.
        EXPECT_EQ (presets.comboBox.getSelectedId(), 0);
        EXPECT_EQ (presets.comboBox.getText(), "");

        // The ignore is used up: the next pick applies.
        presets.comboBox.setSelectedId (2, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (plainValue (*processor, Mix), 0.307f);
        EXPECT_EQ (presets.comboBox.getText(), "Snare");
    }

    TEST (PresetManager, ShowsInTheBottomBar)
    {
        EditorFixture f;
        auto& presets = f.quilletEditor().presetManager;
        EXPECT_EQ (presets.getParentComponent(), f.editor.get());
        EXPECT_TRUE (presets.isVisible());
    }
}

namespace
{
    using namespace TMB;
    using namespace TMB::test;

    TEST (PresetManagerLook, FitsEveryTextItShowsInTheBar)
    {
        EditorFixture f;
        auto& box = f.quilletEditor().presetManager.comboBox;
        // The first child of a JUCE combo box is the label that draws its text.
        auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
        ASSERT_NE (label, nullptr);

        // The text has only the width left inside the label's border.
        const auto area = label->getBorderSize().subtractedFrom (label->getLocalBounds());
        const auto font = box.getLookAndFeel().getComboBoxFont (box);
        EXPECT_EQ (font.getTypefaceName(), "Source Sans Pro");

        // Starts with the placeholder, which has to fit just like the program names.
        juce::StringArray texts { box.getTextWhenNothingSelected() };

        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add (box.getItemText (i));

        for (const auto& text : texts)
            EXPECT_LE (font.getStringWidthFloat (text), (float) area.getWidth()) << text;
    }
}
