/*
 * Checks an image meter that shows a value from 0 to 1 as one frame of a film strip and can repeat
 * it as text in a label. A test feeds read-outs through setValue, then looks at the value held,
 * the repaints recorded, the label, or the pixels drawn. The drawn pixels are compared with the
 * matching frame cut straight from the strip.
 */
#include "EditorTestSupport.h"

#include "FilmStrip.h"
#include "ImageMeter.h"

#include <cmath>

namespace
{
    using namespace TMB;
    using namespace TMB::test;

    // Returned as a temporary, so it is built directly in the caller's variable; a JUCE component
    // can be neither copied nor moved.
    ImageMeter makeLed() { return ImageMeter ("Led_png", 61, { 213, 208, 44, 44 }); }

    TEST (MeterValues, AreLimitedToZeroToOne)
    {
        const struct
        {
            double readOut;
            double held;
        } cases[] { { 0.5, 0.5 }, { -0.3, 0.0 }, { 1.2, 1.0 }, { 1.0, 1.0 }, { 0.0, 0.0 }, { 1.0e300, 1.0 } };

        for (const auto& c : cases)
        {
            auto led = makeLed();
            led.setValue (c.readOut);
            EXPECT_EQ (led.getValue(), c.held) << c.readOut;
        }
    }

    TEST (MeterValues, AnApproximatelyEqualReadOutChangesNothing)
    {
        auto led = makeLed();
        juce::Label label;
        led.valueLabel = &label;
        RepaintRecorder repaints (led);

        led.setValue (0.5);
        ASSERT_EQ (repaints.areas.size(), 1u);
        EXPECT_EQ (label.getText(), "0.5");

        led.setValue (0.5);
        // Doubles just above 0.5 lie about 1.1e-16 apart. This read-out is one step away and is
        // ignored; the literal further down is three steps away and is taken.
        led.setValue (std::nextafter (0.5, 1.0));
        EXPECT_EQ (repaints.areas.size(), 1u);
        EXPECT_EQ (led.getValue(), 0.5);

        led.setValue (0.5000000000000003);
        EXPECT_EQ (repaints.areas.size(), 2u);
        EXPECT_EQ (led.getValue(), 0.5000000000000003);

        // During silence the read-out stays 0 and costs nothing.
        led.setValue (0.0);
        const auto afterSilence = repaints.areas.size();
        led.setValue (0.0);
        led.setValue (0.0);
        EXPECT_EQ (repaints.areas.size(), afterSilence);
    }

    // The new read-out is compared before it is limited: 1.2 is held as 1.0, so the next 1.2
    // differs from the held value again and causes another repaint and another label text. The
    // formatter gets the limited value, hence 100 % and not 120 %.
    TEST (MeterValues, AReadOutAboveOneIsTakenAgainEveryTime)
    {
        auto led = makeLed();
        juce::Label label;
        led.valueLabel = &label;
        int formatted = 0;
        led.valueToText = [&] (double v) { ++formatted; return juce::String (v * 100.0) + " %"; };
        RepaintRecorder repaints (led);

        for (int i = 0; i < 3; ++i)
            led.setValue (1.2);

        EXPECT_EQ (led.getValue(), 1.0);
        EXPECT_EQ (repaints.areas.size(), 3u);
        EXPECT_EQ (formatted, 3);
        EXPECT_EQ (label.getText(), "100 %");
    }

    TEST (MeterLabel, IsSetWithoutNotification)
    {
        auto led = makeLed();
        juce::Label label;
        int changes = 0;
        label.onTextChange = [&] { ++changes; };
        led.valueLabel = &label;

        led.setValue (0.25);
        EXPECT_EQ (label.getText(), "0.25");
        EXPECT_EQ (changes, 0);
    }

    struct LedCase
    {
        bool inverted;
        double value;
        int frame;
    };

    class LedFrames : public testing::TestWithParam<LedCase> {};

    // With 61 frames the index is the value times 60, rounded down: 0.999 gives 59.94 and so frame
    // 59, and only 1.0 reaches 60. Inverted meters count from the other end. NaN shows frame 0.
    TEST_P (LedFrames, StepWithTheValueFromTheTopOrTheBottom)
    {
        const auto& c = GetParam();
        auto led = makeLed();
        led.inverted = c.inverted;
        led.setValue (c.value);
        EXPECT_EQ (led.getFrameIndex(), c.frame);

        const auto strip = FilmStrip::load ("Led_png");
        // Frames are stacked downwards, 88 pixels each, so frame 30 starts at row 2640. It is
        // drawn at half size into the 44 x 44 meter.
        EXPECT_TRUE (samePixels (snapshotOf (led), frameOf (strip, 0, c.frame * 88, 88, 88, 44, 44)));
    }

    INSTANTIATE_TEST_SUITE_P (Cases, LedFrames, testing::Values (
        LedCase { false, 0.0, 0 },
        LedCase { false, 0.5, 30 },
        LedCase { false, 0.999, 59 },
        LedCase { false, 1.0, 60 },
        LedCase { false, std::nan (""), 0 },
        LedCase { true, 0.0, 60 },
        LedCase { true, 1.0, 0 }));

    TEST (LedFrames, ANewMeterDrawsItsFirstFrameAndAnyFrameFillsTheMeter)
    {
        auto led = makeLed();
        EXPECT_EQ (led.getValue(), 0.0);
        EXPECT_EQ (led.getFrameWidth(), 88);
        EXPECT_EQ (led.getFrameHeight(), 88);

        const auto strip = FilmStrip::load ("Led_png");
        led.setSize (88, 88);
        EXPECT_TRUE (samePixels (snapshotOf (led), frameOf (strip, 0, 0, 88, 88, 88, 88)));

        // An unknown picture name gives a meter without frames: it still accepts values but draws
        // nothing.
        ImageMeter missing ("NoSuchLed_png", 61, { 0, 0, 44, 44 });
        missing.setValue (0.7);
        EXPECT_EQ (missing.getFrameHeight(), 0);
        EXPECT_TRUE (isBlank (snapshotOf (missing)));
    }
}
