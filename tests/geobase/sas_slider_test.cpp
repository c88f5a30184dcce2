// Y slider: replay of a small hand-made event list in order and linked form,
// list data, position queries and copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "polyiter_fixture.h"
#include "sas_scan.h"
#include "sas_slider.h"
#include "sdb_poly.h"

namespace {

// Two crossing segments a (0,0)-(10,10) and b (0,10)-(10,0), swept: both
// start, swap at (5,5), b ends low, a ends high.
struct SldWorld {
    pit::Scope scope;
    SAS_Scan scan;
    DB_Poly* a = pit::Make(pit::Corners({{0, 0}, {10, 10}}));
    DB_Poly* b = pit::Make(pit::Corners({{0, 10}, {10, 0}}));
    SYS_Point cross{5, 5};

    SldWorld()
    {
        scan.events.Expand(5);
        XItem* e = scan.events.items;
        auto set = [](XItem& x, DB_Poly* g, int type, int off, int ord) {
            x.Set(g);
            x.SetType(type);
            x.SetOffSet(off);
            x.SetOrd(ord);
            x.yInd = x.yDwn = 0;
        };
        set(e[0], a, 0, 0, 1);
        set(e[1], b, 0, 0, 2);
        e[2].data = &cross;
        e[2].info = 0;
        e[2].SetType(2);
        e[2].SetOrd(1);
        set(e[3], b, 1, 1, 1);
        set(e[4], a, 1, 1, 1);
        scan.eventCount = 5;
        scan.maxDepth = 3;
    }
    ~SldWorld() { scan.events.arr.Free(), scan.events.items = nullptr, scan.events.used = 0; }
};

// The data blocks from the lowest position up.
std::vector<DBD_GeomData*> SldOrder(SAS_YSlider& s)
{
    std::vector<DBD_GeomData*> v;
    for (int k = 1; k < s.GetCount(); ++k)
        v.push_back(s.GetYItem(k)->event->GetNode());
    return v;
}

TEST(SasSlider, OrderFormReplay)
{
    SldWorld w;
    SAS_YSlider s(&w.scan);
    EXPECT_EQ(w.scan.sliderRefs, 1);
    DBD_GeomData* A = w.a->GetData();
    DBD_GeomData* B = w.b->GetData();
    EXPECT_EQ(s.GetNext(), 1);
    EXPECT_EQ(s.GetNext(), 2);
    EXPECT_EQ(SldOrder(s), (std::vector<DBD_GeomData*>{A, B}));
    EXPECT_EQ(s.GetNext(), 1);  // the swap
    EXPECT_EQ(SldOrder(s), (std::vector<DBD_GeomData*>{B, A}));
    s.GoId(4);
    EXPECT_EQ(SldOrder(s), (std::vector<DBD_GeomData*>{A}));
    // stepping back over a delete restores the item with the delete event
    s.GoId(3);
    EXPECT_EQ(s.GetYItem(1)->event, &w.scan.events.items[3]);
    EXPECT_EQ(SldOrder(s), (std::vector<DBD_GeomData*>{B, A}));
    s.GoId(5);
    EXPECT_EQ(s.GetCount(), 1);
    EXPECT_EQ(s.GetNext(), 0);
    s.GoId(1);
    EXPECT_EQ(SldOrder(s), (std::vector<DBD_GeomData*>{A}));
    EXPECT_EQ(s.GoX(6), 3);
    EXPECT_EQ(SldOrder(s), (std::vector<DBD_GeomData*>{B, A}));
    s.Clear();
    EXPECT_EQ(w.scan.sliderRefs, 0);
}

TEST(SasSlider, LinkedFormAndListData)
{
    SldWorld w;
    SAS_YSlider s(&w.scan);
    s.MakeListData();
    const XItem* e = w.scan.events.items;
    struct {
        int ind, dwn;
    } want[] = {{1, 0}, {2, 1}, {1, 0}, {2, 0}, {1, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(e[i].yInd, want[i].ind) << i;
        EXPECT_EQ(e[i].yDwn, want[i].dwn) << i;
    }
    DBD_GeomData* A = w.a->GetData();
    DBD_GeomData* B = w.b->GetData();
    EXPECT_EQ(s.GetFirstL(), 5);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s.GetNextLP(), 1);
    EXPECT_EQ(SldOrder(s), (std::vector<DBD_GeomData*>{B, A}));
    EXPECT_EQ(s.line.CheckLP(), 1);
    EXPECT_EQ(s.GetPrevL(), 1);
    EXPECT_EQ(SldOrder(s), (std::vector<DBD_GeomData*>{A, B}));
    s.MakePrevList();
    EXPECT_EQ(s.line.CheckLP(), 1);
    EXPECT_EQ(s.GoIdL(4), 1);
    EXPECT_EQ(SldOrder(s), (std::vector<DBD_GeomData*>{A}));
    EXPECT_EQ(s.GoIdL(9), 0);
    EXPECT_EQ(s.idx, 5);
    EXPECT_EQ(s.GetNextL(), 0);
    // a single insert with slot 3 above the floor
    SAS_YSlider t(&w.scan);
    XItem x = e[0];
    x.yInd = 3;
    x.yDwn = 0;
    t.GetFirstL();
    t.InsertL(&x);
    EXPECT_EQ(t.line.items[0].next, 3);
    EXPECT_EQ(t.GetCount(), 2);
}

TEST(SasSlider, CollectGeomInSlotOrder)
{
    SldWorld w;
    SAS_YSlider s(&w.scan);
    s.MakeListData();
    s.GetFirstL();
    EXPECT_EQ(s.CollectGeom(7), 3);
    ASSERT_EQ(s.GetCount(), 3);
    // slot order: a (slot 1) then b (slot 2), although b lies below a at x 7
    EXPECT_EQ(s.GetYItem(1)->event->GetNode(), w.a->GetData());
    EXPECT_EQ(s.GetYItem(2)->event->GetNode(), w.b->GetData());
    EXPECT_EQ(s.CollectGeom(1), 2);
    EXPECT_EQ(s.GetCount(), 3);
    EXPECT_EQ(s.CollectGeom(10), 3);
    EXPECT_EQ(s.GetCount(), 3);
    EXPECT_EQ(s.CollectGeom(11), 5);
    EXPECT_EQ(s.GetCount(), 1);
    EXPECT_EQ(s.CollectGeom(0), 0);
    EXPECT_EQ(s.GetCount(), 1);
}

TEST(SasSlider, PositionQueries)
{
    SldWorld w;
    SAS_YSlider s(&w.scan);
    s.MakeListData();
    // left of every event, right of every event
    EXPECT_EQ(s.GoL(SYS_Point(-5, 0)), -1);
    EXPECT_EQ(s.GoL(SYS_Point(50, 0)), -2);
    EXPECT_EQ(s.Go(SYS_Point(50, 0)), -2);
    // at x = 3 both chains are active: a at y 3, b at y 7
    struct {
        long y;
        int go, above, gol;
    } cases[] = {{0, 0, 1, 0}, {3, 1, 1, 0}, {5, 1, 2, 1}, {7, 2, 2, 1}, {9, 2, 0, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(s.Go(SYS_Point(3, c.y)), c.go) << c.y;
        EXPECT_EQ(s.above, c.above) << c.y;
        EXPECT_EQ(s.GoL(SYS_Point(3, c.y)), c.gol) << c.y;
    }
    XItem *dn = nullptr, *up = nullptr;
    EXPECT_EQ(s.GoDnUp(SYS_Point(3, 5), dn, up), 1);
    EXPECT_EQ(dn->GetNode(), w.a->GetData());
    EXPECT_EQ(up->GetNode(), w.b->GetData());
    EXPECT_EQ(s.GoDnUp(SYS_Point(60, 5), dn, up), -2);
    EXPECT_EQ(dn, nullptr);
    // a copy owns its own list storage
    s.Go(SYS_Point(3, 5));
    SAS_YSlider c(&s);
    EXPECT_EQ(w.scan.sliderRefs, 2);
    EXPECT_NE(c.line.block, s.line.block);
    EXPECT_EQ(c.GetCount(), s.GetCount());
    c.GetFirstL();
    EXPECT_EQ(s.GetCount(), 3);
}

}  // namespace

namespace {

// Random event lists (inserts, deletes and swaps at random positions):
// order-form replay matches a plain model, and linked replay with the list
// data gives the same items in the same order, forwards and backwards.
TEST(SasSlider, RandomReplayBothForms)
{
    pit::Scope scope;
    std::mt19937 rng(11);
    std::vector<DB_Poly*> polys;
    for (int i = 0; i < 8; ++i)
        polys.push_back(pit::Make(pit::Corners({{i, 0}, {i + 5, 5}})));
    for (int round = 0; round < 20; ++round) {
        SAS_Scan scan;
        const int n = 200;
        scan.events.Expand(n);
        std::vector<std::vector<XItem*>> model(1);  // chain order before each event
        std::vector<XItem*> live;
        int depth = 0;
        for (int i = 0; i < n; ++i) {
            XItem& e = scan.events.items[i];
            e.Set(polys[rng() % polys.size()]);
            const int k = static_cast<int>(live.size());
            int type = static_cast<int>(rng() % 3);
            if (k == 0)
                type = 0;
            if (type == 2 && k < 2)
                type = 1;
            e.SetType(type);
            if (type == 1)
                e.SetOffSet(1);
            if (type == 0) {
                const int pos = 1 + static_cast<int>(rng() % (k + 1));
                e.SetOrd(pos);
                live.insert(live.begin() + (pos - 1), &e);
            } else if (type == 1) {
                const int pos = 1 + static_cast<int>(rng() % k);
                e.SetOrd(pos);
                live.erase(live.begin() + (pos - 1));
            } else {
                const int pos = 1 + static_cast<int>(rng() % (k - 1));
                e.SetOrd(pos);
                std::swap(live[pos - 1], live[pos]);
            }
            depth = std::max(depth, static_cast<int>(live.size()));
            model.push_back(live);
        }
        scan.eventCount = n;
        scan.maxDepth = depth + 1;
        // chains are identified by the slot's item; compare the event that made each
        std::vector<std::vector<int>> slots(n + 1);
        SAS_YSlider s(&scan);
        for (int i = 0; i <= n; ++i) {
            ASSERT_EQ(s.GetCount(), static_cast<int>(model[i].size()) + 1) << round << " " << i;
            if (i < n)
                s.GetNext();
        }
        s.MakeListData();
        // order-form positions after each event, recorded by replaying again
        s.GetFirst();
        for (int i = 0; i <= n; ++i) {
            for (int k = 1; k < s.GetCount(); ++k) {
                slots[i].push_back(static_cast<int>(s.line.GetItem(k) - s.line.items));
                ASSERT_EQ(s.line.GetItem(k)->event, model[i][k - 1]) << round << " " << i;
            }
            if (i < n)
                s.GetNext();
        }
        s.GetFirstL();
        for (int i = 0; i <= n; ++i) {
            std::vector<int> ring;
            for (int sl = s.line.items[0].next; sl && ring.size() <= static_cast<size_t>(n); sl = s.line.items[sl].next)
                ring.push_back(sl);
            ASSERT_EQ(ring, slots[i]) << round << " " << i;
            if (i < n) {
                ASSERT_EQ(s.GetNextLP(), 1);
            }
        }
        for (int i = n; i > 0; --i) {
            s.GetPrevL();
            std::vector<int> ring;
            for (int sl = s.line.items[0].next; sl && ring.size() <= static_cast<size_t>(n); sl = s.line.items[sl].next)
                ring.push_back(sl);
            ASSERT_EQ(ring, slots[i - 1]) << round << " back " << i;
        }
        // jumps in both forms agree
        s.GoIdL(n / 2);
        std::vector<int> ring;
        for (int k = 1; k < s.GetCount(); ++k)
            ring.push_back(static_cast<int>(s.GetYItem(k) - s.line.items));
        EXPECT_EQ(ring, slots[n / 2]);
        s.Clear();
        scan.events.used = 0;  // the blocks stay with their polygons
    }
}

}  // namespace
