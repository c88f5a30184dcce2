// PADS ASCII import of part decals, part types and parts: decals become
// footprints with pins from their terminals and padstacks or surface pads
// from their pad stacks, part types copy their decals with their pin names,
// parts are placed on footprints shared by type and decal, turned and
// mirrored; the jumper table and the jumper bodies drawn on the silk-screen.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/text/font.h"
#include "frame/cmd.h"
#include "frame_test_util.h"
#include "design_dump.h"
#include "design_fixture.h"
#include "design_test_util.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads.h"
#include "pads/pads_internal.h"
#include "pads_test_util.h"
#include "testfix/testfix.h"

namespace {

std::int32_t padspt_mils(double mils) { return static_cast<std::int32_t>(std::lround(mils * 12700)); }

int padspt_apt(AppState* app, int type, double x_mils, double y_mils)
{
    const int index = apt_table_find_params(app->apertures, type, padspt_mils(x_mils), padspt_mils(y_mils), 0.0,
                                            nullptr, nullptr);
    EXPECT_GE(index, 0) << "no aperture of type " << type << " " << x_mils << " x " << y_mils;
    return index;
}

std::vector<std::string> padspt_pin_names(ListHead* pins)
{
    std::vector<std::string> names;
    for (CompPin* pin = pins ? static_cast<CompPin*>(pins->first) : nullptr; pin; pin = pin->next)
        names.push_back(pin->name);
    return names;
}

class PadsPartsTest : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        pads_scratch_reset(state);
        pads_tables_reset();
        pads_via_list_free();
        pads_warn_once(13);
        g_pads.version = 0;
        g_pads.units = 0;
        g_pads.pcb_seen = 0;
        // no meter update while the sections are read on their own
        g_pads.file_size = 1;
        g_pads.bytes_done = 0;
        g_pads.progress_step = 1L << 30;
        // the import's styles as the driver sets them up
        g_pads.design_text_style = state->settings->text_style;
        g_pads.text_style = state->settings->text_style;
        g_pads.text_style.height = 1587500;
    }
    void TearDown() override
    {
        pads_scratch_reset(state);
        pads_tables_free();
        pads_via_list_free();
        pads_fonts_free();
        g_pads.version = 0;
        g_pads.units = 0;
        design_test::StartedDesign::TearDown();
    }
    ListHead* layers() { return state->current_list; }
    Component* component(const char* refdes)
    {
        return cad_component_by_refdes(dsn_component_list(state), refdes);
    }
    // *PCB* of a two-layer board read from the text, the reader left on
    // the line after it
    PadsReader* board(pads_test::TextReader& t)
    {
        EXPECT_EQ(pads_next_line(t.reader), 1);
        EXPECT_EQ(pads_read_pcb(t.reader), 0);
        EXPECT_EQ(pads_after_pcb(state), 0);
        return t.reader;
    }
};

}  // namespace

// A file without version: decals, part types and parts imported whole.
TEST_F(PadsPartsTest, BoardWithoutVersionPlacesItsParts)
{
    plat::expect_box("parts_v0.asc: 2 record(s) passed over.", plat::IDOK);  // a gate, a signal pin
    ASSERT_EQ(pads_import(state, 1, 2, pads_test::fixture("parts_v0.asc").c_str()), 1);
    ListHead* components = dsn_component_list(state);
    ASSERT_NE(components, nullptr);
    std::vector<std::string> placed;
    for (Component* c = static_cast<Component*>(components->first); c; c = c->next)
        placed.push_back(c->refdes);
    EXPECT_EQ(placed, (std::vector<std::string>{"R1", "R2", "R3", "R4", "U1", "J1"}));

    // RES with RC05 is the type's own footprint, shared; RC07M the
    // alternate, reached by name and by its index
    Component* r1 = component("R1");
    Component* r2 = component("R2");
    Component* r3 = component("R3");
    Component* r4 = component("R4");
    ASSERT_TRUE(r1 && r2 && r3 && r4);
    EXPECT_STREQ(r1->footprint->name, "RES");
    EXPECT_EQ(r2->footprint, r1->footprint);
    EXPECT_STREQ(r3->footprint->name, "RES/RC07M");
    EXPECT_EQ(r4->footprint, r3->footprint);
    EXPECT_STREQ(r1->device_name, "RES");
    EXPECT_STREQ(r4->device_name, "RES");

    // RC05: a through pad stack for every pin, pin 2 a surface pad of its own
    const int round60 = padspt_apt(state, 1, 60, 60);
    const int square50 = padspt_apt(state, 2, 50, 50);
    std::vector<CompPin*> pins;
    for (CompPin* pin = static_cast<CompPin*>(r1->footprint->pins->first); pin; pin = pin->next)
        pins.push_back(pin);
    ASSERT_EQ(pins.size(), 2u);
    EXPECT_EQ(pins[0]->x, padspt_mils(-50));
    EXPECT_EQ(pins[1]->x, padspt_mils(50));
    ASSERT_EQ(pins[0]->kind, 2);
    ASSERT_NE(pins[0]->padstack, nullptr);
    LayerRec* top = lyr_first_of_type(layers(), kPadsTypeTop);
    LayerRec* bottom = lyr_first_of_type(layers(), kPadsTypeBottom);
    EXPECT_EQ(pst_dcode_of_layer(pins[0]->padstack, top), round60);
    EXPECT_EQ(pst_dcode_of_layer(pins[0]->padstack, bottom), round60);
    EXPECT_EQ(cad_padstack_drill_size(state, pins[0]->padstack), padspt_mils(30));
    EXPECT_EQ(pins[1]->kind, 1);
    EXPECT_EQ(pins[1]->smt_dcode, square50);

    // the decal in millimetres: terminals 1.5 mm apart, a 1-mm square
    CompPin* mm = static_cast<CompPin*>(r3->footprint->pins->first);
    ASSERT_NE(mm, nullptr);
    EXPECT_EQ(mm->x, -750000);
    const int square1mm = apt_table_find_params(state->apertures, 2, 500000, 500000, 0.0, nullptr, nullptr);
    ASSERT_GE(square1mm, 0);
    EXPECT_EQ(mm->smt_dcode, square1mm);

    // R3 at 359.9995 degrees keeps the footprint's pad; the bottom part R4
    // at 0 degrees is mirrored all the same
    EXPECT_EQ(static_cast<CompPin*>(r3->pins->first)->smt_dcode, square1mm);
    EXPECT_EQ(r4->mirror, 2);
    EXPECT_EQ(r4->rotation, 0.0);
    EXPECT_EQ(r3->mirror, 0);
    EXPECT_NE(static_cast<CompPin*>(r4->pins->first)->smt_dcode, square1mm) << "the pad is mirrored";

    // pin names of the part type; the default pad stack and pin 3's own
    Component* u1 = component("U1");
    ASSERT_NE(u1, nullptr);
    EXPECT_EQ(padspt_pin_names(u1->footprint->pins), (std::vector<std::string>{"A", "B", "C"}));
    std::vector<CompPin*> so;
    for (CompPin* pin = static_cast<CompPin*>(u1->footprint->pins->first); pin; pin = pin->next)
        so.push_back(pin);
    ASSERT_EQ(so.size(), 3u);
    const int square40 = padspt_apt(state, 2, 40, 40);
    const int round40 = padspt_apt(state, 1, 40, 40);
    EXPECT_EQ(so[0]->smt_dcode, square40);
    EXPECT_EQ(so[0]->side, 0);
    EXPECT_EQ(so[2]->smt_dcode, round40);
    EXPECT_EQ(so[2]->side, 1) << "pin 3's pad is on the bottom";

    // the pin without pad is gone from the part and its footprint
    Component* j1 = component("J1");
    ASSERT_NE(j1, nullptr);
    EXPECT_EQ(padspt_pin_names(j1->pins), std::vector<std::string>{"1"});
    EXPECT_EQ(padspt_pin_names(j1->footprint->pins), std::vector<std::string>{"1"});

    // the designator replaces the decal's "Ref" text at the label position
    Item* ref = itm_first(r1->refdes_items);
    ASSERT_NE(ref, nullptr);
    EXPECT_STREQ(itm_text_string(ref), "R1");
    EXPECT_EQ(ref->u.text.y, padspt_mils(60));
}

// V3.0: the decals' pad stacks and the parts are kept for the routes; a
// part type's alternate decals get footprints of their own.
TEST_F(PadsPartsTest, VersionThreeKeepsPadStacksPartsAndAlternates)
{
    ASSERT_EQ(pads_font_load(state, "ROMANSIM.FNT"), 0);
    pads_test::TextReader t(state, frame_test::read_file(pads_test::fixture("parts_v30.asc")));
    PadsReader* r = t.reader;
    ASSERT_EQ(pads_next_line(r), 1);
    ASSERT_EQ(g_pads.version, 5);
    ASSERT_EQ(pads_next_line(r), 1);
    ASSERT_EQ(pads_read_pcb(r), 0);
    ASSERT_EQ(pads_after_pcb(state), 0);
    ASSERT_EQ(pads_keyword_code(r->line), 13);
    g_pads.via_decal_seen = 0;
    EXPECT_EQ(pads_read_decals(r), 0);
    ASSERT_EQ(pads_keyword_code(r->line), 14);
    EXPECT_EQ(pads_read_part_types(r), 0);
    ASSERT_EQ(pads_keyword_code(r->line), 15);
    EXPECT_EQ(pads_read_parts(r), 0);
    EXPECT_EQ(pads_keyword_code(r->line), 7) << "left on the END line";

    // the via of the decal section
    EXPECT_EQ(g_pads.via_decal_seen, 1);
    Padstack* via = nullptr;
    ASSERT_EQ(pads_via_padstack("STANDARDVIA", &via), 1);
    ASSERT_NE(via, nullptr);
    EXPECT_EQ(cad_padstack_drill_size(state, via), padspt_mils(36));

    // decal C's two pad stacks, in file order, under the decal's name
    PadsPadLayer* c = pads_decal_find("C");
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->next, nullptr);
    EXPECT_EQ(c->pin, 0);
    EXPECT_EQ(c->shape, 2);
    EXPECT_EQ(c->next->pin, 2);
    EXPECT_EQ(c->next->size, padspt_mils(50));
    EXPECT_EQ(c->next->next, nullptr);
    EXPECT_EQ(pads_pin_entry(c, 1), c) << "pin 1 has the default pad stack";

    // the parts with their type texts and angles
    EXPECT_STREQ(pads_part_type("U2"), "ABC@B");
    EXPECT_DOUBLE_EQ(pads_part_angle("U3"), 45.0) << "the angle as the file gives it";

    // A:B:C give indexes 0, 1 and 2; U1 asks for index 2
    const PadsPartFootprint* entry = pads_find_part_footprint("ABC", 1);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->decal, "B");
    EXPECT_STREQ(entry->footprint->name, "ABC/B");
    ASSERT_NE(pads_find_part_footprint("ABC", 0), nullptr);
    EXPECT_STREQ(pads_find_part_footprint("ABC", 0)->footprint->name, "ABC");
    Component* u1 = component("U1");
    Component* u2 = component("U2");
    Component* u3 = component("U3");
    ASSERT_TRUE(u1 && u2 && u3);
    EXPECT_STREQ(u1->footprint->name, "ABC/C");
    EXPECT_EQ(u2->footprint, entry->footprint);
    std::vector<CompPin*> pins;
    for (CompPin* pin = static_cast<CompPin*>(u1->footprint->pins->first); pin; pin = pin->next)
        pins.push_back(pin);
    ASSERT_EQ(pins.size(), 2u);
    EXPECT_EQ(pins[0]->smt_dcode, padspt_apt(state, 2, 40, 40));
    EXPECT_EQ(pins[1]->smt_dcode, padspt_apt(state, 2, 50, 50)) << "pin 2's block overrides the default";
    EXPECT_EQ(pins[1]->x, padspt_mils(200));

    // decal B is in millimetres in a file of mils
    CompPin* b = static_cast<CompPin*>(u2->footprint->pins->first);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, -500000);
    EXPECT_EQ(g_pads.units, 0) << "the file's units come back";

    // a bottom part: mirrored, its angle negated; the type's pin names
    EXPECT_EQ(u3->mirror, 2);
    EXPECT_DOUBLE_EQ(u3->rotation, 315.0);
    EXPECT_EQ(padspt_pin_names(u3->footprint->pins), (std::vector<std::string>{"P1", "P2"}));
    EXPECT_DOUBLE_EQ(u1->rotation, 90.0);
}

// Each refused line ends the section with its message.
TEST_F(PadsPartsTest, RefusedDecalPartTypeAndPartLines)
{
    const std::string decal = "*PARTDECAL*\nD I 0 0 0 0 0 0 2 1 0\nT0 0\nT100 0\nPAD 0 1\n-2 60 R\n";
    const std::string type = "*PARTTYPE*\nT D X Y 0 0 0\n";
    struct Case {
        const char* name;
        std::string text;
        const char* box;
        int result;
        int version = 0;
    };
    const Case cases[] = {
        {"V3.0 decal label that is none", "*PARTDECAL*\nD I 0 0 0 0 0 0 1\nNOLABEL 0 0\nX\n*END*\n",
         "Invalid label lines after line \"NOLABEL 0 0\" (line 5)", kPadsFailed, 5},
        {"via definition without its count", "*PARTDECAL*\nSTANDARDVIA I 0 0\nG 0 0\nVIA 36\n*END*\n",
         "Invalid via definition \"VIA 36\" (line 6)", kPadsFailed},
        {"decal header without origin", "*PARTDECAL*\nD I 0 0\n*END*\n", "Invalid part decal line \"D I 0 0\" (line 4)",
         kPadsFailed},
        {"terminal without y", "*PARTDECAL*\nD I 0 0 0 0 0 0 1 0 0\nT0\n*END*\n", "Invalid part decal line \"T0\"",
         kPadsFailed},
        {"no PAD line", "*PARTDECAL*\nD I 0 0 0 0 0 0 1 1 0\nT0 0\n0 60 R\n*END*\n",
         "The pad stacks of part decal \"D\" were expected", kPadsFailed},
        {"bad pad stack block", "*PARTDECAL*\nD I 0 0 0 0 0 0 2 1 0\nT0 0\nT100 0\nPAD X\n*END*\n",
         "A pad stack block was expected instead of \"PAD X\" (line 7)", kPadsFailed},
        {"first decal missing", decal + "*PARTTYPE*\nT NONE X Y 0 0 0\n*END*\n",
         "Part type \"T\": its part decal \"NONE\" was not found", kPadsFailed},
        {"bad gate line", decal + "*PARTTYPE*\nT D X Y 1 0 0\nQ 0 2\n*END*\n", "Invalid gate line \"Q 0 2\"",
         kPadsFailed},
        {"bad signal line", decal + "*PARTTYPE*\nT D X Y 0 1 0\nSIGPIN 1.GND\n*END*\n",
         "Invalid signal pin line \"SIGPIN 1.GND\"", kPadsFailed},
        {"dotted signal pin", decal + "*PARTTYPE*\nT D X Y 0 1 0\nSIGPIN U.1.GND\n*END*\n", "", kPadsOk},
        {"too few pin names", decal + "*PARTTYPE*\nT D X Y 0 0 1\nA\n*END*\n",
         "The pin names of part type \"T\" do not match", kPadsFailed},
        {"part without type", decal + type + "*PART*\nR1\n*END*\n", "Invalid reference designator or part type",
         kPadsFailed},
        {"decal name beyond the table", decal + "*PARTTYPE*\nT D:" + std::string(64, 'L') + " X Y 0 0 0\n*END*\n",
         "Invalid part type header", kPadsFailed},
        {"part decal beyond the table",
         decal + type + "*PART*\nR1 T@" + std::string(64, 'L') + " 0 0 0 G N 0 0 0\n*END*\n",
         "Invalid reference designator or part type", kPadsFailed},
        {"alternate not made", decal + type + "*PART*\nR1 T 0 0 0 G N 0 0 0 3\n*END*\n",
         "The part type of line \"R1 T 0 0 0 G N 0 0 0 3\" has no footprint", kPadsFailed},
        {"side missing", decal + type + "*PART*\nR1 T 0 0 0\n*END*\n", "Part side missing", kPadsFailed},
        {"label position missing", decal + type + "*PART*\nR1 T 0 0 0 G N 0\n*END*\n",
         "Reference label position missing", kPadsFailed},
        {"label angle missing", decal + type + "*PART*\nR1 T 0 0 0 G N 0 0\n*END*\n",
         "Reference label angle missing", kPadsFailed},
        {"angle missing", decal + type + "*PART*\nR1 T 0 0 X G N\n*END*\n", "Part angle missing", kPadsFailed},
        {"decal unknown", decal + type + "*PART*\nR1 T@NOPE 0 0 0 G N 0 0 0\n*END*\n",
         "Part decal \"NOPE\" not found", kPadsFailed},
        {"type unknown", decal + type + "*PART*\nR1 Q@D 0 0 0 G N 0 0 0\n*END*\n", "Part type \"Q\" not found",
         kPadsFailed},
    };
    for (const Case& c : cases) {
        pads_scratch_reset(state);
        app_job_reset(state);
        g_pads.version = 0;
        pads_test::TextReader t(state, "*PCB*\nMAXIMUMLAYER 2\n" + c.text);
        PadsReader* r = board(t);
        g_pads.version = c.version;
        if (*c.box)
            plat::expect_box(c.box, plat::IDOK);
        int result = kPadsOk;
        while (result == kPadsOk && !r->at_end && pads_keyword_code(r->line) != 7) {
            const int code = pads_keyword_code(r->line);
            result = code == 13 ? pads_read_decals(r) : code == 14 ? pads_read_part_types(r) : pads_read_parts(r);
        }
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_TRUE(plat::unused_expectations().empty()) << c.name;
    }
}

// The JUMPER section fills the jumper table: flags, dimensions and vias.
TEST_F(PadsPartsTest, JumperSectionFillsTheTable)
{
    pads_test::TextReader t(state, "*PCB*\nMAXIMUMLAYER 2\n*JUMPER*\nJ300 VD 250 350 0 0 VIA1\nJ7 V 100 200 5 0 VIA1 "
                             "VIA2\nJ8 D 100 200 5 0 VIA1 VIA2\n*END*\n");
    PadsReader* r = board(t);
    ASSERT_EQ(pads_keyword_code(r->line), 25);
    EXPECT_EQ(pads_read_jumpers(r), 0);
    EXPECT_EQ(pads_keyword_code(r->line), 7);
    const PadsJumperDef* j = pads_jumper_find("J300");
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->via_ends, 1);
    EXPECT_EQ(j->d_flag, 1);
    EXPECT_EQ(j->dimensions[0], padspt_mils(250));
    EXPECT_EQ(j->dimensions[1], padspt_mils(350));
    EXPECT_EQ(j->line_count, 0);
    EXPECT_STREQ(j->via_name, "VIA1");
    EXPECT_STREQ(j->via_name_2, "VIA1") << "seven tokens: the same via at both ends";
    j = pads_jumper_find("J7");
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->via_ends, 1);
    EXPECT_EQ(j->d_flag, 0) << "a one-letter flags word";
    EXPECT_EQ(j->dimensions[2], padspt_mils(5));
    EXPECT_STREQ(j->via_name_2, "VIA2");
    j = pads_jumper_find("J8");
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->via_ends, 0);
    EXPECT_EQ(pads_jumper_find("j8"), nullptr) << "names compare exactly";

    // a line without its via, and a name beyond the field
    for (const char* line : {"JX V 1 2 3 0\n", "J12345678901234567890123456789012 V 1 2 3 0 VIA1\n"}) {
        pads_test::TextReader bad(state, std::string("*PCB*\nMAXIMUMLAYER 2\n*JUMPER*\n") + line + "*END*\n");
        PadsReader* b = board(bad);
        plat::expect_box("Invalid jumper definition", plat::IDOK);
        EXPECT_EQ(pads_read_jumpers(b), kPadsFailed) << line;
        EXPECT_TRUE(plat::unused_expectations().empty()) << line;
    }
}

// The test points of a net in list order as "id kind side x y" (mils).
// Test points go on the nets the design has, by the net-name map, once per
// place and side; lines that are no whole PIN or VIA line add nothing.
TEST_F(PadsPartsTest, TestPointSectionFillsTheNetsLists)
{
    NetRec* gnd = net_find_or_create(state, "GND");
    // two long names the copper sections shortened to different nets
    char first[54] = "SIGNAL_NET_NAME_ONE", second[54] = "SIGNAL_NET_NAME_TWO";
    NetRec* one = pads_net(state, cad_short_net_name(first));
    NetRec* two = pads_net(state, cad_short_net_name(second));
    ASSERT_TRUE(gnd && one && two);
    ASSERT_NE(one, two);
    pads_test::TextReader t(state, "*PCB*\nMAXIMUMLAYER 2\n*TESTPOINT*\n"
                                   "PIN 100 200 1 GND U1.1\n"
                                   "VIA 300 400 0 gnd VIA1\n"
                                   "PIN 100 200 7 GND U1.2\n"
                                   "PIN 100 200 0 GND U1.2\n"
                                   "VIA 50 60 1 SIGNAL_NET_NAME_TWO VIA1\n"
                                   "VIA 500 500 1 NOSUCH VIA1\n"
                                   "PAD 1 2 1 GND X\n"
                                   "VIA 1 2 1 GND\n"
                                   "*END*\n");
    PadsReader* r = board(t);
    ASSERT_EQ(pads_keyword_code(r->line), 24);
    EXPECT_EQ(pads_read_testpoints(r), 0);
    EXPECT_EQ(pads_keyword_code(r->line), 7) << "left on the next section line";
    EXPECT_EQ(design_dump::test_points(gnd), (std::vector<std::string>{"1 1 1 100 200", "2 3 2 300 400", "3 1 2 100 200"}))
        << "a second point at a place and side is dropped; the other side is another point";
    EXPECT_TRUE(design_dump::test_points(one).empty());
    EXPECT_EQ(design_dump::test_points(two), (std::vector<std::string>{"1 3 1 50 60"}));
    EXPECT_EQ(net_find(state, "NOSUCH"), nullptr) << "no net is created";
}

// Label placement: the rotation rules keep labels readable; justification
// words combine.
TEST(PadsLabels, UprightAndJustification)
{
    struct Case {
        int rule;
        double angle;
        double turned;
        bool flipped;
    };
    const Case cases[] = {
        {2, 30, 0, false},   {2, 100, 90, false}, {2, 180, 0, true}, {2, 270, 90, true},
        {2, 320, 0, false},  {3, 170, 350, true}, {3, 100, 100, false}, {3, 315, 315, false},
        {1, 170, 170, false},
    };
    for (const Case& c : cases) {
        PadsLabel label{};
        label.angle = c.angle;
        label.rotation = c.rule;
        label.h_just = 1;
        label.v_just = 2;
        pads_label_upright(0.0, &label);
        EXPECT_DOUBLE_EQ(label.angle, c.turned) << c.rule << " " << c.angle;
        EXPECT_EQ(label.h_just, c.flipped ? 3 : 1) << c.rule << " " << c.angle;
        EXPECT_EQ(label.v_just, 2) << "centre stays centre";
    }
    // the part's own angle counts: a label at 100 on a part at 80 reads 180, turned to 360
    PadsLabel on_part{};
    on_part.angle = 100;
    on_part.rotation = 3;
    on_part.h_just = 1;
    on_part.v_just = 1;
    pads_label_upright(80.0, &on_part);
    EXPECT_DOUBLE_EQ(on_part.angle, 280.0);
    EXPECT_EQ(on_part.v_just, 3);
    EXPECT_EQ(pads_label_justification(1, 1), kJustLeft | kJustBottom);
    EXPECT_EQ(pads_label_justification(2, 2), kJustCentre);
    EXPECT_EQ(pads_label_justification(3, 3), kJustRight | kJustTop);
    EXPECT_EQ(pads_label_justification(0, 0), 0);
}

// A 300-mil jumper without via ends: the line, the chamfered outline round
// it and its label, on the silk-screen.
TEST_F(PadsPartsTest, JumperBodyOutlineAndLabels)
{
    ASSERT_EQ(pads_font_load(state, "ROMANSIM.FNT"), 0);
    pads_test::TextReader t(state, "*PCB*\nMAXIMUMLAYER 2\n*END*\n");
    PadsReader* r = board(t);
    LayerRec* silk = lyr_first_of_type(layers(), kPadsTypeSilkTop);
    ASSERT_NE(silk, nullptr);
    PadsLabel label{};
    label.display = 2;
    label.kind = 1;
    label.y = padspt_mils(100);
    label.angle = 170;
    label.height = padspt_mils(50);
    label.width = padspt_mils(5);
    label.level = silk->number + 1;
    label.h_just = 1;
    label.v_just = 3;
    label.rotation = 3;
    PadsLabel lost = label;
    lost.level = -1;
    lost.next = nullptr;
    label.next = &lost;
    PadsJumperDef def{};
    str_copy_n(def.name, "J300", sizeof def.name);
    def.d_flag = 1;
    def.dimensions[1] = padspt_mils(400);
    def.graphics = &label;

    plat::expect_box("case 238", plat::IDOK);
    ASSERT_EQ(pads_jumper_body(r, "J300", 0, 0, padspt_mils(300), 0, 1, &def, padspt_mils(10)), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    std::vector<Item*> items;
    for (Item* item = itm_first(dsn_item_list(state)); item; item = itm_next(item))
        items.push_back(item);
    ASSERT_EQ(items.size(), 3u) << "a line, an outline, one label";
    const int round10 = padspt_apt(state, 1, 10, 10);
    for (Item* item : items)
        EXPECT_EQ(item->layer, silk);
    DrawAttr attr{};
    itm_get_attr(items[0], &attr);
    EXPECT_EQ(attr.dcode, round10);
    std::vector<std::pair<std::int32_t, std::int32_t>> line, outline;
    for (VertexNode* v = vtx_first(items[0]->u.line.vertices); v; v = vtx_next(v))
        line.emplace_back(v->x, v->y);
    EXPECT_EQ(line, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 0}, {3810000, 0}}));
    for (VertexNode* v = vtx_first(items[1]->u.line.vertices); v; v = vtx_next(v))
        outline.emplace_back(v->x, v->y);
    const std::vector<std::pair<std::int32_t, std::int32_t>> expected = {
        {-2108200, 1803400}, {-1854200, 2057400}, {5918200, 2057400},
        {5918200, -2057400}, {-2108200, -2057400}, {-2108200, 1803400}};
    EXPECT_EQ(outline, expected);

    // the label: the name after "Ref.Des.=", turned upright and flipped
    EXPECT_STREQ(itm_text_string(items[2]), "Ref.Des.=J300");
    EXPECT_EQ(items[2]->u.text.x, 0);
    EXPECT_EQ(items[2]->u.text.y, padspt_mils(100));
    ASSERT_NE(items[2]->u.text.style, nullptr);
    EXPECT_DOUBLE_EQ(items[2]->u.text.style->angle, 350.0);
    EXPECT_EQ(items[2]->u.text.style->just, kJustRight | kJustBottom);
    EXPECT_EQ(items[2]->u.text.style->height, padspt_mils(50));
    EXPECT_EQ(items[2]->u.text.style->font, pads_font_find("ROMANSIM")->font);

    // longer than its longest: no line and no outline, the label all the same
    itm_list_delete_all(state, dsn_item_list(state), 1);
    def.dimensions[1] = padspt_mils(299);
    label.display = 1;
    ASSERT_EQ(pads_jumper_body(r, "J300", 0, 0, padspt_mils(300), 0, 1, &def, padspt_mils(10)), 0);
    ASSERT_NE(itm_first(dsn_item_list(state)), nullptr);
    EXPECT_EQ(itm_next(itm_first(dsn_item_list(state))), nullptr);
    EXPECT_STREQ(itm_text_string(itm_first(dsn_item_list(state))), "J300");

    // via ends: the outline fits the via's largest pad, 60 mils
    itm_list_delete_all(state, dsn_item_list(state), 1);
    PadsPadLayer pad55{}, pad60{};
    pad55.size = padspt_mils(55);
    pad60.size = padspt_mils(60);
    PadsPadLayer* chain = pads_pad_layer_copy(pad55);
    chain->next = pads_pad_layer_copy(pad60);
    ASSERT_NE(pads_via_add("VIA1", 0, 1, 2, chain), nullptr);
    def.via_ends = 1;
    str_copy_n(def.via_name, "VIA1", sizeof def.via_name);
    def.dimensions[1] = padspt_mils(400);
    def.graphics = nullptr;
    ASSERT_EQ(pads_jumper_body(r, "J300", 0, 0, padspt_mils(300), 0, 1, &def, padspt_mils(10)), 0);
    Item* line_item = itm_first(dsn_item_list(state));
    ASSERT_NE(line_item, nullptr);
    ASSERT_NE(itm_next(line_item), nullptr);
    VertexNode* corner = vtx_first(itm_next(line_item)->u.line.vertices);
    corner = vtx_next(vtx_next(corner));
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->x, 3810000 + 533400 + 50800) << "h = 30 mils + 12 mils";
    EXPECT_EQ(corner->y, 533400);

    // without the font the jumper is skipped
    pads_fonts_free();
    plat::expect_box("ROMANSIM is missing", plat::IDOK);
    EXPECT_EQ(pads_jumper_body(r, "J300", 0, 0, padspt_mils(300), 0, 1, &def, padspt_mils(10)), 1);
    EXPECT_TRUE(plat::unused_expectations().empty());
}

// A V3.0 decal's outline, terminal copper piece, text and label, and a
// part's labels: the designator, a part-type label, an attribute and one on
// an inner layer.
TEST_F(PadsPartsTest, DecalPiecesTextsAndPartLabels)
{
    ASSERT_EQ(pads_font_load(state, "ROMANSIM.FNT"), 0);
    g_pads.full_mode = 0;
    pads_test::TextReader t(state, frame_test::read_file(pads_test::fixture("decals_v30.asc")));
    PadsReader* r = t.reader;
    ASSERT_EQ(pads_next_line(r), 1);
    ASSERT_EQ(pads_next_line(r), 1);
    ASSERT_EQ(pads_read_pcb(r), 0);
    ASSERT_EQ(pads_after_pcb(state), 0);
    // a copper outline narrower than the hatch grid; a terminal piece made a pad
    plat::expect_box("case 233", plat::IDOK);
    plat::expect_box("joined to their pads as custom pad shapes", plat::IDOK);
    EXPECT_EQ(pads_read_decals(r), 0);
    ASSERT_EQ(pads_keyword_code(r->line), 14);
    EXPECT_EQ(pads_read_part_types(r), 0);
    ASSERT_EQ(pads_keyword_code(r->line), 15);
    EXPECT_TRUE(plat::unused_expectations().empty());
    // a label on an inner layer; one on no layer ends its part's labels,
    // whose lines are still read; a part line without its label count
    plat::expect_box("Labels on inner or plane layers were skipped", plat::IDOK);
    plat::expect_box("The text level of line \"VALUE 0 0 0 -1 50 5 N LEFT DOWN\" names no layer", plat::IDOK);
    plat::expect_box("Label count missing in line \"U3 DIPT 3000 1000 0 U N 0 0 0 0\"", plat::IDOK);
    EXPECT_EQ(pads_read_parts(r), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(pads_keyword_code(r->line), 7);

    // the decal: the outline moved to the silk-screen, the text, two pins
    FootprintDef* decal = pads_decal_footprint("DIP2");
    ASSERT_NE(decal, nullptr);
    LayerRec* silk = lyr_first_of_type(layers(), kPadsTypeSilkTop);
    std::vector<Item*> drawn;
    for (Item* item = itm_first(decal->graphics); item; item = itm_next(item))
        drawn.push_back(item);
    ASSERT_EQ(drawn.size(), 2u) << "the outline and the text; the terminal piece became a pad";
    EXPECT_EQ(drawn[0]->layer, silk);
    EXPECT_EQ(drawn[1]->layer, silk);
    EXPECT_STREQ(itm_text_string(drawn[1]), "DEVICE");
    EXPECT_EQ(padspt_pin_names(decal->pins), (std::vector<std::string>{"1", "2"}));

    // pin 1 has the piece as a custom pad on the Top layer; pin 2 keeps the
    // round pad
    CompPin* pin1 = static_cast<CompPin*>(decal->pins->first);
    CompPin* pin2 = pin1->next;
    LayerRec* top = lyr_first_of_type(layers(), kPadsTypeTop);
    LayerRec* bottom = lyr_first_of_type(layers(), kPadsTypeBottom);
    const int round60 = padspt_apt(state, 1, 60, 60);
    ASSERT_EQ(pin1->kind, 2);
    const int custom = pst_dcode_of_layer(pin1->padstack, top);
    ASSERT_GE(custom, 0);
    EXPECT_NE(custom, round60);
    EXPECT_EQ(apt_type(apt_table_get(state->apertures, custom)), 6);
    EXPECT_EQ(pst_dcode_of_layer(pin1->padstack, bottom), round60);
    EXPECT_EQ(pst_dcode_of_layer(pin2->padstack, top), round60);
    // the pad about the pin and the piece 10 to 30 mils to its left
    Box box{};
    ASSERT_NE(apt_table_entry_box(state->apertures, custom, &box), nullptr);
    EXPECT_NEAR(box.minx, -padspt_mils(30), 2);
    EXPECT_NEAR(box.maxx, padspt_mils(30), 2);

    // the part: the designator as its reference text, after the free
    // "Ref.Des.=" on the board; the attribute label; the part-type label adds
    // nothing
    Component* u1 = component("U1");
    ASSERT_NE(u1, nullptr);
    Item* ref = itm_first(u1->refdes_items);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(itm_next(ref), nullptr);
    EXPECT_STREQ(itm_text_string(ref), "U1");
    EXPECT_GT(ref->u.text.x, 0) << "moved past the prefix";
    EXPECT_EQ(ref->u.text.y, padspt_mils(100));
    EXPECT_EQ(ref->layer, silk);
    Item* prefix = itm_first(dsn_item_list(state));
    ASSERT_NE(prefix, nullptr);
    EXPECT_STREQ(itm_text_string(prefix), "Ref.Des.=");
    EXPECT_EQ(prefix->u.text.x, padspt_mils(1000));
    EXPECT_EQ(prefix->u.text.y, padspt_mils(1100));
    EXPECT_EQ(itm_next(prefix), nullptr);
    EXPECT_NE(att_find(cmp_attributes(u1), "PADS", "COLOR=RED"), nullptr);
    Component* u2 = component("U2");
    ASSERT_NE(u2, nullptr);
    EXPECT_EQ(itm_first(u2->refdes_items), nullptr) << "its labels ended at the one on no layer";
    EXPECT_NE(component("U3"), nullptr);
}

// A V3.0 file read whole: its LAYER DATA, decals, part types, parts with
// their labels; the decals go with the import, the parts stay.
TEST_F(PadsPartsTest, VersionThreeBoardImportsItsParts)
{
    ASSERT_EQ(pads_import(state, 1, 2, pads_test::fixture("board_v30.asc").c_str()), 1);
    EXPECT_EQ(pads_decal_footprint("RC05"), nullptr) << "the decals are freed";
    Component* r1 = component("R1");
    Component* r2 = component("R2");
    ASSERT_TRUE(r1 && r2);
    EXPECT_STREQ(r1->footprint->name, "RES");
    EXPECT_EQ(r2->footprint, r1->footprint) << "the type's own decal";
    EXPECT_DOUBLE_EQ(r1->rotation, 90.0);
    EXPECT_EQ(r1->x, padspt_mils(1000));
    EXPECT_EQ(r2->mirror, 2);
    EXPECT_NE(att_find(cmp_attributes(r1), "PADS", "TOL=5%"), nullptr);
    Item* ref = itm_first(r1->refdes_items);
    ASSERT_NE(ref, nullptr);
    EXPECT_STREQ(itm_text_string(ref), "R1");
    ASSERT_NE(ref->layer, nullptr);
    EXPECT_STREQ(ref->layer->name, "Silkscreen_Top") << "PADS layer 26";
    EXPECT_EQ(ref->layer->number, 2) << "renumbered after the empty layers went";
    // the outline of the decal on the part, on the same silk-screen layer
    Item* outline = itm_first(r1->footprint->graphics);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->layer, ref->layer);
    // the free "Ref.Des.=" text on the board at the label's placed offset
    Item* prefix = itm_first(dsn_item_list(state));
    ASSERT_NE(prefix, nullptr);
    EXPECT_STREQ(itm_text_string(prefix), "Ref.Des.=");
    EXPECT_EQ(prefix->u.text.x, padspt_mils(900));
    EXPECT_EQ(prefix->u.text.y, padspt_mils(2000));
    EXPECT_DOUBLE_EQ(prefix->u.text.style->angle, 90.0);
}

// A file's test points reach the nets its copper made, long names through
// the import's net-name map.
TEST_F(PadsPartsTest, VersionThreeBoardImportsItsTestPoints)
{
    // the point on the net the design lacks is passed over and said to be
    plat::expect_box("testpoints_v30.asc, line 23: the test point of net \"NOSUCH\", which the design lacks, was "
                     "passed over.\n",
                     plat::IDOK);
    ASSERT_EQ(pads_import(state, 1, 2, pads_test::fixture("testpoints_v30.asc").c_str()), 1);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(design_dump::test_points(net_find(state, "GND")),
              (std::vector<std::string>{"1 1 1 100 100", "2 3 2 200 300"}));
    NetRec* signal = net_find(state, "SIGNAL_NET_NAME");
    ASSERT_NE(signal, nullptr);
    EXPECT_EQ(design_dump::test_points(signal), (std::vector<std::string>{"1 3 2 1200 200"}));
    EXPECT_EQ(net_find(state, "NOSUCH"), nullptr);
    EXPECT_EQ(cad_net_names()->first, nullptr) << "the name map goes with the import";
}

// From V3.0 a text and a part's reference need the ROMANSIM font: without it
// the section is refused with message 217 quoting the line.
TEST_F(PadsPartsTest, TextAndPartWithoutTheFontAreRefused)
{
    const struct {
        const char* name;
        const char* sections;
        const char* box;
    } cases[] = {
        {"text", "*TEXT*\n100 200 0 1 60 6 N LEFT DOWN\nA\n*END*\n", "missing for line \"100 200 0 1 60 6 N LEFT DOWN\""},
        {"part", "*PARTDECAL*\nRC05 I 0 0 0 1 1 0 0\nT0 0 0 0 1\nPAD 0 1\n-2 60 R 30\n*PARTTYPE*\n"
                 "RES RC05 I ND 0 0 0 0 0 0\n*PART*\nR1 RES 1000 2000 0 U N 0 0 0 0 0\n*END*\n",
         "missing for line \"R1 RES 1000 2000 0 U N 0 0 0 0 0\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app_job_reset(state);
        pads_test::TextReader t(state, std::string("!PADS-POWERPCB-V3.0-MILS!\n*PCB*\nMAXIMUMLAYER 2\n") + c.sections);
        PadsReader* r = t.reader;
        ASSERT_EQ(pads_next_line(r), 1);
        ASSERT_EQ(g_pads.version, 5);
        ASSERT_EQ(pads_next_line(r), 1);
        ASSERT_EQ(pads_read_pcb(r), 0);
        ASSERT_EQ(pads_after_pcb(state), 0);
        pads_fonts_free();
        plat::expect_box(c.box, plat::IDOK);
        int result = kPadsOk;
        while (result == kPadsOk && pads_keyword_code(r->line) != 7) {
            const int code = pads_keyword_code(r->line);
            result = code == 13   ? pads_read_decals(r)
                     : code == 14 ? pads_read_part_types(r)
                     : code == 15 ? pads_read_parts(r)
                                  : pads_read_texts(r);
        }
        EXPECT_EQ(result, kPadsFailed);
        EXPECT_TRUE(plat::unused_expectations().empty());
        EXPECT_EQ(itm_first(dsn_item_list(state)), nullptr) << "no text made";
    }
}

// Copper pieces of a decal carry the import's copper mark while the file is
// read; after the import no footprint outline or component graphic keeps it.
TEST_F(PadsPartsTest, ImportLeavesNoMarkOnFootprintOrComponentGraphics)
{
    frame_test::TempDir dir;
    const std::string file = dir.file("marks.asc");
    frame_test::write_file(file, "!PADS-POWERPCB-V3.0-MILS! DESIGN DATABASE ASCII FILE 1.0\n"
                                 "*PCB*\nMAXIMUMLAYER 2\n"
                                 "*PARTDECAL*\nCU I 0 0 2 1 1 0 0\n"
                                 "COPOPN 2 10 1\n-50 0\n50 0\n"
                                 "OPEN 2 10 26\n-50 50\n50 50\n"
                                 "T0 0 0 0 1\nPAD 0 1\n-2 60 R 30\n"
                                 "*PARTTYPE*\nCUT CU I ND 0 0 0 0 0 0\n"
                                 "*PART*\nC1 CUT 1000 1000 0 U N 0 0 0 0 0\n"
                                 "*MISC*\nLAYER MILS\n{\nLAYER 1\n{\nLAYER_NAME Top\nLAYER_TYPE ROUTING\n}\n"
                                 "LAYER 2\n{\nLAYER_NAME Bottom\nLAYER_TYPE ROUTING\n}\n}\n*END*\n");
    ASSERT_EQ(pads_import(state, 1, 0, file.c_str()), 1);
    int footprint_items = 0, component_items = 0;
    for (FootprintDef* fp = lib_fp_first(dsn_footprints(state)); fp; fp = fp->next)
        for (Item* item = itm_first(fp->graphics); item; item = itm_next(item)) {
            ++footprint_items;
            EXPECT_EQ(item->kind & 0x80, 0) << fp->name;
        }
    for (Component* c = cmp_first(state); c; c = cmp_next(c))
        for (Item* item = c->graphics ? itm_first(c->graphics) : nullptr; item; item = itm_next(item)) {
            ++component_items;
            EXPECT_EQ(item->kind & 0x80, 0) << cmp_refdes(c);
        }
    EXPECT_EQ(footprint_items, 2);
    EXPECT_EQ(component_items, 2);
}

// A whole test point line whose position or side is no number is damage:
// the section fails, naming the line, and adds nothing.
TEST_F(PadsPartsTest, TestPointLinesWithUnreadableNumbersFailTheSection)
{
    NetRec* gnd = net_find_or_create(state, "GND");
    ASSERT_TRUE(gnd);
    const struct {
        const char* line;
        const char* box;
    } cases[] = {
        {"PIN 1 X 1 GND U1.1", "The field \"X\" is not a number in line \"PIN 1 X 1 GND U1.1\" (line 4)."},
        {"PIN 1 2 T GND U1.1", "The field \"T\" is not a number in line \"PIN 1 2 T GND U1.1\" (line 4)."},
        {"VIA XXX 2 1 GND VIA1", "The field \"XXX\" is not a number in line \"VIA XXX 2 1 GND VIA1\" (line 4)."},
        {"VIA 4000000000 2 1 GND VIA1", "A number out of range in line \"VIA 4000000000 2 1 GND VIA1\" (line 4)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        pads_test::TextReader t(state, std::string("*PCB*\nMAXIMUMLAYER 2\n*TESTPOINT*\n") + c.line +
                                           "\nPIN 100 200 1 GND U1.1\n*END*\n");
        PadsReader* r = board(t);
        ASSERT_EQ(pads_keyword_code(r->line), 24);
        plat::expect_box(c.box, plat::IDOK);
        EXPECT_EQ(pads_read_testpoints(r), kPadsFailed);
        EXPECT_TRUE(plat::unused_expectations().empty());
        EXPECT_TRUE(design_dump::test_points(gnd).empty());
    }
}

// ---- whole files to golden dumps ----

// Whole files imported, dumped and compared with dumps checked by hand
// (KORVEL_PADS_WRITE_GOLDEN=1 rewrites them).
// A file whose reading showed an error is not imported, though its reader
// went on to its end: the design open before stays as it was.
TEST_F(PadsPartsTest, AFileThatShowedAnErrorIsNotImported)
{
    app_job_reset(state);
    ASSERT_EQ(pads_import(state, 1, 2, pads_test::fixture("board_v30.asc").c_str()), 1);
    const std::string before = design_dump::board(state);
    plat::expect_box("Plane layer 5: a NET line without a net name (line 48)", plat::IDOK);
    plat::expect_box("misc_v20.asc was not imported: its data cannot be converted", plat::IDOK);
    EXPECT_EQ(pads_import(state, 1, 2, pads_test::fixture("misc_v20.asc").c_str()), 0);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(design_dump::board(state), before);
}

TEST_F(PadsPartsTest, WholeFilesImportToTheirGoldenDumps)
{
    const struct {
        const char* name;
        int read_mode;
        std::vector<const char*> boxes;
        bool free_pads = false;  // the pads of no net dumped too
    } cases[] = {
        {"board_v30", 2, {}},
        // a gate and a signal pin of a part type, which the design has no place for
        {"parts_v0", 2, {"parts_v0.asc: 2 record(s) passed over."}},
        {"drawing_v30", 0, {}},
        {"layers_v30", 2, {"layers_v30.asc: 1 record(s) passed over."}},  // layer 0
        {"testpoints_v30", 2, {"testpoints_v30.asc: 1 record(s) passed over."}},
        {"camdocs_v30", 2, {"(case 236)", "camdocs_v30.asc: 1 record(s) passed over."}, true},
        // six layers of 251: a 55-mil standard via, a blind via over layers
        // 1-4, finger pins at 90 and 45 degrees, copper pieces turned into
        // pads of a surface pin, an inner-layer placeholder pin and a silk
        // placeholder pin, a pin no pad block reaches, a placeholder removed
        {"board_v40", 2, {"(case 233)", "joined to their pads"}},
        // the board of no version as V2.0: decal layouts before V3.0, a text
        {"board_v20", 2, {"board_v20.asc: 2 record(s) passed over."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app_job_reset(state);
        for (const char* box : c.boxes)
            plat::expect_box(box, plat::IDOK);
        ASSERT_EQ(pads_import(state, 1, c.read_mode, pads_test::fixture((std::string(c.name) + ".asc").c_str()).c_str()),
                  1);
        EXPECT_TRUE(plat::unused_expectations().empty());
        std::string text = design_dump::board(state);
        if (c.free_pads)
            design_dump::pads(state, design_pads(state), text, "");
        const std::string path = std::string(KORVEL_TEST_GOLDEN) + "/pads/" + c.name + ".txt";
        if (std::getenv("KORVEL_PADS_WRITE_GOLDEN"))
            frame_test::write_file(path, text);
        else
            EXPECT_EQ(text, frame_test::read_file(path));
    }
}
