#!/usr/bin/env python3
"""The damage sweep: every reader's real inputs damaged at every line in ten
ways, each case imported by the program and classed.

Inputs: the files the program writes from examples/demo.pcb (the design
itself, its part, custom-aperture, aperture-table and symbol libraries, its
PADS, GenCAD, ACCEL, DXF and ODB++ exports, the ODB++ job member by member)
and the kept inputs of tests/data for HPGL, Board Station, Tango and the
CADIF converter's output.

Kinds of damage, each at one line of one file:
  value kinds    word (a number made a word), field (a field deleted), cut
                 (the line cut at half), e300 (a number made 1e300), neg4g
                 (-4000000000), nan, rot (1e308)
  structural     double (the line twice), delete (the line left out), swap
                 (the line and the next one swapped)

A case is read by one program run that takes a run of cases of a file in
turn (no program start per case): before each case the run opens the
sample board (and loads the library the case replaces), then the case's
import runs and the design (and the library slot) is saved. Each case is:
  refused   an error named the file, and the design and slot are as before
  equal     the import stood and gave what the undamaged file gives
  listed    a structural case (or a cut inside one word or number, which no
            reader can tell from a shorter one) that imported something
            else: the file now says something else; listed for review
  failure   anything else: value damage taken, an error with the design
            changed, a silent refusal, a crash

Run: damage_sweep.py --program build/release/bin/boardshop [--every N]
[--lines N] [--jobs N] [--only READER] [--report FILE]. The default is
every line of every file; --every N takes every N-th line, --lines N at
most N lines of each file spread from its first to its last (the fixed
part CI runs). Exits 1 when a case fails.
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

KINDS = ["word", "field", "cut", "e300", "neg4g", "nan", "rot", "double", "delete", "swap"]
VALUE_KINDS = {"word", "field", "cut", "e300", "neg4g", "nan", "rot"}
REPLACEMENT = {"word": "XQ", "e300": "1e300", "neg4g": "-4000000000", "nan": "nan", "rot": "1e308"}

# A number in a line: not glued to a name before it (R1, L6.3mm) or after it.
NUMBER = re.compile(r"(?<![A-Za-z0-9_.$@&#])[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?(?![A-Za-z0-9_])")
# HPGL numbers follow their mnemonic directly (PA6144,3396).
HPGL_NUMBER = re.compile(r"(?<![0-9.])[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?(?![0-9])")

CASES_PER_RUN = 150


def quoted_spans(line):
    spans, start = [], None
    for i, c in enumerate(line):
        if c == '"':
            if start is None:
                start = i
            else:
                spans.append((start, i))
                start = None
    return spans


# The design file's forms: the readers that read it, the records whose text
# runs from a field to the line's end (the keyword is field 0), and the pin
# record "x y name padstack kind D-code side id net", whose name may be
# written in digits.
DESIGN_FORMS = {"Design", "Part library", "Cap library", "Symbol library", "CADIF"}
DESIGN_TEXT_TAIL = {"DRILL_TEXT1": 13, "OPERATOR_MSG1": 12, "DRILL_TEXT": 12, "OPERATOR_MSG": 11}


def design_name_spans(line):
    """The spans of a design-file line that hold names or free text."""
    f = fields(line)
    if not f:
        return []
    tail = DESIGN_TEXT_TAIL.get(line[f[0][0]:f[0][1]])
    if tail is not None and len(f) > tail:
        return [(f[tail][0], len(line))]
    if len(f) == 9 and all(NUMBER.fullmatch(line[a:b]) for a, b in f[:2]) \
            and not NUMBER.fullmatch(line[f[8][0]:f[8][1]]):
        return [f[2]]
    return []


# Records whose tail is a list of entries that nothing counts, ends or
# sizes: a cut at the end of a whole entry leaves a shorter list, which is
# a valid record that says something else (listed, not failed). Each: the
# readers, the record's form, its fields before the list, the fields of one
# entry. The composite's layer line of the design file ("%2d DARK  " per
# layer, no count: the next "Composite" or the section's end word ends it).
OPEN_LISTS = [
    (DESIGN_FORMS, re.compile(r"^\s*-?\d+\s+(DARK|CLEAR)(\s+-?\d+\s+(DARK|CLEAR))*\s*$"), 0, 2),
]


def open_list_cut(reader, body, new):
    """Whether a cut line is an open list's record cut after a whole entry."""
    old, cut = body.split(), new.split()
    for readers, form, head, per in OPEN_LISTS:
        if reader in readers and form.match(body) and cut == old[:len(cut)] \
                and len(cut) >= head and (len(cut) - head) % per == 0:
            return True
    return False


def numbers(line, reader):
    """The spans of the numbers of a line that stand as values (not inside a
    quoted text, not in a record of free texts)."""
    if text_record(reader, line):
        return []
    pattern = HPGL_NUMBER if reader == "HPGL" else NUMBER
    spans = quoted_spans(line)
    if reader in DESIGN_FORMS:
        spans += [(a, b - 1) for a, b in design_name_spans(line)]
    names = name_field_spans(reader, line)
    out = []
    for m in pattern.finditer(line):
        if any(a <= m.start() <= b for a, b in spans):
            continue
        if any(a <= m.start() < b for a, b in names):
            continue
        # ODB++ names carry signs and digits of their own ("HEADER-2")
        if reader == "ODB++" and m.start() > 1 and line[m.start() - 1] in "+-" and \
                (line[m.start() - 2].isalnum() or line[m.start() - 2] == "_"):
            continue
        out.append((m.start(), m.end()))
    return out


# Records whose fields are names or free text by their format: a number
# there spoilt to another text is another valid record, not damage.
TEXT_RECORDS = {
    # a label's text runs to its terminator; an encoded polyline's data are
    # characters of its own code, any of which is a valid point
    "HPGL": {"LB", "PE"},
    "GenCAD": {"ATTRIBUTE", "PINDESC", "PINFUNCT", "PACKAGE", "TOL", "NTOL", "PTOL", "VOLTS", "VALUE",
               "REVISION", "DRAWING", "USER", "CADID", "DESC", "PART", "TYPE", "STYLE", "SHEET",
               "COMPONENT", "DEVICE", "SIGNAL", "SHAPE", "GENCAD", "UNITS", "ORIGIN"},
}


# Fields (counted from the keyword, 0) that hold a name in records whose
# other fields are numbers: a pin named "1" renamed to another word is
# another valid record, not damage.
NAME_FIELDS = {
    "GenCAD": {"PIN": {1}},
    "ODB++": {"PIN": {1}},
}


def name_field_spans(reader, line):
    names = NAME_FIELDS.get(reader, {}).get(first_word(line), ())
    return [span for k, span in enumerate(fields(line)) if k in names]


# DXF group codes whose values are texts (names, handles, strings): a value
# "0" there (the layer "0") renamed is another valid drawing.
DXF_TEXT_GROUPS = [(0, 9), (100, 109), (300, 369), (390, 399), (410, 419), (430, 439), (470, 481), (999, 1009)]


def dxf_text_value(lines, i, reader):
    """Whether line i of a DXF file is the value of a text group: the lines
    pair a group code (even index) with its value."""
    if reader != "DXF" or i % 2 == 0:
        return False
    try:
        code = int(lines[i - 1].strip())
    except ValueError:
        return False
    return any(a <= code <= b for a, b in DXF_TEXT_GROUPS)


def first_word(line):
    words = line.split()
    return words[0] if words else ""


def text_record(reader, line):
    kinds = TEXT_RECORDS.get(reader, ())
    if reader == "HPGL":
        return line[:2] in kinds
    return first_word(line) in kinds


_PADS_TEXTS = {}


def pads_text_line(lines, i):
    """PADS: whether line i is the string of a *TEXT* item (each item is its
    header line and then its string): free text, whatever it holds."""
    key = id(lines)
    if key not in _PADS_TEXTS:
        texts, section = set(), None
        for k, l in enumerate(lines):
            if l.startswith("*"):
                section = k if l.startswith("*TEXT*") else None
            elif section is not None and (k - section) % 2 == 0:
                texts.add(k)
        _PADS_TEXTS[key] = (lines, texts)
    return i in _PADS_TEXTS[key][1]


PADS_PIECES = {"OPEN", "CLOSED", "COPOPN", "COPCLS", "COPCUT", "CIRCLE", "COPCIR", "CIRCUT", "BRDCLS", "BRDCIR",
               "KPTCLS", "KPTCIR"}


def pads_whole_shorter(body, new):
    """PADS records whose last fields the format makes optional: a damaged
    line that lost fields but still reads as a whole record of its kind is
    another valid record, which no reader can tell from damage (as with a
    cut inside the last field): a decal terminal without its label position
    ("T x y"), a connection without its routing word, a piece header
    without its line style, a pad stack line without its drill (a finger
    with its angle, length and offset)."""
    old, t = body.split(), new.split()
    if not t or len(t) >= len(old):
        return False

    def num(w):
        return NUMBER.fullmatch(w) is not None

    if re.fullmatch(r"T[-+]?\d+", old[0]):
        return len(t) in (2, 4) and num(t[0][1:]) and all(num(w) for w in t[1:])
    if len(old) >= 2 and "." in old[0] and "." in old[1]:
        return t[:2] == old[:2]
    if old[0] in PADS_PIECES:
        return len(old) == 5 and len(t) == 4 and t[0] == old[0] and all(num(w) for w in t[1:])
    if len(old) >= 4 and num(old[0]) and num(old[1]) and old[2].isalpha():
        need = 6 if old[2] in ("OF", "RF") else 3
        return len(t) >= need and t[2] == old[2] and all(num(w) for w in t[:2] + t[3:])
    return False


def fields(line):
    """Blank-separated fields with their spans, a quoted text one field."""
    out, i, n = [], 0, len(line)
    while i < n:
        while i < n and line[i] in " \t\r":
            i += 1
        if i >= n:
            break
        b = i
        if line[i] == '"':
            i += 1
            while i < n and line[i] != '"':
                i += 2 if line[i] == "\\" else 1
            i += 1
        else:
            while i < n and line[i] not in " \t\r":
                i += 1
        out.append((b, min(i, n)))
    return out


def damage(lines, i, kind, reader):
    """The file's lines with line i damaged, and whether the case is a value
    case; None where the kind does not apply to the line."""
    line = lines[i]
    # the line end stays: a cut line must not run on into the next one
    body = line.rstrip("\r\n")
    eol = line[len(body):]
    if kind in REPLACEMENT or kind == "field":
        text = dxf_text_value(lines, i, reader) or (reader == "PADS" and pads_text_line(lines, i))
        spans = [] if text else numbers(body, reader)
        if not spans:
            return None
        pick = spans[(i + KINDS.index(kind)) % len(spans)]
        if kind == "field":
            # the field holding the number goes, with the blank or comma before it
            b, e = pick
            while b > 0 and body[b - 1] in " \t,":
                b -= 1
            if b == 0:
                while e < len(body) and body[e] in " \t,":
                    e += 1
            new = body[:b] + body[e:]
            if reader == "PADS" and pads_whole_shorter(body, new):
                return lines[:i] + [new + eol] + lines[i + 1:], False
            if reader == "HPGL" and not HPGL_NUMBER.search(new[2:]):
                # an HP-GL command without parameters takes its defaults
                # ("SP;", "PM;"): a valid command, listed, not failed
                return lines[:i] + [new + eol] + lines[i + 1:], False
        else:
            word = REPLACEMENT[kind]
            if kind == "word" and reader == "HPGL":
                # letters there would start another command: a word of
                # other printing characters
                word = "#%"
            new = body[:pick[0]] + word + body[pick[1]:]
        return lines[:i] + [new + eol] + lines[i + 1:], True
    if kind == "cut":
        if len(body) < 2:
            return None
        half = len(body) // 2
        new = body[:half]
        # a cut inside the last field, a word or number made shorter, reads
        # as a valid field: such a case is listed, not failed
        value = len(fields(new)) != len(fields(body)) or new.count('"') % 2 == 1
        if reader == "PADS" and (pads_text_line(lines, i) or pads_whole_shorter(body, new)):
            value = False  # a shorter free text is another text, a shorter record another record
        if open_list_cut(reader, body, new):
            value = False
        return lines[:i] + [new + eol] + lines[i + 1:], value
    if kind == "double":
        return lines[:i + 1] + [line] + lines[i + 1:], False
    if kind == "delete":
        return lines[:i] + lines[i + 1:], False
    if kind == "swap":
        if i + 1 >= len(lines) or lines[i] == lines[i + 1]:
            return None
        return lines[:i] + [lines[i + 1], lines[i]] + lines[i + 2:], False
    raise ValueError(kind)


def split_lines(text):
    return text.splitlines(keepends=True)


def hpgl_command_lines(text):
    """HPGL commands run on without line ends: one command a line, which the
    format reads the same."""
    out = []
    for c in text:
        if c in "\r\n":
            continue
        out.append(c)
        if c == ";":
            out.append("\n")
    return "".join(out)


# ---- what the run saves, made comparable ---------------------------------

VARYING = ("DATABASE ", "WND_CENTER ", "WND_EXT ", "DATE")
CAP = re.compile(r"CadxCAP\d+")


# What a run carries from one case to the next whatever the files say (the
# layer bar as the window has it, the default font's text styles) and what
# follows from it (the extents): left out where a case is compared with the
# undamaged import of another run, kept where it is compared with its own
# design before the import.
CARRIED = ("LAYERBAR ", "TEXTSTYLE", "DB_EXT ")


def masked(text, name=None, carried=False):
    if text is None:
        return None
    if name:
        text = text.replace(name, "CASE")
    text = CAP.sub("CadxCAP#", text)
    varying = VARYING + CARRIED if carried else VARYING
    return "\n".join("(masked)" if l.startswith(varying) else l for l in text.split("\n"))


def read(path):
    try:
        with open(path, encoding="latin-1") as f:
            return f.read()
    except OSError:
        return None


def write(path, text):
    with open(path, "w", encoding="latin-1", newline="") as f:
        f.write(text)


# ---- the readers and their inputs -----------------------------------------

class Reader:
    """One input of a reader: where its text comes from and how a case is
    laid out, loaded and saved."""

    def __init__(self, name, label, source, member="", ext="", load="", base="", slot=None,
                 layout="file", commands=False, board="demo.pcb"):
        self.name = name          # the reader
        self.label = label        # the input, for the table
        self.source = source      # a file below the preparation folder or the source tree
        self.member = member      # the damaged member of a folder or job tree
        self.ext = ext            # of each case's file
        self.load = load          # macro lines importing {f}
        self.base = base          # macro lines run before the case (after the board is opened)
        self.slot = slot          # library kind whose external slot is saved too
        self.layout = layout      # file, folder (a copy with the member replaced), odb (a .tgz), symbols
        self.commands = commands  # HPGL: one command a line
        self.board = board        # the design open before the case


def kept_library(src, prep, name):
    """A kept library input of tests/data, as a library file: the kept files
    are the fuzz target's seeds, whose first byte chooses the reader."""
    path = os.path.join(src, "tests", "data", "library", name)
    if prep is None:
        return path
    out = os.path.join(prep, "kept-" + name)
    if not os.path.exists(out):
        write(out, read(path)[1:])
    return out


def readers(src, prep=None):
    data = os.path.join(src, "tests", "data")
    lib = "lib_setextlib@ {k}, 1, 0, \"{{f}}\"\n"
    # each library case first loads another library of the kind into the slot
    base_lib = "lib_setextlib@ {k}, 1, 0, \"{f}\"\n"
    out = [
        Reader("Design", "demo.pcb", "demo.pcb", ext=".pcb", load="setopenfile@ \"{f}\"\n", board="other.pcb"),
        Reader("Design", "saved demo", "saved.pcb", ext=".pcb", load="setopenfile@ \"{f}\"\n",
               board="other.pcb"),
        Reader("Design", "minimal.pcb", os.path.join(data, "defaults", "minimal.pcb"), ext=".pcb",
               load="setopenfile@ \"{f}\"\n", board="other.pcb"),
        Reader("Part library", "parts.plb", "parts.plb", ext=".lib", load=lib.format(k=2), slot=2,
               base=base_lib.format(k=2, f=kept_library(src, prep, "part-library.lib"))),
        Reader("Part library", "parts.plb mapped", "parts.plb", ext=".lib",
               load="lib_setextpartlib_wmap@ 1, 0, \"{f}\"\n", slot=2,
               base=base_lib.format(k=2, f=kept_library(src, prep, "part-library.lib"))),
        Reader("Cap library", "caps.cap", "caps.cap", ext=".lib", load=lib.format(k=1), slot=1,
               base=base_lib.format(k=1, f=kept_library(src, prep, "cap-library.lib"))),
        Reader("Cap library", "apts.gap", "apts.gap", ext=".lib", load=lib.format(k=1), slot=1,
               base=base_lib.format(k=1, f=kept_library(src, prep, "cap-library.lib"))),
        Reader("Symbol library", "syms.smb", "syms.smb", layout="symbols", slot=3,
               load="setup_path@ 1008, \"{f}\"\nrefresh_symbols@\n",
               base="setup_path@ 1008, \"nosyms\"\nrefresh_symbols@\n"),
        Reader("PADS", "demo.asc", "demo.asc", ext=".asc", load="import_cad_pads@ \"{f}\"\n"),
        Reader("GenCAD", "demo.cad", "demo.cad", ext=".cad", load="import_cad@ 11, 0, \"{f}\"\n"),
        Reader("ACCEL", "demo-accel.pcb", "demo-accel.pcb", ext=".pcb", load="import_cad@ 10, 0, \"{f}\"\n"),
        Reader("Tango", "tango.pcb", os.path.join(data, "accel", "tango.pcb"), ext=".pcb",
               load="import_cad@ 10, 0, \"{f}\"\n"),
        Reader("DXF", "demo-top.dxf", "demo-top.dxf", ext=".dxf",
               load="import_dxf@ 1, 0, \"{f}\"\nimport_dxf_convert2cam@ \"{f}\"\n"),
        Reader("CADIF", "korvelif output", "saved.pcb", ext=".cdf", load="import_cad@ 5, 0, \"{f}\"\n",
               board="other.pcb"),
    ]
    for plt in ("picture.plt", "polygon.plt", "arcs.plt", "text.plt", "pe7.plt", "rects.plt"):
        out.append(Reader("HPGL", plt, os.path.join(data, "hpgl", plt), ext=".plt", commands=True,
                          load="setlayer@ 0\nhpgl_in@ 0, 0, 0, \"{f}\"\n"))
    board = os.path.join(data, "mentor", "board")
    for member in sorted(os.listdir(board)):
        out.append(Reader("Board Station", member, board, member=member, layout="folder",
                          load="import_cad@ 6, 0, \"{f}\"\n"))
    return out


def odb_readers(prep):
    tree = os.path.join(prep, "odbtree", "board")
    out = []
    for root, _, files in os.walk(tree):
        for f in sorted(files):
            member = os.path.relpath(os.path.join(root, f), tree)
            out.append(Reader("ODB++", member, tree, member=member, layout="odb",
                              load="import_odb@ \"{f}\"\nimport_odb_convert2cam@ \"{f}\"\n"))
    return sorted(out, key=lambda r: r.member)


PREP_MACRO = """saveaslib@ 2, 0, "parts.plb"
saveaslib@ 1, 0, "caps.cap"
save_gapfile@ "apts.gap"
saveaslib@ 3, 1, "nosyms.smb"
setup_path@ 1008, "symsrc"
refresh_symbols@
saveaslib@ 3, 1, "syms.smb"
export_cad@ 11, "demo.cad"
export_cad_pads@ 210, "demo.asc"
export_cad@ 10, "demo-accel.pcb"
export_dxf_initinfo@ "demo-top.dxf"
export_dxf_setlinemode@ 1
export_dxf_layer@ 0
export_dxf@
export_odb_initinfo@ "board.tgz"
setsaveasfile@ "saved.pcb"
setlayer@ 0
hpgl_in@ 0, 0, 0, "picture.plt"
setsaveasfile@ "other.pcb"
"""

# The stand-in converter of the CADIF import: it hands back the case's file
# as its output, the form the program reads.
KORVELIF = """#!/bin/sh
cp "$2" "$4"
"""


def prepare(program, src, prep):
    shutil.copy(os.path.join(src, "examples", "demo.pcb"), os.path.join(prep, "demo.pcb"))
    os.makedirs(os.path.join(prep, "symsrc"), exist_ok=True)
    # the kept symbol library, a fuzz seed, without the byte that chooses the reader
    write(os.path.join(prep, "symsrc", "Symbols.smb"),
          read(os.path.join(src, "tests", "data", "library", "symbol-library.lib"))[1:])
    shutil.copy(os.path.join(src, "tests", "data", "hpgl", "picture.plt"), os.path.join(prep, "picture.plt"))
    write(os.path.join(prep, "prep.mac"), PREP_MACRO)
    r = subprocess.run([program, "/M", "prep.mac", "demo.pcb"], cwd=prep, capture_output=True, text=True,
                       env=run_env(prep))
    if r.returncode != 0:
        sys.exit("the preparation run failed (%d):\n%s" % (r.returncode, r.stderr))
    os.makedirs(os.path.join(prep, "nosyms"), exist_ok=True)
    shutil.move(os.path.join(prep, "nosyms.smb"), os.path.join(prep, "nosyms", "Symbols.smb"))
    os.makedirs(os.path.join(prep, "odbtree"), exist_ok=True)
    subprocess.run(["tar", "-xzf", "board.tgz", "-C", "odbtree"], cwd=prep, check=True)


def run_env(folder):
    env = dict(os.environ)
    env["KORVEL_HEADLESS"] = "1"
    env["KORVEL"] = folder
    env.pop("DISPLAY", None)
    return env


# ---- running the cases ----------------------------------------------------

def source_text(r, prep):
    path = r.source if os.path.isabs(r.source) else os.path.join(prep, r.source)
    if r.member:
        path = os.path.join(path, r.member)
    text = read(path)
    if text is None:
        sys.exit("no input %s" % path)
    if r.name in ("Cap library", "Part library") and path.startswith(os.path.join(prep, "")) is False:
        pass
    return hpgl_command_lines(text) if r.commands else text


def place(r, prep, folder, name, text):
    """Lays the case's bytes out in folder; the name the import is given."""
    if r.layout == "file":
        write(os.path.join(folder, name + r.ext), text)
        return name + r.ext
    if r.layout == "symbols":
        os.makedirs(os.path.join(folder, name), exist_ok=True)
        write(os.path.join(folder, name, "Symbols.smb"), text)
        return name
    if r.layout == "folder":
        shutil.copytree(r.source, os.path.join(folder, name))
        write(os.path.join(folder, name, r.member), text)
        return name
    if r.layout == "odb":
        tree = r.source
        job = os.path.join(folder, "job-" + name)
        shutil.copytree(tree, os.path.join(job, name))
        write(os.path.join(job, name, r.member), text)
        # tar may find a folder it is packing "changed as we read it" on a
        # busy file system (its times touched, nothing written): pack again
        for attempt in range(3):
            done = subprocess.run(["tar", "-czf", os.path.join(folder, name + ".tgz"), "-C", job, name],
                                  stderr=subprocess.DEVNULL if attempt < 2 else None)
            if done.returncode == 0:
                break
        else:
            raise subprocess.CalledProcessError(done.returncode, done.args)
        shutil.rmtree(job)
        return name + ".tgz"
    raise ValueError(r.layout)


def case_macro(r, name, f):
    lines = "setopenfile@ \"MARK.%s\"\nsetopenfile@ \"%s\"\n" % (name, r.board)
    lines += r.base
    # the design (and slot) as the case finds them, in its own run
    lines += "setsaveasfile@ \"%s.b.pcb\"\n" % name
    if r.slot:
        lines += "saveaslib@ %d, 1, \"%s.b.out\"\n" % (r.slot, name)
    if f is not None:
        lines += r.load.replace("{f}", f)
    lines += "setsaveasfile@ \"%s.a.pcb\"\n" % name
    if r.slot:
        lines += "saveaslib@ %d, 1, \"%s.a.out\"\n" % (r.slot, name)
    return lines


def run_cases(program, r, prep, folder, cases):
    """Runs the cases (name, file or None) in as few program runs as they
    take: a run that dies is taken up again after the case it died in.
    Gives {name: (said, design, slot)}; a case the run died in has said None."""
    results = {}
    todo = list(cases)
    while todo:
        macro = "".join(case_macro(r, name, f) for name, f in todo) + "end\n"
        write(os.path.join(folder, "sweep.mac"), macro)
        for name, _ in todo:
            for ext in (".a.pcb", ".a.out", ".b.pcb", ".b.out"):
                try:
                    os.remove(os.path.join(folder, name + ext))
                except OSError:
                    pass
        try:
            p = subprocess.run([program, "/M", "sweep.mac", "demo.pcb"], cwd=folder, capture_output=True,
                               text=True, errors="replace", env=run_env(folder), timeout=60 + 10 * len(todo))
            died = p.returncode not in (0, 1)
            said_all = p.stderr
        except subprocess.TimeoutExpired as e:
            died = True
            said_all = (e.stderr or b"").decode("latin-1") if isinstance(e.stderr, bytes) else (e.stderr or "")
        # what each case said: the lines after its mark up to the next mark
        said = {}
        current = None
        for line in said_all.split("\n"):
            m = re.search(r"MARK\.(c\d+|ref\w*)", line)
            if m:
                current = m.group(1)
                said[current] = []
                continue
            if current is not None and line.strip() and "This file cannot be found" not in line \
                    and "Make sure that the correct path" not in line:
                said[current].append(line)
        done = 0
        for name, _ in todo:
            design = read(os.path.join(folder, name + ".a.pcb"))
            if design is None:
                break
            slot = read(os.path.join(folder, name + ".a.out")) if r.slot else ""
            bdesign = read(os.path.join(folder, name + ".b.pcb"))
            bslot = read(os.path.join(folder, name + ".b.out")) if r.slot else ""
            results[name] = ("\n".join(said.get(name, [])), design, slot, bdesign, bslot)
            done += 1
        if not died:
            for name, _ in todo[done:]:
                results[name] = (None, None, None, None, None)
            break
        if done < len(todo):
            results[todo[done][0]] = (None, None, "the program run ended here: " + said_all[-2000:], None, None)
            done += 1
        todo = todo[done:]
    return results


# Lines of the notes that do not fail a run: the list of records an import
# passed over on purpose, and the note on PADS pad copper.
# The DXF note on a drawing that names no unit tells the unit it was read in
# (an assumption, as the program's table of boxes has it).
NOTES = (" was passed over.", " record(s) passed over.", "were joined to their pads as custom pad shapes",
         " does not say which unit its coordinates are in; they were read in ")
NOTE_MORE = re.compile(r"^\.\.\. and \d+ more\.$")


def skip_note(line):
    return any(n in line for n in NOTES) or NOTE_MORE.match(line.strip()) is not None


def classify(r, name, value, res, clean):
    said, design, slot, bdesign, bslot = res
    if said is None:
        return "failure", "the program died or hung: %s" % (slot or "")
    said_lines = [l for l in said.split("\n") if l.strip() and not skip_note(l)]
    state = (masked(design, name), masked(slot, name))
    before = (masked(bdesign, name), masked(bslot, name))
    if said_lines:
        if state == before:
            return "refused", said_lines[0]
        return "failure", "an error was shown but the design changed: " + said_lines[0]
    if (masked(design, name, True), masked(slot, name, True)) == clean:
        return "equal", ""
    if not value:
        return "listed", ""
    if state == before:
        return "failure", "nothing was imported and nothing was said"
    return "failure", "value damage taken without a word"


def case_folder(args, r, prep):
    """A folder for a run of cases: the boards a case opens first and what
    the reader's stand-ins need."""
    folder = tempfile.mkdtemp(prefix="sweep-", dir=args.work)
    shutil.copy(os.path.join(prep, "demo.pcb"), os.path.join(folder, "demo.pcb"))
    shutil.copytree(os.path.join(prep, "nosyms"), os.path.join(folder, "nosyms"))
    # a second board, for the readers that replace the design: the sample
    # with a plot imported, its settings all given
    shutil.copy(os.path.join(prep, "other.pcb"), os.path.join(folder, "other.pcb"))
    if r.name == "CADIF":
        write(os.path.join(folder, "korvelif"), KORVELIF)
        os.chmod(os.path.join(folder, "korvelif"), 0o755)
    return folder


def chosen_lines(n, args):
    """The lines of a file the sweep damages: every line, every N-th, or at
    most a number of them spread from the first to the last."""
    if args.lines and n > args.lines:
        return sorted({k * (n - 1) // (args.lines - 1) for k in range(args.lines)}) if args.lines > 1 else [0]
    return range(0, n, args.every)


class Input:
    """One input's cases and what the undamaged input gives."""

    def __init__(self, args, r, prep):
        self.r = r
        text = source_text(r, prep)
        lines = split_lines(text)
        # a case's damaged text is made only when its run is laid out: held
        # all at once, every line of a large file takes memory as its square
        self.lines = lines
        self.cases, self.meta, self.notes = [], {}, []
        for i in chosen_lines(len(lines), args):
            for kind in KINDS:
                d = damage(lines, i, kind, r.name)
                if d is None:
                    continue
                name = "c%06d" % len(self.meta)
                self.meta[name] = (i, kind, d[1], lines[i].rstrip("\r\n"))
                self.cases.append(name)
        folder = case_folder(args, r, prep)
        try:
            ref = [("ref1", place(r, prep, folder, "ref1", text))]
            base = run_cases(args.program_for(r, folder), r, prep, folder, ref)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        before = (masked(base["ref1"][3], "ref1"), masked(base["ref1"][4], "ref1"))
        self.clean = (masked(base["ref1"][1], "ref1", True), masked(base["ref1"][2], "ref1", True))
        said = base["ref1"][0]
        self.usable = True
        if said is None or [l for l in said.split("\n") if l.strip() and not skip_note(l)]:
            self.notes.append("FAIL %s %s: the undamaged input does not import: %s" % (r.name, r.label, said))
            self.usable = False
        elif (masked(base["ref1"][1], "ref1"), masked(base["ref1"][2], "ref1")) == before and r.slot is None:
            self.notes.append("FAIL %s %s: the undamaged import changes nothing" % (r.name, r.label))
            self.usable = False


def sweep_chunk(args, inp, prep, chunk):
    """Runs a run of an input's cases; the rows of the table and the notes."""
    r = inp.r
    rows = {k: [0, 0, 0, 0, 0] for k in KINDS}
    notes, failures = [], 0
    folder = case_folder(args, r, prep)
    try:
        laid = []
        for name in chunk:
            i, kind = inp.meta[name][:2]
            body = "".join(damage(inp.lines, i, kind, r.name)[0])
            laid.append((name, place(r, prep, folder, name, body)))
        res = run_cases(args.program_for(r, folder), r, prep, folder, laid)
        for name in chunk:
            i, kind, value, line = inp.meta[name]
            verdict, why = classify(r, name, value, res[name], inp.clean)
            row = rows[kind]
            row[0] += 1
            row[["refused", "equal", "listed", "failure"].index(verdict) + 1] += 1
            if verdict == "failure":
                failures += 1
                notes.append("FAIL %s %s line %d %s: %s | %s" % (r.name, r.label, i + 1, kind, why[:300], line[:160]))
            elif verdict == "listed" and args.list_structural:
                notes.append("LIST %s %s line %d %s | %s" % (r.name, r.label, i + 1, kind, line[:160]))
    finally:
        if not args.keep:
            shutil.rmtree(folder, ignore_errors=True)
    return r, rows, notes, failures


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--program", required=True)
    ap.add_argument("--source", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    ap.add_argument("--every", type=int, default=1, help="take every N-th line")
    ap.add_argument("--lines", type=int, default=0, help="at most N lines of each file, spread evenly")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--only", action="append", help="readers to sweep (by name)")
    ap.add_argument("--report", help="write the table and the notes here")
    ap.add_argument("--list-structural", action="store_true", help="print every listed case")
    ap.add_argument("--keep", action="store_true", help="keep the case folders")
    args = ap.parse_args()
    args.program = os.path.abspath(args.program)
    src = os.path.abspath(args.source)
    args.source_dir = src
    args.work = tempfile.mkdtemp(prefix="korvel-sweep-")
    prep = os.path.join(args.work, "prep")
    os.makedirs(prep)

    # the CADIF import starts its converter beside the program: a copy of
    # the program in the case's folder finds the stand-in there
    def program_for(r, folder):
        if r.name != "CADIF":
            return args.program
        local = os.path.join(folder, "boardshop")
        if not os.path.exists(local):
            shutil.copy(args.program, local)
            for f in os.listdir(os.path.dirname(args.program)):
                if f.endswith((".so", ".msg", ".att", ".odb")) or ".so." in f:
                    p = os.path.join(os.path.dirname(args.program), f)
                    if not os.path.exists(os.path.join(folder, f)):
                        os.symlink(p, os.path.join(folder, f))
        return local
    args.program_for = program_for

    try:
        prepare(args.program, src, prep)
        inputs = readers(src, prep) + odb_readers(prep)
        if args.only:
            inputs = [r for r in inputs if r.name in args.only]
        table, notes, failures = {}, [], 0
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            prepared = list(pool.map(lambda r: Input(args, r, prep), inputs))
            futures = []
            for inp in prepared:
                notes.extend(inp.notes)
                failures += len(inp.notes)
                table.setdefault(inp.r.name, {k: [0, 0, 0, 0, 0] for k in KINDS})
                if not inp.usable:
                    continue
                for at in range(0, len(inp.cases), CASES_PER_RUN):
                    futures.append(pool.submit(sweep_chunk, args, inp, prep, inp.cases[at:at + CASES_PER_RUN]))
            for fut in concurrent.futures.as_completed(futures):
                r, rows, n, f = fut.result()
                failures += f
                notes.extend(n)
                t = table[r.name]
                for k in KINDS:
                    t[k] = [a + b for a, b in zip(t[k], rows[k])]
        out = ["reader          kind     cases  refused   equal  listed failures"]
        for name in sorted(table):
            for k in KINDS:
                c = table[name][k]
                if c[0]:
                    out.append("%-15s %-7s %6d %8d %7d %7d %8d" % (name, k, *c))
        out.append("")
        out.extend(sorted(notes))
        text = "\n".join(out) + "\n"
        if args.report:
            write(args.report, text)
        print(text)
        total = sum(sum(v[0] for v in t.values()) for t in table.values())
        print("%d passed, %d failed" % (total - failures, failures))
        return 1 if failures else 0
    finally:
        if not args.keep:
            shutil.rmtree(args.work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
