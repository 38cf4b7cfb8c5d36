#!/usr/bin/env python3
"""Looks up the game's routines and globals, or checks that each is declared once.

  guest-names.py 0x141770 PlayerRecords   the declarations of these addresses or names; for an
                                          address that has none, the nearest one below it
  guest-names.py                          fails on an address or a name that is declared twice
"""
import collections
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[1]
ARGUMENT = r"\s*(?:[^,<>]|<[^;]*?>)+?\s*,"
DECLARATION = re.compile(
    rf"^(?:(?:ROUTINE|PENDING)\((\w+),{ARGUMENT}{ARGUMENT}|SAME_AS\((\w+),{ARGUMENT}|GLOBAL\((\w+),)\s*(\w+).*",
    re.MULTILINE,
)
Declaration = collections.namedtuple("Declaration", "address name place")


def declarations():
    for file in sorted((ROOT / "src" / "lifted").rglob("*")):
        if file.suffix in (".def", ".h", ".cpp"):
            for match in DECLARATION.finditer(file.read_text()):
                address = int(match[1] or match[2] or match[3], 16)
                yield Declaration(address, match[4], f"{file.relative_to(ROOT)}: {match[0]}")


def clashes(declared):
    for key in ("address", "name"):
        groups = collections.defaultdict(list)
        for declaration in declared:
            groups[getattr(declaration, key)].append(declaration.place)
        for places in groups.values():
            if len(places) > 1:
                yield "\n  ".join([f"one {key}, declared {len(places)} times:", *places])


def look_up(declared, wanted):
    if not wanted.lower().startswith("0x"):
        return next((d.place for d in declared if d.name == wanted), f"{wanted} is not declared")
    address = int(wanted, 16)
    below = max((d for d in declared if d.address <= address), default=None)
    if below and below.address == address:
        return below.place
    nearest = f"; 0x{address - below.address:X} below it is {below.place}" if below else ""
    return f"{wanted} is not declared{nearest}"


everything = list(declarations())
for argument in sys.argv[1:]:
    print(look_up(everything, argument))
if len(sys.argv) == 1:
    sys.exit("\n".join(clashes(everything)) or None)
