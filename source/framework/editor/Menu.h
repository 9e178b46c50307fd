#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace TMB
{

class BaseEditor;

/**
    The editor's settings menu and the preferences behind it: knob mode, knob
    sensitivity and window size, read from the settings file when the editor
    opens.
*/
class Menu
{
public:
    /** The pop-up menu's item ids. */
    enum ItemId
    {
        knobModeLinear = 1,
        knobModeCircular,
        sensitivityNormal,
        sensitivityMedium,
        sensitivityLow,
        guiSizeXS,
        guiSizeS,
        guiSizeM,
        guiSizeL,
        guiSizeXL,
        guiSizeXXL,
        checkForUpdates,
        openManual,
        showAbout,
        showPluginInfo,
        savePreset
    };

    /** The settings file's place under the user's application-data folder. */
    static constexpr const char* settingsFileSuffix = "/Tamberlo/settings.json";

    explicit Menu (BaseEditor& editor);
    virtual ~Menu();

    /** Opens the pop-up menu. */
    void show();

    /** Apply one preference to the editor and note it in the settings object; they never write the file. */
    void setKnobMode (int id);
    void setKnobSensitivity (int id);
    void setGuiSize (int id);

    /** Reads the settings file and applies its three preferences; a missing or unreadable file gives the defaults. */
    void loadSettings();

    int getKnobMode() const noexcept { return knobMode; }
    int getKnobSensitivity() const noexcept { return knobSensitivity; }
    int getGuiSize() const noexcept { return guiSize; }
    const juce::NamedValueSet& getSettings() const noexcept { return settings->getProperties(); }
    const juce::String& getSettingsFilePath() const noexcept { return settingsFilePath; }

    /** The drag distance of each sensitivity, and the scale factor of each window size. */
    static int dragSensitivityFor (int id) noexcept;
    static float scaleFactorFor (int id) noexcept;

private:
    BaseEditor& editor;
    int knobMode = knobModeLinear;
    int knobSensitivity = sensitivityNormal;
    int guiSize = guiSizeM;
    std::unique_ptr<juce::DynamicObject> settings;
    juce::String settingsFilePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Menu)
};

} // namespace TMB
