#!/usr/bin/python3
"""Writes the KiCad 6 plots of tests/data/hpgl/valid/kicad and tests/data/dxf/valid/kicad:
the front copper and the board outline of a few of KiCad's demo boards, each
as HPGL, DXF and Gerber (the Gerber files are the oracle of the other two),
through KiCad's Python module. Needs the Debian packages kicad and
kicad-demos (not needed by the tests, which read the files kept here).

    python3 plot_kicad.py OUTDIR

writes every plot into OUTDIR; the files kept were copied from there."""
import os
import sys

import pcbnew

DEMOS = "/usr/share/kicad/demos"
BOARDS = [
    "ecc83/ecc83-pp.kicad_pcb",
    "microwave/microwave.kicad_pcb",
    "custom_pads_test/custom_pads_test.kicad_pcb",
    "pic_programmer/pic_programmer.kicad_pcb",
]
LAYERS = [(pcbnew.F_Cu, "F_Cu"), (pcbnew.Edge_Cuts, "Edge_Cuts")]
FORMATS = [pcbnew.PLOT_FORMAT_HPGL, pcbnew.PLOT_FORMAT_DXF, pcbnew.PLOT_FORMAT_GERBER]


def plot(board_path, outdir):
    board = pcbnew.LoadBoard(board_path)
    controller = pcbnew.PLOT_CONTROLLER(board)
    options = controller.GetPlotOptions()
    options.SetOutputDirectory(outdir)
    options.SetPlotFrameRef(False)
    options.SetAutoScale(False)
    options.SetScale(1)
    options.SetMirror(False)
    options.SetUseGerberAttributes(False)
    options.SetDrillMarksType(pcbnew.PCB_PLOT_PARAMS.NO_DRILL_SHAPE)
    for layer, name in LAYERS:
        for kind in FORMATS:
            controller.SetLayer(layer)
            controller.OpenPlotfile(name, kind, name)
            controller.PlotLayer()
            controller.ClosePlot()


def main():
    outdir = os.path.abspath(sys.argv[1])
    os.makedirs(outdir, exist_ok=True)
    for board in BOARDS:
        plot(os.path.join(DEMOS, board), outdir)


main()
