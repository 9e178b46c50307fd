/*
 * Holds an on/off state and asks for a redraw only when it flips.
 */
#include "Indicator.h"

namespace TMB
{

Indicator::Indicator() = default;
Indicator::~Indicator() = default;

void Indicator::setLit (bool shouldBeLit)
{
    if (shouldBeLit == lit)
        return;

    lit = shouldBeLit;
    repaint();
}

} // namespace TMB
