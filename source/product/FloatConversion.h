#pragma once

#include "DoublePair.h"

#include <cstdint>
#include <cstring>

namespace TMB
{

/**
    Conversions between float samples and the enhancer's doubles that give
    the exact IEEE results also while ScopedNoSubnormals is in force.

    In that mode the processor would read a subnormal float as zero and
    write zero for a result too small for a normal float; both are normal
    numbers in double precision, so the enhancer must neither lose them on
    the way in nor on the way out. Subnormal floats take an integer path;
    every other value takes the plain conversion.
*/
struct FloatConversion
{
    /** The float's value as a double. */
    static double widen (float value) noexcept
    {
        std::uint32_t bits;
        std::memcpy (&bits, &value, sizeof bits);

        if ((bits & exponentBits) != 0)
            return (double) value;

        // A subnormal float (or zero) is its significand times 2^-149.
        const auto magnitude = (double) (std::int32_t) (bits & significandBits) * subnormalStep;
        return (bits & signBit) != 0 ? -magnitude : magnitude;
    }

    /** The value rounded to the nearest float, halves to even. */
    static float narrow (double value) noexcept
    {
        float result;
        narrow (DoublePair::of (value, 0.0), result, nullptr);
        return result;
    }

    /** Both lanes rounded to float; the second is stored only where there is a channel. */
    static void narrow (DoublePair values, float& first, float* second) noexcept
    {
        auto rounded = _mm_cvtpd_ps (values.v);

        const auto magnitudes = absolute (values).v;
        const auto tiny = _mm_and_pd (_mm_cmplt_pd (magnitudes, _mm_set1_pd (smallestNormalFloat)),
                                      _mm_cmpneq_pd (values.v, _mm_setzero_pd()));

        if (_mm_movemask_pd (tiny) != 0)
        {
            // The flushed conversion kept the sign; the magnitude is a number
            // of steps of 2^-149, rounded to nearest even as rounding to a
            // subnormal float is (2^23 steps are the smallest normal float).
            // The other lane counts no steps and keeps its plain conversion.
            const auto steps = _mm_cvtpd_epi32 (_mm_mul_pd (_mm_and_pd (tiny, magnitudes), _mm_set1_pd (stepsPerUnit)));
            const auto signs = _mm_and_si128 (_mm_castps_si128 (rounded), _mm_set1_epi32 ((int) signBit));
            const auto exact = _mm_or_si128 (steps, signs);
            const auto lanes = _mm_shuffle_epi32 (_mm_castpd_si128 (tiny), _MM_SHUFFLE (3, 3, 2, 0));
            rounded = _mm_castsi128_ps (_mm_or_si128 (_mm_and_si128 (lanes, exact),
                                                      _mm_andnot_si128 (lanes, _mm_castps_si128 (rounded))));
        }

        first = _mm_cvtss_f32 (rounded);

        if (second != nullptr)
            *second = _mm_cvtss_f32 (_mm_shuffle_ps (rounded, rounded, 1));
    }

private:
    static constexpr std::uint32_t signBit = 0x80000000u;
    static constexpr std::uint32_t exponentBits = 0x7f800000u;
    static constexpr std::uint32_t significandBits = 0x007fffffu;
    static constexpr double subnormalStep = 0x1p-149;
    static constexpr double stepsPerUnit = 0x1p149;
    static constexpr double smallestNormalFloat = 0x1p-126;
};

} // namespace TMB
