# Sanitizer and fuzzing builds. Each is a build tree of its own, configured
# with clang:
#
#   cmake -B build-asan -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DQUILLET_SANITIZER=address
#
#   address  AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer
#   thread   ThreadSanitizer
#   fuzzer   libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer;
#            adds the state fuzzer in tests/fuzz
#
# The flags go on every target, JUCE included: ThreadSanitizer must see every
# access, and the fuzzer wants coverage of JUCE's XML and value-tree code.
# Every report is fatal, so a test or a fuzz run fails on the first one.
set(QUILLET_SANITIZER "" CACHE STRING "Sanitizer build: empty, address, thread or fuzzer")
set_property(CACHE QUILLET_SANITIZER PROPERTY STRINGS "" address thread fuzzer)

if(QUILLET_SANITIZER STREQUAL "")
    return()
endif()

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUILLET_SANITIZER needs clang (-DCMAKE_CXX_COMPILER=clang++)")
endif()

# Signed overflow stays recoverable so that tests/fuzz/ubsan.supp can name
# the one report of JUCE itself; halt_on_error still stops on every other.
set(quillet_undefined_checks -fsanitize=undefined -fno-sanitize-recover=all -fsanitize-recover=signed-integer-overflow)

if(QUILLET_SANITIZER STREQUAL "address")
    set(quillet_sanitizer_flags -fsanitize=address ${quillet_undefined_checks})
elseif(QUILLET_SANITIZER STREQUAL "thread")
    set(quillet_sanitizer_flags -fsanitize=thread)
elseif(QUILLET_SANITIZER STREQUAL "fuzzer")
    # Only the fuzzer executable links libFuzzer's main; everything else is
    # just instrumented for coverage.
    set(quillet_sanitizer_flags -fsanitize=fuzzer-no-link,address ${quillet_undefined_checks})
else()
    message(FATAL_ERROR "QUILLET_SANITIZER must be empty, address, thread or fuzzer, not '${QUILLET_SANITIZER}'")
endif()

add_compile_options(${quillet_sanitizer_flags} -fno-omit-frame-pointer -g)
add_link_options(${quillet_sanitizer_flags})
