// The features file of a layer or user symbol: its three name tables, the
// feature records in file order (lines, pads, arcs, surfaces; texts and
// barcodes through their own classes) and the contours of surfaces.
// Coordinates are inches as read.
#pragma once

#include <cstdint>
#include <vector>

#include "odb/odb_nametab.h"

struct AppState;
struct DbPoint;
struct Item;
struct LayerRec;
struct ListHead;
struct NetRec;
struct OdbLayerMapEntry;
class OdbFeaturesFile;
class OdbTransform;
class PEGeom;
class OdbLayerMapList;
class OdbSymbolCache;
class OdbToolsFile;

// What the features of one layer are imported with: the design, the
// row's layer mapping (the layer for each polarity), the job's symbols,
// the step's placements, and for a drill layer its tools (pads become
// drill hits of the tools' paths).
struct OdbImportTarget {
    AppState* app = nullptr;
    OdbLayerMapList* map = nullptr;
    OdbLayerMapEntry* entry = nullptr;
    OdbSymbolCache* symbols = nullptr;
    const OdbRecordList* placements = nullptr;  // OdbPlacement
    OdbToolsFile* drill_tools = nullptr;
    OdbErrorLog* log = nullptr;
    class OdbFontFile* font = nullptr;  // the job's fonts/standard (texts)
    const char* job_name = nullptr;     // for the "$$" variables of texts
    const char* step_name = nullptr;
    const char* symbol_name = nullptr;  // features of a user symbol being made
};

// The aperture of a feature's symbol (its number in the file's table and
// its name, null when the table lacks the number), or -1; a symbol that is
// neither standard nor one of the job's, other than "null", is an error in
// the target's log.
int odb_feature_aperture(const OdbImportTarget& t, long number, const char* symbol, int rotation, int mirror,
                         int dcode);

// Orientation codes 0-7 of pads, texts and barcodes: codes 0-3 turn by
// (4 - code) quarter turns counter-clockwise, codes 4-7 mirror and turn by
// (code - 4) quarter turns.
int odb_orient_rotation(int code);
int odb_orient_mirrored(int code);
// the code of a design rotation (a multiple of 90 degrees) and mirror flag
int odb_orient_code(int rotation, int mirrored);
// reads an orientation field: outside 0-7 is reported and taken as 0
std::uint8_t odb_read_orientation(OdbRecordFile* file);

// The common base of the feature records: the owning file resolves symbol
// and attribute numbers; created is the design object the last import made.
class OdbFeature : public OdbAttrHolder {
public:
    using OdbAttrHolder::ReadAttributes;
    using OdbAttrHolder::WriteAttributes;
    // the attribute list, only for a feature that has an owning file
    void WriteAttributes(OdbRecordFile* writer);
    // the attribute list with error reporting suspended; token is emptied
    int ReadAttributes(OdbRecordFile* reader, OdbName* token);
    virtual bool IsPad() const { return false; }
    virtual int CreatedCount() const { return 1; }
    virtual Item* FirstItem() const { return static_cast<Item*>(created); }
    virtual Item* LastItem() const { return FirstItem(); }
    virtual bool IsSurface() const { return false; }
    // the design data of the feature for every placement; 0 when some could
    // not be made
    virtual int Import(const OdbImportTarget&) { return 1; }
    // Puts the design objects made from the feature into the net: drawn
    // items from the first to the last created; none on a negative plane
    // layer or when the step came in as step-and-repeat images
    // (first_kind 2).
    virtual int AttachNet(AppState* app, NetRec* net, int first_kind);
    // Appends the feature's rout node (OdbRoutNode) for a rout layer; texts
    // and barcodes add none. 0 when a node could not be made.
    virtual int RoutNode(const OdbImportTarget&, OdbRecordList*) { return 1; }
    // Appends the feature's shape to the items of a user symbol being built
    // (symbol coordinates, clear polarity as negative items); texts and
    // barcodes add none. 0 when something could not be made.
    virtual int AddToSymbol(const OdbImportTarget&, ListHead*) { return 1; }
    // the owning file's symbol name for number, null when there is none
    const char* SymbolName(long number) const;

    OdbFeaturesFile* owner = nullptr;
    void* created = nullptr;

protected:
    // the end of every feature line: attributes, the next line's token
    int ReadLineEnd(OdbRecordFile* file, OdbName* token);
    void WriteLineEnd(OdbRecordFile* file);
};

// L xs ys xe ye sym P|N dcode
class OdbLineFeature : public OdbCloneable<OdbLineFeature, OdbFeature> {
public:
    void Clear() override;
    int Import(const OdbImportTarget& target) override;
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    Item* FirstItem() const override { return made_pad ? nullptr : OdbFeature::FirstItem(); }
    int AttachNet(AppState* app, NetRec* net, int first_kind) override;
    int AddToSymbol(const OdbImportTarget& target, ListHead* items) override;

    double xs = 0, ys = 0, xe = 0, ye = 0;
    std::int32_t symbol = 0;
    std::uint8_t polarity = 0;  // 1 negative N, 0 positive P
    std::int32_t dcode = 0;
    int RoutNode(const OdbImportTarget& target, OdbRecordList* nodes) override;
    std::uint8_t made_pad = 0;  // a zero-length line imported as a pad
};

// P x y sym P|N dcode orient; a pad without symbol (-1) is not written
class OdbPadFeature : public OdbCloneable<OdbPadFeature, OdbFeature> {
public:
    void Clear() override;
    int Import(const OdbImportTarget& target) override;
    long LineCount() const override { return symbol == -1 ? 0 : 1; }
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    bool IsPad() const override { return true; }
    int AttachNet(AppState* app, NetRec* net, int first_kind) override;
    int CreatedCount() const override { return 0; }
    Item* FirstItem() const override { return nullptr; }
    int AddToSymbol(const OdbImportTarget& target, ListHead* items) override;

    double x = 0, y = 0;
    std::int32_t symbol = -1;
    std::uint8_t polarity = 0;
    std::int32_t dcode = 0;
    std::uint8_t orientation = 0;
    int RoutNode(const OdbImportTarget& target, OdbRecordList* nodes) override;
    OdbRecordList created_pads;  // OdbPtrNode, one per placement
};

// A xs ys xe ye xc yc sym P|N dcode Y|N (Y clockwise)
class OdbArcFeature : public OdbCloneable<OdbArcFeature, OdbFeature> {
public:
    void Clear() override;
    int Import(const OdbImportTarget& target) override;
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    int AddToSymbol(const OdbImportTarget& target, ListHead* items) override;

    double xs = 0, ys = 0, xe = 0, ye = 0, xc = 0, yc = 0;
    std::int32_t symbol = 0;
    std::uint8_t polarity = 0;
    std::int32_t dcode = 0;
    int RoutNode(const OdbImportTarget& target, OdbRecordList* nodes) override;
    std::uint8_t clockwise = 0;
};

// ---- surfaces -------------------------------------------------------------------------

class OdbContourSegment : public OdbRecord {
public:
    virtual void EndPoint(double* x, double* y) const = 0;
};

// OS x y
class OdbLineSegment : public OdbCloneable<OdbLineSegment, OdbContourSegment> {
public:
    void Clear() override { x = y = 0; }
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    void EndPoint(double* ex, double* ey) const override { *ex = x, *ey = y; }
    double x = 0, y = 0;
};

// OC xe ye xc yc Y|N (Y clockwise)
class OdbArcSegment : public OdbCloneable<OdbArcSegment, OdbContourSegment> {
public:
    void Clear() override;
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    void EndPoint(double* ex, double* ey) const override { *ex = xe, *ey = ye; }
    double xe = 0, ye = 0, xc = 0, yc = 0;
    std::uint8_t clockwise = 0;
};

// OB x y I|H, the segments, OE
class OdbContour : public OdbCloneable<OdbContour, OdbRecord> {
public:
    void Clear() override;
    long LineCount() const override { return segments.count() + 2; }
    int Write(OdbRecordFile* file) override;
    // 0 when the file ended before OE (reported)
    int Read(OdbRecordFile* file, OdbName* token) override;

    double x = 0, y = 0;
    std::uint8_t hole = 0;  // H 1, I 0 (island)
    OdbRecordList segments;
};

// S P|N dcode, the contours, SE
class OdbSurfaceFeature : public OdbCloneable<OdbSurfaceFeature, OdbFeature> {
public:
    void Clear() override;
    long LineCount() const override { return contours.count() + 2; }
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    bool IsSurface() const override { return true; }
    // Polygons on the layer of the polarity for every placement: filled with
    // draws when the D-code holds a defined aperture, else solid; nothing
    // when the contours make no polygon.
    int Import(const OdbImportTarget& target) override;
    int AddToSymbol(const OdbImportTarget& target, ListHead* items) override;
    int CreatedCount() const override { return created_count; }
    Item* LastItem() const override { return last_created; }

    std::uint8_t polarity = 0;
    std::int32_t dcode = 0;
    OdbRecordList contours;  // OdbContour
    int RoutNode(const OdbImportTarget& target, OdbRecordList* nodes) override;
    Item* last_created = nullptr;
    std::int32_t created_count = 0;
};

// T x y font P|N orient xsize ysize width_factor 'text' version
class OdbTextFeature : public OdbCloneable<OdbTextFeature, OdbFeature> {
public:
    void Clear() override;
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    // a text item per placement in the job's standard font; nothing for an
    // empty text; a character height not above the stroke width is logged
    // and the text left out
    int Import(const OdbImportTarget& target) override;
    // the strokes' shape of the text laid out at the symbol's origin
    int AddToSymbol(const OdbImportTarget& target, ListHead* items) override;
    // the text item for every placement, on the layer
    int make_items(const OdbImportTarget& target, LayerRec* layer, const OdbRecordList& placements);

    double x = 0, y = 0;
    OdbName font;
    std::uint8_t polarity = 0;
    std::uint8_t orientation = 0;
    double xsize = 0, ysize = 0;  // character width and height
    double width_factor = 0;
    OdbName text;
    std::int32_t version = 1;
};

// B x y barcode font P|N orient e w h Y|N Y|N Y|N Y|N T|B; no design data
class OdbBarcodeFeature : public OdbCloneable<OdbBarcodeFeature, OdbFeature> {
public:
    void Clear() override;
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;

    double x = 0, y = 0;
    OdbName barcode, font;
    std::uint8_t polarity = 0;
    std::uint8_t orientation = 0;
    char field = 'e';
    double width = 0, height = 0;
    std::uint8_t full_ascii = 0, checksum = 0, inverted = 0, add_text = 0;
    std::uint8_t text_top = 1;  // T 1, B 0
};

// A new feature of the class a line's keyword (L P A T B S, any case)
// names; *known is 0 for any other keyword. Null for an unknown keyword
// and when the feature cannot be had.
OdbFeature* odb_new_feature(const OdbName& keyword, bool* known);

// Design outlines as contours: OB at the first vertex and OS for every
// further one; a circle as OB at (cx + r, cy) and one counter-clockwise OC
// back to it. Null when memory runs out.
OdbContour* odb_contour_from_vertices(ListHead* vertices, int hole);
OdbContour* odb_contour_from_circle(DbPoint centre, std::int32_t radius, int hole);
// A surface of D-code 0 with the outline as its island (null when the
// outline has no vertex or memory runs out).
OdbSurfaceFeature* odb_surface_from_vertices(ListHead* outline, int polarity);
// A contour along engine geometry (OS per straight segment, OC per arc),
// null when it has no vertex or memory runs out.
OdbContour* odb_contour_from_geometry(PEGeom* geometry, int hole);
// The contours as an engine list: an island starts a polygon, a hole is a
// void of the latest island (one before any island is ignored).
PEGeom* odb_surface_geometry(const OdbRecordList& contours);

// ---- the file -----------------------------------------------------------------------------

class OdbFeaturesFile : public OdbFile {
public:
    OdbFeaturesFile() = default;
    // features of the copy are owned by the copy
    OdbFeaturesFile(const OdbFeaturesFile& other);
    OdbRecord* Clone() const override { return new OdbFeaturesFile(*this); }
    void Clear() override;
    long LineCount() const override;
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    OdbNameTable* AttributeNames() override { return &attr_names; }
    const char* TokenChars() const override { return "$@&;="; }
    const char* Separators() const override { return " ,"; }

    // the n-th feature of the file from 0, null outside
    OdbFeature* FeatureAt(long n) const;
    long FeatureCount() const { return long(array_.size()); }
    bool IsEmpty() const;
    // appends a feature built by the exporter; the file owns it
    void AddFeature(OdbFeature* feature);
    // renumbers the features after the list changed
    void RebuildArray();
    // every feature's design data in file order, then the features renumbered
    int ImportAll(const OdbImportTarget& target);
    // every feature's shape into the items of a user symbol, moved by the
    // transform when one is given; then the features renumbered
    int BuildSymbol(const OdbImportTarget& target, ListHead* items, const OdbTransform* transform);
    // Engine geometry as features: a circle or polygon (its voids as holes)
    // one surface, a closed line one surface, an open line one L or A of
    // "r0" per segment, a list its members in turn.
    int ExportGeometry(PEGeom* geometry, int polarity);

    OdbNameTable symbol_names{'$'};
    OdbNameTable attr_names{'@'};
    OdbNameTable attr_texts{'&'};
    OdbRecordList features;  // OdbFeature, file order
    std::int32_t reserved[2] = {0, 0};
    OdbNameTableBuilder* symbol_builder = nullptr;  // during an export only

private:
    std::vector<OdbFeature*> array_;
};
