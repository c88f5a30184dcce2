// Board Station import: locating the data files of a design directory, the
// entry's failures (the open design kept), and the layers file.
#include <sys/time.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "cadx/cadx.h"
#include "cadx/mentor_internal.h"
#include "design_fixture.h"
#include "frame_test_util.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/testdriver.h"

namespace {

// Fields are split at blanks: name, number, a third word, colour, and in the SILKSCREEN record
// fields 17 and 18 name its two partner layers. The text mixes plain and carriage-return line
// ends, a negative colour, an indented comment and a lower-case name on purpose, and the tests
// below count on its ten records.
const char kLayersFile[] =
    "# LAYER FILE FORMAT\n"
    "\n"
    "SIGNAL_3 3 x 5\n"
    "PAD_1 1 a 2\r\n"
    "PAD_2 2 a -3\n"
    "SILKSCREEN 201 a 7 a b c d e f g h i j k l SILKSCREEN_1 SILKSCREEN_2\n"
    "SILKSCREEN_1 202 a 7\n"
    "SILKSCREEN_2 203 a 7\n"
    "SOLDER_MASK_BOTTOM_SIDE 20 x 1\n"
    "  #comment 1 x 2\n"
    "POWER_ABC 5 x 1\n"
    "POWER_2 6 x 1\n"
    "power 7 x 1\n";

// The base class supplies home and state. Each test gets an empty design directory and a zeroed
// import bound to the running design.
class MentorImportTest : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        // The base has to run first, since home and state are read right after it.
        design_test::StartedDesign::SetUp();
        // The trailing slash matters: every path in these tests is made by appending a file name
        // directly to dir.
        dir = home.path() + "design/";
        path_create_dir(dir.c_str());
        std::memset(&import, 0, sizeof import);
        import.state = state;
    }
    void TearDown() override
    {
        // The import is released before the base takes down the design that import.state refers
        // to.
        mentor_import_free(&import);
        design_test::StartedDesign::TearDown();
    }
    void put(const std::string& name, const std::string& text) { frame_test::write_file(dir + name, text); }
    // every data file at its root name with its signature
    void complete_directory()
    {
        put("layers", kLayersFile);
        put("tech", "# TECHNOLOGY FILE FORMAT\n");
        put("comps", "# COMPONENTS FILE FORMAT\n");
        put("nets", "# NETS FILE FORMAT\n");
        put("traces", "# TRACES FILE FORMAT\n");
        // The geometry text is recognised by a command rather than by a FILE FORMAT heading.
        put("geoms_ascii", "$$create_board(\"b\");\n");
    }
    // Sets access and modification time to the same whole second, so that file ages don't depend
    // on how fast the test writes. A failed ASSERT here leaves only this helper; the calling test
    // goes on.
    static void set_time(const std::string& path, long seconds)
    {
        struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(utimes(path.c_str(), times), 0);
    }
    std::string dir;
    MentorImport import;
};

TEST_F(MentorImportTest, DataFilesAreFoundAtTheirRootsOrTheirVersions)
{
    complete_directory();
    // Of the entries, only those with tag f and a quoted name count. nets_1 and nets_2 qualify,
    // the bare nets_9 does not, and nets_2 is expected, being both the last and the highest of the
    // two. The attribute file also wins over the valid root file nets.
    put("nets.Pcb_nets.attr",
        "F f 1 \"nets_1\" F x F f 2 'nets_2' F f 3 nets_9 F f");
    // The signature is accepted without the leading comment sign that the root files carry.
    put("nets_2", "NETS FILE FORMAT");
    ASSERT_EQ(mentor_find_files(dir.c_str(), &import), 0) << import.error_text;
    EXPECT_EQ(std::string(import.layers_path), dir + "layers");
    EXPECT_EQ(std::string(import.technology_path), dir + "tech");
    EXPECT_EQ(std::string(import.components_path), dir + "comps");
    EXPECT_EQ(std::string(import.nets_path), dir + "nets_2");
    EXPECT_EQ(std::string(import.traces_path), dir + "traces");
    EXPECT_EQ(std::string(import.geometry_path), dir + "geoms_ascii");
    EXPECT_EQ(import.abort, 0);
}

TEST_F(MentorImportTest, LocationFailuresNameTheirFile)
{
    struct Case {
        const char* name;
        std::string file, text;  // the attribute file written, or the data file changed
        const char* error;
        std::string title;
    };
    // A leading minus in file means the data file is deleted instead of written. The tech case
    // fails although the root file tech is valid, because the attribute file sends the search to
    // tech_3. In the comps case one entry has the wrong tag and the other no quotes, so no version
    // remains. In the traces case 990 blanks push the 18-character signature to end at 1008,
    // beyond the part that is searched. "$$creat" is one letter short of the command.
    const Case cases[] = {
        {"no root, no attributes", "-layers", "", "Cannot Find Attr OR Root File", "layers"},
        {"version missing", "tech.Pcb_tech.attr", "F f 1 \"tech_3\"", "Versioned Data file cannot be read", "tech_3"},
        {"no version", "comps.Pcb_comps.attr", "F g 1 \"comps_3\" F f 1 x", "Cannot find any versioned file",
         "comps.Pcb_comps.attr"},
        {"no signature", "traces", std::string(990, ' ') + "TRACES FILE FORMAT", "Data file INVALID", "traces"},
        {"no geometry", "-geoms_ascii", "", "Cannot read Geometry file", "geoms_ascii"},
        {"geometry signature", "geoms_ascii", "$$creat", "Data file INVALID", "geoms_ascii"},
    };
    for (const Case& c : cases) {
        std::memset(&import, 0, sizeof import);
        import.state = state;
        // Rewriting the whole set undoes the deletion or the damaged content left by the previous
        // case.
        complete_directory();
        if (c.file[0] == '-')
            path_delete_file((dir + c.file.substr(1)).c_str());
        else
            put(c.file, c.text);
        EXPECT_EQ(mentor_find_files(dir.c_str(), &import), 1) << c.name;
        EXPECT_STREQ(import.error_text, c.error) << c.name;
        EXPECT_EQ(std::string(import.message_title), dir + c.title) << c.name;
        // complete_directory doesn't touch attribute files, so one left here would take precedence
        // over its root file in the cases that follow.
        if (c.file[0] != '-' && c.file.find(".attr") != std::string::npos)
            path_delete_file((dir + c.file).c_str());
    }
}

TEST_F(MentorImportTest, OlderGeometryTextWarnsAndTheImportGoesOn)
{
    complete_directory();
    put("geoms", "binary");
    // geoms is dated 1000000 seconds after geoms_ascii, which makes the text look stale. The
    // content of geoms itself is no obstacle, as the call still returns 0.
    set_time(dir + "geoms_ascii", 1000000);
    set_time(dir + "geoms", 2000000);
    // The expectation must be queued before the call that raises the box; an empty unused list
    // afterwards proves that the box appeared.
    plat::expect_box("'geoms_ascii' may not be up to date", plat::IDOK);
    EXPECT_EQ(mentor_find_files(dir.c_str(), &import), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    const plat::UiLogEntry& box = plat::ui_log().back();
    EXPECT_EQ(box.caption, dir + "geoms_ascii");

    set_time(dir + "geoms", 500000);  // older: no warning
    std::memset(&import, 0, sizeof import);
    import.state = state;
    // An unchanged log size shows that no box at all was raised, not merely that this warning was
    // absent.
    const std::size_t before = plat::ui_log().size();
    EXPECT_EQ(mentor_find_files(dir.c_str(), &import), 0);
    EXPECT_EQ(plat::ui_log().size(), before);
}

TEST_F(MentorImportTest, FailedImportShowsItsMessageAndKeepsTheOpenDesign)
{
    LayerRec* layer = lyr_find(state->current_list, 3);
    ASSERT_NE(layer, nullptr);
    // The name serves as a marker: an import that cleared or replaced the open design before
    // failing would lose it.
    str_copy_n(layer->name, "Kept", sizeof layer->name);
    // Recording is switched on beforehand so that the checks for 1 show that a failed import
    // leaves it on.
    undo_set_recording(1);
    complete_directory();
    path_delete_file((dir + "layers").c_str());
    // The entry is given the directory without its slash, yet the caption checked below is dir
    // plus the file name, so the entry has to add the slash itself.
    std::string no_slash = dir.substr(0, dir.size() - 1);
    plat::expect_box("Cannot Find Attr OR Root File", plat::IDOK);
    EXPECT_EQ(mentor_import(state, 1, no_slash.c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(plat::ui_log().back().caption, dir + "layers");
    ASSERT_NE(lyr_find_existing(state->current_list, 3), nullptr);
    EXPECT_STREQ(lyr_find_existing(state->current_list, 3)->name, "Kept");
    EXPECT_EQ(undo_recording(), 1);

    // a layers file that cannot be opened fails in its loader
    put("layers", "LAYER FILE FORMAT");
    // The attribute file names the root file itself as its version. With the mode at 0 the
    // expected message is the loader's, not one of the location errors.
    put("layers.Pcb_layers.attr", "F f 1 \"layers\"");
    ASSERT_EQ(chmod((dir + "layers").c_str(), 0), 0);
    if (std::FILE* f = std::fopen((dir + "layers").c_str(), "rb")) {
        std::fclose(f);  // running with rights that ignore the mode
    } else {
        plat::expect_box("Can not OPEN Layer file", plat::IDOK);
        plat::expect_box("The Board Station file " + dir + " was not imported", plat::IDOK);
        EXPECT_EQ(mentor_import(state, 0, dir.c_str()), 0);
        EXPECT_TRUE(plat::unused_expectations().empty());
        // Two boxes come in order: the loader's message, then the notice that the directory was
        // not imported. The loader's is therefore the last but one in the log.
        EXPECT_EQ(plat::ui_log()[plat::ui_log().size() - 2].caption, "Import Mentor");
        ASSERT_NE(lyr_find_existing(state->current_list, 3), nullptr);
        EXPECT_STREQ(lyr_find_existing(state->current_list, 3)->name, "Kept");
    }
    // Makes the file readable again, whichever branch ran.
    chmod((dir + "layers").c_str(), 0644);
    EXPECT_EQ(undo_recording(), 1);
}

TEST_F(MentorImportTest, CancelOnTheMeterShowsNothingAndKeepsTheOpenDesign)
{
    LayerRec* layer = lyr_find(state->current_list, 3);
    str_copy_n(layer->name, "Kept", sizeof layer->name);
    undo_set_recording(1);
    complete_directory();
    // The scripted click cancels the progress dialog as soon as it is shown, while the directory
    // itself is complete and valid.
    plat::expect_dialog("MeterDlgBox", {plat::ui::click(plat::IDCANCEL)});
    const std::size_t before = plat::ui_log().size();
    EXPECT_EQ(mentor_import(state, 1, dir.c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    // Only entries added since before are examined, and only the kind box is forbidden, so other
    // kinds of log entry don't fail the test.
    for (std::size_t i = before; i < plat::ui_log().size(); ++i)
        EXPECT_NE(plat::ui_log()[i].kind, "box") << plat::ui_log()[i].text;
    ASSERT_NE(lyr_find_existing(state->current_list, 3), nullptr);
    EXPECT_STREQ(lyr_find_existing(state->current_list, 3)->name, "Kept");
    EXPECT_EQ(undo_recording(), 1);
}

TEST_F(MentorImportTest, LayersFileGivesLayerLinesTypesAndShortNames)
{
    put("layers", kLayersFile);
    // The path is set by hand, so the loader is tested without mentor_find_files.
    str_copy_n(import.layers_path, (dir + "layers").c_str(), sizeof import.layers_path);
    ASSERT_EQ(mentor_read_layers(&import), 0) << import.error_text;
    // After a successful read no file may remain recorded as open.
    EXPECT_EQ(import.current_file, nullptr);
    struct Case {
        const char* name;
        int number, colour, type;
        const char* short_name;
    };
    // The types hang on the name's ending as well as its start: PAD_1 gives 0 and PAD_2 gives 3,
    // while POWER_2 gives 2 but POWER_ABC and power fall to 4. SOLDER_MASK_BOTTOM_SIDE shrinks
    // from 23 characters to 15; the names that already fit stay as they are.
    const Case cases[] = {
        {"SIGNAL_3", 3, 5, 1, "SIGNAL_3"},
        {"PAD_1", 1, 2, 0, "PAD_1"},
        {"PAD_2", 2, -3, 3, "PAD_2"},
        {"SILKSCREEN", 201, 7, 7, "SILKSCREEN"},
        {"SILKSCREEN_1", 202, 7, 7, "SILKSCREEN_1"},
        {"SILKSCREEN_2", 203, 7, 8, "SILKSCREEN_2"},
        {"SOLDER_MASK_BOTTOM_SIDE", 20, 1, 4, "SOLD_MSK_BOT_SI"},
        {"POWER_ABC", 5, 1, 4, "POWER_ABC"},
        {"POWER_2", 6, 1, 2, "POWER_2"},
        {"power", 7, 1, 4, "power"},
    };
    int lines = 0;
    for (MentorLayer* line = import.layer_first; line; line = line->next)
        ++lines;
    EXPECT_EQ(lines, 10);  // the comment skipped
    for (const Case& c : cases) {
        MentorLayer* line = mentor_layer_find(&import, c.name);
        ASSERT_NE(line, nullptr) << c.name;
        EXPECT_EQ(line->number, c.number) << c.name;
        EXPECT_EQ(line->colour, c.colour) << c.name;
        EXPECT_EQ(mentor_layer_type(line), c.type) << c.name;
        EXPECT_STREQ(mentor_layer_short_name(line), c.short_name) << c.name;
    }
    // Names are looked up without regard to case, so both calls must return the same record.
    EXPECT_EQ(mentor_layer_find(&import, "pad_1"), mentor_layer_find(&import, "PAD_1"));
    EXPECT_EQ(mentor_layer_find(&import, "#comment"), nullptr);
    MentorLayer* silk = mentor_layer_find(&import, "SILKSCREEN");
    EXPECT_STREQ(silk->partner1_name, "SILKSCREEN_1");
    EXPECT_STREQ(silk->partner2_name, "SILKSCREEN_2");
    EXPECT_EQ(mentor_layer_prefix_match(silk, "silk"), 1);
    // The prefix has 11 characters and the name only 10, so a prefix longer than the name must not
    // match.
    EXPECT_EQ(mentor_layer_prefix_match(silk, "SILKSCREEN_"), 0);
}

// A layer record with a field lost, cut or damaged would renumber or drop
// a layer (the board outline with it): the import stops at its line, the
// error naming the field.
TEST_F(MentorImportTest, DamagedLayerRecordsStopTheImportAtTheirLine)
{
    // The said texts are fragments of the error. They separate four kinds of damage: too few
    // fields, a word that is not a number, a fraction, and a value out of range. 1e300 counts as a
    // number but is outside, and -4000000000 lies below the 32-bit minimum of -2147483648.
    const struct {
        const char* name;
        const char* line;
        const char* said;
    } cases[] = {
        {"number deleted", "BOARD_OUTLINE BORDER 14", "3 field(s) where at least 4 belong"},
        {"number made a word", "BOARD_OUTLINE BORDER BORDER 14", "field 2 (number) \"BORDER\" is not a number"},
        {"colour deleted", "BOARD_OUTLINE 30 BORDER", "3 field(s) where at least 4 belong"},
        {"cut at half", "BOARD_OUTLI", "1 field(s) where at least 4 belong"},
        {"name and number only", "ONLY_TWO 4", "2 field(s) where at least 4 belong"},
        {"an exponent", "SIGNAL 1e300 SIGNAL 4", "field 2 (number) \"1e300\" is outside"},
        {"colour 1e300", "SIGNAL 51 SIGNAL 1e300", "field 4 (colour) \"1e300\" is outside"},
        {"a letter in the number", "SIGNAL 5x1 SIGNAL 4", "field 2 (number) \"5x1\" is not a number"},
        {"a fraction", "SIGNAL 5.5 SIGNAL 4", "field 2 (number) \"5.5\" is not a whole number"},
        {"beyond 32 bits", "SIGNAL -4000000000 SIGNAL 4", "field 2 (number) \"-4000000000\" is outside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The layers, the abort flag and the error text are cleared by hand, so that each case is
        // judged only by its own failure.
        mentor_layers_free(&import);
        import.abort = 0;
        import.error_text[0] = '\0';
        put("layers", std::string("# LAYER FILE FORMAT\nPAD_1 1 SIGNAL 2\n") + c.line + "\nDRILL 40 DRILL 15\n");
        str_copy_n(import.layers_path, (dir + "layers").c_str(), sizeof import.layers_path);
        EXPECT_EQ(mentor_read_layers(&import), 1);
        const std::string said = import.error_text;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the line number.
        EXPECT_EQ(said.rfind("Line 3: layer record: ", 0), 0u) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
}

// Lines end at a line feed, a carriage return or the end of the file.
TEST_F(MentorImportTest, LayerLinesEndAtCrLfOrTheEndOfTheFile)
{
    // The colour is the last field of each record, so a carriage return left in it or a lost final
    // line would show in B. Three of the texts have no heading: the signature is not the loader's
    // concern.
    for (const char* text : {"A 1 x 2\nB 2 x 3", "A 1 x 2\r\nB 2 x 3\r\n", "A 1 x 2\rB 2 x 3\r",
                             "# c\r\n\r\nA 1 x 2\nB 2 x 3\n"}) {
        SCOPED_TRACE(text);
        mentor_layers_free(&import);
        put("layers", text);
        str_copy_n(import.layers_path, (dir + "layers").c_str(), sizeof import.layers_path);
        ASSERT_EQ(mentor_read_layers(&import), 0) << import.error_text;
        MentorLayer* b = mentor_layer_find(&import, "B");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->number, 2);
        EXPECT_EQ(b->colour, 3);
        ASSERT_NE(mentor_layer_find(&import, "A"), nullptr);
    }
}

TEST_F(MentorImportTest, ShortNamesAbbreviateLongNames)
{
    struct Case {
        const char* name;
        const char* short_name;
    };
    // A name of exactly 15 characters is kept whole. Longer capital names have their words
    // abbreviated, as in COMPONENT_BODY_OUTLINE_1, while the lower-case name is merely cut after
    // 15 characters.
    const Case cases[] = {
        {"COMPONENT_BODY_OUTLINE_1", "CMP_BDY_OUTL_1"},
        {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"},
        {"SOLDER_MASK_BOTTOM_SIDE", "SOLD_MSK_BOT_SI"},
        {"PLACEMENT_KEEPOUT", "PLCMNT_KPOUT"},
        {"silkscreen_component_x", "silkscreen_comp"},
        {"TESTPOINT_REFERENCE_1", "TSTPT_REF_1"},
    };
    for (const Case& c : cases) {
        MentorLayer line{};
        // The record borrows a string literal, so the call must not write to the name, and this
        // record must never be handed to code that frees it.
        line.name = const_cast<char*>(c.name);
        EXPECT_STREQ(mentor_layer_short_name(&line), c.short_name) << c.name;
    }
}

TEST_F(MentorImportTest, PairedLayersBecomeMirrorPartners)
{
    put("layers", kLayersFile);
    str_copy_n(import.layers_path, (dir + "layers").c_str(), sizeof import.layers_path);
    ASSERT_EQ(mentor_read_layers(&import), 0);
    LayerRec* one = lyr_find(state->current_list, 10);
    LayerRec* two = lyr_find(state->current_list, 11);
    // Design layers have to be attached before mentor_layer_pairs runs, since it links the layers
    // it finds on the partner records.
    mentor_layer_add_design_layer(mentor_layer_find(&import, "SILKSCREEN_1"), one);
    mentor_layer_add_design_layer(mentor_layer_find(&import, "SILKSCREEN_2"), two);
    // SILKSCREEN_2 now holds layers 11 and 12. The lookup by name and the pairing must both use
    // 11, the first one attached.
    mentor_layer_add_design_layer(mentor_layer_find(&import, "SILKSCREEN_2"), lyr_find(state->current_list, 12));
    EXPECT_EQ(mentor_layer_of_name(&import, "silkscreen_2"), two);
    // The record exists in the file but has no design layer attached, so the result is null.
    EXPECT_EQ(mentor_layer_of_name(&import, "SIGNAL_3"), nullptr);
    EXPECT_EQ(mentor_line_of_layer(&import, two), mentor_layer_find(&import, "SILKSCREEN_2"));
    // Turns the partner names read from the file into record pointers on SILKSCREEN, and makes
    // layers 10 and 11 point at each other.
    mentor_layer_pairs(&import);
    EXPECT_EQ(one->partner, two);
    EXPECT_EQ(two->partner, one);
    MentorLayer* silk = mentor_layer_find(&import, "SILKSCREEN");
    EXPECT_EQ(silk->partner1, mentor_layer_find(&import, "SILKSCREEN_1"));
    EXPECT_EQ(silk->partner2, mentor_layer_find(&import, "SILKSCREEN_2"));
}

}  // namespace
