// Small pieces beside the area engine: the value-style handle on a shared,
// reference-counted engine, and the point generators that approximate an
// x-monotone arc (by rotation within a chord tolerance, or from a shared
// table of the lower half circle).
#pragma once

#include "sas_area.h"
#include "sysgeom.h"

class DB_GeomGroup;
class DBD_GeomHdr;

// Drops one reference of an engine; at the last one the engine is
// destroyed and none is returned.
AreaData* ReleaseArea(AreaData* d);

// A handle on shared area data (none until the first input).
class SAS_Area {
public:
    SAS_Area() = default;
    SAS_Area(const SAS_Area& o) : m_data(o.m_data)
    {
        if (m_data)
            ++m_data->refCount;
    }
    SAS_Area& operator=(const SAS_Area& o);
    SAS_Area& operator=(const SAS_Area* o) { return o ? *this = *o : *this; }
    ~SAS_Area()
    {
        ReleaseArea(m_data);
        m_data = nullptr;
    }

    int AddPolygon(DBD_GeomHdr* g, long dist, short side, short orient);
    int AddGeom(DBD_GeomHdr* g, short side0, short side1, short second);
    int AddGeom(DBD_GeomHdr*, short, short) { return 0; }
    int AddGeomCent(DBD_GeomHdr* g, short second);

    void Clear()
    {
        if (m_data)
            m_data->Clear();
    }
    void SetDecMode(int m)
    {
        if (m_data)
            m_data->decMode = m;
    }
    void SetStaticSl(int s)
    {
        if (m_data)
            m_data->SetStaticSl(s);
    }
    void SetBars(BarHdrs* b, unsigned mask)
    {
        if (m_data)
            m_data->SetBars(b, mask);
    }
    void SetChkFunc(int (*f)(SAS_YItem*, SAS_YItem*))
    {
        if (m_data)
            m_data->SetChkFunc(f);
    }
    int CalculateAreas() { return m_data ? m_data->CalculateAreas() : 0; }
    int MultiAreas() { return m_data ? m_data->MultiAreas() : 0; }
    DB_GeomGroup* CreateTree() { return m_data ? m_data->CreateTree() : nullptr; }

    // The algebra of handles computes nothing: the operators hand back a
    // handle on the other operand's engine.
    int UniteArea(const SAS_Area&) { return 0; }
    int SubtrArea(const SAS_Area&) { return 0; }
    int CrossArea(const SAS_Area&) { return 0; }
    short operator==(const SAS_Area&) const { return 0; }
    short operator!=(const SAS_Area&) const { return 0; }
    SAS_Area operator+(const SAS_Area& o) const { return o; }
    SAS_Area operator-(const SAS_Area& o) const { return o; }
    SAS_Area operator*(const SAS_Area& o) const { return o; }

    AreaData* GetData() const { return m_data; }

private:
    // The engine, made with one reference on first use; none when it
    // cannot be made.
    AreaData* Engine();
    AreaData* m_data = nullptr;
};

// A generator of the points that approximate an x-monotone arc.
class ArcAproximation {
public:
    virtual ~ArcAproximation() = default;
    virtual void Start(const SYS_Point&, const SYS_Point&, const SYS_Point&, long) {}
    virtual void SetParams(long, long) {}
    // The next inner point; 0 when there is none.
    virtual int Next(SYS_Point*) { return 0; }
};

// Repeated rotation by the angle of a chord whose sagitta is the
// tolerance. The caller adds the end point itself.
class ArcApx1 : public ArcAproximation {
public:
    static constexpr long kDefaultTolerance = 381;

    ArcApx1() { SetTolerance(0); }
    void Start(const SYS_Point& start, const SYS_Point& end, const SYS_Point& centre, long r) override;
    int Next(SYS_Point* out) override;
    // 0 leaves the tolerance unchanged.
    void SetTolerance(long t)
    {
        if (t)
            tolerance = double(t);
    }

    SYS_Point centre;
    SYS_Point stop;            // the end point, x lowered by 4
    double cosStep = 1, sinStep = 0;
    double v[2][2] = {{0, 0}, {0, 0}};  // the two rotating vectors
    double tolerance = kDefaultTolerance;
    int phase = 0;             // which vector was written last; -1 no points
};

// Points from a shared table of the lower half circle, walked left to
// right (a negative radius mirrors it to the upper half).
class ArcApx2 : public ArcAproximation {
public:
    ArcApx2();
    ~ArcApx2() override;
    ArcApx2(const ArcApx2&) = delete;
    ArcApx2& operator=(const ArcApx2&) = delete;

    void Start(const SYS_Point& start, const SYS_Point& end, const SYS_Point& centre, long r) override;
    int Next(SYS_Point* out) override;

    // The shared tables (n entries; 0 keeps the size set before, or 1,801)
    // and their tolerance (0 keeps it).
    static void BuildTables(int n, double tol);
    static int TableSize();
    static double TableTolerance();
    static const double* CosTable();
    static const double* SinTable();

    SYS_Point centre;
    long radius = 0;   // |r|
    long signedR = 0;
    long index = 0, end = 0, step = 1;
};
