#pragma once

#include <juce_graphics/juce_graphics.h>

namespace TMB::test
{

/** One film-strip widget of Quillet's face: its picture file, its strip and where the editor draws it. */
struct FaceWidget
{
    const char* name;
    const char* pictureFile;
    int numFrames;
    int numColumns;
    juce::Rectangle<int> bounds;
};

/** The widgets from back to front, as the editor adds them. */
namespace FaceWidgets
{
    inline const FaceWidget tune { "Tune", "KnobTune.png", 61, 1, { 42, 54, 200, 192 } };
    inline const FaceWidget power { "Power", "Power.png", 2, 1, { 213, 46, 52, 56 } };
    inline const FaceWidget led { "Led", "Led.png", 61, 1, { 213, 208, 44, 44 } };
    inline const FaceWidget filter { "Filter", "KnobFilter.png", 4, 2, { 304, 104, 100, 100 } };
    inline const FaceWidget attack { "Attack", "KnobAttack.png", 61, 2, { 414, 104, 100, 100 } };
    inline const FaceWidget sustain { "Sustain", "KnobSustain.png", 61, 2, { 524, 104, 100, 100 } };
    inline const FaceWidget mix { "Mix", "KnobMix.png", 61, 2, { 634, 104, 100, 100 } };

    inline const FaceWidget* const all[] { &tune, &power, &led, &filter, &attack, &sustain, &mix };
}

/**
    What Quillet's face must look like, drawn here from the product's own
    pictures (resources/product) the way its widgets draw them: every
    picture at half its size, a widget's frame over the background.

    Screenshots are compared with these by the mean difference of their
    colour channels, so that the tests judge what a user sees, frame by
    frame, without depending on the last bit of a renderer.
*/
class FaceReference
{
public:
    struct Match
    {
        int frame = -1;
        int column = -1;
        double distance = 0.0;

        /** The distance to the next closest frame: how clearly the match stands out. */
        double runnerUpDistance = 0.0;
    };

    /** The pictures, decoded once per process. */
    static const FaceReference& get();

    /** The area above the bottom bar with the background alone. */
    juce::Image getBackground() const;

    /** The area above the bottom bar with the about panel in front. */
    juce::Image getAboutPanel() const;

    /** The widget's bounds as they look with this frame of this column. */
    juce::Image getWidget (const FaceWidget& widget, int frame, int column) const;

    /**
        The frame and column of the widget that the face's pixels at its
        bounds are closest to, leaving out what the widgets in front of it
        cover.
    */
    Match findFrame (const juce::Image& face, const FaceWidget& widget) const;

    /** The mean absolute difference of the colour channels, 0 to 255; infinite when the sizes differ. */
    static double distance (const juce::Image& a, const juce::Image& b);

    /** The same over the pixels outside `leftOut` (in the images' coordinates). */
    static double distance (const juce::Image& a, const juce::Image& b, const juce::RectangleList<int>& leftOut);

    /** A copy of `area` of `image`. */
    static juce::Image crop (const juce::Image& image, juce::Rectangle<int> area);

    /**
        The mean channel difference below which pixels show the reference.
        A screenshot measures 0.03 at most from its own frame; the next frame
        of a knob or the Power toggle lies 1.4 or more away. The LED's
        neighbouring frames differ by less than this, so for the LED it tells
        dark from lit, and the closest frame tells the level.
    */
    static constexpr double sameLook = 0.25;

    static constexpr int width = 800;
    static constexpr int faceHeight = 400;

private:
    FaceReference();

    juce::Image loadPicture (const char* fileName) const;
    void drawBackground (juce::Graphics& g) const;

    juce::Image background;
    juce::Image aboutPicture;
    juce::HashMap<juce::String, juce::Image> strips;
};

} // namespace TMB::test
