#include "Menu.h"

#include "BaseEditor.h"
#include "Knob.h"
#include "SettingsFile.h"

namespace TMB
{

namespace
{
    const juce::Identifier knobModeKey ("knob_mode");
    const juce::Identifier knobSensitivityKey ("knob_sensitivity");
    const juce::Identifier guiSizeKey ("gui_size");

    struct Choice
    {
        int id;
        const char* name;
    };

    constexpr Choice knobModes[] {
        { Menu::knobModeLinear, "linear" },
        { Menu::knobModeCircular, "circular" },
    };

    constexpr Choice sensitivities[] {
        { Menu::sensitivityNormal, "normal" },
        { Menu::sensitivityMedium, "medium" },
        { Menu::sensitivityLow, "low" },
    };

    constexpr Choice guiSizes[] {
        { Menu::guiSizeXS, "xs" },
        { Menu::guiSizeS, "s" },
        { Menu::guiSizeM, "m" },
        { Menu::guiSizeL, "l" },
        { Menu::guiSizeXL, "xl" },
        { Menu::guiSizeXXL, "xxl" },
    };

    /** The name of the choice `id`, or of `defaultId` for an id the table does not hold. */
    template <size_t numChoices>
    const char* nameOf (const Choice (&choices)[numChoices], int id, int defaultId) noexcept
    {
        for (const auto& choice : choices)
            if (choice.id == id)
                return choice.name;

        return id == defaultId ? "" : nameOf (choices, defaultId, defaultId);
    }

    /** The id of the choice named exactly `name`, or `defaultId`. */
    template <size_t numChoices>
    int idOf (const Choice (&choices)[numChoices], const juce::String& name, int defaultId)
    {
        for (const auto& choice : choices)
            if (name == choice.name)
                return choice.id;

        return defaultId;
    }
}

Menu::Menu (BaseEditor& editorToUse)
    : editor (editorToUse),
      settings (std::make_unique<juce::DynamicObject>()),
      settingsFilePath (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getFullPathName()
                        + settingsFileSuffix)
{
}

Menu::~Menu() = default;

void Menu::show() {}

int Menu::dragSensitivityFor (int id) noexcept
{
    switch (id)
    {
        case sensitivityMedium: return 290;
        case sensitivityLow:    return 370;
        default:                return 215;
    }
}

float Menu::scaleFactorFor (int id) noexcept
{
    switch (id)
    {
        case guiSizeXS:  return 0.8f;
        case guiSizeS:   return 0.9f;
        case guiSizeL:   return 1.1f;
        case guiSizeXL:  return 1.5f;
        case guiSizeXXL: return 2.0f;
        default:         return 1.0f;
    }
}

void Menu::setKnobMode (int id)
{
    knobMode = id;
    const auto style = id == knobModeCircular ? juce::Slider::Rotary : juce::Slider::RotaryHorizontalVerticalDrag;

    for (auto* knob : editor.knobs)
        if (knob->getSliderStyle() != juce::Slider::LinearVertical)
            knob->setSliderStyle (style);

    settings->setProperty (knobModeKey, nameOf (knobModes, id, knobModeLinear));
}

void Menu::setKnobSensitivity (int id)
{
    knobSensitivity = id;

    for (auto* knob : editor.knobs)
        knob->setMouseDragSensitivity (dragSensitivityFor (id));

    settings->setProperty (knobSensitivityKey, nameOf (sensitivities, id, sensitivityNormal));
}

void Menu::setGuiSize (int id)
{
    guiSize = id;
    // The desktop keeps its factor (and its windows) when it is unchanged.
    juce::Desktop::getInstance().setGlobalScaleFactor (scaleFactorFor (id));

    settings->setProperty (guiSizeKey, nameOf (guiSizes, id, guiSizeM));
}

void Menu::loadSettings()
{
    const auto parsed = SettingsFile::read (juce::File (settingsFilePath));

    // A value that is not an object answers every property with the default.
    setKnobMode (idOf (knobModes, parsed.getProperty (knobModeKey, "linear").toString(), knobModeLinear));
    setKnobSensitivity (idOf (sensitivities, parsed.getProperty (knobSensitivityKey, "normal").toString(),
                              sensitivityNormal));
    setGuiSize (idOf (guiSizes, parsed.getProperty (guiSizeKey, "m").toString(), guiSizeM));
}

} // namespace TMB
