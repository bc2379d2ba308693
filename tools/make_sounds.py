#!/usr/bin/env python3
"""Synthesises the shipped sounds into assets/sounds/ (16-bit mono PCM WAV).

coin: a short two-note chime for a tap that mines (44.1 kHz).
click: the tick of a switch on the settings screen (44.1 kHz).
theme: the music, eight seconds that loop without a seam (22.05 kHz: it is the largest file).
Run again after changing it.
"""
import math
import os
import struct
import wave

RATE = 44100
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "sounds")


def tone(freq, seconds, volume=0.35, decay=18.0, rate=RATE):
    n = int(rate * seconds)
    return [volume * math.exp(-decay * i / rate) * math.sin(2 * math.pi * freq * i / rate)
            for i in range(n)]


def write(name, samples, rate=RATE):
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767))
                               for s in samples))
    print("wrote", os.path.relpath(path))


def coin():
    first = tone(1318.5, 0.07, decay=30.0)
    second = tone(1975.5, 0.22, decay=16.0)
    return first + second


def click():
    # A short burst at a high pitch, falling off within a few milliseconds.
    return tone(2600.0, 0.03, volume=0.3, decay=160.0)


THEME_RATE = 22050
BEAT = 0.25  # seconds per eighth note at 120 beats a minute


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def theme():
    """Four chords of two seconds (C, A minor, F, G), each an eighth-note arpeggio over a soft
    bass. Every note has died away before the loop starts again, so it loops without a click."""
    chords = [(48, [60, 64, 67, 72]), (45, [57, 60, 64, 69]), (41, [53, 57, 60, 65]),
              (43, [55, 59, 62, 67])]
    total = int(THEME_RATE * 2.0 * len(chords))
    out = [0.0] * total

    def mix(start_seconds, samples):
        start = int(start_seconds * THEME_RATE)
        for i, v in enumerate(samples):
            if start + i < total:
                out[start + i] += v

    for c, (bass, notes) in enumerate(chords):
        t0 = c * 2.0
        mix(t0, tone(midi(bass), 1.9, volume=0.16, decay=2.0, rate=THEME_RATE))
        for k in range(8):
            note = notes[[0, 1, 2, 3, 2, 1, 2, 1][k]]
            mix(t0 + k * BEAT, tone(midi(note), 0.45, volume=0.09, decay=7.0, rate=THEME_RATE))
    # A fade over the last notes of the loop keeps its end and start level.
    fade = int(0.05 * THEME_RATE)
    for i in range(fade):
        out[total - 1 - i] *= i / fade
    return out


if __name__ == "__main__":
    write("coin", coin())
    write("click", click())
    write("theme", theme(), THEME_RATE)
