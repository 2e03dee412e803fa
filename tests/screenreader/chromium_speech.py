#!/usr/bin/python3
"""What Orca speaks from the page in Chromium, put as it speaks the desktop's.

Usage: chromium_speech.py STATE < heard > as_desktop

A block is a toggle button there: "<name> トグルボタン pressed." for the
waiting pick, "... not pressed." otherwise, where the desktop says "<name>
選択中 プッシュボタン." and "<name> プッシュボタン.". The desktop reads
the focused block again with the note of every key; the page keeps the focus
and tells the note through its live region. So the block read now, or else
the block last read (kept in STATE between calls) with its whole place, is
put first, and the notes after it, in the order they came. Orca's echo of
each key is left out.

Whether the block is the waiting pick is taken from the notes, which say it
(a pick, a pick dropped or refused, a removal), not from Orca's "pressed":
Orca in Chromium now and then reads the state from before the press. A
removal's note ends with the name of the block the focus is on then: a
reader does not read a focused block again when only its name changed.
Exit 3 when a removal was told but no block after it yet.
"""
import json
import re
import sys

PLACE = r"(?:(?P<column>[0-9])列目 (?P<row>[0-9]+)段目|(?P<columnAlone>[0-9])列目|(?P<rowAlone>[0-9]+)段目)"
BLOCK = re.compile(r"^" + PLACE + r" (?P<rest>.+) トグルボタン (?P<state>not pressed|pressed)\.$")
REMOVAL = re.compile(r"^消しました[。 ]残り [0-9]+ 個。?(?: (?P<name>[0-9]列目 [0-9]+段目 .+))?$")
WHOLE = re.compile(r"^" + PLACE + r" (?P<rest>.+)$")
ECHO = re.compile(r"^[a-z][a-z0-9 _]* $")
PICKED = " 選択中"


def learn(last, m):
    """The block of a name that tells its place, whole or in part."""
    last["column"] = m["column"] or m["columnAlone"] or last["column"]
    last["row"] = m["row"] or m["rowAlone"] or last["row"]
    last["rest"] = m["rest"].replace(PICKED, "")


state_file = sys.argv[1]
try:
    last = json.load(open(state_file, encoding="utf-8"))
except FileNotFoundError:
    last = {"column": "", "row": "", "rest": "", "picked": False}
notes = []
read = None  # the name as read now, its place as told
shown = told = None  # the pick as Orca read it, and as the notes tell it
block_since_removal = True
for line in sys.stdin.read().splitlines():
    block = BLOCK.match(line)
    if block:
        learn(last, block)
        read = line[:line.index(" トグルボタン ")].replace(PICKED, "")
        shown = block["state"] == "pressed"
        block_since_removal = True
    elif line in ("pressed", "not pressed") or ECHO.match(line):
        continue
    else:
        notes.append(line)
        note = line.rstrip("。")
        removal = REMOVAL.search(line)
        if removal:
            block_since_removal = removal["name"] is not None
            if removal["name"]:
                learn(last, WHOLE.match(removal["name"]))
                read = None
            told = False
        elif note == "選択":
            told = True
        elif note.endswith("取り消し"):
            told = False
for verdict in (shown, told):
    if verdict is not None:
        last["picked"] = verdict
if not block_since_removal:
    sys.exit(3)
if last["rest"]:
    name = read or f"{last['column']}列目 {last['row']}段目 {last['rest']}"
    print(name + (PICKED if last["picked"] else "") + " プッシュボタン.")
for note in notes:
    print(note)
json.dump(last, open(state_file, "w", encoding="utf-8"), ensure_ascii=False)
