#!/usr/bin/env python3
"""Writes the scanner's beep, resources/Sounds/Beep1.wav: a short sine tone
with soft edges, 16-bit mono PCM. Run it again after changing the numbers
below; it needs nothing beyond the standard library.
"""
import math
import os
import struct
import wave

RATE = 44100          # samples per second
FREQUENCY = 2400.0    # Hz
DURATION = 0.09       # seconds
EDGE = 0.006          # seconds of fade at each end
LEVEL = 0.45          # peak amplitude, 0 to 1


def samples():
    count = int(RATE * DURATION)
    edge = int(RATE * EDGE)
    for i in range(count):
        gain = min(1.0, i / edge, (count - 1 - i) / edge)
        yield int(32767 * LEVEL * gain * math.sin(2 * math.pi * FREQUENCY * i / RATE))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, "resources", "Sounds", "Beep1.wav")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", s) for s in samples()))


if __name__ == "__main__":
    main()
