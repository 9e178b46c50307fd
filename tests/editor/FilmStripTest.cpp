/*
 * Checks how a fractional position becomes a frame index and how strips are looked up by resource
 * name.
 */
#include "FilmStrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    using TMB::FilmStrip;

    TEST (FilmStripFrames, TruncateTowardZeroAndStayInsideTheStrip)
    {
        constexpr auto infinity = std::numeric_limits<double>::infinity();

        // With 61 frames the indices run from 0 to 60: 29.99 gives 29 since nothing is rounded up,
        // values past either end are clamped, and NaN or a strip without frames gives 0.
        const struct
        {
            double position;
            int numFrames;
            int frame;
        } cases[] {
            { 0.0, 61, 0 },   { 29.99, 61, 29 }, { 59.94, 61, 59 }, { 60.0, 61, 60 },
            { -0.5, 61, 0 },  { 61.5, 61, 60 },  { 1.0e300, 61, 60 }, { infinity, 61, 60 },
            { -infinity, 61, 0 }, { std::nan (""), 61, 0 }, { 3.0, 1, 0 }, { 5.0, 0, 0 },
        };

        for (const auto& c : cases)
            EXPECT_EQ (FilmStrip::truncateToFrame (c.position, c.numFrames), c.frame) << c.position << " of " << c.numFrames;
    }

    TEST (FilmStripLoading, SharesOneDecodedPictureAndGivesNothingForAnUnknownName)
    {
        const auto first = FilmStrip::load ("Led_png");
        const auto second = FilmStrip::load ("Led_png");
        ASSERT_TRUE (first.isValid());
        // Equal pointers mean the second load got the same pixels, not a second decode.
        EXPECT_EQ (first.getPixelData(), second.getPixelData());
        EXPECT_EQ (first.getWidth(), 88);
        EXPECT_EQ (first.getHeight(), 5368);

        // The lookup is case-sensitive and wants the resource name, not the file name.
        EXPECT_FALSE (FilmStrip::load ("led_png").isValid());
        EXPECT_FALSE (FilmStrip::load ("Led.png").isValid());
        EXPECT_FALSE (FilmStrip::load ({}).isValid());
    }
}
