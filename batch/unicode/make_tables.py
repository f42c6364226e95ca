#!/usr/bin/env python3
"""Writes batch/unicode/FileNameTables.h: the Unicode data that tells two file names a
Windows disk takes for one (canonical decompositions, combining classes,
simple uppercase mappings), from Python's own unicodedata. Run it with
Debian's python3 from the project's folder to remake the table."""
import sys
import unicodedata

MAX = 0x110000
decompositions = []  # (code point, full canonical decomposition)
for cp in range(MAX):
    if 0xAC00 <= cp <= 0xD7A3:
        continue  # Hangul syllables decompose by rule
    d = unicodedata.normalize("NFD", chr(cp))
    if d != chr(cp):
        decompositions.append((cp, [ord(c) for c in d]))

classes = []  # ranges of one non-zero combining class
for cp in range(MAX):
    c = unicodedata.combining(chr(cp))
    if c:
        if classes and classes[-1][1] == cp - 1 and classes[-1][2] == c:
            classes[-1][1] = cp
        else:
            classes.append([cp, cp, c])

uppers = []  # simple (one to one) uppercase mappings
for cp in range(MAX):
    u = chr(cp).upper()
    if len(u) == 1 and u != chr(cp):
        uppers.append((cp, ord(u)))

pool = []
entries = []
for cp, seq in decompositions:
    entries.append((cp, len(pool), len(seq)))
    pool += seq

out = open(sys.argv[1] if len(sys.argv) > 1 else "batch/unicode/FileNameTables.h", "w")
out.write("#pragma once\n// Made by batch/unicode/make_tables.py from Unicode %s; not edited by hand.\n\n"
          % unicodedata.unidata_version)
out.write("#include <cstdint>\n\nnamespace batch::unicode {\n\n")
out.write("struct Decomposition {\n    std::uint32_t codePoint;\n    std::uint16_t at, length;  // in kDecomposed\n};\n")
out.write("struct CombiningRange {\n    std::uint32_t first, last;\n    std::uint8_t combiningClass;\n};\n")
out.write("struct CaseMapping {\n    std::uint32_t from, to;\n};\n\n")
out.write("inline constexpr std::uint32_t kDecomposed[] = {\n")
for i in range(0, len(pool), 10):
    out.write("    " + ", ".join("0x%X" % c for c in pool[i:i + 10]) + ",\n")
out.write("};\n\ninline constexpr Decomposition kDecompositions[] = {\n")
for i in range(0, len(entries), 4):
    out.write("    " + " ".join("{0x%X, %d, %d}," % e for e in entries[i:i + 4]) + "\n")
out.write("};\n\ninline constexpr CombiningRange kCombiningClasses[] = {\n")
for i in range(0, len(classes), 4):
    out.write("    " + " ".join("{0x%X, 0x%X, %d}," % tuple(c) for c in classes[i:i + 4]) + "\n")
out.write("};\n\ninline constexpr CaseMapping kUppercase[] = {\n")
for i in range(0, len(uppers), 5):
    out.write("    " + " ".join("{0x%X, 0x%X}," % u for u in uppers[i:i + 5]) + "\n")
out.write("};\n\n}  // namespace batch::unicode\n")
