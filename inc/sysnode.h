// Abstract geometry classes: the polymorphic geometry base, the typed node on
// a ring of roots through which a geometry database finds its roots, the
// iteration interface over geometric values, and boolean filters that combine
// with and, or and not. Nodes link by 32-bit record-arena references, so
// every node that joins a ring lives in the record arena.
#pragma once

#include <cstdint>

#include "sysarena.h"
#include "sysgeom.h"
#include "sysstd.h"

enum SYS_GeometryType : int {};

// 16-bit node type. 1, 2 and 6 are geometry types.
enum SGN_Type : int16_t {
    SGN_NONE = 0,
    SGN_CIRCLE = 1,
    SGN_POLYGON = 2,
    SGN_ARRAY = 3,
    SGN_DBROOT = 4,  // owner node of an application record, the database root
    SGN_ARRAYITEM = 5,
    SGN_GROUP = 6,
    SGN_BRTROOT = 7,  // scan root
};

// Segment classes of a polygon piece (0 .. 13), polygon ends, and text
// justification, as the geometry database uses them.
enum SYS_SegType : int {};
enum SYS_EndType : int { SYS_FIRST_END = 0, SYS_LAST_END = 1 };
enum SYS_HorJust : int {};
enum SYS_VertJust : int {};

class SYS_Geometry {
public:
    SYS_Geometry() = default;
    SYS_Geometry(const SYS_Geometry&) = default;
    SYS_Geometry& operator=(const SYS_Geometry&) { return *this; }
    ~SYS_Geometry() = default;

    virtual int IsValid() const { return 0; }
    virtual SYS_GeometryType GetGeometry() { return SYS_GeometryType(0); }
};

// A node of a circular ring; a node alone points to itself. A node made
// outside the record arena cannot be referenced and starts with no link.
class SYS_GeomNode {
public:
    SYS_GeomNode& operator=(const SYS_GeomNode& n)
    {
        next = n.next;
        type = n.type;
        spare = n.spare;
        return *this;
    }

    int IsValid() const { return type != SGN_NONE; }
    int IsGeomType() const { return type == SGN_CIRCLE || type == SGN_POLYGON || type == SGN_GROUP; }
    SGN_Type GetGeomType() const { return static_cast<SGN_Type>(type); }
    void SetGeomType(SGN_Type t) { type = t; }

    void IncludeRoot(SYS_GeomNode* n);
    void ExcludeRoot(SYS_GeomNode* start);
    void SetRoot(SYS_GeomNode* n) { next = n; }
    SYS_GeomNode* GetRoot() const;
    SYS_GeomNode* GetNextRoot(const SYS_GeomNode* n) const;
    SYS_GeomNode* GetNextRoot(const SYS_GeomNode* n, SGN_Type t) const;
    SYS_GeomNode* GetNextGeomRoot() const;
    SYS_GeomNode* GetDBRoot() const { return GetNextRoot(this, SGN_DBROOT); }
    SYS_GeomNode* GetBRTRoot() const { return GetNextRoot(this, SGN_BRTROOT); }
    SYS_GeomNode* GetPrevRoot(const SYS_GeomNode* start) const;

    // The 16-bit index the geometry database keeps in the node (rule
    // numbers, group entry counts, dump positions).
    int16_t GetIndex() const { return spare; }
    void SetIndex(int16_t i) { spare = i; }

    // The link as stored: a 32-bit arena reference.
    SYS_Ref GetNextRef() const { return next.Ref(); }

protected:
    SYS_GeomNode();
    SYS_GeomNode(const SYS_GeomNode&) = default;
    ~SYS_GeomNode() = default;

private:
    SYS_ArenaPtr<SYS_GeomNode> next;
    int16_t type;
    int16_t spare;  // 0x7fff after construction; the database's node index
};

// Iteration over geometric values; a concrete iterator answers the value
// query that matches its current element's type.
class SYS_GeomIterator : public SYS_StdInterface {
public:
    SYS_GeomIterator() : SYS_StdInterface(0) {}
    SYS_GeomIterator(const SYS_GeomIterator&) = default;
    SYS_GeomIterator& operator=(const SYS_GeomIterator&) = default;

    virtual SYS_GeometryType GetObjectType() { return SYS_GeometryType(0); }
    virtual SYS_Point* GetPointValue() { return nullptr; }
    virtual SYS_DoublePoint* GetDoublePointValue() { return nullptr; }
    virtual SYS_Location* GetLocationValue() { return nullptr; }
    virtual SYS_Circle* GetCircleValue() { return nullptr; }
    virtual SYS_Segment* GetSegmentValue() { return nullptr; }
    virtual SYS_Arc* GetArcValue() { return nullptr; }
    virtual SYS_Box* GetRectangleValue() { return nullptr; }
};

class SYS_Filter;
// The filtered value is pointer-sized: collections filter their handles.
typedef int (*SYS_FilterTest)(const SYS_Filter* f, intptr_t v);

// A boolean filter. Combinations made with |, & and ! are owned by the filter
// they were made from and live as long as it does.
class SYS_Filter {
public:
    SYS_Filter() : test(nullptr), left(nullptr), right(nullptr), owned(nullptr) {}
    SYS_Filter(SYS_Filter* l, SYS_Filter* r, SYS_FilterTest t) : test(t), left(l), right(r), owned(nullptr) {}
    // The copy shares the operands but not the combinations of its source.
    SYS_Filter(const SYS_Filter& f) : test(f.test), left(f.left), right(f.right), owned(nullptr) {}
    SYS_Filter& operator=(const SYS_Filter& f)
    {
        test = f.test;
        left = f.left;
        right = f.right;
        return *this;
    }
    ~SYS_Filter();

    virtual int IsTrue(intptr_t v) const { return test ? test(this, v) : 0; }

    static int And_F(const SYS_Filter* f, intptr_t v);
    static int Or_F(const SYS_Filter* f, intptr_t v);
    static int Not_F(const SYS_Filter* f, intptr_t v);

    SYS_Filter& operator|(SYS_Filter& other);
    SYS_Filter& operator&(SYS_Filter& other);
    SYS_Filter& operator!();

protected:
    SYS_FilterTest test;
    SYS_Filter* left;
    SYS_Filter* right;
    SYS_Filter* owned;

private:
    SYS_Filter& Own(SYS_Filter* right, SYS_FilterTest t);
};
