/*
 * Connects the host to the signal processor behind `dsp`. Parameters are registered into parallel
 * tables sharing one index, and each processed block compares their current values with the last
 * ones sent before the audio is run. Preparing with changed settings raises a flag that makes the
 * next block send everything again. Programs and restored state write only to the parameters, so
 * their values reach the signal processor through that same hand-over. `dsp` must be set before
 * the host prepares, processes or asks for the tail length, since it is used there without a null
 * check.
 */
#include "BaseProcessor.h"

#include "ApproximateEquality.h"
#include "BaseDsp.h"
#include "ParameterText.h"
#include "StateGuard.h"

#include <cmath>

namespace TMB
{

namespace
{
    /** A parameter is handed over once it has moved this far from the value last sent. */
    constexpr float handOverThreshold = 0.0001f;
    constexpr int maxChannelsPerSide = 2;

    // These are the names JUCE's parameter state gives its own children; with others, the children
    // handled below would not be matched to parameters.
    constexpr const char* childType = "PARAM";
    constexpr const char* idProperty = "id";
    constexpr const char* valueProperty = "value";

    void setInsideGesture (juce::RangedAudioParameter& parameter, float normalisedValue)
    {
        parameter.beginChangeGesture();
        parameter.setValueNotifyingHost (normalisedValue);
        parameter.endChangeGesture();
    }
}

BaseProcessor::BaseProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      valueTreeState (*this, nullptr)
{
    ignoreNextProgramChange = true;
}

BaseProcessor::~BaseProcessor() = default;

//==============================================================================
const juce::String BaseProcessor::getName() const
{
    return JucePlugin_Name;
}

void BaseProcessor::releaseResources() {}

bool BaseProcessor::supportsDoublePrecisionProcessing() const { return true; }
double BaseProcessor::getTailLengthSeconds() const { return dsp->getTailSeconds(); }
bool BaseProcessor::acceptsMidi() const { return false; }
bool BaseProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* BaseProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool BaseProcessor::hasEditor() const { return true; }

void BaseProcessor::parameterUpdated (int, float) {}
void BaseProcessor::createPrograms() {}

//==============================================================================
void BaseProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Must come before the stored settings are overwritten below: it compares the new ones with
    // them, and afterwards they would always look unchanged.
    noteProcessingSettings (sampleRate, maximumExpectedSamplesPerBlock);

    const auto numIns = getTotalNumInputChannels();
    const auto numOuts = getTotalNumOutputChannels();

    lastSampleRate = sampleRate;
    lastBlockSize = maximumExpectedSamplesPerBlock;
    lastNumInputChannels = numIns;
    lastNumOutputChannels = numOuts;

    dsp->prepare (sampleRate, maximumExpectedSamplesPerBlock, numIns, numOuts);
    // Read after prepare(), so that a latency worked out there is the one reported to the host.
    setLatencySamples (dsp->latencySamples);
}

// Decides what a new preparation means for the next block. Going from 44100 to 48000 Hz, or
// changing the block size or a channel count, raises settingsChanged, and syncParameters() then
// sends every parameter. Repeating the same settings raises nothing.
void BaseProcessor::noteProcessingSettings (double sampleRate, int maximumBlockSize)
{
    const auto previousRate = lastSampleRate.load();

    // A processor that was never prepared (or prepared at rate 0) starts afresh.
    if (previousRate == 0.0)
    {
        ignoreNextProgramChange.store (true, std::memory_order_relaxed);
        return;
    }

    if (! approximatelyEqual (previousRate, sampleRate)
        || lastBlockSize.load() != maximumBlockSize
        || lastNumInputChannels.load() != getTotalNumInputChannels()
        || lastNumOutputChannels.load() != getTotalNumOutputChannels())
    {
        settingsChanged.store (true, std::memory_order_relaxed);
    }
}

//==============================================================================
void BaseProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processBlockInPlace (buffer);
}

void BaseProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    processBlockInPlace (buffer);
}

template <typename Sample>
void BaseProcessor::processBlockInPlace (juce::AudioBuffer<Sample>& buffer) noexcept
{
    // Once audio has run, a program change is taken as a real request and no longer swallowed.
    ignoreNextProgramChange.store (false, std::memory_order_relaxed);
    syncParameters();
    // The read and write pointers refer to the same channels, so the signal processor must cope
    // with output overwriting its input.
    dsp->process (buffer.getNumSamples(), buffer.getArrayOfReadPointers(), buffer.getArrayOfWritePointers());
}

void BaseProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processBlockBypassedInPlace (buffer, midi);
}

void BaseProcessor::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    processBlockBypassedInPlace (buffer, midi);
}

template <typename Sample>
void BaseProcessor::processBlockBypassedInPlace (juce::AudioBuffer<Sample>& buffer, juce::MidiBuffer& midi)
{
    // Only an algorithm with latency needs its own bypass, to keep the host's
    // delay compensation; otherwise JUCE's pass-through is exact.
    if (getLatencySamples() != 0)
        dsp->processBypassed (buffer.getNumSamples(), buffer.getArrayOfReadPointers(),
                              buffer.getArrayOfWritePointers());
    else
        juce::AudioProcessor::processBlockBypassed (buffer, midi);
}

void BaseProcessor::syncParameters() noexcept
{
    for (int i = 0; i < numParameters; ++i)
    {
        const auto current = parameterValues[i]->load (std::memory_order_relaxed);

        // The distance is measured from the last value sent, not from the previous block, so slow
        // movement adds up: steps of 0.00004 per block are sent at the third block, when the
        // distance reaches 0.00012.
        if (std::abs (lastSentValues[i] - current) >= handOverThreshold
            || settingsChanged.load (std::memory_order_relaxed))
        {
            lastSentValues[i] = current;
            dsp->setParameter (i, current);
            parameterUpdated (i, current);
        }
    }

    // Cleared only after the loop, because each parameter's test reads it; clearing it earlier
    // would leave the remaining parameters unsent.
    settingsChanged.store (false, std::memory_order_relaxed);

    for (int j = 0; j < numOutputParameters; ++j)
    {
        // Output values go straight to the parameter as normalised values, so the signal processor
        // has to deliver them in the range 0 to 1.
        const auto value = (float) dsp->getOutputValue (j);

        if (auto* parameter = valueTreeState.getParameter (outputParameterIds[j]))
            setInsideGesture (*parameter, value);
    }
}

void BaseProcessor::setParameterValue (int index, float value)
{
    // Keeps the table read below within bounds; an id that finds no parameter is then ignored.
    if (! juce::isPositiveAndBelow (index, maxParameters))
        return;

    if (auto* parameter = valueTreeState.getParameter (parameterIds[index]))
        setInsideGesture (*parameter, value);
}

//==============================================================================
bool BaseProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();

    if (input.isDisabled() || output.isDisabled())
        return false;

    if (input.size() > maxChannelsPerSide || output.size() > maxChannelsPerSide)
        return false;

    // Mono to mono and stereo to stereo pass; mono to stereo is refused, although both sides are
    // small enough.
    return input == output;
}

//==============================================================================
void BaseProcessor::createFloatParameter (int index, const juce::String& name, float minimum, float maximum,
                                          float defaultValue, const juce::String& unit, int versionHint,
                                          bool automatable)
{
    // The parameter itself always runs from 0 to 1. `minimum`, `maximum` and `unit` shape only its
    // text, so the signal processor receives the normalised value and `defaultValue` must be
    // normalised too.
    const auto attributes = juce::AudioParameterFloatAttributes()
        .withAutomatable (automatable)
        .withStringFromValueFunction ([minimum, maximum, unit] (float value, int)
                                      { return ParameterText::valueToText (value, minimum, maximum, unit); })
        .withValueFromStringFunction ([minimum, maximum] (const juce::String& text)
                                      { return ParameterText::textToValue (text, minimum, maximum); });

    registerParameter (index,
                       std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { name, versionHint }, name,
                                                                   juce::NormalisableRange<float> (0.0f, 1.0f),
                                                                   defaultValue, attributes),
                       defaultValue);
}

void BaseProcessor::createChoiceParameter (int index, const juce::String& name, const juce::StringArray& choices,
                                           int defaultIndex)
{
    // Unlike a float parameter, the raw value here is the choice's index, so the third choice
    // reaches the signal processor as 2. Programs still hold it normalised: with three choices,
    // index 1 is written as 0.5.
    registerParameter (index,
                       std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { name, 1 }, name,
                                                                    choices, defaultIndex),
                       (float) defaultIndex);
}

void BaseProcessor::registerParameter (int index, std::unique_ptr<juce::RangedAudioParameter> parameter,
                                       float defaultPlainValue)
{
    // Parameters must be created in index order without gaps, since the loops elsewhere visit 0 to
    // numParameters - 1 and read the raw value pointer unchecked.
    jassert (juce::isPositiveAndBelow (index, maxParameters) && index == numParameters);

    // Taken before the move, which leaves `parameter` empty.
    const auto id = parameter->getParameterID();
    valueTreeState.createAndAddParameter (std::move (parameter));

    parameterValues[index] = valueTreeState.getRawParameterValue (id);
    // Counting the default as already sent means that an untouched parameter is not handed over
    // until the settings change, so the signal processor has to start out with the same defaults.
    lastSentValues[index] = defaultPlainValue;
    parameterIds[index] = id;
    ++numParameters;
}

//==============================================================================
void BaseProcessor::addProgram (int index, const juce::String& name, std::initializer_list<float> values)
{
    jassert (juce::isPositiveAndBelow (index, maxPrograms) && (int) values.size() <= maxParameters);

    // Counts calls, while the slot comes from `index`. Readers visit 0 to numPrograms - 1, so the
    // calls should fill those slots without gaps or repeats.
    ++numPrograms;

    auto& program = programs[index];
    program.index = index;
    program.name = name;
    program.numValues = 0;

    for (const auto value : values)
        program.values[program.numValues++] = value;
}

// With five programs, 7 becomes 4 and -2 becomes 0. With none, an index of 0 or more gives -1,
// which is why callers test numPrograms first.
int BaseProcessor::clampProgramIndex (int index) const noexcept
{
    return index < numPrograms ? juce::jmax (index, 0) : numPrograms - 1;
}

int BaseProcessor::getNumPrograms() { return numPrograms; }
int BaseProcessor::getCurrentProgram() { return currentProgram; }

void BaseProcessor::setCurrentProgram (int index)
{
    // Reads and clears the flag in one step, so a single request is swallowed, and currentProgram
    // stays as it was.
    if (ignoreNextProgramChange.exchange (false, std::memory_order_relaxed))
        return;

    if (numPrograms == 0)
        return;

    currentProgram = clampProgramIndex (index);
    const auto& program = programs[currentProgram];

    // Values belong to parameters by position. A program with fewer values than there are
    // parameters leaves the later ones as they are.
    for (int i = 0; i < program.numValues; ++i)
        if (auto* parameter = valueTreeState.getParameter (parameterIds[i]))
            parameter->setValueNotifyingHost (program.values[i]);
}

const juce::String BaseProcessor::getProgramName (int index)
{
    if (numPrograms == 0)
        return {};

    return programs[clampProgramIndex (index)].name;
}

void BaseProcessor::changeProgramName (int, const juce::String&) {}

//==============================================================================
void BaseProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = valueTreeState.copyState();

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void BaseProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Checked before any parsing, so refused data leaves the current state untouched.
    if (data == nullptr || ! StateGuard::isSafeToRead (data, sizeInBytes))
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    // The root tag must be this state's own type; XML saved under another type is ignored.
    if (xml == nullptr || ! xml->hasTagName (valueTreeState.state.getType().toString()))
        return;

    // The repairs work on a detached tree, so the live parameters change only if the final check
    // accepts the result.
    auto restored = juce::ValueTree::fromXml (*xml);
    readParameterChildrenAsJuceDoes (restored);
    addChildrenForUnnamedParameters (restored);

    if (StateGuard::survivesSaving (restored))
        valueTreeState.replaceState (restored);
}

void BaseProcessor::addChildrenForUnnamedParameters (juce::ValueTree& restored) const
{
    // A parameter that the restored state does not name keeps its value. The
    // parameter state would append an empty child for it once the tree is in
    // place, and reading that child back would reset the parameter to its
    // default, so the child is appended here with the current value instead.
    for (int i = 0; i < numParameters; ++i)
    {
        if (restored.getChildWithProperty (idProperty, parameterIds[i]).isValid())
            continue;

        juce::ValueTree child (childType);
        child.setProperty (idProperty, parameterIds[i], nullptr);
        // Stored as the plain value, the form the parameter state keeps: a choice at its third
        // entry is written as 2, not 1.
        child.setProperty (valueProperty, parameterValues[i]->load(), nullptr);
        restored.appendChild (child, nullptr);
    }
}

void BaseProcessor::readParameterChildrenAsJuceDoes (juce::ValueTree& restored) const
{
    // A ValueTree copy refers to the same underlying node, so edits to `child` land in `restored`.
    for (auto child : restored)
    {
        keepFirstOfEachProperty (child);

        // A damaged value such as "nan" would pass JUCE's range clamping and
        // leave the parameter, the signal processor and every later save
        // holding NaN. It is read as a missing value: the parameter's default.
        const auto* parameter = valueTreeState.getParameter (child[idProperty].toString());

        if (parameter != nullptr && child.hasProperty (valueProperty)
            && std::isnan ((float) child[valueProperty]))
        {
            // getDefaultValue() is normalised but the tree holds plain values, hence the
            // conversion: for three choices with the second as default, 0.5 becomes 1.
            child.setProperty (valueProperty, parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);
        }
    }
}

void BaseProcessor::keepFirstOfEachProperty (juce::ValueTree& child)
{
    // An element may repeat an attribute. The parameter state reads the first
    // of them, but the next save would write the last, so that saving and
    // restoring would change the parameter; only the first is kept.
    juce::NamedValueSet firstOfEach;

    for (int i = 0; i < child.getNumProperties(); ++i)
    {
        // Lookup by name finds the first match. For `value` given as 0.2 and then 0.7, the first
        // pass stores 0.2 and the second finds the name already present.
        const auto name = child.getPropertyName (i);

        if (! firstOfEach.contains (name))
            firstOfEach.set (name, child[name]);
    }

    // Equal counts mean that no name was repeated, so the child can stay as it is.
    if (firstOfEach.size() == child.getNumProperties())
        return;

    // The set holds its own copies, so the properties can be removed and written back, each once
    // and in their first order.
    child.removeAllProperties (nullptr);

    for (const auto& property : firstOfEach)
        child.setProperty (property.name, property.value, nullptr);
}

} // namespace TMB
