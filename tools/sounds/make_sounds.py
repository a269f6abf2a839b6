#!/usr/bin/env python3
"""Synthesises the game's sound clips from the recipes in assets/sounds/sounds.json.

Each clip is a sum of layers; a layer is a tone (sine, triangle or square, with a pitch glide)
or noise (white noise through a one-pole low-pass whose cutoff can glide), shaped by a linear
attack and an exponential decay, and repeated `count` times `every` seconds apart when asked.
The sum is normalised to the clip's peak and written as 16-bit mono WAV beside the recipes:

    tools/sounds/make_sounds.py [RECIPES]   (default: assets/sounds/sounds.json)

The noise comes from a fixed seed per clip, so the same recipes give the same files byte for
byte.
"""
import json
import math
import os
import random
import struct
import sys
import wave


def oscillator(kind, phase):
    if kind == "sine":
        return math.sin(2 * math.pi * phase)
    frac = phase % 1.0
    if kind == "triangle":
        return 4 * abs(frac - 0.5) - 1
    if kind == "square":
        return 1.0 if frac < 0.5 else -1.0
    raise ValueError("unknown wave " + kind)


def envelope(t, dur, attack, decay):
    if t < 0 or t >= dur:
        return 0.0
    a = min(1.0, t / attack) if attack > 0 else 1.0
    d = math.exp(-t / decay) if decay > 0 else 1.0
    # A short fade at the end so that no layer stops with a click.
    tail = min(1.0, (dur - t) / 0.004)
    return a * d * tail


def render_layer(layer, rate, length, rng, out):
    kind = layer["type"]
    start = layer.get("start", 0.0)
    dur = layer["dur"]
    gain = layer.get("gain", 1.0)
    attack = layer.get("attack", 0.002)
    decay = layer.get("decay", 0.0)
    count = layer.get("count", 1)
    every = layer.get("every", dur)
    for r in range(count):
        t0 = start + r * every
        first = int(t0 * rate)
        n = int(dur * rate)
        phase = 0.0
        lp = 0.0
        for i in range(n):
            k = first + i
            if k >= length:
                break
            t = i / rate
            u = t / dur
            env = envelope(t, dur, attack, decay) * gain
            if kind == "tone":
                f = layer["freq"] * (layer.get("freq_end", layer["freq"]) / layer["freq"]) ** u
                phase += f / rate
                v = oscillator(layer.get("wave", "sine"), phase)
                if "vibrato" in layer:
                    v *= 1.0 + 0.15 * math.sin(2 * math.pi * layer["vibrato"] * t)
            elif kind == "noise":
                c0 = layer.get("cutoff", 8000.0)
                c = c0 * (layer.get("cutoff_end", c0) / c0) ** u
                alpha = 1.0 - math.exp(-2 * math.pi * c / rate)
                lp += alpha * (rng.uniform(-1.0, 1.0) - lp)
                v = lp
            else:
                raise ValueError("unknown layer " + kind)
            out[k] += v * env


def render(clip, rate):
    length = int(clip["length"] * rate)
    out = [0.0] * length
    rng = random.Random(clip.get("seed", 1))
    for layer in clip["layers"]:
        render_layer(layer, rate, length, rng, out)
    peak = max((abs(v) for v in out), default=0.0)
    scale = clip.get("peak", 0.8) / peak if peak > 0 else 0.0
    return [max(-32767, min(32767, int(round(v * scale * 32767)))) for v in out]


def main():
    recipes = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "assets", "sounds", "sounds.json")
    with open(recipes, encoding="utf-8") as f:
        book = json.load(f)
    rate = book["rate"]
    folder = os.path.dirname(os.path.abspath(recipes))
    for name, clip in book["clips"].items():
        samples = render(clip, rate)
        path = os.path.join(folder, name + ".wav")
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(struct.pack("<%dh" % len(samples), *samples))
        print("%-24s %5.2f s  %s" % (name, len(samples) / rate, os.path.relpath(path)))


if __name__ == "__main__":
    main()
