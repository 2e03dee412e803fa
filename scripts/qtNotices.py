#!/usr/bin/env python3
"""Writes the notice of every third-party part of a Qt source tree.

Usage: qtNotices.py QT-SOURCE-DIR OUT-DIR

Qt lists each part it bundles in a qt_attribution.json beside its code
(name, version, copyright, licence and the licence's file). Each entry under
src/ becomes OUT-DIR/<Id>.txt: those facts, then the licence text itself.
"""
import json
import pathlib
import sys


def entries(source):
    for listing in sorted((source / "src").rglob("qt_attribution.json")):
        # Some of Qt's files hold raw tabs and newlines inside strings.
        data = json.loads(listing.read_text(encoding="utf-8"), strict=False)
        for entry in data if isinstance(data, list) else [data]:
            yield listing.parent, entry


def notice(folder, entry):
    lines = [f"{entry['Name']} {entry.get('Version', '')}".rstrip()]
    for label, key in (("Used in Qt", "QtUsage"), ("Home page", "Homepage"),
                       ("Licence", "License")):
        if entry.get(key):
            lines.append(f"{label}: {' '.join(entry[key].split())}")
    copyright_ = entry.get("Copyright", "")
    if isinstance(copyright_, list):
        copyright_ = "\n".join(copyright_)
    if copyright_.strip():
        lines += ["", copyright_.strip()]
    files = entry.get("LicenseFile") or entry.get("LicenseFiles") or []
    for name in [files] if isinstance(files, str) else files:
        lines += ["", "-" * 72, "", (folder / name).read_text(encoding="utf-8",
                                                             errors="replace").rstrip()]
    return "\n".join(lines) + "\n"


def main():
    source, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    count = 0
    for folder, entry in entries(source):
        (out / f"{entry['Id']}.txt").write_text(notice(folder, entry), encoding="utf-8")
        count += 1
    if count == 0:
        sys.exit(f"no qt_attribution.json under {source}/src")
    print(f"{count} notices of Qt's third-party parts in {out}")


if __name__ == "__main__":
    main()
