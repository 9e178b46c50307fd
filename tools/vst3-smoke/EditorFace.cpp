#include "EditorFace.h"

#include <cstdint>
#include <string>

namespace TMB
{

namespace
{
    /** Spots of the bottom bar that no control covers: black. */
    constexpr struct { int x, y; } barSpots[] = { { 190, 415 }, { 250, 415 }, { 600, 415 }, { 790, 415 } };
    constexpr std::uint32_t black = 0x000000;

    constexpr struct { const char* name; Picture::Area area; } knobs[] = {
        { "Tune", { 42, 54, 200, 192 } },
        { "Filter", { 304, 104, 100, 100 } },
        { "Attack", { 414, 104, 100, 100 } },
        { "Sustain", { 524, 104, 100, 100 } },
        { "Mix", { 634, 104, 100, 100 } }
    };

    // A window that drew nothing holds one colour; the whole face holds
    // thousands.
    constexpr size_t minimumFaceColours = 256;

    // The middle half of a knob's place is its dial. The background there is
    // plain, a dozen or so colours; a drawn film-strip frame gives it
    // several hundred, whatever the knob's value and column.
    constexpr size_t minimumDialColours = 100;

    // The lit Power frame has a few hundred orange pixels at this place; the
    // unlit one and the background under it none.
    constexpr size_t minimumLitPowerPixels = 100;

    std::string describeArea (Picture::Area area)
    {
        return "(" + std::to_string (area.x) + ", " + std::to_string (area.y) + ", "
             + std::to_string (area.width) + ", " + std::to_string (area.height) + ")";
    }

    Picture::Area dialOf (Picture::Area knob) noexcept
    {
        return { knob.x + knob.width / 4, knob.y + knob.height / 4, knob.width / 2, knob.height / 2 };
    }

    bool isLitOrange (std::uint32_t rgb) noexcept
    {
        const auto red = static_cast<int> ((rgb >> 16) & 0xff);
        const auto green = static_cast<int> ((rgb >> 8) & 0xff);
        const auto blue = static_cast<int> (rgb & 0xff);
        return red >= 0xc0 && green >= 0x60 && green <= red - 0x30 && blue <= green - 0x30;
    }
}

void EditorFace::checkPowerOn (const Picture& face, SmokeReport& report)
{
    const auto colours = face.countColours();
    report.expect (colours >= minimumFaceColours, "the window is not blank: " + std::to_string (colours) + " colours");

    bool barIsBlack = true;

    for (const auto& spot : barSpots)
        barIsBlack = barIsBlack && face.getPixel (spot.x, spot.y) == black;

    report.expect (barIsBlack, "the bottom bar is black beside its controls");

    for (const auto& knob : knobs)
    {
        const auto dial = dialOf (knob.area);
        const auto dialColours = face.countColours (dial);
        report.expect (dialColours >= minimumDialColours,
                       std::string ("the ") + knob.name + " knob's dial is drawn at " + describeArea (dial) + ": "
                           + std::to_string (dialColours) + " colours");
    }

    const auto lit = countLitOrange (face, powerToggle);
    report.expect (lit >= minimumLitPowerPixels,
                   "the Power toggle is lit orange at " + describeArea (powerToggle) + ": " + std::to_string (lit) + " pixels");
}

void EditorFace::checkPowerOff (const Picture& face, const Picture& withPowerOn, SmokeReport& report)
{
    const auto lit = countLitOrange (face, powerToggle);
    report.expect (lit == 0, "with Power off the Power toggle is unlit: " + std::to_string (lit) + " orange pixels");

    const auto changed = face.countDifferences (withPowerOn, { powerToggle, led });
    report.expect (changed == 0, "nothing but the Power toggle and the LED changed: "
                                     + std::to_string (changed) + " other pixels differ");
}

std::vector<Picture::Area> EditorFace::getVaryingAreas()
{
    return { led, programSelector };
}

size_t EditorFace::countLitOrange (const Picture& face, Picture::Area area)
{
    size_t count = 0;

    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            if (isLitOrange (face.getPixel (x, y)))
                ++count;

    return count;
}

} // namespace TMB
