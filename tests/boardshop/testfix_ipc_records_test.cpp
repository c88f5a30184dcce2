// IPC-D-356 records: the fixed-column fields in both forms and both units
// (location, size and rotation, drilled hole, access, mid-point, solder
// mask), the refusal of values too wide for their columns, the 80-column
// writer with and without line ends (read back by the independent reader),
// a failed write, the bounded comment records, the header and the aliases
// of long net names, and the IPC-D-350 name map.
#include <cstring>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "testfix/testfix.h"

#include "design_fixture.h"
#include "frame_test_util.h"
#include "testfix_ipc_util.h"

namespace {

constexpr std::int32_t kIrMil = 12700;
constexpr std::int32_t kIrInch = 12700000;
constexpr int kIrRound60 = 10;
constexpr int kIrRect60x25 = 11;
constexpr int kIrMaskPad = 12;
constexpr int kIrHuge = 13;

class TfIpcRecords : public design_test::StartedDesign {
protected:
    frame_test::TempDir dir;
    LayerRec* top = nullptr;
    LayerRec* inner = nullptr;
    LayerRec* bottom = nullptr;
    LayerRec* drill = nullptr;
    ipc_test::GraphicLayers graphic;
    NcToolTable* table = nullptr;
    NcPath* unplated = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        state->settings->unit_system = 0;
        state->settings->ipc_cr = 0;
        graphic.take(state);
        top = lyr_put_type(lyr_find(state->current_list, 0), 0);
        inner = lyr_put_type(lyr_find(state->current_list, 1), 1);
        bottom = lyr_put_type(lyr_find(state->current_list, 2), 3);
        drill = lyr_put_type(lyr_find(state->current_list, 3), 21);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kIrRound60, 1, 60 * kIrMil, 0, 0.0, nullptr, nullptr),
                  kIrRound60);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kIrRect60x25, 3, 60 * kIrMil, 25 * kIrMil, 90.0, nullptr,
                                            nullptr),
                  kIrRect60x25);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kIrMaskPad, 1, 100 * kIrMil, 0, 0.0, nullptr, nullptr),
                  kIrMaskPad);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kIrHuge, 1, 1000 * kIrMil + kIrMil, 0, 0.0, nullptr,
                                            nullptr),
                  kIrHuge);
        ListHead tables{};
        table = nc_tbl_add(state, &tables, 1, 1, "T");
        ASSERT_NE(table, nullptr);
        nc_list_unlink(&tables, table);
        lyr_put_tool_table(drill, table);
        nc_tool_set_size(nc_tool_find_or_add_ref(table, 1), 32 * kIrMil);
        unplated = nc_path_new(state, 3, 1, 0, 0, 0, 0, 0);
        nc_path_append(state, lyr_nc_paths(drill), unplated);
        ipc_failure_clear();
    }
    void TearDown() override
    {
        ipc_failure_clear();
        tp_mask_index_clear();
        nc_path_list_release(state, drill, lyr_nc_paths(drill));
        lyr_put_tool_table(drill, nullptr);
        nc_tbl_free(&table);
        pad_list_delete_all(state, dsn_pad_list(state), 1);
        net_remove_all(state, net_list(state), 1);
        apt_table_reset(state->apertures);
        graphic.give_back(state);
        state->settings->ipc_cr = 0;
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // a record of net N1 with the field written by fn, columns a..b
    template <class Fn>
    std::string field(int a, int b, Fn fn)
    {
        char rec[kIpcRecordSize];
        ipc_record_init(rec, kIpcThrough, "N1");
        fn(rec);
        EXPECT_EQ(std::strlen(rec + 1), 80u);
        return std::string(rec + a, std::size_t(b - a + 1));
    }
};

TEST_F(TfIpcRecords, LocationFieldIsSignAndSixDigitsBlankOrZeroFilled)
{
    struct Case {
        const char* name;
        int mm;
        std::int32_t x, y;
        int format;
        const char* expected;
    } cases[] = {
        {"inch, A form", 0, -kIrInch / 20, 15678150, 9, "X-000500Y+012345"},
        {"inch, IPC-D-356", 0, -kIrInch / 20, 15678150, 2, "X-   500Y+ 12345"},
        {"test-point form 10", 0, 0, kIrMil, 10, "X+000000Y+000010"},
        {"rounded to the nearest tenth", 0, 700, -600, 8, "X+     1Y-     0"},
        {"mm, micrometres", 1, 617000, -500, 9, "X+001234Y-000001"},
        {"largest that fits", 0, 999999 * 1270, 0, 9, "X+999999Y+000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state->settings->unit_system = c.mm;
        EXPECT_EQ(field(42, 57, [&](char* rec) { EXPECT_EQ(ipc_put_location(state, rec, c.x, c.y, c.format), 16); }),
                  c.expected);
        EXPECT_FALSE(ipc_failed());
    }
}

TEST_F(TfIpcRecords, SizeFieldRoundAndRotatedInBothUnits)
{
    struct Case {
        const char* name;
        int mm, index, format;
        const char* expected;  // columns 58-71
    } cases[] = {
        {"round, A form", 0, kIrRound60, 9, "X0600Y        "},
        {"round, IPC-D-356", 0, kIrRound60, 2, "X 600Y        "},
        {"rotated rectangle", 0, kIrRect60x25, 10, "X0600Y0250R090"},
        {"rotated rectangle, IPC-D-356", 0, kIrRect60x25, 8, "X 600Y 250R090"},
        {"rotated rectangle in mm: radians x 100", 1, kIrRect60x25, 9, "X1524Y0635R157"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state->settings->unit_system = c.mm;
        EXPECT_EQ(field(58, 71, [&](char* rec) { EXPECT_EQ(ipc_put_aperture(state, rec, c.index, c.format), 1); }),
                  c.expected);
    }
    // no aperture at the index: nothing written
    EXPECT_EQ(field(58, 71, [&](char* rec) { EXPECT_EQ(ipc_put_aperture(state, rec, 500, 9), 0); }),
              std::string(14, ' '));
    EXPECT_FALSE(ipc_failed());
}

TEST_F(TfIpcRecords, ValuesTooWideFailTheExportNamingNetAndValue)
{
    char rec[kIpcRecordSize];
    ipc_record_init(rec, kIpcThrough, "GND");
    const std::string before(rec);
    EXPECT_EQ(ipc_put_location(state, rec, 100 * kIrInch + kIrMil, 0, 9), 0);
    EXPECT_EQ(std::string(rec), before) << "a coordinate over six digits is never clipped";
    EXPECT_TRUE(ipc_failed());
    EXPECT_NE(std::string(ipc_failure()).find("GND"), std::string::npos) << ipc_failure();
    EXPECT_NE(std::string(ipc_failure()).find("1000010"), std::string::npos) << ipc_failure();

    ipc_failure_clear();
    EXPECT_EQ(ipc_put_aperture(state, rec, kIrHuge, 9), 0);
    EXPECT_NE(std::string(ipc_failure()).find("10010"), std::string::npos) << ipc_failure();

    ipc_failure_clear();
    char out[64];
    EXPECT_EQ(ipc_location_compact(state, out, 0, -100 * kIrInch - kIrMil), 0);
    EXPECT_TRUE(ipc_failed());

    // the first failure is the one kept
    ipc_failure_clear();
    ipc_fail("first");
    ipc_fail("second");
    EXPECT_STREQ(ipc_failure(), "first");
}

TEST_F(TfIpcRecords, DrilledHoleFromAHitWithinOneMilElseThePadstack)
{
    nc_drill_add_hit(state, unplated, 1000 * kIrMil, 0);
    struct Case {
        const char* name;
        std::int32_t x;
        int expect_unplated;
        const char* expected;
    } cases[] = {
        {"unplated hit at the feature", 1000 * kIrMil, 1, "D 320U"},
        {"within one mil", 1000 * kIrMil + kIrMil, 1, "D 320U"},
        {"beyond one mil: no hole", 1000 * kIrMil + kIrMil + 1, 0, "      "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(field(33, 38, [&](char* rec) { EXPECT_EQ(ipc_put_drill(state, c.x, 0, nullptr, rec), c.expect_unplated); }),
                  c.expected);
    }
    state->settings->unit_system = 1;
    EXPECT_EQ(field(33, 38, [&](char* rec) { ipc_put_drill(state, 1000 * kIrMil, 0, nullptr, rec); }), "D 812U");
}

TEST_F(TfIpcRecords, AccessMidPointAndMaskCodes)
{
    EXPECT_EQ(field(39, 41, [](char* rec) { ipc_put_access(rec, 0, "04"); }), "A00");
    EXPECT_EQ(field(39, 41, [](char* rec) { ipc_put_access(rec, 2, "04"); }), "A01");
    EXPECT_EQ(field(39, 41, [](char* rec) { ipc_put_access(rec, 1, "04"); }), "A04");
    EXPECT_EQ(field(32, 32, [](char* rec) { ipc_put_midpoint(rec, 0); }), "M");
    EXPECT_EQ(field(32, 32, [](char* rec) { ipc_put_midpoint(rec, 1); }), " ");

    // no mask layers: every side shows
    IpcMaskContext ctx;
    ipc_mask_context_init(state, &ctx);
    EXPECT_EQ(ctx.has_top_mask, 0);
    const char* by_side[] = {"", "S2", "S1", "S0", "S3"};
    for (int side = 1; side <= 4; ++side) {
        SCOPED_TRACE(side);
        int s = side;
        const int exposed = ipc_mask_exposed(state, kIrRound60, 0, 0, &s, &ctx);
        EXPECT_EQ(exposed, 1);
        EXPECT_EQ(field(73, 74, [&](char* rec) { ipc_put_mask_code(rec, exposed, s); }), by_side[side]);
    }
    EXPECT_EQ(field(73, 74, [](char* rec) { ipc_put_mask_code(rec, 0, 1); }), "S3");

    // a top mask opening at the origin: shows there, covered elsewhere; a
    // two-sided feature in it with no bottom mask narrows to the top
    LayerRec* mask = lyr_put_type(lyr_find(state->current_list, 4), 11);
    ASSERT_NE(pad_create(state, dsn_pad_list(state), 0, 0, mask, kIrMaskPad, nullptr, 1), nullptr);
    ipc_mask_context_init(state, &ctx);
    EXPECT_EQ(ctx.has_top_mask, 1);
    EXPECT_EQ(ctx.top_max_flash, 100 * kIrMil);
    int s = 1;
    EXPECT_EQ(ipc_mask_exposed(state, kIrRound60, 40 * kIrMil, 0, &s, &ctx), 1);
    s = 1;
    EXPECT_EQ(ipc_mask_exposed(state, kIrRound60, 60 * kIrMil, 0, &s, &ctx), 0);
    s = 3;
    EXPECT_EQ(ipc_mask_exposed(state, kIrRound60, 0, 0, &s, &ctx), 1);
    EXPECT_EQ(s, 3) << "no bottom mask: the bottom shows too";
}

TEST_F(TfIpcRecords, FieldsFitOrLeaveTheRecordUnchanged)
{
    char rec[kIpcRecordSize];
    ipc_record_init(rec, kIpcVia, "NET_FOURTEEN_C");
    EXPECT_EQ(std::string(rec + 1), std::string("317NET_FOURTEEN_C   VIA         D    PA00") + std::string(39, ' '));
    ipc_record_init(rec, kIpcConductor, "A");
    EXPECT_EQ(ipc_put_field(rec, "L01", 19, 22), 1);
    EXPECT_EQ(ipc_put_field(rec, "TOOLONG", 19, 22), 0);
    EXPECT_EQ(std::string(rec + 19, 4), "L01 ");
    EXPECT_EQ(ipc_append_field(rec, "X60", 1), 1);
    EXPECT_EQ(std::string(rec + 19, 8), "L01 X60 ");
    // up to column 80 exactly, then nothing more
    rec[76] = 'Z';
    EXPECT_EQ(ipc_append_field(rec, "ABC", 1), 1);
    EXPECT_EQ(std::string(rec + 78, 3), "ABC");
    EXPECT_EQ(ipc_append_field(rec, "Q", 0), 0);
    EXPECT_EQ(std::strlen(rec + 1), 80u);

    char out[64];
    ASSERT_EQ(ipc_location_compact(state, out, 1234 * 1270, -567 * 1270), 1);
    EXPECT_STREQ(out, "X+1234Y-567");
    ASSERT_EQ(ipc_size_compact(state, out, 60 * 1270, 25 * 1270, 0), 1);
    EXPECT_STREQ(out, "X60Y25");
    ASSERT_EQ(ipc_size_compact(state, out, 60 * 1270, 60 * 1270, 1), 1);
    EXPECT_STREQ(out, "X60");
}

TEST_F(TfIpcRecords, CopperCountAndOrdinals)
{
    char count[4];
    ASSERT_EQ(ipc_copper_layer_count_text(state, count), 1);
    EXPECT_STREQ(count, "03");
    EXPECT_STREQ(ipc_copper_layer_ordinal(state, top), "01");
    EXPECT_STREQ(ipc_copper_layer_ordinal(state, inner), "02");
    EXPECT_STREQ(ipc_copper_layer_ordinal(state, bottom), "03");
}

// The header, an alias of a long name, records and the end record, written
// as 80-column cards and with CR LF, read back by the independent reader.
TEST_F(TfIpcRecords, RecordStreamReadsBackWithAndWithoutLineEnds)
{
    net_create(state, net_list(state), "NAME_OF_14_CHR");
    NetRec* longer = net_create(state, net_list(state), "NAME_OF_15_CHRS");
    str_copy_n(state->file_names[state->current_editor],
               ("/a/very/long/folder/" + std::string(200, 'd') + "/board.pcb").c_str(), kPathSize);
    for (int cr = 0; cr <= 1; ++cr) {
        SCOPED_TRACE(cr);
        state->settings->ipc_cr = cr;
        const std::string path = dir.file("records" + std::to_string(cr) + ".ipc");
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(ipc_write_comments(state, f), 1);
        EXPECT_EQ(ipc_write_header(state, 9, f), 1);
        NetAlias* aliases = ipc_build_aliases(state, f);
        EXPECT_STREQ(ipc_net_alias(aliases, longer), "NNAME0");
        EXPECT_STREQ(ipc_net_alias(aliases, nullptr), "");
        char rec[kIpcRecordSize];
        ipc_record_init(rec, kIpcVia, ipc_net_alias(aliases, longer));
        ipc_put_access(rec, 0, "03");
        ipc_put_location(state, rec, kIrInch, -kIrInch, 9);
        ipc_put_aperture(state, rec, kIrRound60, 9);
        ipc_put_mask_code(rec, 1, 3);
        EXPECT_EQ(ipc_record_put(state, f, rec + 1), 1);
        ipc_free_aliases(aliases);
        EXPECT_EQ(ipc_record_put(state, f, "999"), 1);
        std::fclose(f);
        EXPECT_FALSE(ipc_failed()) << ipc_failure();

        const std::string text = frame_test::read_file(path);
        if (cr) {
            EXPECT_EQ(text.substr(0, 3), "C  ");
            EXPECT_NE(text.find("P  CODE 00\r\n"), std::string::npos);
            // the design's long path is cut at column 80
            const std::size_t second = text.find("\r\n") + 2;
            EXPECT_EQ(text.find("\r\n", second) - second, 80u);
        } else {
            EXPECT_EQ(text.size() % 80, 0u);
            const std::string job = text.substr(80 * 3, 80);
            EXPECT_EQ(job.substr(0, 17), "P  JOB   Korvel V");
            EXPECT_NE(job.find(" NETLIST, DATE: "), std::string::npos) << job;
            EXPECT_EQ(text.substr(80, 20), "C  Database: /a/very");
            EXPECT_EQ(text.substr(80 * 4, 80), "P  CODE 00" + std::string(70, ' '));
            EXPECT_EQ(text.substr(80 * 8, 80), "P  NNAME0   NAME_OF_15_CHRS" + std::string(53, ' '));
        }
        const ipc_test::ReaderResult r = ipc_test::read_ipc(path, cr);
        if (r.status == -1)
            GTEST_SKIP() << "python3 missing";
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("\"NAME_OF_15_CHRS\": {\"members\": [{\"access\": \"A00\", \"at\": [10000, -10000]"),
                  std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find("\"P  VER IPC-D-356A\", \"P  IMAGE PRIMARY\""), std::string::npos) << r.output;
        // the reader catches a stream that is not 80-column cards
        if (!cr) {
            frame_test::write_file(path, text + "C  short");
            EXPECT_NE(ipc_test::read_ipc(path, false).status, 0);
        }
    }
}

TEST_F(TfIpcRecords, HeaderOfTheIpcD356FormsAndUnits)
{
    state->settings->ipc_cr = 1;
    state->settings->unit_system = 1;
    const std::string path = dir.file("header.ipc");
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    ipc_write_header(state, 8, f);
    std::fclose(f);
    const std::string text = frame_test::read_file(path);
    EXPECT_NE(text.find("\r\nP  CODE 00\r\nP  UNITS SI\r\nP  DIM   N\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("IPC-D-356A"), std::string::npos);
}

TEST_F(TfIpcRecords, AFailedWriteFailsTheExport)
{
    std::FILE* f = std::fopen("/dev/full", "w");
    if (!f)
        GTEST_SKIP() << "no /dev/full";
    std::setvbuf(f, nullptr, _IONBF, 0);
    EXPECT_EQ(ipc_record_put(state, f, "P  CODE 00"), 0);
    std::fclose(f);
    EXPECT_STREQ(ipc_failure(), "Write error, export aborted.");
}

TEST(TfIpcNameMap, FindsByExactNameAndAddsAtTheHead)
{
    IpcNameMap map{};
    char out[16];
    EXPECT_EQ(ipc_name_map_find(&map, "GND", out), 0);
    EXPECT_STREQ(out, "  NULL");
    ipc_name_map_add(&map, "GND", "N1");
    ipc_name_map_add(&map, "VCC", "N2");
    EXPECT_EQ(map.count, 2);
    EXPECT_STREQ(map.first->net_name, "VCC");
    ASSERT_EQ(ipc_name_map_find(&map, "GND", out), 1);
    EXPECT_STREQ(out, "N1");
    EXPECT_EQ(ipc_name_map_find(&map, "gnd", out), 0);
    ipc_name_map_free(&map);
    EXPECT_EQ(map.first, nullptr);
}

}  // namespace

namespace {

// The outline record names the board, or the panel once a step-and-repeat
// number is in use.
TEST_F(TfIpcRecords, OutlineNamesThePanelWithStepAndRepeat)
{
    LayerRec* border = lyr_put_type(lyr_find(state->current_list, 5), 6);
    DrawAttr attr{border, kIrRound60, 0x80, -1};
    ListHead* v = vtx_list_new();
    vtx_append(v, 0, 0, 0);
    vtx_append(v, 100 * kIrMil, 0, 0);
    ASSERT_NE(itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1), nullptr);
    for (bool panel : {false, true}) {
        SCOPED_TRACE(panel);
        if (panel)
            ASSERT_NE(app_sr_add_offset(state, 1, 0, 0), nullptr);
        const std::string path = dir.file("edge.ipc");
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(ipc_write_board_edge(state, f), 1);
        std::fclose(f);
        const std::string text = frame_test::read_file(path);
        ASSERT_EQ(text.size(), 80u) << text;
        EXPECT_EQ(text.substr(0, text.find_last_not_of(' ') + 1),
                  std::string("389") + (panel ? "PANEL_EDGE" : "BOARD_EDGE") + " X+0Y+0 X+1000Y+0");
    }
    app_sr_free_all();
}

// The tail records of an IPC-D-356A netlist on the same board: a conductor,
// the adjacency of two nets 20 mils apart, an outline of twelve corners
// continued on 089 records, an unplated hole; read back by the reader.
TEST_F(TfIpcRecords, TailRecordsContinueFromColumnFiveAndReadBack)
{
    NetRec* a = net_create(state, net_list(state), "NET_WITH_LONG_NAME");
    NetRec* b = net_create(state, net_list(state), "B");
    auto line = [&](ListHead* list, LayerRec* on, std::vector<DbPoint> points, void* owner) {
        DrawAttr attr{on, kIrRound60, 0x80, -1};
        ListHead* v = vtx_list_new();
        for (DbPoint p : points)
            vtx_append(v, p.x, p.y, 0);
        return itm_add_line(state, list, v, &attr, owner, 1);
    };
    ASSERT_NE(line(net_items(a), top, {{0, 0}, {1000 * kIrMil, 0}}, a), nullptr);
    ASSERT_NE(line(net_items(b), top, {{0, 80 * kIrMil}, {1000 * kIrMil, 80 * kIrMil}}, b), nullptr);
    LayerRec* border = lyr_put_type(lyr_find(state->current_list, 5), 6);
    std::vector<DbPoint> corners;
    for (int k = 0; k < 12; ++k)
        corners.push_back(DbPoint{(k % 2 ? 2000 : 100) * kIrMil, (k / 2) * 300 * kIrMil});
    Item* outline = line(dsn_item_list(state), border, corners, nullptr);
    ASSERT_NE(outline, nullptr);
    nc_drill_add_hit(state, unplated, 500 * kIrMil, 500 * kIrMil);

    const std::string path = dir.file("tail.ipc");
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    ipc_write_header(state, 9, f);
    NetAlias* aliases = ipc_build_aliases(state, f);
    EXPECT_EQ(ipc_write_unplated_holes(state, f, 9), 1);
    EXPECT_EQ(ipc_write_conductors(f, state, aliases), 1);
    EXPECT_EQ(ipc_write_adjacency(state, aliases, f, 9), 1);
    EXPECT_EQ(ipc_write_board_edge(state, f), 1);
    ipc_free_aliases(aliases);
    ipc_record_put(state, f, "999");
    std::fclose(f);
    EXPECT_FALSE(ipc_failed()) << ipc_failure();
    const std::string text = frame_test::read_file(path);
    auto record = [&](const std::string& head) {
        for (std::size_t at = 0; at + 80 <= text.size(); at += 80)
            if (text.compare(at, head.size(), head) == 0)
                return text.substr(at, 80);
        return std::string();
    };
    auto trimmed = [&](const std::string& head) {
        std::string r = record(head);
        EXPECT_EQ(r.size(), 80u) << head;
        return r.substr(0, r.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(trimmed("367"), "367" + std::string(29, ' ') + "D 320UA00X+005000Y+005000");
    EXPECT_EQ(trimmed("378NNAME0"), "378NNAME0" + std::string(9, ' ') + "L01 X600 X+0Y+0 X+10000Y+0");
    EXPECT_EQ(trimmed("379"), "379NNAME0 B");
    EXPECT_EQ(trimmed("389"), "389BOARD_EDGE X+1000Y+0 X+20000Y+0 X+1000Y+3000 X+20000Y+3000 X+1000Y+6000");
    EXPECT_EQ(trimmed("089"), "089 X+20000Y+6000 X+1000Y+9000 X+20000Y+9000 X+1000Y+12000 X+20000Y+12000");
    const ipc_test::ReaderResult r = ipc_test::read_ipc(path, false);
    if (r.status == -1)
        GTEST_SKIP() << "python3 missing";
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("\"adjacency\": [[\"NET_WITH_LONG_N\", \"B\"]]"), std::string::npos) << r.output;
}

}  // namespace

namespace {

// A blind via from the top to the second copper layer: its "307" record
// with the span L01L02 and a zero-filled "027" record of the top pad; a
// probed bottom test point: the "099" record and the probe's second one.
TEST_F(TfIpcRecords, BlindViaSpanAndTestPointRecords)
{
    LayerSet* set = lyr_set_get(dsn_layer_sets(state), 7);
    set->type = 1;
    lyr_set_put_member(set, 1, top);
    lyr_set_put_member(set, 2, inner);
    Padstack* blind = pst_new();
    blind->layer_set = 7;
    pst_set_layer_dcode(blind, top, kIrRound60);
    pst_set_layer_dcode(blind, inner, kIrRound60);
    NetRec* net = net_create(state, net_list(state), "N1");
    Via* via = via_create(state, net_vias(net), kIrInch, kIrInch, blind, net);

    char member[kIpcRecordSize];
    ipc_record_init(member, kIpcVia, "N1");
    ipc_put_access(member, 2, "03");
    ipc_put_location(state, member, kIrInch, kIrInch, 2);
    ipc_put_aperture(state, member, kIrRound60, 2);
    ipc_put_mask_code(member, 1, 1);

    TestPoint tp{};
    tp.x = kIrInch + kIrMil;
    tp.y = kIrInch;
    tp.side = 2;
    tp.probed = 4;
    tp.probed_side = 1;
    ProbePin* pin = tf_pin_new();
    pin->id = 4;
    pin->top_x = 2 * kIrInch;
    pin->top_y = -kIrInch;
    tf_pin_append(state, tf_fixture_probes(tf_top_fixture(state)), pin);

    const std::string path = dir.file("members.ipc");
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ipc_write_blind_buried_via(state, f, via, member), 1);
    EXPECT_EQ(ipc_write_testpoint(state, &tp, member, f), 1);
    std::fclose(f);
    const std::string text = frame_test::read_file(path);
    ASSERT_EQ(text.size(), 4 * 80u) << text;
    // columns: the net from 4, VIA at 21, the drill field at 33, access at 39,
    // location at 42, size at 58, mask at 73, span at 75
    EXPECT_EQ(text.substr(0, 80), "307N1" + std::string(15, ' ') + "VIA         D    PA01X+ 10000Y+ 10000X 600Y" +
                                      std::string(9, ' ') + "S2L01L02");
    // columns 4-20 and 33-38 blank, no span, the size zero-filled
    EXPECT_EQ(text.substr(80, 80), "027" + std::string(17, ' ') + "VIA" + std::string(15, ' ') +
                                       "A01X+ 10000Y+ 10000X0600Y" + std::string(9, ' ') + "S2      ");
    EXPECT_EQ(text.substr(160, 80), "099N1" + std::string(16, ' ') + "P" + std::string(16, ' ') +
                                        "T03X+010010Y+010000" + std::string(23, ' '));
    EXPECT_EQ(text.substr(240, 80), "099N1" + std::string(16, ' ') + "X+020000Y-010000 T03X+010010Y+010000" +
                                        std::string(23, ' '));
    tf_fixture_clear(state, tf_top_fixture(state));
    net_remove_all(state, net_list(state), 1);
    lyr_set_clear_list(dsn_layer_sets(state));
    pst_free(blind);
}

}  // namespace
