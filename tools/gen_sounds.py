#!/usr/bin/env python3
"""Synthesises the game's sound effects and its background tune into assets/Sound/*.wav.

Run from anywhere: python3 tools/gen_sounds.py. Only the standard library is used (wave, math,
struct, random with a fixed seed), so the output is the same on every run. Every file is
44.1 kHz, mono, 16-bit, normalised to a peak of -1.5 dBFS.
"""
import math
import os
import random
import struct
import wave

RATE = 44100
PEAK = 10 ** (-1.5 / 20)  # -1.5 dBFS
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sound")
TAU = 2 * math.pi


def note(name):
    """Frequency of a note such as "C5" or "F#4" (A4 = 440 Hz)."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1,
             "A": 0, "A#": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[pitch] + 12 * (octave - 4)) / 12.0)


def buf(seconds):
    return [0.0] * int(seconds * RATE)


def env_adsr(t, length, attack, decay, sustain, release):
    if t < attack:
        return t / attack
    if t < attack + decay:
        return 1 - (1 - sustain) * (t - attack) / decay
    if t < length - release:
        return sustain
    if t < length:
        return sustain * max(0.0, (length - t) / release)
    return 0.0


def tone(out, start, length, freq, amp, wave_kind="sine", attack=0.005, decay=0.08, sustain=0.5,
         release=0.05, glide=0.0, vibrato=0.0):
    """Adds one note to `out`; `glide` is the change of frequency per second (Hz/s)."""
    i0 = int(start * RATE)
    n = int(length * RATE)
    phase = 0.0
    for k in range(n):
        i = i0 + k
        if i >= len(out):
            break
        t = k / RATE
        f = freq + glide * t
        if vibrato:
            f *= 1 + 0.006 * math.sin(TAU * vibrato * t)
        phase += TAU * f / RATE
        if wave_kind == "sine":
            v = math.sin(phase)
        elif wave_kind == "tri":
            v = 2 / math.pi * math.asin(math.sin(phase))
        elif wave_kind == "soft":  # a sine with a little second and third harmonic
            v = math.sin(phase) + 0.3 * math.sin(2 * phase) + 0.12 * math.sin(3 * phase)
        elif wave_kind == "bell":
            v = math.sin(phase) + 0.4 * math.sin(2.76 * phase) * math.exp(-6 * t) + 0.2 * math.sin(5.4 * phase) * math.exp(-10 * t)
        else:
            raise ValueError(wave_kind)
        out[i] += amp * v * env_adsr(t, length, attack, decay, sustain, release)


def noise(out, start, length, amp, decay_rate, lowpass=0.2, rng=None):
    """Adds filtered noise with an exponential decay (a burst, a whoosh)."""
    rng = rng or random.Random(7)
    i0 = int(start * RATE)
    y = 0.0
    for k in range(int(length * RATE)):
        i = i0 + k
        if i >= len(out):
            break
        t = k / RATE
        y += lowpass * (rng.uniform(-1, 1) - y)
        out[i] += amp * y * math.exp(-decay_rate * t) * min(1.0, t / 0.003)


def normalise(samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    g = PEAK / peak
    return [s * g for s in samples]


def fade_edges(samples, seconds=0.004):
    n = min(len(samples) // 2, int(seconds * RATE))
    for k in range(n):
        samples[k] *= k / n
        samples[-1 - k] *= k / n
    return samples


def save(name, samples, edges=True):
    os.makedirs(OUT, exist_ok=True)
    samples = normalise(samples)
    if edges:
        samples = fade_edges(samples)
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples))


def arpeggio(notes, step, length, kind="bell", amp=0.5, total=None):
    out = buf(total or step * len(notes) + length)
    for i, n in enumerate(notes):
        tone(out, i * step, length, note(n), amp, kind, decay=0.12, sustain=0.3, release=0.1)
    return out


# --- effects -------------------------------------------------------------------------------

def block_select():
    out = buf(0.12)
    tone(out, 0, 0.11, note("G5"), 0.6, "soft", attack=0.002, decay=0.04, sustain=0.2, release=0.05, glide=900)
    return out


def block_placed():
    out = buf(0.22)
    tone(out, 0, 0.2, note("C4"), 0.7, "sine", attack=0.002, decay=0.06, sustain=0.15, release=0.1, glide=-200)
    noise(out, 0, 0.06, 0.35, 60, lowpass=0.35)
    return out


def line_clear():
    return arpeggio(["C5", "E5", "G5", "C6"], 0.05, 0.3, "bell", 0.45)


def line_clear_layer(lines):
    """Extra layer for clearing 2, 3, 4 and 5 or more lines: a rising sparkle, longer each step."""
    scale = ["E6", "G6", "A6", "C7", "D7", "E7", "G7"]
    notes = scale[: 2 + lines]
    out = arpeggio(notes, 0.045, 0.35, "sine", 0.3, total=0.045 * len(notes) + 0.5)
    tone(out, 0, 0.045 * len(notes) + 0.45, note("C4") * (1 + 0.25 * (lines - 2)), 0.25, "soft",
         attack=0.02, decay=0.2, sustain=0.4, release=0.2)
    return out


def blast():
    out = buf(0.9)
    noise(out, 0, 0.9, 1.0, 5, lowpass=0.08, rng=random.Random(11))
    tone(out, 0, 0.6, 90, 0.9, "sine", attack=0.002, decay=0.2, sustain=0.3, release=0.3, glide=-90)
    return out


def button_click():
    out = buf(0.07)
    tone(out, 0, 0.06, note("A5"), 0.6, "tri", attack=0.001, decay=0.02, sustain=0.2, release=0.03)
    tone(out, 0.012, 0.05, note("E6"), 0.3, "sine", attack=0.001, decay=0.02, sustain=0.1, release=0.03)
    return out


def fail():
    out = buf(1.2)
    for i, n in enumerate(["G4", "F4", "D#4", "C4"]):
        tone(out, i * 0.22, 0.34 if i < 3 else 0.7, note(n), 0.5, "soft", attack=0.01, decay=0.1, sustain=0.5,
             release=0.15, vibrato=5)
    return out


def box_open():
    out = buf(0.7)
    noise(out, 0, 0.18, 0.35, 25, lowpass=0.5)
    mix(out, arpeggio(["G5", "C6", "E6", "G6"], 0.06, 0.3, "bell", 0.4), 0.12)
    return out


def reward_open():
    out = buf(1.0)
    mix(out, arpeggio(["C5", "E5", "G5", "C6", "E6", "G6"], 0.06, 0.45, "bell", 0.4), 0)
    tone(out, 0.36, 0.6, note("C6"), 0.25, "sine", attack=0.02, decay=0.2, sustain=0.4, release=0.3, vibrato=6)
    return out


def increase_count():
    out = buf(0.1)
    tone(out, 0, 0.09, note("E6"), 0.5, "bell", attack=0.001, decay=0.03, sustain=0.2, release=0.04)
    return out


def collect(pitch):
    out = buf(0.9)
    base = ["C5", "G5", "C6", "E6"] if pitch == 0 else ["D5", "A5", "D6", "F#6"]
    for i, n in enumerate(base):
        tone(out, i * 0.08, 0.5, note(n), 0.4, "bell", decay=0.15, sustain=0.3, release=0.2)
    tone(out, 0.0, 0.8, note(base[0]) / 2, 0.25, "soft", attack=0.05, decay=0.2, sustain=0.5, release=0.3)
    return out


def number_count():
    out = buf(0.05)
    tone(out, 0, 0.045, note("C7"), 0.5, "sine", attack=0.001, decay=0.015, sustain=0.2, release=0.02)
    return out


def resurrection_popup():
    out = buf(0.9)
    tone(out, 0, 0.5, note("A4"), 0.45, "soft", attack=0.01, decay=0.1, sustain=0.6, release=0.2, glide=200)
    tone(out, 0.25, 0.6, note("E5"), 0.4, "bell", decay=0.15, sustain=0.4, release=0.25)
    return out


def reward_popup():
    out = buf(1.0)
    mix(out, arpeggio(["F5", "A5", "C6", "F6"], 0.07, 0.5, "bell", 0.45), 0)
    return out


def level_up():
    out = buf(1.4)
    for i, n in enumerate(["C5", "E5", "G5"]):
        tone(out, i * 0.1, 0.18, note(n), 0.4, "soft", decay=0.06, sustain=0.5, release=0.06)
    for n in ("C5", "E5", "G5", "C6"):
        tone(out, 0.32, 1.0, note(n), 0.25, "soft", attack=0.01, decay=0.3, sustain=0.5, release=0.4, vibrato=5)
    return out


def best_score():
    out = buf(1.6)
    for i, n in enumerate(["G5", "C6", "E6", "G6", "C7"]):
        tone(out, i * 0.07, 0.6, note(n), 0.35, "bell", decay=0.2, sustain=0.3, release=0.25)
    for n in ("C5", "G5", "E6"):
        tone(out, 0.35, 1.2, note(n), 0.2, "sine", attack=0.02, decay=0.3, sustain=0.5, release=0.5, vibrato=6)
    return out


def mix(out, other, at):
    i0 = int(at * RATE)
    for k, v in enumerate(other):
        if i0 + k < len(out):
            out[i0 + k] += v


# --- the tune --------------------------------------------------------------------------------

def lobby_bgm():
    """A light, loopable tune: 12 bars at 120 beats a minute (24 s), C - Am - F - G."""
    beat = 0.5
    bars = 12
    total = bars * 4 * beat
    out = buf(total)
    chords = [("C3", ["C4", "E4", "G4"]), ("A2", ["A3", "C4", "E4"]), ("F2", ["F3", "A3", "C4"]),
              ("G2", ["G3", "B3", "D4"])]
    melody = [
        ["E5", "G5", "A5", "G5"], ["E5", "C5", "D5", "E5"], ["F5", "A5", "G5", "F5"], ["D5", "E5", "D5", "B4"],
        ["E5", "G5", "C6", "B5"], ["A5", "E5", "G5", "A5"], ["A5", "F5", "C5", "F5"], ["G5", "F5", "D5", "G4"],
        ["C5", "E5", "G5", "E5"], ["C5", "A4", "C5", "E5"], ["F5", "E5", "C5", "A4"], ["B4", "D5", "F5", "D5"],
    ]
    for bar in range(bars):
        root, triad = chords[bar % 4]
        t0 = bar * 4 * beat
        # Bass on beats 1 and 3.
        for b in (0, 2):
            tone(out, t0 + b * beat, beat * 1.8, note(root), 0.32, "tri", attack=0.01, decay=0.2, sustain=0.5, release=0.15)
        # Soft chord pad across the bar.
        for n in triad:
            tone(out, t0, 4 * beat, note(n), 0.07, "sine", attack=0.25, decay=0.3, sustain=0.8, release=0.3)
        # Off-beat plucks of the chord.
        for b in range(4):
            for n in triad:
                tone(out, t0 + b * beat + beat / 2, 0.18, note(n) * 2, 0.045, "soft", attack=0.003, decay=0.06,
                     sustain=0.2, release=0.08)
        # Melody, one note a beat, with a short answer note on the last eighth of some bars.
        for b, n in enumerate(melody[bar]):
            tone(out, t0 + b * beat, beat * 0.9, note(n), 0.16, "bell", attack=0.004, decay=0.15, sustain=0.35,
                 release=0.12)
        if bar % 2 == 1:
            tone(out, t0 + 3.5 * beat, beat * 0.45, note(melody[bar][0]), 0.08, "bell", decay=0.1, sustain=0.3, release=0.1)
        # A light shaker on every eighth.
        rng = random.Random(bar)
        for e in range(8):
            noise(out, t0 + e * beat / 2, 0.05, 0.035 if e % 2 else 0.02, 80, lowpass=0.9, rng=rng)
    # Every note ends inside its bar, so the end joins the start without a click.
    return out


def main():
    clips = {
        "BlockSelect": block_select(),
        "BlockPlaced": block_placed(),
        "LineClear": line_clear(),
        "LineClear_2": line_clear_layer(2),
        "LineClear_3": line_clear_layer(3),
        "LineClear_4": line_clear_layer(4),
        "LineClear_5": line_clear_layer(5),
        "Blast": blast(),
        "ButtonClick": button_click(),
        "Fail": fail(),
        "BoxOpen": box_open(),
        "RewardOpen": reward_open(),
        "IncreaseCount": increase_count(),
        "Collect_1": collect(0),
        "Collect_2": collect(1),
        "NumberCount": number_count(),
        "ResurrectionPopup": resurrection_popup(),
        "RewardPopup": reward_popup(),
        "LevelUp": level_up(),
        "BestScore": best_score(),
    }
    for name, samples in clips.items():
        save(name, samples)
    save("LobbyBGM", lobby_bgm(), edges=False)


if __name__ == "__main__":
    main()
