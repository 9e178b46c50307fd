# Helpers for the executables that run the plug-in's own code in process:
# the unit tests, the stress and state tests and the benchmarks.

# Compiles `target` against the plug-in's code exactly as the plug-in itself
# is compiled (include paths and JUCE's configuration), with the tests'
# shared support headers, and links it with the plug-in's static library.
function(quillet_use_plugin_code target)
    target_include_directories(${target} PRIVATE
        ${PROJECT_SOURCE_DIR}/tests/support
        $<TARGET_PROPERTY:Quillet,INCLUDE_DIRECTORIES>)

    target_compile_definitions(${target} PRIVATE
        $<TARGET_PROPERTY:Quillet,COMPILE_DEFINITIONS>)

    target_link_libraries(${target} PRIVATE
        Quillet
        quillet_options)
endfunction()

# quillet_add_unit_test(<name> <source>...): a GoogleTest executable with the
# tests' main, on the plug-in's code, whose tests ctest runs one by one.
function(quillet_add_unit_test name)
    add_executable(${name}
        ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp
        ${ARGN})

    quillet_use_plugin_code(${name})
    target_link_libraries(${name} PRIVATE GTest::gtest)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
