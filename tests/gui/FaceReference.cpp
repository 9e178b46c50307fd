/*
 * Rebuilds the expected look of the editor's face from the product's pictures and measures how far
 * a screenshot is from it. The pictures are loaded once, by the shared instance. To read a widget,
 * findFrame crops the screenshot to the widget's bounds and compares it with every frame and
 * column that getWidget can draw over the background.
 */
#include "FaceReference.h"

#include <limits>

namespace TMB::test
{

namespace
{
    const juce::Rectangle<int> faceArea { FaceReference::width, FaceReference::faceHeight };
}

const FaceReference& FaceReference::get()
{
    static const FaceReference reference;
    return reference;
}

FaceReference::FaceReference()
    : background (loadPicture ("Background.png")),
      aboutPicture (loadPicture ("About.png"))
{
    for (const auto* widget : FaceWidgets::all)
        strips.set (widget->pictureFile, loadPicture (widget->pictureFile));
}

juce::Image FaceReference::loadPicture (const char* fileName) const
{
    return juce::ImageFileFormat::loadFrom (juce::File (QUILLET_PRODUCT_PICTURES).getChildFile (fileName));
}

void FaceReference::drawBackground (juce::Graphics& g) const
{
    g.fillAll (juce::Colours::black);
    g.setOpacity (1.0f);
    g.drawImage (background, faceArea.toFloat(), juce::RectanglePlacement::centred);
}

juce::Image FaceReference::getBackground() const
{
    juce::Image image (juce::Image::RGB, width, faceHeight, true);
    juce::Graphics g (image);
    drawBackground (g);
    return image;
}

juce::Image FaceReference::getAboutPanel() const
{
    juce::Image image (juce::Image::RGB, width, faceHeight, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    g.setOpacity (1.0f);
    g.drawImage (aboutPicture, faceArea.toFloat(), juce::RectanglePlacement::centred);
    return image;
}

juce::Image FaceReference::getWidget (const FaceWidget& widget, int frame, int column) const
{
    const auto& strip = strips[widget.pictureFile];
    // Columns lie side by side and frames run downwards. A strip of 120 x 3660 with 2 columns and
    // 61 frames has cells of 60 x 60, and frame 15 of column 1 starts at (60, 900).
    const auto frameWidth = strip.getWidth() / widget.numColumns;
    const auto frameHeight = strip.getHeight() / widget.numFrames;
    const auto& bounds = widget.bounds;

    juce::Image image (juce::Image::RGB, bounds.getWidth(), bounds.getHeight(), true);
    juce::Graphics g (image);
    // Brings the part of the background under the widget to the picture's corner, so transparent
    // pixels of the strip show what they show on the face.
    g.setOrigin (-bounds.getPosition());
    drawBackground (g);
    // setOrigin counts from the current origin, so this undoes the shift above.
    g.setOrigin (bounds.getPosition());
    g.drawImage (strip, 0, 0, bounds.getWidth(), bounds.getHeight(),
                 column * frameWidth, frame * frameHeight, frameWidth, frameHeight);
    return image;
}

FaceReference::Match FaceReference::findFrame (const juce::Image& face, const FaceWidget& widget) const
{
    const auto& bounds = widget.bounds;
    juce::RectangleList<int> covered;
    bool inFront = false;

    for (const auto* other : FaceWidgets::all)
    {
        if (inFront)
            covered.add (other->bounds.getIntersection (bounds) - bounds.getPosition());

        // Set after the check, so a widget does not count as covering itself; only those later in
        // the list do.
        inFront = inFront || other == &widget;
    }

    const auto shown = crop (face, bounds);
    Match best;
    best.distance = best.runnerUpDistance = std::numeric_limits<double>::infinity();

    for (int column = 0; column < widget.numColumns; ++column)
    {
        for (int frame = 0; frame < widget.numFrames; ++frame)
        {
            const auto d = distance (shown, getWidget (widget, frame, column), covered);

            // The old best becomes the runner-up: distances 9, 4, 6 end with best 4 and runner-up
            // 6.
            if (d < best.distance)
                best = { frame, column, d, best.distance };
            else
                best.runnerUpDistance = juce::jmin (best.runnerUpDistance, d);
        }
    }

    return best;
}

double FaceReference::distance (const juce::Image& a, const juce::Image& b)
{
    return distance (a, b, {});
}

double FaceReference::distance (const juce::Image& a, const juce::Image& b, const juce::RectangleList<int>& leftOut)
{
    // An invalid `b` has empty bounds and fails the comparison with a valid `a`. Infinity keeps
    // such pairs from passing as alike.
    if (! a.isValid() || a.getBounds() != b.getBounds())
        return std::numeric_limits<double>::infinity();

    double sum = 0.0;
    int count = 0;

    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            if (leftOut.containsPoint ({ x, y }))
                continue;

            const auto p = a.getPixelAt (x, y);
            const auto q = b.getPixelAt (x, y);
            sum += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen())
                 + std::abs (p.getBlue() - q.getBlue());
            ++count;
        }
    }

    // The mean difference per colour channel, from 0 to 255; with every pixel left out there is
    // nothing to judge by.
    return count > 0 ? sum / (3.0 * count) : std::numeric_limits<double>::infinity();
}

juce::Image FaceReference::crop (const juce::Image& image, juce::Rectangle<int> area)
{
    // getClippedImage shares its pixels with the source; the copy stands on its own.
    return image.getClippedImage (area).createCopy();
}

} // namespace TMB::test
