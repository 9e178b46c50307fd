#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TMB
{

/**
    The pixels of a captured window, row by row from the top left, each one
    0xRRGGBB. Writes itself as an 8-bit RGB PNG so that a person can look at
    what the smoke run saw.
*/
class Picture
{
public:
    /** A rectangle of pixels. */
    struct Area
    {
        int x, y, width, height;

        bool contains (int px, int py) const noexcept
        {
            return px >= x && py >= y && px < x + width && py < y + height;
        }
    };

    Picture() = default;
    Picture (int width, int height);

    int getWidth() const noexcept                  { return width; }
    int getHeight() const noexcept                 { return height; }
    bool isEmpty() const noexcept                  { return pixels.empty(); }

    std::uint32_t getPixel (int x, int y) const noexcept;
    void setPixel (int x, int y, std::uint32_t rgb) noexcept;

    /** How many different colours the picture holds, or an area of it. */
    size_t countColours() const;
    size_t countColours (Area area) const;

    /** How many pixels differ from the other picture outside the ignored areas; all of them when the sizes differ. */
    size_t countDifferences (const Picture& other, const std::vector<Area>& ignored) const;

    bool writePng (const std::string& path) const;

private:
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

} // namespace TMB
