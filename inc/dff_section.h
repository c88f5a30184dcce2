// The check section of the fabrication-rule library: the gateway between
// the layers of its database (and its composite layers) and the records of
// the nine result types. It writes polygon lists as records, runs the layer
// operations of the check frame on a layer's records and writes the result
// back, and deletes records by layer and type. The enclosing rule database
// derives from the database and from this class and answers GetDB with
// itself.
//
// Layers: 0 or more is a database layer; -k is entry k of the composite
// table. Types are the record type ids 1 to 9.
#pragma once

#include "dff_comdb.h"
#include "sas_dffcheck.h"
#include "sysgeom.h"

class DBS_Database;
class ODB_DFF_Copper;
class ODB_DFF_Mask;
class ODB_DFF_ThermalTemplate;
class ODB_DFF_Thermal;
class ODB_DFF_AcidTrap;
class ODB_DFF_Sliver;
class ODB_DFF_SolderBridge;
class ODB_DFF_StarvedThermal;
class ODB_DFF_PinHole;

class DFF_Section : public DFF_Check {
public:
    // The check frame, then the composite table; mask expansion 0. The
    // record controls are made by ConstructControllers once the database
    // exists.
    DFF_Section();
    ~DFF_Section() override;
    DFF_Section(const DFF_Section&) = delete;
    DFF_Section& operator=(const DFF_Section&) = delete;

    // The enclosing database.
    virtual DBS_Database* GetDB() = 0;
    DBS_Database* GetDatabase() { return GetDB(); }

    // One control per record type in the controller table of the database
    // added last (scan type 1, 0 for thermal templates); DestructControllers
    // deletes those of GetDB's table.
    static void ConstructControllers();
    void DestructControllers();

    static int IsCompositeLayer(long layer) { return layer < 0; }

    // Moves the handle to the next record of its type selected as a whole,
    // within the selected prefix (from the list's head for an empty handle):
    // the newest selection first. 1 when the handle ends bound.
    int GetNextSelected(ODB_DFF_Copper* h) const;
    int GetNextSelected(ODB_DFF_Mask* h) const;
    int GetNextSelected(ODB_DFF_ThermalTemplate* h) const;
    int GetNextSelected(ODB_DFF_Thermal* h) const;
    int GetNextSelected(ODB_DFF_AcidTrap* h) const;
    int GetNextSelected(ODB_DFF_Sliver* h) const;
    int GetNextSelected(ODB_DFF_SolderBridge* h) const;
    int GetNextSelected(ODB_DFF_StarvedThermal* h) const;
    int GetNextSelected(ODB_DFF_PinHole* h) const;
    long CreateCompositeLayer(long id) { return comDB.LayById(id); }
    long GetCompositeLayer(long id) { return comDB.LayById(id); }
    ComDB& GetComDB() { return comDB; }
    long GetMaskExpansion() const { return maskExpansion; }
    void SetMaskExpansion(long e) { maskExpansion = e; }
    void AssignIdx(long, long) {}

    // The negative (dark-field) flag of a database layer's prime layer; a
    // layer outside the database has none and takes none.
    void SetNegativeLayer(long layer, int on);
    int IsNegativeLayer(long layer);

    // The first geometry of a layer's type: a composite layer's input list
    // (types below 5) or error list; null for a layer or type outside.
    DBD_GeomHdr* GetFirstGeom(long layer, long type);

    // The checks of the frame on a layer, inside the box (all of it without
    // one; the box is passed by value): the current layer and the error
    // writer set, the number of results written.
    long FindAcidTraps(long layer, SYS_Box box, long size, long angle);
    long FindSlivers(long layer, SYS_Box box, long width);
    long FindPinHoles(long layer, SYS_Box box, long size);
    // Solder bridges between copper pieces exposed in one opening of the
    // mask layer, written on the copper layer; starved thermals of the
    // layer's thermals (those left with fewer than minTies covered check
    // regions, every uncovered region for 0), each joined to its thermal.
    long FindSolderBridges(long copperLayer, long maskLayer, SYS_Box box, long size);
    long FindStarvedThermals(long layer, SYS_Box box, long minTies);

    // The scanner over a layer's geometry of a type, made or reloaded when
    // needed (bit 0 of the flags: a scanner loaded simply is loaded again);
    // null for a layer or type outside, or a composite id without entry.
    SAS_Scan* GetScanner(long layer, long type, unsigned long flags);
    // The polygon of the layer's type whose boundary holds the point (from a
    // void out to its outline), by its reference; 0 for none.
    long GetIdAtPoint(SYS_Point& p, long layer, long type);
    // GetIdAtPoint for n points in one pass over the layer's sweep: ids[i]
    // for pts[i].
    void GetIdsAtPoints(const SYS_Point* pts, long n, long layer, long type, long* ids);
    // The region hooks: the layer's copper (mask grown by the mask
    // expansion) inside the box, united, as the region list (and the mask
    // region list); a negative layer's region is the inverse of its data.
    int SetRegion(long layer, SYS_Box* box) override;
    int SetMaskRegion(long layer, SYS_Box* box) override;
    // The thermals of a database layer for the starved-thermal check: the
    // layer's thermal geometry as the thermal list, or, for a box that cuts
    // it, the window entries of the geometry inside the box as the thermal
    // slice; 0 (nothing) for a box that misses it, and for a composite layer
    // or a layer outside the database, which hold no thermals.
    int SetThermalRegions(long layer, SYS_Box* box) override;
    // The shared body: the union of the type's polygons inside the box,
    // each grown by half its width (and by the expansion, away from zero);
    // null, the region left as it was, for a layer without such geometry;
    // null and no region for a box that misses it.
    DBD_GeomHdr* SetRegionInt(long layer, SYS_Box* box, long type, long expansion);

    // The result list (errorList) as records of the error writer's type on
    // the current layer, or as a composite layer's error list (a rerun
    // replaces it); the region lists are released. The number of results.
    int WriteErrors() override;
    // A list as records of the type on the layer (the old ones first
    // deleted with replace; voids go with their outline), or as a composite
    // layer's list. The list is consumed. 1 when records were written.
    int WriteObjects(long layer, long type, DBD_GeomHdr* list, int replace);

    // Layer operations: the layer's geometry of the type replaced by its
    // expansion, union, difference or box remainder; AddLayer adds copies
    // of a layer's geometry to another as copper.
    void Expand(long layer, long type, long grow, long shrink, int byWidth);
    void ExpandAll(long type, long grow, long shrink, int byWidth);
    void Merge(long layer, long type);
    void SubtractLayer(long a, long b, long typeB);
    void Create(SYS_Box* box, long layer, long type);
    void AddLayer(long destination, long source, long type);

    // Records of the result types on a layer (every layer for 0), then with
    // layer 0 the thermal templates; a composite layer is emptied, its
    // entry kept.
    void DeleteAll(long layer);
    // Records of one type on a layer (0: every layer) for the result types
    // 1, 2 and 5 to 9; on a composite layer its lists.
    void DeleteLayType(long layer, long type);

    // One record per polygon, on the current layer. Copper and mask records
    // keep an outline with the voids that follow it.
    void WriteOneDFFCopper(DBD_GeomHdr* p);
    void WriteOneDFFMask(DBD_GeomHdr* p);
    void WriteAcidTrapError(DBD_GeomHdr* p);
    void WriteSliverError(DBD_GeomHdr* p);
    void WriteSolderBridgeError(DBD_GeomHdr* p);
    // Also joins the record to the thermal that owns the polygon's region.
    void WriteStarvedThermalError(DBD_GeomHdr* p);
    void WritePinHoleError(DBD_GeomHdr* p);

    // Debug dump: the file emptied, then every database layer's geometry of
    // the types 1, 2, 4, 5, 6, 7 and 9, each labelled "l<layer><title>",
    // then the composite layers that hold anything.
    void Save(const char* path);

    using Writer = void (DFF_Section::*)(DBD_GeomHdr*);
    long GetCurrentLayer() const { return curLayer; }
    void SetCurrentLayer(long layer) { curLayer = layer; }
    void SetErrorWriter(Writer w) { errorWriter = w; }

protected:
    ComDB comDB;
    ComLyr* curComLyr = nullptr;  // the composite entry looked up last
    Writer objectWriter = nullptr;
    Writer errorWriter = nullptr;
    long maskExpansion = 0;
    long curLayer = 0;  // the layer results are written to

private:
    ComLyr* LookUp(long layer);
    // The database layer's prime layer; null outside the database.
    class DBL_Layer* PrimeLayer(long layer);
    static Writer WriterOf(long type);
    template <class F>
    long RunCheck(const char* sensorName, long layer, Writer writer, F run);
};

// The grid line (origin + k * pitch) within 5 units of the value into *out,
// the one on the origin's side when both are: 1. Otherwise 0, *out holding
// the distance to the line on the origin's side (left alone for a pitch
// that is not positive).
int SnapToGrid(long origin, long pitch, long value, long* out);

// The default database's statistics into a file; nothing without a path or
// when the file does not open.
void DFF_PrintDBStatistics(const char* path);
