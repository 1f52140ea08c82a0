"""The pitch of a clip over time, for the rise at the end of a yes/no
question: a plain normalised-autocorrelation tracker on the clip brought
down to 8 kHz, every 10 ms, over the voice's range (70 to 400 Hz). Pure
Python, a few seconds a clip."""

import math
import statistics

RATE_IN = 16000
DECIMATE = 2
RATE = RATE_IN // DECIMATE
STEP = RATE // 100          # 10 ms
WINDOW = RATE * 40 // 1000  # 40 ms
LOW_HZ, HIGH_HZ = 70.0, 400.0
VOICED = 0.6                # the least correlation taken as voiced
# Quieter than this under the clip's loudest frame is not voiced speech.
QUIET_DB = 30.0


def _down(samples):
    # A two-tap average is enough against aliasing of a voice's pitch range.
    return [(samples[i] + samples[i + 1]) * 0.5 for i in range(0, len(samples) - 1, DECIMATE)]


def track(samples):
    """[(seconds, hz or None)] every 10 ms."""
    x = _down(samples)
    lo = int(RATE / HIGH_HZ)
    hi = int(RATE / LOW_HZ)
    frames = []
    energies = []
    for start in range(0, len(x) - WINDOW - hi, STEP):
        w = x[start:start + WINDOW]
        energies.append(sum(v * v for v in w))
        frames.append(start)
    loudest = max(energies) if energies else 0.0
    floor = loudest * 10.0 ** (-QUIET_DB / 10.0)
    out = []
    for start, energy in zip(frames, energies):
        t = start / RATE
        if energy <= floor or energy == 0.0:
            out.append((t, None))
            continue
        w = x[start:start + WINDOW]
        best, best_lag = 0.0, 0
        for lag in range(lo, hi + 1):
            v = x[start + lag:start + lag + WINDOW]
            num = 0.0
            den = 0.0
            for a, b in zip(w, v):
                num += a * b
                den += b * b
            if den <= 0.0:
                continue
            r = num / math.sqrt(energy * den)
            if r > best:
                best, best_lag = r, lag
        out.append((t, RATE / best_lag if best >= VOICED and best_lag else None))
    return out


def final_movement(samples):
    """(median Hz of the voiced frames, Hz at the end, semitones the end
    stands above the median): the end is the median of the last 60 ms of
    voicing, the first frames of the last voiced stretch left out."""
    voiced = [(t, f) for t, f in track(samples) if f]
    if len(voiced) < 8:
        return None
    median = statistics.median(f for _, f in voiced)
    last = [f for _, f in voiced[-6:]]
    end = statistics.median(last)
    return median, end, 12.0 * math.log2(end / median)
