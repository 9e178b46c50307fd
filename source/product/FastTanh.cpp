#include "FastTanh.h"

#include "DoublePair.h"

namespace TMB
{

namespace
{
    /** a + b r on both lanes. */
    DoublePair linear (double a, double b, DoublePair r) noexcept
    {
        return DoublePair::of (a) + DoublePair::of (b) * r;
    }
}

/*
    For |z| < 20, tanh z = -m / (2 + m) with m = e^-2|z| - 1: the exponent is
    reduced to k ln 2 + r with |r| <= ln 2 / 2, e^r - 1 comes from its Taylor
    series to r^13 (in Estrin's scheme, which keeps the chain of dependent
    operations short), and 2^k is built in the exponent bits. From |z| = 20
    on, tanh is 1 in double precision. The sign is put back at the end.
*/
void FastTanh::apply (double* values, int count) noexcept
{
    constexpr double saturation = 20.0;
    constexpr double roundingShift = 6755399441055744.0;   // 1.5 * 2^52: adding it rounds to an integer
    constexpr double inverseLn2 = 1.4426950408889634;
    constexpr double ln2High = 6.93147180369123816490e-01; // few bits, so that k * ln2High is exact
    constexpr double ln2Low = 1.90821492927058770002e-10;
    constexpr long long exponentBias = 1023;
    constexpr int mantissaBits = 52;

    // 1 / m! for m = 2 to 13: the series of (e^r - 1 - r) / r^2.
    constexpr double c[] { 1.0 / 2.0, 1.0 / 6.0, 1.0 / 24.0, 1.0 / 120.0, 1.0 / 720.0, 1.0 / 5040.0,
                           1.0 / 40320.0, 1.0 / 362880.0, 1.0 / 3628800.0, 1.0 / 39916800.0,
                           1.0 / 479001600.0, 1.0 / 6227020800.0 };

    const auto shift = DoublePair::of (roundingShift);

    for (int i = 0; i < count; i += 2)
    {
        const DoublePair z { _mm_load_pd (values + i) };
        const auto sign = _mm_and_pd (_mm_set1_pd (-0.0), z.v);
        const auto w = DoublePair { _mm_min_pd (_mm_set1_pd (saturation), absolute (z).v) } * DoublePair::of (-2.0);

        const auto shifted = w * DoublePair::of (inverseLn2) + shift;
        const auto k = shifted - shift;
        const auto r = (w - k * DoublePair::of (ln2High)) - k * DoublePair::of (ln2Low);

        const auto r2 = r * r;
        const auto r4 = r2 * r2;
        const auto r8 = r4 * r4;
        const auto s0 = linear (c[0], c[1], r) + linear (c[2], c[3], r) * r2;
        const auto s1 = linear (c[4], c[5], r) + linear (c[6], c[7], r) * r2;
        const auto s2 = linear (c[8], c[9], r) + linear (c[10], c[11], r) * r2;
        const auto expm1R = r + r2 * ((s0 + s1 * r4) + s2 * r8);

        const auto kBits = _mm_sub_epi64 (_mm_castpd_si128 (shifted.v), _mm_castpd_si128 (shift.v));
        const DoublePair scale { _mm_castsi128_pd (_mm_slli_epi64 (_mm_add_epi64 (kBits, _mm_set1_epi64x (exponentBias)),
                                                                   mantissaBits)) };
        const auto expm1W = scale * expm1R + (scale - DoublePair::of (1.0));

        const auto t = (DoublePair::of (0.0) - expm1W) / (DoublePair::of (2.0) + expm1W);
        _mm_store_pd (values + i, _mm_xor_pd (t.v, sign));
    }
}

} // namespace TMB
