#!/usr/bin/python3
"""Writes the encoded-polyline plots of this folder (HP-GL/2 PE in eight-bit
mode): one rectangle of 2000 by 1000 plotter units drawn with relative PE
steps after a plain IN, after PA and PD, and after PR and PU. Run from
anywhere: python3 make_pe.py."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def number(v):
    """One PE number: sign in the lowest bit, base-64 digits, least first."""
    n = abs(v) * 2 + (1 if v < 0 else 0)
    out = bytearray()
    while n >= 64:
        out.append(63 + n % 64)
        n //= 64
    out.append(191 + n)
    return bytes(out)


def pe(steps, start=None):
    """PE with a pen-up absolute move to start (when given), then the steps."""
    body = bytearray(b"PE")
    if start:
        body += b"<=" + number(start[0]) + number(start[1])
    for dx, dy in steps:
        body += number(dx) + number(dy)
    return bytes(body + b";")


RECT = [(2000, 0), (0, 1000), (-2000, 0), (0, -1000)]
plots = {
    "pe_after_in.plt": b"IN;SP1;" + pe(RECT, (500, 500)) + b"PU;SP0;",
    "pe_after_pa_pd.plt": b"IN;SP1;PA500,500;PD;" + pe(RECT) + b"PU;SP0;",
    "pe_after_pr_pu.plt": b"IN;SP1;PR;PU500,500;" + pe(RECT) + b"PR300,0;PU;SP0;",
}
for name, data in plots.items():
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data + b"\n")
