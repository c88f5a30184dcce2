// The design file's settings, layer, design-settings and step-and-repeat
// sections, the writer driver, the reader road and the defaults file.
#include <array>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <vector>

#include "design/design.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "plat/testdriver.h"
#include "poly/panel_records.h"
#include "poly/poly.h"

#include "design_test_util.h"
#include "frame_ui_fixture.h"

using design_test::next_word;
using design_test::stream_of;
using design_test::text_of;
using design_test::written_by;

namespace {

// The sections under test are pairs of a writer and a reader over one AppState. A test typically
// fills the state, takes the written text, changes or clears the state, reads the text back and
// compares values or a second writing. SetUp supplies the empty starting point that the literal
// texts depend on: no layers, step-and-repeat offsets, anchor, border vertices or tool tables.
class DesignIo : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, because the lines below work on the state it
        // provides.
        frame_ui::Fixture::SetUp();
        app_editor_docs_create(state);
        state->design = app_design();
        // The step-and-repeat table is reached without an AppState, so it belongs to the process
        // rather than to the test. It is emptied here and again in TearDown.
        app_sr_free_all();
        // Index 0 is asked for each time because a deletion moves the next layer to the front; the
        // loop ends when lyr_nth returns null on the empty list.
        while (LayerRec* l = lyr_nth(layers(), 0))
            lyr_delete(state, layers(), l);
        state->design->anchor_set = 0;
        vtx_list_free(static_cast<ListHead*>(state->design->words[33]), 1);
        // The slot is cleared right after its list is freed, so that the next SetUp or a writer
        // does not follow a dangling pointer.
        state->design->words[33] = nullptr;
        // the design outlives a case: the tool tables an earlier one read go
        nc_tbl_delete_all(state);
    }
    void TearDown() override
    {
        // The table is freed while the base fixture's state still stands, so the next test in the
        // process, whichever fixture it uses, does not inherit offsets.
        app_sr_free_all();
        frame_ui::Fixture::TearDown();
    }
    ListHead* layers() { return state->lists[0]; }
    LayerRec* add_layer(int number, const char* name, int type)
    {
        // Used as find-or-create: after SetUp the list is empty, yet the result is written to
        // without a null test. Tests that need to know whether a layer exists use
        // lyr_find_existing, which returns nullptr for a missing number.
        LayerRec* l = lyr_find(layers(), number);
        str_copy_n(l->name, name, sizeof l->name);
        l->type = type;
        return l;
    }
    // Returns the text a section writer produces. A writer reports success with 0; a failure is
    // recorded but does not stop the test, so the text is still returned for the caller's
    // comparison.
    std::string written(int (*writer)(AppState*, std::FILE*))
    {
        return written_by([&](std::FILE* f) { EXPECT_EQ(writer(state, f), 0); });
    }
    // reads the section after its head word
    void read_section(const std::string& text)
    {
        std::FILE* f = stream_of(text);
        // The dispatcher takes the head word separately and expects the stream to stand just
        // behind it. One dispatch is made, so text after the section's end word stays unread; the
        // step-and-repeat test uses that.
        std::string head = next_word(f);
        int stop = 0;
        EXPECT_GE(dsn_dispatch_word(state, f, head.c_str(), &stop), 0) << head;
        std::fclose(f);
    }
    // The golden file's text; with KORVEL_UPDATE_GOLDEN set the actual text
    // is written there first (review the change before committing it).
    static std::string io_golden(const char* name, const std::string& actual)
    {
        std::string path = std::string(KORVEL_SOURCE_DIR) + "tests/golden/design/" + name;
        if (std::getenv("KORVEL_UPDATE_GOLDEN"))
            frame_test::write_file(path, actual);
        // In update mode this reads back what was just stored, so the caller's comparison passes
        // whatever the text is. The comparison tests something only when the variable is unset.
        return frame_test::read_file(path);
    }
};

TEST_F(DesignIo, SettingsReadBackWriteTheSameText)
{
    Settings* s = state->settings;
    s->unit_system = 1;
    s->resolution = 3;
    s->composite_view = 1;
    s->composite_id = 2;
    // A non-default value in the middle of an array shows that the slots keep their positions.
    s->output.mill_commands[2] = 99;
    s->output.parse_tools[0] = 2;
    str_copy_n(s->output.header[1], "M48 header line", sizeof s->output.header[1]);
    // The path holds both characters that need escaping inside a quoted value. In the file each
    // backslash and each inner quote gets a backslash in front, as the search for IMP_POEX below
    // spells out.
    str_copy_n(s->formats.poly_exterior, "C:\\cam\\ext \"x\"", sizeof s->formats.poly_exterior);
    std::string first = written(dsn_write_settings);
    ASSERT_NE(first.find("*SETTINGS\nUNIT 1\nRESOLUTION 3\n"), std::string::npos);
    ASSERT_NE(first.find("IMP_POEX \"C:\\\\cam\\\\ext \\\"x\\\"\"\n"), std::string::npos);
    ASSERT_NE(first.find("HEADER MILL M48 header line\n"), std::string::npos);
    // The end word is 13 characters and the two newlines make 15, so this checks that the text
    // ends with one empty line and nothing more.
    ASSERT_EQ(first.substr(first.size() - 15), "*END_SETTINGS\n\n");

    // The state goes back to defaults before reading, otherwise the checks after the read would
    // pass on values that had never left the state.
    app_job_defaults(state);
    EXPECT_EQ(s->unit_system, 0);
    std::FILE* f = stream_of(first);
    // The stream still begins with the *SETTINGS head word here, unlike in read_section. The
    // reader passes over it and still returns 0.
    EXPECT_EQ(dsn_read_settings(state, f), 0);
    // An empty word means end of stream: the reader consumed its own end word and nothing is left
    // over.
    EXPECT_EQ(next_word(f), "");
    std::fclose(f);
    EXPECT_EQ(s->unit_system, 1);
    EXPECT_EQ(s->output.mill_commands[2], 99);
    EXPECT_STREQ(s->formats.poly_exterior, "C:\\cam\\ext \"x\"");
    // Comparing a second writing with the first covers the records that have no check of their own
    // above.
    EXPECT_EQ(written(dsn_write_settings), first);
}

// The values of one record (or one editor's part of it) as a text, for the
// settings round trip below.
struct DtripRow {
    std::string name;
    std::function<std::string(AppState*)> value;
};

// A space after each number keeps neighbours apart, so {1, 23} and {12, 3} give different texts.
std::string dtrip_ints(const std::int32_t* v, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += std::to_string(v[i]) + " ";
    return out;
}

std::string dtrip_chars(const char* v, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += std::to_string(int(static_cast<unsigned char>(v[i]))) + " ";
    // Characters are shown as numbers so that line ends are visible in a failure message: '$',
    // newline, carriage return gives "36 10 13 ". Going through unsigned char keeps values above
    // 127 positive where char is signed.
    return out;
}

// Expects exactly three entries, the size of both offset tables in Settings. The number and both
// coordinates are included, so an entry whose number is 0 is still compared by position.
std::string dtrip_offsets(const MachineOffset* offsets)
{
    std::string out;
    for (int i = 0; i < 3; ++i)
        out += std::to_string(offsets[i].number) + " " + std::to_string(offsets[i].x) + " " +
               std::to_string(offsets[i].y) + " ";
    return out;
}

std::string dtrip_real(double v)
{
    char text[40];
    // Six decimals fix the precision of the comparison: 22.5 becomes "22.500000", and differences
    // smaller than that are not seen.
    std::snprintf(text, sizeof text, "%.6f", v);
    return text;
}

// File kinds the "FEXT" records carry back; the symbol library's (1045) is
// written but not taken back.
const int kDtripExtKinds[] = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011,
                              1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1042, 1043, 1044};
// Also the upper end of the range DtripExtGuard saves, so it has to stay the highest kind that a
// test changes.
constexpr int kDtripSymbolKind = 1045;

// Builds one row for each record, or for each editor or file kind where a record repeats. The name
// appears in failure messages only. A record added to the settings section needs a row here and a
// non-default value in dtrip_set_all; without the latter the round trip test reports that it keeps
// its default.
std::vector<DtripRow> dtrip_rows()
{
    std::vector<DtripRow> rows = {
        {"UNIT", [](AppState* a) { return dtrip_ints(&a->settings->unit_system, 1); }},
        {"RESOLUTION", [](AppState* a) { return dtrip_ints(&a->settings->resolution, 1); }},
        {"WND_CENTER", [](AppState* a) { return dtrip_ints(&a->session->views[0].cx, 1) + dtrip_ints(&a->session->views[0].cy, 1); }},
        {"WND_EXT", [](AppState* a) { return dtrip_ints(&a->session->views[0].width, 1) + dtrip_ints(&a->session->views[0].height, 1); }},
        {"SNAP", [](AppState* a) { return dtrip_ints(&a->settings->object_snap[0], 1) + dtrip_ints(&a->settings->snap_pixels[0], 1); }},
        {"VIEWMODE, FILL_MODE", [](AppState* a) { return dtrip_ints(&a->settings->fill_mode, 1) + dtrip_ints(&a->settings->transparent, 1); }},
        {"VIEWMILLPATHDIR", [](AppState* a) { return dtrip_ints(&a->settings->nc_annotate_mill, 1); }},
        {"VIEWDRILLTENT", [](AppState* a) { return dtrip_ints(&a->settings->nc_annotate_drill, 1); }},
        {"COMPOSITE_VIEW", [](AppState* a) { return dtrip_ints(&a->settings->composite_view, 1); }},
        {"COMPOSITE_ID", [](AppState* a) { return dtrip_ints(&a->settings->composite_id, 1); }},
        {"CURRENT_LAYERID", [](AppState* a) { return std::to_string(a->attr->layer ? a->attr->layer->number : -1); }},
        {"CURRENT_APERID", [](AppState* a) { return dtrip_ints(&a->attr->dcode, 1); }},
        {"IPC_CR", [](AppState* a) { return dtrip_ints(&a->settings->ipc_cr, 1); }},
        {"REFRESHFONTS", [](AppState* a) { return dtrip_ints(&a->settings->refresh_fonts, 1); }},
        {"MACHINE_TYPE", [](AppState* a) { return dtrip_ints(a->settings->formats.type, 3); }},
        {"MACHINE_INTDIGITS", [](AppState* a) { return dtrip_ints(a->settings->formats.integer_digits, 3); }},
        {"MACHINE_DECDIGITS", [](AppState* a) { return dtrip_ints(a->settings->formats.decimal_digits, 3); }},
        {"MACHINE_ZEROS", [](AppState* a) { return dtrip_ints(a->settings->formats.zero, 3); }},
        {"MACHINE_UNIT", [](AppState* a) { return dtrip_ints(a->settings->formats.unit, 3); }},
        {"MACHINE_MODE", [](AppState* a) { return dtrip_ints(a->settings->formats.mode, 3); }},
        {"MACHINE_MODAL, EXP_XYMODAL", [](AppState* a) { return dtrip_ints(a->settings->export_modal, 3); }},
        {"EXCELLON_VER", [](AppState* a) { return dtrip_ints(a->settings->output.excellon_ver, 2); }},
        {"EXCELLON_T00", [](AppState* a) { return dtrip_ints(a->settings->output.excellon_t00, 2); }},
        {"EXP_GENERATE_HDR", [](AppState* a) { return dtrip_ints(a->settings->output.generate_header, 2); }},
        {"EXP_GENERATE_TOOLS", [](AppState* a) { return dtrip_ints(a->settings->output.generate_tools, 2); }},
        {"EXP_PARSE_TOOLS", [](AppState* a) { return dtrip_ints(a->settings->output.parse_tools, 2); }},
        {"HEADER", [](AppState* a) { return std::string(a->settings->output.header[0]) + "|" + a->settings->output.header[1]; }},
        {"EXP_TOOLS_FILE", [](AppState* a) { return std::string(a->settings->output.tools_file[0]) + "|" + a->settings->output.tools_file[1]; }},
        {"EXP_TRAILER_FILE", [](AppState* a) { return std::string(a->settings->output.trailer_file[0]) + "|" + a->settings->output.trailer_file[1]; }},
        {"MILL_COMMANDS", [](AppState* a) { return dtrip_ints(a->settings->output.mill_commands, 5); }},
        {"MACHINE_OFFSETS", [](AppState* a) { return dtrip_offsets(a->settings->offsets_design); }},
        {"PANEL_MACHINE_OFFSETS", [](AppState* a) { return dtrip_offsets(a->settings->offsets_panel); }},
        {"MILL_ADDLINE", [](AppState* a) { return std::to_string(a->settings->output.mill_addline_on) + " " + a->settings->output.mill_addline; }},
        {"FILMBOX_SETTINGS", [](AppState* a) {
             std::string out = std::to_string(filmbox_history_count(a->settings)) + ":";
             std::int32_t w, h, code;
             // The getter returns 0 past the last entry, which ends the loop. The count is written
             // in front, so a lost or doubled entry shows even where the sizes agree.
             for (int i = 0; filmbox_history_get(a->settings, i, &w, &h, &code); ++i)
                 out += " " + std::to_string(w) + "," + std::to_string(h) + "," + std::to_string(code);
             return out;
         }},
        {"FILMBOX", [](AppState* a) { return dtrip_ints(a->settings->film_box, 4); }},
        {"FILMBOX_ORIGIN", [](AppState* a) { return dtrip_ints(&a->settings->output.filmbox_origin, 1); }},
        {"SECTORIZE", [](AppState* a) { return dtrip_ints(&a->settings->output.sectorize, 1); }},
        {"SECT_ANGLE", [](AppState* a) { return dtrip_real(a->settings->output.sect_angle); }},
        {"TEXTSTYLE3", [](AppState* a) {
             const TextStyle& t = a->settings->text_style;
             // The three sizes are copied into an array because dtrip_ints wants consecutive
             // integers and should not rely on how TextStyle lays out its fields.
             const std::int32_t sizes[3] = {t.height, t.char_space, t.line_space};
             return dtrip_ints(sizes, 3) + dtrip_real(t.angle) + " " + dtrip_real(t.slant) + " " + dtrip_real(t.x_scale) +
                    " " + std::to_string(t.just) + " " + std::to_string(t.flags);
         }},
        {"UNDO", [](AppState* a) { return dtrip_ints(&a->settings->undo_on, 1); }},
        {"AUTO_BACKUP", [](AppState* a) { return dtrip_ints(&a->settings->autosave_on, 1); }},
        {"BACKUP_INTERVAL", [](AppState* a) { return dtrip_ints(&a->settings->autosave_minutes, 1); }},
        {"EXP_EOB", [](AppState* a) { return dtrip_chars(a->settings->export_eob, 3); }},
        {"EXP_PHOTOEX", [](AppState* a) { return dtrip_ints(&a->settings->export_photo_expose, 1); }},
        {"EXP_INCLUDECR", [](AppState* a) { return dtrip_ints(&a->settings->export_cr, 1); }},
        {"EXP_GBR_INCLUDEHDR", [](AppState* a) { return dtrip_ints(&a->settings->export_hdr_comments, 1); }},
        {"EXP_GBR_USE_SR", [](AppState* a) { return dtrip_ints(&a->settings->output.gbr_use_sr, 1); }},
        {"EXP_DRILL_TOOL", [](AppState* a) { return dtrip_ints(a->settings->output.drill_tool, 7); }},
        {"EXP_MILL_TOOL", [](AppState* a) { return dtrip_ints(a->settings->output.mill_tool, 7); }},
        {"EXP_SM_FEEDRATE", [](AppState* a) { return dtrip_ints(&a->settings->output.sm_feedrate, 1); }},
        {"EXP_INCLUDE_DRILLS", [](AppState* a) { return dtrip_ints(&a->settings->output.include_drills, 1); }},
        {"EXP_NC_SR", [](AppState* a) { return dtrip_ints(a->settings->output.nc_sr, 2); }},
        {"EXP_EXC_OFFSET", [](AppState* a) { return dtrip_ints(a->settings->output.exc_offset, 2); }},
        {"EXP_FIRESWAPAXES", [](AppState* a) { return dtrip_ints(&a->settings->output.fire_swap_axes, 1); }},
        {"EXP_FIRENEXTEQUALEQUAL", [](AppState* a) { return dtrip_ints(&a->settings->export_equal, 1); }},
        {"IMP_EOB", [](AppState* a) { return dtrip_chars(a->settings->import_eob, 3); }},
        {"IMP_XYMODAL", [](AppState* a) { return dtrip_ints(a->settings->import_modal, 3); }},
        {"IMP_QUADRANT", [](AppState* a) { return dtrip_ints(&a->settings->import_arc_360, 1); }},
        {"IMP_PHOTOEX", [](AppState* a) { return dtrip_ints(&a->settings->import_photo_expose, 1); }},
        {"IMP_IGNARCEND", [](AppState* a) { return dtrip_ints(&a->settings->import_ignore_arcs, 1); }},
        {"IMP_POEX", [](AppState* a) { return std::string(a->settings->formats.poly_exterior); }},
        {"IMP_POIN", [](AppState* a) { return std::string(a->settings->formats.poly_interior); }},
        {"IMP_DEFAULTPOLARITY", [](AppState* a) { return dtrip_ints(&a->settings->formats.import_polarity, 1); }},
        {"DRC_DELALL", [](AppState* a) { return dtrip_ints(&a->settings->output.drc_delete_all, 1); }},
        {"DRC_DELFILE", [](AppState* a) { return dtrip_ints(&a->settings->output.drc_delete_file, 1); }},
    };
    for (int e = 0; e < kEditorCount; ++e) {
        // The editor number is captured by value, since the function is called long after the loop
        // variable is gone.
        rows.push_back({"GRID2 editor " + std::to_string(e), [e](AppState* a) {
                            const Settings* s = a->settings;
                            return dtrip_ints(&s->grid_visible[e], 1) + dtrip_ints(&s->grid_snap[e], 1) +
                                   dtrip_ints(&s->grid_table[2 * (e * kGridsPerEditor * 2)], kGridsPerEditor * 4);
                        }});
        rows.push_back({"VIEWOPTIONS4 editor " + std::to_string(e), [e](AppState* a) {
                            const EditorViewOptions& v = a->settings->view_options[e];
                            // Flattened in a fixed order so that two flags swapped by the reader
                            // give a different text.
                            const std::int32_t flags[8] = {v.film_box,      v.circuit_images, v.centroids,
                                                           v.merged,        v.min_repaint,    v.padstack_marks,
                                                           v.outline_top,   v.outline_bottom};
                            return dtrip_ints(flags, 8) + dtrip_ints(v.test_points, 3);
                        }});
    }
    for (int kind : kDtripExtKinds)
        rows.push_back({"FEXT " + std::to_string(kind), [kind](AppState*) { return std::string(file_kind_default_ext(kind)); }});
    return rows;
}

// Puts the file kinds' default extensions back when the test ends.
struct DtripExtGuard {
    std::vector<std::string> saved;
    DtripExtGuard()
    {
        for (int kind = 1000; kind <= kDtripSymbolKind; ++kind)
            saved.push_back(file_kind_default_ext(kind));
    }
    // May be called more than once: the round trip test calls it halfway to reset the extensions,
    // and the destructor calls it again.
    void restore() const
    {
        for (int kind = 1000; kind <= kDtripSymbolKind; ++kind)
            file_kind_set_default_ext(kind, saved[std::size_t(kind - 1000)].c_str());
    }
    // Runs on an early return from a failed ASSERT as well, so changed extensions do not leak into
    // later tests.
    ~DtripExtGuard() { restore(); }
};

// Every value the section carries, away from what a new design has; the
// screen furniture apart, as showing a bar changes the view's extents.
void dtrip_set_all(AppState* a, LayerRec* layer)
{
    Settings* s = a->settings;
    s->unit_system = 1;
    s->resolution = 3;
    view_set_size(a, 30000000, 20000000, 0);
    view_set_center(a, 1270000, -2540000);
    for (int e = 0; e < kEditorCount; ++e) {
        s->grid_visible[e] = 0;
        s->grid_snap[e] = 0;
        // odd values, where every preset is even
        for (int g = 0; g < kGridsPerEditor; ++g) {
            // The table is indexed by editor, grid, unit and axis. With editor 0 and grid 1 the
            // first pair starts at 2 * (1 * 2 + 0) = 4 and the second at 2 * (1 * 2 + 1) = 6.
            std::int32_t* en = &s->grid_table[2 * ((e * kGridsPerEditor + g) * 2 + 0)];
            std::int32_t* mm = &s->grid_table[2 * ((e * kGridsPerEditor + g) * 2 + 1)];
            // Runs from 1 without repeating over editors and grids, so a grid stored under the
            // wrong editor is noticed. For k = 1 the four values are 12703, 12705, 50007 and
            // 50009.
            const std::int32_t k = e * kGridsPerEditor + g + 1;
            en[0] = 12700 * k + 3;
            en[1] = 12700 * k + 5;
            mm[0] = 50000 * k + 7;
            mm[1] = 50000 * k + 9;
        }
        EditorViewOptions& v = s->view_options[e];
        // The last two values alternate, 0 and 2 for even editors, 2 and 0 for odd ones, so that
        // exchanging the two fields or two neighbouring editors is seen.
        v = EditorViewOptions{1, 0, 1, 0, 1, 1, {0, 0, 0}, e % 2 ? 2 : 0, e % 2 ? 0 : 2};
    }
    s->object_snap[0] = 1;
    s->snap_pixels[0] = 4;
    s->fill_mode = 2;
    s->transparent = 1;
    s->nc_annotate_mill = 1;
    s->nc_annotate_drill = 1;
    s->composite_view = 1;
    s->composite_id = 3;
    a->attr->layer = layer;
    a->attr->dcode = 17;
    s->ipc_cr = 0;  // a job starts with it on
    s->refresh_fonts = 1;
    const std::int32_t types[3] = {0, 4, 4};
    for (int i = 0; i < 3; ++i)
        fmt_set_type(a, i, types[i]);
    OutputFormats& f = s->formats;
    // The digit counts have to stay within the ranges the reader accepts, 1 to 5 and 0 to 6. A
    // count outside them would be written but refused on the way back.
    const std::int32_t integer[3] = {3, 4, 3}, decimal[3] = {5, 3, 2}, zero[3] = {1, 2, 1};
    for (int i = 0; i < 3; ++i) {
        f.integer_digits[i] = integer[i];
        f.decimal_digits[i] = decimal[i];
        f.zero[i] = zero[i];
        f.unit[i] = 1;
        f.mode[i] = 1;
        s->export_modal[i] = 0;
        s->import_modal[i] = 0;
    }
    OutputOptions& o = s->output;
    for (int i = 0; i < 2; ++i) {
        // The two slots get 1 and 2, so a reader that exchanges them fails.
        o.excellon_ver[i] = 1 + i;
        o.excellon_t00[i] = 1;
        o.generate_header[i] = 1;
        o.generate_tools[i] = 1;
        o.nc_sr[i] = 1;
        o.exc_offset[i] = 1 + i;
    }
    o.parse_tools[0] = 2;
    o.parse_tools[1] = 1;
    str_copy_n(o.header[0], "M48 drill header", sizeof o.header[0]);
    str_copy_n(o.header[1], "M48 mill header", sizeof o.header[1]);
    str_copy_n(o.tools_file[0], "drill.tls", sizeof o.tools_file[0]);
    str_copy_n(o.tools_file[1], "mill.tls", sizeof o.tools_file[1]);
    str_copy_n(o.trailer_file[0], "drill.end", sizeof o.trailer_file[0]);
    str_copy_n(o.trailer_file[1], "mill.end", sizeof o.trailer_file[1]);
    const std::int32_t mill[5] = {1, 33, 46, 48, 0};
    std::memcpy(o.mill_commands, mill, sizeof mill);
    // Negative coordinates and entries numbered 0 with non-zero positions are included: the
    // position has to be carried even when the number is 0.
    const MachineOffset design[3] = {{1, 100, -200}, {1, 300, -400}, {0, 500, 600}};
    const MachineOffset panel[3] = {{1, -1, -2}, {0, 3, 4}, {1, 5, 6}};
    std::memcpy(s->offsets_design, design, sizeof design);
    std::memcpy(s->offsets_panel, panel, sizeof panel);
    o.mill_addline_on = 1;
    str_copy_n(o.mill_addline, "G04 extra line", sizeof o.mill_addline);
    // Three different entries, so that the order of the history is tested too. The largest
    // product, 18 * 12700000 = 228600000, still fits 32 bits.
    filmbox_history_add(s, 18 * 12700000, 16 * 12700000, 2);
    filmbox_history_add(s, 10 * 12700000, 8 * 12700000, 4);
    filmbox_history_add(s, 5 * 12700000, 5 * 12700000, 5);
    const std::int32_t box[4] = {-12700, -25400, 18 * 12700000, 16 * 12700000};
    std::memcpy(s->film_box, box, sizeof box);
    o.filmbox_origin = 5;
    o.sectorize = 1;
    // This and the text style's fractions below are exact in binary and need at most two decimals,
    // so the round trip cannot fail through rounding.
    o.sect_angle = 22.5;
    TextStyle& t = s->text_style;
    t.height = 508000;
    t.char_space = 50800;
    t.line_space = 101600;
    t.angle = 30.5;
    t.slant = 12.25;
    t.x_scale = 0.75;
    t.just = kJustRight | kJustTop;
    t.flags = kStyleMirror | kStyleVisible;
    // Set to 0 because the default is on; the same goes for the modal flags above and export_equal
    // below.
    s->undo_on = 0;
    s->autosave_on = 1;
    s->autosave_minutes = 25;
    for (std::size_t i = 0; i < std::size(kDtripExtKinds); ++i)
        file_kind_set_default_ext(kDtripExtKinds[i], ("k" + std::to_string(i)).c_str());
    file_kind_set_default_ext(kDtripSymbolKind, "ksym");
    // Newline and carriage return are themselves line ends in the design file, so the record has
    // to carry them without breaking its own line.
    const char export_eob[3] = {'$', '\n', '\r'}, import_eob[3] = {'$', '%', '#'};
    std::memcpy(s->export_eob, export_eob, 3);
    std::memcpy(s->import_eob, import_eob, 3);
    s->export_photo_expose = 1;
    s->export_cr = 1;
    s->export_hdr_comments = 1;
    o.gbr_use_sr = 1;
    for (int i = 0; i < 7; ++i) {
        // Rising numbers for one array and falling ones for the other, so that a reader filling
        // the wrong array is caught.
        o.drill_tool[i] = 1 + i;
        o.mill_tool[i] = 7 - i;
    }
    o.sm_feedrate = 1500;
    o.include_drills = 1;
    o.fire_swap_axes = 1;
    s->export_equal = 0;
    s->import_arc_360 = 1;
    s->import_photo_expose = 1;
    s->import_ignore_arcs = 1;
    str_copy_n(f.poly_exterior, "ext.txt", sizeof f.poly_exterior);
    str_copy_n(f.poly_interior, "C:\\cam\\in \"x\"", sizeof f.poly_interior);
    f.import_polarity = -1;
    o.drc_delete_all = 1;
    o.drc_delete_file = 1;
}

// Goes through five steps: note the defaults, change everything, write, restore the defaults, read
// back. The checks between the steps make sure that the final comparison cannot pass on values
// left over from an earlier step.
TEST_F(DesignIo, SettingsRoundTripCarriesEveryRecord)
{
    DtripExtGuard extensions;
    LayerRec* first = add_layer(0, "First", 0);
    LayerRec* fifth = add_layer(5, "Fifth", 3);
    app_job_defaults(state);
    // The current layer is fixed to number 0 here and moved to number 5 by dtrip_set_all, so
    // CURRENT_LAYERID has a change to carry.
    state->attr->layer = first;
    // what a new design has, and the whole records to come back to
    const Settings fresh_settings = *state->settings;
    const SessionState fresh_session = *state->session;
    const DrawAttr fresh_attr = *state->attr;
    const std::vector<DtripRow> rows = dtrip_rows();
    std::vector<std::string> fresh, set;
    // A floor rather than an exact count, so adding a record needs no change here.
    ASSERT_GE(rows.size(), 52u);
    for (const DtripRow& r : rows)
        fresh.push_back(r.value(state));

    dtrip_set_all(state, fifth);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        set.push_back(rows[i].value(state));
        EXPECT_NE(set[i], fresh[i]) << rows[i].name << " keeps its default";
    }
    const std::string text = written(dsn_write_settings);
    EXPECT_NE(text.find("FEXT SYMB ksym \n"), std::string::npos) << text;

    *state->settings = fresh_settings;
    *state->session = fresh_session;
    *state->attr = fresh_attr;
    // The three assignments above do not reach the extensions, which live outside the state.
    extensions.restore();
    for (std::size_t i = 0; i < rows.size(); ++i)
        ASSERT_EQ(rows[i].value(state), fresh[i]) << rows[i].name << " was not reset";

    // the settings pass of a load: the drawing attributes and the text
    // style it read are made current after it
    std::FILE* f = stream_of(text);
    // The order follows a load: prepare, read the section, then apply it. Some rows, such as the
    // current layer and D-code, live outside Settings and are compared after the last of these
    // calls.
    dsn_load_begin_sections(state);
    EXPECT_EQ(dsn_read_settings(state, f), 0);
    dsn_load_after_settings(state);
    EXPECT_EQ(next_word(f), "");
    std::fclose(f);
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].value(state), set[i]) << rows[i].name;
    // The last saved entry is the symbol library's, so this compares with the extension from
    // before the test.
    EXPECT_STREQ(file_kind_default_ext(kDtripSymbolKind), extensions.saved.back().c_str())
        << "the symbol library's extension is not taken back";
    // Set by hand because the reader skips it; otherwise the second writing would differ from the
    // first in that one FEXT line.
    file_kind_set_default_ext(kDtripSymbolKind, "ksym");
    EXPECT_EQ(written(dsn_write_settings), text);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Four digits in the order status bar, toolbar, layer bar, panoramic window, with 1 where the
// window exists. "1010" means that the status and layer bars are shown.
std::string dtrip_bars(AppState* a)
{
    const WindowState* w = a->window;
    return std::to_string(w->status_bar != nullptr) + std::to_string(w->toolbar != nullptr) +
           std::to_string(w->layer_bar != nullptr) + std::to_string(w->panoramic != nullptr);
}

void dtrip_toggle_bars(AppState* a)
{
    ui_statbar_toggle(a, 0);
    ui_toolbar_toggle(a, 0);
    lyr_bar_toggle(a, 0);
    ui_panoramic_toggle(a, 0);
}

TEST_F(DesignIo, SettingsShowAndHideEveryBarAsTheyWere)
{
    const std::string before = dtrip_bars(state);
    dtrip_toggle_bars(state);
    const std::string toggled = dtrip_bars(state);
    // This needs the bars to start all hidden or all shown. A mixed start such as "1010" would
    // toggle to "0101" and stop the test here, so a change of the start-up bars has to keep them
    // alike.
    ASSERT_EQ(toggled, before == "0000" ? "1111" : "0000");
    const std::string toggled_text = written(dsn_write_settings);
    // Toggling back leaves the window in its first arrangement, so reading the toggled text below
    // really has to change something.
    dtrip_toggle_bars(state);
    const std::string before_text = written(dsn_write_settings);
    ASSERT_EQ(dtrip_bars(state), before);
    // A load while a command runs leaves the command as it was: the bars
    // are shown or hidden, not toggled as a command.
    ASSERT_NE(state->command, nullptr);
    state->command->done = 0;
    // The toggled text comes first because the bars are in their original arrangement at this
    // point. Each of the two reads therefore has to turn all four bars over; the opposite order
    // would start with a read that changes nothing.
    for (const auto& [text, bars] : {std::pair{toggled_text, toggled}, std::pair{before_text, before}}) {
        std::FILE* f = stream_of(text);
        dsn_read_settings(state, f);
        std::fclose(f);
        EXPECT_EQ(dtrip_bars(state), bars) << "status, tool, layer bar, panoramic window";
        EXPECT_EQ(state->command->done, 0);
    }
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(DesignIo, SettingsReaderRecordRules)
{
    Settings* s = state->settings;
    s->formats.import_polarity = -1;
    // A value the text does not contain, so that the lower-case "ipc_cr 0" below would show if it
    // were accepted.
    s->ipc_cr = 5;
    const std::string old_ext = file_kind_default_ext(1000);
    // The unknown HEADER and FEXT kinds each raise a box naming the kind. The boxes are announced
    // before the read, in the order in which the records come.
    plat::expect_box("ABC", plat::IDOK);
    plat::expect_box("XYZ", plat::IDOK);
    std::FILE* f = stream_of("MODE Fp unit 1 ipc_cr 0 EXP_PARSE_TOOLS 7 2 IMP_DEFAULTPOLARITY 0\n"
                             "HEADER ABC some line\nFEXT XYZ .q\nFEXT PCB abcde \n*end_settings after");
    // The result is 1 although two records were bad, so it is a flag and not a count. Reading goes
    // on behind a bad record, as the PCB extension after XYZ is still taken.
    EXPECT_EQ(dsn_read_settings(state, f), 1);
    // The end word is recognised in lower case too, and the stream is left directly behind it.
    EXPECT_EQ(next_word(f), "after");
    std::fclose(f);
    EXPECT_EQ(s->unit_system, 1) << "UNIT in any case";
    EXPECT_EQ(s->ipc_cr, 5) << "IPC_CR only as spelled";
    // The 7 is not a valid choice and becomes 1, while the valid 2 in the second slot is kept.
    EXPECT_EQ(s->output.parse_tools[0], 1);
    EXPECT_EQ(s->output.parse_tools[1], 2);
    // A polarity of 0 is ignored and the earlier -1 stays.
    EXPECT_EQ(s->formats.import_polarity, -1);
    // An extension is cut to four characters, so "abcde" arrives as "abcd".
    EXPECT_STREQ(file_kind_default_ext(1000), "abcd");
    // No ASSERT stands above, so this line is reached even when a check fails and the changed
    // extension does not outlive the test.
    file_kind_set_default_ext(1000, old_ext.c_str());
    EXPECT_EQ(plat::unexpected_report(), "");
}

// A digit count outside the output format's choices (1 to 5 integer, 0 to 6
// decimal digits) leaves its slot as it was: the output scale is ten to its
// power.
TEST_F(DesignIo, SettingsDigitCountsOutsideTheFormatsChoicesAreRefused)
{
    OutputFormats& f = state->settings->formats;
    for (int i = 0; i < 3; ++i) {
        // Both starting values lie within the accepted ranges and differ from the numbers in the
        // text, so a refused slot can be told from an accepted one.
        f.integer_digits[i] = 2;
        f.decimal_digits[i] = 4;
    }
    std::FILE* in = stream_of("MACHINE_DECDIGITS 6 -1 460\nMACHINE_INTDIGITS 0 5 99\n*END_SETTINGS\n");
    dsn_read_settings(state, in);
    std::fclose(in);
    // Decimal digits 6, -1 and 460: the 6 is the upper limit and is taken, the other two leave
    // their slots at 4.
    EXPECT_EQ(dtrip_ints(f.decimal_digits, 3), dtrip_ints(std::array<std::int32_t, 3>{6, 4, 4}.data(), 3));
    // Integer digits 0, 5 and 99: only the 5 is within 1 to 5, so the outer slots stay at 2.
    EXPECT_EQ(dtrip_ints(f.integer_digits, 3), dtrip_ints(std::array<std::int32_t, 3>{2, 5, 2}.data(), 3));
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(DesignIo, FilmboxOriginDerivedOnlyAtTheEndOfTheFile)
{
    Settings* s = state->settings;
    // The same FILMBOX record is read twice. With an end word the stored origin of 5 survives;
    // when the text simply runs out, the origin is worked out from the box and becomes 2.
    s->output.filmbox_origin = 5;
    std::FILE* f = stream_of("FILMBOX 0 0 10 -10\n*END_SETTINGS\n");
    dsn_read_settings(state, f);
    std::fclose(f);
    EXPECT_EQ(s->output.filmbox_origin, 5);
    f = stream_of("FILMBOX 0 0 10 -10\n");
    dsn_read_settings(state, f);
    std::fclose(f);
    EXPECT_EQ(s->output.filmbox_origin, 2);
}

TEST_F(DesignIo, DbSettingsBorderLinesOfFourVertices)
{
    // With neither anchor nor border the section is still written, as a head and an end word. The
    // step-and-repeat writer differs: it writes nothing at all when it has no offsets.
    EXPECT_EQ(written(dsn_write_db_settings), "*DB_SETTINGS\n*END_DB_SETTINGS\n\n");
    // Nine vertices are needed to see the line breaks: four on the first line, four on the second
    // and the last one on a third.
    read_section("*DB_SETTINGS\nANCHOR 5 -6\nLINE 9 0 0 1 1 2 2 3 3\n 4 4 5 5 6 6 7 7\n 8 8 0\n*END_DB_SETTINGS\n");
    EXPECT_EQ(state->design->anchor_set, 1);
    EXPECT_EQ(state->design->anchor_y, -6);
    // The text has to come back exactly, including the leading space of the continuation lines.
    EXPECT_EQ(written(dsn_write_db_settings), "*DB_SETTINGS\nANCHOR 5 -6\n"
                                              "LINE 9 0 0 1 1 2 2 3 3\n 4 4 5 5 6 6 7 7\n 8 8 0\n"
                                              "*END_DB_SETTINGS\n\n");
    // a new job starts without the last design's anchor and border
    app_job_reset(state);
    EXPECT_EQ(written(dsn_write_db_settings), "*DB_SETTINGS\n*END_DB_SETTINGS\n\n");
}

TEST_F(DesignIo, FilesRecordsKeepPositionsAndFlagRules)
{
    LayerRec* a = add_layer(0, "A", 0);
    LayerRec* b = add_layer(1, "B", 3);
    LayerRec* c = add_layer(2, "C", 4);
    str_copy_n(a->file_name, "with space.gbr", sizeof a->file_name);
    str_copy_n(b->file_name, "b.gbr", sizeof b->file_name);
    b->mirror = 1;
    // One record for three layers: A's file name contains a space and is left out, and C has no
    // file. The leading number is one more than the layer number here, so B, layer 1, is written
    // as 2.
    EXPECT_EQ(written(dsn_write_files), "*FILES2\n2 b.gbr 1 0\n*END_FILES\n\n");
    // Set before reading so that the flag of 2 in the record has something to overwrite; the check
    // below shows that it does not.
    c->negative = 1;
    // Record 3 belongs to C, layer 2. Record 9 matches no layer and is passed over.
    read_section("*FILES2\n3 c.gbr 5 2\n9 none.gbr 0 0\n*END_FILES\n");
    EXPECT_STREQ(c->file_name, "c.gbr");
    EXPECT_EQ(c->mirror, 1) << "any non-zero mirror flag is 1";
    EXPECT_EQ(c->negative, 1) << "a negative flag of 2 changes nothing";
}

TEST_F(DesignIo, LayerMapsIgnoreLayersTheDesignLacks)
{
    LayerRec* a = add_layer(0, "A", 0);
    LayerRec* b = add_layer(1, "B", 3);
    // Both layers start as their own partner, so the links checked below can only come from the
    // section.
    a->partner = a;
    b->partner = b;
    // The record for layer 7 stands between two valid ones: it must neither create that layer nor
    // keep the following record from being read.
    read_section("*LAYERMAPS\nFromTo 0 1 \nFromTo 7 0 \nFromTo 1 0 \n*END_LAYERMAPS\n");
    EXPECT_EQ(a->partner, b);
    EXPECT_EQ(b->partner, a);
    // lyr_find_existing is used for this check because lyr_find, as add_layer uses it, would
    // create the layer being looked for.
    EXPECT_EQ(lyr_find_existing(layers(), 7), nullptr);
    EXPECT_EQ(written(dsn_write_layermaps), "*LAYERMAPS\nFromTo 0 1 \nFromTo 1 0 \n*END_LAYERMAPS\n\n");
}

TEST_F(DesignIo, NumberedLayerFormReplacesTheLayerTable)
{
    add_layer(0, "Old0", 0);
    add_layer(5, "Gone", 4);
    read_section("*LAYERSWID4\n"
                 "0 Top Copper 0  1  2 0 0 0 0\n"
                 "3 Comp 5  7  8 1 0 0 0\n"
                 "4 abcdefghijklmnopqrst 4 3 3 2 0 0 0\n"
                 "*END_LAYERS\n");
    EXPECT_EQ(lyr_find_existing(layers(), 5), nullptr) << "a layer the file lacks is deleted";
    LayerRec* top = lyr_find_existing(layers(), 0);
    ASSERT_NE(top, nullptr);
    // A name may run over several words: those before the first number are joined without the
    // space, so "Top Copper" becomes "TopCopper".
    EXPECT_STREQ(top->name, "TopCopper");
    EXPECT_EQ(top->flash_color, 2);
    LayerRec* comp = lyr_find_existing(layers(), 3);
    ASSERT_NE(comp, nullptr);
    EXPECT_EQ(comp->type, 4) << "composite type read as graphic";
    EXPECT_EQ(comp->status, 1);
    // The 20-letter name is cut to 15 characters.
    EXPECT_STREQ(lyr_find_existing(layers(), 4)->name, "abcdefghijklmno");
    for (LayerRec* l = lyr_nth(layers(), 0); l; l = l->next)
        EXPECT_EQ(l->export_flag, 0);
}

// This form has neither layer numbers nor an end word. The number comes from the record's place,
// so the eighth record is layer 7, and the section ends after 32 records.
TEST_F(DesignIo, OldestLayerFormSetsBothColoursFromOneNumber)
{
    std::string text = "*LAYERS\n";
    for (int i = 0; i < 32; ++i)
        text += "L" + std::to_string(i) + " 1 " + std::to_string(i % 10) + " 0\n";
    // The next section's head follows directly. It has to be still unread afterwards, which shows
    // that the reader stopped by count and did not take the word as another name.
    text += "*GRAPHIC";
    std::FILE* f = stream_of(text);
    next_word(f);
    dsn_read_layer_records(state, layers(), nullptr, f, 0);
    EXPECT_EQ(next_word(f), "*GRAPHIC");
    std::fclose(f);
    LayerRec* l7 = lyr_find_existing(layers(), 7);
    ASSERT_NE(l7, nullptr);
    EXPECT_STREQ(l7->name, "L7");
    EXPECT_EQ(l7->draw_color, 7);
    EXPECT_EQ(l7->flash_color, 7);
}

// A word where a layer record's number belongs is a damaged record: the
// load's fault names it, and the section is read no further.
TEST_F(DesignIo, LayerSectionStopsAtEndOfFileAndAtAStrayWord)
{
    std::FILE* f = stream_of("stray 2 Two 4 3 3 0 0 0 0\n");
    // The fault record is opened with the stream and a file name before reading; both the name and
    // the line number of the fault appear in the box that dsn_fault_end shows.
    dsn_fault_begin(f, "layers.pcb");
    dsn_read_layer_records(state, layers(), nullptr, f, 5);
    EXPECT_EQ(dsn_faulted(), 1);
    // Announced only now because the reader itself raises no box: it marks the fault, and
    // dsn_fault_end reports it.
    plat::expect_box("layers.pcb, line 1", plat::IDOK);
    EXPECT_EQ(dsn_fault_end(state, "Read PCB", ""), 1);
    std::fclose(f);
    // The record for layer 2 behind the stray word is well formed, but reading had already ended.
    EXPECT_EQ(lyr_find_existing(layers(), 2), nullptr);
}

TEST_F(DesignIo, LayerRecordsOutsideTheLayerNumbersEndTheSection)
{
    // a number no layer can have is a fault of the load: the section ends
    // there (a load then refuses the file); the numbers are read whole
    const char* const kOutside[] = {"2147483647", "10000", "99999999999999999999", "-1", "-4000000000", "1e3"};
    for (const char* number : kOutside) {
        SCOPED_TRACE(number);
        // Emptied for each number, because a layer left from the previous round would hide a
        // failure to read the first record.
        while (LayerRec* l = lyr_nth(layers(), 0))
            lyr_delete(state, layers(), l);
        // The bad record stands between two valid ones. The first must be kept, and the 9999 after
        // it must not be read even though its number is allowed.
        read_section(std::string("*LAYERSWID4\n0 Top 0  1  2 0 0 0 0\n") + number +
                     " Huge 4  3  3 0 0 0 0\n9999 Last 3  5  5 0 0 0 0\n*END_LAYERS\n");
        std::vector<std::string> read;
        for (LayerRec* l = lyr_nth(layers(), 0); l; l = l->next)
            read.push_back(std::to_string(l->number) + " " + l->name);
        EXPECT_EQ(read, (std::vector<std::string>{"0 Top"}));
    }
}

TEST_F(DesignIo, StepAndRepeatNumbersSurviveAWriteAndRead)
{
    app_sr_add_offset(state, 3, 100, 200);
    app_sr_add_offset(state, 3, 300, 400);
    app_sr_add_offset(state, 7, -5, 5);
    std::string text = written(dsn_write_step_repeat);
    // The offsets are grouped by step-and-repeat number, and within one number they keep the order
    // in which they were added.
    EXPECT_EQ(text, "*STEP&REPEAT\nSTEP_REPEAT 3 100 200\nSTEP_REPEAT 3 300 400\nSTEP_REPEAT 7 -5 5\n"
                    "*END_STEP&REPEAT\n\n");
    app_sr_free_all();
    EXPECT_EQ(written(dsn_write_step_repeat), "") << "nothing without offsets";
    // The appended record lies behind the end word, outside the section, so it is not read.
    read_section(text + "STEP_REPEAT 0 1 1");
    // The numbers 256 and -1 are refused. That neither left an entry behind is shown by the last
    // comparison of the test.
    read_section("*STEP&REPEAT STEP_REPEAT 256 1 1 STEP_REPEAT -1 1 1 *END_STEP&REPEAT");
    EXPECT_EQ(app_sr_offset_count(3), 2);
    EXPECT_EQ(app_sr_offset_count(7), 1);
    // A reference to a number in the table returns that number. An unknown one returns 0 and is
    // counted as invalid, which is why the count is reset before the second call.
    EXPECT_EQ(dsn_check_sr_ref(3), 3);
    dsn_sr_invalid_reset();
    EXPECT_EQ(dsn_check_sr_ref(4), 0);
    EXPECT_EQ(dsn_sr_invalid(), 1);
    EXPECT_EQ(written(dsn_write_step_repeat), text);
}

TEST_F(DesignIo, EmptyDesignSavesToTheGoldenFile)
{
    // The name passed in appears in the header's DATABASE line, so it is part of the golden text
    // and must match it.
    std::string text = written_by([&](std::FILE* f) { EXPECT_EQ(dsn_write(state, f, "empty.pcb"), 0); });
    EXPECT_NE(text.find("DB_EXT -12700000 -12700000 12700000 12700000\n"), std::string::npos);
    EXPECT_EQ(text, io_golden("empty.pcb", text));
}

TEST_F(DesignIo, HeaderNamesTheEditorAndFormatVersion)
{
    // The MODE word follows the current editor: this one writes Fp, while the design texts
    // elsewhere in these tests carry Cam.
    state->current_editor = kEditorPart;
    EXPECT_EQ(written_by([&](std::FILE* f) { dsn_write_header(state, f, "x.pcb"); }),
              "*STATUSB\nMODE Fp\nDATABASE x.pcb\nVERSION 7.0\nDBVERSION 6.499900\n"
              "DB_EXT -12700000 -12700000 12700000 12700000\n*END_STATUS\n\n");
    state->current_editor = kEditorCam;
}

TEST_F(DesignIo, SavedDesignOpensWithTheSameSettingsAndLayers)
{
    add_layer(0, "Top", 0);
    add_layer(1, "Bottom", 3);
    state->settings->unit_system = 1;
    std::string saved = written_by([&](std::FILE* f) { dsn_write(state, f, "a.pcb"); });
    // The state is moved away from what was saved, so the layer and the unit checked below have to
    // come from the file.
    lyr_delete(state, layers(), lyr_find_existing(layers(), 1));
    state->settings->unit_system = 0;
    std::FILE* f = stream_of(saved);
    EXPECT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    EXPECT_EQ(state->settings->unit_system, 1);
    ASSERT_NE(lyr_find_existing(layers(), 1), nullptr);
    // The same name has to be passed as for the first save, since it is written into the header.
    EXPECT_EQ(written_by([&](std::FILE* g) { dsn_write(state, g, "a.pcb"); }), saved);
}

TEST_F(DesignIo, AStepAndRepeatTableReadBecomesStepImages)
{
    add_layer(0, "Top", 0);
    app_sr_add_offset(state, 1, 10, 20);
    std::string saved = written_by([&](std::FILE* f) { dsn_write(state, f, "a.pcb"); });
    ASSERT_NE(saved.find("*STEP&REPEAT\nSTEP_REPEAT 1 10 20\n"), std::string::npos);
    // Emptied before the load, so that the count of 0 checked afterwards shows that the load
    // turned the table it read into images instead of keeping it.
    app_sr_free_all();
    std::FILE* f = stream_of(saved);
    EXPECT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    EXPECT_EQ(app_sr_count(), 0);
    // One offset gives two images: the original at 0 0 and the step at 10 20.
    ASSERT_EQ(pnl_image_count(state->panel), 2);
    EXPECT_EQ(pnl_last_image(state->panel)->loc_x, 10);
    EXPECT_EQ(pnl_last_image(state->panel)->loc_y, 20);
    // A design converted this way is saved with panel images instead of the step-and-repeat
    // section.
    const std::string again = written_by([&](std::FILE* g) { dsn_write(state, g, "a.pcb"); });
    EXPECT_EQ(again.find("*STEP&REPEAT"), std::string::npos);
    EXPECT_NE(again.find("*PE_IMAGES\n*PE_IMAGE 1\nIMAGELOC 0 0\n"), std::string::npos);
    // The images belong to the panel, which SetUp above does not clear, so they are removed here.
    pnl_model_reset(state->panel);
}

TEST_F(DesignIo, RefusedHeaderIsReportedAndNothingRead)
{
    plat::expect_box("Database format not recognized", plat::IDOK);
    std::FILE* f = stream_of("*STATUSB\nmode Cam\nDATABASE a\nVERSION 7\n*SETTINGS UNIT 1 *END_SETTINGS\n");
    // Set to 0 because the settings section behind the refused header is well formed and would set
    // it to 1 if reading went on.
    state->settings->unit_system = 0;
    EXPECT_EQ(dsn_read(state, 0, f), 0);
    std::fclose(f);
    EXPECT_EQ(state->settings->unit_system, 0);
    EXPECT_NE(plat::ui_log_text().find("Open File aborted"), std::string::npos);
}

TEST_F(DesignIo, DefaultsFileHasAnEmptyLineAfterEveryFourthLayer)
{
    // Seven layers give one full group of four and a rest of three: the empty line has to follow
    // L3, and none may follow L6 before the end word.
    for (int i = 0; i < 7; ++i)
        add_layer(i, ("L" + std::to_string(i)).c_str(), 4);
    state->settings->composite_view = 1;
    state->settings->composite_id = 3;
    ASSERT_EQ(dsn_save_defaults(state), 0);
    // The defaults file gets the composite view as off with id 0, but the running state has to
    // keep its own values after the save.
    EXPECT_EQ(state->settings->composite_view, 1) << "composite view stays on";
    EXPECT_EQ(state->settings->composite_id, 3);
    std::string text = frame_test::read_file(path_defaults_file());
    EXPECT_NE(text.find("COMPOSITE_VIEW 0\nCOMPOSITE_ID 0\n"), std::string::npos);
    EXPECT_NE(text.find("3 L3 4  5  5 0 0 0 0\n\n4 L4"), std::string::npos);
    EXPECT_EQ(text.find("6 L6 4  9  9 0 0 0 0\n\n*END_LAYERS"), std::string::npos);
    EXPECT_NE(text.find("*END_LAYERS\n\n*LAYERMAPS\n"), std::string::npos);
    // File names belong to one design, so the defaults carry no such section.
    EXPECT_EQ(text.find("*FILES2"), std::string::npos);
}

TEST_F(DesignIo, FailedDefaultsWriteLeavesTheOldFile)
{
    const std::string path = path_defaults_file();
    const std::string old_text = "*STATUSB\nMODE Cam\nDATABASE korvel.cam\nVERSION 7.0\n*END_STATUS\n\nold\n";
    frame_test::write_file(path, old_text);
    // Enough layers to carry the text past the 2048-byte limit set below.
    for (int i = 0; i < 40; ++i)
        add_layer(i, ("L" + std::to_string(i)).c_str(), 4);
    plat::expect_box("Disk Full !", plat::IDOK);
    // a file-size limit makes the writes fail part of the way
    struct rlimit old_limit {};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    // Going over the file-size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored the write fails with an error instead, and that is the path under test.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be put back
    // without privileges.
    small.rlim_cur = 2048;
    setrlimit(RLIMIT_FSIZE, &small);
    // Nothing but the save runs under the limit, since it applies to the whole process and would
    // also hit a log or a test report. The limit is lifted before the signal handler is put back.
    int result = dsn_save_defaults(state);
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(frame_test::read_file(path), old_text);
    // The new text goes to a neighbouring .tmp file first, so a failed write leaves the old
    // defaults alone; the partial file has to be removed as well.
    EXPECT_FALSE(frame_test::exists(path + ".tmp"));
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(DesignIo, DefaultsTakeLayersAndSettingsNotLaterToolTables)
{
    // The order of the sections matters here: settings, a tool table, the layers, then a second
    // tool table and a second layer section. Reading the defaults ends after the first layer
    // section.
    frame_test::write_file(path_defaults_file(),
                           "*STATUSB\nMODE Cam\nDATABASE korvel.cam\nVERSION 7.0\n*END_STATUS\n\n"
                           "*SETTINGS\nUNIT 1\n*END_SETTINGS\n\n"
                           "*NC_TOOL_TBLS\nNC_TOOL_TBL 7 3 0 Before Tools\n"
                           "NC_TOOL 1 1 3 381000 21166666 211666666 0 60000 2000 0 1 1 1 1 381000 \n"
                           "END_NC_TOOL_TBL\n*END_NC_TOOL_TBLS\n\n"
                           "*LAYERSWID4\n0 Top 0  1  1 0 0 0 0\n1 Bot 3  2  2 0 0 0 0\n*END_LAYERS\n\n"
                           "*NC_TOOL_TBLS\nNC_TOOL_TBL 8 3 0 After Tools\n"
                           "NC_TOOL 1 1 3 508000 21166666 211666666 0 60000 2000 0 1 1 1 1 508000 \n"
                           "END_NC_TOOL_TBL\n*END_NC_TOOL_TBLS\n\n"
                           "*LAYERSWID4\n5 Later 0  1  1 0 0 0 0\n*END_LAYERS\n");
    dsn_defaults_read(state);
    EXPECT_EQ(state->settings->unit_system, 1);
    ASSERT_NE(lyr_find_existing(layers(), 1), nullptr);
    EXPECT_STREQ(lyr_find_existing(layers(), 1)->name, "Bot");
    EXPECT_EQ(lyr_find_existing(layers(), 5), nullptr);
    // the tool table before the layer section is taken, the one after it not
    ListHead* tables = state->design->nc_tool_tables;
    EXPECT_NE(nc_tbl_find_by_name(tables, "Before Tools"), nullptr);
    EXPECT_EQ(nc_tbl_find_by_name(tables, "After Tools"), nullptr);
}

TEST_F(DesignIo, NewerDefaultsFileIsRefused)
{
    // Both version numbers lie above the 7.0 and 6.499900 that the header writer produces.
    frame_test::write_file(path_defaults_file(), "*STATUSB\nMODE Cam\nDATABASE korvel.cam\nVERSION 9\nDBVERSION 8.0\n"
                                                 "*END_STATUS\n*SETTINGS\nUNIT 1\n*END_SETTINGS\n");
    plat::expect_box("Default settings Database Version not compatible", plat::IDOK);
    // The section behind the header would set this to 1, so a 0 afterwards shows that reading
    // stopped at the version.
    state->settings->unit_system = 0;
    dsn_defaults_read(state);
    EXPECT_EQ(state->settings->unit_system, 0);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Every file of tests/data/design (the fuzzer's seeds and the inputs it found
// faults with) goes through the header check and the reader road again.
TEST(DesignReplay, StoredInputsReadWithoutFaults)
{
    // This test runs without the fixture, so it registers its own window class and builds its own
    // window and state. The batch begun here is closed by plat::test_begin at the end.
    plat::batch_begin();
    plat::WNDCLASS wc{};
    wc.lpfnWndProc = plat::DefWindowProc;
    wc.lpszClassName = "DesignReplay";
    plat::RegisterClass(&wc);
    plat::HWND hwnd = plat::CreateWindow("DesignReplay", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    AppState* s = app_job_create(hwnd, nullptr, nullptr, 0, 0xFFFFFF);
    frame_test::keep_alive(s);
    app_editor_docs_create(s);
    s->design = app_design();
    // KORVEL_DESIGN_REPLAY_DIR replays another folder (inputs being triaged)
    const char* other = std::getenv("KORVEL_DESIGN_REPLAY_DIR");
    const std::string dir = other ? std::string(other) + "/" : std::string(KORVEL_SOURCE_DIR) + "tests/data/design/";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::FILE* f = std::fopen(entry.path().c_str(), "r");
        // An entry that cannot be opened stops the test instead of being skipped.
        ASSERT_NE(f, nullptr) << entry.path();
        dsn_header_check(s, f);
        // The header check has moved the stream, and dsn_read reads the header itself, so it has
        // to start from the beginning again.
        std::rewind(f);
        // One state serves the whole folder; the reset keeps what one input left behind from
        // affecting the next.
        app_job_reset(s);
        // The result is not compared, because stored inputs may well be refused. What counts is
        // that the read returns without a crash or a sanitizer report.
        dsn_read(s, 0, f);
        std::fclose(f);
        ++files;
    }
    // Guards against a folder that is empty or nearly so, where the loop would pass without having
    // tested anything.
    EXPECT_GE(files, 2);
    app_sr_free_all();
    plat::test_begin();
}

TEST_F(DesignIo, OlderFormsSaveInTheCurrentForm)
{
    const std::string source = std::string(KORVEL_SOURCE_DIR) + "tests/data/design/older_forms.pcb";
    std::FILE* f = std::fopen(source.c_str(), "r");
    ASSERT_NE(f, nullptr);
    // Read straight from the stored file; the values checked next show how the older records are
    // mapped before the golden comparison covers the rest.
    ASSERT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    LayerRec* inner = lyr_find_existing(layers(), 1);
    ASSERT_NE(inner, nullptr);
    EXPECT_STREQ(inner->name, "InnerOne");
    EXPECT_EQ(lyr_find_existing(layers(), 2)->type, 4);
    EXPECT_EQ(state->settings->output.parse_tools[0], 2);
    EXPECT_EQ(state->settings->output.parse_tools[1], 1);
    EXPECT_STREQ(state->settings->output.trailer_file[1], "mill tools.txt");
    EXPECT_STREQ(state->settings->output.tools_file[1], "");
    std::string saved = written_by([&](std::FILE* g) { dsn_write(state, g, "older_forms.pcb"); });
    // The golden text fixes the converted form. The read that follows then shows that the
    // conversion is stable: reading and saving again changes nothing more.
    EXPECT_EQ(saved, io_golden("older_forms.pcb", saved));

    // the current form reads back to the same text
    f = stream_of(saved);
    ASSERT_EQ(dsn_read(state, 0, f), 1);
    std::fclose(f);
    EXPECT_EQ(written_by([&](std::FILE* g) { dsn_write(state, g, "older_forms.pcb"); }), saved);
}

TEST_F(DesignIo, CarriageReturnLineFeedReadsTheSame)
{
    std::string lf = "*STATUSB\nMODE Cam\nDATABASE a.pcb\nVERSION 7.0\n*END_STATUS\n\n*SETTINGS\nUNIT 1\n"
                     "HEADER DRILL M48 line\n*END_SETTINGS\n\n*LAYERSWID4\n0 Top 0  1  1 0 0 0 0\n*END_LAYERS\n\n"
                     "*FILES2\n1 t.gbr 1 0\n*END_FILES\n";
    std::string crlf;
    for (char c : lf) {
        // Puts a carriage return before each newline, so both inputs have the same lines and
        // differ only in how these end.
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    std::string saved[2];
    const std::string* inputs[2] = {&lf, &crlf};
    // Both inputs are read into the same state, so the checks are repeated for each round and the
    // saved texts are compared at the end.
    for (int i = 0; i < 2; ++i) {
        std::FILE* f = stream_of(*inputs[i]);
        ASSERT_EQ(dsn_read(state, 0, f), 1);
        std::fclose(f);
        // The header record runs to the end of its line, so a carriage return that was not
        // stripped would show up at the end of this value.
        EXPECT_STREQ(state->settings->output.header[0], "M48 line");
        ASSERT_NE(lyr_find_existing(layers(), 0), nullptr);
        EXPECT_STREQ(lyr_find_existing(layers(), 0)->file_name, "t.gbr");
        saved[i] = written_by([&](std::FILE* g) { dsn_write(state, g, "a.pcb"); });
    }
    EXPECT_EQ(saved[0], saved[1]);
}

TEST_F(DesignIo, CancelledLoadMeterEndsTheLoadWithFailure)
{
    std::string text = "*STATUSB\nMODE Cam\nDATABASE a.pcb\nVERSION 7.0\n*END_STATUS\n\n*SETTINGS\nUNIT 1\n"
                       "*END_SETTINGS\n\n*LAYERSWID4\n0 Top 0  1  1 0 0 0 0\n*END_LAYERS\n";
    // without a meter every step goes on
    std::FILE* f = stream_of(text);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(dsn_progress_step(f), 1);
    // the first step after the meter opens updates it and sees the cancel
    plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
    dsn_progress_begin(f, "a.pcb");
    // The text itself is valid, so the 0 comes from the cancel and not from a fault in the file.
    EXPECT_EQ(dsn_read(state, 0, f), 0);
    // The meter was opened on the stream, so it is ended before the stream is closed.
    dsn_progress_end();
    std::fclose(f);
    EXPECT_EQ(lyr_find_existing(layers(), 0), nullptr) << "no section after the cancel was read";
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace
