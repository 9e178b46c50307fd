#pragma once

#include "HostEditNotifier.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <initializer_list>

namespace TMB
{

class BaseDsp;

/**
    The framework's processor: buses, parameter tables, programs, state and
    the per-block hand-over of parameter values to the signal processor.

    A product derives from it, sets `dsp`, and fills parameters and programs
    from its own constructor through createParameters() and createPrograms().
    The members are public because the product and its editor read them
    directly.

    It takes the VST3 host's component handler from JUCE's wrapper
    (juce::VST3ClientExtensions), so that the host learns the values of a
    program it chose (see HostEditNotifier).
*/
class BaseProcessor : public juce::AudioProcessor,
                      public juce::VST3ClientExtensions
{
public:
    static constexpr int maxParameters = 64;
    static constexpr int maxPrograms = 32;

    /** One factory program: normalised values by parameter index. */
    struct Program
    {
        int index = 0;
        juce::String name;
        float values[maxParameters] {};
        int numValues = 0;
    };

    BaseProcessor();
    ~BaseProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;

    bool supportsDoublePrecisionProcessing() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void setIComponentHandler (Steinberg::FUnknown* handler) override;

    //==============================================================================
    /** The product creates its parameters here with the factories below. */
    virtual void createParameters() = 0;

    /** Called on the audio thread right after a value was handed to the signal processor. */
    virtual void parameterUpdated (int index, float value);

    /** The product adds its programs here with addProgram(). */
    virtual void createPrograms();

    /** Sets a parameter to a normalised value inside one complete change gesture. */
    virtual void setParameterValue (int index, float value);

    /** Hands every parameter that moved (or all, after new settings) to the signal processor. */
    void syncParameters() noexcept;

    //==============================================================================
    std::atomic<bool> ignoreNextProgramChange { true };
    std::atomic<bool> settingsChanged { false };

    juce::String outputParameterIds[maxParameters];
    int numOutputParameters = 0;

    std::atomic<float>* parameterValues[maxParameters] {};
    float lastSentValues[maxParameters] {};
    int numParameters = 0;

    Program programs[maxPrograms];
    int numPrograms = 0;
    int currentProgram = 0;

    BaseDsp* dsp = nullptr;

    juce::AudioProcessorValueTreeState valueTreeState;
    juce::String parameterIds[maxParameters];

    std::atomic<double> lastSampleRate { 0.0 };
    std::atomic<int> lastBlockSize { 0 };
    std::atomic<int> lastNumInputChannels { 0 };
    std::atomic<int> lastNumOutputChannels { 0 };

protected:
    void createFloatParameter (int index, const juce::String& name, float minimum, float maximum,
                               float defaultValue, const juce::String& unit, int versionHint = 1,
                               bool automatable = true);
    void createChoiceParameter (int index, const juce::String& name, const juce::StringArray& choices,
                                int defaultIndex);
    void addProgram (int index, const juce::String& name, std::initializer_list<float> values);

private:
    void registerParameter (int index, std::unique_ptr<juce::RangedAudioParameter> parameter,
                            float defaultPlainValue);
    void noteProcessingSettings (double sampleRate, int maximumBlockSize);
    int clampProgramIndex (int index) const noexcept;
    void addChildrenForUnnamedParameters (juce::ValueTree& restored) const;
    void readParameterChildrenAsJuceDoes (juce::ValueTree& restored) const;
    static void keepFirstOfEachProperty (juce::ValueTree& child);

    template <typename Sample>
    void processBlockInPlace (juce::AudioBuffer<Sample>& buffer) noexcept;

    template <typename Sample>
    void processBlockBypassedInPlace (juce::AudioBuffer<Sample>& buffer, juce::MidiBuffer& midi);

    HostEditNotifier hostEdits;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseProcessor)
};

} // namespace TMB
