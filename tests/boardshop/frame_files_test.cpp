// File kinds and the file dialogs, the Setup File Extensions and Setup Paths
// dialogs, the path slots in the settings file, the design-file token reader,
// the grid command and the film box history.
#include "frame/cmd.h"
#include "frame_ui_fixture.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using frame_ui::item_text;
using plat::ui::call;
using plat::ui::click;
using plat::ui::key;
using plat::ui::type;

// Shared by the tests in this file and filled in call order by trace_macro, so a test can compare
// the whole list or one index. Tests that open a second dialog clear it in between.
std::vector<std::string> g_macros;

// One entry reads "id a1 text". A null text becomes an empty string, because building a
// std::string from a null pointer is undefined; the blank before it stays in the entry.
void trace_macro(AppState*, int id, int a1, const char* text)
{
    g_macros.push_back(std::to_string(id) + " " + std::to_string(a1) + " " + (text ? text : ""));
}

// A filter with its NUL separators shown as "|".
std::string filter_of(int kind, int mode)
{
    char out[256];
    file_kind_filter(kind, mode, out, sizeof out);
    std::string s;
    // A filter ends at two NULs in a row. The loop stops on the first of the pair without adding
    // it, so the return puts back the last "|": "A", NUL, "*.a", NUL, NUL becomes "A|*.a|".
    // Stopping one short of the buffer's end keeps out[i + 1] inside the array.
    for (int i = 0; i < int(sizeof out) - 1 && !(out[i] == '\0' && out[i + 1] == '\0'); ++i)
        s += out[i] ? out[i] : '|';
    return s + "|";
}

// Each test starts with an empty macro list, a trace that fills it, and the directories "a" and
// "b" under the test's home.
class FrameFiles : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        g_macros.clear();
        cmd_macro_set_trace(trace_macro);
        // The file answers below name paths in these two directories. A directory "missing" is
        // deliberately not made here, since the save test needs one that does not exist.
        frame_test::run("mkdir -p '" + home.file("a") + "' '" + home.file("b") + "'");
    }
    void TearDown() override
    {
        // The trace is taken out before the base fixture is torn down, so nothing run there can
        // add to g_macros.
        cmd_macro_set_trace(nullptr);
        frame_ui::Fixture::TearDown();
    }
    std::string dir(const char* name) const { return home.file(name); }
};

TEST_F(FrameFiles, FiltersFollowTheChosenExtension)
{
    const std::string gerber = "GBR;*.PHO;*.LGX;*.LGR;*.X;*.274;*.ART";
    std::string lower = "gbr;*.pho;*.lgx;*.lgr;*.x;*.274;*.art";
    // Mode 0 offers all the extensions of the kind, mode 1 just its first one. An unknown kind
    // such as 999 is left with the "All Files" entry, and kind 1026 has "*.*" as its own pattern.
    // The label shows the extensions in capitals, the pattern in lower case.
    EXPECT_EQ(filter_of(1001, 0), "Gerber Files(*." + gerber + ")|*." + lower + "|All Files(*.*)|*.*|");
    EXPECT_EQ(filter_of(1001, 1), "Gerber Files(*.GBR)|*.gbr|All Files(*.*)|*.*|");
    EXPECT_EQ(filter_of(999, 0), "All Files(*.*)|*.*|");
    EXPECT_EQ(filter_of(1026, 0), "Mentor Files(*.*)|*.*|All Files(*.*)|*.*|");

    // The answer is queued before the call that opens the dialog. ART is already among the Gerber
    // extensions, so choosing it sets the kind's current extension to "art" but leaves the filter
    // as it was.
    plat::expect_file("open", {dir("a/X.ART")});
    EXPECT_EQ(std::string(ui_file_dialog(state, 1001, 0)), dir("a/X.ART"));  // names keep their case
    EXPECT_STREQ(path_kind_ext(1001), "art");
    EXPECT_EQ(filter_of(1001, 0), "Gerber Files(*." + gerber + ")|*." + lower + "|All Files(*.*)|*.*|");

    // "gb1" is not in the list, so it is put in front of the known extensions in both label and
    // pattern, and the rest keep their order.
    plat::expect_file("open", {dir("a/x.gb1")});
    ui_file_dialog(state, 1001, 0);
    EXPECT_EQ(filter_of(1001, 3), "Gerber Files(*.GB1;*." + gerber + ")|*.gb1;*." + lower + "|All Files(*.*)|*.*|");

    // The design kind always answers "cam".
    plat::expect_file("open", {dir("a/a.pcb")});
    ui_file_dialog(state, 1000, 0);
    EXPECT_STREQ(path_kind_ext(1000), "cam");
    EXPECT_EQ(filter_of(1000, 0), "Design Files(*.CAM;*.PCB)|*.cam;*.pcb|All Files(*.*)|*.*|");
}

TEST_F(FrameFiles, DirectoriesAreRememberedPerSlot)
{
    plat::expect_file("open", {dir("a/in.gbr")});
    ui_file_dialog(state, 1001, 0);
    // Opening kind 1001 fills slot 1003 and saving it fills slot 1004. The net file chosen next in
    // "b" belongs to kind 1005, and slot 1003 still has to answer "a" after it.
    plat::expect_file("save", {dir("b/out.gbr")});
    ui_file_dialog(state, 1001, 2);
    plat::expect_file("open", {dir("b/nets.net")});
    ui_file_dialog(state, 1005, 0);  // a kind without a slot
    EXPECT_EQ(std::string(path_slot_remembered(1003)), dir("a"));
    EXPECT_EQ(std::string(path_slot_remembered(1004)), dir("b"));
    EXPECT_EQ(std::string(path_last_file_dir()), dir("b"));

    path_slots_apply();  // back to the configured paths
    EXPECT_STREQ(path_slot_remembered(1003), path_slot_get(1003));
    EXPECT_STREQ(path_last_file_dir(), "");
}

TEST_F(FrameFiles, MultipleSelectionAndMissingSaveDirectory)
{
    // With several files chosen the result is the directory, then each name, all ended by NUL, and
    // one more NUL to close the list. After the directory that makes 1 + 7 + 1 + 7 + 1 + 1 = 18
    // characters, which is why the length is given: a plain C string would stop after the
    // directory.
    plat::expect_file("open", {dir("a/one.gbr"), dir("a/two.gbr")});
    const char* r = ui_file_dialog(state, 1001, 3);
    std::string d = dir("a");
    EXPECT_EQ(std::string(r, d.size() + 18), d + '\0' + "one.gbr" + '\0' + "two.gbr" + '\0' + '\0');

    plat::expect_file("save", {dir("missing/x.gbr")});
    // A save into a directory that does not exist brings up this box, and the caller gets an empty
    // path instead of the chosen one.
    plat::expect_box("Save Error", plat::IDOK);
    EXPECT_STREQ(ui_file_dialog(state, 1001, 1), "");

    plat::expect_cancel("open");
    // The copying form answers 0 on Cancel and must leave the caller's buffer alone, so the buffer
    // starts with a text that would show an overwrite.
    char dest[kPathSize] = "kept";
    EXPECT_EQ(ui_file_dialog_copy(state, dest, 1001, 0), 0);
    EXPECT_STREQ(dest, "kept");
    EXPECT_STREQ(ui_file_dialog(state, 1001, 7), "");  // no such mode: no dialog
}

TEST_F(FrameFiles, SetupFileExtensionsRecordsOnlyWhatChanged)
{
    // The extensions are copied into strings before the dialog runs, so the later comparison is
    // with the old values and not with storage the command may have changed.
    std::vector<std::string> before;
    for (int k = 1000; k <= 1045; ++k)
        before.push_back(file_kind_default_ext(k));
    // The dialog's fields are numbered like the kinds they edit, so field 1001 is the Gerber
    // extension. Button 1998 accepts the dialog.
    plat::expect_dialog("FEXT_DLG", {call([](plat::HWND dlg) {
                                         EXPECT_EQ(item_text(dlg, 1001), "gbr");
                                         EXPECT_EQ(item_text(dlg, 1044), "p2p");
                                     }),
                                     type(1001, "pho"), click(1998)});
    // Set to 0 first, so the 1 checked afterwards must come from the command.
    state->command->done = 0;
    file_extensions_command(state);
    // Of the 46 kinds one was edited, so one macro is recorded: command 10171 with the kind and
    // its new extension.
    EXPECT_EQ(g_macros, std::vector<std::string>{"10171 1001 pho"});
    EXPECT_EQ(state->command->done, 1);
    EXPECT_STREQ(path_kind_ext(1001), "pho");
    for (int k = 1000; k <= 1045; ++k) {
        if (k != 1001) {
            EXPECT_EQ(file_kind_default_ext(k), before[std::size_t(k - 1000)]) << k;
        }
    }
    EXPECT_STREQ(file_kind_default_ext(1001), "pho");

    g_macros.clear();
    // Button 1046 reports the extensions as applied, but the dialog is then left through 1999: no
    // macro is recorded and the default of kind 1002 is still "drl".
    plat::expect_dialog("FEXT_DLG", {type(1002, "xyz"), click(1046), click(1999)});
    plat::expect_box("Extensions Applied", plat::IDOK);
    file_extensions_command(state);
    EXPECT_TRUE(g_macros.empty());
    EXPECT_STREQ(file_kind_default_ext(1002), "drl");
}

// ---- path slots -----------------------------------------------------------------------------

TEST_F(FrameFiles, FirstStartWritesTheNineKeys)
{
    path_slots_init();
    path_keys_read();
    // Nothing has been stored yet, so reading finds no keys. Writing them is enough to turn the
    // answer to 1, without a second read.
    EXPECT_EQ(path_keys_present(), 0);
    path_keys_write();
    EXPECT_EQ(path_keys_present(), 1);

    char cwd[kPathSize];
    path_current_dir(cwd);
    // The last character of home.path() is cut off, because ARL_Path is expected without it.
    std::string program = home.path().substr(0, home.path().size() - 1);
    std::string script = home.file("keys.py");
    // The settings file is checked by a separate parser, so a mistake shared by the program's own
    // reader and writer would still show. optionxform keeps the case of the keys, which
    // configparser would otherwise lower, and interpolation is off so that a "%" in a path is
    // taken literally. A missing key makes "got" shorter than "want" and fails too; print returns
    // None, so the exit code is then 1.
    frame_test::write_file(script,
                           "import configparser, sys\n"
                           "c = configparser.ConfigParser(interpolation=None)\n"
                           "c.optionxform = str\n"
                           "c.read(sys.argv[1])\n"
                           "p = c['Preferences']\n"
                           "w, prog = sys.argv[2], sys.argv[3]\n"
                           "want = {'Aperture_Path': w, 'ARL_Path': prog, 'Import_Path': w, 'Export_Path': w,\n"
                           "        'Script_Path': w, 'CAP_Path': w, 'Parts_Path': w,\n"
                           "        'Panel_Settings_Lib_Path': '.', 'CAD_Path': w}\n"
                           "got = {k: p[k] for k in want if k in p}\n"
                           "sys.exit(0 if got == want else print(got) or 1)\n");
    EXPECT_EQ(frame_test::run(std::string(KORVEL_PYTHON) + " '" + script + "' '" + path_settings_file() + "' '" +
                              cwd + "' '" + program + "'"),
              0);
}

TEST_F(FrameFiles, SetupPathsRestoresMissingDirectoriesAndRemovesAnEmptyFontDir)
{
    path_slot_set(1003, dir("a").c_str());
    path_slot_set(1001, "path");
    ini_write("Preferences", "AcadFontDir", "/fonts");
    std::string restored;
    // Slot 1001, set to "path" above, comes up as ".". Tab leaves field 1003 after a directory
    // that does not exist was typed, and the field must then show the slot's former directory. The
    // text is fetched while the dialog is still open.
    plat::expect_dialog("PATH_DLG", {call([](plat::HWND dlg) {
                                         EXPECT_EQ(item_text(dlg, 1001), ".");
                                         EXPECT_EQ(item_text(dlg, 1010), "/fonts");
                                     }),
                                     type(1003, "/no/such/dir"), key(plat::VK_TAB),
                                     call([&](plat::HWND dlg) { restored = item_text(dlg, 1003); }),
                                     type(1010, ""), click(3001)});
    paths_command(state);
    EXPECT_EQ(restored, dir("a"));
    char fonts[kPathSize];
    // The default "none" comes back when the key is not there, which tells a removed key from one
    // still holding "/fonts".
    ini_read("Preferences", "AcadFontDir", "none", fonts, sizeof fonts);
    EXPECT_STREQ(fonts, "none");
    // An assertion that ends the test, because the next line reads index 2. That entry is for slot
    // 1003 and carries the restored directory, not the one typed.
    ASSERT_EQ(g_macros.size(), 9u);
    EXPECT_EQ(g_macros[2], "10172 1003 " + dir("a"));
    EXPECT_EQ(std::string(path_slot_remembered(1003)), dir("a"));
    char key[kPathSize];
    ini_read("Preferences", "Import_Path", "", key, sizeof key);
    EXPECT_EQ(std::string(key), dir("a"));
}

// ---- token reader -----------------------------------------------------------------------------

struct Token {
    // The cases below show the kinds: 0 end of file, 1 word, 2 integer, 3 real, 4 quoted text, 5 a
    // single character.
    int kind;
    std::string text;
};

// Reads exactly count tokens, copying each text before asking for the next. The temporary file is
// opened in binary mode, so "\r\n" reaches the reader unchanged. Closing the reader does not
// replace fclose: the file stays with the caller.
std::vector<Token> read_tokens(const std::string& text, int count)
{
    std::FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    DsnTokenizer* t = dsn_tok_open(f);
    std::vector<Token> out;
    for (int i = 0; i < count; ++i) {
        int kind = dsn_tok_next(t);
        out.push_back({kind, t->text});
    }
    dsn_tok_close(t);
    std::fclose(f);
    return out;
}

TEST_F(FrameFiles, TokenReaderCases)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<Token> want;
    };
    // Far longer than the 999 characters a token keeps. The excess must be consumed as well, or
    // the next token would be more of the same word instead of NEXT. In the number case the ".5"
    // lies beyond the cut, yet the token still counts as real.
    const std::string long_word(5000, 'w');
    const Case cases[] = {
        {"real with sign", "-12.5", {{3, "-12.5"}, {0, ""}}},
        {"word then integer", "ABC12", {{1, "ABC"}, {2, "12"}, {0, ""}}},
        {"comment line", "; nothing\n\r\n  WORD", {{1, "WORD"}, {0, ""}}},
        {"doubled quote", "\"say \"\"hi\"\"\" x", {{4, "say \"hi\""}, {1, "x"}}},
        {"tab is a character", "\tA", {{5, "\t"}, {1, "A"}}},
        {"long word is cut", long_word + " NEXT", {{1, std::string(999, 'w')}, {1, "NEXT"}}},
        {"long number is cut", std::string(3000, '7') + ".5 X", {{3, std::string(999, '7')}, {1, "X"}}},
    };
    for (const Case& c : cases) {
        std::vector<Token> got = read_tokens(c.text, int(c.want.size()));
        for (std::size_t i = 0; i < c.want.size(); ++i) {
            EXPECT_EQ(got[i].kind, c.want[i].kind) << c.name << " token " << i;
            EXPECT_EQ(got[i].text, c.want[i].text) << c.name << " token " << i;
        }
    }
}

TEST_F(FrameFiles, TokenReaderQuotesRestOfLineAndExpectations)
{
    // A line end closes an open quote after one box: the text so far is still a quoted token and
    // reading goes on with X. A quote with nothing after it gives another message and the
    // end-of-file kind.
    plat::expect_box("Quoted text not closed: \"abc\"", plat::IDOK);
    std::vector<Token> t = read_tokens("\"abc\nX", 2);
    EXPECT_EQ(t[0].kind, 4);
    EXPECT_EQ(t[0].text, "abc");
    EXPECT_EQ(t[1].text, "X");
    plat::expect_box("Unexpected end of file", plat::IDOK);
    EXPECT_EQ(read_tokens("\"", 1)[0].kind, 0);

    std::FILE* f = std::tmpfile();
    std::string text = "Header   " + std::string(4000, 'r') + "\r\n\r\nnext 5";
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    DsnTokenizer* tok = dsn_tok_open(f);
    // The expect calls answer 6 on a match and otherwise the kind of the token they found, as the
    // 1 for NEXT below shows. The 6 is not a length, since the single '5' gives it too.
    EXPECT_EQ(dsn_tok_expect_word(tok, "Header"), 6);
    // Drops the blanks before the text, keeps 999 of the 4000 characters and consumes the rest
    // with the line end, so the next token comes from the line after the empty one.
    dsn_tok_rest_of_line(tok);
    EXPECT_EQ(std::string(tok->text), std::string(999, 'r'));
    EXPECT_EQ(dsn_tok_expect_char(tok, 'N'), 1);  // the word NEXT, not the character
    EXPECT_STREQ(tok->text, "NEXT");
    EXPECT_EQ(dsn_tok_expect_char(tok, '5'), 6);
    dsn_tok_close(tok);
    std::fclose(f);
}

TEST_F(FrameFiles, AddWireQuestion)
{
    struct Case {
        std::vector<plat::UiAction> acts;
        int expected;
    };
    // The answer is the number of the chosen radio button. OK without a choice gives 1000, so that
    // one is set when the dialog opens.
    const Case cases[] = {
        {{key(plat::VK_ESCAPE)}, plat::IDCANCEL},
        {{click(plat::IDOK)}, 1000},
        {{click(1001), click(plat::IDOK)}, 1001},
    };
    for (const Case& c : cases) {
        plat::expect_dialog("MERGE_NET_DLG", c.acts);
        EXPECT_EQ(ui_merge_nets_ask(state, nullptr, nullptr), c.expected);
    }
}

// ---- grid and film box sizes ---------------------------------------------------------------------

TEST_F(FrameFiles, GridSetIgnoresAZeroSpacing)
{
    Settings* st = state->settings;
    int e = state->current_editor;
    int index = st->grid_index[e];
    // Points into the settings, so it shows what grid_set writes. The old spacings are copied to x
    // and y, since comparing the entry with itself would prove nothing.
    std::int32_t* entry = app_grid_entry(st, e, 3, 0);
    std::int32_t x = entry[0], y = entry[1];
    // A zero in either direction or an index of 7 is refused as a whole: neither the current index
    // nor the spacing may change.
    EXPECT_EQ(grid_set(state, 3, 0, 5000), 0);
    EXPECT_EQ(grid_set(state, 3, 5000, 0), 0);
    EXPECT_EQ(grid_set(state, 7, 5000, 5000), 0);
    EXPECT_EQ(st->grid_index[e], index);
    EXPECT_EQ(entry[0], x);
    EXPECT_EQ(entry[1], y);
    EXPECT_EQ(grid_set(state, 3, 5000, 7000), 1);
    EXPECT_EQ(st->grid_index[e], 3);
    EXPECT_EQ(entry[0], 5000);
    EXPECT_EQ(entry[1], 7000);
    grid_set_snap(state, 0);
    EXPECT_EQ(st->grid_snap[e], 0);
}

TEST_F(FrameFiles, FilmBoxHistoryReplacesTheOldestOnceFull)
{
    Settings* st = state->settings;
    // The count lives in the settings and the place to replace next is kept apart from it, so both
    // are reset.
    st->filmbox_count = 0;
    filmbox_history_reset_index();
    for (int i = 1; i <= 5; ++i)
        filmbox_history_add(st, i * 100, i * 10, i);
    filmbox_history_add(st, 300, 30, 99);  // known size: only its code changes
    EXPECT_EQ(filmbox_history_count(st), 5);
    // The five places are full, so 600 takes the place of 100 and 700 that of 200. The order read
    // back is by place, not by age: 600, 700, 300, 400, 500.
    filmbox_history_add(st, 600, 60, 6);
    filmbox_history_add(st, 700, 70, 7);
    std::vector<std::int32_t> widths, codes;
    for (int i = 0; i < filmbox_history_count(st); ++i) {
        std::int32_t w = 0, h = 0, c = 0;
        ASSERT_EQ(filmbox_history_get(st, i, &w, &h, &c), 1);
        widths.push_back(w);
        codes.push_back(c);
    }
    EXPECT_EQ(widths, (std::vector<std::int32_t>{600, 700, 300, 400, 500}));
    EXPECT_EQ(codes, (std::vector<std::int32_t>{6, 7, 99, 4, 5}));
    std::int32_t w, h, c;
    EXPECT_EQ(filmbox_history_get(st, 5, &w, &h, &c), 0);
}

}  // namespace
