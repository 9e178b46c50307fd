/*
 * Drives knobs without a window and checks the chain from value to picture: snapping picks a
 * target, the value's place in the range picks a frame, and column and frame together pick the
 * part of the strip to paint. Painted results are compared with frameOf pictures of the same
 * region. Other tests cover repaint requests, mouse callbacks and look-and-feel ownership. Where a
 * range is used, setRange comes before setValue, since juce::Slider limits a value to the range it
 * has at that moment.
 */
#include "EditorTestSupport.h"

#include "Knob.h"

#include <cmath>
#include <limits>

namespace
{
    using namespace TMB;
    using namespace TMB::test;

    constexpr double infinity = std::numeric_limits<double>::infinity();

    struct SnapCase
    {
        int steps;
        double attempted;
        double expected;
    };

    class KnobSnapping : public testing::TestWithParam<SnapCase> {};

    // The result is the target belonging to the first threshold at or above the value. With 5
    // steps, 0.6 is above 0.125 and 0.375 but not 0.625, the third threshold, so it gives the
    // third target, 0.5. When no threshold qualifies the result is 1, which is where NaN and a
    // negative count end up.
    TEST_P (KnobSnapping, TakesTheFirstTargetWhoseThresholdIsNotBelowTheValue)
    {
        Knob knob ("KnobAttack_png", 61, { 0, 0, 100, 100 });
        knob.setSnapSteps (GetParam().steps);
        EXPECT_EQ (knob.snapValue (GetParam().attempted, juce::Slider::absoluteDrag), GetParam().expected);
    }

    INSTANTIATE_TEST_SUITE_P (Cases, KnobSnapping, testing::Values (
        SnapCase { 0, 0.3, 0.3 },           // no snapping: unchanged
        SnapCase { 0, 7.5, 7.5 },
        SnapCase { 5, 0.125, 0.0 },         // on a threshold: the lower target
        SnapCase { 5, 0.126, 0.25 },
        SnapCase { 5, 0.6, 0.5 },
        SnapCase { 5, 1.1, 1.0 },           // below the last threshold, 1.125
        SnapCase { 5, 1.2, 1.0 },           // above every threshold
        SnapCase { 5, -3.0, 0.0 },
        SnapCase { 5, std::nan (""), 1.0 }, // not a number passes no threshold
        SnapCase { 2, 0.5, 0.0 },
        SnapCase { 2, 0.51, 1.0 },
        SnapCase { 1, 1.0e9, 0.0 },         // one target with an infinite catchment
        SnapCase { -3, 0.2, 1.0 }));        // no targets: everything goes to 1

    TEST (KnobSnapTables, AreAccumulatedStepByStep)
    {
        Knob knob ("KnobAttack_png", 61, { 0, 0, 100, 100 });

        // Five targets lie 1 / (5 - 1) = 0.25 apart, and each threshold sits half a step, 0.125,
        // above its target, so the last one lands past 1.
        knob.setSnapSteps (5);
        EXPECT_EQ (knob.getSnapValues(), juce::Array<double> ({ 0.0, 0.25, 0.5, 0.75, 1.0 }));
        EXPECT_EQ (knob.getSnapThresholds(), juce::Array<double> ({ 0.125, 0.375, 0.625, 0.875, 1.125 }));

        // Ten steps of 1/9 added up differ from i / 9 in the last bits.
        knob.setSnapSteps (10);
        // The expected value is summed the same way, because EXPECT_EQ on doubles tolerates no
        // rounding difference.
        auto position = 0.0;

        for (int i = 0; i < 10; ++i, position += 1.0 / 9.0)
            EXPECT_EQ (knob.getSnapValues()[i], position) << i;

        // With one step the spacing 1 / (steps - 1) has a zero divisor; the outcome is a single
        // target at 0 whose threshold no value exceeds.
        knob.setSnapSteps (1);
        EXPECT_EQ (knob.getSnapValues(), juce::Array<double> ({ 0.0 }));
        EXPECT_EQ (knob.getSnapThresholds(), juce::Array<double> ({ infinity }));

        knob.setSnapSteps (-2);
        EXPECT_TRUE (knob.getSnapValues().isEmpty());
        EXPECT_TRUE (knob.getSnapThresholds().isEmpty());
    }

    TEST (KnobSnapTables, StayAsTheyAreForTheCurrentCount)
    {
        Knob knob ("KnobAttack_png", 61, { 0, 0, 100, 100 });
        knob.setSnapSteps (3);
        // The address of the first element is compared below: repeating the current count has to
        // leave the array where it is.
        const auto* storage = knob.getSnapValues().begin();

        knob.setSnapSteps (3);
        EXPECT_EQ (knob.getSnapValues().begin(), storage);

        knob.setSnapSteps (0);
        EXPECT_TRUE (knob.getSnapValues().isEmpty());
        // Zero and a negative count both leave empty tables but act differently: zero lets the
        // value through, while -3 in the cases above sends it to 1.
        EXPECT_EQ (knob.snapValue (0.3, juce::Slider::absoluteDrag), 0.3);
    }

    TEST (KnobStrip, DividesThePictureByColumnsAndFrames)
    {
        Knob knob ("KnobAttack_png", 61, { 414, 104, 100, 100 });
        EXPECT_EQ (knob.getFrameWidth(), 400);
        EXPECT_EQ (knob.getFrameHeight(), 200);
        EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (414, 104, 100, 100));
        EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);

        // Columns split the width, 400 / 2 = 200, and frames split the height, which therefore
        // stays at 200.
        knob.setNumColumns (2);
        EXPECT_EQ (knob.getFrameWidth(), 200);
        EXPECT_EQ (knob.getFrameHeight(), 200);

        Knob missing ("NoSuchKnob_png", 61, { 0, 0, 100, 100 });
        EXPECT_FALSE (missing.getFilmStrip().isValid());
        EXPECT_EQ (missing.getFrameWidth(), 0);
        EXPECT_EQ (missing.getFrameHeight(), 0);
        EXPECT_TRUE (isBlank (snapshotOf (missing)));
    }

    struct FrameCase
    {
        double minimum;
        double maximum;
        double value;
        int frame;
    };

    class KnobFrames : public testing::TestWithParam<FrameCase> {};

    TEST_P (KnobFrames, FollowTheValueAcrossTheRange)
    {
        const auto& c = GetParam();
        // A maximum of 3.0 doubles as the mark for the four-frame strip, so a new case with that
        // maximum cannot use the 61-frame one.
        const auto numFrames = c.maximum == 3.0 ? 4 : 61;
        Knob knob (numFrames == 4 ? "KnobFilter_png" : "KnobMix_png", numFrames, { 0, 0, 100, 100 });
        knob.setRange (c.minimum, c.maximum);
        knob.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (knob.getFrameIndex(), c.frame);
    }

    // The expected frame is the value's proportion of the range times the last index, truncated:
    // 0.999 * 60 = 59.94 gives 59, and 50 between 20 and 80 is 30 / 60 = 0.5, which gives 30.
    INSTANTIATE_TEST_SUITE_P (Cases, KnobFrames, testing::Values (
        FrameCase { 0.0, 1.0, 0.0, 0 },
        FrameCase { 0.0, 1.0, 0.5, 30 },
        FrameCase { 0.0, 1.0, 0.999, 59 },
        FrameCase { 0.0, 1.0, 1.0, 60 },
        FrameCase { 0.0, 3.0, 2.0, 2 },
        FrameCase { 0.0, 3.0, 3.0, 3 },
        FrameCase { 20.0, 80.0, 50.0, 30 }));

    TEST (KnobFrames, ANonNumberValueDrawsTheFirstFrame)
    {
        Knob knob ("KnobMix_png", 61, { 0, 0, 100, 100 });
        knob.setRange (0.0, 1.0);
        knob.setValue (0.7, juce::dontSendNotification);
        // 0.7 * 60 = 42, so the 0 expected later is a real change and not the starting frame.
        ASSERT_EQ (knob.getFrameIndex(), 42);

        knob.setValue (std::nan (""), juce::dontSendNotification);
        // Confirms that the slider kept NaN; had it fallen back to the minimum, frame 0 would
        // prove nothing.
        ASSERT_TRUE (std::isnan (knob.getValue()));
        EXPECT_EQ (knob.getFrameIndex(), 0);
        EXPECT_TRUE (samePixels (snapshotOf (knob), frameOf (knob.getFilmStrip(), 0, 0, 400, 200, 100, 100)));
    }

    TEST (KnobPainting, DrawsTheChosenFrameOfTheChosenColumnAtTheConstructedSize)
    {
        Knob knob ("KnobSustain_png", 61, { 524, 104, 100, 100 });
        knob.setNumColumns (2);
        knob.setRange (0.0, 1.0);
        knob.setValue (0.5, juce::dontSendNotification);

        const auto& strip = knob.getFilmStrip();
        EXPECT_TRUE (samePixels (snapshotOf (knob), frameOf (strip, 0, 30 * 200, 200, 200, 100, 100)));

        // Column 1 begins at x = 1 * 200, and frame 60 at y = 60 * 200 = 12000.
        knob.setColumn (1);
        knob.setValue (1.0, juce::dontSendNotification);
        EXPECT_TRUE (samePixels (snapshotOf (knob), frameOf (strip, 200, 60 * 200, 200, 200, 100, 100)));

        // Resized, it still draws the frame at 100 x 100 from its corner.
        knob.setSize (150, 150);
        auto picture = snapshotOf (knob);
        EXPECT_TRUE (samePixels (picture.getClippedImage ({ 0, 0, 100, 100 }),
                                 frameOf (strip, 200, 60 * 200, 200, 200, 100, 100)));
        // The right and lower margins overlap in the corner and together cover the whole picture
        // outside the first 100 x 100 pixels.
        EXPECT_TRUE (isBlank (picture.getClippedImage ({ 100, 0, 50, 150 })));
        EXPECT_TRUE (isBlank (picture.getClippedImage ({ 0, 100, 150, 50 })));
    }

    TEST (KnobPainting, DrawsItsLabelOnlyWhenItHasText)
    {
        const juce::Font font (20.0f);
        Knob knob ("KnobMix_png", 61, { 0, 0, 100, 100 });
        knob.setRange (0.0, 1.0);
        const auto withoutLabel = snapshotOf (knob);

        knob.setLabel ({}, font, juce::Colours::red, 0, 0);
        EXPECT_TRUE (samePixels (snapshotOf (knob), withoutLabel));

        knob.setLabel ("MIX", font, juce::Colours::red, 0, 0);
        EXPECT_FALSE (samePixels (snapshotOf (knob), withoutLabel));
    }

    TEST (KnobColumn, RepaintsOnlyWhenItChanges)
    {
        Knob knob ("KnobMix_png", 61, { 0, 0, 100, 100 });
        knob.setNumColumns (2);
        // Declared after the knob, so it is destroyed while the knob still exists.
        RepaintRecorder repaints (knob);

        // A knob starts in column 0, so this is no change.
        knob.setColumn (0);
        EXPECT_TRUE (repaints.areas.empty());

        knob.setColumn (1);
        EXPECT_EQ (repaints.areas.size(), 1u);
        EXPECT_EQ (knob.getColumn(), 1);

        knob.setColumn (1);
        EXPECT_EQ (repaints.areas.size(), 1u);

        // Neither the snap steps nor the column count repaint.
        knob.setSnapSteps (4);
        knob.setNumColumns (1);
        EXPECT_EQ (repaints.areas.size(), 1u);
    }

    TEST (KnobMouse, ARightPressCallsItsCallbackAndStillStartsTheSliderPress)
    {
        // The counters outlive the knob: the press left open at the end ends
        // its drag, and counts it, when the knob is destroyed.
        int rightDowns = 0, rightUps = 0, dragStarts = 0, dragEnds = 0;
        Knob knob ("KnobMix_png", 61, { 0, 0, 100, 100 });
        knob.setRange (0.0, 1.0);
        knob.onRightMouseDown = [&] { ++rightDowns; };
        knob.onRightMouseUp = [&] { ++rightUps; };
        knob.onDragStart = [&] { ++dragStarts; };
        knob.onDragEnd = [&] { ++dragEnds; };

        knob.mouseDown (mouseEvent (knob, rightButton(), { 50.0f, 50.0f }));
        EXPECT_EQ (rightDowns, 1);
        // juce::Slider reports a drag start as soon as the button goes down, without any movement,
        // so this count shows that the right press was passed on to it.
        EXPECT_EQ (dragStarts, 1);

        knob.mouseUp (mouseEvent (knob, rightButton(), { 50.0f, 50.0f }));
        EXPECT_EQ (rightUps, 1);
        EXPECT_EQ (dragEnds, 1);

        knob.mouseDown (mouseEvent (knob, leftButton(), { 50.0f, 50.0f }));
        knob.mouseUp (mouseEvent (knob, leftButton(), { 50.0f, 50.0f }));
        EXPECT_EQ (rightDowns, 1);
        EXPECT_EQ (rightUps, 1);
        EXPECT_EQ (dragStarts, 2);

        // Empty callbacks are skipped.
        knob.onRightMouseDown = nullptr;
        knob.mouseDown (mouseEvent (knob, rightButton(), { 50.0f, 50.0f }));
        EXPECT_EQ (dragStarts, 3);
    }

    TEST (KnobLookAndFeel, AnOwnedLookAndFeelIsUninstalledBeforeItGoes)
    {
        auto knob = std::make_unique<Knob> ("KnobMix_png", 61, juce::Rectangle<int> { 0, 0, 100, 100 });
        auto lookAndFeel = std::make_unique<juce::LookAndFeel_V4>();
        // Ownership moves into the knob on the next line, so the plain pointer is kept to compare
        // addresses afterwards.
        auto* installed = lookAndFeel.get();
        knob->setCustomLookAndFeel (std::move (lookAndFeel));
        EXPECT_EQ (&knob->getLookAndFeel(), installed);

        // JUCE asserts in the look-and-feel's destructor when a component still uses it.
        knob.reset();
    }
}
