/*
 * Translates between the words a user types and the numbers a hosted parameter or program takes.
 * The constructor filters the instance's parameters once, and lookups by ID go through that list,
 * while program names are read from the instance on each call. resolve() turns a setting into an
 * assignment with a normalised value and a plain one. Parameter pointers are borrowed from the
 * instance, which must outlive both this object and the assignments.
 */
#include "PluginControls.h"

#include "NumberText.h"

namespace TMB
{

namespace
{
    constexpr int maximumTextLength = 1024;

    juce::String listOf (const juce::StringArray& items)
    {
        return items.joinIntoString (", ");
    }
}

PluginControls::PluginControls (juce::AudioPluginInstance& pluginInstance)
    : instance (pluginInstance)
{
    for (auto* parameter : instance.getParameters())
        if (parameter != instance.getBypassParameter() && ! isProgramSelector (*parameter))
            parameters.add (parameter);
}

// Compares the text at each step with the program name of the same index. With 5 programs the
// texts are read at 0, 0.25, 0.5, 0.75 and 1, and one mismatch makes it an ordinary parameter.
// With fewer than two programs nothing counts as a selector.
bool PluginControls::isProgramSelector (const juce::AudioProcessorParameter& parameter) const
{
    const auto numPrograms = instance.getNumPrograms();

    if (numPrograms < 2 || ! parameter.isDiscrete() || parameter.getNumSteps() != numPrograms)
        return false;

    for (int i = 0; i < numPrograms; ++i)
        if (parameter.getText (choiceToNormalised (i, numPrograms), maximumTextLength) != instance.getProgramName (i))
            return false;

    return true;
}

juce::StringArray PluginControls::getParameterIds() const
{
    juce::StringArray ids;

    for (const auto* parameter : parameters)
        ids.add (parameter->getName (maximumTextLength));

    return ids;
}

juce::StringArray PluginControls::getProgramNames() const
{
    juce::StringArray names;

    for (int i = 0; i < instance.getNumPrograms(); ++i)
        names.add (instance.getProgramName (i));

    return names;
}

HostStatus PluginControls::findProgram (const juce::String& nameOrIndex, int& index) const
{
    const auto names = getProgramNames();
    const auto valid = " (programs: " + listOf (names) + "; or an index from 0 to "
                     + juce::String (names.size() - 1) + ")";

    // A text that parses as a whole number is taken as an index and not tried as a name, so a
    // program named "3" could be chosen by its position alone.
    if (NumberText::parseWholeNumber (nameOrIndex, index))
    {
        if (index < names.size())
            return HostStatus::ok();

        return HostStatus::usageError ("no program with index " + nameOrIndex + valid);
    }

    index = names.indexOf (nameOrIndex, true);

    if (index >= 0)
        return HostStatus::ok();

    return HostStatus::usageError ("unknown program \"" + nameOrIndex + "\"" + valid);
}

juce::AudioProcessorParameter* PluginControls::findParameter (const juce::String& parameterId) const
{
    for (auto* parameter : parameters)
        if (parameter->getName (maximumTextLength) == parameterId)
            return parameter;

    return nullptr;
}

HostStatus PluginControls::resolve (const PluginCommandOptions::Setting& setting, Assignment& assignment) const
{
    auto* parameter = findParameter (setting.parameterId);

    if (parameter == nullptr)
        return HostStatus::usageError ("unknown parameter \"" + setting.parameterId + "\" (parameters: "
                                       + listOf (getParameterIds()) + ")");

    assignment.parameter = parameter;
    assignment.parameterId = setting.parameterId;
    const auto& text = setting.value;

    if (isChoice (*parameter))
    {
        const auto choices = getChoices (*parameter);
        auto choice = -1;

        if (! NumberText::parseWholeNumber (text, choice))
            choice = choices.indexOf (text, true);

        if (choice < 0 || choice >= choices.size())
            return HostStatus::usageError (setting.parameterId + " has no value \"" + text + "\" (values: "
                                           + listOf (choices) + ", or an index from 0 to "
                                           + juce::String (choices.size() - 1) + ")");

        // Choice 2 of 4 is sent as 2 / 3 = 0.667 but kept as a plain 2, the form that PluginSetup
        // compares with the saved state.
        assignment.normalisedValue = choiceToNormalised (choice, choices.size());
        assignment.plainValue = choice;
        return HostStatus::ok();
    }

    auto value = 0.0;

    // Written as a negated range, so that a NaN, which fails both comparisons, is refused as well.
    if (! NumberText::parseDecimal (text, value) || ! (value >= 0.0 && value <= 1.0))
        return HostStatus::usageError (setting.parameterId + " takes a value from 0 to 1 (got \"" + text + "\")");

    assignment.normalisedValue = (float) value;
    // Rounded to float like the value that is sent, so a later comparison starts from the same
    // number: 0.6 becomes about 0.60000002.
    assignment.plainValue = (float) value;
    return HostStatus::ok();
}

bool PluginControls::isChoice (const juce::AudioProcessorParameter& parameter)
{
    // Continuous parameters report a step count in the billions.
    constexpr int maximumChoices = 64;
    return parameter.isDiscrete() && parameter.getNumSteps() <= maximumChoices;
}

juce::StringArray PluginControls::getChoices (const juce::AudioProcessorParameter& parameter)
{
    juce::StringArray choices;
    const auto numChoices = parameter.getNumSteps();

    for (int i = 0; i < numChoices; ++i)
        choices.add (parameter.getText (choiceToNormalised (i, numChoices), maximumTextLength));

    return choices;
}

float PluginControls::choiceToNormalised (int choice, int numChoices) noexcept
{
    // Dividing by the count minus one puts the last choice at 1; a single choice would divide by
    // 0, so it gives 0.
    return numChoices > 1 ? (float) choice / (float) (numChoices - 1) : 0.0f;
}

} // namespace TMB
