#!/usr/bin/python3
"""Speech recognition of the voice bank: can a listener who knows only the
fifty words tell which word each word clip says, and which of the fifty
sentences of its kind each sentence, question and answer clip says?

    scripts/voice/recognise-voice-bank.py BANK_DIR [--expect-missed CLIP,...]

Decodes the clips with oggdec and hands them to Debian's pocketsphinx with
its US English model, held to a JSGF grammar of the fifty choices. Prints the
figures and every clip heard wrong. Exit status 0 when exactly the clips
named in --expect-missed (none by default) are missed, 1 otherwise, 77 when
pocketsphinx, its model or oggdec is missing (the test is skipped then).
"""

import argparse
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import loudness  # noqa: E402

MODEL = Path("/usr/share/pocketsphinx/model/en-us")
PAD_SECONDS = 0.3
SKIP = 77


def manifest(bank):
    rows = {}
    for line in (bank / "manifest.txt").read_text().splitlines():
        if line and not line.startswith("#"):
            name, text, _spoken = line.split("\t")
            rows[name] = text
    return rows


def grammar_words(text):
    """A text as the recogniser's dictionary spells it."""
    text = text.lower().replace(",", "").replace(".", "").replace("!", "").replace("?", "")
    return " ".join(text.split())


def recognise(clips, choices, work, label):
    """{name: heard} for clips (name -> .ogg path), the grammar of choices."""
    audio = work / label
    audio.mkdir()
    for name, path in clips.items():
        wav = audio / f"{name}.wav"
        subprocess.run(["oggdec", "--quiet", "-o", str(wav), str(path)], check=True)
        # The clips start and end at the sound; the recogniser's models
        # expect a breath of silence either side, as any recording has.
        samples, rate = loudness.read_wav(wav)
        pad = [0.0] * int(PAD_SECONDS * rate)
        loudness.write_wav(wav, pad + samples + pad, rate)
    grammar = work / f"{label}.gram"
    grammar.write_text("#JSGF V1.0;\ngrammar choices;\npublic <choice> = " +
                       " | ".join(f"( {c} )" for c in choices) + " ;\n")
    control = work / f"{label}.ctl"
    control.write_text("".join(f"{name}\n" for name in clips))
    hypotheses = work / f"{label}.hyp"
    subprocess.run(["pocketsphinx_batch", "-hmm", str(MODEL / "en-us"),
                    "-dict", str(MODEL / "cmudict-en-us.dict"), "-jsgf", str(grammar),
                    "-ctl", str(control), "-adcin", "yes", "-adchdr", "44", "-cepdir", str(audio),
                    "-cepext", ".wav", "-samprate", "16000", "-hyp", str(hypotheses)],
                   check=True, capture_output=True)
    heard = {}
    for line in hypotheses.read_text().splitlines():
        match = re.match(r"^(.*) \((\S+)(?: [-\d]+)*\)$", line)
        if match:
            heard[match.group(2)] = match.group(1).strip()
    return heard


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bank")
    parser.add_argument("--expect-missed", default="")
    args = parser.parse_args()
    if not (shutil.which("pocketsphinx_batch") and shutil.which("oggdec") and MODEL.is_dir()):
        print("pocketsphinx, its en-us model or oggdec is missing: not checked")
        return SKIP
    bank = Path(args.bank)
    texts = manifest(bank)

    def group(kind):
        return {n: grammar_words(t) for n, t in texts.items() if n.startswith(f"{kind}-")}

    # Each clip is heard among the fifty of its kind.
    with tempfile.TemporaryDirectory() as tmp:
        work = Path(tmp)

        def heard(rows, label):
            return recognise({n: bank / f"{n}.ogg" for n in rows}, sorted(set(rows.values())),
                             work, label)

        missed = []
        for kind in ("word", "sentence", "question", "answer"):
            rows = group(kind)
            heard_rows = heard(rows, kind)
            missed_here = sorted(n for n, t in rows.items() if heard_rows.get(n) != t)
            missed += missed_here
            print(f"{kind} clips recognised among the {len(rows)}: "
                  f"{len(rows) - len(missed_here)}/{len(rows)}")
            for n in missed_here:
                print(f"  {n}: heard \"{heard_rows.get(n, '')}\"")
    expected = sorted(n for n in args.expect_missed.split(",") if n)
    if sorted(missed) != expected:
        print(f"missed {sorted(missed)}, expected {expected}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
