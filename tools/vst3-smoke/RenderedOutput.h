#pragma once

#include "Picture.h"

#include <string>
#include <vector>

namespace TMB
{

/**
    What one smoke run produced: the stereo output of the single and the
    double precision renders, the saved state and, when the editor was
    opened, the picture of its window. One build writes it as the reference
    that the runs of the other builds are compared with.
*/
struct RenderedOutput
{
    using Channels = std::vector<std::vector<double>>;

    Channels singlePrecision;
    Channels doublePrecision;
    std::vector<char> state;
    Picture editorFace;

    bool writeTo (const std::string& path) const;
    bool readFrom (const std::string& path);

    /** The largest absolute difference between two renders; infinite when their sizes differ. */
    static double largestDifference (const Channels& a, const Channels& b) noexcept;
};

} // namespace TMB
