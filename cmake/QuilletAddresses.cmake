# The maker's web addresses that the editor opens, as build settings.
#
# JUCE hands an address to the desktop's opener through a shell on Linux, so
# an address may hold only characters that no shell treats specially; the
# configure step refuses anything else. An empty address opens nothing.

# quillet_web_address(<variable> <default> <description>)
function(quillet_web_address variable default description)
    set(${variable} "${default}" CACHE STRING "${description}")

    if(NOT "${${variable}}" MATCHES "^[A-Za-z0-9:/._~%-]*$")
        message(FATAL_ERROR
            "${variable} is \"${${variable}}\": a web address may hold only letters, digits and : / . _ ~ % -")
    endif()
endfunction()

quillet_web_address(QUILLET_HOME_PAGE_URL "https://tamberlo.example/"
    "The maker's home page, opened by the editor's banner")
quillet_web_address(QUILLET_ACCOUNT_PAGE_URL "https://tamberlo.example/account/"
    "The maker's account page, opened by the menu's \"Check for Updates...\"")
quillet_web_address(QUILLET_MANUAL_FOLDER_URL "https://tamberlo.example/manuals/"
    "The maker's folder of manuals, ending in a slash, where \"Open Manual...\" finds the manual that is not installed")
