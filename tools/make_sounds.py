#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Sigilero developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Write the program's three sound effects into resources/sounds/.

Run from anywhere: python3 tools/make_sounds.py
Only the standard library is used. The formats and lengths are fixed
because the program and its packaging expect exactly these files:

  TC.wav    mono,   22050 Hz, 16 bit,    54 samples  (key click)
  BN.wav    stereo, 22050 Hz, 16 bit,  4651 frames   (soft chime)
  DISP.wav  mono,   22050 Hz,  8 bit, 22371 samples  (rising tone)
"""

import math
import os
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
OUT_DIR = os.path.join(HERE, os.pardir, "resources", "sounds")


def clamp(value, low, high):
    return max(low, min(high, value))


def write_wave(name, channels, sample_width, frames):
    """frames: list of tuples of floats in [-1, 1], one value per channel."""
    path = os.path.normpath(os.path.join(OUT_DIR, name))
    data = bytearray()
    for frame in frames:
        assert len(frame) == channels
        for value in frame:
            value = clamp(value, -1.0, 1.0)
            if sample_width == 2:
                data += struct.pack("<h", int(round(value * 32767)))
            elif sample_width == 1:
                # 8-bit WAVE data is unsigned; silence is 128.
                data += struct.pack("<B", clamp(128 + int(round(value * 127)), 0, 255))
            else:
                raise ValueError("unsupported sample width")
    with wave.open(path, "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(sample_width)
        out.setframerate(RATE)
        out.writeframes(bytes(data))
    if len(data) % 2:
        pad_odd_chunk(path)
    return path


def pad_odd_chunk(path):
    """RIFF chunks are word aligned: an odd-sized data chunk is followed by
    one pad byte that the chunk size does not count but the RIFF size does.
    The wave module leaves it out, so add it here."""
    with open(path, "r+b") as f:
        f.seek(0, os.SEEK_END)
        f.write(b"\x00")
        total = f.tell()
        f.seek(4)
        f.write(struct.pack("<I", total - 8))


def click():
    """A 54-sample click: a quickly damped 3 kHz burst."""
    count = 54
    frames = []
    for n in range(count):
        t = n / RATE
        envelope = math.exp(-n / 9.0) * (1.0 - n / count)
        attack = min(1.0, n / 2.0)
        value = 0.45 * attack * envelope * math.sin(2 * math.pi * 3000 * t)
        frames.append((value,))
    return frames


def chime():
    """A soft two-partial chime, slightly wider on the right channel."""
    count = 4651
    attack = int(0.012 * RATE)
    frames = []
    for n in range(count):
        t = n / RATE
        if n < attack:
            env = 0.5 - 0.5 * math.cos(math.pi * n / attack)
        else:
            env = math.exp(-(n - attack) / (0.07 * RATE))
        # Raised-cosine tail so the last sample reaches silence.
        tail = count - 1 - n
        if tail < 400:
            env *= 0.5 - 0.5 * math.cos(math.pi * tail / 400)
        base = math.sin(2 * math.pi * 1318.5 * t)      # E6
        upper = math.sin(2 * math.pi * 1975.5 * t)     # B6
        left = 0.30 * env * (0.75 * base + 0.25 * upper)
        right = 0.30 * env * (0.70 * base + 0.30 * math.sin(2 * math.pi * 1976.5 * t))
        frames.append((left, right))
    return frames


def rising_tone():
    """About one second of a tone sweeping from 440 Hz up to 880 Hz."""
    count = 22371
    start, stop = 440.0, 880.0
    fade = int(0.08 * RATE)
    duration = count / RATE
    frames = []
    phase = 0.0
    for n in range(count):
        t = n / RATE
        # Exponential sweep: frequency doubles over the whole length.
        freq = start * (stop / start) ** (t / duration)
        phase += 2 * math.pi * freq / RATE
        env = 1.0
        if n < fade:
            env = 0.5 - 0.5 * math.cos(math.pi * n / fade)
        elif count - 1 - n < fade:
            env = 0.5 - 0.5 * math.cos(math.pi * (count - 1 - n) / fade)
        value = 0.35 * env * (0.85 * math.sin(phase) + 0.15 * math.sin(2 * phase))
        frames.append((value,))
    return frames


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    written = [
        write_wave("TC.wav", 1, 2, click()),
        write_wave("BN.wav", 2, 2, chime()),
        write_wave("DISP.wav", 1, 1, rising_tone()),
    ]
    for path in written:
        with wave.open(path, "rb") as check:
            print("%-10s channels=%d rate=%d width=%d bytes frames=%d" % (
                os.path.basename(path), check.getnchannels(), check.getframerate(),
                check.getsampwidth(), check.getnframes()))


if __name__ == "__main__":
    main()
