# Debian's JUCE package records the word size it was built for and refuses
# every other one. Only juceaide is a compiled program, and it runs on the build
# machine; the modules are sources, so any target word size can use them.
set(PACKAGE_VERSION "7.0.5")

if(PACKAGE_FIND_VERSION VERSION_EQUAL PACKAGE_VERSION)
    set(PACKAGE_VERSION_EXACT TRUE)
endif()

if(NOT PACKAGE_FIND_VERSION OR PACKAGE_FIND_VERSION VERSION_EQUAL PACKAGE_VERSION)
    set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()
