/*
 * Checks that the embedded pictures and fonts decode and have the layout listed in one table. Each
 * picture is looked up by name in its catalogue, decoded through JUCE's image cache and cut into
 * frames, stacked downwards, and columns, set side by side. Later tests measure single frames by
 * mean brightness and saturation to show that knobs turn, disabled knobs look greyer, and lamps
 * get brighter. The font test works apart from the table, on the raw bytes and the typeface made
 * from them.
 */
#include <BinaryData.h>
#include <FrameworkBinaryData.h>

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace
{
    enum class Catalogue
    {
        framework,
        product
    };

    // Every picture is drawn at half its size: `drawWidth` x `drawHeight` is
    // the rectangle one frame fills in the editor.
    struct Picture
    {
        const char* name;
        Catalogue catalogue;
        int width;
        int height;
        int frames;
        int columns;
        int drawWidth;
        int drawHeight;
    };

    // width and height are those of the whole sheet. KnobAttack_png, 400 x 12200 with 61 frames in
    // 2 columns, has cells of 200 x 200 drawn at 100 x 100; KnobTune_png has a single column with
    // cells of 400 x 384 drawn at 200 x 192.
    const Picture pictures[] {
        { "banner_png", Catalogue::framework, 342, 108, 2, 1, 171, 27 },
        { "settings_png", Catalogue::framework, 46, 108, 2, 1, 23, 27 },
        { "About_png", Catalogue::product, 1600, 800, 1, 1, 800, 400 },
        { "Background_png", Catalogue::product, 1600, 800, 1, 1, 800, 400 },
        { "KnobAttack_png", Catalogue::product, 400, 12200, 61, 2, 100, 100 },
        { "KnobFilter_png", Catalogue::product, 400, 800, 4, 2, 100, 100 },
        { "KnobMix_png", Catalogue::product, 400, 12200, 61, 2, 100, 100 },
        { "KnobSustain_png", Catalogue::product, 400, 12200, 61, 2, 100, 100 },
        { "KnobTune_png", Catalogue::product, 400, 23424, 61, 1, 200, 192 },
        { "Led_png", Catalogue::product, 88, 5368, 61, 1, 44, 44 },
        { "Power_png", Catalogue::product, 104, 224, 2, 1, 52, 56 },
    };

    struct Data
    {
        const char* bytes = nullptr;
        int size = 0;
    };

    Data lookUp (const Picture& picture)
    {
        Data data;
        // The lookup writes the size through its reference argument. The bytes stay with the
        // embedded resource and are not to be freed.
        data.bytes = picture.catalogue == Catalogue::framework
                         ? FrameworkBinaryData::getNamedResource (picture.name, data.size)
                         : BinaryData::getNamedResource (picture.name, data.size);
        return data;
    }

    // The cache hands out a shared image for the same data, so pixels must only be read. Data that
    // cannot be decoded gives an invalid image.
    juce::Image decode (const Picture& picture)
    {
        const auto data = lookUp (picture);
        return juce::ImageCache::getFromMemory (data.bytes, data.size);
    }

    const Picture& pictureNamed (const char* name)
    {
        for (const auto& picture : pictures)
            if (std::strcmp (picture.name, name) == 0)
                return picture;

        // A misspelt name ends the test with the name in the message instead of returning a
        // dangling reference.
        throw std::invalid_argument (name);
    }

    // frame and column count from 0. Frame 60 in column 1 of KnobAttack_png starts at x = 200, y =
    // 12000. The divisions rely on the sheet splitting evenly, which the first test checks.
    juce::Rectangle<int> frameArea (const Picture& picture, int frame, int column)
    {
        const auto width = picture.width / picture.columns;
        const auto height = picture.height / picture.frames;
        return { column * width, frame * height, width, height };
    }

    // Mean brightness and mean colourfulness of a frame, alpha-weighted.
    struct Look
    {
        float brightness = 0.0f;
        float saturation = 0.0f;
    };

    // Weighting by alpha keeps the transparent surroundings out of the mean, so frames compare by
    // what is visible. The area must lie inside the image and hold at least one pixel that is not
    // fully transparent, since the sums are divided by the total alpha.
    Look lookOf (const juce::Image& image, juce::Rectangle<int> area)
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        double brightness = 0.0, saturation = 0.0, weight = 0.0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto colour = pixels.getPixelColour (x, y);
                const auto alpha = colour.getFloatAlpha();
                brightness += alpha * colour.getBrightness();
                saturation += alpha * colour.getSaturation();
                weight += alpha;
            }
        }

        return { static_cast<float> (brightness / weight), static_cast<float> (saturation / weight) };
    }

    // PNG colour type from the IHDR chunk: 3 is palette, 6 is RGBA.
    int pngColourType (const Data& data)
    {
        // 8 bytes of signature, 4 of chunk length, 4 of chunk type, then 4 each for width and
        // height and 1 for bit depth come first: 8 + 4 + 4 + 4 + 4 + 1 = 25. The data must
        // therefore hold at least 26 bytes.
        constexpr int colourTypeOffset = 25;
        return static_cast<unsigned char> (data.bytes[colourTypeOffset]);
    }
}

TEST (ResourcePicture, DecodesAtItsPixelSizeAndDividesIntoItsFrames)
{
    for (const auto& picture : pictures)
    {
        SCOPED_TRACE (picture.name);
        const auto image = decode (picture);

        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), picture.width);
        EXPECT_EQ (image.getHeight(), picture.height);
        // A remainder would be lost in the integer divisions below and could hide a sheet that is
        // a few pixels too large.
        EXPECT_EQ (image.getWidth() % picture.columns, 0);
        EXPECT_EQ (image.getHeight() % picture.frames, 0);
        EXPECT_EQ (image.getWidth() / picture.columns, 2 * picture.drawWidth);
        EXPECT_EQ (image.getHeight() / picture.frames, 2 * picture.drawHeight);
    }
}

TEST (ResourcePicture, StoresProductPicturesWithAPaletteAndFrameworkOnesAsRgba)
{
    constexpr int palette = 3;
    constexpr int rgba = 6;

    for (const auto& picture : pictures)
    {
        SCOPED_TRACE (picture.name);
        const auto data = lookUp (picture);
        // Has to come before the reads of the 8-byte signature and of byte 25.
        ASSERT_GT (data.size, 26);
        EXPECT_EQ (std::memcmp (data.bytes, "\x89PNG\r\n\x1a\n", 8), 0);
        EXPECT_EQ (pngColourType (data), picture.catalogue == Catalogue::product ? palette : rgba);
    }
}

TEST (ResourcePicture, FullPicturesAreOpaqueAndStripsTransparentAroundTheirControls)
{
    for (auto* name : { "About_png", "Background_png" })
    {
        SCOPED_TRACE (name);
        // hasAlphaChannel tells the pixel format, not whether a pixel is transparent, which is why
        // the strips below are also tested at their corner.
        EXPECT_FALSE (decode (pictureNamed (name)).hasAlphaChannel());
    }

    for (auto* name : { "KnobAttack_png", "KnobFilter_png", "KnobMix_png", "KnobSustain_png", "KnobTune_png",
                        "Led_png", "Power_png", "banner_png", "settings_png" })
    {
        SCOPED_TRACE (name);
        const auto image = decode (pictureNamed (name));
        ASSERT_TRUE (image.hasAlphaChannel());
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    }
}

TEST (ResourcePicture, KnobFramesTurnAndTheSecondColumnIsGreyedOut)
{
    for (auto* name : { "KnobAttack_png", "KnobFilter_png", "KnobMix_png", "KnobSustain_png", "KnobTune_png" })
    {
        SCOPED_TRACE (name);
        const auto& picture = pictureNamed (name);
        const auto image = decode (picture);
        // The clipped images have their own coordinates from (0, 0), so one x and y address the
        // same spot in both frames.
        const auto first = image.getClippedImage (frameArea (picture, 0, 0));
        const auto last = image.getClippedImage (frameArea (picture, picture.frames - 1, 0));

        const juce::Image::BitmapData a (first, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b (last, juce::Image::BitmapData::readOnly);
        int differing = 0;

        for (int y = 0; y < first.getHeight(); ++y)
            for (int x = 0; x < first.getWidth(); ++x)
                differing += a.getPixelColour (x, y) != b.getPixelColour (x, y) ? 1 : 0;

        // More than 2 percent of the pixels must change: over 800 of the 40000 in a 200 x 200
        // frame.
        EXPECT_GT (differing, first.getWidth() * first.getHeight() / 50);

        if (picture.columns == 2)
        {
            // Samples frames 0, 30 and 60 of a 61-frame strip; KnobFilter_png with its 4 frames is
            // compared at frame 0 only. KnobTune_png has no second column and is left out.
            for (int frame = 0; frame < picture.frames; frame += 30)
            {
                const auto normal = lookOf (image, frameArea (picture, frame, 0));
                const auto greyed = lookOf (image, frameArea (picture, frame, 1));
                EXPECT_LT (greyed.saturation, normal.saturation) << "frame " << frame;
                EXPECT_LT (greyed.brightness, normal.brightness) << "frame " << frame;
            }
        }
    }
}

TEST (ResourcePicture, LedBrightensFrameByFrameAndPowerIsLitBelow)
{
    const auto& led = pictureNamed ("Led_png");
    const auto ledImage = decode (led);
    auto previous = lookOf (ledImage, frameArea (led, 0, 0)).brightness;

    for (int frame = 1; frame < led.frames; ++frame)
    {
        const auto brightness = lookOf (ledImage, frameArea (led, frame, 0)).brightness;
        // Neighbouring frames may be equally bright, so a strip that never changes would pass
        // here; the check after the loop demands a total rise of more than 0.2. By then previous
        // holds the last frame's brightness.
        EXPECT_GE (brightness, previous) << "frame " << frame;
        previous = brightness;
    }

    EXPECT_GT (previous, lookOf (ledImage, frameArea (led, 0, 0)).brightness + 0.2f);

    const auto& power = pictureNamed ("Power_png");
    const auto powerImage = decode (power);
    // Frame 1, the lower half of the sheet, is the lit state.
    EXPECT_GT (lookOf (powerImage, frameArea (power, 1, 0)).brightness,
               lookOf (powerImage, frameArea (power, 0, 0)).brightness + 0.1f);
}

TEST (ResourcePicture, SharesOneDecodedImagePerEntry)
{
    const auto& picture = pictureNamed ("KnobTune_png");
    // Compares the identity of the pixel data, not the colours: a second decode of the same entry
    // would give another object.
    EXPECT_EQ (decode (picture).getPixelData(), decode (picture).getPixelData());
}

TEST (ResourceFont, EmbedsTrueTypeAndCffFontsThatLoadAsTypefaces)
{
    struct Font
    {
        const char* name;
        // The first four bytes, compared with memcmp because the TrueType mark begins with a zero
        // byte and would be empty as a C string.
        const char* magic;
    };

    const Font fonts[] {
        { "courier_new_ttf", "\x00\x01\x00\x00" },
        { "courier_new_bold_ttf", "\x00\x01\x00\x00" },
        { "font_bold_otf", "OTTO" },
        { "font_regular_otf", "OTTO" },
        { "source_sans_pro_otf", "OTTO" },
    };

    for (const auto& font : fonts)
    {
        SCOPED_TRACE (font.name);
        int size = 0;
        const auto* data = FrameworkBinaryData::getNamedResource (font.name, size);
        ASSERT_NE (data, nullptr);
        ASSERT_GT (size, 4);
        EXPECT_EQ (std::memcmp (data, font.magic, 4), 0);

        const auto typeface = juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
        ASSERT_NE (typeface, nullptr);
        // A typeface object alone does not show that its glyphs can be measured; a width above
        // zero does.
        EXPECT_GT (juce::Font (typeface).withHeight (14.0f).getStringWidthFloat ("VERSION 3.0.0 BUILD 332"),
                   0.0f);
    }
}
