/*
 * Puts one processor under load from four worker threads for three seconds while the test's own
 * thread runs JUCE's message loop, then checks what they left behind. The workers share the
 * processor and the atomic running flag, which they poll once per pass. A fifth thread ends the
 * run: it sleeps, clears the flag, joins the workers and only then stops the message loop. The
 * counters and results are plain members, because the test reads them only after those joins.
 */
#include "BaseDsp.h"
#include "ProcessorHarness.h"
#include "QuilletParameterId.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace
{

using namespace TMB;

constexpr double sampleRate = 48000.0;
constexpr int maxBlockSize = 512;
constexpr auto runTime = std::chrono::seconds (3);

/**
    One processor driven as a busy host drives it: an audio thread processes
    blocks of changing size in both precisions, a second thread automates
    parameters and changes programs, a third saves and restores state, a
    fourth polls the meter and the processing settings, while this (the
    message) thread runs JUCE's timers. Built with ThreadSanitizer, any data
    race among them fails the run.
*/
class ThreadStress : public testing::Test
{
protected:
    void audioThread()
    {
        juce::AudioBuffer<float> input (2, maxBlockSize);
        test::fillDrumSignal (input, sampleRate);

        juce::AudioBuffer<float> floats (2, maxBlockSize);
        juce::AudioBuffer<double> doubles (2, maxBlockSize);
        juce::MidiBuffer midi;
        juce::Random random (1);

        while (running.load())
        {
            // The end of a juce::Range is excluded, so { 1, 513 } gives block sizes from 1 to 512.
            const auto numSamples = random.nextInt ({ 1, maxBlockSize + 1 });
            // Processing happens in place, so the signal is copied afresh for each block; passing
            // true keeps the buffer's existing memory instead of reallocating.
            floats.makeCopyOf (input, true);

            // JUCE's wrappers hold the callback lock around every block.
            const juce::ScopedLock lock (processor->getCallbackLock());

            if (random.nextBool())
            {
                juce::AudioBuffer<float> block (floats.getArrayOfWritePointers(), 2, numSamples);
                processor->processBlock (block, midi);
                // Once false, finite stays false, so one bad block fails the test however many
                // good ones follow.
                finite = finite && std::isfinite (block.getMagnitude (0, numSamples));
            }
            else
            {
                doubles.makeCopyOf (floats, true);
                juce::AudioBuffer<double> block (doubles.getArrayOfWritePointers(), 2, numSamples);
                processor->processBlock (block, midi);
                finite = finite && std::isfinite (block.getMagnitude (0, numSamples));
            }

            ++blocks;
        }
    }

    void automationThread()
    {
        juce::Random random (2);

        while (running.load())
        {
            auto* parameter = processor->valueTreeState.getParameter (
                processor->parameterIds[random.nextInt (numQuilletParameters)]);

            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (random.nextFloat());
            parameter->endChangeGesture();

            // About one pass in sixteen changes the program, with an index from -1 to 4, so a
            // negative index is passed as well.
            if (random.nextInt (16) == 0)
                processor->setCurrentProgram (random.nextInt ({ -1, 5 }));

            ++automations;
            std::this_thread::yield();
        }
    }

    void stateThread()
    {
        juce::MemoryBlock saved;
        processor->getStateInformation (saved);

        while (running.load())
        {
            juce::MemoryBlock current;
            processor->getStateInformation (current);
            // The state put back is the one read a pass earlier, so a restore can undo what the
            // automation thread changed in between.
            processor->setStateInformation (saved.getData(), (int) saved.getSize());
            saved = current;

            ++restores;
            std::this_thread::yield();
        }
    }

    void meterThread()
    {
        auto sum = 0.0;

        while (running.load())
        {
            sum += processor->dsp->getMeter (0);
            sum += processor->lastSampleRate.load() + processor->lastBlockSize.load();
            sum += processor->lastNumInputChannels.load() + processor->lastNumOutputChannels.load();

            ++meterReads;
            std::this_thread::yield();
        }

        meterSum = sum;
    }

    void run()
    {
        std::thread workers[] {
            std::thread ([this] { audioThread(); }),
            std::thread ([this] { automationThread(); }),
            std::thread ([this] { stateThread(); }),
            std::thread ([this] { meterThread(); }),
        };

        // The calling thread blocks in the dispatch loop, so another has to end the run. The loop
        // keeps serving messages until the workers are joined, so a worker waiting for the message
        // thread can still finish.
        std::thread conductor ([this, &workers]
        {
            std::this_thread::sleep_for (runTime);
            running = false;

            for (auto& worker : workers)
                worker.join();

            juce::MessageManager::getInstance()->stopDispatchLoop();
        });

        // JUCE's parameter-state timer flushes values into the state tree from here.
        juce::MessageManager::getInstance()->runDispatchLoop();
        // A std::thread destroyed while still joinable terminates the program; this join also
        // makes the workers' results visible to the test.
        conductor.join();
    }

    std::unique_ptr<QuilletProcessor> processor = test::makeQuillet();
    std::atomic<bool> running { true };

    int blocks = 0;
    bool finite = true;
    int automations = 0;
    int restores = 0;
    int meterReads = 0;
    double meterSum = 0.0;
};

TEST_F (ThreadStress, ProcessingAutomationStateAndMeterRunTogether)
{
    test::prepare (*processor, sampleRate, maxBlockSize);
    run();

    EXPECT_GT (blocks, 0);
    EXPECT_GT (automations, 0);
    EXPECT_GT (restores, 0);
    EXPECT_GT (meterReads, 0);
    EXPECT_TRUE (finite);
    EXPECT_FALSE (std::isnan (meterSum));

    // Random automation and restores leave unpredictable values, so the test can only ask that
    // each lies within its range, ends included.
    for (int i = 0; i < processor->numParameters; ++i)
    {
        const auto& range = processor->valueTreeState.getParameter (processor->parameterIds[i])->getNormalisableRange();
        const auto value = test::plainValue (*processor, i);
        EXPECT_TRUE (value >= range.start && value <= range.end) << processor->parameterIds[i] << ": " << value;
    }

    std::cout << "[ stress   ] " << blocks << " blocks, " << automations << " automations, " << restores
              << " state round trips, " << meterReads << " meter reads\n";
}

} // namespace
