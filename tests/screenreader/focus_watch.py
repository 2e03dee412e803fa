#!/usr/bin/python3
"""A plain AT-SPI client that is no screen reader: it writes down, one a
line, the role and the name of every object that takes the focus.

Usage: focus_watch.py FILE
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

out = open(sys.argv[1], "a", buffering=1, encoding="utf-8")


def focused(event):
    if event.detail1 != 1:
        return
    try:
        out.write(f"{event.source.get_role_name()}\t{event.source.get_name()}\n")
    except Exception as why:  # an object gone meanwhile
        out.write(f"gone\t{why}\n")


listener = Atspi.EventListener.new(focused)
listener.register("object:state-changed:focused")
out.write("listening\n")
Atspi.event_main()
