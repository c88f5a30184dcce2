// Excellon drill and rout programs (format 5) on an NcWriter: the generated
// header, tool definitions with link chains and compensation values, body
// passes tool by tool (hits, routs with their arcs, canned slots, circles and
// text), panel patterns with their repeats, and the end.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nc/nc_writer.h"
#include "nced/nced.h"
#include "tools/tools.h"

namespace {

constexpr double kExcInch = 12700000.0;  // database units per inch
constexpr double kExcMm = 500000.0;      // database units per millimetre
constexpr double kExcAngleEps = 0.001;   // degrees

// the code of a direction pair, swapped when VER reverses directions
const char* exc_code(NcWriter* w, bool first, const char* a, const char* b)
{
    // With reversed off, first picks a; with it on, first picks b. Direction 1 of an arc is
    // therefore G02 in one case and G03 in the other.
    return (first != (w->reversed != 0)) ? a : b;
}

// The line end comes before the text and the line is left open, so coordinates and further words
// can be added to it. Body lines follow this pattern; the header and tool lines end themselves.
void exc_line(NcWriter* w, const char* text)
{
    nc_write_eol(w);
    nc_write_text(w, text);
}

bool exc_near(double a, double b) { return std::fabs(a - b) <= kExcAngleEps; }

DbPoint exc_pos(NcLoc* l)
{
    DbPoint p{};
    nc_loc_pos(l, &p);
    return p;
}

// "%lf" of the size in the output unit, trailing zeros cut (the point stays)
void exc_diameter(NcWriter* w, std::int32_t size, char* out, int n)
{
    std::snprintf(out, std::size_t(n), "%lf", size / (w->metric ? kExcMm : kExcInch));
    // The six decimals are cut from the right down to the point: 1587500 units in inches give
    // "0.125000" and then "0.125", and one whole inch gives "1.".
    std::size_t len = std::strlen(out);
    while (len > 1 && out[len - 1] == '0')
        out[--len] = '\0';
}

void exc_spindle(std::int32_t rpms, char* out, int n)
{
    if (rpms >= 100000)
        std::snprintf(out, std::size_t(n), "%.3f", rpms * 0.001);
    else
        nc_fmt_number(1, rpms, 5, out);
}

// The caller's variable remembers the mode from path to path, so G05 appears only on a change to
// drilling. Mode 2 is only recorded, as a rout run writes its own G00 in nc_exc_run_start.
void exc_set_mode(NcWriter* w, int* drill_mode, int mode)
{
    if (*drill_mode == mode)
        return;
    if (mode == 1)
        exc_line(w, "G05");
    *drill_mode = mode;
}

// ---- routs ----

void nc_exc_run_start(NcWriter* w, int side, DbPoint at)
{
    w->write_both_once = 1;
    exc_line(w, "G00");
    nc_write_xy(w, at.x, at.y);
    if (side == 1 || side == 2) {
        nc_write_text(w, exc_code(w, side == 1, "G41", "G42"));
        nc_write_eol(w);
    }
    nc_write_text(w, "M15");
}

void nc_exc_arc(NcWriter* w, int dir, DbPoint s, DbPoint e, DbPoint c, std::int32_t r)
{
    exc_line(w, exc_code(w, dir == 1, "G02", "G03"));
    w->write_both_once = 1;
    if (w->arc_form == 1) {
        DbPoint ij = nc_arc_ij(w, s, e, c);
        nc_write_xy(w, e.x, e.y);
        const int sign = w->negate_ij ? -1 : 1;
        nc_write_word(w, 'I', sign * ij.x);
        nc_write_word(w, 'J', sign * ij.y);
    } else {
        nc_write_xy(w, e.x, e.y);
        nc_write_word(w, 'A', r);
    }
}

// an arc of up to 360 degrees, in two when it sweeps more than half a turn
void exc_arc_split(NcWriter* w, int dir, DbPoint s, DbPoint e, DbPoint c, std::int32_t r)
{
    const bool full = s.x == e.x && s.y == e.y;
    // Equal ends mean a full circle, which a sweep computed between them could not tell from no
    // movement.
    const double sweep = full ? 360.0 : geo_sweep_deg(s.x, s.y, c.x, c.y, e.x, e.y, dir == 1);
    if (sweep <= 180.0) {
        nc_exc_arc(w, dir, s, e, c, r);
        return;
    }
    // An arc given by its end and radius is ambiguous beyond half a turn, so it is cut at its
    // middle: 270 degrees become two arcs of 135 with the same centre and radius.
    const DbPoint m = geo_rotate_about_dir(c.x, c.y, s.x, s.y, sweep / 2, dir == 1 ? 1 : 0);
    nc_exc_arc(w, dir, s, m, c, r);
    nc_exc_arc(w, dir, m, e, c, r);
}

// one run from its start; answers the location that starts the next run
NcLoc* nc_exc_mill_run(NcWriter* w, NcLoc* start, int side)
{
    nc_exc_run_start(w, side, exc_pos(start));
    bool straight = false;
    NcLoc* from = start;
    NcLoc* to = from->kind == 4 ? nullptr : nc_loc_next_in_run(from);
    while (to && !nc_loc_starts_run(to)) {
        const DbPoint s = exc_pos(from), e = exc_pos(to);
        NcArcData* a = nc_arc_data(from);
        if (a && (from->kind == 2 || from->kind == 6)) {
            exc_arc_split(w, a->direction, s, e, DbPoint{a->cx, a->cy}, a->radius);
            straight = false;
        } else {
            nc_write_eol(w);
            // G01 is modal, so it is written for the first straight move and again only after an
            // arc has replaced it.
            if (!straight)
                nc_write_text(w, "G01");
            nc_write_xy(w, e.x, e.y);
            straight = true;
        }
        from = to;
        to = from->kind == 4 ? nullptr : nc_loc_next_in_run(from);
    }
    exc_line(w, "M16");
    if (side != 0)
        exc_line(w, "G40");
    // Either the walk stopped on the first location of another run, or this run ended first and
    // the next start is searched from its last location. A null ends the loop in exc_mill_path.
    return to ? to : nc_run_next_start(from);
}

void exc_mill_path(NcWriter* w, NcPath* p)
{
    for (NcLoc* l = nc_run_first(nc_mill_compensated(p)); l;)
        l = nc_exc_mill_run(w, l, p->comp_side);
}

// ---- the other kinds ----

void exc_drill_hits(NcWriter* w, NcPath* p)
{
    ListHead* hits = nc_path_locs(p);
    for (auto* l = hits ? static_cast<NcLoc*>(hits->first) : nullptr; l; l = l->next) {
        if (l->kind != 0 && l->kind != 1 && l->kind != 7 && l->kind != 9 && l->kind != 11)
            continue;
        const DbPoint at = exc_pos(l);
        nc_write_eol(w);
        nc_write_xy(w, at.x, at.y);
    }
}

void exc_canned_text(NcWriter* w, NcPath* p)
{
    const char* t = nc_path_text(p);
    bool blank = true, spaced = false;
    for (const char* c = t; c && *c; ++c) {
        const bool space = *c == ' ' || *c == '\t' || *c == '\n' || *c == '\r' || *c == '\v' || *c == '\f';
        blank = blank && space;
        spaced = spaced || space;
    }
    if (blank)
        return;
    exc_line(w, nc_path_vertical(p) ? "M98," : "M97,");
    // Text with any space in it is put in quotes to stay one word: REV A becomes M97,"REV A" with
    // the position on the next line.
    if (spaced)
        nc_write_text(w, "\"");
    nc_write_text(w, t);
    if (spaced)
        nc_write_text(w, "\"");
    nc_write_eol(w);
    DbPoint at{};
    nc_path_text_xy(p, &at);
    w->write_both_once = 1;
    nc_write_xy(w, at.x, at.y);
    w->write_both_once = 1;
}

void exc_milled_slot(NcWriter* w, NcPath* p)
{
    DbPoint s{}, e{};
    nc_path_slot(p, &s, &e);
    nc_exc_run_start(w, p->comp_side, s);
    exc_line(w, "G01");
    nc_write_xy(w, e.x, e.y);
    exc_line(w, "M16");
}

void exc_drilled_slot(NcWriter* w, NcPath* p)
{
    DbPoint s{}, e{};
    nc_path_slot(p, &s, &e);
    nc_write_eol(w);
    w->write_both_once = 1;
    nc_write_xy(w, s.x, s.y);
    nc_write_text(w, "G85");
    w->write_both_once = 1;
    nc_write_xy(w, e.x, e.y);
}

void exc_routed_circle(NcWriter* w, NcPath* p)
{
    DbPoint c{};
    std::int32_t r = 0;
    int outside = 0, d = 0;
    nc_path_circle(p, &c, &r);
    nc_path_circle_flags(p, &outside, &d);
    if (!outside) {
        nc_write_eol(w);
        if (d == 1 || d == 0)
            nc_write_text(w, exc_code(w, d == 1, "G32", "G33"));
        w->write_both_once = 1;
        nc_write_xy(w, c.x, c.y);
        nc_write_word(w, 'A', r);
        return;
    }
    // An outside circle is routed as two half turns from its left point instead of by one canned
    // command. With centre (10, 10) and radius 4 the path runs from (6, 10) to (14, 10) and back.
    const DbPoint left{c.x - r, c.y}, right{c.x + r, c.y};
    nc_exc_run_start(w, d ? 1 : 2, left);
    exc_line(w, "G01");
    nc_write_xy(w, left.x, left.y);
    nc_exc_arc(w, d, left, right, c, r);
    nc_exc_arc(w, d, right, left, c, r);
    exc_line(w, "M16");
}

void exc_drilled_circle(NcWriter* w, NcPath* p)
{
    DbPoint c{};
    std::int32_t r = 0;
    nc_path_circle(p, &c, &r);
    nc_write_eol(w);
    w->write_both_once = 1;
    nc_write_xy(w, c.x, c.y);
    nc_write_text(w, "G84");
    // the diameter in a format of three decimals (and three integer digits metric)
    NcWriter d = *w;
    // The copy takes the changed format, so the program's own format is untouched for the next
    // word. The scale has to be set up again from the new digits.
    d.decimal_digits = 3;
    if (d.metric)
        d.integer_digits = 3;
    nc_out_scale_init(&d.scale, d.metric, d.decimal_digits);
    nc_write_word(&d, 'X', 2 * r);
    // Only the error and stop states go back to the real writer, so a failed write on the copy is
    // not lost.
    w->write_error = d.write_error;
    w->format_stop = d.format_stop;
}

void exc_mark(NcWriter* w, NcPath* p)
{
    DbPoint at{};
    nc_path_text_xy(p, &at);
    if (p->kind == 9) {
        exc_line(w, "M06");
        nc_write_xy(w, at.x, at.y);
        w->write_both_once = 1;
    } else {
        exc_line(w, "M47,");
        nc_write_text(w, nc_path_text(p));
    }
}

// ---- patterns ----

void nc_exc_pattern_close(NcWriter* w, NcStep* steps)
{
    const std::int32_t ox = w->offset_x, oy = w->offset_y, cx = w->rot_cx, cy = w->rot_cy, mode = w->coord_mode;
    const double angle = w->angle;
    w->offset_x = w->offset_y = 0;
    w->angle = 0.0;
    w->rot_cx = -cx;
    w->rot_cy = -cy;
    w->coord_mode = 2;
    exc_line(w, "M01");
    w->cur_x = w->cur_y = 0;
    for (NcStep* s = steps ? steps->next : nullptr; s; s = s->next) {
        exc_line(w, "M02");
        w->write_both_once = 1;
        nc_write_xy(w, s->x, s->y);
        // With M70 swapping the axes and M80 and M90 mirroring X and Y, (3, 1) turns into (1, 3)
        // and then (-1, 3), the quarter turn. Angles other than these three write no turn.
        if (exc_near(s->angle, 90.0))
            nc_write_text(w, "M70M80");
        else if (exc_near(s->angle, 180.0))
            nc_write_text(w, "M80M90");
        else if (exc_near(s->angle, 270.0))
            nc_write_text(w, "M70M90");
    }
    w->coord_mode = mode;
    exc_line(w, "M02");
    exc_line(w, "M08");
    w->offset_x = ox;
    w->offset_y = oy;
    w->angle = angle;
    w->rot_cx = cx;
    w->rot_cy = cy;
}

// The repeats of a pattern under the first step's placement: each later
// step's angle becomes its turn relative to the first, and its position one
// that the placement writes as the repeat's offset W = (s_k - s_1) + (p - R(p)),
// p the anchor's written position and R the step's turn (a quarter turn
// either way R(p) = (-p_y, p_x) or (p_y, -p_x), a half turn -p).
void exc_prepare_repeats(NcWriter* w, NcStep* steps)
{
    if (!steps)
        return;
    const DbPoint p = nc_xform_round(w, w->origin_x, w->origin_y);
    for (NcStep* s = steps->next; s; s = s->next) {
        const double a = sel_angle_normalize(s->angle - steps->angle);
        std::int64_t rx = p.x, ry = p.y;
        if (exc_near(a, 90.0)) {
            rx = -std::int64_t(p.y);
            ry = p.x;
        } else if (exc_near(a, 180.0)) {
            rx = -std::int64_t(p.x);
            ry = -std::int64_t(p.y);
        } else if (exc_near(a, 270.0)) {
            rx = p.y;
            ry = -std::int64_t(p.x);
        }
        // With p = (100, 0), a quarter turn and a second step 1000 to the right, R(p) = (0, 100)
        // and W = (1100, -100). The turned anchor then lands on (1100, 0), which is the first one
        // moved by 1000.
        const std::int64_t wx = std::int64_t(s->x) - steps->x + (p.x - rx);
        const std::int64_t wy = std::int64_t(s->y) - steps->y + (p.y - ry);
        // the placement in force during the repeats adds the translation
        s->x = std::int32_t(wx - w->trans_x);
        s->y = std::int32_t(wy - w->trans_y);
        s->angle = a < 360.0 - kExcAngleEps ? a : 0.0;
    }
}

}  // namespace

void nc_exc_header(NcWriter* w)
{
    nc_write_text(w, "M48");
    nc_write_eol(w);
    nc_write_text(w, w->metric ? "METRIC" : "INCH");
    if (w->zero_suppression == 0)
        nc_write_text(w, ",TZ");
    else if (w->zero_suppression == 1)
        nc_write_text(w, ",LZ");
    nc_write_eol(w);
    char text[32];
    str_format(text, int(sizeof text), "VER,%d", int(w->exc_version));
    nc_write_text(w, text);
    nc_write_eol(w);
    // The flag has to be set before the body is written, since exc_code reads it for each
    // direction.
    w->reversed = nc_excellon_ver_flag(w->exc_version);
    nc_write_text(w, "FMAT,2");
    nc_write_eol(w);
}

void nc_exc_tool_defs(NcWriter* w, NcUsedTools* used, NcToolTable* table)
{
    char text[64], number[32];
    // Going by number rather than by list gives the definitions in ascending order, and ends them
    // at 99, the last number of two digits. Tools the program does not use are skipped.
    for (int n = 1; n <= 99; ++n) {
        NcTool* t = nc_tool_find_by_number(table, w->tool_type, n);
        if (!t || !nc_used_tools_find_ref(used, t->reference))
            continue;
        char size[48];
        exc_diameter(w, t->size, size, int(sizeof size));
        str_format(text, int(sizeof text), "T%02dC%s", n, size);
        nc_write_text(w, text);
        if (w->tool_words[0]) {
            nc_write_text(w, "F");
            nc_write_text(w, nc_fmt_feed(w, t->infeed, number));
        }
        if (w->tool_words[1]) {
            nc_write_text(w, "B");
            nc_write_text(w, nc_fmt_feed(w, t->outfeed, number));
        }
        if (w->tool_words[2]) {
            exc_spindle(t->rpms, number, int(sizeof number));
            nc_write_text(w, "S");
            nc_write_text(w, number);
        }
        if (w->tool_words[3] && t->type != 2) {
            str_format(text, int(sizeof text), "H%ld", long(t->max_hits));
            nc_write_text(w, text);
        }
        nc_write_eol(w);
    }
    // link chains from their heads; a chain that leads back into itself
    // stops at the first tool it already wrote
    for (auto* t = table ? static_cast<NcTool*>(table->tools.first) : nullptr; t; t = t->next) {
        // A chain starts only at a used tool that links on and that no tool links to. Tools 1, 5
        // and 9 linked in turn give "1/5/9" once; a closed ring has no head and writes nothing.
        if (!nc_used_tools_find_ref(used, t->reference) || !nc_tool_linked(table, t))
            continue;
        bool named = false;
        for (auto* o = static_cast<NcTool*>(table->tools.first); o && !named; o = o->next)
            named = o->link_tool == t->reference;
        if (named)
            continue;
        str_format(text, int(sizeof text), "%d", int(t->number));
        nc_write_text(w, text);
        std::vector<NcTool*> seen{t};
        for (NcTool* l = nc_tool_linked(table, t); l; l = nc_tool_linked(table, l)) {
            if (std::find(seen.begin(), seen.end(), l) != seen.end())
                break;
            seen.push_back(l);
            str_format(text, int(sizeof text), "/%d", int(l->number));
            nc_write_text(w, text);
        }
        nc_write_eol(w);
    }
    for (int i = 1; i <= 99; ++i) {
        const std::int32_t v = nc_tbl_comp_value(table, i);
        if (v <= 0)
            continue;
        str_format(text, int(sizeof text), "CP,%d", i);
        nc_write_text(w, text);
        // The comma is passed as the word's letter, giving CP,3, followed by the value. Indexes
        // without a positive value are left out.
        nc_write_word(w, ',', v);
        nc_write_eol(w);
    }
    if (w->exc_detect) {
        nc_write_text(w, "DETECT,ON");
        nc_write_eol(w);
    }
    if (w->exc_atc) {
        nc_write_text(w, "ATC,ON");
        nc_write_eol(w);
    }
}

void nc_exc_tool_paths(NcWriter* w, ListHead* paths, NcToolTable* table, NcPathSelector* sel, int* drill_mode,
                       NcStep* steps)
{
    std::int32_t last_ref = -1, last_index = 0;
    bool open = false;
    for (NcPath* p = nc_path_select_next(paths, nullptr, sel); p; p = nc_path_select_next(paths, p, sel)) {
        if (p->kind != 9 && p->kind != 10) {
            // A change of compensation index counts as a tool change as well. A pattern holds one
            // tool, so an open one is closed with its repeats first.
            if (p->tool != last_ref || p->comp_index != last_index) {
                if (open) {
                    nc_exc_pattern_close(w, steps);
                    open = false;
                }
                NcTool* t = nc_tool_find(table, p->tool);
                const int number = t ? t->number : 0;
                char line[32];
                str_format(line, int(sizeof line), "T%02d", number);
                const int c = p->comp_index >= 1 ? p->comp_index : number;
                // The index is added for tool type 2 when it differs from the tool number or the
                // number is above 16: tool 3 with index 12 gives T0312, tool 20 without an index
                // T2020, tool 3 without one T03.
                if (w->tool_type == 2 && (number > 16 || number != c))
                    str_format(line + std::strlen(line), int(sizeof line - std::strlen(line)), "%02d", c);
                exc_line(w, line);
                if (w->reset_on_tool_change)
                    w->cur_x = w->cur_y = 0;
                w->write_both_once = 1;
                // on the tool line: drill readers take no feed line of its own
                nc_write_feed_inline(w, t ? t->feed_rate : 0);
            } else {
                nc_write_feed(w, p->feed_rate);
            }
            if (!w->board_only && steps && !open) {
                exc_line(w, "M25");
                open = true;
            }
            last_ref = p->tool;
            last_index = p->comp_index;
        }
        switch (p->kind) {
        case 1:
            exc_set_mode(w, drill_mode, 2);
            exc_mill_path(w, p);
            break;
        case 2:
        case 3:
            exc_set_mode(w, drill_mode, 1);
            exc_drill_hits(w, p);
            break;
        case 4:
            exc_set_mode(w, drill_mode, 1);
            exc_canned_text(w, p);
            break;
        case 5:
            exc_set_mode(w, drill_mode, 2);
            exc_milled_slot(w, p);
            break;
        case 6:
            exc_set_mode(w, drill_mode, 1);
            exc_drilled_slot(w, p);
            break;
        case 7:
            exc_set_mode(w, drill_mode, 2);
            exc_routed_circle(w, p);
            break;
        case 8:
            exc_set_mode(w, drill_mode, 1);
            exc_drilled_circle(w, p);
            break;
        default:
            exc_mark(w, p);
            break;
        }
    }
    if (open)
        nc_exc_pattern_close(w, steps);
}

namespace {

struct ExcPass {
    NcWriter* w;
    ListHead* paths;
    NcToolTable* table;
    int* drill_mode;
};

void exc_pass_paths(void* ctx, NcPathSelector* sel, NcStep* steps)
{
    auto* pass = static_cast<ExcPass*>(ctx);
    // Done once per pass, before any pattern is closed: the steps are rewritten in place, and
    // several patterns of the pass may use the same list.
    if (steps)
        exc_prepare_repeats(pass->w, steps);
    nc_exc_tool_paths(pass->w, pass->paths, pass->table, sel, pass->drill_mode, steps);
}

}  // namespace

void nc_exc_body(NcWriter* w, ListHead* paths, NcToolTable* table, NcUsedTools* order, int* drill_mode,
                 int tool_type)
{
    // The record lives on this stack frame, so the callback has to run before nc_body_pass
    // returns.
    ExcPass pass{w, paths, table, drill_mode};
    nc_body_pass(w, order, tool_type, 1, exc_pass_paths, &pass);
}

void nc_exc_end(NcWriter* w)
{
    // Ends the last body line, which exc_line and the coordinate writes leave open.
    nc_write_eol(w);
    if (w->exc_t00) {
        nc_write_text(w, "T00");
        nc_write_eol(w);
    }
    nc_write_text(w, "M30");
    nc_write_eol(w);
}
