#!/usr/bin/env python3
"""Counts one build's test cases the same way on every build.

A ctest test either runs GoogleTest cases and names the report it writes (through
--gtest_output=xml:FILE on its command line or GTEST_OUTPUT in its environment), or is a
script. A test with a report counts each case in it: one per test on Linux, where every
case is a test of its own, and every case of the binary under Wine, where one test runs a
whole binary. A script counts as one case, by ctest's verdict. A test that ctest failed
while its report shows no failure (a crash after the last case, a leak found at exit)
failed: a lone case counts as failed, a whole binary adds a failure of its own. A test
that should have written a report and did not (a crash, a timeout), or wrote one that
holds no case, counts as one failure. A build whose tests count no case at all (none
registered, or none run) fails: the script then exits with status 1.

Usage: count-tests.py BUILD TESTS_JSON JUNIT_XML
  BUILD       the build's name, printed with every case it names
  TESTS_JSON  `ctest --show-only=json-v1` of the build: each test's command and environment
  JUNIT_XML   `ctest --output-junit` of the run: each test's verdict

Prints one line per skipped or failed case ("skipped BUILD: CASE: REASON",
"failed BUILD: CASE"), then "PASSED FAILED SKIPPED".
"""

import json
import os
import sys
import xml.etree.ElementTree as ElementTree


def report_path(test):
    """The GoogleTest report a ctest test writes, or None for a script."""
    option = "--gtest_output=xml:"
    for argument in test.get("command", []):
        if argument.startswith(option):
            return argument[len(option):]
    for prop in test.get("properties", []):
        if prop["name"] == "ENVIRONMENT":
            for item in prop["value"]:
                if item.startswith("GTEST_OUTPUT=xml:"):
                    return item[len("GTEST_OUTPUT=xml:"):]
    return None


def ctest_verdicts(junit_file):
    """ctest's verdict on each test: passed, failed or skipped, with its reason."""
    verdicts = {}
    for case in ElementTree.parse(junit_file).getroot().iter("testcase"):
        status = case.get("status")
        skipped = case.find("skipped")
        reason = skipped.get("message", "") if skipped is not None else ""
        if status == "run":
            verdicts[case.get("name")] = ("passed", "")
        elif status == "disabled":
            verdicts[case.get("name")] = ("skipped", "disabled")
        elif status == "notrun" and reason.startswith("SKIP_"):
            verdicts[case.get("name")] = ("skipped", reason)
        else:
            # Failed, timed out, or not started at all ("Unable to find executable").
            verdicts[case.get("name")] = ("failed", reason)
    return verdicts


def report_cases(report_file):
    """Each case of a GoogleTest report: (suite.case, verdict, reason)."""
    cases = []
    for case in ElementTree.parse(report_file).getroot().iter("testcase"):
        name = f"{case.get('classname')}.{case.get('name')}"
        skipped = case.find("skipped")
        if case.find("failure") is not None:
            cases.append((name, "failed", ""))
        elif case.get("result") == "skipped" or case.get("status") == "notrun":
            message = skipped.get("message", "") if skipped is not None else ""
            # GoogleTest puts the file and line before the test's own reason.
            reason = message.strip().splitlines()[-1] if message.strip() else "not run"
            cases.append((name, "skipped", reason))
        else:
            cases.append((name, "passed", ""))
    return cases


def main():
    build, tests_json, junit_file = sys.argv[1:4]
    with open(tests_json, encoding="utf-8") as stream:
        tests = json.load(stream)["tests"]
    verdicts = ctest_verdicts(junit_file)
    counts = {"passed": 0, "failed": 0, "skipped": 0}

    def count(name, verdict, reason=""):
        counts[verdict] += 1
        if verdict == "skipped":
            print(f"skipped {build}: {name}: {reason}")
        elif verdict == "failed":
            print(f"failed {build}: {name}" + (f" ({reason})" if reason else ""))

    for test in tests:
        name = test["name"]
        verdict, reason = verdicts.get(name, ("failed", "no verdict from ctest"))
        report = report_path(test)
        if report is None:
            count(name, verdict, reason)
        elif verdict == "skipped" and reason == "disabled":
            count(name, verdict, reason)
        elif not os.path.isfile(report):
            count(name, "failed", reason or ("ended without its test report" if verdict == "failed"
                                             else "wrote no test report"))
        else:
            cases = report_cases(report)
            if not cases:
                count(name, "failed", "its test report holds no case")
                continue
            unexplained = verdict == "failed" and all(v != "failed" for _, v, _ in cases)
            if len(cases) == 1:
                # The test is this one case: it failed when ctest says so.
                _, case_verdict, case_reason = cases[0]
                if unexplained:
                    case_verdict, case_reason = "failed", reason or "failed after its assertions"
                count(name, case_verdict, case_reason)
            else:
                for case, case_verdict, case_reason in cases:
                    count(f"{name}: {case}", case_verdict, case_reason)
                if unexplained:
                    count(name, "failed", reason or "failed outside its cases")
    print(counts["passed"], counts["failed"], counts["skipped"])
    if sum(counts.values()) == 0:
        print(f"count-tests.py: the {build} build counted no test case", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
