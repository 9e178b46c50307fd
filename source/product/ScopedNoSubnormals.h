#pragma once

#include <xmmintrin.h>

namespace TMB
{

/**
    Sets the SSE unit to flush subnormal results to zero and to read
    subnormal operands as zero while it lives, and puts the control and
    status register back as it found it.

    Arithmetic on subnormal numbers takes a slow path on most processors, so
    input made of them (quiet dither, or the residue of a plug-in before this
    one) would cost several times the time of a normal signal. Every build of
    the plug-in, the 32-bit ones included, does the enhancer's arithmetic in
    SSE2 registers, so the mode has the same effect everywhere: in double
    precision it changes only values below 2.2e-308. The thread belongs to
    the host, so the mode is set for one block at a time and never left
    behind.
*/
class ScopedNoSubnormals
{
public:
    ScopedNoSubnormals() noexcept : saved (_mm_getcsr())
    {
        _mm_setcsr (saved | flushToZero | denormalsAreZero);
    }

    ~ScopedNoSubnormals()
    {
        _mm_setcsr (saved);
    }

    ScopedNoSubnormals (const ScopedNoSubnormals&) = delete;
    ScopedNoSubnormals& operator= (const ScopedNoSubnormals&) = delete;

private:
    static constexpr unsigned int flushToZero = 0x8000;
    static constexpr unsigned int denormalsAreZero = 0x0040;

    const unsigned int saved;
};

} // namespace TMB
