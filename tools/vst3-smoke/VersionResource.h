#pragma once

#include <string>

namespace TMB
{

/** The string values of a Windows module's version resource, as Explorer and hosts read them. */
class VersionResource
{
public:
    explicit VersionResource (const std::string& modulePath);

    /** Whether the file has a version resource at all. */
    bool exists() const noexcept { return ! data.empty(); }

    /** A value of the US English block, for example "CompanyName"; empty when missing. */
    std::string getValue (const std::string& key) const;

private:
    std::string data;
};

} // namespace TMB
