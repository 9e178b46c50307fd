#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace TMB::test
{

/**
    Records the areas a component asks to repaint, itself or through its
    children, in its own coordinates. A component repaints only while it is
    visible, so the recorder makes it visible.
*/
class RepaintRecorder
{
public:
    explicit RepaintRecorder (juce::Component& componentToWatch) : component (&componentToWatch)
    {
        componentToWatch.setVisible (true);

        // The component owns the cached image it is given.
        componentToWatch.setCachedComponentImage (new Forwarder (componentToWatch, areas));
        areas.clear();
    }

    ~RepaintRecorder()
    {
        if (component != nullptr)
            component->setCachedComponentImage (nullptr);
    }

    std::vector<juce::Rectangle<int>> areas;

private:
    class Forwarder : public juce::CachedComponentImage
    {
    public:
        Forwarder (juce::Component& c, std::vector<juce::Rectangle<int>>& a) : owner (c), log (a) {}

        void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, true); }
        bool invalidateAll() override { log.push_back (owner.getLocalBounds()); return true; }
        bool invalidate (const juce::Rectangle<int>& area) override { log.push_back (area); return true; }
        void releaseResources() override {}

    private:
        juce::Component& owner;
        std::vector<juce::Rectangle<int>>& log;
    };

    juce::Component::SafePointer<juce::Component> component;
};

} // namespace TMB::test
