#!/usr/bin/env python3
"""Collects the seed corpus of every fuzzer from the test fixtures and the demo.

    fuzz_seeds.py OUT_DIR        writes OUT_DIR/<fuzzer>/<n> for every fuzzer

A new reader needs its harness fuzz/fuzz_<name>.cpp and one line in SEEDS.
"""
import glob
import hashlib
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def files(*patterns):
    out = []
    for p in patterns:
        out += sorted(glob.glob(os.path.join(ROOT, p), recursive=True))
    return [open(f, "rb").read() for f in out if os.path.isfile(f)]


PACKAGES = ("tests/fixtures/packages/*.lxw", "demo/*.lxw", "tests/fixtures/regress/package/*")
TEXTS = ("tests/fixtures/**/*.htm", "tests/fixtures/**/*.html", "demo/demo/*.htm")


def package_fields(index):
    """Field `index` of every word and phrase line of the packages (split at "\\")."""
    out = []
    for data in files(*PACKAGES):
        for line in data.replace(b"\r", b"").split(b"\n"):
            parts = line.split(b"\\")
            if len(parts) > index:
                out.append(parts[index])
    return out


def meaning_seeds():
    # Prefix: head word, homonym, type, mode/flags, box width / 4 (fuzz_meaning.cpp).
    out = []
    for text in files(*TEXTS, "tests/fixtures/regress/meaning/*"):
        for head in range(8):
            out.append(bytes([head, 0, 0, 0, 145]) + text)
        out.append(bytes([3, 2, 1, 6, 100]) + text)
    return out


def phrase_seeds():
    # Prefix: word, flags, window width / 4 (fuzz_phrase.cpp).
    return [bytes([i % 8, i % 2, 150]) + f for i, f in enumerate(package_fields(3))]


SEEDS = {
    "fuzz_package": lambda: files(*PACKAGES),
    "fuzz_settings": lambda: files("tests/fixtures/settings/*", "tests/fixtures/regress/settings/*"),
    "fuzz_meaning": meaning_seeds,
    "fuzz_transcription": lambda: package_fields(2) + files("tests/fixtures/regress/transcription/*"),
    "fuzz_phrase": phrase_seeds,
    "fuzz_codepage": lambda: files(*TEXTS),
    "fuzz_title": lambda: [b"\x01" + t for t in files("tests/fixtures/**/nov.htm", "demo/demo/nov.htm")],
    "fuzz_novella": lambda: [b"\x01" + t for t in files("tests/fixtures/**/nov.htm", "demo/demo/nov.htm")],
    "fuzz_conspect": lambda: [b"\x01\x80" + t for t in files("tests/fixtures/**/cct.htm", "demo/demo/cct.htm")],
    "fuzz_vocabulary": lambda: [bytes([c]) + t for t in files(*TEXTS) for c in (0, 1, 14, 15)],
}


def main():
    out_dir = sys.argv[1]
    for name, collect in SEEDS.items():
        d = os.path.join(out_dir, name)
        os.makedirs(d, exist_ok=True)
        for data in collect():
            with open(os.path.join(d, hashlib.sha1(data).hexdigest()), "wb") as f:
                f.write(data)
    print(" ".join(SEEDS))


if __name__ == "__main__":
    main()
