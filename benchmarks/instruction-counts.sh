#!/usr/bin/env bash
# Instructions per sample of the enhancer and of its floor, counted by
# valgrind's callgrind: stable where wall time is not (a busy machine).
#
#   benchmarks/instruction-counts.sh [build directory]
set -euo pipefail
build="${1:-build}"
executable="$build/benchmarks/quillet-benchmarks"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

count()
{
    local benchmark="$1" function="$2" block="$3"
    valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" --toggle-collect="$function" \
        "$executable" --benchmark_min_time=0.1 --benchmark_filter="^$benchmark\$" > /dev/null 2>&1
    python3 - "$out/callgrind.out" "$function" "$block" "$benchmark" <<'PYTHON'
import re, sys
path, function, block, benchmark = sys.argv[1], sys.argv[2].rstrip("*"), int(sys.argv[3]), sys.argv[4]
lines = open(path).read().split("\n")
names = {}
for line in lines:
    m = re.match(r"c?fn=\((\d+)\) (.+)", line)
    if m:
        names[m.group(1)] = m.group(2)
calls = cost = 0
for i, line in enumerate(lines):
    m = re.match(r"cfn=\((\d+)\)", line)
    if m and names.get(m.group(1), "").startswith(function) and lines[i + 1].startswith("calls="):
        calls += int(lines[i + 1].split("=")[1].split()[0])
        cost += int(lines[i + 2].split()[1])
print(f"{benchmark}: {cost / (calls * block):.0f} instructions per sample ({calls} blocks)")
PYTHON
}

handOverAndProcess="TMB::BaseProcessor::processBlock(juce::AudioBuffer<double>&, juce::MidiBuffer&)"
count "processBlock<double>/channels:2/block:512" "$handOverAndProcess" 512
count "automatedBlock" "$handOverAndProcess" 512

for channels in 1 2; do
    for sample in double float; do
        count "processBlock<$sample>/channels:$channels/block:512" "TMB::QuilletDsp::process(int, $sample const* const*, $sample* const*)" 512
    done
    count "floorLoop<double>/channels:$channels/block:512" "void TMB::StraightforwardEnhancer::process<double>*" 512
    count "processBlockInSilence/channels:$channels/block:512" "TMB::QuilletDsp::process(int, double const* const*, double* const*)" 512
done
