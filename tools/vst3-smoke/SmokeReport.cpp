#include "SmokeReport.h"

#include <cstdio>

namespace TMB
{

bool SmokeReport::expect (bool passed, const std::string& what)
{
    std::printf ("%s %s\n", passed ? "ok  " : "FAIL", what.c_str());
    std::fflush (stdout);
    ++(passed ? passes : failures);
    return passed;
}

void SmokeReport::note (const std::string& text) const
{
    std::printf ("     %s\n", text.c_str());
    std::fflush (stdout);
}

bool SmokeReport::finish() const
{
    std::printf ("%d passed, %d failed\n", passes, failures);
    return failures == 0;
}

} // namespace TMB
