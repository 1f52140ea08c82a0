"""Integrated loudness after ITU-R BS.1770-4 (K-weighting, 400 ms blocks
every 100 ms, absolute gate at -70 LUFS, relative gate 10 LU down), for mono
16-bit WAV files, in plain Python so the bank's tools need nothing beyond
Debian's python3.

A clip shorter than one block (a short word) is measured as one block of its
own length: padding it with silence would make the same word quieter the
shorter it is said.
"""

import math
import wave
from array import array


def read_wav(path):
    """Samples in [-1, 1) and the rate of a mono 16-bit WAV file."""
    with wave.open(str(path), "rb") as f:
        if f.getnchannels() != 1 or f.getsampwidth() != 2:
            raise ValueError(f"{path}: want mono 16-bit PCM")
        rate = f.getframerate()
        data = array("h", f.readframes(f.getnframes()))
    return [s / 32768.0 for s in data], rate


def write_wav(path, samples, rate):
    """Writes [-1, 1) samples as mono 16-bit PCM, rounded and clamped."""
    data = array("h", (max(-32768, min(32767, round(s * 32768.0))) for s in samples))
    with wave.open(str(path), "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(rate)
        f.writeframes(data.tobytes())


def _biquad(samples, b, a):
    b0, b1, b2 = b
    _, a1, a2 = a
    x1 = x2 = y1 = y2 = 0.0
    out = []
    append = out.append
    for x in samples:
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        append(y)
    return out


def k_weighted(samples, rate):
    """The two K-weighting stages, designed for any rate (as libebur128 does)."""
    f0, gain_db, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10.0 ** (gain_db / 20.0)
    vb = vh ** 0.4996667741545416
    a0 = 1.0 + k / q + k * k
    shelf_b = ((vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0)
    shelf_a = (1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0)
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1.0 + k / q + k * k
    high_b = (1.0, -2.0, 1.0)
    high_a = (1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0)
    return _biquad(_biquad(samples, shelf_b, shelf_a), high_b, high_a)


def _lufs(mean_square):
    return -0.691 + 10.0 * math.log10(mean_square) if mean_square > 0 else -math.inf


def integrated_loudness(samples, rate):
    """LUFS of the whole clip; -inf for silence."""
    weighted = k_weighted(samples, rate)
    squares = [y * y for y in weighted]
    block = int(0.4 * rate)
    hop = int(0.1 * rate)
    if len(squares) < block:
        powers = [sum(squares) / len(squares)] if squares else []
    else:
        prefix = [0.0]
        for s in squares:
            prefix.append(prefix[-1] + s)
        powers = [(prefix[i + block] - prefix[i]) / block
                  for i in range(0, len(squares) - block + 1, hop)]
    powers = [p for p in powers if _lufs(p) > -70.0]
    if not powers:
        return -math.inf
    relative_gate = _lufs(sum(powers) / len(powers)) - 10.0
    gated = [p for p in powers if _lufs(p) > relative_gate]
    return _lufs(sum(gated) / len(gated))


def peak(samples):
    return max((abs(s) for s in samples), default=0.0)


def leading_silence_ms(samples, rate, threshold):
    """Milliseconds before the first sample at or above `threshold`."""
    for i, s in enumerate(samples):
        if abs(s) >= threshold:
            return 1000.0 * i / rate
    return 1000.0 * len(samples) / rate
