/*
 * Supplies defaults that a derived processor may keep: both processBypassed() overloads leave the
 * output buffers untouched, and the two read-outs answer 0.
 */
#include "BaseDsp.h"

namespace TMB
{

BaseDsp::BaseDsp (BaseProcessor& owner) noexcept : processor (&owner) {}

BaseDsp::~BaseDsp() = default;

void BaseDsp::reset() {}

void BaseDsp::processBypassed (int, const float* const*, float* const*) {}

void BaseDsp::processBypassed (int, const double* const*, double* const*) {}

double BaseDsp::getOutputValue (int)
{
    return 0.0;
}

double BaseDsp::getTailSeconds() const
{
    return 0.0;
}

} // namespace TMB
