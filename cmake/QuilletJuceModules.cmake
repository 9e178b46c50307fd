# Where the JUCE modules of a build come from: Debian's installed modules, or,
# for 32-bit MinGW, a view of them made in the build tree with one header
# patched.
#
# JUCE 7.0.5's juce_win32_ComSmartPtr.h replaces __uuidof with its own
# UUIDGetter templates when it sees MinGW on 32-bit x86, and those no longer
# compile with Debian's MinGW-w64, which supports __uuidof on both word sizes.
# The view drops that special case, so 32-bit MinGW takes the same path as
# 64-bit MinGW. Every other file of the view links to the installed one.
set(quillet_installed_juce_modules /usr/share/juce/modules)

function(quillet_prepare_juce_modules out_var)
    if(NOT (MINGW AND CMAKE_SIZEOF_VOID_P EQUAL 4))
        set(${out_var} ${quillet_installed_juce_modules} PARENT_SCOPE)
        return()
    endif()

    set(view ${CMAKE_BINARY_DIR}/juce-modules)
    set(header juce_core/native/juce_win32_ComSmartPtr.h)
    file(REMOVE_RECURSE ${view})
    file(MAKE_DIRECTORY ${view})

    file(GLOB modules RELATIVE ${quillet_installed_juce_modules} ${quillet_installed_juce_modules}/*)
    foreach(module IN LISTS modules)
        if(NOT module STREQUAL "juce_core")
            file(CREATE_LINK ${quillet_installed_juce_modules}/${module} ${view}/${module} SYMBOLIC)
        endif()
    endforeach()

    quillet_link_folder_entries(juce_core native)
    quillet_link_folder_entries(juce_core/native juce_win32_ComSmartPtr.h)

    file(READ ${quillet_installed_juce_modules}/${header} text)
    set(special_case "#if (JUCE_MINGW && JUCE_32BIT) || (! defined (_MSC_VER) && ! defined (__uuidof))")
    string(FIND "${text}" "${special_case}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "${header} is not the JUCE 7.0.5 header this build patches")
    endif()
    string(REPLACE "${special_case}" "#if ! defined (_MSC_VER) && ! defined (__uuidof)" text "${text}")
    file(WRITE ${view}/${header} "${text}")

    set(${out_var} ${view} PARENT_SCOPE)
endfunction()

# Links every entry of one installed module folder into the view, except the
# one that the view makes itself.
function(quillet_link_folder_entries folder except)
    file(MAKE_DIRECTORY ${view}/${folder})
    file(GLOB entries RELATIVE ${quillet_installed_juce_modules}/${folder}
        ${quillet_installed_juce_modules}/${folder}/*)
    foreach(entry IN LISTS entries)
        if(NOT entry STREQUAL except)
            file(CREATE_LINK ${quillet_installed_juce_modules}/${folder}/${entry}
                ${view}/${folder}/${entry} SYMBOLIC)
        endif()
    endforeach()
endfunction()
