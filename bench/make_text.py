#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes deterministic Spanish text in Windows-1252 with CR LF line breaks.

usage: make_text.py SIZE OUTPUT

SIZE is a byte count, optionally with a K or M suffix (KiB, MiB). The text
starts and ends with a letter, so trimming leaves it whole.
"""

import random
import sys

WORDS = (
    "el la de que y en un una por con para como más pero está también año "
    "mañana niño señor corazón canción estación pequeño después aquí allí tú "
    "él sí así día país qué cuándo dónde música árbol fácil difícil último "
    "teléfono pingüino cigüeña vergüenza casa perro gato montaña ciudad camino "
    "trabajo familia Ángel Álvaro Sánchez Muñoz Íñigo Óscar Élida España "
    "Bogotá México Perú"
).split()


def parse_size(text):
    units = {"K": 1024, "M": 1024 * 1024}
    if text[-1:].upper() in units:
        return int(text[:-1]) * units[text[-1].upper()]
    return int(text)


def sentences(rng):
    while True:
        kind = rng.randrange(10)  # 0: question, 1: exclamation
        words = rng.choices(WORDS, k=4 + rng.randrange(11))
        words[0] = words[0][0].upper() + words[0][1:]
        body = ""
        for i, word in enumerate(words):
            body += word
            if i + 1 < len(words):
                body += ", " if rng.randrange(7) == 0 else " "
        if kind == 0:
            yield "¿" + body + "?"
        elif kind == 1:
            yield "¡" + body + "!"
        else:
            yield body + "."


def make_text(size, seed=1):
    rng = random.Random(seed)
    parts = []
    total = 0
    line = ""
    lines_in_paragraph = 0
    for sentence in sentences(rng):
        if line and len(line) + 1 + len(sentence) > 70:
            lines_in_paragraph += 1
            end = "\r\n\r\n" if lines_in_paragraph % 6 == 0 else "\r\n"
            chunk = (line + end).encode("cp1252")
            parts.append(chunk)
            total += len(chunk)
            if total >= size:
                break
            line = sentence
        else:
            line = line + " " + sentence if line else sentence
    data = bytearray(b"".join(parts)[:size])
    while data and data[-1] < ord("A"):
        data.pop()
    while len(data) < size:
        data.append(ord("a"))
    return bytes(data)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 64
    with open(argv[2], "wb") as out:
        out.write(make_text(parse_size(argv[1])))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
