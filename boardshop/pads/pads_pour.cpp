// PADS import, *POUR* section reader: pour outlines (POUROUT), their flooded
// areas (HATOUT) and voids (VOIDOUT) into a temporary model grouped by net,
// thermal spokes (PADTHERM, VIATHERM) drawn at once as copper lines; at the
// section's end the model goes to the mixed-plane and hatch passes.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads_internal.h"
#include "pads/pads_pour.h"
#include "poly/poly.h"

namespace {

constexpr double kPadspCircleStep = 45.0;      // circles in steps of at most this many degrees
constexpr std::int32_t kPadspArcMinEnd = 6350;  // an arc whose ends lie closer (x and y) is a step
// Tested against the flags of a POUROUT header: 16 or 48 has the bit set, 32 has not.
constexpr std::int32_t kPadspAngleFlag = 1 << 4;

// The first five values are the positions of their words in padsp_type, which casts the index to
// this type. A new record word must go into both lists at the same place, before kPadspOther.
enum PadspType { kPadspPourOut, kPadspHatOut, kPadspVoidOut, kPadspPadTherm, kPadspViaTherm, kPadspOther };

PadspType padsp_type(const char* word)
{
    static const char* const kWords[] = {"POUROUT", "HATOUT", "VOIDOUT", "PADTHERM", "VIATHERM"};
    for (int i = 0; i < 5; ++i)
        if (std::strcmp(word, kWords[i]) == 0)
            return static_cast<PadspType>(i);
    return kPadspOther;
}

// True at the end of the input as well as on a section line, so the reading loops need one test to
// stop for either.
bool padsp_at_section(PadsReader* r) { return r->at_end || pads_keyword_code(r->line) != 0; }

template <typename T>
T* padsp_new()
{
    // The memory is zeroed, so links start as null and counts as 0. This suits plain structs only,
    // as no constructor runs; the caller gives the memory back with mem_free and the same size.
    void* p = mem_alloc(sizeof(T));
    if (p)
        std::memset(p, 0, sizeof(T));
    return static_cast<T*>(p);
}

// Finds the net's group or puts a new one at the front. A null net is a key like any other, so
// pours without a signal share one group.
PourNet* padsp_net_entry(PourNet** model, NetRec* net)
{
    for (PourNet* n = *model; n; n = n->next)
        if (n->net == net)
            return n;
    PourNet* n = padsp_new<PourNet>();
    if (!n)
        return nullptr;
    n->net = net;
    n->next = *model;
    *model = n;
    return n;
}

// Names are searched across all nets. When a name occurs twice within a net the later pour is
// found, because new ones go to the front. owner_net is written on a match only, so the caller
// sets it to null first.
PadsPour* padsp_find_pour(PourNet* model, const char* name, PourNet** owner_net)
{
    for (PourNet* n = model; n; n = n->next)
        for (PadsPour* p = n->pours; p; p = p->next)
            if (std::strcmp(p->name, name) == 0) {
                if (owner_net)
                    *owner_net = n;
                return p;
            }
    return nullptr;
}

// Hatches are searched through every pour of every net, because a VOIDOUT record names its hatch
// and not the pour around it.
PourHatch* padsp_find_hatch(PourNet* model, const char* name)
{
    for (PourNet* n = model; n; n = n->next)
        for (PadsPour* p = n->pours; p; p = p->next)
            for (PourHatch* h = p->hatches; h; h = h->next)
                if (std::strcmp(h->name, name) == 0)
                    return h;
    return nullptr;
}

// The arc from the list's last vertex to the end about the centre; a short
// arc of less than a half turn is a straight step to the end.
void padsp_arc(ListHead* list, std::int32_t cx, std::int32_t cy, std::int32_t sweep, std::int32_t ex,
               std::int32_t ey)
{
    const VertexNode* last = vtx_last(list);
    // An arc survives if its ends are at least 6350 apart in x or in y, or if it sweeps 180
    // degrees or more. The second case keeps nearly full circles, whose ends almost meet. The
    // differences are taken in 64 bits so that far coordinates can't overflow.
    if (last && (std::llabs(std::int64_t(ex) - last->x) >= kPadspArcMinEnd ||
                 std::llabs(std::int64_t(ey) - last->y) >= kPadspArcMinEnd || std::abs(sweep) >= 1800)) {
        // at most half the sweep per step
        pads_arc_points(list, last->x, last->y, ex, ey, cx, cy, std::abs(sweep) / 10.0 / 2.0, sweep < 0 ? 1 : 0);
        return;
    }
    vtx_append(list, ex, ey, 0);
}

// A POUROUT line's net: the signal token, made when missing.
int padsp_pour_net(PadsReader* r, int tokens, NetRec** net)
{
    *net = nullptr;
    // The signal is the eighth token; a shorter line means a pour without a net, which is no error
    // and leaves net null.
    if (tokens < 8)
        return kPadsOk;
    *net = pads_net(r->app, r->tokens[7]);
    return *net ? kPadsOk : kPadsFailed;
}

// the remaining pieces of a record whose first was read: only the first
// is the record's outline
void padsp_skip_rest(PadsReader* r, int pieces, std::int32_t line, const char* kind, const char* name)
{
    if (pieces > 1) {
        import_skip(line, "%d piece(s) of the %s record \"%.40s\" after its first were passed over", pieces - 1,
                    kind, name);
        pads_skip_pieces(r, pieces - 1);
    }
}

// A copy of the header's fields, needed because reading the pieces moves the reader on and
// replaces its tokens and line number.
struct PadspHeader {
    PadspType type;
    char name[kPadsPourNameChars];
    std::int32_t ox, oy, pieces, flags;
    char owner[kPadsLineBuffer];
    bool has_owner;
    int tokens;
    std::int32_t line;  // of the header
};

// The record header on the current line; 1 after message 53.
int padsp_header(PadsReader* r, PadspHeader* h)
{
    const int n = r->token_count;
    const int most = g_pads.version >= 5 ? 10 : 9;
    long pieces = 0;
    h->tokens = n;
    h->flags = 0;
    h->line = r->line_number;
    // Fields by position: 0 name, 1 record type, 2 and 3 origin, 4 number of pieces, 5 flags from
    // version 5 on. The type is stored inside the condition, so the switch in padsp_record can
    // rely on one of the five known types.
    if (n < 6 || n > most || pads_tok_coord_pair(r, 2, &h->ox, &h->oy) || pads_tok_long(r, 4, &pieces) ||
        pieces < 0 || pieces > INT32_MAX || (h->type = padsp_type(r->tokens[1])) == kPadspOther ||
        pads_tok_name(r, 0, h->name, sizeof h->name) || (g_pads.version >= 5 && pads_tok_int(r, 5, &h->flags))) {
        pads_line_message(r, 53, kSeverityError);
        return kPadsFailed;
    }
    h->pieces = static_cast<std::int32_t>(pieces);
    // Field 6 names the owner: a pour for HATOUT and the thermals, a hatch for VOIDOUT.
    h->has_owner = n > 6;
    h->owner[0] = 0;
    if (h->has_owner)
        pads_tok_text(r, 6, h->owner, sizeof h->owner);
    return kPadsOk;
}

// One record; 1 when the section fails.
int padsp_record(PadsReader* r, PourNet** model, std::int32_t hatch_angle, std::int32_t hatch_grid)
{
    PadspHeader h{};
    // A bad header ends the section, since the number of lines to skip can't be known without it.
    // A missing or unknown owner further down costs only its own record.
    if (padsp_header(r, &h))
        return kPadsFailed;
    switch (h.type) {
    case kPadspPourOut: {
        NetRec* net = nullptr;
        if (padsp_pour_net(r, h.tokens, &net))
            return kPadsFailed;
        PourNet* entry = padsp_net_entry(model, net);
        PadsPour* pour = padsp_new<PadsPour>();
        // One test covers both allocations. A net entry already made stays linked in the model and
        // is freed with it.
        if (!entry || !pour) {
            mem_free(pour, sizeof *pour);
            pads_message(44, kSeverityNoMemory);
            return kPadsNoMemory;
        }
        std::memcpy(pour->name, h.name, sizeof pour->name);
        pour->hatch_grid = hatch_grid;
        // Only the full line of 10 tokens carries a grid of its own, in field 8. It then replaces
        // the section's grid, and the flag bit replaces the section's angle.
        if (g_pads.version >= 5 && h.tokens == 10) {
            std::int32_t grid = 0;
            if (pads_tok_opt_coord(r, 8, &grid)) {
                mem_free(pour, sizeof *pour);
                return kPadsFailed;
            }
            pour->own_hatch = 1;
            pour->hatch_grid = grid;
            pour->angle_flag = (h.flags & kPadspAngleFlag) ? 1 : 0;
        }
        // The pour is linked before its outline is read. HATOUT records can therefore find it by
        // name even when the outline fails and stays null.
        pour->next = entry->pours;
        entry->pours = pour;
        if (g_pads.version < 5 || h.pieces < 1) {
            // before V3.0 the hatch areas alone are the copper
            if (h.pieces > 0)
                import_skip(h.line, "the outline of the POUROUT record \"%.40s\" (%d piece(s)) was passed over",
                            h.name, h.pieces);
            pads_skip_pieces(r, h.pieces);
            return kPadsOk;
        }
        // The points in the file are relative to the record's origin, so ox and oy go along and
        // the list holds board coordinates.
        pour->outline = pads_read_pour_piece(r, h.ox, h.oy, &pour->width, &pour->layer);
        padsp_skip_rest(r, h.pieces, h.line, "POUROUT", h.name);
        return kPadsOk;
    }
    case kPadspHatOut: {
        if (!h.has_owner) {
            pads_line_message(r, 54, kSeverityError);
            pads_skip_pieces(r, h.pieces);
            return kPadsOk;
        }
        // The search sees only pours read so far, so a POUROUT record has to stand before its
        // HATOUT records in the file.
        PadsPour* owner = padsp_find_pour(*model, h.owner, nullptr);
        if (!owner) {
            pads_message(55, kSeverityError, h.owner, r->line_number);
            pads_skip_pieces(r, h.pieces);
            return kPadsOk;
        }
        if (h.pieces < 1)
            return kPadsOk;
        std::int32_t width = 0;
        LayerRec* layer = nullptr;
        ListHead* outline = pads_read_pour_piece(r, h.ox, h.oy, &width, &layer);
        // Done before the outline is tested, so the further pieces are passed over even when the
        // first gave nothing.
        padsp_skip_rest(r, h.pieces, h.line, "HATOUT", h.name);
        if (!outline)
            return kPadsOk;
        PourHatch* hatch = padsp_new<PourHatch>();
        if (!hatch) {
            // The outline belongs to no record yet, so it has to be freed here; once stored in the
            // hatch, pads_pour_model_free takes care of it.
            vtx_list_free(outline, 1);
            pads_message(44, kSeverityNoMemory);
            return kPadsNoMemory;
        }
        hatch->outline = outline;
        std::memcpy(hatch->name, h.name, sizeof hatch->name);
        hatch->width = width;
        hatch->layer = layer;
        hatch->hatch_grid = owner->own_hatch ? owner->hatch_grid : hatch_grid;
        // With its own grid the pour decides the angle too: 45 with the flag, 0 without, even if
        // the section's angle is 45. Otherwise the section's angle applies.
        hatch->hatch_angle = owner->own_hatch ? (owner->angle_flag ? 45 : 0) : hatch_angle;
        hatch->next = owner->hatches;
        owner->hatches = hatch;
        return kPadsOk;
    }
    case kPadspVoidOut: {
        if (!h.has_owner) {
            pads_line_message(r, 56, kSeverityError);
            pads_skip_pieces(r, h.pieces);
            return kPadsOk;
        }
        // The owner is a hatch, so a void can only be attached after its HATOUT record has been
        // read.
        PourHatch* owner = padsp_find_hatch(*model, h.owner);
        if (!owner) {
            pads_message(57, kSeverityError, h.owner, r->line_number);
            pads_skip_pieces(r, h.pieces);
            return kPadsOk;
        }
        if (h.pieces < 1)
            return kPadsOk;
        std::int32_t width = 0;
        LayerRec* layer = nullptr;
        ListHead* outline = pads_read_pour_piece(r, h.ox, h.oy, &width, &layer);
        padsp_skip_rest(r, h.pieces, h.line, "VOIDOUT", h.name);
        if (!outline)
            return kPadsOk;
        PourVoid* v = padsp_new<PourVoid>();
        if (!v) {
            vtx_list_free(outline, 1);
            pads_message(44, kSeverityNoMemory);
            return kPadsNoMemory;
        }
        // The model keeps a void's outline and width; the layer is that of the hatch it hangs
        // from.
        v->outline = outline;
        v->width = width;
        v->next = owner->voids;
        owner->voids = v;
        return kPadsOk;
    }
    case kPadspPadTherm:
    case kPadspViaTherm: {
        if (!h.has_owner) {
            pads_line_message(r, 203, kSeverityError);
            pads_skip_pieces(r, h.pieces);
            return kPadsOk;
        }
        // Stays null when the owner isn't found. The spokes are then still drawn, as copper
        // without a net.
        PourNet* owner_net = nullptr;
        padsp_find_pour(*model, h.owner, &owner_net);
        return pads_read_thermals(r, owner_net ? owner_net->net : nullptr, h.pieces, h.ox, h.oy);
    }
    default:
        return kPadsFailed;
    }
}

}  // namespace

// Reads count lines, not count vertices: an arc takes two lines, its centre and its end. An
// outline with 4 corners and 1 arc is called with 5, for three plain points and one arc pair.
int pads_read_corners(PadsReader* r, ListHead* list, int count, std::int32_t ox, std::int32_t oy)
{
    for (int i = 0; i < count; ++i) {
        pads_next_line(r);
        std::int32_t x = 0, y = 0;
        if (padsp_at_section(r) || pads_tok_coord_pair(r, 0, &x, &y)) {
            pads_line_message(r, 14, kSeverityError);
            return kPadsFailed;
        }
        x += ox, y += oy;
        if (r->token_count == 2) {
            const VertexNode* last = vtx_last(list);
            // A point equal to the last vertex is dropped, so the list gets no edge of zero length
            // from plain points.
            if (!last || last->x != x || last->y != y)
                vtx_append(list, x, y, 0);
            continue;
        }
        // an arc line: its centre and sweep (tenths of a degree); the next
        // line is its end
        std::int32_t begin = 0, sweep = 0;
        if (pads_tok_int(r, 2, &begin) || pads_tok_int(r, 3, &sweep)) {
            pads_line_message(r, 15, kSeverityError);
            return kPadsFailed;
        }
        pads_next_line(r);
        // The arc's end line counts towards count as well, so the index moves on a second time.
        ++i;
        std::int32_t ex = 0, ey = 0;
        if (padsp_at_section(r) || pads_tok_coord_pair(r, 0, &ex, &ey)) {
            pads_line_message(r, 14, kSeverityError);
            return kPadsFailed;
        }
        // With an empty list the arc has no starting point, so only its end is kept, as the first
        // vertex.
        if (!vtx_last(list))
            vtx_append(list, ex + ox, ey + oy, 0);
        else
            padsp_arc(list, x, y, sweep, ex + ox, ey + oy);
    }
    return kPadsOk;
}

ListHead* pads_read_pour_piece(PadsReader* r, std::int32_t ox, std::int32_t oy, std::int32_t* width,
                               LayerRec** layer)
{
    // Moves to the piece's own header line. The two results are cleared at once, so the caller
    // doesn't see old values after an early failure.
    pads_next_line(r);
    *width = 0;
    *layer = nullptr;
    if (padsp_at_section(r) || r->token_count < 1) {
        pads_line_message(r, 63, kSeverityError);
        return nullptr;
    }
    const bool poly = std::strcmp(r->tokens[0], "POLY") == 0;
    const bool circle = std::strcmp(r->tokens[0], "CIRCLE") == 0;
    if (!poly && !circle) {
        pads_line_message(r, 63, kSeverityError);
        return nullptr;
    }
    std::int32_t corners = 0, arcs = 0, level = 0;
    if (pads_tok_int(r, 1, &corners) || pads_tok_int(r, 2, &arcs) || pads_tok_coord(r, 3, width) ||
        pads_tok_int_tn(r, 4, &level) || corners < 0 || arcs < 0) {
        pads_line_message(r, poly ? 62 : 219, kSeverityError);
        return nullptr;
    }
    *layer = pads_layer(r->app, level);
    ListHead* list = vtx_list_new();
    if (!list)
        return nullptr;
    if (poly) {
        // The list passes to the caller only when the corners were read and the outline could be
        // closed; on the other paths it is freed here.
        if (pads_read_corners(r, list, corners + arcs, ox, oy) || !poly_close_vertices(list)) {
            vtx_list_free(list, 1);
            return nullptr;
        }
        return list;
    }
    // A circle is given by two points, the ends of a diameter, so two lines are read whatever the
    // header's counts say.
    std::int32_t x[2] = {0, 0}, y[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        pads_next_line(r);
        if (padsp_at_section(r) || pads_tok_coord_pair(r, 0, &x[k], &y[k])) {
            pads_line_message(r, 14, kSeverityError);
            vtx_list_free(list, 1);
            return nullptr;
        }
        x[k] += ox, y[k] += oy;
    }
    // The centre is the midpoint, summed in 64 bits. Points (0, 0) and (100, 0) give centre (50,
    // 0), radius 50 and a first vertex at (100, 0).
    const std::int32_t cx = static_cast<std::int32_t>((std::int64_t(x[0]) + x[1]) / 2);
    const std::int32_t cy = static_cast<std::int32_t>((std::int64_t(y[0]) + y[1]) / 2);
    const std::int32_t radius = geo_distance(x[0], y[0], x[1], y[1]) / 2;
    vtx_append(list, cx + radius, cy, 0);
    // Start and end are the same point, which asks for the full turn; in steps of at most 45
    // degrees that is at least 8 chords.
    pads_arc_points(list, cx + radius, cy, cx + radius, cy, cx, cy, kPadspCircleStep, 0);
    if (!poly_close_vertices(list)) {
        vtx_list_free(list, 1);
        return nullptr;
    }
    return list;
}

// Passes over whole pieces using the counts in their headers. It stops on the last line of the
// last piece, or on a section line if one comes early, so that the main loop can go on from there.
void pads_skip_pieces(PadsReader* r, int count)
{
    for (int i = 0; i < count; ++i) {
        pads_next_line(r);
        if (padsp_at_section(r))
            return;
        std::int32_t corners = 0, arcs = 0;
        if (pads_tok_int(r, 1, &corners) || pads_tok_int(r, 2, &arcs) || corners < 0 || arcs < 0) {
            pads_line_message(r, 66, kSeverityError);
            return;
        }
        // The sum is taken in 64 bits because two large counts could overflow 32. A section line
        // ends the skipping, so wrong counts can't swallow the next section.
        for (std::int64_t k = 0; k < std::int64_t(corners) + arcs; ++k) {
            pads_next_line(r);
            if (padsp_at_section(r))
                return;
        }
    }
}

// Unlike the outlines, thermals skip the pour model and become design items at once. Spokes added
// before a failure therefore stay in the design.
int pads_read_thermals(PadsReader* r, NetRec* net, int count, std::int32_t ox, std::int32_t oy)
{
    AppState* app = r->app;
    for (int i = 0; i < count; ++i) {
        pads_next_line(r);
        if (padsp_at_section(r) || r->token_count < 1 || std::strcmp(r->tokens[0], "SEG") != 0) {
            pads_line_message(r, 59, kSeverityError);
            return kPadsFailed;
        }
        std::int32_t corners = 0, arcs = 0, width = 0, level = 0;
        if (pads_tok_int(r, 1, &corners) || pads_tok_int(r, 2, &arcs) || pads_tok_coord(r, 3, &width) ||
            pads_tok_int_tn(r, 4, &level) || corners < 0 || arcs < 0) {
            pads_line_message(r, 58, kSeverityError);
            return kPadsFailed;
        }
        LayerRec* layer = pads_layer(app, level);
        // Each spoke needs a layer to be drawn on, so an unknown level ends the section here,
        // while a pour piece merely stores a null layer.
        if (!layer) {
            pads_message(60, kSeverityError, level, r->line_number);
            return kPadsFailed;
        }
        ListHead* list = vtx_list_new();
        if (!list)
            return kPadsNoMemory;
        if (pads_read_corners(r, list, corners + arcs, ox, oy)) {
            vtx_list_free(list, 1);
            return kPadsFailed;
        }
        const int dcode = apt_table_find_or_add_shape(app->apertures, 1, width, width, 0.0, nullptr, nullptr);
        const DrawAttr attr{layer, dcode, 1, -1};
        // A spoke with a net goes into that net's items, one without into the design's own list.
        ListHead* items = net ? net_items(net) : dsn_item_list(app);
        // A line needs two vertices. A shorter spoke or a failed insertion gives null; the list is
        // then freed here and the next spoke is read. On success the list is left to the item.
        Item* line = vtx_count(list) > 1 ? itm_add_line(app, items, list, &attr, net, 1) : nullptr;
        if (!line) {
            vtx_list_free(list, 1);
            continue;
        }
        itm_highlight(line);
    }
    return kPadsOk;
}

// Frees from the inside out. Each loop moves the head to the next record before it frees the
// current one, so no link is read from freed memory.
void pads_pour_model_free(PourNet* model)
{
    while (PourNet* n = model) {
        model = n->next;
        while (PadsPour* p = n->pours) {
            n->pours = p->next;
            while (PourHatch* h = p->hatches) {
                p->hatches = h->next;
                while (PourVoid* v = h->voids) {
                    h->voids = v->next;
                    vtx_list_free(v->outline, 1);
                    mem_free(v, sizeof *v);
                }
                vtx_list_free(h->outline, 1);
                mem_free(h, sizeof *h);
            }
            vtx_list_free(p->outline, 1);
            mem_free(p, sizeof *p);
        }
        mem_free(n, sizeof *n);
    }
}

int pads_read_pour(PadsReader* r, std::int32_t hatch_angle, std::int32_t hatch_grid, std::int32_t* meter_closed)
{
    PourNet* model = nullptr;
    int result = kPadsOk;
    // Steps off the *POUR* line, which would itself count as a section line and end the loop at
    // once.
    pads_next_line(r);
    while (!padsp_at_section(r)) {
        result = padsp_record(r, &model, hatch_angle, hatch_grid);
        // Progress is reported only after a good record; its result takes the same way out as a
        // failure, so a cancel ends the loop too.
        if (result == kPadsOk)
            result = pads_progress(r);
        if (result != kPadsOk)
            break;
        // A record that ran into the next section already stands on its line. Reading on here
        // would lose that line for the caller.
        if (!padsp_at_section(r))
            pads_next_line(r);
    }
    // The passes run only on a model read to the end. The progress meter is closed first, and the
    // flag shared with the caller keeps it from being closed twice.
    if (result == kPadsOk) {
        if (!*meter_closed)
            ui_progress_close();
        *meter_closed = 1;
        pads_mixed_plane_pass(r->app, model);
        result = pads_hatch_pours(r->app, model);
    }
    // The model is temporary and is freed on success, failure and cancel alike.
    pads_pour_model_free(model);
    return result;
}

// Supplies the hatch values that pads_read_pcb collected. They apply to pours without a grid of
// their own; without HATCHANG and HATCHGRID lines they are 0 and 1270000.
int pads_pour_read(PadsReader* r)
{
    return pads_read_pour(r, g_pads.hatch_angle, g_pads.hatch_grid, &g_pads.meter_closed);
}
