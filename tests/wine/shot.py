#!/usr/bin/env python3
"""The main window in a screenshot, as the whole-game run compares it.

shot.py client SHOT.png        prints "LEFT TOP WIDTH HEIGHT" of the window's
                               client (its dark green area) in the shot
shot.py compare A.png B.png    compares where the controls stand in two shots
                               of the client: exit 1 when they differ
"""
import subprocess
import sys

GREEN = (0, 128, 0)


def pixels(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    return width, height, raw


def at(raw, width, x, y):
    i = 3 * (y * width + x)
    return tuple(raw[i:i + 3])


def client(path):
    width, height, raw = pixels(path)
    # The client's left margin is green from below the menu bar to the bottom.
    for y in range(height):
        if at(raw, width, 2, y) == GREEN and at(raw, width, 2, min(y + 5, height - 1)) == GREEN:
            top = y
            break
    else:
        sys.exit(f"{path}: no dark green client")
    bottom = top
    while bottom < height and at(raw, width, 2, bottom) == GREEN:
        bottom += 1
    right = 0
    while right < width and at(raw, width, right, top) == GREEN:
        right += 1
    return 0, top, right, bottom - top


def mask(path):
    """Which pixels of the client are covered by a control (not dark green)."""
    width, _, raw = pixels(path)
    left, top, w, h = client(path)
    return w, h, [[at(raw, width, left + x, top + y) != GREEN for x in range(w)] for y in range(h)]


def main():
    if sys.argv[1] == "client":
        print(*client(sys.argv[2]))
        return 0
    wa, ha, a = mask(sys.argv[2])
    wb, hb, b = mask(sys.argv[3])
    # Wine gives the window a pixel less height than asked for (its frame is
    # the window manager's); the margin below the blocks is that much lower.
    # More than that is a window of another size.
    if abs(wa - wb) > 2 or abs(ha - hb) > 2:
        print(f"the clients differ in size: {wa}x{ha} and {wb}x{hb}")
        return 1
    w, h = min(wa, wb), min(ha, hb)
    # A control placed elsewhere leaves whole rows and columns of difference;
    # font rendering differs only inside the controls, which count as covered.
    differing = [(x, y) for y in range(h) for x in range(w) if a[y][x] != b[y][x]]
    sizes = f"{wa}x{ha}" if (wa, ha) == (wb, hb) else f"{wa}x{ha} and {wb}x{hb}"
    print(f"clients {sizes}; {len(differing)} of {w}x{h} pixels covered in one shot only")
    if differing:
        xs = sorted({x for x, _ in differing})
        ys = sorted({y for _, y in differing})
        print(f"  at x {xs[0]}..{xs[-1]}, y {ys[0]}..{ys[-1]}")
    return 0 if len(differing) <= w * h // 1000 else 1


if __name__ == "__main__":
    sys.exit(main())
