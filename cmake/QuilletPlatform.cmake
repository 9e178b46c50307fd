# What the Windows and 32-bit builds of the plug-in need beyond the Linux
# x86-64 build; the toolchain files in cmake/toolchains select them.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    # JUCE 7.0.5's VST3 hosting, which quillet-host and the host tests use,
    # looks for Contents/<kernel machine name>-linux, and a 32-bit process on
    # a 64-bit kernel is told x86_64. The module itself stays in i386-linux,
    # where VST3 hosts look for it; this link in the build tree only lets our
    # own 32-bit tests find it. Releases copy Contents/i386-linux alone.
    add_custom_command(TARGET Quillet_VST3 POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E create_symlink i386-linux
            $<TARGET_FILE_DIR:Quillet_VST3>/../x86_64-linux
        VERBATIM)
endif()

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
