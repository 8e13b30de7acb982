#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Adds the copyright and licence header to every file of the repository
that lacks one, in the comment style of its kind. Files that cannot carry a
comment are covered by .reuse/dep5 and left alone, as are the licence texts.

usage: tools/add_licence_headers.py [--check]   (--check: only list them)
"""
import re
import subprocess
import sys
from pathlib import Path

# Split so that licence tools do not read this file's own header in them.
TAG = "SPDX" + "-"
COPYRIGHT = TAG + "FileCopyrightText: 2026 Sigilero developers"
LICENCE = TAG + "License-Identifier: GPL-3.0-or-later"

# Covered by .reuse/dep5, or licence texts themselves.
SKIP = re.compile(
    r"^(LICENSES/|COPYING$|\.reuse/|resources/images/.*\.svg$|resources/sounds/.*\.wav$|"
    r"src/gui/[^/]*/[^/]*\.ui$|resources/INFO_S-R\.txt$|debian/changelog$|debian/copyright$|"
    r"debian/source/format$|debian/tests/letter/|debian/tests/window-book/|"
    r"packaging/.*\.metainfo\.xml$|tests/web/package(-lock)?\.json$|tests/fuzz/regressions/)")


def style(path):
    """The comment's opening and closing for the file, or None if unknown."""
    name = path.name
    if name.endswith((".cpp", ".h", ".h.in", ".js", ".mjs", ".ts")):
        return ("// ", "")
    if name.endswith(".css"):
        return ("/* ", " */")
    if name.endswith((".1.in", ".1")):
        return ('.\\" ', "")
    if name.endswith((".xml", ".qrc", ".html", ".md", ".svg")):
        return ("<!-- ", " -->")
    if name.endswith((".cmake", ".sh", ".py", ".desktop", ".po", ".pot", ".toml", ".yml",
                      ".yaml")) or name in ("CMakeLists.txt", ".gitignore", ".clang-format",
                                              "run"):
        return ("# ", "")
    return None


def header_lines(opening, closing):
    return [f"{opening}{COPYRIGHT}{closing}\n", f"{opening}{LICENCE}{closing}\n"]


def insertion_point(lines):
    """After a first line that must stay first: #!, <?xml, <!DOCTYPE."""
    if lines and re.match(r"(#!|<\?xml|<!DOCTYPE)", lines[0]):
        return 1
    return 0


def main():
    check = "--check" in sys.argv[1:]
    root = Path(__file__).resolve().parent.parent
    files = subprocess.run(["git", "ls-files"], cwd=root, check=True, capture_output=True,
                           text=True).stdout.split("\n")
    missing, unknown = [], []
    for relative in filter(None, files):
        path = root / relative
        if SKIP.match(relative) or path.is_symlink():
            continue
        text = path.read_text(encoding="utf-8")
        if TAG + "License-Identifier:" in text:
            continue
        comment = style(path)
        if comment is None:
            unknown.append(relative)
            continue
        missing.append(relative)
        if check:
            continue
        lines = text.splitlines(keepends=True)
        at = insertion_point(lines)
        header = header_lines(*comment)
        # A blank line parts the header from what follows, except in roff,
        # where it would print one.
        if comment[0] != '.\\" ' and at < len(lines) and lines[at].strip():
            header.append("\n")
        lines[at:at] = header
        path.write_text("".join(lines), encoding="utf-8")
    for relative in missing:
        print(("lacks a header: " if check else "header added: ") + relative)
    for relative in unknown:
        print("unknown kind, add its header by hand or cover it in .reuse/dep5: " + relative)
    return 1 if unknown or (check and missing) else 0


if __name__ == "__main__":
    sys.exit(main())
