// Round trips of the demo's saved design through every exchange format the
// program also reads: exported, imported into an empty design, and each
// layer's picture, the components, their placements and the nets compared
// with the saved design (e2e_roundtrip_util.h). Each table names what its
// format loses, layer by layer, with a bound and the reason.
#include <gtest/gtest.h>

#include "e2e_roundtrip_util.h"

namespace {

using namespace e2e_roundtrip;

const char* const kRtNoLoss = "";

#define RT_SKIP_UNLESS_READY()                                  \
    do {                                                        \
        const std::string why = rt_skip_reason();               \
        if (!why.empty())                                       \
            GTEST_SKIP() << why;                                \
    } while (0)

// The texts of a layer travel as text records (string, height, style) and
// are stroked again by the reader, with its own character spacing.
const char* const kRtTexts = "texts are stroked again from the format's text records";

// DXF: the drawing's layers, flashes as inserts of one block per aperture.
// The import makes square lines polygons: the wide polylines of the file
// end square, as its square and rectangle flashes are written (without the
// option the reader draws wide lines with round ends). NC layers come back
// as drawing layers of their drawn hits and paths: DXF holds no NC data.
TEST(E2eRoundTrip, Dxf)
{
    RT_SKIP_UNLESS_READY();
    const RtFormat f{
        "DXF",
        "rt.dxf",
        "export_dxf_initinfo@ \"{file}\"\n"
        "export_dxf_setlinemode@ 1\n"
        "export_dxf_setroundasdonut@ 1\n"
        "export_dxf_layer@ 0\nexport_dxf_layer@ 1\nexport_dxf_layer@ 2\nexport_dxf_layer@ 3\n"
        "export_dxf_layer@ 4\nexport_dxf_layer@ 5\nexport_dxf_layer@ 6\nexport_dxf_layer@ 7\n"
        "export_dxf_layer@ 8\n"
        "export_dxf@\n",
        "import_dxf@ 1, 0, 0, 0, 0, \"{file}\"\n"
        "import_dxf_squarelinetopoly@ 1\n"
        "import_dxf_convert2cam@ \"{file}\"\n",
        {
            {"Top", "TOP", 0, kRtNoLoss},
            {"Bottom", "BOTTOM", 0, kRtNoLoss},
            {"SilkTop", "SILKTOP", 4000, kRtTexts},
            {"MaskTop", "MASKTOP", 0, kRtNoLoss},
            {"MaskBottom", "MASKBOTTOM", 0, kRtNoLoss},
            {"Border", "BORDER", 0, kRtNoLoss},
            {"DrillDrawing", "DRILLDRAWING", 1400, kRtTexts},
            {"NCDrill", "NCDRILL", 0, kRtNoLoss},
            {"NCRout", "NCROUT", 0, kRtNoLoss},
        },
        {"DXF is a drawing: it holds no components, pins or nets", kRtNoLoss, kRtNoLoss, 0, kRtNoLoss},
    };
    rt_check_format(f);
}

// GenCAD: a board polygon of no net is not written and FILLED artwork is
// not read; $SHAPES carries only the part outlines; a pad is one contour.
TEST(E2eRoundTrip, GenCad)
{
    RT_SKIP_UNLESS_READY();
    const RtFormat f{
        "GenCAD",
        "rt.cad",
        "export_cad@ 11, \"{file}\"\n",
        "import_cad@ 11, 0, \"{file}\"\n",
        {
            {"Top", "TOP", 0, kRtNoLoss},
            {"Bottom", "BOTTOM", 1800, "J1's thermal flashes come back as round pads"},
            {"SilkTop", "SILKSCREEN_TOP", 26000,
             "the parts' silk outlines are not carried, J1 gains a designator text, texts are stroked again"},
            {"MaskTop", "SOLDERMASK_TOP", 0, kRtNoLoss},
            {"MaskBottom", "SOLDERMASK_BOTT", 0, kRtNoLoss},
            {"Border", "GenCAD_Border", 13500,
             "the outline carries no width: it comes back 10 mil wide, its open lines as one rectangle"},
            {"DrillDrawing", "LAYER1", 0, kRtNoLoss},
        },
        {kRtNoLoss, kRtNoLoss, kRtNoLoss, 0, kRtNoLoss},
    };
    rt_check_format(f);
}

// PADS: loose and net pads travel as one-terminal parts, part types are the
// footprints, and the reader passes over thermal pad lines.
TEST(E2eRoundTrip, Pads)
{
    RT_SKIP_UNLESS_READY();
    const RtFormat f{
        "PADS",
        "rt.asc",
        "export_cad_pads@ 210, \"{file}\"\n",
        "import_cad_pads@ \"{file}\"\n",
        {
            {"Top", "Top", 0, kRtNoLoss},
            {"Bottom", "Bottom", 1800, "J1's thermal flashes come back as round pads"},
            {"SilkTop", "SilkTop", 21000,
             "each designator comes back twice (the reader's part label and the design's own text), texts are stroked again"},
            {"MaskTop", "MaskTop", 0, kRtNoLoss},
            {"MaskBottom", "MaskBottom", 0, kRtNoLoss},
            {"Border", "Border", 0, kRtNoLoss},
            {"DrillDrawing", "DrillDrawing", 2900, kRtTexts},
        },
        {kRtNoLoss, "loose and net pads come back as the one-terminal parts P0 to P5 they are written as",
         "device names come back as the footprint names the part types carry", 0, kRtNoLoss},
    };
    rt_check_format(f);
}

// ACCEL: a pad shape is one polygon or a thermal of the format's own kind.
TEST(E2eRoundTrip, Accel)
{
    RT_SKIP_UNLESS_READY();
    const RtFormat f{
        "ACCEL",
        "rt-accel.pcb",
        "export_cad@ 10, \"{file}\"\n",
        "import_cad@ 10, 0, \"{file}\"\n",
        {
            {"Top", "Top", 160,
             "the custom aperture FIDUCIAL goes as one pad polygon, its outline: the disc inside its ring is lost"},
            {"Bottom", "Bottom", 40, "J1's thermal flashes come back as ACCEL thermals, their spokes ending square"},
            {"SilkTop", "TopSilk", 9400, kRtTexts},
            {"MaskTop", "TopMask", 0, kRtNoLoss},
            {"MaskBottom", "BotMask", 0, kRtNoLoss},
            {"Border", "Board", 0, kRtNoLoss},
            {"DrillDrawing", "DrillDraw", 2400, kRtTexts},
        },
        {kRtNoLoss, kRtNoLoss, kRtNoLoss, 0, kRtNoLoss},
    };
    rt_check_format(f);
}

// ODB++: the layers come back under their names lower-cased.
TEST(E2eRoundTrip, Odb)
{
    RT_SKIP_UNLESS_READY();
    const RtFormat f{
        "ODB++",
        "rt-odb.tgz",
        "export_odb_initinfo@ \"{file}\"\n",
        "import_odb@ \"{file}\"\n"
        "import_odb_convert2cam@ \"{file}\"\n",
        {
            {"Top", "top", 0, kRtNoLoss},
            {"Bottom", "bottom", 0, kRtNoLoss},
            {"SilkTop", "silktop", 0, kRtNoLoss},
            {"MaskTop", "masktop", 0, kRtNoLoss},
            {"MaskBottom", "maskbottom", 0, kRtNoLoss},
            {"Border", "border", 0, kRtNoLoss},
            {"DrillDrawing", "drilldrawing", 0, kRtNoLoss},
            {"NCDrill", "ncdrill", 0, kRtNoLoss},
        },
        {kRtNoLoss, kRtNoLoss, kRtNoLoss, 1, "the R0805 centroids come back one 0.0001 inch step lower"},
    };
    rt_check_format(f);
}

#undef RT_SKIP_UNLESS_READY

}  // namespace
