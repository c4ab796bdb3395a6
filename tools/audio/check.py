#!/usr/bin/env python3
"""Checks the packaged audio that tools/audio/synth.py writes.

    python3 tools/audio/check.py

For every clip the game plays: the file exists, `soxi` reads it (duration, rate, channels),
`sox ... -n stat` finds it audible, and its length suits its use (effects 0.1-3 s, music
30-60 s). For the music it also measures the loop seam on the samples a game decoder returns:
libmpg123 (the decoder SDL_mixer uses on Debian) is called through ctypes with gapless decoding,
so the encoder's padding is trimmed exactly as in the game. Reported per track:
  - the jump from the last sample to the first (what a seamless loop plays back to back),
  - the level of the last and first 20 ms against the whole track,
  - the peak within 0.5 ms of each end (what meets a decoder that does not trim the padding).
Exits 1 when a check fails. Prints the total size of the audio folder (limit 20 MB).
"""

import array
import ctypes
import ctypes.util
import math
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
AUDIO = os.path.join(ROOT, "assets", "bundles", "audio")

# The clips the game asks for by name.
SOUNDS = [
    "buttonclick.ogg", "tap.ogg", "seedlift.ogg", "plant.ogg", "shovel.ogg", "sunCollected.ogg",
    "kernelpult2.ogg", "firepea.ogg", "chomp.ogg", "potato_mine.ogg", "lawnmower.ogg", "awooga.ogg",
    "readysetplant.ogg", "winmusic.ogg", "losemusic.ogg", "scream.ogg",
]
MUSIC = [
    "rootScene.mp3", "gameScene.mp3", "meadow.mp3", "meadowRush.mp3", "twilight.mp3",
    "twilightRush.mp3", "moonlit.mp3", "moonlitRush.mp3",
]
SIZE_LIMIT = 20 * 1024 * 1024
SEAM_JUMP_LIMIT = 0.01  # full scale = 1.0; -40 dBFS is far below an audible click
EDGE_PEAK_LIMIT = 0.02

failures = []


def check(ok, message):
    if not ok:
        failures.append(message)
        print("  FAIL " + message)


def soxi(path):
    def ask(flag):
        return subprocess.run(["soxi", flag, path], check=True, capture_output=True, text=True).stdout.strip()

    return float(ask("-D")), int(ask("-r")), int(ask("-c"))


def sox_stat(path):
    err = subprocess.run(["sox", path, "-n", "stat"], check=True, capture_output=True, text=True).stderr
    values = dict(re.findall(r"^([A-Za-z ]+?):\s+(-?[\d.]+)", err, re.M))
    return float(values["RMS     amplitude"]), float(values["Maximum amplitude"])


class Mpg123:
    """Gapless MP3 decoding through libmpg123 with ctypes (16-bit interleaved samples)."""

    ADD_FLAGS, GAPLESS, ENC_SIGNED_16 = 2, 0x40, 0xD0
    OK, DONE, NEW_FORMAT = 0, -12, -11

    def __init__(self):
        name = ctypes.util.find_library("mpg123") or "libmpg123.so.0"
        self.lib = ctypes.CDLL(name)
        self.lib.mpg123_new.restype = ctypes.c_void_p
        self.lib.mpg123_init()

    def decode(self, path):
        lib = self.lib
        err = ctypes.c_int()
        h = ctypes.c_void_p(lib.mpg123_new(None, ctypes.byref(err)))
        try:
            lib.mpg123_param(h, self.ADD_FLAGS, ctypes.c_long(self.GAPLESS), ctypes.c_double(0))
            if lib.mpg123_open(h, path.encode()) != self.OK:
                raise OSError("libmpg123 cannot open " + path)
            rate, channels, enc = ctypes.c_long(), ctypes.c_int(), ctypes.c_int()
            lib.mpg123_getformat(h, ctypes.byref(rate), ctypes.byref(channels), ctypes.byref(enc))
            lib.mpg123_format_none(h)
            lib.mpg123_format(h, rate, channels, self.ENC_SIGNED_16)
            buf = ctypes.create_string_buffer(1 << 16)
            done = ctypes.c_size_t()
            data = bytearray()
            while True:
                r = lib.mpg123_read(h, buf, len(buf), ctypes.byref(done))
                data += buf.raw[: done.value]
                if r == self.DONE:
                    break
                if r not in (self.OK, self.NEW_FORMAT):
                    raise OSError("libmpg123 failed on %s (%d)" % (path, r))
            lib.mpg123_close(h)
        finally:
            lib.mpg123_delete(h)
        samples = array.array("h")
        samples.frombytes(bytes(data))
        if sys.byteorder == "big":
            samples.byteswap()
        return rate.value, channels.value, samples


def db(v):
    return 20.0 * math.log10(max(v, 1e-9))


def seam(rate, channels, samples):
    chans = [[v / 32768.0 for v in samples[c::channels]] for c in range(channels)]
    n = len(chans[0])
    w20 = int(0.02 * rate)
    w2 = int(0.0005 * rate)

    def rms(xs):
        return math.sqrt(sum(v * v for v in xs) / max(1, len(xs)))

    jump = max(abs(ch[-1] - ch[0]) for ch in chans)
    whole = max(rms(ch) for ch in chans)
    tail = max(rms(ch[-w20:]) for ch in chans)
    head = max(rms(ch[:w20]) for ch in chans)
    edge = max(max(abs(v) for v in ch[-w2:] + ch[:w2]) for ch in chans)
    return n, jump, whole, tail, head, edge


def main():
    print("sound effects (file, seconds, rate, channels, RMS dBFS, peak dBFS)")
    for name in SOUNDS:
        path = os.path.join(AUDIO, "sound", name)
        if not os.path.isfile(path):
            check(False, "missing " + os.path.relpath(path, ROOT))
            continue
        seconds, rate, channels = soxi(path)
        rms, peak = sox_stat(path)
        print("  %-18s %5.2f s  %5d Hz  %d ch  rms %6.1f  peak %6.1f" % (name, seconds, rate, channels, db(rms), db(peak)))
        check(0.1 <= seconds <= 3.0, "%s lasts %.2f s, not 0.1-3 s" % (name, seconds))
        check(rate in (22050, 44100), "%s is at %d Hz" % (name, rate))
        check(rms > 0.01, "%s is nearly silent (RMS %.4f)" % (name, rms))

    print("music (file, seconds, rate, channels, RMS dBFS; loop seam decoded gapless)")
    decoder = None
    try:
        decoder = Mpg123()
    except OSError as e:
        print("  (libmpg123 not found, seams not measured: %s)" % e)
    for name in MUSIC:
        path = os.path.join(AUDIO, "music", name)
        if not os.path.isfile(path):
            check(False, "missing " + os.path.relpath(path, ROOT))
            continue
        seconds, rate, channels = soxi(path)
        rms, peak = sox_stat(path)
        print("  %-18s %5.2f s  %5d Hz  %d ch  rms %6.1f  peak %6.1f" % (name, seconds, rate, channels, db(rms), db(peak)))
        check(rms > 0.01, "%s is nearly silent (RMS %.4f)" % (name, rms))
        if decoder is None:
            check(30.0 <= seconds <= 61.0, "%s lasts %.2f s, not 30-60 s" % (name, seconds))
            continue
        drate, dch, samples = decoder.decode(path)
        n, jump, whole, tail, head, edge = seam(drate, dch, samples)
        exact = n / drate
        print("      decoded %d samples = %.3f s; seam jump %.4f; last/first 20 ms %.1f / %.1f dB (track %.1f); peak at the ends %.4f"
              % (n, exact, jump, db(tail), db(head), db(whole), edge))
        check(30.0 <= exact <= 60.0, "%s lasts %.2f s, not 30-60 s" % (name, exact))
        check(jump <= SEAM_JUMP_LIMIT, "%s jumps by %.4f at the loop point" % (name, jump))
        check(edge <= EDGE_PEAK_LIMIT, "%s is not quiet at its ends (peak %.4f)" % (name, edge))

    total = 0
    for folder, _, files in os.walk(AUDIO):
        total += sum(os.path.getsize(os.path.join(folder, f)) for f in files)
    print("total size of %s: %.2f MB (%d bytes)" % (os.path.relpath(AUDIO, ROOT), total / 1e6, total))
    check(total <= SIZE_LIMIT, "the audio folder is %d bytes, over 20 MB" % total)
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
