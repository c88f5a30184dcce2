// ACCEL ASCII files (Tango PRO and ACCEL EDA designs): the token reader, the
// object and keyword tables, and the writer primitives the import and the
// export share. Private to cadx/.
#pragma once

#include <cstdint>
#include <cstdio>

struct AppState;
struct ListHead;

// Statuses of every reader and writer operation.
constexpr int kAccelOk = 0;
constexpr int kAccelError = 1;        // an error, or the end of the file
constexpr int kAccelNoMemory = 2;
constexpr int kAccelUnexpected = 8;   // not the token asked for; the caller decides
constexpr int kAccelCancelled = 9;
constexpr int kAccelNoArea = 13;      // a point list that encloses no area

// Message modules: the import's and the export's.
constexpr int kAccelImportModule = 222;
constexpr int kAccelExportModule = 615;

// Token types.
constexpr int kAccelTokEnd = 0;
constexpr int kAccelTokWord = 1;
constexpr int kAccelTokString = 2;
constexpr int kAccelTokInteger = 3;
constexpr int kAccelTokReal = 4;
constexpr int kAccelTokOpen = 5;
constexpr int kAccelTokClose = 6;

constexpr int kAccelTextBytes = 511;      // the token buffer
constexpr int kAccelStringKeep = 509;     // characters of a quoted string kept
constexpr int kAccelWordKeep = 510;       // characters of a bare word kept

// File units of numbers.
constexpr int kAccelUnitMil = 0;
constexpr int kAccelUnitMm = 1;

struct ImportFault;

struct AccelReader {
    AppState* app;
    std::FILE* stream;
    char* text;                    // the token text, kAccelTextBytes
    std::int32_t type;             // kAccelTok...
    std::int32_t line;             // from 1; a CR LF pair is one line end
    std::int32_t chars_since_step; // characters read since the last progress step
    std::int32_t look;             // the look-ahead character
    std::int32_t at_end;           // the stream reported its end
    std::int32_t last_cr;          // the last character read was a CR
    std::int32_t unit;             // the file unit, kAccelUnitMil until the header sets it
    std::int32_t text_cut;         // a string over 509 or a word over 510 characters was cut
    std::int32_t quiet;            // checking a file only: the lexer's errors show nothing
    std::int32_t token_line;       // the line the current token began in
    std::int32_t object;           // the object word last opened, whose values are read
    ImportFault* fault;            // where the first damaged value is noted; null: nowhere
};

// ---- the two tables: position of a word (the end marker's when absent) ----
constexpr int kAccelObjectCount = 282;   // with the end marker "ZZOBJEND"
constexpr int kAccelKeywordCount = 153;  // with the end marker "ZZKEYEND"
constexpr int kAccelObjUnknown = kAccelObjectCount - 1;
constexpr int kAccelKeyUnknown = kAccelKeywordCount - 1;
int accel_object_index(const char* word);
int accel_keyword_index(const char* word);
const char* accel_object_name(int index);
const char* accel_keyword_name(int index);

// Object words the code names (their positions in the table).
enum AccelObject : int {
    kAoAlts = 0, kAoAlttype = 1, kAoArc = 7, kAoAsciiheader = 8, kAoAsciiversion = 9, kAoAttachedpattern = 10,
    kAoAttachedsymbol = 11, kAoAttr = 12, kAoCompdef = 21, kAoCompheader = 22, kAoCompinst = 23, kAoComppin = 25,
    kAoComppinref = 26, kAoCompref = 27, kAoCopperpour = 30, kAoCopperpour95 = 31, kAoCutout = 37,
    kAoCutoutoutline = 38, kAoDefaultpindes = 40, kAoDemorganalt = 41, kAoDepth = 42, kAoDesignauthor = 44,
    kAoDesigndate = 45, kAoDesigninfo = 46, kAoDesignrevision = 47, kAoDesigntime = 48, kAoDesigntitle = 49,
    kAoDesignview = 50, kAoDetail = 51, kAoDiagram = 52, kAoDimdimlinegraphics = 53, kAoDimension = 54,
    kAoDimensionref = 55, kAoDimgraphic = 56, kAoDimgraphics = 57, kAoDimextlinegraphics = 58,
    kAoDimtextgraphics = 59, kAoEndrange = 71, kAoExtent = 72, kAoField = 73, kAoFielddef = 74, kAoFieldset = 75,
    kAoFileunits = 77, kAoFillets = 78, kAoFillpoly = 79, kAoFirst = 80, kAoFont = 81, kAoFontface = 82,
    kAoFontfamily = 83, kAoFontheight = 84, kAoFonttype = 85, kAoFromto = 86, kAoGateeq = 88, kAoGluepoint = 91,
    kAoGrid = 92, kAoGriddfns = 93, kAoHolediam = 97, kAoIeeealt = 99, kAoInfopoint = 101, kAoInsidediam = 102,
    kAoIscoppertie = 106, kAoIsflipped = 109, kAoIsholeplated = 110, kAoIsplane = 111, kAoIsland = 112,
    kAoIslandoutline = 113, kAoIsvisible = 118, kAoJustify = 122, kAoLayerbias = 123, kAoLayercontents = 124,
    kAoLayerdef = 125, kAoLayernum = 128, kAoLayernumref = 129, kAoLayertype = 131, kAoLibrary = 132, kAoLine = 133,
    kAoLinekeepout = 134, kAoLocalswell = 136, kAoMetafile = 137, kAoMultilayer = 138, kAoNet = 140,
    kAoNetlist = 141, kAoNetnameref = 142, kAoNode = 143, kAoNumpads = 146, kAoNumparts = 147, kAoNumpins = 148,
    kAoNumtype = 149, kAoOriginalname = 155, kAoOutsidediam = 170, kAoPad = 173, kAoPadnum = 174,
    kAoPadpinmap = 175, kAoPadshape = 176, kAoPadshapetype = 177, kAoPadstyledef = 178, kAoPadstyleref = 179,
    kAoPartnum = 182, kAoPasteswell = 183, kAoPattern = 184, kAoPatterndef = 185, kAoPatternname = 186,
    kAoPatternnum = 187, kAoPatternref = 188, kAoPcbdesign = 189, kAoPcbdesignheader = 190, kAoPcbpoly = 191,
    kAoPickpoint = 193, kAoPineq = 196, kAoPlaneobj = 201, kAoPlaneoutline = 202, kAoPlaneswell = 203,
    kAoPoly = 204, kAoPolycutout = 205, kAoPolykeepout = 206, kAoPourbackoff = 207, kAoPouroutline = 208,
    kAoPourspacing = 209, kAoPourtype = 210, kAoPt = 214, kAoRadius = 215, kAoRefdesprefix = 216,
    kAoRefdesref = 217, kAoRefpoint = 218, kAoRelorigin = 219, kAoRoom = 220, kAoRotation = 221, kAoShapeheight = 227,
    kAoShapeoutline = 228, kAoShapewidth = 229, kAoSides = 234, kAoSolderswell = 235, kAoSpokewidth = 237,
    kAoStartangle = 238, kAoStartrange = 239, kAoStrokewidth = 240, kAoSweepangle = 242, kAoSymbolname = 245,
    kAoSympinnum = 247, kAoTable = 248, kAoText = 249, kAoTextstyledef = 250, kAoTextstyleref = 251,
    kAoThermal = 252, kAoThermalwidth = 254, kAoTienetvalue = 255, kAoUseglobalswell = 266, kAoVertex = 267,
    kAoVia = 268, kAoViashape = 269, kAoViashapetype = 270, kAoViastyledef = 271, kAoViastyleref = 272,
    kAoWidth = 277, kAoWorkspacesize = 279,
};

// Keywords the code names.
enum AccelKeyword : int {
    kAkAccelAscii = 0, kAkAlphabetic = 2, kAkCenter = 18, kAkDirect = 40, kAkDrlsym = 45, kAkEllipse = 47,
    kAkFalse = 48, kAkHatch45pour = 59, kAkHatch90pour = 60, kAkHorizpour = 64, kAkLeft = 71, kAkLowercenter = 72,
    kAkLowerleft = 73, kAkLowerright = 74, kAkMil = 75, kAkMm = 76, kAkMthole = 77, kAkNonsignal = 81,
    kAkNormal = 82, kAkNumeric = 84, kAkOval = 92, kAkPlane = 98, kAkPolygon = 101, kAkRect = 104, kAkRight = 106,
    kAkRndrect = 107, kAkSanserif = 108, kAkSerif = 109, kAkSignal = 113, kAkSolidpour = 126, kAkStroke = 127,
    kAkTangoproAscii = 129, kAkTarget = 130, kAkTherm45 = 131, kAkTherm90 = 132, kAkThrm2 = 134, kAkThrm2_90 = 135,
    kAkThrm4 = 136, kAkThrm4_45 = 137, kAkTrue = 141, kAkUppercenter = 144, kAkUpperleft = 145, kAkUpperright = 146,
    kAkVertpour = 149,
};

// ---- messages ----
// a numbered message of the module, formatted with the arguments
void accel_message(int module, int number, int severity, ...);
// Errors accel_message showed since it was last set to 0: an import that
// showed one is not taken in.
extern int g_accel_errors_shown;

// ---- the reader ----
// null when memory runs out
AccelReader* accel_reader_new(AppState* app, std::FILE* stream);
void accel_reader_reset(AccelReader* reader, std::FILE* stream);
void accel_reader_free(AccelReader* reader);
int accel_lex(AccelReader* reader);
int accel_read_keyword(AccelReader* reader, int* index);
int accel_next_object(AccelReader* reader, int* index);
int accel_skip_object(AccelReader* reader);
int accel_close_object(AccelReader* reader);
int accel_expect_object(AccelReader* reader, int index);
int accel_expect_one_of(AccelReader* reader, int a, int b);
// the texts are copied into out, cut to size bytes with their terminator
int accel_read_string(AccelReader* reader, char* out, int size);
int accel_read_token_text(AccelReader* reader, char* out, int size);
// a token that must be a whole number (of any length), its text copied: a
// pad number
int accel_read_number_text(AccelReader* reader, char* out, int size);
// Notes in the reader's fault that value i (from 0) of the object being
// read, named name, is damaged: "OBJECT record: field i+1 (name) ...".
// Returns kAccelError.
int accel_value_fault(AccelReader* reader, int i, const char* name, const char* what);
int accel_read_integer(AccelReader* reader, std::int32_t* value);
// database units; the reader then stands on the token after the number (or its unit word)
int accel_read_number(AccelReader* reader, std::int32_t* value);
int accel_read_point(AccelReader* reader, std::int32_t* x, std::int32_t* y);
// degrees, finite
int accel_read_angle(AccelReader* reader, double* degrees);
int accel_read_bool(AccelReader* reader, int* flag);
// the aperture-table index of a Round aperture of the width read
int accel_read_width_aperture(AccelReader* reader, int* index);

// ---- the writer: each 0, or 1 after a failed write (message 1 of 615) ----
// the program state whose units the coordinates are written in
void accel_writer_bind(AppState* app);
AppState* accel_writer_app();
int accel_writer_indent();
int accel_write_open(std::FILE* out, int object, int indent);
int accel_write_open_line(std::FILE* out, int object, int indent);
int accel_write_open_named(std::FILE* out, int object, const char* name, int indent);
int accel_write_close(std::FILE* out);
int accel_write_close_at(std::FILE* out, int indent);
int accel_write_point(std::FILE* out, std::int32_t x, std::int32_t y);
// indent blanks, (PT x y) and a line end
int accel_write_point_line(std::FILE* out, std::int32_t x, std::int32_t y, int indent);
int accel_write_coord_prop(std::FILE* out, int object, std::int32_t value);
int accel_write_int_prop(std::FILE* out, int object, int n);
int accel_write_string_prop(std::FILE* out, int object, const char* text);
int accel_write_keyword_prop(std::FILE* out, int object, int keyword);
int accel_write_angle_prop(std::FILE* out, int object, double degrees);
int accel_write_rotation(std::FILE* out, double degrees);
int accel_write_coord_line(std::FILE* out, int object, std::int32_t value, int indent);
int accel_write_keyword_line(std::FILE* out, int object, int keyword, int indent);
int accel_write_string_line(std::FILE* out, int object, const char* text, int indent);
int accel_write_int_line(std::FILE* out, int object, int n, int indent);
int accel_write_quoted(std::FILE* out, const char* text);
int accel_write_word(std::FILE* out, const char* text);
int accel_write_newline(std::FILE* out);
// the text as it stands
int accel_write_raw(std::FILE* out, const char* text);
// indent blanks
int accel_write_blanks(std::FILE* out, int indent);
// the bound state's units are not mils
int accel_units_metric();
// a coordinate as the file writes it: trimmed, in mils or millimetres as the
// file header says (one shared buffer)
const char* accel_format_coord(std::int32_t value);
// the simplification tolerance of written outlines: 0.01 mm metric, 0.1 mil otherwise
std::int32_t accel_outline_tolerance();
// the points of a vertex list as (PT x y) lines at the indent, last to first,
// each minus (ox, oy), the first left out when the list is closed
int accel_write_point_lines(std::FILE* out, ListHead* vertices, std::int32_t ox, std::int32_t oy, int indent);
