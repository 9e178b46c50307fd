/*
 * Tests the editor window: its size and stacking, the about panel, the link from controls to
 * parameters, and the polling that brings the DSP's level to the widgets. Every test gets a
 * processor and its editor from EditorFixture and looks at the editor's members directly. The
 * polling tests mostly call pollMeters() by hand, so that its effect can be checked at once, and
 * one leaves it to the timer. RepaintRecorder shows which areas were marked for repainting, while
 * PaintCounter shows which components were really painted.
 */
#include "EditorTestSupport.h"

#include "ImageMeter.h"
#include "Indicator.h"
#include "QuilletDsp.h"

#include <BinaryData.h>

namespace
{
    using namespace TMB;
    using namespace TMB::test;

    juce::Rectangle<int> boundsOf (const juce::Component& c) { return c.getBounds(); }

    TEST (EditorWindow, TakesItsSizeFromTheBackgroundAndLaysOutTheBar)
    {
        EditorFixture f;
        auto& editor = f.quilletEditor();

        EXPECT_EQ (editor.baseWidth, 800);
        // The height is the background's 400 pixels plus the bar's 29. The banner button reaches
        // the lower edge exactly: 402 + 27 = 429.
        EXPECT_EQ (editor.baseHeight, 429);
        EXPECT_EQ (editor.bottomBarHeight, 29);
        EXPECT_EQ (boundsOf (editor), juce::Rectangle<int> (0, 0, 800, 429));
        EXPECT_EQ (boundsOf (editor.background), juce::Rectangle<int> (0, 0, 800, 400));
        EXPECT_EQ (boundsOf (editor.bannerButton), juce::Rectangle<int> (2, 402, 171, 27));
        EXPECT_EQ (boundsOf (editor.presetManager), juce::Rectangle<int> (300, 401, 120, 20));
        EXPECT_EQ (boundsOf (editor.settingsButton), juce::Rectangle<int> (754, 401, 23, 27));
        EXPECT_EQ (boundsOf (editor.about), juce::Rectangle<int> (0, 0, 800, 400));
        EXPECT_TRUE (editor.isOpaque());
        EXPECT_EQ (editor.aboutButton.getName(), "TransparentButton");
        EXPECT_EQ (editor.bannerButton.getFrameHeight(), 54);
        EXPECT_EQ (editor.settingsButton.getFrameHeight(), 54);
    }

    TEST (EditorWindow, ReturnsToItsBaseSizeWhateverTheHostAsks)
    {
        EditorFixture f;
        auto& editor = f.quilletEditor();

        // One size is larger than the base, one smaller and one empty. No messages are dispatched
        // before the checks, so the editor must be back at its base size when setSize() returns.
        for (const auto size : { juce::Point<int> (1000, 600), juce::Point<int> (300, 200), juce::Point<int> (0, 0) })
        {
            editor.setSize (size.x, size.y);
            EXPECT_EQ (boundsOf (editor), juce::Rectangle<int> (0, 0, 800, 429));
            EXPECT_EQ (boundsOf (editor.background), juce::Rectangle<int> (0, 0, 800, 400));
            EXPECT_EQ (boundsOf (editor.settingsButton), juce::Rectangle<int> (754, 401, 23, 27));
            EXPECT_EQ (boundsOf (editor.aboutButton), juce::Rectangle<int> (105, 300, 90, 90));
        }
    }

    TEST (EditorWindow, StacksItsChildrenFromTheHiddenAboutPanelToTheProductsWidgets)
    {
        EditorFixture f;
        auto& editor = f.quilletEditor();

        // Child 0 is the rearmost, so this list runs from back to front. The about panel lies
        // behind the background, which has the same bounds and covers it completely.
        std::vector<juce::Component*> expected { &editor.about, &editor.background, &editor.bannerButton,
                                                 &editor.settingsButton, &editor.presetManager, &editor.aboutButton };
        expected.push_back (editor.knobs[0]);
        expected.push_back (editor.toggles[0]);
        expected.push_back (editor.meters[0]);

        for (int i = 1; i < editor.knobs.size(); ++i)
            expected.push_back (editor.knobs[i]);

        ASSERT_EQ (editor.getNumChildComponents(), (int) expected.size());

        for (int i = 0; i < editor.getNumChildComponents(); ++i)
        {
            EXPECT_EQ (editor.getChildComponent (i), expected[(size_t) i]) << i;
            // This holds for the about panel too: its place in the stack hides it, not its visible
            // flag.
            EXPECT_TRUE (editor.getChildComponent (i)->isVisible()) << i;
        }

        // JUCE leaves out what lies behind an opaque component, so this flag spares the editor
        // from painting the about panel.
        EXPECT_TRUE (editor.background.isOpaque());
    }

    TEST (EditorWindow, PaintsBlackWhereNoChildDraws)
    {
        EditorFixture f;
        const auto picture = snapshotOf (*f.editor);

        // All three points lie in the bar below y = 400, in gaps between its widgets: 200 is
        // between the banner's end at 173 and the presets at 300, 600 between 420 and the settings
        // button at 754, and 799 is past that button's end at 777.
        for (const auto point : { juce::Point<int> (200, 415), juce::Point<int> (600, 428), juce::Point<int> (799, 410) })
            EXPECT_EQ (picture.getPixelAt (point.x, point.y), juce::Colours::black) << point.toString();
    }

    TEST (AboutPanel, ComesToTheFrontFromTheHotspotAndGoesBackWhenClicked)
    {
        EditorFixture f;
        auto& editor = f.quilletEditor();
        editor.setVisible (true);
        EXPECT_EQ (editor.getIndexOfChildComponent (&editor.about), 0);

        editor.aboutButton.triggerClick();
        // triggerClick() only posts a message, so the click takes effect once the message loop
        // runs. The last child index is the front.
        ASSERT_TRUE (dispatchMessagesUntil ([&] { return editor.getIndexOfChildComponent (&editor.about)
                                                         == editor.getNumChildComponents() - 1; }));

        // Any button released over the panel's picture sends it back.
        editor.about.mouseUp (mouseEvent (*editor.about.getChildComponent (0), rightButton()));
        EXPECT_EQ (editor.getIndexOfChildComponent (&editor.about), 0);

        // A new editor starts with the panel hidden, whatever the last one did.
        editor.about.toFront (false);
        // The old editor is deleted here and the reference above dies with it, so the check below
        // asks the fixture for the editor again.
        f.editor.reset (f.processor->createEditor());
        EXPECT_EQ (f.editor->getIndexOfChildComponent (&f.quilletEditor().about), 0);
    }

    TEST (ControlParameters, AreFoundByTheControlsComponentId)
    {
        EditorFixture f;
        auto& editor = f.quilletEditor();

        // Controls without a parameter of their own, the meter among them, must give -1.
        const struct
        {
            juce::Component* control;
            int index;
        } cases[] {
            { editor.knobs[0], Tune },    { editor.knobs[1], Filter },  { editor.knobs[2], Attack },
            { editor.knobs[3], Sustain }, { editor.knobs[4], Mix },     { editor.toggles[0], Power },
            { editor.meters[0], -1 },     { &editor.about, -1 },        { &editor.background, -1 },
            { &editor.settingsButton, -1 }, { &editor.aboutButton, -1 },
        };

        for (const auto& c : cases)
            EXPECT_EQ (editor.getControlParameterIndex (*c.control), c.index) << c.control->getComponentID();

        // This component was never added to the editor, so a match can come only from its ID: none
        // and an unknown one give -1, a parameter's name gives its index.
        juce::Component stranger;
        EXPECT_EQ (editor.getControlParameterIndex (stranger), -1);
        stranger.setComponentID ("Volume");
        EXPECT_EQ (editor.getControlParameterIndex (stranger), -1);
        stranger.setComponentID ("DryMute");
        EXPECT_EQ (editor.getControlParameterIndex (stranger), DryMute);
    }

    TEST (ControlRegistration, AControlWithoutAParameterIsShownListedAndInert)
    {
        EditorFixture f;
        auto& editor = f.quilletEditor();
        // Valid indices end at numParameters - 1, so the count itself is the first index without a
        // parameter.
        const auto numParameters = f.processor->numParameters;

        auto* knob = new Knob ("KnobMix_png", 61, { 0, 0, 100, 100 });
        knob->setValue (0.3, juce::dontSendNotification);
        editor.addKnob (knob, numParameters);
        EXPECT_TRUE (knob->isVisible());
        EXPECT_EQ (editor.knobs.getLast(), knob);
        // The attachment list grows with the knobs even when there is nothing to attach, which
        // keeps the two the same length.
        EXPECT_EQ (editor.knobAttachments.size(), editor.knobs.size());
        EXPECT_EQ (knob->getComponentID(), "");
        EXPECT_EQ (editor.getControlParameterIndex (*knob), -1);
        // An attachment would have moved the knob to its parameter's value, so an unchanged 0.3
        // shows that none is at work.
        EXPECT_EQ (knob->getValue(), 0.3);

        // A null knob is refused rather than listed.
        const auto numKnobs = editor.knobs.size();
        editor.addKnob (nullptr, Tune);
        EXPECT_EQ (editor.knobs.size(), numKnobs);
    }

    TEST (ControlRegistration, ASecondMeterUnderOneIndexReplacesTheFirst)
    {
        EditorFixture f;
        auto& editor = f.quilletEditor();
        // A SafePointer turns null when its component is deleted, which lets the test see that
        // replacing a meter also destroys the old one.
        juce::Component::SafePointer<juce::Component> first (editor.meters[0]);

        auto* second = new ImageMeter ("Led_png", 61, { 0, 0, 44, 44 });
        editor.addMeter (second, 0);
        EXPECT_EQ (first.getComponent(), nullptr);
        EXPECT_EQ (editor.meters[0], second);
        EXPECT_EQ (editor.meters.size(), 1);
    }

    /** Makes the enhancer's output level read `level` on its meter. */
    void produceOutputLevel (QuilletProcessor& processor, float level)
    {
        prepare (processor, 48000.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;

        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), level, 512);

        processor.processBlock (buffer, midi);
    }

    TEST (MeterPolling, SetsTheLedFromTheReadOutAndRepaintsOnlyTheLed)
    {
        EditorFixture f;
        auto& editor = f.quilletEditor();
        auto* led = editor.meters[0];
        RepaintRecorder repaints (editor);

        produceOutputLevel (*f.processor, 0.5f);
        const auto readOut = f.processor->dsp->getMeter (0);
        // Without this check, the comparison after polling could pass with both values at zero.
        ASSERT_GT (readOut, 0.5);

        editor.pollMeters();
        EXPECT_EQ (led->getValue(), readOut);
        // The loop below would pass on an empty list, so make sure that something was repainted.
        ASSERT_FALSE (repaints.areas.empty());

        for (const auto& area : repaints.areas)
            EXPECT_TRUE (led->getBounds().contains (area)) << area.toString();

        // The same read-out again repaints nothing.
        repaints.areas.clear();
        // No block was processed in between, so the read-out is unchanged.
        editor.pollMeters();
        EXPECT_TRUE (repaints.areas.empty());
    }

    /** Counts how often a component is painted into its parent. */
    class PaintCounter : public juce::CachedComponentImage
    {
    public:
        // Only references are kept, so the counter variable must live as long as painting can
        // happen. The component that receives this object owns it.
        PaintCounter (juce::Component& c, int& n) : owner (c), count (n) {}

        void paint (juce::Graphics& g) override
        {
            ++count;
            // JUCE calls this in place of painting the component, so the call must be passed on or
            // the component would vanish from the picture.
            owner.paintEntireComponent (g, true);
        }

        // Returning true lets a repaint request travel on to the parent; false would stop it here.
        bool invalidateAll() override { return true; }
        bool invalidate (const juce::Rectangle<int>&) override { return true; }
        void releaseResources() override {}

    private:
        juce::Component& owner;
        int& count;
    };

    TEST (MeterPolling, TheHiddenAboutPanelIsNotPaintedWithTheLed)
    {
        EditorFixture f;
        auto& editor = f.quilletEditor();
        int aboutPaints = 0, ledPaints = 0;
        editor.about.setCachedComponentImage (new PaintCounter (editor.about, aboutPaints));
        editor.meters[0]->setCachedComponentImage (new PaintCounter (*editor.meters[0], ledPaints));

        juce::Image window (juce::Image::ARGB, 800, 429, true);
        juce::Graphics g (window);
        // The clip imitates a repaint of the LED alone. The about panel's bounds include this area
        // as well, so only the opaque background in front keeps its count at 0.
        g.reduceClipRegion (editor.meters[0]->getBounds());
        editor.paintEntireComponent (g, true);

        EXPECT_EQ (ledPaints, 1);
        EXPECT_EQ (aboutPaints, 0);
    }

    TEST (MeterPolling, RunsOnTheEditorsTimer)
    {
        EditorFixture f;
        auto* led = f.quilletEditor().meters[0];
        produceOutputLevel (*f.processor, 0.5f);

        // Nothing here calls pollMeters(), so the LED can rise only through the timer while
        // messages are dispatched.
        EXPECT_TRUE (dispatchMessagesUntil ([&] { return led->getValue() > 0.5; }));
    }

    class TestIndicator : public Indicator
    {
    public:
        void paint (juce::Graphics&) override {}
    };

    TEST (MeterPolling, LightsAnIndicatorAtOneOrMoreAndRepaintsItOnlyOnAChange)
    {
        EditorFixture f;
        auto& editor = f.quilletEditor();
        auto* indicator = new TestIndicator();
        indicator->setBounds (10, 10, 20, 20);
        editor.addChildComponent (indicator);
        editor.indicators.set (0, indicator);
        RepaintRecorder repaints (editor);

        // Writing the level straight into the DSP gives exact values around the threshold, which
        // processed audio could not promise. The cast throws if the DSP is of another type.
        auto& dsp = dynamic_cast<QuilletDsp&> (*f.processor->dsp);
        const auto areasAt = [&] (float meterLevel)
        {
            dsp.meterLevel = meterLevel;
            repaints.areas.clear();
            editor.pollMeters();
            // Only areas equal to the indicator's bounds count, so repaints of other widgets do
            // not disturb the result.
            return std::count_if (repaints.areas.begin(), repaints.areas.end(),
                                  [&] (auto area) { return area == indicator->getBounds(); });
        };

        // addChildComponent() leaves the indicator hidden, and JUCE ignores repaints of hidden
        // components. The repaint caused by showing it is not counted, because areasAt() clears
        // the list before polling.
        indicator->setVisible (true);
        // 1.0 lights it with one repaint and a second 1.0 changes nothing; 0.99 turns it off with
        // one repaint, and at 0.98 it is still off, so none follows.
        EXPECT_EQ (areasAt (1.0f), 1);
        EXPECT_TRUE (indicator->isLit());
        EXPECT_EQ (areasAt (1.0f), 0);
        EXPECT_EQ (areasAt (0.99f), 1);
        EXPECT_FALSE (indicator->isLit());
        EXPECT_EQ (areasAt (0.98f), 0);
    }
}
