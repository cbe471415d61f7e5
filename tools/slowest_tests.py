#!/usr/bin/env python3
"""Lists the slowest tests of a CTest run from its JUnit report.

Usage: slowest_tests.py REPORT.xml [COUNT]   (COUNT: 10 by default)

make test writes the report (ctest --output-junit) and calls this after
CTest's summary. It only reports: whatever it finds, it exits 0, so that it
never changes the outcome of the run.
"""
import sys
import xml.etree.ElementTree as ET


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip().splitlines()[2])
        return 0
    path = argv[1]
    count = int(argv[2]) if len(argv) > 2 else 10
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as e:
        print(f"slowest tests: no report to read ({e})")
        return 0
    tests = []
    for case in root.iter("testcase"):
        try:
            seconds = float(case.get("time", "0"))
        except ValueError:
            continue
        status = case.get("status", "")
        if case.find("failure") is not None or case.find("error") is not None:
            status = "fail"
        elif case.find("skipped") is not None:
            status = "skipped"
        tests.append((seconds, case.get("name", "?"), status or "run"))
    if not tests:
        print("slowest tests: the report holds no test")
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
        print(f"slowest tests: could not read the report ({e})")
        sys.exit(0)
