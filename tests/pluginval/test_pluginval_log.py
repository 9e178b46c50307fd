#!/usr/bin/env python3
"""Tests of pluginval_log.py on small logs in pluginval's own form."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pluginval_log  # noqa: E402

PARAMETER_INFO = """\
Parameter info: index - 0, paramName - Power, defaultValue - 1, label - , numSteps - 2, isDiscrete - 1, isBoolean - 0, isOrientationInverted - 0, isAutomatable - 1, isMetaParameter - 0, category - 0, all value strings - 
Parameter info: index - 1, paramName - Tune, defaultValue - 0, label - , numSteps - 2147483647, isDiscrete - 0, isBoolean - 0, isOrientationInverted - 0, isAutomatable - 1, isMetaParameter - 0, category - 0, all value strings - 
Parameter info: index - 2, paramName - Filter, defaultValue - 1, label - , numSteps - 4, isDiscrete - 1, isBoolean - 0, isOrientationInverted - 0, isAutomatable - 1, isMetaParameter - 0, category - 0, all value strings - 
"""

PASSED_SECTION = """\
Starting tests in: pluginval / Plugin state restoration...
Completed tests in pluginval / Plugin state restoration
-----------------------------------------------------------------
"""


def failed_section(*messages):
    lines = ["Starting tests in: pluginval / Plugin state restoration..."]
    lines += [f"!!! Test {i + 1} failed: {m}" for i, m in enumerate(messages)]
    count = len(messages)
    lines.append(f"FAILED!!  {count} test{'s' if count != 1 else ''} failed, out of a total of 11")
    lines.append("-" * 65)
    return "\n".join(lines) + "\n"


def not_restored(name, expected, actual):
    return (f"{name} not restored on setStateInformation -- "
            f"Expected value  within 0.1 of: {expected}, Actual value: {actual}")


def log(*sections, verdict=None):
    body = "Started validating: Quillet.vst3\nRandom seed: 0x1\n" + PARAMETER_INFO + "".join(sections)
    failed = any("!!!" in s for s in sections)
    return body + (verdict if verdict is not None else ("FAILURE\n*** FAILED\n" if failed else "SUCCESS\n"))


class LogCheck(unittest.TestCase):
    def problems(self, text, exit_code, runs=1):
        return pluginval_log.check(text, exit_code, runs)[0]

    def test_a_clean_run_passes(self):
        self.assertEqual(self.problems(log(PASSED_SECTION), 0), [])

    def test_the_program_parameter_and_quantised_steps_are_accepted(self):
        cases = [
            not_restored("Program", "0.333333", "0.666667"),
            not_restored("Power", "0.538756", "1"),
            not_restored("Power", "0.476529", "0"),
            not_restored("Power", "0.5", "1"),
            not_restored("Filter", "0.2", "0.333333"),
        ]
        for message in cases:
            with self.subTest(message):
                text = log(failed_section(message))
                problems, accepted = pluginval_log.check(text, 1, 1)
                self.assertEqual(problems, [])
                self.assertEqual(accepted, 1)

    def test_a_parameter_that_came_back_as_another_step_fails(self):
        cases = [
            not_restored("Power", "0.476529", "1"),
            not_restored("Power", "0.0113126", "1"),
            not_restored("Filter", "0.2", "1"),
            not_restored("Tune", "0.5", "0.5001"),
            not_restored("Unknown", "0", "0"),
            "Processing produced NaN",
        ]
        for message in cases:
            with self.subTest(message):
                text = log(failed_section(not_restored("Program", "0", "1"), message))
                problems = self.problems(text, 1)
                self.assertEqual(len(problems), 1)
                self.assertIn(message, problems[0])

    def test_steps_are_known_only_from_a_verbose_log(self):
        text = log(failed_section(not_restored("Power", "0.538756", "1"))).replace(PARAMETER_INFO, "")
        self.assertEqual(len(self.problems(text, 1)), 1)

    def test_an_incomplete_or_inconsistent_run_fails(self):
        crashed = log(PASSED_SECTION, "Starting tests in: pluginval / Automation...\n",
                      verdict="*** FAILED: VALIDATION CRASHED\n")
        miscounted = log(failed_section(not_restored("Program", "0", "1")).replace("FAILED!!  1 test", "FAILED!!  2 tests"))
        cases = {
            "a crash": (crashed, 1, 1),
            "a time-out": (log(PASSED_SECTION, verdict="*** FAILED: Timeout after 30 secs\n"), 1, 1),
            "success claimed with a non-zero exit": (log(PASSED_SECTION), 1, 1),
            "failures with exit code 0": (log(failed_section(not_restored("Program", "0", "1"))), 0, 1),
            "a count without its failure lines": (miscounted, 1, 1),
            "fewer restoration runs than asked": (log(PASSED_SECTION), 0, 10),
            "an empty log": ("", 0, 1),
            "an unknown warning": (log(PASSED_SECTION.replace("Completed", "!!! WARNING: odd\nCompleted")), 0, 1),
        }
        for name, (text, exit_code, runs) in cases.items():
            with self.subTest(name):
                self.assertNotEqual(self.problems(text, exit_code, runs), [])

    def test_only_restoration_mismatches_are_told_apart(self):
        mismatch = log(failed_section(not_restored("Tune", "0.25", "0.75")))
        mixed = log(failed_section(not_restored("Tune", "0.25", "0.75"), "Something else broke"))
        self.assertTrue(pluginval_log.only_mismatches(self.problems(mismatch, 1)))
        self.assertFalse(pluginval_log.only_mismatches(self.problems(mixed, 1)))
        self.assertFalse(pluginval_log.only_mismatches(self.problems(mismatch, 0)))
        self.assertFalse(pluginval_log.only_mismatches([]))

    def test_repeated_runs_are_counted(self):
        text = log(PASSED_SECTION * 10)
        self.assertEqual(self.problems(text, 0, 10), [])


if __name__ == "__main__":
    unittest.main()
