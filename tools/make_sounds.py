#!/usr/bin/env python3
"""Synthesises the shipped sound effects into assets/sounds/ (16-bit mono PCM WAV, 44.1 kHz).

coin: a short two-note chime for a tap that mines. Run again after changing it.
"""
import math
import os
import struct
import wave

RATE = 44100
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "sounds")


def tone(freq, seconds, volume=0.35, decay=18.0):
    n = int(RATE * seconds)
    return [volume * math.exp(-decay * i / RATE) * math.sin(2 * math.pi * freq * i / RATE)
            for i in range(n)]


def write(name, samples):
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767))
                               for s in samples))
    print("wrote", os.path.relpath(path))


def coin():
    first = tone(1318.5, 0.07, decay=30.0)
    second = tone(1975.5, 0.22, decay=16.0)
    return first + second


if __name__ == "__main__":
    write("coin", coin())
