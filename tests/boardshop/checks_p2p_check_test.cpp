// The part-to-part spacing check on a small design: two parts whose square
// outline lines (on "TopPartOutLine") stand 8 or 12 mil apart under a 10
// mil outline rule, rotations matched within 0.001 degree, a rerun that
// finds the same errors again, and the extents used without outline lines;
// outline-to-pad rules seen from either part, and the layers through-hole
// and surface pads are compared on.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/footprint.h"
#include "fabrules/fabrules.h"
#include "model/records.h"
#include "plat/testdriver.h"

#include "design_fixture.h"

namespace {

constexpr std::int32_t kPcTestMil = 12700;

class ChkP2pCheck : public design_test::StartedDesign {
protected:
    FootprintDef footprint{};
    LayerRec* top = nullptr;
    LayerRec* bottom = nullptr;
    LayerRec* outline = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        err_free_all(state);
        std::strcpy(footprint.name, "SQ");
        top = lyr_find(state->current_list, 0);
        bottom = lyr_find(state->current_list, 1);
        outline = lyr_find(state->current_list, 2);
        top->type = 0;
        bottom->type = 3;
        outline->type = 4;
        lyr_change_name(outline, "TopPartOutLine");
        saved_partners[0] = top->partner;
        saved_partners[1] = bottom->partner;
        top->partner = bottom;
        bottom->partner = top;
    }
    void TearDown() override
    {
        err_free_all(state);
        drc_part_spacing_clear(drc_part_spacing_checks(state));
        cmp_list_delete_all(state, dsn_component_list(state), 0);
        top->partner = saved_partners[0];
        bottom->partner = saved_partners[1];
        for (FootprintDef* f : {&smt_fp, &th_fp})
            if (f->pins) {
                while (f->pins->first)
                    pin_delete(nullptr, f->pins, static_cast<CompPin*>(f->pins->first));
                lst_free_head(f->pins);
            }
        if (stack_made)
            pst_release(&stack);
        if (apertures_set)
            apt_table_reset(state->apertures);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }

    // Parts with one 20 mil round pad at their origin: surface pads on
    // the Top copper (the Bottom when mirrored), through-hole pads on both.
    LayerRec* saved_partners[2]{};
    FootprintDef smt_fp{};
    FootprintDef th_fp{};
    Padstack stack{};
    bool stack_made = false;
    bool apertures_set = false;
    static constexpr int kPadIndex = 10;

    void pad_parts()
    {
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kPadIndex, 1, 20 * kPcTestMil, 0, 0.0, nullptr,
                                            nullptr),
                  kPadIndex);
        apertures_set = true;
        pst_init(&stack);
        stack_made = true;
        pst_set_layer_dcode(&stack, top, kPadIndex);
        pst_set_layer_dcode(&stack, bottom, kPadIndex);
        std::strcpy(smt_fp.name, "SMT");
        std::strcpy(th_fp.name, "TH");
        smt_fp.pins = pin_list_new();
        pin_create(nullptr, smt_fp.pins, nullptr, 0, 0, 1, kPadIndex, 0, "1");
        th_fp.pins = pin_list_new();
        pin_create(nullptr, th_fp.pins, &stack, 0, 0, 2, -1, 0, "1");
    }
    Component* pinned(FootprintDef* fp, std::int32_t x, int mirror)
    {
        return cmp_create(state, dsn_component_list(state), fp, x, 0, 0.0, mirror, fp->pins, nullptr);
    }
    PartSpacingCheck* rule(int kind, FootprintDef* part1, FootprintDef* part2)
    {
        PartSpacingCheck* r = drc_part_spacing_new(drc_part_spacing_checks(state));
        r->kind = kind;
        r->part1 = part1;
        r->part2 = part2;
        return r;
    }
    int errors_on(LayerRec* layer)
    {
        int n = 0;
        ErrorRec* first = err_list_head(9) ? err_list_head(9)->first : nullptr;
        for (ErrorRec* e = first; e; e = e->next == first ? nullptr : e->next)
            if (!e->deleted && e->owner == layer)
                ++n;
        return n;
    }
    void reset_parts()
    {
        drc_part_spacing_clear(drc_part_spacing_checks(state));
        cmp_list_delete_all(state, dsn_component_list(state), 0);
        err_free_all(state);
    }
    // a part at x whose outline is a 20 mil square line on the outline layer
    Component* part(std::int32_t x, double rotation, bool with_outline = true)
    {
        ListHead graphics{};
        DrawAttr attr{outline, -1, 0, 0};
        const std::int32_t h = 10 * kPcTestMil;
        if (with_outline) {
            ListHead* v = vtx_list_new();
            vtx_append(v, -h, -h, 0);
            vtx_append(v, h, -h, 0);
            vtx_append(v, h, h, 0);
            vtx_append(v, -h, h, 0);
            vtx_append(v, -h, -h, 0);
            itm_line_append(&graphics, v, &attr);
        }
        ListHead pins{};
        Component* c = cmp_create(state, dsn_component_list(state), &footprint, x, 0, rotation, 0, &pins,
                                  with_outline ? &graphics : nullptr);
        while (graphics.first) {
            Item* it = static_cast<Item*>(graphics.first);
            itm_list_unlink(&graphics, it, nullptr, nullptr);
            itm_free(it);
        }
        return c;
    }
    int run() { return drc_part_spacing_check(state, dsn_component_list(state), 1, top, bottom); }
};

TEST_F(ChkP2pCheck, OutlinesCloserThanTheClearance)
{
    PartSpacingCheck* rule = drc_part_spacing_new(drc_part_spacing_checks(state));
    ASSERT_EQ(rule->clearance, 10 * kPcTestMil);
    part(0, 0.0);
    part(28 * kPcTestMil, 0.0);  // 8 mil between the outlines
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(err_count(9), 1);
    ErrorListHead* list = err_list_head(9);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(run(), 1) << "a rerun clears the old errors first";
    EXPECT_EQ(err_count(9), 1);
}

TEST_F(ChkP2pCheck, TwelveMilApartIsClear)
{
    drc_part_spacing_new(drc_part_spacing_checks(state));
    part(0, 0.0);
    part(32 * kPcTestMil, 0.0);
    EXPECT_EQ(run(), 0);
}

TEST_F(ChkP2pCheck, RotationsWithinAThousandthOfADegree)
{
    const struct {
        double rotation;
        std::uint32_t bits;
        int errors;
    } rows[] = {
        {90.0005, 2, 1}, {89.99, 2, 0}, {360.0, 1, 0}, {360.0, 0, 1}, {270.0, 8, 1},
    };
    for (const auto& r : rows) {
        PartSpacingCheck* rule = drc_part_spacing_new(drc_part_spacing_checks(state));
        rule->angles1 = r.bits;
        rule->angles2 = r.bits;
        part(0, r.rotation);
        part(28 * kPcTestMil, r.rotation);
        EXPECT_EQ(run(), r.errors) << r.rotation << " with bits " << r.bits;
        drc_part_spacing_clear(drc_part_spacing_checks(state));
        cmp_list_delete_all(state, dsn_component_list(state), 0);
        err_free_all(state);
    }
}

TEST_F(ChkP2pCheck, WithoutOutlineLinesTheExtentsAreTheOutline)
{
    Component* a = part(0, 0.0, false);
    ListHead* o = drc_part_outline(state, a, outline);
    EXPECT_EQ(vtx_count(o), 5);
    vtx_list_free(o, 1);
    Component* b = part(0, 0.0);
    o = drc_part_outline(state, b, outline);
    ASSERT_EQ(vtx_count(o), 5);
    VertexNode* v = vtx_first(o);
    EXPECT_EQ(v->x, -10 * kPcTestMil);
    EXPECT_EQ(v->y, -10 * kPcTestMil);
    vtx_list_free(o, 1);
}

TEST_F(ChkP2pCheck, TheMeterShowsAboveFiftyParts)
{
    drc_part_spacing_new(drc_part_spacing_checks(state));
    auto meters = [] {
        int n = 0;
        for (const plat::UiLogEntry& e : plat::ui_log())
            if (e.name == "MeterDlgBox")
                ++n;
        return n;
    };
    for (int i = 0; i < 50; ++i)
        part(i * 100 * kPcTestMil, 0.0);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(meters(), 0) << "50 parts";
    part(50 * 100 * kPcTestMil, 0.0);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(meters(), 1) << "51 parts";
}

// An outline-to-pad rule names the outline's footprint first. Met from the
// pads' part (listed first here) it reads as pad-to-outline and measures
// the other part's outline against this part's pads.
TEST_F(ChkP2pCheck, OutlineToPadsFromEitherPart)
{
    pad_parts();
    const struct {
        int kind;
        bool outline_first_in_rule;
        std::int32_t pads_at;  // mils; the outline's edge stands at 10
        int errors;
    } rows[] = {
        {2, true, 28, 1},   // O2P, found through the rule's second footprint
        {2, true, 32, 0},   // 12 mil apart
        {3, false, 28, 1},  // P2O naming the pads' footprint first
        {3, false, 32, 0},
        {2, false, 28, 0},  // O2P with the pads' footprint first: its outline, the square's pads (none)
    };
    for (const auto& r : rows) {
        if (r.outline_first_in_rule)
            rule(r.kind, &footprint, &smt_fp);
        else
            rule(r.kind, &smt_fp, &footprint);
        pinned(&smt_fp, r.pads_at * kPcTestMil, 0);
        part(0, 0.0);
        EXPECT_EQ(run(), r.errors) << "kind " << r.kind << " at " << r.pads_at;
        EXPECT_EQ(errors_on(top), r.errors);
        EXPECT_EQ(errors_on(bottom), 0);
        reset_parts();
    }
}

// Pads 8 mil apart under a pad-to-pad rule: a through-hole part against a
// named through-hole footprint is checked on the Top and on the Bottom;
// against a surface part (or "All") on the other part's side only.
TEST_F(ChkP2pCheck, ThroughHolePairsOnTopAndBottom)
{
    pad_parts();
    enum Part { kTh, kSmt, kSmtBottom };
    const struct {
        const char* what;
        Part first, second;
        bool named;  // the rule names both footprints (else "All")
        int on_top, on_bottom;
    } rows[] = {
        {"through-hole pair", kTh, kTh, true, 1, 1},
        {"through-hole pair under All", kTh, kTh, false, 1, 0},
        {"through-hole, surface on Top", kTh, kSmt, false, 1, 0},
        {"through-hole, surface on Bottom", kTh, kSmtBottom, false, 0, 1},
        {"surface on Bottom, through-hole", kSmtBottom, kTh, false, 0, 1},
        {"surface on Top, through-hole", kSmt, kTh, false, 1, 0},
        {"surface parts on two sides", kSmt, kSmtBottom, false, 0, 0},
    };
    for (const auto& r : rows) {
        auto fp = [&](Part p) { return p == kTh ? &th_fp : &smt_fp; };
        rule(1, r.named ? fp(r.first) : nullptr, r.named ? fp(r.second) : nullptr);
        pinned(fp(r.first), 0, r.first == kSmtBottom);
        pinned(fp(r.second), 28 * kPcTestMil, r.second == kSmtBottom);
        EXPECT_EQ(run(), r.on_top + r.on_bottom) << r.what;
        EXPECT_EQ(errors_on(top), r.on_top) << r.what;
        EXPECT_EQ(errors_on(bottom), r.on_bottom) << r.what;
        reset_parts();
    }
    // an outline-to-pad rule against a through-hole footprint: both sides
    rule(2, &footprint, &th_fp);
    part(0, 0.0);
    pinned(&th_fp, 28 * kPcTestMil, 0);
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(errors_on(top), 1);
    EXPECT_EQ(errors_on(bottom), 1);
}


// A generated board of 1,500 parts on a jittered grid, many closer than the
// clearance to their neighbours: outline parts of several sizes and
// rotations (some without outline lines), surface parts on both sides and
// through-hole parts, under outline, pad and outline-to-pad rules. Every
// error of the list, in order, written as text must equal the recorded
// ones (the file holds the count and a hash of the text).
TEST_F(ChkP2pCheck, AGeneratedBoardGivesTheRecordedErrors)
{
    pad_parts();
    uint64_t seed = 17;
    const auto pick = [&seed](long lo, long hi) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return lo + long((seed >> 33) % uint64_t(hi - lo + 1));
    };
    ListHead* parts = dsn_component_list(state);
    for (long i = 0; i < 1500; ++i) {
        const std::int32_t x = std::int32_t(((i % 40) * 60 + pick(-15, 15)) * kPcTestMil);
        const std::int32_t y = std::int32_t(((i / 40) * 60 + pick(-15, 15)) * kPcTestMil);
        switch (pick(0, 3)) {
        case 0:
        case 1: {
            ListHead graphics{};
            DrawAttr attr{outline, -1, 0, 0};
            const std::int32_t h = std::int32_t(pick(10, 25) * kPcTestMil);
            const bool lines = pick(0, 40) != 0;
            if (lines) {
                ListHead* v = vtx_list_new();
                vtx_append(v, -h, -h, 0);
                vtx_append(v, h, -h, 0);
                vtx_append(v, h, h / 2, 0);
                vtx_append(v, -h, h, 0);
                vtx_append(v, -h, -h, 0);
                itm_line_append(&graphics, v, &attr);
            }
            ListHead pins{};
            cmp_create(state, parts, &footprint, x, y, pick(0, 1) ? 90.0 : 0.0, 0, &pins, lines ? &graphics : nullptr);
            while (graphics.first) {
                Item* it = static_cast<Item*>(graphics.first);
                itm_list_unlink(&graphics, it, nullptr, nullptr);
                itm_free(it);
            }
            break;
        }
        case 2:
            cmp_create(state, parts, &smt_fp, x, y, 0.0, int(pick(0, 1)), smt_fp.pins, nullptr);
            break;
        default:
            cmp_create(state, parts, &th_fp, x, y, 0.0, 0, th_fp.pins, nullptr);
            break;
        }
    }
    rule(0, &footprint, &footprint);
    rule(1, nullptr, nullptr)->clearance = 30 * kPcTestMil;
    rule(2, &footprint, &smt_fp)->clearance = 20 * kPcTestMil;
    rule(3, &th_fp, &footprint);
    const int found = run();
    std::ostringstream text;
    int listed = 0;
    ErrorRec* first = err_list_head(9) ? err_list_head(9)->first : nullptr;
    for (ErrorRec* e = first; e; e = e->next == first ? nullptr : e->next, ++listed)
        text << (e->owner == top ? "top " : e->owner == bottom ? "bottom " : "other ") << e->number << ' ' << e->min_x
             << ',' << e->min_y << ',' << e->max_x << ',' << e->max_y << ' ' << e->deleted << '\n';
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text.str())
        h = (h ^ c) * 1099511628211ull;
    std::ostringstream got;
    got << "found " << found << " listed " << listed << " hash " << std::hex << h << '\n';
    std::ifstream f(std::string(KORVEL_TEST_GOLDEN) + "/boardshop/p2p_generated.txt");
    std::stringstream want;
    want << f.rdbuf();
    EXPECT_EQ(got.str(), want.str());
}
}  // namespace
