#!/usr/bin/env python3
"""Adds up the test results of a run: GoogleTest XML files and the JSON lines that the
script-driven suites write. Prints failures, then "N passed, N failed"; exit 1 on failures."""
import json
import pathlib
import sys
import xml.etree.ElementTree as ET

results = pathlib.Path(sys.argv[1])
passed = failed = 0
failures = []
expected = ["native.xml", "wine-core.xml", "wine-shell.xml"]
for name in expected:
    if not (results / name).exists():
        failed += 1
        failures.append(f"{name}: missing (the test program did not finish)")
for xml in sorted(results.glob("*.xml")):
    try:
        root = ET.parse(xml).getroot()
    except ET.ParseError as e:
        failed += 1
        failures.append(f"{xml.name}: unreadable ({e})")
        continue
    for case in root.iter("testcase"):
        if case.get("result") == "skipped" or case.find("skipped") is not None:
            continue
        if case.find("failure") is not None:
            failed += 1
            failures.append(f"{xml.stem}: {case.get('classname')}.{case.get('name')}")
        else:
            passed += 1
for lines in sorted(results.glob("*.jsonl")):
    for line in lines.read_text().splitlines():
        if not line.strip():
            continue
        r = json.loads(line)
        if r["ok"]:
            passed += 1
        else:
            failed += 1
            failures.append(f"{lines.stem}: {r['name']}: {r.get('detail', '')}")
for f in failures:
    print("FAILED", f)
print(f"{passed} passed, {failed} failed")
sys.exit(1 if failed else 0)
