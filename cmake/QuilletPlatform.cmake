# What the Windows and 32-bit builds of the plug-in need beyond the Linux
# x86-64 build; the toolchain files in cmake/toolchains select them.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Windows")
    return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/QuilletWindowsDependencies.cmake)

# Debian has no MinGW builds of FLAC or Vorbis; the plug-in reads no audio
# files, so JUCE's readers for them are left out.
target_compile_definitions(quillet_juce_config INTERFACE
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0)

target_link_libraries(Quillet PUBLIC quillet_windows_image_libraries)

# The module's version resource (company, description, product name and the
# versions). JUCE 7.0.5 writes one only for apps; juceaide makes the same one
# here from the plug-in's own information file.
get_target_property(quillet_generated_dir Quillet JUCE_GENERATED_SOURCES_DIRECTORY)
set(quillet_version_resource ${quillet_generated_dir}/resources.rc)
add_custom_command(OUTPUT ${quillet_version_resource}
    COMMAND juce::juceaide rcfile $<TARGET_PROPERTY:Quillet,JUCE_INFO_FILE> ${quillet_version_resource}
    VERBATIM)
target_sources(Quillet_VST3 PRIVATE ${quillet_version_resource})

# Static runtime libraries, so the module imports nothing but Windows' own
# DLLs; a release module carries no symbol table. 32-bit MinGW decorates stdcall exports (GetPluginFactory@0), which
# hosts do not look up; --kill-at exports the plain names.
target_link_options(Quillet_VST3 PRIVATE
    -static
    -static-libgcc
    -static-libstdc++
    $<$<CONFIG:Release>:-s>
    $<$<EQUAL:${CMAKE_SIZEOF_VOID_P},4>:-Wl,--kill-at>)
