// The records an IPC-D-356A netlist ends with: conductors of the nets'
// drawn lines, adjacent nets, the board outline, and the unplated holes
// (these in both forms). Records that run past column 80 continue on their
// continuation code from column 5.
#include <cstring>
#include <unordered_map>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "testfix/testfix.h"

namespace {

constexpr int kItNcLayer = 21;
constexpr int kItUnplatedDrill = 3;

// A record that continues: fields are appended after one blank; a field
// that does not fit writes the record and starts a continuation record.
struct ItRecord {
    AppState* app;
    std::FILE* f;
    char rec[kIpcRecordSize];
    const char* continuation;
    bool placed = false;  // a field stands after the head

    void put(const char* text)
    {
        if (ipc_append_field(rec, text, 1)) {
            placed = true;
            return;
        }
        ipc_record_put(app, f, rec + 1);
        ipc_record_init(rec, kIpcConductor, nullptr);
        std::memcpy(rec + 1, continuation, 3);
        ipc_put_field(rec, text, 5, kIpcColumns + 1);
    }
    void flush() { ipc_record_put(app, f, rec + 1); }
};

Aperture* it_aperture(AppState* app, int index)
{
    ApertureTable* table = app->apertures;
    Aperture* a = table && index >= 0 && apt_table_valid_index(table, index) ? apt_table_get(table, index) : nullptr;
    const int type = a ? apt_shape_type(a) : 0;
    return type == 0 || type == 29 ? nullptr : a;
}

bool it_line_with_ring(const Item* it)
{
    return it && it->kind == kItemLine && it->u.line.vertices && it->u.line.vertices->first;
}

// every vertex of the ring, in order, as compact locations
void it_put_vertices(ItRecord& r, Item* it)
{
    VertexNode* first = vtx_first(it->u.line.vertices);
    for (VertexNode* v = first; v; v = vtx_next(v)) {
        char xy[kIpcCompactSize];
        if (ipc_location_compact(r.app, xy, v->x, v->y))
            r.put(xy);
        if (v->next == first)
            break;
    }
}

}  // namespace

int ipc_write_conductors(std::FILE* f, AppState* app, NetAlias* aliases)
{
    for (NetAlias* a = aliases; a; a = a->next) {
        for (Item* it = itm_first(net_items(a->net)); it; it = it->next) {
            if (!it_line_with_ring(it))
                continue;
            ItRecord r{app, f, {}, "078"};
            ipc_record_init(r.rec, kIpcConductor, a->name);
            char head[8];
            std::snprintf(head, sizeof head, "L%s", ipc_copper_layer_ordinal(app, it->layer));
            ipc_put_field(r.rec, head, 19, kIpcColumns + 1);
            if (Aperture* ap = it_aperture(app, it->aperture)) {
                char size[kIpcCompactSize];
                if (ipc_size_compact(app, size, apt_size_x(ap), apt_size_y(ap), apt_is_type(ap, 1)))
                    ipc_put_field(r.rec, size, 23, kIpcColumns + 1);
            }
            it_put_vertices(r, it);
            r.flush();
        }
    }
    return ipc_failed() ? 0 : 1;
}

int ipc_write_adjacency(AppState* app, NetAlias* aliases, std::FILE* f, int format)
{
    ProbotJob* job = fp_job_new();
    if (fp_adj_compute(app, job, format == 10 ? 1 : 0)) {
        // each net's alias as ipc_net_alias finds it: the first of its net
        std::unordered_map<const NetRec*, const char*> alias_of;
        for (NetAlias* a = aliases; a; a = a->next)
            if (a->net)
                alias_of.emplace(a->net, a->name);
        auto alias = [&alias_of](const NetRec* net) {
            const auto at = net ? alias_of.find(net) : alias_of.end();
            return at == alias_of.end() ? "" : at->second;
        };
        for (int i = 0; i < job->net_count; ++i) {
            if (!job->nets[i].adjacent)
                continue;
            ItRecord r{app, f, {}, "079"};
            ipc_record_init(r.rec, kIpcConductor, alias(job->nets[i].net));
            std::memcpy(r.rec + 1, "379", 3);
            for (ProbotAdj* n = job->nets[i].adjacent; n; n = n->next)
                r.put(alias(n->net));
            r.flush();
        }
    }
    fp_job_free(job);
    return ipc_failed() ? 0 : 1;
}

int ipc_write_board_edge(AppState* app, std::FILE* f)
{
    LayerRec* border = lyr_first_border(app->current_list);
    if (!border)
        return 1;
    ItRecord r{app, f, {}, "089"};
    ipc_record_init(r.rec, kIpcConductor, app_sr_count() > 0 ? "PANEL_EDGE" : "BOARD_EDGE");
    std::memcpy(r.rec + 1, "389", 3);
    for (Item* it = itm_first(dsn_item_list(app)); it; it = it->next)
        if (it->layer == border && it_line_with_ring(it))
            it_put_vertices(r, it);
    if (r.placed)
        r.flush();
    return ipc_failed() ? 0 : 1;
}

int ipc_write_unplated_holes(AppState* app, std::FILE* f, int format)
{
    char rec[kIpcRecordSize];
    ipc_record_init(rec, kIpcConductor, nullptr);
    std::memcpy(rec + 1, "367", 3);
    rec[33] = 'D';
    std::memcpy(rec + 38, "UA00", 4);
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        // the test fixture's plate drilling is no hole of the board
        if (l->type != kItNcLayer || !l->nc_paths || l->fixture || tf_is_plate_drill_layer(l))
            continue;
        // the board's own paths: a panel's tooling holes are no holes of the board
        for (NcPath* p = nc_path_next_pcb_of_kind(l->nc_paths, nullptr, kItUnplatedDrill); p;
             p = nc_path_next_pcb_of_kind(l->nc_paths, p, kItUnplatedDrill)) {
            const std::int32_t size = nc_path_tool_size(l, p);
            for (NcLoc* hit = nc_drill_hits(p); hit; hit = nc_loc_next(hit)) {
                const auto xy = std::uint64_t(nc_loc_xy(hit));
                const auto x = std::int32_t(std::uint32_t(xy & 0xFFFFFFFFu));
                const auto y = std::int32_t(std::uint32_t(xy >> 32));
                if (!ipc_put_hole(app, rec, size, 1))
                    return 0;
                std::memcpy(rec + 38, "UA00", 4);
                if (!ipc_put_location(app, rec, x, y, format))
                    return 0;
                ipc_record_put(app, f, rec + 1);
            }
        }
    }
    return ipc_failed() ? 0 : 1;
}
