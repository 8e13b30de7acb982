#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""sigilero-cli.exe under Wine against the Linux sigilero-cli.

Both programs run the same command lines in the same folder, on the same
files, standard input and environment; their standard output must match
byte for byte, and so must their exit codes and messages. A correspondent
on Windows reads back what the Linux program wrote only if they do.

    cli_differential.py LINUX_CLI EXE ORACLE WINE...

ORACLE is the core's own pass oracle (tests/web/pass_oracle.cpp), which
makes the key books as the window saves them; WINE is the command that
runs a Windows program (the build's emulator, whose environment names the
Wine prefix). Wine's server and services must be running already (the
ctest fixture "wine" starts them), or each run takes seconds.
"""

import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile

LINUX_CLI, EXE, ORACLE = sys.argv[1:4]
WINE = sys.argv[4:]

KEY, CLONE = "Lobo7", "5172093846"
ACCESS_KEY, BOOK_CLONE = "LLAVE7", "5172093846"


def cp1252(text):
    return text.encode("cp1252")


# Letters as users write them: Windows-1252 with CR LF from Windows
# programs, LF from Linux ones, mixed where pasted together, tabs, accents,
# the signs Spanish uses, and a Ctrl+Z that a text-mode read would end at.
LETTERS = {
    "carta_crlf.txt": cp1252("Querida Ana:\r\nLa reunión es el día 5, a las 18 h.\r\n"
                             "\tUn abrazo,\r\nJosé Núñez\r\n"),
    "carta_lf.txt": cp1252("¿Vienes el sábado?\n¡Claro que sí!\n\tÑandú «cigüeña»\n"),
    "carta_mezcla.txt": cp1252("línea uno\r\nlínea dos\nlínea tres\rfin € ‰ “comillas”"),
    "carta_ctrlz.txt": cp1252("antes\x1adespués\r\notra línea\r\n\x1a\r\n"),
    "carta_barra.txt": cp1252("uno | dos || tres\r\n"),
    "vacía.txt": b"",
    "carta_utf8.txt": "Niño pequeño, ¿qué tal? €, ≠ y 漢字\n".encode("utf-8"),
    "carta_bom.txt": "\ufeffCanción de cuna\r\nárbol\r\n".encode("utf-8"),
    "señal_ñandú.txt": cp1252("Nombre de archivo con acentos: ñ á é\r\n"),
}


def random_letter(rng):
    words = ["el", "niño", "canción", "AÑO", "Ávila", "¿qué?", "¡sí!", "año", "pingüino",
             "18:30", "«cita»", "€", "x", "ÁÉÍÓÚ", "calle", "Núñez"]
    breaks = ["\r\n", "\n", "\r", "\t", " ", "  "]
    text = "".join(rng.choice(words) + rng.choice(breaks) for _ in range(rng.randint(1, 60)))
    return cp1252(text)


def oracle_book(entries):
    """A key-book file as the window saves it, from the core itself."""
    def string(b):
        return struct.pack("<I", len(b)) + b
    request = b"B" + struct.pack("<I", 0) + string(cp1252(ACCESS_KEY)) + \
        string(cp1252(BOOK_CLONE)) + string(cp1252(entries))
    answer = subprocess.run([ORACLE], input=request, capture_output=True, check=True).stdout
    (size,) = struct.unpack("<I", answer[:4])
    assert size > 0, "the oracle made no book"
    return answer[4:4 + size]


def main():
    root = tempfile.mkdtemp(prefix="sigilero_differential_")
    try:
        return run(root)
    finally:
        shutil.rmtree(root, ignore_errors=True)


def run(root):
    work = os.path.join(root, "trabajo")
    os.makedirs(work)
    rng = random.Random(42)
    for name, data in LETTERS.items():
        with open(os.path.join(work, name), "wb") as f:
            f.write(data)
    for i in range(20):
        LETTERS[f"azar_{i}.txt"] = random_letter(rng)
        with open(os.path.join(work, f"azar_{i}.txt"), "wb") as f:
            f.write(LETTERS[f"azar_{i}.txt"])
    os.makedirs(os.path.join(root, "Sigilo_R"), mode=0o700)
    book = oracle_book("1\tAna\t6038172945\tzzzzz\tprima\n1\tÁlvaro\t1234567890\tAb3De\t\n"
                       "3\tNúñez\t9876543210\tQwert\tcon acentos\n")
    with open(os.path.join(root, "Sigilo_R", "Safety_Copy.txt"), "wb") as f:
        f.write(book)
    with open(os.path.join(work, "libro.txt"), "wb") as f:
        f.write(book)

    env = {
        "PATH": "/usr/bin:/bin",
        "HOME": root,
        "XDG_CONFIG_HOME": os.path.join(root, "config"),
        "LC_ALL": "C.UTF-8",
        "LANG": "C.UTF-8",
    }

    def both(args, stdin=b"", extra=None):
        run_env = dict(env, **(extra or {}))
        linux = subprocess.run([LINUX_CLI] + args, input=stdin, capture_output=True, cwd=work,
                               env=run_env)
        windows = subprocess.run(WINE + [EXE] + args, input=stdin, capture_output=True,
                                 cwd=work, env=run_env)
        return linux, windows

    failures = []
    count = 0

    def compare(name, args, linux, windows):
        for what, a, b in (("exit code", linux.returncode, windows.returncode),
                           ("standard output", linux.stdout, windows.stdout),
                           ("standard error", linux.stderr, windows.stderr)):
            if a != b:
                failures.append(f"{name}: {' '.join(args)}: {what} differs:\n"
                                f"  Linux:   {a!r}\n  Windows: {b!r}")

    def check(name, args, stdin=b"", extra=None):
        nonlocal count
        count += 1
        linux, windows = both(args, stdin, extra)
        compare(name, args, linux, windows)
        return linux

    key = ["--key", KEY, "--clone", CLONE]
    # Every letter, from its file and from standard input, both ways.
    for name, data in LETTERS.items():
        utf8 = ["--utf8"] if "utf8" in name or "bom" in name else []
        cipher = check(name, ["encipher"] + key + utf8 + [name]).stdout
        check(name + " (input)", ["encipher"] + key + utf8, data)
        cipher_name = "cifrado_" + name
        with open(os.path.join(work, cipher_name), "wb") as f:
            f.write(cipher)
        check(cipher_name, ["decipher"] + key + utf8 + [cipher_name])
        check(cipher_name + " (input)", ["decipher"] + key + utf8, cipher)
    # The key and clone from the environment, and the clone of the settings.
    letter = LETTERS["carta_crlf.txt"]
    check("key from the environment", ["encipher"], letter, {"SIGILERO_KEY": KEY})
    check("both from the environment", ["encipher"], letter,
          {"SIGILERO_KEY": "Señá", "SIGILERO_CLONE": "0123456789"})
    check("accented key", ["encipher", "--key", "Ñandú"], letter)
    # Refusals, usage and errors.
    check("no key", ["encipher"], letter)
    check("short key", ["encipher", "--key", "ab"], letter)
    check("long key", ["encipher", "--key", "abcdefg"], letter)
    check("long clone", ["encipher", "--key", KEY, "--clone", "12345678901"], letter)
    check("letters in the clone", ["encipher", "--key", KEY, "--clone", "12345abcde"], letter)
    check("not a cipher text", ["decipher"] + key, cp1252("esto no es un cifrado ñ\r\n"))
    check("missing file", ["encipher"] + key + ["no_existe.txt"])
    check("a folder", ["encipher"] + key + ["."])
    check("unknown option", ["encipher", "--bogus"])
    check("option without value", ["encipher", "--key"])
    check("no command", [])
    check("help", ["--help"])
    # Spanish messages, the characters still UTF-8: Wine reads the command
    # line in the character set of the locale, and es_ES.UTF-8 need not be
    # installed.
    spanish = {"LC_ALL": "", "LC_MESSAGES": "es_ES.UTF-8"}
    check("help in Spanish", ["--help"], b"", spanish)
    check("short key in Spanish", ["encipher", "--key", "ab"], letter, spanish)
    check("accented key in Spanish", ["encipher", "--key", "Ñandú"], letter, spanish)
    check("missing file in Spanish", ["encipher"] + key + ["no_existe.txt"], b"", spanish)
    check("unknown option in Spanish", ["book", "list", "--bogus"], b"", spanish)
    check("version", ["--version"])
    # Key books: the given file, the working folder's, and the wrong keys.
    check("book list", ["book", "list", "--access-key", ACCESS_KEY, "--file", "libro.txt"])
    check("book list, lower case", ["book", "list", "--access-key", "llave7", "--file",
                                    "libro.txt"])
    check("book list, working folder", ["book", "list"], b"",
          {"SIGILERO_ACCESS_KEY": ACCESS_KEY})
    # A working folder that anyone may write is nobody's: both pass it over
    # (Windows by its access list, which Wine makes of the mode) and find no
    # book in the documents folder, each system's own.
    count += 1
    os.chmod(os.path.join(root, "Sigilo_R"), 0o777)
    linux, windows = both(["book", "list"], b"", {"SIGILERO_ACCESS_KEY": ACCESS_KEY})
    os.chmod(os.path.join(root, "Sigilo_R"), 0o700)
    if (linux.returncode, windows.returncode, linux.stdout, windows.stdout) != (66, 66, b"", b""):
        failures.append(f"a working folder anyone may write was taken: Linux {linux!r}, "
                        f"Windows {windows!r}")
    check("book list, wrong key", ["book", "list", "--access-key", "OTRA1", "--file",
                                   "libro.txt"])
    check("book list, no key", ["book", "list", "--file", "libro.txt"])
    check("book list, from input", ["book", "list", "--access-key", ACCESS_KEY, "--file", "-"],
          book)
    check("book list, missing", ["book", "list", "--access-key", ACCESS_KEY, "--file",
                                 "ninguno.txt"])
    check("book list, cut short", ["book", "list", "--access-key", ACCESS_KEY, "--file", "-"],
          book[:len(book) // 2])

    # The book's commands: each program writes a book of its own through the
    # same steps, in a folder of its own under the same name, so that every
    # message matches; then each lists and changes the other's, and the two
    # books, their versions and check files are the same bytes.
    sides = {"linux": os.path.join(root, "libro_linux"), "windows": os.path.join(root, "libro_windows")}
    for folder in sides.values():
        os.makedirs(folder)
    book_env = {"SIGILERO_ACCESS_KEY": ACCESS_KEY}

    def book_step(name, args, stdin=b"", in_other=False, extra=None):
        nonlocal count
        count += 1
        run_env = dict(env, **book_env, **(extra or {}))
        linux_dir, windows_dir = sides["linux"], sides["windows"]
        if in_other:
            linux_dir, windows_dir = windows_dir, linux_dir
        linux = subprocess.run([LINUX_CLI] + args, input=stdin, capture_output=True,
                               cwd=linux_dir, env=run_env)
        windows = subprocess.run(WINE + [EXE] + args, input=stdin, capture_output=True,
                                 cwd=windows_dir, env=run_env)
        compare(name, args, linux, windows)

    file = ["--file", "libro.txt"]
    steps = [
        ("list before", ["book", "list"] + file),
        ("new", ["book", "new"] + file),
        ("new again", ["book", "new"] + file),
        ("add", ["book", "add", "Ana", "6038172945", "zzzzz", "prima"] + file),
        ("add, accents", ["book", "add", "Núñez", "1234567890", "Ab3De", "año nuevo", "--page",
                          "3"] + file),
        ("add, page 7", ["book", "add", "Zoe", "9876543210", "Qwert"] + file + ["--page", "7"]),
        ("add, bad clone", ["book", "add", "Luis", "12ab", "Qwert"] + file),
        ("add, page 8", ["book", "add", "Luis", "1111111111", "Qwert", "--page", "8"] + file),
        ("list", ["book", "list"] + file),
        ("find", ["book", "find", "nunez"] + file),
        ("find nothing", ["book", "find", "xyz"] + file),
        ("encipher --to", ["encipher", "--to", "Núñez", "--book-file", "libro.txt"],
         LETTERS["carta_crlf.txt"]),
        ("encipher --to nobody", ["encipher", "--to", "Nadie", "--book-file", "libro.txt"],
         LETTERS["carta_crlf.txt"]),
        ("remove", ["book", "remove", "Ana"] + file),
        ("remove again", ["book", "remove", "Ana"] + file),
        ("wrong access key", ["book", "add", "Eva", "2222222222", "Abcde", "--access-key",
                              "OTRA1"] + file),
        ("add after remove", ["book", "add", "Eva", "2222222222", "Abcde"] + file),
    ]
    steps.append(("remove, in Spanish", ["book", "remove", "Nadie"] + file, b"", False, spanish))
    for step in steps:
        book_step(*step)
    # Each program on the other's book.
    book_step("list the other's", ["book", "list"] + file, in_other=True)
    book_step("add to the other's", ["book", "add", "Otro", "3333333333", "Xyz12"] + file,
              in_other=True)
    book_step("list the other's again", ["book", "list"] + file, in_other=True)
    names = sorted(set(os.listdir(sides["linux"])) | set(os.listdir(sides["windows"])))
    for name in names:
        contents = []
        for folder in sides.values():
            path = os.path.join(folder, name)
            contents.append(open(path, "rb").read() if os.path.isfile(path) else None)
        # The lock file names its holder, which differs.
        if contents[0] != contents[1] and not name.endswith(".lock"):
            failures.append(f"book file {name}: the two programs' books differ")
    if "libro.txt" not in names or "libro.1.txt" not in names:
        failures.append(f"the books were not written with their versions: {names}")

    # The settings, where each system keeps them: Qt's file on Linux, the
    # registry key on Windows.
    os.makedirs(os.path.join(root, "config", "Sigilero"))
    with open(os.path.join(root, "config", "Sigilero", "Sigilero.conf"), "w") as f:
        f.write("[General]\ndefaultClone=0246813579\n")
    subprocess.run(WINE + ["reg", "add", "HKCU\\Software\\Sigilero\\Sigilero", "/v",
                           "defaultClone", "/t", "REG_SZ", "/d", "0246813579", "/f"],
                   env=env, capture_output=True, check=True)
    try:
        with_setting = check("clone of the settings", ["encipher", "--key", KEY], letter)
        default = subprocess.run([LINUX_CLI, "encipher", "--key", KEY, "--clone", "0246813579"],
                                 input=letter, capture_output=True, env=env, check=True).stdout
        if with_setting.stdout != default:
            failures.append("clone of the settings: not the clone that the settings hold")
    finally:
        subprocess.run(WINE + ["reg", "delete", "HKCU\\Software\\Sigilero", "/f"], env=env,
                       capture_output=True, check=False)

    for failure in failures:
        print(failure)
    print(f"{count} command lines, {len(failures)} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
