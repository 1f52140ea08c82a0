#!/usr/bin/python3
"""Loudness, silence and peaks of the voice bank as it is stored.

    scripts/voice/measure-voice-bank.py BUILD_DIR BANK_DIR

Decodes every clip with oggdec and prints the least, median and greatest
integrated loudness (BS.1770, see loudness.py), leading silence (before the
first sample at -45 dBFS or more, 30 dB under the clips' loudness), peak and the bank's bytes, beside the
jingle's loudness rendered from the program's table. Exit status 1 when the
clips' loudness spreads over more than 1 LU, sits more than 3 LU from the
jingle's, a clip's leading silence passes 20 ms, a peak reaches full
scale or a yes/no question ends at or below its median pitch (pitch.py);
77 when oggdec is missing.
"""

import argparse
import importlib.util
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import loudness  # noqa: E402
import pitch  # noqa: E402

SKIP = 77
FIRST_SOUND = 10.0 ** (-45.0 / 20.0)  # -45 dBFS: 30 dB under the clips' loudness


def bank_script():
    spec = importlib.util.spec_from_file_location("bank", HERE / "make-voice-bank.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("bank")
    args = parser.parse_args()
    if not shutil.which("oggdec"):
        print("oggdec is missing: not measured")
        return SKIP
    bank = Path(args.bank)
    make = bank_script()
    program_texts, jingle = make.program_texts(args.build_dir)
    texts = dict(program_texts)
    rises = {}
    jingle_lufs = loudness.integrated_loudness(make.render_jingle(jingle), make.RATE)

    clips = sorted(bank.glob("*.ogg"))
    lufs, lead, peaks, rates = {}, {}, {}, set()
    with tempfile.TemporaryDirectory() as tmp:
        for clip in clips:
            wav = Path(tmp) / "clip.wav"
            subprocess.run(["oggdec", "--quiet", "-o", str(wav), str(clip)], check=True)
            samples, rate = loudness.read_wav(wav)
            rates.add(rate)
            lufs[clip.stem] = loudness.integrated_loudness(samples, rate)
            lead[clip.stem] = loudness.leading_silence_ms(samples, rate, FIRST_SOUND)
            peaks[clip.stem] = loudness.peak(samples)
            if make.yes_no_question(clip.stem, texts.get(clip.stem, "")):
                rises[clip.stem] = pitch.final_movement(samples)

    def spread(values, unit, fmt="{:.1f}"):
        v = sorted(values)
        return (f"min {fmt.format(v[0])} median {fmt.format(statistics.median(v))} "
                f"max {fmt.format(v[-1])} {unit}")

    total = sum(c.stat().st_size for c in clips)
    peak_db = {n: 20.0 * __import__("math").log10(p) for n, p in peaks.items()}
    print(f"{len(clips)} clips, {total} bytes, rates {sorted(rates)} Hz")
    print(f"jingle {jingle_lufs:.1f} LUFS")
    print(f"integrated loudness: {spread(lufs.values(), 'LUFS')}")
    print(f"leading silence: {spread(lead.values(), 'ms')}")
    print(f"peak: {spread(peak_db.values(), 'dBFS')}")
    ends = [r[2] for r in rises.values() if r]
    if ends:
        print(f"yes/no questions' end above their median pitch: "
              f"{spread(ends, 'semitones')} ({len(ends)} questions)")

    problems = []
    if max(lufs.values()) - min(lufs.values()) > 1.0:
        problems.append("loudness spreads over more than 1 LU")
    if abs(statistics.median(lufs.values()) - jingle_lufs) > 3.0:
        problems.append("loudness more than 3 LU from the jingle's")
    problems += [f"{n}: {ms:.1f} ms of silence first" for n, ms in lead.items() if ms > 20.0]
    problems += [f"{n}: peak at full scale" for n, p in peaks.items() if p >= 32767 / 32768]
    # A question answered yes or no rises at its end (see make-voice-bank.py).
    problems += [f"{n}: a yes/no question that does not rise at its end"
                 for n, r in rises.items() if r is None or r[2] <= 0.0]
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
