#!/usr/bin/python3
"""An independent reader of IPC-D-356 / IPC-D-356A files of 80-column records.

    ipc356_reader.py FILE on|off

Checks the record stream (without line ends: a multiple of 80 characters and
no line end at all; with them: every record ends with CR LF and holds at most
80 characters), that every record starts with a known operation code, that
the fields of member and test-point records stand at their columns, that the
"P  NNAME" aliases are declared before use, and that the file ends with 999.
Prints one JSON object: the parameter records, and per net (aliases resolved)
its member records (code, refdes-pin or "VIA", position, access, size, mask,
hole) and test points. Exits 1 and prints the faults when there are any.
"""
import json
import re
import sys

KNOWN = {"C", "P", "317", "367", "327", "027", "307", "378", "078", "379", "079", "389", "089", "099", "999"}
MEMBER = {"317", "367", "327", "307"}
LOCATION = re.compile(r"X[+-][ 0-9]{6}Y[+-][ 0-9]{6}$")
SIZE = re.compile(r"X[ 0-9]{4}Y([ 0-9]{4})?$")


def records(data, line_ends):
    faults = []
    if line_ends:
        if not data.endswith(b"\r\n"):
            faults.append("the last record has no CR LF")
        lines = data.split(b"\r\n")
        if lines and lines[-1] == b"":
            lines.pop()
        for i, line in enumerate(lines):
            if b"\n" in line or b"\r" in line:
                faults.append("record %d: a line end other than CR LF" % (i + 1))
            if len(line) > 80:
                faults.append("record %d: %d characters" % (i + 1, len(line)))
        return [l.decode("latin-1") for l in lines], faults
    if b"\n" in data or b"\r" in data:
        faults.append("a line end in a file without line ends")
    if len(data) % 80:
        faults.append("length %d is not a multiple of 80" % len(data))
    return [data[i:i + 80].decode("latin-1").rstrip(" ") for i in range(0, len(data), 80)], faults


def col(rec, first, last):
    """columns first..last (1-based, inclusive)"""
    return rec.ljust(80)[first - 1:last]


def coord(text):
    """X+nnnnnnY-nnnnnn (blanks or zeros) to two integers of the file's step"""
    x = int(text[2:8].replace(" ", "0")) * (-1 if text[1] == "-" else 1)
    y = int(text[10:16].replace(" ", "0")) * (-1 if text[9] == "-" else 1)
    return [x, y]


def read(path, line_ends):
    with open(path, "rb") as f:
        data = f.read()
    recs, faults = records(data, line_ends)
    params, aliases, nets = [], {}, {}
    conductors, adjacency, outline = [], [], []
    ended = False

    def net_of(i, rec):
        name = col(rec, 4, 17).strip()
        if name.startswith("NNAME"):
            if name not in aliases:
                faults.append("record %d: alias %s used before its P record" % (i, name))
            return aliases.get(name, name)
        return name

    for i, rec in enumerate(recs, 1):
        if ended:
            faults.append("record %d after the 999 record" % i)
        code = "C" if rec.startswith("C") else "P" if rec.startswith("P") else rec[:3]
        if code not in KNOWN:
            faults.append("record %d: unknown operation code %r" % (i, rec[:3]))
            continue
        if code in ("078", "079", "089") and (col(rec, 4, 4) != " " or not col(rec, 5, 5).strip()):
            faults.append("record %d: a continuation record must continue from column 5" % i)
        if code == "999":
            ended = True
            if rec.strip() != "999":
                faults.append("record %d: the end record holds more than 999" % i)
        elif code == "P":
            m = re.match(r"P  (NNAME\d+)   (.+)$", rec)
            if m:
                aliases[m.group(1)] = m.group(2)
            params.append(rec)
        elif code in MEMBER or code == "099":
            net = net_of(i, rec)
            loc = col(rec, 42, 57)
            if not LOCATION.match(loc):
                faults.append("record %d: location field %r" % (i, loc))
                continue
            entry = {"code": code, "at": coord(loc), "access": col(rec, 39, 41)}
            if code == "099":
                entry["probe"] = coord(col(rec, 22, 37)) if LOCATION.match(col(rec, 22, 37)) else None
                nets.setdefault(net, {"members": [], "testpoints": []})["testpoints"].append(entry)
                continue
            if col(rec, 39, 39) not in ("A",):
                faults.append("record %d: access field %r" % (i, col(rec, 39, 41)))
            owner = col(rec, 21, 26).strip()
            pin = col(rec, 28, 31).strip()
            entry["feature"] = "%s-%s" % (owner, pin) if col(rec, 27, 27) == "-" else owner
            entry["mid"] = col(rec, 32, 32) == "M"
            hole = col(rec, 33, 38)
            if hole.strip() and not re.match(r"D[ 0-9]{4}[PU]$", hole):
                faults.append("record %d: hole field %r" % (i, hole))
            entry["hole"] = hole.strip()
            size = col(rec, 58, 67).rstrip()
            if size and not SIZE.match(size):
                faults.append("record %d: size field %r" % (i, size))
            entry["size"] = size
            rot = col(rec, 68, 71)
            if rot.strip() and not re.match(r"R\d{3}$", rot):
                faults.append("record %d: rotation field %r" % (i, rot))
            entry["rotation"] = rot.strip()
            mask = col(rec, 73, 74)
            # unplated holes of no net carry no mask field
            if (mask.strip() or code != "367") and not re.match(r"S[0-3]$", mask):
                faults.append("record %d: mask field %r" % (i, mask))
            entry["mask"] = mask
            entry["span"] = col(rec, 75, 80).strip()
            nets.setdefault(net, {"members": [], "testpoints": []})["members"].append(entry)
        elif code in ("378", "078"):
            conductors.append(rec)
        elif code in ("379", "079"):
            words = rec[3:].split()
            adjacency.append([aliases.get(w, w) for w in words])
        elif code in ("389", "089"):
            outline.append(rec)
    if not ended:
        faults.append("no 999 record at the end")
    return {"params": params, "nets": nets, "conductors": conductors, "adjacency": adjacency,
            "outline": outline}, faults


def main():
    result, faults = read(sys.argv[1], sys.argv[2] == "on")
    if faults:
        print("\n".join(faults))
        return 1
    print(json.dumps(result, sort_keys=True))
    return 0


if __name__ == "__main__":
    sys.exit(main())
