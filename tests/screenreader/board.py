#!/usr/bin/python3
"""The board as the player by ear knows it: only from what Orca spoke.

Usage: board.py STATE COMMAND [ARGS]; STATE is a JSON file kept between calls.

  deal BLOCKS        a new deal of BLOCKS blocks, none of them heard yet
  hear KEY           reads what Orca spoke after KEY (stdin, one text a line),
                     checks it against what the player knows and expects, and
                     learns from it; exit 1 with the reason when it does not fit,
                     3 when the note that must follow the block is still to come
  path COLUMN ROW    the arrow keys from the focus to that place, one a line
  plan win|deadend|safe  removals, "COLUMN ROW COLUMN ROW" (first pick, then
                     second) a line: the first removal of a line that clears
                     the board, the nearest first; the shortest whole line that
                     ends with no removable pair; a removal that leaves a pair
  leaves C R C R     what that removal leaves: win, deadend or pairs
  partner            a block in line with the focus that is not its partner
  swapped            "COLUMN ROW" of a factored block, then a line for each of
                     the three or more expanded blocks of its expansion in
                     line with it: at least one belongs to another product
                     (two products of one expansion have four such blocks)
  storm N            N arrow keys from the focus that never meet an edge, on
                     one line, then "COLUMN ROW" where they end (never where
                     they began)
  back               "KEY BACK COLUMN ROW": a step from the focus that lands on
                     a block (at COLUMN ROW) and the step that comes back
  shorter            "KEY COLUMN ROW": a sideways step from a block above the
                     top of the next column, and where it lands
  top                "COLUMN ROW" of the highest block of the tallest column
  count              how many blocks are left
  known              exit 0 when every block has been heard

Places are given and printed as Orca says them: column and row from 1, rows
from the bottom. A block reads as one name: its place, its expression in
words ("マイナス 5a かっこ x ひく y とじ"), its form and its marks; what a
command did follows as its description. After a step along a column the
place is the row alone ("3段目"), after one along a row the column alone
("2列目"); after any other step, or when the focus comes another way, the
whole place. A step that rests on a block after others passed over untold
says the whole place too. The expression is expanded by
plain algebra, and it must agree with the form (only a factored form has
brackets); a factored and an expanded block pair when their expansions are
equal.
"""
import json
import re
import sys

COLUMNS = 4
SPOKEN_SIGNS = {"プラス": "+", "たす": "+", "マイナス": "-", "ひく": "-", "かっこ": "(", "とじ": ")",
                "2乗": "~"}
EDGE_WORDS = {"Up": "上", "Down": "下", "Left": "左", "Right": "右"}
STEPS = {"Up": (0, 1), "Down": (0, -1), "Left": (-1, 0), "Right": (1, 0)}

# A block's name and role; a note may follow as the next text.
# An expression in words: terms and the words of signs.
WORD = r"(?:[0-9A-Za-z]+|" + "|".join(SPOKEN_SIGNS) + ")"
SPOKEN = rf"(?P<spoken>{WORD}(?: {WORD})*?)"
MARKS = r"(?: 展開(?P<form>前|後))?(?P<picked> 選択中)?(?P<hint> サーチ)?"
# The place may be the column or the row alone.
BLOCK_LINE = re.compile(
    r"^(?=\d+(列|段)目 )(?:(?P<column>\d)列目 )?(?:(?P<row>\d+)段目 )?" + SPOKEN + MARKS + r" プッシュボタン\.$")
PLACE = r"(\d)列目 (\d+)段目"
# A note, then the whole name of the block under the focus.
NAME_AFTER_NOTE = re.compile(
    r"^(?P<note>.*) (?P<column>\d)列目 (?P<row>\d+)段目 " + SPOKEN + MARKS + r"\.?$")


class Misheard(Exception):
    pass


# ---- expressions --------------------------------------------------------------

def expand(text):
    """The expansion of an expression written as the captions write it
    ("-5a(x-y)", "x~-2x-15", "(x+3)~"): a sorted tuple of (monomial, coefficient)."""
    text = text.replace("\u3000", "").strip()
    pos = 0

    def peek():
        return text[pos] if pos < len(text) else ""

    def add(p, q, sign=1):
        r = dict(p)
        for m, c in q.items():
            r[m] = r.get(m, 0) + sign * c
        return {m: c for m, c in r.items() if c}

    def mul(p, q):
        r = {}
        for m1, c1 in p.items():
            for m2, c2 in q.items():
                m = "".join(sorted(m1 + m2))
                r[m] = r.get(m, 0) + c1 * c2
        return {m: c for m, c in r.items() if c}

    def factor():
        nonlocal pos
        ch = peek()
        if ch.isdigit():
            start = pos
            while peek().isdigit():
                pos += 1
            result = {"": int(text[start:pos])}
        elif ch.isalpha():
            pos += 1
            result = {ch: 1}
        elif ch == "(":
            pos += 1
            result = sum_()
            if peek() != ")":
                raise Misheard(f"no closing bracket in {text!r}")
            pos += 1
        else:
            raise Misheard(f"cannot read {text!r} at {pos}")
        if peek() == "~":
            pos += 1
            result = mul(result, result)
        return result

    def term():
        result = factor()
        while peek() and peek() not in "+-)":
            result = mul(result, factor())
        return result

    def sum_():
        nonlocal pos
        sign = 1
        if peek() in "+-":
            sign = -1 if peek() == "-" else 1
            pos += 1
        result = add({}, term(), sign)
        while peek() in ("+", "-") and peek():
            sign = -1 if peek() == "-" else 1
            pos += 1
            result = add(result, term(), sign)
        return result

    result = sum_()
    if pos != len(text):
        raise Misheard(f"cannot read {text!r} past {pos}")
    return tuple(sorted(result.items()))


def written(spoken):
    """"マイナス 5a かっこ x マイナス y かっことじ" -> "-5a(x-y)"."""
    return "".join(SPOKEN_SIGNS.get(word, word) for word in spoken.split())


# ---- the board ------------------------------------------------------------------

def place_words(column, row):
    return f"{column + 1}列目 {row + 1}段目"


class Board:
    def __init__(self, state):
        self.s = state

    @property
    def columns(self):
        return self.s["columns"]

    def block(self, column, row):
        if 0 <= column < len(self.columns) and 0 <= row < len(self.columns[column]):
            return self.columns[column][row]
        return None

    def exists(self, column, row):
        return 0 <= column < len(self.columns) and 0 <= row < len(self.columns[column])

    def count(self):
        return sum(len(c) for c in self.columns)

    def landing(self, key):
        """Where KEY moves the focus, or None at an edge."""
        column, row = self.s["focus"]
        dc, dr = STEPS[key]
        if dr:
            return (column, row + dr) if self.exists(column, row + dr) else None
        column += dc
        if 0 <= column < len(self.columns):
            return column, min(row, len(self.columns[column]) - 1)
        return None

    def in_line(self, a, b):
        (c1, r1), (c2, r2) = a, b
        return c1 == c2 or r1 == r2 or (abs(c1 - c2) == 1 and abs(r1 - r2) == 1)

    def partners(self, a, b):
        x, y = self.block(*a), self.block(*b)
        return (a != b and x["form"] != y["form"] and x["value"] == y["value"] and self.in_line(a, b))

    def removable(self):
        places = [(c, r) for c in range(len(self.columns)) for r in range(len(self.columns[c]))]
        return [(a, b) for i, a in enumerate(places) for b in places[i + 1:] if self.partners(a, b)]

    def remove(self, a, b):
        self.s["history"].append({"columns": json.loads(json.dumps(self.columns)), "removed": [a, b]})
        for column, row in sorted([a, b], key=lambda p: -p[1]):
            del self.columns[column][row]
        self.s["columns"] = [c for c in self.columns if c]

    def learn(self, column, row, spoken, form):
        """Checks a heard block against what is known of its place, or learns it."""
        value = expand(written(spoken))
        # A product shows its parentheses and an expansion none; the form is
        # said only where they do not tell it (a known block keeps its form).
        parentheses = "かっこ" in spoken.split()
        if form is None:
            form = "前" if parentheses else "後"
        elif parentheses != (form == "後"):
            raise Misheard(f"{place_words(column, row)} reads {spoken!r} with 展開{form}, "
                           "which its parentheses tell already or gainsay")
        heard = {"spoken": spoken, "form": form, "value": value}
        heard["value"] = [list(m) for m in value]
        known = self.block(column, row)
        if known is None and self.exists(column, row):
            self.columns[column][row] = heard
        elif not self.exists(column, row):
            raise Misheard(f"heard a block at {place_words(column, row)}, where there is none")
        elif known != heard:
            raise Misheard(f"{place_words(column, row)} was {known['spoken']!r} and is now {spoken!r}")


# ---- reading what was heard -------------------------------------------------------

def parse_place(column, row):
    """(column, row) from 0; None for a part the name left out."""
    return (int(column) - 1 if column else None), (int(row) - 1 if row else None)


class NotYet(Exception):
    """The block was heard, the note that must follow it not yet."""


UNHEARD = "?"  # a mark of a block whose name was not read again
NOTIFICATION = "通知 "  # Orca's role word for a notification, before its text


def last_block(lines, note_expected, board):
    """The last block read out: (place, what its name told, the note after it).

    A key that leaves the focus where it is gets no block read again, only
    the note, as a notification: the block is then the one the focus is on,
    and its marks go unheard (None)."""
    notes = [line[len(NOTIFICATION):] for line in lines if line.startswith(NOTIFICATION)]
    for i in range(len(lines) - 1, -1, -1):
        m = BLOCK_LINE.match(lines[i])
        if m:
            after = [line for line in lines[i + 1:] if not line.startswith(NOTIFICATION)]
            note = after[0][:-1] if after and after[0].endswith(".") else "".join(after[:1])
            if notes:
                note = notes[-1]
            if note_expected and not note:
                raise NotYet()
            return parse_place(m["column"], m["row"]), m.groupdict(), note
    if not notes:
        if board.s["focus"] is None:
            raise Misheard("no block was read out")
        raise NotYet()
    # A note that may have changed the block under the focus tells it after.
    told = NAME_AFTER_NOTE.match(notes[-1])
    if told:
        return parse_place(told["column"], told["row"]), told.groupdict(), told["note"]
    if board.s["focus"] is None:
        raise Misheard("no block was read out")
    column, row = board.s["focus"]
    known = board.block(column, row)
    return (column, row), {"spoken": known["spoken"], "form": None, "picked": UNHEARD,
                           "hint": UNHEARD}, notes[-1]


def clock_again(s):
    """Out of a dead end, undo and restart set the clock going again."""
    stopped, s["clockStopped"] = s.get("clockStopped"), False
    return " 時計がまた動き出しました" if stopped else ""


def hear(board, key, lines):
    s = board.s
    before = tuple(s["focus"]) if s["focus"] else None
    # Only a step that lands on a block, and Tab, tell nothing beyond the block.
    quiet = key == "Tab" or (key in STEPS and before is not None and board.landing(key) is not None)
    place, m, note = last_block(lines, not quiet, board)
    told = place  # as the name told it: a part may be left out

    def fail(why):
        raise Misheard(f"after {key}: {why}; heard {note!r} at {place_words(*place)}")

    # Only a step leaves out the part of the place that did not change.
    if None in place:
        if key not in STEPS or before is None:
            raise Misheard(f"after {key}: a part of the place alone: {told}")
        place = (before[0] if place[0] is None else place[0], before[1] if place[1] is None else place[1])

    def removal_of(text):
        found = re.search(PLACE + " と " + PLACE + r" を消しました 残り (\d+) 個", text)
        if not found:
            return None
        g = found.groups()
        return parse_place(g[0], g[1]), parse_place(g[2], g[3]), int(g[4])

    if key in STEPS:
        expected = board.landing(key)
        if expected is None:
            if note != EDGE_WORDS[key] + "の端です" or place != before:
                fail(f"expected the {EDGE_WORDS[key]} edge at {place_words(*before)}")
        elif place != expected or note:
            fail(f"expected to land at {place_words(*expected)}")
        elif None in told and expected[0] != before[0] and expected[1] != before[1]:
            fail("a step to another row and column told a part of the place alone")
    elif key == "Tab":
        if place != (0, 0):
            fail("expected the first block")
    elif key == "space":
        pick = tuple(s["pick"]) if s["pick"] else None
        removal = removal_of(note)
        if pick is None:
            if note != "選択しました" or place != before or m["picked"] is None:
                fail("expected a first pick")
            s["pick"] = list(place)
        elif removal:
            first, second, left = removal
            upper_first = sorted([pick, before], key=lambda p: -p[1]) if pick[0] == before[0] else [pick, before]
            if [first, second] != upper_first:
                fail(f"expected the removal of {place_words(*pick)} and {place_words(*before)}")
            if not board.partners(pick, before):
                fail("removed two blocks that are no pair")
            # A message box that the removal opened tells the same removal.
            for line in lines:
                if "を消しました。" in line and removal_of(line) != removal:
                    fail(f"the message box told another removal: {line!r}")
            board.remove(first, second)
            s["pick"] = None
            s["hintKnown"] = bool(board.removable())
            s["clockStopped"] = board.count() > 0 and not s["hintKnown"]
            if left != board.count():
                fail(f"{board.count()} blocks are left, not {left}")
        elif place == pick:
            if note != "選択を取り消しました" or m["picked"] == " 選択中":
                fail("expected the pick to be dropped")
            s["pick"] = None
        else:
            if note != place_words(*pick) + " とは消せません 選択を取り消しました" or m["picked"] == " 選択中":
                fail(f"expected {place_words(*pick)} to be refused")
            if board.partners(pick, place):
                fail("a pair was refused")
            s["pick"] = None
    elif key == "ctrl+f":
        found = re.fullmatch("サーチ " + PLACE + " と " + PLACE + "( サーチを使ったゲームは記録に残りません)?",
                             note)
        if s["hintKnown"]:
            if not found:
                fail("expected the hint's two places")
            a, b = parse_place(*found.groups()[:2]), parse_place(*found.groups()[2:4])
            if not board.partners(a, b) or place != a or m["hint"] is None:
                fail("the hint is no removable pair, or the focus is not on its first block")
        elif board.count() and not board.removable():
            if note != "サーチ 消せる組はもうありません":
                fail("expected that no pair is left")
        elif note != "サーチ 組をひとつ消すと使えます":
            fail("expected that no hint is known yet")
    elif key == "ctrl+z":
        if not s["history"]:
            if note != "１つ前 戻せるブロックはありません":
                fail("expected that there is nothing to undo")
        else:
            last = s["history"].pop()
            s["columns"] = last["columns"]
            first, second = (tuple(p) for p in last["removed"])
            expected = (f"１つ前に戻しました {place_words(*first)} と {place_words(*second)} が戻りました "
                        f"残り {board.count()} 個" + clock_again(s))
            if note != expected or place != first:
                fail(f"expected {expected!r}")
            s["hintKnown"] = False
    elif key == "F5":
        if not s["history"]:
            if note != "再開 消したブロックはありません":
                fail("expected that there is nothing to restart")
        else:
            s["columns"] = json.loads(json.dumps(s["dealt"]))
            s["history"] = []
            s["hintKnown"] = False
            expected = f"再開しました はじめの並びです 残り {board.count()} 個" + clock_again(s)
            if note != expected or place != before:
                fail(f"expected {expected!r}")
    elif key == "ctrl+n":
        if not re.fullmatch(f"新しいゲームを配りました .+ 残り {board.count()} 個", note):
            fail("expected a new deal")
    else:
        fail("a key the board does not know")
    board.learn(*place, m["spoken"], m["form"])
    if s["dealt"] is None and all(b is not None for c in s["columns"] for b in c):
        s["dealt"] = json.loads(json.dumps(s["columns"]))
    s["focus"] = list(place)


# ---- planning ----------------------------------------------------------------------

def after_removal(columns, a, b):
    after = Board({"columns": json.loads(json.dumps(columns)), "history": []})
    after.remove(a, b)
    return after


def plan(board, goal):
    """A line of removals that ends in goal: its first removal, the nearest
    to the focus first; for a dead end the whole of the shortest line."""
    seen = set()

    def key(columns):
        return tuple(tuple((b["form"], tuple(map(tuple, b["value"]))) for b in c) for c in columns)

    def search(columns, depth):  # depth: removals still allowed; below 0 without end
        k = (key(columns), depth)
        if k in seen:
            return None
        seen.add(k)
        moves = Board({"columns": columns, "history": []}).removable()
        if not moves:
            return [] if (goal == "win") == (not columns) else None
        if depth == 0:
            return None
        for a, b in moves:
            rest = search(after_removal(columns, a, b).columns, depth - 1)
            if rest is not None:
                return [(a, b)] + rest
        return None

    def cost(move):
        a, b = move
        saved = board.s["focus"]
        steps = len(path(board, a))
        board.s["focus"] = list(a)
        steps += len(path(board, b))
        board.s["focus"] = saved
        return steps

    moves = []
    for a, b in board.removable():
        moves += [(a, b), (b, a)]
    moves.sort(key=cost)
    if goal == "safe":
        return [next((m for m in moves if after_removal(board.columns, *m).removable()), None)]
    for depth in ([-1] if goal == "win" else range(0, 12)):
        for a, b in moves:
            rest = search(after_removal(board.columns, a, b).columns, depth)
            if rest is not None:
                return [(a, b)] + (rest if goal == "deadend" else [])
    return []


def path(board, target):
    """Arrow keys from the focus to target: across first, then up or down."""
    keys = []
    saved = board.s["focus"]
    column, row = saved
    while column != target[0]:
        key = "Right" if target[0] > column else "Left"
        board.s["focus"] = [column, row]
        column, row = board.landing(key)
        keys.append(key)
    keys += ["Up" if target[1] > row else "Down"] * abs(target[1] - row)
    board.s["focus"] = saved
    return keys


# ---- the command line -------------------------------------------------------------

def main():
    state_file, command, *args = sys.argv[1:]
    if command == "deal":
        blocks = int(args[0])
        rows = blocks // COLUMNS
        if blocks != rows * COLUMNS:
            print(f"a deal of {blocks} blocks", file=sys.stderr)
            return 1
        try:
            focus = json.load(open(state_file)).get("focus")
        except (OSError, ValueError):
            focus = None
        state = {"columns": [[None] * rows for _ in range(COLUMNS)], "dealt": None, "history": [],
                 "focus": focus, "pick": None, "hintKnown": False, "clockStopped": False}
        json.dump(state, open(state_file, "w"))
        return 0
    state = json.load(open(state_file))
    board = Board(state)
    if command == "hear":
        # Without the blank that ends what the game gives a reader.
        lines = [line.rstrip("\n").rstrip("\u3000") for line in sys.stdin]
        try:
            hear(board, args[0], lines)
        except NotYet:
            return 3
        except Misheard as why:
            print(why, file=sys.stderr)
            return 1
        json.dump(state, open(state_file, "w"))
        return 0
    if command == "path":
        print("\n".join(path(board, parse_place(*args))))
    elif command == "plan":
        for a, b in filter(None, plan(board, args[0])):
            print(a[0] + 1, a[1] + 1, b[0] + 1, b[1] + 1)
    elif command == "leaves":
        a, b = parse_place(*args[:2]), parse_place(*args[2:])
        after = after_removal(board.columns, a, b)
        print("win" if not after.columns else "pairs" if after.removable() else "deadend")
    elif command == "partner":
        here = tuple(state["focus"])
        for c in range(len(board.columns)):
            for r in range(len(board.columns[c])):
                if (c, r) != here and board.in_line(here, (c, r)) and not board.partners(here, (c, r)):
                    print(c + 1, r + 1)
                    return 0
    elif command == "swapped":
        places = [(c, r) for c in range(len(board.columns)) for r in range(len(board.columns[c]))]
        for f in places:
            if board.block(*f)["form"] != "前":
                continue
            others = [e for e in places if board.partners(f, e)]
            products = {board.block(*p)["spoken"] for p in places
                        if board.block(*p)["form"] == "前" and board.block(*p)["value"] == board.block(*f)["value"]}
            if len(others) >= 3 and len(products) > 1:
                print(f[0] + 1, f[1] + 1)
                for e in others:
                    print(e[0] + 1, e[1] + 1)
                return 0
        return 1
    elif command == "storm":
        import random
        # A storm that ends where it began tells nothing: Orca may pass over
        # the focus events of the blocks between, and the block it ends on
        # is the one it said last. With "any" it also meets the edges (the
        # focus stays, and says so) and presses Space twice on a block (a
        # pick and its drop), as a player who holds keys down does.
        wild = len(args) > 1 and args[1] == "any"
        start = tuple(state["focus"])
        end = start
        while end == start:
            state["focus"] = list(start)
            keys = []
            while len(keys) < int(args[0]):
                if wild and random.random() < 0.1:
                    keys += ["space", "space"]
                    continue
                key = random.choice(list(STEPS))
                landing = board.landing(key)
                if landing is not None:
                    column, row = state["focus"]
                    if not wild and len(board.columns[column]) != len(board.columns[landing[0]]):
                        continue
                    state["focus"] = list(landing)
                elif not wild:
                    continue
                keys.append(key)
            end = tuple(state["focus"])
        json.dump(state, open(state_file, "w"))
        print(" ".join(keys))
        print(end[0] + 1, end[1] + 1)
    elif command == "back":
        start = tuple(state["focus"])
        for key, back in (("Up", "Down"), ("Down", "Up"), ("Right", "Left"), ("Left", "Right")):
            state["focus"] = list(start)
            there = board.landing(key)
            if there is None:
                continue
            state["focus"] = list(there)
            if board.landing(back) == start:
                print(key, back, there[0] + 1, there[1] + 1)
                return 0
        return 1
    elif command == "shorter":
        for c in range(len(board.columns) - 1):
            for dc, key in ((1, "Right"), (-1, "Left")):
                n = c + dc
                if 0 <= n < len(board.columns) and len(board.columns[c]) > len(board.columns[n]):
                    print(key, c + 1, len(board.columns[c]), n + 1, len(board.columns[n]))
                    return 0
    elif command == "top":
        tallest = max(range(len(board.columns)), key=lambda c: len(board.columns[c]))
        print(tallest + 1, len(board.columns[tallest]))
    elif command == "count":
        print(board.count())
    elif command == "known":
        return 0 if state["dealt"] is not None else 1
    else:
        print(f"unknown command {command}", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
