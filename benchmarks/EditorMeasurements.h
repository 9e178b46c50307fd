#pragma once

#include "QuilletProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace TMB::bench
{

/** A processor prepared for stereo at 48 kHz in blocks of 512, as a host prepares one before its window opens. */
std::unique_ptr<QuilletProcessor> preparedProcessor();

/** An editor opened as a host opens one: constructed, then painted whole for the first time. */
struct OpenedEditor
{
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::Image firstPaint;

    /** The time construction and first paint took together. */
    double seconds = 0.0;
};

/** Opens the processor's editor and paints all of it into an image with JUCE's software renderer. */
OpenedEditor openEditor (QuilletProcessor& processor);

/** How decodeSerially() decodes each picture. */
enum class Decoder
{
    juce,           // juce::ImageFileFormat::loadFrom(), as juce::ImageCache does for a miss
    asPreloaded     // as the editor's preloading does, palette PNGs by our own decoder
};

/**
    Decodes every picture of the editor's catalogues one after another,
    bypassing the cache, and returns the time taken. With JUCE's loader, this
    is what opening an editor would cost if each widget decoded its own
    picture when it asks for it.
*/
double decodeSerially (Decoder decoder);

/** Paints `area` of `component` into `target` as a repaint of that area does: clipped to it. */
void paintArea (juce::Component& component, juce::Image& target, juce::Rectangle<int> area);

} // namespace TMB::bench
