// Library slots and their commands: reading library files into a slot
// ("Library" replaces, "Merge Lib" keeps), writing a slot back as a library
// file, the symbol library file, and the library editors' attribute commands.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/resource.h>

#include "aperture/aperture.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/symbols/symbols.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/testdriver.h"
#include "poly/panel_records.h"

#include "design_fixture.h"
#include "design_test_util.h"
#include "frame_test_util.h"

namespace {

// Drives the library slot commands on a started design and checks what the slots, the files and
// the editor documents hold afterwards. The file tests fill a slot, save it into the temporary
// directory, empty or switch slots and load the file back, so a result can only have come from the
// file. Slot 0 is the design's own; the fixture empties slots 1 and 2 after each test. The item
// tests first set `state->current_editor`, which decides the document that New, Open and Save As
// act on, and finish by going back to the CAM editor.
class DesignLibraries : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        dsn_item_writer_reset();
    }
    void TearDown() override
    {
        // The slots are emptied while the state is still up, so this has to come before the base
        // class's TearDown.
        for (int slot = 1; slot < 3; ++slot) {
            lib_fp_list_clear(state, dsn_footprint_list(state, slot));
            sym_list_clear(state, dsn_symbol_list(state, slot));
        }
        design_test::StartedDesign::TearDown();
    }
    LibList* parts(int slot) { return dsn_footprint_list(state, slot); }
    // Each name is followed by a space, in list order, so PARTA then PARTB gives "PARTA PARTB "
    // and an empty slot gives "". The comparisons therefore check order as well as content.
    std::string names(int slot)
    {
        std::string out;
        for (FootprintDef* fp = lib_fp_first(parts(slot)); fp; fp = lib_fp_next(fp))
            out += std::string(lib_fp_name(fp)) + " ";
        return out;
    }
    // the text without its "DATABASE" and "*FP_LIBRARY" lines, which name the file and the slot
    static std::string without_names(const std::string& text)
    {
        std::string out;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find('\n', at);
            // The newline stays with its line. A last line without one must end at the text's
            // size: npos + 1 wraps to 0, and the loop would start over forever. For "AB\nC" the
            // pieces are [0,3) and [3,4).
            end = end == std::string::npos ? text.size() : end + 1;
            std::string line = text.substr(at, end - at);
            // `rfind` with position 0 can match only at the start of the line, so this is a prefix
            // test.
            if (line.rfind("DATABASE", 0) != 0 && line.rfind("*FP_LIBRARY", 0) != 0)
                out += line;
            at = end;
        }
        return out;
    }
    frame_test::TempDir dir;
};

}  // namespace

TEST_F(DesignLibraries, LibraryReplacesAndMergeLibKeeps)
{
    const std::string a = dir.file("a.lib"), b = dir.file("b.lib");
    // The anchor gives the part some content to check after loading, beyond its name.
    lib_fp_set_anchor(lib_fp_create(parts(1), "PARTA"), 10, 20);
    ASSERT_EQ(mc_saveaslib(state, 2, 1, a.c_str()), 1);
    // Without this, b.lib would hold PARTA too and the merge and replace results below could not
    // be told apart.
    lib_fp_list_clear(state, parts(1));
    lib_fp_create(parts(1), "PARTB");
    ASSERT_EQ(mc_saveaslib(state, 2, 1, b.c_str()), 1);
    lib_fp_list_clear(state, parts(1));

    // The argument before the path selects the mode: 0 replaces the slot's items, 1 merges into
    // them.
    ASSERT_EQ(mc_lib_setextlib(state, 2, 1, 0, a.c_str()), 1);
    EXPECT_EQ(names(1), "PARTA ");
    EXPECT_EQ(lib_fp_anchor(lib_fp_first(parts(1))).x, 10);
    EXPECT_EQ(std::string(lib_fp_list_name(parts(1))), a);
    // "Merge Lib": the items and the path stay
    ASSERT_EQ(mc_lib_setextlib(state, 2, 1, 1, b.c_str()), 1);
    EXPECT_EQ(names(1), "PARTA PARTB ");
    EXPECT_EQ(std::string(lib_fp_list_name(parts(1))), a);
    // "Library": both replaced
    ASSERT_EQ(mc_lib_setextlib(state, 2, 1, 0, b.c_str()), 1);
    EXPECT_EQ(names(1), "PARTB ");
    EXPECT_EQ(std::string(lib_fp_list_name(parts(1))), b);
    // a file that cannot be opened changes nothing
    EXPECT_EQ(mc_lib_setextlib(state, 2, 1, 0, dir.file("none.lib").c_str()), 0);
    EXPECT_EQ(names(1), "PARTB ");
}

TEST_F(DesignLibraries, SavedLibraryReadsBackEqual)
{
    FootprintDef* fp = lib_fp_create(parts(1), "P1");
    lib_fp_set_anchor(fp, -5, 7);
    lib_fp_set_height(fp, 12700);
    // P2 gets no anchor or height, so the round trip also covers a part left at its defaults.
    lib_fp_create(parts(1), "P2");
    const std::string first = dir.file("first.lib"), second = dir.file("second.lib");
    ASSERT_EQ(mc_saveaslib(state, 2, 1, first.c_str()), 1);
    // Loading into slot 2 while slot 1 still holds the same names shows that the slots are
    // independent.
    ASSERT_EQ(mc_lib_setextlib(state, 2, 2, 0, first.c_str()), 1);
    EXPECT_EQ(names(2), "P1 P2 ");
    EXPECT_EQ(lib_fp_height(lib_fp_first(parts(2))), 12700);
    lib_fp_list_clear(state, parts(1));
    ASSERT_EQ(mc_saveaslib(state, 2, 2, second.c_str()), 1);
    std::string text = frame_test::read_file(first);
    // Guards the comparison below, which two empty texts would also pass.
    EXPECT_NE(text.find("*FP P1\n"), std::string::npos);
    // The files were written from different slots under different paths, so only the lines naming
    // those may differ; everything else must match byte for byte, order included.
    EXPECT_EQ(without_names(frame_test::read_file(second)), without_names(text));
}

TEST_F(DesignLibraries, LibraryWithItemsInUseIsNotReplaced)
{
    const std::string a = dir.file("a.lib");
    lib_fp_create(parts(1), "OTHER");
    ASSERT_EQ(mc_saveaslib(state, 2, 1, a.c_str()), 1);
    lib_fp_list_clear(state, parts(1));
    FootprintDef* used = lib_fp_create(parts(1), "USED");
    // Set by hand in place of placing a component; it goes back to 0 before the fixture empties
    // the slot.
    used->use_count = 1;
    plat::expect_box("Items of this library are in use.\nThe library is not replaced.", plat::IDOK);
    EXPECT_EQ(mc_lib_setextlib(state, 2, 1, 0, a.c_str()), 0);
    EXPECT_EQ(names(1), "USED ");
    // merging adds and frees nothing, so it goes ahead
    EXPECT_EQ(mc_lib_setextlib(state, 2, 1, 1, a.c_str()), 1);
    EXPECT_EQ(names(1), "USED OTHER ");
    used->use_count = 0;
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(DesignLibraries, SymbolLibraryFileSavesLoadsAndAFailedWriteKeepsTheOldFile)
{
    // The directory is set by a call that takes no state, so the test sets it back to empty at its
    // end.
    panel_lib_path_set(dir.path().c_str());
    char path[kPathSize], name[kPathSize];
    ASSERT_EQ(lib_symbol_library_path(state, path, name), 0);
    EXPECT_EQ(std::string(name), "Symbols.smb");
    SymbolListHead* library = dsn_symbol_list(state, 1);
    SymbolDef* s = sym_append_new(library, "Coupon 1");
    sym_set_type(s, 1);
    sym_hit_add(state, sym_drills(s), 1, 2, nullptr, 2);
    sym_append_new(library, "Title");
    // The symbols were appended straight to the list, so the test itself reports the change that
    // makes the library count as unsaved.
    lib_symbols_changed(state);
    EXPECT_EQ(lib_symbols_saved(state), 0);
    // This function returns 0 for success and 1 for failure, the reverse of the `mc_` commands.
    ASSERT_EQ(lib_symbols_save(state), 0);
    EXPECT_EQ(lib_symbols_saved(state), 1);
    const std::string saved = frame_test::read_file(path);
    EXPECT_NE(saved.find("*SYMBOL \"Coupon 1\"\nANCHOR 0 0\nTYPE 1\n"), std::string::npos);

    sym_list_clear(state, library);
    ASSERT_EQ(cmd_refresh_symbols(state), 1);
    SymbolDef* back = sym_find(library, "Coupon 1");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(sym_type(back), 1);
    ASSERT_NE(sym_drills(back)->first, nullptr);
    ASSERT_NE(sym_find(library, "Title"), nullptr);
    // a new job drops the symbols with the Symbol editor's layers they lie
    // on; the file gives them back when they are next needed
    app_job_reset(state);
    EXPECT_EQ(library->first, nullptr);
    ASSERT_EQ(symlib_load_once(state), 1);
    ASSERT_NE(sym_find(library, "Coupon 1"), nullptr);
    EXPECT_EQ(symlib_load_once(state), 1);

    // a file-size limit makes the write fail part of the way
    for (int i = 0; i < 200; ++i)
        sym_append_new(library, ("More" + std::to_string(i)).c_str());
    plat::expect_box("Disk Failure !", plat::IDOK);
    struct rlimit old_limit {};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    // Going over the limit raises SIGXFSZ, whose default action ends the process. With the signal
    // ignored the write returns an error instead, and the save can report it.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    // Only the soft limit is lowered; the hard limit stays, which allows the old value to be set
    // again.
    small.rlim_cur = saved.size() + 100;
    setrlimit(RLIMIT_FSIZE, &small);
    int result = lib_symbols_save(state);
    // The limit holds for the whole process, so it is lifted before the checks, ahead of any other
    // file output.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(frame_test::read_file(path), saved);
    EXPECT_EQ(plat::unexpected_report(), "");
    panel_lib_path_set("");
}

TEST_F(DesignLibraries, SlotAndAttributeCommands)
{
    // Starts from a clear flag, so that the check below proves the slot change set it.
    app_clear_modified(state, kEditorCam);
    EXPECT_EQ(mc_set_fplib(state, 1), 1);
    EXPECT_EQ(state->part_library_slot, 1);
    EXPECT_EQ(app_is_modified(state, kEditorCam), 1);
    mc_set_caplib(state, 1);
    EXPECT_EQ(cap_current_library(), 1);
    mc_11070(state, 1);
    EXPECT_EQ(lib_symbol_slot(), 1);
    mc_set_fplib(state, 0);
    mc_set_caplib(state, 0);
    mc_11070(state, 0);

    state->attr->flags = 0;
    mc_setpolarity(state, 1);
    mc_setendcap(state, 1);
    // Polarity is bit 0x02 and end cap bit 0x80, together 0x82. Clearing polarity leaves 0x80, so
    // each command touches only its own bit.
    EXPECT_EQ(state->attr->flags, 0x82);
    mc_setpolarity(state, 0);
    EXPECT_EQ(state->attr->flags, 0x80);
    mc_setendcap(state, 0);
    EXPECT_EQ(state->attr->flags, 0);
    mc_setwidth(state, 127000);
    EXPECT_EQ(state->attr->width, 127000);

    auto* doc = static_cast<SymbolDef*>(state->design->words[14]);
    EXPECT_EQ(mc_SymSetType(state, 3), 1);
    EXPECT_EQ(sym_type(doc), 3);
    mc_SymSetType(state, 0);
}

// ---- library items ------------------------------------------------------------------

namespace {

// a line of the given length on layer 0 of the design
void libt_add_line(AppState* s, ListHead* items, std::int32_t length)
{
    ListHead* vertices = vtx_list_new();
    vtx_append(vertices, 0, 0, 0);
    vtx_append(vertices, length, 0, 0);
    DrawAttr attr{lyr_find(s->lists[0], 0), 0, 0, 254};
    itm_add_line(s, items, vertices, &attr, nullptr, 0);
}

}  // namespace

TEST_F(DesignLibraries, PartEditorSavesOpensAndRebuildsTheComponentsThatUseThePart)
{
    state->current_editor = kEditorPart;
    // The document object stays the same through Save As, New and Open; only its contents change,
    // so this pointer is good for the whole test.
    FootprintDef* doc = dsn_part_footprint(state);
    FootprintDef* used = lib_fp_create(parts(0), "USED");
    libt_add_line(state, lib_fp_graphics(used), 100);
    Component* a = cmp_create(state, dsn_component_list(state), used, 0, 0, 0.0, 0, nullptr, nullptr);
    Component* b = cmp_create(state, dsn_component_list(state), used, 5000, 0, 0.0, 0, nullptr, nullptr);
    // made without graphics of their own: a rebuild gives them the part's
    ASSERT_EQ(cmp_graphics(a)->count, 0);

    // the document with two lines stored over the part: both components follow
    lib_fp_set_anchor(doc, 3, 4);
    libt_add_line(state, lib_fp_graphics(doc), 200);
    libt_add_line(state, lib_fp_graphics(doc), 300);
    app_clear_modified(state, kEditorCam);
    // The part is overwritten in place: its one line gives way to the document's two, not three in
    // all, and `used` and the components' links to it stay valid.
    ASSERT_EQ(mc_saveaslibitem(state, "USED"), 1);
    EXPECT_EQ(lib_fp_graphics(used)->count, 2);
    EXPECT_EQ(lib_fp_anchor(used).x, 3);
    EXPECT_EQ(cmp_graphics(a)->count, 2);
    EXPECT_EQ(cmp_graphics(b)->count, 2);
    EXPECT_STREQ(state->file_names[kEditorPart], "USED");
    // The save was made in the Part editor, yet the CAM editor's design counts as changed because
    // its components were rebuilt.
    EXPECT_EQ(app_is_modified(state, kEditorCam), 1);

    // a new document, then the part opened into it again
    ASSERT_EQ(mc_newlibitem(state), 1);
    EXPECT_EQ(lib_fp_graphics(doc)->count, 0);
    EXPECT_STREQ(state->file_names[kEditorPart], "");
    EXPECT_EQ(mc_openlibitem(state, 2, "used"), 0);  // names compare exactly
    ASSERT_EQ(mc_openlibitem(state, 2, "USED"), 1);
    EXPECT_EQ(lib_fp_graphics(doc)->count, 2);
    EXPECT_EQ(lib_fp_anchor(doc).y, 4);

    // a placed part is not deleted; an unplaced one is
    EXPECT_EQ(mc_deletelibitem(state, 0, "USED"), 0);
    EXPECT_NE(lib_footprint_find(parts(0), "USED"), nullptr);
    lib_fp_create(parts(0), "SPARE");
    EXPECT_EQ(mc_deletelibitem(state, 0, "SPARE"), 1);
    EXPECT_EQ(lib_footprint_find(parts(0), "SPARE"), nullptr);
    mc_newlibitem(state);
    state->current_editor = kEditorCam;
}

TEST_F(DesignLibraries, SavingIntoTheExternalSlotUpdatesTheProjectPartOfThatName)
{
    state->current_editor = kEditorPart;
    FootprintDef* project = lib_fp_create(parts(0), "BOTH");
    lib_fp_create(parts(1), "BOTH");
    lib_fp_set_anchor(dsn_part_footprint(state), 70, 80);
    // Makes slot 1 the target of the save; the same-named part in slot 0 is then updated as well.
    mc_set_fplib(state, 1);
    plat::expect_box("BOTH saved in external library", plat::IDOK);
    ASSERT_EQ(mc_saveaslibitem(state, "BOTH"), 1);
    EXPECT_EQ(lib_fp_anchor(lib_footprint_find(parts(1), "BOTH")).x, 70);
    EXPECT_EQ(lib_fp_anchor(project).x, 70);
    // a name only the external slot has stays there
    ASSERT_EQ((plat::expect_box("NEW saved in external library", plat::IDOK), mc_saveaslibitem(state, "NEW")), 1);
    EXPECT_EQ(lib_footprint_find(parts(0), "NEW"), nullptr);
    EXPECT_EQ(plat::unexpected_report(), "");
    mc_set_fplib(state, 0);
    mc_newlibitem(state);
    state->current_editor = kEditorCam;
}

TEST_F(DesignLibraries, CapEditorNewResetsTheAttributesAndSymbolsInUseStay)
{
    state->current_editor = kEditorCap;
    // Both values differ from the defaults, so New has to clear 0x02, set 0x80 and replace the
    // width.
    state->attr->flags = 0x02;
    state->attr->width = 5;
    ASSERT_EQ(mc_newlibitem(state), 1);
    EXPECT_EQ(state->attr->flags, 0x80);
    EXPECT_EQ(state->attr->width, 127000);

    state->current_editor = kEditorSymbol;
    SymbolDef* doc = symb_editor_symbol(state);
    sym_set_type(doc, 4);
    ASSERT_EQ(mc_saveaslibitem(state, "Pin hole"), 1);
    SymbolDef* stored = sym_find(dsn_symbol_list(state, 0), "Pin hole");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(sym_type(stored), 4);
    // Storing a symbol from the editor marks the library unsaved without a separate call.
    EXPECT_EQ(lib_symbols_saved(state), 0);
    EXPECT_EQ(mc_openlibitem(state, 3, "Pin hole"), 1);
    EXPECT_STREQ(sym_name(doc), "Pin hole");
    // a symbol the panel places is not deleted
    ListHead placed{};
    PanelModel panel{};
    panel.symbol_insts = &placed;
    PanelModel* saved_panel = state->panel;
    // A local panel holding just one placement list stands in for the state's own, which must be
    // back before the local one goes out of scope.
    state->panel = &panel;
    SymInst* inst = sym_inst_add(state, &placed, stored, 0, 0, 0.0, nullptr);
    EXPECT_EQ(mc_deletelibitem(state, 0, "Pin hole"), 0);
    EXPECT_NE(sym_find(dsn_symbol_list(state, 0), "Pin hole"), nullptr);
    // Once the only placement is freed, the same delete that was refused goes through.
    sym_inst_free(state, &inst);
    state->panel = saved_panel;
    EXPECT_EQ(mc_deletelibitem(state, 0, "Pin hole"), 1);
    EXPECT_EQ(sym_find(dsn_symbol_list(state, 0), "Pin hole"), nullptr);
    mc_newlibitem(state);
    state->current_editor = kEditorCam;
}
