// The aperture shape interface: the base record every shape class shares and
// its operations in table order, the shape classes round, square, the
// rectangle family, triangle and undefined, the factory, the shared Undefined
// aperture and the shared routines of the straight-edged classes.
// Other subsystems use apertures only through the free functions of
// aperture.h; this header is for the aperture code itself.
#pragma once

#include <cstdint>
#include <cstdio>

#include "aperture/aperture.h"
#include "aperture/apt_params.h"

class PEGeom;
struct Item;
struct RasterCtx;      // raster engine context (poly/)
struct RasterStamp;    // raster engine aperture stamp (poly/)
struct DrawCtx;        // display drawing context (display/)
struct GbrMacroCtx;    // RS-274-X writer's macro registry (photoplot/)
struct DxfWriter;      // DXF writer (cadx/)
struct Ipc350Writer;   // IPC-D-350 writer (photoplot/)
struct RuleDb;         // fabrication-rule database (fabrules/)
struct PadsPadPieces;  // where PADS decal pieces of a pad go (pads/)

// The empty extent marker {minx, maxy, maxx, miny}.
constexpr std::int32_t kAptBig = 715000000;
// Smallest size a grown aperture keeps (1 mil).
constexpr std::int32_t kAptMinGrown = 12700;
// Room of a macro name with its terminator; the name is at most 32 characters.
constexpr int kAptMacroNameBytes = 33;
// Room the caller gives take_macro_name for the aperture-definition text.
constexpr int kAptAdTextBytes = 64;
// Room the caller gives symbol_name, describe and write_record.
constexpr int kAptTextBytes = 256;

// Shape type ids.
enum AptType : int {
    kAptRound = 1, kAptSquare = 2, kAptRectangle = 3, kAptTarget = 4,
    kAptThermal = 5, kAptCustom = 6, kAptDonut = 7, kAptOctagon = 8,
    kAptOblong = 9, kAptBullet = 10, kAptRectRounded = 11,
    kAptRectChamfered = 12, kAptDonutSquare = 13, kAptButterfly = 14,
    kAptButterflySquare = 15, kAptDiamond = 16, kAptEllipse = 17,
    kAptHexagon = 18, kAptHexHorizontal = 19, kAptHexVertical = 20,
    kAptMoire = 21, kAptNull = 22, kAptOctIrregular = 23,
    kAptThermalRound = 24, kAptThermalSquare = 25, kAptThermalSqRound = 26,
    kAptThermalRectangle = 27, kAptTriangle = 28, kAptUndefined = 29
};

// The base record of every shape class. Operations are virtual, in the
// interface's table order; classes append their own after rotation_suffix.
// The object owns its caches. Objects are allocated through the memory layer
// with the class size (apt_alloc) and ended by destroy(1).
struct Aperture {
    double rotation_deg = 0.0;              // degrees, counter-clockwise
    ListHead* outline_cache = nullptr;      // outline_items
    ListHead* poly_items_cache = nullptr;   // polygon_outline_items
    PEGeom* pe_cache = nullptr;             // pe_outline
    void* bitmap_cache = nullptr;           // display_bitmap handle
    Box extent = {kAptBig, -kAptBig, -kAptBig, kAptBig};
    char* macro_name = nullptr;             // 33 bytes, write_macro's name
    ListHead* rule_cache = nullptr;         // rule outline nodes

    Aperture() = default;
    // the copy made by clone: the rotation, none of the caches
    Aperture(const Aperture& other) : rotation_deg(other.rotation_deg) {}
    Aperture& operator=(const Aperture&) = delete;
    virtual ~Aperture();

    // --- the operations, in table order ---
    // runs the destructor; bit 0 frees the object (then answers null)
    virtual Aperture* destroy(int flag);
    virtual int type() = 0;
    virtual int family() = 0;
    virtual int subtype() = 0;
    virtual std::int32_t size_x() = 0;
    virtual std::int32_t size_y() = 0;
    virtual std::int32_t extent_width();
    virtual std::int32_t extent_height();
    virtual std::int32_t half_extent_width();
    virtual std::int32_t half_extent_height();
    virtual double rotation();
    virtual Box* extent_box(Box* out);
    virtual const DbPoint* corner_points();
    virtual int corner_count();
    virtual CapRec* cap();
    virtual ListHead* outline_items();
    virtual PEGeom* pe_outline() = 0;
    virtual ListHead* outline_vertices();
    virtual ListHead* outline_vertices_rotated(double angle);
    virtual PEGeom* pe_outline_at(std::int32_t x, std::int32_t y) = 0;
    virtual void* display_bitmap(DrawCtx* ctx);
    virtual void free_display_bitmap();
    virtual RasterStamp* raster_stamp(RasterCtx* ctx, int mode);
    virtual void update_corners();
    virtual ListHead* rule_outline();
    // the id of the starved-thermal check's template of the shape for the
    // table index: the thermals keep one per key (the tie-width percentage),
    // the custom shape one per rule database; -1 when the shape has none
    virtual int thermal_template(RuleDb* db, int key, int index);
    virtual void free_thermal_template();
    virtual const char* type_name();
    virtual const char* type_title();
    virtual const char* type_short_name();
    virtual const char* display_name();
    virtual const char* family_name();
    virtual const char* family_title();
    virtual const char* subtype_short_name();
    virtual const char* subtype_name();
    virtual std::int32_t min_width() = 0;
    virtual std::int32_t max_dimension() = 0;
    virtual void set_rotation(double angle);
    virtual int set_size_x(std::int32_t size) = 0;
    virtual int set_size_y(std::int32_t size) = 0;
    virtual void mirror(AppState* app, int axis);
    virtual void put_params(ApertureParams* set) = 0;
    virtual int get_params(ApertureParams* set) = 0;
    virtual void set_cap(CapRec* cap);
    virtual int is_smd() = 0;
    virtual int is_type(int type) = 0;
    // message: room of at least kAptTextBytes, or null
    virtual int validate(char* message) = 0;
    virtual int is_regular();
    virtual int equals(Aperture* other) = 0;
    virtual Aperture* clone() = 0;
    virtual Aperture* grown(std::int32_t delta) = 0;
    // buffer: room of at least kAptTextBytes
    virtual void write_record(char* buffer, int unit, int resolution) = 0;
    virtual int parse_record(AppState* app, const ApertureLineRec* rec,
                             char* message) = 0;
    virtual void symbol_name(char* buffer, int unit, int resolution) = 0;
    virtual void describe(char* buffer, int unit, int resolution) = 0;
    virtual int touches_box(std::int32_t minx, std::int32_t maxy,
                            std::int32_t maxx, std::int32_t miny,
                            std::int32_t x, std::int32_t y);
    virtual int is_round_like();
    virtual PEGeom* pe_outline_copy();
    virtual int write_apr_entry(AppState* app, std::FILE* file, int index);
    // words: the PADS writer's seven words
    virtual int write_pads(std::FILE* out, int angle, const PadsPadPieces* pieces);
    virtual int write_pads_size(std::FILE* out, int angle);
    virtual int write_cadif(std::FILE* file, int pad_id, int indent, int angle);
    virtual int write_accel(std::FILE* file, int keyword, int angle);
    virtual int write_gencad(std::FILE* out, const char* pad_name,
                             int* flag_out, int angle);
    virtual int write_ipc350(Ipc350Writer* writer, int w1, int w2, int w3);
    virtual std::int32_t nc_tool_size() = 0;
    virtual int nc_drill_kind();
    virtual Aperture* convert_variant(int variant);
    virtual int write_dxf(DxfWriter* writer);
    virtual ListHead* polygon_outline_items();
    virtual int write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx,
                            int* status);
    virtual int recognise(int* out);
    // buffer: room of at least kAptAdTextBytes; null from Undefined
    virtual char* take_macro_name(AppState* app, int word, char* buffer);
    virtual int is_polygonal();
    virtual int is_composite();
    virtual std::int32_t distance_to_point(std::int32_t px, std::int32_t py,
                                           std::int32_t fx, std::int32_t fy,
                                           DbPoint* closest);
    virtual std::int32_t distance_to_flash(Aperture* other, std::int32_t ox,
                                           std::int32_t oy, std::int32_t x,
                                           std::int32_t y, DbPoint* on_other,
                                           DbPoint* on_this);
    virtual int ranks_after(Aperture* a, Aperture* b);
    virtual DbPoint* flash_centre(DbPoint* out, std::int32_t x, std::int32_t y);
    virtual void scale(AppState* app, double percent);
    virtual void save_params(AptDialogRecord* rec);
    virtual void load_params(AptDialogRecord* rec);
    virtual int is_symmetric_at(int degrees) = 0;
    virtual int rotation_suffix(char* name);

    // --- non-virtual operations of the base ---
    // 1 when touching; fills both points and the distance
    int flash_gap(Aperture* other, std::int32_t ox, std::int32_t oy,
                  std::int32_t x, std::int32_t y, DbPoint* on_other,
                  DbPoint* on_this, std::int32_t* distance);
    int matches(Aperture* other);
    int differs(Aperture* other);

  protected:
    // the size of the class, for freeing
    virtual std::uint32_t object_size() const = 0;
};

// Invalidation after a parameter or the rotation changed: every cache is
// dropped, the corners rebuilt and the extent recomputed.
void apt_invalidate(Aperture* aperture);
// every cache dropped, nothing rebuilt
void apt_drop_caches(Aperture* aperture);

// The dialog record of the one-size shapes: their size (the field passed)
// and the rotation as the record's first size and rotation; loading takes
// both back and invalidates.
void apt_save_params_size(Aperture* aperture, std::int32_t size, AptDialogRecord* rec);
void apt_load_params_size(Aperture* aperture, std::int32_t* size, AptDialogRecord* rec);

// Memory of a shape object through the memory layer; null when it runs out.
void* apt_alloc(std::uint32_t size);

// Shared routines of the straight-edged classes; points 0..n are used.
PEGeom* apt_pe_poly_from_points(const DbPoint* points, int n);
PEGeom* apt_pe_poly_from_points_at(const DbPoint* points, int n,
                                   std::int32_t dx, std::int32_t dy);
ListHead* apt_vertices_from_points(const DbPoint* points, int n);
ListHead* apt_items_from_points(const DbPoint* points, int n);
void apt_rotate_points(DbPoint* points, int count, double angle);
void apt_rotate_points_at(DbPoint* points, int count, double angle,
                          std::int32_t dx, std::int32_t dy);
// distance from a point to a closed outline of n + 1 points (the last repeats
// the first), negative inside, the nearest outline point in out
std::int32_t apt_point_points_distance(std::int32_t x, std::int32_t y,
                                       const DbPoint* points, int n,
                                       DbPoint* out);
// distance between two closed outlines, 0 when they meet or one holds the
// other; the nearest points on a and on b
std::int32_t apt_points_points_distance(const DbPoint* a, int na,
                                        const DbPoint* b, int nb,
                                        DbPoint* on_a, DbPoint* on_b);

// Shared describe texts (type short name, sizes, " a" and the rotation).
void apt_describe_size(Aperture* aperture, char* buffer, int unit,
                       int resolution);
void apt_describe_sizes(Aperture* aperture, char* buffer, int unit,
                        int resolution);

// ---- shape classes ----

// What the straight-edged classes share: the outline Items, engine polygon
// and rule polygon of their corners (cached), and one raster stamp with an
// optional fast fill when the shape lies on the axes. The oblong keeps its
// own outlines and shares only the cached engine polygon and the stamp.
struct AptPolygonBase : Aperture {
    AptPolygonBase() = default;
    AptPolygonBase(const AptPolygonBase& other) = default;

    ListHead* outline_items() override;
    PEGeom* pe_outline() override;
    PEGeom* pe_outline_at(std::int32_t x, std::int32_t y) override;
    ListHead* rule_outline() override;
    RasterStamp* raster_stamp(RasterCtx* ctx, int mode) override;

  protected:
    // the clone's sizes less the raster compensation (the first size only
    // unless a class says otherwise)
    virtual void raster_shrink(Aperture* copy);
    // 1 when the fast fill applies at this rotation, with the stamp size
    // from the (possibly compensated) shape
    virtual int raster_fast_size(Aperture*, std::int32_t*, std::int32_t*) { return 0; }
    // the fast fill of a whole stamp; 0 on success
    virtual int raster_fill_fast(RasterCtx*, RasterStamp*, Aperture*, int) { return 1; }
};

// the outline Items of a shape scan-converted into a stamp over its extent
int apt_raster_fill_outline(RasterCtx* ctx, RasterStamp* stamp, Aperture* from, int mode);

struct AptRound : Aperture {
    std::int32_t diameter_ = 635000;

    int type() override { return kAptRound; }
    int family() override { return 1; }
    int subtype() override { return 0; }
    std::int32_t size_x() override { return diameter_; }
    std::int32_t size_y() override { return diameter_; }
    double rotation() override { return 0.0; }
    ListHead* outline_items() override;
    PEGeom* pe_outline() override;
    PEGeom* pe_outline_at(std::int32_t x, std::int32_t y) override;
    RasterStamp* raster_stamp(RasterCtx* ctx, int mode) override;
    ListHead* rule_outline() override;
    std::int32_t min_width() override { return diameter_; }
    std::int32_t max_dimension() override { return diameter_; }
    void set_rotation(double) override {}
    int set_size_x(std::int32_t size) override { return set_diameter(size); }
    int set_size_y(std::int32_t size) override { return set_diameter(size); }
    void put_params(ApertureParams* set) override;
    int get_params(ApertureParams* set) override;
    int is_smd() override { return 0; }
    int is_type(int t) override { return t == kAptRound; }
    int validate(char* message) override;
    int is_regular() override { return 1; }
    int equals(Aperture* other) override;
    Aperture* clone() override;
    Aperture* grown(std::int32_t delta) override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState* app, const ApertureLineRec* rec,
                     char* message) override;
    void symbol_name(char* buffer, int unit, int resolution) override;
    void describe(char* buffer, int unit, int resolution) override;
    int touches_box(std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                    std::int32_t miny, std::int32_t x, std::int32_t y) override;
    int is_round_like() override { return 1; }
    int write_apr_entry(AppState* app, std::FILE* file, int index) override;
    int write_pads(std::FILE* out, int angle, const PadsPadPieces* pieces) override;
    int write_pads_size(std::FILE* out, int angle) override;
    int write_cadif(std::FILE* file, int pad_id, int indent, int angle) override;
    int write_accel(std::FILE* file, int keyword, int angle) override;
    int write_gencad(std::FILE* out, const char* pad_name, int* flag_out,
                     int angle) override;
    int write_ipc350(Ipc350Writer* writer, int w1, int w2, int w3) override;
    std::int32_t nc_tool_size() override { return diameter_; }
    int write_dxf(DxfWriter* writer) override;
    int write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx,
                    int* status) override;
    int recognise(int* out) override;
    char* take_macro_name(AppState* app, int word, char* buffer) override;
    std::int32_t distance_to_point(std::int32_t px, std::int32_t py,
                                   std::int32_t fx, std::int32_t fy,
                                   DbPoint* closest) override;
    std::int32_t distance_to_flash(Aperture* other, std::int32_t ox,
                                   std::int32_t oy, std::int32_t x,
                                   std::int32_t y, DbPoint* on_other,
                                   DbPoint* on_this) override;
    void scale(AppState* app, double percent) override;
    void save_params(AptDialogRecord* rec) override;
    void load_params(AptDialogRecord* rec) override;
    int is_symmetric_at(int) override { return 1; }
    // own operations
    virtual std::int32_t diameter() { return diameter_; }
    virtual int set_diameter(std::int32_t value);

  protected:
    std::uint32_t object_size() const override { return sizeof(AptRound); }
};

struct AptSquare : AptPolygonBase {
    std::int32_t side = 762000;
    DbPoint corners[5] = {};

    int type() override { return kAptSquare; }
    int family() override { return 2; }
    int subtype() override { return 0; }
    std::int32_t size_x() override { return side; }
    std::int32_t size_y() override { return side; }
    const DbPoint* corner_points() override { return corners; }
    int corner_count() override { return 4; }
    void update_corners() override;
    std::int32_t min_width() override { return side; }
    std::int32_t max_dimension() override { return side; }
    int set_size_x(std::int32_t size) override;
    int set_size_y(std::int32_t size) override { return set_size_x(size); }
    void put_params(ApertureParams* set) override;
    int get_params(ApertureParams* set) override;
    int is_smd() override { return 1; }
    int is_type(int t) override { return t == kAptSquare; }
    int validate(char* message) override;
    int is_regular() override { return 1; }
    int equals(Aperture* other) override;
    Aperture* clone() override;
    Aperture* grown(std::int32_t delta) override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState* app, const ApertureLineRec* rec,
                     char* message) override;
    void symbol_name(char* buffer, int unit, int resolution) override;
    void describe(char* buffer, int unit, int resolution) override;
    int write_apr_entry(AppState* app, std::FILE* file, int index) override;
    int write_pads(std::FILE* out, int angle, const PadsPadPieces* pieces) override;
    int write_pads_size(std::FILE* out, int angle) override;
    int write_cadif(std::FILE* file, int pad_id, int indent, int angle) override;
    int write_accel(std::FILE* file, int keyword, int angle) override;
    int write_gencad(std::FILE* out, const char* pad_name, int* flag_out,
                     int angle) override;
    std::int32_t nc_tool_size() override { return side; }
    int write_dxf(DxfWriter* writer) override;
    int write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx,
                    int* status) override;
    int recognise(int* out) override;
    char* take_macro_name(AppState* app, int word, char* buffer) override;
    int is_polygonal() override { return 1; }
    std::int32_t distance_to_point(std::int32_t px, std::int32_t py,
                                   std::int32_t fx, std::int32_t fy,
                                   DbPoint* closest) override;
    std::int32_t distance_to_flash(Aperture* other, std::int32_t ox,
                                   std::int32_t oy, std::int32_t x,
                                   std::int32_t y, DbPoint* on_other,
                                   DbPoint* on_this) override;
    void scale(AppState* app, double percent) override;
    void save_params(AptDialogRecord* rec) override;
    void load_params(AptDialogRecord* rec) override;
    int is_symmetric_at(int degrees) override { return degrees % 90 == 0; }

  protected:
    int raster_fast_size(Aperture* from, std::int32_t* w, std::int32_t* h) override;
    int raster_fill_fast(RasterCtx* ctx, RasterStamp* stamp, Aperture* from, int mode) override;
    std::uint32_t object_size() const override { return sizeof(AptSquare); }
};

struct AptRectangle : AptPolygonBase {
    std::int32_t width = 635000;
    std::int32_t height = 127000;
    DbPoint corners[9] = {};

    AptRectangle() = default;
    AptRectangle(const AptRectangle& other) = default;
    // a plain rectangle from another member of the family: base fields,
    // width and height, corners rebuilt
    explicit AptRectangle(const AptRectangle* family_member);

    int type() override { return kAptRectangle; }
    int family() override { return 3; }
    int subtype() override { return 2; }
    std::int32_t size_x() override { return width; }
    std::int32_t size_y() override { return height; }
    const DbPoint* corner_points() override { return corners; }
    int corner_count() override { return 4; }
    void update_corners() override;
    std::int32_t min_width() override;
    std::int32_t max_dimension() override;
    int set_size_x(std::int32_t size) override;
    int set_size_y(std::int32_t size) override;
    void put_params(ApertureParams* set) override;
    int get_params(ApertureParams* set) override;
    int is_smd() override { return 1; }
    int is_type(int t) override { return t == kAptRectangle; }
    int validate(char* message) override;
    int is_regular() override { return 1; }
    int equals(Aperture* other) override;
    Aperture* clone() override;
    Aperture* grown(std::int32_t delta) override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState* app, const ApertureLineRec* rec,
                     char* message) override;
    void symbol_name(char* buffer, int unit, int resolution) override;
    void describe(char* buffer, int unit, int resolution) override;
    int write_apr_entry(AppState* app, std::FILE* file, int index) override;
    int write_pads(std::FILE* out, int angle, const PadsPadPieces* pieces) override;
    int write_pads_size(std::FILE* out, int angle) override;
    int write_cadif(std::FILE* file, int pad_id, int indent, int angle) override;
    int write_accel(std::FILE* file, int keyword, int angle) override;
    int write_gencad(std::FILE* out, const char* pad_name, int* flag_out,
                     int angle) override;
    int write_ipc350(Ipc350Writer* writer, int w1, int w2, int w3) override;
    std::int32_t nc_tool_size() override { return min_width(); }
    Aperture* convert_variant(int variant) override;
    int write_dxf(DxfWriter* writer) override;
    int write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx,
                    int* status) override;
    int recognise(int* out) override;
    char* take_macro_name(AppState* app, int word, char* buffer) override;
    int is_polygonal() override { return 1; }
    std::int32_t distance_to_point(std::int32_t px, std::int32_t py,
                                   std::int32_t fx, std::int32_t fy,
                                   DbPoint* closest) override;
    std::int32_t distance_to_flash(Aperture* other, std::int32_t ox,
                                   std::int32_t oy, std::int32_t x,
                                   std::int32_t y, DbPoint* on_other,
                                   DbPoint* on_this) override;
    void scale(AppState* app, double percent) override;
    void save_params(AptDialogRecord* rec) override;
    void load_params(AptDialogRecord* rec) override;
    int is_symmetric_at(int degrees) override { return degrees % 180 == 0; }

  protected:
    void raster_shrink(Aperture* copy) override;
    int raster_fast_size(Aperture* from, std::int32_t* w, std::int32_t* h) override;
    int raster_fill_fast(RasterCtx* ctx, RasterStamp* stamp, Aperture* from, int mode) override;
    std::uint32_t object_size() const override { return sizeof(AptRectangle); }
};

// Corner flag indexes of the rounded and chamfered rectangles.
enum AptCorner : int {
    kAptUpperLeft = 0, kAptUpperRight = 1, kAptLowerLeft = 2,
    kAptLowerRight = 3
};

// What the rounded and chamfered rectangles share: the corner parameter and
// the four corner flags, and the ten operations they append.
struct AptRectCornered : AptRectangle {
    std::int32_t corner = 25400;                 // radius or chamfer size
    std::uint8_t corner_flags[4] = {1, 1, 1, 1}; // AptCorner order

    AptRectCornered() = default;
    AptRectCornered(const AptRectCornered& other) = default;

    int equals(Aperture* other) override;
    Aperture* grown(std::int32_t delta) override;
    void mirror(AppState* app, int axis) override;
    void put_params(ApertureParams* set) override;
    int get_params(ApertureParams* set) override;
    void load_params(AptDialogRecord* rec) override;
    int validate(char* message) override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState* app, const ApertureLineRec* rec,
                     char* message) override;
    void symbol_name(char* buffer, int unit, int resolution) override;
    int write_ipc350(Ipc350Writer* writer, int w1, int w2, int w3) override;
    int write_dxf(DxfWriter* writer) override;
    int write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx,
                    int* status) override;
    int recognise(int* out) override;
    void scale(AppState* app, double percent) override;
    // own operations (the same ten in both classes)
    virtual std::int32_t corner_param() { return corner; }
    virtual int corner_flag_ul() { return corner_flags[kAptUpperLeft]; }
    virtual int corner_flag_ur() { return corner_flags[kAptUpperRight]; }
    virtual int corner_flag_ll() { return corner_flags[kAptLowerLeft]; }
    virtual int corner_flag_lr() { return corner_flags[kAptLowerRight]; }
    virtual int set_corner_param(std::int32_t value);
    virtual int set_corner_flag_ul(int flag);
    virtual int set_corner_flag_ur(int flag);
    virtual int set_corner_flag_ll(int flag);
    virtual int set_corner_flag_lr(int flag);
    int corner_flag(int which) { return corner_flags[which & 3]; }

  protected:
    // a new object of the same class with these sizes, corner and flags
    virtual AptRectCornered* make_same() = 0;
    // the text of the corner field code and the message word
    virtual const char* corner_code() = 0;
};

struct AptRectRounded : AptRectCornered {
    AptRectRounded() = default;
    AptRectRounded(const AptRectRounded& other) = default;
    // from symbol parameters: a radius of 0 becomes the smaller side / 5
    AptRectRounded(std::int32_t w, std::int32_t h, std::int32_t radius,
                   int corner_code);

    int type() override { return kAptRectRounded; }
    int subtype() override { return 1; }
    int corner_count() override { return 0; }
    ListHead* outline_items() override;
    PEGeom* pe_outline() override;
    PEGeom* pe_outline_at(std::int32_t x, std::int32_t y) override;
    void update_corners() override {}
    ListHead* rule_outline() override;
    int is_type(int t) override { return t == kAptRectRounded; }
    int validate(char* message) override;
    Aperture* clone() override;
    int write_apr_entry(AppState* app, std::FILE* file, int index) override;
    Aperture* convert_variant(int variant) override;
    std::int32_t distance_to_point(std::int32_t px, std::int32_t py,
                                   std::int32_t fx, std::int32_t fy,
                                   DbPoint* closest) override;
    std::int32_t distance_to_flash(Aperture* other, std::int32_t ox,
                                   std::int32_t oy, std::int32_t x,
                                   std::int32_t y, DbPoint* on_other,
                                   DbPoint* on_this) override;

  protected:
    AptRectCornered* make_same() override;
    const char* corner_code() override { return "r"; }
    std::uint32_t object_size() const override
    {
        return sizeof(AptRectRounded);
    }
};

struct AptRectChamfered : AptRectCornered {
    std::int32_t corner_total = 4;  // corners of the outline, 4..8

    AptRectChamfered() = default;
    AptRectChamfered(const AptRectChamfered& other) = default;
    // from symbol parameters: the chamfer size as given, corners built
    AptRectChamfered(std::int32_t w, std::int32_t h, std::int32_t chamfer,
                     int corner_code);

    int type() override { return kAptRectChamfered; }
    int subtype() override { return 9; }
    int corner_count() override { return corner_total; }
    PEGeom* pe_outline() override;
    PEGeom* pe_outline_at(std::int32_t x, std::int32_t y) override;
    ListHead* outline_items() override;
    void update_corners() override;
    ListHead* rule_outline() override;
    int is_type(int t) override { return t == kAptRectChamfered; }
    int validate(char* message) override;
    Aperture* clone() override;
    int write_apr_entry(AppState* app, std::FILE* file, int index) override;
    Aperture* convert_variant(int variant) override;
    std::int32_t distance_to_point(std::int32_t px, std::int32_t py,
                                   std::int32_t fx, std::int32_t fy,
                                   DbPoint* closest) override;
    std::int32_t distance_to_flash(Aperture* other, std::int32_t ox,
                                   std::int32_t oy, std::int32_t x,
                                   std::int32_t y, DbPoint* on_other,
                                   DbPoint* on_this) override;
    void mirror(AppState* app, int axis) override;

  protected:
    AptRectCornered* make_same() override;
    const char* corner_code() override { return "c"; }
    std::uint32_t object_size() const override
    {
        return sizeof(AptRectChamfered);
    }
};

struct AptTriangle : AptPolygonBase {
    std::int32_t base = 635000;
    std::int32_t height = 635000;
    DbPoint corners[4] = {};

    int type() override { return kAptTriangle; }
    int family() override { return 16; }
    int subtype() override { return 0; }
    std::int32_t size_x() override { return base; }
    std::int32_t size_y() override { return height; }
    std::int32_t half_extent_width() override;
    std::int32_t half_extent_height() override;
    const DbPoint* corner_points() override { return corners; }
    int corner_count() override { return 3; }
    void update_corners() override;
    std::int32_t min_width() override;
    std::int32_t max_dimension() override;
    int set_size_x(std::int32_t size) override;
    int set_size_y(std::int32_t size) override;
    void mirror(AppState* app, int axis) override;
    void put_params(ApertureParams* set) override;
    int get_params(ApertureParams* set) override;
    int is_smd() override { return 0; }
    int is_type(int t) override { return t == kAptTriangle; }
    int validate(char* message) override;
    int equals(Aperture* other) override;
    Aperture* clone() override;
    Aperture* grown(std::int32_t delta) override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState* app, const ApertureLineRec* rec,
                     char* message) override;
    void symbol_name(char* buffer, int unit, int resolution) override;
    void describe(char* buffer, int unit, int resolution) override;
    std::int32_t nc_tool_size() override;
    int is_polygonal() override { return 1; }
    std::int32_t distance_to_point(std::int32_t px, std::int32_t py,
                                   std::int32_t fx, std::int32_t fy,
                                   DbPoint* closest) override;
    std::int32_t distance_to_flash(Aperture* other, std::int32_t ox,
                                   std::int32_t oy, std::int32_t x,
                                   std::int32_t y, DbPoint* on_other,
                                   DbPoint* on_this) override;
    void scale(AppState* app, double percent) override;
    void save_params(AptDialogRecord* rec) override;
    void load_params(AptDialogRecord* rec) override;
    int is_symmetric_at(int degrees) override { return degrees % 360 == 0; }

  protected:
    std::uint32_t object_size() const override { return sizeof(AptTriangle); }
};

struct AptUndefined : Aperture {
    int type() override { return kAptUndefined; }
    int family() override { return 17; }
    int subtype() override { return 0; }
    std::int32_t size_x() override { return 0; }
    std::int32_t size_y() override { return 0; }
    double rotation() override { return 0.0; }
    Box* extent_box(Box* out) override;
    ListHead* outline_items() override;
    PEGeom* pe_outline() override;
    PEGeom* pe_outline_at(std::int32_t x, std::int32_t y) override;
    RasterStamp* raster_stamp(RasterCtx* ctx, int mode) override;
    std::int32_t min_width() override { return 0; }
    std::int32_t max_dimension() override { return 0; }
    void set_rotation(double) override {}
    int set_size_x(std::int32_t) override { return 1; }
    int set_size_y(std::int32_t) override { return 1; }
    void put_params(ApertureParams* set) override;
    int get_params(ApertureParams*) override { return 1; }
    int is_smd() override { return 0; }
    int is_type(int t) override { return t == kAptUndefined; }
    int validate(char*) override { return 1; }
    int equals(Aperture* other) override;
    Aperture* clone() override;
    Aperture* grown(std::int32_t delta) override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState*, const ApertureLineRec*, char*) override
    {
        return 0;
    }
    void symbol_name(char* buffer, int unit, int resolution) override;
    void describe(char* buffer, int unit, int resolution) override;
    int write_apr_entry(AppState*, std::FILE*, int) override { return 0; }
    std::int32_t nc_tool_size() override { return 1270000; }
    int write_dxf(DxfWriter*) override { return 0; }
    int write_macro(AppState*, std::FILE*, GbrMacroCtx*, int*) override
    {
        return 0;
    }
    char* take_macro_name(AppState*, int, char*) override { return nullptr; }
    void scale(AppState*, double) override {}
    int is_symmetric_at(int) override { return 1; }

  protected:
    std::uint32_t object_size() const override { return sizeof(AptUndefined); }
};

// ---- oblong and octagon ----

// The oblong (type 9): a slot of two straight sides and two round ends.
struct AptOblong : AptPolygonBase {
    std::int32_t width = 635000;
    std::int32_t height = 127000;

    int type() override { return kAptOblong; }
    int family() override { return 9; }
    int subtype() override { return 0; }
    std::int32_t size_x() override { return width; }
    std::int32_t size_y() override { return height; }
    ListHead* outline_items() override;
    PEGeom* pe_outline_at(std::int32_t x, std::int32_t y) override;
    ListHead* rule_outline() override;
    std::int32_t min_width() override { return width < height ? width : height; }
    std::int32_t max_dimension() override { return width > height ? width : height; }
    int set_size_x(std::int32_t size) override;
    int set_size_y(std::int32_t size) override;
    void put_params(ApertureParams* set) override;
    int get_params(ApertureParams* set) override;
    int is_smd() override { return 1; }
    int is_type(int t) override { return t == kAptOblong; }
    int validate(char* message) override;
    int equals(Aperture* other) override;
    Aperture* clone() override;
    Aperture* grown(std::int32_t delta) override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState* app, const ApertureLineRec* rec,
                     char* message) override;
    void symbol_name(char* buffer, int unit, int resolution) override;
    void describe(char* buffer, int unit, int resolution) override;
    int touches_box(std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                    std::int32_t miny, std::int32_t x, std::int32_t y) override;
    int write_apr_entry(AppState* app, std::FILE* file, int index) override;
    int write_pads(std::FILE* out, int angle, const PadsPadPieces* pieces) override;
    int write_pads_size(std::FILE* out, int angle) override;
    int write_cadif(std::FILE* file, int pad_id, int indent, int angle) override;
    int write_accel(std::FILE* file, int keyword, int angle) override;
    int write_gencad(std::FILE* out, const char* pad_name, int* flag_out,
                     int angle) override;
    int write_ipc350(Ipc350Writer* writer, int w1, int w2, int w3) override;
    std::int32_t nc_tool_size() override { return min_width(); }
    int write_dxf(DxfWriter* writer) override;
    int write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx,
                    int* status) override;
    int recognise(int* out) override;
    char* take_macro_name(AppState* app, int word, char* buffer) override;
    std::int32_t distance_to_point(std::int32_t px, std::int32_t py,
                                   std::int32_t fx, std::int32_t fy,
                                   DbPoint* closest) override;
    std::int32_t distance_to_flash(Aperture* other, std::int32_t ox,
                                   std::int32_t oy, std::int32_t x,
                                   std::int32_t y, DbPoint* on_other,
                                   DbPoint* on_this) override;
    void scale(AppState* app, double percent) override;
    void save_params(AptDialogRecord* rec) override;
    void load_params(AptDialogRecord* rec) override;
    int is_symmetric_at(int degrees) override { return degrees % 180 == 0; }
    // the centre line turned by the rotation and its stroke width
    void centre_line(DbPoint* p1, DbPoint* p2, std::int32_t* stroke);

  protected:
    void raster_shrink(Aperture* copy) override;
    int raster_fast_size(Aperture* from, std::int32_t* w, std::int32_t* h) override;
    int raster_fill_fast(RasterCtx* ctx, RasterStamp* stamp, Aperture* from, int mode) override;
    std::uint32_t object_size() const override { return sizeof(AptOblong); }
};

// The regular octagon (type 8): flats on the axes before rotation, kept as
// its eight corners at the origin (the ninth repeats the first).
struct AptOctagon : AptPolygonBase {
    std::int32_t width = 635000;
    DbPoint corners[9] = {};

    AptOctagon() = default;
    AptOctagon(const AptOctagon& other) = default;

    int type() override { return kAptOctagon; }
    int family() override { return 8; }
    int subtype() override { return 3; }
    std::int32_t size_x() override { return width; }
    std::int32_t size_y() override { return width; }
    const DbPoint* corner_points() override { return corners; }
    int corner_count() override { return 8; }
    void update_corners() override;
    std::int32_t min_width() override { return width; }
    std::int32_t max_dimension() override { return width; }
    int set_size_x(std::int32_t size) override;
    int set_size_y(std::int32_t size) override { return set_size_x(size); }
    void put_params(ApertureParams* set) override;
    int get_params(ApertureParams* set) override;
    int is_smd() override { return 0; }
    int is_type(int t) override { return t == kAptOctagon; }
    int validate(char* message) override;
    int equals(Aperture* other) override;
    Aperture* clone() override;
    Aperture* grown(std::int32_t delta) override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState* app, const ApertureLineRec* rec,
                     char* message) override;
    void symbol_name(char* buffer, int unit, int resolution) override;
    void describe(char* buffer, int unit, int resolution) override;
    int write_apr_entry(AppState* app, std::FILE* file, int index) override;
    int write_cadif(std::FILE* file, int pad_id, int indent, int angle) override;
    int write_gencad(std::FILE* out, const char* pad_name, int* flag_out,
                     int angle) override;
    int write_ipc350(Ipc350Writer* writer, int w1, int w2, int w3) override;
    std::int32_t nc_tool_size() override { return width; }
    Aperture* convert_variant(int variant) override;
    int write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx,
                    int* status) override;
    int recognise(int* out) override;
    char* take_macro_name(AppState* app, int word, char* buffer) override;
    std::int32_t distance_to_point(std::int32_t px, std::int32_t py,
                                   std::int32_t fx, std::int32_t fy,
                                   DbPoint* closest) override;
    std::int32_t distance_to_flash(Aperture* other, std::int32_t ox,
                                   std::int32_t oy, std::int32_t x,
                                   std::int32_t y, DbPoint* on_other,
                                   DbPoint* on_this) override;
    void scale(AppState* app, double percent) override;
    void save_params(AptDialogRecord* rec) override;
    void load_params(AptDialogRecord* rec) override;
    int is_symmetric_at(int degrees) override { return degrees % 45 == 0; }

  protected:
    int raster_fast_size(Aperture* from, std::int32_t* w, std::int32_t* h) override;
    int raster_fill_fast(RasterCtx* ctx, RasterStamp* stamp, Aperture* from, int mode) override;
    std::uint32_t object_size() const override { return sizeof(AptOctagon); }
};

// The irregular octagon (type 23): a width by height rectangle with its four
// corners cut at 45 degrees by the corner size.
struct AptOctIrregular : AptOctagon {
    std::int32_t height = 635000;
    std::int32_t corner = 127000;

    AptOctIrregular() = default;
    AptOctIrregular(const AptOctIrregular& other) = default;
    AptOctIrregular(std::int32_t w, std::int32_t h, std::int32_t c);
    // from another aperture: its size_x as both sizes, the corner of a
    // regular octagon of that width, its rotation
    explicit AptOctIrregular(Aperture* other);

    int type() override { return kAptOctIrregular; }
    int subtype() override { return 4; }
    std::int32_t size_y() override { return height; }
    void update_corners() override;
    std::int32_t max_dimension() override { return width > height ? width : height; }
    void put_params(ApertureParams* set) override;
    int get_params(ApertureParams* set) override;
    int is_type(int t) override { return t == kAptOctIrregular; }
    int validate(char* message) override;
    int equals(Aperture* other) override;
    Aperture* clone() override;
    Aperture* grown(std::int32_t delta) override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState* app, const ApertureLineRec* rec,
                     char* message) override;
    void symbol_name(char* buffer, int unit, int resolution) override;
    void describe(char* buffer, int unit, int resolution) override;
    int write_apr_entry(AppState* app, std::FILE* file, int index) override;
    int write_cadif(std::FILE* file, int pad_id, int indent, int angle) override;
    int write_gencad(std::FILE* out, const char* pad_name, int* flag_out,
                     int angle) override;
    int write_ipc350(Ipc350Writer* writer, int w1, int w2, int w3) override;
    Aperture* convert_variant(int variant) override;
    int write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx,
                    int* status) override;
    int recognise(int* out) override;
    char* take_macro_name(AppState* app, int word, char* buffer) override;
    void scale(AppState* app, double percent) override;
    void save_params(AptDialogRecord* rec) override;
    void load_params(AptDialogRecord* rec) override;
    int is_symmetric_at(int degrees) override { return degrees % 360 == 0; }
    // own operations
    virtual std::int32_t corner_size() { return corner; }
    virtual int set_corner(std::int32_t value);

  protected:
    // the engine's octagon fill knows only the regular shape: the stamp
    // always comes from the outline
    int raster_fast_size(Aperture*, std::int32_t*, std::int32_t*) override { return 0; }
    std::uint32_t object_size() const override { return sizeof(AptOctIrregular); }
};

// ---- diamond and ellipse ----

// The diamond (type 16): a rhombus with its corners on the axes before
// rotation, width between the left and right corners, kept as its four
// corners at the origin (the fifth repeats the first).
struct AptDiamond : AptPolygonBase {
    std::int32_t width = 317500;
    std::int32_t height = 635000;
    DbPoint corners[5] = {};

    AptDiamond() = default;
    AptDiamond(const AptDiamond& other) = default;

    int type() override { return kAptDiamond; }
    int family() override { return 12; }
    int subtype() override { return 0; }
    std::int32_t size_x() override { return width; }
    std::int32_t size_y() override { return height; }
    const DbPoint* corner_points() override { return corners; }
    int corner_count() override { return 4; }
    void update_corners() override;
    std::int32_t min_width() override { return width < height ? width : height; }
    std::int32_t max_dimension() override { return width > height ? width : height; }
    int set_size_x(std::int32_t size) override;
    int set_size_y(std::int32_t size) override;
    void put_params(ApertureParams* set) override;
    int get_params(ApertureParams* set) override;
    int is_smd() override { return 0; }
    int is_type(int t) override { return t == kAptDiamond; }
    int validate(char* message) override;
    int equals(Aperture* other) override;
    Aperture* clone() override;
    Aperture* grown(std::int32_t delta) override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState* app, const ApertureLineRec* rec,
                     char* message) override;
    void symbol_name(char* buffer, int unit, int resolution) override;
    void describe(char* buffer, int unit, int resolution) override;
    std::int32_t nc_tool_size() override;
    int write_dxf(DxfWriter* writer) override;
    int is_polygonal() override { return 1; }
    std::int32_t distance_to_point(std::int32_t px, std::int32_t py,
                                   std::int32_t fx, std::int32_t fy,
                                   DbPoint* closest) override;
    std::int32_t distance_to_flash(Aperture* other, std::int32_t ox,
                                   std::int32_t oy, std::int32_t x,
                                   std::int32_t y, DbPoint* on_other,
                                   DbPoint* on_this) override;
    void scale(AppState* app, double percent) override;
    void save_params(AptDialogRecord* rec) override;
    void load_params(AptDialogRecord* rec) override;
    int is_symmetric_at(int degrees) override { return degrees % 180 == 0; }

  protected:
    int raster_fast_size(Aperture* from, std::int32_t* w, std::int32_t* h) override;
    int raster_fill_fast(RasterCtx* ctx, RasterStamp* stamp, Aperture* from, int mode) override;
    std::uint32_t object_size() const override { return sizeof(AptDiamond); }
};

// The ellipse (type 17) with the width and height as its axes, drawn as a
// 36-point polygon turned by the rotation.
struct AptEllipse : Aperture {
    std::int32_t width = 1270000;
    std::int32_t height = 127000;

    AptEllipse() = default;
    AptEllipse(const AptEllipse& other) = default;

    int type() override { return kAptEllipse; }
    int family() override { return 13; }
    int subtype() override { return 0; }
    std::int32_t size_x() override { return width; }
    std::int32_t size_y() override { return height; }
    PEGeom* pe_outline() override;
    PEGeom* pe_outline_at(std::int32_t x, std::int32_t y) override;
    std::int32_t min_width() override { return width < height ? width : height; }
    std::int32_t max_dimension() override { return width > height ? width : height; }
    int set_size_x(std::int32_t size) override;
    int set_size_y(std::int32_t size) override;
    void put_params(ApertureParams* set) override;
    int get_params(ApertureParams* set) override;
    int is_smd() override { return 1; }
    int is_type(int t) override { return t == kAptEllipse; }
    int validate(char* message) override;
    int equals(Aperture* other) override;
    Aperture* clone() override;
    Aperture* grown(std::int32_t delta) override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState* app, const ApertureLineRec* rec,
                     char* message) override;
    void symbol_name(char* buffer, int unit, int resolution) override;
    void describe(char* buffer, int unit, int resolution) override;
    int touches_box(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                    std::int32_t, std::int32_t) override
    {
        return 1;
    }
    int is_round_like() override { return 1; }
    int write_accel(std::FILE* file, int keyword, int angle) override;
    std::int32_t nc_tool_size() override { return min_width(); }
    std::int32_t distance_to_flash(Aperture* other, std::int32_t ox,
                                   std::int32_t oy, std::int32_t x,
                                   std::int32_t y, DbPoint* on_other,
                                   DbPoint* on_this) override;
    void scale(AppState* app, double percent) override;
    void save_params(AptDialogRecord* rec) override;
    void load_params(AptDialogRecord* rec) override;
    int is_symmetric_at(int degrees) override { return degrees % 180 == 0; }

  protected:
    std::uint32_t object_size() const override { return sizeof(AptEllipse); }
};

// ---- hexagons ----

// The regular hexagon (type 18): width from corner to corner along X, flat
// top and bottom, kept as its six corners at the origin (the seventh repeats
// the first). The base of the horizontal and vertical hexagons.
struct AptHexagon : AptPolygonBase {
    std::int32_t width = 635000;
    DbPoint corners[7] = {};

    AptHexagon() = default;
    AptHexagon(const AptHexagon& other) = default;

    int type() override { return kAptHexagon; }
    int family() override { return 14; }
    int subtype() override { return 3; }
    std::int32_t size_x() override { return width; }
    std::int32_t size_y() override;
    const DbPoint* corner_points() override { return corners; }
    int corner_count() override { return 6; }
    void update_corners() override;
    std::int32_t min_width() override;
    std::int32_t max_dimension() override { return width; }
    int set_size_x(std::int32_t size) override;
    int set_size_y(std::int32_t size) override;
    void put_params(ApertureParams* set) override;
    int get_params(ApertureParams* set) override;
    int is_smd() override { return 0; }
    int is_type(int t) override { return t == kAptHexagon; }
    int validate(char* message) override;
    int equals(Aperture* other) override;
    Aperture* clone() override;
    Aperture* grown(std::int32_t delta) override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState* app, const ApertureLineRec* rec,
                     char* message) override;
    void symbol_name(char* buffer, int unit, int resolution) override;
    void describe(char* buffer, int unit, int resolution) override;
    int write_gencad(std::FILE* out, const char* pad_name, int* flag_out,
                     int angle) override;
    // the least distance between opposite edges
    std::int32_t nc_tool_size() override;
    Aperture* convert_variant(int variant) override;
    int is_polygonal() override { return 1; }
    std::int32_t distance_to_point(std::int32_t px, std::int32_t py,
                                   std::int32_t fx, std::int32_t fy,
                                   DbPoint* closest) override;
    std::int32_t distance_to_flash(Aperture* other, std::int32_t ox,
                                   std::int32_t oy, std::int32_t x,
                                   std::int32_t y, DbPoint* on_other,
                                   DbPoint* on_this) override;
    void scale(AppState* app, double percent) override;
    void save_params(AptDialogRecord* rec) override;
    void load_params(AptDialogRecord* rec) override;
    int is_symmetric_at(int degrees) override { return degrees % 60 == 0; }

  protected:
    std::uint32_t object_size() const override { return sizeof(AptHexagon); }
};

// The hexagon pointed left and right (type 19): a free width, height and
// corner, the corner being how far the flat edges stop short of the box.
struct AptHexHorizontal : AptHexagon {
    std::int32_t height = 635000;
    std::int32_t corner = 127000;

    AptHexHorizontal() = default;
    AptHexHorizontal(const AptHexHorizontal& other) = default;
    AptHexHorizontal(std::int32_t w, std::int32_t h, std::int32_t c);

    int type() override { return kAptHexHorizontal; }
    int subtype() override { return 5; }
    std::int32_t size_y() override { return height; }
    void update_corners() override;
    // the true least width across opposite edges
    std::int32_t min_width() override { return nc_tool_size(); }
    int set_size_y(std::int32_t size) override;
    void put_params(ApertureParams* set) override;
    int get_params(ApertureParams* set) override;
    int is_type(int t) override { return t == kAptHexHorizontal; }
    int validate(char* message) override;
    int equals(Aperture* other) override;
    Aperture* clone() override;
    Aperture* grown(std::int32_t delta) override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState* app, const ApertureLineRec* rec,
                     char* message) override;
    void symbol_name(char* buffer, int unit, int resolution) override;
    void describe(char* buffer, int unit, int resolution) override;
    int write_gencad(std::FILE* out, const char* pad_name, int* flag_out,
                     int angle) override;
    Aperture* convert_variant(int variant) override;
    void scale(AppState* app, double percent) override;
    void save_params(AptDialogRecord* rec) override;
    void load_params(AptDialogRecord* rec) override;
    int is_symmetric_at(int degrees) override { return degrees % 180 == 0; }
    // own operations
    virtual std::int32_t corner_size() { return corner; }
    virtual int set_corner(std::int32_t value);

  protected:
    // the variant index of the class (1 horizontal, 2 vertical)
    virtual int variant_index() { return 1; }
    std::uint32_t object_size() const override { return sizeof(AptHexHorizontal); }
};

// The hexagon pointed up and down (type 20), with the same three sizes.
struct AptHexVertical : AptHexHorizontal {
    AptHexVertical() = default;
    AptHexVertical(const AptHexVertical& other) = default;
    AptHexVertical(std::int32_t w, std::int32_t h, std::int32_t c) : AptHexHorizontal(w, h, c) { update_corners(); }

    int type() override { return kAptHexVertical; }
    int subtype() override { return 6; }
    void update_corners() override;
    int is_type(int t) override { return t == kAptHexVertical; }
    int validate(char* message) override;
    Aperture* clone() override;
    Aperture* grown(std::int32_t delta) override;
    void symbol_name(char* buffer, int unit, int resolution) override;

  protected:
    int variant_index() override { return 2; }
    std::uint32_t object_size() const override { return sizeof(AptHexVertical); }
};

// ---- bullet and butterflies ----

// The bullet (type 10): a width by height rectangle whose right end is a half
// circle of the height.
struct AptBullet : Aperture {
    std::int32_t width = 635000;
    std::int32_t height = 317500;

    AptBullet() = default;
    AptBullet(const AptBullet& other) = default;

    int type() override { return kAptBullet; }
    int family() override { return 10; }
    int subtype() override { return 0; }
    std::int32_t size_x() override { return width; }
    std::int32_t size_y() override { return height; }
    PEGeom* pe_outline() override;
    PEGeom* pe_outline_at(std::int32_t x, std::int32_t y) override;
    ListHead* rule_outline() override;
    std::int32_t min_width() override { return width < height ? width : height; }
    std::int32_t max_dimension() override { return width > height ? width : height; }
    int set_size_x(std::int32_t size) override;
    int set_size_y(std::int32_t size) override;
    void put_params(ApertureParams* set) override;
    int get_params(ApertureParams* set) override;
    int is_smd() override { return 1; }
    int is_type(int t) override { return t == kAptBullet; }
    int validate(char* message) override;
    int equals(Aperture* other) override;
    Aperture* clone() override;
    Aperture* grown(std::int32_t delta) override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState* app, const ApertureLineRec* rec,
                     char* message) override;
    void symbol_name(char* buffer, int unit, int resolution) override;
    void describe(char* buffer, int unit, int resolution) override;
    int touches_box(std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                    std::int32_t miny, std::int32_t x, std::int32_t y) override;
    std::int32_t nc_tool_size() override { return min_width(); }
    std::int32_t distance_to_point(std::int32_t px, std::int32_t py,
                                   std::int32_t fx, std::int32_t fy,
                                   DbPoint* closest) override;
    std::int32_t distance_to_flash(Aperture* other, std::int32_t ox,
                                   std::int32_t oy, std::int32_t x,
                                   std::int32_t y, DbPoint* on_other,
                                   DbPoint* on_this) override;
    void scale(AppState* app, double percent) override;
    void save_params(AptDialogRecord* rec) override;
    void load_params(AptDialogRecord* rec) override;
    int is_symmetric_at(int degrees) override { return degrees % 360 == 0; }

  protected:
    std::uint32_t object_size() const override { return sizeof(AptBullet); }
};

// The round butterfly (type 14): the upper-left and lower-right quarters of
// a disc of the size. The base of the square butterfly.
struct AptButterfly : Aperture {
    std::int32_t size = 635000;

    AptButterfly() = default;
    AptButterfly(const AptButterfly& other) = default;

    int type() override { return kAptButterfly; }
    int family() override { return 11; }
    int subtype() override { return 1; }
    std::int32_t size_x() override { return size; }
    std::int32_t size_y() override { return size; }
    PEGeom* pe_outline() override;
    // pair measures see the whole disc
    PEGeom* pe_outline_at(std::int32_t x, std::int32_t y) override;
    ListHead* rule_outline() override;
    std::int32_t min_width() override { return size; }
    std::int32_t max_dimension() override { return size; }
    int set_size_x(std::int32_t value) override;
    int set_size_y(std::int32_t value) override { return set_size_x(value); }
    void put_params(ApertureParams* set) override;
    int get_params(ApertureParams* set) override;
    int is_smd() override { return 0; }
    int is_type(int t) override { return t == kAptButterfly; }
    int validate(char* message) override;
    int equals(Aperture* other) override;
    Aperture* clone() override;
    Aperture* grown(std::int32_t delta) override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState* app, const ApertureLineRec* rec,
                     char* message) override;
    void symbol_name(char* buffer, int unit, int resolution) override;
    void describe(char* buffer, int unit, int resolution) override;
    int touches_box(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                    std::int32_t, std::int32_t) override
    {
        return 1;
    }
    int is_round_like() override { return 1; }
    int write_accel(std::FILE* file, int keyword, int angle) override;
    std::int32_t nc_tool_size() override { return size; }
    Aperture* convert_variant(int variant) override;
    std::int32_t distance_to_flash(Aperture* other, std::int32_t ox,
                                   std::int32_t oy, std::int32_t x,
                                   std::int32_t y, DbPoint* on_other,
                                   DbPoint* on_this) override;
    DbPoint* flash_centre(DbPoint* out, std::int32_t x, std::int32_t y) override;
    void scale(AppState* app, double percent) override;
    void save_params(AptDialogRecord* rec) override;
    void load_params(AptDialogRecord* rec) override;
    int is_symmetric_at(int degrees) override { return degrees % 180 == 0; }

  protected:
    std::uint32_t object_size() const override { return sizeof(AptButterfly); }
};

// The square butterfly (type 15): the upper-left and lower-right quarters of
// a square of the size.
struct AptButterflySquare : AptButterfly {
    AptButterflySquare() = default;
    AptButterflySquare(const AptButterflySquare& other) = default;

    int type() override { return kAptButterflySquare; }
    int subtype() override { return 2; }
    PEGeom* pe_outline() override;
    // pair measures see the circle about the whole square
    PEGeom* pe_outline_at(std::int32_t x, std::int32_t y) override;
    ListHead* rule_outline() override;
    void put_params(ApertureParams* set) override;
    int is_type(int t) override { return t == kAptButterflySquare; }
    Aperture* clone() override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState* app, const ApertureLineRec* rec,
                     char* message) override;
    void symbol_name(char* buffer, int unit, int resolution) override;
    int touches_box(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                    std::int32_t, std::int32_t) override
    {
        return 0;
    }
    int is_round_like() override { return 0; }
    Aperture* convert_variant(int variant) override;
    std::int32_t distance_to_point(std::int32_t px, std::int32_t py,
                                   std::int32_t fx, std::int32_t fy,
                                   DbPoint* closest) override;
    std::int32_t distance_to_flash(Aperture* other, std::int32_t ox,
                                   std::int32_t oy, std::int32_t x,
                                   std::int32_t y, DbPoint* on_other,
                                   DbPoint* on_this) override;

  protected:
    std::uint32_t object_size() const override { return sizeof(AptButterflySquare); }
};

// ---- moire ----

// The moire (type 21): concentric rings crossed by two perpendicular lines.
// Ring i (1..ring_count) lies between i x (ring_width + ring_gap) -
// ring_width and i x (ring_width + ring_gap); the outer size is the larger of
// the line length and the outer ring's diameter.
struct AptMoire : Aperture {
    std::int32_t ring_width_ = 127000;
    std::int32_t ring_gap_ = 254000;
    std::int32_t ring_count_ = 4;
    std::int32_t line_width_ = 127000;
    std::int32_t line_length_ = 3175000;

    AptMoire() = default;
    AptMoire(const AptMoire& other) = default;

    int type() override { return kAptMoire; }
    int family() override { return 15; }
    int subtype() override { return 0; }
    std::int32_t size_x() override;
    std::int32_t size_y() override { return size_x(); }
    ListHead* outline_items() override;
    PEGeom* pe_outline() override;
    // pair measures see the outer disc
    PEGeom* pe_outline_at(std::int32_t x, std::int32_t y) override;
    ListHead* rule_outline() override;
    std::int32_t min_width() override { return size_x(); }
    std::int32_t max_dimension() override { return size_x(); }
    int set_size_x(std::int32_t size) override;
    int set_size_y(std::int32_t size) override;
    void put_params(ApertureParams* set) override;
    int get_params(ApertureParams* set) override;
    int is_smd() override { return 0; }
    int is_type(int t) override { return t == kAptMoire; }
    int validate(char* message) override;
    int equals(Aperture* other) override;
    Aperture* clone() override;
    Aperture* grown(std::int32_t delta) override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState* app, const ApertureLineRec* rec,
                     char* message) override;
    void symbol_name(char* buffer, int unit, int resolution) override;
    void describe(char* buffer, int unit, int resolution) override;
    int touches_box(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                    std::int32_t, std::int32_t) override
    {
        return 0;
    }
    PEGeom* pe_outline_copy() override;
    int write_accel(std::FILE* file, int keyword, int angle) override;
    std::int32_t nc_tool_size() override { return size_x(); }
    int nc_drill_kind() override { return 1; }
    ListHead* polygon_outline_items() override;
    int write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx,
                    int* status) override;
    std::int32_t distance_to_flash(Aperture* other, std::int32_t ox,
                                   std::int32_t oy, std::int32_t x,
                                   std::int32_t y, DbPoint* on_other,
                                   DbPoint* on_this) override;
    void scale(AppState* app, double percent) override;
    void save_params(AptDialogRecord* rec) override;
    void load_params(AptDialogRecord* rec) override;
    int is_symmetric_at(int degrees) override { return degrees % 90 == 0; }
    // own operations
    virtual std::int32_t ring_width() { return ring_width_; }
    virtual std::int32_t ring_gap() { return ring_gap_; }
    virtual std::int32_t ring_count() { return ring_count_; }
    virtual std::int32_t line_width() { return line_width_; }
    virtual std::int32_t line_length() { return line_length_; }

  protected:
    std::uint32_t object_size() const override { return sizeof(AptMoire); }
};

// ---- donuts ----

// The round ring (type 7) between an outer and an inner circle.
struct AptDonut : Aperture {
    std::int32_t outer = 1016000;
    std::int32_t inner = 762000;

    AptDonut() = default;
    AptDonut(const AptDonut& other) = default;

    int type() override { return kAptDonut; }
    int family() override { return 7; }
    int subtype() override { return 1; }
    std::int32_t size_x() override { return outer; }
    std::int32_t size_y() override { return outer; }
    double rotation() override { return 0.0; }
    PEGeom* pe_outline() override;
    PEGeom* pe_outline_at(std::int32_t x, std::int32_t y) override;
    PEGeom* pe_outline_copy() override;
    ListHead* polygon_outline_items() override;
    RasterStamp* raster_stamp(RasterCtx* ctx, int mode) override;
    ListHead* rule_outline() override;
    std::int32_t min_width() override { return outer; }
    std::int32_t max_dimension() override { return outer; }
    void set_rotation(double) override {}
    int set_size_x(std::int32_t size) override;
    int set_size_y(std::int32_t size) override { return set_size_x(size); }
    void put_params(ApertureParams* set) override;
    int get_params(ApertureParams* set) override;
    int is_smd() override { return 0; }
    int is_type(int t) override { return t == kAptDonut; }
    int validate(char* message) override;
    int equals(Aperture* other) override;
    Aperture* clone() override;
    Aperture* grown(std::int32_t delta) override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState* app, const ApertureLineRec* rec,
                     char* message) override;
    void symbol_name(char* buffer, int unit, int resolution) override;
    void describe(char* buffer, int unit, int resolution) override;
    int touches_box(std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                    std::int32_t miny, std::int32_t x, std::int32_t y) override;
    int is_round_like() override { return 1; }
    int write_apr_entry(AppState* app, std::FILE* file, int index) override;
    int write_pads(std::FILE* out, int angle, const PadsPadPieces* pieces) override;
    int write_pads_size(std::FILE* out, int angle) override;
    int write_cadif(std::FILE* file, int pad_id, int indent, int angle) override;
    int write_accel(std::FILE* file, int keyword, int angle) override;
    int write_gencad(std::FILE* out, const char* pad_name, int* flag_out,
                     int angle) override;
    int write_ipc350(Ipc350Writer* writer, int w1, int w2, int w3) override;
    std::int32_t nc_tool_size() override { return inner; }
    Aperture* convert_variant(int variant) override;
    int write_dxf(DxfWriter* writer) override;
    int write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx,
                    int* status) override;
    int recognise(int* out) override;
    char* take_macro_name(AppState* app, int word, char* buffer) override;
    std::int32_t distance_to_point(std::int32_t px, std::int32_t py,
                                   std::int32_t fx, std::int32_t fy,
                                   DbPoint* closest) override;
    std::int32_t distance_to_flash(Aperture* other, std::int32_t ox,
                                   std::int32_t oy, std::int32_t x,
                                   std::int32_t y, DbPoint* on_other,
                                   DbPoint* on_this) override;
    DbPoint* flash_centre(DbPoint* out, std::int32_t x, std::int32_t y) override;
    void scale(AppState* app, double percent) override;
    void save_params(AptDialogRecord* rec) override;
    void load_params(AptDialogRecord* rec) override;
    int is_symmetric_at(int) override { return 1; }

  protected:
    // the field codes and the message of a record without sizes
    virtual const char* outer_code() { return "od"; }
    virtual const char* inner_code() { return "id"; }
    std::uint32_t object_size() const override { return sizeof(AptDonut); }
};

// The square ring (type 13) between an outer and an inner square, turned by
// the rotation; it keeps the round ring's pad writers.
struct AptDonutSquare : AptDonut {
    AptDonutSquare() = default;
    AptDonutSquare(const AptDonutSquare& other) = default;

    int type() override { return kAptDonutSquare; }
    int subtype() override { return 2; }
    double rotation() override { return rotation_deg; }
    PEGeom* pe_outline() override;
    PEGeom* pe_outline_at(std::int32_t x, std::int32_t y) override;
    PEGeom* pe_outline_copy() override;
    ListHead* polygon_outline_items() override;
    RasterStamp* raster_stamp(RasterCtx* ctx, int mode) override;
    ListHead* rule_outline() override;
    void set_rotation(double angle) override { Aperture::set_rotation(angle); }
    void put_params(ApertureParams* set) override;
    int get_params(ApertureParams* set) override;
    int is_type(int t) override { return t == kAptDonutSquare; }
    int equals(Aperture* other) override;
    Aperture* clone() override;
    Aperture* grown(std::int32_t delta) override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState* app, const ApertureLineRec* rec,
                     char* message) override;
    void symbol_name(char* buffer, int unit, int resolution) override;
    void describe(char* buffer, int unit, int resolution) override;
    int touches_box(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                    std::int32_t, std::int32_t) override
    {
        return 0;
    }
    int is_round_like() override { return 0; }
    int write_apr_entry(AppState* app, std::FILE* file, int index) override;
    Aperture* convert_variant(int variant) override;
    int write_dxf(DxfWriter* writer) override;
    int write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx,
                    int* status) override;
    int recognise(int* out) override;
    char* take_macro_name(AppState* app, int word, char* buffer) override;
    std::int32_t distance_to_point(std::int32_t px, std::int32_t py,
                                   std::int32_t fx, std::int32_t fy,
                                   DbPoint* closest) override;
    std::int32_t distance_to_flash(Aperture* other, std::int32_t ox,
                                   std::int32_t oy, std::int32_t x,
                                   std::int32_t y, DbPoint* on_other,
                                   DbPoint* on_this) override;
    DbPoint* flash_centre(DbPoint* out, std::int32_t x, std::int32_t y) override;
    void save_params(AptDialogRecord* rec) override;
    void load_params(AptDialogRecord* rec) override;
    int is_symmetric_at(int degrees) override { return degrees % 90 == 0; }

  protected:
    const char* outer_code() override { return "os"; }
    const char* inner_code() override { return "is"; }
    std::uint32_t object_size() const override { return sizeof(AptDonutSquare); }
};

// The Target shape's ACCEL pad: the keyword and the aperture's size_x; the
// angle is not used. The round and square rings write theirs so.
int target_write_accel(Aperture* aperture, std::FILE* file, int keyword, int angle);

// ---- thermals ----

// The simple thermal (type 5): a ring between OD and ID cut by four gaps as
// wide as the ring, the first at the spoke angle (hundredths of a degree)
// turned by the rotation. The base of the spoked thermals.
struct AptThermal : Aperture {
    std::int32_t outer = 1016000;
    std::int32_t inner = 762000;
    std::int32_t spoke = 4500;        // hundredths of a degree
    std::int32_t template_id = -1;    // the rule library's template, -1 none
    std::int32_t template_key = 0;

    AptThermal() = default;
    // the sizes and spoke angle; no template
    AptThermal(const AptThermal& other)
        : Aperture(other), outer(other.outer), inner(other.inner), spoke(other.spoke)
    {
    }

    int type() override { return kAptThermal; }
    int family() override { return 5; }
    int subtype() override { return 16; }
    std::int32_t size_x() override { return outer; }
    std::int32_t size_y() override { return outer; }
    PEGeom* pe_outline() override;
    PEGeom* pe_outline_at(std::int32_t x, std::int32_t y) override;
    PEGeom* pe_outline_copy() override;
    ListHead* rule_outline() override;
    std::int32_t min_width() override { return outer; }
    std::int32_t max_dimension() override { return outer; }
    int set_size_x(std::int32_t size) override;
    int set_size_y(std::int32_t size) override { return set_size_x(size); }
    void mirror(AppState* app, int axis) override;
    void put_params(ApertureParams* set) override;
    int get_params(ApertureParams* set) override;
    int is_smd() override { return 0; }
    int is_type(int t) override { return t == kAptThermal; }
    int validate(char* message) override;
    int equals(Aperture* other) override;
    Aperture* clone() override;
    Aperture* grown(std::int32_t delta) override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState* app, const ApertureLineRec* rec,
                     char* message) override;
    void symbol_name(char* buffer, int unit, int resolution) override;
    void describe(char* buffer, int unit, int resolution) override;
    int touches_box(std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                    std::int32_t miny, std::int32_t x, std::int32_t y) override;
    int is_round_like() override { return 1; }
    int write_apr_entry(AppState* app, std::FILE* file, int index) override;
    int write_pads(std::FILE* out, int angle, const PadsPadPieces* pieces) override;
    int write_pads_size(std::FILE* out, int angle) override;
    int write_accel(std::FILE* file, int keyword, int angle) override;
    int write_gencad(std::FILE* out, const char* pad_name, int* flag_out,
                     int angle) override;
    int write_ipc350(Ipc350Writer* writer, int w1, int w2, int w3) override;
    std::int32_t nc_tool_size() override { return inner; }
    Aperture* convert_variant(int variant) override;
    int write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx,
                    int* status) override;
    char* take_macro_name(AppState* app, int word, char* buffer) override;
    std::int32_t distance_to_flash(Aperture* other, std::int32_t ox,
                                   std::int32_t oy, std::int32_t x,
                                   std::int32_t y, DbPoint* on_other,
                                   DbPoint* on_this) override;
    DbPoint* flash_centre(DbPoint* out, std::int32_t x, std::int32_t y) override;
    void save_params(AptDialogRecord* rec) override;
    int is_symmetric_at(int degrees) override { return degrees % 90 == 0; }
    // own operations
    virtual std::int32_t spoke_angle_hundredths() { return spoke; }
    virtual double spoke_angle() { return spoke * 0.01; }
    virtual void set_spoke_angle(double degrees);
    int thermal_template(RuleDb* db, int key, int index) override;
    void free_thermal_template() override;

  protected:
    std::uint32_t object_size() const override { return sizeof(AptThermal); }

    // ---- shared by the whole thermal family ----
    // the five thermal variants of the dialog, `own` chosen
    void put_thermal_variants(ApertureParams* set, int own);
    // 0 with the message when the record is of another family or subtype
    int record_is_own(const ApertureLineRec* rec, char* message);
    // the record's outer and inner sizes under their keys, the missing one
    // from the other by the family's ratio; 0 with `missing` when neither
    int read_thermal_sizes(const ApertureLineRec* rec, int outer_key, int inner_key, const char* missing,
                           char* message);
    // the record's spoke angle, 45 degrees when it gives none
    void read_spoke_angle(const ApertureLineRec* rec);
    // family and subtype, the two sizes under their keys, the spoke angle
    void write_thermal_head(char* buffer, const char* outer_key, const char* inner_key, int unit, int resolution);
    // the prefix, OD x ID x spoke angle x count x gap (no rotation)
    void thermal_symbol(char* buffer, const char* prefix, int count, std::int32_t gap_size, int unit,
                        int resolution);
    // the type's short name, then OD:ID
    void describe_thermal_sizes(char* buffer, int unit, int resolution);
    // the symbol name cut to a macro name's length, in name (kAptTextBytes)
    void thermal_macro_name(AppState* app, char* name);
    // the macro name registered with the writer and held as macro_name
    void register_thermal_macro_name(AppState* app, GbrMacroCtx* ctx);
    // the grown outer and inner sizes; 0 when the hole gets too small to
    // keep (the plain shape of size *o stands in)
    int thermal_grown_sizes(std::int32_t delta, std::int32_t* o, std::int32_t* i);
    // a new plain aperture of the kind and size
    static Aperture* thermal_plain(int kind, std::int32_t size);
};
using ThermalAperture = AptThermal;

// The most spoke gaps a thermal takes: every spoke is a cut of the outline.
constexpr std::int32_t kAptMaxSpokes = 360;

// The round thermal (type 24): the ring cut by a number of equally spaced
// gaps of a width, with straight or rounded gap ends. The base of the other
// spoked thermals.
struct AptThermalRound : AptThermal {
    std::int32_t spokes = 4;
    std::int32_t gap = 127000;
    std::uint8_t square_ends = 1;  // the open-corners flag of the square thermals

    AptThermalRound() = default;
    AptThermalRound(const AptThermalRound& other) = default;
    // four spokes, the gap half the ring width, square ends
    AptThermalRound(std::int32_t od, std::int32_t id);
    // from the simple thermal: its sizes, spoke angle and rotation
    explicit AptThermalRound(const AptThermal& thermal);

    int type() override { return kAptThermalRound; }
    int subtype() override { return 1; }
    PEGeom* pe_outline() override;
    ListHead* rule_outline() override;
    void put_params(ApertureParams* set) override;
    int get_params(ApertureParams* set) override;
    int is_type(int t) override { return t == kAptThermalRound; }
    int validate(char* message) override;
    int equals(Aperture* other) override;
    Aperture* clone() override;
    Aperture* grown(std::int32_t delta) override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState* app, const ApertureLineRec* rec,
                     char* message) override;
    void symbol_name(char* buffer, int unit, int resolution) override;
    void describe(char* buffer, int unit, int resolution) override;
    int write_apr_entry(AppState* app, std::FILE* file, int index) override;
    int write_ipc350(Ipc350Writer* writer, int w1, int w2, int w3) override;
    Aperture* convert_variant(int variant) override;
    int write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx,
                    int* status) override;
    char* take_macro_name(AppState* app, int word, char* buffer) override;
    void scale(AppState* app, double percent) override;
    void load_params(AptDialogRecord* rec) override;
    // symmetric at whole multiples of the spoke step
    int is_symmetric_at(int degrees) override;
    // own operations
    virtual std::int32_t spoke_count() { return spokes; }
    virtual std::int32_t gap_width() { return gap; }
    virtual int corner_flag() { return square_ends; }
    // the exact outline as a new Item list the caller frees; null when none
    virtual ListHead* spoke_items(AppState* app);
    int thermal_template(RuleDb* db, int key, int index) override;

  protected:
    std::uint32_t object_size() const override { return sizeof(AptThermalRound); }

    // ---- shared by the spoked thermals ----
    // " n:" and the count, then the gap
    void write_spokes_gap(char* buffer, int unit, int resolution);
    // the record's spoke count (4 when none) and gap (half the ring width)
    void read_spokes_gap(const ApertureLineRec* rec);
    // the grown copy t takes the spokes, flag and rotation, its gap scaled
    // like its sizes; `refresh` remakes its caches before the rotation
    Aperture* finish_grown(AptThermalRound* t, bool refresh);
};
using RoundThermalAperture = AptThermalRound;

// The spoked thermals with a square outside (square and square-round): the
// outline at a place is the outer square, they mirror, write their plain
// pad-list entry and macro like any aperture, and are alike at quarter turns.
struct AptThermalSquareBase : AptThermalRound {
    AptThermalSquareBase() = default;
    AptThermalSquareBase(const AptThermalSquareBase& other) = default;
    AptThermalSquareBase(std::int32_t os, std::int32_t is) : AptThermalRound(os, is) {}
    explicit AptThermalSquareBase(const AptThermal& thermal) : AptThermalRound(thermal) {}
    explicit AptThermalSquareBase(const AptThermalRound& spoked) : AptThermalRound(spoked) {}

    PEGeom* pe_outline_at(std::int32_t x, std::int32_t y) override;
    void mirror(AppState* app, int axis) override { Aperture::mirror(app, axis); }
    int touches_box(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                    std::int32_t, std::int32_t) override
    {
        return 0;
    }
    int is_round_like() override { return 0; }
    int write_apr_entry(AppState* app, std::FILE* file, int index) override
    {
        return Aperture::write_apr_entry(app, file, index);
    }
    int write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx,
                    int* status) override
    {
        return Aperture::write_macro(app, file, ctx, status);
    }
    // the spoke step and the square's quarter turns both
    int is_symmetric_at(int degrees) override;
};

// The square thermal (type 25): the frame between an outer and an inner
// square cut by straight gaps, or with open corners by cuts parallel to the
// sides that take a whole corner when a gap runs into it. The flag byte
// means open corners. The base of the rectangular thermal.
struct AptThermalSquare : AptThermalSquareBase {
    AptThermalSquare() = default;
    AptThermalSquare(const AptThermalSquare& other) = default;
    AptThermalSquare(std::int32_t os, std::int32_t is) : AptThermalSquareBase(os, is) {}
    // from the simple thermal: its sizes, spoke angle and rotation
    explicit AptThermalSquare(const AptThermal& thermal) : AptThermalSquareBase(thermal) {}
    // from a spoked thermal: every parameter and the rotation
    explicit AptThermalSquare(const AptThermalRound& spoked) : AptThermalSquareBase(spoked) {}

    int type() override { return kAptThermalSquare; }
    int subtype() override { return 2; }
    PEGeom* pe_outline() override;
    ListHead* rule_outline() override { return Aperture::rule_outline(); }
    void put_params(ApertureParams* set) override;
    int is_type(int t) override { return t == kAptThermalSquare; }
    int validate(char* message) override;
    Aperture* clone() override;
    Aperture* grown(std::int32_t delta) override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState* app, const ApertureLineRec* rec,
                     char* message) override;
    void symbol_name(char* buffer, int unit, int resolution) override;
    int thermal_template(RuleDb* db, int key, int index) override;

  protected:
    std::uint32_t object_size() const override { return sizeof(AptThermalSquare); }
};
using SquareThermalAperture = AptThermalSquare;

// A size scaled by a real factor, truncated and held within the database
// limits either way.
inline std::int32_t apt_scaled_size(double value)
{
    return value >= kAptBig ? kAptBig : (value <= -kAptBig ? -kAptBig : std::int32_t(value));
}

// The new closed polygon of the frame between the inner rectangle of half
// sizes (ix, iy) and the outer one (ox, oy) that one open-corner gap removes:
// P1 where the gap's right edge meets the inner rectangle, P2 where its left
// edge does; empty when the points lie on no pair of sides it knows.
PEGeom* open_corner_cut(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t ix,
                        std::int32_t iy, std::int32_t ox, std::int32_t oy);
// the outer square of side `side` turned by the angle, at (x, y)
PEGeom* apt_thermal_square_at(std::int32_t side, double angle, std::int32_t x, std::int32_t y);
// the frame between the centred rectangles of half sizes (ox, oy) and
// (ix, iy) as a new engine list (no hole when the inner one is empty)
PEGeom* apt_thermal_frame(std::int32_t ox, std::int32_t oy, std::int32_t ix, std::int32_t iy);
// the list less the part, both consumed; the list when either is null
PEGeom* apt_thermal_cut(PEGeom* list, PEGeom* part);
// the first crossing from a of the segment a-b with the centred rectangle's
// outline, exactly on its side; 0 when none
int apt_thermal_box_crossing(DbPoint a, DbPoint b, std::int32_t hx, std::int32_t hy, DbPoint* out);
// the spoked thermal replaced by the thermal of the dialog variant (0 simple,
// 1 round, 2 square, 3 square-round, 4 rectangle): itself for its own, null
// for other indexes or when memory runs out
Aperture* apt_thermal_convert_spoked(AptThermalRound* self, int variant);

// The square-round thermal (type 26): a square with a round hole cut by
// straight gaps. Its flag byte is kept but means nothing.
struct AptThermalSqRound : AptThermalSquareBase {
    AptThermalSqRound() = default;
    AptThermalSqRound(const AptThermalSqRound& other) = default;
    AptThermalSqRound(std::int32_t os, std::int32_t id) : AptThermalSquareBase(os, id) {}
    explicit AptThermalSqRound(const AptThermal& thermal) : AptThermalSquareBase(thermal) {}
    explicit AptThermalSqRound(const AptThermalRound& spoked) : AptThermalSquareBase(spoked) {}

    int type() override { return kAptThermalSqRound; }
    int subtype() override { return 14; }
    PEGeom* pe_outline() override;
    ListHead* rule_outline() override;
    void put_params(ApertureParams* set) override;
    int get_params(ApertureParams* set) override;
    int is_type(int t) override { return t == kAptThermalSqRound; }
    int validate(char* message) override;
    int equals(Aperture* other) override;
    Aperture* clone() override;
    Aperture* grown(std::int32_t delta) override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState* app, const ApertureLineRec* rec,
                     char* message) override;
    void symbol_name(char* buffer, int unit, int resolution) override;
    void describe(char* buffer, int unit, int resolution) override;
    int thermal_template(RuleDb* db, int key, int index) override;

  protected:
    std::uint32_t object_size() const override { return sizeof(AptThermalSqRound); }
};
using SquareRoundThermalAperture = AptThermalSqRound;

// The rectangular thermal (type 27): a rectangular ring of width W (outer)
// and height H (inner) whose ring width is the air gap, cut by spoke gaps
// that reach the corners; with open corners the cut runs out to the corner.
struct AptThermalRect : AptThermalSquare {
    std::int32_t air = 127000;   // ring width

    AptThermalRect();
    AptThermalRect(const AptThermalRect& other) = default;
    AptThermalRect(std::int32_t w, std::int32_t h);
    explicit AptThermalRect(const AptThermal& thermal);
    // every parameter of the spoked thermal; the air gap (W - H) / 2
    explicit AptThermalRect(const AptThermalRound& spoked);

    int type() override { return kAptThermalRectangle; }
    int subtype() override { return 15; }
    std::int32_t size_y() override { return inner; }
    PEGeom* pe_outline() override;
    PEGeom* pe_outline_at(std::int32_t x, std::int32_t y) override;
    std::int32_t min_width() override { return outer < inner ? outer : inner; }
    std::int32_t max_dimension() override { return outer > inner ? outer : inner; }
    void put_params(ApertureParams* set) override;
    int get_params(ApertureParams* set) override;
    int is_type(int t) override { return t == kAptThermalRectangle; }
    int validate(char* message) override;
    int equals(Aperture* other) override;
    Aperture* clone() override;
    Aperture* grown(std::int32_t delta) override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState* app, const ApertureLineRec* rec,
                     char* message) override;
    void symbol_name(char* buffer, int unit, int resolution) override;
    void describe(char* buffer, int unit, int resolution) override;
    int touches_box(std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                    std::int32_t miny, std::int32_t x, std::int32_t y) override
    {
        return AptThermal::touches_box(minx, maxy, maxx, miny, x, y);
    }
    DbPoint* flash_centre(DbPoint* out, std::int32_t x, std::int32_t y) override;
    void scale(AppState* app, double percent) override;
    void load_params(AptDialogRecord* rec) override;
    int is_symmetric_at(int degrees) override;
    // own operation
    virtual std::int32_t air_gap() { return air; }
    int thermal_template(RuleDb* db, int key, int index) override;

  protected:
    std::uint32_t object_size() const override { return sizeof(AptThermalRect); }
};
using RectThermalAperture = AptThermalRect;

// The rule library's thermal-template calls as the thermal shapes make them:
// the library's own functions unless a test has set a table of its own.
struct AptTemplateOps {
    int (*make)(int id);
    void (*add_region)(int id, std::int32_t width, std::int32_t length, int percentage, double angle,
                       DbPoint at);
    int (*for_spokes)(int id, std::int32_t width, std::int32_t ring, int percentage, std::int32_t radius,
                      double first_angle, int spokes);
    void (*remove)(int* id);
    // drawn geometry read as a thermal: the first tie's point on the inner
    // radius, the tie width and length, the first tie's angle, the angle
    // step and the tie count
    int (*recognise)(Aperture* aperture, DbPoint* tie_point, std::int32_t* tie_width, std::int32_t* tie_length,
                     double* first_angle, double* step, int* count);
};
// the table the shapes use from now on (null: the rule library's); answers
// the one used before
const AptTemplateOps* apt_set_template_ops(const AptTemplateOps* ops);

// ---- custom ----

// The custom aperture (type 6): flashes a named CAP's Items turned by the
// rotation. It holds the CAP and the CAP geometry's unrotated size.
struct AptCustom : Aperture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    CapRec* cap_ = nullptr;
    std::int32_t template_id = -1;
    RuleDb* template_db = nullptr;
    std::int32_t template_key = 0;    // the tie-width percentage of the template
    std::int32_t template_state = 0;  // 0 not analysed, 1 a thermal, 2 not one

    AptCustom() = default;
    // the CAP, sizes and analysis state; no template
    AptCustom(const AptCustom& other)
        : Aperture(other), width(other.width), height(other.height), cap_(other.cap_),
          template_state(other.template_state)
    {
    }
    // bound to the CAP
    explicit AptCustom(CapRec* cap);

    int type() override { return kAptCustom; }
    int family() override { return 6; }
    int subtype() override { return 0; }
    std::int32_t size_x() override { return width; }
    std::int32_t size_y() override { return height; }
    CapRec* cap() override { return cap_; }
    Box* extent_box(Box* out) override;
    ListHead* outline_items() override;
    PEGeom* pe_outline() override;
    PEGeom* pe_outline_at(std::int32_t x, std::int32_t y) override;
    const char* display_name() override;
    std::int32_t min_width() override { return width < height ? width : height; }
    std::int32_t max_dimension() override { return width > height ? width : height; }
    void set_rotation(double angle) override;
    int set_size_x(std::int32_t size) override;
    int set_size_y(std::int32_t size) override;
    void mirror(AppState* app, int axis) override;
    void put_params(ApertureParams* set) override;
    int get_params(ApertureParams* set) override;
    void set_cap(CapRec* cap) override;
    int is_smd() override { return 0; }
    int is_type(int t) override { return t == kAptCustom; }
    int validate(char* message) override;
    int equals(Aperture* other) override;
    Aperture* clone() override;
    Aperture* grown(std::int32_t delta) override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState* app, const ApertureLineRec* rec,
                     char* message) override;
    void symbol_name(char* buffer, int unit, int resolution) override;
    void describe(char* buffer, int unit, int resolution) override;
    int is_round_like() override { return 1; }
    PEGeom* pe_outline_copy() override;
    int write_apr_entry(AppState* app, std::FILE* file, int index) override;
    int write_pads(std::FILE* out, int angle, const PadsPadPieces* pieces) override;
    int write_accel(std::FILE* file, int keyword, int angle) override;
    std::int32_t nc_tool_size() override { return min_width(); }
    int nc_drill_kind() override { return 6; }
    ListHead* polygon_outline_items() override;
    int write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx,
                    int* status) override;
    int is_composite() override { return 1; }
    int thermal_template(RuleDb* db, int key, int index) override;
    void free_thermal_template() override;
    std::int32_t distance_to_flash(Aperture* other, std::int32_t ox,
                                   std::int32_t oy, std::int32_t x,
                                   std::int32_t y, DbPoint* on_other,
                                   DbPoint* on_this) override;
    DbPoint* flash_centre(DbPoint* out, std::int32_t x, std::int32_t y) override;
    void scale(AppState* app, double percent) override;
    void save_params(AptDialogRecord* rec) override;
    int is_symmetric_at(int degrees) override { return degrees % 360 == 0; }
    // the unrotated size of the CAP geometry recomputed
    void update_size();

  protected:
    std::uint32_t object_size() const override { return sizeof(AptCustom); }
};
using CustomAperture = AptCustom;

// The distance between two flashes shared by the thermals and the curved
// classes: the lower-ranked shape measures, else the polygon engine.
std::int32_t apt_flash_distance_by_rank(Aperture* self, Aperture* other, std::int32_t ox, std::int32_t oy,
                                        std::int32_t x, std::int32_t y, DbPoint* on_other, DbPoint* on_this);
// Shared writers of the thermal family (straight spokes: a round pad; the
// ACCEL four-spoke pads; the GenCAD round pad).
int apt_thermal_write_pads_shape(Aperture* a, std::FILE* out, int angle, const PadsPadPieces* pieces);
int apt_thermal_write_pads_size(Aperture* a, std::FILE* out, int angle);
int apt_thermal_write_accel(Aperture* a, std::FILE* file, int keyword, int angle);
int apt_thermal_write_gencad(Aperture* a, std::FILE* out, const char* pad_name, int* flag_out);
// the point on the mid-ring circle 45 degrees before the first gap
DbPoint* apt_thermal_copper_point(DbPoint* out, std::int32_t outer, std::int32_t inner, double spoke_deg,
                                  double rotation, std::int32_t x, std::int32_t y);
// the ring as a wide rule circle with n gap lines cut out; null on failure
ListHead* apt_thermal_rule_geometry(std::int32_t outer, std::int32_t inner, std::int32_t gap, double angle, int n);

// ---- target ----

// The target (type 4): a ring of diameters D/2 and D/3 and a cross of two
// round-ended bars D long and D/12 wide.
struct AptTarget : Aperture {
    std::int32_t diameter = 1587500;

    int type() override { return kAptTarget; }
    int family() override { return 4; }
    int subtype() override { return 0; }
    std::int32_t size_x() override { return diameter; }
    std::int32_t size_y() override { return diameter; }
    PEGeom* pe_outline() override;
    PEGeom* pe_outline_at(std::int32_t x, std::int32_t y) override;
    RasterStamp* raster_stamp(RasterCtx* ctx, int mode) override;
    ListHead* rule_outline() override;
    std::int32_t min_width() override { return diameter; }
    std::int32_t max_dimension() override { return diameter; }
    int set_size_x(std::int32_t size) override;
    int set_size_y(std::int32_t size) override { return set_size_x(size); }
    void put_params(ApertureParams* set) override;
    int get_params(ApertureParams* set) override;
    int is_smd() override { return 0; }
    int is_type(int t) override { return t == kAptTarget; }
    int validate(char* message) override;
    int equals(Aperture* other) override;
    Aperture* clone() override;
    Aperture* grown(std::int32_t delta) override;
    void write_record(char* buffer, int unit, int resolution) override;
    int parse_record(AppState* app, const ApertureLineRec* rec,
                     char* message) override;
    void symbol_name(char* buffer, int unit, int resolution) override;
    void describe(char* buffer, int unit, int resolution) override;
    int write_apr_entry(AppState* app, std::FILE* file, int index) override;
    int write_accel(std::FILE* file, int keyword, int angle) override;
    int write_ipc350(Ipc350Writer* writer, int w1, int w2, int w3) override;
    std::int32_t nc_tool_size() override { return diameter; }
    int nc_drill_kind() override { return 4; }
    int write_dxf(DxfWriter* writer) override;
    ListHead* polygon_outline_items() override;
    int write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx,
                    int* status) override;
    char* take_macro_name(AppState* app, int word, char* buffer) override;
    std::int32_t distance_to_flash(Aperture* other, std::int32_t ox,
                                   std::int32_t oy, std::int32_t x,
                                   std::int32_t y, DbPoint* on_other,
                                   DbPoint* on_this) override;
    void save_params(AptDialogRecord* rec) override;
    void load_params(AptDialogRecord* rec) override;
    int is_symmetric_at(int degrees) override { return degrees % 90 == 0; }

  protected:
    std::uint32_t object_size() const override { return sizeof(AptTarget); }
};
using TargetAperture = AptTarget;

// The void-free outline of a shape as Items {layer 0, D-code -1, flags 0},
// cached in its polygon Item cache (the target and the moire).
ListHead* apt_outline_items_simplified(Aperture* a);

// a closed vertex list of a width by height obround about (x, y), its ends
// cut into points; null when it cannot be made
ListHead* cap_obround_vertices(std::int32_t width, std::int32_t height,
                               std::int32_t x, std::int32_t y);

using TriangleAperture = AptTriangle;
using UndefinedAperture = AptUndefined;

// ---- catalogue and factory ----

// a new shape of the type with its defaults; null for 0, 22, 29, beyond 28,
// a type whose class is not built, or when memory runs out
Aperture* apt_create(int type);
// the one Undefined aperture of the run, made before any table
Aperture* apt_undefined_shared();
// 1 for the shared Undefined aperture
int apt_is_shared_undefined(const Aperture* aperture);
// the type, a new aperture and its parse_record; 0 and null on failure
int apt_from_record(AppState* app, const ApertureLineRec* rec, Aperture** out,
                    char* message);
// the dialog values of the aperture joined by ":" while shorter than capacity
void apt_param_text(Aperture* aperture, char* buffer, int capacity, int unit,
                    int resolution);
