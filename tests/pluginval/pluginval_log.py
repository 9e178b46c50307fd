#!/usr/bin/env python3
"""Reads the log of a pluginval run and decides whether the plug-in passed.

pluginval's state-restoration test remembers each parameter's value as the
host holds it, moves it, restores the saved state and compares. Two of its
failures are not the plug-in's:

  * the wrapper's program parameter ("Program"): the plug-in's state does not
    carry the program, so a program chosen after the state was saved stays
    chosen;
  * a stepped parameter whose remembered value is a raw value the tool set
    itself (0.54 for a two-step parameter) and that reads back as the step the
    plug-in holds (1): the same setting, quantised.

Every other failure fails the run, and so does a log that does not show a
complete run: a crash, a time-out, a test section that never ends, a count of
failures that does not match the failure lines, fewer state-restoration runs
than expected, or an exit code that disagrees with the log.

Parameter step counts come from the log itself (pluginval --verbose).

The exit status is 0 for a pass, 1 for a failure, and 3 for a failure made
only of values that state restoration did not give back, which is what the
races of JUCE's VST3 hosting (which pluginval uses) with the plug-in's wrapper
produce now and then; a caller may run the same tests again once then.

    pluginval_log.py LOG EXIT_CODE RESTORATION_RUNS
"""

import math
import re
import sys

RESTORATION_TEST = "pluginval / Plugin state restoration"
PROGRAM_PARAMETER = "Program"

STARTING = re.compile(r"^Starting tests in: (?P<test>.+)\.\.\.$")
COMPLETED = re.compile(r"^Completed tests in (?P<test>.+)$")
SECTION_FAILED = re.compile(r"^FAILED!!\s+(?P<count>\d+) tests? failed, out of a total of \d+$")
FAILURE = re.compile(r"^!!! Test \d+ failed: (?P<message>.*)$")
NOT_RESTORED = re.compile(r"^(?P<name>.+) not restored on setStateInformation -- "
                          r"Expected value\s+within 0\.1 of: (?P<expected>\S+), Actual value: (?P<actual>\S+)$")
PARAMETER_INFO = re.compile(r"^Parameter info: index - \d+, paramName - (?P<name>.*?), .*"
                            r"numSteps - (?P<steps>\d+), isDiscrete - (?P<discrete>[01]),")

STEP_TOLERANCE = 1.0e-5


class Problem(str):
    """One reason a run fails; `is_mismatch` when it is a restored value that differed."""

    def __new__(cls, text, is_mismatch=False):
        problem = super().__new__(cls, text)
        problem.is_mismatch = is_mismatch
        return problem


def only_mismatches(problems):
    """Whether the run failed on nothing but restored values that differed."""
    return bool(problems) and all(getattr(problem, "is_mismatch", False) for problem in problems)


def read_steps(lines):
    """Step counts of the discrete parameters, by name."""
    steps = {}

    for line in lines:
        match = PARAMETER_INFO.match(line)

        if match and match["discrete"] == "1":
            steps[match["name"]] = int(match["steps"])

    return steps


def held_step(value, steps):
    """The normalised value of the step that a stepped parameter holds for `value`."""
    last = steps - 1
    return math.floor(value * last + 0.5) / last


def is_accepted(message, steps):
    match = NOT_RESTORED.match(message)

    if not match:
        return False

    name = match["name"]

    if name == PROGRAM_PARAMETER:
        return True

    if steps.get(name, 0) < 2:
        return False

    try:
        expected, actual = float(match["expected"]), float(match["actual"])
    except ValueError:
        return False

    return abs(held_step(expected, steps[name]) - actual) <= STEP_TOLERANCE


RESTORATION_MISMATCH_EXIT = 3


def check(text, exit_code, restoration_runs):
    """Returns (problems, number of failures accepted)."""
    lines = [line.rstrip("\r") for line in text.splitlines()]
    steps = read_steps(lines)
    problems = []
    accepted = 0
    failures = 0
    restorations = 0
    section = None
    section_failures = 0

    def close_section(line_number):
        nonlocal section
        if section is not None:
            problems.append(f"line {line_number}: '{section}' never finished")
        section = None

    for number, line in enumerate(lines, start=1):
        if match := STARTING.match(line):
            close_section(number)
            section, section_failures = match["test"], 0
            restorations += section == RESTORATION_TEST
        elif match := COMPLETED.match(line):
            if section != match["test"] or section_failures:
                problems.append(f"line {number}: unexpected end of '{match['test']}'")
            section = None
        elif match := SECTION_FAILED.match(line):
            if section is None or int(match["count"]) != section_failures:
                problems.append(f"line {number}: {match['count']} failures reported, "
                                f"{section_failures} failure lines seen")
            section = None
        elif match := FAILURE.match(line):
            failures += 1
            section_failures += 1

            if section is not None and is_accepted(match["message"], steps):
                accepted += 1
            else:
                problems.append(Problem(f"line {number}: {line}", bool(NOT_RESTORED.match(match["message"]))))
        elif line.startswith("!!!") or line.startswith("*** FAILED:") or line.startswith("*** FAILED WITH"):
            problems.append(f"line {number}: {line}")

    close_section(len(lines))

    verdict = [line for line in lines if line.strip()][-1:] or [""]
    expected_verdict = "SUCCESS" if failures == 0 else "*** FAILED"

    if verdict[0] != expected_verdict:
        problems.append(f"the log ends with '{verdict[0]}', not '{expected_verdict}'")

    if exit_code != (0 if failures == 0 else 1):
        problems.append(f"pluginval exited with {exit_code} after {failures} failures")

    if restorations < restoration_runs:
        problems.append(f"the state-restoration test ran {restorations} times, not {restoration_runs}")

    return problems, accepted


def main(argv):
    if len(argv) != 4:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2

    with open(argv[1], encoding="utf-8", errors="replace") as log:
        problems, accepted = check(log.read(), int(argv[2]), int(argv[3]))

    for problem in problems:
        print(f"pluginval: {problem}", file=sys.stderr)

    if problems:
        return RESTORATION_MISMATCH_EXIT if only_mismatches(problems) else 1

    print(f"pluginval: passed ({accepted} known failures of the tool accepted)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
