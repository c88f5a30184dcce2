// A layer's data directory: data file names, the run-length bytes of bitmap
// lines, directory names and clearing, and the parameter file read back by
// Python's configparser.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "inspect/aoi_bmr.h"
#include "inspect/aoi_datafiles.h"
#include "inspect/aoi_frames.h"
#include "inspect/aoi_inf.h"
#include "inspect/aoi_output.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_rect.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "poly/poly.h"

#include "display_draw_util.h"
#include "inspect_test_util.h"

namespace {

using aoi_test::kMil;

TEST(AoiOutputFiles, DataFileNames)
{
    // Numbers from 1 to 99 are added with two digits, so 7 becomes 07. Outside that range, as with
    // 0 and 100, the name stays without a number.
    const struct {
        const char* base;
        int number, kind;
        const char* name;
    } cases[] = {
        {"DRILL", 7, kAoiKindData, "DRILL07.DAT"},
        {"MASK", 12, kAoiKindData, "MASK12.DAT"},
        {"DRILL", 100, kAoiKindData, "DRILL.DAT"},
        {"MASK", 0, kAoiKindData, "MASK.DAT"},
        {"", 3, kAoiKindBitmap, "03.BMR"},
        {"SKIP", 99, kAoiKindData, "SKIP99.DAT"},
    };
    for (const auto& c : cases) {
        char name[kAoiText];
        // Both helpers extend the name in place, so it needs a buffer with room. The number has to
        // be added before the kind, which brings the extension.
        std::strcpy(name, c.base);
        aoi_name_add_number(name, c.number);
        aoi_name_add_kind(name, c.kind);
        EXPECT_STREQ(name, c.name) << c.base << " " << c.number;
    }
}

// the bytes one line writes, with the counters it moved
std::vector<int> aoi_line_bytes(std::vector<std::int32_t> runs, int first_set, int polarity, int* copper = nullptr,
                                int* bytes = nullptr)
{
    // The writer takes the polarity from the shared output state and adds to its counters there,
    // so they start from zero for each line.
    AoiOutputState* s = aoi_output_state();
    s->polarity = polarity;
    s->copper_pixels = s->bytes_written = 0;
    // The vector gets its full size first. Growing it later would move the nodes and break the
    // links between them.
    std::vector<RunNode> nodes(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i)
        nodes[i] = RunNode{runs[i], i + 1 < runs.size() ? &nodes[i + 1] : nullptr};
    std::FILE* f = std::tmpfile();
    EXPECT_EQ(aoi_bmr_write_line(nodes.empty() ? nullptr : nodes.data(), f, first_set), 1);
    // A stream must be repositioned between writing and reading; this also goes back to the first
    // byte.
    std::rewind(f);
    std::vector<int> out;
    // An int is needed here: the data holds 0xFF bytes, which a char could confuse with EOF.
    for (int c; (c = std::fgetc(f)) != EOF;)
        out.push_back(c);
    std::fclose(f);
    if (copper)
        *copper = s->copper_pixels;
    if (bytes)
        *bytes = s->bytes_written;
    return out;
}

TEST(AoiOutputFiles, BitmapLineBytes)
{
    // 300 copper pixels as the last run: 299 written
    EXPECT_EQ(aoi_line_bytes({300}, 1, 0), (std::vector<int>{0xFF, 0xFF, 0xAD}));
    // Each byte holds a run of up to 127 pixels, and its top bit marks copper: 299 = 127 + 127 +
    // 45 gives FF FF and 80 + 2D = AD. Polarity 1 swaps set and clear, so a clear run comes out as
    // copper.
    EXPECT_EQ(aoi_line_bytes({300}, 0, 1), (std::vector<int>{0xFF, 0xFF, 0xAD}));
    // Set pixels under polarity 1 are not copper, so the same three counts appear without the top
    // bit.
    EXPECT_EQ(aoi_line_bytes({300}, 1, 1), (std::vector<int>{0x7F, 0x7F, 0x2D}));
    // 254 clear then 131 set: 127, 127, then 127 and 3 of copper
    int copper = 0, bytes = 0;
    // The clear run of 254 is written in full as 127 + 127. The last run loses one pixel, 131 - 1
    // = 130 = 127 + 3, and just those 130 count as copper.
    EXPECT_EQ(aoi_line_bytes({254, 131}, 0, 0, &copper, &bytes), (std::vector<int>{0x7F, 0x7F, 0xFF, 0x83}));
    EXPECT_EQ(copper, 130);
    EXPECT_EQ(bytes, 4);
    // a last run of one pixel writes nothing
    EXPECT_EQ(aoi_line_bytes({5, 1}, 1, 0), (std::vector<int>{0x85}));
}

TEST(AoiOutputFiles, DirectoryNamesAndClearing)
{
    // A name has to stay one plain step below its parent directory. Separators, drive colons, dot
    // names and control characters are refused; a dot inside the name, as in panel.v2, is allowed.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "c:", "x\x01y", "..\\up"})
        EXPECT_EQ(aoi_dir_name_ok(bad), 0) << bad;
    for (const char* good : {"2v50", "JOB1", "panel.v2"})
        EXPECT_EQ(aoi_dir_name_ok(good), 1) << good;

    frame_test::TempDir tmp;
    const std::string dir = tmp.path() + "set";
    ASSERT_EQ(aoi_dir_ensure(dir.c_str()), 1);
    // An existing directory counts as success, so the call may be repeated.
    EXPECT_EQ(aoi_dir_ensure(dir.c_str()), 1);
    frame_test::write_file(dir + "/a.DAT", "x");
    frame_test::write_file(dir + "/b.BMR", "y");
    // With 0 the files go and the directory stays; with 1, further down, the directory goes too.
    aoi_dir_clear(dir.c_str(), 0);
    EXPECT_TRUE(path_exists(dir.c_str()));
    EXPECT_FALSE(path_exists((dir + "/a.DAT").c_str()));
    frame_test::write_file(dir + "/c.DAT", "z");
    aoi_dir_clear(dir.c_str(), 1);
    EXPECT_FALSE(path_exists(dir.c_str()));
}

// Provides a layer with two scan areas and a temporary directory as set_dir, so that the writers'
// files can be read back from there.
class AoiInf : public aoi_test::Root {
protected:
    void SetUp() override
    {
        aoi_test::Root::SetUp();
        // The job whose description is set next is reached through the inspection mode, so the
        // mode has to be on first.
        ASSERT_EQ(aoi_mode_begin(), 1);
        std::strcpy(aoi_job()->description, "Two sided");
        std::snprintf(aoi_output_state()->set_dir, kPathSize, "%s", out.path().c_str());
        l = aoi_layer_new();
        l->number = 3;
        l->layer_count = 4;
        l->layer_pair = 4;
        l->resolution = 3;
        std::strcpy(l->calibration, "C4");
        std::strcpy(l->layer_view, "top");
        l->thickness = 12;
        // 0.25 lies exactly between two values of one decimal. The files show 0.2, the tie going
        // to the even digit.
        l->etch = 0.25f;
        l->xstretch = 1.0f;
        l->ystretch = 1.0f;
        l->tolerance = 7;
        // The fractions show how pin positions become whole mils: they are cut off towards zero,
        // giving 1234 and -10, and not rounded.
        l->reg_pin->x = static_cast<std::int32_t>(1234.9 * kMil);
        l->reg_pin->y = static_cast<std::int32_t>(-10.7 * kMil);
        l->reg_pin->format = 2;
        for (int n = 1; n <= 2; ++n) {
            AoiScanArea* a = aoi_area_new();
            a->number = n;
            a->origin[0] = 100 * kMil * n;
            a->origin[1] = 50 * kMil;
            a->overlap_x = 80;
            a->overlap_y = 84;
            a->frames_x = 3;
            a->frames_y = 2;
            // Column and row (2, 1) and the sequence numbers 2 and 5 are set separately because
            // the two file formats use different ones for their Sample lines.
            a->sample1_col = 2;
            a->sample1_row = 1;
            a->sample1_seq = 2;
            a->sample2_seq = 5;
            for (int c = 1; c <= 3; ++c) {
                AoiFrame* f = aoi_frame_new();
                f->col = c;
                f->row = 2;
                plist_push(a->frames, f);
            }
            // Area 2 alone is given an alignment frame here, so the writer has to look beyond the
            // first area for the Align_Frame line.
            if (n == 2) {
                a->align_frame[0] = 3;
                a->align_frame[1] = 2;
            }
            plist_push(l->scan_areas, a);
        }
    }
    void TearDown() override
    {
        aoi_layer_free(l);
        aoi_test::Root::TearDown();
    }
    frame_test::TempDir out;
    AoiLayer* l = nullptr;
};

TEST_F(AoiInf, SectionsReadByConfigparser)
{
    // The layer's resolution 3 selects MAG_3. 300 dots per inch make 1000 / 300 = 3.333333 mils a
    // pixel, the PixSize expected below.
    write_camtek_ini("[Station Parameters]\nSTATION = 3v10\n[Resolutions-Magnifications]\nMAG_3 = 300\n");
    ASSERT_EQ(aoi_write_inf(l, "JOB1"), 1);
    const std::string text = frame_test::read_file(out.file("INF.DAT"));
    EXPECT_NE(text.find("Align_Frame = 3,2,2\r\n\r\n[Shape-info]\r\n"), std::string::npos);
    // The last 26 characters are the section heading of 24 and its line end. No learn parameters
    // were given, so the file has to stop there.
    EXPECT_EQ(text.substr(text.size() - 26), "[Learn Type Definitions]\r\n");
    // The script's argument is a file that holds the path of INF.DAT. The strict parser raises an
    // error on a repeated section or key, and case is kept in the key names. It prints the number
    // of true checks and the number of checks.
    const std::vector<double> r = aoi_test::oracle(R"PY(
import configparser, sys
c = configparser.ConfigParser(interpolation=None, strict=True)
c.optionxform = str
c.read_string(open(open(sys.argv[1]).read().strip(), newline='').read())
ok = [c['Station-info']['STATION'] == '3v10',
      c['Layer-info']['Job'] == 'JOB1',
      c['Layer-info']['Job_description'] == 'Two sided',
      c['Layer-info']['PixSize'] == '3.333333',
      c['Layer-info']['Reg_pins'] == '1234,-10',
      c['Layer-info']['Align_Method'] == '2',
      c['Layer-info']['Etch'] == '0.2',
      c['Shape-info']['NumShapes'] == '2',
      c['Shape-info']['Tolerance'] == '7',
      c['Shape-01']['Origin'] == '100,50',
      c['Shape-02']['Origin'] == '200,50',
      c['Shape-02']['Xframs'] == '3',
      c['Shape-02']['Yframs'] == '2',
      c['Shape-01']['Sample1'] == '2,1',
      c['Shape-01']['Yovlap'] == '84',
      len(c['Learn Type Definitions']) == 0]
print(sum(ok), len(ok))
)PY",
                                                   out.file("INF.DAT"));
    ASSERT_EQ(r.size(), 2u);
    // Compares the checks that held with all that were made, so the script can grow without a
    // change here.
    EXPECT_EQ(r[0], r[1]);
}

TEST_F(AoiInf, MissingMagnificationOldConventionAndUnknownConvention)
{
    // Neither a station name nor a magnification is given. The station falls back to 2v50 and the
    // pixel to 2.5 mils, which is 400 dots per inch; VERSION is copied from the file.
    write_camtek_ini("[Station Parameters]\nVERSION = 9.1\n");
    AoiParam* p = aoi_param_new();
    std::strcpy(p->name, "a");
    std::strcpy(p->value, "6");
    plist_push(l->learn_params, p);
    ASSERT_EQ(aoi_write_inf(l, "JOB1"), 1);
    const std::string text = frame_test::read_file(out.file("INF.DAT"));
    EXPECT_NE(text.find("STATION = 2v50\r\nVERSION = 9.1\r\n"), std::string::npos);
    EXPECT_NE(text.find("PixSize = 2.500000\r\n"), std::string::npos);
    // The empty section's 26 characters plus the 7 of "a = 6" with its line end.
    EXPECT_EQ(text.substr(text.size() - 33), "[Learn Type Definitions]\r\na = 6\r\n");

    write_camtek_ini("[Station Parameters]\nFILE_CONVENTION = 1\n");
    ASSERT_EQ(aoi_write_inf(l, "JOB1"), 1);
    // This format is one plain list without sections. Sample1 and Sample2 are the sequence numbers
    // 2 and 5 here, not pairs of column and row.
    EXPECT_EQ(frame_test::read_file(out.file("INF.3")),
              "Job = JOB1\r\nLayer = 3\r\nMag = 3\r\nLayer_pair = 4\r\nCalib = C4\r\nLayer_view = top\r\nThick = 12\r\n"
              "Etch = 0.2\r\nBMR = NO\r\nXovlap = 80\r\nYovlap = 84\r\nXstretch = 1.0\r\nYstretch = 1.0\r\n"
              "x1 = \r\ny1 = \r\nAlign_Method = 0\r\nXframs = 3\r\nYframs = 2\r\nSample1 = 2\r\nSample2 = 5\r\n");

    write_camtek_ini("[Station Parameters]\nFILE_CONVENTION = 5\n");
    // A convention that is not known makes the call fail, and no content is left under the bare
    // name INF.
    EXPECT_EQ(aoi_write_inf(l, "JOB1"), 0);
    EXPECT_EQ(frame_test::read_file(out.file("INF")), "");
}

TEST_F(AoiInf, SkipMaskStepAndSizeFiles)
{
    // The writers find the layer, and with it the rotation, through the output state and not
    // through an argument.
    aoi_output_state()->layer = l;
    AoiScanArea* area = aoi_area_new();
    area->number = 3;
    // The columns are col, row and the skip mark, so two of the three frames are to be skipped.
    const int frames[][3] = {{300, 2, 1}, {1, 1, 0}, {2, 1, 1}};
    for (const auto& c : frames) {
        AoiFrame* f = aoi_frame_new();
        f->col = c[0];
        f->row = c[1];
        f->skip = c[2];
        plist_push(area->frames, f);
    }
    ASSERT_EQ(aoi_write_skip(area), 1);
    // Two-byte numbers, low byte first: the count 2, then column and row of each marked frame.
    // Column 300 is 0x012C and appears as 2C 01, which shows that one byte would not do. The
    // explicit 10 keeps the zero bytes.
    EXPECT_EQ(frame_test::read_file(out.file("SKIP03.DAT")),
              std::string("\x02\x00\x2C\x01\x02\x00\x02\x00\x01\x00", 10));
    // the marks were consumed: nothing left to skip, no file
    std::remove(out.file("SKIP03.DAT").c_str());
    // Nothing to write counts as success and creates no file. The mask and step writers below
    // behave the same way.
    EXPECT_EQ(aoi_write_skip(area), 1);
    EXPECT_FALSE(path_exists(out.file("SKIP03.DAT").c_str()));

    // zones from the area's origin along the machine axes; turned layers swap them
    EXPECT_EQ(aoi_write_mask(area), 1);
    EXPECT_FALSE(path_exists(out.file("MASK03.DAT").c_str()));
    area->origin[0] = 100 * kMil;
    area->origin[1] = 50 * kMil;
    // Left, top, right, bottom. Less the area's origin of (100, 50), the zone runs from (10, 10)
    // to (30, 40), and it is written as those two corners behind a line with the zone count.
    const Box zone{110 * kMil, 90 * kMil, 130 * kMil, 60 * kMil};
    aoi_zones_add_rect(area->zones, &zone);
    ASSERT_EQ(aoi_write_mask(area), 1);
    EXPECT_EQ(frame_test::read_file(out.file("MASK03.DAT")), "1\r\n   10.00    10.00    30.00    40.00\r\n");
    // A layer turned once has x and y exchanged, so the far corner (30, 40) becomes (40, 30).
    l->rotation = 1;
    ASSERT_EQ(aoi_write_mask(area), 1);
    EXPECT_EQ(frame_test::read_file(out.file("MASK03.DAT")), "1\r\n   10.00    10.00    40.00    30.00\r\n");

    // the offsets of the highest number in use
    EXPECT_EQ(aoi_write_step(area), 1);
    EXPECT_FALSE(path_exists(out.file("STEP03.DAT").c_str()));
    // Number 1 gets an offset of its own that must not appear in the file, because just the
    // offsets of number 2, the highest, are written.
    app_sr_add_offset(nullptr, 1, 5 * kMil, 5 * kMil);
    app_sr_add_offset(nullptr, 2, 1000 * kMil, 0);
    app_sr_add_offset(nullptr, 2, -2 * kMil, 2500 * kMil);
    EXPECT_EQ(aoi_write_step(area), 1);
    // The offsets are not part of the area or the layer, so they have to be freed separately or
    // later tests would find them.
    app_sr_free_all();
    EXPECT_EQ(frame_test::read_file(out.file("STEP03.DAT")),
              "   1000.00       0.00   0\r\n     -2.00    2500.00   0\r\n");

    // One byte short of 1024 x 1024, so 1023 shows that the size in units of 1024 bytes is rounded
    // down. The file name carries the number, and the content is a single blank.
    aoi_output_state()->bytes_written = 1048575;
    EXPECT_EQ(aoi_write_size(), 1);
    EXPECT_EQ(frame_test::read_file(out.file("1023.SIZ")), " ");
    aoi_output_state()->bytes_written = 1000;
    EXPECT_EQ(aoi_write_size(), 1);
    EXPECT_TRUE(path_exists(out.file("0.SIZ").c_str()));

    // the old convention names one SKIP file; an unknown one writes none
    static_cast<AoiFrame*>(static_cast<PtrNode*>(area->frames->first)->record)->skip = 1;
    write_camtek_ini("[Station Parameters]\nFILE_CONVENTION = 1\n");
    EXPECT_EQ(aoi_write_skip(area), 1);
    EXPECT_TRUE(path_exists(out.file("SKIP.DAT").c_str()));
    write_camtek_ini("[Station Parameters]\nFILE_CONVENTION = 3\n");
    EXPECT_EQ(aoi_write_skip(area), 0);
    // This area was not pushed onto the layer's list, so the test frees it itself.
    aoi_area_free(area);
    // The shared state must not keep pointing at the layer, which TearDown frees next.
    aoi_output_state()->layer = nullptr;
}

TEST_F(AoiInf, FrameFilesSizeAndSampleFrames)
{
    aoi_output_state()->layer = l;
    AoiFrame* f = aoi_frame_new();
    f->area = 1;
    f->col = 2;
    f->row = 10;
    f->seq = 12;
    char name[kAoiText];
    std::FILE* file = aoi_frame_file_open(f, name);
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // Area with two digits, then column and row with three each: 1, 2 and 10 give 01 002 010.
    EXPECT_STREQ(name, "01002010.BMR");
    EXPECT_TRUE(path_exists(out.file("01002010.BMR").c_str()));
    write_camtek_ini("[Station Parameters]\nFILE_CONVENTION = 1\n");
    file = aoi_frame_file_open(f, name);
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // This convention uses the frame's sequence number 12 as the extension and leaves out area,
    // column and row.
    EXPECT_STREQ(name, "R3.12");
    write_camtek_ini("[Station Parameters]\nFILE_CONVENTION = 4\n");
    // An unknown convention gives no file, so there is nothing to close.
    EXPECT_EQ(aoi_frame_file_open(f, name), nullptr);

    // no magnification entry: 400 dpi, 2.5 mils a pixel; frames of 1024 by 1280
    std::int32_t pixel = 0, width = 0, height = 0;
    aoi_frame_size_db(&pixel, &width, &height);
    // The size is in database units: 2.5 mils are 31750, so one mil is 12700.
    EXPECT_EQ(pixel, 31750);
    EXPECT_EQ(width, 2560 * kMil);
    EXPECT_EQ(height, 3200 * kMil);

    // fills 10, 48, 70, 52: the 48 % frame, then the 52 % one
    AoiFrame fills[4]{};
    const float percents[] = {10, 48, 70, 52};
    for (int i = 0; i < 4; ++i) {
        fills[i].fill_percent = percents[i];
        aoi_frame_samples_update(&fills[i]);
    }
    // After 10 and 48 the nearest to 50 is 48, with 10 as second. 70 is 20 away and replaces 10,
    // which is 40 away. 52 is as near as 48 and does not take the first place from it, but it does
    // replace 70.
    EXPECT_EQ(aoi_output_state()->sample_a, &fills[1]);
    EXPECT_EQ(aoi_output_state()->sample_b, &fills[3]);
    // a new nearest frame hands the former nearest on as second: 10, 30, 48
    aoi_output_state()->sample_a = aoi_output_state()->sample_b = nullptr;
    const float rising[] = {10, 30, 48};
    for (int i = 0; i < 3; ++i) {
        fills[i].fill_percent = rising[i];
        aoi_frame_samples_update(&fills[i]);
    }
    // 30 pushes 10 into second place, then 48 pushes 30 there, so the second frame is fills[1] and
    // not the first one ever seen.
    EXPECT_EQ(aoi_output_state()->sample_a, &fills[2]);
    EXPECT_EQ(aoi_output_state()->sample_b, &fills[1]);
    aoi_output_state()->sample_a = aoi_output_state()->sample_b = nullptr;
    aoi_output_state()->layer = nullptr;
    aoi_frame_free(f);
}

// The holes of the layer's NC data layer inside the area, from its origin.
class AoiDrillFile : public draw_test::DesignView {
protected:
    void TearDown() override
    {
        *aoi_output_state() = AoiOutputState{};
        // the NC table, tool and paths made on the shared design go with it
        app_job_reset(state);
        // The base class follows last, when the output state no longer points at the design and
        // the NC data is gone.
        draw_test::DesignView::TearDown();
    }
};

TEST_F(AoiDrillFile, HolesInsideTheAreaAfterTheirCount)
{
    LayerRec* drills = lyr_find(state->current_list, 7);
    ASSERT_NE(drills, nullptr);
    // Without type 21 the layer would not count as an NC data layer, and the name set next is what
    // the inspection layer refers to.
    drills->type = 21;
    str_copy_n(drills->name, "NCDrill", sizeof drills->name);
    NcToolTable* table = nc_tbl_add(state, nc_tbl_list(state), 1, 3, "Drills");
    ASSERT_NE(table, nullptr);
    NcTool* tool = nc_tool_new();
    tool->reference = tool->number = 1;
    tool->type = 3;
    // The tool size of 35 mils comes back as the last number of each hole line.
    nc_tool_set_size(tool, 35 * kMil);
    nc_tool_append(table, tool);
    lyr_put_tool_table(drills, table);
    // Path kinds 2 and 3 tell plated from unplated holes and become the letters P and N in the
    // file.
    NcPath* plated = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
    NcPath* unplated = nc_path_new(state, 3, 1, 0, 0, 0, 0, 0);
    ASSERT_EQ(nc_path_append(state, lyr_nc_paths(drills), plated), 1);
    ASSERT_EQ(nc_path_append(state, lyr_nc_paths(drills), unplated), 1);
    // Thirteen hits from x = 110 to x = 230 mils at y = 60. From the origin (100, 50) they are
    // written as 10 to 130 at 10.
    for (int i = 0; i < 13; ++i)
        nc_drill_add_hit(state, plated, (110 + 10 * i) * kMil, 60 * kMil);
    nc_drill_add_hit(state, plated, 500 * kMil, 60 * kMil);  // outside the area
    // A hole on the area's boundary counts as inside. With it there are 13 + 1 = 14, and its
    // position from the origin is (0, 40).
    nc_drill_add_hit(state, unplated, 100 * kMil, 90 * kMil);  // on its corner

    AoiLayer* l = aoi_layer_new();
    frame_test::TempDir out;
    AoiOutputState* s = aoi_output_state();
    std::snprintf(s->set_dir, kPathSize, "%s", out.path().c_str());
    s->layer = l;
    // The drill writer reaches the design and its NC layers through this pointer, so it has to be
    // set beside the layer.
    s->app = state;
    AoiScanArea* area = aoi_area_new();
    area->number = 3;
    area->rect = Box{100 * kMil, 90 * kMil, 300 * kMil, 50 * kMil};
    area->origin[0] = 100 * kMil;
    area->origin[1] = 50 * kMil;

    // no NC data layer named: no file
    std::strcpy(l->nc_layer, "Not selected");
    EXPECT_EQ(aoi_write_drill(area), 1);
    EXPECT_FALSE(path_exists(out.file("DRILL03.DAT").c_str()));

    std::strcpy(l->nc_layer, "NCDrill");
    ASSERT_EQ(aoi_write_drill(area), 1);
    const std::string text = frame_test::read_file(out.file("DRILL03.DAT"));
    // The count is filled up with blanks to ten characters, and the line end makes twelve.
    EXPECT_EQ(text.substr(0, 12), "14        \r\n");
    EXPECT_NE(text.find("\r\nH    10.00    10.00    35.00 P\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nH   130.00    10.00    35.00 P\r\n"), std::string::npos);
    // A hole line is 32 characters long with its line end: H, three numbers of nine characters, a
    // blank and the letter. The unplated path was appended second, so its hole comes last.
    EXPECT_EQ(text.substr(text.size() - 32), "H     0.00    40.00    35.00 N\r\n");

    // none inside: the file goes again
    area->rect = Box{600 * kMil, 90 * kMil, 700 * kMil, 50 * kMil};
    // The area now covers x = 600 to 700 and holds no hit. The call still succeeds, but
    // DRILL03.DAT from the call before must be removed so that no old holes remain.
    ASSERT_EQ(aoi_write_drill(area), 1);
    EXPECT_FALSE(path_exists(out.file("DRILL03.DAT").c_str()));
    aoi_area_free(area);
    aoi_layer_free(l);
}

}  // namespace
