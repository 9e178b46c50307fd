/*
 * Checks the editor as a whole: which widgets it creates, where they stand, and how they stay in
 * step with the processor. Most tests change a parameter, program or saved state on one side and
 * read a knob's column, frame or value on the other. The companion switch tests also go the
 * opposite way, with simulated right presses that must reach the parameter. Changes made on the
 * message thread show at once, while those from another thread need the message loop to run before
 * they can be checked.
 */
#include "EditorTestSupport.h"

#include "ImageMeter.h"

#include <thread>

namespace
{
    using namespace TMB;
    using namespace TMB::test;

    /** Counts what a parameter tells its listeners: gestures and values. */
    struct ParameterLog : juce::AudioProcessorParameter::Listener
    {
        // Registers itself for as long as it lives. It has to be declared after the fixture, so
        // that it is removed while the parameter still exists.
        explicit ParameterLog (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
        ~ParameterLog() override { parameter.removeListener (this); }

        // Each call adds one entry, so a test can compare kind, value and order together. A float
        // of 1 is written as 1, which gives the entry "value 1".
        void parameterValueChanged (int, float newValue) override { events.add ("value " + juce::String (newValue)); }
        void parameterGestureChanged (int, bool starting) override { events.add (starting ? "begin" : "end"); }

        juce::AudioProcessorParameter& parameter;
        juce::StringArray events;
    };

    // Goes from the index through the id to the parameter object. The index has to be one that
    // parameterIds holds, because the result is dereferenced without a check.
    juce::RangedAudioParameter& parameterOf (EditorFixture& f, int index)
    {
        return *f.processor->valueTreeState.getParameter (f.processor->parameterIds[index]);
    }

    // Finds the knob by component id, which equals the id of its parameter. It returns a reference
    // and so cannot report a missing knob as null; the exception fails the test and names the id.
    Knob& knobFor (EditorFixture& f, const juce::String& id)
    {
        for (auto* knob : f.quilletEditor().knobs)
            if (knob->getComponentID() == id)
                return *knob;

        throw std::runtime_error ("no knob " + id.toStdString());
    }

    // Sends the release as well, so that no press is left open before the next one. The point is
    // the centre of a 100 by 100 knob.
    void rightPress (Knob& knob)
    {
        knob.mouseDown (mouseEvent (knob, rightButton(), { 50.0f, 50.0f }));
        knob.mouseUp (mouseEvent (knob, rightButton(), { 50.0f, 50.0f }));
    }

    TEST (QuilletEditorWidgets, AreWhatTheProcessorOpens)
    {
        auto processor = makeQuillet();
        EXPECT_TRUE (processor->hasEditor());

        // The caller owns each editor. Both are declared after the processor and so are destroyed
        // before it.
        const std::unique_ptr<juce::AudioProcessorEditor> first (processor->createEditor());
        const std::unique_ptr<juce::AudioProcessorEditor> second (processor->createEditor());
        EXPECT_NE (dynamic_cast<QuilletEditor*> (first.get()), nullptr);
        EXPECT_NE (first.get(), second.get());
        EXPECT_EQ (first->getAudioProcessor(), processor.get());
    }

    TEST (QuilletEditorWidgets, StandWhereTheLayoutPutsThem)
    {
        EditorFixture f;
        auto& editor = f.quilletEditor();

        const struct
        {
            const char* id;
            juce::Rectangle<int> bounds;
            int columns;
            // Frames are stored at twice the size they are drawn: a height of 192 takes frames of
            // 384, and 100 takes 200. Tune has no companion switch and so only one column; the
            // others have a second one for the switched state.
            int frameHeight;
        } knobs[] {
            { "Tune", { 42, 54, 200, 192 }, 1, 384 },     { "Filter", { 304, 104, 100, 100 }, 2, 200 },
            { "Attack", { 414, 104, 100, 100 }, 2, 200 }, { "Sustain", { 524, 104, 100, 100 }, 2, 200 },
            { "Mix", { 634, 104, 100, 100 }, 2, 200 },
        };

        // The loop indexes both lists up to 4, so a wrong size has to end the test before it.
        ASSERT_EQ (editor.knobs.size(), 5);
        ASSERT_EQ (editor.knobAttachments.size(), 5);

        for (int i = 0; i < 5; ++i)
        {
            const auto& knob = *editor.knobs[i];
            EXPECT_EQ (knob.getComponentID(), knobs[i].id);
            EXPECT_EQ (knob.getBounds(), knobs[i].bounds) << knobs[i].id;
            EXPECT_EQ (knob.getNumColumns(), knobs[i].columns) << knobs[i].id;
            EXPECT_EQ (knob.getFrameHeight(), knobs[i].frameHeight) << knobs[i].id;
            EXPECT_TRUE (knob.getSnapValues().isEmpty()) << knobs[i].id;
            EXPECT_NE (editor.knobAttachments[i], nullptr);
        }

        ASSERT_EQ (editor.toggles.size(), 1);
        ASSERT_EQ (editor.toggleAttachments.size(), 1);
        EXPECT_EQ (editor.toggles[0]->getComponentID(), "Power");
        EXPECT_EQ (editor.toggles[0]->getBounds(), juce::Rectangle<int> (213, 46, 52, 56));
        EXPECT_TRUE (editor.toggles[0]->inverted);

        ASSERT_EQ (editor.meters.size(), 1);
        // Confirms that there is an entry under key 0 before the lines below use it.
        ASSERT_TRUE (editor.meters.contains (0));
        EXPECT_EQ (editor.meters[0]->getBounds(), juce::Rectangle<int> (213, 208, 44, 44));
        EXPECT_NE (dynamic_cast<ImageMeter*> (editor.meters[0]), nullptr);

        EXPECT_TRUE (editor.choiceSliders.isEmpty());
        EXPECT_TRUE (editor.choiceSliderAttachments.isEmpty());
        EXPECT_EQ (editor.indicators.size(), 0);

        EXPECT_EQ (editor.aboutButton.getBounds(), juce::Rectangle<int> (105, 300, 90, 90));
        EXPECT_EQ (editor.about.versionLabel.getPosition(), juce::Point<int> (0, 379));
    }

    TEST (QuilletEditorWidgets, FollowTheirParameters)
    {
        EditorFixture f;
        auto& editor = f.quilletEditor();
        auto& filter = knobFor (f, "Filter");

        EXPECT_EQ (filter.getMinimum(), 0.0);
        EXPECT_EQ (filter.getMaximum(), 3.0);
        EXPECT_EQ (filter.getInterval(), 1.0);
        EXPECT_EQ (filter.getValue(), 3.0);

        // The host side takes normalised values, so the plain 2 is converted first: in the range 0
        // to 3 it becomes 2/3. The knob then holds 2 and shows frame 2.
        parameterOf (f, Filter).setValueNotifyingHost (parameterOf (f, Filter).convertTo0to1 (2.0f));
        EXPECT_EQ (filter.getValue(), 2.0);
        EXPECT_EQ (filter.getFrameIndex(), 2);

        setNormalised (*f.processor, Attack, 0.5f);
        EXPECT_EQ (knobFor (f, "Attack").getFrameIndex(), 30);

        // Power starts on, which is row 1 of the picture; switching the parameter off moves it to
        // row 0.
        EXPECT_TRUE (editor.toggles[0]->getToggleState());
        EXPECT_EQ (editor.toggles[0]->getFrameRow(), 1);
        setNormalised (*f.processor, Power, 0.0f);
        EXPECT_FALSE (editor.toggles[0]->getToggleState());
        EXPECT_EQ (editor.toggles[0]->getFrameRow(), 0);
    }

    TEST (CompanionSwitch, ARightPressFlipsItWithOneGestureAndTheKnobShowsIt)
    {
        EditorFixture f;
        auto& attack = knobFor (f, "Attack");
        ParameterLog log (parameterOf (f, AttackMute));
        ASSERT_EQ (attack.getColumn(), 0);

        rightPress (attack);
        // Hosts expect a change by the user to lie between a begin and an end. One press must give
        // exactly one such pair around one value.
        EXPECT_EQ (log.events, juce::StringArray ({ "begin", "value 1", "end" }));
        EXPECT_EQ (plainValue (*f.processor, AttackMute), 1.0f);
        EXPECT_EQ (attack.getColumn(), 1);

        log.events.clear();
        rightPress (attack);
        EXPECT_EQ (log.events, juce::StringArray ({ "begin", "value 0", "end" }));
        EXPECT_EQ (attack.getColumn(), 0);

        // A left press or a right release alone never touches the switch.
        log.events.clear();
        attack.mouseDown (mouseEvent (attack, leftButton(), { 50.0f, 50.0f }));
        attack.mouseUp (mouseEvent (attack, leftButton(), { 50.0f, 50.0f }));
        attack.mouseUp (mouseEvent (attack, rightButton(), { 50.0f, 50.0f }));
        EXPECT_TRUE (log.events.isEmpty());
    }

    // Presses one knob and then reads all four switches, so a knob wired to a neighbour's switch
    // fails twice: its own stays 0 and the other becomes 1.
    TEST (CompanionSwitch, EachKnobFlipsItsOwnSwitch)
    {
        const struct
        {
            const char* knob;
            int switchParameter;
        } pairs[] { { "Filter", FilterByp }, { "Attack", AttackMute }, { "Sustain", SustainMute }, { "Mix", DryMute } };

        for (const auto& pair : pairs)
        {
            // A new fixture for each pair keeps the previous switch from still being on.
            EditorFixture f;
            rightPress (knobFor (f, pair.knob));

            for (const auto& other : pairs)
                EXPECT_EQ (plainValue (*f.processor, other.switchParameter), other.switchParameter == pair.switchParameter ? 1.0f : 0.0f)
                    << pair.knob << " and " << other.knob;

            EXPECT_EQ (knobFor (f, pair.knob).getColumn(), 1) << pair.knob;
            // Tune has no companion switch, so it has to stay in column 0 whichever knob was
            // pressed.
            EXPECT_EQ (knobFor (f, "Tune").getColumn(), 0);
        }
    }

    TEST (CompanionSwitch, ARightPressAlsoTurnsTheKnobLikeALeftDrag)
    {
        EditorFixture f;
        auto& mix = knobFor (f, "Mix");
        mix.setVisible (true);
        int dragStarts = 0;
        // The press has to run the slider's own handling too, and the drag start callback shows
        // that it did.
        mix.onDragStart = [&] { ++dragStarts; };

        mix.mouseDown (mouseEvent (mix, rightButton(), { 50.0f, 50.0f }));
        EXPECT_EQ (dragStarts, 1);
        mix.mouseUp (mouseEvent (mix, rightButton(), { 50.0f, 50.0f }));
    }

    TEST (CompanionSwitch, AKnobOpensInTheColumnOfItsSwitch)
    {
        auto processor = makeQuillet();
        // Set before the editor exists, so no change notice can reach the knob. The column has to
        // come from reading the parameter while the editor is being built.
        setNormalised (*processor, FilterByp, 1.0f);
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
        auto& quillet = dynamic_cast<QuilletEditor&> (*editor);

        EXPECT_EQ (quillet.knobs[1]->getColumn(), 1);

        for (int i : { 0, 2, 3, 4 })
            EXPECT_EQ (quillet.knobs[i]->getColumn(), 0) << i;

        // The first paint already draws the greyed column.
        const auto& strip = quillet.knobs[1]->getFilmStrip();
        const auto picture = snapshotOf (*quillet.knobs[1]);
        // Column 1 starts at x = 200. Filter's default of 3 selects row 3, which starts at y = 3 *
        // 200 = 600. The 200 by 200 frame is then compared at the knob's size of 100 by 100.
        EXPECT_TRUE (samePixels (picture, frameOf (strip, 200, 3 * 200, 200, 200, 100, 100)));
    }

    TEST (CompanionSwitch, HostAutomationMovesTheColumnFromAnyThread)
    {
        EditorFixture f;
        auto& mix = knobFor (f, "Mix");
        RepaintRecorder repaints (*f.editor);

        // From the message thread the knob follows at once.
        setNormalised (*f.processor, DryMute, 1.0f);
        EXPECT_EQ (mix.getColumn(), 1);

        // The value it already has causes no repaint of the knob. (The meter
        // timer may tick meanwhile and repaint the Led.)
        repaints.areas.clear();
        setNormalised (*f.processor, DryMute, 1.0f);
        dispatchPendingMessages();

        for (const auto& area : repaints.areas)
            EXPECT_FALSE (area.intersects (mix.getBounds())) << area.toString();

        // From another thread it follows asynchronously, on the message thread.
        std::thread automation ([&] { setNormalised (*f.processor, DryMute, 0.0f); });
        // After the join the parameter has its new value, but the knob may not. Its update waits
        // for the message thread, so the test runs the loop until the column changes instead of
        // reading it straight away.
        automation.join();
        EXPECT_TRUE (dispatchMessagesUntil ([&] { return mix.getColumn() == 0; }));
    }

    // Takes the switch through 1, 0 and 1 again: the state is saved while muted, program 1 clears
    // the switch, and the restored state sets it back. The knob has to follow each step without a
    // mouse event.
    TEST (CompanionSwitch, FollowsProgramsAndRestoredState)
    {
        EditorFixture f;
        auto& sustain = knobFor (f, "Sustain");
        setNormalised (*f.processor, SustainMute, 1.0f);

        juce::MemoryBlock muted;
        f.processor->getStateInformation (muted);

        // Otherwise the processor would ignore the program change and the column would stay 1.
        f.processor->ignoreNextProgramChange = false;
        f.processor->setCurrentProgram (1);
        EXPECT_EQ (sustain.getColumn(), 0);

        f.processor->setStateInformation (muted.getData(), (int) muted.getSize());
        // Restored values may arrive through the message loop, so the test waits for the column.
        EXPECT_TRUE (dispatchMessagesUntil ([&] { return sustain.getColumn() == 1; }));
    }

    TEST (QuilletEditorLifetime, ClosesCleanlyWhileItsTimerRunsAndReopensAsBefore)
    {
        auto processor = makeQuillet();
        prepare (*processor, 44100.0, 256);

        for (int round = 0; round < 3; ++round)
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
            auto& quillet = dynamic_cast<QuilletEditor&> (*editor);
            // Called by hand, so the meters are read in every round without waiting for the timer.
            quillet.pollMeters();
            dispatchPendingMessages();

            EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 800, 429));
            // The switch set at the end of one round has to show when the next editor opens:
            // rounds 0, 1 and 2 open in columns 0, 1 and 0.
            EXPECT_EQ (quillet.knobs[2]->getColumn(), round % 2);

            setNormalised (*processor, AttackMute, round % 2 == 0 ? 1.0f : 0.0f);
        }

        // Delivers whatever is still queued after the last editor is gone. Such a message must not
        // reach the deleted editor.
        dispatchPendingMessages();
    }
}
