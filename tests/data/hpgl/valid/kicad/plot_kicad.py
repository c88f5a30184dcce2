import sys, os, pcbnew
board_path, outdir = sys.argv[1], sys.argv[2]
board = pcbnew.LoadBoard(board_path)
pc = pcbnew.PLOT_CONTROLLER(board)
po = pc.GetPlotOptions()
po.SetOutputDirectory(outdir)
po.SetPlotFrameRef(False)
po.SetAutoScale(False)
po.SetScale(1)
po.SetMirror(False)
po.SetUseGerberAttributes(False)
po.SetDrillMarksType(pcbnew.PCB_PLOT_PARAMS.NO_DRILL_SHAPE)
for layer, name in [(pcbnew.F_Cu, "F_Cu"), (pcbnew.Edge_Cuts, "Edge_Cuts")]:
    for fmt, ext in [(pcbnew.PLOT_FORMAT_HPGL, "hpgl"), (pcbnew.PLOT_FORMAT_DXF, "dxf"), (pcbnew.PLOT_FORMAT_GERBER, "gbr")]:
        pc.SetLayer(layer)
        pc.OpenPlotfile(name, fmt, name)
        pc.PlotLayer()
        pc.ClosePlot()
