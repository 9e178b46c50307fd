#pragma once

#include <string>

namespace TMB
{

/** Prints each check of a smoke run as it happens and the tally at the end. */
class SmokeReport
{
public:
    /** Records one check; returns the outcome so that callers can stop early. */
    bool expect (bool passed, const std::string& what);

    /** A line of information that is not a check. */
    void note (const std::string& text) const;

    /** Prints "N passed, N failed" and tells whether everything passed. */
    bool finish() const;

private:
    int passes = 0;
    int failures = 0;
};

} // namespace TMB
