/*
 * Defines the oscillator's table once, outside the header that declares it.
 */
#include "QuilletDsp.h"

namespace TMB
{

const double QuilletDsp::waveTable[QuilletDsp::waveTableSize] {};

} // namespace TMB
