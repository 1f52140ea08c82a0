#!/usr/bin/python3
"""Makes WordPal's voice bank, data/voice: one Ogg Vorbis clip per utterance
and manifest.txt, from the program's own texts.

    scripts/voice/make-voice-bank.py BUILD_DIR [--out data/voice] [--cache DIR]

BUILD_DIR holds a build's wordpal_voice_texts, which prints the texts and the
intro jingle from the program's tables. Needs Debian's festival,
festvox-us-slt-hts, vorbis-tools and sox (scripts/install-deps.sh voice).

Each clip: festival's CMU US SLT HTS voice a little slower than its default,
16 kHz; silence before the first sound and after the last cut away; a short
fade at both ends; scaled so that every clip has the same integrated
loudness, just under that of the jingle as the desktop plays it, with a
smooth limiter keeping the peaks clear of full scale; a yes/no question's
last syllable bent up, so that it rises as a question; then Vorbis at the
lowest quality at which the words stay clear (lower for sentences), every
clip with one Ogg serial number.
"""

import argparse
import hashlib
import math
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import loudness  # noqa: E402
import pitch  # noqa: E402

RATE = 16000
# hts_engine's speed: below 1 is slower. 0.9 stretches speech by about a
# tenth, enough for a child to follow without sounding drawn out.
SPEED = 0.9
# Vorbis quality by what a clip says. A word or a menu entry is heard alone,
# with nothing around it to help: below 2 the words blur, and at 2 "boy" is
# heard as "plane" by the recogniser of tests/voice (at 4 it is "boy"; 4 adds
# about 70 KB to the pack). A sentence carries its words in context: all
# fifty answer sentences are heard right at every quality down to -1.
# Sentences, questions and answers are most of the bank's sound, so at -0.5
# the whole bank packs into under 900 KB.
WORD_QUALITY = "4"
SENTENCE_QUALITY = "-0.5"
# A yes/no question's voice rises over its last RISE_SECONDS of sound by
# RISE_CENTS, gliding over RISE_GLIDE of that stretch: festival ends every
# question 0.6 to 2.7 semitones under its own median pitch.
YES_NO_OPENINGS = ("Is", "Are", "Does", "Do", "Can", "Will", "Has")
RISE_SECONDS = 0.3
RISE_CENTS = 600
RISE_GLIDE = 0.8
# One Ogg serial number for every clip (oggenc picks a random one otherwise):
# with no tags, the header pages (about 3.4 KB, mostly codebooks) of all the
# clips of one quality are then the same bytes, which `wordpal-pic
# pack-voice` stores once for each quality.
OGG_SERIAL = "1"
# The desktop's square wave swings to a quarter of full scale.
JINGLE_AMPLITUDE = 0.25
UNIT_SECONDS = 0.01
# Where the sound is taken to start and end, once the clip is at its
# loudness: low enough to keep a word's quiet edges (the breath of an "f",
# the release of a final "p"), whose loss the recogniser of tests/voice
# hears at once.
EDGE_DBFS = -50.0
# The first sound of a clip as heard: the first sample within 30 dB of the
# clip's loudness (tests/voice measures silence the same way).
FIRST_SOUND = 10.0 ** (-45.0 / 20.0)
LEAD_MS = 12.0
TAIL_MS = 120.0
FADE_IN_MS = 3.0
FADE_OUT_MS = 30.0
# No clip's peak above this, so that Vorbis's small overshoots never clip.
# Vorbis at these qualities overshoots by up to about 1.6 dB.
PEAK_CEILING = 10.0 ** (-3.0 / 20.0)
# The voice sits this far below the jingle's loudness: as loud as a tune,
# with the peaks a limiter must take off kept small.
BELOW_JINGLE_LU = 2.0
LIMIT_LOOKAHEAD_MS = 2.0
LIMIT_ATTACK_MS = 1.0
LIMIT_RELEASE_MS = 60.0

# How festival says a word alone, where its own way is heard as another
# word (its lexicon's phones, syllables with their stress). Only the word
# clips use them; in a sentence the words around carry it.
#   drum: "d r ah m" is heard as "fan" at every speed and quality; with the
#         affricated "dr" of everyday American speech it is "drum".
#   egg:  the short "g" is lost at the end ("cat", "bed"); held a little
#         longer it stays.
WORD_PRONUNCIATIONS = {
    "drum": "((jh r ah m) 1)",
    "egg": "((eh g g) 1)",
}

HERE = Path(__file__).resolve().parent


def program_texts(build_dir):
    tool = Path(build_dir) / "wordpal_voice_texts"
    lines = subprocess.run([tool], check=True, capture_output=True, text=True).stdout
    texts = []
    for line in lines.splitlines():
        name, text = line.split("\t", 1)
        texts.append((name, text))
    notes = subprocess.run([tool, "--jingle"], check=True, capture_output=True, text=True).stdout
    jingle = [tuple(int(v) for v in line.split()) for line in notes.splitlines()]
    return texts, jingle


def spoken_forms():
    """(written, spoken) pairs from spoken-forms.txt, applied word by word."""
    forms = []
    for line in (HERE / "spoken-forms.txt").read_text().splitlines():
        line = line.split("#", 1)[0].rstrip()
        if not line.strip():
            continue
        written, spoken = line.split("\t", 1)
        forms.append((written.strip(), spoken.strip()))
    return forms


def spoken(text, forms):
    words = text.split(" ")
    out = []
    for word in words:
        core = word.rstrip(".,!?")
        rest = word[len(core):]
        for written, said in forms:
            if core == written:
                core = said
                break
        out.append(core + rest)
    return " ".join(out)


def render_jingle(jingle):
    samples = []
    for frequency, units in jingle:
        count = round(units * UNIT_SECONDS * RATE)
        if frequency == 0:
            samples.extend([0.0] * count)
            continue
        period = RATE / frequency
        samples.extend(JINGLE_AMPLITUDE if (i % period) < period / 2 else -JINGLE_AMPLITUDE
                       for i in range(count))
    return samples


def scheme_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def synthesize(items, work, cache):
    """Runs festival once for every clip not in `cache` (festival's output
    by what it was given); returns the WAV paths by name."""
    script = ["(voice_cmu_us_slt_arctic_hts)",
              f'(set! hts_engine_params (append hts_engine_params (list (list "-r" {SPEED}))))']
    paths = {}
    # The word clips last, after their own pronunciations are in the
    # lexicon, so that no sentence is said with them.
    ordered = sorted(items, key=lambda item: item[0].startswith("word-"))
    added = False
    for name, text in ordered:
        said_as = WORD_PRONUNCIATIONS.get(text) if name.startswith("word-") else None
        key = hashlib.sha1(f"{SPEED} {RATE} {text} {said_as or ''}".encode()).hexdigest()
        path = (cache or work) / f"{key}.wav"
        paths[name] = path
        if path.exists():
            continue
        if name.startswith("word-") and not added:
            script += [f"(lex.add.entry '({scheme_string(w)} n ({phones})))"
                       for w, phones in WORD_PRONUNCIATIONS.items()]
            added = True
        script.append(f"(set! utt (utt.synth (Utterance Text {scheme_string(text)})))")
        script.append(f"(utt.wave.resample utt {RATE})")
        script.append(f"(utt.save.wave utt {scheme_string(str(path))} 'riff)")
    if len(script) > 2:
        scm = work / "bank.scm"
        scm.write_text("\n".join(script) + "\n")
        subprocess.run(["festival", "--batch", str(scm)], check=True)
    return paths


def trimmed(samples):
    edge = 10.0 ** (EDGE_DBFS / 20.0)
    loud = [i for i, s in enumerate(samples) if abs(s) >= edge]
    start = max(0, loud[0] - round(LEAD_MS * RATE / 1000))
    end = min(len(samples), loud[-1] + 1 + round(TAIL_MS * RATE / 1000))
    out = samples[start:end]
    fade_in = round(FADE_IN_MS * RATE / 1000)
    fade_out = round(FADE_OUT_MS * RATE / 1000)
    for i in range(min(fade_in, len(out))):
        out[i] *= i / fade_in
    for i in range(min(fade_out, len(out))):
        out[-1 - i] *= i / fade_out
    return out


def limited(samples):
    """Peaks brought under PEAK_CEILING by a smooth gain: each loud stretch is
    turned down from LIMIT_LOOKAHEAD_MS before it and back up over
    LIMIT_RELEASE_MS after, so that speech may stand as loud as the jingle
    without clipping and without the crackle of a hard clip."""
    need = [min(1.0, PEAK_CEILING / abs(s)) if s else 1.0 for s in samples]
    reach = round(LIMIT_LOOKAHEAD_MS * RATE / 1000)
    n = len(samples)
    # The least gain needed within `reach` either side.
    window = [1.0] * n
    for i, g in enumerate(need):
        if g < 1.0:
            for j in range(max(0, i - reach), min(n, i + reach + 1)):
                if g < window[j]:
                    window[j] = g
    release = 1.0 - math.exp(-1.0 / (LIMIT_RELEASE_MS * RATE / 1000))
    attack = 1.0 - math.exp(-1.0 / (LIMIT_ATTACK_MS * RATE / 1000))
    gain = [1.0] * n
    level = 1.0
    for i in range(n):
        level = min(window[i], level + (1.0 - level) * release)
        gain[i] = level
    level = 1.0
    for i in range(n - 1, -1, -1):
        level = min(gain[i], level + (1.0 - level) * attack)
        gain[i] = level
    return [s * g for s, g in zip(samples, gain)]


def at_loudness(samples, target):
    """Scaled to `target` LUFS, then limited; again, until the limiter's
    turning down of the peaks leaves it within a tenth of a LU."""
    out = samples
    for _ in range(12):
        now = loudness.integrated_loudness(out, RATE)
        if abs(now - target) < 0.05:
            break
        gain = 10.0 ** ((target - now) / 20.0)
        out = limited([s * gain for s in out])
    return out


def vorbis_quality(name):
    return SENTENCE_QUALITY if name.startswith(("sentence-", "question-", "answer-")) else WORD_QUALITY


def yes_no_question(name, text):
    """A question answered yes or no ("Is the cake big?"), whose voice rises
    at its end; one asking who, what or where falls."""
    return name.startswith("question-") and text.split(" ", 1)[0] in YES_NO_OPENINGS


def risen(samples, work):
    """The last syllable bent up: festival's voice lets every question fall
    at its end, which a child hears as a statement. sox's bend raises the
    pitch over the last RISE_SECONDS of voicing (found by pitch.py; a final
    "sk" or "t" has none) and holds it there to the end. sox's guard keeps
    the bend from clipping; the clip is brought back to its loudness after."""
    voiced = [t for t, f in pitch.track(samples) if f]
    end_s = (voiced[-1] + pitch.WINDOW / pitch.RATE) if voiced else len(samples) / RATE
    start_s = max(0.0, end_s - RISE_SECONDS)
    src, dst = work / "flat.wav", work / "risen.wav"
    loudness.write_wav(src, samples, RATE)
    subprocess.run(["sox", "-D", str(src), str(dst), "gain", "-6", "bend", "-f", "50", "-o", "32",
                    f"{start_s:.3f},{RISE_CENTS},{RISE_SECONDS * RISE_GLIDE:.3f}"], check=True)
    out, _ = loudness.read_wav(dst)
    return out


def encode(samples, ogg, work, target, quality):
    """Vorbis of the samples. The codec blurs the quietest start of a clip
    into nothing, so the silence is measured again as decoded, and what
    stands before the first sound beyond LEAD_MS is cut and the clip,
    brought back to the target loudness, made again. A quiet onset (the
    breath before "kite"'s burst) may stand near the measure's level, so that
    bringing the clip back moves the first sound again: a few more tries
    settle it."""
    wav = work / "clip.wav"
    for _ in range(6):
        loudness.write_wav(wav, samples, RATE)
        subprocess.run(["oggenc", "--quiet", "-q", quality, "--serial", OGG_SERIAL,
                        "-o", str(ogg), str(wav)], check=True)
        subprocess.run(["oggdec", "--quiet", "-o", str(wav), str(ogg)], check=True)
        decoded, _ = loudness.read_wav(wav)
        lead = loudness.leading_silence_ms(decoded, RATE, FIRST_SOUND)
        if lead <= LEAD_MS + 4.0:
            return
        cut = round((lead - LEAD_MS) * RATE / 1000)
        samples = samples[cut:]
        fade_in = round(FADE_IN_MS * RATE / 1000)
        for i in range(min(fade_in, len(samples))):
            samples[i] *= i / fade_in
        samples = at_loudness(samples, target)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build_dir")
    parser.add_argument("--out", default=str(HERE.parent.parent / "data" / "voice"))
    parser.add_argument("--cache", help="keep festival's output here, to make the bank again "
                        "without running festival for texts it has already said")
    args = parser.parse_args()
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)

    texts, jingle = program_texts(args.build_dir)
    forms = spoken_forms()
    items = [(name, spoken(text, forms)) for name, text in texts]
    jingle_lufs = loudness.integrated_loudness(render_jingle(jingle), RATE)

    with tempfile.TemporaryDirectory() as tmp:
        work = Path(tmp)
        cache = Path(args.cache) if args.cache else None
        if cache:
            cache.mkdir(parents=True, exist_ok=True)
        raw = synthesize(items, work, cache)
        clips = {}
        for name, _ in items:
            samples, rate = loudness.read_wav(raw[name])
            assert rate == RATE, f"{name}: festival gave {rate} Hz"
            clips[name] = samples
        measured = {n: loudness.integrated_loudness(s, RATE) for n, s in clips.items()}
        target = jingle_lufs - BELOW_JINGLE_LU
        finals = {}
        for name, samples in clips.items():
            # Trimmed at its loudness, so that the edge is the level heard;
            # then brought back to the target the fades moved it from.
            shaped = trimmed(at_loudness(samples, target))
            if yes_no_question(name, dict(texts)[name]):
                shaped = risen(shaped, work)
            finals[name] = at_loudness(shaped, target)
            encode(finals[name], out / f"{name}.ogg", work, target, vorbis_quality(name))
        # How hard the limiter worked: the loudest clip's peak before it.
        worst = max(20.0 * math.log10(loudness.peak(s) / PEAK_CEILING) + target - measured[n]
                    for n, s in clips.items())

    lines = ["# WordPal's voice bank: made by scripts/voice/make-voice-bank.py from the",
             "# program's texts. NAME<TAB>TEXT<TAB>SPOKEN: the text as the program",
             "# shows it, and as festival was given it (see spoken-forms.txt).", ""]
    for (name, text), (_, said) in zip(texts, items):
        lines.append(f"{name}\t{text}\t{said}")
    (out / "manifest.txt").write_text("\n".join(lines) + "\n")

    total = sum((out / f"{n}.ogg").stat().st_size for n, _ in items)
    print(f"jingle {jingle_lufs:.1f} LUFS, clips made at {target:.1f} LUFS; "
          f"{len(items)} clips, {total} bytes; the limiter took at most {worst:.1f} dB "
          f"off a peak; median loudness as synthesized {statistics.median(measured.values()):.1f} LUFS")


if __name__ == "__main__":
    main()
