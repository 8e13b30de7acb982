#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The Windows zip: sigilero-cli.exe, the licence, the Spanish README and
the SHA-256 of the .exe, the same bytes from every build of the same source.

    make_zip.py EXE COPYING LEAME ZIP

Every member has the same fixed date and mode, in a fixed order; the texts
get CR LF line breaks, as Notepad wants them. ZIP.sha256 beside it holds
the zip's own SHA-256 as sha256sum prints it.
"""

import hashlib
import os
import sys
import zipfile

exe, copying, leame, out = sys.argv[1:5]


def text(path):
    with open(path, "rb") as f:
        return f.read().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


with open(exe, "rb") as f:
    program = f.read()
members = [
    ("sigilero-cli.exe", program),
    ("COPYING.txt", text(copying)),
    ("LEAME.txt", text(leame)),
    ("SHA256SUMS.txt",
     (hashlib.sha256(program).hexdigest() + "  sigilero-cli.exe\r\n").encode("ascii")),
]
folder = os.path.splitext(os.path.basename(out))[0]
partial = out + ".part"
with zipfile.ZipFile(partial, "w") as archive:
    for name, data in members:
        member = zipfile.ZipInfo(f"{folder}/{name}", date_time=(1980, 1, 1, 0, 0, 0))
        member.compress_type = zipfile.ZIP_DEFLATED
        member.create_system = 0  # made on MS-DOS: no Unix modes to differ
        member.external_attr = 0
        archive.writestr(member, data, compresslevel=9)
os.replace(partial, out)
with open(out, "rb") as f:
    digest = hashlib.sha256(f.read()).hexdigest()
with open(out + ".sha256", "w") as f:
    f.write(f"{digest}  {os.path.basename(out)}\n")
