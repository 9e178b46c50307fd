/*
 * Lays out the controls and ties them to parameters. Four of the knobs serve two parameters: the
 * one they are registered for and a switch flipped by a right-button press. The press reaches the
 * switch's attachment through toggleSwitch(), and the attachment's callback then selects the
 * knob's image column, so the picture follows the parameter rather than the click and host
 * automation shows too. The attachments are shared through a map keyed by switch parameter.
 */
#include "QuilletEditor.h"

#include "ImageMeter.h"
#include "QuilletProcessor.h"

namespace TMB
{

namespace
{
    constexpr int knobFrames = 61;
    constexpr int filterFrames = 4;
    constexpr int ledFrames = 61;
    constexpr int outputMeter = 0;
    constexpr int noSnapping = 0;
    constexpr int versionLabelFromBottom = 50;
    const juce::Rectangle<int> aboutHotspot { 105, 300, 90, 90 };
}

QuilletEditor::QuilletEditor (QuilletProcessor& processorToUse)
    : BaseEditor (processorToUse)
{
    addKnob (new Knob ("KnobTune_png", knobFrames, { 42, 54, 200, 192 }), Tune);

    auto* power = new Toggle ("Power_png", { 213, 46, 52, 56 });
    power->inverted = true;
    addToggle (power, Power);

    addMeter (new ImageMeter ("Led_png", ledFrames, { 213, 208, 44, 44 }), outputMeter);

    // The strip has four frames, one for each entry of the Filter choice.
    setupRightClickKnob (Filter, FilterByp, "KnobFilter_png", filterFrames, noSnapping, { 304, 104, 100, 100 });
    setupRightClickKnob (Attack, AttackMute, "KnobAttack_png", knobFrames, noSnapping, { 414, 104, 100, 100 });
    setupRightClickKnob (Sustain, SustainMute, "KnobSustain_png", knobFrames, noSnapping, { 524, 104, 100, 100 });
    setupRightClickKnob (Mix, DryMute, "KnobMix_png", knobFrames, noSnapping, { 634, 104, 100, 100 });

    aboutButton.setBounds (aboutHotspot);
    about.versionLabel.setBounds (0, baseHeight - versionLabelFromBottom,
                                  about.versionLabel.getWidth(), about.versionLabel.getHeight());

    // Last, so that the knob mode and sensitivity reach every knob.
    menu.loadSettings();
}

QuilletEditor::~QuilletEditor()
{
    // The attachments' callbacks refer to the knobs, which the base deletes.
    for (auto* attachment : rightClickAttachments)
        delete attachment;

    rightClickAttachments.clear();
}

void QuilletEditor::setupRightClickKnob (QuilletParameterId knobParameter, QuilletParameterId switchParameter,
                                         juce::String imageName, int numFrames, int numSnapSteps,
                                         juce::Rectangle<int> bounds)
{
    auto* knob = new Knob (std::move (imageName), numFrames, bounds);
    // Column 0 shows the switch off, column 1 shows it on.
    knob->setNumColumns (2);
    knob->setSnapSteps (numSnapSteps);
    addKnob (knob, knobParameter);

    // Without its switch parameter the knob simply has no companion.
    auto* switchParameterObject = baseProcessor.valueTreeState.getParameter (baseProcessor.parameterIds[switchParameter]);

    // The press handler is not installed yet, so a right-button press then does nothing.
    if (switchParameterObject == nullptr)
        return;

    knob->onRightMouseDown = [this, switchParameter] { toggleSwitch (switchParameter); };

    auto* attachment = new juce::ParameterAttachment (
        *switchParameterObject,
        [knob] (float value) { knob->setColumn (value >= 0.5f ? 1 : 0); },
        nullptr);

    // The map holds raw pointers, so a switch may be set up only once: a second set() would drop
    // the first attachment undeleted.
    rightClickAttachments.set (switchParameter, attachment);
    // Runs the callback now; otherwise a switch already on would show as off until its next
    // change.
    attachment->sendInitialUpdate();
}

void QuilletEditor::toggleSwitch (QuilletParameterId switchParameter)
{
    // A key that was never set yields a null pointer.
    auto* attachment = rightClickAttachments[switchParameter];
    const auto* parameter = baseProcessor.valueTreeState.getParameter (baseProcessor.parameterIds[switchParameter]);

    if (attachment == nullptr || parameter == nullptr)
        return;

    // A value that is not a number fails the comparison and switches on.
    attachment->setValueAsCompleteGesture (parameter->getValue() >= 0.5f ? 0.0f : 1.0f);
}

} // namespace TMB
