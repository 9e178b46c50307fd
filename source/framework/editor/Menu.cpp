#include "Menu.h"

#include "AtomicTextFile.h"
#include "BaseEditor.h"
#include "BaseProcessor.h"
#include "DocumentOpener.h"
#include "ProductInfo.h"
#include "SettingsFile.h"

#include <locale>
#include <sstream>

namespace TMB
{

namespace
{
    using ItemId = Menu::ItemId;

    const juce::Identifier knobModeKey ("knob_mode");
    const juce::Identifier knobSensitivityKey ("knob_sensitivity");
    const juce::Identifier guiSizeKey ("gui_size");

    /** One item of a preference submenu: the name the settings file keeps, the menu's text, and its effect. */
    struct Choice
    {
        ItemId item;
        const char* name;
        const char* text;
        float effect = 0.0f;
    };

    constexpr Choice knobModes[] {
        { ItemId::knobModeLinear, "linear", "Linear" },
        { ItemId::knobModeCircular, "circular", "Circular" },
    };

    /** The effect is the drag distance in pixels across the whole range: "Low" moves least per pixel. */
    constexpr Choice sensitivities[] {
        { ItemId::sensitivityNormal, "normal", "Normal", 215.0f },
        { ItemId::sensitivityMedium, "medium", "Medium", 290.0f },
        { ItemId::sensitivityLow, "low", "Low", 370.0f },
    };

    /** The effect is the desktop's scale factor. */
    constexpr Choice guiSizes[] {
        { ItemId::guiSizeXS, "xs", "XS (80%)", 0.8f },
        { ItemId::guiSizeS, "s", "S (90%)", 0.9f },
        { ItemId::guiSizeM, "m", "M (100%)", 1.0f },
        { ItemId::guiSizeL, "l", "L (110%)", 1.1f },
        { ItemId::guiSizeXL, "xl", "XL (150%)", 1.5f },
        { ItemId::guiSizeXXL, "xxl", "XXL (200%)", 2.0f },
    };

    constexpr auto defaultKnobMode = ItemId::knobModeLinear;
    constexpr auto defaultSensitivity = ItemId::sensitivityNormal;
    constexpr auto defaultGuiSize = ItemId::guiSizeM;

    constexpr int presetChooserFlags = juce::FileBrowserComponent::saveMode
                                     | juce::FileBrowserComponent::canSelectFiles
                                     | juce::FileBrowserComponent::warnAboutOverwriting;

    constexpr const char* presetDialogTitle = "Save Preset...";
    constexpr const char* presetFilePattern = "*.h";

    /** Choice `id`, or the default when the table does not hold `id`. */
    template <size_t numChoices>
    const Choice& choiceOf (const Choice (&choices)[numChoices], int id, ItemId defaultItem) noexcept
    {
        for (const auto& choice : choices)
            if (Menu::idOf (choice.item) == id)
                return choice;

        return choiceOf (choices, Menu::idOf (defaultItem), defaultItem);
    }

    /** The id of the choice stored as exactly `name`, or the default's. */
    template <size_t numChoices>
    int idNamed (const Choice (&choices)[numChoices], const juce::String& name, ItemId defaultItem)
    {
        for (const auto& choice : choices)
            if (name == choice.name)
                return Menu::idOf (choice.item);

        return Menu::idOf (defaultItem);
    }

    template <size_t numChoices>
    juce::PopupMenu subMenuOf (const Choice (&choices)[numChoices], int tickedId)
    {
        juce::PopupMenu subMenu;

        for (const auto& choice : choices)
            subMenu.addItem (Menu::idOf (choice.item), choice.text, true, Menu::idOf (choice.item) == tickedId);

        return subMenu;
    }

    /** A value as a standard stream writes it by default: six significant digits, and "." whatever the locale. */
    juce::String numberText (double value)
    {
        std::ostringstream stream;
        stream.imbue (std::locale::classic());
        stream << value;
        return stream.str();
    }

    /**
        Where the export's dialog starts: the documents folder, or the home
        folder while there is none, since a chooser given a missing folder
        proposes its name ("Documents") as the file's.
    */
    juce::File presetFolder()
    {
        const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
        return documents.isDirectory() ? documents : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    }

    /** The text of choice `index` of the choice parameter `id`; empty when there is none. */
    juce::String choiceText (const BaseProcessor& processor, const juce::String& id, int index)
    {
        if (const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (
                processor.valueTreeState.getParameter (id)))
        {
            if (juce::isPositiveAndBelow (index, choice->choices.size()))
                return choice->choices[index];
        }

        return {};
    }
}

Menu::Menu (BaseEditor& editorToUse)
    : editor (editorToUse),
      settings (std::make_unique<juce::DynamicObject>()),
      settingsFilePath (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getFullPathName()
                        + settingsFileSuffix)
{
}

Menu::~Menu()
{
    // JUCE 7 keeps its target as a weak reference, which the menu compares
    // with its own: once the editor is gone both are null and the pop-up
    // stays on the screen, modal, over every editor of the process.
    if (popupIsOpen)
        juce::PopupMenu::dismissAllActiveMenus();
}

//==============================================================================
juce::PopupMenu Menu::createPopupMenu() const
{
    juce::PopupMenu menu;
    menu.addSubMenu ("Knob Mode", subMenuOf (knobModes, knobMode), true);
    menu.addSubMenu ("Knob Sensitivity", subMenuOf (sensitivities, knobSensitivity), true);
    menu.addSubMenu ("GUI Size", subMenuOf (guiSizes, guiSize), true);
    menu.addSeparator();
    menu.addItem (idOf (ItemId::checkForUpdates), "Check for Updates...");
    menu.addItem (idOf (ItemId::openManual), "Open Manual...");
    menu.addItem (idOf (ItemId::showAbout), "About...");
    menu.addSeparator();
    menu.addItem (idOf (ItemId::showPluginInfo), "Plugin/DAW Info...");
    menu.addItem (idOf (ItemId::savePreset), "Save Preset...");
    return menu;
}

void Menu::show()
{
    // The menu goes when the editor goes (see the destructor); its callback
    // then still runs, with 0, and must not reach the editor.
    const auto options = juce::PopupMenu::Options().withTargetComponent (&editor).withMousePosition();

    auto popup = createPopupMenu();
    popup.setLookAndFeel (&editor.getLookAndFeel());
    popupIsOpen = true;
    popup.showMenuAsync (options, [safeEditor = juce::Component::SafePointer<BaseEditor> (&editor)] (int result)
    {
        if (safeEditor == nullptr)
            return;

        safeEditor->menu.popupIsOpen = false;
        safeEditor->menu.handleMenuResult (result);
    });
}

void Menu::handleMenuResult (int id)
{
    if (id >= idOf (ItemId::knobModeLinear) && id <= idOf (ItemId::knobModeCircular))
    {
        setKnobMode (id);
        saveSettings();
    }
    else if (id >= idOf (ItemId::sensitivityNormal) && id <= idOf (ItemId::sensitivityLow))
    {
        setKnobSensitivity (id);
        saveSettings();
    }
    else if (id >= idOf (ItemId::guiSizeXS) && id <= idOf (ItemId::guiSizeXXL))
    {
        setGuiSize (id);
        saveSettings();
    }
    else if (id == idOf (ItemId::checkForUpdates))
    {
        checkForUpdates();
    }
    else if (id == idOf (ItemId::openManual))
    {
        openManual();
    }
    else if (id == idOf (ItemId::showAbout))
    {
        editor.about.toFront (true);
    }
    else if (id == idOf (ItemId::showPluginInfo))
    {
        showPluginInfo();
    }
    else if (id == idOf (ItemId::savePreset))
    {
        savePreset();
    }
}

//==============================================================================
int Menu::dragSensitivityFor (int id) noexcept
{
    return (int) choiceOf (sensitivities, id, defaultSensitivity).effect;
}

float Menu::scaleFactorFor (int id) noexcept
{
    return choiceOf (guiSizes, id, defaultGuiSize).effect;
}

void Menu::setKnobMode (int id)
{
    knobMode = id;
    const auto style = id == idOf (ItemId::knobModeCircular) ? juce::Slider::Rotary
                                                              : juce::Slider::RotaryHorizontalVerticalDrag;

    for (auto* knob : editor.knobs)
        if (knob->getSliderStyle() != juce::Slider::LinearVertical)
            knob->setSliderStyle (style);

    settings->setProperty (knobModeKey, choiceOf (knobModes, id, defaultKnobMode).name);
}

void Menu::setKnobSensitivity (int id)
{
    knobSensitivity = id;

    for (auto* knob : editor.knobs)
        knob->setMouseDragSensitivity (dragSensitivityFor (id));

    settings->setProperty (knobSensitivityKey, choiceOf (sensitivities, id, defaultSensitivity).name);
}

void Menu::setGuiSize (int id)
{
    guiSize = id;

    // The desktop keeps its factor (and its windows) when it is unchanged.
    juce::Desktop::getInstance().setGlobalScaleFactor (scaleFactorFor (id));

    settings->setProperty (guiSizeKey, choiceOf (guiSizes, id, defaultGuiSize).name);
}

//==============================================================================
void Menu::loadSettings()
{
    const auto parsed = SettingsFile::read (juce::File (settingsFilePath));

    // A value that is not an object answers every property with the default.
    setKnobMode (idNamed (knobModes, parsed.getProperty (knobModeKey, "linear").toString(), defaultKnobMode));
    setKnobSensitivity (idNamed (sensitivities, parsed.getProperty (knobSensitivityKey, "normal").toString(),
                                 defaultSensitivity));
    setGuiSize (idNamed (guiSizes, parsed.getProperty (guiSizeKey, "m").toString(), defaultGuiSize));
}

void Menu::saveSettings()
{
    const juce::File file (settingsFilePath);
    const auto folder = file.getParentDirectory();

    // A plain file where the folder belongs is not ours to delete: nothing is
    // saved, and the choices hold for this run only.
    if (folder.existsAsFile())
        return;

    if (! folder.isDirectory() && folder.createDirectory().failed())
        return;

    // An empty folder in the file's place goes; one with something in it stays.
    if (file.isDirectory() && ! file.deleteFile())
        return;

    juce::MemoryOutputStream text;
    settings->writeAsJSON (text, 0, false, 0);
    AtomicTextFile::write (file, text.toString());
}

//==============================================================================
void Menu::checkForUpdates()
{
    if (const juce::String url (accountPageUrl); url.isNotEmpty())
        juce::URL (url).launchInDefaultBrowser();
}

juce::File Menu::localManualFile()
{
   #if JUCE_WINDOWS
    const auto programs = juce::File::getSpecialLocation (juce::File::globalApplicationsDirectory);
   #else
    // Add-on software has its own folder tree here.
    const juce::File programs ("/opt");
   #endif

    return programs.getChildFile ("Tamberlo").getChildFile ("Manuals").getChildFile (juce::String (ProductInfo::name) + ".pdf");
}

juce::String Menu::webManualUrl()
{
    const juce::String folder (manualFolderUrl);

    if (folder.isEmpty())
        return {};

    return folder + "Tamberlo_" + ProductInfo::name + "_Manual.pdf";
}

void Menu::openManual()
{
    if (const auto local = localManualFile(); local.existsAsFile())
        DocumentOpener::open (local);
    else if (const auto url = webManualUrl(); url.isNotEmpty())
        juce::URL (url).launchInDefaultBrowser();
}

juce::String Menu::createPluginInfoText() const
{
    const auto& processor = editor.baseProcessor;
    const auto* format = juce::AudioProcessor::getWrapperTypeDescription (processor.wrapperType);

    return juce::String ("Plugin: ") + ProductInfo::name
         + "\nVersion: " + ProductInfo::version + " BUILD " + ProductInfo::buildNumber
         + "\nFormat: " + (format != nullptr ? format : "")
         + "\n\nOS: " + juce::SystemStats::getOperatingSystemName()
         + " (" + juce::SystemStats::getCpuModel() + " " + juce::SystemStats::getCpuVendor() + ")"
         + "\n\nHost: " + juce::PluginHostType().getHostDescription()
         + "\n\nChannel Config: " + juce::String (processor.lastNumInputChannels.load())
         + "-" + juce::String (processor.lastNumOutputChannels.load())
         + "\nBlocksize: " + juce::String (processor.lastBlockSize.load()) + " Samples"
         + "\nSamplerate: " + juce::String ((int) processor.lastSampleRate.load()) + " Hz";
}

void Menu::showPluginInfo()
{
    juce::NativeMessageBox::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, ProductInfo::name,
                                                 createPluginInfoText(), &editor, nullptr);
}

//==============================================================================
juce::String Menu::createPresetText() const
{
    constexpr const char* lineEnd = "\r\n";
    auto text = juce::String ("Preset for ") + ProductInfo::name + lineEnd + lineEnd;

    for (const auto* knob : editor.knobs)
        text << knob->getComponentID() << ": " << numberText (knob->getValue()) << lineEnd;

    for (const auto* toggle : editor.toggles)
    {
        const auto index = toggle->getToggleState() ? 1 : 0;
        text << toggle->getComponentID() << ": " << index << " "
             << choiceText (editor.baseProcessor, toggle->getComponentID(), index) << lineEnd;
    }

    for (const auto* slider : editor.choiceSliders)
    {
        const auto index = (int) slider->getValue();
        text << slider->getComponentID() << ": " << index << " "
             << choiceText (editor.baseProcessor, slider->getComponentID(), index) << lineEnd;
    }

    return text;
}

void Menu::savePreset()
{
    fileChooser = std::make_unique<juce::FileChooser> (
        presetDialogTitle, presetFolder(), presetFilePattern, true, false, nullptr);

    // The menu owns the chooser, and a chooser that goes before its dialog
    // completes never calls back: the callback cannot outlive the menu.
    fileChooser->launchAsync (presetChooserFlags, [this] (const juce::FileChooser& chooser)
    {
        writePresetFile (chooser);
    });
}

juce::Result Menu::exportPreset (const juce::File& file) const
{
    return AtomicTextFile::write (file, createPresetText());
}

void Menu::writePresetFile (const juce::FileChooser& chooser)
{
    const auto file = chooser.getResult();

    if (file == juce::File())
        return;

    // The user asked for this file, so a failure is told rather than swallowed.
    if (const auto written = exportPreset (file); written.failed())
        juce::NativeMessageBox::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, ProductInfo::name,
                                                     "The preset could not be saved as " + file.getFullPathName()
                                                         + ": " + written.getErrorMessage() + ".",
                                                     &editor, nullptr);
}

} // namespace TMB
