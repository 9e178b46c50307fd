#!/usr/bin/env bash
# The other three builds of the module and their tests, after setup.sh has
# built the Linux x86-64 one into ./build:
#
#   1. build the windows-x64, windows-x86 and linux-x86 presets;
#   2. run quillet-vst3-smoke on every module, each on its own Xvfb display
#      with the editor open: the Linux x86-64 run writes the reference output
#      and picture, the others (the Windows ones under wine) must match it;
#      every run leaves editor.png beside its log;
#   3. run the whole ctest suite of the 32-bit Linux build;
#   4. lay the four bundles out under out/release/Quillet-<version>/.
#
# Prints the wall time of each step.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${QUILLET_BUILD_DIR:-$root/build}"
jobs="$(nproc)"

cross_presets=(windows-x64 windows-x86 linux-x86)
smoke_reference_dir="$root/build-vst3-smoke-linux-x64"
smoke_reference="$smoke_reference_dir/reference.bin"

version="$(sed -n 's/^project(Quillet VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
if [[ -z "$version" ]]; then
    echo "50-cross: no project version found in CMakeLists.txt" >&2
    exit 1
fi
release="$root/out/release/Quillet-$version"

bundle_of()     { echo "$1/source/Quillet_artefacts/Release/VST3/Quillet.vst3"; }
tree_of()       { [[ "$1" == linux-x64 ]] && echo "$build" || echo "$root/build-$1"; }
architecture_of()
{
    case "$1" in
        linux-x64) echo x86_64-linux ;;
        linux-x86) echo i386-linux ;;
        windows-x64) echo x86_64-win ;;
        windows-x86) echo x86-win ;;
    esac
}

step_started=$SECONDS
step()
{
    echo "-- $1"
    step_started=$SECONDS
}
step_done()
{
    echo "-- $1: $((SECONDS - step_started)) s"
}

cd "$root"

# The three builds run side by side, each with half the cores: a JUCE build
# ends in a long tail of a few large translation units and a slow static
# link, which the other builds fill. Half keeps the compilers' memory well
# inside the machine's.
build_jobs=$(((jobs + 1) / 2))

build_preset()
{
    local preset="$1" started=$SECONDS
    cmake --preset "$preset" && cmake --build --preset "$preset" --parallel "$build_jobs"
    echo "-- build $preset: $((SECONDS - started)) s"
}

step "build ${cross_presets[*]}"
pids=()
for preset in "${cross_presets[@]}"; do
    mkdir -p "$root/build-$preset"
    build_preset "$preset" > "$root/build-$preset/build.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!cross_presets[@]}"; do
    log="$root/build-${cross_presets[$i]}/build.log"
    if wait "${pids[$i]}"; then
        tail -n 1 "$log"
    else
        failed=1
        echo "== build of ${cross_presets[$i]} failed; the end of $log:"
        tail -n 40 "$log"
    fi
done
step_done "build ${cross_presets[*]}"

if ((failed)); then
    exit 1
fi

# The smoke host is built with each module's own toolchain, in that module's
# tree; the Linux x86-64 one sits beside ./build, which others also use.
smoke_project()
{
    local target="$1" smoke_dir="$2" writes="$3"
    local toolchain=()
    [[ "$target" != linux-x64 ]] && toolchain=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$target.cmake")

    cmake -S "$root/tools/vst3-smoke" -B "$smoke_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "${toolchain[@]}" \
        -DQUILLET_SMOKE_BUNDLE="$(bundle_of "$(tree_of "$target")")" \
        -DQUILLET_SMOKE_REFERENCE="$smoke_reference" \
        -DQUILLET_SMOKE_WRITES_REFERENCE="$writes" > /dev/null
    cmake --build "$smoke_dir" --parallel "$jobs" > /dev/null
}

step "smoke runs"
smoke_project linux-x64 "$smoke_reference_dir" ON
ctest --test-dir "$smoke_reference_dir" --output-on-failure
echo "   picture of the editor: $smoke_reference_dir/editor.png"

for preset in "${cross_presets[@]}"; do
    smoke_project "$preset" "$root/build-$preset/vst3-smoke" OFF
done

# The three runs are independent (the wine ones have their own prefixes and
# X displays), so they go side by side; making a wine prefix takes most of
# the time.
pids=()
for preset in "${cross_presets[@]}"; do
    ctest --test-dir "$root/build-$preset/vst3-smoke" --output-on-failure --verbose \
        > "$root/build-$preset/vst3-smoke/smoke.log" 2>&1 &
    pids+=($!)
done

for i in "${!cross_presets[@]}"; do
    if ! wait "${pids[$i]}"; then
        failed=1
    fi
    echo "== smoke run of ${cross_presets[$i]}"
    grep -E '^[0-9]+: (ok  |FAIL|     )|passed, [0-9]+ failed' "$root/build-${cross_presets[$i]}/vst3-smoke/smoke.log" \
        | sed 's/^[0-9]*: //' || true
    echo "   picture of the editor: $root/build-${cross_presets[$i]}/vst3-smoke/editor.png"
done
step_done "smoke runs"

if ((failed)); then
    echo "a smoke run failed; its log is build-<preset>/vst3-smoke/smoke.log" >&2
    exit 1
fi

step "32-bit Linux test suite"
ctest --test-dir "$root/build-linux-x86" --output-on-failure --parallel "$jobs"
step_done "32-bit Linux test suite"

step "release layout"
rm -rf "$release"
for target in linux-x64 "${cross_presets[@]}"; do
    architecture="$(architecture_of "$target")"
    mkdir -p "$release/$target/Quillet.vst3/Contents"
    cp -a "$(bundle_of "$(tree_of "$target")")/Contents/$architecture" "$release/$target/Quillet.vst3/Contents/"
done
find "$release" -type f -printf '%10s  %P\n' | sort -k2
step_done "release layout"
