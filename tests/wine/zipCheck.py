#!/usr/bin/python3
"""Checks the Windows zip's notices, the program's manifest and readme.txt.

Usage: zipCheck.py ZIP

Each library found inside a shipped binary (by a string or table of its own
code) must have its notice in licences/; polkano.exe must carry a manifest
with the DPI awareness Qt 6 itself asks for, long paths and the common
controls 6; readme.txt must say to extract the zip before starting.
Prints one line per failure and exits 1 on any.
"""
import io
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zipfile

import pefile

# What identifies a library's code in a binary, and the notices it needs.
LIBRARIES = [
    ("zlib", [b"deflate 1.2", b" inflate 1."], ["Qt-third-party/zlib.txt"]),
    ("libpng", [b"libpng version "], ["Qt-third-party/libpng.txt"]),
    ("FreeType", [b"FREETYPE_PROPERTIES"], ["Qt-third-party/freetype.txt"]),
    ("HarfBuzz", [b"HB_SHAPER_LIST"], ["Qt-third-party/harfbuzz-ng.txt"]),
    ("PCRE2", [b"PCRE2 does not support"], ["Qt-third-party/pcre2.txt"]),
    ("PCRE2's JIT (sljit)", [b"x86 64bit (little endian + unaligned)"],
     ["Qt-third-party/pcre2-sljit.txt"]),
    ("md4c", [b".!#$%&'*+/=?^_`{|}~-"], ["Qt-third-party/md4c.txt"]),
    # The first of its cached powers of ten.
    ("double-conversion", [struct.pack("<Q", 0xFA8FD5A0081C0288)],
     ["Qt-third-party/doubleconversion.txt"]),
    # Qt's CBOR reader is tinycbor's parser.
    ("tinycbor", [b"QCborStreamReader"], ["Qt-third-party/tinycbor.txt"]),
    ("the sRGB colour profile", [b"Copyright International Color Consortium"],
     ["Qt-third-party/icc-sRGB-color-profile.txt"]),
    ("Qt", [b"qt_plugin_instance", b"QObject"], ["Qt-LGPL-3.0.txt"]),
    ("the GCC runtime", [b"__gxx_personality_seh0", b"_Unwind_Resume"],
     ["GCC-runtime.txt", "GPL-3.0.txt", "GCC-Runtime-Library-Exception-3.1.txt"]),
    ("winpthreads", [b"pthread_mutex_lock"], ["MinGW-w64-runtime.txt"]),
]

# Words each notice file must hold: the licence itself, not a pointer to it.
TEXTS = {
    "GPL-3.0.txt": ["GNU GENERAL PUBLIC LICENSE", "Version 3, 29 June 2007",
                    "END OF TERMS AND CONDITIONS"],
    "GCC-Runtime-Library-Exception-3.1.txt": ["GCC RUNTIME LIBRARY EXCEPTION",
                                              "Version 3.1", "No Weakening of GCC Copyleft"],
    "GCC-runtime.txt": ["apt-get source gcc-mingw-w64=", "gcc-12"],
    "MinGW-w64-runtime.txt": ["apt-get source mingw-w64=", "winpthreads"],
}

MANIFEST = "{urn:schemas-microsoft-com:asm.v1}"
ASM3 = "{urn:schemas-microsoft-com:asm.v3}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def check_notices(archive, names):
    binaries = [n for n in names if n.lower().endswith((".dll", ".exe"))]
    found = []
    for library, markers, notices in LIBRARIES:
        holders = [b for b in binaries if any(m in archive.read(b) for m in markers)]
        if not holders:
            continue
        found.append(library)
        for notice in notices:
            path = "polkano/licences/" + notice
            if path not in names:
                fail(f"{library} is in {', '.join(holders)} but {path} is missing")
            elif len(archive.read(path).strip()) < 200:
                fail(f"{path} holds no licence text")
    print("libraries found in the binaries: " + ", ".join(found))
    for notice, words in TEXTS.items():
        path = "polkano/licences/" + notice
        if path in names:
            text = archive.read(path).decode("utf-8", "replace")
            for word in words:
                if word not in text:
                    fail(f"{path} lacks {word!r}")


def manifest_of(exe):
    pe = pefile.PE(data=exe)
    resources = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for kind in resources.entries if resources else []:
        if kind.id != pefile.RESOURCE_TYPE["RT_MANIFEST"]:
            continue
        for name in kind.directory.entries:
            if name.id != 1:  # the one Windows reads when it starts the program
                continue
            entry = name.directory.entries[0].data.struct
            return pe.get_data(entry.OffsetToData, entry.Size)
    return None


def check_manifest(exe):
    data = manifest_of(exe)
    if data is None:
        fail("polkano.exe has no application manifest (RT_MANIFEST 1)")
        return
    root = ElementTree.parse(io.BytesIO(data)).getroot()

    def text(path):
        element = root.find(path)
        return None if element is None else (element.text or "").strip()

    settings = f"{ASM3}application/{ASM3}windowsSettings/"
    expected = {
        # Qt 6 asks for per-monitor awareness version 2, else version 1.
        settings + f"{SETTINGS_2016}dpiAwareness": "PerMonitorV2, PerMonitor",
        settings + f"{SETTINGS_2005}dpiAware": "true/pm",
        settings + f"{SETTINGS_2016}longPathAware": "true",
    }
    for path, value in expected.items():
        if text(path) != value:
            fail(f"manifest: {path.rsplit('}', 1)[1]} is {text(path)!r}, not {value!r}")
    controls = [a for a in root.iter(f"{MANIFEST}assemblyIdentity")
                if a.get("name") == "Microsoft.Windows.Common-Controls"]
    if not controls or controls[0].get("version") != "6.0.0.0":
        fail("manifest: no dependency on the common controls 6.0.0.0")
    systems = [s.get("Id") for s in root.iter(f"{COMPATIBILITY}supportedOS")]
    if WINDOWS_10 not in systems:
        fail(f"manifest: Windows 10 and 11 not among the supported systems {systems}")


def check_readme(text):
    for words in ("すべて展開", "Extract the whole zip first"):
        if words not in text:
            fail(f"readme.txt does not say {words!r}")
    if re.search("@[A-Z_]+@", text):
        fail("readme.txt keeps a placeholder")


def main():
    with zipfile.ZipFile(sys.argv[1]) as archive:
        names = archive.namelist()
        check_notices(archive, names)
        check_manifest(archive.read("polkano/polkano.exe"))
        check_readme(archive.read("polkano/readme.txt").decode("utf-8-sig"))
    if failures:
        sys.exit(1)
    print("the zip's notices, manifest and readme.txt: passed")


if __name__ == "__main__":
    main()
