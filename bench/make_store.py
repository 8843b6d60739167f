#!/usr/bin/env python3
"""Makes a large learner's store with the program's own import.

    bench/make_store.py DIR [--tails 200] [--phrases 10] [--lexorin build-bench/lexorin]

Writes one package per tail (t001.lxw ...: 500 words, PHRASES phrases per
word) with the demo's six text files beside it (their titles changed to the
tail's name), and imports each with `lexorin --import`, XDG_DATA_HOME=DIR, so
the store is DIR/Lexorin/LexorinDB.db with the tail folders beside it. At 200
tails: 100,000 words and 1,000,000 phrases.

Of the 500 words of a tail, 186 are of the kinds the default search field
leaves out (Z, G, X), so the whole material of every tail (" весь") is
62,800 words at 200 tails; the others are main-vocabulary words (O) with
additional words (D, Q), idioms (I, V) hanging on them. A store already made
with the same figures is kept (DIR/made.txt records them); a run that stopped
goes on from the first tail not imported.
"""
import argparse
import os
import pathlib
import subprocess
import sys

WORDS_PER_TAIL = 500
TEXT_FILES = ["nov.htm", "os.htm", "ds.htm", "cct.htm", "cos.htm", "cds.htm"]


def tail_name(t):
    return "t%03d" % t


def word_kind(w):
    """Type and Root of word number w (1..500)."""
    k = (w - 1) % 250
    if k < 93:
        return "ZGX"[k % 3], 0
    k -= 93            # 157 words in a cycle of 10: O O O O D D Q I V O
    kind = "OOOODDQIVO"[k % 10]
    if kind in "DQIV":
        return kind, w - (k % 10 - 3)     # the O word before them
    return kind, 5 if k % 10 == 3 else 0  # the number of words hanging on it


def package(tn, tail, phrases):
    lines = [str(tn), tail]
    for w in range(1, WORDS_PER_TAIL + 1):
        kind, root = word_kind(w)
        conspect = "T" if w % 3 == 0 else ""
        lines.append("%d\\word%d%s\\w3:d%d\\%s\\%d\\%s"
                     % (w, w, tail, w % 97, kind, root, conspect))
    lines.append(".")
    for w in range(1, WORDS_PER_TAIL + 1):
        for p in range(1, phrases + 1):
            konspekt = "T" if p == 1 and w % 3 == 0 else ""
            lines.append("%d\\%d\\%d\\The word%d%s stands in example %d of its meaning %d, "
                         "a phrase of some length as the material has them.\\%s"
                         % (w, p % 3 + 1, p, w, tail, p, p % 3 + 1, konspekt))
    lines.append(".")
    return ("\r\n".join(lines) + "\r\n").encode("cp1251")


def main():
    here = pathlib.Path(__file__).resolve().parent
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("dir")
    ap.add_argument("--tails", type=int, default=200)
    ap.add_argument("--phrases", type=int, default=10, help="phrases per word")
    ap.add_argument("--lexorin", default=str(here.parent / "build-bench" / "lexorin"))
    a = ap.parse_args()

    target = pathlib.Path(a.dir).resolve()
    made = target / "made.txt"
    figures = "tails=%d phrases=%d\n" % (a.tails, a.phrases)
    if made.exists() and made.read_text() == figures:
        print("store already made:", target / "Lexorin" / "LexorinDB.db")
        return 0
    if made.exists():
        sys.exit("%s holds a store of other figures (%s); remove it first"
                 % (target, made.read_text().strip()))

    demo = here.parent / "demo" / "demo"
    packages = target / "packages"
    packages.mkdir(parents=True, exist_ok=True)
    env = dict(os.environ, XDG_DATA_HOME=str(target))
    for t in range(1, a.tails + 1):
        tail = tail_name(t)
        if (target / "Lexorin" / tail / "cds.htm").exists():
            continue        # imported by an earlier run that stopped
        lxw = packages / (tail + ".lxw")
        lxw.write_bytes(package(t, tail, a.phrases))
        texts = packages / tail
        texts.mkdir(exist_ok=True)
        for name in TEXT_FILES:
            data = (demo / name).read_bytes().replace(b'"...DEMO/', b'"...' + tail.upper().encode() + b"/")
            (texts / name).write_bytes(data)
        r = subprocess.run([a.lexorin, "--import", str(lxw)], env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if r.returncode != 0:
            sys.exit("import of %s failed (exit status %d): %s %s"
                     % (lxw, r.returncode, r.stdout.strip(), r.stderr.strip()))
        lxw.unlink()
        if t % 20 == 0:
            print("%d tails imported" % t, flush=True)
    made.write_text(figures)
    print("store:", target / "Lexorin" / "LexorinDB.db")
    return 0


if __name__ == "__main__":
    sys.exit(main())
