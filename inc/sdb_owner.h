// The owner side of a geometry: an application record embeds one node of
// type 4 and through it owns at most one geometry (a polygon, a circle or a
// group), which it installs, replaces, copies, moves between layers and
// releases when it dies.
#pragma once

#include "sdb_geom.h"

class DBL_Layer;
class DBM_AddressTable;
class ODB_GeomIter;
class ODB_GeomGroupIter;
class ODB_PolyGeomIter;
class SYS_Transform;

class DBD_GeomParent : public SYS_GeomNode {
public:
    // Empty: linked to itself, type 4, index 0x7fff.
    DBD_GeomParent();
    DBD_GeomParent(const DBD_GeomParent&) = delete;
    DBD_GeomParent& operator=(const DBD_GeomParent&) = delete;
    // Deletes the geometry.
    ~DBD_GeomParent();

    // The owned geometry's header; null without one.
    DBD_GeomHdr* GetGeom() const;
    int HasGeometry() const { return GetGeom() != nullptr; }

    // Installs `geom`, deleting the old geometry first; layer 0 means the
    // old geometry's layer. A temporary geometry is consumed: a copy on
    // the layer takes its place (and its misc records).
    void SetGeometry(DBD_GeomHdr* geom, long layer, long depth);
    // Installs a transformed copy of src on the layer.
    void CopyGeometry(const DBD_GeomHdr* src, const long& layer, const SYS_Transform& t, long depth);
    // Moves the geometry to another layer.
    void SetLayerNumber(long layer);
    // Binds a generic iterator to a polygon or circle; invalid otherwise.
    void GetGeomIter(ODB_GeomIter& iter) const;
    void GetPolyGeomIter(ODB_PolyGeomIter& iter) const;
    void GetGeomGroupIter(ODB_GeomGroupIter& iter) const;
    // The next segment or corner carrying the selection mark (1 or 2); an
    // unbound iterator is bound to the geometry first. 0 at the end.
    int GetNextSelectedSeg(ODB_GeomIter* iter) const { return NextMarked(iter, 1); }
    int GetNextSelectedCrn(ODB_GeomIter* iter) const { return NextMarked(iter, 2); }
    int GetNextSelectedSeg(ODB_GeomGroupIter* iter) const { return NextMarked(iter, 1); }
    int GetNextSelectedCrn(ODB_GeomGroupIter* iter) const { return NextMarked(iter, 2); }

    // Readers; each gives 0 (null) for an owner without geometry.
    long GetLayerNumber() const;
    DBL_Layer* GetLayer() const;
    long GetLayerDepth() const;
    double GetLength() const;
    long GetSize() const;
    long GetUsed() const;
    unsigned long GetGraFlagGeom() const;
    int SetGraFlagGeom(unsigned long mask, int on);
    void DrawGeom(const SYS_Transform* transform);

    // Relinks the owner after a database was read back (with a table) or
    // after garbage collection moved headers (without one).
    void UpdatePointers(DBM_AddressTable* table);

private:
    int NextMarked(ODB_GeomIter* iter, uint32_t mark) const;
    int NextMarked(ODB_GeomGroupIter* iter, uint32_t mark) const;
    void Link(DBD_GeomHdr* g);
    static void Remove(DBD_GeomHdr* g);
    // The database that makes the owner's copies: its page's control's.
    DBS_Database* GetOwnerDB() const;
    // A copy of a single geometry on (layer, depth) with the source's items
    // and copies of its misc records; the source is deleted.
    DBD_GeomHdr* TakeOver(DBD_GeomHdr* src, long layer, long depth) const;
};
static_assert(sizeof(DBD_GeomParent) == 8);
