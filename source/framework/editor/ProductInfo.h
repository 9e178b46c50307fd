#pragma once

namespace TMB
{

/** The product's name, version, build number and web address, as the editor shows and opens them. */
struct ProductInfo
{
    static constexpr const char* name = JucePlugin_Name;
    static constexpr const char* version = JucePlugin_VersionString;
    static constexpr const char* buildNumber = QUILLET_BUILD_NUMBER;

    /** The maker's home page, which the banner opens; empty for none. */
    static constexpr const char* homePageUrl = QUILLET_HOME_PAGE_URL;
};

} // namespace TMB
