# Makes juceaide's getNamedResourceOriginalFilename answer null for a null
# name, which it would otherwise pass to strcmp.
#
#   cmake -DCATALOGUE_FILE=<BinaryData1.cpp> -P PatchOriginalFilenameLookup.cmake

set(loop "    for (unsigned int i = 0; i < (sizeof (namedResourceList) / sizeof (namedResourceList[0])); ++i)\n        if (strcmp (namedResourceList[i], resourceNameUTF8) == 0)")
set(guard "    if (resourceNameUTF8 == nullptr)\n        return nullptr;\n\n")

file(READ ${CATALOGUE_FILE} source)
string(FIND "${source}" "${guard}${loop}" patched)

if(patched EQUAL -1)
    string(FIND "${source}" "${loop}" position)

    if(position EQUAL -1)
        message(FATAL_ERROR "${CATALOGUE_FILE}: juceaide's file-name lookup has an unexpected form")
    endif()

    string(REPLACE "${loop}" "${guard}${loop}" source "${source}")
    file(WRITE ${CATALOGUE_FILE} "${source}")
endif()
