#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace TMB
{

class BaseProcessor;

/**
    The program selector: a combo box listing the processor's programs by
    name, which applies the one the user picks.

    Each item's id is its program's index + 1, and a pick applies the program
    of that id, so a program left out of the list (one without a name) never
    shifts the others. A pick that the processor does not apply (it ignores
    one program change after it is created) does not stay shown as applied.
*/
class PresetManager : public juce::Component
{
public:
    static constexpr const char* nothingSelectedText = "No preset Selected";

    explicit PresetManager (BaseProcessor& processor);
    ~PresetManager() override;

    void resized() override;

    juce::ComboBox comboBox;

private:
    void applySelectedProgram();
    bool parametersHoldProgram (int programIndex) const;

    BaseProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};

} // namespace TMB
