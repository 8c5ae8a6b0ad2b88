#!/usr/bin/env python3
"""Runs the script-driven tests of the Windows program under Wine."""
import argparse
import importlib
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from guitest import Session  # noqa: E402

SUITES = ["test_spine", "test_installer", "test_convert", "test_documents", "test_mainwindow", "test_page", "test_album"]

parser = argparse.ArgumentParser()
parser.add_argument("--build", required=True)
parser.add_argument("--results", required=True)
parser.add_argument("--artifacts", required=True)
parser.add_argument("--only", help="run only tests whose name contains this")
args = parser.parse_args()

failed = 0
for suite in SUITES:
    module = importlib.import_module(suite)
    s = Session(args.build, args.results, args.artifacts, "gui")
    for test in module.TESTS:
        if args.only and args.only not in test.__name__:
            continue
        s.run(f"{suite}.{test.__name__}", test)
    failed += s.failed
sys.exit(1 if failed else 0)
