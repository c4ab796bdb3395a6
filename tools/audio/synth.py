#!/usr/bin/env python3
"""Lawnguard's sound and music generator.

Reads tools/audio/sounds.json (effects, instruments and music tracks described as envelopes,
tones, noise, filters and note patterns), synthesises every clip sample by sample with nothing
but the standard library, writes 16-bit WAV files with the `wave` module and calls `sox` to
encode them: effects as mono Ogg Vorbis into assets/bundles/audio/sound/, music as stereo MP3
into assets/bundles/audio/music/.

    python3 tools/audio/synth.py                 # everything
    python3 tools/audio/synth.py chomp meadow    # only the named clips
    python3 tools/audio/synth.py --list          # names and kinds
    python3 tools/audio/synth.py --wav DIR       # also keep the WAV masters in DIR

Sections of this file:
  1. Curves         numbers that change over time (glides, sweeps)
  2. Signals        band-limited wavetables, oscillators, noise, envelopes, filters
  3. Effects        drive, echo, reverb, fades (the feedback effects work block-wise)
  4. Layers         the building blocks of an effect or drum: tone, noise, bell, pluck
  5. Instruments    pitched voices for the music, rendered per note and cached
  6. Music          keys, chords, pattern parsing, arrangement into a seamless loop
  7. Output         WAV writing, sox encoding, the MP3 gapless tag, the command line

Pure Python is slow per sample, so the hot paths lean on C-level iteration (map, accumulate,
list comprehensions over tables) and feedback loops are computed one delay length at a time.
Every random choice comes from a generator seeded with the clip's name: the output is the same
on every run.
"""

import argparse
import array
import itertools
import json
import math
import multiprocessing
import operator
import os
import random
import re
import struct
import subprocess
import sys
import tempfile
import wave
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DESCRIPTION = os.path.join(HERE, "sounds.json")
OUT_DIR = os.path.join(ROOT, "assets", "bundles", "audio")

TABLE_BITS = 13
TABLE_SIZE = 1 << TABLE_BITS
TABLE_MASK = TABLE_SIZE - 1
TWO_PI = 2.0 * math.pi

# The instrument table of the description, set in each worker before rendering.
INSTRUMENTS = {}

_add = operator.add
_mul = operator.mul
_repeat = itertools.repeat


def fail(message):
    raise SystemExit("synth.py: " + message)


# ---------------------------------------------------------------------------------------------
# 1. Curves
# ---------------------------------------------------------------------------------------------


class Curve:
    """A value over time: a constant, [start, end] (exponential glide over the whole length),
    or {"points": [[t, v], ...], "shape": "exp" | "lin"} with t in seconds."""

    def __init__(self, entry, length):
        self.shape = "exp"
        if isinstance(entry, (int, float)):
            self.points = [(0.0, float(entry))]
        elif isinstance(entry, list):
            if len(entry) != 2:
                fail("a glide needs [start, end], got %r" % (entry,))
            self.points = [(0.0, float(entry[0])), (max(length, 1e-6), float(entry[1]))]
        elif isinstance(entry, dict):
            self.shape = entry.get("shape", "exp")
            self.points = sorted((float(t), float(v)) for t, v in entry["points"])
        else:
            fail("cannot read curve %r" % (entry,))
        if self.shape == "exp" and any(v <= 0 for _, v in self.points):
            self.shape = "lin"

    @property
    def constant(self):
        return len(self.points) == 1

    def at(self, t):
        pts = self.points
        if t <= pts[0][0]:
            return pts[0][1]
        for (t0, v0), (t1, v1) in zip(pts, pts[1:]):
            if t <= t1:
                u = (t - t0) / (t1 - t0) if t1 > t0 else 1.0
                if self.shape == "exp":
                    return v0 * (v1 / v0) ** u
                return v0 + (v1 - v0) * u
        return pts[-1][1]

    def samples(self, n, rate, step=1):
        """Values at every `step`-th sample (n // step + 1 of them)."""
        if self.constant:
            return [self.points[0][1]] * (n // step + 1)
        return [self.at(i * step / rate) for i in range(n // step + 1)]


# ---------------------------------------------------------------------------------------------
# 2. Signals
# ---------------------------------------------------------------------------------------------

_SINE = [math.sin(TWO_PI * i / TABLE_SIZE) for i in range(TABLE_SIZE)]
_tables = {}
_HARMONIC_STEPS = [1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128, 160]


def wavetable(shape, top_freq, rate):
    """A one-cycle table of `shape` holding only harmonics below ~0.45 × rate at top_freq, so
    that bright waves do not alias (the count is rounded down to a few steps to share tables)."""
    if shape == "sine":
        return _SINE
    limit = max(1, int(rate * 0.45 / max(top_freq, 1.0)))
    count = max(h for h in _HARMONIC_STEPS if h <= limit)
    key = (shape, count)
    if key in _tables:
        return _tables[key]
    table = [0.0] * TABLE_SIZE
    if shape in ("saw", "pulse"):
        harmonics = [(k, 1.0 / k) for k in range(1, count + 1)]
    elif shape == "square":
        harmonics = [(k, 1.0 / k) for k in range(1, count + 1, 2)]
    elif shape == "triangle":
        harmonics = [(k, (1.0 if (k // 2) % 2 == 0 else -1.0) / (k * k)) for k in range(1, count + 1, 2)]
    elif shape == "organ":
        harmonics = [(k, g) for k, g in ((1, 1.0), (2, 0.5), (3, 0.3), (4, 0.2), (6, 0.1), (8, 0.05)) if k <= count]
    else:
        fail("unknown waveform %r" % shape)
    for k, g in harmonics:
        sine = _SINE
        for j in range(TABLE_SIZE):
            table[j] += g * sine[(j * k) & TABLE_MASK]
    if shape == "pulse":
        # A 25 % pulse is a saw minus the same saw a quarter cycle later.
        shift = TABLE_SIZE // 4
        table = [table[j] - table[(j - shift) & TABLE_MASK] for j in range(TABLE_SIZE)]
    peak = max(abs(v) for v in table) or 1.0
    mean = sum(table) / TABLE_SIZE
    table = [(v - mean) / peak for v in table]
    _tables[key] = table
    return table


def freq_list(freq, n, rate, vibrato=None):
    """Per-sample frequency for a Curve, with optional vibrato {"rate", "depth" (semitones),
    "delay" (seconds before it fades in)}; returns a float when nothing changes."""
    if freq.constant and not vibrato:
        return freq.points[0][1]
    if freq.constant:
        base = [freq.points[0][1]] * n
    else:
        coarse = freq.samples(n, rate, 32)
        # Smooth the 32-sample steps with a per-block geometric ramp.
        base = []
        for b in range(len(coarse) - 1):
            f0, f1 = coarse[b], coarse[b + 1]
            if f0 > 0 and f1 > 0:
                r = (f1 / f0) ** (1.0 / 32)
                base.extend(itertools.accumulate(_repeat(r, 31), _mul, initial=f0))
            else:
                base.extend([f0] * 32)
        base = base[:n]
        base.extend([coarse[-1]] * (n - len(base)))
    if vibrato:
        depth = vibrato.get("depth", 0.2) / 12.0
        vrate = vibrato.get("rate", 5.5)
        delay = vibrato.get("delay", 0.0)
        fade_in = max(vibrato.get("fade", 0.2), 1e-3)
        inc = vrate * TABLE_SIZE / rate
        sine = _SINE
        start = int(delay * rate)
        ramp_n = int(fade_in * rate)
        out = base[:start]
        for i in range(start, n):
            amount = depth * min(1.0, (i - start) / ramp_n)
            out.append(base[i] * 2.0 ** (amount * sine[int((i - start) * inc) & TABLE_MASK]))
        base = out
    return base


def oscillator(shape, freq, n, rate, phase=0.0, pm=None):
    """n samples of a band-limited wave. freq is a float or a per-sample list; pm is an optional
    per-sample phase offset in cycles (for FM-style tones)."""
    if isinstance(freq, list):
        table = wavetable(shape, max(freq), rate)
        scale = TABLE_SIZE / rate
        phases = itertools.accumulate((f * scale for f in freq), initial=phase * TABLE_SIZE)
        phases = list(itertools.islice(phases, n))
    else:
        table = wavetable(shape, freq, rate)
        inc = freq * TABLE_SIZE / rate
        p0 = phase * TABLE_SIZE
        phases = [p0 + inc * i for i in range(n)]
    if pm is not None:
        phases = list(map(_add, phases, (v * TABLE_SIZE for v in pm)))
    return [table[int(p) & TABLE_MASK] for p in phases]


def noise(n, rng, color="white"):
    r = rng.random
    white = [r() * 2.0 - 1.0 for _ in range(n)]
    if color == "white":
        return white
    out = [0.0] * n
    if color == "pink":
        # Three leaky integrators at spread rates approximate a -3 dB/octave slope.
        b0 = b1 = b2 = 0.0
        for i, w in enumerate(white):
            b0 = 0.99765 * b0 + w * 0.0990460
            b1 = 0.96300 * b1 + w * 0.2965164
            b2 = 0.57000 * b2 + w * 1.0526913
            out[i] = (b0 + b1 + b2 + w * 0.1848) * 0.25
        return out
    if color == "brown":
        y = 0.0
        for i, w in enumerate(white):
            y = 0.98 * y + 0.1 * w
            out[i] = y * 2.5
        return out
    fail("unknown noise colour %r" % color)


def adsr(env, gate, rate):
    """Amplitude envelope: linear attack, decay with a soft knee to the sustain level, hold until
    the gate (seconds) closes, then a release that reaches exactly zero. Returns the list."""
    a = max(env.get("a", 0.005), 1.0 / rate)
    d = max(env.get("d", 0.1), 1.0 / rate)
    s = env.get("s", 1.0)
    r = max(env.get("r", 0.05), 1.0 / rate)
    gate_n = max(1, int(gate * rate))
    a_n = int(a * rate)
    d_n = int(d * rate)
    out = []
    for i in range(min(a_n, gate_n)):
        out.append(i / a_n)
    remaining = gate_n - len(out)
    for i in range(min(d_n, remaining)):
        u = 1.0 - i / d_n
        out.append(s + (1.0 - s) * u * u)
    remaining = gate_n - len(out)
    if remaining > 0:
        out.extend([s] * remaining)
    level = out[-1] if out else 0.0
    r_n = int(r * rate)
    for i in range(r_n):
        u = 1.0 - (i + 1) / r_n
        out.append(level * u * u * u)
    return out


def svf(x, rate, cutoff, q=0.707, mode="lowpass"):
    """Zero-delay-feedback state-variable filter (stable at any cutoff). cutoff is a float or
    a list of values, one per 16 samples, for sweeps. Bandpass is normalised to unity peak."""
    n = len(x)
    k = 1.0 / max(q, 0.05)
    limit = rate * 0.48
    sweeping = isinstance(cutoff, list)

    def coefficients(fc):
        g = math.tan(math.pi * min(max(fc, 10.0), limit) / rate)
        a1 = 1.0 / (1.0 + g * (g + k))
        return a1, g * a1, g * g * a1

    a1, a2, a3 = coefficients(cutoff[0] if sweeping else cutoff)
    ic1 = ic2 = 0.0
    out = [0.0] * n
    want = {"lowpass": 0, "bandpass": 1, "highpass": 2}.get(mode)
    if want is None:
        fail("unknown filter type %r" % mode)
    for i in range(n):
        if sweeping and (i & 15) == 0:
            a1, a2, a3 = coefficients(cutoff[i >> 4])
        v0 = x[i]
        v3 = v0 - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if want == 0:
            out[i] = v2
        elif want == 1:
            out[i] = k * v1
        else:
            out[i] = v0 - k * v1 - v2
    return out


def apply_filter(x, entry, rate, length):
    """entry: {"type", "freq" (a curve over `length` seconds), "q"} or a list of such."""
    if entry is None:
        return x
    for f in entry if isinstance(entry, list) else [entry]:
        curve = Curve(f["freq"], length)
        cutoff = curve.points[0][1] if curve.constant else curve.samples(len(x), rate, 16)
        x = svf(x, rate, cutoff, f.get("q", 0.707), f.get("type", "lowpass"))
    return x


def amplitude_mod(x, entry, rate, rng):
    """Tremolo or grit: multiply by 1 - depth + depth × m, m in 0..1, shaped sine, square or
    random (sample-and-hold at `rate` Hz: the crunch of a bite or the rattle of an engine)."""
    if not entry:
        return x
    depth = entry.get("depth", 0.5)
    mrate = Curve(entry.get("rate", 10.0), len(x) / rate)
    shape = entry.get("shape", "sine")
    duty = entry.get("duty", 0.5)
    out = [0.0] * len(x)
    phase = 0.0
    held = rng.random()
    rates = mrate.samples(len(x), rate, 64)
    for i, v in enumerate(x):
        step = rates[i >> 6] / rate
        phase += step
        if phase >= 1.0:
            phase -= 1.0
            held = rng.random()
        if shape == "sine":
            m = 0.5 - 0.5 * math.cos(TWO_PI * phase)
        elif shape == "square":
            m = 1.0 if phase < duty else 0.0
        else:
            m = held
        out[i] = v * (1.0 - depth + depth * m)
    return out


def mix_into(dest, src, offset, gain=1.0):
    """dest[offset:] += gain × src, growing dest as needed."""
    end = offset + len(src)
    if end > len(dest):
        dest.extend([0.0] * (end - len(dest)))
    if gain != 1.0:
        src = map(_mul, src, _repeat(gain))
    dest[offset:end] = map(_add, dest[offset:end], src)


def scale(x, gain):
    return list(map(_mul, x, _repeat(gain)))


# ---------------------------------------------------------------------------------------------
# 3. Effects
# ---------------------------------------------------------------------------------------------


def feedback_delay(x, delay_n, feedback, circular=False):
    """y[n] = x[n] + feedback × y[n - delay]. Each block of `delay_n` samples depends only on the
    block before it, so a whole block is computed at once. With `circular` the signal is a
    loop: a second pass lets the tail of the first feed the start."""
    n = len(x)
    if circular and delay_n >= n:
        fail("a circular delay must be shorter than the signal")
    y = list(x)
    for p in range(2 if circular else 1):
        for start in range(0, n, delay_n):
            end = min(start + delay_n, n)
            s0 = start - delay_n
            if s0 >= 0:
                prev = y[s0 : end - delay_n]
            elif p == 0:
                prev = _repeat(0.0)
            else:
                prev = (y[n + s0 :] + y[: max(0, end - delay_n)])[: end - start]
            y[start:end] = map(_add, x[start:end], map(_mul, prev, _repeat(feedback)))
    return y


def allpass(x, delay_n, g, circular):
    """Schroeder allpass: y[n] = -g x[n] + x[n-D] + g y[n-D], block-wise like feedback_delay."""
    n = len(x)
    # w[n] = x[n] + g w[n-D]; y[n] = w[n-D] - g w[n]
    w = feedback_delay(x, delay_n, g, circular)
    if circular:
        delayed = w[n - delay_n :] + w[: n - delay_n]
    else:
        delayed = [0.0] * delay_n + w[: n - delay_n]
    return list(map(operator.sub, delayed, map(_mul, w, _repeat(g))))


def reverb(x, rate, size=0.5, damp=5000.0, circular=False, spread=0):
    """A small Schroeder room: four parallel combs and two allpasses, lowpassed for warmth.
    spread offsets the delay lengths (a second channel gets a different room)."""
    combs = [1116, 1188, 1277, 1356]
    feedback = 0.70 + 0.26 * size
    # The combs multiply DC and rumble by ~1/(1 - feedback): keep only what a room would ring.
    if circular:
        x = circular_svf(x, rate, 150.0, 0.7, "highpass")
    else:
        x = svf(x, rate, 150.0, 0.7, "highpass")
    wet = [0.0] * len(x)
    ratio = rate / 44100.0
    for d in combs:
        y = feedback_delay(x, int((d + spread) * ratio), feedback, circular)
        wet = list(map(_add, wet, y))
    for d in (556, 441):
        wet = allpass(wet, int((d + spread // 2) * ratio), 0.5, circular)
    wet = circular_svf(wet, rate, damp, 0.6, "lowpass") if circular else svf(wet, rate, damp, 0.6, "lowpass")
    # Four combs of RMS gain 1/sqrt(1 - fb²) each, roughly uncorrelated: bring back to ~unity.
    return scale(wet, math.sqrt(1.0 - feedback * feedback) / 2.0)


def drive(x, amount):
    if amount <= 0:
        return x
    norm = 1.0 / math.tanh(amount)
    return [math.tanh(amount * v) * norm for v in x]


def fade(x, rate, fade_in=0.0, fade_out=0.0):
    """Raised-cosine fades at both ends (seconds)."""
    n = len(x)
    i_n = min(n, int(fade_in * rate))
    o_n = min(n, int(fade_out * rate))
    for i in range(i_n):
        x[i] *= 0.5 - 0.5 * math.cos(math.pi * i / i_n)
    for i in range(o_n):
        x[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / o_n)
    return x


def apply_effects(x, effects, rate, rng):
    for fx in effects or []:
        kind = fx["type"]
        if kind == "drive":
            x = drive(x, fx.get("amount", 2.0))
        elif kind == "echo":
            delay_n = max(1, int(fx.get("delay", 0.12) * rate))
            x = x + [0.0] * int(fx.get("tail", 0.4) * rate)
            wet = feedback_delay([0.0] * delay_n + x[:-delay_n], delay_n, fx.get("feedback", 0.3))
            x = list(map(_add, x, map(_mul, wet, _repeat(fx.get("mix", 0.3)))))
        elif kind == "reverb":
            x = x + [0.0] * int(fx.get("tail", 0.6) * rate)
            wet = reverb(x, rate, fx.get("size", 0.4), fx.get("damp", 6000.0))
            x = list(map(_add, x, map(_mul, wet, _repeat(fx.get("mix", 0.2)))))
        elif kind == "filter":
            x = apply_filter(x, fx, rate, len(x) / rate)
        elif kind == "crush":
            # Sample-rate reduction: hold every `hold`-th sample (a gritty, lo-fi edge).
            hold = max(1, int(fx.get("hold", 3)))
            x = [x[i - i % hold] for i in range(len(x))]
        else:
            fail("unknown effect %r" % kind)
    return x


# ---------------------------------------------------------------------------------------------
# 4. Layers
# ---------------------------------------------------------------------------------------------


def render_layer(layer, rate, rng):
    """One layer of an effect: returns its samples (starting at the layer's own time zero)."""
    kind = layer.get("kind", "tone")
    length = float(layer.get("length", 0.2))
    env = layer.get("env", {"a": 0.002, "d": length, "s": 0.0, "r": 0.01})
    amp = adsr(env, length, rate)
    n = len(amp)
    total = n / rate
    if kind == "tone":
        freq = Curve(layer["freq"], length)
        f = freq_list(freq, n, rate, layer.get("vibrato"))
        pm = None
        if "fm" in layer:
            fm = layer["fm"]
            ratio = fm.get("ratio", 2.0)
            mod_f = [v * ratio for v in f] if isinstance(f, list) else f * ratio
            index = Curve(fm.get("index", 1.0), length).samples(n, rate, 1)
            pm = list(map(_mul, oscillator("sine", mod_f, n, rate), index[:n]))
            pm = [v / TWO_PI for v in pm]
        sig = [0.0] * n
        cents = layer.get("detune", [0])
        for c in cents:
            factor = 2.0 ** (c / 1200.0)
            fd = [v * factor for v in f] if isinstance(f, list) else f * factor
            osc = oscillator(layer.get("wave", "sine"), fd, n, rate, rng.random() if c else 0.0, pm)
            sig = list(map(_add, sig, osc))
        if len(cents) > 1:
            sig = scale(sig, 1.0 / math.sqrt(len(cents)))
    elif kind == "noise":
        sig = noise(n, rng, layer.get("color", "white"))
        crackle = layer.get("crackle")
        if crackle:
            # Sparse clicks of random height: the pops of a fire or of gravel.
            density = crackle.get("density", 60.0) / rate
            sig = [v if rng.random() < density else v * crackle.get("floor", 0.1) for v in sig]
    elif kind == "bell":
        # Additive partials [ratio, gain, decay seconds to -60 dB]: bells, chimes, metal.
        base = Curve(layer["freq"], length)
        f0 = freq_list(base, n, rate)
        sig = [0.0] * n
        for ratio, gain, decay in layer["partials"]:
            fp = [v * ratio for v in f0] if isinstance(f0, list) else f0 * ratio
            if (fp if not isinstance(fp, list) else max(fp)) > rate * 0.45:
                continue
            k = math.exp(-6.9 / (decay * rate))
            decay_env = itertools.accumulate(_repeat(k, n - 1), _mul, initial=gain)
            sig = list(map(_add, sig, map(_mul, oscillator("sine", fp, n, rate, rng.random()), decay_env)))
    elif kind == "notes":
        # A phrase on one of the music instruments: [[time, note, gate, velocity], ...].
        inst = INSTRUMENTS.get(layer.get("instrument"))
        if inst is None:
            fail("unknown instrument %r" % layer.get("instrument"))
        sig = []
        for t, name, gate, vel in layer["notes"]:
            mix_into(sig, render_note(inst, midi_to_freq(note_midi(name)), gate, vel, rate, rng), int(t * rate))
        sig = amplitude_mod(sig, layer.get("am"), rate, rng)
        sig = apply_filter(sig, layer.get("filter"), rate, len(sig) / rate)
        return scale(sig, layer.get("gain", 1.0))
    elif kind == "pluck":
        sig = pluck(Curve(layer["freq"], length).points[0][1], n, rate, rng, layer.get("decay", 0.996), layer.get("bright", 0.5))
    else:
        fail("unknown layer kind %r" % kind)
    sig = amplitude_mod(sig, layer.get("am"), rate, rng)
    sig = apply_filter(sig, layer.get("filter"), rate, total)
    if layer.get("drive"):
        sig = drive(sig, layer["drive"])
    return list(map(_mul, sig, map(_mul, amp, _repeat(layer.get("gain", 1.0)))))


def pluck(freq, n, rate, rng, decay=0.996, bright=0.5):
    """Plucked string (Karplus-Strong): a burst of noise circulating in a delay line of one
    period, averaged on each pass so the highs die first. The loop's fractional delay is
    interpolated so high notes stay in tune; `bright` (0..1) shapes the initial burst."""
    period = rate / freq - 0.5  # the two-point average adds half a sample of delay
    d = max(2, int(period))
    frac = period - d
    burst = []
    smooth = 0.0
    for _ in range(d + 1):
        smooth += (rng.random() * 2.0 - 1.0 - smooth) * (0.15 + 0.85 * bright)
        burst.append(smooth)
    mean = sum(burst) / len(burst)
    burst = [v - mean for v in burst]
    o = d + 2
    y = [0.0] * (n + o)
    g0 = decay * 0.5 * (1.0 - frac)
    g1 = decay * 0.5
    g2 = decay * 0.5 * frac
    for i in range(n):
        j = o + i
        v = g0 * y[j - d] + g1 * y[j - d - 1] + g2 * y[j - d - 2]
        if i <= d:
            v += burst[i]
        y[j] = v
    return y[o:]


def render_effect(entry, rate, rng):
    """All layers of an effect placed at their start times, then the effect chain."""
    out = []
    for layer in entry["layers"]:
        repeat = layer.get("repeat", 1)
        every = layer.get("every", 0.1)
        for r in range(repeat):
            start = layer.get("start", 0.0) + r * every
            mix_into(out, render_layer(layer, rate, rng), int(start * rate), layer.get("repeat_gain", 1.0) ** r)
    return apply_effects(out, entry.get("effects"), rate, rng)


# ---------------------------------------------------------------------------------------------
# 5. Instruments
# ---------------------------------------------------------------------------------------------

MIDDLE_C = 261.6256


def midi_to_freq(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def render_note(inst, freq, gate, velocity, rate, rng, release=None):
    """One note of a pitched instrument (or one hit of a drum, which ignores pitch and gate).

    kinds: "synth"   oscillators {"wave", "cents", "octave", "gain"}, optional "fm"
                     {"ratio", "index", "decay"} (a decaying index: the bite of an e-piano)
           "mallet"  additive partials [ratio, gain, decay] (marimba, bells, celesta)
           "string"  a plucked string (harp, guitar-like pizzicato)
           "drum"    layers as for an effect
    shared:  "env" ADSR, "filter" {"type", "freq", "track", "env", "decay", "q"}, "vibrato",
             "bend" {"semitones", "time"} (a scoop into the note), "breath" noise, "gain"."""
    kind = inst.get("kind", "synth")
    if kind == "drum":
        return scale(render_effect(inst, rate, rng), velocity * inst.get("gain", 1.0))
    env = dict(inst.get("env", {}))
    if release is not None:
        env["r"] = min(env.get("r", 0.05), release)
    amp = adsr(env, gate, rate)
    n = len(amp)
    if "bend" in inst:
        bend = inst["bend"]
        pitch = Curve({"points": [[0, freq * 2.0 ** (bend.get("semitones", -1) / 12.0)], [bend.get("time", 0.06), freq]]}, n / rate)
    else:
        pitch = Curve(freq, n / rate)
    f = freq_list(pitch, n, rate, inst.get("vibrato"))
    if kind == "synth":
        pm = None
        if "fm" in inst:
            fm = inst["fm"]
            mod_f = [v * fm.get("ratio", 1.0) for v in f] if isinstance(f, list) else f * fm.get("ratio", 1.0)
            k = math.exp(-1.0 / (max(fm.get("decay", 0.3), 1e-3) * rate))
            index = itertools.accumulate(_repeat(k, n - 1), _mul, initial=fm.get("index", 1.0) * velocity / TWO_PI)
            pm = list(map(_mul, oscillator("sine", mod_f, n, rate), index))
        sig = [0.0] * n
        for o in inst.get("osc", [{"wave": "sine"}]):
            factor = 2.0 ** (o.get("cents", 0) / 1200.0 + o.get("octave", 0))
            fo = [v * factor for v in f] if isinstance(f, list) else f * factor
            osc = oscillator(o.get("wave", "sine"), fo, n, rate, rng.random(), pm if o.get("fm", True) else None)
            sig = list(map(_add, sig, map(_mul, osc, _repeat(o.get("gain", 1.0)))))
    elif kind == "mallet":
        sig = [0.0] * n
        # Higher notes ring shorter, as on a real bar or bell.
        shorten = (MIDDLE_C / freq) ** inst.get("decay_track", 0.3)
        for ratio, gain, decay in inst["partials"]:
            fp = freq * ratio
            if fp > rate * 0.45:
                continue
            k = math.exp(-6.9 / (decay * shorten * rate))
            decay_env = itertools.accumulate(_repeat(k, n - 1), _mul, initial=gain)
            sig = list(map(_add, sig, map(_mul, oscillator("sine", fp, n, rate, rng.random()), decay_env)))
    elif kind == "string":
        sig = pluck(freq, n, rate, rng, inst.get("decay", 0.996), inst.get("bright", 0.5))
    else:
        fail("unknown instrument kind %r" % kind)
    if "breath" in inst:
        b = inst["breath"]
        puff = svf(noise(n, rng), rate, freq * b.get("ratio", 2.0), 1.5, "bandpass")
        puff_env = adsr({"a": 0.01, "d": b.get("decay", 0.08), "s": b.get("sustain", 0.1), "r": 0.05}, gate, rate)[:n]
        sig = list(map(_add, sig, map(_mul, puff, map(_mul, puff_env, _repeat(b.get("gain", 0.2))))))
    if "filter" in inst:
        flt = inst["filter"]
        base = flt.get("freq", 2000.0) * (freq / MIDDLE_C) ** flt.get("track", 0.0)
        env_amount = flt.get("env", 0.0) * velocity
        k = math.exp(-16.0 / (max(flt.get("decay", 0.2), 1e-3) * rate))
        blocks = n // 16 + 1
        sweep = itertools.accumulate(_repeat(k, blocks - 1), _mul, initial=1.0)
        cutoff = [base + env_amount * s for s in sweep] if env_amount else base
        sig = svf(sig, rate, cutoff, flt.get("q", 0.707), flt.get("type", "lowpass"))
    if inst.get("drive"):
        sig = drive(sig, inst["drive"])
    return list(map(_mul, sig, map(_mul, amp, _repeat(velocity * inst.get("gain", 1.0)))))


# ---------------------------------------------------------------------------------------------
# 6. Music
# ---------------------------------------------------------------------------------------------

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
SCALES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "harmonic_minor": [0, 2, 3, 5, 7, 8, 11],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "mixolydian": [0, 2, 4, 5, 7, 9, 10],
    "lydian": [0, 2, 4, 6, 7, 9, 11],
}
ROMAN = {"i": 0, "ii": 2, "iii": 4, "iv": 5, "v": 7, "vi": 9, "vii": 11}
CHORD_RE = re.compile(r"^([b#]?)(vii|vi|v|iv|iii|ii|i)(.*)$", re.IGNORECASE)
NOTE_RE = re.compile(r"^([A-G])([#b]?)(-?\d)?$")
TOKEN_RE = re.compile(r"^([#b]?)(\d+)([',]*)([!?]?)$")


def pitch_class(name):
    m = NOTE_RE.match(name)
    if not m:
        fail("cannot read note name %r" % name)
    return (NOTE_NAMES[m.group(1)] + {"#": 1, "b": -1, "": 0}[m.group(2)]) % 12


def note_midi(name):
    """"A4" → 69 (octave numbers as in scientific pitch notation)."""
    m = NOTE_RE.match(name)
    if not m or m.group(3) is None:
        fail("cannot read note %r" % name)
    return 12 * (int(m.group(3)) + 1) + NOTE_NAMES[m.group(1)] + {"#": 1, "b": -1, "": 0}[m.group(2)]


class Chord:
    """A chord written as a Roman numeral of the key: case gives major or minor; b/# shift the
    root; suffixes 7, maj7, 6, 9, add9, sus2, sus4, dim, aug."""

    def __init__(self, symbol, key_pc):
        m = CHORD_RE.match(symbol)
        if not m:
            fail("cannot read chord %r" % symbol)
        accidental, numeral, suffix = m.groups()
        self.symbol = symbol
        self.root = (key_pc + ROMAN[numeral.lower()] + {"b": -1, "#": 1, "": 0}[accidental]) % 12
        minor = numeral.islower()
        third, fifth = (3 if minor else 4), 7
        extra = []
        seventh = None
        for part in re.findall(r"maj7|add9|sus2|sus4|dim|aug|7|6|9", suffix):
            if part == "dim":
                third, fifth = 3, 6
            elif part == "aug":
                fifth = 8
            elif part == "sus4":
                third = 5
            elif part == "sus2":
                third = 2
            elif part == "maj7":
                seventh = 11
            elif part == "7":
                seventh = 9 if (fifth == 6 and "dim7" in suffix) else 10
            elif part == "6":
                extra.append(9)
            elif part == "9":
                seventh = seventh if seventh is not None else 10
                extra.append(14)
            elif part == "add9":
                extra.append(14)
        self.third, self.fifth, self.seventh = third, fifth, seventh
        self.intervals = [0, third, fifth] + ([seventh] if seventh is not None else []) + extra

    def tone(self, number):
        """Chord-relative tone numbers as a bass player reads them: 1 root, 3 third, 5 fifth,
        7 seventh, 8 the root an octave up, 10 and 12 the third and fifth above that; 2, 4 and
        6 are the plain steps (2, 5 and 9 semitones)."""
        step = (number - 1) % 7
        octave = (number - 1) // 7
        semis = {0: 0, 1: 2, 2: self.third, 3: 5, 4: self.fifth, 5: 9}.get(step)
        if step == 6:
            semis = self.seventh if self.seventh is not None else (10 if self.third == 3 else 11)
        return semis + 12 * octave


class Track:
    def __init__(self, name, entry, instruments, rate):
        self.name = name
        self.entry = entry
        self.instruments = instruments
        self.rate = rate
        self.tempo = float(entry["tempo"])
        self.beats = int(entry.get("beats", 4))
        self.bars = int(entry["bars"])
        self.key_pc = pitch_class(entry["key"])
        mode = entry.get("mode", "major")
        if mode not in SCALES:
            fail("%s: unknown mode %r" % (name, mode))
        self.scale = SCALES[mode]
        self.beat_s = 60.0 / self.tempo
        self.bar_s = self.beat_s * self.beats
        self.length_s = self.bar_s * self.bars
        self.length_n = int(round(self.length_s * rate))
        progression = entry["progression"]
        self.chords = []  # per bar: list of Chord, splitting the bar evenly
        for b in range(self.bars):
            symbols = progression[b % len(progression)].split()
            self.chords.append([Chord(s, self.key_pc) for s in symbols])

    def chord_at(self, bar, fraction):
        row = self.chords[bar]
        return row[min(len(row) - 1, int(fraction * len(row)))]

    def voice_tokens(self, voice):
        steps = int(voice.get("steps", 8))
        patterns = voice.get("patterns", {})
        tokens = []
        for name in voice["form"].split():
            if name == "_":
                tokens.extend(["."] * steps)
                continue
            if name not in patterns:
                fail("%s/%s: the form names pattern %r, which is not defined" % (self.name, voice["name"], name))
            pattern = patterns[name].replace("|", " ").split()
            if len(pattern) % steps:
                fail("%s/%s: pattern %r has %d steps, not a multiple of %d" % (self.name, voice["name"], name, len(pattern), steps))
            tokens.extend(pattern)
        if len(tokens) != steps * self.bars:
            fail("%s/%s: the form gives %d bars, the track has %d" % (self.name, voice["name"], len(tokens) // steps, self.bars))
        return steps, tokens

    def events(self, voice, rng):
        """(start seconds, gate seconds, [midi notes] or None for a drum, velocity)."""
        steps, tokens = self.voice_tokens(voice)
        step_s = self.bar_s / steps
        mode = voice.get("mode", "melody")
        gate = voice.get("gate", 0.92)
        swing = voice.get("swing", self.entry.get("swing", 0.0))
        humanize = self.entry.get("humanize", {})
        jitter_t = humanize.get("time", 0.0)
        jitter_v = humanize.get("velocity", 0.0)
        base_vel = voice.get("velocity", 0.8)
        out = []
        i = 0
        previous_voicing = None
        while i < len(tokens):
            token = tokens[i]
            if token in (".", "-"):
                i += 1
                continue
            length = 1
            while i + length < len(tokens) and tokens[i + length] == "-":
                length += 1
            bar, step = divmod(i, steps)
            start = bar * self.bar_s + step * step_s
            if step % 2 == 1:
                start += swing * step_s
            start = max(0.0, start + rng.uniform(-jitter_t, jitter_t))
            vel = base_vel * (1.0 + rng.uniform(-jitter_v, jitter_v))
            chord = self.chord_at(bar, step / steps)
            notes = None
            if mode == "drums":
                if token == "o":
                    vel *= 0.55
                elif token != "x":
                    fail("%s/%s: drum steps are x, o, . (got %r)" % (self.name, voice["name"], token))
            elif mode == "chords":
                if token not in ("x", "o"):
                    fail("%s/%s: chord steps are x, o, -, . (got %r)" % (self.name, voice["name"], token))
                if token == "o":
                    vel *= 0.6
                notes = self.voicing(chord, voice, previous_voicing)
                previous_voicing = notes
            else:
                m = TOKEN_RE.match(token)
                if not m:
                    fail("%s/%s: cannot read step %r" % (self.name, voice["name"], token))
                accidental, number, octaves, accent = m.groups()
                number = int(number)
                shift = {"#": 1, "b": -1, "": 0}[accidental] + 12 * (octaves.count("'") - octaves.count(","))
                if accent == "!":
                    vel = min(1.0, vel * 1.25)
                elif accent == "?":
                    vel *= 0.6
                octave = int(voice.get("octave", 4))
                if mode == "melody":
                    if not 1 <= number <= 7:
                        fail("%s/%s: scale degrees are 1..7 (got %r)" % (self.name, voice["name"], token))
                    midi = 12 * (octave + 1) + self.key_pc + self.scale[number - 1] + shift
                elif mode == "chord_tones":
                    midi = 12 * (octave + 1) + chord.root + chord.tone(number) + shift
                else:
                    fail("%s/%s: unknown voice mode %r" % (self.name, voice["name"], mode))
                notes = [midi]
            out.append((start, length * step_s * gate, notes, vel))
            i += length
        return out

    def voicing(self, chord, voice, previous):
        """Chord tones packed close around the voice's centre note, so successive chords move
        by small steps; with "root_below" the root is doubled an octave under the stack."""
        center = note_midi(voice.get("center", "C4"))
        notes = []
        for interval in chord.intervals:
            pc = (chord.root + interval) % 12
            candidate = center - ((center - pc) % 12)
            if center - candidate > 6:
                candidate += 12
            notes.append(candidate)
        notes = sorted(set(notes))
        if voice.get("root_below"):
            notes.insert(0, min(notes) - ((min(notes) - chord.root) % 12 or 12))
        return notes


def pan_gains(pan):
    angle = (max(-1.0, min(1.0, pan)) + 1.0) * math.pi / 4.0
    return math.cos(angle), math.sin(angle)


def circular_shift(x, k):
    k %= len(x)
    return x[-k:] + x[:-k] if k else list(x)


def circular_svf(x, rate, cutoff, q, mode):
    """The filter run over the loop with its own last 0.25 s in front to settle its state."""
    warm = min(len(x), int(0.25 * rate))
    y = svf(x[-warm:] + x, rate, cutoff, q, mode)
    return y[warm:]


def render_track(name, entry, instruments, rate, seed):
    rng = random.Random(seed)
    track = Track(name, entry, instruments, rate)
    n = track.length_n
    breath = entry.get("breath", 0.12)
    limit_s = track.length_s - breath
    left, right = [0.0] * n, [0.0] * n
    reverb_send, delay_send = [0.0] * n, [0.0] * n
    cache = {}
    for voice in entry["voices"]:
        inst_name = voice["instrument"]
        if inst_name not in instruments:
            fail("%s/%s: unknown instrument %r" % (name, voice["name"], inst_name))
        inst = instruments[inst_name]
        gl, gr = pan_gains(voice.get("pan", 0.0))
        gain = voice.get("gain", 1.0)
        send_r, send_d = voice.get("reverb", 0.0), voice.get("delay", 0.0)
        for start, gate, notes, vel in track.events(voice, rng):
            if start >= limit_s:
                print("  %s/%s: a note at %.2f s falls in the loop's breath and is left out" % (name, voice["name"], start), file=sys.stderr)
                continue
            release = None
            if notes is not None:
                # Notes still sounding near the loop point end early so that the seam is quiet.
                r = inst.get("env", {}).get("r", 0.05)
                if start + gate + r > limit_s + breath * 0.5:
                    gate = max(0.03, min(gate, limit_s - start - breath * 0.5))
                    release = breath * 0.7
            vel_key = round(vel * 20.0) / 20.0  # coarse steps let repeated notes share a render
            for midi in notes if notes is not None else [None]:
                key = (inst_name, midi, int(gate * 1000), vel_key, release)
                buf = cache.get(key)
                if buf is None:
                    freq = midi_to_freq(midi) if midi is not None else 0.0
                    buf = render_note(inst, freq, gate, vel_key, rate, random.Random(zlib.crc32(repr(key).encode())), release)
                    cache[key] = buf
                offset = int(start * rate)
                end_cap = int((track.length_s - breath * 0.25) * rate)
                if offset + len(buf) > end_cap:
                    # A drum's own tail across the seam: cut it with a short fade.
                    keep = max(0, end_cap - offset)
                    buf = fade(buf[:keep], rate, 0.0, min(0.02, keep / rate))
                g = gain
                mix_into(left, buf, offset, g * gl)
                mix_into(right, buf, offset, g * gr)
                if send_r:
                    mix_into(reverb_send, buf, offset, g * send_r)
                if send_d:
                    mix_into(delay_send, buf, offset, g * send_d)
    for bus in (left, right, reverb_send, delay_send):
        del bus[n:]
    rev = entry.get("reverb", {})
    if any(reverb_send):
        wet_l = reverb(reverb_send, rate, rev.get("size", 0.6), rev.get("damp", 5000.0), True, 0)
        wet_r = reverb(reverb_send, rate, rev.get("size", 0.6), rev.get("damp", 5000.0), True, 23)
        left = list(map(_add, left, wet_l))
        right = list(map(_add, right, wet_r))
    dly = entry.get("delay", {})
    if any(delay_send):
        d_n = int(dly.get("beats", 0.75) * track.beat_s * rate)
        fb = dly.get("feedback", 0.35)
        send = circular_svf(delay_send, rate, dly.get("tone", 3000.0), 0.6, "lowpass")
        # Ping-pong: odd echoes on the left, even ones on the right.
        echoes = feedback_delay(circular_shift(send, d_n), 2 * d_n, fb * fb, True)
        left = list(map(_add, left, echoes))
        right = list(map(_add, right, map(_mul, circular_shift(echoes, d_n), _repeat(fb))))
    return track, left, right


# ---------------------------------------------------------------------------------------------
# 7. Output
# ---------------------------------------------------------------------------------------------


def normalise(channels, peak):
    """Scale so the loudest sample sits at `peak`, softening the few samples above ~0.8 of it."""
    top = max(max(abs(v) for v in ch) for ch in channels) or 1.0
    g = peak / top
    knee = 0.8 * peak
    out = []
    for ch in channels:
        y = []
        for v in ch:
            v *= g
            a = abs(v)
            if a > knee:
                soft = knee + (peak - knee) * math.tanh((a - knee) / (peak - knee))
                v = soft if v > 0 else -soft
            y.append(v)
        out.append(y)
    return out


def write_wav(path, channels, rate):
    n = len(channels[0])
    data = array.array("h", [0]) * (n * len(channels))
    for c, ch in enumerate(channels):
        data[c :: len(channels)] = array.array("h", (max(-32767, min(32767, int(round(v * 32767.0)))) for v in ch))
    if sys.byteorder == "big":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data.tobytes())


def run_sox(args):
    try:
        subprocess.run(["sox", "-R"] + args, check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    except FileNotFoundError:
        fail("sox is not installed (apt-get install -y sox libsox-fmt-all)")
    except subprocess.CalledProcessError as e:
        fail("sox %s failed: %s" % (" ".join(args), e.stderr.decode(errors="replace").strip()))


# MPEG-1 Layer III tables for reading the frames that the encoder wrote.
_BITRATES = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0]
_RATES = [44100, 48000, 32000, 0]
LAME_ENCODER_DELAY = 576  # what libmp3lame puts in front of the first sample at these settings
DECODER_DELAY = 529  # the synthesis filterbank's delay, which every decoder adds again


def mp3_frames(data):
    """Offsets and sizes of the MPEG-1 Layer III frames in data (no ID3 tags expected)."""
    frames = []
    pos = 0
    while pos + 4 <= len(data):
        h = struct.unpack(">I", data[pos : pos + 4])[0]
        if (h >> 21) != 0x7FF or ((h >> 19) & 3) != 3 or ((h >> 17) & 3) != 1:
            if data[pos : pos + 3] == b"TAG":
                break
            fail("unexpected data at byte %d of the encoded mp3" % pos)
        bitrate = _BITRATES[(h >> 12) & 15] * 1000
        sr = _RATES[(h >> 10) & 3]
        size = 144 * bitrate // sr + ((h >> 9) & 1)
        frames.append((pos, size, h))
        pos += size
    return frames


def crc16(data, crc=0):
    """CRC-16 (polynomial 0x8005, reflected) as used by the encoder's info tag."""
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc & 0xFFFF


def add_gapless_tag(path, samples):
    """Put an "Info" frame with the encoder's delay and padding in front of the audio frames.
    Decoders that read it (the game's MP3 decoder does) then return exactly `samples` samples,
    so a looping track wraps without the ~50 ms of silence the encoder adds at both ends."""
    data = open(path, "rb").read()
    frames = mp3_frames(data)
    if not frames:
        fail("%s holds no MP3 frames" % path)
    audio = data[frames[0][0] : frames[-1][0] + frames[-1][1]]
    first = frames[0][2]
    mono = ((first >> 6) & 3) == 3
    # Same stream parameters, no CRC, no padding; the bitrate of the stream (>= 64 kbps leaves
    # room for the tag).
    header = (first | (1 << 16)) & ~(1 << 9)
    bitrate = _BITRATES[(header >> 12) & 15] * 1000
    sr = _RATES[(header >> 10) & 3]
    size = 144 * bitrate // sr
    side = 17 if mono else 32
    padding = len(frames) * 1152 - LAME_ENCODER_DELAY - samples
    if padding < 0 or padding > 0xFFF:
        fail("%s: unexpected encoder padding %d" % (path, padding))
    total_bytes = size + len(audio)
    frame = bytearray(size)
    frame[0:4] = struct.pack(">I", header)
    p = 4 + side
    frame[p : p + 4] = b"Info"
    frame[p + 4 : p + 8] = struct.pack(">I", 0x0F)  # frames, bytes, TOC and quality present
    frame[p + 8 : p + 12] = struct.pack(">I", len(frames))
    frame[p + 12 : p + 16] = struct.pack(">I", total_bytes)
    for i in range(100):
        # Constant bitrate: the seek table is a straight line.
        frame[p + 16 + i] = min(255, i * 256 // 100)
    frame[p + 116 : p + 120] = struct.pack(">I", 50)
    t = p + 120
    frame[t : t + 9] = b"LAME3.100"
    frame[t + 9] = 0x01  # tag revision 0, constant bitrate
    frame[t + 10] = 160  # lowpass / 100 Hz (informational)
    frame[t + 20] = min(255, bitrate // 1000)
    frame[t + 21 : t + 24] = bytes([LAME_ENCODER_DELAY >> 4, ((LAME_ENCODER_DELAY & 15) << 4) | (padding >> 8), padding & 0xFF])
    frame[t + 28 : t + 32] = struct.pack(">I", total_bytes)
    frame[t + 32 : t + 34] = struct.pack(">H", crc16(audio))
    frame[t + 34 : t + 36] = struct.pack(">H", crc16(frame[: t + 34]))
    with open(path, "wb") as f:
        f.write(bytes(frame) + audio)


def render_one(job):
    """Worker: render, write the WAV, encode. Returns a one-line summary."""
    kind, name, entry, instruments, options = job
    INSTRUMENTS.clear()
    INSTRUMENTS.update(instruments)
    seed = zlib.crc32(name.encode())
    tmp = tempfile.mkdtemp(prefix="lawnguard-audio-")
    try:
        wav = os.path.join(tmp, name + ".wav")
        if kind == "sound":
            rate = int(entry.get("rate", 44100))
            samples = render_effect(entry, rate, random.Random(seed))
            want = int(entry.get("length", len(samples) / rate) * rate)
            # Fade the end of what sounds (an effect's tail or a cut), then pad to the length.
            samples = fade(samples[:want], rate, 0.0, entry.get("fade_out", 0.04))
            samples += [0.0] * (want - len(samples))
            peak = 10.0 ** (entry.get("level_db", -1.0) / 20.0)
            (samples,) = normalise([samples], peak)
            write_wav(wav, [samples], rate)
            out = os.path.join(OUT_DIR, "sound", entry.get("file", name + ".ogg"))
            run_sox([wav, "-C", str(options["ogg_quality"]), out])
            seconds = len(samples) / rate
        else:
            rate = int(entry.get("rate", 44100))
            track, left, right = render_track(name, entry, instruments, rate, seed)
            # DC blocker: sub-audible offsets only eat headroom.
            left = circular_svf(left, rate, 20.0, 0.7, "highpass")
            right = circular_svf(right, rate, 20.0, 0.7, "highpass")
            # Presence shelf: a high-passed copy added back lifts everything above ~2.5 kHz by
            # `presence_db`, so the parts stay clear on small speakers.
            lift = 10.0 ** (entry.get("presence_db", 4.0) / 20.0) - 1.0
            if lift:
                left = list(map(_add, left, map(_mul, circular_svf(left, rate, 2500.0, 0.7, "highpass"), _repeat(lift))))
                right = list(map(_add, right, map(_mul, circular_svf(right, rate, 2500.0, 0.7, "highpass"), _repeat(lift))))
            peak = 10.0 ** (entry.get("level_db", -1.5) / 20.0)
            left, right = normalise([left, right], peak)
            # The seam. The loop is turned so that the file starts `lead_in` seconds before
            # the first downbeat: both ends of the file then lie inside the quiet breath at the
            # end of the last bar, where only reverb tails sound. There the ends fade to zero,
            # so the encoder's padding and any decoder that does not trim it meet silence, not
            # a step, and the codec's pre-echo of the downbeat stays clear of the seam.
            lead_in = entry.get("lead_in", 0.04)
            if not 0.0 <= lead_in < entry.get("breath", 0.12) - 0.03:
                fail("%s: lead_in must be shorter than the breath" % name)
            shift = int(lead_in * rate)
            left, right = circular_shift(left, shift), circular_shift(right, shift)
            left = fade(left, rate, 0.015, 0.015)
            right = fade(right, rate, 0.015, 0.015)
            write_wav(wav, [left, right], rate)
            out = os.path.join(OUT_DIR, "music", entry.get("file", name + ".mp3"))
            run_sox([wav, "-C", str(options["mp3_bitrate"]), out])
            add_gapless_tag(out, len(left))
            seconds = len(left) / rate
        if options.get("keep_wav"):
            os.makedirs(options["keep_wav"], exist_ok=True)
            os.replace(wav, os.path.join(options["keep_wav"], name + ".wav"))
        return "%-16s %-5s %6.2f s  %7d bytes  %s" % (name, kind, seconds, os.path.getsize(out), os.path.relpath(out, ROOT))
    finally:
        for f in os.listdir(tmp):
            os.remove(os.path.join(tmp, f))
        os.rmdir(tmp)


def print_levels(name, entry, instruments, rate=22050):
    """Each voice of a track on its own, dry: RMS and peak, to balance the mix by numbers."""
    INSTRUMENTS.update(instruments)
    print("%s (dry, each voice alone, dB re full scale)" % name)
    for voice in entry["voices"]:
        solo = dict(entry, voices=[dict(voice, reverb=0.0, delay=0.0)])
        solo.pop("reverb", None)
        solo.pop("delay", None)
        _, left, right = render_track(name, solo, instruments, rate, zlib.crc32(name.encode()))
        mono = [(a + b) * 0.5 for a, b in zip(left, right)]
        rms = math.sqrt(sum(v * v for v in mono) / len(mono))
        peak = max(abs(v) for v in mono)
        print("  %-10s rms %6.1f   peak %6.1f" % (voice["name"], 20 * math.log10(rms + 1e-9), 20 * math.log10(peak + 1e-9)))


def load_description(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        fail("cannot read %s: %s" % (path, e))


def main(argv):
    parser = argparse.ArgumentParser(description="Synthesise Lawnguard's sounds and music.")
    parser.add_argument("names", nargs="*", help="only these sounds or tracks (default: all)")
    parser.add_argument("--list", action="store_true", help="list the sounds and tracks")
    parser.add_argument("--wav", metavar="DIR", help="also keep the WAV masters in DIR")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--levels", metavar="TRACK", help="print each voice's level in TRACK and stop")
    args = parser.parse_args(argv)
    desc = load_description(DESCRIPTION)
    instruments = desc.get("instruments", {})
    options = {"ogg_quality": desc.get("ogg_quality", 4), "mp3_bitrate": desc.get("mp3_bitrate", 96)}
    if args.wav:
        options["keep_wav"] = os.path.abspath(args.wav)
    jobs = [("sound", n, s, instruments, options) for n, s in desc["sounds"].items()]
    jobs += [("music", n, s, instruments, options) for n, s in desc["music"].items()]
    if args.levels:
        if args.levels not in desc["music"]:
            fail("no music track %r" % args.levels)
        print_levels(args.levels, desc["music"][args.levels], instruments)
        return 0
    if args.list:
        for kind, name, entry, _, _ in jobs:
            print("%-16s %-5s %s" % (name, kind, entry.get("about", "")))
        return 0
    if args.names:
        known = {j[1] for j in jobs}
        unknown = [n for n in args.names if n not in known]
        if unknown:
            fail("unknown name(s): %s (see --list)" % ", ".join(unknown))
        jobs = [j for j in jobs if j[1] in args.names]
    os.makedirs(os.path.join(OUT_DIR, "sound"), exist_ok=True)
    os.makedirs(os.path.join(OUT_DIR, "music"), exist_ok=True)
    # Longest first, so the music tracks do not finish last on their own.
    jobs.sort(key=lambda j: 0 if j[0] == "music" else 1)
    with multiprocessing.Pool(max(1, min(args.jobs, len(jobs)))) as pool:
        for line in pool.imap_unordered(render_one, jobs):
            print(line, flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
