#!/usr/bin/python3
"""Draws the client's music: short original loops of sine notes over a soft bass, written as
16-bit mono RIFF/WAVE files where each request loads them.

Run from the repository root:  scripts/make-sounds.py   (re-running gives the same bytes)

- content/Resources/BGM/: built-in tracks, named by the root object's start-up values (the home
  music, the default battle music);
- content/BGM/: tracks of the content system, named by the tables and the battle scene as
  "BGM/<name>.mp3" (a map's or a king's battle music, the result music). The names keep the
  ending the tables give them; the bytes are WAVE, which the client's decoder and the window's
  mixer recognise by their content.
"""
import math
import os
import struct
import sys
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILT_IN = os.path.join(ROOT, "content", "Resources", "BGM")
CONTENT = os.path.join(ROOT, "content", "BGM")
RATE = 16000

# Note names to frequencies (equal temperament, A4 = 440 Hz).
_STEPS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def freq(note):
    if note == "-":
        return 0.0
    name, octave = note[:-1], int(note[-1])
    step = _STEPS[name[0]] + (1 if "#" in name else 0) - (1 if name.endswith("b") else 0)
    return 440.0 * 2 ** ((step + 12 * (octave - 4)) / 12)


def render(melody, bass, beat, volume=0.3):
    """Melody notes of one beat each over bass notes of four beats; a short fade at each note's
    ends keeps the loop free of clicks."""
    n = int(RATE * beat)
    fade = int(RATE * 0.012)
    out = bytearray()
    for i, note in enumerate(melody):
        f, b = freq(note), freq(bass[(i // 4) % len(bass)])
        for k in range(n):
            env = min(1.0, k / fade, (n - 1 - k) / fade)
            t = (i * n + k) / RATE
            v = 0.0
            if f:
                v += 0.7 * env * math.sin(2 * math.pi * f * t)
                v += 0.15 * env * math.sin(4 * math.pi * f * t)
            if b:
                bass_env = min(1.0, ((i % 4) * n + k) / fade)  # rises as each bass note starts
                v += 0.35 * bass_env * math.sin(2 * math.pi * b * t)
            out += struct.pack("<h", int(max(-1.0, min(1.0, volume * v)) * 32767))
    return bytes(out)


def write(folder, name, frames):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    return path


# name -> (folder, melody, bass, seconds per beat)
TRACKS = {
    "home_theme.wav": (BUILT_IN, "C5 E5 G5 E5 F5 A5 G5 E5 D5 F5 E5 C5 D5 B4 C5 -".split(),
                       "C3 F3 G3 C3".split(), 0.3),
    "battle_theme.wav": (BUILT_IN, "A4 C5 E5 C5 A4 D5 F5 D5 G4 B4 D5 B4 E5 D5 C5 B4".split(),
                         "A2 D3 G2 E3".split(), 0.2),
    "bgm_trial.mp3": (CONTENT, "E5 G5 A5 G5 E5 D5 C5 D5 E5 G5 A5 C6 B5 A5 G5 -".split(),
                      "C3 A2 F2 G2".split(), 0.2),
    "bgm_ash_plain.mp3": (CONTENT, "D5 F5 A5 F5 E5 G5 Bb5 G5 D5 F5 A5 D6 C6 A5 F5 -".split(),
                          "D3 C3 Bb2 A2".split(), 0.2),
    "bgm_tide_fjord.mp3": (CONTENT, "G4 B4 D5 B4 A4 C5 E5 C5 B4 D5 G5 D5 C5 B4 A4 -".split(),
                           "G2 A2 B2 C3".split(), 0.25),
    "bgm_iron_forge.mp3": (CONTENT, "E4 E4 G4 E4 A4 G4 E4 D4 E4 E4 G4 B4 A4 G4 E4 -".split(),
                           "E2 E2 C3 D3".split(), 0.18),
    "battle_win.mp3": (CONTENT, "C5 E5 G5 C6 G5 C6 E6 -".split(), "C3 G2".split(), 0.25),
    "battle_lose.mp3": (CONTENT, "A4 G4 F4 E4 D4 C4 B3 -".split(), "A2 E2".split(), 0.35),
    "battle_draw.mp3": (CONTENT, "D5 F5 D5 E5 C5 D5 - -".split(), "D3 A2".split(), 0.3),
    "battle_escape.mp3": (CONTENT, "E5 D5 B4 G4 E4 - - -".split(), "E3 B2".split(), 0.25),
}


def main():
    for name, (folder, melody, bass, beat) in sorted(TRACKS.items()):
        write(folder, name, render(melody, bass, beat))
    print("sounds: %d tracks written" % len(TRACKS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
