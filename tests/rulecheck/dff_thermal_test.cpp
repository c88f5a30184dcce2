// Thermal templates found by id, a template's thermals walked by layer, and
// thermals deleted by the layer their geometry lies on.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "geobase/python_oracle.h"
#include "rc_undo_world.h"
#include "sdb_group.h"
#include "sas_polylist.h"

namespace {

// A thermal of the template with a square geometry on the layer.
DB_DFF_Thermal* ThPlace(RcUndoWorld& w, DB_DFF_ThermalTemplate* t, long layer)
{
    // The record is made straight from the control, so it starts without template or geometry; the
    // handle below only gives access to SetGeometry.
    auto* r = static_cast<DB_DFF_Thermal*>(w.thermal->OnCreateObject());
    SYS_Box b(0, 0, 100, 100);
    ODB_DFF_Thermal h(r);
    h.SetGeometry(BoxToPoly(b), layer);
    // With a null template the thermal stays outside any template, which the delete test uses to
    // show that deletion by layer does not go through templates.
    if (t)
        DFF_IncludeThermal(t, r);
    return r;
}

// Follows the next links from the control's first record, so the result shows list order as well
// as content. Tests compare whole vectors, and a reordered list fails them too.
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
    // The id 7 is given twice on purpose, to pin down which record a lookup returns for a
    // duplicate.
    for (long id : {4, 7, 7}) {
        t.push_back(static_cast<DB_DFF_ThermalTemplate*>(w.tmpl->OnCreateObject()));
        ODB_DFF_ThermalTemplate(t.back()).SetId(id);
    }
    EXPECT_EQ(h.GetById(7), 1);
    // Of the two templates with id 7 the one created first, t[1], is found. The lookup above
    // reused a handle that had found nothing, so an empty handle can search again.
    EXPECT_EQ(h.GetRecord(), t[1]);
    EXPECT_EQ(h.GetById(4), 1);
    EXPECT_EQ(h.GetRecord(), t[0]);
    EXPECT_EQ(h.GetById(-1), 0);  // a new template's id is -1, but none is new
    // The handle still held t[0] from the lookup of id 4; a failed lookup empties it rather than
    // leaving the old record in place.
    EXPECT_FALSE(h.IsValid());
}

TEST(DffThermal, ThermalsOfATemplateByLayer)
{
    RcUndoWorld w;
    w.db->EnableDBUndo(0);
    auto* t = static_cast<DB_DFF_ThermalTemplate*>(w.tmpl->OnCreateObject());
    auto* other = static_cast<DB_DFF_ThermalTemplate*>(w.tmpl->OnCreateObject());
    // The third thermal shares layer 2 with the second but belongs to the other template. A walk
    // that filtered by layer alone would wrongly return it for layer 2.
    std::vector<DB_DFF_Thermal*> placed = {ThPlace(w, t, 1), ThPlace(w, t, 2), ThPlace(w, other, 2),
                                           ThPlace(w, t, 1)};
    struct Row {
        long layer;
        std::vector<DB_DFF_Thermal*> seen;
    };
    // Layer 0 stands for every layer, so it yields all three thermals of t in the order they were
    // included. Layer 3 has none and ends the walk at once.
    const Row rows[] = {{0, {placed[0], placed[1], placed[3]}}, {1, {placed[0], placed[3]}}, {2, {placed[1]}}, {3, {}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.layer);
        ODB_DFF_Thermal h;
        std::vector<DB_DFF_Thermal*> seen;
        // The template handle is a new temporary on each pass, so the position of the walk lives
        // in h alone. It starts empty, which asks for the first thermal, and is empty again once
        // the call returns 0.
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
    // Layer 1 holds th[0], th[2] and th[4]; th[2] has no template. Four of the five thermals count
    // towards t.
    std::vector<DB_DFF_Thermal*> th = {ThPlace(w, t, 1), ThPlace(w, t, 2), ThPlace(w, nullptr, 1),
                                       ThPlace(w, t, 3), ThPlace(w, t, 1)};
    auto* s = static_cast<DB_DFF_StarvedThermal*>(w.starved->OnCreateObject());
    DFF_IncludeStarved(th[4], s);
    // A selected record leads the list; deleting it moves nothing past the walk.
    ODB_DFF_Thermal(th[4]).SetSelected(1, 4);
    // The last record created now comes first, so the walk of DeleteAll meets a record to delete
    // right at the head of the list.
    ASSERT_EQ(ThList(w).front(), th[4]);

    ODB_DFF_Thermal::DeleteAll(-2);  // a composite layer holds no thermals
    EXPECT_EQ(ThList(w).size(), 5u);
    ODB_DFF_Thermal::DeleteAll(1);
    // The list was th[4], th[0], th[1], th[2], th[3]; taking out layer 1 leaves th[1] and th[3] in
    // their old order.
    EXPECT_EQ(ThList(w), (std::vector<DB_DFF_Thermal*>{th[1], th[3]}));
    EXPECT_EQ(w.starved->GetObjectCount(), 0);  // with its thermal
    EXPECT_EQ(w.thermal->GetSelectedCount(0), 0);
    // Of the four thermals in t, th[0] and th[4] are gone: 4 - 2 = 2. Deleting th[2] must not
    // lower the count, as it was never included.
    EXPECT_EQ(t->GetThermalCount(), 2);
    ODB_DFF_Thermal::DeleteAll(0);
    EXPECT_TRUE(ThList(w).empty());
    EXPECT_EQ(t->GetThermalCount(), 0);
    EXPECT_EQ(w.tmpl->GetObjectCount(), 1);
}

// The points of member k of a group.
std::vector<SYS_Point> ThMember(DB_GeomGroup* g, long k)
{
    // Copies the points, so the result stays usable after the group changes or is undone. Neither
    // g nor k is checked: the group must exist and k must be below its member count.
    std::vector<SYS_Point> v;
    DBD_GeomHdr* m = DBD_GeomHdr::FromNode(g->GetItmDataPtr()[k].GetGeom());
    for (long i = 0; i < m->GetPointCount(); ++i)
        v.push_back(m->GetPoint(i)->Get());
    return v;
}

DB_GeomGroup* ThGroup(DB_DFF_Record* r)
{
    return DB_GeomGroup::Of(r->GetGeomParent().GetGeom());
}

// The group's counter and its members' links.
void ThExpectCounted(DB_GeomGroup* g, long n)
{
    // A fatal failure here leaves only this helper; the calling test runs on.
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetItmCount(), n);
    // The group's node repeats the member count as its index, and each member's next link leads
    // back to that node, so both must follow every added or removed member.
    EXPECT_EQ(g->GetNode().GetIndex(), n);
    for (long k = 0; k < n; ++k)
        EXPECT_EQ(g->GetItmDataPtr()[k].GetGeom()->GetNextRef(), DBM_Ref(&g->GetNode())) << k;
}

TEST(DffThermal, CheckRegionsOfATemplate)
{
    RcUndoWorld w;
    w.db->EnableDBUndo(0);
    ODB_DFF_ThermalTemplate t;
    ASSERT_TRUE(t.Create());
    struct Row {
        long width, length;
        std::vector<SYS_Point> corners;
    };
    // The corners fit a half width of width / 2 - 3 in whole numbers: 26 gives 13 - 3 = 10, while
    // 6 and 7 both give 3 - 3 = 0. The length runs along x from the origin, and the first point is
    // repeated to close the outline.
    const Row rows[] = {
        {26, 100, {{0, -10}, {100, -10}, {100, 10}, {0, 10}, {0, -10}}},
        {6, 50, {{0, 0}, {50, 0}, {50, 0}, {0, 0}, {0, 0}}},
        {7, 40, {{0, 0}, {40, 0}, {40, 0}, {0, 0}, {0, 0}}},
    };
    for (const Row& r : rows)
        t.AddCheckRegion(r.width, r.length, 0, SYS_Point(0, 0));
    DB_GeomGroup* g = ThGroup(t.GetRecord());
    ThExpectCounted(g, 3);
    EXPECT_EQ(ThMember(g, 0), rows[0].corners);
    // Widths 6 and 7 leave no width (h = 0); the store keeps repeated points
    // apart, so only the run along the axis is compared.
    for (long k = 1; k < 3; ++k) {
        const std::vector<SYS_Point> pts = ThMember(g, k);
        // Fatal, because the fixed indexes below need the points to be there.
        ASSERT_EQ(pts.size(), 5u);
        EXPECT_EQ(pts[0], rows[k].corners[0]);
        EXPECT_EQ(pts[1], rows[k].corners[1]);
        for (const SYS_Point& q : pts)
            EXPECT_EQ(q.y, 0) << k;
    }
    EXPECT_EQ(t.GetRecord()->GetGeomParent().GetLayerNumber(), 0);
    // Rotated by a right angle and moved: the region runs up from the origin.
    t.AddCheckRegion(26, 100, SYS_HALF_TURN / 2, SYS_Point(5, 7));
    ThExpectCounted(ThGroup(t.GetRecord()), 4);
    // A right angle turns (x, y) into (-y, x), then (5, 7) is added: the corner (0, -10) becomes
    // (10, 0) and ends at (15, 7); (100, 10) becomes (-10, 100) and ends at (-5, 107).
    EXPECT_EQ(ThMember(ThGroup(t.GetRecord()), 3),
              (std::vector<SYS_Point>{{15, 7}, {15, 107}, {-5, 107}, {-5, 7}, {15, 7}}));
    t.DeleteCheckRegions();
    EXPECT_FALSE(t.GetRecord()->GetGeomParent().HasGeometry());
    t.DeleteCheckRegions();  // nothing left to delete
}

TEST(DffThermal, PlacedThermalsAreTheTemplateRotatedThenMoved)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python3";
    RcUndoWorld w;
    w.db->EnableDBUndo(0);
    ODB_DFF_ThermalTemplate t;
    ASSERT_TRUE(t.Create());
    t.AddCheckRegion(26, 100, 0, SYS_Point(10, 0));
    t.AddCheckRegion(30, 80, SYS_HALF_TURN * 2 / 3, SYS_Point(0, 10));
    t.AddCheckRegion(20, 60, -SYS_HALF_TURN / 4, SYS_Point(-3, -4));
    struct Place {
        long x, y, angle;
    };
    // The angles are 0, 30 and 225 degrees, so one placement is a pure move and another goes past
    // a half turn.
    const Place places[] = {{1000, 2000, 0}, {-5000, 300, SYS_HALF_TURN / 6}, {40000, -7000, SYS_HALF_TURN * 5 / 4}};
    std::ostringstream in;
    std::vector<DB_DFF_Thermal*> placed;
    for (const Place& p : places) {
        SYS_Location l;
        l.origin = SYS_Point(p.x, p.y);
        l.orientation = p.angle;
        ODB_DFF_Thermal th;
        ASSERT_EQ(th.Create(t, l, 2), 1);
        placed.push_back(th.GetRecord());
        in << p.x << " " << p.y << " " << static_cast<double>(p.angle) / SYS_HALF_TURN << "\n";
    }
    EXPECT_EQ(t.GetDFF_ThermalCount(), 3);
    DB_GeomGroup* tg = ThGroup(t.GetRecord());
    // The regions are written as the template stores them, already turned and moved by their own
    // values. The script therefore checks the placement step alone.
    for (long k = 0; k < 3; ++k) {
        in << "R";
        for (const SYS_Point& q : ThMember(tg, k))
            in << " " << q.x << " " << q.y;
        in << "\n";
    }
    // Points are rows, hence the product with the transposed matrix; the move is added after the
    // rotation. Angles arrive in half turns and are multiplied by pi. One line is printed per
    // region, with places in the outer loop.
    const std::string script = R"(
import sys
try:
    import numpy as np
except ImportError:
    print("nonumpy"); sys.exit(0)
places, regions = [], []
for line in open(sys.argv[1]):
    v = line.split()
    if v[0] == "R":
        regions.append(np.array([float(x) for x in v[1:]]).reshape(-1, 2))
    else:
        places.append((float(v[0]), float(v[1]), float(v[2]) * np.pi))
for x, y, a in places:
    rot = np.array([[np.cos(a), -np.sin(a)], [np.sin(a), np.cos(a)]])
    for r in regions:
        q = r @ rot.T + np.array([x, y])
        print(" ".join("%.3f %.3f" % (p[0], p[1]) for p in q))
)";
    const std::string out = oracle::RunPython(script, in.str());
    if (out.rfind("nonumpy", 0) == 0)
        GTEST_SKIP() << "python3-numpy missing";
    std::istringstream lines(out);
    for (DB_DFF_Thermal* th : placed) {
        DB_GeomGroup* g = ThGroup(th);
        ThExpectCounted(g, 3);
        EXPECT_EQ(th->GetGeomParent().GetLayerNumber(), 2);
        // Placements outside and regions inside, the order in which the script prints its lines;
        // changing one side alone would compare the wrong outlines.
        for (long k = 0; k < 3; ++k) {
            std::string line;
            ASSERT_TRUE(std::getline(lines, line)) << out;
            std::istringstream expect(line);
            for (const SYS_Point& q : ThMember(g, k)) {
                double ex = 0, ey = 0;
                ASSERT_TRUE(expect >> ex >> ey);
                // One unit of tolerance leaves room for rounding the rotated coordinates.
                EXPECT_NEAR(q.x, ex, 1.0);
                EXPECT_NEAR(q.y, ey, 1.0);
            }
        }
    }
}

TEST(DffThermal, RegionChangesReachThePlacementsAndParentsCount)
{
    RcUndoWorld w;
    w.db->EnableDBUndo(0);
    ODB_DFF_ThermalTemplate t1, t2;
    ASSERT_TRUE(t1.Create() && t2.Create());
    t1.AddCheckRegion(26, 100, 0, SYS_Point(0, 0));
    SYS_Location l;
    l.origin = SYS_Point(500, 500);
    l.orientation = 0;
    ODB_DFF_Thermal a, b;
    ASSERT_EQ(a.Create(t1, l, 1), 1);
    ASSERT_EQ(b.Create(t1, l, 3), 1);
    ThExpectCounted(ThGroup(a.GetRecord()), 1);
    t1.AddCheckRegion(26, 50, SYS_HALF_TURN, SYS_Point(0, 0));
    t1.UpdateGeometry();
    ThExpectCounted(ThGroup(a.GetRecord()), 2);
    ThExpectCounted(ThGroup(b.GetRecord()), 2);
    // The rebuilt geometry stays on the thermal's own layer, not on the template's layer 0.
    EXPECT_EQ(b.GetRecord()->GetGeomParent().GetLayerNumber(), 3);
    // Moving a thermal to another template lowers the first one's count.
    t2.IncludeDFF_Thermal(a);
    EXPECT_EQ(t1.GetDFF_ThermalCount(), 1);
    EXPECT_EQ(t2.GetDFF_ThermalCount(), 1);
    // Without regions a thermal's geometry goes on the next update.
    a.UpdateGeometry();
    EXPECT_FALSE(a.GetRecord()->GetGeomParent().HasGeometry());
    a.UpdateGeometry();  // nothing to update
    // A template without regions places thermals without geometry.
    ODB_DFF_Thermal c;
    ASSERT_EQ(c.Create(t2, l, 1), 1);
    EXPECT_FALSE(c.GetRecord()->GetGeomParent().HasGeometry());
    // Deleting by layer takes the placed groups with them.
    ODB_DFF_Thermal::DeleteAll(3);
    // Since a moved to t2, b on layer 3 was the last thermal of t1.
    EXPECT_EQ(t1.GetDFF_ThermalCount(), 0);
    // Both a and c have no geometry by now, so layer 0 also takes thermals that lie on no layer.
    ODB_DFF_Thermal::DeleteAll(0);
    EXPECT_EQ(w.thermal->GetObjectCount(), 0);
}

TEST(DffThermal, PlacementUndoneAndRedone)
{
    // Undo stays switched on here, unlike in the other tests.
    RcUndoWorld w;
    ODB_DFF_ThermalTemplate t;
    ASSERT_TRUE(t.Create());
    t.AddCheckRegion(26, 100, 0, SYS_Point(0, 0));
    t.AddCheckRegion(26, 60, SYS_HALF_TURN / 2, SYS_Point(0, 0));
    // Separates the template and its regions from the placement, so that a single undo takes back
    // the placement only.
    w.Checkpoint();
    SYS_Location l;
    l.origin = SYS_Point(700, -300);
    l.orientation = SYS_HALF_TURN / 3;
    ODB_DFF_Thermal th;
    ASSERT_EQ(th.Create(t, l, 2), 1);
    DB_DFF_Thermal* rec = th.GetRecord();
    const std::vector<SYS_Point> placed = ThMember(ThGroup(rec), 1);
    w.Checkpoint();
    w.db->Undo(0);
    EXPECT_EQ(w.thermal->GetObjectCount(), 0);
    EXPECT_EQ(t.GetDFF_ThermalCount(), 0);
    ThExpectCounted(ThGroup(t.GetRecord()), 2);
    w.db->Redo(0);
    ASSERT_EQ(w.thermal->GetObjectCount(), 1);
    // Redo restores the record at its old address, which is why rec can be used again below.
    EXPECT_EQ(w.thermal->GetFirstRecord(), rec);
    EXPECT_EQ(t.GetDFF_ThermalCount(), 1);
    ThExpectCounted(ThGroup(rec), 2);
    EXPECT_EQ(ThMember(ThGroup(rec), 1), placed);
}

}  // namespace
