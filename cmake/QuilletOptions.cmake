# Compile settings shared by the plug-in, the tools and the tests.
#
# The enhancer's results must agree to the last bit of double precision across
# builds, so no target may contract a * b + c into a fused multiply-add or
# reorder floating-point arithmetic.
add_library(quillet_options INTERFACE)
target_compile_options(quillet_options INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-ffp-contract=off -fno-fast-math -Wall -Wextra>)

# The JUCE configuration every target that includes JUCE shares. Without the
# web browser and curl switched off JUCE would need GTK and libcurl.
add_library(quillet_juce_config INTERFACE)
target_compile_definitions(quillet_juce_config INTERFACE
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_MODAL_LOOPS_PERMITTED=0)
target_link_libraries(quillet_juce_config INTERFACE
    quillet_options
    juce::juce_recommended_config_flags
    juce::juce_recommended_warning_flags)
