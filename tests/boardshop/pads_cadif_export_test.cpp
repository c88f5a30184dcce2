// CADIF export: the number and unit conventions, the pad shapes the
// apertures write, and whole designs written, read back by a small form
// reader of the test's own and compared with the design.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "display/text/text_style.h"
#include "design_fixture.h"
#include "design_test_util.h"
#include "frame_test_util.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/cadif_export.h"
#include "pads/pads.h"
#include "pads_test_util.h"
#include "plat/testdriver.h"

namespace {

using design_test::written_by;

// The text with every line break and the indentation after it made one blank.
std::string flat(const std::string& text)
{
    // For example "(A\n    (B 1))" becomes "(A (B 1))", which lets the tests give an expected form
    // on one line whatever its indentation.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') {
            out += text[i];
            continue;
        }
        while (i + 1 < text.size() && text[i + 1] == ' ')
            ++i;
        // A break at the very start leaves no blank, so a text that opens with a line break begins
        // with its bracket.
        if (!out.empty())
            out += ' ';
    }
    return out;
}

// ---- a form reader: nested forms of keywords, words and quoted texts ----

struct CadifTestForm {
    // The characters right after the opening bracket, up to a blank, a line break or another
    // bracket.
    std::string keyword;
    std::vector<std::string> words;  // the plain words and quoted texts, in order
    // Nested forms in file order, owned here. The bare pointers from child() and children() stay
    // valid only as long as the root form lives.
    std::vector<std::unique_ptr<CadifTestForm>> forms;
    const CadifTestForm* child(const std::string& k) const
    {
        // The first nested form of that keyword, or null; deeper levels are not searched.
        for (const auto& f : forms)
            if (f->keyword == k)
                return f.get();
        return nullptr;
    }
    std::vector<const CadifTestForm*> children(const std::string& k) const
    {
        std::vector<const CadifTestForm*> out;
        for (const auto& f : forms)
            if (f->keyword == k)
                out.push_back(f.get());
        return out;
    }
    // A missing word reads as an empty text, so a comparison fails instead of reading past the
    // end.
    std::string word(std::size_t i = 0) const { return i < words.size() ? words[i] : ""; }
};

// Reads one form at `at`; null (and `error` set) when the text is not well formed.
std::unique_ptr<CadifTestForm> read_form(const std::string& text, std::size_t& at, std::string& error)
{
    // Blanks and line breaks separate words; a tab would become part of a word.
    auto skip = [&] {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n'))
            ++at;
    };
    skip();
    if (at >= text.size() || text[at] != '(') {
        error = "no form at " + std::to_string(at);
        return nullptr;
    }
    ++at;
    auto form = std::make_unique<CadifTestForm>();
    while (at < text.size() && text[at] != ' ' && text[at] != '\n' && text[at] != '(' && text[at] != ')')
        form->keyword += text[at++];
    for (;;) {
        skip();
        if (at >= text.size()) {
            error = "unclosed " + form->keyword;
            return nullptr;
        }
        if (text[at] == ')') {
            ++at;
            return form;
        }
        if (text[at] == '(') {
            // The recursion shares `at`, which stands behind the inner form's closing bracket on
            // return. An error inside is passed up unchanged.
            auto inner = read_form(text, at, error);
            if (!inner)
                return nullptr;
            form->forms.push_back(std::move(inner));
        } else if (text[at] == '"') {
            std::string word;
            // A backslash makes the next character count as it stands, so \" does not end the
            // text. This undoes the escaping that cadif_quoted writes.
            for (++at; at < text.size() && text[at] != '"'; ++at) {
                if (text[at] == '\\' && at + 1 < text.size())
                    ++at;
                word += text[at];
            }
            // Steps over the closing quote. If the text ended before one came, `at` is now past
            // the end and the next round reports the form as unclosed.
            ++at;
            form->words.push_back(word);
        } else {
            std::string word;
            // Brackets end a plain word too: in "(PT 0 5)" the second word is "5" and the bracket
            // is left for the loop.
            while (at < text.size() && text[at] != ' ' && text[at] != '\n' && text[at] != ')' && text[at] != '(')
                word += text[at++];
            form->words.push_back(word);
        }
    }
}

// The archive's structure: one CADIF form ending the text with ")", every
// keyword one of the archive's, value keywords where the writer puts them.
void check_structure(const std::string& text, const CadifTestForm& root)
{
    // The closing bracket must be the very last character, so not even a line break may follow it.
    EXPECT_EQ(text.back(), ')');
    EXPECT_EQ(root.keyword, "CADIF");
    // An explicit stack instead of recursion. The order of visiting does not matter, as each form
    // is checked by itself.
    std::vector<const CadifTestForm*> stack{&root};
    while (!stack.empty()) {
        const CadifTestForm* f = stack.back();
        stack.pop_back();
        EXPECT_TRUE(cadif_object_keyword_known(f->keyword.c_str())) << f->keyword;
        for (const auto& c : f->forms) {
            // the paper scale's value is a plain text that looks like a form
            if (f->keyword == "PAPERSCALE" && c->keyword == "e")
                continue;
            stack.push_back(c.get());
        }
    }
}

// Parses an exported text and checks its structure. A malformed text is reported here but still
// returns null, so a test that goes on to use the tree must assert on it first.
std::unique_ptr<CadifTestForm> read_archive(const std::string& text)
{
    std::size_t at = 0;
    std::string error;
    auto root = read_form(text, at, error);
    EXPECT_NE(root, nullptr) << error;
    if (root) {
        // read_form stops right behind the last bracket, so anything but blanks from here on would
        // be a second form or stray text.
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n'))
            ++at;
        EXPECT_EQ(at, text.size()) << "text after the CADIF form";
        check_structure(text, *root);
    }
    return root;
}

// ---- conventions ----

TEST(CadifConventions, FileUnitsAndRealNumbers)
{
    // One file unit is 5 database units, rounded to the nearest and alike on both sides of zero:
    // 12700 gives 2540, -7 (-1.4) gives -1 and -8 (-1.6) gives -2.
    const std::pair<std::int32_t, long> units[] = {{-2, 0}, {-3, -1}, {2, 0}, {3, 1}, {12700, 2540}, {-7, -1},
                                                   {-8, -2}, {0, 0}};
    for (auto [v, u] : units)
        EXPECT_EQ(cadif_unit(v), u) << v;
    // A real is written as a whole number and a power of ten, with six significant digits: 1234567
    // becomes 123457 times 10. Zeros before the decimal point stay, so 90 is "90 0" and not "9 1".
    const std::pair<double, const char*> reals[] = {
        {1.5, " (E 15 -1)"}, {2.0, " (E 2 0)"}, {0.1, " (E 1 -1)"}, {1234567.0, " (E 123457 1)"},
        {0.125, " (E 125 -3)"}, {-0.5, " (E -5 -1)"}, {90.0, " (E 90 0)"},
    };
    for (const auto& [x, text] : reals) {
        // A named copy, since before C++20 a lambda cannot capture a structured binding.
        const double value = x;
        EXPECT_EQ(written_by([&](std::FILE* f) { EXPECT_EQ(cadif_real(f, value), 0); }), text) << value;
    }
}

TEST(CadifConventions, QuotedTextsAndSafeNames)
{
    EXPECT_EQ(written_by([](std::FILE* f) { cadif_quoted(f, "a \"b\""); }), " \"a \\\"b\\\"\"");
    // A null text is written as an empty quoted one, with the same leading blank.
    EXPECT_EQ(written_by([](std::FILE* f) { cadif_quoted(f, nullptr); }), " \"\"");
    // The punctuation listed becomes underscores one for one, while the dot and the hyphen
    // survive.
    char name[] = "a*b?c'd\"e\\f/g;h&i(j)k|l^m<n>o{p}q~r.s-t";
    EXPECT_STREQ(cadif_safe_name(name), "a_b_c_d_e_f_g_h_i_j_k_l_m_n_o_p_q_r.s-t");
    char blank[] = "  *";
    EXPECT_STREQ(cadif_safe_name(blank), "  _");
    // Blanks are kept, even in a name that has nothing else.
    char spaces[] = "   ";
    EXPECT_STREQ(cadif_safe_name(spaces), "   ");
}

TEST(CadifConventions, ArcSweepsRunCounterClockwise)
{
    const std::int32_t r = 1270000;
    struct Case {
        std::int32_t sx, sy, ex, ey;
        const char* sweep;
    };
    // The same two points in both orders. From +x to +y is a quarter turn; from +y to +x is still
    // taken counter-clockwise, so it sweeps 270 degrees rather than -90.
    const Case cases[] = {
        {r, 0, 0, r, "(ARC (E 90 0) (PT 0 254000))"},
        {0, r, r, 0, "(ARC (E 270 0) (PT 254000 0))"},
    };
    for (const Case& c : cases) {
        // Built by hand and zeroed, so the figure writer needs neither a design nor an item list;
        // the application pointer passed below is null.
        Item arc{};
        arc.kind = kItemArc;
        arc.width = 25400;
        arc.aperture = -1;
        arc.u.arc = ItemArc{0, 0, r, c.sx, c.sy, c.ex, c.ey};
        const std::string text =
            flat(written_by([&](std::FILE* f) { EXPECT_EQ(cadif_write_figure(nullptr, &arc, 0, f), 0); }));
        EXPECT_NE(text.find(c.sweep), std::string::npos) << text;
        // The width of 25400 database units is 5080 file units.
        EXPECT_NE(text.find("(WIDTH 5080))"), std::string::npos) << text;
    }
}

TEST(CadifConventions, DrillsAreLetteredInTheOrderMet)
{
    // The drill table is global and outlives a single export, so it is emptied before and after.
    // Otherwise the indices here would depend on the tests that ran earlier, and this test's
    // drills would stay behind.
    g_cadif.drills.clear();
    std::string last;
    for (int i = 1; i <= 27; ++i)
        last = flat(written_by([&](std::FILE* f) { EXPECT_EQ(cadif_write_drill(f, 0, 12700 * i, 2), 0); }));
    // Names count from zero, so the 27th drill is Drill26, and the letters start again at A after
    // 26. Its size is 12700 * 27 / 5 = 68580.
    EXPECT_EQ(last, "(DRILL (NAME \"Drill26\") (DRILLSIZE 68580) (DRILLLETTER \"A\") (DRILLSYMBOL (NAME \"SYMA\")))");
    // a pair met before keeps its place; another plating is a drill of its own
    EXPECT_EQ(cadif_drill_index(12700 * 2, 2), 1);
    // Same size as the drill at index 1 but with another plating, so it is appended behind the 27
    // drills already there.
    EXPECT_EQ(cadif_drill_index(12700 * 2, 3), 27);
    g_cadif.drills.clear();
}

TEST(CadifPadShapes, ApertureShapesWriteTheirPadForms)
{
    constexpr std::int32_t mil = 12700;
    // The circle that each shape in the table but the round one carries, the same whatever the
    // pad's size.
    const std::string figure = " (FILLEDFIGURE (CIRCLE 25400 (PT 0 0)))";
    struct Case {
        int type;
        std::int32_t x, y;
        double rotation;
        // The angle the caller asks for, taken off the aperture's own rotation: 90 with 90
        // requested writes an orientation of 0.
        int requested;
        std::string form;
    };
    // Sizes are in file units, 2540 to the mil. An oblong of 60 by 40 mil gives the short side,
    // 101600, and then half the long side, 76200, once for each direction. A square stays
    // PADSQUARE at a right angle, but at 45 degrees it is written as an oblong with an
    // orientation.
    const Case cases[] = {
        {1, 30 * mil, 30 * mil, 0, 0, "(PADSHAPE PS7 (PADROUND 76200 (FILLEDFIGURE (CIRCLE 76200 (PT 0 0)))))"},
        {2, 50 * mil, 50 * mil, 0, 0, "(PADSHAPE PS7 (PADSQUARE 127000" + figure + "))"},
        {2, 50 * mil, 50 * mil, 90, 0, "(PADSHAPE PS7 (PADSQUARE 127000" + figure + "))"},
        {2, 50 * mil, 50 * mil, 45, 0, "(PADSHAPE PS7 (PADOBLONG 127000 63500 63500 45" + figure + "))"},
        {3, 60 * mil, 40 * mil, 0, 0, "(PADSHAPE PS7 (PADOBLONG 101600 76200 76200 0" + figure + "))"},
        {3, 60 * mil, 40 * mil, 90, 90, "(PADSHAPE PS7 (PADOBLONG 101600 76200 76200 0" + figure + "))"},
        {3, 60 * mil, 40 * mil, 30, 0, "(PADSHAPE PS7 (PADOBLONG 101600 76200 76200 30" + figure + "))"},
        {9, 20 * mil, 60 * mil, 0, 0, "(PADSHAPE PS7 (PADFINGER 50800 76200 76200 0" + figure + "))"},
        {8, 50 * mil, 50 * mil, 0, 0, "(PADSHAPE PS7 (PADOCTGON 127000 0" + figure + "))"},
        {7, 80 * mil, 40 * mil, 0, 0, "(PADSHAPE PS7 (PADANNULR 203200 101600" + figure + "))"},
    };
    for (const Case& c : cases) {
        Aperture* a = apt_from_params(c.type, c.x, c.y, 0.0, nullptr, nullptr);
        ASSERT_NE(a, nullptr) << c.type;
        apt_set_rotation(a, c.rotation);
        const std::string text =
            written_by([&](std::FILE* f) { EXPECT_EQ(apt_write_cadif(a, f, 7, 4, c.requested), 0); });
        // The raw text is checked before flattening, since flat() would hide a wrong line break or
        // indentation.
        EXPECT_EQ(text.rfind("\n    (PADSHAPE PS7\n      (", 0), 0u) << text;
        EXPECT_EQ(flat(text), c.form) << c.type << " at " << c.rotation;
        apt_delete(a);
    }
    // Without an aperture the writer reports failure with 1.
    EXPECT_EQ(apt_write_cadif(nullptr, stdout, 1, 0, 0), 1);
    // a thermal has no pad form of its own: its outline becomes a pad symbol
    Aperture* thermal = apt_from_params(5, 60 * mil, 40 * mil, 0.0, nullptr, nullptr);
    ASSERT_NE(thermal, nullptr);
    const std::string custom =
        flat(written_by([&](std::FILE* f) { EXPECT_EQ(apt_write_cadif(thermal, f, 4, 0, 0), 0); }));
    // The symbol must come before the pad shape that refers to it as PSYM4. Both are numbered by
    // the 4 passed in, and 152400 below is the 60 mil size.
    EXPECT_EQ(custom.rfind("(PADSYMBOL PSYM4 (SYMNAME \"Custom 4\") (", 0), 0u) << custom;
    EXPECT_NE(custom.find(") (PADSHAPE PS4 (PADUSRDEF \"Custom 4\" 152400 0 (PADNORMAL (PADBACK 0) (PADSYMREF PSYM4)" +
                          figure + ")))"),
              std::string::npos)
        << custom;
    apt_delete(thermal);
}

// ---- whole designs ----

class CadifExportFile : public design_test::StartedDesign {
protected:
    // a PADS fixture read in, with a default text style of 100 mil
    void import(const char* name)
    {
        ASSERT_EQ(pads_import(state, 1, 2, pads_test::fixture(name).c_str()), 1);
        state->settings->text_style.height = 1270000;
    }
    std::string export_text(const char* name = "board.cdf")
    {
        // Each call exports the design as it stands now, so a test can change the design and
        // export again.
        const std::string path = dir.file(name);
        EXPECT_EQ(cadif_export(state, path.c_str()), 0);
        return frame_test::read_file(path);
    }
    frame_test::TempDir dir;
};

// the archive with its font glyphs and the moment of the export left out
std::string masked(const std::string& text)
{
    std::string out = text;
    const std::size_t glyphs = out.find("\n      (FONTSYMBOL");
    const std::size_t fonts = out.find("\n      (FONT FNT");
    // Replaced only if both marks are found. "(FONT FNT" cannot match a FONTSYMBOL form, so the
    // cut runs from the first glyph to the first font.
    if (glyphs != std::string::npos && fonts != std::string::npos)
        out.replace(glyphs, fonts - glyphs, "\n      (FONTSYMBOL ...)");
    for (const char* key : {"(TIMESTAMP", "(CREATETIME", "(LASTEDITTIME", "(CADIFTIME"}) {
        const std::size_t at = out.find(key);
        if (at == std::string::npos)
            continue;
        // Replaces what stands between the keyword and the next closing bracket, in the first form
        // of each keyword only: "(TIMESTAMP x)" becomes "(TIMESTAMP ...)".
        const std::size_t end = out.find(')', at);
        out.replace(at + std::strlen(key), end - at - std::strlen(key), " ...");
    }
    return out;
}

// The first component with that reference designator, or null; the tests assert on the result
// before using it.
Component* component_named(AppState* app, const char* name)
{
    for (Component* c = cmp_first(app); c; c = cmp_next(c))
        if (std::string(cmp_refdes(c)) == name)
            return c;
    return nullptr;
}

TEST_F(CadifExportFile, SmallDesignMatchesItsGolden)
{
    import("export_v30.asc");
    Component* r3 = component_named(state, "R3");
    ASSERT_NE(r3, nullptr);
    // Turning and mirroring one part brings the MIRRORED, SIDE and ORIENTATION forms into the
    // golden text.
    r3->rotation = 90;
    cmp_set_mirror(r3, 1);
    const std::string text = export_text();
    auto root = read_archive(text);
    const std::string golden = std::string(KORVEL_TEST_GOLDEN) + "/cadif/small.cdf";
    // The variable names the file that receives the masked text. The comparison below still reads
    // the stored golden, so pointing the variable at that same file makes the comparison pass with
    // the new text.
    if (const char* update = std::getenv("KORVEL_CADIF_GOLDEN")) {
        std::FILE* f = std::fopen(update, "w");
        std::fputs(masked(text).c_str(), f);
        std::fclose(f);
    }
    EXPECT_EQ(masked(text), frame_test::read_file(golden));
    // Would list message boxes that were announced with expect_box but never shown.
    EXPECT_TRUE(plat::unused_expectations().empty());
}

// Nets, pins, vias and component places read back from the archive.
struct CadifReadBack {
    // One line for each net: its name, then its pins and vias sorted, such as "N1 R1.2 R3.1 via
    // 1270000,1270000". design_nets builds the same form from the design.
    std::vector<std::string> nets;
    // One line for each part: name, place in database units, orientation and " M" if mirrored,
    // such as "R3 12700000,38100000 90 M". design_parts must keep to the same format.
    std::vector<std::string> parts;
};

// Resolves the archive's references by hand. A pin names its component, the component its package
// alternate, that its package, and the package lists the pin names, so a wrong reference anywhere
// on the way shows up as a different net line. The maps must be filled before the nets are read.
CadifReadBack read_back(const CadifTestForm& root)
{
    CadifReadBack out;
    const CadifTestForm* design = root.child("DESIGN");
    std::map<std::string, std::vector<std::string>> package_pins;  // PAC -> pin names
    std::map<std::string, std::string> alternate_package;          // ALT -> PAC
    std::map<std::string, std::string> component_name;             // C -> name
    std::map<std::string, std::string> component_alternate;        // C -> ALT
    std::map<std::string, std::string> signal_name;
    for (const CadifTestForm* s : design->child("SIGNALLIST")->children("SIGNAL"))
        signal_name[s->word()] = s->child("NAME")->word();
    for (const CadifTestForm* p : design->children("PACKAGE"))
        for (const CadifTestForm* t : p->child("PACKDESC")->children("PACKTERM"))
            package_pins[p->word()].push_back(t->child("NAME")->word());
    for (const CadifTestForm* a : design->children("PACKALT"))
        alternate_package[a->word()] = a->child("PACKREF")->word();
    for (const CadifTestForm* c : design->children("COMPONENT")) {
        const std::string alt = c->child("COMPDEFN")->child("PACKALTREF")->word();
        // Components on an MTG alternate stand for holes and not for parts of the design, so they
        // would have no partner in design_parts.
        if (alt.rfind("MTG", 0) == 0)
            continue;
        component_name[c->word()] = c->child("NAME")->word();
        component_alternate[c->word()] = alt;
        const CadifTestForm* location = c->child("LOCATION");
        const CadifTestForm* pt = location->child("POSITION")->child("PT");
        const CadifTestForm* orientation = location->child("ORIENTATION");
        // Five database units to the file unit: 2540000 is read back as 12700000. The comparison
        // is exact only for places that are multiples of 5.
        out.parts.push_back(c->child("NAME")->word() + " " + std::to_string(std::stol(pt->word(0)) * 5) + "," +
                            std::to_string(std::stol(pt->word(1)) * 5) + " " +
                            (orientation ? orientation->word() : "0") + (location->child("MIRRORED") ? " M" : ""));
    }
    for (const CadifTestForm* n : design->children("NET")) {
        std::vector<std::string> members;
        for (const CadifTestForm* pin : n->child("NETJOINS")->children("COMPPINREF")) {
            const std::string c = pin->child("COMPREF")->word();
            // The pin word is one letter and a number that counts from 1, so "T3" is the third
            // PACKTERM of the package, at index 2.
            const int t = std::stoi(pin->word().substr(1));
            members.push_back(component_name[c] + "." +
                              package_pins[alternate_package[component_alternate[c]]][std::size_t(t - 1)]);
        }
        for (const CadifTestForm* via : n->children("VIA")) {
            const CadifTestForm* pt = via->child("POSITION")->child("PT");
            members.push_back("via " + std::to_string(std::stol(pt->word(0)) * 5) + "," +
                              std::to_string(std::stol(pt->word(1)) * 5));
        }
        // Sorted on both sides, so the comparison does not depend on the order in which the
        // exporter writes members.
        std::sort(members.begin(), members.end());
        std::string line = signal_name[n->child("SIGNALREF")->word()];
        for (const std::string& m : members)
            line += " " + m;
        out.nets.push_back(line);
    }
    std::sort(out.nets.begin(), out.nets.end());
    std::sort(out.parts.begin(), out.parts.end());
    return out;
}

// The lines that read_back should return, built from the design itself. Both sides sort members
// and nets.
std::vector<std::string> design_nets(AppState* app)
{
    std::vector<std::string> out;
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        std::vector<std::string> members;
        for (auto* r = net->pin_refs ? static_cast<PinRefNode*>(net->pin_refs->first) : nullptr; r; r = r->next)
            members.push_back(std::string(cmp_refdes(r->component)) + "." + pin_name(r->pin));
        // Counted before the vias are added: a net with fewer than two pins is not written as a
        // NET, however many vias it has.
        if (members.size() < 2)
            continue;
        for (auto* v = net->vias ? static_cast<Via*>(net->vias->first) : nullptr; v; v = v->next)
            members.push_back("via " + std::to_string(v->x) + "," + std::to_string(v->y));
        std::sort(members.begin(), members.end());
        std::string line = net->name;
        for (const std::string& m : members)
            line += " " + m;
        out.push_back(line);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The expected part lines, with the orientation worked out from rotation and mirror flag as the
// archive should show it.
std::vector<std::string> design_parts(AppState* app)
{
    std::vector<std::string> out;
    for (Component* c = cmp_first(app); c; c = cmp_next(c)) {
        // The fraction of a degree is cut off, not rounded: 30.7 becomes 30.
        int r = int(cmp_rotation(c));
        if (cmp_mirror(c) == 2)
            r = -r;
        else if (cmp_mirror(c) == 1)
            r = 180 - r;
        // Brings the angle into 0 to 359, as % keeps the sign of a negative value. Mirror flag 2
        // at 90 degrees gives -90 and so 270, while flag 1 gives 180 - 90 = 90.
        r = ((r % 360) + 360) % 360;
        out.push_back(std::string(cmp_refdes(c)) + " " + std::to_string(c->x) + "," + std::to_string(c->y) + " " +
                      std::to_string(r) + (cmp_mirror(c) ? " M" : ""));
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(CadifExportFile, NetsPinsViasAndPlacesReadBack)
{
    import("route_v30.asc");
    // The counter gives four rotations and three mirror states. As 4 and 3 share no factor, twelve
    // components in a row get twelve different pairs.
    int turned = 0;
    for (Component* c = cmp_first(state); c; c = cmp_next(c), ++turned) {
        c->rotation = 90.0 * (turned % 4);
        cmp_set_mirror(c, turned % 3);
    }
    const std::vector<std::string> nets = design_nets(state), parts = design_parts(state);
    ASSERT_FALSE(nets.empty());
    const std::string text = export_text();
    auto root = read_archive(text);
    ASSERT_NE(root, nullptr);
    const CadifReadBack back = read_back(*root);
    EXPECT_EQ(back.nets, nets) << text;
    EXPECT_EQ(back.parts, parts) << text;
    // every via of a routed net is a VIA of its NET and the routes join its nodes
    EXPECT_NE(text.find("(VIAREF V1)"), std::string::npos);
    EXPECT_TRUE(plat::unused_expectations().empty());
}

TEST_F(CadifExportFile, FlippedAndTurnedComponents)
{
    import("export_v30.asc");
    struct Case {
        double rotation;
        int flip;
        const char* location;
    };
    // An orientation of 0 is left out altogether, also when it only comes out as 0: 180 degrees
    // with flip 1 is 180 - 180. The two flips at 90 degrees differ, giving 90 and 270.
    const Case cases[] = {
        {90, 1, "(LOCATION (MIRRORED) (SIDE BOTTOM) (ORIENTATION 90) (POSITION (PT 2540000 7620000)))"},
        {90, 2, "(LOCATION (MIRRORED) (SIDE BOTTOM) (ORIENTATION 270) (POSITION (PT 2540000 7620000)))"},
        {30.7, 0, "(LOCATION (ORIENTATION 30) (POSITION (PT 2540000 7620000)))"},
        {0, 0, "(LOCATION (POSITION (PT 2540000 7620000)))"},
        {180, 1, "(LOCATION (MIRRORED) (SIDE BOTTOM) (POSITION (PT 2540000 7620000)))"},
    };
    Component* r3 = component_named(state, "R3");
    ASSERT_NE(r3, nullptr);
    for (const Case& c : cases) {
        r3->rotation = c.rotation;
        cmp_set_mirror(r3, c.flip);
        const std::string text = flat(export_text());
        // The search for the location starts at R3's name, so the same form on a component written
        // earlier cannot satisfy it.
        const std::size_t at = text.find("(NAME \"R3\")");
        ASSERT_NE(at, std::string::npos);
        EXPECT_NE(text.find(c.location, at), std::string::npos) << c.rotation << " " << c.flip << "\n"
                                                                 << text.substr(at, 300);
    }
}

TEST_F(CadifExportFile, OnePinNetsAreFreeItemsAndHoleComponents)
{
    import("route_v30.asc");
    NetRec* n2 = net_find_or_create(state, "N3");
    // A single pin is the point of the test: with two, N3 would be written as a net.
    ASSERT_EQ(cad_connect_pin(state, n2, "R1", "2"), 0);
    NetRec* n1 = net_find(state, "N1");
    ASSERT_NE(n1, nullptr);
    ASSERT_NE(n1->vias->first, nullptr) << "the fixture's net has no via";
    // Borrowed from the fixture's own via, because the export refuses a via without a pad stack.
    Padstack* padstack = static_cast<Via*>(n1->vias->first)->padstack;
    ASSERT_NE(via_create(state, n2->vias, 1270000, 1270000, padstack, n2), nullptr);
    // Message boxes have to be announced before the call that raises them.
    plat::expect_box("written as free items: N3", plat::IDOK);
    const std::string text = flat(export_text());
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(text.find("(NET N3"), std::string::npos);
    // With its net dissolved, the via has no NET to belong to and becomes a component of the hole
    // part HP1. This is the MTG kind that read_back passes over.
    EXPECT_NE(text.find("(COMPONENT VC2 (NAME \"VIA1\") (COMPDEFN (PARTREF HP1) (PACKALTREF MTG"), std::string::npos)
        << text;
    EXPECT_NE(text.find("(PACKAGE HPK1 (NAME \"HolePack1\")"), std::string::npos);
    EXPECT_NE(text.find("(PART HP1 (NAME \"HolePart1\") (PARTDESC (DESCRIPTION \"HolePart1\") (DETAILNAME "
                        "\"HolePart1\") (PREFIX \"M\") (PACKREF HPK1) (CATREF CAT2)"),
              std::string::npos)
        << text;
}

// Two inner layers after the design's others, spanned by a buried via set:
// they are numbered before the bottom layer, and the span adds its own
// drill-drawing and identification layers.
TEST_F(CadifExportFile, BuriedSpanNumbersAndDrillLayers)
{
    import("export_v30.asc");
    LayerRec* inner[2] = {};
    for (int i = 0; i < 2; ++i) {
        // The new layers are appended, so in the list they come after the bottom layer. The L2 and
        // L3 expected below therefore come from their type and not from their position.
        inner[i] = lyr_new_last(state->current_list);
        ASSERT_NE(inner[i], nullptr);
        lyr_put_type(inner[i], 1);
        str_copy_n(inner[i]->name, i == 0 ? "In1" : "In2", sizeof inner[i]->name);
    }
    LayerSet* span = lyr_set_get(state->design->layer_sets, 1);
    ASSERT_NE(span, nullptr);
    span->type = 1;
    // Members 1 and 2 are the two ends of the span, which is written as LAYERRANGE L2 L3.
    lyr_set_put_member(span, 1, inner[0]);
    lyr_set_put_member(span, 2, inner[1]);
    const std::string text = flat(export_text());
    auto root = read_archive(export_text("again.cdf"));
    ASSERT_NE(root, nullptr);
    std::vector<std::string> stack;
    for (const auto* layer : root->child("DESIGN")->child("TECHNOLOGY")->child("LAYERSTACK")->children("LAYER"))
        stack.push_back(layer->word() + " " + layer->child("NAME")->word());
    // Electrical layers are numbered from the top down, with the bottom one last at L4. Each span
    // brings its own pair of layers: L60 and L70 for the whole board, L61 and L71 for the buried
    // one.
    EXPECT_EQ(stack, (std::vector<std::string>{"L1 Top", "L2 In1", "L3 In2", "L4 Bottom", "L51 Layer_33",
                                               "L52 Layer_34", "L0 Layer0", "L241 Placement", "L60 Drill Draw 1",
                                               "L70 Drill Ident 1", "L61 Drill Draw 2", "L71 Drill Ident 2"}));
    EXPECT_NE(text.find("(DRILLLAYERLIST (DRILLLAYER (LAYERRANGE L1 L4) (DRAWLAYER L60) (IDENTLAYER L70)) "
                        "(DRILLLAYER (LAYERRANGE L2 L3) (DRAWLAYER L61) (IDENTLAYER L71)))"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("(TOPSURFLAYER L1) (BOTSURFLAYER L4) (TOPELECLAYER L1) (BOTELECLAYER L4)"), std::string::npos);
}

// The first layer of that type in list order, or null if the design has none.
LayerRec* layer_of_type(AppState* app, int type)
{
    for (auto* l = static_cast<LayerRec*>(app->current_list->first); l; l = l->next)
        if (l->type == type)
            return l;
    return nullptr;
}

// Makes a new vertex list from the points. The tests hand it straight to an item function and
// never free it themselves. A closed outline must repeat its first point.
ListHead* ring(std::initializer_list<std::pair<std::int32_t, std::int32_t>> points)
{
    ListHead* list = vtx_list_new();
    for (auto [x, y] : points)
        vtx_append(list, x, y, 0);
    return list;
}

// Loose items: copper on electrical layers, annotation elsewhere, one name
// counter for all of them (a skipped hatch and a text use a number too).
TEST_F(CadifExportFile, FreeItemsByKindAndLayer)
{
    import("export_v30.asc");
    LayerRec* top = layer_of_type(state, 0);
    LayerRec* silk = layer_of_type(state, 7);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(silk, nullptr);
    ListHead* items = dsn_item_list(state);
    const DrawAttr on_top{top, -1, 0, 25400};
    const DrawAttr on_silk{silk, -1, 0, 12700};
    ASSERT_NE(itm_add_line(state, items, ring({{0, 0}, {1270000, 0}}), &on_top, nullptr, 1), nullptr);
    // The rectangle is 1270000 by 635000, so its centre line lies at y = 317500, which is 63500 in
    // file units, and the line width is its height, 127000.
    ASSERT_NE(itm_add_rect_line(state, items, 0, 0, 1270000, 635000, &on_silk, nullptr, 1), nullptr);
    // The hatched polygon has no fill lines, so it is left out with a message, yet it uses up
    // number 3.
    ASSERT_NE(itm_add_poly(state, items, ring({{0, 0}, {500000, 0}, {500000, 500000}, {0, 0}}), &on_top, 1, 1,
                           nullptr, 1),
              nullptr);
    Item* plain = itm_add_poly(state, items, ring({{0, 0}, {1000000, 0}, {1000000, 1000000}, {0, 0}}), &on_top, 1, 0,
                               nullptr, 1);
    ASSERT_NE(plain, nullptr);
    // Put into the polygon's own list of voids with the polygon as its owner, so it comes out as a
    // CUTOUT inside NCU4 and takes no number.
    ASSERT_NE(itm_add_poly(state, itm_poly_voids(plain), ring({{600000, 100000}, {900000, 100000}, {900000, 400000},
                                                                {600000, 100000}}),
                           &on_top, -1, 0, plain, 0),
              nullptr);
    ASSERT_NE(itm_add_circle(state, items, 0, 0, 127000, &on_top, nullptr, 1), nullptr);
    // Changed in a local copy, so the current style keeps its own angle and flags. style_get_from
    // then gives the style that the text item can refer to.
    TextStyle style = state->settings->text_style;
    style.angle = 0;
    style.flags = 0;
    TextStyle* shared = style_get_from(state, &style);
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(itm_add_text(state, items, "AB", 0, 0, 0, 0, shared, &on_silk, nullptr, 1), nullptr);
    plat::expect_box("Hatched polygons without fill lines were left out", plat::IDOK);
    const std::string text = flat(export_text());
    EXPECT_TRUE(plat::unused_expectations().empty());
    const std::string expected[] = {
        "(COPPER NCU1 (LAYERREF L1) (PATHFIGURE (PATH (PT 0 0) (PT 254000 0)) (WIDTH 5080)))",
        // a rectangle drawn as a line as wide as its height
        "(ANNOFIG AF2 (LAYERREF L51) (PATHFIGURE (PATH (PT 0 63500) (PT 254000 63500)) (WIDTH 127000)))",
        "(COPPER NCU4 (LAYERREF L1) (FILLEDFIGURE (POLYGON (PT 0 0) (PT 200000 0) (PT 200000 200000) (PT 0 0)) "
        "(CUTOUT (POLYGON (PT 120000 20000) (PT 180000 20000) (PT 180000 80000) (PT 120000 20000)))))",
        "(COPPER NCU5 (LAYERREF L1) (PATHFIGURE (CIRCLE 25400 (PT 0 0)) (WIDTH 5080)))",
        "(COPPERTEXT TS1 (STRING \"AB\") (LAYERREF L51) (POSITION (PT ",
    };
    // Starts behind the loose items' possible look-alikes, at the first net, and moves on with
    // each hit, so the expected forms must also come in this order.
    std::size_t at = text.find("(NET N1");
    for (const std::string& e : expected) {
        const std::size_t found = text.find(e, at);
        EXPECT_NE(found, std::string::npos) << e << "\n" << text.substr(at);
        // Moves only on a hit, so one missing form does not make the later ones fail as well.
        if (found != std::string::npos)
            at = found;
    }
    // Neither a copper form nor a hatch may be written for the number that was skipped.
    EXPECT_EQ(text.find("NCU3"), std::string::npos);
    EXPECT_EQ(text.find("(COPHATCH"), std::string::npos);
}

// A negative plane whose plane areas belong to one net is a power plane of
// that net; areas of a second net make it a split plane.
TEST_F(CadifExportFile, NegativePlanesAndPowerSignals)
{
    import("export_v30.asc");
    LayerRec* plane = lyr_new_last(state->current_list);
    ASSERT_NE(plane, nullptr);
    lyr_put_type(plane, 2);
    str_copy_n(plane->name, "Gnd", sizeof plane->name);
    NetRec* n1 = net_find(state, "N1");
    ASSERT_NE(n1, nullptr);
    // Width 0: the area is meant to come out as a plain filled polygon without an outline.
    const DrawAttr on_plane{plane, -1, 0, 0};
    ASSERT_NE(itm_add_poly(state, net_items(n1), ring({{0, 0}, {1270000, 0}, {1270000, 1270000}, {0, 0}}), &on_plane,
                           1, 2, n1, 1),
              nullptr);
    // With only N1 on the layer, the layer is a POWER_PLANE that names N1 as PPSIGNAL, and the
    // signal itself is marked POWERSIGNAL.
    std::string text = flat(export_text());
    EXPECT_NE(text.find("(SIGNAL S1 (NAME \"N1\") (POWERSIGNAL))"), std::string::npos) << text;
    EXPECT_NE(text.find("(LAYER L2 (NAME \"Gnd\") (ID 2) (LAYERDESC (LAYERUSAGE POWER_PLANE) (ALLOWS (ALLOWCOPPER) "
                        "(ALLOWROUTE) (ALLOWTEXT)) (VISIBLE) (PPSIGNAL \"N1\")))"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("(GLBLAYER GL2 (NAME \"Gnd\") (ID 2) (LAYERUSAGE ELECTRICAL)"), std::string::npos);
    EXPECT_NE(text.find("(PLANE NCU"), std::string::npos);
    EXPECT_NE(text.find("(PLANETYPE SPLIT) (FILLEDFIGURE (POLYGON (PT 0 0) (PT 254000 0) (PT 254000 254000) (PT 0 0))) "
                        "(LAYERREF L2) (SIGNALREF S1))"),
              std::string::npos)
        << text;
    NetRec* n2 = net_find_or_create(state, "N2");
    // The second area lies in the opposite quadrant and belongs to another net, which is enough to
    // change the usage of the whole layer.
    ASSERT_NE(itm_add_poly(state, net_items(n2), ring({{0, 0}, {-1270000, 0}, {-1270000, -1270000}, {0, 0}}),
                           &on_plane, 1, 2, n2, 1),
              nullptr);
    plat::expect_box("written as free items: N2", plat::IDOK);
    text = flat(export_text("split.cdf"));
    EXPECT_NE(text.find("(LAYERUSAGE SPLIT_PLANE) (ALLOWS (ALLOWCOPPER) (ALLOWROUTE) (ALLOWTEXT)) (VISIBLE)))"),
              std::string::npos)
        << text;
    // A split plane has no single owner, so the signal name from the first export must be gone.
    EXPECT_EQ(text.find("PPSIGNAL"), std::string::npos);
    EXPECT_TRUE(plat::unused_expectations().empty());
}

// A text style without height cannot be described: the export stops, says
// which style, and leaves the old file.
TEST_F(CadifExportFile, TextStyleWithoutHeightFailsByName)
{
    import("export_v30.asc");
    TextStyle flat = state->settings->text_style;
    flat.height = 0;
    TextStyle* style = style_get_from(state, &flat);
    ASSERT_NE(style, nullptr);
    LayerRec* top = lyr_first_of_type(state->current_list, 0);
    const DrawAttr attr{top, -1, 0, 127000};
    // The style must be used by a text for the export to fail. As the mere current style, one
    // without height is simply left out.
    ASSERT_NE(itm_add_text(state, dsn_item_list(state), "AB", 0, 0, 0, 0, style, &attr, nullptr, 1), nullptr);
    const std::string path = dir.file("old.cdf");
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fputs("old contents\n", f);
        std::fclose(f);
    }
    plat::expect_box("The text style T:H0W10 has no height.", plat::IDOK);
    // Besides the returned failure, the file already at that path must stay as it was, so the
    // export may not open it for writing before it knows that it will succeed.
    EXPECT_EQ(cadif_export(state, path.c_str()), 1);
    EXPECT_EQ(frame_test::read_file(path), "old contents\n");
    EXPECT_TRUE(plat::unused_expectations().empty());
}

// Right after an import the current style is the built-in one, 50 mil
// high: a design without texts is exported with that style (10 mil strokes)
// standing for its text style; a current style of no height is left out
// and refuses nothing.
TEST_F(CadifExportFile, ExportRightAfterAnImportWithoutTexts)
{
    // Calls pads_import directly, because the fixture's import() would set the style's height to
    // 100 mil and hide the built-in one.
    ASSERT_EQ(pads_import(state, 1, 2, pads_test::fixture("export_v30.asc").c_str()), 1);
    EXPECT_EQ(state->settings->text_style.height, 635000);
    const std::string text = export_text("after.cdf");
    read_archive(text);
    // The style's name carries its sizes in mil: 635000 / 12700 = 50.
    EXPECT_NE(text.find("(FONT FNT1 (NAME \"T:H50W10\")"), std::string::npos);
    state->settings->text_style.height = 0;
    const std::string flat = export_text("flat.cdf");
    read_archive(flat);
    EXPECT_EQ(flat.find("TEXTINFO"), std::string::npos);
    EXPECT_TRUE(plat::unused_expectations().empty());
    // Looks for boxes that were shown without being announced, the opposite of
    // unused_expectations.
    EXPECT_EQ(plat::unexpected_report(), "");
}

// Every PADS fixture read in gives a well-formed archive: balanced forms,
// only the archive's keywords, one CADIF form ending the file. The
// fixtures' own warnings are answered as a batch run answers them.
TEST_F(CadifExportFile, EveryPadsFixtureExportsAWellFormedArchive)
{
    plat::batch_begin();
    int exported = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(KORVEL_TEST_DATA) + "/pads")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".asc")
            continue;
        // Some fixtures are not accepted by the import; there is nothing to export from those.
        if (pads_import(state, 1, 2, entry.path().string().c_str()) != 1)
            continue;
        state->settings->text_style.height = 1270000;
        std::string text;
        // Starts as a failure and is set inside the lambda, since written_by returns only the
        // text.
        int status = -1;
        text = written_by([&](std::FILE* f) { status = cadif_write(state, "x.cdf", f); });
        if (status != 0)
            continue;  // a design the export refuses (no Bottom layer, no data)
        ++exported;
        SCOPED_TRACE(name);
        read_archive(text);
    }
    // Without a lower bound the test would pass even if each fixture were skipped by one of the
    // two conditions above.
    EXPECT_GE(exported, 10);
}

// A board of parts and a free text, no nets: the blocks of DESIGN in their order.
TEST_F(CadifExportFile, PartsWithoutNetsGiveTheBlocksInOrder)
{
    import("board_v30.asc");
    auto root = read_archive(export_text());
    ASSERT_NE(root, nullptr);
    const CadifTestForm* design = root->child("DESIGN");
    ASSERT_NE(design, nullptr);
    std::vector<std::string> blocks;
    // Neighbouring forms of one keyword count as one block. A keyword that turns up again later is
    // listed twice and breaks the comparison, so blocks may not be scattered.
    for (const auto& f : design->forms)
        if (blocks.empty() || blocks.back() != f->keyword)
            blocks.push_back(f->keyword);
    EXPECT_EQ(blocks, (std::vector<std::string>{"DATASET", "PAPER", "SIGNALLIST", "TEXTINFO", "ZONEINFO", "STYLEINFO",
                                                "TECHNOLOGY", "ATTRLIB", "DISPLAYSETTINGS", "SCREENSETTINGS",
                                                "COLORLIST", "COLORSETTINGS", "UNIT", "OPUNITS", "IPUNITS", "SYMBOL",
                                                "CATEGORY", "PACKAGE", "PART", "PACKALT", "COMPONENT", "AREA",
                                                "BAREBOARD", "COPPERTEXT", "ERRORLIST"}));
    // The block is written even when there are no nets, but empty.
    EXPECT_TRUE(design->child("SIGNALLIST")->forms.empty());
    EXPECT_EQ(root->forms.back()->keyword, "FILEINFO");
}

// A via without pad stack cannot be described: the export stops with a
// message naming its place and leaves no file.
TEST_F(CadifExportFile, ViaWithoutPadStackIsNamed)
{
    import("route_v30.asc");
    NetRec* n1 = net_find(state, "N1");
    ASSERT_NE(n1, nullptr);
    auto* via = static_cast<Via*>(n1->vias->first);
    ASSERT_NE(via, nullptr);
    // Kept so that the via can get it back after the export, before the design is torn down.
    Padstack* padstack = via->padstack;
    via->padstack = nullptr;
    plat::expect_box("The via at 1500", plat::IDOK);
    const std::string path = dir.file("none.cdf");
    EXPECT_EQ(cadif_export(state, path.c_str()), 1);
    via->padstack = padstack;
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(plat::unused_expectations().empty());
}

// the temporary files an export could have left behind
int cadif_temporaries()
{
    // Counts by the file name prefix CX in the shared temporary directory, so only a difference
    // between two counts says something about one export.
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(plat::temp_directory()))
        n += entry.path().filename().string().rfind("CX", 0) == 0 ? 1 : 0;
    return n;
}

TEST_F(CadifExportFile, RefusedExportKeepsTheOldFile)
{
    import("export_v30.asc");
    const std::string path = dir.file("old.cdf");
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fputs("old contents\n", f);
        std::fclose(f);
    }
    // Takes the Bottom layer away by giving it another type, so the export has to refuse the
    // design.
    for (auto* l = static_cast<LayerRec*>(state->current_list->first); l; l = l->next)
        if (l->type == 3)
            lyr_put_type(l, 4);
    plat::expect_box("needs a Top and a Bottom layer for a CADIF export", plat::IDOK);
    EXPECT_NE(cadif_export(state, path.c_str()), 0);
    EXPECT_EQ(frame_test::read_file(path), "old contents\n");
    EXPECT_TRUE(plat::unused_expectations().empty());
    // Only old.cdf may be in the directory; a second file would be a partial export left behind.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// A stream that takes the first `left` bytes and then fails, as a full disk.
struct CadifFailingSink {
    // Bytes the stream will still take.
    std::size_t left;
};

ssize_t cadif_failing_write(void* cookie, const char*, std::size_t size)
{
    auto* sink = static_cast<CadifFailingSink*>(cookie);
    // A block that does not fit is refused whole and `left` stays as it is, so a smaller block
    // after it could still get through.
    if (size > sink->left) {
        errno = ENOSPC;
        return -1;
    }
    sink->left -= size;
    return ssize_t(size);
}

TEST_F(CadifExportFile, WriteFailureStopsWithOneMessageAndNoTemporaries)
{
    import("route_v30.asc");
    // Taken first, because the temporary directory may already hold such files from elsewhere.
    const int before = cadif_temporaries();
    const std::size_t whole =
        written_by([&](std::FILE* f) { EXPECT_EQ(cadif_write(state, "x.cdf", f), 0); }).size();
    // Keeps the three limits apart and in order: whole - 1500 is then over 500, and the unsigned
    // subtraction cannot wrap round.
    ASSERT_GT(whole, 2000u);
    // after the first block, and again inside the joined library and nets
    for (std::size_t left : {std::size_t(300), whole - 1500, whole - 5}) {
        CadifFailingSink sink{left};
        // Only the write function is given; the stream is never read, moved or closed through the
        // cookie.
        cookie_io_functions_t io{nullptr, cadif_failing_write, nullptr, nullptr};
        std::FILE* f = fopencookie(&sink, "w", io);
        ASSERT_NE(f, nullptr);
        // Without a buffer a failing write shows at once in the call that made it. With one, the
        // last bytes might fail only in fclose, after cadif_write has returned.
        std::setvbuf(f, nullptr, _IONBF, 0);
        // Announced anew in each round, since each failed export uses up one expected box.
        plat::expect_box("The CADIF file cannot be written", plat::IDOK);
        EXPECT_EQ(cadif_write(state, "x.cdf", f), 1) << left;
        std::fclose(f);
        EXPECT_TRUE(plat::unused_expectations().empty()) << left;
        EXPECT_EQ(cadif_temporaries(), before) << left;
    }
}

}  // namespace
