#!/usr/bin/python3
"""Starts Orca with its debug output written line by line to a file.

Usage: orca_logged.py DEBUG_FILE [orca options...]

Orca opens its debug file as an ordinary buffered file, so its last lines
can stay unwritten for as long as it is idle, and a pseudo-terminal in
between garbles them. Here Orca's own launcher runs with that one file
opened line-buffered. It also skips the launcher's refusal to start while
another Orca of this user runs: this one is on a private bus and speaks to
a private speech server, so the user's own Orca is neither touched nor heard.
"""
import builtins
import runpy
import sys

debug_file = sys.argv[1]
launcher = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")
main = launcher["main"]


def open_line_buffered(file, mode="r", *args, **kwargs):
    if file == debug_file:
        return builtins.open(file, mode, 1, encoding="utf-8")
    return builtins.open(file, mode, *args, **kwargs)


main.__globals__["open"] = open_line_buffered
main.__globals__["otherOrcas"] = lambda: []
sys.argv = ["orca", "--debug-file=" + debug_file] + sys.argv[2:]
sys.exit(main())
