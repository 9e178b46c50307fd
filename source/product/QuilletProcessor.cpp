#include "QuilletProcessor.h"

#include "QuilletDsp.h"
#include "QuilletEditor.h"
#include "QuilletParameterId.h"

namespace TMB
{

namespace
{
    constexpr float displayMinimum = 0.0f;
    constexpr float displayMaximum = 100.0f;
    constexpr float floatDefault = 0.0f;
    constexpr int versionHint = 1;

    constexpr const char* stateType = "OK";
}

QuilletProcessor::QuilletProcessor()
{
    // Held here until the instance is complete, so that an exception thrown
    // while the parameters are created does not leak the signal processor.
    auto signalProcessor = std::make_unique<QuilletDsp> (*this);
    dsp = signalProcessor.get();

    createParameters();

    // The parameter state links its parameters to the tree it is given, so the
    // tree must come after every parameter exists.
    valueTreeState.state = juce::ValueTree (juce::Identifier (stateType));

    createPrograms();
    signalProcessor.release();
}

QuilletProcessor::~QuilletProcessor()
{
    delete dsp;
    dsp = nullptr;
}

void QuilletProcessor::createParameters()
{
    const juce::StringArray offOn { "Off", "On" };
    const juce::StringArray filterTypes { "LowPass", "BandPass", "HighPass", "Scoop" };

    const auto floatParameter = [this] (int index, const char* name)
    {
        createFloatParameter (index, name, displayMinimum, displayMaximum, floatDefault, {}, versionHint, true);
    };

    createChoiceParameter (Power, "Power", offOn, 1);
    floatParameter (Tune, "Tune");
    createChoiceParameter (Filter, "Filter", filterTypes, 3);
    createChoiceParameter (FilterByp, "FilterByp", offOn, 0);
    floatParameter (Attack, "Attack");
    createChoiceParameter (AttackMute, "AttackMute", offOn, 0);
    floatParameter (Sustain, "Sustain");
    createChoiceParameter (SustainMute, "SustainMute", offOn, 0);
    floatParameter (Mix, "Mix");
    createChoiceParameter (DryMute, "DryMute", offOn, 0);
}

void QuilletProcessor::createPrograms()
{
    //                          Power  Tune    Filter FiltByp Attack  AttMute Sustain SusMute Mix     DryMute
    addProgram (0, "Default",  { 1.0f, 0.0f,   1.0f,  0.0f,   0.0f,   0.0f,   0.0f,   0.0f,   0.0f,   0.0f });
    addProgram (1, "Snare",    { 1.0f, 0.604f, 1.0f,  0.0f,   0.512f, 0.0f,   0.308f, 0.0f,   0.307f, 0.0f });
    addProgram (2, "Toms",     { 1.0f, 0.395f, 1.0f,  0.0f,   0.407f, 0.0f,   0.391f, 0.0f,   0.515f, 0.0f });
    addProgram (3, "BassDrum", { 1.0f, 0.187f, 0.0f,  0.0f,   0.305f, 0.0f,   0.303f, 0.0f,   0.515f, 0.0f });
}

juce::AudioProcessorEditor* QuilletProcessor::createEditor()
{
    return new QuilletEditor (*this);
}

} // namespace TMB

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TMB::QuilletProcessor();
}
