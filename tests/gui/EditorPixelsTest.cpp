/*
 * Takes screenshots of the editor under various arguments and works out from the pixels which
 * frame and column its widgets show. Pictures come from screenshotOf, and expectFrame lets
 * FaceReference find the nearest frame. The widget cases also compare with a screenshot of the
 * defaults, so that a change outside the widget is noticed. The LED depends on sound rather than
 * on a setting alone, so its tests use the reported meter reading or an input of silence.
 */
#include "FaceReference.h"
#include "HostedEditor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

namespace TMB::test
{
namespace
{

constexpr int editorWidth = 800;
constexpr int editorHeight = 429;

/** The smallest rectangle holding every pixel in which the two pictures differ outside `ignored`; empty if none. */
juce::Rectangle<int> differingArea (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> ignored)
{
    juce::Rectangle<int> area;

    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            if (ignored.contains (x, y) || a.getPixelAt (x, y) == b.getPixelAt (x, y))
                continue;

            const juce::Rectangle<int> pixel (x, y, 1, 1);
            // Grows to take in each differing pixel: (10, 5) and (12, 9) together give a rectangle
            // at (10, 5), 3 wide and 5 high.
            area = area.isEmpty() ? pixel : area.getUnion (pixel);
        }
    }

    return area;
}

// The distance is checked along with frame and column because findFrame gives a nearest frame even
// for a picture that resembles none.
void expectFrame (const juce::Image& face, const FaceWidget& widget, int frame, int column)
{
    const auto match = FaceReference::get().findFrame (face, widget);
    EXPECT_EQ (match.frame, frame) << widget.name;
    EXPECT_EQ (match.column, column) << widget.name;
    EXPECT_LT (match.distance, FaceReference::sameLook) << widget.name;
}

HostedEditor::Screenshot screenshotOf (const juce::StringArray& arguments)
{
    auto shot = HostedEditor::takeScreenshot (arguments);
    // ASSERT works only in functions returning void, so a failure here does not stop the test;
    // callers assert that the image is valid before they read pixels.
    EXPECT_EQ (shot.exitCode, 0) << shot.output;
    EXPECT_TRUE (shot.image.isValid()) << shot.output;
    return shot;
}

/** One second of stereo silence as a WAV file. */
juce::File writeSilence (const juce::File& file)
{
    constexpr double sampleRate = 48000.0;
    juce::AudioBuffer<float> silence (2, (int) sampleRate);
    silence.clear();

    // JUCE opens an existing file for writing at its end, so old content would otherwise stay in
    // front of the new header.
    file.deleteFile();
    auto stream = file.createOutputStream();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, 2, 32, {}, 0));

    // Without a writer the stream has not changed hands, and its unique_ptr still deletes it.
    if (writer != nullptr)
    {
        stream.release(); // the writer owns it now
        writer->writeFromAudioSampleBuffer (silence, 0, silence.getNumSamples());
    }

    // The writer is destroyed on return, which completes the header and closes the file; its size
    // is final once the caller has it.
    return file;
}

//==============================================================================
TEST (EditorPixelsTest, TheWindowIsTheEditorsSizeAndShowsQuilletsFace)
{
    const auto shot = screenshotOf ({});
    ASSERT_TRUE (shot.image.isValid());
    EXPECT_EQ (shot.image.getWidth(), editorWidth);
    EXPECT_EQ (shot.image.getHeight(), editorHeight);

    // Left of the knobs and below them the face is the background alone.
    const juce::Rectangle<int> open { 0, 260, 290, 140 };
    const auto& reference = FaceReference::get();
    EXPECT_LT (FaceReference::distance (FaceReference::crop (shot.image, open),
                                        FaceReference::crop (reference.getBackground(), open)), FaceReference::sameLook);

    // The defaults: Power on, every knob at its start, Filter on Scoop, no companion switched on.
    expectFrame (shot.image, FaceWidgets::power, 1, 0);
    expectFrame (shot.image, FaceWidgets::tune, 0, 0);
    expectFrame (shot.image, FaceWidgets::filter, 3, 0);

    for (const auto* knob : { &FaceWidgets::attack, &FaceWidgets::sustain, &FaceWidgets::mix })
        expectFrame (shot.image, *knob, 0, 0);
}

//==============================================================================
struct WidgetCase
{
    const char* name;
    // Each entry is an ID=VALUE text; the test puts its own `--set` in front of every one.
    juce::StringArray settings;
    const FaceWidget* widget;
    // For the knobs set by a number this is the value times 60: 0.25 gives 15, 0.75 gives 45 and 1
    // gives 60.
    int frame;
    // 1 while the widget's companion switch is on, such as AttackMute or FilterByp, otherwise 0.
    int column;
};

void PrintTo (const WidgetCase& widgetCase, std::ostream* out)
{
    *out << widgetCase.name;
}

class EditorWidgetTest : public testing::TestWithParam<WidgetCase>
{
};

TEST_P (EditorWidgetTest, ShowsItsParameterAtItsPlaceAndNowhereElse)
{
    const auto& param = GetParam();
    juce::StringArray arguments;

    for (const auto& setting : param.settings)
        arguments.addArray ({ "--set", setting });

    const auto shot = screenshotOf (arguments);
    const auto defaults = screenshotOf ({});
    ASSERT_TRUE (shot.image.isValid() && defaults.image.isValid());

    expectFrame (shot.image, *param.widget, param.frame, param.column);

    // The LED follows the sound, which every parameter may change.
    const auto changed = differingArea (shot.image, defaults.image, FaceWidgets::led.bounds);
    EXPECT_FALSE (changed.isEmpty()) << "the picture did not change";
    // One rectangle spans all the differences, so a single stray pixel elsewhere stretches it past
    // the widget's bounds and fails the test.
    EXPECT_TRUE (param.widget->bounds.contains (changed)) << "changed: " << changed.toString() << ", expected within "
                                                         << param.widget->bounds.toString();
}

// Each case must differ from the defaults in frame or column, or the check for a change would
// fail: HighPass moves Filter from frame 3 to 2, while DryMuted stays at frame 0 and moves to
// column 1.
INSTANTIATE_TEST_SUITE_P (
    EachWidget, EditorWidgetTest,
    testing::Values (WidgetCase { "PowerOff", { "Power=Off" }, &FaceWidgets::power, 0, 0 },
                     WidgetCase { "TuneThreeQuarters", { "Tune=0.75" }, &FaceWidgets::tune, 45, 0 },
                     WidgetCase { "FilterHighPass", { "Filter=HighPass" }, &FaceWidgets::filter, 2, 0 },
                     WidgetCase { "FilterBypassed", { "FilterByp=On" }, &FaceWidgets::filter, 3, 1 },
                     WidgetCase { "AttackQuarter", { "Attack=0.25" }, &FaceWidgets::attack, 15, 0 },
                     WidgetCase { "AttackMuted", { "Attack=0.25", "AttackMute=On" }, &FaceWidgets::attack, 15, 1 },
                     WidgetCase { "SustainFull", { "Sustain=1" }, &FaceWidgets::sustain, 60, 0 },
                     WidgetCase { "SustainMuted", { "SustainMute=On" }, &FaceWidgets::sustain, 0, 1 },
                     WidgetCase { "MixHalf", { "Mix=0.5" }, &FaceWidgets::mix, 30, 0 },
                     WidgetCase { "DryMuted", { "DryMute=On" }, &FaceWidgets::mix, 0, 1 }),
    [] (const testing::TestParamInfo<WidgetCase>& widgetCase) { return std::string (widgetCase.param.name); });

TEST (EditorPixelsTest, ARepeatedSettingTakesItsLastValue)
{
    // Mixes both spellings of the option, so the order must hold across them; the first value
    // would show frame 54 instead of 15.
    const auto shot = screenshotOf ({ "--set", "Attack=0.9", "--set=Attack=0.25" });
    ASSERT_TRUE (shot.image.isValid());
    expectFrame (shot.image, FaceWidgets::attack, 15, 0);
}

//==============================================================================
TEST (EditorPixelsTest, LedShowsTheOutputLevelWhileThePatternPlays)
{
    const auto shot = screenshotOf ({});
    ASSERT_TRUE (shot.image.isValid());
    // Must stop the test here, because converting NaN to an int further down would be undefined.
    ASSERT_FALSE (std::isnan (shot.meterReading)) << shot.output;

    // Just after the first kick the output is well above the LED's floor.
    EXPECT_GT (shot.meterReading, 0.5);

    const auto match = FaceReference::get().findFrame (shot.image, FaceWidgets::led);
    // Spreads a reading from 0 to 1 over the frames: with 11 frames, 0.77 would give 7.7 and so
    // frame 7. The comparison allows one frame either way.
    const auto expected = (int) std::trunc (shot.meterReading * (FaceWidgets::led.numFrames - 1));
    EXPECT_NEAR (match.frame, expected, 1) << "meter " << shot.meterReading;
    EXPECT_LT (match.distance, FaceReference::sameLook);
}

TEST (EditorPixelsTest, ATruncatedFilePlaysTheSamplesItHolds)
{
    // One second of silence whose last half is cut off: the header still announces all of it.
    constexpr juce::int64 heldFrames = 24000;
    // Two channels of 32-bit samples, the format writeSilence uses; the two must change together.
    constexpr juce::int64 bytesPerFrame = 2 * 4;
    const juce::TemporaryFile silence (".wav");
    const auto file = writeSilence (silence.getFile());
    // Cuts 24000 * 8 = 192000 bytes off the end and leaves the header at the front untouched.
    // Subtracting heldFrames leaves that same number only because it is exactly half of the 48000
    // written.
    ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), (off_t) (file.getSize() - heldFrames * bytesPerFrame)), 0);

    const auto shot = screenshotOf ({ "--in", file.getFullPathName() });
    EXPECT_TRUE (shot.output.contains ("quillet-host: warning: " + file.getFileName() + " is truncated: its header "
                                       "announces 48000 samples, the file holds 24000")) << shot.output;
    ASSERT_TRUE (shot.image.isValid());
    expectFrame (shot.image, FaceWidgets::led, 0, 0);
}

TEST (EditorPixelsTest, LedIsDarkInSilenceAndWhenPowerIsOff)
{
    // Deletes the file when it goes out of scope, so it has to outlive the runs that read it.
    const juce::TemporaryFile silence (".wav");

    // The second case names no input file, just like the test in which the LED lights up, so there
    // the darkness comes from Power.
    for (const auto& arguments : { juce::StringArray { "--in", writeSilence (silence.getFile()).getFullPathName() },
                                   juce::StringArray { "--set", "Power=Off" } })
    {
        SCOPED_TRACE (arguments.joinIntoString (" "));
        const auto shot = screenshotOf (arguments);
        ASSERT_TRUE (shot.image.isValid());
        expectFrame (shot.image, FaceWidgets::led, 0, 0);
    }
}

} // namespace
} // namespace TMB::test
