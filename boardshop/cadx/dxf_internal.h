// DXF import: the parsed drawing (DxfModel) between reading and conversion,
// its records, the matrix and transform arithmetic on DXF coordinates
// (doubles, drawing units) and the converter's shared context.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

struct AppState;
struct LayerRec;
struct ListHead;

// Type codes of DxfEntity.
constexpr int kDxfPoints = 1;  // LINE, SOLID, TRACE, POINT: a point list
constexpr int kDxfPolyline = 2;
constexpr int kDxfArc = 3;
constexpr int kDxfCircle = 4;
constexpr int kDxfEllipse = 5;
constexpr int kDxfText = 6;
constexpr int kDxfBlockType = 8;
constexpr int kDxfInsert = 9;
constexpr int kDxfAttrib = 11;
constexpr int kDxfViewport = 12;
constexpr int kDxfMline = 13;
constexpr int kDxfLeader = 14;
constexpr int kDxfHatch = 15;

// Block mode word and block context mode.
constexpr int kDxfModeExplode = 1;
constexpr int kDxfModeFlash = 2;
constexpr int kDxfModePart = 4;
constexpr int kDxfModeThreshold = 8;

// Transform masks: compose and compare.
constexpr int kDxfMaskOffset = 1;
constexpr int kDxfMaskRotate = 2;
constexpr int kDxfMaskMirror = 4;
constexpr int kDxfMaskOblique = 8;
constexpr int kDxfMaskScale = 16;

// Doubles closer than this are equal.
constexpr double kDxfEps = 1e-14;
// Message module of the DXF import.
constexpr int kDxfModule = 372;

struct DxfPoint {
    double x, y;
};

// Row-vector 3x3 matrix: (x, y) -> (x*m[0][0] + y*m[1][0] + m[2][0], ...).
struct DxfMatrix {
    double m[3][3];
};

struct DxfTransform {
    double x, y;        // offset
    double rotation;    // whole degrees 0..359
    int mirror;
    double oblique;     // whole degrees
    double sx, sy;      // scales
    int order;          // 1: translate, rotate, mirror, oblique, scale
};

struct DxfLineType {
    DxfLineType* next;
    char* name;
    double pattern[12];  // > 0 dash, < 0 gap, 0 dot
    double carried;      // part of the current element already used
    int count;
    int index;
    std::uint8_t carry_on;  // the pattern state runs on into the next entity
};

struct DxfDesignLayer {
    DxfDesignLayer* next;
    LayerRec* layer;
    int number;  // the layer's number: a replacing import finds it again after the reset
};

struct DxfLayer {
    DxfLayer* next;
    DxfDesignLayer* further;
    LayerRec* first;  // null: maps to none
    int first_number; // its number, -1 for none
    char* name;
    DxfLineType* line_type;
    int default_number;
    int mapped;  // the mapping was set (dialog); else a new layer is made for it
};

struct LayerRec;
struct FontRec;
struct DxfFontFile {
    DxfFontFile* next;
    FontRec* font;  // the design font replacing it
    char* name;
};

struct DxfTextStyle {
    DxfTextStyle* next;
    char* name;
    double height;  // 0: the default text height
    double last_height;
    double width_factor;
    double oblique;
    DxfFontFile* font;
    int backward, upside_down, vertical;
};

struct DxfMlineElement {
    DxfMlineElement* next;
    double offset;
};

struct DxfMlineStyle {
    DxfMlineStyle* next;
    char* name;
    int count;
    DxfMlineElement* elements;
};

struct DxfEntity;
struct DxfBlockUse {
    DxfBlockUse* next;
    int aperture;          // aperture table index (flash blocks)
    void* footprint;       // FootprintDef (part blocks)
    DxfTransform transform;
    LayerRec* layer;       // the design layer it was made for, or none
};

struct DxfBlock {
    DxfBlock* next;
    DxfLayer* layer;
    DxfLineType* line_type;
    double min_x, min_y, max_x, max_y;
    int type;  // kDxfBlockType
    int mode;
    int flags;
    char* name;
    double base_x, base_y;
    DxfEntity* entities;
    int rebased_copy;
    DxfBlockUse* uses;
    int use_count;
    int multi_layer;
    int converting;  // being converted on the current INSERT path
};

struct DxfVertex {
    DxfVertex* next;
    double x, y;
    double start_width, end_width;
    double bulge;
    int has_bulge;
};

struct DxfEdgeLoop;
struct DxfEntity;
// An attribute definition: an entity record of type 11 used as the template
// of the ATTRIBs that name it (default text, tag and visibility included).
using DxfAttDef = DxfEntity;
struct DxfEntity {
    DxfEntity* next;
    DxfLayer* layer;          // null: layer "0"
    DxfLineType* line_type;   // null: BYLAYER
    double min_x, min_y, max_x, max_y;
    double width;             // > 0: constant width in DXF units
    int type;
    int colour;
    int weight;               // progress weight
    int flags;
    char* short_name;
    union {
        struct {
            DxfPoint* points;
            int count;
            int flags;
        } pts;
        struct {
            DxfVertex* vertices;
            int constant_width;
            int flags;
        } poly;
        struct {
            DxfPoint centre, start, end;
            double radius;
        } arc;
        struct {
            DxfPoint centre;
            double radius;
        } circle;
        struct {
            DxfPoint centre, major;
            double minor;
            double start, end;
        } ellipse;
        struct {
            char* text;
            DxfTextStyle style;     // a copy of the text's style
            DxfPoint insert, align;
            double rotation;        // degrees
            double wrap;
            int hjust, valign, align_given;
            DxfEntity* attdef;      // ATTRIB: its definition (a DxfAttDef)
            int visible;
            int overrides;
            char* tag;              // ATTDEF / ATTRIB tag
        } text;
        struct {
            DxfBlock* block;
            DxfEntity* attribs;
            DxfPoint insert;
            double sx, sy;
            double rotation;  // radians
            char* block_name; // until the blocks are resolved
        } insert;
        struct {
            DxfPoint centre;
            double sheet_height;
            int id;
            DxfPoint view_centre;
            double twist;  // radians
            double view_height;
            DxfPoint target;
        } viewport;
        struct {
            DxfPoint* vertices;
            DxfPoint* directions;
            DxfPoint* mitres;
            int count;
            int justification;
            int flags;
            double scale;
            char* style;
        } mline;
        struct {
            int arrow;
            int count;
            DxfPoint* vertices;
        } leader;
        struct {
            char* pattern;
            int solid;
            DxfEdgeLoop* loops;
            int line_count;
            double angle[3];
            DxfPoint offset[3];
        } hatch;
    } u;
};

struct DxfEdge {
    DxfEdge* next;
    DxfEntity* entity;
};

struct DxfEdgeLoop {
    DxfEdgeLoop* next;
    DxfEdge* edges;
};

struct DxfModel {
    AppState* app;
    char path[296];
    DxfLineType* line_types;
    DxfLayer* layers;
    DxfFontFile* fonts;
    DxfTextStyle* styles;
    DxfMlineStyle* mline_styles;
    DxfBlock* blocks;
    DxfAttDef* attdefs;
    DxfEntity* entities;
    DxfLineType* byblock;
    DxfLayer* layer0;
    double text_height;
    double min_x, min_y, max_x, max_y;
    double scale, offset_x, offset_y;
    std::int32_t flash_threshold, line_width, sect_distance;
    double sect_angle;
    int sect_by_angle, compress_blocks, explode_line_types;
    int unit, resolution;
    int entity_count;
    int context_mode;
    int fonts_defaulted;
    int map_to_one;
    int fill_closed, square_to_poly;
    int space_mode;
    std::int32_t circle_threshold, text_line_width;
    // the reader's and the import command's own
    int replace;        // import_dxf@'s first argument
    int parts_allowed;
    int cycle_warned;   // a self-inserting block was met in this conversion
    int lost_before;    // boxes of data lost shown before the file was read
    int unit_given;     // the drawing's header named its unit
    int unit_chosen;    // import_dxf_importunit@ set the unit
};

// ---- the model (dxf_model.cpp) ----
char* dxf_strdup(const char* text);
void dxf_strfree(char* text);
template <class T>
T* dxf_alloc();
void* dxf_alloc_bytes(std::uint32_t n);
void dxf_free_bytes(void* p, std::uint32_t n);
void dxf_entity_free(DxfEntity* e);
void dxf_entity_list_free(DxfEntity* e);
void dxf_model_free(DxfModel* model);
DxfTextStyle* dxf_style_find(DxfModel* model, const char* name);
DxfMlineStyle* dxf_mline_style_find(DxfModel* model, const char* name);
DxfBlock* dxf_block_find(DxfModel* model, const char* name);
DxfLayer* dxf_layer_find(DxfModel* model, const char* name);
DxfLineType* dxf_line_type_find(DxfModel* model, const char* name);

std::int32_t dxf_len_to_db(const DxfModel* model, double value);
std::int32_t dxf_x_to_db(const DxfModel* model, double x);
std::int32_t dxf_y_to_db(const DxfModel* model, double y);
void dxf_point_to_db(const DxfModel* model, const DxfMatrix& m, double x, double y, std::int32_t* ox,
                     std::int32_t* oy);
double dxf_db_to_len(const DxfModel* model, std::int32_t value);

const DxfMatrix& dxf_identity();
DxfTransform dxf_identity_transform();
void dxf_mat_translate(DxfMatrix* m, double dx, double dy);
void dxf_mat_rotate(DxfMatrix* m, double radians);
void dxf_mat_scale(DxfMatrix* m, double sx, double sy);
void dxf_mat_oblique(DxfMatrix* m, double degrees);
DxfMatrix dxf_mat_multiply(const DxfMatrix& a, const DxfMatrix& b);
DxfPoint dxf_mat_map(const DxfMatrix& m, double x, double y);
DxfMatrix dxf_mat_compose(const DxfTransform& t, int mask);
DxfTransform dxf_mat_decompose(const DxfMatrix& m);
int dxf_transform_equal(const DxfTransform& a, const DxfTransform& b, int mask);
double dxf_mat_det(const DxfMatrix& m);

DxfBlockUse* dxf_block_use_add(DxfBlock* block, int aperture, void* footprint, const DxfTransform& t,
                               LayerRec* layer);
DxfBlockUse* dxf_block_use_find(DxfBlock* block, const DxfTransform& t, int mask);
DxfBlockUse* dxf_block_use_next(DxfBlockUse* after, const DxfTransform& t, int mask);

double dxf_model_fit_scale(DxfModel* model);
int dxf_blocks_rebase(DxfModel* model);
int dxf_sectangle_normalise(int hundredths);

// ---- the reader (dxf_read.cpp) ----
// the file read into a new model; null after the message (module 372)
DxfModel* dxf_read_file(AppState* app, const char* path);
DxfModel* dxf_read_memory(AppState* app, const char* data, std::uint32_t size, const char* path);

// ---- the import commands (dxf_import.cpp) ----
DxfModel* dxf_current_model();
int dxf_import_read(AppState* app, int replace, const char* path);
// commands 128 (append 0) and 129 (append 1): a file chosen, import_dxf@ posted
int dxf_import_command(AppState* app, int append);
// import_dxf_convert2cam@ and import_dxf_rollback@: nothing without a model
int dxf_import_convert2cam(AppState* app, const char* path);
int dxf_import_rollback(AppState* app);
void dxf_message(int number, ...);
// the DXFIMPORT keys that are present and not empty, over the model's options
void dxf_settings_load(DxfModel* model);

// ---- the import dialogs (dxf_dialogs.cpp) ----
// DXF_IMPORT_DLG on the model: 1 after OK (the option commands posted), 0
// after Cancel
int dxf_import_dialog(AppState* app, DxfModel* model);
// the ratio as numerator / denominator: both multiplied by 10 until the
// ratio is whole (or the next step would leave the 32-bit range)
void dxf_scale_fraction(double ratio, int* numerator, int* denominator);

// ---- conversion (dxf_convert.cpp, dxf_shapes.cpp) ----
struct DxfContext {
    DxfModel* model;
    DxfEntity* entity;
    DxfEntity* insert;      // the outermost placing INSERT, or null
    DxfMatrix matrix;
    DxfTransform transform;
    ListHead* target;
};

int dxf_import_convert(DxfModel* model);
int dxf_entity_convert(DxfModel* model, DxfEntity* entity, DxfEntity* insert, const DxfMatrix& matrix,
                       const DxfTransform& transform, ListHead* target);
// design layers of the context's entity: up to max, the count
int dxf_design_layers(const DxfContext& c, LayerRec** out, int max);
std::int32_t dxf_entity_width(const DxfContext& c);
DxfLineType* dxf_entity_line_type(const DxfContext& c);
double dxf_step_angle(const DxfModel* model, double radius);
int dxf_short_arc(std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey, std::int32_t cx,
                  std::int32_t cy, double step);
// Points in database units as they are collected.
struct DxfDbPoint {
    std::int32_t x, y;
};
using DxfPointList = std::vector<DxfDbPoint>;
// appended unless within 10 units of the last point in x and y
void dxf_points_add(DxfPointList* list, std::int32_t x, std::int32_t y);
// to each design layer of the entity: a polygon when filled, else a line;
// fewer than 2 points make nothing
void dxf_points_emit(const DxfContext& c, const DxfPointList& list, int filled, std::int32_t width, int flags);
struct DrawAttr;
DrawAttr dxf_attr(const DxfContext& c, std::int32_t width, int flags);
void dxf_flash(const DxfContext& c, int type, std::int32_t sx, std::int32_t sy, double angle, const char* cap,
               std::int32_t x, std::int32_t y);

void dxf_convert_points(const DxfContext& c);
void dxf_convert_arc(const DxfContext& c);
void dxf_convert_circle(const DxfContext& c);
void dxf_convert_ellipse(const DxfContext& c);
void dxf_convert_polyline(const DxfContext& c);
void dxf_convert_insert(const DxfContext& c);
void dxf_convert_text(const DxfContext& c);
void dxf_convert_leader(const DxfContext& c);
void dxf_convert_mline(const DxfContext& c);
void dxf_convert_hatch(const DxfContext& c);
void dxf_convert_attrib(const DxfContext& c);
// the long-line warning may appear again (once per conversion)
void dxf_text_warning_reset();
void dxf_convert_viewport(const DxfContext& c);

// ---- the dash walker ----
// the line type's pattern restarts at an entity unless it runs on
void dxf_dash_start(DxfLineType* t);
// the current element (> 0 dash, < 0 gap, 0 dot); 1 without a pattern
double dxf_dash_element(const DxfLineType* t);
// Walks a stretch of length len along the line type's pattern; calls
// boundary(distance, element) where an element ends inside it. The rest of
// the stretch is carried into the next one.
template <class F>
inline void dxf_dash_walk(DxfLineType* t, double len, F boundary)
{
    double pos = 0;
    int idle = 0;  // elements of zero length met in a row
    while (t->count > 0) {
        if (t->index < 0 || t->index >= t->count)
            t->index = 0;
        const double e = t->pattern[t->index];
        const double need = std::fabs(e) - t->carried;
        if (need > len - pos)
            break;
        idle = need <= 0 ? idle + 1 : 0;
        if (idle > t->count)
            break;  // nothing but dots: the pattern cannot advance
        pos += need > 0 ? need : 0;
        boundary(pos, e);
        t->carried = 0;
        t->index = (t->index + 1) % t->count;
    }
    if (pos < len)
        t->carried += len - pos;
}

template <class T>
T* dxf_alloc()
{
    return static_cast<T*>(dxf_alloc_bytes(sizeof(T)));
}

template <class T>
void dxf_release(T* p)
{
    if (p)
        dxf_free_bytes(p, sizeof(T));
}
