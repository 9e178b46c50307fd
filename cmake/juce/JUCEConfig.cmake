# Debian's JUCE 7.0.5 for cross and 32-bit builds, which its own package
# configuration refuses (see JUCEConfigVersion.cmake beside this file).
#
# It loads Debian's JUCE helpers as they are and adds the modules from
# QUILLET_JUCE_MODULES_DIR, which QuilletJuceModules.cmake points at a patched
# view of the installed modules where a target needs one. juceaide stays the
# build machine's x86-64 program: it runs during the build, never in the module.
set(quillet_debian_juce_dir /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5)

include(${quillet_debian_juce_dir}/LV2_HELPER.cmake)

if(NOT TARGET juce::juceaide)
    add_executable(juce::juceaide IMPORTED)
    set_target_properties(juce::juceaide PROPERTIES
        IMPORTED_LOCATION /usr/lib/x86_64-linux-gnu/juce/juceaide)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../QuilletJuceModules.cmake)
quillet_prepare_juce_modules(QUILLET_JUCE_MODULES_DIR)

set(JUCE_MODULES_DIR ${QUILLET_JUCE_MODULES_DIR} CACHE INTERNAL "The path to JUCE modules")

include(${quillet_debian_juce_dir}/JUCEModuleSupport.cmake)
include(${quillet_debian_juce_dir}/JUCEUtils.cmake)

foreach(module IN ITEMS
        juce_analytics juce_audio_basics juce_audio_devices juce_audio_formats
        juce_audio_plugin_client juce_audio_processors juce_audio_utils juce_box2d
        juce_core juce_cryptography juce_data_structures juce_dsp juce_events
        juce_graphics juce_gui_basics juce_gui_extra juce_opengl juce_osc
        juce_product_unlocking juce_video)
    if(NOT TARGET juce::${module})
        juce_add_module(${QUILLET_JUCE_MODULES_DIR}/${module} ALIAS_NAMESPACE juce)
    endif()
endforeach()

set(JUCE_FOUND TRUE)
