// Polygon, circle and array views of a geometry header: creation forms, the
// orientation rule (order values 2 and -2), the signed area, reversal, the
// plain-text exchange format, a point and arc buffer for temporary polygons,
// and the growable point vector that arc approximation fills. None of the
// views adds fields: all state is in the header and its data block.
#pragma once

#include <cstdint>
#include <cstdio>
#include <new>

#include "sdb_geom.h"

class LCC_ArrayPtr;

// A growable vector of plain items; the vector owns its array.
template <class T>
class LCC_Vector {
public:
    LCC_Vector() = default;
    LCC_Vector(const LCC_Vector&) = delete;
    LCC_Vector& operator=(const LCC_Vector&) = delete;
    ~LCC_Vector() { delete[] data; }

    // Room for n items: a larger array (n raised to a multiple of step, or
    // n + n / 4 for step < 1) when n exceeds the capacity, the first items
    // copied with keep. The count becomes n when setCount is set or the
    // count is below n. 0, the vector unchanged, when memory runs out.
    int Alloc(int n, int keep, int setCount, int step)
    {
        if (n <= capacity) {
            if (setCount || count < n)
                count = n;
            return 1;
        }
        const int cap = step >= 1 ? ((n - 1) / step + 1) * step : n + n / 4;
        T* fresh = new (std::nothrow) T[static_cast<size_t>(cap)];
        if (!fresh)
            return 0;
        if (keep && data)
            for (int i = 0; i < (n < count ? n : count); ++i)
                fresh[i] = data[i];
        delete[] data;
        data = fresh;
        capacity = cap;
        if (setCount || count < n)
            count = n;
        return 1;
    }
    // Appends one item the way the arc approximation does.
    int Add(const T& v)
    {
        if (!Alloc(count + 1, 1, 1, -1))
            return 0;
        data[count - 1] = v;
        return 1;
    }
    int GetCount() const { return count; }
    int GetCapacity() const { return capacity; }
    T& operator[](int i) { return data[i]; }
    const T& operator[](int i) const { return data[i]; }

    T* data = nullptr;
    int capacity = 0;
    int count = 0;
};

// Points and arcs gathered for a temporary polygon.
class DB_PolyBuffer {
public:
    struct Point {
        int32_t x;
        int32_t y;
        int32_t arc;  // index into the arcs, -1 for a straight segment
    };
    DB_PolyBuffer() : DB_PolyBuffer(40, 20) {}
    DB_PolyBuffer(int pointCapacity, int arcCapacity);
    DB_PolyBuffer(const DB_PolyBuffer&) = delete;
    DB_PolyBuffer& operator=(const DB_PolyBuffer&) = delete;
    ~DB_PolyBuffer();

    void AddPoint(const SYS_Point& p);
    // An arc from the last point to `end`; needs a point in the buffer.
    void AddArc(const SYS_Point& end, const SYS_Point& centre, long r);
    void Clear() { pointCount = arcCount = 0; }

    int pointCount = 0;
    int pointCapacity = 0;
    int arcCount = 0;
    int arcCapacity = 0;
    Point* points = nullptr;
    DBD_GeomArc* arcs = nullptr;
};

class DB_Poly : public DBD_GeomHdr {
public:
    static DB_Poly* Create(const DBD_GeomHdr* src, long layer, long width, long depth);
    static DB_Poly* Create(long n, long layer, long extra, long depth);
    static DB_Poly* Create(long n, long layer, const SYS_Point* points, long extra, long depth);
    // Reads the exchange format into a polygon on layer 1; null without a point.
    static DB_Poly* Create(FILE* file);
    static DB_Poly* CreateTemp(long n, long extra);
    static DB_Poly* CreateTemp(const DB_PolyBuffer& buffer);

    void ReplaceTemp(const DB_PolyBuffer& buffer);
    void SetTemp(long n, const SYS_Point* points);
    void MergeTemp(const LCC_ArrayPtr& polygons);
    void SetMaxPointCount(long n);
    void DeleteAllData();
    void Invert(long from, long to);
    int InvertCW();
    int InvertCCW();
    int VerticesOrder() const;
    double PolyArea() const;
    double GetLength() const;
    int IsClosed() const;
    DBD_GeomPoint* GetPolyPtr() const { return GetFirstPoint(); }
    long GetCoordCount() const { return GetPointCount() * 3; }
    void OutPoly(FILE* file) const;
    // Draws the polygon as an exclusive-or overlay of the drawing surface.
    void Draw() const;

    // Corners numbered 0 .. usedCount - 1.
    int GetFirstId(long& id) const;
    int GetLastId(long& id) const;
    int GetNextId(long& id) const;
    int GetPrevId(long& id) const;
    int IsFirstId(long id) const { return id == 0 && GetPointCount() > 0; }
    int IsLastId(long id) const { return id == GetPointCount() - 1; }
    int IsValidId(long id) const { return id >= 0 && id < GetPointCount(); }
    SYS_Point GetCorner(long id) const { return GetPoint(id)->Get(); }
    DBD_GeomArc* GetArcPtr(long id) const { return GetArc(id); }
    SYS_Ref GetMiscPtr(long id) const { return GetPoint(id)->misc; }
    void SetMiscPtr(long id, SYS_Ref p) { GetPoint(id)->misc = p; }
    void SetCorner(long id, const SYS_Point& p);
    void InsertCorner(long id, const SYS_Point& p);
    void AddCorner(const SYS_Point& p) { InsertCorner(GetPointCount(), p); }
    void AddCorner(const SYS_Point&, const SYS_Point&, long) {}
    void InsertArc(long id, const SYS_Point& centre, long r);
    void DeleteCorner(long id) { Delete(id, 1); }
    void DeleteArc(long id) { SetMiscArcData(id, 0); }
    void DeleteMisc(long) {}

private:
    // A temporary block of at least `points` points whose old items are
    // dropped (their misc records already released).
    void ReserveTemp(long points);
    void FillTemp(const DB_PolyBuffer& buffer);
};

class DB_Circle : public DBD_GeomHdr {
public:
    static DB_Circle* Create(long layer, long depth);
    static DB_Circle* Create(long layer, const SYS_Point& centre, long r, long depth);
    static DB_Circle* Create(const DBD_GeomHdr* src, long layer, long width, long depth);
    static DB_Circle* CreateTemp();
    static DB_Circle* CreateTemp(const SYS_Point& centre, long r);
    static DB_Circle* CreateTemp(const DB_Circle* src);

    DBD_GeomCircle* GetItem() const { return reinterpret_cast<DBD_GeomCircle*>(GetDataPtr()); }
    SYS_Point GetCenter() const { return GetItem()->GetCenter(); }
    long GetRadius() const { return GetItem()->radius; }
    void SetCenter(const SYS_Point& c);
    void SetRadius(long r);
    void SetCircle(const SYS_Point& c, long r);
    void Invert() { SetRadius(-GetRadius()); }
    int VerticesOrder() const;
    int InvertCW();
    int InvertCCW();
    double CircleArea() const;

    // Corners 0 and 2 at (cx - r, cy), corner 1 at (cx + r, cy).
    int GetFirstId(long& id) const
    {
        id = 0;
        return 1;
    }
    int GetLastId(long& id) const
    {
        id = 2;
        return 1;
    }
    int GetNextId(long& id) const;
    int GetPrevId(long& id) const;
    int IsFirstId(long id) const { return id == 0; }
    int IsLastId(long id) const { return id == 2; }
    int IsValidId(long id) const { return id >= 0 && id < 3; }
    SYS_Point GetCorner(long id) const;
    DBD_GeomArc* GetArcPtr(long) const { return GetItem(); }
    SYS_Ref GetMiscPtr(long) const { return 0; }
};

// An item of an array: {array node, index in the array}.
struct DB_ArrayItemData {
    SYS_Ref array;
    int32_t index;
};

class DB_ArrayItem : public DBD_GeomHdr {
public:
    static DB_ArrayItem* Create(long layer);
    DB_ArrayItemData* GetArrayItemPtr() const { return reinterpret_cast<DB_ArrayItemData*>(GetDataPtr()); }
    SYS_GeomNode* GetArray() const { return DBM_Addr<SYS_GeomNode>(GetArrayItemPtr()->array); }
    void SetArray(SYS_GeomNode* node);
    long GetIndInArray() const { return GetArrayItemPtr()->index; }
    void SetIndInArray(long i);
};

// An indexed array of item headers. The item area holds 4-byte references
// to the items; their exact count is kept in the block's first work point
// (the 12-byte item count only covers them).
class DB_Array : public DBD_GeomHdr {
public:
    static DB_Array* Create(long n, long layer, DB_ArrayItem* const* items);
    SYS_GeomNode* GetItem(long n) const;
    long GetItemsCount() const { return GetData()->workPoints[0].x; }
    SYS_Ref* GetItemsPtr() const { return reinterpret_cast<SYS_Ref*>(GetDataPtr()); }
    void IncludeItem(long n, DB_ArrayItem* item);
    void ExcludeItem(long n);

private:
    void SetItemsCount(long n);
    void Renumber(long from);
};
