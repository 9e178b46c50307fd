#include "EditorImages.h"
#include "EditorTestSupport.h"
#include "ImageMeter.h"
#include "LiveHeap.h"
#include "QuilletParameterId.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace TMB;
using namespace TMB::test;

constexpr double sampleRate = 48000.0;
constexpr int maxBlockSize = 512;

/** A meter index that the product's signal processor reads as silence. */
constexpr int spareMeterIndex = 1;

/** The product's output meter, the Led. */
constexpr int outputMeterIndex = 0;

/** Each two-column knob and the switch whose state picks its column. */
constexpr std::array<std::pair<QuilletParameterId, QuilletParameterId>, 4> companionSwitches { {
    { Filter, FilterByp }, { Attack, AttackMute }, { Sustain, SustainMute }, { Mix, DryMute },
} };

/**
    An invisible meter that counts the editor's meter ticks: every tick hands
    every meter its read-out, and this one counts them, even when the
    read-out does not change.
*/
class TickCounter : public Meter
{
public:
    TickCounter() : Meter ({}) {}

    void setValue (double newValue) override
    {
        ++ticks;
        Meter::setValue (newValue);
    }

    void paint (juce::Graphics&) override {}

    int ticks = 0;
};

/**
    The plug-in window as JUCE's VST3 wrapper shows and hides it: the editor
    comes from createEditorIfNeeded(), and on closing the processor is told
    before the editor is deleted. No desktop window is made, so it runs
    headless; painting draws the whole editor into an image.
*/
class PluginWindow
{
public:
    explicit PluginWindow (QuilletProcessor& processorToShow)
        : processor (processorToShow),
          editor (dynamic_cast<QuilletEditor*> (processorToShow.createEditorIfNeeded()))
    {
        if (editor != nullptr)
        {
            tickCounter = new TickCounter();
            editor->addMeter (tickCounter, spareMeterIndex);
        }
    }

    ~PluginWindow() { close(); }

    bool isOpen() const noexcept { return editor != nullptr; }

    QuilletEditor& getEditor() const { return *editor; }

    const ImageMeter& getLed() const { return dynamic_cast<const ImageMeter&> (*editor->meters[outputMeterIndex]); }

    /** Runs the message loop until the editor's timer has ticked `count` more times. */
    bool waitForTicks (int count) const
    {
        const auto target = tickCounter->ticks + count;
        return dispatchMessagesUntil ([this, target] { return tickCounter->ticks >= target; });
    }

    int getTicks() const noexcept { return tickCounter->ticks; }

    juce::Image paint() const { return snapshotOf (*editor); }

    void close()
    {
        if (editor == nullptr)
            return;

        processor.editorBeingDeleted (editor.get());
        editor.reset();
        tickCounter = nullptr;
    }

private:
    QuilletProcessor& processor;
    std::unique_ptr<QuilletEditor> editor;
    TickCounter* tickCounter = nullptr;
};

/**
    What a host does to one instance from its own threads while the window
    opens and closes: an audio thread processes the drum signal (or silence)
    in blocks of changing size, holding the callback lock as JUCE's wrappers
    do, and an automation thread moves random parameters inside gestures and
    now and then changes the program. The buffers live as long as this
    object, so starting and stopping the threads allocates nothing that
    stays.
*/
class HostActivity
{
public:
    enum class Input { drums, silence };

    HostActivity (QuilletProcessor& processorToDrive, Input inputToUse, int seedToUse)
        : processor (processorToDrive), seed (seedToUse)
    {
        input.clear();

        if (inputToUse == Input::drums)
            fillDrumSignal (input, sampleRate);

        threads.reserve (2);
    }

    ~HostActivity() { stop(); }

    void start (bool withAutomation)
    {
        running = true;
        threads.emplace_back ([this] { process(); });

        if (withAutomation)
            threads.emplace_back ([this] { automate(); });
    }

    void stop()
    {
        running = false;

        for (auto& thread : threads)
            thread.join();

        threads.clear();
    }

    std::atomic<int> blocks { 0 };
    std::atomic<int> automations { 0 };
    std::atomic<int> programChanges { 0 };

private:
    void process()
    {
        juce::Random random (seed);
        juce::MidiBuffer midi;

        while (running.load())
        {
            const auto numSamples = random.nextInt ({ 1, maxBlockSize + 1 });
            block.makeCopyOf (input, true);
            juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), block.getNumChannels(), numSamples);

            const juce::ScopedLock lock (processor.getCallbackLock());
            processor.processBlock (view, midi);
            ++blocks;
        }
    }

    void automate()
    {
        // About what a busy host sends: a change every quarter millisecond,
        // several per audio block. Faster, the attachments' updates would
        // keep JUCE's message queue from ever running empty, and JUCE
        // delivers the whole queue in one dispatch.
        constexpr auto automationPeriod = std::chrono::microseconds (250);
        constexpr int programChangeOneIn = 16;
        juce::Random random (seed + 1);

        while (running.load())
        {
            auto& parameter = *processor.valueTreeState.getParameter (
                processor.parameterIds[random.nextInt (numQuilletParameters)]);

            parameter.beginChangeGesture();
            parameter.setValueNotifyingHost (random.nextFloat());
            parameter.endChangeGesture();
            ++automations;

            if (random.nextInt (programChangeOneIn) == 0)
            {
                processor.setCurrentProgram (random.nextInt (processor.getNumPrograms()));
                ++programChanges;
            }

            std::this_thread::sleep_for (automationPeriod);
        }
    }

    QuilletProcessor& processor;
    const int seed;
    juce::AudioBuffer<float> input { 2, maxBlockSize };
    juce::AudioBuffer<float> block { 2, maxBlockSize };
    std::atomic<bool> running { false };
    std::vector<std::thread> threads;
};

const juce::RangedAudioParameter& parameterFor (const BaseProcessor& processor, const juce::String& id)
{
    return *processor.valueTreeState.getParameter (id);
}

const Knob* knobFor (const QuilletEditor& editor, QuilletParameterId parameter)
{
    for (const auto* knob : editor.knobs)
        if (knob->getComponentID() == editor.baseProcessor.parameterIds[parameter])
            return knob;

    return nullptr;
}

using ParameterValues = std::array<float, numQuilletParameters>;

/** One normalised value for each parameter, as `read` takes it from the parameter. */
template <typename Read>
ParameterValues valuesOf (const BaseProcessor& processor, Read read)
{
    ParameterValues values {};

    for (int i = 0; i < numQuilletParameters; ++i)
        values[(size_t) i] = read (parameterFor (processor, processor.parameterIds[i]));

    return values;
}

ParameterValues currentValues (const BaseProcessor& processor)
{
    return valuesOf (processor, [] (const juce::RangedAudioParameter& p) { return p.getValue(); });
}

/** Every parameter at its default, as a new instance has them. */
ParameterValues defaultValues (const BaseProcessor& processor)
{
    return valuesOf (processor, [] (const juce::RangedAudioParameter& p) { return p.getDefaultValue(); });
}

/** Every way in which the editor's controls differ from its processor's parameters; empty when they agree. */
std::string mismatches (const QuilletEditor& editor)
{
    constexpr double knobTolerance = 1.0e-5;
    juce::StringArray found;

    for (const auto* knob : editor.knobs)
    {
        const auto& parameter = parameterFor (editor.baseProcessor, knob->getComponentID());
        const auto expected = (double) parameter.convertFrom0to1 (parameter.getValue());
        const auto& range = parameter.getNormalisableRange();

        if (std::abs (knob->getValue() - expected) > knobTolerance * (range.end - range.start))
            found.add (knob->getComponentID() + " knob " + juce::String (knob->getValue()) + ", parameter "
                       + juce::String (expected));
    }

    const auto isOn = [&editor] (const juce::String& id)
    {
        return parameterFor (editor.baseProcessor, id).getValue() >= 0.5f;
    };

    for (const auto* toggle : editor.toggles)
        if (toggle->getToggleState() != isOn (toggle->getComponentID()))
            found.add (toggle->getComponentID() + " toggle");

    for (const auto& [knobParameter, switchParameter] : companionSwitches)
    {
        const auto column = isOn (editor.baseProcessor.parameterIds[switchParameter]) ? 1 : 0;

        if (const auto* knob = knobFor (editor, knobParameter); knob != nullptr && knob->getColumn() != column)
            found.add (knob->getComponentID() + " column " + juce::String (knob->getColumn()));
    }

    return found.joinIntoString (", ").toStdString();
}

void setNormalisedValues (BaseProcessor& processor, const ParameterValues& values)
{
    for (int i = 0; i < numQuilletParameters; ++i)
        setNormalised (processor, i, values[(size_t) i]);
}

/**
    The editor opened and closed 200 times while a host's audio thread
    processes and its automation thread moves parameters and changes
    programs. In every opening the message loop runs until the editor's
    timer has ticked, so meter polls, the attachments' updates from the
    automation thread and a full paint really happen; in the last one the
    host's threads stop and the controls must show the parameters exactly.

    Memory: after a warm-up opening (which decodes the shared pictures) the
    live heap is measured, and again after the 200 cycles. The growth must
    stay below half of what one open editor holds: leaking one editor's
    widgets in every cycle would add many times that, and even one editor
    leaked once in the whole run breaks the limit. The limit holds where the
    heap's count is exact, in the sanitizer builds; the plain build shows
    the figures only.
*/
TEST (EditorLifecycle, OpensAndClosesWhileTheHostProcessesAndAutomates)
{
    constexpr int numCycles = 200;

    const auto processor = makeQuillet();
    prepare (*processor, sampleRate, maxBlockSize);
    HostActivity host (*processor, HostActivity::Input::drums, 1);

    int ticks = 0;

    const auto openAndClose = [&] (bool lastCycle) -> size_t
    {
        PluginWindow window (*processor);

        if (! window.isOpen())
        {
            ADD_FAILURE() << "no editor";
            return 0;
        }

        EXPECT_TRUE (window.waitForTicks (1));
        window.paint();
        const auto heapWhileOpen = liveHeapBytes();

        if (lastCycle)
        {
            host.stop();
            dispatchPendingMessages();
            EXPECT_EQ (mismatches (window.getEditor()), "");
        }

        ticks += window.getTicks();
        return heapWhileOpen;
    };

    host.start (true);
    openAndClose (false);
    host.stop();
    dispatchPendingMessages();

    const auto pictureBytes = EditorImages::getInstance()->getPixelMemory();
    const auto heapAfterWarmUp = liveHeapBytes();
    size_t editorBytes = 0;

    host.start (true);

    for (int cycle = 1; cycle <= numCycles; ++cycle)
    {
        const auto heapWhileOpen = openAndClose (cycle == numCycles);

        if (cycle == 1)
            editorBytes = heapWhileOpen - juce::jmin (heapWhileOpen, heapAfterWarmUp);
    }

    dispatchPendingMessages();
    const auto heapAfterCycles = liveHeapBytes();
    const auto growth = (juce::int64) heapAfterCycles - (juce::int64) heapAfterWarmUp;
    const auto limit = (juce::int64) editorBytes / 2;

    std::cout << "[ memory   ] one open editor " << editorBytes << " bytes; live heap after the warm-up "
              << heapAfterWarmUp << ", after " << numCycles << " cycles " << heapAfterCycles << " (growth " << growth
              << ", limit " << limit << (liveHeapIsExact ? "" : ", not checked with glibc's count")
              << "); shared pictures " << pictureBytes << " bytes\n"
              << "[ activity ] " << host.blocks << " blocks, " << host.automations << " automations, "
              << host.programChanges << " program changes, " << ticks << " meter ticks\n";

    EXPECT_GT (host.blocks.load(), 0);
    EXPECT_GT (host.automations.load(), 0);
    EXPECT_GT (host.programChanges.load(), 0);
    EXPECT_GT (editorBytes, 0u);
    EXPECT_EQ (EditorImages::getInstance()->getPixelMemory(), pictureBytes);

    if (liveHeapIsExact)
    {
        EXPECT_LT (growth, limit);
    }
}

/**
    Two instances, each with its window open, processed and automated by the
    host at once; the windows open and close in changing order. Each editor
    shows its own instance: its parameters, its columns and its level.
*/
TEST (EditorLifecycle, TwoInstancesShowTheirOwnEditorsAtOnce)
{
    constexpr int numRounds = 12;

    const auto loud = makeQuillet();
    const auto quiet = makeQuillet();

    for (auto* processor : { loud.get(), quiet.get() })
        prepare (*processor, sampleRate, maxBlockSize);

    {
        HostActivity loudHost (*loud, HostActivity::Input::drums, 10);
        HostActivity quietHost (*quiet, HostActivity::Input::silence, 20);
        loudHost.start (true);
        quietHost.start (true);

        for (int round = 0; round < numRounds; ++round)
        {
            auto first = std::make_unique<PluginWindow> (round % 2 == 0 ? *loud : *quiet);
            auto second = std::make_unique<PluginWindow> (round % 2 == 0 ? *quiet : *loud);
            ASSERT_TRUE (first->isOpen() && second->isOpen());

            EXPECT_TRUE (first->waitForTicks (1));
            EXPECT_TRUE (second->waitForTicks (1));
            first->paint();
            second->paint();

            // Close in the order opened, or the other way round.
            if (round % 3 == 0)
                std::swap (first, second);
        }
    }

    PluginWindow loudWindow (*loud);
    PluginWindow quietWindow (*quiet);
    ASSERT_TRUE (loudWindow.isOpen() && quietWindow.isOpen());

    auto loudValues = defaultValues (*loud);
    auto quietValues = loudValues;
    loudValues[Attack] = 0.1f;
    loudValues[AttackMute] = 1.0f;
    quietValues[Attack] = 0.9f;
    quietValues[AttackMute] = 0.0f;

    // Automation from the host's thread, as a host sends it.
    std::thread ([&]
    {
        setNormalisedValues (*loud, loudValues);
        setNormalisedValues (*quiet, quietValues);
    }).join();

    HostActivity loudHost (*loud, HostActivity::Input::drums, 30);
    HostActivity quietHost (*quiet, HostActivity::Input::silence, 40);
    loudHost.start (false);
    quietHost.start (false);

    EXPECT_TRUE (dispatchMessagesUntil ([&] { return loudWindow.getLed().getFrameIndex() > 0; }));
    EXPECT_TRUE (quietWindow.waitForTicks (2));
    EXPECT_EQ (quietWindow.getLed().getFrameIndex(), 0);

    loudHost.stop();
    quietHost.stop();
    dispatchPendingMessages();

    for (const auto* window : { &loudWindow, &quietWindow })
        EXPECT_EQ (mismatches (window->getEditor()), "");

    EXPECT_NE (loud->parameterValues[Attack]->load(), quiet->parameterValues[Attack]->load());
}

/**
    A host may open the window before it prepares the instance. The editor
    polls an unprepared signal processor and shows silence; the host then
    prepares on its own thread with the window open, and once audio runs the
    Led follows it.
*/
TEST (EditorLifecycle, OpensBeforeTheFirstPreparation)
{
    const auto processor = makeQuillet();
    PluginWindow window (*processor);
    ASSERT_TRUE (window.isOpen());

    EXPECT_TRUE (window.waitForTicks (2));
    window.paint();
    EXPECT_EQ (window.getLed().getFrameIndex(), 0);
    EXPECT_EQ (mismatches (window.getEditor()), "");

    std::atomic<bool> prepared { false };
    std::thread preparation ([&]
    {
        prepare (*processor, sampleRate, maxBlockSize);
        prepared = true;
    });

    EXPECT_TRUE (dispatchMessagesUntil ([&] { return prepared.load(); }));
    preparation.join();

    HostActivity host (*processor, HostActivity::Input::drums, 2);
    host.start (false);
    EXPECT_TRUE (dispatchMessagesUntil ([&] { return window.getLed().getFrameIndex() > 0; }));
    window.paint();
    window.close();
    host.stop();
}

struct RestoreCase
{
    const char* name;
    bool onMessageThread;
    bool closeAtOnce;
};

/**
    A host restores a saved state while the window is open, on the message
    thread or on one of its own, and the window closes: once the editor has
    shown the restored controls, or at once, before the message loop runs
    again (after a restore on the host's thread the attachments' updates are
    then still queued). The instance keeps the restored controls, and the
    next window opens showing them.
*/
TEST (EditorLifecycle, ClosesAfterTheStateWasRestored)
{
    const RestoreCase cases[] {
        { "message thread, editor shows it", true, false },
        { "message thread, closed at once", true, true },
        { "host thread, editor shows it", false, false },
        { "host thread, closed at once", false, true },
    };

    const auto source = makeQuillet();
    auto restoredValues = defaultValues (*source);
    restoredValues[Power] = 0.0f;
    restoredValues[Tune] = 0.9f;
    restoredValues[Filter] = 2.0f / 3.0f;
    restoredValues[FilterByp] = 1.0f;
    restoredValues[Attack] = 0.25f;
    restoredValues[DryMute] = 1.0f;
    setNormalisedValues (*source, restoredValues);
    restoredValues = currentValues (*source);

    juce::MemoryBlock saved;
    source->getStateInformation (saved);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        const auto processor = makeQuillet();
        prepare (*processor, sampleRate, maxBlockSize);
        HostActivity host (*processor, HostActivity::Input::drums, 3);
        host.start (false);

        PluginWindow window (*processor);
        ASSERT_TRUE (window.isOpen());
        EXPECT_TRUE (window.waitForTicks (1));

        const auto restore = [&] { processor->setStateInformation (saved.getData(), (int) saved.getSize()); };

        if (c.onMessageThread)
            restore();
        else
            std::thread (restore).join();

        if (! c.closeAtOnce)
        {
            EXPECT_TRUE (dispatchMessagesUntil ([&] { return mismatches (window.getEditor()).empty(); }));
            ASSERT_NE (knobFor (window.getEditor(), Filter), nullptr);
            EXPECT_EQ (knobFor (window.getEditor(), Filter)->getColumn(), 1);
            window.paint();
        }

        window.close();
        dispatchPendingMessages();

        for (int i = 0; i < numQuilletParameters; ++i)
            EXPECT_FLOAT_EQ (processor->valueTreeState.getParameter (processor->parameterIds[i])->getValue(),
                             restoredValues[(size_t) i])
                << processor->parameterIds[i];

        PluginWindow reopened (*processor);
        ASSERT_TRUE (reopened.isOpen());
        EXPECT_EQ (mismatches (reopened.getEditor()), "");
        reopened.paint();
        host.stop();
    }
}

} // namespace
