#pragma once

#include "MessageDispatch.h"
#include "ProcessorHarness.h"
#include "QuilletEditor.h"
#include "RepaintRecorder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace TMB::test
{

/** A processor with its editor, built as a host builds them. */
struct EditorFixture
{
    std::unique_ptr<QuilletProcessor> processor = makeQuillet();
    std::unique_ptr<juce::AudioProcessorEditor> editor { processor->createEditor() };

    QuilletEditor& quilletEditor() const { return dynamic_cast<QuilletEditor&> (*editor); }
};

/** The component painted as it appears on screen, children included, at 1:1. */
inline juce::Image snapshotOf (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

/** `width` x `height` pixels of `strip` at (`x`, `y`) drawn as the widgets draw a frame. */
inline juce::Image frameOf (const juce::Image& strip, int x, int y, int frameWidth, int frameHeight,
                            int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.drawImage (strip, 0, 0, width, height, x, y, frameWidth, frameHeight);
    return image;
}

/** Whether the two pictures hold the same pixels. */
inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                return false;

    return true;
}

/** Whether every pixel of the picture is fully transparent. */
inline bool isBlank (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;

    return true;
}

/** A mouse event at `position` in `component`, as JUCE delivers it. */
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::ModifierKeys modifiers,
                                    juce::Point<float> position = {}, int numberOfClicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now,
                             numberOfClicks, false);
}

inline juce::ModifierKeys rightButton() { return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier); }
inline juce::ModifierKeys leftButton() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier); }

/** The settings file of this test run's home folder, removed before and after each test. */
/** The settings folder of this test run's home folder, removed before and after each test. */
class SettingsFolder : public testing::Test
{
protected:
    void SetUp() override { folder().deleteRecursively(); }

    void TearDown() override
    {
        folder().deleteRecursively();
        juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
    }

    static juce::File folder()
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Tamberlo");
    }

    static juce::File settingsFile() { return folder().getChildFile ("settings.json"); }

    static void writeSettings (const juce::String& text)
    {
        ASSERT_TRUE (folder().createDirectory());
        ASSERT_TRUE (settingsFile().replaceWithText (text));
    }

    struct Loaded
    {
        int knobMode;
        int sensitivity;
        int guiSize;
    };

    static Loaded load()
    {
        EditorFixture f;
        const auto& menu = f.quilletEditor().menu;
        return { menu.getKnobMode(), menu.getKnobSensitivity(), menu.getGuiSize() };
    }
};

} // namespace TMB::test
