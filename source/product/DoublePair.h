#pragma once

#include <emmintrin.h>

namespace TMB
{

/**
    Two doubles side by side in one SSE2 register, one lane per channel, so
    that a pair of channels runs through the enhancer in one pass.

    Every operation is the IEEE operation of the scalar code on each lane, so
    each lane gives exactly what the scalar code gives. SSE2 is the baseline
    of x86-64 and of the 32-bit builds, so no processor check is needed.
*/
struct DoublePair
{
    __m128d v;

    static DoublePair of (double both) noexcept                 { return { _mm_set1_pd (both) }; }
    static DoublePair of (double first, double second) noexcept  { return { _mm_set_pd (second, first) }; }

    double first() const noexcept    { return _mm_cvtsd_f64 (v); }
    double second() const noexcept   { return _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v)); }
};

inline DoublePair operator+ (DoublePair a, DoublePair b) noexcept   { return { _mm_add_pd (a.v, b.v) }; }
inline DoublePair operator- (DoublePair a, DoublePair b) noexcept   { return { _mm_sub_pd (a.v, b.v) }; }
inline DoublePair operator* (DoublePair a, DoublePair b) noexcept   { return { _mm_mul_pd (a.v, b.v) }; }
inline DoublePair operator/ (DoublePair a, DoublePair b) noexcept   { return { _mm_div_pd (a.v, b.v) }; }

inline DoublePair absolute (DoublePair a) noexcept   { return { _mm_andnot_pd (_mm_set1_pd (-0.0), a.v) }; }

/** `std::max (a, 0.0)` on each lane: a NaN stays a NaN. */
inline DoublePair atLeastZero (DoublePair a) noexcept   { return { _mm_max_pd (_mm_setzero_pd(), a.v) }; }

/** Per lane: `a > 0 ? ifAbove : otherwise`. */
inline DoublePair selectAboveZero (DoublePair a, DoublePair ifAbove, DoublePair otherwise) noexcept
{
    const auto above = _mm_cmpgt_pd (a.v, _mm_setzero_pd());
    return { _mm_or_pd (_mm_and_pd (above, ifAbove.v), _mm_andnot_pd (above, otherwise.v)) };
}

/** Per lane: `a < limit ? a : a - limit`. */
inline DoublePair wrapBelow (DoublePair a, DoublePair limit) noexcept
{
    return { _mm_sub_pd (a.v, _mm_and_pd (_mm_cmpnlt_pd (a.v, limit.v), limit.v)) };
}

/** True when both lanes lie in 0 <= a < limit. */
inline bool bothWithin (DoublePair a, DoublePair limit) noexcept
{
    const auto inside = _mm_and_pd (_mm_cmpge_pd (a.v, _mm_setzero_pd()), _mm_cmplt_pd (a.v, limit.v));
    return _mm_movemask_pd (inside) == 3;
}

inline DoublePair broadcastFirst (DoublePair a) noexcept    { return { _mm_unpacklo_pd (a.v, a.v) }; }
inline DoublePair broadcastSecond (DoublePair a) noexcept   { return { _mm_unpackhi_pd (a.v, a.v) }; }

} // namespace TMB
