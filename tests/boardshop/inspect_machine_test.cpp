// The inspection machine's side of a job: camtek.ini read line by line,
// the "Camtek" keys of the settings file with their repairs, the frame
// tiling in every orientation (checked with shapely) and the layer
// parameters that depend on them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "inspect/aoi_ini.h"
#include "inspect/aoi_layer.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_rect.h"
#include "inspect/aoi_settings.h"
#include "inspect/aoi_tile.h"
#include "plat/plat.h"

#include "inspect_test_util.h"

namespace {

using aoi_test::box;
using aoi_test::kMil;

class AoiMachine : public aoi_test::Root {};

bool aoi_machine_same(const Box& a, const Box& b)
{
    return aoi_rect_equal(&a, &b) == 1;
}

std::vector<std::pair<std::string, std::string>> aoi_machine_pairs(const ListHead* list)
{
    std::vector<std::pair<std::string, std::string>> out;
    AOI_FOR_EACH(AoiPair, p, list)
        out.emplace_back(p->key, p->value);
    return out;
}

struct AoiIniCase {
    const char* label;
    const char* ini;
    int frame_width;
};

TEST_F(AoiMachine, SingleKeysAndTheirDefaults)
{
    const AoiIniCase cases[] = {
        {"no file", nullptr, 1024},
        {"comment after the value", "[Frame Parameters]\nFRAME_WIDTH = 2048 ; camera\n", 2048},
        {"key without case", "[Frame Parameters]\n  frame_width=2048\r\n", 2048},
        {"section with case", "[frame parameters]\nFRAME_WIDTH = 2048\n", 1024},
        {"value must begin with a digit or letter", "[Frame Parameters]\nFRAME_WIDTH = -5\n", 1024},
        {"found in a later section", "[Frame Parameters]\nX=1\n[Other]\nFRAME_WIDTH = 512\n", 512},
        {"first line wins", "[Frame Parameters]\nFRAME_WIDTH = 640\nFRAME_WIDTH = 800\n", 640},
        {"before the section: not seen", "FRAME_WIDTH = 640\n[Frame Parameters]\n", 1024},
    };
    for (const AoiIniCase& c : cases) {
        if (c.ini)
            write_camtek_ini(c.ini);
        else
            std::remove(home.file("camtek.ini").c_str());
        EXPECT_EQ(aoi_ini_frame_width(), c.frame_width) << c.label;
    }
    write_camtek_ini("[Station Parameters]\nVERSION = 3.1\n[Network Parameters]\n"
                     "AOI_Server_IP = 10.0.0.1, 10.0.0.2 ; two servers\nAOI_Server_SocketNum = 5001\n");
    EXPECT_EQ(aoi_ini_frame_height(), 1280);
    EXPECT_EQ(aoi_ini_overlap_x_min(), 80);
    EXPECT_EQ(aoi_ini_table_width(), 24000);
    EXPECT_EQ(aoi_ini_table_height(), 18000);
    char text[kAoiText] = "";
    EXPECT_EQ(aoi_ini_file_convention(text), 0);
    aoi_ini_station(text);
    EXPECT_STREQ(text, "2v50");
    EXPECT_EQ(aoi_ini_version(text), 1);
    EXPECT_STREQ(text, "3.1");
    EXPECT_EQ(aoi_ini_server_port(text), 1);
    EXPECT_STREQ(text, "5001");
    ListHead ips{};
    EXPECT_EQ(aoi_ini_server_ips(&ips), 1);
    EXPECT_EQ(aoi_test::texts(&ips), (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
    aoi_texts_clear(&ips);
}

TEST_F(AoiMachine, TablesAndRuntimeParameters)
{
    write_camtek_ini("[Resolutions-Magnifications]\nMAG_3 = 600\nMAG_12 = 1200 ; fine\n; a comment\n"
                     "[Resolution LUT Panel]\nMAG_3 = P3\n[Material-Calibrations]\nFR4 B = 17\n"
                     "[Runtime Parameters]\nSpeed=[N]fast,slow\n[Later]\nDepth=[D]1,2,3\nno value line\n");
    ListHead list{};
    aoi_magnification_table(&list);
    EXPECT_EQ(aoi_machine_pairs(&list), (std::vector<std::pair<std::string, std::string>>{{"3", "600"},
                                                                                            {"12", "1200"}}));
    aoi_pairs_clear(&list);
    aoi_resolution_table(&list, 1);
    EXPECT_EQ(aoi_machine_pairs(&list), (std::vector<std::pair<std::string, std::string>>{{"3", "P3"}}));
    aoi_pairs_clear(&list);
    aoi_resolution_table(&list, 0);  // no artwork table
    EXPECT_EQ(list.count, 0);
    aoi_calibration_table(&list);
    EXPECT_EQ(aoi_machine_pairs(&list), (std::vector<std::pair<std::string, std::string>>{{"FR4 B", "17"}}));
    aoi_pairs_clear(&list);

    ListHead params{};
    EXPECT_EQ(aoi_ini_params(&params, 1), 1);
    ASSERT_EQ(params.count, 2);  // the later section's line counts too
    auto* depth = static_cast<AoiParam*>(static_cast<PtrNode*>(params.last)->record);
    EXPECT_STREQ(depth->name, "Depth");
    EXPECT_STREQ(depth->kind, "D");
    EXPECT_EQ(aoi_test::texts(depth->options), (std::vector<std::string>{"1", "2", "3"}));
    aoi_params_clear(&params);
    aoi_ini_params(&params, 0);
    depth = static_cast<AoiParam*>(static_cast<PtrNode*>(params.last)->record);
    EXPECT_STREQ(depth->value, "1");
    EXPECT_EQ(depth->options->count, 0);
    aoi_params_clear(&params);
}

TEST_F(AoiMachine, SplittingLists)
{
    ListHead list{};
    aoi_ini_split_list(&list, " a1 ,, -b2- ,!!,c3.");
    EXPECT_EQ(aoi_test::texts(&list), (std::vector<std::string>{"a1", "b2", "c3."}));
    aoi_texts_clear(&list);
}

// ---- settings ---------------------------------------------------------------

TEST_F(AoiMachine, SettingsRepairsAndDefaults)
{
    write_settings("[Camtek]\ncamtek_def_machinetype=board\ncamtek_def_rotation=45\n"
                   "camtek_def_resolution_panel=13\ncamtek_def_layup=Core\ncamtek_def_alignmethod=11\n"
                   "camtek_sharename=share\ncamtek_firstbyte=0x\ncamtek_aoi_set_1=A\ncamtek_aoi_set_3=C\n");
    EXPECT_EQ(aoi_def_machine_type(), 1);
    EXPECT_EQ(aoi_def_rotation(), 0);
    EXPECT_EQ(aoi_def_resolution(1), 10);
    EXPECT_EQ(aoi_def_resolution(0), 7);  // missing: not written
    EXPECT_EQ(aoi_def_layup(), 1);
    EXPECT_EQ(aoi_def_align_method(), 0);
    const std::string s = settings();
    for (const char* line : {"camtek_def_machinetype=panel", "camtek_def_rotation=0", "camtek_def_resolution_panel=10",
                             "camtek_def_layup=Core", "camtek_def_alignmethod=0"})
        EXPECT_NE(s.find(line), std::string::npos) << line;
    EXPECT_EQ(s.find("camtek_def_resolution_art"), std::string::npos);
    char text[kPathSize] = "";
    EXPECT_EQ(aoi_set_sharename(text), 1);
    EXPECT_STREQ(text, "share\\");
    EXPECT_EQ(aoi_set_firstbyte(), '0');
    ListHead sets{};
    aoi_aoi_sets(&sets);
    EXPECT_EQ(aoi_test::texts(&sets), (std::vector<std::string>{"A"}));
    aoi_texts_clear(&sets);
    aoi_set_jobsetup_dir(text);
    EXPECT_STREQ(text, "c:\\camtek\\jobsetup");
    aoi_def_calibration(text);
    EXPECT_STREQ(text, "C0");
    EXPECT_DOUBLE_EQ(aoi_def_xstretch(), 1.0);

    write_settings("[Camtek]\ncamtek_def_machinetype=Panel\ncamtek_def_rotation=abc\ncamtek_firstbyte=7\n"
                   "camtek_def_rotation_x=1\n");
    EXPECT_EQ(aoi_def_machine_type(), 1);
    EXPECT_EQ(aoi_def_rotation(), 0);
    EXPECT_EQ(aoi_set_firstbyte(), '1');
    EXPECT_EQ(aoi_set_sharename(text), 0);
    const std::string kept = settings();
    EXPECT_NE(kept.find("camtek_def_machinetype=Panel"), std::string::npos);
    EXPECT_NE(kept.find("camtek_def_rotation=abc"), std::string::npos);
}

TEST_F(AoiMachine, SettingsWritersStoreTheirFormsOrRemove)
{
    aoi_def_rotation_write(1, 1);
    aoi_def_machine_type_write(0, 1);
    aoi_def_etch_write(0.5, 1);
    aoi_def_resolution_write(5, 0, 1);
    aoi_def_layer_view_write("bottom", 1);
    EXPECT_EQ(aoi_def_rotation(), 1);
    EXPECT_EQ(aoi_def_machine_type(), 0);
    EXPECT_DOUBLE_EQ(aoi_def_etch(), 0.5);
    EXPECT_EQ(aoi_def_resolution(0), 5);
    const std::string s = settings();
    EXPECT_NE(s.find("camtek_def_rotation=-90"), std::string::npos);
    EXPECT_NE(s.find("camtek_def_etch=0.500000"), std::string::npos);
    aoi_def_rotation_write(1, 0);
    EXPECT_EQ(settings().find("camtek_def_rotation"), std::string::npos);
    aoi_def_polarity_write(7, 1);  // no word for the code: an empty value
    EXPECT_NE(settings().find("camtek_def_polarity="), std::string::npos);
    EXPECT_EQ(aoi_def_polarity(), 0);
}

// ---- tiling -----------------------------------------------------------------

AoiLayer* aoi_machine_layer(int rotation, int mirror)
{
    AoiLayer* l = aoi_layer_new();
    l->rotation = rotation;
    l->mirror = mirror;
    l->resolution = 3;  // not in the table: 400 dpi
    return l;
}

AoiScanArea* aoi_machine_area(const AoiLayer* layer, Box rect)
{
    AoiScanArea* a = aoi_area_new();
    a->number = 1;
    a->rect = rect;
    aoi_scan_area_set_origin(layer, a, rect.minx, rect.maxy, rect.maxx, rect.miny);
    return a;
}

TEST_F(AoiMachine, TilingAt400Dpi)
{
    AoiLayer* layer = aoi_machine_layer(0, 0);
    AoiScanArea* area = aoi_machine_area(layer, box(0, 1000 * kMil, 3000 * kMil, 0));
    ASSERT_EQ(aoi_scan_area_tile(layer, area), 1);
    EXPECT_EQ(area->frames_x, 2);
    EXPECT_EQ(area->frames_y, 1);
    EXPECT_EQ(area->overlap_x, 2120);
    EXPECT_EQ(area->overlap_y, 80);
    ASSERT_EQ(area->frames->count, 2);
    auto* first = static_cast<AoiFrame*>(static_cast<PtrNode*>(area->frames->first)->record);
    auto* second = static_cast<AoiFrame*>(static_cast<PtrNode*>(area->frames->last)->record);
    // from the corner (R, B) towards smaller x: 2560 mils wide, 440 mils apart
    EXPECT_TRUE(aoi_machine_same(first->rect, box(440 * kMil, 3200 * kMil, 3000 * kMil, 0)));
    EXPECT_EQ(second->rect.maxx, 2560 * kMil);
    EXPECT_EQ(second->rect.minx, 0);
    EXPECT_EQ(second->seq, 2);
    EXPECT_EQ(first->area, 1);
    EXPECT_EQ(area->rect.maxy, 3200 * kMil);  // grown to the frame height
    aoi_area_free(area);

    // one frame along X
    area = aoi_machine_area(layer, box(0, 1000 * kMil, 1000 * kMil, 0));
    ASSERT_EQ(aoi_scan_area_tile(layer, area), 1);
    EXPECT_EQ(area->frames_x, 1);
    EXPECT_EQ(area->overlap_x, 80);
    aoi_area_free(area);

    // at -90 the area's height runs along machine X
    layer->rotation = 1;
    area = aoi_machine_area(layer, box(0, 1000 * kMil, 6000 * kMil, 0));
    ASSERT_EQ(aoi_scan_area_tile(layer, area), 1);
    EXPECT_EQ(area->frames_x, 1);
    EXPECT_EQ(area->frames_y, 2);
    aoi_area_free(area);
    aoi_layer_free(layer);
}

TEST_F(AoiMachine, OverlapsAreCutToFourAndAtLeastEighty)
{
    write_camtek_ini("[Frame Parameters]\nOVERLAP_X_MINIMUM = 79\nOVERLAP_Y_MINIMUM = 86\n");
    AoiLayer* layer = aoi_machine_layer(0, 0);
    AoiScanArea* area = aoi_machine_area(layer, box(0, 100 * kMil, 100 * kMil, 0));
    ASSERT_EQ(aoi_scan_area_tile(layer, area), 1);
    EXPECT_EQ(area->overlap_x, 80);
    EXPECT_EQ(area->overlap_y, 84);
    aoi_area_free(area);

    write_camtek_ini("[Frame Parameters]\nOVERLAP_X_MINIMUM = 3000\n");  // 1200 px of a 1024 px frame
    area = aoi_machine_area(layer, box(0, 100 * kMil, 5000 * kMil, 0));
    plat::expect_box("not smaller than the frame", plat::IDOK);
    EXPECT_EQ(aoi_scan_area_tile(layer, area), 0);
    EXPECT_EQ(area->frames->count, 0);
    aoi_area_free(area);
    aoi_layer_free(layer);
}

TEST_F(AoiMachine, FramesCoverTheGrownAreaInAllNineOrientations)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    const Box start = box(1000 * kMil, 9000 * kMil, 7500 * kMil, 2000 * kMil);
    std::string input;
    for (int mirror = 0; mirror < 3; ++mirror)
        for (int rotation = 0; rotation < 3; ++rotation) {
            AoiLayer* layer = aoi_machine_layer(rotation, mirror);
            AoiScanArea* area = aoi_machine_area(layer, start);
            ASSERT_EQ(aoi_scan_area_tile(layer, area), 1);
            EXPECT_GT(area->frames_x, 1);
            EXPECT_GT(area->frames_y, 1);
            EXPECT_TRUE(aoi_rect_inside(&start, &area->rect)) << mirror << " " << rotation;
            // the first frame sits at the origin corner
            auto* first = static_cast<AoiFrame*>(static_cast<PtrNode*>(area->frames->first)->record);
            EXPECT_TRUE(aoi_rect_has_point(area->origin[0], area->origin[1], &first->rect));
            input += "A\n" + aoi_test::rect_lines({area->rect}) + "F\n" + aoi_test::rect_lines(aoi_test::rects(area->frames));
            aoi_area_free(area);
            aoi_layer_free(layer);
        }
    const std::vector<double> r = aoi_test::oracle(R"PY(
import sys
from shapely.geometry import box
from shapely.ops import unary_union
cases, mode = [], None
for line in open(sys.argv[1]):
    line = line.strip()
    if line == 'A':
        cases.append([None, []])
        mode = 'A'
        continue
    if line == 'F':
        mode = 'F'
        continue
    x0, y1, x1, y0 = map(float, line.split())
    b = box(x0, y0, x1, y1)
    if mode == 'A':
        cases[-1][0] = b
    else:
        cases[-1][1].append(b)
for area, frames in cases:
    print(area.symmetric_difference(unary_union(frames)).area / area.area)
)PY",
                                                   input);
    ASSERT_EQ(r.size(), 9u);
    for (std::size_t i = 0; i < r.size(); ++i)
        EXPECT_EQ(r[i], 0.0) << "orientation " << i;
}

TEST_F(AoiMachine, BoxesCornersAndOffsets)
{
    Box b;
    aoi_box_normalize(&b, 5, 7, 5, 3);
    EXPECT_TRUE(aoi_machine_same(b, box(0, 7, 0, 3)));
    aoi_box_normalize(&b, 9, 1, 2, 8);
    EXPECT_TRUE(aoi_machine_same(b, box(2, 8, 9, 1)));
    std::int32_t a[2], c[2];
    aoi_box_corners(1, 9, 5, 2, a, c);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a[1], 2);
    EXPECT_EQ(c[0], 5);
    EXPECT_EQ(c[1], 9);
    ListHead zones{};
    const Box z = box(0, 10, 10, 0);
    aoi_zones_add_rect(&zones, &z);
    EXPECT_EQ(aoi_rect_clear_of(10, 10, 20, 0, &zones), 1);  // shares an edge only
    EXPECT_EQ(aoi_rect_clear_of(9, 10, 20, 0, &zones), 0);
    EXPECT_EQ(aoi_rect_clear_of(9, 10, 20, 0, nullptr), 1);
    aoi_zones_clear(&zones);
    AoiLayer* layer = aoi_machine_layer(2, 1);
    std::int32_t off[2];
    aoi_machine_offset(layer, 0, 0, -3, 8, off);
    EXPECT_EQ(off[0], 8);
    EXPECT_EQ(off[1], 3);
    layer->rotation = 7;
    aoi_machine_offset(layer, 0, 0, -3, 8, off);
    EXPECT_EQ(off[0], 0);
    aoi_layer_free(layer);
}

// ---- layer parameters ------------------------------------------------------------

TEST_F(AoiMachine, LayerPairs)
{
    struct PairCase {
        int count, layup;
        std::vector<int> pairs;
    };
    const PairCase cases[] = {
        {1, 0, {1}},
        {6, 0, {6, 3, 2, 5, 4, 1}},
        {6, 1, {6, 0, 4, 3, 0, 1}},
        {4, 1, {4, 0, 0, 1}},
        {4, 0, {4, 3, 2, 1}},
        {4, 5, {4, 0, 0, 1}},
    };
    for (const PairCase& c : cases) {
        std::vector<int> got;
        for (int n = 1; n <= c.count; ++n) {
            AoiLayer l{};
            l.number = n;
            l.layer_count = c.count;
            l.layup = c.layup;
            aoi_layer_default_pair(&l);
            got.push_back(l.layer_pair);
        }
        EXPECT_EQ(got, c.pairs) << c.count << " layers, lay-up " << c.layup;
    }
}

TEST_F(AoiMachine, TextFormsAndMagnification)
{
    write_camtek_ini("[Resolutions-Magnifications]\nMAG_3 = 300\nMAG_4 = 0\n[Resolution LUT Panel]\nMAG_3 = x3\n"
                     "[Material-Calibrations]\nC2 = 44\n");
    AoiLayer* l = aoi_machine_layer(2, 1);
    l->machine_type = 1;
    l->reg_pin->x = 150 * kMil;
    l->reg_pin->y = 200 * kMil + kMil / 4;
    std::strcpy(l->calibration, "C2");
    char out[kAoiText];
    EXPECT_STREQ(aoi_layer_rotation_text(l), "90 Rot");
    EXPECT_STREQ(aoi_layer_mirror_text(l), "X Mirror");
    EXPECT_STREQ(aoi_layer_rotation_text(nullptr), "0 Rot");
    aoi_layer_machine_type_text(l, out);
    EXPECT_STREQ(out, "PANEL");
    aoi_layer_layup_text(nullptr, out);
    EXPECT_STREQ(out, "");
    aoi_layer_pin_text(l, out);
    EXPECT_STREQ(out, "150.0:200.25");
    aoi_layer_calibration_value(l, out);
    EXPECT_STREQ(out, "44");
    aoi_layer_mag_text(l, out);
    EXPECT_STREQ(out, "MAG_3,x3,300(dpi),3.33(mpd)");
    l->resolution = 9;  // missing from the table
    aoi_layer_mag_text(l, out);
    EXPECT_STREQ(out, "MAG_9,,400(dpi),2.50(mpd)");
    l->resolution = 4;  // 0 dpi counts as missing
    EXPECT_EQ(aoi_layer_dpi(l, out), 400);

    aoi_layer_parse_rotation(l, "90 Rot ");  // trailing blank: unchanged
    EXPECT_EQ(l->rotation, 2);
    aoi_layer_parse_mirror(l, "Y Mirror");
    EXPECT_EQ(l->mirror, 2);
    aoi_layer_free(l);
}

TEST_F(AoiMachine, DefaultsSkipConfirmedLayersButMachineTypeDoesNot)
{
    write_settings("[Camtek]\ncamtek_def_resolution_panel=5\ncamtek_def_resolution_art=2\ncamtek_def_calib=C9\n"
                   "camtek_def_rotation=90\ncamtek_def_alignmethod=4\n");
    AoiJob* job = aoi_job_alloc();
    for (int n = 1; n <= 2; ++n) {
        AoiLayer* l = aoi_machine_layer(0, 0);
        l->machine_type = 1;
        l->number = n;
        l->setup_confirmed = n == 2;
        AoiScanArea* a = aoi_machine_area(l, box(0, 1000 * kMil, 3000 * kMil, 0));
        plist_push(l->scan_areas, a);
        plist_push(job->layers, l);
    }
    AoiLayer* open = aoi_job_layer_at(job, 1);
    AoiLayer* confirmed = aoi_job_layer_at(job, 2);
    EXPECT_EQ(aoi_job_apply_defaults(job), 1);
    EXPECT_EQ(open->resolution, 5);
    EXPECT_STREQ(open->calibration, "C9");
    EXPECT_EQ(open->rotation, 2);
    EXPECT_EQ(open->reg_pin->format, 4);
    auto* area = static_cast<AoiScanArea*>(static_cast<PtrNode*>(open->scan_areas->first)->record);
    EXPECT_GT(area->frames->count, 0);
    EXPECT_EQ(area->align_frame[0], 1);
    EXPECT_EQ(confirmed->resolution, 3);
    EXPECT_STREQ(confirmed->calibration, "");

    EXPECT_EQ(aoi_job_set_machine_type(job, 0), 1);
    EXPECT_EQ(confirmed->resolution, 2);
    EXPECT_EQ(confirmed->machine_type, 0);
    aoi_job_set_layup(job, 1);
    EXPECT_EQ(open->layup, 1);
    aoi_job_free(job);
}

TEST_F(AoiMachine, RotationChangeTilesWithNewOrigins)
{
    AoiLayer* l = aoi_machine_layer(0, 0);
    AoiScanArea* a = aoi_machine_area(l, box(0, 1000 * kMil, 3000 * kMil, 0));
    plist_push(l->scan_areas, a);
    EXPECT_EQ(aoi_layer_set_rotation_text(l, "-90 Rot"), 1);
    EXPECT_EQ(l->rotation, 1);
    // -90, normal: the corner (R, T), machine form exchanged
    EXPECT_EQ(a->origin[0], 3000 * kMil);
    EXPECT_EQ(a->origin[1], 1000 * kMil);
    EXPECT_EQ(a->tile_corner[0], 1000 * kMil);
    EXPECT_EQ(a->frames_x, 1);
    EXPECT_EQ(aoi_layer_set_mirror_text(l, "nonsense"), 1);  // re-tiled all the same
    EXPECT_EQ(l->mirror, 0);
    aoi_layer_free(l);
}

}  // namespace
