// Geometry nodes on rings in the record arena, iterators and filters.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "sysarena.h"
#include "sysnode.h"

namespace {

struct Node : SYS_GeomNode {
    explicit Node(SGN_Type t = SGN_NONE) { SetGeomType(t); }
};

// A block of the record arena holding n nodes.
class Ring {
public:
    explicit Ring(int n) : ref_(SYS_Arena::Allocate(n * sizeof(Node)))
    {
        auto* mem = static_cast<Node*>(SYS_Arena::ToAddress(ref_));
        for (int i = 0; i < n; ++i)
            nodes_.push_back(new (mem + i) Node());
    }
    ~Ring() { SYS_Arena::Free(ref_); }
    Node& operator[](int i) { return *nodes_[i]; }

private:
    SYS_Ref ref_;
    std::vector<Node*> nodes_;
};

// Names of the ring from n onwards, by index into the block.
std::string read_ring(Ring& r, Node& n, const char* names)
{
    std::string s;
    const SYS_GeomNode* p = &n;
    for (int guard = 0; guard < 20; ++guard) {
        for (int i = 0; names[i]; ++i)
            if (&r[i] == p)
                s += names[i];
        p = n.GetNextRoot(p);
        if (!p)
            break;
    }
    return s;
}

}  // namespace

TEST(SysGeomNode, StaysInTheArenaWithFourByteLinks)
{
    static_assert(sizeof(Node) == 8);
    Ring r(1);
    Node& a = r[0];
    EXPECT_FALSE(a.IsValid());
    EXPECT_EQ(a.GetRoot(), nullptr);
    EXPECT_EQ(a.GetNextRef(), SYS_Arena::ToRef(&a));
    a.SetGeomType(SGN_POLYGON);
    EXPECT_TRUE(a.IsValid());
    EXPECT_TRUE(a.IsGeomType());
    a.SetGeomType(SGN_DBROOT);
    EXPECT_FALSE(a.IsGeomType());
}

TEST(SysGeomNode, IncludeInsertsAfterAndWalksAsARing)
{
    Ring r(4);
    Node &a = r[0], &b = r[1], &d = r[2];
    a.IncludeRoot(&b);
    a.IncludeRoot(&d);
    EXPECT_EQ(read_ring(r, a, "abd"), "adb");
    EXPECT_EQ(a.GetRoot(), &d);
    EXPECT_EQ(a.GetNextRoot(&d), &b);
    EXPECT_EQ(a.GetNextRoot(&b), nullptr);
    EXPECT_EQ(b.GetPrevRoot(&b), &d);
    EXPECT_EQ(a.GetPrevRoot(&a), &b);
    EXPECT_EQ(d.GetPrevRoot(&a), nullptr);  // a's next is d itself

    b.ExcludeRoot(&b);
    EXPECT_EQ(read_ring(r, a, "abd"), "ad");
    EXPECT_EQ(b.GetRoot(), nullptr);
    b.ExcludeRoot(&b);  // alone: nothing happens
    EXPECT_EQ(b.GetRoot(), nullptr);
}

TEST(SysGeomNode, FindsRootsByType)
{
    Ring r(5);
    Node &a = r[0], &b = r[1], &g = r[2], &c = r[3];
    b.SetGeomType(SGN_DBROOT);
    c.SetGeomType(SGN_CIRCLE);
    a.IncludeRoot(&c);
    a.IncludeRoot(&b);  // ring a, b, c
    EXPECT_EQ(a.GetDBRoot(), &b);
    EXPECT_EQ(a.GetBRTRoot(), nullptr);
    EXPECT_EQ(a.GetNextGeomRoot(), &c);
    EXPECT_EQ(a.GetNextRoot(&b, SGN_CIRCLE), &c);
    EXPECT_EQ(a.GetNextRoot(&c, SGN_CIRCLE), nullptr);
    g.SetGeomType(SGN_BRTROOT);
    a.IncludeRoot(&g);
    EXPECT_EQ(c.GetBRTRoot(), &g);
    EXPECT_EQ(c.GetDBRoot(), &b);
}

TEST(SysGeomNode, GroupNodeStopsTheSearchForAPredecessor)
{
    Ring r(4);
    Node &a = r[0], &grp = r[1], &x = r[2], &y = r[3];
    grp.SetGeomType(SGN_GROUP);
    a.IncludeRoot(&y);
    a.IncludeRoot(&grp);
    a.IncludeRoot(&x);  // ring a, x, grp, y
    // From a: x first (not counted), then the group: give up.
    EXPECT_EQ(a.GetPrevRoot(&a), nullptr);
    a.ExcludeRoot(&a);
    EXPECT_EQ(read_ring(r, a, "agxy"), "axgy");
    // The group directly after the start does not count.
    EXPECT_EQ(y.GetPrevRoot(&x), &grp);  // the first node is not counted
    EXPECT_EQ(y.GetPrevRoot(&grp), nullptr);  // the start is followed by y itself
}

TEST(SysGeomNode, NodeOutsideTheArenaHasNoLink)
{
    Node outside(SGN_POLYGON);
    EXPECT_EQ(outside.GetNextRef(), 0u);
    EXPECT_EQ(outside.GetRoot(), nullptr);
    EXPECT_EQ(outside.GetNextGeomRoot(), nullptr);
    EXPECT_EQ(outside.GetDBRoot(), nullptr);
}

TEST(SysGeomIterator, DefaultsAnswerNothing)
{
    SYS_GeomIterator it;
    it.GetFirst();
    EXPECT_FALSE(it.IsValid());
    EXPECT_EQ(it.GetObjectType(), 0);
    EXPECT_EQ(it.GetPointValue(), nullptr);
    EXPECT_EQ(it.GetArcValue(), nullptr);
    EXPECT_EQ(it.GetRectangleValue(), nullptr);
}

namespace {

std::string asked;

struct Fixed : SYS_Filter {
    Fixed(char n, int v) : name(n), value(v) {}
    int IsTrue(intptr_t) const override
    {
        asked += name;
        return value;
    }
    char name;
    int value;
};

}  // namespace

TEST(SysFilter, CombinationsAskBothOperandsRightFirst)
{
    Fixed f('f', 1), g('g', 0);
    asked.clear();
    EXPECT_EQ((f | g).IsTrue(0), 1);
    EXPECT_EQ(asked, "gf");
    asked.clear();
    EXPECT_EQ((f & g).IsTrue(0), 0);
    EXPECT_EQ(asked, "gf");  // both asked although g is false
    EXPECT_EQ((!g).IsTrue(0), 1);
    EXPECT_EQ((!f).IsTrue(0), 0);
    EXPECT_EQ(SYS_Filter().IsTrue(1), 0);

    // Combinations of combinations; all live as long as f and g.
    SYS_Filter& either = g | f;
    SYS_Filter& neither = !either;
    EXPECT_EQ(neither.IsTrue(0), 0);
    SYS_Filter copy(either);
    EXPECT_EQ(copy.IsTrue(0), 1);
    SYS_Filter assigned;
    assigned = neither;
    EXPECT_EQ(assigned.IsTrue(0), 0);
}
