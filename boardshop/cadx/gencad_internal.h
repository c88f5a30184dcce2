// GenCAD exchange: the line reader, the record parser and the keyword tables
// shared by the import and the export, and the state of one import.
#pragma once

#include <cstdint>
#include <cstdio>

#include "frame/frame.h"
#include "model/import_guard.h"
#include "model/model.h"

struct AppState;

// ---- keyword tables --------------------------------------------------------
constexpr int kGcSectionCount = 17;  // section start and end codes 0..16
constexpr int kGcKeywordCount = 62;
constexpr int kGcUnitCount = 7;
constexpr int kGcFlipCount = 2;
constexpr int kGcSideCount = 10;
constexpr int kGcPrefixCount = 5;
constexpr int kGcPadShapeCount = 9;
constexpr int kGcMirrorCount = 3;

// section codes (start and end share them)
enum GencadSection {
    kGcHeader, kGcArtworks, kGcBoard, kGcPads, kGcPadstacks, kGcShapes, kGcComponents, kGcDevices, kGcSignals,
    kGcTracks, kGcLayers, kGcRoutes, kGcMech, kGcTestpins, kGcPowerpins, kGcPseudos, kGcChanges, kGcNoSection
};

// record keywords, in the table's order
enum GencadKeyword {
    kGcArc, kGcAttribute, kGcArtwork, kGcCadid, kGcChange, kGcCircle, kGcComponent, kGcCutout, kGcDefine, kGcDesc,
    kGcDevice, kGcDrawing, kGcFhole, kGcFid, kGcFiducial, kGcFilled, kGcGencad, kGcHeight, kGcHole, kGcIntertrack,
    kGcInsert, kGcLayer, kGcLayerset, kGcLine, kGcMask, kGcMechanical, kGcNailloc, kGcNode, kGcNtol, kGcOrigin,
    kGcPackage, kGcPad, kGcPadstack, kGcPart, kGcPin, kGcPincount, kGcPindesc, kGcPinfunct, kGcPlace, kGcPlane,
    kGcPowerpin, kGcPtol, kGcRectangle, kGcRevision, kGcRotation, kGcRoute, kGcShape, kGcSheet, kGcSignal,
    kGcStyle, kGcTestpad, kGcTestpin, kGcText, kGcThickness, kGcTol, kGcTrack, kGcType, kGcUnits, kGcUser,
    kGcValue, kGcVia, kGcVolts, kGcNoKeyword
};

enum GencadUnitWord { kGcInch, kGcMm, kGcMm100, kGcThou, kGcUserInch, kGcUserM, kGcUserMm };
enum GencadSide {
    kGcSideAll, kGcSideBottom, kGcSideInner, kGcSideSilkBottom, kGcSideSilkTop, kGcSideMaskBottom, kGcSideMaskTop,
    kGcSidePasteBottom, kGcSidePasteTop, kGcSideTop, kGcSideNone
};
enum GencadPrefix { kGcPrefixInner, kGcPrefixGround, kGcPrefixLayer, kGcPrefixLayerset, kGcPrefixPower,
                    kGcPrefixNone };
enum GencadPadShape {
    kGcPadAnnular, kGcPadBullet, kGcPadFinger, kGcPadHexagon, kGcPadOctagon, kGcPadPolygon, kGcPadRectangular,
    kGcPadRound, kGcPadUnknown
};

// index of the first entry equal to the word ignoring case, or size
int gencad_keyword(const char* word, const char* const* table, int size);
int gencad_section_code(const char* word);
int gencad_section_end_code(const char* word);
int gencad_record_code(const char* word);
int gencad_unit_code(const char* word);
int gencad_flip_code(const char* word);
int gencad_side_code(const char* word);
int gencad_pad_shape_code(const char* word);
int gencad_mirror_code(const char* word);
// the word of an index; the table's sentinel word for its size and beyond
const char* gencad_section_name(int code);
const char* gencad_section_end_name(int code);
const char* gencad_record_name(int code);
const char* gencad_unit_name(int code);
const char* gencad_flip_name(int code);
const char* gencad_side_name(int code);
const char* gencad_prefix_name(int code);
const char* gencad_pad_shape_name(int code);
const char* gencad_mirror_name(int code);
// the layer prefix the name begins with (the longer one of "LAYER" and
// "LAYERSET") when a digit follows it, with that number; else kGcPrefixNone
int gencad_layer_prefix(const char* name, std::int32_t* number);

// ---- the line reader -------------------------------------------------------
constexpr int kGcMaxTokens = 19;
constexpr int kGcTokWord = 1;
constexpr int kGcTokInt = 2;
constexpr int kGcTokReal = 3;

struct GencadReader {
    AppState* app;
    std::FILE* file;
    const char* token;  // the current token's text and type
    int token_type;
    int token_count;  // tokens of the current line, 0..19
    int types[kGcMaxTokens];
    char* texts[kGcMaxTokens];  // into the line buffer
    ImportLines lines;          // the file's lines, each at most kImportLineLimit bytes
    ImportFault fault;          // what ended the reading of lines early
    ImportFault field_fault;    // what is wrong with the last record parsed
    char* line;                 // the line being tokenized: the line reader's text
    char* raw;                  // an untouched copy of it for messages
    std::size_t capacity;       // bytes of the copy's buffer
    std::int32_t line_number;   // lines read + 1
    std::int64_t bytes;         // read since the last progress report
    int cursor;                 // index of the current token, -1 before the first
    int eof;
    int quiet;  // testing the file only: record errors show nothing
    int overlong;  // a line over kImportLineLimit, or no memory for it, ended the reading
    int unended;   // the last line read ended at the end of the file
};

GencadReader* gencad_reader_new(AppState* app, std::FILE* file);
void gencad_reader_reset(GencadReader* reader);
void gencad_reader_free(GencadReader* reader);
// the next non-empty line, the cursor before its first token; 0 at the end
int gencad_next_line(GencadReader* reader);
// the next token, reading on when the line is used up; 0 at the end
int gencad_next_token(GencadReader* reader);
void gencad_skip_line(GencadReader* reader);
// exactly one more line, an empty one too, tokenized; 0 at the end
int gencad_read_line(GencadReader* reader);

// ---- records ---------------------------------------------------------------
constexpr int kGcKindEmpty = 0;
constexpr int kGcKindStart = 1;
constexpr int kGcKindEnd = 2;
constexpr int kGcKindRecord = 3;

struct GencadRecord {
    int kind;
    int keyword;        // kGcNoKeyword when the first word is none
    int section_start;  // kGcNoSection for none
    int section_end;
    int extra;  // optional trailing fields present
    const char* text_a;
    const char* text_b;
    const char* text1;
    const char* text2;
    const char* text3;
    const char* text4;
    const char* text5;
    double angle;
    std::int32_t count;
    std::int32_t size1, size2, size3;
    DbPoint pt1, pt2, pt3;
};

// 0, or 1 for a format error (746/25 shown unless the reader is quiet)
int gencad_parse_record(GencadReader* reader, int section, GencadRecord* record);
// 746/25 for the current line, unless the reader is quiet; returns 1
int gencad_format_error(GencadReader* reader);

// Token i (and i + 1) of the current line as a point in database units,
// each read whole; 0 with the reader's field fault noted (naming the
// record and the field) when not.
int gencad_token_point(GencadReader* reader, int i, const char* name, DbPoint* point);

// ---- units of one import ---------------------------------------------------
// unit as unit_to_db counts it (0 mils, 1 millimetres, 2 inches) and scale
struct GencadUnits {
    int unit;
    double scale;
};
extern GencadUnits g_gencad_units;
void gencad_units_reset();
// a "UNITS" record: 0, or 1 when a user unit has no count or a count of 0
int gencad_units_apply(const GencadRecord* record);
std::int32_t gencad_to_db(double value);

// module numbers of the message file
constexpr int kGcImportModule = 746;
constexpr int kGcExportModule = 753;

// ---- the import driver -----------------------------------------------------
// 1 when the file is taken for GenCAD (its first 255 lines hold at least two
// sections and no format error), -1 when it is one cut short within them,
// -2 when it is one with a record that does not read, else 0; the file is
// rewound
int gencad_check_file(AppState* app, std::FILE* file);
// The whole file read before the design is touched, its sections ended as
// the import ends them: every record in them parsed, no section open at the
// end of the file, no last line cut short, no line over the limit; 0 with
// the fault noted when not (the file is rewound either way).
int gencad_check_whole(AppState* app, std::FILE* file, ImportFault* fault);

// ---- state of one import ---------------------------------------------------
// a layer found by its GenCAD word: (number, prefix code) for numbered words,
// (side code, 5) for side words
struct GencadLayerKey {
    GencadLayerKey* next;
    std::int32_t number;
    std::int32_t prefix;
    LayerRec* layer;
};
// a named padstack, aperture or track width (name compared ignoring case)
struct GencadName {
    GencadName* next;
    char* name;
    Padstack* padstack;
    std::int32_t aperture;  // aperture-table index, -1 none
    std::int32_t word;
    std::int32_t drill;
};
// layers that geometry goes onto at once (members newest first)
struct LayerGroup {
    ImportLayerMap members;
    std::int32_t number;
};
struct GencadImport {
    GencadLayerKey* keys;
    GencadName* tracks;
    LayerGroup all, inner, single, top_span, bottom_span;
    int spans;                // the span groups were made
    LayerGroup* layersets;   // layerset_count + 1 groups, or null
    std::int32_t layerset_count;
    LayerRec* outline_layer;  // "TopPartOutLine"
    // the main pass: pads, padstacks and shapes by name, planes to pour
    GencadName* pads;
    GencadName* padstacks;
    struct GencadShape* shapes;
    struct GencadPour* pours;
    TextStyle text_style;      // the template of imported texts
    DrawAttr text_pen;         // silk top, the round 10-mil aperture
    std::int32_t pen_aperture;  // the round 10-mil aperture
    double arc_step;            // degrees between the points of an arc
    LayerRec* drill_layer;      // "GenCAD Drills", made on the first hole
    int drill_table;
};
extern GencadImport g_gencad;

// the pre-pass over the whole file: units, header, track widths, layers,
// layer sets and groups; 0, or 1 after a format error
int gencad_prepass(GencadReader* reader);
int gencad_read_header(GencadReader* reader);
int gencad_read_tracks(GencadReader* reader);
int gencad_read_layers(GencadReader* reader, std::int32_t* layerset_count);
// the layer of a GenCAD layer word, made on first use; null for a group word
LayerRec* gencad_layer_from_name(AppState* app, ListHead* layers, const char* word);
// the group a layer word puts geometry on; null when it names nothing
LayerGroup* gencad_layer_group(AppState* app, const char* word);
// the layer groups, the layer keys and the track names released
void gencad_layers_release();
// the name table: append a copy of the name (0, or 2 without memory), find
// ignoring case, free
int gencad_name_add(GencadName** table, const char* name, Padstack* padstack, std::int32_t aperture,
                    std::int32_t word, std::int32_t drill);
GencadName* gencad_name_find(GencadName* table, const char* name);
void gencad_name_free(GencadName** table);
// the section's records to its end: a section start or end, or a first word
// that is no record keyword (that line consumed); each record goes to the
// visitor; 0 at the end, 1 after a format error or when the visitor says 1
using GencadVisit = int (*)(GencadReader* reader, const GencadRecord* record, void* data);
int gencad_section_walk(GencadReader* reader, int section, GencadVisit visit, void* data);
// skips lines up to and with the next section end word
void gencad_skip_section(GencadReader* reader);
// Notes the current record of the section ("$BOARD" ...) as passed over on
// purpose, unless the reader is quiet; returns 0.
int gencad_pass_over(GencadReader* reader, int section);

// a shape of "$SHAPES": its name as written and its footprint
struct GencadShape {
    GencadShape* next;
    char* name;
    FootprintDef* footprint;
};
// a plane of "$ROUTES", poured after the main pass
struct GencadPour {
    GencadPour* next;
    NetRec* net;
    LayerRec* layer;
    ListHead* outline;  // closed vertex list
    std::int32_t width;
    int done;
};

// ---- the main pass ---------------------------------------------------------
// 0 success, 9 cancelled, 1 after a message, 2 out of memory
constexpr int kGcCancelled = 9;
int gencad_import(AppState* app, std::FILE* file);
// the pen's members: the single-layer group holding the pen's layer
LayerGroup* gencad_single_group(LayerRec* layer);
// geometry records from the current line up to the first that is none (not
// consumed) into the list under the owner; 0, or 1 after a format error
int gencad_read_geometry(GencadReader* reader, int section, LayerGroup* group, ListHead* items, DrawAttr* pen,
                         void* owner, int index);
int gencad_add_text(AppState* app, const GencadRecord* record, ListHead* items, const DrawAttr* pen, void* owner,
                    int index);
// One figure of an outline: its points, closed (the last point the first)
// or an open chain, and the line of its first record.
struct GencadFigure {
    ListHead* points;
    int closed;
    std::int32_t line;
};
constexpr int kGcMaxFigures = 1024;
struct GencadOutline {
    GencadFigure figures[kGcMaxFigures];
    int count;
};
// The outline records (LINE, ARC, CIRCLE, RECTANGLE) from the current line
// up to the first line that is none (not consumed), chained into figures:
// a record joins the figure whose free end it meets with either of its
// ends, for GenCAD gives the records of a shape no direction. An empty
// outline when the current line starts none. 0, or 1 after a format error
// or when there is no memory (the outline then freed).
int gencad_read_outline(GencadReader* reader, int section, GencadOutline* outline);
void gencad_outline_free(GencadOutline* outline);
// 1 when every figure of the outline is closed; else a fault naming the
// first open figure's record line and what is open, 0
int gencad_outline_closed(GencadReader* reader, const GencadOutline* outline, const char* what);
// The records of a section from the next line on, each handed to the
// caller, up to the first line that is not one of its records; a handler
// that read on by itself sets *advanced (the current line is then the next
// record). 0, 1 after a format error, or the handler's nonzero answer.
template <typename Handle>
int gencad_section(GencadReader* reader, int section, Handle handle)
{
    GencadRecord r;
    int have = gencad_next_line(reader);
    while (have) {
        if (gencad_parse_record(reader, section, &r))
            return 1;
        if (r.kind != kGcKindRecord || r.keyword == kGcNoKeyword)
            return 0;
        int advanced = 0;
        if (const int result = handle(r, &advanced))
            return result;
        have = advanced ? reader->token_count > 0 && !reader->eof : gencad_next_line(reader);
    }
    return 0;
}
int gencad_read_board(GencadReader* reader);
int gencad_read_routes(GencadReader* reader);
int gencad_read_mech(GencadReader* reader);
void gencad_pour_planes(AppState* app);
void gencad_pours_free();
int gencad_read_pads(GencadReader* reader);
int gencad_read_padstacks(GencadReader* reader);
int gencad_read_shapes(GencadReader* reader);
void gencad_shapes_free();
int gencad_read_components(GencadReader* reader);
int gencad_read_devices(GencadReader* reader);
int gencad_read_signals(GencadReader* reader);
// one "PIN" or "FID" record of "$SHAPES" as a pin of the list
int gencad_shape_pin(GencadReader* reader, const GencadRecord& record, ListHead* pins);
// the rotation and mirror words of a record as an aperture or padstack turn:
// mode 0 turned, 1 turned and mirrored; the angle reduced to [0, 360)
int gencad_turn_mode(const char* mirror, double* angle);

// ---- export output ---------------------------------------------------------
// the file written and its unit (THOU, or MM100 for any other design unit);
// the flag of a pad written only approximately
struct CadLayerName;
struct GencadExport {
    std::FILE* out;
    int mm100;
    int inexact;
    int text_font;        // a text's font is no stroke font (753/18)
    int unfilled;         // a pattern-filled polygon had no fill items (753/4)
    int polygon_skipped;  // a polygon of the board or a footprint outline (753/27)
    int no_entry;         // a pad or padstack entry could not be made
    CadLayerName* layers;       // GenCAD layer names, in the order entered
    std::int32_t planes;        // "Plane_%d" numbers used
    std::int32_t via_names;     // "Via_%d" numbers used
    std::int32_t via_shapes;    // the context's "VIA:%d" counter
    std::int32_t placeholders;  // "VIA%d"/"PAD%d" component numbers
};
extern GencadExport g_gencad_export;
// the file unit from the design's current unit
void gencad_export_units(AppState* app);
double gencad_file_value(std::int32_t value);
// The primitives: 0, or 1 after message 753/1 when the file cannot be written.
int gencad_put_word(const char* text);
int gencad_put_last(const char* text);
int gencad_put_keyword(int keyword);
int gencad_put_real(double value);
int gencad_put_number(std::int32_t value);
int gencad_put_number_last(std::int32_t value);
int gencad_put_point(std::int32_t x, std::int32_t y);
int gencad_put_point_last(std::int32_t x, std::int32_t y);
int gencad_put_newline();
// the text through a format of one "%s", as it is
int gencad_put_format(const char* format, const char* text);

// ---- export ------------------------------------------------------------------
// 0, or the first error: 1 after its message, 2 out of memory
int gencad_export(AppState* app, std::FILE* out);
void gencad_name_layers(AppState* app);
// the layer's GenCAD name; null when it has none
const char* gencad_layer_name(LayerRec* layer);
// the section writers: 0, or 1 after a failed write (753/1 shown) or when a
// pad or padstack entry could not be made (no_entry set)
int gencad_write_header(AppState* app);
int gencad_write_board(AppState* app);
int gencad_write_pads(AppState* app);
int gencad_write_padstacks(AppState* app);
int gencad_write_shapes(AppState* app);
int gencad_write_components(AppState* app);
int gencad_write_devices(AppState* app);
int gencad_write_signals(AppState* app);
int gencad_write_tracks(AppState* app);
int gencad_write_layers(AppState* app);
int gencad_write_routes(AppState* app);
// one drawn item; in_board: polygons are not written (753/27 instead)
int gencad_write_item(AppState* app, Item* item, int in_board);
int gencad_write_net_items(AppState* app, ListHead* items);
