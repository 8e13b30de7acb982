#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Checks that debian/copyright says of every file of the source what the
REUSE data says (the SPDX headers and .reuse/dep5, as `reuse spdx` reports
them): the same licence and the same copyright holders, that every licence
it names has its text, and that every Files pattern matches some file.

usage: packaging/check_copyright.py [SPDX_REPORT]   (default: runs reuse spdx)
"""

import re
import subprocess
import sys
from pathlib import Path

# Debian's short names for the SPDX identifiers this source uses.
DEBIAN_NAMES = {"GPL-3.0-or-later": "GPL-3+", "CC0-1.0": "CC0-1.0"}


def fail(message):
    sys.exit(f"check_copyright.py: {message}")


def reuse_files(report):
    """Maps each file's path to (licence, set of copyright lines)."""
    files = {}
    for block in report.split("\n\n"):
        name = re.search(r"^FileName: \./(.*)$", block, re.M)
        if not name:
            continue
        licences = re.findall(r"^LicenseInfoInFile: (.*)$", block, re.M)
        text = re.search(r"^FileCopyrightText: <text>(.*?)</text>", block, re.M | re.S)
        holders = set()
        if text:
            for line in text.group(1).splitlines():
                line = re.sub(r"^(SPDX-FileCopyrightText:|Copyright)?\s*(\([Cc]\)|©)?\s*", "",
                              line.strip())
                if line:
                    holders.add(line)
        files[name.group(1)] = (" and ".join(sorted(licences)), holders)
    return files


def paragraphs(text):
    """The paragraphs of a deb822 file, each a dict of fields."""
    result = []
    for chunk in re.split(r"\n\s*\n", text.strip()):
        fields = {}
        key = None
        for line in chunk.splitlines():
            if line.startswith("#"):
                continue
            if line[:1] in (" ", "\t") and key:
                fields[key] += "\n" + line.strip()
            else:
                key, _, value = line.partition(":")
                fields[key] = value.strip()
        result.append(fields)
    return result


def pattern_regex(pattern):
    # In the copyright format, * matches any characters including /, and ?
    # any one character.
    return re.compile("".join(".*" if c == "*" else "." if c == "?" else re.escape(c)
                              for c in pattern) + r"\Z")


def main():
    if len(sys.argv) > 1:
        report = Path(sys.argv[1]).read_text(encoding="utf-8")
    else:
        report = subprocess.run(["reuse", "spdx"], check=True, capture_output=True,
                                text=True).stdout
    files = reuse_files(report)
    if not files:
        fail("reuse spdx listed no files")

    copyright_paragraphs = paragraphs(Path("debian/copyright").read_text(encoding="utf-8"))
    stanzas = [p for p in copyright_paragraphs if "Files" in p]
    texts = {p["License"].split("\n")[0] for p in copyright_paragraphs
             if "License" in p and "Files" not in p and "\n" in p["License"]}
    problems = []
    used = set()
    for path, (licence, holders) in sorted(files.items()):
        match = None
        for index, stanza in enumerate(stanzas):
            if any(pattern_regex(p).match(path) for p in stanza["Files"].split()):
                match = index
        if match is None:
            problems.append(f"{path}: no Files paragraph matches it")
            continue
        used.add(match)
        stanza = stanzas[match]
        wanted = " and ".join(DEBIAN_NAMES.get(l, l) for l in licence.split(" and "))
        stated = stanza["License"].split("\n")[0].strip()
        if stated != wanted:
            problems.append(f"{path}: debian/copyright says {stated}, REUSE says {licence}")
        stated_holders = {line for line in stanza["Copyright"].split("\n") if line}
        if stated_holders != holders:
            problems.append(f"{path}: debian/copyright names {sorted(stated_holders)}, "
                            f"REUSE {sorted(holders)}")
    for index, stanza in enumerate(stanzas):
        if index not in used:
            problems.append(f"Files: {stanza['Files']} matches no file of the source")
        for name in re.split(r"\s+(?:and|or)\s+", stanza["License"].split("\n")[0].strip()):
            if name not in texts:
                problems.append(f"licence {name} has no License paragraph with its text")
    if problems:
        shown = problems[:20] + ([f"... and {len(problems) - 20} more"] if len(problems) > 20 else [])
        fail("debian/copyright disagrees with the REUSE data:\n  " + "\n  ".join(shown))
    print(f"check_copyright.py: debian/copyright agrees with the REUSE data on "
          f"{len(files)} files")


if __name__ == "__main__":
    main()
