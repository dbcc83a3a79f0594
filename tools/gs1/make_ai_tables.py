#!/usr/bin/env python3
"""Writes the application-identifier table and its pattern document.

Reads GS1's barcode syntax dictionary and writes two readable JSON files that
the build packs into the application:

  ApplicationIdentifiers.json         one record per AI (ranges expanded); its
                                      "Checks" are the dictionary's components
                                      with the value checks each must pass
  ApplicationIdentifierPatterns.json  the four patterns for AIs and elements

Usage: make_ai_tables.py [dictionary] [output folder]
Both default to resources/data/gs1 of the source tree. Standard library only.
"""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DATA_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "data", "gs1"))

# Titles the dictionary leaves out.
MISSING_TITLES = {
    "8110": "COUPON CODE",
    "8112": "PAPERLESS COUPON CODE",
}

# Character sets, as regular-expression classes. X is GS1's 82-character set,
# Y its 39-character set (upper case only, so letter case must count even where
# the expression is run without regard to case), Z the URL-safe Base64 set.
CLASS_N = "[0-9]"
CLASS_X = '[!"%-?A-Z_a-z]'
CLASS_X_FORMATTED = '[!"%-\')-?A-Z_a-z]'  # X without "(", which opens the next element
CLASS_Y = "(?-i:[#\\-/0-9A-Z])"
CLASS_Z = "[\\-0-9=A-Z_a-z]"

COMPONENT = re.compile(r"^(\[)?([NXYZ])(\d*\.\.\d+|\d+)(\])?((?:,[A-Za-z0-9]+)*)$")
FLAGS = re.compile(r"^[*!?\"$%&'()+,\-./:;<=>@\[\\\]^_`{|}~]+$")


class Component:
    def __init__(self, kind, length, optional, token=""):
        self.token = token  # as the dictionary writes it, checks included
        self.kind = kind
        self.length = length  # as written: "14", "..20", "3..15"
        self.optional = optional
        if ".." in length:
            low, high = length.split("..")
            self.minimum = int(low) if low else 1
            self.maximum = int(high)
        else:
            self.minimum = self.maximum = int(length)

    def format_text(self):
        # The format reader knows N, X and Y only; Base64 data is written X.
        letter = "X" if self.kind == "Z" else self.kind
        return letter + self.length


def parse_entry(line):
    title = ""
    if "#" in line:
        line, title = line.split("#", 1)
        title = title.strip()
    tokens = line.split()
    ais = tokens[0]
    rest = tokens[1:]
    flags = ""
    if rest and FLAGS.match(rest[0]):
        flags = rest[0]
        rest = rest[1:]
    components = []
    for token in rest:
        m = COMPONENT.match(token)
        if not m:
            break  # attributes follow the components
        components.append(Component(m.group(2), m.group(3), bool(m.group(1)), token))
    if not components:
        raise ValueError("entry without components: " + line)
    if "-" in ais:
        first, last = ais.split("-")
        width = len(first)
        numbers = [str(n).zfill(width) for n in range(int(first), int(last) + 1)]
    else:
        numbers = [ais]
    return numbers, flags, components, title


def quantifier(minimum, maximum):
    if minimum == maximum:
        return "" if minimum == 1 else "{%d}" % minimum
    return "{%d,%d}" % (minimum, maximum)


def data_regex(components, formatted):
    classes = {"N": CLASS_N, "X": CLASS_X_FORMATTED if formatted else CLASS_X,
               "Y": CLASS_Y, "Z": CLASS_Z}
    # Runs of mandatory components of one kind become one run of that class.
    mandatory = []
    for c in components:
        if c.optional:
            break
        if mandatory and mandatory[-1][0] == c.kind:
            kind, low, high = mandatory[-1]
            mandatory[-1] = (kind, low + c.minimum, high + c.maximum)
        else:
            mandatory.append((c.kind, c.minimum, c.maximum))
    text = "".join(classes[k] + quantifier(lo, hi) for k, lo, hi in mandatory)
    # Optional components apply in order while data remains: nest them.
    optional = components[len([c for c in components if not c.optional]):]
    tail = ""
    for c in reversed(optional):
        tail = "(?:" + classes[c.kind] + quantifier(c.minimum, c.maximum) + tail + ")?"
    return text + tail


def char_class(chars):
    chars = sorted(chars)
    if len(chars) == 1:
        return re.escape(chars[0]) if not chars[0].isdigit() else chars[0]
    pieces = []
    start = prev = chars[0]
    for ch in chars[1:] + [None]:
        if ch is not None and ord(ch) == ord(prev) + 1:
            prev = ch
            continue
        if start == prev:
            pieces.append(start)
        elif ord(prev) == ord(start) + 1:
            pieces.append(start + prev)
        else:
            pieces.append(start + "-" + prev)
        if ch is not None:
            start = prev = ch
    return "[" + "".join(pieces) + "]"


def trie_regex(leaves):
    """Alternation over AI texts, each followed by its leaf expression.

    AIs sharing a prefix share its characters; siblings whose remaining
    expressions are equal are merged into one character class. AIs are
    prefix-free, so at most one branch can match at any place.
    """
    trie = {}
    for ai, leaf in leaves.items():
        node = trie
        for ch in ai[:-1]:
            node = node.setdefault(ch, {})
        node[ai[-1]] = leaf

    def render(node):
        groups = {}
        for ch in sorted(node):
            child = node[ch]
            sub = child if isinstance(child, str) else render(child)
            groups.setdefault(sub, []).append(ch)
        parts = sorted((char_class(chars) + sub for sub, chars in groups.items()))
        if len(parts) == 1:
            return parts[0]
        return "(?:" + "|".join(parts) + ")"

    return render(trie)


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else os.path.join(DATA_DIR, "gs1-syntax-dictionary.txt")
    out_dir = sys.argv[2] if len(sys.argv) > 2 else DATA_DIR

    records = []
    entries = 0
    with open(source, encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            entries += 1
            numbers, flags, components, title = parse_entry(line)
            for ai in numbers:
                data_title = title or MISSING_TITLES.get(ai, "")
                if not data_title:
                    raise ValueError("no title for AI " + ai)
                fmt = "N%d" % len(ai)
                for c in components:
                    fmt += ("[+" + c.format_text() + "]") if c.optional else ("+" + c.format_text())
                records.append({
                    "AI": ai,
                    "Description": data_title,
                    "Format": fmt,
                    "Data Title": data_title,
                    "FNC1": "*" not in flags,
                    "RegEx": data_regex(components, formatted=False),
                    "Notes": "",
                    "Checks": " ".join(c.token for c in components),
                    "_formatted": data_regex(components, formatted=True),
                })

    ai_leaves = {r["AI"]: "" for r in records}
    raw_leaves = {r["AI"]: r["RegEx"] for r in records}
    formatted_leaves = {r["AI"]: "\\)" + r["_formatted"] for r in records}
    patterns = {
        "Application Identifier Formatted": "\\(" + trie_regex(ai_leaves) + "\\)",
        "Application Identifier Raw": trie_regex(ai_leaves),
        "Element String Formatted": "\\(" + trie_regex(formatted_leaves),
        "Element String Raw": trie_regex(raw_leaves),
    }
    for r in records:
        del r["_formatted"]

    with open(os.path.join(out_dir, "ApplicationIdentifiers.json"), "w", encoding="utf-8") as f:
        json.dump(records, f, indent=1, ensure_ascii=False)
        f.write("\n")
    with open(os.path.join(out_dir, "ApplicationIdentifierPatterns.json"), "w", encoding="utf-8") as f:
        json.dump(patterns, f, indent=1, ensure_ascii=False)
        f.write("\n")

    compact = len(json.dumps(patterns, separators=(",", ":"), ensure_ascii=False).encode("utf-8"))
    table = len(json.dumps(records, separators=(",", ":"), ensure_ascii=False).encode("utf-8"))
    print("%d entries, %d AIs; table %d bytes, patterns %d bytes (compact JSON)"
          % (entries, len(records), table, compact))


if __name__ == "__main__":
    main()
