/*
 * Moves a hosted instance to a requested state, program and set of parameter values, and confirms
 * them by reading the plug-in's saved state back. resolve() comes first and only looks things up,
 * storing a program index and two lists; apply() then works in a fixed order: state, program,
 * settings. Both must get the same instance, because the assignments point at its parameters. The
 * first failing step ends apply() and its status is returned.
 */
#include "PluginSetup.h"

#include "PluginState.h"

#include <limits>

namespace TMB
{

namespace
{
    constexpr double valueTolerance = 1.0e-6;
}

HostStatus PluginSetup::setChannels (juce::AudioPluginInstance& instance, int numChannels, const juce::String& input)
{
    const auto channels = juce::AudioChannelSet::canonicalChannelSet (numChannels);
    auto layout = instance.getBusesLayout();
    layout.getChannelSet (true, 0) = channels;
    layout.getChannelSet (false, 0) = channels;

    if (numChannels < 1 || ! instance.setBusesLayout (layout))
        return HostStatus::failure (instance.getName() + " refuses " + juce::String (numChannels)
                                    + " channels in and out (it takes mono or stereo): " + input);

    return HostStatus::ok();
}

HostStatus PluginSetup::resolve (juce::AudioPluginInstance& instance, const PluginCommandOptions& options)
{
    const PluginControls controls (instance);
    // Results of an earlier call are dropped first; -1 stands for no program, which makes apply()
    // skip that step.
    programIndex = -1;
    assignments.clearQuick();
    settings.clearQuick();

    if (options.program.isNotEmpty())
        if (const auto status = controls.findProgram (options.program, programIndex); ! status.wasOk())
            return status;

    for (const auto& setting : options.settings)
    {
        PluginControls::Assignment assignment;

        if (const auto status = controls.resolve (setting, assignment); ! status.wasOk())
            return status;

        // A parameter set twice takes the last value, as a repeated option does.
        for (int i = assignments.size(); --i >= 0;)
        {
            // The older entry leaves both lists at the same index, which keeps them parallel.
            // Setting A=0.2, B=1, A=0.7 leaves B=1, A=0.7, so the later setting also takes the
            // later place.
            if (assignments.getReference (i).parameter == assignment.parameter)
            {
                assignments.remove (i);
                settings.remove (i);
            }
        }

        assignments.add (assignment);
        settings.add (setting);
    }

    return HostStatus::ok();
}

HostStatus PluginSetup::apply (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state,
                               const juce::String& stateSource, double sampleRate, int blockSize)
{
    if (const auto status = restoreState (instance, state, stateSource); ! status.wasOk())
        return status;

    instance.prepareToPlay (sampleRate, blockSize);
    processSilentBlock (instance, blockSize);

    if (programIndex >= 0)
    {
        if (const auto status = applyProgram (instance); ! status.wasOk())
            return status;

        // The host passes the program selection on to the processor with the next
        // block, which applies the program once more; settings must come after that.
        processSilentBlock (instance, blockSize);
    }

    for (const auto& assignment : assignments)
        assignment.parameter->setValueNotifyingHost (assignment.normalisedValue);

    // Has to run between the settings and checkSettings(), since this block is what hands the new
    // values to the processor.
    processSilentBlock (instance, blockSize);

    if (const auto status = checkSettings (instance); ! status.wasOk())
        return status;

    instance.releaseResources();
    instance.prepareToPlay (sampleRate, blockSize);
    return HostStatus::ok();
}

const juce::String& PluginSetup::getProgramName() const noexcept
{
    return programName;
}

const juce::Array<PluginCommandOptions::Setting>& PluginSetup::getSettings() const noexcept
{
    return settings;
}

HostStatus PluginSetup::restoreState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state,
                                      const juce::String& stateSource)
{
    if (state.isEmpty())
        return HostStatus::ok();

    PluginState::restore (instance, state);

    // A plug-in ignores a state it cannot use without a word; going on with its
    // defaults instead would be reported as a restore that never happened.
    const auto ignored = PluginState::findWhatWasIgnored (state, PluginState::save (instance));

    if (ignored.isNotEmpty())
        return HostStatus::failure (instance.getName() + " did not take the state in " + stateSource + ": " + ignored);

    return HostStatus::ok();
}

HostStatus PluginSetup::applyProgram (juce::AudioPluginInstance& instance)
{
    // JUCE's wrapper ignores a selection of the program it takes as current,
    // so another program goes first; the requested one must then change the state.
    const auto numPrograms = instance.getNumPrograms();
    auto other = -1;

    // The detour is a program that is neither requested nor current: with 4 programs, 0 current
    // and 2 requested, it is 1.
    for (int i = 0; i < numPrograms && other < 0; ++i)
        if (i != programIndex && i != instance.getCurrentProgram())
            other = i;

    // With 2 programs, 0 current and 1 requested, the loop finds none, and (1 + 1) % 2 picks 0.
    // That selection is ignored, but 1 still differs from the current program. The index came from
    // the program list, so numPrograms is not 0 here.
    if (other < 0)
        other = (programIndex + 1) % numPrograms;

    instance.setCurrentProgram (other);
    const auto before = PluginState::save (instance);
    instance.setCurrentProgram (programIndex);
    const auto after = PluginState::save (instance);

    // An empty state means that save() could not read one, an equal one that the selection changed
    // nothing; the test relies on the two programs saving different states.
    if (after.isEmpty() || after == before)
        return HostStatus::failure ("the program \"" + instance.getProgramName (programIndex)
                                    + "\" did not take effect in " + instance.getName());

    programName = instance.getProgramName (programIndex);
    return HostStatus::ok();
}

HostStatus PluginSetup::checkSettings (juce::AudioPluginInstance& instance) const
{
    // The host's own copy of the values lags behind the plug-in, so the plug-in's saved state is asked.
    const auto state = PluginState::toXml (PluginState::save (instance));

    for (const auto& assignment : assignments)
    {
        const auto value = state != nullptr ? PluginState::getValue (*state, assignment.parameterId)
                                            : std::numeric_limits<double>::quiet_NaN();

        // An unreadable state or a missing ID arrives as NaN, for which the comparison is false;
        // the negated form turns that into a failure, where a plain > would let it pass. A knob
        // set to 0.6 has the plain value 0.60000002, and a saved 0.6 is within the tolerance.
        if (! (std::abs (value - assignment.plainValue) <= valueTolerance))
            return HostStatus::failure (assignment.parameterId + " did not take the value "
                                        + juce::String (assignment.plainValue) + " (the plug-in holds "
                                        + juce::String (value) + ")");
    }

    return HostStatus::ok();
}

void PluginSetup::processSilentBlock (juce::AudioPluginInstance& instance, int blockSize)
{
    juce::MidiBuffer midi;
    // One buffer serves as both input and output, so it needs the larger of the two counts. Its
    // samples start uninitialised, which is why each branch clears it.
    const auto numChannels = juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());

    if (instance.isUsingDoublePrecision())
    {
        juce::AudioBuffer<double> silence (numChannels, blockSize);
        silence.clear();
        instance.processBlock (silence, midi);
    }
    else
    {
        juce::AudioBuffer<float> silence (numChannels, blockSize);
        silence.clear();
        instance.processBlock (silence, midi);
    }
}

} // namespace TMB
