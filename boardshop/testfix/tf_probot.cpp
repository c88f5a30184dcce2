// The Probot flying-probe export: the probe points of the design's test
// points in columns by x (.hls with their sides in .sde), the nets as groups
// of points (.net), the adjacent net pairs (.adj), the plane nets (.ep) and
// on request the RAID files (.apl, one feature file per copper layer, .dl).
// File units are hundredths of a mil.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "frame/frame.h"
#include "frame/job_spans.h"
#include "model/model.h"
#include "model/records.h"
#include "model/walk_records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/msgbox.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

namespace {

constexpr int kPbUnitMils = 0;
constexpr int kPbMilsDecimals = 1000;  // three decimals
// Fixed names that fp_delete_files removes. An extension added to one of the writers belongs here
// too, or its file outlives a failed export. The numbered layer files are found by their digits
// instead.
constexpr const char* kPbFixedExts[] = {".hls", ".net", ".adj", ".ep", ".sde", ".apl", ".dl"};

bool pb_macro_running(AppState* app) { return app && app->command && app->command->macro_running; }

// the job of the export that runs, for fp_net_index; null between exports
ProbotJob* pb_export_job = nullptr;

// mils x 100 of a test point: 0.45 mil added, the fraction dropped toward zero
std::int32_t pb_file_units(std::int32_t db)
{
    // 12.6 mils become 13.05, then 13, then 1300; 12.5 become 12.95, then 1200. Below zero the
    // added part pulls toward zero, so -12.6 gives -12.15 and -1200.
    return std::int32_t(std::trunc(unit_from_db(db, kPbUnitMils) + 0.45)) * 100;
}

// Callers rely on the zeroed memory for null links, zero counts and cleared flags, and they don't
// test for null because a failed allocation does not return.
void* pb_alloc(std::size_t size)
{
    void* p = std::calloc(1, size);
    if (!p)
        std::abort();  // out of memory ends the program, as the memory layer does
    return p;
}

// Alignment pins of kind 1 on a side, at most 3.
int pb_align_count(ListHead* pins, int side)
{
    int n = 0;
    for (AlignPin* p = align_pin_next_of_kind(pins, 1, nullptr); p; p = align_pin_next_of_kind(pins, 1, p))
        if (p->side == side && n < 3)
            ++n;
    return n;
}

// Alignment pins per side in the files.
int pb_align_per_side(ListHead* pins, const FpRule* rule)
{
    if (rule->align_both_sides) {
        const int top = pb_align_count(pins, 1), bottom = pb_align_count(pins, 2);
        // Both sides must have the same number in the file, so the smaller count wins: three on
        // top and two at the bottom give 2. Fewer than two on either side gives 0, and then no
        // pins are written.
        return top >= 2 && bottom >= 2 ? (top < bottom ? top : bottom) : 0;
    }
    const int thru = pb_align_count(pins, 3);
    return thru >= 2 ? thru : 0;
}

bool pb_put(std::FILE* f, const char* fmt, auto... args)
{
    return std::fprintf(f, fmt, args...) >= 0;
}

// fclose writes out what is still buffered, so its result counts as part of the writing; a full
// disk may show up only here.
bool pb_close(std::FILE* f) { return f && std::fclose(f) == 0; }

std::string pb_path(const char* base, const char* ext) { return std::string(base) + ext; }

// .hls and .sde
bool pb_write_points(ProbotJob* job, const char* base, const FpRule* rule, ListHead* pins)
{
    std::FILE* hls = std::fopen(pb_path(base, ".hls").c_str(), "w");
    std::FILE* sde = std::fopen(pb_path(base, ".sde").c_str(), "w");
    // Both files must open. If just one does, nothing is written, but the open one is still closed
    // further down.
    bool ok = hls && sde;
    if (ok) {
        // With no sign swap, alignment on both sides, two pins and 58 points, the head reads "0
        // 100 DOUBLE_SIDED_ALIGNMENT 2", then "Null 0 0", then 57. The last figure is the highest
        // point index, not the count, so the points must have been numbered by pb_collect_nets.
        ok = pb_put(hls, "%s", rule->swap_y ? "0 SWAPPED_SIGN_Y 100" : "0 100") &&
             (!rule->align_both_sides || pb_put(hls, "%s", " DOUBLE_SIDED_ALIGNMENT")) &&
             pb_put(hls, " %d\n", job->align_pins) && pb_put(hls, "%s", "Null 0 0\n") &&
             pb_put(hls, "%d ", job->point_count - 1);
        if (ok && job->align_pins > 0) {
            AlignPin* first = pins ? static_cast<AlignPin*>(pins->first) : nullptr;
            if (rule->align_both_sides)
                ok = align_pin_write_probot(hls, first, 1, job->align_pins, rule->swap_y) &&
                     align_pin_write_probot(hls, first, 2, job->align_pins, rule->swap_y);
            else
                ok = align_pin_write_probot(hls, first, 3, job->align_pins, rule->swap_y);
        }
        ok = ok && pb_put(hls, "%s", "\n");
        // One call writes a column to both files, so line n of .sde belongs to the nth point line
        // of .hls.
        for (ProbotColumn* c = job->columns; c && ok; c = c->next)
            ok = fp_write_column(hls, sde, c->points, c->x) != 0;
    }
    const bool closed_hls = hls ? pb_close(hls) : false;
    const bool closed_sde = sde ? pb_close(sde) : false;
    return ok && closed_hls && closed_sde;
}

// .net, .adj and .ep
bool pb_write_nets(ProbotJob* job, const char* base)
{
    std::FILE* net = std::fopen(pb_path(base, ".net").c_str(), "w");
    std::FILE* adj = std::fopen(pb_path(base, ".adj").c_str(), "w");
    std::FILE* ep = std::fopen(pb_path(base, ".ep").c_str(), "w");
    bool ok = net && adj && ep;
    // Nets and points are again given as highest index, so five nets appear as 4.
    ok = ok && pb_put(adj, "%s", "0\n") && pb_put(net, "%d %d\n", job->net_count - 1, job->point_count - 1);
    for (int i = 0; i < job->net_count && ok; ++i) {
        // The net file first lists point indexes net by net; the summary loop further down refers
        // to positions in this list, so both must go through the nets in the same order.
        const ProbotNet& e = job->nets[i];
        for (ProbotPoint* p = e.first_point; p && ok; p = p->next_of_net)
            ok = pb_put(net, "%d\n", p->index);
        if (ok && e.plane)
            ok = pb_put(ep, "%d\n", i);
        // Only a net with neighbours gets a group in .adj: its own index, the neighbours, then -1
        // as the end mark.
        if (ok && e.adjacent) {
            ok = pb_put(adj, "%d\n", i);
            for (ProbotAdj* a = e.adjacent; a && ok; a = a->next)
                ok = pb_put(adj, "%d\n", a->index);
            ok = ok && pb_put(adj, "%s", "-1\n");
        }
    }
    int start = 0;
    for (int i = 0; i < job->net_count && ok; ++i) {
        // `start` is where the net's points begin in the list above. Nets with 3 and 2 points give
        // "N0000 2 0" and "N0001 1 3".
        ok = pb_put(net, "N%04d %d %d\n", i, job->nets[i].point_count - 1, start);
        start += job->nets[i].point_count;
    }
    ok = ok && pb_put(ep, "%s", "-32767\n");
    const bool c1 = net ? pb_close(net) : false;
    const bool c2 = adj ? pb_close(adj) : false;
    const bool c3 = ep ? pb_close(ep) : false;
    return ok && c1 && c2 && c3;
}

// One .apl line of an aperture, none for shapes 0 and 29.
bool pb_write_aperture(std::FILE* f, int index, Aperture* a)
{
    const int shape = apt_shape_type(a);
    if (shape == 0 || shape == 29)
        return true;
    // Round and square kinds use the x size for both dimensions. Shapes not listed in the switch
    // stay 'R' and keep both sizes as they are.
    std::int32_t sx = apt_size_x(a), sy = apt_size_y(a);
    char letter = 'R';
    switch (shape) {
    case 1: case 4: case 7: case 12: case 13: case 14: case 15:
        letter = 'C';
        sy = sx;
        break;
    case 2:
        letter = 'S';
        sy = sx;
        break;
    case 5:
        letter = 'T';
        sy = sx;
        break;
    case 8:
        letter = 'C';
        sx = sy = std::int32_t(std::llround(double(sx) * 1.083));  // half away from zero
        break;
    default:
        break;
    }
    return pb_put(f, "%d %c %s", apt_dcode_of_index(index), letter, unit_format_whole(sx, kPbUnitMils)) &&
           pb_put(f, " %s\n", unit_format_whole(sy, kPbUnitMils));
}

// Writes letter, D-code, net index and two points. A flash passes the same point twice, so both
// record kinds have the same number of fields.
bool pb_write_line(std::FILE* f, char letter, int dcode, int net, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                   std::int32_t y2)
{
    return pb_put(f, "%c %d %d %s", letter, dcode, net, unit_format_db(x1, kPbUnitMils, kPbMilsDecimals)) &&
           pb_put(f, " %s", unit_format_db(y1, kPbUnitMils, kPbMilsDecimals)) &&
           pb_put(f, " %s", unit_format_db(x2, kPbUnitMils, kPbMilsDecimals)) &&
           pb_put(f, " %s\n", unit_format_db(y2, kPbUnitMils, kPbMilsDecimals));
}

// The flashes, then the line segments of one copper layer's nets in the
// export's job.
bool pb_write_layer(AppState* app, LayerRec* layer, const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    bool ok = true;
    FlashWalk* fw = nullptr;
    WalkFlash fl{};
    for (int r = walk_flash_first(app, layer, &fw, &fl); r == kWalkDelivered; r = walk_flash_next(app, fw, &fl)) {
        // The index comes from the export in progress, so this works only between setting and
        // clearing pb_export_job. A negative result means the net is not part of the job, and its
        // flash is left out.
        const int n = fp_net_index(walk_flash_net(fw));
        // After a failed write the loop keeps stepping without writing, so the walk reaches its
        // own end and is not abandoned halfway.
        if (ok && n >= 0)
            ok = pb_write_line(f, 'F', apt_dcode_of_index(fl.aperture), n, fl.x, fl.y, fl.x, fl.y);
    }
    ItemWalk* iw = nullptr;
    WalkDesc d{};
    for (int r = walk_items_first(app, layer, &iw, &d); r == kWalkDelivered; r = walk_items_next(app, iw, &d)) {
        if (!ok || walk_desc_kind(&d) != kItemLine)
            continue;
        const int n = fp_net_index(static_cast<NetRec*>(walk_items_node_owner(iw)));
        if (n < 0)
            continue;
        WalkVertex a{}, b{};
        // A line without a first vertex has nothing to write. Otherwise consecutive vertices form
        // the segments, so a line with four vertices gives three 'S' records.
        if (walk_item_vertex_first(iw, &a) != kWalkDelivered)
            continue;
        while (ok && walk_item_vertex_next(iw, &b) == kWalkDelivered) {
            ok = pb_write_line(f, 'S', apt_dcode_of_index(d.aperture), n, a.x, a.y, b.x, b.y);
            // The end of this segment is the start of the next.
            a = b;
        }
    }
    // The close comes first in the condition so that the file is closed even when a write has
    // already failed.
    return pb_close(f) && ok;
}

// The drill list of the first NC layer with drill hits; its failures do not
// fail the set.
void pb_write_drills(AppState* app, const char* base)
{
    // The search stops at the first match, so further drill layers are not written, and a design
    // without one gets no .dl file.
    LayerRec* layer = nullptr;
    for (LayerRec* l = lyr_first(app->current_list); l && !layer; l = lyr_next(l))
        if (l->type == 21 && nc_layer_has_drill_data(l))
            layer = l;
    if (!layer)
        return;
    std::FILE* f = std::fopen(pb_path(base, ".dl").c_str(), "w");
    if (!f)
        return;
    for (auto* p = static_cast<NcPath*>(lyr_nc_paths(layer)->first); p; p = p->next) {
        // Paths of other kinds are skipped, even if they have locations.
        const int kind = nc_path_kind(p);
        if (kind != 2 && kind != 3 && kind != 4 && kind != 6 && kind != 8)
            continue;
        // The record carries the path's tool number where the layer files have a D-code, and a
        // single point instead of two.
        for (NcLoc* loc = nc_drill_hits(p); loc; loc = nc_loc_next(loc)) {
            const std::int64_t xy = nc_loc_xy(loc);
            pb_put(f, "F %d %s", p->tool, unit_format_db(xy_x(xy), kPbUnitMils, kPbMilsDecimals));
            pb_put(f, " %s\n", unit_format_db(xy_y(xy), kPbUnitMils, kPbMilsDecimals));
        }
    }
    std::fclose(f);
}

bool pb_write_raid(AppState* app, const char* base)
{
    if (std::FILE* apl = std::fopen(pb_path(base, ".apl").c_str(), "w")) {
        bool ok = true;
        const int last = apt_table_last_index(app->apertures);
        // Gaps in the aperture table are skipped, and the D-code is derived from the table index,
        // so the entries after a gap keep their numbers.
        for (int i = 0; i <= last && ok; ++i)
            if (Aperture* a = apt_table_get(app->apertures, i))
                ok = pb_write_aperture(apl, i, a);
        if (!pb_close(apl) || !ok)
            return false;
    }
    // top 1, the inner and plane layers from 2 in layer order, bottom after them
    int number = 1;
    // With a top, two inner layers and a bottom the files are .1, .2, .3 and .4. The number 1
    // stays reserved for the top even if there is none, so the inner layers still begin at .2.
    if (LayerRec* top = lyr_first_top(app->current_list)) {
        if (!pb_write_layer(app, top, pb_path(base, ".1")))
            return false;
    }
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (l->type != 1 && l->type != 2 && l->type != 14)
            continue;
        ++number;
        char ext[16];
        std::snprintf(ext, sizeof ext, ".%d", number);
        if (!pb_write_layer(app, l, pb_path(base, ext)))
            return false;
    }
    if (LayerRec* bottom = lyr_first_bottom(app->current_list)) {
        char ext[16];
        // The bottom takes the number after the last inner layer; with no inner layers that is .2.
        std::snprintf(ext, sizeof ext, ".%d", number + 1);
        if (!pb_write_layer(app, bottom, pb_path(base, ext)))
            return false;
    }
    pb_write_drills(app, base);
    return true;
}

// Step 5: every test point of every net into the columns.
bool pb_collect_points(AppState* app, ProbotJob* job, const FpRule* rule, int net_total)
{
    ui_progress_close();
    ui_progress("Exporting probot files... collecting test point informations", 0);
    int i = 0;
    for (NetRec* n = net_first(app); n; n = net_next(n), ++i) {
        // Progress is counted in nets, not points: net 30 of 120 shows 25. While the figure is
        // still 0 the meter is just polled, so a cancel is noticed from the first net on.
        const int percent = net_total > 0 ? int(100LL * i / net_total) : 0;
        if (!(percent > 0 ? ui_progress(nullptr, percent) : ui_progress_poll())) {
            ui_progress_close();
            return false;
        }
        ListHead* tps = net_test_points(n);
        // Points are converted to file units here, with the sign of y swapped if the rule asks for
        // it. The result is ignored because a repeated place is simply left out.
        for (auto* tp = tps ? static_cast<TestPoint*>(tps->first) : nullptr; tp; tp = tp->next)
            fp_point_add(tp->x, tp->y, tp->side, n, job, 1, rule->swap_y);
    }
    ui_progress_close();
    return true;
}

// Step 6: points numbered in file order, one entry per net in the order of
// its first point.
bool pb_collect_nets(AppState* app, ProbotJob* job, int count)
{
    ui_progress_close();
    ui_progress("Exporting probot files... collecting net informations", 0);
    // There is room for `count` nets, the number of nets with test points, and fp_export makes
    // sure it is above 0. The job owns the array, so an early return leaves the freeing to
    // fp_job_free.
    job->nets = static_cast<ProbotNet*>(pb_alloc(std::size_t(count) * sizeof(ProbotNet)));
    job->net_count = 0;
    int index = 0;
    int column = 0, columns = 0;
    for (ProbotColumn* c = job->columns; c; c = c->next)
        ++columns;
    for (ProbotColumn* c = job->columns; c; c = c->next, ++column) {
        // The division is sound because this body runs only when there is at least one column.
        const int percent = int(100LL * column / columns);
        if (!(percent > 0 ? ui_progress(nullptr, percent) : ui_progress_poll())) {
            ui_progress_close();
            return false;
        }
        for (ProbotPoint* p = c->points; p; p = p->next_in_column) {
            // The number is the point's position in .hls and .sde, which are written in this same
            // column order. Reordering columns or points after this step would break the
            // references from .net.
            p->index = index++;
            // A negative result means the net is met for the first time and opens a new entry.
            // Otherwise the point is hung behind the last one of its net, which keeps each net's
            // chain in rising index order.
            int e = fp_job_net_index(p->net, job);
            if (e < 0) {
                // Stops an entry from being written past the end of the array.
                if (job->net_count >= count)
                    continue;  // a net without test points cannot own a point
                e = job->net_count++;
                job->nets[e].net = p->net;
                job->nets[e].first_point = p;
            } else {
                job->nets[e].last_point->next_of_net = p;
            }
            job->nets[e].last_point = p;
            ++job->nets[e].point_count;
        }
    }
    job->point_count = index;
    // The extents are filled in once the list of nets is complete, before fp_export goes on to the
    // adjacency step.
    for (int e = 0; e < job->net_count; ++e)
        net_extents(&job->nets[e].box, app, job->nets[e].net);
    ui_progress_close();
    return true;
}

// Step 7: nets owning a polygon on a negative plane layer.
void pb_mark_planes(AppState* app, ProbotJob* job)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (l->type != 2)
            continue;
        for (LayerIndexNode* node = itm_index_first(lyr_item_index(l)); node; node = itm_index_next(node)) {
            DrawAttr attr{};
            if (itm_attr_and_kind(itm_index_item(node), &attr) != kItemPoly)
                continue;
            // The lookup needs the finished net list, so this step has to come after
            // pb_collect_nets. Polygons of nets outside the job are ignored.
            const int e = fp_net_index(static_cast<NetRec*>(itm_index_node_owner(node)));
            if (e >= 0)
                job->nets[e].plane = 1;
        }
    }
}

// The export defaults of the Probot command, for the program run.
struct ProbotDefaults {
    // `dir` and `job_name` are what the dialog shows and the export uses; `last_dir` is the last
    // accepted directory, put back when a wrong one is typed.
    char dir[kPathSize];
    char job_name[kPathSize];
    char last_dir[kPathSize];
    int dir_taken;  // the directory proposal came from the design since its clearing
} pdef;

}  // namespace

// Gives a negative value for a net outside the running export. The callers in this file run inside
// fp_export, after it has set the job.
int fp_net_index(NetRec* net) { return fp_job_net_index(net, pb_export_job); }

// Inserts a point into its column, kept in order of y and then side. Returns 1 for a new point and
// 0 when there is no job or the place is already taken on that side; the net that came first keeps
// the point.
int fp_point_add(std::int32_t x, std::int32_t y, int side, NetRec* net, ProbotJob* job, int convert, int swap_y)
{
    if (!job)
        return 0;
    if (convert) {
        x = pb_file_units(x);
        y = pb_file_units(y);
    }
    // The sign changes after rounding, and the order matters: 12.6 mils give 1300 and then -1300,
    // while negating first would give -1200.
    if (swap_y)
        y = -y;
    // `at` is the link at which the column stands or should stand, so a new one is put in without
    // a special case for the list head. Since x is already rounded, points at 12.6 and 13.2 mils
    // share column 1300.
    ProbotColumn** at = fp_job_column_link(job, x);
    if (!*at || (*at)->x != x) {
        auto* c = static_cast<ProbotColumn*>(pb_alloc(sizeof(ProbotColumn)));
        c->x = x;
        c->next = *at;
        *at = c;
        fp_job_column_added(job, c);
    }
    // The link in `at` now leads to the right column, whether found or just made. The walk stops
    // at the first point that is not smaller, which is either the same place or the one to insert
    // before.
    ProbotPoint** pp = &(*at)->points;
    while (*pp && ((*pp)->y < y || ((*pp)->y == y && (*pp)->side < side)))
        pp = &(*pp)->next_in_column;
    if (*pp && (*pp)->y == y && (*pp)->side == side)
        return 0;  // the same place and side: one point
    auto* p = static_cast<ProbotPoint*>(pb_alloc(sizeof(ProbotPoint)));
    p->y = y;
    p->side = side;
    p->net = net;
    p->next_in_column = *pp;
    *pp = p;
    return 1;
}

// Returns 1 on success and 0 when a write to either file fails. An empty column writes nothing and
// counts as success.
int fp_write_column(std::FILE* hls, std::FILE* sde, ProbotPoint* first, std::int32_t x)
{
    for (ProbotPoint* p = first; p; p = p->next_in_column)
        if (std::fprintf(hls, "%d %d 0\n", x, p->y) < 0 || std::fprintf(sde, "%d\n", p->side) < 0)
            return 0;
    return 1;
}

void fp_delete_files(const char* base, ProbotJob*)
{
    // An empty base would turn the pattern into ".*" and match files that have nothing to do with
    // an export.
    if (!base || !*base)
        return;
    char dir[kPathSize], name[kPathSize];
    path_dir_of(base, dir);
    path_name_ext(base, name);
    const std::string pattern = std::string(base) + ".*";
    PathFindRecord rec{};
    const int search = path_find_open(pattern.c_str(), &rec);
    if (search >= 0) {
        const std::size_t stem = std::strlen(name);
        int more = 1;
        while (more) {
            // The search pattern also finds files the export did not make, so the name is checked
            // again. For the base "panel", "panel.2" and "panel.12" go, while "panel.bak" and
            // "panel.2a" stay.
            const char* n = rec.name;
            // the base name, a point and one or more digits
            if (std::strncmp(n, name, stem) == 0 && n[stem] == '.' && n[stem + 1]) {
                bool digits = true;
                for (const char* c = n + stem + 1; *c; ++c)
                    digits = digits && *c >= '0' && *c <= '9';
                if (digits)
                    path_remove_file((std::string(dir) + n).c_str());
            }
            more = path_find_next(search, &rec);
        }
        path_find_close(search);
    }
    for (const char* ext : kPbFixedExts) {
        const std::string p = pb_path(base, ext);
        if (path_exists(p.c_str()))
            path_remove_file(p.c_str());
    }
}

// Runs the steps in a fixed order: collect points, number them and build the nets, mark planes,
// find adjacent pairs, then write. Each step uses what the one before left in the job, so they
// can't be swapped.
int fp_export(AppState* app, const char* base)
{
    if (!app || !base)
        return 0;
    ProbotJob* job = fp_job_new();
    fp_job_reset(job);
    job->app = app;
    // Has to be set before the plane and layer steps, which look up nets through fp_net_index.
    pb_export_job = job;
    char dir[kPathSize];
    path_dir_of(base, dir);
    // The directory and job name are stored for the final message here; the output files take
    // their path from `base` itself.
    if (dir[0] && path_dir_exists(dir)) {
        path_strip_slash(dir);
        str_copy_n(job->out_dir, dir, int(sizeof job->out_dir));
        char name[kPathSize];
        path_name_ext(base, name);
        path_strip_ext(name);
        str_copy_n(job->job_name, name, int(sizeof job->job_name));
    }
    // Old output goes before anything is collected. An earlier export with more layers would
    // otherwise leave high-numbered files that look like part of the new set.
    fp_delete_files(base, job);
    const FpRule* rule = fp_rule_of(app);
    ListHead* pins = tf_align_pin_list(app);
    job->align_pins = pb_align_per_side(pins, rule);

    char text[2 * kPathSize + 128];
    const int count = fp_net_count(app, 1);
    int net_total = 0;
    for (NetRec* n = net_first(app); n; n = net_next(n))
        ++net_total;
    // The chain stops at the first failure. A count of 0 ends it before pb_collect_nets would
    // allocate an empty array.
    bool done = count > 0 && pb_collect_points(app, job, rule, net_total) && pb_collect_nets(app, job, count);
    if (done) {
        pb_mark_planes(app, job);
        done = fp_adj_pairs(app, job) != 0;
    }
    if (!done) {
        // A design without usable points, a cancel and a failed adjacency step all end here,
        // before a file has been opened.
        str_format(text, int(sizeof text), "Files for Job <%s> not written.", job->job_name);
    } else if (pb_write_points(job, base, rule, pins) && pb_write_nets(job, base) &&
               (!rule->raid || pb_write_raid(app, base))) {
        str_format(text, int(sizeof text), "Files for Job <%s> have been successfully written to \n<%s>.",
                   job->job_name, job->out_dir);
    } else {
        str_copy_n(text, "Files I/O errors, files not written", int(sizeof text));
        // Writing stopped partway, so the files made so far are removed and no incomplete set is
        // left behind.
        fp_delete_files(base, job);
    }
    if (!pb_macro_running(app))
        ui_message_box_style(app, text, "Probot Export", plat::MB_OK);
    // Cleared before the job is freed, so that fp_net_index is not left with a pointer to released
    // memory.
    pb_export_job = nullptr;
    fp_job_free(job);
    if (app->command)
        app->command->done = 1;
    return done ? 1 : 0;
}

// Options reach fp_export through the rule and not as parameters, so they remain in the rule after
// the export. This command takes no RAID option and turns it off; its fifth parameter is ignored.
int mc_flyprobe_probotout(AppState* app, int distance, int swap_y, int align, int, const char* base)
{
    FpRule* rule = fp_rule_of(app);
    if (!rule)
        return 0;
    rule->default_distance = distance;
    rule->swap_y = swap_y;
    rule->align_both_sides = align;
    rule->raid = 0;
    return fp_export(app, base);
}

int fp_settings_reset(AppState*)
{
    // The next run of the export command then proposes the directory of the current design again
    // instead of the one last used.
    pdef.dir_taken = 0;
    return 1;
}

// ---- the command and its dialog -----------------------------------------------------------
namespace {

constexpr int kMcProbotOut2 = 10609;
constexpr int kMcSetSwapY = 10617;
constexpr int kMcSetAlign = 10618;
constexpr int kMcSetRaid = 10619;

// Filled by fp_probot_export_cmd just before the dialog opens. The dialog procedure reads it from
// here because it is started with a parameter of 0.
struct ProbotDialogState {
    AppState* app;
    int thru, top, bottom;  // alignment pins by side
} pdlg;

std::string pd_text(plat::HWND dlg, int id)
{
    char text[kPathSize] = "";
    plat::GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

void pd_error(const char* text, const char* caption) { ui_message_box_style(nullptr, text, caption, plat::MB_OK); }

// A wrong directory is replaced in the field by the last good one, so leaving the field does not
// keep an unusable path there.
bool pd_check_dir(plat::HWND dlg)
{
    const std::string dir = pd_text(dlg, kFpDlgDir);
    if (!path_is_dir(dir.c_str())) {
        pd_error("Path not exist.", "Error");
        plat::SetDlgItemText(dlg, kFpDlgDir, pdef.last_dir);
        return false;
    }
    str_copy_n(pdef.last_dir, dir.c_str(), kPathSize);
    return true;
}

bool pd_check_name(plat::HWND dlg)
{
    if (!pd_text(dlg, kFpDlgJobName).empty())
        return true;
    pd_error("Should give a job name.", "Error");
    plat::SetFocus(plat::GetDlgItem(dlg, kFpDlgJobName));
    return false;
}

// the directory, a separator and the job name; false when it does not fit
bool pd_base_path(const char* dir, const char* name, char* out)
{
    std::string base = dir;
    if (!base.empty() && base.back() != '/' && base.back() != '\\')
        base += '/';
    base += name;
    if (base.size() >= std::size_t(kPathSize))
        return false;
    str_copy_n(out, base.c_str(), kPathSize);
    return true;
}

void pd_ok(plat::HWND dlg)
{
    if (!pd_check_name(dlg))
        return;
    const std::string name = pd_text(dlg, kFpDlgJobName);
    const std::string dir = pd_text(dlg, kFpDlgDir);
    // The entries are kept before the path is checked, so they are remembered even when the check
    // fails and the dialog stays open.
    str_copy_n(pdef.job_name, name.c_str(), kPathSize);
    str_copy_n(pdef.dir, dir.c_str(), kPathSize);
    char base[kPathSize];
    char message[kPathSize + 64];
    if (!pd_base_path(dir.c_str(), name.c_str(), base) || (!path_exists(base) && !path_can_create(base))) {
        str_format(message, int(sizeof message), "Cannot open for write: %s", dir.c_str());
        pd_error(message, "Export Error");
        return;
    }
    const int swap = plat::IsDlgButtonChecked(dlg, kFpDlgTopToBottom) == plat::BST_CHECKED ? 1 : 0;
    const int align = plat::IsDlgButtonChecked(dlg, kFpDlgDoubleAlign) == plat::BST_CHECKED ? 1 : 0;
    const int raid = plat::IsDlgButtonChecked(dlg, kFpDlgRaid) == plat::BST_CHECKED ? 1 : 0;
    // The three settings are posted as commands of their own. They go out before the dialog closes
    // and so ahead of the export command, which reads them from the rule.
    cmd_macro_post(pdlg.app, kMcSetSwapY, swap, 0, 0, 0, 0, "");
    cmd_macro_post(pdlg.app, kMcSetAlign, align, 0, 0, 0, 0, "");
    cmd_macro_post(pdlg.app, kMcSetRaid, raid, 0, 0, 0, 0, "");
    plat::EndDialog(dlg, 1);
}

plat::LRESULT pd_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG: {
        ui_window_center(dlg);
        const FpRule* rule = fp_rule_of(pdlg.app);
        // One character less than the buffer size leaves room for the terminating zero.
        plat::SendDlgItemMessage(dlg, kFpDlgDir, plat::EM_LIMITTEXT, kPathSize - 1, 0);
        plat::SetDlgItemText(dlg, kFpDlgJobName, pdef.job_name);
        plat::SetDlgItemText(dlg, kFpDlgDir, pdef.dir);
        plat::CheckDlgButton(dlg, rule->swap_y ? kFpDlgTopToBottom : kFpDlgBottomToTop, plat::BST_CHECKED);
        plat::CheckDlgButton(dlg, kFpDlgRaid, rule->raid ? plat::BST_CHECKED : 0);
        plat::CheckDlgButton(dlg, kFpDlgDoubleAlign, rule->align_both_sides ? plat::BST_CHECKED : 0);
        // With pins on both sides and fewer than two through pins the box is enabled; with enough
        // through pins but too few on a side it is disabled. For example, 3 through and 1 on top
        // disables it. When both kinds suffice, neither branch applies and the control keeps its
        // state.
        const bool sides = pdlg.top >= 2 && pdlg.top <= 3 && pdlg.bottom >= 2 && pdlg.bottom <= 3;
        if (sides && pdlg.thru < 2)
            plat::EnableWindow(plat::GetDlgItem(dlg, kFpDlgDoubleAlign), 1);
        else if (pdlg.thru >= 2 && !(pdlg.top >= 2 && pdlg.bottom >= 2))
            plat::EnableWindow(plat::GetDlgItem(dlg, kFpDlgDoubleAlign), 0);
        return 1;
    }
    case plat::WM_COMMAND: {
        const int id = plat::LOWORD(wp);
        const int code = plat::HIWORD(wp);
        switch (id) {
        case kFpDlgDir:
            // The check runs when the field loses focus, not on each keystroke, so a half-typed
            // path raises no message.
            if (code == plat::EN_KILLFOCUS)
                pd_check_dir(dlg);
            break;
        case kFpDlgJobName:
            if (code == plat::EN_KILLFOCUS && pd_text(dlg, kFpDlgJobName).empty())
                pd_check_name(dlg);
            break;
        case kFpDlgBrowse: {
            char folder[kPathSize];
            str_copy_n(folder, pdef.last_dir, kPathSize);
            if (ui_pick_folder(dlg, folder)) {
                // A picked folder also becomes the directory to fall back on, without passing
                // through pd_check_dir.
                plat::SetDlgItemText(dlg, kFpDlgDir, folder);
                str_copy_n(pdef.last_dir, folder, kPathSize);
            }
            break;
        }
        case kFpDlgAdjacency:
            fp_adjdist_dialog(pdlg.app, dlg);
            break;
        case kFpDlgTopToBottom:
        case kFpDlgBottomToTop:
            plat::CheckRadioButton(dlg, kFpDlgTopToBottom, kFpDlgBottomToTop, id);
            break;
        case kFpDlgOk:
            pd_ok(dlg);
            break;
        // The dialog's own OK button has a different id, so pressing Enter in a field does not
        // start the export.
        case plat::IDOK: {  // Enter moves to the next control
            plat::HWND next = plat::GetNextDlgTabItem(dlg, plat::GetFocus(), 0);
            if (next)
                plat::SetFocus(next);
            break;
        }
        case kFpDlgCancel:
        case plat::IDCANCEL:
            plat::EndDialog(dlg, 0);
            break;
        default:
            break;
        }
        return 1;
    }
    default:
        return 0;
    }
}

}  // namespace

int fp_export_dialog(plat::HWND window)
{
    return int(plat::DialogBoxParam(nullptr, "FLYPROBE_DLG", window, pd_proc, 0));
}

// Checks what the export needs, proposes names, shows the dialog and posts the export command. It
// returns 1 when that command has been posted; refusals, a cancelled dialog and a path that is too
// long give 0.
int fp_probot_export_cmd(AppState* app)
{
    auto refuse = [&](const char* text, const char* caption) {
        ui_message_box_style(app, text, caption, plat::MB_OK | plat::MB_TASKMODAL);
        return 0;
    };
    if (!tp_any(app))
        return refuse("Please create test points first.", "No test points");
    ListHead* pins = tf_align_pin_list(app);
    // The values must follow the field order through, top, bottom, which is why the sides are
    // asked for as 3, 1, 2.
    pdlg = ProbotDialogState{app, pb_align_count(pins, 3), pb_align_count(pins, 1), pb_align_count(pins, 2)};
    // Either two pins on both sides or two through pins will do. Two on top and one at the bottom,
    // with no through pins, is refused.
    if (!(pdlg.top >= 2 && pdlg.bottom >= 2) && pdlg.thru < 2)
        return refuse("Please define two or three alignment pins first.", "Error");
    const char* design = tf_design_file_name(app);
    if (!design || !*design)
        return refuse("Please load the design file.", "Missing design file");
    if (!net_first(app))
        return refuse("Please do netlist extract first.", "No net");

    char name[kPathSize];
    path_name_ext(design, name);
    path_strip_ext(name);
    // The job name is taken from the design on each run, while the directory below is proposed
    // once and then keeps what the user chose until fp_settings_reset.
    str_copy_n(pdef.job_name, name, kPathSize);
    if (!pdef.dir_taken) {
        path_dir_of(design, pdef.dir);
        path_strip_slash(pdef.dir);
        str_copy_n(pdef.last_dir, pdef.dir, kPathSize);
        pdef.dir_taken = 1;
    }
    // Marks the command as unfinished while the dialog is open; the paths from here on set it back
    // to 1, a cancelled dialog included.
    if (app->command)
        app->command->done = 0;
    plat::HWND owner = app->window ? app->window->main : nullptr;
    if (!fp_export_dialog(owner)) {
        if (app->command)
            app->command->done = 1;
        return 0;
    }
    ui_status_message(app, "Exporting probot files...Please wait...");
    ui_cursor_wait();
    char base[kPathSize];
    int result = 0;
    if (pd_base_path(pdef.dir, pdef.job_name, base)) {
        // The .hls file stands for the whole set in this test, since it is the first file an
        // export opens.
        const std::string hls = pb_path(base, ".hls");
        if (!path_exists(hls.c_str()) ||
            ui_ask_ok_cancel(app, "These Probot files already exist. Do you want to replace them?", "Warning") == 0) {
            cmd_macro_post(app, kMcProbotOut2, 0, 0, 0, 0, 0, base);
            result = 1;
        }
    }
    ui_status_message(app, msg_status_text(2));
    ui_cursor_arrow();
    if (app->command)
        app->command->done = 1;
    return result;
}

void probot_job_spans(JobSpans* spans) { job_span(spans, pdef.dir_taken, kJobCopied); }
