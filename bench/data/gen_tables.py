#!/usr/bin/env python3
"""Generates large data tables with the columns of the sample content, for the table benchmarks.

Every table of <content>/Config gets <rows> data rows: row i repeats sample row i % n with a unique
ID, and with the asset names (art, icons, effects) made unique per row so that the load interns as
many distinct addresses as a full game would. Language keys stay those of the samples (the other
tables refer to them); the language tables add unique keys beyond the sample ones. The output uses
the same file names, so the loader's addresses resolve under <out>.

Usage: gen_tables.py --content CONTENT_DIR --out OUT_DIR [--rows 5000]
"""
import argparse
import os
import sys

# Columns whose text names an asset: made unique per generated row.
ASSET_COLUMNS = {
    "ArtResource", "Icon", "AwardBoxIcon", "HomeSpineArtResource", "PictureCombat", "PictureHandcards",
    "BattleSceneBg", "BattleSceneBGM", "RoleInfoSpineArtResource", "RoleInfoSpineCover", "CastDisplayResource",
}
ASSET_PREFIXES = ("CastDisplayResource", "FlyDisplayResource", "TargetDisplayResource",
                  "CasterContinueDisplayResource", "TargetContinueDisplayResource")
LANGUAGE_TABLES = ("LanguageZhCN", "LanguageZhTC")


def read_table(path):
    with open(path, encoding="utf-8", newline="") as f:
        lines = [line.rstrip("\r") for line in f.read().split("\n")]
    header = lines[0].split("\t")
    rows = [line.split("\t") for line in lines[1:] if line]
    return header, rows


def is_asset(column):
    return column in ASSET_COLUMNS or column.startswith(ASSET_PREFIXES)


def generate(header, samples, count, language):
    out = []
    id_col = header.index("ID")
    key_col = header.index("Key") if language else -1
    for i in range(count):
        row = list(samples[i % len(samples)])
        row += [""] * (len(header) - len(row))
        row[id_col] = str(100000 + i)
        if language and i >= len(samples):
            row[key_col] = "bench_text_%d" % i
        for c, name in enumerate(header):
            if i >= len(samples) and row[c] and is_asset(name):
                row[c] = "%s_%d" % (row[c], i)
        out.append(row)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--rows", type=int, default=5000)
    args = parser.parse_args()
    source = os.path.join(args.content, "Config")
    target = os.path.join(args.out, "Config")
    os.makedirs(target, exist_ok=True)
    names = sorted(n for n in os.listdir(source) if n.endswith(".csv"))
    if not names:
        sys.exit("no tables under " + source)
    total = 0
    for name in names:
        header, samples = read_table(os.path.join(source, name))
        if not samples:
            sys.exit("table without rows: " + name)
        language = any(t in name for t in LANGUAGE_TABLES)
        rows = generate(header, samples, args.rows, language)
        text = "\r\n".join(["\t".join(header)] + ["\t".join(r) for r in rows]) + "\r\n"
        data = text.encode("utf-8")
        total += len(data)
        with open(os.path.join(target, name), "wb") as f:
            f.write(data)
    print("%d tables of %d rows, %.1f MB, in %s" % (len(names), args.rows, total / 1e6, target))


if __name__ == "__main__":
    main()
