#!/usr/bin/python3
"""Counts the morae Orca spoke after each key on the board, from a transcript
of the screen reader run (lines "> KEY", then what was spoken, indented).

Usage: morae.py TRANSCRIPT

A simple count, no reading dictionary: a kana is a mora (a small ゃゅょぁぃぅぇぉ
joins the one before it), a kanji two, a digit and a Latin letter two (most of
their readings: いち, に, えっくす...); signs and blanks none. Orca's echo of a
key ("space ", "left control ") is not counted.
"""
import re
import sys

SMALL = set("ゃゅょぁぃぅぇぉャュョァィゥェォ")
BOARD_KEYS = {"Up", "Down", "Left", "Right", "space", "ctrl+f", "ctrl+z", "F5", "t"}
ECHO = re.compile(r"^(space|tab|return|escape|left (shift|control|alt)|[a-z0-9]) ?$")


def morae(text):
    n = 0
    for c in text:
        if c in SMALL:
            continue
        if "\u3041" <= c <= "\u30ff":  # hiragana, katakana, ー
            n += 1
        elif "\u4e00" <= c <= "\u9fff":
            n += 2
        elif c.isascii() and c.isalnum():
            n += 2
        elif "\uff10" <= c <= "\uff19":
            n += 2
    return n


def main():
    per_key = []
    key = None
    count = 0
    for line in open(sys.argv[1], encoding="utf-8"):
        line = line.rstrip("\n")
        if line.startswith("> "):
            if key in BOARD_KEYS:
                per_key.append(count)
            key, count = line[2:], 0
        elif line.startswith("    ") and not ECHO.match(line.strip()):
            count += morae(line.strip())
    if key in BOARD_KEYS:
        per_key.append(count)
    total = sum(per_key)
    print(f"{total} morae over {len(per_key)} keys on the board, "
          f"{total / max(1, len(per_key)):.1f} a key")


if __name__ == "__main__":
    main()
