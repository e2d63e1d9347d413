#!/usr/bin/env python3
"""Writes the compressed fixtures in fixtures/ with Python's own gzip and zlib.

Run from this folder: python3 make_gzip_fixtures.py
"""

import gzip
import zlib
from pathlib import Path

out = Path(__file__).resolve().parent / "fixtures"
out.mkdir(exist_ok=True)

text = "".join(f"line {i}: 数据 payload {i * i}\n" for i in range(400)).encode("utf-8")
(out / "plain.txt").write_bytes(text)
# mtime=0 keeps the files byte-for-byte reproducible.
(out / "python.gz").write_bytes(gzip.compress(text, compresslevel=9, mtime=0))
# Two members back to back, as `cat a.gz b.gz` makes.
half = len(text) // 2
(out / "python_members.gz").write_bytes(
    gzip.compress(text[:half], mtime=0) + gzip.compress(text[half:], compresslevel=1, mtime=0))
(out / "python.zlib").write_bytes(zlib.compress(text, 9))
