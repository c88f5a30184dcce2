// PADS import: the JUMPER section and its table of jumper definitions, and
// the jumper bodies a route draws through a jumper on the silk-screen: a
// line, a chamfered outline and the jumper's labels in the ROMANSIM font.
// Also the drawing attributes and label placement the readers share.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "aperture/aperture.h"
#include "design/design.h"
#include "display/text/font.h"
#include "frame/cmd.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads_internal.h"

namespace {

// Owns its nodes and, through each node's graphics pointer, their label chains. pads_jumpers_free
// releases both, while pads_jumpers_reset only drops the pointer and frees nothing.
PadsJumperDef* g_padsj_jumpers = nullptr;  // newest first

bool padsj_is_section(PadsReader* r) { return pads_keyword_code(r->line) != 0; }

void padsj_labels_free(PadsLabel* label)
{
    while (label) {
        PadsLabel* next = label->next;
        mem_free(label, sizeof *label);
        label = next;
    }
}

std::int32_t padsj_round(double v) { return static_cast<std::int32_t>(v < 0 ? v - 0.5 : v + 0.5); }

// a closed polyline through the points as a line item of the design
void padsj_add_outline(AppState* app, const DbPoint* points, int count, const DrawAttr* attr)
{
    ListHead* vertices = vtx_list_new();
    if (!vertices)
        return;
    // Running to i == count makes the modulo return to point 0, which closes the outline: five
    // points give six vertices.
    for (int i = 0; i <= count; ++i)
        vtx_append(vertices, points[i % count].x, points[i % count].y, 0);
    // A null result leaves the vertex list with this function, so it is freed here.
    if (!itm_add_line(app, dsn_item_list(app), vertices, attr, nullptr, 1))
        vtx_list_free(vertices, 1);
}

}  // namespace

// ---- the jumper table ----

void pads_jumpers_reset() { g_padsj_jumpers = nullptr; }

void pads_jumpers_free()
{
    // The head moves on before its node is freed, so the table ends up null and a second call does
    // nothing.
    while (PadsJumperDef* j = g_padsj_jumpers) {
        g_padsj_jumpers = j->next;
        padsj_labels_free(j->graphics);
        mem_free(j, sizeof *j);
    }
}

// Copies the header by value, then sets graphics and next itself. The label chain passes to the
// table only on success; on nullptr the caller still owns it and must free it.
PadsJumperDef* pads_jumper_add(const PadsJumperDef* header, PadsLabel* graphics)
{
    auto* j = static_cast<PadsJumperDef*>(mem_alloc(sizeof(PadsJumperDef)));
    if (!j)
        return nullptr;
    *j = *header;
    j->graphics = graphics;
    j->next = g_padsj_jumpers;
    g_padsj_jumpers = j;
    return j;
}

// The match is case-sensitive, and the newest entry wins when a name was defined twice. The result
// still belongs to the table.
PadsJumperDef* pads_jumper_find(const char* name)
{
    for (PadsJumperDef* j = g_padsj_jumpers; j; j = j->next)
        if (std::strcmp(j->name, name) == 0)
            return j;
    return nullptr;
}

// ---- the JUMPER section ----

int pads_read_jumper_header(PadsReader* r, PadsJumperDef* h)
{
    std::memset(h, 0, sizeof *h);
    char flags[kPadsLineBuffer];
    // Token order: name, flags, three dimensions, label count, via and an optional second via. The
    // chain stops at the first token that fails, and token 7 is read only when the line has
    // exactly 8.
    if (pads_tok_name(r, 0, h->name, sizeof h->name) || pads_tok_text(r, 1, flags, sizeof flags) ||
        pads_tok_coord(r, 2, &h->dimensions[0]) || pads_tok_coord(r, 3, &h->dimensions[1]) ||
        pads_tok_coord(r, 4, &h->dimensions[2]) || pads_tok_int(r, 5, &h->line_count) || h->line_count < 0 ||
        pads_tok_name(r, 6, h->via_name, sizeof h->via_name) ||
        (r->token_count == 8 && pads_tok_name(r, 7, h->via_name_2, sizeof h->via_name_2))) {
        pads_line_message(r, 70, kSeverityError);
        return kPadsFailed;
    }
    // Without a second via name both ends use the first.
    if (r->token_count != 8)
        std::strcpy(h->via_name_2, h->via_name);
    // "VD" sets both fields and "V" only via_ends. The D counts only as the second of exactly two
    // characters.
    h->via_ends = flags[0] == 'V' ? 1 : 0;
    h->d_flag = std::strlen(flags) == 2 && flags[1] == 'D' ? 1 : 0;
    return kPadsOk;
}

// Returns with r->line on the keyword line that ended the section, or at the end of the file. A
// bad header ends the read at once, and the jumpers added before it stay in the table.
int pads_read_jumpers(PadsReader* r)
{
    if (!pads_next_line(r))
        return kPadsOk;
    while (!r->at_end && !padsj_is_section(r)) {
        PadsJumperDef h;
        const int result = pads_read_jumper_header(r, &h);
        if (result != kPadsOk)
            return result;
        PadsLabel* first = nullptr;
        // tail points at the link to fill next, so the labels keep their file order and the first
        // one needs no special case.
        PadsLabel** tail = &first;
        for (int i = 0; i < h.line_count; ++i) {
            PadsLabel label{};
            if (!pads_next_line(r) || padsj_is_section(r))
                break;  // labels cut short by the next section
            // A label that yields nothing is dropped but still counts towards line_count.
            if (!pads_read_label(r, &label, 1))
                continue;
            auto* copy = static_cast<PadsLabel*>(mem_alloc(sizeof(PadsLabel)));
            if (!copy)
                break;
            *copy = label;
            copy->next = nullptr;
            *tail = copy;
            tail = &copy->next;
        }
        if (!pads_jumper_add(&h, first))
            padsj_labels_free(first);
        // The label loop may have stopped on the next section's keyword line; reading on would
        // swallow it.
        if (padsj_is_section(r))
            break;
        pads_next_line(r);
    }
    return kPadsOk;
}

// ---- drawing attributes and labels ----

DbPoint pads_rotate_point(std::int32_t x0, std::int32_t y0, double angle, std::int32_t dx, std::int32_t dy)
{
    // The angle is in radians and (dx, dy) is an offset in the unrotated frame. A quarter turn
    // takes (100, 0) to (x0, y0 + 100).
    const double c = std::cos(angle), s = std::sin(angle);
    return DbPoint{x0 + static_cast<std::int32_t>(dx * c - dy * s), y0 + static_cast<std::int32_t>(dy * c + dx * s)};
}

int pads_label_justification(int horizontal, int vertical)
{
    // the bits combine, so "CENTER" "CENTER" is centred once
    int just = horizontal == 1 ? kJustLeft : horizontal == 2 ? kJustCentre : horizontal == 3 ? kJustRight : 0;
    if (vertical == 1)
        just |= kJustBottom;
    else if (vertical == 2)
        just |= kJustCentre;
    else if (vertical == 3)
        just |= kJustTop;
    return just;
}

// Works in degrees on the sum of both angles and stores the result relative to angle again.
// Rotation 2 snaps to 0 or 90, rotation 3 adds a half turn to text that would read upside down,
// and other values leave the label alone. A sum of 200 becomes 0 under rotation 2 and 380 under
// rotation 3, both flipped.
void pads_label_upright(double angle, PadsLabel* label)
{
    const double b = angle + label->angle;
    double result = b;
    bool flip = false;
    if (label->rotation == 2) {
        if (b <= 45.0 || b >= 315.0) {
            result = 0.0;
        } else if (b < 135.0) {
            result = 90.0;
        } else if (b <= 225.0) {
            result = 0.0;
            flip = true;
        } else {
            result = 90.0;
            flip = true;
        }
    } else if (label->rotation == 3) {
        if (b > 135.0 && b < 315.0) {
            result = b + 180.0;
            flip = true;
        }
    } else {
        return;
    }
    label->angle = result - angle;
    if (flip) {
        // A half turn swaps the sides of the anchor: 4 minus the code exchanges 1 and 3 and keeps
        // 2. A code of 0 becomes 4, which pads_label_justification also maps to no bit.
        label->h_just = 4 - label->h_just;
        label->v_just = 4 - label->v_just;
    }
}

// An empty chain gives 0.
std::int32_t pads_pads_max_size(const PadsPadLayer* chain)
{
    std::int32_t size = 0;
    for (const PadsPadLayer* line = chain; line; line = line->next)
        if (line->size > size)
            size = line->size;
    return size;
}

// ---- jumper bodies ----

int pads_jumper_body(PadsReader* r, const char* name, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                     std::int32_t y2, int start, const PadsJumperDef* def, std::int32_t trace_width)
{
    AppState* app = r->app;
    PadsFont* font = pads_font_find("ROMANSIM");
    if (!font) {
        pads_line_message(r, 217, kSeverityError);
        return kPadsFailed;
    }
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    const std::int32_t length = padsj_round(std::sqrt(dx * dx + dy * dy));
    // The local frame starts at the chosen end and its x axis points to the other end, which
    // therefore lies at x = length whichever end is chosen.
    const std::int32_t ax = start ? x1 : x2, ay = start ? y1 : y2;
    const double a = start ? std::atan2(dy, dx) : std::atan2(-dy, -dx);
    const double a_deg = a * 180.0 / 3.14159265358979323846;
    // The length stands in for the pad size when the jumper has no via ends or its via is not
    // found.
    std::int32_t pad = length;
    if (def->via_ends)
        if (const PadsViaDef* via = pads_via_find(def->via_name))
            pad = pads_pads_max_size(via->pads);

    LayerRec* silk = lyr_first_of_type(app->current_list, kPadsTypeSilkTop);
    DrawAttr attr{};
    pads_attr_setup(app, &attr, trace_width, silk ? lyr_number(silk) + 1 : 0, 0, -1, 0);
    // Both length limits are inclusive. They govern only the line and outline; the labels below
    // are drawn either way.
    if (def->d_flag && def->dimensions[0] <= length && length <= def->dimensions[1]) {
        pads_warn_once(9);
        ListHead* line = vtx_list_new();
        vtx_append(line, x1, y1, 0);
        vtx_append(line, x2, y2, 0);
        if (!itm_add_line(app, dsn_item_list(app), line, &attr, nullptr, 1))
            vtx_list_free(line, 1);
        // With pad 1524000 and length 7620000, h is 914400 and e is 8585200. The first two points
        // are then (-965200, 660400) and (-711200, 914400), a 45-degree chamfer of 254000 each
        // way.
        const std::int32_t h = pad / 2 + 152400;
        const std::int32_t e = length + h + 50800;
        const std::int32_t local[5][2] = {{-h - 50800, h - 254000}, {-h + 203200, h}, {e, h}, {e, -h}, {-h - 50800, -h}};
        DbPoint points[5];
        for (int i = 0; i < 5; ++i)
            points[i] = pads_rotate_point(ax, ay, a, local[i][0], local[i][1]);
        padsj_add_outline(app, points, 5, &attr);
    }

    const std::int64_t full = std::int64_t(font->font->ascent) + font->font->descent;
    for (const PadsLabel* node = def->graphics; node; node = node->next) {
        pads_warn_once(9);
        // A copy, because pads_label_upright changes the angle and justification, and the
        // definition serves every jumper that uses it.
        PadsLabel label = *node;
        const DbPoint at = pads_rotate_point(ax, ay, a, label.x, label.y);
        LayerRec* layer = pads_layer(app, label.level);
        if (!layer) {
            import_skip(r->line_number, "a label of jumper \"%s\" on PADS layer %d, which names no layer, was passed over",
                        name, label.level);
            continue;
        }
        attr.layer = layer;
        attr.dcode = apt_table_find_or_add_shape(app->apertures, 1, label.width, label.width, 0.0, nullptr, nullptr);
        TextStyle style = g_pads.text_style;
        style.prev = style.next = nullptr;
        style.font = font->font;
        style.height = label.height;
        // The product is taken in 64 bits because five times a large height can overflow 32. A
        // font with no height gets no extra spacing instead of a division by zero.
        style.char_space = full > 0 ? static_cast<std::int32_t>(std::int64_t(label.height) * 5 / full) : 0;
        style.line_space = 63500;
        style.slant = 0.0;
        style.x_scale = font_width_factor;
        // Passing 0.0 settles the reading direction in the jumper's own frame; the jumper's angle
        // is added afterwards, in style.angle.
        pads_label_upright(0.0, &label);
        style.just = static_cast<std::uint16_t>(pads_label_justification(label.h_just, label.v_just) & ~0x100);
        style.flags = static_cast<std::uint8_t>(label.mirror == 1 ? style.flags | kStyleMirror
                                                                  : style.flags & ~kStyleMirror);
        style.angle = cad_angle_reduce(label.angle + a_deg);
        char text[96];
        // For a jumper named J1, display codes 2 to 5 give "Ref.Des.=J1" and others give "J1".
        // Text beyond 95 characters is cut.
        std::snprintf(text, sizeof text, "%s%s", label.display >= 2 && label.display <= 5 ? "Ref.Des.=" : "", name);
        itm_add_text(app, dsn_item_list(app), text, at.x, at.y, at.x, at.y, &style, &attr, nullptr, 1);
    }
    return kPadsOk;
}
