// CAD import pad shapes and padstacks: custom apertures made for rotated or
// offset pad shapes and their cache, rotated apertures and padstacks,
// padstack find-or-add by content, and layer-set find-or-add.
#include <cmath>
#include <cstring>
#include <string>

#include "aperture/aperture.h"
#include "design/footprint.h"
#include "model/records.h"

#include "design_fixture.h"

#include <gtest/gtest.h>

namespace {

class ModelCadShapes : public design_test::StartedDesign {
protected:
    LayerRec* top = nullptr;
    LayerRec* bottom = nullptr;
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        cad_shape_cache_reset();
        undo_set_recording(0);
        pst_reset_all(state->padstack_tables[0]);
        top = lyr_find(state->current_list, 0);
        lyr_put_type(top, 0);
        bottom = lyr_find(state->current_list, 1);
        lyr_put_type(bottom, 3);
        state->attr->layer = top;
    }
    void TearDown() override
    {
        cad_shape_cache_free();
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    int aperture(int type, std::int32_t x, std::int32_t y)
    {
        Aperture* a = apt_create(type);
        apt_set_size_x(a, x);
        if (y)
            apt_set_size_y(a, y);
        const int index = apt_table_find_or_add(state->apertures, a);
        apt_delete(a);
        return index;
    }
    CapRec* cap(int n)
    {
        char name[32];
        std::snprintf(name, sizeof name, "CadxCAP%d", n);
        return cap_find(cap_library(state, 0), name);
    }
};

struct CadstLine {
    DbPoint from, to;
    std::int32_t width;
    int flags;
};

CadstLine cadst_line(Item* item)
{
    ListHead* v = itm_vertices(item);
    return CadstLine{vtx_location(vtx_first(v)), vtx_location(vtx_last(v)), item->width, item->flags};
}

TEST_F(ModelCadShapes, SquareRequestMakesOneOffsetLineAndReusesItsDcode)
{
    const int dcode = cad_shape_dcode(state, 2, 100, 0, nullptr, 50, 0, 0.0, 0);
    ASSERT_GE(dcode, 0);
    CapRec* made = cap(0);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->geometry->count, 1);
    CadstLine l = cadst_line(itm_first(made->geometry));
    EXPECT_EQ(l.from.x, 50);
    EXPECT_EQ(l.from.y, -50);
    EXPECT_EQ(l.to.x, 50);
    EXPECT_EQ(l.to.y, 50);
    EXPECT_EQ(l.width, 100);
    EXPECT_EQ(l.flags, 0x01);
    EXPECT_EQ(itm_layer(itm_first(made->geometry)), top);
    Aperture* a = apt_table_get(state->apertures, dcode);
    EXPECT_EQ(apt_type(a), 6);
    EXPECT_EQ(apt_size_x(a), 101);
    EXPECT_EQ(apt_size_y(a), 101);
    EXPECT_EQ(apt_cap(a), made);

    // the reader asks the cache first
    CadShapeCacheEntry* hit = cad_shape_cache_find(2, 0.0008, 0, 50, 0, 100, 0, nullptr);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->dcode, dcode);
    EXPECT_EQ(cad_shape_cache_find(2, 0.002, 0, 50, 0, 100, 0, nullptr), nullptr);
    EXPECT_EQ(cad_shape_cache_find(2, 0.0, 1, 50, 0, 100, 0, nullptr), nullptr);

    // made again, the equal shape is dropped and the older one used
    EXPECT_EQ(cad_shape_dcode(state, 2, 100, 0, nullptr, 50, 0, 0.0, 0), dcode);
    EXPECT_EQ(cap(1), nullptr);
    EXPECT_EQ(cad_shape_cap_counter(), 2);
}

TEST_F(ModelCadShapes, StrokesFollowTheLongerSide)
{
    struct Row {
        const char* name;
        int type;
        std::int32_t s1, s2, x, y;
        CadstLine line;
        std::int32_t size_x, size_y;
    } rows[] = {
        {"tall rectangle", 3, 100, 300, 0, 0, {{0, -150}, {0, 150}, 100, 0x01}, 101, 301},
        {"wide rectangle", 3, 300, 100, 10, 20, {{-140, 20}, {160, 20}, 100, 0x01}, 301, 101},
        {"tall oblong", 9, 100, 300, 0, 0, {{0, -100}, {0, 100}, 100, 0x81}, 101, 301},
        {"wide oblong", 9, 300, 100, 0, 5, {{-100, 5}, {100, 5}, 100, 0x81}, 301, 101},
    };
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const int dcode = cad_shape_dcode(state, r.type, r.s1, r.s2, nullptr, r.x, r.y, 0.0, 0);
        ASSERT_GE(dcode, 0);
        CapRec* made = cap(n++);
        ASSERT_NE(made, nullptr);
        CadstLine l = cadst_line(itm_first(made->geometry));
        EXPECT_EQ(l.from.x, r.line.from.x);
        EXPECT_EQ(l.from.y, r.line.from.y);
        EXPECT_EQ(l.to.x, r.line.to.x);
        EXPECT_EQ(l.to.y, r.line.to.y);
        EXPECT_EQ(l.width, r.line.width);
        EXPECT_EQ(l.flags, r.line.flags);
        Aperture* a = apt_table_get(state->apertures, dcode);
        EXPECT_EQ(apt_size_x(a), r.size_x);
        EXPECT_EQ(apt_size_y(a), r.size_y);
    }
}

TEST_F(ModelCadShapes, TurnedShapeTakesItsTurnedExtents)
{
    const int dcode = cad_shape_dcode(state, 3, 100, 300, nullptr, 0, 0, 90.0, 0);
    ASSERT_GE(dcode, 0);
    Aperture* a = apt_table_get(state->apertures, dcode);
    EXPECT_EQ(apt_size_x(a), 301);
    EXPECT_EQ(apt_size_y(a), 101);
}

TEST_F(ModelCadShapes, TargetIgnoresItsOffsets)
{
    ASSERT_GE(cad_shape_dcode(state, 4, 1200, 0, nullptr, 500, 700, 0.0, 0), 0);
    CapRec* made = cap(0);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->geometry->count, 4);
    Item* outer = itm_first(made->geometry);
    DbPoint centre{};
    std::int32_t r = 0;
    itm_circle_get(outer, &centre, &r);
    EXPECT_EQ(centre.x, 0);
    EXPECT_EQ(centre.y, 0);
    EXPECT_EQ(r, 300);
    EXPECT_EQ(outer->flags, 0x01);
    Item* inner = itm_next(outer);
    itm_circle_get(inner, &centre, &r);
    EXPECT_EQ(r, 200);
    EXPECT_EQ(inner->flags, 0x03);
    CadstLine bar = cadst_line(itm_next(inner));
    EXPECT_EQ(bar.width, 100);  // 1200 / 12
    EXPECT_EQ(bar.from.y, 550);  // 600 - 50
    EXPECT_EQ(bar.to.y, -550);
    EXPECT_EQ(bar.flags, 0x81);
    CadstLine cross = cadst_line(itm_next(itm_next(inner)));
    EXPECT_EQ(cross.from.x, 550);
    EXPECT_EQ(cross.to.x, -550);
}

TEST_F(ModelCadShapes, CustomRequestCopiesTheSourceShape)
{
    CapRec* source = cap_add(cap_library(state, 0), "SRC");
    source->x = 7;
    source->y = 9;
    DrawAttr attr{top, 0, 0, 0};
    itm_circle_append(source->geometry, 0, 0, 500, &attr);
    const int dcode = cad_shape_dcode(state, 6, 0, 0, source, 0, 0, 0.0, 0);
    ASSERT_GE(dcode, 0);
    // the copy equals the source, so the source itself is used
    EXPECT_EQ(apt_cap(apt_table_get(state->apertures, dcode)), source);
    EXPECT_EQ(cap(0), nullptr);
}

TEST_F(ModelCadShapes, UnsupportedTypeFailsAndLeavesTheEmptyShape)
{
    EXPECT_EQ(cad_shape_dcode(state, 7, 100, 100, nullptr, 0, 0, 0.0, 0), -1);
    ASSERT_NE(cap(0), nullptr);
    EXPECT_EQ(cap(0)->geometry->count, 0);
    EXPECT_EQ(cad_shape_cache_first(), nullptr);
    EXPECT_EQ(cad_shape_cap_counter(), 1);
}

TEST_F(ModelCadShapes, RotatedDcodeTurnsMirrorsAndKeepsBadIndexes)
{
    const int rect = aperture(3, 100, 300);
    ASSERT_GE(rect, 0);
    EXPECT_EQ(pst_rotated_dcode(state, -1, 30.0, 0), -1);
    EXPECT_EQ(pst_rotated_dcode(state, 99999, 30.0, 0), 99999);

    const int turned = pst_rotated_dcode(state, rect, 30.0, 0);
    EXPECT_NE(turned, rect);
    EXPECT_NEAR(apt_rotation(apt_table_get(state->apertures, turned)), 30.0, 1e-9);

    // mode 2: a half turn back, then mirrored
    const int mirrored = pst_rotated_dcode(state, rect, 30.0, 2);
    Aperture* expected = apt_clone(apt_table_get(state->apertures, rect));
    apt_set_rotation(expected, 150.0);
    apt_mirror(expected, state, 1);
    EXPECT_EQ(mirrored, apt_table_find(state->apertures, expected));
    apt_delete(expected);
    EXPECT_NE(mirrored, turned);
}

TEST_F(ModelCadShapes, RotatedPadstackWithinAThousandthIsItself)
{
    const int rect = aperture(3, 100, 300);
    Padstack* p = pst_nth(state->padstack_tables[0], 0);
    pst_set_layer_dcode(p, top, rect);
    pst_set_name(p, "P0");
    p->drill_tool = 3;
    p->unplated = 1;
    p->in_use = 1;
    EXPECT_EQ(pst_rotated(state, p, 359.9995, 0), p);
    EXPECT_EQ(pst_rotated(state, nullptr, 10.0, 0), nullptr);

    Padstack* turned = pst_rotated(state, p, 0.002, 0);
    ASSERT_NE(turned, nullptr);
    ASSERT_NE(turned, p);
    EXPECT_EQ(turned->in_use, 1);
    EXPECT_EQ(turned->drill_tool, 3);
    EXPECT_EQ(turned->unplated, 1);
    const int d = pst_dcode_of_layer(turned, top);
    EXPECT_NEAR(apt_rotation(apt_table_get(state->apertures, d)), 0.002, 1e-9);
    // asked again, the equal padstack of the table is found
    EXPECT_EQ(pst_rotated(state, p, 0.002, 0), turned);
}

// A turned blind or buried padstack spans its layer set still, and a drill
// size given to it stays; a through padstack with the turned D-codes is not
// taken for it.
TEST_F(ModelCadShapes, RotatedPadstackKeepsItsLayerSetAndDrillSize)
{
    const int rect = aperture(3, 100, 300);
    PadstackTable* table = state->padstack_tables[0];
    Padstack* p = pst_nth(table, 0);
    pst_set_layer_dcode(p, top, rect);
    p->drill_tool = 3;
    p->layer_set = 2;
    p->has_drill_override = 1;
    p->drill_size_override = 25400;
    p->in_use = 1;
    Padstack* through = pst_nth(table, 1);
    pst_set_layer_dcode(through, top, pst_rotated_dcode(state, rect, 90.0, 0));
    through->drill_tool = 3;
    through->in_use = 1;
    Padstack* turned = pst_rotated(state, p, 90.0, 0);
    ASSERT_NE(turned, nullptr);
    EXPECT_NE(turned, p);
    EXPECT_NE(turned, through);
    EXPECT_EQ(turned->layer_set, 2);
    EXPECT_EQ(turned->has_drill_override, 1);
    EXPECT_EQ(turned->drill_size_override, 25400);
    EXPECT_EQ(pst_dcode_of_layer(turned, top), pst_dcode_of_layer(through, top));
    EXPECT_EQ(pst_rotated(state, p, 90.0, 0), turned) << "found again";
}

TEST_F(ModelCadShapes, ComponentPadsTurnWithTheirComponent)
{
    const int rect = aperture(3, 100, 300);
    Padstack* p = pst_nth(state->padstack_tables[0], 0);
    pst_set_layer_dcode(p, top, rect);
    p->in_use = 1;
    FootprintDef fp{};
    ListHead pins{};
    CompPin* thru = pin_create(state, &pins, p, 0, 0, 2, -1, 0, "1");
    CompPin* smt = pin_create(state, &pins, nullptr, 100, 0, 1, rect, 0, "2");
    Component* c = cmp_new(state, &fp, 0, 0, 0.0, 0, &pins, nullptr);
    while (pins.first)
        pin_delete(state, &pins, static_cast<CompPin*>(pins.first));
    ASSERT_NE(c, nullptr);
    ListHead* placed = cmp_pins(c);
    thru = static_cast<CompPin*>(placed->first);
    smt = thru->next;

    cad_rotate_component_pads(state, c, 0.0, 0);  // unturned: the SMT pin stays
    EXPECT_EQ(smt->smt_dcode, rect);
    EXPECT_EQ(thru->padstack, p);

    cad_rotate_component_pads(state, c, 90.0, 0);
    EXPECT_NE(smt->smt_dcode, rect);
    EXPECT_NEAR(apt_rotation(apt_table_get(state->apertures, smt->smt_dcode)), 90.0, 1e-9);
    EXPECT_NE(thru->padstack, p);
    EXPECT_EQ(thru->kind, 2);
    EXPECT_EQ(pst_dcode_of_layer(thru->padstack, top), smt->smt_dcode);
    cmp_free_unjournalled(state, c);
}

TEST_F(ModelCadShapes, FindOrAddStoresFifteenCharacters)
{
    const int round = aperture(1, 500, 0);
    Padstack templ;
    pst_init(&templ);
    pst_set_layer_dcode(&templ, top, round);
    const std::string name(70, 'N');
    Padstack* stored = pst_find_or_add(state, &templ, name.c_str());
    ASSERT_NE(stored, nullptr);
    EXPECT_STREQ(stored->name, std::string(15, 'N').c_str());
    EXPECT_EQ(stored->in_use, 1);
    EXPECT_EQ(pst_find_or_add(state, &templ, "OTHER"), stored);

    pst_set_layer_dcode(&templ, bottom, round);
    Padstack* named = pst_find_or_add(state, &templ, nullptr);
    ASSERT_NE(named, nullptr);
    EXPECT_NE(named, stored);
    EXPECT_STRNE(named->name, "");  // named after its D-code
    pst_release(&templ);
}

TEST_F(ModelCadShapes, LayerDcodeVariantKeepsTheName)
{
    const int round = aperture(1, 500, 0);
    const int other = aperture(1, 700, 0);
    Padstack* p = pst_nth(state->padstack_tables[0], 0);
    pst_set_layer_dcode(p, top, round);
    pst_set_name(p, "VIA20");
    p->in_use = 1;
    EXPECT_EQ(pst_with_layer_dcode(state, p, top, round), p);
    Padstack* changed = pst_with_layer_dcode(state, p, bottom, other);
    ASSERT_NE(changed, nullptr);
    ASSERT_NE(changed, p);
    EXPECT_STREQ(changed->name, "VIA20");
    EXPECT_EQ(pst_dcode_of_layer(changed, bottom), other);
    EXPECT_EQ(pst_dcode_of_layer(changed, top), round);
    EXPECT_EQ(pst_dcode_of_layer(p, bottom), -1);
    EXPECT_EQ(pst_with_layer_dcode(state, p, bottom, other), changed);
    EXPECT_EQ(pst_with_layer_dcode(state, nullptr, bottom, other), nullptr);
}

TEST_F(ModelCadShapes, LayerSetFindOrAddTakesANewNumberOnce)
{
    LayerSetList* sets = dsn_layer_sets(state);
    ASSERT_NE(sets, nullptr);
    lyr_set_clear_list(sets);
    auto detached = [&]() {
        auto* set = static_cast<LayerSet*>(mem_alloc_or_die(sizeof(LayerSet)));
        std::memset(static_cast<void*>(set), 0, sizeof *set);
        set->type = 1;
        std::strcpy(set->name, "FOREIGN");
        lyr_set_put_member(set, 1, top);
        lyr_set_put_member(set, 2, bottom);
        return set;
    };
    LayerSet* made = lyr_set_find_or_add(state, detached());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->number, 1);
    EXPECT_STREQ(made->name, "LyrSet_1");
    EXPECT_EQ(lyr_set_member_count(made), 2);
    EXPECT_EQ(lyr_set_find_or_add(state, detached()), made);
    lyr_set_clear_list(sets);
}

TEST_F(ModelCadShapes, DrillSizeWithoutAToolTableChangesNothing)
{
    Padstack* p = pst_nth(state->padstack_tables[0], 0);
    p->drill_tool = 4;
    EXPECT_EQ(pst_set_drill_size(state, 0, p), 0);
    EXPECT_EQ(pst_set_drill_size(state, -5, p), 0);
    EXPECT_EQ(p->drill_tool, 4);
    EXPECT_EQ(cad_padstack_drill_size(state, p), 0);  // no "Pad Stack Drill Tools" table
}

}  // namespace
