# The image libraries that Debian's JUCE uses instead of its bundled copies,
# for Windows. Debian has no MinGW builds of them, so they are built here, once
# per build tree at configure time, as static libraries from Debian's own
# source packages (scripts/setup.d/50-cross.sh fetches them). zlib comes from
# Debian's libz-mingw-w64-dev.
#
# Makes the target `quillet_windows_image_libraries`.
set(QUILLET_DEPENDENCY_SOURCES ${PROJECT_SOURCE_DIR}/build-deps/debian-sources CACHE PATH
    "Folder holding the unpacked Debian sources of libpng1.6 and libjpeg-turbo")

set(quillet_dependency_root ${CMAKE_BINARY_DIR}/dependencies)
set(quillet_dependency_prefix ${quillet_dependency_root}/install)
set(quillet_mingw_root /usr/${QUILLET_MINGW_TRIPLE})
get_filename_component(quillet_toolchain_file ${CMAKE_TOOLCHAIN_FILE} ABSOLUTE BASE_DIR ${CMAKE_BINARY_DIR})

function(quillet_find_dependency_source out_var package)
    file(GLOB candidates LIST_DIRECTORIES true ${QUILLET_DEPENDENCY_SOURCES}/${package}-[0-9]*)
    list(FILTER candidates EXCLUDE REGEX "\\.(tar\\..*|dsc)$")
    if(NOT candidates)
        message(FATAL_ERROR "No source of ${package} in ${QUILLET_DEPENDENCY_SOURCES}; "
            "scripts/setup.sh fetches it (apt-get source ${package})")
    endif()
    list(GET candidates 0 source)
    set(${out_var} ${source} PARENT_SCOPE)
endfunction()

function(quillet_run_step log)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_FILE ${log} ERROR_FILE ${log})
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Building a dependency failed; see ${log}")
    endif()
endfunction()

# Configures, builds and installs one CMake project with this build's toolchain.
function(quillet_build_dependency name package)
    set(stamp ${quillet_dependency_root}/${name}.installed)
    if(EXISTS ${stamp})
        return()
    endif()

    quillet_find_dependency_source(source ${package})
    set(build ${quillet_dependency_root}/${name})
    message(STATUS "Building ${name} from ${source}")
    file(MAKE_DIRECTORY ${quillet_dependency_root})

    quillet_run_step(${build}-configure.log
        ${CMAKE_COMMAND} -S ${source} -B ${build} -G Ninja
            -DCMAKE_TOOLCHAIN_FILE=${quillet_toolchain_file}
            -DCMAKE_BUILD_TYPE=Release
            -DCMAKE_INSTALL_PREFIX=${quillet_dependency_prefix}
            -DCMAKE_POSITION_INDEPENDENT_CODE=ON
            ${ARGN})
    quillet_run_step(${build}-build.log
        ${CMAKE_COMMAND} --build ${build} --target install --parallel)
    file(TOUCH ${stamp})
endfunction()

quillet_build_dependency(libpng libpng1.6
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
    -DZLIB_INCLUDE_DIR=${quillet_mingw_root}/include
    -DZLIB_LIBRARY=${quillet_mingw_root}/lib/libz.a)

quillet_build_dependency(libjpeg libjpeg-turbo
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF)

# JUCE's JPEG loader defines JPEG_INTERNALS, so jpeglib.h pulls in jpegint.h,
# which libjpeg-turbo does not install.
quillet_find_dependency_source(quillet_jpeg_source libjpeg-turbo)
file(COPY ${quillet_jpeg_source}/jpegint.h DESTINATION ${quillet_dependency_prefix}/include)

# JUCE includes windows.h first, whose rpcndr.h declares a global `boolean`;
# the installed jconfig.h then skips its own typedef, but JUCE's loader needs
# `boolean` inside the namespace it wraps jpeglib.h in. Both are unsigned
# char, so the typedef can always stand.
set(quillet_jconfig ${quillet_dependency_prefix}/include/jconfig.h)
file(READ ${quillet_jconfig} quillet_jconfig_text)
string(REGEX REPLACE
    "#ifndef __RPCNDR_H__[^\n]*\ntypedef unsigned char boolean;\n#endif"
    "typedef unsigned char boolean;"
    quillet_jconfig_text "${quillet_jconfig_text}")
file(WRITE ${quillet_jconfig} "${quillet_jconfig_text}")

add_library(quillet_windows_image_libraries INTERFACE)
target_include_directories(quillet_windows_image_libraries INTERFACE
    ${quillet_dependency_prefix}/include)
target_link_libraries(quillet_windows_image_libraries INTERFACE
    ${quillet_dependency_prefix}/lib/libpng16.a
    ${quillet_dependency_prefix}/lib/libjpeg.a
    ${quillet_mingw_root}/lib/libz.a)
