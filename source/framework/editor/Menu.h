#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace TMB
{

class BaseEditor;

/**
    The editor's settings menu: three preferences (knob mode, knob
    sensitivity, window size), applied at once and kept in the settings file,
    and the actions: the maker's account page, the manual, the about panel,
    the plug-in and host information, and a text export of the controls.

    Each editor holds one menu and the menu lives exactly as long as it.
    Message thread only.
*/
class Menu
{
public:
    /** The pop-up menu's items; their values are the menu's item ids. */
    enum class ItemId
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

    static constexpr int idOf (ItemId item) noexcept { return static_cast<int> (item); }

    /** The maker's account page, and the folder of its manuals (ending in a slash); empty for none. */
    static constexpr const char* accountPageUrl = QUILLET_ACCOUNT_PAGE_URL;
    static constexpr const char* manualFolderUrl = QUILLET_MANUAL_FOLDER_URL;

    /** The settings file's place under the user's application-data folder. */
    static constexpr const char* settingsFileSuffix = "/Tamberlo/settings.json";

    explicit Menu (BaseEditor& editor);
    virtual ~Menu();

    /** Opens the pop-up menu at the mouse and returns at once; the choice arrives in handleMenuResult(). */
    void show();

    /** The menu as show() opens it, ticked with the current preferences. */
    juce::PopupMenu createPopupMenu() const;

    /** Carries out the item `id`; 0 (dismissed) and unknown ids do nothing. */
    void handleMenuResult (int id);

    /** Apply one preference to the editor and note it in the settings object; they never write the file. */
    void setKnobMode (int id);
    void setKnobSensitivity (int id);
    void setGuiSize (int id);

    /** Reads the settings file and applies its three preferences; a missing or unreadable file gives the defaults. */
    void loadSettings();

    /** Writes the settings object to the settings file, whole or not at all. */
    void saveSettings();

    int getKnobMode() const noexcept { return knobMode; }
    int getKnobSensitivity() const noexcept { return knobSensitivity; }
    int getGuiSize() const noexcept { return guiSize; }
    const juce::NamedValueSet& getSettings() const noexcept { return settings->getProperties(); }
    const juce::String& getSettingsFilePath() const noexcept { return settingsFilePath; }

    /** The text of the plug-in and host information box. */
    juce::String createPluginInfoText() const;

    /** The text that "Save Preset..." writes: the current values of the editor's controls. */
    juce::String createPresetText() const;

    /** Writes the preset text to `file`, whole or not at all; a failure says why. */
    juce::Result exportPreset (const juce::File& file) const;

    /** Where an installed copy of the manual is looked for. */
    static juce::File localManualFile();

    /** The address of the manual on the maker's web site; empty when there is none. */
    static juce::String webManualUrl();

    /** The drag distance of each sensitivity, and the scale factor of each window size. */
    static int dragSensitivityFor (int id) noexcept;
    static float scaleFactorFor (int id) noexcept;

    /** The export's file chooser while a dialog is open or was last opened; null before the first export. */
    const juce::FileChooser* getFileChooser() const noexcept { return fileChooser.get(); }

protected:
    /** Opens the maker's account page. */
    void checkForUpdates();

    /** Opens the installed manual, or else its copy on the maker's web site. */
    void openManual();

    /** Shows the plug-in and host information box. */
    void showPluginInfo();

    /** Asks for a file and writes the preset text to it. */
    void savePreset();

private:
    void writePresetFile (const juce::FileChooser& chooser);

    BaseEditor& editor;
    int knobMode = idOf (ItemId::knobModeLinear);
    int knobSensitivity = idOf (ItemId::sensitivityNormal);
    int guiSize = idOf (ItemId::guiSizeM);
    std::unique_ptr<juce::DynamicObject> settings;
    juce::String settingsFilePath;
    std::unique_ptr<juce::FileChooser> fileChooser;

    /** From show() until the pop-up's callback: JUCE 7 cannot tell on its own when the menu's editor goes. */
    bool popupIsOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Menu)
};

} // namespace TMB
