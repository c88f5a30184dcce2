// Fill pattern files: the hatch example written byte for byte and read back
// into a design lacking its apertures, D-code patterns with their aperture
// lines, the older numeric form (and damaged ones), newer versions and
// over-long words.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "poly/fill_settings.h"

#include "poly_test_util.h"

namespace {

using poly_test::kMil;

std::string ppat_read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PolyPattern : public poly_test::Fixture {
protected:
    apt_test::Dir dir;
    std::string file(const char* name, const std::string& text)
    {
        const std::string path = dir.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    bool has_round(std::int32_t size)
    {
        for (int i = 0; i < 1000; ++i)
            if (apt_table_valid_index(state->apertures, i) && apt_type(apt_table_get(state->apertures, i)) == 1 &&
                apt_size_x(apt_table_get(state->apertures, i)) == size)
                return true;
        return false;
    }
};

TEST_F(PolyPattern, HatchRowsByteForByteAndReadBackAddsApertures)
{
    FillSettings s{};
    fill_settings_defaults(&s, kFillVector, 1);
    s.word[kFwType] = kFillHatched;
    s.word[kFwDcode] = 12;  // 5 mil outline
    const std::int32_t widths[3] = {10 * kMil, 0, 5 * kMil}, angles[3] = {0, 45, 90};
    for (int i = 0; i < 3; ++i) {
        s.word[kFwLineDcode + i] = widths[i];
        s.word[kFwLineAngle + i] = angles[i];
        s.word[kFwStep + i] = 20 * kMil;
    }
    const std::string path = dir.file("hatch.pat");
    ASSERT_EQ(fill_pattern_write(state, path.c_str(), &s), 1);
    EXPECT_EQ(ppat_read_file(path), "FillPattern 1.00\nFillType Hatch\nOutline 63500\n"
                                    "Row 1 127000 0 254000\nRow 2 0 45 254000\nRow 3 63500 90 254000\n");
    // a design without those widths gets them as new round apertures
    apt_table_clear(state->apertures, apt_index_of_dcode(10));
    apt_table_clear(state->apertures, apt_index_of_dcode(12));
    ASSERT_FALSE(has_round(10 * kMil));
    FillSettings r{};
    r.word[kFwLayer] = 7;
    ASSERT_EQ(fill_pattern_read(state, path.c_str(), &r), 1);
    EXPECT_EQ(r.word[kFwType], kFillHatched);
    EXPECT_EQ(r.word[kFwLayer], 7) << "kept";
    EXPECT_TRUE(has_round(10 * kMil));
    EXPECT_TRUE(has_round(5 * kMil));
    EXPECT_EQ(fill_dcode_max_dimension(state, r.word[kFwLineDcode]), 10 * kMil);
    EXPECT_EQ(r.word[kFwLineDcode + 1], 0) << "line 2 unused";
    EXPECT_EQ(fill_dcode_max_dimension(state, r.word[kFwLineDcode + 2]), 5 * kMil);
    EXPECT_EQ(fill_dcode_max_dimension(state, r.word[kFwDcode]), 5 * kMil);
    EXPECT_EQ(r.word[kFwLineAngle + 1], 45);
}

TEST_F(PolyPattern, DcodePatternCarriesItsApertureLines)
{
    FillSettings s{};
    fill_settings_defaults(&s, kFillVector, 1);
    s.word[kFwType] = kFillDcode;
    s.word[kFwDcode] = 5;  // below D10: written as no outline
    s.word[kFwLineDcode] = 13;
    s.word[kFwLineDcode + 1] = 0;
    s.word[kFwStep + 2] = 30 * kMil;
    const std::string path = dir.file("dcode.pat");
    ASSERT_EQ(fill_pattern_write(state, path.c_str(), &s), 1);
    const std::string text = ppat_read_file(path);
    EXPECT_NE(text.find("Outline 0\nYStep 381000\nRow 1 13 254000 254000\nRow 2 0 254000 254000\n\nAPTABLE2\n13  "),
              std::string::npos)
        << text;
    EXPECT_EQ(text.substr(text.size() - 12), "END_APTABLE\n");
    // read into a design lacking D13: the aperture line enters it
    apt_table_clear(state->apertures, apt_index_of_dcode(13));
    FillSettings r{};
    ASSERT_EQ(fill_pattern_read(state, path.c_str(), &r), 1);
    EXPECT_EQ(r.word[kFwType], kFillDcode);
    EXPECT_EQ(r.word[kFwDcode], 0);
    EXPECT_EQ(r.word[kFwLineDcode], 13);
    EXPECT_EQ(r.word[kFwStep + 2], 30 * kMil);
    ASSERT_TRUE(apt_table_valid_index(state->apertures, apt_index_of_dcode(13)));
    EXPECT_EQ(apt_type(apt_table_get(state->apertures, apt_index_of_dcode(13))), 2);
    EXPECT_EQ(apt_size_x(apt_table_get(state->apertures, apt_index_of_dcode(13))), 10 * kMil);
}

TEST_F(PolyPattern, OlderFormsNewerVersionsAndOverlongWords)
{
    struct Case {
        const char* what;
        const char* text;
        int type;
        int dcode1, angle2, step3;
    } cases[] = {
        {"older form 4: hatched, units", "4\n10 45 0 127000\n11 90 0 254000\n0 0 0 381000\n", 1, 10, 90, 381000},
        {"older form 1: mils", "1\n10 20 0 30 0 0\n11 5.5 0 60 0 0\n\n12 20 0 45 0.5 0\n", 1, 10, 60, 254000},
        {"version 1.01 is left at the defaults", "FillPattern 1.01\nFillType Hatch\nOutline 0\nRow 1 0 77 5\n", 0,
         10, 45, 254000},
        // a word cut to the buffer would leave "Row" at its end to be read as a keyword
        {"an over-long word is no keyword",
         "FillPattern 1.00\nFillType Hatch\nOutline 0\n"
         "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXRow 2 0 33 44\n"
         "Row 1 0 0 100\nRow 2 0 77 200\nRow 3 0 90 300\n",
         1, 0, 77, 300},
        {"an over-long row word is skipped",
         "FillPattern 1.00\nFillType Hatch\nOutline 0\n"
         "RowXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX 2 0 33 44\n"
         "Row 1 0 0 100\nRow 2 0 77 200\nRow 3 0 90 300\n",
         1, 0, 77, 300},
    };
    for (const Case& c : cases) {
        FillSettings r{};
        ASSERT_EQ(fill_pattern_read(state, file("p.pat", c.text).c_str(), &r), 1) << c.what;
        EXPECT_EQ(r.word[kFwType], c.type) << c.what;
        EXPECT_EQ(r.word[kFwLineDcode], c.dcode1) << c.what;
        EXPECT_EQ(r.word[kFwLineAngle + 1], c.angle2) << c.what;
        EXPECT_EQ(r.word[kFwStep + 2], c.step3) << c.what;
    }
    // a step or offset no pattern word holds marks the file as damaged: the
    // record keeps the defaults
    const char* damaged[] = {
        "u\n0Inf",
        "1\n10 20 0 30 nan 0\n",
        "0\n10 300000 0 0 0 0\n",
        "1\n10 20 0 30 0 0\n11 1e300 0 60\n",
        "4\n10 45 3200000000 127000\n",
        "4\n10 45 0 -3200000000\n",
    };
    for (const char* text : damaged) {
        FillSettings r{};
        plat::expect_box("Fill Pattern", plat::IDOK);
        EXPECT_EQ(fill_pattern_read(state, file("bad.pat", text).c_str(), &r), 0) << text;
        EXPECT_EQ(r.word[kFwType], 0) << text;
        EXPECT_EQ(r.word[kFwLineDcode], 10) << text;
        EXPECT_EQ(r.word[kFwStep + 2], 254000) << text;
    }
    FillSettings r{};
    EXPECT_EQ(fill_pattern_read(state, dir.file("missing.pat").c_str(), &r), 0);
    EXPECT_EQ(r.word[kFwLineAngle + 1], 45) << "the defaults all the same";
    EXPECT_EQ(fill_pattern_write(state, (dir.file("no-such-folder") + "/x.pat").c_str(), &r), 0);
}

// The apertures of the design's table, as type and size per entry.
std::vector<std::string> ppat_apertures(AppState* state)
{
    std::vector<std::string> out;
    for (int i = 0; i < 1000; ++i)
        if (apt_table_valid_index(state->apertures, i) && !apt_table_entry_undefined(state->apertures, i)) {
            Aperture* a = apt_table_get(state->apertures, i);
            out.push_back(std::to_string(i) + ":" + std::to_string(apt_type(a)) + ":" +
                          std::to_string(apt_size_x(a)));
        }
    return out;
}

std::string ppat_with(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Damaged lines of the three forms refuse the file: the error names the
// file and the line, the record keeps the defaults and the design's
// aperture table gains nothing. The undamaged files, with blank lines and
// CR LF line ends, still read.
TEST_F(PolyPattern, ADamagedLineRefusesThePatternAndAddsNoAperture)
{
    const std::string hatch = "FillPattern 1.00\nFillType Hatch\nOutline 77777\n"
                              "Row 1 123456 0 254000\nRow 2 0 45 254000\nRow 3 65432 90 254000\n";
    FillSettings d{};
    fill_settings_defaults(&d, kFillVector, 1);
    d.word[kFwType] = kFillDcode;
    d.word[kFwDcode] = 0;
    d.word[kFwLineDcode] = 13;
    d.word[kFwLineDcode + 1] = 0;
    d.word[kFwStep + 2] = 30 * kMil;
    const std::string written = dir.file("written.pat");
    ASSERT_EQ(fill_pattern_write(state, written.c_str(), &d), 1);
    const std::string dcode = ppat_read_file(written);
    const std::string older = "4\n10 45 0 127000\n11 90 0 254000\n0 0 0 381000\n";
    const std::string mils = "1\n10 20 0 30 0 0\n11 5.5 0 60 0 0\n12 20 0 45 0.5 0\n";
    struct Case {
        const char* name;
        std::string text;
        const char* where;  // the part of the message that places the fault
    } const cases[] = {
        {"a width made a word", ppat_with(hatch, "Row 2 0 45", "Row 2 XQ 45"), ", line 5: "},
        {"a field deleted", ppat_with(hatch, "Row 3 65432 90 254000", "Row 3 65432 254000"), ", line 6: "},
        {"the line cut at half", ppat_with(hatch, "Row 1 123456 0 254000", "Row 1 1234"), ", line 4: "},
        {"an outline of 1e300", ppat_with(hatch, "Outline 77777", "Outline 1e300"), ", line 3: "},
        {"a step of -4000000000", ppat_with(hatch, "90 254000", "90 -4000000000"), ", line 6: "},
        {"an angle not a number", ppat_with(hatch, "Row 2 0 45", "Row 2 0 nan"), ", line 5: "},
        {"an angle of 1e308", ppat_with(hatch, "Row 2 0 45", "Row 2 0 1e308"), ", line 5: "},
        {"a row line doubled", ppat_with(hatch, "Row 2 0 45 254000\n", "Row 2 0 45 254000\nRow 2 0 45 254000\n"),
         ", line 6: "},
        {"a row line deleted", ppat_with(hatch, "Row 2 0 45 254000\n", ""), "Row 2 line is missing"},
        {"a row of no pattern", ppat_with(hatch, "Row 3 65432", "Row 4 65432"), ", line 6: "},
        {"the version not a number", ppat_with(hatch, "FillPattern 1.00", "FillPattern XQ"), ", line 1: "},
        {"the version 1e300", ppat_with(hatch, "FillPattern 1.00", "FillPattern 1e300"), ", line 1: "},
        {"the type misspelt", ppat_with(hatch, "FillType Hatch", "FillType Hatsch"), ", line 2: "},
        {"the outline line deleted", ppat_with(hatch, "Outline 77777\n", ""), ", line 3: "},
        {"the Y step made a word", ppat_with(dcode, "YStep 381000", "YStep XQ"), ", line 4: "},
        {"the Y step line deleted", ppat_with(dcode, "YStep 381000\n", ""), ", line 4: "},
        {"a D-code of 1e300", ppat_with(dcode, "Row 1 13 ", "Row 1 1e300 "), ", line 5: "},
        {"the aperture line's D-code made a word", ppat_with(dcode, "\n13  ", "\nXQ  "), ", line 9: "},
        {"the aperture line's size cut off", ppat_with(dcode, "s:127000", "s:"), ", line 9"},
        {"the aperture line's size made a word", ppat_with(dcode, "s:127000", "s:XQ"), ", line 9"},
        {"an older form's number made a word", ppat_with(older, "4\n", "XQ\n"), ", line 1: "},
        {"an older form of no fill type", ppat_with(older, "4\n", "9\n"), ", line 1: "},
        {"an older line with a field deleted", ppat_with(older, "11 90 0 254000", "11 90 254000"), ", line 3: "},
        {"an older line deleted", ppat_with(older, "0 0 0 381000\n", ""), "ends before line 3"},
        {"an older line of 1e300", ppat_with(older, "0 0 0 381000", "0 0 0 1e300"), ", line 4: "},
        {"an older mils line short", ppat_with(mils, "11 5.5 0 60 0 0", "11 5.5 0 60"), ", line 3: "},
        {"an older mils step of nan", ppat_with(mils, "12 20 0", "12 nan 0"), ", line 4: "},
    };
    apt_table_clear(state->apertures, apt_index_of_dcode(13));
    const std::vector<std::string> apertures = ppat_apertures(state);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file("bad.pat", c.text);
        const std::size_t from = plat::ui_log().size();
        plat::expect_box("Fill Pattern", plat::IDOK);
        FillSettings r{};
        EXPECT_EQ(fill_pattern_read(state, path.c_str(), &r), 0);
        std::string shown;
        for (std::size_t i = from; i < plat::ui_log().size(); ++i)
            if (plat::ui_log()[i].kind == "box")
                shown += plat::ui_log()[i].text + "|";
        EXPECT_EQ(shown.rfind(path, 0), 0u) << shown;
        EXPECT_NE(shown.find(c.where), std::string::npos) << shown;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '|'), 1) << shown;
        EXPECT_EQ(r.word[kFwType], 0);
        EXPECT_EQ(r.word[kFwLineDcode], 10);
        EXPECT_EQ(r.word[kFwStep + 2], 254000);
        EXPECT_EQ(ppat_apertures(state), apertures);
    }
    // the undamaged files read, also with blank lines and CR LF line ends
    auto crlf = [](std::string text) {
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
            text.insert(at, "\r");
        return text;
    };
    for (const std::string& text : {hatch, crlf(hatch), ppat_with(hatch, "Outline 77777\n", "Outline 77777\n\n  \n")}) {
        FillSettings r{};
        ASSERT_EQ(fill_pattern_read(state, file("good.pat", text).c_str(), &r), 1);
        EXPECT_EQ(r.word[kFwType], kFillHatched);
        EXPECT_EQ(fill_dcode_max_dimension(state, r.word[kFwLineDcode]), 123456);
        EXPECT_EQ(r.word[kFwLineDcode + 1], 0);
        EXPECT_EQ(fill_dcode_max_dimension(state, r.word[kFwLineDcode + 2]), 65432);
        EXPECT_EQ(fill_dcode_max_dimension(state, r.word[kFwDcode]), 77777);
        EXPECT_EQ(r.word[kFwLineAngle + 2], 90);
    }
    for (const std::string& text : {dcode, crlf(dcode)}) {
        FillSettings r{};
        ASSERT_EQ(fill_pattern_read(state, file("good.pat", text).c_str(), &r), 1);
        EXPECT_EQ(r.word[kFwType], kFillDcode);
        EXPECT_EQ(r.word[kFwLineDcode], 13);
        EXPECT_EQ(r.word[kFwStep + 2], 30 * kMil);
    }
    FillSettings r{};
    ASSERT_EQ(fill_pattern_read(state, file("good.pat", older).c_str(), &r), 1);
    EXPECT_EQ(r.word[kFwType], kFillHatched);
    EXPECT_EQ(r.word[kFwStep + 2], 381000);
}

// The design's apertures as D-code and line text, and its custom apertures
// as name and Item count.
std::vector<std::string> ppat_design(AppState* state)
{
    std::vector<std::string> out;
    for (int i = 0; i < 1000; ++i)
        if (apt_table_valid_index(state->apertures, i) && !apt_table_entry_undefined(state->apertures, i)) {
            char text[256] = "";
            apt_text(apt_table_get(state->apertures, i), text, 3, 3);
            out.push_back("D" + std::to_string(apt_dcode_of_index(i)) + " " + text);
        }
    for (CapRec* c = cap_first(cap_library(state, 0)); c; c = c->next)
        out.push_back(std::string("cap ") + c->name + " " +
                      std::to_string(c->geometry ? c->geometry->count : -1));
    return out;
}

// A D-code pattern whose custom-aperture blocks and aperture lines are read
// by the design file's readers, in the second pass: a damaged block or line
// after a good one refuses the file, and what the good ones entered is taken
// out again (D13 its square back, the new custom apertures and the outline's
// round aperture gone), and nothing of it is left in the journal. The
// undamaged file enters them all.
TEST_F(PolyPattern, ARefusedApertureLineOrCapBlockGivesTheTableAndCapsBack)
{
    const std::string caps =
        "\nCAPS\n"
        "*CAP PATCAPA\nANCHOR 0 0\n*GRAPHIC\nWIDTH 0\nFILL 1\nCIRC 0 0 500000 0\n*END_GRAPHIC\n"
        "*END_CAP\n"
        "*CAP PATCAPB\nANCHOR 0 0\n*GRAPHIC\nWIDTH 0\nFILL 1\nCIRC 0 0 300000 0\n"
        "CIRC 0 0 200000 0\n*END_GRAPHIC\n*END_CAP\n"
        "END_CAPS\n";
    const std::string head = "FillPattern 1.00\nFillType Dcode\nOutline 77777\nYStep 381000\n"
                             "Row 1 13 254000 254000\nRow 2 21 254000 254000\n";
    const std::string gap =
        head + caps + "\nAPTABLE2\n13  Custom nm:PATCAPA a:0.000000\n21  Round d:111111\nEND_APTABLE\n";
    const std::string older = head + caps +
                              "\nAPTABLE\n13 Round 222222:222222 0 0 Round 0:0 0\n"
                              "21 Round 111111:111111 0 0 Round 0:0 0\nEND_APTABLE\n";
    struct Case {
        const char* name;
        std::string text;
    } const cases[] = {
        {"the second aperture line's size made a word", ppat_with(gap, "d:111111", "d:XQ")},
        {"the second aperture line cut off", ppat_with(gap, "21  Round d:111111", "21")},
        {"the second older aperture line's size made a word", ppat_with(older, "111111:111111", "111111:XQ")},
        {"the second older aperture line short a field",
         ppat_with(older, "111111:111111 0 0", "111111:111111 0")},
        {"the second custom aperture's record unknown",
         ppat_with(gap, "PATCAPB\nANCHOR 0 0\n", "PATCAPB\nANCHOR 0 0\nXQ 1\n")},
        {"a record of the second custom aperture's graphic unknown",
         ppat_with(gap, "CIRC 0 0 200000 0", "XQ 0 0 200000 0")},
        {"the second custom aperture without its anchor",
         ppat_with(gap, "PATCAPB\nANCHOR 0 0\n", "PATCAPB\n")},
    };
    ASSERT_EQ(apt_table_entry_type(state->apertures, apt_index_of_dcode(13)), 2);
    ASSERT_TRUE(apt_table_entry_undefined(state->apertures, apt_index_of_dcode(21)));
    ASSERT_FALSE(has_round(77777));
    const std::vector<std::string> before = ppat_design(state);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t from = plat::ui_log().size();
        plat::expect_box("Fill Pattern", plat::IDOK);
        FillSettings r{};
        EXPECT_EQ(fill_pattern_read(state, file("bad.pat", c.text).c_str(), &r), 0);
        int boxes = 0;
        for (std::size_t i = from; i < plat::ui_log().size(); ++i)
            boxes += plat::ui_log()[i].kind == "box";
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(r.word[kFwType], 0);
        EXPECT_EQ(ppat_design(state), before);
    }
    // the refused reads left nothing in the journal that an Undo would
    // reach: their custom apertures' Items are freed
    undo_replay_back(state);
    EXPECT_EQ(ppat_design(state), before);
    struct Good {
        std::string text;
        const char* d13;
    } const goods[] = {{gap, "Custom nm:PATCAPA a:0.000000"}, {older, "Round d:222222"}};
    for (const Good& g : goods) {
        SCOPED_TRACE(g.d13);
        FillSettings r{};
        undo_begin_step(state);
        ASSERT_EQ(fill_pattern_read(state, file("good.pat", g.text).c_str(), &r), 1);
        EXPECT_EQ(r.word[kFwType], kFillDcode);
        EXPECT_EQ(r.word[kFwLineDcode], 13);
        EXPECT_EQ(r.word[kFwLineDcode + 1], 21);
        EXPECT_TRUE(has_round(77777));
        const std::vector<std::string> read = ppat_design(state);
        EXPECT_NE(std::find(read.begin(), read.end(), std::string("D13 ") + g.d13), read.end());
        EXPECT_NE(std::find(read.begin(), read.end(), "D21 Round d:111111"), read.end());
        EXPECT_NE(std::find(read.begin(), read.end(), "cap PATCAPA 1"), read.end());
        EXPECT_NE(std::find(read.begin(), read.end(), "cap PATCAPB 2"), read.end());
        // nor does an Undo take the Items out of the custom apertures read
        undo_replay_back(state);
        EXPECT_EQ(ppat_design(state), read);
    }
}

}  // namespace
