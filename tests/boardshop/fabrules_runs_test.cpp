// Check runs of the rule database on planted faults: an acid trap (a sharp
// notch), a sliver (a narrow neck), a solder bridge (two pads close
// together in one mask opening) and starved thermals (check regions over
// voids of a plane), each found at its place, the flashing messages, the
// tolerance factors, and the thermal entries of one location and template.
#include <cmath>
#include <cstring>
#include <vector>

#include "fabrules/dff_database.h"
#include "fabrules/dff_geom.h"
#include "fabrules/fabrules.h"
#include "dff_records.h"
#include "frame/dialogs.h"
#include "model/records.h"
#include "sas_polylist.h"
#include "sdb_poly.h"

#include "design_fixture.h"

namespace {

constexpr long kFrAcid = 3, kFrCopper = 4, kFrMask = 5, kFrPlane = 6;
constexpr long kFrQuarter = 162000000;  // 90 degrees in the section's units

// A temporary polygon through the points (closed), or a clockwise void.
DBD_GeomHdr* frrun_poly(const std::vector<SYS_Point>& pts, int hole = 0)
{
    DB_Poly* g = DB_Poly::CreateTemp(static_cast<long>(pts.size()), 0);
    for (size_t i = 0; i < pts.size(); ++i) {
        g->GetPoint(static_cast<long>(i))->x = static_cast<std::int32_t>(pts[i].x);
        g->GetPoint(static_cast<long>(i))->y = static_cast<std::int32_t>(pts[i].y);
    }
    g->SetFilledFlag(1);
    if (hole) {
        g->InvertCW();
        g->SetClockwiseFlag(1);
    }
    return g;
}

DBD_GeomHdr* frrun_box(long x0, long y0, long x1, long y1, int hole = 0)
{
    return frrun_poly({SYS_Point(x0, y0), SYS_Point(x1, y0), SYS_Point(x1, y1), SYS_Point(x0, y1), SYS_Point(x0, y0)},
                      hole);
}

DBD_GeomHdr* frrun_list(const std::vector<DBD_GeomHdr*>& v)
{
    for (size_t i = 0; i < v.size(); ++i)
        SAS_SetListNext(v[i], i + 1 < v.size() ? v[i + 1] : nullptr);
    return v.empty() ? nullptr : v.front();
}

std::vector<Box> frrun_boxes(ListHead* list)
{
    std::vector<Box> v;
    for (auto* f = list ? static_cast<FoundBox*>(list->first) : nullptr; f; f = f->next) {
        Box b{};
        dff_result_box(f, &b);
        v.push_back(b);
    }
    return v;
}

class RuleDbRuns : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        for (long l : {kFrAcid, kFrCopper, kFrMask, kFrPlane})
            ASSERT_NE(lyr_find(state->current_list, int(l)), nullptr);
        db = dff_db_acquire();
        ASSERT_NE(db, nullptr);
        ASSERT_GT(db->GetLayerCount(), kFrPlane);
    }
    void TearDown() override
    {
        while (dff_db_use_count() > 0)
            dff_db_release(nullptr);
        design_test::StartedDesign::TearDown();
    }
    RuleDb* db = nullptr;
    const Box whole{-715000000, 715000000, 715000000, -715000000};
};

// Layer 3: a 40,000 square with a 30-degree notch 15,000 deep from the
// middle of its top edge (tip at (20,000, 25,000)), and beside it two
// 20,000 pads joined by a neck 1,600 wide from x 70,000 to 80,000.
void frrun_plant_etching(RuleDb* db)
{
    const long h = std::lround(15000 * std::tan(15 * M_PI / 180));
    db->WriteObjects(kFrAcid, DFF_TYPE_COPPER,
                     frrun_poly({SYS_Point(0, 0), SYS_Point(40000, 0), SYS_Point(40000, 40000),
                                 SYS_Point(20000 + h, 40000), SYS_Point(20000, 25000), SYS_Point(20000 - h, 40000),
                                 SYS_Point(0, 40000), SYS_Point(0, 0)}),
                     0);
    db->WriteObjects(kFrAcid, DFF_TYPE_COPPER,
                     frrun_poly({SYS_Point(50000, 0), SYS_Point(70000, 0), SYS_Point(70000, 9200),
                                 SYS_Point(80000, 9200), SYS_Point(80000, 0), SYS_Point(100000, 0),
                                 SYS_Point(100000, 20000), SYS_Point(80000, 20000), SYS_Point(80000, 10800),
                                 SYS_Point(70000, 10800), SYS_Point(70000, 20000), SYS_Point(50000, 20000),
                                 SYS_Point(50000, 0)}),
                     0);
}

TEST_F(RuleDbRuns, PlantedAcidTrapsAndSliversGiveTheirBoxes)
{
    frrun_plant_etching(db);
    ListHead* traps = nullptr;
    EXPECT_EQ(dff_find_acid_traps(state, int(kFrAcid), &whole, 2000, 45.0, &traps, "L3"), 1);
    EXPECT_STREQ(ui_flash_last(), "Searching for Acid Traps: L3");
    EXPECT_DOUBLE_EQ(db->lenRatio, 0.9);
    const std::vector<Box> t = frrun_boxes(traps);
    ASSERT_EQ(t.size(), 1u);
    // in the notch: about its tip, below the top edge
    EXPECT_GE(t[0].miny, 25000 - 50);
    EXPECT_LE(t[0].maxy, 40000);
    EXPECT_GE(t[0].minx, 20000 - 4100);
    EXPECT_LE(t[0].maxx, 20000 + 4100);
    EXPECT_LT(t[0].minx, 20000);
    EXPECT_GT(t[0].maxx, 20000);
    dff_result_free(&traps);
    // a limit of 20 degrees passes a notch of 30
    dff_delete_acid_traps(int(kFrAcid));
    EXPECT_EQ(dff_find_acid_traps(state, int(kFrAcid), &whole, 2000, 20.0, &traps, "L3"), 0);
    EXPECT_EQ(traps, nullptr);

    ListHead* slivers = nullptr;
    EXPECT_EQ(dff_find_slivers(state, int(kFrAcid), &whole, 2000, &slivers, "L3"), 1);
    EXPECT_STREQ(ui_flash_last(), "Searching for Slivers: L3");
    const std::vector<Box> s = frrun_boxes(slivers);
    ASSERT_EQ(s.size(), 1u);
    // the neck between the pads
    EXPECT_GE(s[0].minx, 70000 - 1100);
    EXPECT_LE(s[0].maxx, 80000 + 1100);
    EXPECT_GE(s[0].miny, 9200 - 1100);
    EXPECT_LE(s[0].maxy, 10800 + 1100);
    dff_result_free(&slivers);
    dff_delete_slivers(int(kFrAcid));
    EXPECT_EQ(dff_find_slivers(state, int(kFrAcid), &whole, 1000, &slivers, "L3"), 0);
    EXPECT_EQ(slivers, nullptr);
}

TEST_F(RuleDbRuns, PlantedSolderBridgeOnTheCopperLayer)
{
    // pads of 10,000 at x 0, 13,000 (gap 3,000) and 50,000; one opening over
    // the first two, one over the third
    db->WriteObjects(kFrCopper, DFF_TYPE_COPPER,
                     frrun_list({frrun_box(0, 0, 10000, 10000), frrun_box(13000, 0, 23000, 10000),
                                 frrun_box(50000, 0, 60000, 10000)}),
                     0);
    db->WriteObjects(kFrMask, DFF_TYPE_MASK,
                     frrun_list({frrun_box(-5000, -5000, 28000, 15000), frrun_box(45000, -5000, 65000, 15000)}), 0);
    ListHead* found = nullptr;
    // the mask layer first, the copper layer second
    EXPECT_EQ(dff_find_solder_bridges(state, int(kFrMask), int(kFrCopper), &whole, 10000, &found, "Top"), 1);
    EXPECT_STREQ(ui_flash_last(), "Searching for Solder Bridges: Top");
    EXPECT_DOUBLE_EQ(db->lenRatio, 0.8);
    const std::vector<Box> b = frrun_boxes(found);
    ASSERT_EQ(b.size(), 1u);
    // across the gap, overlapping each pad by the engine's 20 units at most
    EXPECT_GE(b[0].minx, 10000 - 25);
    EXPECT_LE(b[0].maxx, 13000 + 25);
    EXPECT_GT(b[0].maxx - b[0].minx, 3000);
    EXPECT_GE(b[0].miny, 0);
    EXPECT_LE(b[0].maxy, 10000);
    dff_result_free(&found);
    ODB_DFF_SolderBridge h;
    ASSERT_TRUE(h.GetFirst());
    EXPECT_EQ(h.GetLayerNumber(), kFrCopper);
    // a distance whose half does not close the gap finds nothing
    db->DeleteLayType(kFrCopper, DFF_TYPE_SOLDERBRIDGE);
    EXPECT_EQ(dff_find_solder_bridges(state, int(kFrMask), int(kFrCopper), &whole, 2000, &found, "Top"), 0);
    EXPECT_EQ(found, nullptr);
    // a window over the far pad only
    const Box far{44000, 16000, 66000, -6000};
    EXPECT_EQ(dff_find_solder_bridges(state, int(kFrMask), int(kFrCopper), &far, 10000, &found, "Top"), 0);
    EXPECT_EQ(found, nullptr);
    dff_db_release(db);
    db = nullptr;
    EXPECT_EQ(dff_find_solder_bridges(state, int(kFrMask), int(kFrCopper), &whole, 10000, &found, "Top"), 0);
    EXPECT_EQ(found, nullptr);
}

// A plane on layer 6 with a void over the north region of the thermal at
// (100,000, 100,000) and one cutting its east region; thermals of template
// 7 (four 2,000-wide ties from 3,000 out) at that place and at (50,000,
// 50,000), which is covered, and of template 8 (the same shape) at the
// first place too.
void frrun_plant_thermals(RuleDb* db)
{
    db->WriteObjects(kFrPlane, DFF_TYPE_COPPER,
                     frrun_list({frrun_box(0, 0, 200000, 200000), frrun_box(98000, 102000, 102000, 108000, 1),
                                 frrun_box(105000, 98000, 110000, 102000, 1)}),
                     0);
    for (int id : {7, 8}) {
        ASSERT_EQ(dff_template_new(id), id);
        ODB_DFF_ThermalTemplate t;
        ASSERT_TRUE(t.GetById(id));
        const SYS_Point at[4] = {SYS_Point(3000, 0), SYS_Point(0, 3000), SYS_Point(-3000, 0), SYS_Point(0, -3000)};
        for (int k = 0; k < 4; ++k)
            t.AddCheckRegion(2006, 4000, k * kFrQuarter, at[k]);
    }
}

TEST_F(RuleDbRuns, PlantedStarvedThermalsGiveOneEntryPerPlaceAndTemplate)
{
    frrun_plant_thermals(db);
    LayerRec* plane = lyr_find(state->current_list, int(kFrPlane));
    ASSERT_EQ(dff_thermal_create(7, plane, 100000, 100000), 1);
    ASSERT_EQ(dff_thermal_create(7, plane, 50000, 50000), 1);
    ListHead* found = nullptr;
    // two regions of one thermal starve: one entry
    EXPECT_EQ(dff_find_starved_thermals(state, int(kFrPlane), &whole, 0, &found, "Plane"), 1);
    EXPECT_STREQ(ui_flash_last(), "Searching for Starved Thermals: Plane");
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->count, 1);
    auto* f = static_cast<FoundThermal*>(found->first);
    EXPECT_EQ(f->x, 100000);
    EXPECT_EQ(f->y, 100000);
    EXPECT_EQ(f->template_id, 7);
    dff_found_thermal_free(&found);
    EXPECT_EQ(found, nullptr);
    // at least three covered ties asked: two of four uncovered is starved;
    // at least two: not
    db->DeleteLayType(kFrPlane, DFF_TYPE_STARVEDTHERMAL);
    EXPECT_EQ(dff_find_starved_thermals(state, int(kFrPlane), &whole, 3, &found, nullptr), 1);
    dff_found_thermal_free(&found);
    db->DeleteLayType(kFrPlane, DFF_TYPE_STARVEDTHERMAL);
    EXPECT_EQ(dff_find_starved_thermals(state, int(kFrPlane), &whole, 2, &found, nullptr), 0);
    EXPECT_EQ(found, nullptr);
    // a thermal of another template at the same place: a second entry
    ASSERT_EQ(dff_thermal_create(8, plane, 100000, 100000), 1);
    EXPECT_EQ(dff_find_starved_thermals(state, int(kFrPlane), &whole, 0, &found, "Plane"), 2);
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->count, 2);
    auto* g = static_cast<FoundThermal*>(found->first);
    EXPECT_EQ(g->x, 100000);
    EXPECT_EQ(g->next->x, 100000);
    EXPECT_NE(g->template_id, g->next->template_id);
    dff_found_thermal_free(&found);
    // a window over the covered thermal only
    db->DeleteLayType(kFrPlane, DFF_TYPE_STARVEDTHERMAL);
    const Box covered{40000, 60000, 60000, 40000};
    EXPECT_EQ(dff_find_starved_thermals(state, int(kFrPlane), &covered, 0, &found, "Plane"), 0);
    EXPECT_EQ(found, nullptr);
}

TEST(RuleDbFoundThermals, AppendUnlessPresentAndFree)
{
    ListHead* list = lst_new_head();
    ASSERT_NE(list, nullptr);
    struct Row {
        std::int32_t x, y, id;
        int added;
    };
    const Row rows[] = {{1, 2, 7, 1}, {1, 2, 7, 0}, {1, 2, 8, 1}, {2, 1, 7, 1}, {2, 1, 8, 1}, {1, 2, 8, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(dff_found_thermal_append(list, r.x, r.y, r.id), r.added) << r.x << r.y << r.id;
    EXPECT_EQ(list->count, 4);
    EXPECT_EQ(dff_found_thermal_append(nullptr, 0, 0, 0), 0);
    dff_found_thermal_free(&list);
    EXPECT_EQ(list, nullptr);
    dff_found_thermal_free(&list);
}

}  // namespace
