// The traces file of a Board Station directory: runs of "SEG" records become
// trace lines on the layers of the file's layer cross-reference, vias are
// placed where a record names a via geometry, and "ARE"/"VER" records are
// handed to the area fills.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cadx/mentor_internal.h"
#include "model/fields.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "frame/frame.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "model/records.h"

namespace {

// Reads the traces file record by record and turns it into lines, vias and fills of the design.
// mentor_read_traces takes the first word of each record and passes it to mentor_trace_comment or
// mentor_trace_record, which call the handler for that record. The handlers work together through
// the import: the current net, the open path in points, and the word and layer of the last SEG.
// The order in the file matters, since ST makes the layer table, XRF fills it, and a SEG on a
// nonzero layer is refused until the table holds its index. Other records such as WIR or ANT drop
// the open path, so a path is drawn only by a later SEG that completes it.
constexpr int kMtrTop = 0, kMtrInternal = 1, kMtrNegPlane = 2, kMtrBottom = 3, kMtrPosPlane = 14;

bool mentor_trace_electrical(int type)
{
    return type == kMtrTop || type == kMtrBottom || type == kMtrNegPlane || type == kMtrPosPlane ||
           type == kMtrInternal;
}

// count integers of a record; nonzero when one is missing
int mentor_trace_ints(MentorToken* token, std::int32_t* out, int count)
{
    // Stops at the first failure; values read before it have already been written to out.
    for (int i = 0; i < count; ++i)
        if (mentor_read_int(token, &out[i]))
            return 1;
    return 0;
}

// the table entry of a layer index; false for an index outside the table
bool mentor_trace_index_valid(const MentorImport* import, std::int32_t index)
{
    // Indexes count from 1, so the entry is at index - 1. A valid index may still hold a null
    // entry when no XRF has filled it, and mentor_trace_flush tests for that separately.
    return import->trace_table_made && index >= 1 && index <= import->trace_layer_count;
}

int mentor_trace_points_count(const MentorPointList* list)
{
    int n = 0;
    for (const MentorPoint* p = list->first; p; p = p->next)
        ++n;
    return n;
}

// the current path drawn on table entry index with the width text (the
// SEG record at line)
int mentor_trace_flush(MentorImport* import, std::int32_t index, const char* width_text,
                       std::int32_t line_number)
{
    const MentorLayer* line = mentor_trace_index_valid(import, index) ? import->trace_layers[index - 1] : nullptr;
    if (!line) {
        // an entry no "XRF" named has no layer to draw the path on
        const std::string text = std::to_string(index);
        return mentor_field_fault(import, line_number, "SEG", 3, text.c_str(), "layer",
                                  "is an entry of the layer table that no XRF named");
    }
    AppState* app = import->state;
    // the SEG record checked the word: a padstack name or a width
    double width = 0;
    field_parse_real(width_text, &width);
    // Fractions of a width are cut off, so 12.7 is drawn as 12.
    width = std::trunc(width);
    DrawAttr attr{};
    mentor_line_attr(import, line->name, width, &attr);
    // Without a layer in the attributes the path is left out and the import goes on; this is not
    // an error.
    if (!attr.layer)
        return 0;
    ListHead* vertices = vtx_list_new();
    if (!vertices)
        return mentor_fail_memory(import);
    for (MentorPoint* p = import->points.first; p; p = p->next) {
        std::int32_t x = 0, y = 0;
        mentor_point(import, p->x, p->y, &x, &y);
        if (!vtx_append(vertices, x, y, 0)) {
            vtx_list_free(vertices, 1);
            return mentor_fail_memory(import);
        }
    }
    // A line without a net goes to the design's own item list.
    ListHead* items = import->net ? net_items(import->net) : dsn_item_list(app);
    if (!itm_add_line(app, items, vertices, &attr, import->net, 1)) {
        // The vertices are released here only when no line was made; after success they are left
        // to the new item.
        vtx_list_free(vertices, 1);
        return mentor_fail_memory(import);
    }
    return 0;
}

int mentor_trace_seg(MentorImport* import, MentorToken* token)
{
    // The three integers are x, y and the layer index. Index 0 names no layer and is accepted even
    // before there is a table.
    std::int32_t v[3] = {0, 0, 0};
    if (mentor_trace_ints(token, v, 3))
        return 1;
    const std::int32_t layer = v[2];
    // an index the table does not hold would be read past it
    if (layer != 0 && !mentor_trace_index_valid(import, layer))
        return mentor_syntax_error(import, token);
    // These failures carry no message of their own; mentor_read_traces then reports the keyword of
    // the record.
    if (mentor_token_next(token) || token->kind == kMentorEnd || token->kind == kMentorOpen ||
        token->kind == kMentorClose)
        return 1;
    char name[kMentorTextBytes];
    str_copy_n(name, token->text, sizeof name);
    // the word is a padstack (a via) or the width of the path to here
    double width = 0;
    if (!mentor_is_padstack_name(import, name) && !field_parse_real(name, &width)) {
        const std::string text = std::string("Neither a padstack name nor a width\n:") + name;
        return mentor_error_at(import, token->start_line, text.c_str());
    }
    // A width applies to the stretch that starts at its record, so a path is drawn with the word
    // of the record before. For points (0,0) 5, (10,0) 5, (10,10) 8, (20,10) 0 on one layer, the
    // third record draws the first three points with width 5, and the fourth draws (10,10) to
    // (20,10) with width 8.
    const std::int32_t previous = import->trace_previous_layer;
    const char* q = import->trace_previous;
    bool flush = false;
    if (mentor_is_padstack_name(import, name)) {
        // The point is added before the path is closed, so the path reaches the via. The second
        // mentor_trace_point further down finds the same position and adds nothing.
        if (mentor_trace_point(import, v[0], v[1]) || mentor_trace_via(import, v[0], v[1], name, layer))
            return 1;
        flush = true;
    } else if (previous == 0) {
        flush = q[0] == '0';
    } else if (layer == previous) {
        // On an unchanged layer the path goes on while the width stays the same. It also goes on
        // after a padstack word, because that record gave no width and the one for this stretch is
        // only now known.
        flush = !(std::strcmp(name, q) == 0 || mentor_is_padstack_name(import, q));
    } else {
        // At a change of layer the padstack named by the record before is placed here. If that
        // word was a width, no geometry is found and the call does nothing.
        if (mentor_trace_via(import, v[0], v[1], q, layer))
            return 1;
        flush = true;
    }
    if (layer == 0) {
        // Layer 0 discards the open path without drawing it.
        mentor_points_free(&import->points);
    } else {
        // The word "0" ended the path at the record before, so the move to this point is not drawn
        // and a new path starts here.
        if (std::strcmp(q, "0") == 0)
            mentor_points_free(&import->points);
        else if (mentor_trace_point(import, v[0], v[1]))
            return 1;
        if (flush) {
            // A line needs two points; a path with fewer is dropped.
            if (mentor_trace_points_count(&import->points) > 1 &&
                mentor_trace_flush(import, layer, q, token->start_line))
                return 1;
            mentor_points_free(&import->points);
            // The next path starts where the last one ended, which keeps the two joined across a
            // change of width.
            if (mentor_trace_point(import, v[0], v[1]))
                return 1;
        }
    }
    // Done last, because q points into this buffer and is needed up to here.
    str_copy_n(import->trace_previous, name, sizeof import->trace_previous);
    import->trace_previous_layer = layer;
    return 0;
}

int mentor_trace_st(MentorImport* import, MentorToken* token)
{
    std::int32_t v[6] = {};
    // Only the first ST makes the table. A later one is read and ignored, so entries already
    // filled by XRF are kept.
    if (import->trace_table_made)
        return mentor_trace_ints(token, v, 6);
    if (mentor_trace_ints(token, v, 4))
        return 1;
    // The third value is the number of layers. A negative one counts as 0, which gives a table in
    // which no index is valid.
    const std::int32_t count = v[2] > 0 ? v[2] : 0;
    if (count > 0) {
        const std::size_t bytes = sizeof(MentorLayer*) * static_cast<std::size_t>(count);
        import->trace_layers = static_cast<MentorLayer**>(mem_alloc(bytes));
        if (!import->trace_layers)
            return mentor_fail_memory(import);
        // Null marks an entry that no XRF has filled yet.
        std::memset(import->trace_layers, 0, bytes);
    }
    import->trace_layer_count = count;
    import->trace_table_made = 1;
    return 0;
}

int mentor_trace_xrf(MentorImport* import, MentorToken* token)
{
    std::int32_t index = 0;
    if (mentor_read_int(token, &index))
        return 1;
    if (!mentor_trace_index_valid(import, index))
        return mentor_syntax_error(import, token);
    if (mentor_token_next(token) || (token->kind != kMentorWord && token->kind != kMentorString))
        return 1;
    import->trace_layers[index - 1] = mentor_layer_find(import, token->text);
    // the traces of an entry that names no layer line could be drawn nowhere
    if (!import->trace_layers[index - 1]) {
        const std::string text = std::string("XRF names no layer of the layers file\n:") + token->text;
        return mentor_error_at(import, token->start_line, text.c_str());
    }
    return 0;
}

int mentor_trace_ant(MentorImport* import, MentorToken* token)
{
    std::int32_t v[5] = {};
    if (mentor_trace_ints(token, v, 4))
        return 1;
    // A fifth value is expected only when the fourth is greater than the number of layers. With 4
    // layers, a 5 there calls for one more integer, and a missing one fails the record. The values
    // are not kept.
    if (v[3] > import->trace_layer_count && mentor_read_int(token, &v[4]))
        return 1;
    mentor_trace_end(import, kMkAnt);
    return 0;
}

// A "#" word: the current net, a comment line, or nothing. *pending is set
// when the next record's keyword has been read already.
int mentor_trace_comment(MentorImport* import, MentorToken* token, bool* pending)
{
    // Reading another token here would take the first word of the next record.
    if (token->line_ended)
        return 0;  // "#" at the end of its line
    const std::int32_t line = token->start_line;
    if (mentor_token_next(token))
        return 1;
    if (token->kind == kMentorEnd)
        return 0;
    // The "#" stood alone but was followed by blanks, so the token just read belongs to a later
    // line. It stays current, and the main loop uses it without reading again.
    if (token->start_line != line) {
        *pending = true;
        return 0;
    }
    if (token->kind == kMentorWord && std::strcmp(token->text, "NET") == 0 && token->line_ended) {
        // "# NET" sets the net of the traces after it: without its name they
        // would go to the net before
        ImportFault fault{};
        Fields f;
        const char* texts[] = {"#", "NET"};
        fields_set(&f, texts, 2);
        f.file = import->current_file;
        f.line = line;
        f.record = "# NET";
        f.fault = &fault;
        field_fault(&f, 2, "net name", "is missing");
        return mentor_error_at(import, line, (std::string(fault.what) + "\n").c_str());
    }
    if (token->kind == kMentorWord && std::strcmp(token->text, "NET") == 0 && !token->line_ended) {
        if (mentor_token_next(token))
            return 1;
        // Only a quoted name on the same line changes the net.
        if (token->kind == kMentorString && token->start_line == line)
            import->net = mentor_net_of_name(import, token->text);
    }
    mentor_skip_line(token);
    return 0;
}

}  // namespace

int mentor_is_padstack_name(const MentorImport* import, const char* name)
{
    // A word that starts with a digit is never looked up, so "12" is a width even if a geometry
    // has that name.
    if (!name || !name[0] || (name[0] >= '0' && name[0] <= '9'))
        return 0;
    return mentor_geom_find(import->geometries[kMgPin], name) || mentor_geom_find(import->geometries[kMgVia], name);
}

// Closes the run of SEG records. Points not drawn yet are thrown away, and with the previous word
// and layer cleared the next SEG starts a fresh path.
void mentor_trace_end(MentorImport* import, std::int32_t keyword)
{
    mentor_points_free(&import->points);
    import->trace_previous_layer = 0;
    import->trace_previous[0] = '\0';
    import->trace_last_keyword = keyword;
}

int mentor_trace_point(MentorImport* import, double x, double y)
{
    MentorPointList& list = import->points;
    // Only a repeat of the last point is skipped, so a path may still return to its start. Exact
    // comparison is enough for SEG points, whose coordinates come from integers.
    if (list.last && list.last->x == x && list.last->y == y)
        return 0;
    auto* point = static_cast<MentorPoint*>(mem_alloc(sizeof(MentorPoint)));
    if (!point)
        return mentor_fail_memory(import);
    point->next = nullptr;
    point->x = x;
    point->y = y;
    if (list.last)
        list.last->next = point;
    else
        list.first = point;
    list.last = point;
    return 0;
}

int mentor_trace_via(MentorImport* import, double x, double y, const char* name, std::int32_t)
{
    // A name found among the pin geometries makes no via, even if a via geometry has the same
    // name.
    if (mentor_geom_find(import->geometries[kMgPin], name))
        return 0;
    MentorGeometry* geometry = mentor_geom_find(import->geometries[kMgVia], name);
    if (!geometry || !geometry->padstack)
        return 0;
    AppState* app = import->state;
    std::int32_t px = 0, py = 0;
    mentor_point(import, x, y, &px, &py);
    ListHead* vias = import->net ? net_vias(import->net) : dsn_via_list(app);
    // Positions are compared after conversion to design coordinates, and only within the same
    // net's list, or the design's list when there is no net. Several records may name the via at
    // one place, and the first one creates it.
    for (auto* via = vias ? static_cast<Via*>(vias->first) : nullptr; via; via = via->next)
        if (via->x == px && via->y == py)
            return 0;
    Padstack* padstack = geometry->padstack;
    if (!via_create(app, vias, px, py, padstack, import->net))
        return mentor_fail_memory(import);
    // Padstack layers of a type outside mentor_trace_electrical get pads of their own in the
    // design's pad list. Entries without a layer or with a dcode of -1 are passed over.
    for (PadstackLayerEntry* e = padstack->layers_first; e; e = e->next)
        if (e->layer && e->dcode != -1 && !mentor_trace_electrical(lyr_type(e->layer)))
            pad_create(app, design_pads(app), px, py, e->layer, e->dcode, nullptr, 1);
    return 0;
}

int mentor_trace_record(MentorImport* import, MentorToken* token, std::int32_t keyword)
{
    std::int32_t v[5] = {};
    int failed = 0;
    // the open fill's VER records come first
    if (keyword != kMkVer && mentor_fill_unfinished(import))
        return 1;
    switch (keyword) {
    case kMkUnits: {
        std::int32_t units = 0;
        failed = mentor_read_keyword(token, &units);
        // A unit word without a positive factor is ignored, and the units in force stay.
        if (!failed && mentor_units_factor(units) > 0.0)
            import->units = units;
        break;
    }
    case kMkSt: failed = mentor_trace_st(import, token); break;
    case kMkXrf: failed = mentor_trace_xrf(import, token); break;
    case kMkWir:
    case kMkTie:
        // The five integers are read only to check that they are there; the record's effect is to
        // end the open path.
        failed = mentor_trace_ints(token, v, 5);
        if (!failed)
            mentor_trace_end(import, keyword);
        break;
    case kMkSeg: failed = mentor_trace_seg(import, token); break;
    case kMkAnt: failed = mentor_trace_ant(import, token); break;
    case kMkInc:
    case kMkGui:
    case kMkChg: mentor_trace_end(import, keyword); break;
    case kMkAre: failed = mentor_fill_header(import, token); break;
    case kMkVer: failed = mentor_fill_vertex(import, token); break;
    case kMkTtt: import_skip(token->start_line, "the TTT record was passed over"); break;
    default: return mentor_syntax_error(import, token);
    }
    if (failed)
        return 1;
    // Whatever follows the values a handler has read is dropped with the rest of the line, so
    // extra fields at the end of a record do no harm.
    if (keyword != kMkAre && keyword != kMkVer)  // those skip their own line
        mentor_skip_line(token);
    return import->abort ? 1 : 0;
}

int mentor_read_traces(MentorImport* import)
{
    if (import->abort)
        return 1;
    std::FILE* file = mentor_open_file(import, import->traces_path, "Traces");
    if (!file)
        return 1;
    import->geometry = nullptr;
    import->net = nullptr;
    import->units = kMkTn;
    mentor_progress_file(file, "Loading Traces");
    import->trace_file_lines = mentor_progress_total();
    MentorToken* token = mentor_token_open(import->state, file);
    if (!token) {
        mentor_progress_end();
        mentor_close_file(import, file);
        return mentor_fail_memory(import);
    }
    // The tokenizer reports overlong words and numbers out of range through the import only once
    // this is set.
    token->import = import;
    import->reading = token;
    bool pending = false;
    for (;;) {
        // A token that cannot be read ends the loop without a message here; the check after the
        // loop supplies one if nothing else has.
        if (!pending && mentor_token_next(token))
            break;
        pending = false;
        if (token->kind == kMentorEnd)
            break;
        if (token->kind != kMentorWord) {
            mentor_syntax_error(import, token);
            break;
        }
        char keyword[kMentorTextBytes];
        // The handlers overwrite token->text, and the keyword is still needed for the message if
        // the record fails.
        str_copy_n(keyword, token->text, sizeof keyword);
        const int failed = keyword[0] == '#' ? mentor_trace_comment(import, token, &pending)
                                             : mentor_trace_record(import, token, mentor_keyword(keyword));
        if (failed || import->abort) {
            // a record that fails without saying why still names itself
            if (!import->error_text[0] && !import->cancelled) {
                char text[kMentorTextBytes + 32];
                str_format(text, sizeof text, "Syntax Error in %s\n", keyword);
                mentor_error(import, token, text);
            }
            break;
        }
        if (!mentor_progress_step(token->line, nullptr)) {
            mentor_cancel(import);
            break;
        }
    }
    if (!import->abort && !import->error_text[0] && token->kind != kMentorEnd)
        mentor_error(import, token, "Syntax Error: Unexpected String\n");
    // A fill is otherwise checked when the next record arrives, and the last one in the file has
    // no record after it.
    if (!import->abort)
        mentor_fill_unfinished(import);
    mentor_progress_end();
    // The file is closed by mentor_close_file below. Left in the token, it would be closed a
    // second time.
    token->file = nullptr;
    import->reading = nullptr;
    mentor_token_close(token);
    mentor_close_file(import, file);
    // Runs after failures too, so the layer table and any undrawn path do not outlive the reading.
    mentor_traces_free(import);
    return import->abort;
}

void mentor_traces_free(MentorImport* import)
{
    // The size is worked out from trace_layer_count, so the count may be reset only after the
    // table is freed. Once all is cleared, another call frees nothing.
    if (import->trace_layers)
        mem_free(import->trace_layers, sizeof(MentorLayer*) * static_cast<std::size_t>(import->trace_layer_count));
    import->trace_layers = nullptr;
    import->trace_layer_count = 0;
    import->trace_table_made = 0;
    import->trace_previous_layer = 0;
    import->trace_previous[0] = '\0';
    mentor_points_free(&import->points);
}
