/*
 * Builds the window from the background picture and then keeps it at that size. The constructor
 * derives the base size, adds the children in stacking order and installs the look and feel;
 * resized() restores the size and lays out the bar. Controls enter through the add methods, which
 * store each one, and for knobs and toggles also set the component ID that
 * getControlParameterIndex() later reads. The first meter starts a timer whose callback reads the
 * signal processor and passes the values to the meters and indicators.
 */
#include "BaseEditor.h"

#include "BaseDsp.h"
#include "BaseProcessor.h"
#include "EditorImages.h"
#include "ProductInfo.h"

#include <BinaryData.h>
#include <FrameworkBinaryData.h>

namespace TMB
{

namespace
{
    constexpr int barButtonFrames = 2;
    constexpr int bannerMargin = 2;
    constexpr int bannerWidth = 171;
    constexpr int bannerHeight = 27;
    constexpr int barControlsFromBottom = 28;
    constexpr int presetFromRight = 500;
    constexpr int presetWidth = 120;
    constexpr int presetHeight = 20;
    constexpr int settingsFromRight = 46;
    constexpr int settingsWidth = 23;
    constexpr int settingsHeight = 27;
    const juce::Rectangle<int> aboutHotspot { 115, 105, 75, 75 };

    juce::Image frameworkPicture (const char* name)
    {
        int size = 0;
        const auto* data = FrameworkBinaryData::getNamedResource (name, size);
        return EditorImages::getInstance()->getFromMemory (data, size);
    }
}

BaseEditor::PreloadedImages::PreloadedImages()
{
    EditorImages::getInstance()->preload (EditorImages::catalogueSources());
}

BaseEditor::BaseEditor (BaseProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse),
      baseProcessor (processorToUse),
      menu (*this),
      settingsButton ({}, {}),
      bannerButton ({}, {}),
      presetManager (processorToUse)
{
    setOpaque (true);

    const auto backgroundImage = EditorImages::getInstance()->getFromMemory (BinaryData::Background_png,
                                                                             BinaryData::Background_pngSize);
    // The picture is stored at twice its display size. One of 1600 by 1000 pixels gives an 800 by
    // 529 window: 500 for the picture and 29 for the bar.
    baseWidth = backgroundImage.getWidth() / 2;
    baseHeight = backgroundImage.getHeight() / 2 + bottomBarHeight;
    // This already calls resized(), which reads baseWidth and baseHeight, so both must be set
    // first.
    setBounds (0, 0, baseWidth, baseHeight);

    // The background picture is opaque and covers its whole rectangle, so
    // nothing behind it (the hidden about panel) is painted with it.
    background.setImagePlacement (juce::RectanglePlacement::centred);
    background.setOpaque (backgroundImage.isValid() && ! backgroundImage.hasAlphaChannel());
    addAndMakeVisible (background);
    // Clicks on the background go to the image component, so the editor listens there to open the
    // menu from mouseUp().
    background.addMouseListener (this, true);
    background.setImage (backgroundImage);

    addAndMakeVisible (bannerButton);
    bannerButton.setImage (frameworkPicture ("banner_png"), barButtonFrames);
    bannerButton.onClick = [this] { openHomePage(); };

    addAndMakeVisible (settingsButton);
    settingsButton.setImage (frameworkPicture ("settings_png"), barButtonFrames);
    settingsButton.onClick = [this] { menu.show(); };

    addAndMakeVisible (presetManager);

    // The hotspot is placed once, in editor coordinates, and resized() leaves it alone. It is
    // added after the background and so lies above it, where it can take clicks.
    aboutButton.setBounds (aboutHotspot);
    addAndMakeVisible (aboutButton);
    aboutButton.onClick = [this] { about.toFront (true); };

    addAndMakeVisible (about);
    // The panel stays visible in JUCE's sense and is merely covered, so showing it later takes no
    // more than a change of order.
    about.toBack();

    // Last, so that every child lays itself out anew in it.
    setLookAndFeel (&lookAndFeel);
}

BaseEditor::~BaseEditor()
{
    // The lookAndFeel member is destroyed before the Component base class, which must not be left
    // pointing at it.
    setLookAndFeel (nullptr);

    // The hash maps hold plain pointers and delete nothing themselves, unlike the owned arrays, so
    // their components are deleted by hand. Clearing each map afterwards leaves no dangling
    // pointers in it.
    for (auto* meter : meters)
        delete meter;

    meters.clear();

    for (auto* indicator : indicators)
        delete indicator;

    indicators.clear();
}

void BaseEditor::mouseUp (const juce::MouseEvent& e)
{
    // During mouseUp JUCE's modifiers still include the button being released, so this test does
    // see a right click.
    if (e.mods.isRightButtonDown())
        menu.show();
}

void BaseEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void BaseEditor::resized()
{
    // If the host has set another size, this call changes it back and runs resized() once more
    // from inside. In that nested run the bounds already match, so the recursion ends there.
    setBounds (0, 0, baseWidth, baseHeight);

    const auto barTop = baseHeight - bottomBarHeight;
    const auto controlsTop = baseHeight - barControlsFromBottom;

    background.setBounds (0, 0, baseWidth, barTop);
    bannerButton.setBounds (bannerMargin, barTop + bannerMargin, bannerWidth, bannerHeight);
    // With a base width of 800 the preset manager spans x = 300 to 420 and the settings button 754
    // to 777. Both start one pixel below the top of the bar, as 28 is one less than its height of
    // 29.
    presetManager.setBounds (baseWidth - presetFromRight, controlsTop, presetWidth, presetHeight);
    settingsButton.setBounds (baseWidth - settingsFromRight, controlsTop, settingsWidth, settingsHeight);
    about.setBounds (0, 0, baseWidth, barTop);
}

int BaseEditor::getControlParameterIndex (juce::Component& control)
{
    const auto id = control.getComponentID();

    if (id.isEmpty())
        return -1;

    if (const auto* parameter = baseProcessor.valueTreeState.getParameter (id))
        return parameter->getParameterIndex();

    return -1;
}

void BaseEditor::addKnob (Knob* knob, int parameterIndex)
{
    if (knob == nullptr)
        return;

    addAndMakeVisible (knob);
    knobs.add (knob);

    // parameterIndex must be a valid position in parameterIds; it is not checked here.
    const auto id = baseProcessor.parameterIds[parameterIndex];
    knob->setComponentID (id);
    // The attachment refers to the knob, so it has to go first. The attachment array is declared
    // after the knobs and is therefore destroyed before them; the toggles follow the same order.
    knobAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (baseProcessor.valueTreeState,
                                                                                    id, *knob));
}

void BaseEditor::addToggle (Toggle* toggle, int parameterIndex)
{
    if (toggle == nullptr)
        return;

    addAndMakeVisible (toggle);
    toggles.add (toggle);

    const auto id = baseProcessor.parameterIds[parameterIndex];
    toggle->setComponentID (id);
    toggleAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (baseProcessor.valueTreeState,
                                                                                      id, *toggle));
}

void BaseEditor::addMeter (Meter* meter, int meterIndex)
{
    if (meter == nullptr)
        return;

    // A second meter under one index replaces the first, which would
    // otherwise be left without an owner.
    if (auto* previous = meters[meterIndex]; previous != nullptr && previous != meter)
        delete previous;

    addAndMakeVisible (meter);
    // Adding the same meter again under its index is harmless, since the check above deletes only
    // a different one.
    meters.set (meterIndex, meter);

    if (! isTimerRunning())
        startTimer (meterIntervalMs);
}

void BaseEditor::timerCallback()
{
    pollMeters();
}

void BaseEditor::pollMeters()
{
    // The signal processor must exist before the first poll, because the pointer is dereferenced
    // without a test.
    auto& dsp = *baseProcessor.dsp;

    for (juce::HashMap<int, Meter*>::Iterator it (meters); it.next();)
        it.getValue()->setValue (dsp.getMeter (it.getKey()));

    // A read-out that is not a number fails the comparison and stays dark.
    for (juce::HashMap<int, Indicator*>::Iterator it (indicators); it.next();)
        it.getValue()->setLit (dsp.getMeter (it.getKey()) >= 1.0);
}

void BaseEditor::openHomePage() const
{
    if (juce::String url (ProductInfo::homePageUrl); url.isNotEmpty())
        juce::URL (url).launchInDefaultBrowser();
}

} // namespace TMB
