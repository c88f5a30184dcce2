// Area fills of the Board Station traces file ("ARE" and "VER" records)
// made into hatched, cross-hatched, outlined or solid polygons cleaned up by
// the polygon engine, and the thermal connections of power-net pins and vias
// on the negative planes of their nets.
#include <cstdio>
#include <cstring>

#include "aperture/aperture.h"
#include "cadx/mentor_internal.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/design.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

// The layer type of a negative plane, and below it the aperture shape types that the thermal code
// tests for or makes. They have to agree with what lyr_type and apt_type return.
constexpr int kMfaNegPlane = 2;
constexpr int kMfaRound = 1, kMfaSquare = 2, kMfaThermal = 5, kMfaDonut = 7;
// The square root of 2, applied to both steps of a cross-hatched fill.
constexpr double kMfaCrossFactor = 1.414213562373;

// the polygon engine's progress answer: 0 cancels
bool g_mentor_fill_cancelled = false;

// The engine calls this while it is set as the meter callback. The flag is sticky: once a step has
// reported a cancel, further calls answer 0 without touching the meter, until mentor_fill_merge
// clears the flag for the next fill.
int mentor_fill_meter(int percent)
{
    if (g_mentor_fill_cancelled)
        return 0;
    // a step at 0 would open a meter the user has closed again
    if (!mentor_progress_step(percent > 0 ? percent : 1, nullptr)) {
        // Remembered because mentor_fill_merge has to tell a cancel from a polygon that could not
        // be made: the first goes to mentor_cancel, the second ends as an error message of
        // mentor_fill_build.
        g_mentor_fill_cancelled = true;
        return 0;
    }
    return 1;
}

// The type the fill is made as. H is hatched, X cross-hatched and O outlined; other letters pass
// through and end in the solid branches of mentor_fill_parameters and mentor_fill_place.
// Attributes, parameters and placing have to agree on this letter rather than on fill_type, or a
// hatch made solid would still get a stroke aperture.
char mentor_fill_letter(const MentorImport* import)
{
    const char c = import->fill_type[0];
    if ((c == 'H' || c == 'X') && !import->plane_flag)
        return 'S';  // without planes hatches are made solid
    return c;
}

bool mentor_fill_hatched(char letter) { return letter == 'H' || letter == 'X'; }

// The line reported is that of the fill's last VER record, stored by mentor_fill_vertex just
// before it builds the fill.
int mentor_fill_error(MentorImport* import, const char* text)
{
    char message[128];
    str_format(message, sizeof message, "Line %d: %s\n", import->fill_line_number, text);
    return mentor_error(import, nullptr, message);
}

// The fill's parameters: the current settings with the fields of its type,
// the current settings given back afterwards.
FillSettings* mentor_fill_parameters(MentorImport* import, char letter, const DrawAttr& attr)
{
    AppState* app = import->state;
    FillSettings* saved = fill_settings_new();
    FillSettings* work = fill_settings_new();
    // Both allocations are checked before the current settings are touched, so a failure here
    // leaves them as they were.
    if (!saved || !work) {
        fill_settings_free(saved);
        fill_settings_free(work);
        return nullptr;
    }
    // The mc_ calls below write to the application's current fill settings. A return added between
    // this line and the restore would leave the user's own settings altered.
    fill_settings_get_current(saved);
    mc_polylayer(app, attr.layer ? lyr_number(attr.layer) : 0);
    if (mentor_fill_hatched(letter)) {
        // attr.dcode is an index into the aperture table, while the settings take a D-code. A
        // negative index means no aperture and gives 0.
        const int dcode = attr.dcode >= 0 ? apt_dcode_of_index(attr.dcode) : 0;
        std::int32_t s1 = mentor_length(import, import->fill_hatch[0]);
        std::int32_t s2 = mentor_length(import, import->fill_hatch[1]);
        int a1 = 0, a2 = 90;
        // X runs at 45 and -45 degrees instead of 0 and 90, with both steps stretched and cut to
        // whole units: a converted step of 1000 becomes 1414.
        if (letter == 'X') {
            s1 = static_cast<std::int32_t>(s1 * kMfaCrossFactor);
            s2 = static_cast<std::int32_t>(s2 * kMfaCrossFactor);
            a1 = 45;
            a2 = -45;
        }
        mc_polyfilldcode(app, dcode);
        mc_polyfillmethod(app, "VECTOR");
        mc_polyfillpattern(app, "HATCHED");
        const int dcodes[3] = {dcode, dcode, 0};
        const int angles[3] = {a1, a2, 0};
        const std::int32_t steps[3] = {s1, s2, 0};
        // Three pattern slots are written although a hatch has two directions. The third gets
        // zeros, so that no value of the user's current settings shows through in it.
        for (int i = 0; i < 3; ++i) {
            mc_polypatdcode(app, i, dcodes[i]);
            mc_polypatangle(app, i, angles[i]);
            mc_polypatoffset(app, i, 0);
            mc_polypatstep(app, i, steps[i]);
        }
    } else if (letter == 'O') {
        mc_polyfillmethod(app, "OUTLINE");
    } else {
        mc_polyfillmethod(app, "RASTER");
    }
    // Has to be read back before the restore. The result belongs to the caller, which releases it
    // with fill_settings_free.
    fill_settings_get_current(work);
    fill_settings_set_current(saved);
    fill_settings_free(saved);
    return work;
}

// moves the list's Items to the net's items under the net, or to the
// design's items without one
void mentor_fill_move(MentorImport* import, ListHead* from)
{
    AppState* app = import->state;
    if (!import->net) {
        itm_list_move_indexed(app, from, dsn_item_list(app));
        return;
    }
    // The index entries are made before the splice, because afterwards the new Items could no
    // longer be told from those the net already had.
    for (Item* it = itm_first(from); it; it = itm_next(it))
        itm_index_add(app, it, it->layer, import->net);
    itm_list_splice_undo(app, from, net_items(import->net));
}

// a copy of the polygon with D-code -1, width 0 and the subtype
Item* mentor_fill_plain_copy(MentorImport* import, Item* polygon, ListHead* to, int subtype)
{
    // An aperture index of -1 means the polygon has no stroke and is just its area. Layer and
    // flags come from the source, and the offset of 0, 0 keeps the copy in place.
    DrawAttr attr{};
    attr.layer = polygon->layer;
    attr.dcode = -1;
    attr.width = 0;
    attr.flags = polygon->flags;
    Item* copy = itm_copy_offset(import->state, polygon, to, &attr, 0, 0, 0);
    if (copy)
        itm_poly_set_subtype(copy, subtype);
    return copy;
}

// Notes an Item together with the list that holds it, as itm_delete needs both when
// mentor_make_thermals removes the area again. The node does not own the Item.
int mentor_fill_remember(MentorImport* import, ListHead* list, Item* item)
{
    auto* ref = static_cast<MentorItemRef*>(mem_alloc(sizeof(MentorItemRef)));
    if (!ref)
        return mentor_fail_memory(import);
    ref->list = list;
    ref->item = item;
    ref->next = import->plane_areas;
    import->plane_areas = ref;
    return 0;
}

// an outline ring of a polygon as a line Item of the design's graphics
int mentor_fill_outline_line(MentorImport* import, ListHead* ring, const DrawAttr& attr)
{
    AppState* app = import->state;
    ListHead* copy = vtx_list_new();
    if (!copy)
        return mentor_fail_memory(import);
    for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v))
        if (!vtx_append(copy, v->x, v->y, 0)) {
            vtx_list_free(copy, 1);
            return mentor_fail_memory(import);
        }
    // The ring stays with its polygon, which mentor_fill_build deletes later, so the line has
    // vertices of its own. They are freed here only if no Item was made to hold them.
    if (!itm_add_line(app, dsn_item_list(app), copy, &attr, nullptr, 1)) {
        vtx_list_free(copy, 1);
        return mentor_fail_memory(import);
    }
    return 0;
}

// Turns one merged polygon into design data. Each branch works on a copy, so the polygon itself
// stays as it is and the caller deletes it. Returns 0 when the polygon was placed and nonzero
// otherwise.
int mentor_fill_place(MentorImport* import, Item* polygon, const DrawAttr& attr, FillSettings* parameters,
                      char letter)
{
    ListHead temp{};
    if (mentor_fill_hatched(letter)) {
        if (!itm_copy_offset(import->state, polygon, &temp, &attr, 0, 0, 0))
            return mentor_fail_memory(import);
        // A result of 1 is a cancel by the user, any other nonzero value a failure. The Items are
        // moved before the result is judged, since temp is a local list head and whatever it still
        // held on return would be lost.
        const int filled = poly_fill_items(import->state, &temp, parameters, 0, 0);
        mentor_fill_move(import, &temp);
        if (filled == 1)
            mentor_cancel(import);
        else if (filled != 0)
            mentor_fill_error(import, "The hatch of the area fill could not be made");
        return filled != 0 ? 1 : 0;
    }
    if (letter == 'O') {
        // These lines go to the design's graphics even if the fill has a net; the net gets the
        // area made below. Voids get lines too, or the holes would not be seen.
        if (mentor_fill_outline_line(import, polygon->u.poly.vertices, attr))
            return 1;
        for (Item* v = polygon->u.poly.voids ? itm_first(polygon->u.poly.voids) : nullptr; v; v = itm_next(v))
            if (mentor_fill_outline_line(import, v->u.poly.vertices, attr))
                return 1;
        // Subtype 2 is what mentor_thermal_padstack looks for among a net's Items to learn whether
        // a pin or via lies in an outlined plane. The area only serves that test:
        // mentor_make_thermals deletes it, while the lines stay.
        Item* area = mentor_fill_plain_copy(import, polygon, &temp, 2);
        if (!area)
            return mentor_fail_memory(import);
        mentor_fill_move(import, &temp);
        // The list noted has to be the one mentor_fill_move chose, hence the same test on
        // import->net. Another list would make the later itm_delete work on a list that does not
        // hold the area.
        return mentor_fill_remember(import, import->net ? net_items(import->net) : dsn_item_list(import->state),
                                    area);
    }
    // A solid fill needs no pass through poly_fill_items: the plain polygon with subtype 0 is
    // already the result.
    if (!mentor_fill_plain_copy(import, polygon, &temp, 0))
        return mentor_fail_memory(import);
    mentor_fill_move(import, &temp);
    return 0;
}

// The polygon engine's union of the outline with itself, shrunk for a hatch
// by half its stroke; polygons of the fill layer in out. False when
// cancelled or nothing could be made.
bool mentor_fill_merge(MentorImport* import, ListHead* vertices, const DrawAttr& attr, char letter, ListHead* out,
                       const char* text)
{
    AppState* app = import->state;
    PEGeom* poly = pe_from_vertices(vertices, 1);
    PEGeom* list = poly ? pe_new_list() : nullptr;
    // The polygon is not yet in the list here, so it is deleted by itself. After pe_add_geom the
    // two are handled as one.
    if (!list) {
        pe_delete_geom(poly);
        return false;
    }
    pe_add_geom(list, poly);
    // The flag outlives a fill, so a cancel left from an earlier one has to be cleared before the
    // callback is set, or the engine would be stopped at once.
    g_mentor_fill_cancelled = false;
    pe_set_meter_callback(mentor_fill_meter);
    mentor_progress_count("Preprocessing Area Fill", 100);
    if (!mentor_progress_step(1, text))
        g_mentor_fill_cancelled = true;
    // The merge is not started after a cancel, and the list is then deleted here. Otherwise the
    // list is handed to pe_merge and not touched again.
    PEGeom* merged = nullptr;
    if (g_mentor_fill_cancelled)
        pe_delete_geom(list);
    else
        merged = pe_merge(list, 1);
    if (merged && !g_mentor_fill_cancelled && mentor_fill_hatched(letter)) {
        Aperture* aperture = attr.dcode >= 0 ? apt_table_get(app->apertures, attr.dcode) : nullptr;
        // A stroke reaches half its width beyond its centre line, so the area is drawn in by that
        // much: an aperture of 10 gives -5, and strokes along the shrunken edge end on the
        // original outline. Without an aperture half is 0 and the size stays.
        const std::int32_t half = aperture ? apt_size_x(aperture) / 2 : 0;
        mentor_progress_count("Converting to Polygon", 100);
        if (!mentor_progress_step(1, text))
            g_mentor_fill_cancelled = true;
        // On a cancel shrunk is merged itself, so the test below does not delete it; the cancel
        // branch further down does, once.
        PEGeom* shrunk = g_mentor_fill_cancelled ? merged : pe_over_under_poly(merged, -half, 1, 1);
        if (shrunk != merged)
            pe_delete_geom(merged);
        merged = shrunk;
    }
    // Taken off before the result is looked at, so that cancel, failure and success alike leave
    // the engine without this callback.
    pe_set_meter_callback(nullptr);
    if (g_mentor_fill_cancelled) {
        pe_delete_geom(merged);
        mentor_cancel(import);
        return false;
    }
    if (!merged)
        return false;
    // These Items carry neither aperture nor width. mentor_fill_place gives its copies the
    // attributes that the fill's type calls for.
    DrawAttr plain{};
    plain.layer = attr.layer;
    plain.dcode = -1;
    plain.flags = 1;
    plain.width = 0;
    pe_geom_to_items(merged, &plain, 0, out);
    pe_delete_geom(merged);
    return true;
}

}  // namespace

// Reads an ARE record and sets up the state that the VER records after it work on. The open trace
// is ended first, since the fill gathers its vertices in import->points. A count of 0 leaves no
// vertex to wait for, so nothing is built. Returns nonzero if a field cannot be read or the layer
// is unknown.
int mentor_fill_header(MentorImport* import, MentorToken* token)
{
    mentor_trace_end(import, kMkAre);
    char net_name[kMentorTextBytes];
    char layer_name[kMentorTextBytes];
    if (mentor_read_string(token, net_name, sizeof net_name) ||
        mentor_read_string(token, layer_name, sizeof layer_name) || mentor_read_name(token, import->fill_type,
                                                                                     sizeof import->fill_type))
        return 1;
    std::int32_t v[3] = {};
    for (std::int32_t& value : v)
        if (mentor_read_int(token, &value))
            return 1;
    // The file's own letter is tested here and not that of mentor_fill_letter, because the record
    // has its hatch numbers even if the hatch is made solid later.
    const char letter = import->fill_type[0];
    std::int32_t hatch[4] = {};
    if (letter == 'H' || letter == 'X') {
        if (mentor_token_next(token) || token->kind == kMentorEnd)
            return 1;
        for (std::int32_t& value : hatch)
            if (mentor_read_int(token, &value))
                return 1;
    }
    import->fill_line = mentor_layer_find(import, layer_name);
    if (!import->fill_line)  // the fill would be on no layer
        return mentor_field_fault(import, token->start_line, "ARE", 2, layer_name, "layer",
                                  "names no layer of the layers file");
    import->net = std::strcmp(net_name, "$NONE") == 0 ? nullptr : mentor_net_of_name(import, net_name);
    import->fill_vertices = v[0];
    import->fill_countdown = v[0];
    import->fill_header_line = token->start_line;
    import->fill_width = v[1];
    // For types without hatch numbers this copies zeros, so no step of an earlier fill is left
    // behind.
    std::memcpy(import->fill_hatch, hatch, sizeof hatch);
    mentor_skip_line(token);
    return 0;
}

// Catches a fill whose VER records ended early. With a count of 5 and 3 records read the countdown
// is 2, and the message says that 5 is more than the 3 after it. It has to run before the next
// mentor_fill_header, which overwrites the countdown. Clearing the countdown keeps the same fill
// from being reported twice.
int mentor_fill_unfinished(MentorImport* import)
{
    if (import->fill_countdown <= 0)
        return 0;
    char count[16];
    char what[96];
    str_format(count, sizeof count, "%d", import->fill_vertices);
    str_format(what, sizeof what, "is more than the %d VER record(s) after it",
               import->fill_vertices - import->fill_countdown);
    import->fill_countdown = 0;
    return mentor_field_fault(import, import->fill_header_line, "ARE", 3, count, "vertex count", what);
}

// Takes one vertex and, with the last one, builds the fill: a count of 4 returns early three times
// and builds on the fourth call.
int mentor_fill_vertex(MentorImport* import, MentorToken* token)
{
    // a vertex beyond its fill's count (or before any fill) would be dropped
    // or start a fill of its own
    if (import->fill_countdown <= 0)
        return mentor_field_fault(import, token->start_line, "VER", 0, "VER", "keyword",
                                  "is beyond the vertex count of its ARE");
    std::int32_t x = 0, y = 0;
    if (mentor_read_int(token, &x) || mentor_read_int(token, &y))
        return 1;
    if (mentor_trace_point(import, x, y))
        return 1;
    mentor_skip_line(token);
    if (--import->fill_countdown > 0)
        return 0;
    char text[80];
    const long lines = import->trace_file_lines > 0 ? import->trace_file_lines : 1;
    str_format(text, sizeof text, "%d Pts: Traces File Read: %d%%", import->fill_vertices,
               static_cast<int>(token->line * 100L / lines));
    if (!mentor_progress_step(token->line, text)) {
        mentor_cancel(import);
        return 1;
    }
    import->fill_line_number = token->start_line;
    // The result is held until the meter is set back, because the build has put meters of its own
    // in its place.
    const int failed = mentor_fill_build(import);
    // back to the traces file's meter
    mentor_progress_count("Loading Traces", import->trace_file_lines);
    return failed;
}

// The fill's line attributes (its layer's, with its width; none for a solid
// fill) and its fill parameters by type; 0 without memory.
int mentor_fill_settings(MentorImport* import, DrawAttr* attr, FillSettings** parameters)
{
    // Nonzero means success here, unlike in the neighbouring functions. The attributes are made
    // first, since the parameters take their layer and hatch aperture from them. The caller frees
    // the parameters.
    const char letter = mentor_fill_letter(import);
    *attr = DrawAttr{};
    mentor_line_attr(import, import->fill_line->name, letter == 'S' ? 0.0 : import->fill_width, attr);
    // Done after mentor_line_attr, so that a solid fill has no aperture whatever that call chose.
    if (letter == 'S') {
        attr->dcode = -1;
        attr->width = 0;
    }
    *parameters = mentor_fill_parameters(import, letter, *attr);
    return *parameters != nullptr;
}

// Makes design Items from the collected points: a closed vertex list in one direction, the
// settings of the type, the merge, then mentor_fill_place for the polygons that come out of it,
// which may be more than one.
int mentor_fill_build(MentorImport* import)
{
    AppState* app = import->state;
    // a fill on a layer the layers file does not name is skipped
    if (!import->fill_line) {
        mentor_points_free(&import->points);
        return 0;
    }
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
    mentor_points_free(&import->points);
    // An outline that cannot be closed, or whose orientation is 0, is dropped without a message,
    // and the import goes on.
    const int orientation = poly_close_vertices(vertices) ? poly_orientation(vertices) : 0;
    if (orientation == 0) {
        vtx_list_free(vertices, 1);
        return 0;
    }
    // The engine thus gets vertices of positive orientation, whichever way round the file lists
    // them.
    if (orientation < 0)
        poly_reverse_vertices(vertices);
    const char letter = mentor_fill_letter(import);
    DrawAttr attr{};
    FillSettings* parameters = nullptr;
    if (!mentor_fill_settings(import, &attr, &parameters)) {
        vtx_list_free(vertices, 1);
        return mentor_fail_memory(import);
    }
    char text[80];
    str_format(text, sizeof text, "%d Pts", import->fill_vertices);
    ListHead merged{};
    const bool made = mentor_fill_merge(import, vertices, attr, letter, &merged, text);
    vtx_list_free(vertices, 1);
    int result = made ? 0 : 1;
    // The merged polygons are only patterns for the copies that get placed, so the whole list is
    // deleted afterwards, also when an abort ends the loop early.
    for (Item* polygon = itm_first(&merged); made && polygon && !import->abort; polygon = itm_next(polygon))
        result = mentor_fill_place(import, polygon, attr, parameters, letter);
    itm_list_delete_all(app, &merged, 0);
    fill_settings_free(parameters);
    // mentor_fill_merge has already passed a cancel on; an error message as well would present the
    // user's own choice as a fault.
    if (!made && !import->cancelled)
        return mentor_fill_error(import, "The area fill could not be made");
    return result;
}

// ---- thermals ---------------------------------------------------------------------------

int mentor_thermal_dcode(AppState* app, Padstack* copy, int dcode, LayerRec* layer)
{
    Aperture* aperture = dcode >= 0 ? apt_table_get(app->apertures, dcode) : nullptr;
    if (!aperture)
        return 0;
    const int type = apt_type(aperture);
    if (type != kMfaRound && type != kMfaSquare && type != kMfaDonut)
        return 0;
    const std::int32_t outer = apt_size_x(aperture);
    // A pad of 80 gives a thermal of outer size 80 and inner size 60.
    const std::int32_t inner = static_cast<std::int32_t>(outer * 0.75);
    const int thermal =
        apt_table_find_or_add_shape(app->apertures, kMfaThermal, outer, inner, 0.0, nullptr, nullptr);
    if (thermal < 0 || thermal == dcode)
        return 0;
    pst_set_layer_dcode(copy, layer, thermal);
    return 1;
}

// Returns the padstack to use at x, y: the given one, or a variant with thermals on the negative
// planes of the net. The given one is not altered, because pins and vias of other nets may share
// it. The point has to be in the design's coordinates, like the areas it is tested against.
Padstack* mentor_thermal_padstack(MentorImport* import, Padstack* padstack, std::int32_t x, std::int32_t y,
                                  NetRec* net)
{
    AppState* app = import->state;
    if (!padstack)
        return padstack;
    Padstack copy;
    pst_init(&copy);
    pst_copy(&copy, padstack);
    bool changed = false;
    // The original's entries are walked while the copy's are changed, so the list under the loop
    // stays still.
    for (PadstackLayerEntry* e = padstack->layers_first; e; e = e->next) {
        if (!e->layer || lyr_type(e->layer) != kMfaNegPlane)
            continue;
        const MentorLayer* line = mentor_line_of_layer(import, e->layer);
        // A layer qualifies if it is the net's power plane as a whole, or if the point lies inside
        // one of the net's outlined areas on it. The second way needs the remembered areas, which
        // therefore have to last until the last pin and via are done.
        bool thermal = line && line->power_net == net;
        if (!thermal && net_items(net))
            for (Item* it = itm_first(net_items(net)); it && !thermal; it = itm_next(it))
                thermal = itm_kind(it) == kItemPoly && it->layer == e->layer && itm_poly_subtype(it) == 2 &&
                          poly_point_in_item(x, y, it);
        if (thermal && mentor_thermal_dcode(app, &copy, e->dcode, e->layer))
            changed = true;
    }
    Padstack* result = padstack;
    if (changed) {
        PadstackTable* table = app->padstack_tables[0];
        // An equal padstack is used again, so that many like pins share one variant; failing that,
        // a blank unused one is filled. If neither can be had, the old padstack stays.
        Padstack* found = table ? pst_find_equal(table, &copy) : nullptr;
        if (!found && table)
            if ((found = pst_find_blank_unused(table)) != nullptr)
                pst_copy(found, &copy);
        if (found)
            result = found;
    }
    pst_release(&copy);
    return result;
}

// The fills have to be built before this runs, since the outlined areas they leave decide part of
// the thermals.
int mentor_make_thermals(MentorImport* import)
{
    if (import->abort)
        return 1;
    AppState* app = import->state;
    // Counted over the same lists as the work below, with pins that will get no thermal included,
    // so that done arrives at total.
    long total = 0;
    for (MentorPowerNet* p = import->power_nets; p; p = p->next) {
        if (!p->net)
            continue;
        for (auto* r = static_cast<PinRefNode*>(net_pin_refs(p->net) ? net_pin_refs(p->net)->first : nullptr); r;
             r = r->next)
            ++total;
        for (auto* v = static_cast<Via*>(net_vias(p->net) ? net_vias(p->net)->first : nullptr); v; v = v->next)
            ++total;
    }
    mentor_progress_count("Creating Thermals on POWER Planes", total);
    long done = 0;
    for (MentorPowerNet* p = import->power_nets; p && !import->abort; p = p->next) {
        NetRec* net = p->net;
        if (!net)
            continue;
        for (auto* r = static_cast<PinRefNode*>(net_pin_refs(net) ? net_pin_refs(net)->first : nullptr);
             r && !import->abort; r = r->next) {
            if (r->pin && r->pin->kind == 2 && r->pin->padstack && r->component) {
                // A pin's position is relative to its component and has to be placed on the board
                // before it can be tested against an area.
                DbPoint at{r->pin->x, r->pin->y};
                sel_component_place_point(r->component, &at);
                Padstack* thermal = mentor_thermal_padstack(import, r->pin->padstack, at.x, at.y, net);
                r->pin->padstack = thermal;
                // The number has to follow the pointer, or the pin would name one padstack and use
                // another.
                r->pin->pst_number = thermal->number;
            }
            if (!mentor_progress_step(++done, nullptr))
                mentor_cancel(import);
        }
        for (auto* v = static_cast<Via*>(net_vias(net) ? net_vias(net)->first : nullptr); v && !import->abort;
             v = v->next) {
            v->padstack = mentor_thermal_padstack(import, v->padstack, v->x, v->y, net);
            if (!mentor_progress_step(++done, nullptr))
                mentor_cancel(import);
        }
    }
    // Reached after a cancel too, so the meter is closed and the helper areas go in that case as
    // well.
    mentor_progress_end();
    // the plane areas of outline fills have served
    for (MentorItemRef* ref = import->plane_areas; ref; ref = ref->next)
        itm_delete(app, ref->list, ref->item, 1);
    // Only after the Items are deleted, as these nodes are the way to them.
    mentor_plane_areas_free(import);
    return import->abort;
}

// Frees the nodes but not the Items they name. The head ends as null, so a second call does
// nothing.
void mentor_plane_areas_free(MentorImport* import)
{
    while (MentorItemRef* ref = import->plane_areas) {
        import->plane_areas = ref->next;
        mem_free(ref, sizeof(MentorItemRef));
    }
}
