#!/usr/bin/env python3
"""Prints the medians of a quillet-benchmarks JSON report and the ratios the goals are set in.

    quillet-benchmarks --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
                       --benchmark_format=json > figures.json
    python3 benchmarks/summarise.py figures.json
"""
import json
import sys


MEMORY_COUNTERS = ("pixel_bytes", "peak_resident_bytes")


def medians(report):
    """Median time per sample (ns) or per iteration (ns) of every benchmark, by name.

    CPU time, except for benchmarks timed by hand or by the clock on the wall
    (the editor's openings, whose decoding runs on several threads)."""
    result = {}
    for run in report["benchmarks"]:
        if run.get("aggregate_name") != "median":
            continue
        name = run["run_name"]
        if "per_sample" in run:
            result[name] = ("sample", run["per_sample"] * 1e9)
        else:
            scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[run["time_unit"]]
            wall = name.endswith(("/manual_time", "/real_time"))
            result[name] = ("iteration", run["real_time" if wall else "cpu_time"] * scale)
    return result


def memory(report):
    """Median memory counters (bytes) of every benchmark that has them, by name."""
    result = {}
    for run in report["benchmarks"]:
        if run.get("aggregate_name") == "median":
            for counter in MEMORY_COUNTERS:
                if counter in run:
                    result[(run["run_name"], counter)] = run[counter]
    return result


def base_name(name):
    return name.split("/")[0]


def main(path):
    with open(path) as f:
        report = json.load(f)
    figures = medians(report)

    print("| benchmark | median | real-time factor at 48 kHz |")
    print("|---|---|---|")
    for name, (unit, ns) in sorted(figures.items()):
        factor = f"{1e9 / (ns * 48000.0):.0f}" if unit == "sample" else ""
        print(f"| {name} | {ns:.2f} ns per {unit} | {factor} |")

    def verdict(value, goal):
        return "" if goal is None else (" (goal <= %g: %s)" % (goal, "met" if value <= goal else "missed"))

    def ratio(label, numerator, denominator, goal=None):
        if numerator in figures and denominator in figures:
            value = figures[numerator][1] / figures[denominator][1]
            print(f"| {label} | {value:.3f}{verdict(value, goal)} |")

    # The editor's benchmarks, by their names without the arguments.
    editor = {base_name(name): name for name in figures}

    def editor_ratio(label, numerator, denominator, goal=None):
        if numerator in editor and denominator in editor:
            ratio(label, editor[numerator], editor[denominator], goal)

    def editor_time(label, name, goal_ms):
        if name in editor:
            value = figures[editor[name]][1] / 1e6
            print(f"| {label} | {value:.2f} ms{verdict(value, goal_ms)} |")

    print()
    print("| ratio | value |")
    print("|---|---|")
    for channels in (1, 2):
        for block in (32, 64, 512, 4096):
            suffix = f"/channels:{channels}/block:{block}"
            goal = 1.15 if (channels, block) == (2, 512) else None
            ratio(f"enhancer / floor, double{suffix}", "processBlock<double>" + suffix, "floorLoop<double>" + suffix, goal)
    for channels in (1, 2):
        suffix = f"/channels:{channels}/block:512"
        ratio(f"enhancer / floor, float{suffix}", "processBlock<float>" + suffix, "floorLoop<float>" + suffix)
    for channels in (1, 2):
        suffix = f"/channels:{channels}/block:512"
        ratio(f"silence / signal, enhancer{suffix}", "processBlockInSilence" + suffix, "processBlock<double>" + suffix, 1.1)
        ratio(f"silence / signal, floor{suffix}", "floorLoopInSilence" + suffix, "floorLoop<double>" + suffix)
    for sample in ("double", "float"):
        for channels in (1, 2):
            suffix = f"<{sample}>/channels:{channels}/block:512"
            ratio(f"subnormal / normal input{suffix}", "processBlockOnSubnormals" + suffix, "processBlock" + suffix, 1.1)
    ratio("automated / unautomated block (stereo, 512, double)", "automatedBlock",
          "processBlock<double>/channels:2/block:512", 1.5)
    ratio("speed-up over the floor (stereo, 512, double)", "floorLoop<double>/channels:2/block:512",
          "processBlock<double>/channels:2/block:512")
    ratio("speed-up over the floor (mono, 512, double)", "floorLoop<double>/channels:1/block:512",
          "processBlock<double>/channels:1/block:512")
    editor_ratio("cold editor open / serial decode in this process", "editorColdOpen", "editorSerialDecode", 0.5)
    editor_ratio("cold editor open / serial decode in a fresh process", "editorColdOpen",
                 "editorSerialDecodeInFreshProcess", 0.5)
    editor_ratio("serial decode as preloaded / by JUCE", "editorSerialDecodeAsPreloaded", "editorSerialDecode")
    editor_time("warm editor open", "editorWarmOpen", 20)
    editor_time("warm editor open after 8 s closed", "editorWarmOpenAfterClosed", 20)
    editor_ratio("meter tick / full-window paint", "editorMeterTick", "editorFullPaint", 0.05)

    sizes = memory(report)
    if sizes:
        print()
        print("| benchmark | counter | MB |")
        print("|---|---|---|")
        for (name, counter), value in sorted(sizes.items()):
            print(f"| {name} | {counter} | {value / 1e6:.1f} |")


if __name__ == "__main__":
    main(sys.argv[1])
