#pragma once

#include "BaseEditor.h"
#include "QuilletParameterId.h"

namespace TMB
{

class QuilletProcessor;

/**
    The drum enhancer's editor: the Tune knob, the Power toggle, the output
    LED and four knobs that each carry a companion on/off switch. A
    right-button press on one of those knobs flips its switch, and the knob
    shows the switch's state by drawing from the second column of its strip.
*/
class QuilletEditor : public BaseEditor
{
public:
    explicit QuilletEditor (QuilletProcessor& processorToUse);
    ~QuilletEditor() override;

protected:
    /** Creates and registers a knob whose right-button press flips `switchParameter`. */
    void setupRightClickKnob (QuilletParameterId knobParameter, QuilletParameterId switchParameter,
                              juce::String imageName, int numFrames, int numSnapSteps,
                              juce::Rectangle<int> bounds);

private:
    void toggleSwitch (QuilletParameterId switchParameter);

    /** The switches' attachments, by switch parameter; owned. */
    juce::HashMap<int, juce::ParameterAttachment*> rightClickAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuilletEditor)
};

} // namespace TMB
