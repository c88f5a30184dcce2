#!/usr/bin/env python3
"""Valid variants of an ODB++ job archive, as other writers produce them.

Usage: make_variants.py JOB.tgz OUTDIR

JOB.tgz is the program's own export of examples/demo.pcb (export_odb_initinfo@).
Writes OUTDIR/clean.tgz (the export repacked) and one archive a variant:
  crlf.tgz            every line ended by CR LF
  no_final_lf.tgz     every member's last line without its line feed
  integral_reals.tgz  integer fields written as integral reals (ROW=1.0, symbol 3.0)
  blank_comments.tgz  blank lines and "#" comment lines between the records
Each holds the same job under the same folder name, so each must import as
clean.tgz does.
"""
import io
import os
import re
import sys
import tarfile


def read_members(path):
    members = {}
    with tarfile.open(path, "r:gz") as tar:
        for m in tar.getmembers():
            if m.isfile():
                members[m.name] = tar.extractfile(m).read().decode("latin-1")
    return members


def write_archive(path, members):
    with tarfile.open(path, "w:gz", format=tarfile.USTAR_FORMAT) as tar:
        for name in sorted(members):
            data = members[name].encode("latin-1")
            info = tarfile.TarInfo(name)
            info.size = len(data)
            info.mtime = 0
            info.mode = 0o644
            tar.addfile(info, io.BytesIO(data))


def crlf(name, text):
    return text.replace("\n", "\r\n")


def no_final_lf(name, text):
    return text[:-1] if text.endswith("\n") else text


# integer fields of the feature and component records, by record and field
# (from 0, the record's keyword being field 0)
INTEGER_FIELDS = {
    "features": {"P": (3, 5, 6), "L": (5, 7), "A": (7, 9), "S": (2,)},
    "components": {"CMP": (1,), "TOP": (1, 6, 7)},
}


def integral_reals(name, text):
    base = os.path.basename(name)
    out = []
    for line in text.split("\n"):
        block = re.match(r"^(\s*)(ROW|COL|NUM)=(-?\d+)\s*$", line)
        if block:
            line = "%s%s=%s.0" % block.groups()
        elif base in INTEGER_FIELDS:
            head, semi, tail = line.partition(";")
            fields = head.split(" ")
            wanted = INTEGER_FIELDS[base].get(fields[0], ())
            for i in wanted:
                if i < len(fields) and re.fullmatch(r"-?\d+", fields[i]):
                    fields[i] += ".0"
            line = " ".join(fields) + semi + tail
        out.append(line)
    return "\n".join(out)


def blank_comments(name, text):
    out = []
    for i, line in enumerate(text.split("\n")):
        out.append(line)
        if i % 3 == 1 and line.strip():
            out.append("")
            out.append("# a comment line")
            out.append("   ")
    return "\n".join(out)


def main():
    source, outdir = sys.argv[1], sys.argv[2]
    members = read_members(source)
    os.makedirs(outdir, exist_ok=True)
    write_archive(os.path.join(outdir, "clean.tgz"), members)
    for variant in (crlf, no_final_lf, integral_reals, blank_comments):
        changed = {n: variant(n, t) for n, t in members.items()}
        write_archive(os.path.join(outdir, variant.__name__ + ".tgz"), changed)


if __name__ == "__main__":
    main()
