#pragma once

namespace TMB
{

/**
    The hyperbolic tangent of the enhancer's saturation stages: within 3 units
    in the last place of the library's `std::tanh`, for a fraction of its cost,
    and the same on every build because it uses SSE2 arithmetic alone.

    Each result depends on its own argument alone, whichever lane and
    neighbours it has, so mono and stereo processing of one channel agree to
    the last bit. Odd: tanh (-z) is -tanh (z); a NaN stays a NaN.
*/
struct FastTanh
{
    /**
        Replaces each of the first `count` values by its hyperbolic tangent.
        `values` must be 16-byte aligned, and an odd `count` is rounded up to
        even: the value after the last is replaced too.
    */
    static void apply (double* values, int count) noexcept;
};

} // namespace TMB
