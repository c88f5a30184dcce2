// Thermal templates found by id, a template's thermals walked by layer, and
// thermals deleted by the layer their geometry lies on.
#include <gtest/gtest.h>

#include <vector>

#include "rc_undo_world.h"
#include "sas_polylist.h"

namespace {

// A thermal of the template with a square geometry on the layer.
DB_DFF_Thermal* ThPlace(RcUndoWorld& w, DB_DFF_ThermalTemplate* t, long layer)
{
    auto* r = static_cast<DB_DFF_Thermal*>(w.thermal->OnCreateObject());
    SYS_Box b(0, 0, 100, 100);
    ODB_DFF_Thermal h(r);
    h.SetGeometry(BoxToPoly(b), layer);
    if (t)
        DFF_IncludeThermal(t, r);
    return r;
}

std::vector<DB_DFF_Thermal*> ThList(RcUndoWorld& w)
{
    std::vector<DB_DFF_Thermal*> v;
    for (DB_DFF_Thermal* r = w.thermal->GetFirstRecord(); r; r = DBM_Addr<DB_DFF_Thermal>(r->GetNextRef()))
        v.push_back(r);
    return v;
}

TEST(DffThermal, TemplatesById)
{
    RcUndoWorld w;
    w.db->EnableDBUndo(0);
    ODB_DFF_ThermalTemplate h;
    EXPECT_EQ(h.GetById(7), 0);
    std::vector<DB_DFF_ThermalTemplate*> t;
    for (long id : {4, 7, 7}) {
        t.push_back(static_cast<DB_DFF_ThermalTemplate*>(w.tmpl->OnCreateObject()));
        ODB_DFF_ThermalTemplate(t.back()).SetId(id);
    }
    EXPECT_EQ(h.GetById(7), 1);
    EXPECT_EQ(h.GetRecord(), t[1]);
    EXPECT_EQ(h.GetById(4), 1);
    EXPECT_EQ(h.GetRecord(), t[0]);
    EXPECT_EQ(h.GetById(-1), 0);  // a new template's id is -1, but none is new
    EXPECT_FALSE(h.IsValid());
}

TEST(DffThermal, ThermalsOfATemplateByLayer)
{
    RcUndoWorld w;
    w.db->EnableDBUndo(0);
    auto* t = static_cast<DB_DFF_ThermalTemplate*>(w.tmpl->OnCreateObject());
    auto* other = static_cast<DB_DFF_ThermalTemplate*>(w.tmpl->OnCreateObject());
    std::vector<DB_DFF_Thermal*> placed = {ThPlace(w, t, 1), ThPlace(w, t, 2), ThPlace(w, other, 2),
                                           ThPlace(w, t, 1)};
    struct Row {
        long layer;
        std::vector<DB_DFF_Thermal*> seen;
    };
    const Row rows[] = {{0, {placed[0], placed[1], placed[3]}}, {1, {placed[0], placed[3]}}, {2, {placed[1]}}, {3, {}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.layer);
        ODB_DFF_Thermal h;
        std::vector<DB_DFF_Thermal*> seen;
        while (ODB_DFF_ThermalTemplate(t).GetNextDFF_Thermal(&h, r.layer))
            seen.push_back(h.GetRecord());
        EXPECT_EQ(seen, r.seen);
        EXPECT_FALSE(h.IsValid());
    }
}

TEST(DffThermal, DeleteAllByLayer)
{
    RcUndoWorld w;
    w.db->EnableDBUndo(0);
    auto* t = static_cast<DB_DFF_ThermalTemplate*>(w.tmpl->OnCreateObject());
    std::vector<DB_DFF_Thermal*> th = {ThPlace(w, t, 1), ThPlace(w, t, 2), ThPlace(w, nullptr, 1),
                                       ThPlace(w, t, 3), ThPlace(w, t, 1)};
    auto* s = static_cast<DB_DFF_StarvedThermal*>(w.starved->OnCreateObject());
    DFF_IncludeStarved(th[4], s);
    // A selected record leads the list; deleting it moves nothing past the walk.
    ODB_DFF_Thermal(th[4]).SetSelected(1, 4);
    ASSERT_EQ(ThList(w).front(), th[4]);

    ODB_DFF_Thermal::DeleteAll(-2);  // a composite layer holds no thermals
    EXPECT_EQ(ThList(w).size(), 5u);
    ODB_DFF_Thermal::DeleteAll(1);
    EXPECT_EQ(ThList(w), (std::vector<DB_DFF_Thermal*>{th[1], th[3]}));
    EXPECT_EQ(w.starved->GetObjectCount(), 0);  // with its thermal
    EXPECT_EQ(w.thermal->GetSelectedCount(0), 0);
    EXPECT_EQ(t->GetThermalCount(), 2);
    ODB_DFF_Thermal::DeleteAll(0);
    EXPECT_TRUE(ThList(w).empty());
    EXPECT_EQ(t->GetThermalCount(), 0);
    EXPECT_EQ(w.tmpl->GetObjectCount(), 1);
}

}  // namespace
