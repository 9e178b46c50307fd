#pragma once

#include "About.h"
#include "EditorLookAndFeel.h"
#include "ImageButton.h"
#include "Indicator.h"
#include "Knob.h"
#include "Menu.h"
#include "Meter.h"
#include "PresetManager.h"
#include "RepaintFallback.h"
#include "Toggle.h"
#include "TransparentButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace TMB
{

class BaseProcessor;

/**
    The framework's editor window.

    It takes its size from the product's background picture, adds a bar below
    it with the maker's banner, the program selector and the settings button,
    and holds the settings menu, the about panel (hidden behind the background
    until asked for) and an invisible hotspot that shows it. A product editor
    derives from it and registers its controls with addKnob(), addToggle()
    and addMeter(); the editor owns them, binds each to the parameter whose ID
    it is given, and polls the signal processor's meters every 41 ms.

    The window size is fixed: whatever the host does, it returns to its base
    size. The menu's window-size preference scales the whole desktop instead.
*/
class BaseEditor : public juce::AudioProcessorEditor,
                   private juce::Timer
{
public:
    static constexpr int meterIntervalMs = 41;

    explicit BaseEditor (BaseProcessor& processorToUse);
    ~BaseEditor() override;

    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The index of the parameter whose ID is the control's component ID; -1 for none. */
    int getControlParameterIndex (juce::Component& control) override;

    /** Shows the knob, takes ownership of it and binds it to parameter `parameterIndex`. */
    void addKnob (Knob* knob, int parameterIndex);

    /** Shows the toggle, takes ownership of it and binds it to parameter `parameterIndex`. */
    void addToggle (Toggle* toggle, int parameterIndex);

    /** Shows the meter, takes ownership of it and feeds it the signal processor's meter `meterIndex`. */
    void addMeter (Meter* meter, int meterIndex);

    /** One round of polling, as the timer runs it: every meter takes its read-out, every indicator lights at 1 or more. */
    void pollMeters();

private:
    /** Starts every picture of the editor decoding before the first member asks for one. */
    struct PreloadedImages
    {
        PreloadedImages();
    };

    PreloadedImages preloadedImages;

    /** Declared before every child, so that it outlives them all. */
    EditorLookAndFeel lookAndFeel;

public:
    BaseProcessor& baseProcessor;
    const int bottomBarHeight = 29;
    Menu menu;
    int baseWidth = 0;
    int baseHeight = 0;
    juce::ImageComponent background;
    ImageButton settingsButton;
    TransparentButton aboutButton;
    ImageButton bannerButton;
    PresetManager presetManager;
    About about;
    juce::OwnedArray<Knob> knobs;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> knobAttachments;
    juce::OwnedArray<Toggle> toggles;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> toggleAttachments;
    juce::HashMap<int, Meter*> meters;
    juce::OwnedArray<juce::Slider> choiceSliders;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> choiceSliderAttachments;
    juce::HashMap<int, Indicator*> indicators;

private:
    void timerCallback() override;
    void openHomePage() const;

    // Last, so that it stops before any control goes.
    RepaintFallback repaintFallback { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseEditor)
};

} // namespace TMB
