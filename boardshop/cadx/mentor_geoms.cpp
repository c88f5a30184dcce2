// The geometry file ("geoms_ascii") of a Board Station directory: "$$"
// statements that create geometries (board, components, pins, vias, ...)
// and add lines, polygons, arcs, flashes, texts, instances and properties
// to the geometry last created.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "cadx/mentor_internal.h"
#include "model/fields.h"
#include "model/import_guard.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"

namespace {

// Shape codes for apt_table_find_or_add_shape. A round takes the same size twice, while a donut
// takes its outer size and a second, smaller one.
constexpr int kMgRound = 1;
constexpr int kMgDonut = 7;
// Already in database units: it goes to the aperture table without passing through mentor_length.
constexpr std::int32_t kMgDefaultWidth = 25400;
constexpr int kMgModule = 660;

// These are the codes mentor_keyword returns for the statement words; mentor_geom_statement picks
// the reader by them.
constexpr std::int32_t kMkAdd = 172, kMkArc = 175, kMkAttribute = 176, kMkCircle = 177, kMkCopyLayers = 178;
// The creating codes must stay one unbroken run. mentor_geom_statement tests the range 179 to 188,
// and mentor_list_of_code subtracts 179 to index import->geometries and the statement names, so
// 180 selects entry 1 and 188 entry 9.
constexpr std::int32_t kMkCreateBoard = 179, kMkCreateComponent = 180, kMkCreateVia = 188;
constexpr std::int32_t kMkInitial = 190, kMkPage = 194, kMkPath = 195, kMkPolygon = 197, kMkStartGroup = 199;
constexpr std::int32_t kMkTemplateLayer = 201, kMkTerminal = 205, kMkText = 206;
// each option's three words have consecutive codes from its "@no" word
constexpr std::int32_t kMkNoDegrees = 208, kMkDegreesAbsent = 209;
constexpr std::int32_t kMkNoMirror = 211, kMkMirrorAbsent = 212;
constexpr std::int32_t kMkNoCenter = 224, kMkCenterAbsent = 225;
constexpr std::int32_t kMkNoRadius = 227, kMkRadiusAbsent = 228, kMkRadius = 229;
constexpr std::int32_t kMkNoDraw = 239;
constexpr std::int32_t kMkNoSnap = 242;
constexpr std::int32_t kMkRightReading = 330;

// One style shared by all texts of the import. mentor_text_style clears and refills it on each
// call, so a pointer to it describes only the latest text.
TextStyle g_mentor_text_style;

// An option's words run from its "@no" word: with first 227 the codes 227, 228 and 229 pass, and
// 230 does not.
bool mentor_option_ok(std::int32_t code, std::int32_t first)
{
    return code >= first && code <= first + 2;
}

// An option field: one of the three words from first, else a syntax error.
int mentor_option(MentorImport* import, MentorToken* token, std::int32_t first, std::int32_t* out)
{
    // *out is written only for an accepted word, so after an error the caller's field keeps its
    // default.
    const std::int32_t code = mentor_keyword(token->text);
    if (!mentor_option_ok(code, first))
        return mentor_syntax_error(import, token);
    *out = code;
    return 0;
}

// Starts from 0.0, so a conversion that stores nothing reads as zero.
double mentor_field_number(const MentorToken* token)
{
    double value = 0.0;
    mentor_number(token->kind, token->text, &value);
    return value;
}

// An angle field: beyond kImportAngleLimit degrees it is damage.
int mentor_field_angle(MentorImport* import, const MentorToken* token, double* out)
{
    *out = mentor_field_number(token);
    // A rejected angle is stored as 0.0 before the error is raised, so no out-of-range value stays
    // in the caller's fields.
    if (import_angle_ok(*out))
        return 0;
    *out = 0.0;
    return mentor_error(import, token, "Angle out of range\n");
}

// The layer of a drawing statement, field 1 of its record: a name the
// layers file lists. Another name would leave what it draws on no layer: an
// error naming the statement and the field, and 1. No name draws on none.
int mentor_geom_layer(MentorImport* import, const MentorToken* token, const char* statement,
                      const std::string& name)
{
    // An empty name passes here, and mentor_line_attr later turns it into a null layer.
    if (name.empty() || mentor_layer_find(import, name.c_str()))
        return 0;
    // The fault points at start_line, where the statement began, because the token has already
    // moved past the fields by the time the layer is checked.
    return mentor_field_fault(import, token->start_line, statement, 0, name.c_str(), "layer",
                                   "names no layer of the layers file");
}

// A drawing statement before any creating statement: what it draws would
// belong to no geometry. An error naming the statement, and 1.
int mentor_geom_orphan(MentorImport* import, const MentorToken* token, const char* statement)
{
    char text[kMentorTextBytes + 64];
    str_format(text, sizeof text, "%s record: comes before any geometry is created\n", statement);
    return mentor_error_at(import, token->start_line, text);
}

// A length field of a statement in the units in force: beyond the database
// it is damage, an error naming the field, and 1.
int mentor_geom_range(MentorImport* import, const MentorToken* token, const char* statement, int index,
                      const char* name, double value)
{
    // The current geometry's own units, set by its "$$page", take precedence over those of the
    // import. The value is scaled to kMkTmil before the limit test, so the same number can pass in
    // one unit and fail in another.
    const std::int32_t units = import->geometry ? import->geometry->units : import->units;
    if (import_coord_ok(value * mentor_factor(units, kMkTmil)))
        return 0;
    char text[40];
    str_format(text, sizeof text, "%g", value);
    return mentor_field_fault(import, token->start_line, statement, index, text, name,
                                   "is beyond the database limit of 715000000 units");
}

// The current geometry's items or pads; none without a geometry.
void mentor_drop_points(MentorImport* import, MentorPointList* points)
{
    // Empties both the statement's points and the current list, so points gathered by "$$initial"
    // and "$$terminal" serve one path or polygon and do not leak into the next. Call it only after
    // mentor_vertices has read them.
    mentor_points_free(points);
    mentor_points_free(&import->points);
}

// The statement's points converted, or the current list's when it has none.
ListHead* mentor_vertices(MentorImport* import, const MentorPointList* points)
{
    // The statement's own points win outright; the two lists are never joined. When both are empty
    // the result is an empty vertex list, so null always means that memory ran out.
    const MentorPointList* source = points->first ? points : &import->points;
    ListHead* vertices = vtx_list_new();
    if (!vertices)
        return nullptr;
    for (MentorPoint* p = source->first; p; p = p->next) {
        std::int32_t x = 0, y = 0;
        mentor_point(import, p->x, p->y, &x, &y);
        // The half-built list is still owned here, so it is freed before null is returned.
        if (!vtx_append(vertices, x, y, 0)) {
            vtx_list_free(vertices, 1);
            return nullptr;
        }
    }
    return vertices;
}

// A bracketed item "(x, y[, name])": the current token is its bracket.
int mentor_bracket_item(MentorImport* import, MentorToken* token, double* x, double* y)
{
    // Reads "(10, 20)" as x 10 and y 20. In "(10, 20, name)" the third part may be a word or a
    // string.
    if (mentor_read_real(token, x) || mentor_expect_comma(token) || mentor_read_real(token, y))
        return mentor_syntax_error(import, token);
    if (mentor_token_next(token))
        return mentor_syntax_error(import, token);
    if (token->kind != kMentorClose) {
        // The name is only checked for its kind and then dropped; the closing bracket must follow
        // it directly.
        if (!mentor_is_comma(token) || mentor_token_next(token) ||
            (token->kind != kMentorWord && token->kind != kMentorString) || mentor_expect_close(token))
            return mentor_syntax_error(import, token);
    }
    token->kind = kMentorWord;  // the item's bracket does not end the field list
    return 0;
}

// ---- creating statements -------------------------------------------------------------

int mentor_list_of_code(std::int32_t code) { return code - kMkCreateBoard; }

// The name is put in by replacing the first "%s" in the string and not by a formatting call, so
// percent signs inside a name stay plain text. Without a message text an empty string is shown.
void mentor_footprint_message(const char* name)
{
    int help = 0;
    const char* format = msg_get(kMgModule, 162, &help, nullptr, nullptr);
    std::string text = format ? format : "";
    const std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, name);
    msg_show(text.c_str(), kSeverityError, help);
}

// Gives a component geometry its footprint in the design's footprint library. The library name is
// cut to a 16-byte buffer, so two long geometry names can shorten to the same one; the later then
// becomes "Mentor" and a number.
int mentor_make_footprint(MentorImport* import, MentorGeometry* geometry)
{
    AppState* app = import->state;
    LibList* library = dsn_footprint_list(app, 0);
    char name[32];
    str_copy_n(name, geometry->name, 16);
    if (library && lib_footprint_find(library, name))
        str_format(name, sizeof name, "Mentor%ld", import->footprint_counter++);
    // A missing library and a failed creation both arrive here as a null footprint. Either one
    // shows the message and aborts the whole import.
    FootprintDef* footprint = library ? lib_fp_create(library, name) : nullptr;
    if (!footprint) {
        mentor_footprint_message(geometry->name);
        import->abort = 1;
        return 1;
    }
    // The library made the footprint, and the geometry and the import only point to it.
    // mentor_geom_text uses import->footprint to place the reference designator.
    geometry->footprint = footprint;
    import->footprint = footprint;
    return 0;
}

// Reads ("name"[, keyword]); and makes the new geometry current, so the statements that follow add
// to it until the next creating statement. Nothing is allocated until the whole statement has been
// read and the name found to be free.
int mentor_geom_create(MentorImport* import, MentorToken* token, std::int32_t code)
{
    if (mentor_expect_open(token) || mentor_token_next(token) || token->kind != kMentorString)
        return mentor_syntax_error(import, token);
    // Copied because the token is reused for the rest of the statement.
    std::string name = token->text;
    if (mentor_token_next(token))
        return mentor_syntax_error(import, token);
    if (token->kind != kMentorClose) {
        if (!mentor_is_comma(token))
            return mentor_syntax_error(import, token);
        // The keyword must be a known one, since code 0 is refused, but its value is not kept.
        std::int32_t keyword = 0;
        if (mentor_read_keyword(token, &keyword) || keyword == 0)
            return mentor_syntax_error(import, token);
        if (mentor_expect_close(token))
            return mentor_syntax_error(import, token);
    }
    if (mentor_expect_semicolon(token))
        return mentor_syntax_error(import, token);
    // a second geometry of a name in its list could never be found: what
    // it holds would be lost
    static const char* const kStatements[] = {
        "$$create_board", "$$create_component", "$$create_drawing",       "$$create_generic_part",
        "$$create_panel", "$$create_pin",       "$$create_probe",         "$$create_stackup",
        "$$create_test_fixture", "$$create_via",
    };
    // Only the list of the same kind is searched, so a pin and a via may share a name.
    if (mentor_geom_find(import->geometries[mentor_list_of_code(code)], name.c_str()))
        return mentor_field_fault(import, token->start_line, kStatements[mentor_list_of_code(code)], 0,
                                  name.c_str(), "name", "is created already");
    // Each allocation is tried only if the one before it succeeded, so the single test of pads
    // covers all three, and the cleanup undoes just what was made.
    auto* geometry = static_cast<MentorGeometry*>(mem_alloc(sizeof(MentorGeometry)));
    ListHead* items = geometry ? lst_new() : nullptr;
    ListHead* pads = items ? lst_new() : nullptr;
    if (!pads) {
        if (items)
            lst_free_if_empty(items);
        if (geometry)
            mem_free(geometry, sizeof(MentorGeometry));
        return mentor_fail_memory(import);
    }
    // Zeroing makes the page values, instances, properties and the paged mark start out empty. It
    // has to come before the fields are filled in.
    std::memset(geometry, 0, sizeof *geometry);
    str_copy_n(geometry->name, name.c_str(), sizeof geometry->name);
    geometry->kind = code;
    geometry->line = token->start_line;
    geometry->items = items;
    geometry->pads = pads;
    // Walking the link pointers appends at the tail. The list keeps the order of the file, and an
    // empty list needs no special case.
    MentorGeometry** link = &import->geometries[mentor_list_of_code(code)];
    while (*link)
        link = &(*link)->next;
    *link = geometry;
    import->geometry = geometry;
    // The geometry is already linked at this point, so if the footprint fails
    // mentor_geometries_free still releases it.
    if (code == kMkCreateComponent)
        return mentor_make_footprint(import, geometry);
    return 0;
}

// "$$template_layer": a name, an optional keyword; read and not used.
int mentor_geom_template_layer(MentorImport* import, MentorToken* token)
{
    // Accepts ("name"); or ("name", keyword); and changes nothing in the import.
    if (mentor_expect_open(token) || mentor_token_next(token) || token->kind != kMentorString ||
        mentor_token_next(token))
        return mentor_syntax_error(import, token);
    if (token->kind != kMentorClose) {
        std::int32_t keyword = 0;
        if (!mentor_is_comma(token) || mentor_read_keyword(token, &keyword) || mentor_expect_close(token))
            return mentor_syntax_error(import, token);
    }
    return mentor_expect_semicolon(token) ? mentor_syntax_error(import, token) : 0;
}

// Checks the form ("name"); and drops the name. The current geometry does not change, so a group
// leaves no trace in the design.
int mentor_geom_start_group(MentorImport* import, MentorToken* token)
{
    if (mentor_expect_open(token) || mentor_token_next(token) || token->kind != kMentorString ||
        mentor_expect_close(token) || mentor_expect_semicolon(token))
        return mentor_syntax_error(import, token);
    return 0;
}

// ---- "$$page" ------------------------------------------------------------------------

struct MentorPageFields {
    // width_basis matters later: twice its value is the line width for statements that give none.
    double width_basis, third, fourth;
    std::int32_t units;
    // Set when the bracketed item was present, because an item at (0, 0) could not otherwise be
    // told from a missing one.
    int item;
    double item_x, item_y;
};

// Indexes count from the third value of the statement, since mentor_geom_page reads the first two
// itself.
int mentor_page_field(MentorImport* import, MentorToken* token, int index, void* data)
{
    auto* f = static_cast<MentorPageFields*>(data);
    switch (index) {
    case 0: f->width_basis = mentor_field_number(token); return 0;
    case 1: f->units = mentor_keyword(token->text); return 0;
    case 2: f->third = mentor_field_number(token); return 0;
    case 3: f->fourth = mentor_field_number(token); return 0;
    case 4: f->item = 1; return mentor_bracket_item(import, token, &f->item_x, &f->item_y);
    // Fields 5 to 13 must each be one of the three draw words, codes 239 to 241. They are checked
    // and then dropped.
    default: {
        std::int32_t option = 0;
        return mentor_option(import, token, kMkNoDraw, &option);
    }
    }
}

// Two numbers are mandatory and up to 14 fields may follow. A geometry's "$$page" belongs before
// its drawing statements, because it sets the units their range checks use and the default line
// width.
int mentor_geom_page(MentorImport* import, MentorToken* token)
{
    static const MentorFieldClass kClasses[] = {
        kMentorFieldNumber,  kMentorFieldKeyword, kMentorFieldNumber,  kMentorFieldNumber,  kMentorFieldPoints,
        kMentorFieldKeyword, kMentorFieldKeyword, kMentorFieldKeyword, kMentorFieldKeyword, kMentorFieldKeyword,
        kMentorFieldKeyword, kMentorFieldKeyword, kMentorFieldKeyword, kMentorFieldKeyword,
    };
    double first = 0.0, second = 0.0;
    // Returns 1 without a message of its own. If none was recorded on the way,
    // mentor_read_geometries reports a syntax error that names the statement.
    if (mentor_expect_open(token) || mentor_read_real(token, &first) || mentor_expect_comma(token) ||
        mentor_read_real(token, &second) || mentor_expect_comma(token))
        return 1;
    // Value-initialised, so fields left out of the statement are stored as zero. A width_basis of
    // 0 makes mentor_line_attr use the fixed default width.
    MentorPageFields f{};
    if (mentor_field_list(import, token, kClasses, 14, 0, mentor_page_field, &f))
        return 1;
    if (MentorGeometry* g = import->geometry) {
        // a geometry's page is given once: a second one belongs to another
        if (g->paged) {
            char text[kMentorGeometryNameKeep + 80];
            str_format(text, sizeof text, "$$page record: the geometry %s has its $$page already\n", g->name);
            return mentor_error_at(import, token->start_line, text);
        }
        // Set only once all fields have been read, and what makes a second "$$page" for this
        // geometry an error.
        g->paged = 1;
        g->page[0] = first;
        g->page[1] = second;
        g->page[2] = f.width_basis;
        g->page[3] = f.third;
        g->page[4] = f.fourth;
        // From here on, mentor_geom_range measures this geometry's lengths in these units and no
        // longer in those of the import.
        g->units = f.units;
        if (f.item) {
            g->page_item = 1;
            g->page_x = f.item_x;
            g->page_y = f.item_y;
        }
        return 0;
    }
    // the units it gives would be lost
    return mentor_geom_orphan(import, token, "$$page");
}

// ---- point statements ------------------------------------------------------------------

struct MentorPointFields {
    MentorPointList points;
};

// Field 0 holds the points. The two options after it must be valid draw and snap words, but their
// values are not kept.
int mentor_initial_field(MentorImport* import, MentorToken* token, int index, void* data)
{
    auto* f = static_cast<MentorPointFields*>(data);
    std::int32_t option = 0;
    switch (index) {
    case 0: mentor_points_free(&f->points); return mentor_read_points(import, token, &f->points);
    case 1: return mentor_option(import, token, kMkNoDraw, &option);
    default: return mentor_option(import, token, kMkNoSnap, &option);
    }
}

// Starts a new current point list, which "$$terminal" can extend and a "$$path" or "$$polygon"
// without points of its own then draws.
int mentor_geom_initial(MentorImport* import, MentorToken* token)
{
    static const MentorFieldClass kClasses[] = {kMentorFieldPoints, kMentorFieldKeyword, kMentorFieldKeyword};
    MentorPointFields f{};
    // On failure only the points read so far are freed, and the list that was current stays as it
    // was.
    if (mentor_expect_open(token) || mentor_field_list(import, token, kClasses, 3, 0, mentor_initial_field, &f)) {
        mentor_points_free(&f.points);
        return 1;
    }
    // The points are handed over to the import here, so f.points is not freed on this path.
    mentor_points_set_current(import, &f.points);
    return 0;
}

// The list is emptied before reading, so the field starts from no points.
int mentor_terminal_field(MentorImport* import, MentorToken* token, int index, void* data)
{
    auto* f = static_cast<MentorPointFields*>(data);
    if (index == 0) {
        mentor_points_free(&f->points);
        return mentor_read_points(import, token, &f->points);
    }
    return 0;  // the keyword is not used
}

// Appends its points to the current list. After an initial (0, 0) and a terminal (10, 0), a path
// without points runs from (0, 0) to (10, 0).
int mentor_geom_terminal(MentorImport* import, MentorToken* token)
{
    static const MentorFieldClass kClasses[] = {kMentorFieldPoints, kMentorFieldKeyword};
    MentorPointFields f{};
    if (mentor_expect_open(token) || mentor_field_list(import, token, kClasses, 2, 0, mentor_terminal_field, &f)) {
        mentor_points_free(&f.points);
        return 1;
    }
    if (!f.points.first)
        return 0;
    // The nodes are relinked and not copied. The import owns them afterwards, and freeing f.points
    // here would break the current list.
    if (import->points.last)
        import->points.last->next = f.points.first;
    else
        import->points.first = f.points.first;
    import->points.last = f.points.last;
    return 0;
}

// ---- "$$path" and "$$polygon" ------------------------------------------------------------

struct MentorPathFields {
    std::string layer;
    // Stays 0 when the field is left out, and also for polygons, whose reader has no width field.
    double width;
    MentorPointList points;
};

// Field 2, a string, is accepted and ignored.
int mentor_path_field(MentorImport* import, MentorToken* token, int index, void* data)
{
    auto* f = static_cast<MentorPathFields*>(data);
    switch (index) {
    case 0: f->layer = token->text; return 0;
    case 1: f->width = mentor_field_number(token); return 0;
    case 3: mentor_points_free(&f->points); return mentor_read_points(import, token, &f->points);
    default: return 0;
    }
}

// A polygon has no width, so its points sit at index 2, one earlier than in a path. The string at
// index 1 is ignored.
int mentor_polygon_field(MentorImport* import, MentorToken* token, int index, void* data)
{
    auto* f = static_cast<MentorPathFields*>(data);
    switch (index) {
    case 0: f->layer = token->text; return 0;
    case 2: mentor_points_free(&f->points); return mentor_read_points(import, token, &f->points);
    default: return 0;
    }
}

// Both statements share one course: read the fields, check geometry and layer, turn the points
// into vertices, then add one item to the current geometry.
int mentor_geom_path(MentorImport* import, MentorToken* token, bool polygon)
{
    static const MentorFieldClass kPath[] = {kMentorFieldString, kMentorFieldNumber, kMentorFieldString,
                                             kMentorFieldPoints};
    static const MentorFieldClass kPolygon[] = {kMentorFieldString, kMentorFieldString, kMentorFieldPoints};
    MentorPathFields f{};
    int failed = mentor_expect_open(token);
    if (!failed)
        failed = polygon ? mentor_field_list(import, token, kPolygon, 3, 0, mentor_polygon_field, &f)
                         : mentor_field_list(import, token, kPath, 4, 0, mentor_path_field, &f);
    if (failed) {
        mentor_points_free(&f.points);
        return 1;
    }
    // Without a geometry the points are dropped first, so the failed statement leaves none behind.
    ListHead* items = mentor_current_items(import);
    if (!items) {
        mentor_drop_points(import, &f.points);
        return mentor_geom_orphan(import, token, polygon ? "$$polygon" : "$$path");
    }
    if (mentor_geom_layer(import, token, polygon ? "$$polygon" : "$$path", f.layer)) {
        mentor_drop_points(import, &f.points);
        return 1;
    }
    AppState* app = import->state;
    DrawAttr attr{};
    // A polygon passes width 0, which selects the page's width or the fixed default for its
    // outline.
    mentor_line_attr(import, f.layer.c_str(), polygon ? 0.0 : f.width, &attr);
    // The conversion has to come before the drop below, because the vertices may come from the
    // import's current list, which the drop empties.
    ListHead* vertices = mentor_vertices(import, &f.points);
    mentor_drop_points(import, &f.points);
    if (!vertices)
        return mentor_fail_memory(import);
    Item* item = nullptr;
    if (!polygon) {
        item = itm_add_line(app, items, vertices, &attr, nullptr, 0);
    } else {
        // The outline is closed before its orientation is taken, so a file may leave out the
        // repeated first point.
        poly_close_vertices(vertices);
        const int orientation = poly_orientation(vertices);
        // Orientation 0 means the outline has no turning sense to fill by, as when all its points
        // lie on one line. It is kept as a plain line and not lost.
        if (orientation == 0) {
            DrawAttr line{};
            mentor_line_attr(import, f.layer.c_str(), 0.0, &line);
            item = itm_add_line(app, items, vertices, &line, nullptr, 0);
        } else {
            // the model's polygons run clockwise (sense 1)
            if (orientation < 0)
                poly_reverse_vertices(vertices);
            item = itm_add_poly(app, items, vertices, &attr, 1, 0, nullptr, 0);
        }
    }
    // A successful add takes over the vertices. Only when no item was made do they still belong to
    // this function.
    if (!item) {
        vtx_list_free(vertices, 1);
        return mentor_fail_memory(import);
    }
    return 0;
}

// ---- "$$arc" and "$$circle" ----------------------------------------------------------------

struct MentorArcFields {
    std::string layer;
    // Slots 0 to 5 hold the coordinates of the three points in pairs, and slot 6 the width.
    double values[7];  // x1 .. y3, width
    // Both options begin at their "absent" word, so an arc that leaves the fields out counts the
    // same as one that writes that word.
    std::int32_t centre = kMkCenterAbsent;
    std::int32_t radius = kMkRadiusAbsent;
};

int mentor_arc_field(MentorImport* import, MentorToken* token, int index, void* data)
{
    auto* f = static_cast<MentorArcFields*>(data);
    if (index == 0) {
        f->layer = token->text;
        return 0;
    }
    // Shifted down by one because the layer takes index 0: field 3, which is x2, goes to slot 2.
    if (index >= 1 && index <= 7) {
        f->values[index - 1] = mentor_field_number(token);
        return 0;
    }
    if (index == 9)
        return mentor_option(import, token, kMkNoCenter, &f->centre);
    if (index == 10)
        return mentor_option(import, token, kMkNoRadius, &f->radius);
    return 0;
}

// Three points define the arc, and the result is one of three items: a full circle when the first
// and third meet, a straight chord when no circle fits, otherwise an arc.
int mentor_geom_arc(MentorImport* import, MentorToken* token)
{
    static const MentorFieldClass kClasses[] = {
        kMentorFieldString, kMentorFieldNumber, kMentorFieldNumber, kMentorFieldNumber,
        kMentorFieldNumber, kMentorFieldNumber, kMentorFieldNumber, kMentorFieldNumber,
        kMentorFieldString, kMentorFieldKeyword, kMentorFieldKeyword,
    };
    // the layer, the three points and the width (which may be left empty)
    // are always written
    static const FieldRecord kRecord = {"$$arc", 8, 11};
    static const char* const kNames[] = {"layer", "x1", "y1", "x2", "y2", "x3", "y3"};
    MentorArcFields f{};
    if (mentor_expect_open(token) ||
        mentor_field_list(import, token, kClasses, 11, 0, mentor_arc_field, &f) ||
        mentor_fields_required(import, token, &kRecord, kNames, 7))
        return 1;
    ListHead* items = mentor_current_items(import);
    if (!items)
        return mentor_geom_orphan(import, token, "$$arc");
    // Only an arc with both options at their "absent" word is drawn. With any other word the
    // statement is accepted and adds nothing, and its layer name is not checked.
    if (f.centre != kMkCenterAbsent || f.radius != kMkRadiusAbsent)
        return 0;
    if (mentor_geom_layer(import, token, "$$arc", f.layer))
        return 1;
    AppState* app = import->state;
    DrawAttr attr{};
    mentor_line_attr(import, f.layer.c_str(), f.values[6], &attr);
    // Later comparisons use the converted integer points, so points that differ only by less than
    // a database unit count as equal.
    DbPoint p[3];
    for (int i = 0; i < 3; ++i)
        mentor_point(import, f.values[2 * i], f.values[2 * i + 1], &p[i].x, &p[i].y);
    Item* item = nullptr;
    if (p[0].x == p[2].x && p[0].y == p[2].y) {
        // first and third point together: the full circle on the diameter to the second
        const std::int32_t cx = static_cast<std::int32_t>((std::int64_t(p[0].x) + p[1].x) / 2);
        // The sum is taken in 64 bits because two 32-bit coordinates can overflow when added.
        const std::int32_t cy = static_cast<std::int32_t>((std::int64_t(p[0].y) + p[1].y) / 2);
        // For points (0, 0) and (100, 0) the centre is (50, 0) and the radius 50. The halved
        // centre and the radius are both whole numbers, so an odd diameter of 101 also gives 50.
        const double r = std::hypot(double(p[0].x) - cx, double(p[0].y) - cy);
        item = itm_add_circle(app, items, cx, cy, static_cast<std::int32_t>(r), &attr, nullptr, 0);
    } else {
        DbPoint centre{};
        std::int32_t radius = 0;
        // The first and third points are known to differ in this branch, so two comparisons are
        // enough to show that all three are distinct.
        const bool distinct = !(p[0].x == p[1].x && p[0].y == p[1].y) && !(p[1].x == p[2].x && p[1].y == p[2].y);
        // The tests run from cheap to costly, and geo_circle_3_points is reached only with three
        // distinct points that are not on one line.
        if (!distinct || poly_turn_sign(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y) == 0 ||
            !geo_circle_3_points(p, &centre, &radius)) {
            // no circle through the points: the chord from the first to the third
            ListHead* vertices = vtx_list_new();
            if (!vertices || !vtx_append(vertices, p[0].x, p[0].y, 0) || !vtx_append(vertices, p[2].x, p[2].y, 0)) {
                vtx_list_free(vertices, 1);
                return mentor_fail_memory(import);
            }
            // As with paths, the vertices are freed here only if the item could not be made.
            item = itm_add_line(app, items, vertices, &attr, nullptr, 0);
            if (!item)
                vtx_list_free(vertices, 1);
        } else if (poly_turn_sign(p[1].x, p[1].y, p[0].x, p[0].y, p[2].x, p[2].y) <= 0) {
            // The turn sign at the first point tells on which side of the chord the second one
            // lies. Keeping or swapping the ends lets an arc drawn in one fixed sense pass through
            // the second point.
            item = itm_add_arc(app, items, centre.x, centre.y, radius, p[0].x, p[0].y, p[2].x, p[2].y, &attr,
                               nullptr, 0);
        } else {
            // The same circle with its ends exchanged, for a second point on the other side of the
            // chord.
            item = itm_add_arc(app, items, centre.x, centre.y, radius, p[2].x, p[2].y, p[0].x, p[0].y, &attr,
                               nullptr, 0);
        }
    }
    // All branches meet here, and a null item means that none could be allocated.
    return item ? 0 : mentor_fail_memory(import);
}

struct MentorCircleFields {
    std::string layer;
    // Size is a diameter unless the radius option carries the "radius" word.
    double x, y, size, width;
    std::int32_t radius = kMkRadiusAbsent;
};

// Field 5, a string, is accepted and ignored.
int mentor_circle_field(MentorImport*, MentorToken* token, int index, void* data)
{
    auto* f = static_cast<MentorCircleFields*>(data);
    switch (index) {
    case 0: f->layer = token->text; return 0;
    case 1: f->x = mentor_field_number(token); return 0;
    case 2: f->y = mentor_field_number(token); return 0;
    case 3: f->size = mentor_field_number(token); return 0;
    case 4: f->width = mentor_field_number(token); return 0;
    case 6: f->radius = mentor_keyword(token->text); return 0;
    default: return 0;
    }
}

// Makes a pad and not a line item: the circle becomes a flash of a round or donut aperture in the
// geometry's pad list.
int mentor_geom_circle(MentorImport* import, MentorToken* token)
{
    static const MentorFieldClass kClasses[] = {
        kMentorFieldString, kMentorFieldNumber, kMentorFieldNumber, kMentorFieldNumber,
        kMentorFieldNumber, kMentorFieldString, kMentorFieldKeyword,
    };
    // the layer, the centre, the size and the width (which may be left
    // empty) are always written
    static const FieldRecord kRecord = {"$$circle", 5, 7};
    static const char* const kNames[] = {"layer", "x", "y", "size"};
    MentorCircleFields f{};
    if (mentor_expect_open(token) ||
        mentor_field_list(import, token, kClasses, 7, 0, mentor_circle_field, &f) ||
        mentor_fields_required(import, token, &kRecord, kNames, 4))
        return 1;
    ListHead* pads = mentor_current_pads(import);
    if (!pads)
        return mentor_geom_orphan(import, token, "$$circle");
    // With the radius word, a size of 0.5 stands for a diameter of 1.0. The doubled value is the
    // one checked, because it is the one converted and stored.
    const double diameter = f.radius == kMkRadius ? 2.0 * f.size : f.size;
    // All checks come before the conversions to 32-bit units and before the aperture table is
    // touched, so a bad statement adds no aperture.
    if (mentor_geom_layer(import, token, "$$circle", f.layer) ||
        mentor_geom_range(import, token, "$$circle", 1, "x", f.x) ||
        mentor_geom_range(import, token, "$$circle", 2, "y", f.y) ||
        mentor_geom_range(import, token, "$$circle", 3, "size", diameter) ||
        mentor_geom_range(import, token, "$$circle", 4, "width", f.width))
        return 1;
    AppState* app = import->state;
    std::int32_t size = 0;
    if (f.radius == kMkNoRadius || f.radius == kMkRadiusAbsent)
        size = mentor_length(import, f.size);
    else if (f.radius == kMkRadius)
        size = mentor_length(import, 2.0 * f.size);
    const std::int32_t width = mentor_length(import, f.width);
    int dcode = -1;
    // The threshold applies to the width as written in the file, before conversion. A size of 1000
    // and a width of 200 in database units ask for a donut of 1000 and 800, and an empty or zero
    // width for a solid round of 1000.
    if (f.width > 0.000001)
        dcode =
            apt_table_find_or_add_shape(app->apertures, kMgDonut, size, size - width, 0.0, nullptr, nullptr);
    else
        dcode = apt_table_find_or_add_shape(app->apertures, kMgRound, size, size, 0.0, nullptr, nullptr);
    std::int32_t x = 0, y = 0;
    mentor_point(import, f.x, f.y, &x, &y);
    if (!pad_create(app, pads, x, y, mentor_layer_of_name(import, f.layer.c_str()), dcode, nullptr, 0))
        return mentor_fail_memory(import);
    return 0;
}

// ---- "$$text" ------------------------------------------------------------------------------

struct MentorTextFields {
    // These defaults hold for fields left out. A missing line width is therefore 0.01 and differs
    // from a written 0, which mentor_geom_text treats separately.
    double angle = 0.0, ratio = 0.0, line_width = 0.01;
    std::string font;
    std::int32_t reading = kMkRightReading;
};

// Fields 4 to 8 are accepted and ignored. The angle is the only one that can fail here.
int mentor_text_field(MentorImport* import, MentorToken* token, int index, void* data)
{
    auto* f = static_cast<MentorTextFields*>(data);
    switch (index) {
    case 0: return mentor_field_angle(import, token, &f->angle);
    case 1: f->ratio = mentor_field_number(token); return 0;
    case 2: f->line_width = mentor_field_number(token); return 0;
    case 3: f->font = token->text; return 0;
    case 9: f->reading = mentor_keyword(token->text); return 0;
    default: return 0;
    }
}

// Six values are mandatory: layer, text, x, y, height and justification. The ten fields after them
// are optional.
int mentor_geom_text(MentorImport* import, MentorToken* token)
{
    static const MentorFieldClass kClasses[] = {
        kMentorFieldNumber, kMentorFieldNumber, kMentorFieldNumber,  kMentorFieldString,  kMentorFieldString,
        kMentorFieldNumber, kMentorFieldNumber, kMentorFieldKeyword, kMentorFieldKeyword, kMentorFieldKeyword,
    };
    if (mentor_expect_open(token) || mentor_token_next(token) || token->kind != kMentorString)
        return mentor_syntax_error(import, token);
    // Copied because reading on overwrites the token's text; the same goes for the text below.
    const std::string layer = token->text;
    if (mentor_expect_comma(token) || mentor_token_next(token) || token->kind != kMentorString)
        return mentor_syntax_error(import, token);
    const std::string text = token->text;
    double x = 0.0, y = 0.0, height = 0.0;
    std::int32_t justification = 0;
    if (mentor_expect_comma(token) || mentor_read_real(token, &x) || mentor_expect_comma(token) ||
        mentor_read_real(token, &y) || mentor_expect_comma(token) || mentor_read_real(token, &height) ||
        mentor_expect_comma(token) || mentor_read_keyword(token, &justification) || mentor_expect_comma(token))
        return 1;
    MentorTextFields f{};
    if (mentor_field_list(import, token, kClasses, 10, 0, mentor_text_field, &f))
        return 1;
    ListHead* items = mentor_current_items(import);
    if (!items)
        return mentor_geom_orphan(import, token, "$$text");
    if (mentor_geom_layer(import, token, "$$text", layer))
        return 1;
    AppState* app = import->state;
    DrawAttr attr{};
    // A written width of 0 means the fixed default. It does not go through mentor_line_attr, which
    // would first try the width of the geometry's page.
    if (f.line_width == 0.0) {
        attr.layer = mentor_layer_of_name(import, layer.c_str());
        attr.dcode = apt_table_find_or_add_shape(app->apertures, kMgRound, kMgDefaultWidth, kMgDefaultWidth, 0.0,
                                                 nullptr, nullptr);
        // An aperture carries the width itself, marked by -1 here. The number is stored only when
        // no aperture could be had.
        attr.width = attr.dcode < 0 ? kMgDefaultWidth : -1;
    } else {
        mentor_line_attr(import, layer.c_str(), f.line_width, &attr);
    }
    // This may load a font file, and that load can abort the import, so the flag is tested before
    // the style is used.
    TextStyle* style = mentor_text_style(import, height, justification, f.angle, f.ratio, f.font.c_str());
    if (import->abort)
        return 1;
    std::int32_t px = 0, py = 0;
    mentor_point(import, x, y, &px, &py);
    // Right-reading text passes -1, -1 as its second point, and any other reading word repeats the
    // text's own position.
    const std::int32_t x2 = f.reading == kMkRightReading ? -1 : px;
    const std::int32_t y2 = f.reading == kMkRightReading ? -1 : py;
    // The placeholder matches in any letter case and is stored as "REF".
    const bool ref = str_icompare(text.c_str(), "^$ref") == 0;
    ListHead* target = items;
    // The placeholder goes to the footprint's reference graphics when there are any. Otherwise it
    // stays among the geometry's items, still as "REF".
    if (ref && import->footprint && lib_fp_refdes_graphics(import->footprint))
        target = lib_fp_refdes_graphics(import->footprint);
    if (!itm_add_text(app, target, ref ? "REF" : text.c_str(), px, py, x2, y2, style, &attr, nullptr, 0))
        return mentor_fail_memory(import);
    return 0;
}

// ---- "$$add" ------------------------------------------------------------------------------

struct MentorAddFields {
    std::string instance;
    // The scale is kept as a numerator and a denominator, so leaving both out means 1/1.
    double orientation = 0.0, num = 1.0, den = 1.0;
    std::int32_t degrees = kMkDegreesAbsent, mirror = kMkMirrorAbsent;
};

// Only the angle and the two option words are checked; the scale numbers are taken as written.
int mentor_add_field(MentorImport* import, MentorToken* token, int index, void* data)
{
    auto* f = static_cast<MentorAddFields*>(data);
    switch (index) {
    case 0: f->instance = token->text; return 0;
    case 1: return mentor_field_angle(import, token, &f->orientation);
    case 2: f->num = mentor_field_number(token); return 0;
    case 3: f->den = mentor_field_number(token); return 0;
    case 4: return mentor_option(import, token, kMkNoDegrees, &f->degrees);
    default: return mentor_option(import, token, kMkNoMirror, &f->mirror);
    }
}

// Records an instance of another geometry by name only. The name is not looked up here, so the
// geometry it refers to may be created later in the file.
int mentor_geom_add(MentorImport* import, MentorToken* token)
{
    static const MentorFieldClass kClasses[] = {
        kMentorFieldString, kMentorFieldNumber, kMentorFieldNumber,
        kMentorFieldNumber, kMentorFieldKeyword, kMentorFieldKeyword,
    };
    const std::int32_t line = token->start_line;
    if (mentor_expect_open(token) || mentor_token_next(token) || token->kind != kMentorString)
        return mentor_syntax_error(import, token);
    const std::string name = token->text;
    double x = 0.0, y = 0.0;
    if (mentor_expect_comma(token) || mentor_read_real(token, &x) || mentor_expect_comma(token) ||
        mentor_read_real(token, &y) || mentor_expect_comma(token))
        return 1;
    MentorAddFields f{};
    if (mentor_field_list(import, token, kClasses, 6, 0, mentor_add_field, &f))
        return 1;
    MentorGeometry* g = import->geometry;
    // Without a current geometry the statement is still read in full, then accepted without adding
    // anything.
    if (!g)
        return 0;
    auto* instance = static_cast<MentorInstance*>(mem_alloc(sizeof(MentorInstance)));
    if (!instance)
        return mentor_fail_memory(import);
    std::memset(instance, 0, sizeof *instance);
    instance->geometry_name = mentor_text_copy(name.c_str());
    instance->instance_name = mentor_text_copy(f.instance.c_str());
    // Converted now, while the units of the enclosing geometry are in force.
    mentor_point(import, x, y, &instance->x, &instance->y);
    instance->orientation = f.orientation;
    instance->scale_num = f.num;
    instance->scale_den = f.den;
    instance->degrees = f.degrees;
    instance->mirror = f.mirror;
    // File and line stay with the instance, so later work on it can still point to this statement.
    instance->file = import->current_file;
    instance->line = line;
    // Appended at the tail, so instances keep the order of the file.
    MentorInstance** link = &g->instances;
    while (*link)
        link = &(*link)->next;
    *link = instance;
    // Tested only after linking: if a name could not be copied, the instance is already in the
    // geometry's list and is released with it.
    if (!instance->geometry_name || !instance->instance_name)
        return mentor_fail_memory(import);
    return 0;
}

// ---- "$$copy_layers" ------------------------------------------------------------------------

int mentor_copy_layers_field(MentorImport* import, MentorToken* token, int index, void*)
{
    double x = 0.0, y = 0.0;
    // Only the bracketed item needs reading of its own, and its coordinates are discarded.
    if (index == 9)
        return mentor_bracket_item(import, token, &x, &y);
    return 0;
}

// The statement is checked for its form alone. No layer is copied, and the field reader gets no
// data to fill.
int mentor_geom_copy_layers(MentorImport* import, MentorToken* token)
{
    static const MentorFieldClass kClasses[] = {
        kMentorFieldString, kMentorFieldString, kMentorFieldString, kMentorFieldString, kMentorFieldString,
        kMentorFieldString, kMentorFieldString, kMentorFieldString, kMentorFieldString, kMentorFieldPoints,
    };
    std::int32_t number = 0;
    if (mentor_expect_open(token) || mentor_token_next(token) || token->kind != kMentorString ||
        mentor_expect_comma(token) || mentor_read_int(token, &number) || mentor_expect_comma(token))
        return 1;
    return mentor_field_list(import, token, kClasses, 10, 1, mentor_copy_layers_field, nullptr);
}

void mentor_instances_free(MentorInstance* instance)
{
    while (instance) {
        // The link is saved first because the node holding it is about to be freed.
        MentorInstance* next = instance->next;
        mentor_text_free(instance->geometry_name);
        mentor_text_free(instance->instance_name);
        mem_free(instance, sizeof(MentorInstance));
        instance = next;
    }
}

void mentor_geom_properties_free(MentorGeometry* g)
{
    for (MentorProperty* p = g->property_first; p;) {
        MentorProperty* next = p->next;
        mentor_points_free(&p->points);
        mentor_text_free(p->name);
        mentor_text_free(p->value);
        mem_free(p, sizeof(MentorProperty));
        p = next;
    }
    // Both ends are cleared, so a later append cannot follow a stale last pointer.
    g->property_first = g->property_last = nullptr;
}

}  // namespace

// ---- shared --------------------------------------------------------------------------------

void mentor_line_attr(MentorImport* import, const char* layer_name, double width, DrawAttr* out)
{
    // Fills in layer and pen for a line. The width comes from the first of these that is not 0:
    // the argument, twice the page's width_basis, then 25400. An argument of 0 with a width_basis
    // of 0.005 gives a length of 0.01 in the units in force.
    AppState* app = import->state;
    out->layer = layer_name && layer_name[0] ? mentor_layer_of_name(import, layer_name) : nullptr;
    out->flags = 0;
    std::int32_t size = 0;
    if (width != 0.0)
        size = mentor_length(import, width);
    else if (import->geometry && import->geometry->page[2] != 0.0)
        size = mentor_length(import, 2.0 * import->geometry->page[2]);
    else
        size = kMgDefaultWidth;
    // On return exactly one of the two is in use: either dcode names an aperture and width is -1,
    // or dcode is -1 and width holds the size.
    out->dcode = apt_table_find_or_add_shape(app->apertures, kMgRound, size, size, 0.0, nullptr, nullptr);
    out->width = out->dcode < 0 ? size : -1;
    if (out->dcode < 0)
        out->dcode = -1;
}

MentorGeometry* mentor_geom_find(MentorGeometry* list, const char* name)
{
    // Names are compared with their letter case, and an empty list gives null.
    for (MentorGeometry* g = list; g; g = g->next)
        if (std::strcmp(g->name, name) == 0)
            return g;
    return nullptr;
}

MentorGeometry* mentor_geom_find_any(const MentorImport* import, const char* name)
{
    // The lists are searched in the order of the creating codes, boards first and vias last. A
    // name used by several kinds therefore finds the earliest kind.
    for (MentorGeometry* list : import->geometries)
        if (MentorGeometry* g = mentor_geom_find(list, name))
            return g;
    return nullptr;
}

ListHead* mentor_current_items(const MentorImport* import)
{
    // The list still belongs to the geometry. Callers take null as the sign that no geometry has
    // been created yet.
    return import->geometry ? import->geometry->items : nullptr;
}

ListHead* mentor_current_pads(const MentorImport* import)
{
    return import->geometry ? import->geometry->pads : nullptr;
}

TextStyle* mentor_text_style(MentorImport* import, double height, std::int32_t justification, double angle,
                             double ratio, const char* font_name)
{
    AppState* app = import->state;
    TextStyle& style = g_mentor_text_style;
    // Cleared on each call so that nothing from the previous text carries over.
    std::memset(&style, 0, sizeof style);
    const char* name = font_name ? font_name : "";
    FontRec* font = font_find_by_name(app, name);
    if (!font) {
        // Begins as failed, so an empty name or a font without a file falls through to the simple
        // font.
        int failed = 1;
        if (name[0] && !mentor_font_path(import, name).empty()) {
            // the font file opens its own meter and names itself in errors
            const char* file = import->current_file;
            // Loading the font runs a progress meter of its own. The total is saved here, and the
            // geometry meter is set up again with it afterwards.
            const long total = mentor_progress_total();
            failed = mentor_load_font(import, name);
            import->current_file = file;
            mentor_progress_count("Loading Geometries", total);
        }
        // After a successful load the font is found by name, because mentor_font_record has listed
        // it in the design under that name.
        font = failed ? font_find_simple(app) : font_find_by_name(app, name);
    }
    style.font = font;
    // Only fonts read from font files have "B" and "H" values. With B 20 and H 100, a height of
    // 0.1 becomes 0.12, and an H of 0 leaves the height alone because it would be divided by.
    if (const MentorFont* mentor = name[0] ? mentor_font_find(name) : nullptr) {
        if (mentor->h != 0)
            height *= static_cast<double>(mentor->b + mentor->h) / static_cast<double>(mentor->h);
    }
    style.height = mentor_length(import, height);
    // Cut to whole degrees toward zero: 45.7 becomes 45 and -45.7 becomes -45.
    style.angle = static_cast<double>(static_cast<std::int32_t>(angle));
    style.x_scale = ratio;
    // Maps the justification word's code to the display's own number; a code without a case gets
    // 9.
    switch (justification) {
    case 259: style.just = 33; break;  // @BL
    case 262: style.just = 36; break;  // @BC
    case 265: style.just = 34; break;  // @BR
    case 268: style.just = 5; break;   // @CL
    case 271: style.just = 4; break;   // @CC
    case 274: style.just = 6; break;   // @CR
    case 280: style.just = 12; break;  // @TC
    case 283: style.just = 10; break;  // @TR
    default: style.just = 9; break;
    }
    return &style;
}

int mentor_geom_statement(MentorImport* import, MentorToken* token)
{
    const std::int32_t code = mentor_keyword(token->text);
    // One range test serves all ten creating statements, which is why their codes have to stay
    // consecutive.
    if (code >= kMkCreateBoard && code <= kMkCreateVia)
        return mentor_geom_create(import, token, code);
    switch (code) {
    case kMkPage: return mentor_geom_page(import, token);
    case kMkInitial: return mentor_geom_initial(import, token);
    case kMkTerminal: return mentor_geom_terminal(import, token);
    case kMkPath: return mentor_geom_path(import, token, false);
    case kMkPolygon: return mentor_geom_path(import, token, true);
    case kMkArc: return mentor_geom_arc(import, token);
    case kMkCircle: return mentor_geom_circle(import, token);
    case kMkText: return mentor_geom_text(import, token);
    case kMkAdd: return mentor_geom_add(import, token);
    case kMkAttribute: return mentor_geom_attribute(import, token);
    case kMkCopyLayers: return mentor_geom_copy_layers(import, token);
    case kMkTemplateLayer: return mentor_geom_template_layer(import, token);
    case kMkStartGroup: return mentor_geom_start_group(import, token);
    // Known words that add nothing here. They are read past in the same way as an unknown word.
    case 173: case 174: case 189: case 191: case 192: case 193: case 196:
    case 198: case 200: case 202: case 203: case 204: case 207:
        return mentor_skip_statement(token);
    default:
        // any other "$$" word: on past its ";" to the next one
        return mentor_skip_statement(token);
    }
}

// Reads the file one statement at a time and builds the design objects only once all of it has
// been read. A fault stops the reading at once, and what was read until then stays in the geometry
// lists.
int mentor_read_geometries(MentorImport* import)
{
    if (import->abort)
        return 1;
    import->units = kMkTmils;
    std::FILE* file = mentor_open_file(import, import->geometry_path, "Geometry");
    if (!file)
        return 1;
    mentor_progress_file(file, "Loading Geometries");
    MentorToken* token = mentor_token_open(import->state, file);
    if (!token) {
        mentor_close_file(import, file);
        mentor_progress_end();
        return mentor_fail_memory(import);
    }
    token->import = import;
    import->reading = token;
    int failed = 0;
    for (;;) {
        // An abort raised while reading has its own cause, so the syntax message is added only
        // when there was none.
        if (mentor_next_statement(token)) {
            failed = 1;
            if (!import->abort)
                mentor_error(import, token, "Syntax Error: Unexpected String\n");
            break;
        }
        if (token->kind == kMentorEnd)
            break;
        char statement[kMentorTextBytes];
        // Kept because the statement's reader moves the token on, and the message for a failure
        // needs the opening word.
        str_copy_n(statement, token->text, sizeof statement);
        if (mentor_geom_statement(import, token)) {
            failed = 1;
            // a statement that failed without saying why still stops the import
            if (!import->error_text[0]) {
                char text[kMentorTextBytes + 32];
                str_format(text, sizeof text, "Syntax Error in %s\n", statement);
                mentor_error(import, token, text);
            }
            break;
        }
        if (import->abort)
            break;
        if (!mentor_progress_step(token->line, nullptr)) {
            mentor_cancel(import);
            break;
        }
    }
    mentor_progress_end();
    if (!import->cancelled) {
        // A cancelled import neither builds nor shows a message. A failed or aborted one shows the
        // recorded error and builds nothing.
        if (!failed && !import->abort)
            mentor_build_objects(import);
        else
            ui_message_box(import->state, import->error_text,
                           import->message_title[0] ? import->message_title : "Import Mentor");
    }
    // The file is detached from the token before the token is closed, and is then closed once by
    // mentor_close_file.
    token->file = nullptr;
    import->reading = nullptr;
    mentor_token_close(token);
    mentor_close_file(import, file);
    // Frees points from an "$$initial" or "$$terminal" that no path or polygon used up.
    mentor_points_free(&import->points);
    import->geometry = nullptr;
    // Reports the import's abort flag and not the local failed, so an abort raised while building
    // the objects counts too.
    return import->abort;
}

void mentor_geometries_free(MentorImport* import)
{
    AppState* app = import->state;
    // A reference to each list head, so every list ends up null and a second call finds nothing to
    // free.
    for (MentorGeometry*& list : import->geometries) {
        while (list) {
            MentorGeometry* g = list;
            // The head moves on before its geometry is freed, because the link lies inside that
            // memory.
            list = g->next;
            mentor_instances_free(g->instances);
            mentor_geom_properties_free(g);
            // Footprints are not freed here, since they were created in the design's library; only
            // the geometry's own lists are.
            if (g->items)
                itm_list_delete_and_free(app, g->items, 0);
            if (g->pads)
                pad_list_free_plain(g->pads);
            mem_free(g, sizeof(MentorGeometry));
        }
    }
    import->geometry = nullptr;
    import->footprint = nullptr;
}
