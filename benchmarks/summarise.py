#!/usr/bin/env python3
"""Prints the medians of a quillet-benchmarks JSON report and the ratios the goals are set in.

    quillet-benchmarks --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
                       --benchmark_format=json > figures.json
    python3 benchmarks/summarise.py figures.json
"""
import json
import sys


def medians(report):
    """Median CPU time per sample (ns) or per iteration (ns) of every benchmark, by name."""
    result = {}
    for run in report["benchmarks"]:
        if run.get("aggregate_name") != "median":
            continue
        name = run["run_name"]
        if "per_sample" in run:
            result[name] = ("sample", run["per_sample"] * 1e9)
        else:
            scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[run["time_unit"]]
            result[name] = ("iteration", run["cpu_time"] * scale)
    return result


def main(path):
    with open(path) as f:
        figures = medians(json.load(f))

    print("| benchmark | median | real-time factor at 48 kHz |")
    print("|---|---|---|")
    for name, (unit, ns) in sorted(figures.items()):
        factor = f"{1e9 / (ns * 48000.0):.0f}" if unit == "sample" else ""
        print(f"| {name} | {ns:.2f} ns per {unit} | {factor} |")

    def ratio(label, numerator, denominator, goal=None):
        if numerator in figures and denominator in figures:
            value = figures[numerator][1] / figures[denominator][1]
            verdict = "" if goal is None else (" (goal <= %.2f: %s)" % (goal, "met" if value <= goal else "missed"))
            print(f"| {label} | {value:.3f}{verdict} |")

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


if __name__ == "__main__":
    main(sys.argv[1])
