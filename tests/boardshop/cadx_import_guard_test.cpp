// Imports that replace the open design, refused or failed: an empty file,
// the first half of a real one, random bytes, a corrupted record and an
// overlong line each return 0, show a message naming the file, and leave
// the open design, its name, modified flag and undo journal as they were;
// the real file still imports. And the bounded line reader the checks use.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cadx/cadx.h"
#include "checks/checks.h"
#include "design/design.h"
#include "design_fixture.h"
#include "design_test_util.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "frame_test_util.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads.h"
#include "plat/testdriver.h"

namespace {

std::string impgt_data(const char* name) { return std::string(KORVEL_TEST_DATA) + "/" + name; }

// 64 KiB of bytes from a fixed linear congruential sequence.
std::string impgt_random_bytes()
{
    std::string bytes(65536, '\0');
    std::uint32_t x = 12345;
    for (char& c : bytes) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    return bytes;
}

std::string impgt_replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

struct ImpgtImporter {
    const char* name;
    const char* real;                      // under tests/data
    int (*run)(AppState* app, const char* path);
};

const ImpgtImporter kImpgtImporters[] = {
    {"PADS", "pads/board_v30.asc", [](AppState* app, const char* path) { return pads_import(app, 1, 2, path); }},
    {"GenCAD", "gencad/small.cad", [](AppState* app, const char* path) { return gencad_import_file(app, path); }},
    {"ACCEL", "accel/import.pcb", [](AppState* app, const char* path) { return tango_import_file(app, 0, path); }},
};

class ImportGuardTest : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        mark();
    }
    // The open design marked: its first layer named "Kept", its name and its
    // modified flag set.
    void mark()
    {
        auto* layer = static_cast<LayerRec*>(state->current_list->first);
        if (!layer)
            layer = lyr_find(state->current_list, 5);  // made on first use
        ASSERT_NE(layer, nullptr);
        str_copy_n(layer->name, "Kept", sizeof layer->name);
        str_copy_n(state->file_names[kEditorCam], "/boards/kept.pcb", kPathSize);
        state->settings->modified[kEditorCam] = 1;
    }
    // The sample board, read into a job reset for it, marked.
    void open_sample_board()
    {
        std::FILE* demo = std::fopen(KORVEL_SOURCE_DIR "examples/demo.pcb", "r");
        ASSERT_NE(demo, nullptr);
        app_job_reset(state);
        ASSERT_NE(dsn_read(state, 0, demo), 0);
        std::fclose(demo);
        mark();
    }
    bool marked_layer()
    {
        for (auto* l = static_cast<LayerRec*>(state->current_list->first); l; l = l->next)
            if (!std::strcmp(l->name, "Kept"))
                return true;
        return false;
    }
    std::string saved()
    {
        return design_test::written_by([&](std::FILE* f) { dsn_write(state, f, "board.pcb"); });
    }
    // The import of the bytes fails and changes nothing: the boxes given come
    // first (by a part of their text), then the one that names the file and
    // says what is wrong.
    void expect_refused(const ImpgtImporter& importer, const std::string& bytes, const std::string& what,
                        const std::vector<std::string>& first = {})
    {
        const std::string before = saved();
        const int journal = undo_journal_length(kEditorCam);
        const std::string path = home.file(std::string("bad-") + importer.name + ".in");
        frame_test::write_file(path, bytes);
        for (const std::string& box : first)
            plat::expect_box(box, plat::IDOK);
        plat::expect_box(path, plat::IDOK);
        EXPECT_EQ(importer.run(state, path.c_str()), 0);
        EXPECT_TRUE(plat::unused_expectations().empty()) << plat::ui_log_text();
        EXPECT_EQ(plat::unexpected_report(), "");
        std::string last_box;
        for (const plat::UiLogEntry& e : plat::ui_log())
            if (e.kind == "box")
                last_box = e.text;
        EXPECT_NE(last_box.find(" file " + path + " was not imported: " + what), std::string::npos) << last_box;
        EXPECT_EQ(saved(), before);
        EXPECT_EQ(undo_journal_length(kEditorCam), journal);
        EXPECT_STREQ(state->file_names[kEditorCam], "/boards/kept.pcb");
        EXPECT_EQ(state->settings->modified[kEditorCam], 1);
        EXPECT_TRUE(marked_layer());
        plat::test_begin();
    }
};

TEST_F(ImportGuardTest, EmptyHalfAndRandomInputsAreRefusedAndRealFilesImport)
{
    for (const ImpgtImporter& importer : kImpgtImporters) {
        SCOPED_TRACE(importer.name);
        const std::string real = frame_test::read_file(impgt_data(importer.real));
        ASSERT_FALSE(real.empty());
        const struct {
            const char* name;
            std::string bytes;
        } bad[] = {
            {"empty", ""},
            {"first half", real.substr(0, real.size() / 2)},
            {"random bytes", impgt_random_bytes()},
        };
        for (const auto& b : bad) {
            SCOPED_TRACE(b.name);
            expect_refused(importer, b.bytes, "");
        }
        EXPECT_EQ(importer.run(state, impgt_data(importer.real).c_str()), 1);
        EXPECT_EQ(plat::unexpected_report(), "");
        EXPECT_FALSE(marked_layer()) << "the real file became the design";
        mark();
    }
}

// A corrupted record is refused by the check before the design is touched
// where the check sees it (with its line), else by the import, whose design
// then goes and the one open before it comes back.
TEST_F(ImportGuardTest, CorruptedRecordsAndOverlongLinesAreRefused)
{
    const std::string pads = frame_test::read_file(impgt_data("pads/board_v30.asc"));
    const std::string gencad = frame_test::read_file(impgt_data("gencad/small.cad"));
    const std::string accel = frame_test::read_file(impgt_data("accel/import.pcb"));
    const std::string overlong(kImportLineLimit + 1, 'x');
    const struct {
        const char* name;
        const ImpgtImporter& importer;
        std::string bytes;
        std::string what;
        std::vector<std::string> first;
    } cases[] = {
        {"PADS pin of no part", kImpgtImporters[0],
         frame_test::read_file(impgt_data("pads/route_missing_pin_v30.asc")), "its data cannot be converted (line 42).",
         {"Component or pin of line \"R2.2 A1.7\" not found (line 42)"}},
        {"PADS overlong line", kImpgtImporters[0], impgt_replaced(pads, "*PCB*", overlong + "\n*PCB*"),
         "a line is longer than 1048576 bytes (line 2).", {}},
        {"PADS without its *END* line", kImpgtImporters[0], impgt_replaced(pads, "*END*\n", ""),
         "the file ends before its *END* line: it is cut short (line 42).", {}},
        {"PADS cut between sections", kImpgtImporters[0], pads.substr(0, pads.find("*MISC*")),
         "the file ends before its *END* line: it is cut short (line 23).", {}},
        {"PADS cut inside the export's layer data", kImpgtImporters[0],
         impgt_replaced(impgt_replaced(pads, "LAYER MILS", "LAYER DATA"), "}\n*END*\n", ""),
         "the file ends before its *END* line: it is cut short (line 41).", {}},
        {"GenCAD bad circle", kImpgtImporters[1], impgt_replaced(gencad, "CIRCLE 0 0 30", "CIRCLE 0 0 x30"),
         "a record of $PADS cannot be read: CIRCLE record: field 3 (radius) \"x30\" is not a number (line 27).", {}},
        {"GenCAD bad circle beyond the first lines", kImpgtImporters[1],
         impgt_replaced(impgt_replaced(gencad, "CIRCLE 0 0 30", "CIRCLE 0 0 x30"), "$ENDBOARD\n",
                        "$ENDBOARD\n" + std::string(260, '\n')),
         "a record of $PADS cannot be read: CIRCLE record: field 3 (radius) \"x30\" is not a number (line 287).",
         {}},
        {"GenCAD cut at a line end", kImpgtImporters[1], gencad.substr(0, gencad.find("$ENDPADS")),
         "the file ends inside $PADS opened in line 25 (line 36).", {}},
        {"GenCAD overlong line", kImpgtImporters[1], impgt_replaced(gencad, "THICKNESS 62", overlong),
         "a line is longer than 1048576 bytes, or there is no memory for it (line 12).", {}},
        {"ACCEL huge integer", kImpgtImporters[2], impgt_replaced(accel, "(pt 100 0)", "(pt 100000000000000 0)"),
         "the number 100000000000000 is out of range (line 37).", {}},
        {"ACCEL coordinate that is no number", kImpgtImporters[2],
         impgt_replaced(accel, "(pt 100 0)", "(pt 1e308 0)"),
         "PT record: field 1 (x) \"1e308\" is not a number (line 37).",
         {"Not a number: \"1e308\" in line 37.", "A pad with a bad point (line 37)"}},
        {"ACCEL stray close", kImpgtImporters[2], accel + ")\n", "a \")\" closes no object (line 112).", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_refused(c.importer, c.bytes, c.what, c.first);
    }
}

// The program's own PADS export ends with the closed layer data block of its
// *MISC* section and writes no *END* line: such a file is whole.
TEST_F(ImportGuardTest, PadsFileEndingWithItsClosedLayerDataImports)
{
    const std::string pads = frame_test::read_file(impgt_data("pads/board_v30.asc"));
    const std::string path = home.file("export-form.asc");
    frame_test::write_file(path, impgt_replaced(impgt_replaced(pads, "LAYER MILS", "LAYER DATA"), "*END*\n", ""));
    EXPECT_EQ(pads_import(state, 1, 2, path.c_str()), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_FALSE(marked_layer()) << "the file became the design";
}

TEST_F(ImportGuardTest, BoardStationDirectoryWithoutItsFilesOrWithAnOverlongLineIsRefused)
{
    const std::string before = saved();
    const std::string empty = home.file("empty/");
    ASSERT_EQ(std::system(("mkdir -p '" + empty + "'").c_str()), 0);
    plat::expect_box(empty + "layers", plat::IDOK);
    EXPECT_EQ(mentor_import(state, 0, empty.c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty()) << plat::ui_log_text();
    EXPECT_EQ(saved(), before);
    EXPECT_TRUE(marked_layer());

    const std::string board = home.file("board/");
    ASSERT_EQ(std::system(("cp -r '" + impgt_data("mentor/board") + "' '" + board + "'").c_str()), 0);
    const std::string nets = frame_test::read_file(board + "nets");
    frame_test::write_file(board + "nets", nets + std::string(kImportLineLimit + 1, ' ') + "\n");
    plat::expect_box("A line of a data file is longer than 1048576 bytes", plat::IDOK);
    plat::expect_box("The Board Station file " + board + " was not imported", plat::IDOK);
    EXPECT_EQ(mentor_import(state, 0, board.c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty()) << plat::ui_log_text();
    EXPECT_EQ(saved(), before);
    EXPECT_TRUE(marked_layer());

    frame_test::write_file(board + "nets", nets);
    plat::expect_box(board + ": 3 record(s) passed over.", plat::IDOK);  // the technology file's
    EXPECT_EQ(mentor_import(state, 0, board.c_str()), 1);
    EXPECT_FALSE(marked_layer());
}

std::string impgt_title(AppState* state)
{
    char title[512] = "";
    plat::GetWindowText(state->window->main, title, sizeof title);
    return title;
}

// Imports that fail after the design was cleared for them, one per importer,
// with a part of the box each shows before the one that refuses the file.
struct ImpgtLateFailure {
    const ImpgtImporter* importer;
    std::string bytes;
    std::string first_box;  // "": the real file, which imports
    std::string then_box;   // a second box before the refusal, when not ""
};
std::vector<ImpgtLateFailure> impgt_failing_after_the_reset()
{
    const std::string accel = frame_test::read_file(impgt_data("accel/import.pcb"));
    const std::string gencad = frame_test::read_file(impgt_data("gencad/small.cad"));
    return {
        {&kImpgtImporters[0], frame_test::read_file(impgt_data("pads/route_missing_pin_v30.asc")),
         "Component or pin of line \"R2.2 A1.7\" not found", ""},
        {&kImpgtImporters[1], impgt_replaced(gencad, "PAD p_via ALL 0 0", "PAD p_none ALL 0 0"),
         "Pad p_none in line 46 is not defined in $PADS.", ""},
        {&kImpgtImporters[2], impgt_replaced(accel, "(pt 100 0)", "(pt 1e308 0)"), "Not a number: \"1e308\" in line 37.",
         "A pad with a bad point"},
    };
}

// Runs the import of the bytes, answering the boxes a failure shows.
int impgt_run(AppState* state, frame_test::TempDir& home, const ImpgtLateFailure& run)
{
    const std::string path = home.file(std::string("in-") + run.importer->name + ".in");
    frame_test::write_file(path, run.bytes);
    if (!run.first_box.empty()) {
        plat::expect_box(run.first_box, plat::IDOK);
        if (!run.then_box.empty())
            plat::expect_box(run.then_box, plat::IDOK);
        plat::expect_box(path, plat::IDOK);
    }
    const int imported = run.importer->run(state, path.c_str());
    EXPECT_TRUE(plat::unused_expectations().empty()) << plat::ui_log_text();
    EXPECT_EQ(plat::unexpected_report(), "");
    return imported;
}

// What the design file does not hold comes back too: every editor's view
// with its ring of previous views (the file keeps the current one, which
// reading fits to the drawing area again), the session's modes and toolbar
// values, the symbol drill settings, the drawing attributes and the
// window's title.
TEST_F(ImportGuardTest, AFailedImportBringsBackTheViewsModesDrawingAttributesAndTitle)
{
    ASSERT_NO_FATAL_FAILURE(open_sample_board());
    LayerRec* layer = lyr_first(state->current_list);
    for (int k = 0; k < 3 && layer && lyr_next(layer); ++k)
        layer = lyr_next(layer);
    ASSERT_NE(layer, nullptr);
    const int layer_number = lyr_number(layer);
    ASSERT_NE(layer, lyr_first(state->current_list));
    // a drawing area of a window's size, laid out as the import lays it out
    state->session->client_w = 1000;
    state->session->client_h = 700;
    view_relayout(state);
    ASSERT_GT(state->session->views[kEditorCam].area_h, 0);
    for (const ImpgtLateFailure& run : impgt_failing_after_the_reset()) {
        SCOPED_TRACE(run.importer->name);
        for (int e = 0; e < kEditorCount; ++e) {
            EditorView& v = state->session->views[e];
            v.cx = 1234567 + e;
            v.cy = -7654321 - e;
            v.width = 40000003 + e;
            v.height = 30000001 + e;
            v.hist_head = 2;
            v.hist_tail = 0;
            v.hist_cx[0] = v.hist_cx[1] = 111 * (e + 1);
            v.hist_w[0] = v.hist_w[1] = 5000000 + e;
            v.hist_h[0] = v.hist_h[1] = 6000000 + e;
        }
        EditorView views[kEditorCount];
        std::memcpy(views, state->session->views, sizeof views);
        *state->attr = DrawAttr{layer, 17, 0x80, 12345};
        SessionState& session = *state->session;
        session.ortho_mode = 1;
        session.select_mode = 0x40;
        session.saved_select_mode = 0x20;
        session.ctrl_mode = 1;
        session.kind_masks[0] = 5;
        session.kind_masks[1] = 6;
        session.angles[0] = 45.0;
        session.angles[1] = 30.0;
        session.view_box[0] = -1;
        session.view_box[1] = 2;
        session.view_box[2] = 3;
        session.view_box[3] = -4;
        const SessionState kept_session = session;
        state->sym_drill->general = DrillSpec{3, 254000, 0, 0, 0, 0};
        state->sym_drill->drill_type = 2;
        state->sym_drill->hits = 7;
        const SymDrillSettings sym_drill = *state->sym_drill;
        ui_title_update(state);
        const std::string title = impgt_title(state);
        ASSERT_NE(title.find("kept.pcb"), std::string::npos) << title;
        EXPECT_EQ(impgt_run(state, home, run), 0);
        EXPECT_TRUE(marked_layer()) << "the design open before came back";
        for (int e = 0; e < kEditorCount; ++e)
            EXPECT_EQ(std::memcmp(&views[e], &state->session->views[e], sizeof views[e]), 0) << "editor " << e;
        EXPECT_EQ(state->attr->layer ? lyr_number(state->attr->layer) : -1, layer_number);
        EXPECT_EQ(state->attr->dcode, 17);
        EXPECT_EQ(state->attr->flags, 0x80);
        EXPECT_EQ(state->attr->width, 12345);
        EXPECT_EQ(session.ortho_mode, 1);
        EXPECT_EQ(session.select_mode, 0x40);
        EXPECT_EQ(session.saved_select_mode, 0x20);
        EXPECT_EQ(session.ctrl_mode, 1);
        EXPECT_EQ(session.kind_masks[0], 5);
        EXPECT_EQ(session.kind_masks[1], 6);
        EXPECT_EQ(session.angles[0], 45.0);
        EXPECT_EQ(session.angles[1], 30.0);
        EXPECT_EQ(std::memcmp(session.view_box, kept_session.view_box, sizeof session.view_box), 0);
        EXPECT_EQ(std::memcmp(state->sym_drill, &sym_drill, sizeof sym_drill), 0);
        EXPECT_EQ(impgt_title(state), title);
        layer = lyr_find_existing(state->current_list, layer_number);
        ASSERT_NE(layer, nullptr);
    }
}

// A drawing area resized while the import ran keeps its new size: the view
// comes back centred where it was, its kept extent fitted to the new area,
// or left as it was when the area has no size (a window without room for
// the view beside its bars).
TEST_F(ImportGuardTest, AViewWhoseAreaWasResizedMeanwhileIsFittedToItsNewSize)
{
    const struct {
        const char* name;
        std::int32_t area[4];  // centre x, y; width, height
        std::int32_t width, height;
    } cases[] = {
        {"wider", {500, 250, 1000, 500}, 60000000, 30000000},  // the height kept, widened to 2:1
        {"no room", {0, -12, 0, -24}, 40000000, 30000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorView& v = state->session->views[kEditorCam];
        v.cx = 1000000;
        v.cy = -2000000;
        v.width = 40000000;
        v.height = 30000000;
        v.area_cx = 400;
        v.area_cy = 300;
        v.area_w = 800;
        v.area_h = 600;
        JobAside* aside = app_job_set_aside(state);
        ASSERT_NE(aside, nullptr);
        v.area_cx = c.area[0];
        v.area_cy = c.area[1];
        v.area_w = c.area[2];
        v.area_h = c.area[3];
        app_job_give_back(state, aside);
        EXPECT_TRUE(marked_layer());
        EXPECT_EQ(v.cx, 1000000);
        EXPECT_EQ(v.cy, -2000000);
        EXPECT_EQ(v.area_cx, c.area[0]);
        EXPECT_EQ(v.area_cy, c.area[1]);
        EXPECT_EQ(v.area_w, c.area[2]);
        EXPECT_EQ(v.area_h, c.area[3]);
        EXPECT_EQ(v.width, c.width);
        EXPECT_EQ(v.height, c.height);
    }
}

// A check nested in an import sets the import's job aside in turn: one job
// in the import's own way, a second for the check and no third; the check's
// job starts empty, the import's comes back as it was, then the design open
// before the import. A second round starts from the spares the first left.
TEST_F(ImportGuardTest, AJobSetAsideForACheckInsideAnImportComesBackFirst)
{
    ASSERT_NO_FATAL_FAILURE(open_sample_board());
    auto draw = [&](const char* layer_name) {
        auto* layer = static_cast<LayerRec*>(state->current_list->first);
        if (!layer)
            layer = lyr_find(state->current_list, 5);
        ASSERT_NE(layer, nullptr);
        str_copy_n(layer->name, layer_name, sizeof layer->name);
        ListHead* line = vtx_list_new();
        vtx_append(line, 0, 0, 0);
        vtx_append(line, 1000000, 0, 0);
        DrawAttr attr{layer, -1, 0, 254000};
        ASSERT_NE(itm_add_line(state, dsn_item_list(state), line, &attr, nullptr, 0), nullptr);
    };
    const std::string open = saved();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        JobAside* outer = app_job_set_aside(state);
        ASSERT_NE(outer, nullptr);
        EXPECT_EQ(app_job_set_aside(state), nullptr) << "an import sets one job aside";
        EXPECT_EQ(dsn_item_list(state)->first, nullptr);
        ASSERT_NO_FATAL_FAILURE(draw("Import"));
        const std::string import = saved();
        JobAside* inner = app_job_set_aside_nested(state);
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(app_job_set_aside_nested(state), nullptr) << "no third job aside";
        EXPECT_EQ(dsn_item_list(state)->first, nullptr) << "the check's job starts empty";
        ASSERT_NO_FATAL_FAILURE(draw("Check"));
        app_job_give_back(state, inner);
        EXPECT_EQ(saved(), import);
        app_job_give_back(state, outer);
        EXPECT_EQ(saved(), open);
        EXPECT_TRUE(marked_layer());
    }
}

// What a test does to the open design before an import: a line drawn in an
// undo step of its own (saving the design would end the step), picked, and
// a check result naming its place.
struct ImpgtEdit {
    Item* line;
    ItemRef* picked;
    DrcViolation* found;
    int journal;  // undo steps
};
ImpgtEdit impgt_edit(AppState* state)
{
    ImpgtEdit edit{};
    // the state of a later test than the one that made the design has no
    // selection or check list of its own
    if (!state->selection)
        state->selection = lst_new_or_die();
    if (!state->drc_violations)
        state->drc_violations = lst_new_or_die();
    undo_set_recording(1);
    undo_begin_step(state);
    ListHead* line = vtx_list_new();
    vtx_append(line, 0, 0, 0);
    vtx_append(line, 1000000, 0, 0);
    DrawAttr attr{lyr_first(state->current_list), -1, 0, 254000};
    edit.line = itm_add_line(state, dsn_item_list(state), line, &attr, nullptr, 0);
    EXPECT_NE(edit.line, nullptr);
    EXPECT_EQ(undo_can_undo(state), 1);
    edit.picked = ref_make_item(dsn_item_list(state), edit.line);
    edit_sel_add(state, edit.picked);
    const std::int32_t where[4] = {0, 0, 1000000, 0};
    edit.found = drc_violation_add(state, 1, 0, 254000, 127000, where, nullptr, nullptr);
    edit.journal = undo_journal_length(kEditorCam);
    return edit;
}

bool impgt_holds(AppState* state, const Item* item)
{
    for (auto* i = static_cast<Item*>(dsn_item_list(state)->first); i; i = i->next)
        if (i == item)
            return true;
    return false;
}

// After an import that failed, the selection and the check result are the
// records they were, and the edit's undo step undoes and redoes.
void impgt_expect_given_back(AppState* state, const ImpgtEdit& edit)
{
    ASSERT_NE(state->selection, nullptr);
    EXPECT_EQ(state->selection->first, edit.picked);
    EXPECT_EQ(edit.picked->w2, edit.line);
    EXPECT_EQ(drc_violations_first(state), edit.found);
    EXPECT_EQ(state->drc_violations->count, 1);
    EXPECT_EQ(undo_journal_length(kEditorCam), edit.journal);
    edit_sel_clear(state, 0);
    drc_violations_clear(state);
    ASSERT_EQ(undo_can_undo(state), 1);
    undo_replay_back(state);
    EXPECT_FALSE(impgt_holds(state, edit.line)) << "undone";
    ASSERT_EQ(undo_can_redo(state), 1);
    undo_replay_forward(state);
    EXPECT_TRUE(impgt_holds(state, edit.line)) << "redone";
}

// An edit, then an import that fails after the job was set aside for it,
// one importer after the other: the edit's undo step, the selection and the
// check results come back with the design, which saves as it did before
// the import.
TEST_F(ImportGuardTest, AFailedImportGivesBackTheUndoStepsSelectionAndCheckResults)
{
    ASSERT_NO_FATAL_FAILURE(open_sample_board());
    state->settings->undo_on = 1;
    undo_init(state);
    for (const ImpgtLateFailure& run : impgt_failing_after_the_reset()) {
        SCOPED_TRACE(run.importer->name);
        const ImpgtEdit edit = impgt_edit(state);
        EXPECT_EQ(impgt_run(state, home, run), 0);
        EXPECT_TRUE(marked_layer());
        impgt_expect_given_back(state, edit);
        // the saved design: saving ends the undo step, so it is compared apart
        impgt_edit(state);
        const std::string before = saved();
        EXPECT_EQ(impgt_run(state, home, run), 0);
        EXPECT_EQ(saved(), before);
        edit_sel_clear(state, 0);
        drc_violations_clear(state);
    }
}

// After an import that was done, the journal holds nothing of the design
// open before it, and undo and redo change nothing.
TEST_F(ImportGuardTest, AfterAnImportNoUndoStepNamesTheDesignOpenBeforeIt)
{
    state->settings->undo_on = 1;
    undo_init(state);
    for (const ImpgtImporter& importer : kImpgtImporters) {
        SCOPED_TRACE(importer.name);
        undo_set_recording(1);
        undo_begin_step(state);
        ListHead* line = vtx_list_new();
        vtx_append(line, 0, 0, 0);
        vtx_append(line, 1000000, 0, 0);
        DrawAttr attr{lyr_first(state->current_list), -1, 0, 254000};
        ASSERT_NE(itm_add_line(state, dsn_item_list(state), line, &attr, nullptr, 0), nullptr);
        ASSERT_EQ(undo_can_undo(state), 1);
        const ImpgtLateFailure run{&importer, frame_test::read_file(impgt_data(importer.real)), "", ""};
        EXPECT_EQ(impgt_run(state, home, run), 1);
        EXPECT_EQ(undo_journal_length(kEditorCam), 0);
        EXPECT_EQ(undo_can_undo(state), 0);
        EXPECT_EQ(undo_can_redo(state), 0);
        const std::string after = saved();
        undo_replay_back(state);
        undo_replay_forward(state);
        EXPECT_EQ(saved(), after);
        mark();
    }
}

// The job reset keeps the simple font's text styles; the new job an import
// starts from has them too, and a done import keeps them (another font's
// style goes with its font).
TEST_F(ImportGuardTest, ADoneImportKeepsTheSimpleFontsStylesAsTheJobResetDoes)
{
    FontRec* simple = font_find_simple(state);
    ASSERT_NE(simple, nullptr);
    ASSERT_NE(style_get(state, simple, 1000000, 100000, 200000, 0.0, 0.0, 1.0, 0, 0), nullptr);
    ASSERT_NE(style_get(state, font_get(state, "OTHER.EFN"), 1500000, 0, 0, 0.0, 0.0, 1.0, 0, 0), nullptr);
    for (const ImpgtImporter& importer : kImpgtImporters) {
        SCOPED_TRACE(importer.name);
        const ImpgtLateFailure run{&importer, frame_test::read_file(impgt_data(importer.real)), "", ""};
        EXPECT_EQ(impgt_run(state, home, run), 1);
        int kept = 0, other = 0;
        for (TextStyle* s = style_list_first(state); s; s = s->next) {
            kept += s->font == font_find_simple(state) && s->height == 1000000 && s->char_space == 100000 &&
                    s->line_space == 200000;
            other += s->height == 1500000;
        }
        EXPECT_EQ(kept, 1);
        EXPECT_EQ(other, 0);
    }
}

// The records an import passed over: a line a record, naming the file and
// the line, the same record met by a second pass once, at most 20 listed
// and the rest counted, the count last; told only of an import that stood.
TEST_F(ImportGuardTest, RecordsPassedOverAreListedWithTheirCountWhenTheImportStands)
{
    plat::test_begin();
    import_skips_begin("in.asc");
    import_skip(3, "a keepout piece (%s) was passed over", "KPTCLS");
    import_skip(3, "a keepout piece (%s) was passed over", "KPTCLS");  // the second pass
    import_skip(9, "the KEEPOUT item \"K\" was passed over");
    EXPECT_EQ(import_skips_count(), 2);
    plat::expect_box("WARNING", plat::IDOK);
    EXPECT_EQ(import_skips_end(1), 2);
    EXPECT_TRUE(plat::unused_expectations().empty());
    ASSERT_FALSE(plat::ui_log().empty());
    EXPECT_EQ(plat::ui_log().back().text, "in.asc, line 3: a keepout piece (KPTCLS) was passed over.\n"
                                          "in.asc, line 9: the KEEPOUT item \"K\" was passed over.\n"
                                          "in.asc: 2 record(s) passed over.");
    EXPECT_EQ(import_skips_count(), 0) << "ended";

    import_skips_begin("big.pcb");
    for (int line = 1; line <= 23; ++line)
        import_skip(line, "the object \"X%d\", which the format does not know, was passed over", line);
    plat::expect_box("WARNING", plat::IDOK);
    EXPECT_EQ(import_skips_end(1), 23);
    const std::string text = plat::ui_log().back().text;
    EXPECT_NE(text.find("big.pcb, line 20: the object \"X20\""), std::string::npos) << text;
    EXPECT_EQ(text.find("line 21:"), std::string::npos) << text;
    EXPECT_NE(text.find("\n... and 3 more.\nbig.pcb: 23 record(s) passed over."), std::string::npos) << text;

    // a failed import tells nothing of them, and nothing is noted outside one
    import_skips_begin("bad.asc");
    import_skip(4, "a keepout piece (KPTCIR) was passed over");
    const std::size_t boxes = plat::ui_log().size();
    EXPECT_EQ(import_skips_end(0), 1);
    import_skip(5, "a keepout piece (KPTCIR) was passed over");
    EXPECT_EQ(import_skips_count(), 0);
    EXPECT_EQ(plat::ui_log().size(), boxes);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST(ImportLinesTest, LinesAreBoundedAndTheLastNeedsNoLineFeed)
{
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
        int last;  // what follows the lines: 0 the end, -1 a fault
    } cases[] = {
        {"empty", "", {}, 0},
        {"CR LF and a last line without LF", "one\r\n\ntwo", {"one", "", "two"}, 0},
        {"a line at the limit", std::string(kImportLineLimit, 'a') + "\nb\n",
         {std::string(kImportLineLimit, 'a'), "b"}, 0},
        {"a line over the limit", "a\n" + std::string(kImportLineLimit + 1, 'a') + "\n", {"a"}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), file);
        std::rewind(file);
        ImportLines lines;
        import_lines_open(&lines, file);
        ImportFault fault{};
        std::vector<std::string> read;
        int status = 0;
        while ((status = import_lines_next(&lines, &fault)) == 1)
            read.emplace_back(lines.text, lines.length);
        EXPECT_EQ(read, c.lines);
        EXPECT_EQ(status, c.last);
        if (c.last < 0) {
            EXPECT_EQ(fault.line, 2);
            EXPECT_NE(std::strstr(fault.what, "longer than 1048576 bytes"), nullptr) << fault.what;
        } else {
            EXPECT_STREQ(fault.what, "");
        }
        EXPECT_LE(lines.capacity, kImportLineLimit + 1);
        import_lines_close(&lines);
        std::fclose(file);
    }
}

}  // namespace
