// The DRC's three clearance checks (track-track, track-pad, pad-pad) on one
// dense layer of random round pads and single-segment round-ended traces in
// 5,000 nets, two pads to a trace, at constant density from 25,000 to
// 200,000 objects. Beside it, in the same iteration, the compiled GEOS peer
// (peers/geos_clearance.cpp): an STRtree query on the centre lines (each
// object's box grown by the clearance and twice the widest half width) plus
// the exact pair distances (centre-line distance less both half widths),
// same-net pairs left out; both sides timed in processor time (the machine
// may be shared). Each size reports the violating object pairs of both
// sides (they must agree: the "mismatch" counter, pairs within 2 units of
// the clearance not counted), the peer's time for the same work and the
// ratio of the two; the fitted complexity of the checks is printed at the
// end (n log n expected).
//
// Measured (release, pinned with taskset, median of 5), checks / GEOS peer
// in ms, the median of the ratio counter:
//   objects  first                   second (core 11,        third (core 13,
//                                    load 9 to 17)           load 8 to 10)
//   25,000   162 / 73.2   2.11       115 / 73.4   1.30       37.4 / 50.9  0.75
//   50,000   297 / 151    1.88       190 / 161    1.20       75.3 / 96.1  0.80
//   100,000  687 / 373    1.85       455 / 349    1.24       205 / 291    0.68
//   200,000  1,386 / 739  1.87       932 / 777    1.19       421 / 532    0.73
// the same violations on both sides at every size (12,482 to 107,065). The
// second round, measured again beside the third, read 59.8 / 55.4 (1.19) to
// 579 / 539 (1.11). The third: the checks of a layer share their sorted
// tracks and flashes, the grid is queried with only the clearance its boxes
// do not carry, and a pair's references, pads and nets are fetched from
// memory while it is measured. Left: recording the violations (the marker
// copies), about a third of the checks' time.
//
// On a board without nets (third argument 0) the pass first extracts the
// nets, as a played pass does, and the peer's nets are the groups of
// overlapping objects. Measured (release, one run, load average 12 to 16),
// pass / extraction / checks / GEOS peer in ms, mismatch 0 at every size:
//   25,000    707 / 668 / 31.0 / 105
//   100,000   2,546 / 2,427 / 99.9 / 471
//   400,000   13,065 / 12,271 / 721 / 2,660
// The build before took 76 s for the extraction at 100,000 (each point
// query walked the sweep from where the last one left it).
//
// BM_ClearancePass times the pass as a user runs it: the error file
// opened, "drc_Run_Pass@"'s pass of the three checks on the layer with the
// violations recorded, reported and drawn on the headless screen, the file
// written; beside it the checks alone (nothing drawn) and the GEOS peer.
// Measured (release, taskset -c 13, three runs alternating with the build
// before, median, load average 15 to 21), pass / checks alone / GEOS in ms:
//   objects   before                    after
//   25,000    1,183 / - / 46.4          112 / 37.8 / 43.2  (2.6x GEOS)
//   100,000   5,864 / - / 224           568 / 189 / 243    (2.3x GEOS)
//   400,000   41,349 / - / 1,802        3,595 / 1,378 / 1,710 (2.1x GEOS)
// (400,000: the build before run once, after three runs), the same
// violations on every side (12,482, 61,194 and 356,060). Before, drawing a
// violation built the aperture flash table again each time (about 80 us);
// now the violations a layer's checks record are drawn when the layer's
// checks end, each in a drawing of its own as before but with one flash
// table for all.
//
// A short's meeting point (where its shapes meet, found by probing about
// 300 points against both shapes) came after and made the checks eight to
// sixteen times dearer. Measured again (release, taskset -c 13, before and
// after alternating, median of 5, of 3 at 400,000, load average 5 to 12),
// pass / checks alone / GEOS in ms, and the pass over GEOS and the checks:
//   objects   before (meeting points probed by the engine)
//   25,000    997 / 869 / 47.5            19.0x GEOS  1.05x checks
//   100,000   5,213 / 4,608 / 299         16.0x       1.07x
//   400,000   31,116 / 29,382 / 1,952        15.3x       1.07x
//   objects   after
//   25,000    141 / 103 / 53.7            2.51x GEOS  1.36x checks
//   100,000   742 / 624 / 282             2.55x       1.27x
//   400,000   5,014 / 3,831 / 2,027       2.51x       1.33x
// the same violations and the same meeting points (the where of every
// violation compared) on every side. The meeting point now decides its
// probes against round and oblong flashes and round-aperture lines from
// their capsules, and against a solid plane from a grid of its edges, the
// engine measuring only the probes near an edge; the error file's lines are
// put together with a whole-number formatter of the printf text and written
// at once. With shorts against a 256-corner plane over the middle of the
// 25,000-object board (17,597 violations): 10,324 ms with every probe
// measured by the engine, 413 to 830 ms after. Left: the meeting point is
// still about half of the checks (each short classifies its ~300 probes);
// the drawing of each violation's objects (a drawing context each) and the
// error file are what the pass adds to the checks.
//
// Measured again (release, taskset -c 12, before and after alternating,
// median of 5, of 3 at 400,000, load average 6 to 12), pass / checks alone
// / GEOS in ms, and the pass over GEOS and over the checks:
//   objects   before
//   25,000    107 / 81.8 / 43.3           2.47x GEOS  1.31x checks
//   100,000   568 / 395 / 236             2.40x       1.44x
//   400,000   2,906 / 2,323 / 1,338       2.17x       1.25x
//   objects   after
//   25,000    73.6 / 49.2 / 44.0          1.67x GEOS  1.50x checks
//   100,000   378 / 268 / 236             1.60x       1.41x
//   400,000   1,947 / 1,424 / 1,494       1.30x       1.37x
// the same violations and the same outputs on every side: the label holds
// checksums of the error file (its time lines left out), of every
// violation's kind, place and value in their order and of the screen,
// after the timed passes and (the "board" one) after one more pass with the
// whole board in view and the contrast colour black (the headless window's
// is white, its background's colour, so the timed passes' screen shows
// nothing). The meeting point takes its grid column by column: each
// capsule's stretch of a column, a hair inside surely touching and beyond
// surely apart, gives the rows inside each shape at once, the engine
// measures the rows between, and the probes are gone through one by one
// only where the centre of those inside both lies outside either (never in
// this scene). A drawing's memory device contexts are made when first asked
// for (a violation's drawing needs neither), a run of violation drawings
// makes its pens and brushes once, and each check's candidate query is made
// one entry ahead, its cells and candidates asked of memory while the entry
// before is measured. Left: the pass is still 1.3 to 1.7 times the peer;
// the meeting point (the grid's columns and the probes off the grid) is
// about a third of the checks, the candidate queries about a seventh, the
// violations' marker copies a tenth; the pass adds the error file's lines
// (written twice: the working file, then the error file with the earlier
// reports after it), about a tenth of the pass, and the violations'
// drawings (a context each), a little less.
//
// The error file keeps every earlier report after the newest one, so over
// the benchmark's passes it grew and each pass copied all those before it:
// a user's pass on a fresh job has none. Each timed pass now starts as the
// user's with "delete old file" checked, the error file removed (in the
// timed part, as the pass's own). Measured (release, taskset -c 13, the
// benchmark before and after alternating on the same program, median of 5,
// of 3 at 400,000, load average 7 to 12, the full tests running beside),
// pass / checks alone / GEOS in ms, and the pass over GEOS and the checks:
//   objects   before (each pass copying the earlier reports)
//   25,000    102 / 71.3 / 58.7           1.73x GEOS  1.42x checks
//   100,000   450 / 300 / 272             1.66x       1.50x
//   400,000   2,359 / 1,885 / 1,567       1.51x       1.25x
//   objects   after (a fresh error file each pass)
//   25,000    81.1 / 62.9 / 51.4          1.58x GEOS  1.29x checks
//   100,000   365 / 313 / 289             1.26x       1.17x
//   400,000   2,193 / 1,658 / 1,534       1.43x       1.32x
// and on a quieter machine (load 4 to 7), after: 61.8 / 50.9 / 37.7
// (1.64x, 1.21x), 312 / 233 / 212 (1.47x, 1.34x), 1,643 / 1,217 / 1,203
// (1.37x, 1.35x). The same violations, meeting points and screens before
// and after; the error file's checksum now that of one report. Left, in
// the pass at 25,000 (sampled): the meeting point's grid columns and
// probes a fifth, the index (sorting, building, candidate queries) about
// a fifth, recording the violations a fifth (half the error file's lines,
// half the marker copies: the item copies, the pads, the net names), the
// drawings of the violations a tenth.
//
// Measured again (release, taskset -c 13, the program before and after
// alternating, the median of three medians of 5; 400,000 two runs of 3
// each; load average 2 to 3), pass / checks alone / GEOS in ms, and the
// pass over GEOS and over the checks:
//   objects   before
//   25,000    60.6 / 43.6 / 39.6          1.49x GEOS  1.31x checks
//   100,000   287 / 232 / 218             1.33x       1.27x
//   400,000   1,670 / 1,391 / 1,404       1.23x       1.22x
//   objects   after
//   25,000    43.1 / 34.3 / 38.4          1.15x GEOS  1.24x checks
//   100,000   208 / 175 / 219             0.97x       1.20x
//   400,000   1,354 / 1,005 / 1,386       1.02x       1.29x
// the same violations, meeting points, error file and screens before and
// after (every checksum of the label). What changed: the violation records
// come from blocks of 512 kept from pass to pass; with no earlier error
// file the working report becomes the error file (a link, else the copy as
// before) and has the 1 MB buffer it was meant to have (the C library had
// taken 4 KB and written the report in thousands of calls); a layer's
// violations are drawn as one run on a context put back between drawings
// as a new drawing would find it; the candidate index maps cells by
// multiplication, works an entry's cells out once and its queries keep
// their entries without a branch; the sort asks for the records a few
// references ahead; the meeting point counts a column's rows from where a
// stretch falls on their scale and, for two capsules, decides the rows
// between the first and the last inside both at once. Left, in the pass at
// 25,000 (sampled): the marker copies a tenth (the item copies, the net
// names, the pads), the pair distances about a fifth, the meeting point a
// seventh, the candidate queries a tenth, the report's lines and the
// progress meter (its bar, title and message pump, about 500 updates a
// pass, a cost that does not grow with the board) a twentieth each.
// Then the pair routines: a line pair's strokes kept in place, its nearest
// centre-line pair measured once, objects without nets measured for the
// distance alone before the points are asked for. Beside the build before
// it (taskset -c 13, three rounds of median of 5, load 3, a CI run on two
// other cores): the pass over GEOS 1.15 to 1.28 before, 1.11 to 1.18 after
// at 25,000; 0.95 to 1.01 both at 100,000; the same checksums.
// Then the costs a pass adds to the checks, each small: a line's
// one-segment copies over vertices held in place; a violation's ends given
// the nets the pair knows, their names read where they lie and copied into
// slots of a pool; the report's numbers written two digits at a time; the
// pads with and without nets collected in one walk; the violations that
// show nothing on the screen drawn not at all, the flash table built only
// for the first that shows; the progress meter's pen, brush and texts made
// without the heap or printf, and the platform layer's windows, contexts
// and objects found by handle in tables of their own; and the storage of
// the candidate indexes kept from pass to pass (two, within 64 MB), which
// spares the page faults of fresh memory each pass. Beside the build
// before (taskset -c 13, alternating, median of 5; 400,000 median of 3),
// pass / checks alone / GEOS in ms and the pass over GEOS:
//   objects   before                      after
//   25,000    46.2 / 34.7 / 39.8  1.12x   36.1 / 30.9 / 40.1  0.94x
//   100,000   201 / 175 / 222     0.92x   174 / 150 / 217     0.83x
//   400,000   1,074 / 913 / 1,170 0.93x   979 / 819 / 1,166   0.83x
// the pass 1.17 times the checks alone at 25,000 and 100,000; the same
// checksums at every size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "bench_checksum.h"
#include "bench_temp_dir.h"
#include "checks/checks.h"
#include "geos_clearance.h"
#include "headless_view.h"

namespace {

constexpr std::int32_t kClMil = 12700;
constexpr std::int32_t kClClearance = 5 * kClMil;
constexpr std::int32_t kClPad = 20 * kClMil;    // pad diameter
constexpr std::int32_t kClTrace = 8 * kClMil;   // trace width
constexpr std::int32_t kClPitch = 45 * kClMil;  // board side per sqrt(object)
constexpr int kClNets = 5000;
constexpr int kClPadCode = 10;

struct ClObject {
    bool pad;
    std::int32_t x1, y1, x2, y2;
    int net;
};

std::vector<ClObject> cl_scene(int n)
{
    std::vector<ClObject> out;
    std::uint32_t seed = 2024;
    auto rnd = [&seed](std::uint32_t m) {
        seed = seed * 1664525u + 1013904223u;
        return std::int32_t((seed >> 4) % m);
    };
    const auto side = std::uint32_t(std::sqrt(double(n)) * kClPitch);
    std::set<std::pair<std::int32_t, std::int32_t>> used;
    while (int(out.size()) < n) {
        ClObject o{};
        o.pad = out.size() % 3 != 2;
        o.x1 = rnd(side);
        o.y1 = rnd(side);
        o.net = rnd(kClNets);
        if (!o.pad) {
            o.x2 = o.x1 + rnd(60 * kClMil) - 30 * kClMil;
            o.y2 = o.y1 + rnd(60 * kClMil) - 30 * kClMil;
        }
        // objects are known by their first point
        if (!used.insert({o.x1, o.y1}).second || (!o.pad && (o.x2 == o.x1 && o.y2 == o.y1)))
            continue;
        out.push_back(o);
    }
    return out;
}

using ClPair = std::tuple<int, int, int>;  // kind, lower object, higher object

struct ClRun {
    std::set<ClPair> pairs;
    double seconds = 0;
    double extract_seconds = 0;  // the nets extracted first, within seconds
};

// The compiled GEOS peer on the same objects: the pairs closer than the
// clearance (and those within 2 units of it, which either side may take)
struct ClPeer {
    std::set<ClPair> pairs, near;
    double seconds = -1;
};

// nets: the scene's nets, else (a board without nets, whose nets the pass
// extracts) the groups of overlapping objects, found first by the same
// query at clearance 0 and counted in the peer's time
ClPeer cl_peer(const std::vector<ClObject>& objs, bool nets = true)
{
    std::vector<PeerClObject> in;
    in.reserve(objs.size());
    for (std::size_t i = 0; i < objs.size(); ++i) {
        const ClObject& c = objs[i];
        in.push_back({c.pad, double(c.x1), double(c.y1), double(c.x2), double(c.y2),
                      (c.pad ? kClPad : kClTrace) / 2.0, nets ? c.net : int(i)});
    }
    std::vector<PeerClPair> found;
    ClPeer o;
    double joined_s = 0;
    std::set<std::pair<int, int>> touching;  // within 2 units of touching: joined or not
    if (!nets) {
        joined_s = peer_geos_clearance(in, 0, &found);
        if (joined_s < 0)
            return o;
        const std::clock_t t0 = std::clock();
        std::vector<int> up(objs.size());
        for (std::size_t i = 0; i < up.size(); ++i)
            up[i] = int(i);
        auto root = [&up](int i) {
            while (up[std::size_t(i)] != i)
                i = up[std::size_t(i)] = up[std::size_t(up[std::size_t(i)])];
            return i;
        };
        // only pairs overlapping by more than the peer's 2 units join; a
        // pair that only touches may be one net or two, either is right
        for (const PeerClPair& p : found) {
            if (p.near)
                touching.insert({p.a, p.b});
            else
                up[std::size_t(root(p.a))] = root(p.b);
        }
        for (std::size_t i = 0; i < in.size(); ++i)
            in[i].net = root(int(i));
        found.clear();
        joined_s += double(std::clock() - t0) / CLOCKS_PER_SEC;
    }
    o.seconds = peer_geos_clearance(in, kClClearance, &found);
    if (o.seconds >= 0)
        o.seconds += joined_s;
    for (const PeerClPair& p : found)
        (p.near || touching.count({p.a, p.b}) ? o.near : o.pairs).insert({p.kind, p.a, p.b});
    return o;
}

// The program with the scene on layer 1 (Top), nothing drawn.
struct ClApp : HeadlessView {
    LayerRec* layer = nullptr;
    std::map<std::pair<std::int32_t, std::int32_t>, int> by_point;

    DrcPass* pass = nullptr;
    std::int32_t maxx = 0, maxy = 0;

    // drawn: the violations are drawn on the headless screen, as a user's
    // pass draws them; else nothing is drawn
    // plane: the corners of a regular polygon without a net laid over the
    // middle of the board (0 none), which every object on it shorts
    // nets: the objects in the scene's nets, else in none (the pass then
    // extracts them, as a played pass does on a board without nets)
    ClApp(const std::vector<ClObject>& objs, bool drawn, int plane = 0, bool nets = true) : HeadlessView(64, 1000)
    {
        if (!state)
            return;
        if (!drawn)
            state->window->dc = nullptr;
        layer = lyr_find(state->current_list, 0);
        layer->type = 0;
        layer->status = 0;
        apt_table_set_from_params(state->apertures, kClPadCode, 1, kClPad, 0, 0.0, nullptr, nullptr);
        if (!state->drc_violations)
            state->drc_violations = lst_new();
        drc_state_init(state);
        std::vector<NetRec*> net_of(kClNets, nullptr);
        for (int i = 0; nets && i < kClNets; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "N%d", i);
            net_of[std::size_t(i)] = net_create(state, net_list(state), name);
        }
        for (std::size_t i = 0; i < objs.size(); ++i) {
            const ClObject& c = objs[i];
            by_point[{c.x1, c.y1}] = int(i);
            NetRec* net = net_of[std::size_t(c.net)];
            if (c.pad) {
                pad_create(state, dsn_pad_list(state), c.x1, c.y1, layer, kClPadCode, net, 1);
            } else {
                by_point[{c.x2, c.y2}] = int(i);
                DrawAttr attr{layer, -1, 0x80, kClTrace};
                ListHead* v = vtx_list_new();
                vtx_append(v, c.x1, c.y1, 0);
                vtx_append(v, c.x2, c.y2, 0);
                itm_add_line(state, dsn_item_list(state), v, &attr, net, 1);
            }
            maxx = std::max({maxx, c.x1, c.x2});
            maxy = std::max({maxy, c.y1, c.y2});
        }
        if (plane > 2) {
            DrawAttr attr{layer, -1, 0, 0};
            ListHead* v = vtx_list_new();
            const double r = std::min(maxx, maxy) / 4.0;
            for (int k = 0; k <= plane; ++k) {
                const double t = 2 * M_PI * (k % plane) / plane;
                vtx_append(v, std::int32_t(maxx / 2 + r * std::cos(t)), std::int32_t(maxy / 2 + r * std::sin(t)), 0);
            }
            itm_add_poly(state, dsn_item_list(state), v, &attr, 0, 0, nullptr, 1);
        }
        state->command->macro_running = 1;
        state->command->p1x = -kClPitch;
        state->command->p1y = -kClPitch;
        state->command->p2x = maxx + kClPitch;
        state->command->p2y = maxy + kClPitch;
        // the pass a user runs: the three clearance checks on the layer,
        // its error file in the benchmark's folder
        pass = drc_pass_new();
        if (pass) {
            pass->checks = DRCF_TRKTRK | DRCF_TRKPAD | DRCF_PADPAD;
            pass->trk2trk = pass->trk2pad = pass->pad2pad = kClClearance;
            DrcLayerSel* sel = drc_layer_sel_new();
            drc_layer_sel_set_layer(sel, layer);
            drc_pass_add_layer_sel(pass, sel);
            drc_pass_append(state, pass);
        }
        if (DrcState* st = drc_state(state))
            std::snprintf(st->error_file, sizeof st->error_file, "%s", bench_temp_file("errors.drc").c_str());
    }
    ~ClApp()
    {
        if (state) {
            drc_markers_clear_all(state);
            state->command->macro_running = 0;
            // The pads go first, in the order of the layer's references:
            // the job's reset deletes them net by net, and each deletion
            // looks for its reference from the head of the layer's list.
            ListHead* refs = lyr_pad_refs(layer);
            while (auto* r = refs ? static_cast<RefNode*>(refs->first) : nullptr) {
                if (auto* pad = static_cast<PadNode*>(r->rec))
                    pad_delete(state, pad->net ? net_pads(pad->net) : dsn_pad_list(state), pad, 1);
                if (refs->first == r)
                    ref_node_remove(state, refs, r);
            }
        }
    }
    // The view over the whole board (else the benchmark's corner of it).
    void view_board(bool whole)
    {
        const std::int32_t side = whole ? std::max(maxx, maxy) + kClPitch : 1000;
        EditorView& v = state->session->views[kEditorCam];
        v.cx = v.cy = side / 2;
        v.width = v.height = side;
        const std::int32_t box[4] = {0, side, side, 0};
        for (int i = 0; i < 4; ++i)
            state->session->view_box[i] = box[i];
    }
    // What a pass leaves, each as a checksum: the error file (its times
    // left out), the violations' kinds, places and values in their order,
    // and the screen.
    std::string outputs()
    {
        std::uint64_t file = kBenchChecksumStart, where = kBenchChecksumStart, screen = kBenchChecksumStart;
        if (DrcState* st = drc_state(state)) {
            std::ifstream in(st->error_file, std::ios::binary);
            std::string line;
            while (std::getline(in, line))
                if (line.find("Time") == std::string::npos)
                    file = bench_checksum(file, line + "\n");
        }
        for (DrcViolation* v = drc_violations_first(state); v; v = v->next) {
            const std::int32_t w[6] = {std::int32_t(v->kind), v->where[0], v->where[1],
                                       v->where[2], v->where[3], v->value};
            where = bench_checksum(where, std::string(reinterpret_cast<const char*>(w), sizeof w));
        }
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const plat::COLORREF c = plat::GetPixel(state->window->dc, x, y);
                screen = bench_checksum(screen, std::string(reinterpret_cast<const char*>(&c), sizeof c));
            }
        char text[96];
        std::snprintf(text, sizeof text, "file %016llx where %016llx screen %016llx",
                      static_cast<unsigned long long>(file), static_cast<unsigned long long>(where),
                      static_cast<unsigned long long>(screen));
        return text;
    }
    int object_of(const DrcViolationEnd& e)
    {
        if (e.marker_kind == 6) {
            auto* p = static_cast<PadNode*>(e.marker);
            auto it = by_point.find({p->x, p->y});
            return it == by_point.end() ? -1 : it->second;
        }
        if (e.marker_kind == 1) {
            VertexNode* v = vtx_first(itm_vertices(static_cast<Item*>(e.marker)));
            auto it = v ? by_point.find({v->x, v->y}) : by_point.end();
            return it == by_point.end() ? -1 : it->second;
        }
        return -1;
    }
    // the checks alone, or the whole pass as the user runs it on a fresh
    // job with "delete old file" checked: the earlier error file removed
    // (else each pass would copy every earlier one after its own), the
    // error file opened, the pass run (its violations recorded, reported
    // and drawn) and the file written
    ClRun run(bool whole_pass = false)
    {
        ClRun r;
        drc_violations_clear(state);
        const std::clock_t t0 = std::clock();
        if (whole_pass) {
            if (DrcState* st = drc_state(state))
                drc_delete_error_file(st->error_file);
            if (!net_first(state)) {
                const std::clock_t e0 = std::clock();
                drc_extract_nets(state);
                r.extract_seconds = double(std::clock() - e0) / CLOCKS_PER_SEC;
            }
            drc_report_open(state);
            drc_run_pass(state, drc_pass_id(pass));
            drc_report_close(state);
        } else {
            const int number = lyr_number(layer);
            drc_shared_open(state);  // as a pass runs them on a layer
            drc_check_trktrk(state, 0, number, kClClearance, "");
            drc_check_trkpad(state, 0, number, kClClearance, "");
            drc_check_padpad(state, 0, number, kClClearance, "");
            drc_shared_close(state);
        }
        r.seconds = double(std::clock() - t0) / CLOCKS_PER_SEC;
        for (DrcViolation* v = drc_violations_first(state); v; v = v->next) {
            const int a = object_of(v->end1), b = object_of(v->end2);
            const int kind = v->kind == DRCF_PADPAD ? 1 : v->kind == DRCF_TRKPAD ? 2 : 4;
            r.pairs.insert({kind, std::min(a, b), std::max(a, b)});
        }
        return r;
    }
};

void BM_ClearanceChecks(benchmark::State& st)
{
    const int n = int(st.range(0));
    const std::vector<ClObject> objs = cl_scene(n);
    ClApp app(objs, false);
    if (!app.state) {
        st.SkipWithError("no program state");
        return;
    }
    ClRun last;
    ClPeer peer;
    double engine_s = 0, peer_s = 0;
    for (auto _ : st) {
        last = app.run();
        st.SetIterationTime(last.seconds);
        peer = cl_peer(objs);
        engine_s += last.seconds;
        peer_s += peer.seconds;
    }
    st.SetComplexityN(n);
    st.counters["objects"] = n;
    st.counters["pairs"] = double(last.pairs.size());
    if (peer.seconds < 0) {
        st.counters["geos_ms"] = -1;
        return;
    }
    int mismatch = 0;
    for (const ClPair& p : last.pairs)
        mismatch += peer.pairs.count(p) || peer.near.count(p) ? 0 : 1;
    for (const ClPair& p : peer.pairs)
        mismatch += last.pairs.count(p) ? 0 : 1;
    st.counters["mismatch"] = mismatch;
    st.counters["geos_ms"] = 1000 * peer_s / double(st.iterations());
    st.counters["ratio"] = engine_s / peer_s;
}

// The pass as the user runs it (the checks, the violations recorded, drawn
// on the headless screen and reported, the error file written) beside the
// checks alone and the GEOS peer, on the same scene; each timed in
// processor time. "pass_ratio" is the pass's time over the checks', "ratio"
// over the peer's; "mismatch" counts the pairs where the pass and the peer
// disagree, "pass_vs_checks" those where the pass and the checks do.
void BM_ClearancePass(benchmark::State& st)
{
    const int n = int(st.range(0));
    const int plane = int(st.range(1));
    const bool nets = st.range(2) != 0;
    const std::vector<ClObject> objs = cl_scene(n);
    ClApp app(objs, true, plane, nets);
    if (!app.state || !app.pass) {
        st.SkipWithError("no program state");
        return;
    }
    app.show_layer(0);
    ClRun pass, checks;
    ClPeer peer;
    double pass_s = 0, checks_s = 0, peer_s = 0, extract_s = 0;
    for (auto _ : st) {
        // without nets only the first pass extracts them
        pass = app.run(true);
        extract_s += pass.extract_seconds;
        st.SetIterationTime(pass.seconds);
        // the checks alone draw nothing, as in the benchmark above
        plat::HDC dc = app.state->window->dc;
        app.state->window->dc = nullptr;
        checks = app.run(false);
        app.state->window->dc = dc;
        if (plane <= 2)
            peer = cl_peer(objs, nets);
        pass_s += pass.seconds;
        checks_s += checks.seconds;
        peer_s += peer.seconds;
    }
    // the outputs of the last pass, and of one more over the whole board in view
    std::string label = app.outputs();
    app.view_board(true);
    {
        const plat::RECT all{0, 0, 64, 64};
        plat::HBRUSH white = plat::CreateSolidBrush(0xFFFFFF);
        plat::FillRect(app.state->window->dc, &all, white);
        plat::DeleteObject(white);
    }
    const plat::COLORREF contrast = app.state->window->contrast;
    app.state->window->contrast = 0;
    app.run(true);
    app.state->window->contrast = contrast;
    const std::string board = app.outputs();
    label += " board " + board.substr(board.rfind(' ') + 1);
    app.view_board(false);
    st.SetLabel(label);
    const double iters = double(st.iterations());
    st.SetComplexityN(n);
    st.counters["objects"] = n;
    st.counters["pairs"] = double(pass.pairs.size());
    st.counters["checks_ms"] = 1000 * checks_s / iters;
    if (!nets)
        st.counters["extract_ms"] = 1000 * extract_s;
    st.counters["pass_ratio"] = pass_s / checks_s;
    st.counters["pass_vs_checks"] = double(pass.pairs == checks.pairs ? 0 : 1);
    // the peer knows nothing of the plane
    if (plane > 2) {
        st.counters["violations"] = double(drc_violations_count(app.state, 0));
        return;
    }
    if (peer.seconds < 0) {
        st.counters["geos_ms"] = -1;
        return;
    }
    int mismatch = 0;
    for (const ClPair& p : pass.pairs)
        mismatch += peer.pairs.count(p) || peer.near.count(p) ? 0 : 1;
    for (const ClPair& p : peer.pairs)
        mismatch += pass.pairs.count(p) ? 0 : 1;
    st.counters["mismatch"] = mismatch;
    st.counters["geos_ms"] = 1000 * peer_s / iters;
    st.counters["ratio"] = pass_s / peer_s;
}

}  // namespace

// second argument: the plane's corners (0 no plane); third: 1 the scene's
// nets, 0 none (the pass extracts them first)
BENCHMARK(BM_ClearancePass)
    ->Args({25000, 0, 1})
    ->Args({100000, 0, 1})
    ->Args({400000, 0, 1})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// a board without nets, as read from plots: the pass a user waits for is
// the extraction and the checks (one pass: the first extracts the nets)
BENCHMARK(BM_ClearancePass)
    ->Args({25000, 0, 0})
    ->Args({100000, 0, 0})
    ->Args({400000, 0, 0})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// the same with shorts against a plane, outside the fit
BENCHMARK(BM_ClearancePass)
    ->Args({25000, 256, 1})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ClearanceChecks)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
