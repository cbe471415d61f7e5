#!/usr/bin/env python3
"""Lists the slowest tests of a CTest run from its reports.

Usage: slowest_tests.py REPORT... [COUNT]   (COUNT: 10 by default)

A REPORT is CTest's JUnit report (ctest --output-junit) or a folder of
Google Test XML reports (its subfolders too). The test binaries' cases run in groups, a process
per group (tools/ctest_groups.cmake), and each group writes its cases'
times to a report of its own in build-test/test-reports/<binary>/; CTest's report
then names the groups ("Suite.2"), which are left out here in favour of
their cases. The other tests (the audio test, the layer check) come from
CTest's report.

make test calls this after CTest's summary. It only reports: whatever it
finds, it exits 0, so that it never changes the outcome of the run.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

# A group of cases as CTest names it: the suite, a dot and the group's number
# (a case's own name never starts with a digit).
GROUP = re.compile(r"^[A-Za-z_][\w/]*\.\d+$")


def cases(root, from_ctest):
    """(seconds, name, status) of each test case in a parsed report."""
    found = []
    for case in root.iter("testcase"):
        name = case.get("name", "?")
        if from_ctest:
            if GROUP.match(name):
                continue
        else:
            suite = case.get("classname", "")
            name = f"{suite}.{name}" if suite else name
        try:
            seconds = float(case.get("time", "0"))
        except ValueError:
            continue
        status = case.get("status", "")
        if case.find("failure") is not None or case.find("error") is not None:
            status = "fail"
        elif case.find("skipped") is not None or status == "notrun":
            status = "skipped"
        found.append((seconds, name, status or "run"))
    return found


def reports(path):
    """The reports at a path: a file, or every XML file in a folder."""
    if os.path.isdir(path):
        return [(os.path.join(folder, f), False)
                for folder, _, files in sorted(os.walk(path)) for f in sorted(files) if f.endswith(".xml")]
    return [(path, True)]


def main(argv):
    args = argv[1:]
    count = 10
    if args and args[-1].isdigit():
        count = int(args.pop())
    if not args:
        print(__doc__.strip().splitlines()[2])
        return 0
    tests = []
    for path in args:
        if not os.path.exists(path):
            print(f"slowest tests: no report at {path}")
            continue
        for report, from_ctest in reports(path):
            try:
                root = ET.parse(report).getroot()
            except (OSError, ET.ParseError) as e:
                print(f"slowest tests: could not read {report} ({e})")
                continue
            tests.extend(cases(root, from_ctest))
    if not tests:
        print("slowest tests: the reports hold no test")
        return 0
    tests.sort(key=lambda t: -t[0])
    total = sum(t[0] for t in tests)
    print(f"The {min(count, len(tests))} slowest of {len(tests)} tests "
          f"({total:.0f} s of test time in all):")
    for seconds, name, status in tests[:count]:
        print(f"  {seconds:8.2f} s  {status:<7}  {name}")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except Exception as e:  # a report, never a failure
        print(f"slowest tests: could not read the reports ({e})")
        sys.exit(0)
