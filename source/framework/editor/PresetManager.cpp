/*
 * Lists the processor's programs in a combo box and turns a pick into a program change. The
 * processor may ignore the request, so the parameters are compared with the picked program
 * afterwards, and the selection is cleared when they differ.
 */
#include "PresetManager.h"

#include "BaseProcessor.h"

#include <cmath>

namespace TMB
{

namespace
{
    /** Normalised values closer than this count as the program's value. */
    constexpr float programValueTolerance = 1.0e-6f;
}

PresetManager::PresetManager (BaseProcessor& processorToUse)
    : processor (processorToUse)
{
    comboBox.setTextWhenNothingSelected (nothingSelectedText);

    // The list is filled once, so the processor's programs must be added before this is
    // constructed.
    for (int i = 0; i < processor.getNumPrograms(); ++i)
        comboBox.addItem (processor.programs[i].name, processor.programs[i].index + 1);

    comboBox.onChange = [this] { applySelectedProgram(); };
    addAndMakeVisible (comboBox);
}

PresetManager::~PresetManager() = default;

void PresetManager::resized()
{
    comboBox.setBounds (getLocalBounds());
}

void PresetManager::applySelectedProgram()
{
    // With nothing selected the id is 0, which gives -1 here.
    const auto programIndex = comboBox.getSelectedId() - 1;

    if (programIndex < 0)
        return;

    processor.setCurrentProgram (programIndex);

    // Silent, so that clearing the selection does not run onChange again.
    if (! parametersHoldProgram (programIndex))
        comboBox.setSelectedId (0, juce::dontSendNotification);
}

bool PresetManager::parametersHoldProgram (int programIndex) const
{
    if (! juce::isPositiveAndBelow (programIndex, processor.getNumPrograms()))
        return false;

    const auto& program = processor.programs[programIndex];

    for (int i = 0; i < program.numValues; ++i)
        if (const auto* parameter = processor.valueTreeState.getParameter (processor.parameterIds[i]))
            if (std::abs (parameter->getValue() - program.values[i]) > programValueTolerance)
                return false;

    return true;
}

} // namespace TMB
