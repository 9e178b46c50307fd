/*
 * Turns two arrays of per-column peaks into a labelled picture of level over time, and that
 * picture into PNG data. The constructor fixes how many samples the time axis spans and sizes both
 * arrays, which add() then fills while it advances position. draw() paints from back to front:
 * headings, plot background, grid, input area, output line, border and legend. The grid and the
 * curves share levelToY() and the rectangle from getPlotArea(), which is what keeps them aligned.
 * Drawing changes no member, so a plot can be drawn before all its blocks have been added.
 */
#include "WaveformPlot.h"

namespace TMB
{

namespace
{
    // The level axis spans 54 dB. The plot is 640 - 78 - 58 = 504 pixels high, so 1 dB takes about
    // 9.3 pixels and a grid step of 6 dB takes 56. The top lies above 0 dBFS so that output peaks
    // over full scale stay visible.
    constexpr float topDecibels = 6.0f;
    constexpr float bottomDecibels = -48.0f;
    constexpr float gridDecibels = 6.0f;
    constexpr float labelDecibels = 12.0f;

    // The side margins leave 1600 - 78 - 28 = 1494 pixels, which is also the number of peak
    // columns. The left one holds the level labels and the turned axis title, the bottom one the
    // tick labels and "time (s)".
    constexpr float marginLeft = 78.0f;
    constexpr float marginRight = 28.0f;
    constexpr float marginTop = 78.0f;
    constexpr float marginBottom = 58.0f;

    constexpr float titleHeight = 24.0f;
    constexpr float textHeight = 15.0f;
    constexpr float lineThickness = 1.6f;
    constexpr float fillAlpha = 0.22f;
    constexpr float outputThickness = 2.0f;

    // Each point shows the loudest of its neighbours too (about 25 ms in all),
    // so that the cycles of a low drum do not draw a saw-tooth.
    constexpr int holdColumns = 2;

    const juce::Colour background (0xfffbfbfd);
    const juce::Colour plotBackground (0xffffffff);
    const juce::Colour gridColour (0xffe3e6ec);
    const juce::Colour zeroLineColour (0xffb4bac6);
    const juce::Colour textColour (0xff30343c);
    const juce::Colour quietTextColour (0xff6b7280);
    const juce::Colour inputColour (0xff3b6fb6);
    const juce::Colour outputColour (0xffe8672a);

    juce::Font font (float size, bool bold = false)
    {
        return juce::Font (juce::Font::getDefaultSansSerifFontName(), size,
                           bold ? juce::Font::bold : juce::Font::plain);
    }

    /** 0, 0.5, 1, 1.25: no more decimals than the tick needs. */
    juce::String formatSeconds (double seconds)
    {
        // Zeros must go before the point: "1.50" becomes "1.5", and "2.00" becomes "2." and then
        // "2". The point also shields the zeros of whole numbers, so "10.00" ends as "10" and not
        // as "1".
        constexpr int decimals = 2;
        auto text = juce::String (seconds, decimals);
        return text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    }

    /** Tick spacing for the time axis: at most sixteen ticks whatever the length. */
    double tickSeconds (double seconds) noexcept
    {
        // The steps must stay in ascending order, since the first that fits wins. For 8 s, 0.25
        // would give 32 intervals and 0.5 gives 16, so ticks stand half a second apart.
        for (const auto step : { 0.05, 0.1, 0.25, 0.5, 1.0, 2.0, 5.0 })
            if (seconds / step <= 16.0)
                return step;

        // Reached only above 80 s, which is sixteen steps of 5 s.
        return 10.0;
    }
}

// At 48 kHz at most 8 x 48000 = 384000 samples are plotted, about 257 to a column. A shorter
// render is stretched over the full width, because numPlotted and not plotSeconds sets the time
// scale.
WaveformPlot::WaveformPlot (double rate, juce::int64 renderedLength)
    : sampleRate (rate),
      numPlotted (juce::jmin (renderedLength, (juce::int64) std::ceil (plotSeconds * rate))),
      numColumns ((int) (width - marginLeft - marginRight))
{
    // Both arrays need all their columns from the start, as add() writes to them by index. Zero
    // stands for silence, and is the lowest value a magnitude can raise.
    inputPeaks.insertMultiple (0, 0.0f, numColumns);
    outputPeaks.insertMultiple (0, 0.0f, numColumns);
}

juce::Rectangle<float> WaveformPlot::getPlotArea() const noexcept
{
    // The area is exactly numColumns wide, so one column is one pixel and drawEnvelope() can use
    // the column number as an x offset.
    return { marginLeft, marginTop, (float) numColumns, height - marginTop - marginBottom };
}

float WaveformPlot::levelToY (float peak, const juce::Rectangle<float>& area) const noexcept
{
    // The floor given to gainToDecibels() turns a peak of 0 into -48 dB instead of minus infinity,
    // and the limits keep louder peaks on the top edge. A peak of 1.0 is 0 dB, 48/54 of the way
    // up: y = 582 - 448 = 134.
    const auto decibels = juce::jlimit (bottomDecibels, topDecibels,
                                        juce::Decibels::gainToDecibels (peak, bottomDecibels));
    return juce::jmap (decibels, bottomDecibels, topDecibels, area.getBottom(), area.getY());
}

float WaveformPlot::timeToX (double seconds, const juce::Rectangle<float>& area) const noexcept
{
    // At least one sample is assumed, so that an empty render does not divide by zero.
    const auto shown = juce::jmax (1.0, (double) numPlotted) / sampleRate;
    return area.getX() + (float) (seconds / shown) * area.getWidth();
}

juce::Image WaveformPlot::draw (const juce::String& title, const juce::String& subtitle,
                                const juce::String& inputLabel, const juce::String& outputLabel) const
{
    juce::Image image (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (background);

    g.setColour (textColour);
    g.setFont (font (titleHeight, true));
    g.drawText (title, juce::Rectangle<float> (marginLeft, 14.0f, width - marginLeft - marginRight, 30.0f),
                juce::Justification::centredLeft);
    g.setColour (quietTextColour);
    g.setFont (font (textHeight));
    g.drawText (subtitle, juce::Rectangle<float> (marginLeft, 44.0f, width - marginLeft - marginRight, 20.0f),
                juce::Justification::centredLeft);

    // Everything below is placed relative to this one rectangle.
    const auto area = getPlotArea();
    g.setColour (plotBackground);
    g.fillRect (area);
    drawGrid (g, area);

    // The input as a shaded area, the output as a line over it: where they part, the plug-in acted.
    drawEnvelope (g, area, inputPeaks, inputColour, true);
    drawEnvelope (g, area, outputPeaks, outputColour, false);

    // The border comes after the curves, so that it covers their ends at the edges of the plot.
    g.setColour (zeroLineColour);
    g.drawRect (area, 1.0f);
    drawLegend (g, area, inputLabel, outputLabel);
    return image;
}

void WaveformPlot::drawGrid (juce::Graphics& g, const juce::Rectangle<float>& area) const
{
    g.setFont (font (textHeight));

    for (auto decibels = bottomDecibels; decibels <= topDecibels; decibels += gridDecibels)
    {
        // Each level goes through a gain and back, so that grid lines use the very mapping the
        // peaks use. The floor is 1 dB below the axis so that -48 dB converts to a real gain and
        // not to zero.
        const auto y = levelToY (juce::Decibels::decibelsToGain (decibels, bottomDecibels - 1.0f), area);
        // Comparing floats for equality works here: the levels are small multiples of 6, which a
        // float holds exactly.
        g.setColour (decibels == 0.0f ? zeroLineColour : gridColour);
        g.drawHorizontalLine ((int) y, area.getX(), area.getRight());

        // Every second line gets a number: -48, -36, -24, -12 and 0.
        if (std::fmod (decibels, labelDecibels) == 0.0f)
        {
            g.setColour (quietTextColour);
            g.drawText (juce::String ((int) decibels), juce::Rectangle<float> (0.0f, y - 10.0f, marginLeft - 10.0f, 20.0f),
                        juce::Justification::centredRight);
        }
    }

    const auto shown = (double) numPlotted / sampleRate;
    const auto step = tickSeconds (shown);

    // Each tick is multiplied out rather than summed, so rounding errors do not build up, and the
    // small allowance keeps a last tick that falls on the end of the axis. With nothing to plot,
    // only the tick at 0 is drawn.
    for (int tick = 0; tick * step <= shown + 1.0e-9; ++tick)
    {
        const auto x = timeToX (tick * step, area);
        g.setColour (gridColour);
        g.drawVerticalLine ((int) x, area.getY(), area.getBottom());
        g.setColour (quietTextColour);
        g.drawText (formatSeconds (tick * step), juce::Rectangle<float> (x - 30.0f, area.getBottom() + 6.0f, 60.0f, 20.0f),
                    juce::Justification::centred);
    }

    g.setColour (textColour);
    g.drawText ("time (s)", juce::Rectangle<float> (area.getX(), area.getBottom() + 28.0f, area.getWidth(), 22.0f),
                juce::Justification::centred);

    // The level axis title, turned to run up the left edge.
    juce::Graphics::ScopedSaveState saved (g);
    // The text is laid out around the origin, turned a quarter anticlockwise, then moved to the
    // middle of the left edge. The saved state undoes the transform on return; without that the
    // legend would be turned too.
    g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi)
                        .translated (18.0f, area.getCentreY()));
    g.drawText ("peak level (dBFS)", juce::Rectangle<float> (-120.0f, -10.0f, 240.0f, 22.0f),
                juce::Justification::centred);
}

void WaveformPlot::drawEnvelope (juce::Graphics& g, const juce::Rectangle<float>& area,
                                 const juce::Array<float>& peaks, juce::Colour colour, bool shaded) const
{
    // Only columns whose samples have all arrived are drawn: 192000 of 384000 samples give 747 of
    // 1494. The product is taken in 64 bits before dividing, and the divisor is at least 1 for an
    // empty render.
    const auto usedColumns = (int) juce::jmin ((juce::int64) numColumns, position * numColumns / juce::jmax ((juce::int64) 1, numPlotted));

    juce::Path outline;
    juce::Path filled;
    filled.startNewSubPath (area.getX(), area.getBottom());

    for (int column = 0; column < usedColumns; ++column)
    {
        auto held = 0.0f;

        // The window is cut off at both ends of the used columns. A lone peak in column 10
        // therefore shows in columns 8 to 12.
        for (int c = juce::jmax (0, column - holdColumns); c <= juce::jmin (usedColumns - 1, column + holdColumns); ++c)
            held = juce::jmax (held, peaks[c]);

        // Half a pixel puts the point at the centre of its column.
        const auto x = area.getX() + (float) column + 0.5f;
        const auto y = levelToY (held, area);
        filled.lineTo (x, y);

        if (column == 0)
            outline.startNewSubPath (x, y);
        else
            outline.lineTo (x, y);
    }

    // Back down to the bottom edge, so that closing the path runs along it and encloses the area
    // under the curve.
    filled.lineTo (area.getX() + (float) usedColumns, area.getBottom());
    filled.closeSubPath();

    if (shaded)
    {
        g.setColour (colour.withAlpha (fillAlpha));
        g.fillPath (filled);
    }

    g.setColour (colour);
    g.strokePath (outline, juce::PathStrokeType (shaded ? lineThickness : outputThickness,
                                                 juce::PathStrokeType::curved));
}

void WaveformPlot::drawLegend (juce::Graphics& g, const juce::Rectangle<float>& area, const juce::String& inputLabel,
                               const juce::String& outputLabel) const
{
    constexpr float swatch = 14.0f;
    constexpr float rowHeight = 22.0f;
    constexpr float padding = 10.0f;
    constexpr float legendWidth = 360.0f;

    // Anchored to the top right corner of the plot, with room for two rows.
    juce::Rectangle<float> box (area.getRight() - legendWidth - padding, area.getY() + padding,
                                legendWidth, 2.0f * rowHeight + 2.0f * padding - 6.0f);
    g.setColour (plotBackground.withAlpha (0.9f));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (gridColour);
    g.drawRoundedRectangle (box, 4.0f, 1.0f);

    g.setFont (font (textHeight));
    auto row = box.reduced (padding, padding - 3.0f).withHeight (rowHeight);

    for (const auto& [label, colour] : { std::pair { outputLabel, outputColour }, std::pair { inputLabel, inputColour } })
    {
        // removeFromLeft() also cuts the swatch off the row, which leaves the rest for the label.
        const auto swatchArea = row.removeFromLeft (swatch).withSizeKeepingCentre (swatch, swatch);
        g.setColour (colour.withAlpha (fillAlpha + 0.2f));
        g.fillRect (swatchArea);
        g.setColour (colour);
        g.drawRect (swatchArea, lineThickness);
        g.setColour (textColour);
        g.drawText (label, row.withTrimmedLeft (padding), juce::Justification::centredLeft);
        // The swatch has narrowed the row, so its left edge and width are restored before it moves
        // down.
        row = row.withX (box.getX() + padding).withWidth (box.getWidth() - 2.0f * padding).translated (0.0f, rowHeight);
    }
}

juce::MemoryBlock WaveformPlot::encodePng (const juce::Image& image)
{
    juce::MemoryOutputStream png;
    juce::PNGImageFormat format;

    if (! format.writeImageToStream (image, png))
        return {};

    // Holds just the bytes written to the stream.
    return png.getMemoryBlock();
}

} // namespace TMB
