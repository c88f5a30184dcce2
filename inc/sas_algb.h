// The polygon-algebra map: a multi-layer map of areas. For each layer the
// queued inputs run through the map's own area engine; the boundary pieces
// of the result (x-monotone polylines whose flag words say what lies on
// each side) go into the layer's scanner and become a face graph. Every
// face of the planar subdivision is an AreaVertex, every piece an AlgbPoly
// edge whose two sides (AreaSector) are linked around the faces they bound.
// Also the readers of that graph: piece and face iterators, point location
// inside a face, and consistency checks.
#pragma once

#include <cstdint>

#include "lcc_coll.h"
#include "sas_area.h"
#include "sas_region.h"
#include "sdb_geom.h"
#include "sysgeom.h"

class AlgbMap;
class AlgbPoly;
class AreaVertex;
class DB_Poly;
class LayerData;
class SAS_Scan;

// Side bits of a result piece's flag word, seen from its left (upper) and
// right (lower) side.
enum : uint32_t {
    kAlgbLeftMask = 0xa400000u,   // left side: input 0, free, input 1
    kAlgbRightMask = 0x5200000u,  // right side: input 0, free, input 1
    kAlgbLeftInput0 = 0x400000u,
    kAlgbLeftFree = 0x2000000u,
    kAlgbLeftInput1 = 0x8000000u,
    kAlgbRightInput0 = 0x200000u,
    kAlgbRightFree = 0x1000000u,
    kAlgbRightInput1 = 0x4000000u,
    kAlgbCentreFlag = 0x800000u,
};

// Face types (flag word & 7).
enum { kFaceFree = 1, kFaceInput0 = 2, kFaceInput1 = 4 };

// One side of a piece. Pieces live in database pages and face records in
// the record arena, so both links are 32-bit arena references: the face
// word keeps its face in bits 0 to 30 (0: the outer face, or no face) and
// marks a right side with bit 31, so a side alone tells where its piece
// begins.
struct AreaSector {
    static constexpr uint32_t kRightMark = 0x80000000u;

    uint32_t face;  // face reference | right-side mark
    SYS_Ref next;   // the next side around the face cycle, 0 when unlinked

    AreaVertex* GetVertex() const;
    // Replaces the face, keeping the side mark.
    void SetVertex(const AreaVertex* v);
    int IsRight() const { return (face & kRightMark) != 0; }
    AreaSector* GetNext() const { return static_cast<AreaSector*>(SYS_Arena::ToAddress(next)); }
    void SetNext(const AreaSector* s) { next = s ? SYS_Arena::ToRef(s) : 0; }
    // The piece this side belongs to, and the side number (0 left, 1 right).
    AlgbPoly* GetPoly() const;
    int GetId() const { return IsRight() ? 1 : 0; }
};
static_assert(sizeof(AreaSector) == 8);

// An island node: one piece on an island cycle of a face.
struct PolyList {
    AlgbPoly* poly;
    PolyList* next;
};

// A stem slot: the face of one stem layer at the stem's place and the
// next slot naming the same face (the face's stem list). A stem record is
// k + 1 slots (slot 0 the stem layer's, slot i the stem layer with stem id
// i), then the application part, whose first 8 bytes hold the position.
struct VertexList {
    AreaVertex* face;
    VertexList* next;
};

// The slots of the map's stem records as a layer's faces see them: the
// stem layers' slots first..last, and the slot through which this layer's
// faces list their stems (id; -1 when the layer has none).
struct StemLayerRange {
    int16_t first = 1;
    int16_t last = 0;
    int32_t id = -1;
};

// One point of CreateStemsByPoints.
struct StemHead {
    long x;
    long y;
    AreaVertex* face;
};

// A face: the head of a face record (the application may make the record
// larger, SetApplVertexSize). Face records live in the record arena.
class AreaVertex {
public:
    AreaVertex() { Clear(); }
    void Clear()
    {
        island = nullptr;
        stemList = nullptr;
        poly = nullptr;
        layer = 0;
        flags = 0;
    }

    int IsFree() const { return poly == nullptr; }
    AlgbPoly* GetPoly() const { return poly; }
    DBD_GeomHdr* GetPolyHdr() const;
    PolyList* GetIsland() const { return island; }
    void* GetStemList() const { return stemList; }
    unsigned GetFlag() const { return flags; }
    int GetLayerNumber() const { return layer; }
    int GetVertexType() const { return static_cast<int>(flags & 7); }

    // The representative piece; the face type is taken from its side.
    void SetPoly(AlgbPoly* p);
    void SetStemList(void* list) { stemList = list; }
    void SetFlag(unsigned bits) { flags |= bits; }
    void DelFlag(unsigned bits) { flags &= ~bits; }
    void NewFlag(unsigned bits) { flags = bits; }
    void InsertIsland(PolyList* node);
    void InvertIslandList();
    // The stem on this face's stem list at the point (id: the face's layer
    // stem id, k: the number of stem layers), as the address of its slot
    // 1; none when no stem stands there.
    VertexList* GetStemByPoint(const SYS_Point& p, int id, int k) const;

    // Consistency checks: 1 when they pass.
    int CheckCorrectFlags() const;
    int SameCrossContour() const;
    int CheckIslandsIn() const;
    // Debug drawing on the debug drawing surface; D_VtxZ first clears the
    // view and fits it to the face's box widened by twice its width.
    void D_Vtx() const;
    void D_VtxZ() const;

    PolyList* island;  // island cycles, one node each
    void* stemList;    // first stem slot naming this face
    AlgbPoly* poly;    // representative piece (face on its left), 0: a free record
    int layer;         // layer index
    unsigned flags;    // bits 0-2 the type, the rest the application's
};

// A boundary piece read as a graph edge: the data block of a result
// polyline, whose two work points hold the sides.
class AlgbPoly {
public:
    AlgbPoly();
    ~AlgbPoly();
    AlgbPoly(const AlgbPoly&) = delete;
    AlgbPoly& operator=(const AlgbPoly& o);

    static AlgbPoly* Of(DBD_GeomData* d) { return reinterpret_cast<AlgbPoly*>(d); }
    static AlgbPoly* Of(DBD_GeomHdr* g) { return g ? Of(g->GetData()) : nullptr; }
    DBD_GeomData* GetData() { return reinterpret_cast<DBD_GeomData*>(this); }
    const DBD_GeomData* GetData() const { return reinterpret_cast<const DBD_GeomData*>(this); }
    DBD_GeomHdr* GetHeader() const { return GetData()->GetHeader(); }
    uint32_t GetFlags() const { return GetData()->GetFlags(); }
    long GetCount() const { return GetData()->GetUsedCount(); }
    DBD_GeomPoint* GetFirstPoint() { return GetData()->GetPoints(); }
    DBD_GeomPoint* GetLastPoint();
    int IsGeomCent() const { return (GetFlags() & kAlgbCentreFlag) != 0; }

    AreaSector* GetSector(int i);
    const AreaSector* GetSector(int i) const { return const_cast<AlgbPoly*>(this)->GetSector(i); }
    AreaVertex* GetLeftVertex() const { return GetSector(0)->GetVertex(); }
    AreaVertex* GetRightVertex() const { return GetSector(1)->GetVertex(); }
    AreaVertex* GetVertex(int i) const { return GetSector(i)->GetVertex(); }
    AreaVertex* GetFrontVtx(const AreaVertex* v) const;
    AreaVertex* GetFrontVtx(int i) const { return i == 0 ? GetRightVertex() : GetLeftVertex(); }
    int GetVertexId(const AreaVertex* v) const { return GetLeftVertex() == v ? 0 : 1; }
    uint32_t GetVertexType(const AreaVertex* v) const;
    // The side bits of side i.
    uint32_t GetSideBits(int i) const { return GetFlags() & (i ? kAlgbRightMask : kAlgbLeftMask); }

    // Cycle steps (side numbers 0 left, 1 right).
    AreaSector* GetNextSectorId(int& i) const;
    AreaSector* GetPrevSectorId(int& i) const;
    int GetNextPolyId(int i) const;
    int GetPrevPolyId(int i) const;
    AlgbPoly* NextLeft(const AreaVertex* v) const;
    AlgbPoly* NextLeft(int* i) const;
    AlgbPoly* PrevRight(const AreaVertex* v) const;
    AlgbPoly* PrevRight(int* i) const;
    AlgbPoly* NextLeft(const AreaVertex* v, AreaVertex** front) const;
    AlgbPoly* NextLeft(int* i, AreaVertex** front) const;
    AlgbPoly* PrevRight(const AreaVertex* v, AreaVertex** front) const;
    AlgbPoly* PrevRight(int* i, AreaVertex** front) const;
    // Binds the iterator to this piece in the face's walking direction.
    void InitIter(const AreaVertex* v, class AlgbPolyIter& it);

private:
    // The 40-byte head of a data block (4-byte aligned, as the database
    // places blocks): counts, width, header, flags, a
    // spare word, then the two sides where other blocks keep work points.
    alignas(4) unsigned char head[40];
};
static_assert(sizeof(AlgbPoly) == sizeof(DBD_GeomData));
static_assert(alignof(AlgbPoly) <= alignof(DBD_GeomData));

// Point walk over one piece in a chosen direction.
class AlgbPolyIter {
public:
    AlgbPolyIter() = default;
    AlgbPolyIter(const AlgbPolyIter&) = default;
    AlgbPolyIter& operator=(const AlgbPolyIter& o);

    int SetAlgbPoly(AlgbPoly* p, int dir);
    int GetDir() const { return dir; }
    uint32_t GetBoundType() const;
    DBD_GeomPoint* GetFirst();
    DBD_GeomPoint* GetLast();
    DBD_GeomPoint* GetNext();
    DBD_GeomPoint* GetPrev();
    int GetArc(SYS_Point* centre, long* radius) const;

    DBD_GeomHdr* hdr = nullptr;     // owning geometry header
    DBD_GeomPoint* first = nullptr;
    DBD_GeomPoint* last = nullptr;
    DBD_GeomPoint* cur = nullptr;   // none for an empty piece
    AlgbPoly* poly = nullptr;
    int dir = 1;                    // +1 first to last point, -1 backward
};

// Walk over a whole face: its outline cycle, its island cycles, piece by
// piece and point by point.
class AreaVertexIter {
public:
    AreaVertexIter() = default;
    AreaVertexIter(const AreaVertexIter&) = default;
    AreaVertexIter& operator=(const AreaVertexIter& o);
    bool operator==(const AreaVertexIter& o) const;
    bool operator!=(const AreaVertexIter& o) const { return !(*this == o); }

    int SetVertex(const AreaVertex* v, long layerArg);
    int GetVertexType() const { return face ? face->GetVertexType() : 0; }
    AreaVertex* GetFrontVtx() const;

    AlgbPoly* GetFirstPoly();
    AlgbPoly* GetFirstPoly(int* side);
    AlgbPoly* GetFirstPoly(AreaVertex** front);
    AlgbPoly* GetNextLeft();
    AlgbPoly* GetNextLeft(int* side);
    AlgbPoly* GetNextLeft(AreaVertex** front);
    AlgbPoly* GetPrevRight();
    AlgbPoly* GetPrevRight(int* side);
    AlgbPoly* GetPrevRight(AreaVertex** front);
    PolyList* GetFirstIsland();
    PolyList* GetNextIsland();
    AlgbPoly* GetIslandPoly();
    AlgbPoly* GetIslandPoly(int* side);
    AlgbPoly* GetIslandPoly(AreaVertex** front);

    int SetAlgbPoly(AlgbPoly* p, int d);
    int GetFirstOutlinePiece();
    int GetNextPiece();
    int GetPrevPiece();
    int GetFirstIslandPiece();
    int GetDir() const { return dir; }
    uint32_t GetBoundType() const;

    DBD_GeomPoint* GetFirst();
    DBD_GeomPoint* GetLast();
    DBD_GeomPoint* GetNext();
    DBD_GeomPoint* GetPrev();
    DBD_GeomPoint* GetFirstSeg();
    DBD_GeomPoint* GetLastSeg();
    DBD_GeomPoint* GetNextSeg();
    DBD_GeomPoint* GetPrevSeg();
    int IsFirst() const;
    int IsLast() const;
    int IsFirstSeg() const;
    int IsLastSeg() const;
    int GetFirstId(long* id) const;
    int GetLastId(long* id) const;
    int GetNextId(long* id) const;
    int GetPrevId(long* id) const;
    DBD_GeomPoint* GetPrevPointPtr() const;
    DBD_GeomPoint* GetNextPointPtr() const;
    const DBD_GeomPoint& GetPrevPoint() const { return *GetPrevPointPtr(); }
    const DBD_GeomPoint& GetNextPoint() const { return *GetNextPointPtr(); }
    int GetPrevPoint(SYS_Point* p) const;
    int GetNextPoint(SYS_Point* p) const;
    int IsArc() const { return SegArc() != nullptr; }
    int GetArc(SYS_Point* centre, long* radius) const;
    int GetArcCenter(SYS_Point* centre) const;
    int GetArcRadius(long* radius) const;
    void SetArcCenter(const SYS_Point& c);
    void SetArcRadius(const long& r);

    int GetBox(SYS_Box* box);
    int PointIsInOutline(SYS_Point& p, long eps);
    int PointIsInArea(SYS_Point& p, long eps);
    int GetNumPoly();
    // The first word of the current stem slot, 0 when there is none.
    AreaVertex* GetCommonArea() const;
    // Stem-list cursor over the face's stems: the range record tells the
    // face's slot (AlgbMap::GetStemRange); the first and next stem's record
    // (its slot 0), none at the end; the stem layers' slot range; the face
    // the current stem names in slot i.
    void SetStemRange(const StemLayerRange* r) { layerRange = r; }
    VertexList* GetFirstLayList();
    VertexList* GetNextLayList();
    int GetLayerRange(int* first, int* last) const;
    AreaVertex* GetLayerVtx(int i) const;
    int GetLayer() const { return static_cast<int>(layer); }
    // Operations a face iterator offers but does not carry out here.
    int CreateCommonArea() { return 0; }
    int GetBoundPolygon(AlgbPolyIter*, int) { return 0; }
    int GetHatchArray(long, double, double, SYS_Point*, int&) { return 0; }
    int GetHatchArray(long, SYS_Point*, int&) { return 0; }
    int GetCrossSeg(SYS_Point*, double, double, SYS_Point*) { return 0; }
    int GetCrossSeg(SYS_Point*, SYS_Point*) { return 0; }
    int MonoDecomposition() { return 0; }

    DBD_GeomHdr* hdr = nullptr;    // owning header of the current piece
    DBD_GeomPoint* first = nullptr;
    DBD_GeomPoint* last = nullptr;
    DBD_GeomPoint* cur = nullptr;
    AreaVertex* face = nullptr;
    AlgbPoly* piece = nullptr;     // current piece
    AreaSector* side = nullptr;    // current side
    AreaSector* startSide = nullptr;  // a cycle walk ends back here
    PolyList* curIsland = nullptr;
    void* stemSlot = nullptr;      // stem-list cursor: the face's slot of the current stem
    void* stemBase = nullptr;      // that stem's slot 0
    const StemLayerRange* layerRange = nullptr;
    int dir = 0;
    long layer = -1;

private:
    DBD_GeomArc* SegArc() const;
    AlgbPoly* Bind(AreaSector* s);
    int CycleParity(AreaSector* start, const SYS_Point& p);
};

// Face records in pages of the record arena, so that a side can name its
// face by a 32-bit reference.
class AlgbFaceStore {
public:
    AlgbFaceStore() = default;
    ~AlgbFaceStore() { DelAll(); }
    AlgbFaceStore(const AlgbFaceStore&) = delete;
    AlgbFaceStore& operator=(const AlgbFaceStore&) = delete;

    void Init(int itemSize, int itemsPerPage);
    // A zeroed record, or null when no page could be reserved.
    AreaVertex* NewItem();
    void DelItem(AreaVertex* v);
    // Every record free at once, pages kept.
    void FreeAll();
    // Every page released.
    void DelAll();
    int GetItemSize() const { return itemSize; }

private:
    struct Page {
        Page* next;
    };
    char* Record(Page* p, int i) const;
    int itemSize = 0;      // bytes, a multiple of 8
    int perPage = 0;
    Page* pages = nullptr;
    char* freeList = nullptr;
};

// One layer of the map.
class LayerData {
public:
    LayerData();
    ~LayerData();
    LayerData(const LayerData&) = delete;
    LayerData& operator=(const LayerData&) = delete;

    // Deletes the scanner's geometries, empties it, releases faces and
    // islands and zeroes the outer face.
    void Clear();
    // Gives every face cycle of the scanner's pieces its face.
    void AssignFaces();
    void AddIsland(AreaVertex* face, AlgbPoly* piece);

    SAS_Scan* scan = nullptr;   // owned; its list holds the result pieces
    double second = 1.0;        // direction components
    double first = 0.0;
    unsigned flags = 0;         // application flags (1 stem layer, 16 may be empty)
    int index = 0;
    int stemId = -1;
    StemLayerRange stemRange;   // set by UpdStemSize
    AreaVertex outer;           // the unbounded face: top-level islands only
    AlgbFaceStore faces;
    LCC_PageMem islands;        // PolyList nodes
    AlgbPoly* curPiece = nullptr;  // face walks
    AreaVertex* curFace = nullptr;
};

// Gives a face to every side of the face cycle through side `side` of the
// piece (none clears them); with a face and side 0 the piece also becomes
// the face's representative.
void AssignFace(AlgbPoly* piece, int side, AreaVertex* face);
// Links the sides of the scanner's pieces into face cycles; 0 for a
// missing or empty scanner.
int LinkSectors(SAS_Scan* scan);
// The type of the face on side i of a piece, from its side bits.
int AlgbSideType(const AlgbPoly* p, int i);

class AlgbMap {
public:
    AlgbMap();
    ~AlgbMap();
    AlgbMap(const AlgbMap&) = delete;
    AlgbMap& operator=(const AlgbMap&) = delete;

    // Layers.
    void SetLayerNumber(int n);
    void Clear(int layer);
    LayerData* GetLayer(int layer);
    void SetCurrentLayer(int layer);
    int GetCurrentLayer() const { return currentIndex; }
    LayerData* GetCurrentLayPtr() const { return current; }
    int GetLayerNumber() const { return layerNumber; }
    void GetLayerBox(int layer, SYS_Box* box);

    // Settings.
    void SetOrigin(const SYS_Point* p) { origin = *p; }
    SYS_Point* GetOrigin() { return &origin; }
    void SetBarWidth(long w) { barWidth = w; }
    void SetDirection(double first, double second, int layer);
    void GetDirection(int layer, double* first, double* second);
    void GetBars(int layer, double* first, double* second, long* width);
    void SetVGrid(long x, long y)
    {
        vGrid[0] = x;
        vGrid[1] = y;
    }
    void GetGrid(long* x, long* y) const
    {
        *x = vGrid[0];
        *y = vGrid[1];
    }
    void SetTGrid(long x, long y)
    {
        tGrid[0] = x;
        tGrid[1] = y;
    }
    void SetGrid(int m) { gridMode = m; }
    int GetGridMode() const { return gridMode; }
    void SetDecMode(int m) { decMode = m; }
    int GetDecompositionMode() const { return decMode; }
    void SetExpandMode(int m) { expandMode = m; }
    int GetExpandMode() const { return expandMode; }
    void SetSignal(int s) { signal = s; }
    int GetCurrentSignal() const { return signal; }
    void SetApplVertexSize(int size) { faceSize = size; }
    void SetApplStemSize(int size) { stemExtraSize = size; }
    unsigned GetFlag(int layer);
    void NewFlag(int layer, unsigned bits);
    void SetFlag(int layer, unsigned bits);
    void DelFlag(int layer, unsigned bits);
    void SetBars(BarHdrs* bars, unsigned mask) { engine.SetBars(bars, mask); }

    // Input and calculation.
    int AddGeom(DBD_GeomHdr* g, short a, short b, short c);
    int AddGeomCent(DBD_GeomHdr* g);
    int AddGeom(DBD_GeomHdr* g, short a, short b, short c, long expand);
    int UpdateLayer(int layer);
    AreaVertex* GetFirstVertex(int layer);
    AreaVertex* GetNextVertex();
    AreaVertex* GetVertex(SYS_Point* p, int layer);
    MultiRegion* GetMultiReg(int layer);
    int InitBar(BarHdrs* bars, int mainLayer, int localLayer);
    int Join(BarHdrs* bars, int layer, int);
    int IntegrityTest(int layer);
    int IsValid(int layer) { return IntegrityTest(layer); }
    int IntegrityTest();
    int IsValid() { return IntegrityTest(); }

    // Operations the map offers without effect.
    int ClearGeom(int) { return 0; }
    int RemoveGeom(DBD_GeomHdr*) { return 0; }
    int RemoveSignal(int, int) { return 0; }
    int Join(int, int) { return 0; }
    int GetBar(int) { return 0; }
    int GetBarId(AreaVertex*) { return 0; }
    int GetVertexes(int, int, int*) { return 0; }
    int GetCrossedVertices(AlgbPoly*, int*) { return 0; }
    int GetMiniScan(AreaVertex*) { return 0; }
    int RemoveBoundPoly(AlgbPoly*) { return 0; }
    int InsertBoundPoly(AlgbPoly*) { return 0; }
    int GetVtxNumber(int) { return 0; }
    int GetEdgesNumber(int) { return 0; }
    int CheckGraph(int) { return 0; }
    void D_Pnt(AreaVertex*, int) {}
    void D_Poly(AreaVertex*, int) {}

    // Debug output (plain text files).
    static int F_Vtx(AreaVertex* v, const char* path, const char* mode);
    // Writes a geometry (mode starting with 'L': the list from it) as text;
    // the number written in list mode, else 0.
    static int PutPolyline(DBD_GeomHdr* g, const char* path, const char* mode);
    // Draws the faces of layer |layer| by type colour.
    void D_Level(int layer);
    int F_Level(int layer, const char* path, char*);
    void TestTimeIterator(int layer);

    // Stems. UpdStemSize numbers the stem layers (flag value 1) and sizes
    // the stem store; slot accessors answer 0 for a layer without stem id.
    int UpdStemSize();
    int GetStemId(int layer);
    // The stem slot range record of a layer (none for a missing layer).
    const StemLayerRange* GetStemRange(int layer);
    VertexList* NewStem();
    void DeleteStem(VertexList* stem);
    void FreeAllStem();
    void DeleteAllStem();
    LCC_PageMem* GetStemPageMemPtr() { return &stems; }
    VertexList* GetFirstStem();
    VertexList* GetNextStem();
    int SetStemVertex(VertexList* stem, AreaVertex* face, int layer);
    AreaVertex* GetStemVertex(VertexList* stem, int layer);
    int SetStemPosition(VertexList* stem, const SYS_Point& p);
    SYS_Point GetStemPosition(VertexList* stem);
    VertexList* GetTopStem(VertexList* slot, int layer);
    void InvertStemList();
    // Grid stems inside the stem layer's faces (the argument is not used).
    int CreateStem1(SAS_Scan* scan);
    // Stems by a sweep over the overlay of the stem layers.
    int CreateStem0();
    // Stems at given points; the stems are reached through the faces'
    // stem lists, the result is always null.
    VertexList* CreateStemsByPoints(StemHead* points, int n);
    // Sets slot `slot` of every stem of the chain (linked through slot 0's
    // second word) to the face of the scanner's pieces at its position.
    void FillStems(SAS_Scan* scan, VertexList* chain, int slot, int slots);
    // Marks the points lying inside the faces of a stem of face a (and of
    // face b on its layer, when given); the number marked.
    int ViasCanBePlaced(AreaVertex* a, AreaVertex* b, const SYS_Point pts[], int marks[], int n);
    VertexList* GetStemChain() const { return stemChain; }
    // Links every stem of the stem chain into the layer's faces: its slot for
    // the layer names the face above the highest piece below the stem (a
    // piece through the stem is below when the stem's direction, kept in
    // slot k, is at least as steep).
    int LinkStems1(LayerData* layer);
    // Links the first stem of every stem-layer face into the layer, found
    // at the first point of the face's representative piece.
    int LinkStems0(LayerData* layer);
    // The direction of the boundary piece a sweep stem was found on.
    static void SetStemDirection(VertexList* slot, long dx, long dy);
    static void GetStemDirection(const VertexList* slot, long* dx, long* dy);

    LayerData* layers = nullptr;      // layer count records
    LayerData* current = nullptr;
    LayerData* addressed = nullptr;
    LayerData** stemTable = nullptr;  // entry 0 the first layer, then the stem layers
    int layerNumber = 0;
    int extraLayers = 3;
    int layerCount = 0;
    int stemLayerCount = 0;
    int currentIndex = 0;
    int stemUnionIndex = -1;          // the layer whose calculation builds no faces, none (-1) until stem layers are numbered
    int signal = 0;
    int decMode = 0;
    int expandMode = 0;
    int stemDataOffset = 0;
    int faceSize = 0;
    int stemExtraSize = 0;
    AreaData engine;
    MultiRegion region;
    SYS_Point origin;
    long vGrid[2] = {0, 0};
    long tGrid[2] = {0, 0};
    int gridMode = 0;
    long barWidth = 0;
    LCC_PageMem stems;
    AlgbPoly* cursorPiece = nullptr;  // GetFirstVertex / GetNextVertex
    AreaVertex* cursorFace = nullptr;
    unsigned expansion = 0;           // SGU_ExpandMode bits for AddGeom
    int sideInputCount = 0;
    AreaVertex mixedFace;
    VertexList* stemChain = nullptr;  // stems of the last sweep, in creation order

private:
    int Index(int layer) const { return layer >= 0 ? layer : layerNumber - layer; }
    void InitLayers();
    void DestroyLayers();
    int QueueHalfCircles(DBD_GeomHdr* g, long r, short a, short b, short c, int count);
    int IntegrityDump(SAS_Scan* s, AlgbPoly* p, int dumped);
    AreaVertex* SeekFace(DBD_GeomHdr* g);
    // The stem layer's area and faces; 0 when no stems can be made.
    int StemLayerCalc(int keepPlain);
    // Links a candidate stem into its faces' stem lists unless one of the
    // two newest stems on its first named face names the same faces.
    int InsertStemIfNew(VertexList* stem, int slots, int first);
    int StemSlots() const { return stemLayerCount + 1; }
};
