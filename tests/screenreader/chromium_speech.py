#!/usr/bin/python3
"""What Orca speaks from the page in Chromium, put as it speaks the desktop's.

Usage: chromium_speech.py STATE < heard > as_desktop

A block is a toggle button there: "<name> トグルボタン pressed." for the
waiting pick, "... not pressed." otherwise, where the desktop says "<name>
選択中 プッシュボタン." and "<name> プッシュボタン.". The desktop reads
the focused block again with the note of every key; the page keeps the focus
and tells the note through its live region. So the block last read (kept in
STATE between calls) is put first and the notes after it, in the order they
came. Orca's echo of each key is left out.

Whether the block is the waiting pick is taken from the notes, which say it
("選択しました。", "選択を取り消しました。", a removal), not from Orca's
"pressed": Orca in Chromium now and then reads the state from before the
press. A removal's note ends with the name of the block the focus is on
then: a reader does not read a focused block again when only its name
changed. Exit 3 when a removal was told but no block after it yet.
"""
import json
import re
import sys

PLACE = r"(?:[0-9]列目 [0-9]+段目|[0-9]列目|[0-9]+段目)"
BLOCK = re.compile(r"^(?P<name>" + PLACE + r" .+) トグルボタン (?P<state>not pressed|pressed)\.$")
REMOVAL = re.compile(r"を消しました。残り [0-9]+ 個。(?: (?P<name>" + PLACE + r" .+))?$")
ECHO = re.compile(r"^[a-z][a-z0-9 _]* $")
PICKED = " 選択中"

state_file = sys.argv[1]
try:
    last = json.load(open(state_file, encoding="utf-8"))
except FileNotFoundError:
    last = {"name": "", "picked": False}
notes = []
told = None  # the pick as the notes tell it, which goes before Orca's state
block_since_removal = True
for line in sys.stdin.read().splitlines():
    block = BLOCK.match(line)
    if block:
        last = {"name": block["name"].replace(PICKED, ""), "picked": block["state"] == "pressed"}
        block_since_removal = True
    elif line in ("pressed", "not pressed") or ECHO.match(line):
        continue
    else:
        notes.append(line)
        removal = REMOVAL.search(line)
        if removal:
            block_since_removal = removal["name"] is not None
            if removal["name"]:
                last["name"] = removal["name"]
            told = False
        elif line == "選択しました。":
            told = True
        elif line.endswith("選択を取り消しました。"):
            told = False
if told is not None:
    last["picked"] = told
if not block_since_removal:
    sys.exit(3)
if last["name"]:
    print(last["name"] + (PICKED if last["picked"] else "") + " プッシュボタン.")
for note in notes:
    print(note)
json.dump(last, open(state_file, "w", encoding="utf-8"), ensure_ascii=False)
