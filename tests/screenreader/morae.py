#!/usr/bin/python3
"""Counts the morae Orca spoke after each key on the board, from a transcript
of the screen reader run (lines "> KEY", then what was spoken, indented).

Usage: morae.py TRANSCRIPT

A simple count, no reading dictionary: a kana is a mora (a small ゃゅょぁぃぅぇぉ
joins the one before it), a kanji two, a digit and a Latin letter two (most of
their readings: いち, に, えっくす...); signs and blanks none. Orca's echo of a
key ("space ", "left control ") is not counted.

A whole game is marked in the transcript by a line "> == NAME" before its
first key and "> == end" after its last: for it every key counts (the menu,
the win's box and the score list too), and its characters a board key are
counted besides, without the role word Orca adds (プッシュボタン).
"""
import re
import sys

SMALL = set("ゃゅょぁぃぅぇぉャュョァィゥェォ")
BOARD_KEYS = {"Up", "Down", "Left", "Right", "space", "ctrl+f", "ctrl+z", "F5", "t", "p"}
ECHO = re.compile(r"^(space|tab|return|escape|left (shift|control|alt)|[a-z0-9]) ?$")
ROLE = re.compile(r" プッシュボタン\.?$")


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


class Keys:
    """What was spoken after each key: key, morae, characters and morae without the role word."""

    def __init__(self):
        self.keys = []

    def key(self, name):
        self.keys.append([name, 0, 0, 0])

    def spoken(self, text):
        if self.keys:
            self.keys[-1][1] += morae(text)
            self.keys[-1][2] += len(ROLE.sub("", text))
            self.keys[-1][3] += morae(ROLE.sub("", text))

    def board(self):
        return [k for k in self.keys if k[0] in BOARD_KEYS]


def main():
    everything = Keys()
    games = {}  # name -> Keys
    game = None
    for line in open(sys.argv[1], encoding="utf-8"):
        line = line.rstrip("\n")
        if line.startswith("> == "):
            name = line[5:]
            game = None if name == "end" else games.setdefault(name, Keys())
            continue
        if line.startswith("> "):
            for keys in filter(None, (everything, game)):
                keys.key(line[2:])
        elif line.startswith("    ") and not ECHO.match(line.strip()):
            for keys in filter(None, (everything, game)):
                keys.spoken(line.strip())
    board = everything.board()
    total = sum(k[1] for k in board)
    print(f"{total} morae over {len(board)} keys on the board, "
          f"{total / max(1, len(board)):.1f} a key")
    for name, keys in games.items():
        whole = sum(k[1] for k in keys.keys)
        on_board = keys.board()
        chars = sum(k[2] for k in on_board)
        print(f"{name}: {whole} morae over its {len(keys.keys)} keys, "
              f"{whole / max(1, len(keys.keys)):.1f} a key "
              f"({sum(k[3] for k in keys.keys)} without the role word); "
              f"{sum(k[1] for k in on_board) / max(1, len(on_board)):.1f} morae and "
              f"{chars / max(1, len(on_board)):.1f} characters (no role word) "
              f"a key over its {len(on_board)} keys on the board")


if __name__ == "__main__":
    main()
