// Sieb & Meyer 1000 and 3000 drill and rout programs (formats 6 and 7) on an
// NcWriter: the coordinate-mode line, drill sequences and runs that carry
// their tool number, compensation and feed on a run's first move, arcs with
// signed radii, canned circles, the repeat list of a panel pattern and the
// format 7 tool table.
#include <cmath>
#include <cstring>

#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nc/nc_writer.h"

namespace {

// Turns NC paths into program text through one shared NcWriter. nc_sm_body runs a pass per tool;
// each comes back through sm_pass_paths to nc_sm_tool_paths, which picks a routine by path kind
// for drill hits, milled runs, slots, circles or text. A marker flag travels by pointer through
// the drilling and milling routines: the first of them to write a position adds the marker codes
// and clears it, and the repeat list follows only if that happened. The routines begin a line with
// nc_write_eol before writing to it, so the order of these calls shapes the output.
constexpr double kSmMm = 500000.0;       // database units per millimetre
// Tolerance for matching step angles, which are doubles, to quarter turns: 90.0005 still counts as
// 90, while 90.01 does not.
constexpr double kSmAngleEps = 0.001;    // degrees

bool sm_near(double a, double b) { return std::fabs(a - b) <= kSmAngleEps; }

DbPoint sm_pos(NcLoc* l)
{
    DbPoint p{};
    nc_loc_pos(l, &p);
    return p;
}

void sm_tool_number(NcWriter* w, const char* fmt, int n)
{
    char text[24];
    str_format(text, int(sizeof text), fmt, n);
    nc_write_text(w, text);
}

// A run's compensation and feed, on its first move only.
void nc_sm_comp_feed(NcWriter* w, bool* run_flag, int side, std::int32_t rate)
{
    // The caller holds one flag per run and passes it for every move, so compensation and feed
    // appear once however many moves follow.
    if (*run_flag)
        return;
    // A side other than 0, 1 or 2 writes no compensation code, but the feed is still written.
    if (side == 0)
        nc_write_text(w, "G40");
    else if (side == 1)
        nc_write_text(w, "G41");
    else if (side == 2)
        nc_write_text(w, "G42");
    char feed[32];
    nc_write_text(w, "F");
    nc_write_text(w, nc_sm_fmt_feed(rate, feed));
    *run_flag = true;
}

// Writes one line per hit. The tool number goes on the first hit only, and later hits are bare
// positions that rely on it.
void nc_sm_drill_seq(NcWriter* w, ListHead* list, int n, bool* marker)
{
    bool first = true;
    for (auto* l = list ? static_cast<NcLoc*>(list->first) : nullptr; l; l = l->next) {
        // Locations of other kinds are skipped before anything is written, so a list holding none
        // of these kinds leaves the marker set for the next path.
        if (l->kind != 0 && l->kind != 1 && l->kind != 7 && l->kind != 9 && l->kind != 11)
            continue;
        const DbPoint at = sm_pos(l);
        nc_write_eol(w);
        // The marker codes take a line of their own ahead of the first position, and M31 then ends
        // that position's line. Both tests of the marker must come before it is cleared.
        if (first && *marker) {
            nc_write_text(w, "XYM50M30");
            nc_write_eol(w);
        }
        nc_write_xy(w, at.x, at.y);
        if (first) {
            sm_tool_number(w, "T%d", n);
            if (*marker) {
                nc_write_text(w, "M31");
                *marker = false;
            }
        }
        first = false;
    }
}

// Opens a milled run: for tool 5 the start position is followed by T0T5, and by M31 as well when
// the marker is still set.
void nc_sm_run_start(NcWriter* w, DbPoint at, int n, bool* marker)
{
    w->write_both_once = 1;
    nc_write_eol(w);
    if (*marker) {
        nc_write_text(w, "XYM50M30");
        nc_write_eol(w);
    }
    nc_write_xy(w, at.x, at.y);
    nc_write_text(w, "T0");
    sm_tool_number(w, "T%d", n);
    if (*marker) {
        nc_write_text(w, "M31");
        *marker = false;
    }
}

// one arc in one piece; the negative radius marks one longer than half a turn
void sm_arc(NcWriter* w, int d, DbPoint s, DbPoint e, DbPoint c, std::int32_t r, bool* run_flag, int side,
            std::int32_t rate)
{
    // Direction 1 gives G02 and anything else G03. The callers let only 0 and 1 through.
    const char* code = d == 1 ? "G02" : "G03";
    w->write_both_once = 1;
    if (w->arc_form == 1) {
        const DbPoint ij = nc_arc_ij(w, s, e, c);
        nc_write_xy(w, e.x, e.y);
        nc_write_text(w, code);
        nc_sm_comp_feed(w, run_flag, side, rate);
        nc_write_word(w, 'I', -ij.x);
        nc_write_word(w, 'J', -ij.y);
        return;
    }
    nc_write_xy(w, e.x, e.y);
    nc_write_text(w, code);
    nc_sm_comp_feed(w, run_flag, side, rate);
    // Cross product of the vectors from the centre to the start and to the end. The differences
    // are taken in 64 bits so that distant points cannot overflow, and the products in double.
    // With the centre at 0,0, a start at 1,0 and an end at 0,1 it is 1: a quarter turn for G03,
    // which keeps +r, but three quarters for G02, which gets -r.
    const double k = double(s.x - std::int64_t(c.x)) * double(e.y - std::int64_t(c.y)) -
                     double(s.y - std::int64_t(c.y)) * double(e.x - std::int64_t(c.x));
    const bool negative = d == 1 ? k > 0 : k <= 0;
    nc_write_word(w, 'R', negative ? -r : r);
}

// one run from its start; answers the location that starts the next run
NcLoc* nc_sm_mill_run(NcWriter* w, NcLoc* start, int side, std::int32_t rate, int n, bool* marker)
{
    // The start line is written even when the run has no moves, in which case the closing line
    // repeats the same position.
    nc_sm_run_start(w, sm_pos(start), n, marker);
    bool run_flag = false, straight = false;
    NcLoc* from = start;
    // A location of kind 4 ends its run, so its successor is not asked for here or at the foot of
    // the loop.
    NcLoc* to = from->kind == 4 ? nullptr : nc_loc_next_in_run(from);
    while (to && !nc_loc_starts_run(to)) {
        const DbPoint s = sm_pos(from), e = sm_pos(to);
        nc_write_eol(w);
        NcArcData* a = nc_arc_data(from);
        // The arc belongs to the location it leaves from, so the shape of each move is read from
        // the earlier of the two points.
        if (a && (from->kind == 2 || from->kind == 6)) {
            if (a->direction == 0 || a->direction == 1)
                sm_arc(w, a->direction, s, e, DbPoint{a->cx, a->cy}, a->radius, &run_flag, side, rate);
            // An arc replaces the G01 in force, so the next straight move has to write it again.
            // Consecutive straight moves share one G01.
            straight = false;
        } else {
            nc_write_xy(w, e.x, e.y);
            if (!straight)
                nc_write_text(w, "G01");
            nc_sm_comp_feed(w, &run_flag, side, rate);
            straight = true;
        }
        from = to;
        to = from->kind == 4 ? nullptr : nc_loc_next_in_run(from);
    }
    // the closing line at the last position reached: the start for a run of
    // its start alone
    const DbPoint last = sm_pos(from);
    nc_write_eol(w);
    nc_write_xy(w, last.x, last.y);
    nc_write_text(w, "T0");
    // When the loop stopped at a location that starts a run, that one is returned. Otherwise the
    // next start is looked up from the last location reached, and a null result ends the caller's
    // loop.
    return to ? to : nc_run_next_start(from);
}

// A slot is a run with a single straight move: start line, G01 to the far end, then the end
// position again with T0.
void sm_milled_slot(NcWriter* w, NcPath* p, std::int32_t rate, int n, bool* marker)
{
    DbPoint s{}, e{};
    nc_path_slot(p, &s, &e);
    nc_sm_run_start(w, s, n, marker);
    nc_write_eol(w);
    nc_write_xy(w, e.x, e.y);
    nc_write_text(w, "G01");
    bool fresh = false;
    nc_sm_comp_feed(w, &fresh, p->comp_side, rate);
    nc_write_eol(w);
    nc_write_xy(w, e.x, e.y);
    nc_write_text(w, "T0");
}

// The circle is one canned line at its centre with radius and feed, closed by T0 at the same
// centre.
void sm_milled_circle(NcWriter* w, NcPath* p, std::int32_t rate, int n, bool changed, bool* marker)
{
    DbPoint c{};
    std::int32_t r = 0;
    int outside = 0, d = 0;
    nc_path_circle(p, &c, &r);
    nc_path_circle_flags(p, &outside, &d);
    // Consecutive circles with the same tool share one start line. A new one is needed when the
    // tool changes or the marker has yet to be written.
    if (changed || *marker)
        nc_sm_run_start(w, c, n, marker);
    nc_write_eol(w);
    w->write_both_once = 1;
    nc_write_xy(w, c.x, c.y);
    if (d == 0 || d == 1) {
        // Row by inside or outside, column by direction: an outside circle with direction 0 gives
        // G47, an inside one with direction 1 gives G46.
        static const char* const kCodes[2][2] = {{"G45", "G46"}, {"G47", "G48"}};
        nc_write_text(w, kCodes[outside ? 1 : 0][d]);
    }
    nc_write_word(w, 'R', r);
    char feed[32];
    nc_write_text(w, "F");
    nc_write_text(w, nc_sm_fmt_feed(rate, feed));
    nc_write_eol(w);
    w->write_both_once = 1;
    nc_write_xy(w, c.x, c.y);
    nc_write_text(w, "T0");
}

void sm_text(NcWriter* w, NcPath* p, int n)
{
    const char* t = nc_path_text(p);
    bool blank = true;
    // Stops at the first character that is not white space. A null, empty or all-blank text leaves
    // blank true and writes nothing.
    for (const char* c = t; c && *c && blank; ++c)
        blank = *c == ' ' || *c == '\t' || *c == '\n' || *c == '\r' || *c == '\v' || *c == '\f';
    if (blank)
        return;
    DbPoint at{};
    nc_path_text_xy(p, &at);
    nc_write_eol(w);
    nc_write_xy(w, at.x, at.y);
    sm_tool_number(w, "T%d", n);
    nc_write_text(w, nc_path_vertical(p) ? "M98," : "M97,");
    nc_write_text(w, t);
    w->write_both_once = 1;
}

// Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
std::int32_t sm_round(double v)
{
    return std::int32_t(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// What sm_pass_paths needs behind the void pointer of nc_body_pass. It owns none of these, and it
// lives on the stack of nc_sm_body, so it must not be kept after that call.
struct SmPass {
    NcWriter* w;
    ListHead* paths;
    NcToolTable* table;
    int* first_line;
};

// one tool's paths at the feed rate of its tool
void sm_pass_paths(void* ctx, NcPathSelector* sel, NcStep* steps)
{
    auto* pass = static_cast<SmPass*>(ctx);
    NcTool* t = nc_tool_find(pass->table, sel->reference);
    // A reference that is not in the table gives feed 0, which paths with a feed of their own
    // still override.
    nc_sm_tool_paths(pass->w, pass->paths, pass->table, sel, t ? t->feed_rate : 0, pass->first_line, steps);
}

}  // namespace

// The buffer must hold 32 characters. The value is rounded to one decimal and then cut at the
// point: 50,500,000 gives 60.6 and prints 60, while 50,800,000 gives 60.96, becomes 61.0 and
// prints 61.
char* nc_sm_fmt_feed(std::int32_t rate, char* out)
{
    if (!out)
        return out;
    std::snprintf(out, 32, "%.1f", rate / kSmMm * 0.6);
    if (char* point = std::strchr(out, '.'))
        *point = '\0';
    return out;
}

void nc_sm_tool_paths(NcWriter* w, ListHead* paths, NcToolTable* table, NcPathSelector* sel, std::int32_t feed,
                      int* first_line, NcStep* steps)
{
    // Clearing the caller's flag keeps the coordinate-mode line to a single appearance across all
    // passes that share it.
    if (first_line && *first_line) {
        nc_write_eol(w);
        nc_write_text(w, w->coord_mode == 1 ? "G90" : "G91");
        *first_line = 0;
    }
    bool marker = !w->board_only;
    const bool marked = marker;
    std::int32_t last_ref = -1;
    int n = 0;
    for (NcPath* p = nc_path_select_next(paths, nullptr, sel); p; p = nc_path_select_next(paths, p, sel)) {
        bool changed = false;
        std::int32_t rate = feed;
        // Kinds 9 and 10 leave last_ref and n alone, so one lying between two paths of the same
        // tool does not count as a tool change.
        if (p->kind != 9 && p->kind != 10) {
            if (p->tool != last_ref) {
                NcTool* t = nc_tool_find(table, p->tool);
                n = t ? t->number : 0;
                changed = true;
            }
            last_ref = p->tool;
            // A feed set on the path wins over the tool's; 0 means none is set.
            rate = p->feed_rate ? p->feed_rate : feed;
        }
        switch (p->kind) {
        case 1:
            for (NcLoc* l = nc_run_first(nc_mill_compensated(p)); l;)
                l = nc_sm_mill_run(w, l, p->comp_side, rate, n, &marker);
            break;
        case 2:
        case 3:
        case 6:
        case 8:
            nc_sm_drill_seq(w, nc_path_locs(p), n, &marker);
            break;
        case 4:
            sm_text(w, p, n);
            break;
        case 5:
            sm_milled_slot(w, p, rate, n, &marker);
            break;
        case 7:
            sm_milled_circle(w, p, rate, n, changed, &marker);
            break;
        case 9: {
            DbPoint at{};
            nc_path_text_xy(p, &at);
            nc_write_eol(w);
            nc_write_xy(w, at.x, at.y);
            nc_write_text(w, "M20T0");
            w->write_both_once = 1;
            break;
        }
        default:
            nc_write_eol(w);
            nc_write_text(w, "M47,");
            nc_write_text(w, nc_path_text(p));
            break;
        }
    }
    // Repeats are written only if this pass began with the marker set and some path used it up. A
    // pass of nothing but texts writes none.
    if (steps && marked && !marker)
        nc_sm_repeats(w, steps);
}

void nc_sm_repeats(NcWriter* w, NcStep* steps)
{
    // Step positions are written with coordinate mode 1 and no rotation, so the writer's own
    // settings are saved here and must be put back before returning.
    const std::int32_t mode = w->coord_mode;
    const double angle = w->angle;
    w->coord_mode = 1;
    w->angle = 0.0;
    for (NcStep* s = steps; s; s = s->next) {
        nc_write_eol(w);
        w->write_both_once = 1;
        // the listed position has the offset taken off already
        nc_write_xy(w, s->x + w->offset_x, s->y + w->offset_y);
        // Each quarter turn is accepted in its positive and negative form. Any angle that matches
        // none of them, 0 included, gets M50.
        if (sm_near(s->angle, 90.0) || sm_near(s->angle, -270.0))
            nc_write_text(w, "M60M90");
        else if (sm_near(s->angle, 180.0) || sm_near(s->angle, -180.0))
            nc_write_text(w, "M90");
        else if (sm_near(s->angle, 270.0) || sm_near(s->angle, -90.0))
            nc_write_text(w, "M60");
        else
            nc_write_text(w, "M50");
        // Only the last step carries M30, which closes the list.
        if (!s->next)
            nc_write_text(w, "M30");
    }
    w->coord_mode = mode;
    w->angle = angle;
}

void nc_sm_body(NcWriter* w, ListHead* paths, NcToolTable* table, NcUsedTools* order, int tool_type,
                int* first_line)
{
    SmPass pass{w, paths, table, first_line};
    nc_body_pass(w, order, tool_type, 0, sm_pass_paths, &pass);
}

void nc_sm_tool_table(NcWriter* w, NcUsedTools* used, NcToolTable* table)
{
    nc_write_eol(w);
    nc_write_text(w, "$");
    nc_write_eol(w);
    nc_write_eol(w);
    char text[48];
    for (int n = 1; n <= 99; ++n) {
        NcTool* t = nc_tool_find_by_number(table, w->tool_type, n);
        // Only tools that the program uses are listed, in rising number order, whatever their
        // order in the table.
        if (!t || !nc_used_tools_find_ref(used, t->reference))
            continue;
        // The size is printed in hundredths of a millimetre: tool 5 with size 1,600,000 is 3.2 mm
        // and gives T05D320.
        str_format(text, int(sizeof text), "T%02dD%d", n, int(sm_round(t->size / kSmMm * 100)));
        nc_write_text(w, text);
        if (w->tool_words[0]) {
            // An infeed of 25,000,000 gives F30. The outfeed below is scaled the same way.
            str_format(text, int(sizeof text), "F%d", int(sm_round(t->infeed * 60.0 * 0.00000002)));
            nc_write_text(w, text);
        }
        if (w->tool_words[1]) {
            str_format(text, int(sizeof text), "R%d", int(sm_round(t->outfeed * 60.0 * 0.00000002)));
            nc_write_text(w, text);
        }
        if (w->tool_words[2]) {
            // Speed and hit count lose their remainder instead of being rounded: 80,500 gives S80,
            // and 2,550 hits give N25.
            str_format(text, int(sizeof text), "S%d", int(t->rpms / 1000));
            nc_write_text(w, text);
        }
        if (w->tool_words[3]) {
            str_format(text, int(sizeof text), "N%d", int(t->max_hits / 100));
            nc_write_text(w, text);
        }
        nc_write_eol(w);
    }
    nc_write_eol(w);
    nc_write_text(w, "$");
    nc_write_eol(w);
}
