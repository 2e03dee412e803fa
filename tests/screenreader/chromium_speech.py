#!/usr/bin/python3
"""What Orca speaks from the page in Chromium, put as it speaks the desktop's.

Usage: chromium_speech.py STATE < heard > as_desktop

A block is a toggle button there: "<name> トグルボタン pressed." for the
waiting pick, "... not pressed." otherwise, where the desktop says "<name>
選択中 プッシュボタン." and "<name> プッシュボタン.". The desktop reads
the focused block again with the note of every key; the page keeps the focus and tells the note through its
live region, and Orca says at most the block's new state ("pressed"). So the
block last read (kept in STATE between calls) is put first, with its state
as last heard, and the notes after it, in the order they came. Orca's echo
of each key is left out. Exit 3 when a removal was told but the block that
takes the focus after it not yet, or a pick but not the pressed state.
"""
import json
import re
import sys

BLOCK = re.compile(r"^(?P<name>[0-9]列目 [0-9]+段目 .+) トグルボタン (?P<state>not pressed|pressed)\.$")
ECHO = re.compile(r"^[a-z][a-z0-9 _]* $")

state_file = sys.argv[1]
try:
    last = json.load(open(state_file, encoding="utf-8"))
except FileNotFoundError:
    last = {"name": "", "state": "not pressed"}
notes = []
block_since_removal = state_since_pick = True
for line in sys.stdin.read().splitlines():
    m = BLOCK.match(line)
    if m:
        # The name's own mark of the pick, as read again, goes by the state.
        last = {"name": m["name"].replace(" 選択中", ""), "state": m["state"]}
        block_since_removal = True
        state_since_pick = state_since_pick or m["state"] == "pressed"
    elif line in ("pressed", "not pressed"):
        last["state"] = line
        # (Orca may answer from a state it has not updated yet.)
        state_since_pick = state_since_pick or line == "pressed"
    elif not ECHO.match(line):
        notes.append(line)
        if "を消しました " in line:
            block_since_removal = False
        if line == "選択しました":
            state_since_pick = False
if not (block_since_removal and state_since_pick):
    sys.exit(3)
if last["name"]:
    print(last["name"] + (" 選択中" if last["state"] == "pressed" else "") + " プッシュボタン.")
for note in notes:
    print(note)
json.dump(last, open(state_file, "w", encoding="utf-8"), ensure_ascii=False)
