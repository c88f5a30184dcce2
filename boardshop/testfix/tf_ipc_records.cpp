// IPC-D-356 and IPC-D-356A records: the shared record buffer and its
// 80-column writer, the header, comment and alias records, and the
// formatters of a test record's fixed columns. A value too wide for its
// columns is never clipped: the formatter refuses it and the export fails,
// naming the net and the value (ipc_failure).
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "photoplot/photoplot.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

namespace {

constexpr int kIprLineSize = 128;
constexpr int kIprNcLayer = 21;
constexpr int kIprPlatedDrill = 2;
constexpr int kIprUnplatedDrill = 3;
constexpr std::int32_t kIprDrillMatch = 12700;  // a drill hit within 1 mil in X and Y is the feature's hole
constexpr std::int32_t kIprMicron = 500;        // database units per micrometre
constexpr std::int32_t kIprTenthMil = 1270;     // database units per 0.0001 inch
constexpr long kIprMaxCoord = 999999;           // six digits
constexpr long kIprMaxSize = 9999;              // four digits

char ipr_line[kIprLineSize];
char ipr_failure[256];
char ipr_ordinal[8];

bool ipr_mm(AppState* app) { return app && app->settings && app->settings->unit_system == 1; }

// the net name of a record (columns 4-17), for messages
const char* ipr_record_net(const char* rec)
{
    static char name[16];
    std::memcpy(name, rec + 4, 14);
    name[14] = '\0';
    for (int i = 13; i >= 0 && name[i] == ' '; --i)
        name[i] = '\0';
    return name[0] ? name : "(none)";
}

// A coordinate in the output unit's smallest step (micrometres, or tenths
// of a mil), rounded to the nearest as the unit's text gives it.
long ipr_coord_steps(AppState* app, std::int32_t v)
{
    const bool mm = ipr_mm(app);
    const char* text = unit_format_db(v, mm ? 1 : 0, mm ? 1000 : 10);
    long value = 0;
    for (const char* p = text; *p; ++p)
        if (*p >= '0' && *p <= '9')
            value = value * 10 + (*p - '0');
    return value;
}

// a size in the output unit's step, truncated
long ipr_size_steps(AppState* app, std::int32_t v) { return long(v / (ipr_mm(app) ? kIprMicron : kIprTenthMil)); }

void ipr_put(char* rec, int column, const char* text, int width)
{
    std::memcpy(rec + column, text, std::size_t(width));
}

void ipr_zero_fill(char* rec, int from, int to)
{
    for (int c = from; c <= to; ++c)
        if (rec[c] == ' ')
            rec[c] = '0';
}

bool ipr_coord_fits(const char* rec, const char* axis, long steps)
{
    if (steps <= kIprMaxCoord)
        return true;
    ipc_fail("Net %s: the %s coordinate %ld does not fit the 6 digits of its IPC-D-356 field.", ipr_record_net(rec),
             axis, steps);
    return false;
}

bool ipr_size_fits(const char* rec, const char* what, long steps)
{
    if (steps <= kIprMaxSize)
        return true;
    ipc_fail("Net %s: the %s %ld does not fit the 4 digits of its IPC-D-356 field.", ipr_record_net(rec), what, steps);
    return false;
}

// the aperture of a table index; an entry of no shape (0) or Undefined (29)
// counts as none
Aperture* ipr_aperture(AppState* app, int index)
{
    ApertureTable* table = app ? app->apertures : nullptr;
    Aperture* a = table && index >= 0 && apt_table_valid_index(table, index) ? apt_table_get(table, index) : nullptr;
    const int type = a ? apt_shape_type(a) : 0;
    return type == 0 || type == 29 ? nullptr : a;
}

// The hole of a feature: a drill hit of an NC layer within 1 mil, else the
// padstack's drill tool in the design's drill tool table. 0 when none. The
// test fixture's plate drill layers hold no hole of the board.
std::int32_t ipr_find_hole(AppState* app, std::int32_t x, std::int32_t y, Padstack* padstack, bool* unplated)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (l->type != kIprNcLayer || !l->nc_paths || l->fixture || tf_is_plate_drill_layer(l))
            continue;
        for (NcPath* p = nc_layer_first_path(l); p; p = nc_path_next(l->nc_paths, p)) {
            const int kind = nc_path_kind(p);
            if (kind != kIprPlatedDrill && kind != kIprUnplatedDrill)
                continue;
            for (NcLoc* hit = nc_drill_hits(p); hit; hit = nc_loc_next(hit)) {
                const std::int64_t xy = nc_loc_xy(hit);
                const auto hx = std::int32_t(std::uint32_t(std::uint64_t(xy) & 0xFFFFFFFFu));
                const auto hy = std::int32_t(std::uint32_t(std::uint64_t(xy) >> 32));
                if (std::llabs(std::int64_t(hx) - x) <= kIprDrillMatch && std::llabs(std::int64_t(hy) - y) <= kIprDrillMatch) {
                    *unplated = kind == kIprUnplatedDrill;
                    return nc_path_tool_size(l, p);
                }
            }
        }
    }
    if (!padstack)
        return 0;
    PadstackTable* table = app->padstack_tables[0];
    NcTool* tool = table && table->tools ? nc_tool_find(table->tools, pst_drill_tool(padstack)) : nullptr;
    if (!tool)
        return 0;
    *unplated = pst_is_unplated(padstack) != 0;
    return nc_tool_size(tool);
}

// "X", sign and digits without blanks; false when too wide
bool ipr_compact_coord(AppState* app, char* out, std::size_t size, char axis, std::int32_t v, const char* net)
{
    const long steps = ipr_coord_steps(app, v);
    if (steps > kIprMaxCoord) {
        ipc_fail("Net %s: the %c coordinate %ld does not fit the 6 digits of its IPC-D-356 field.", net, axis, steps);
        return false;
    }
    std::snprintf(out, size, "%c%c%ld", axis, v < 0 ? '-' : '+', steps);
    return true;
}

}  // namespace

// ---- the record writer -----------------------------------------------------------------

char* ipc_line() { return ipr_line; }

const char* ipc_failure() { return ipr_failure; }
int ipc_failed() { return ipr_failure[0] != '\0'; }
void ipc_failure_clear() { ipr_failure[0] = '\0'; }

void ipc_fail(const char* fmt, ...)
{
    if (ipr_failure[0])
        return;  // the first failure is the one reported
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(ipr_failure, sizeof ipr_failure, fmt, ap);
    va_end(ap);
}

int ipc_card_write(AppState* app, std::FILE* file, const char* text, std::size_t length)
{
    if (!file || std::fwrite(text, 1, length, file) != length)
        return 0;
    if (app && app->settings && app->settings->ipc_cr)
        return std::fputs("\r\n", file) >= 0 ? 1 : 0;
    for (std::size_t c = length; c < std::size_t(kIpcColumns); ++c)
        if (std::fputc(' ', file) == EOF)
            return 0;
    return 1;
}

int ipc_record_put(AppState* app, std::FILE* f, const char* text)
{
    std::size_t n = std::strlen(text ? text : "");
    if (n > std::size_t(kIpcColumns))
        n = kIpcColumns;  // a record never runs past column 80
    std::memcpy(ipr_line, text ? text : "", n);
    ipr_line[n] = '\0';
    return ipc_record_flush(app, f);
}

int ipc_record_flush(AppState* app, std::FILE* f)
{
    ipr_line[kIprLineSize - 1] = '\0';
    const bool ok = ipc_card_write(app, f, ipr_line, std::strlen(ipr_line)) != 0;
    ipr_line[0] = '\0';
    if (!ok)
        ipc_fail("Write error, export aborted.");
    return ok ? 1 : 0;
}

int ipc_write_comments(AppState* app, std::FILE* f)
{
    char text[kIprLineSize];
    int ok = 1;
    str_format(text, sizeof text, "C  %s", out_version_line(app));
    ok &= ipc_record_put(app, f, text);
    str_format(text, sizeof text, "C  %s", out_database_line(app));
    ok &= ipc_record_put(app, f, text);
    ok &= ipc_record_put(app, f, "C  ");
    return ok;
}

int ipc_write_header(AppState* app, int format, std::FILE* f)
{
    std::time_t now = std::time(nullptr);
    char date[32] = "";
    if (const char* text = std::ctime(&now))
        str_copy_n(date, text, 25);  // the 24 characters before the line end
    const char* version = app && app->settings ? app->settings->version_text : "";
    char text[kIprLineSize];
    str_format(text, sizeof text, "P  JOB   %s V%s NETLIST, DATE: %s", "Korvel", version, date);
    int ok = ipc_record_put(app, f, text);
    ok &= ipc_record_put(app, f, "P  CODE 00");
    ok &= ipc_record_put(app, f, ipr_mm(app) ? "P  UNITS SI" : "P  UNITS CUST 0");
    if (ipc_a_form(format)) {
        ok &= ipc_record_put(app, f, "P  VER IPC-D-356A");
        ok &= ipc_record_put(app, f, "P  IMAGE PRIMARY");
    } else {
        ok &= ipc_record_put(app, f, "P  DIM   N");
    }
    return ok;
}

NetAlias* ipc_build_aliases(AppState* app, std::FILE* f)
{
    NetAlias* first = nullptr;
    NetAlias** tail = &first;
    int counter = 0;
    for (NetRec* n = net_first(app); n; n = net_next(n)) {
        auto* a = static_cast<NetAlias*>(std::calloc(1, sizeof(NetAlias)));
        if (!a)
            continue;  // an alias that cannot be made is left out
        const char* name = net_get_name(n);
        if (std::strlen(name) <= 14) {
            str_copy_n(a->name, name, sizeof a->name);
        } else {
            str_format(a->name, sizeof a->name, "NNAME%d", counter);
            char text[kIprLineSize];
            str_format(text, sizeof text, "P  NNAME%d   %s", counter, name);
            ipc_record_put(app, f, text);
            ++counter;
        }
        a->net = n;
        *tail = a;
        tail = &a->next;
    }
    return first;
}

void ipc_free_aliases(NetAlias* list)
{
    while (list) {
        NetAlias* next = list->next;
        std::free(list);
        list = next;
    }
}

const char* ipc_net_alias(NetAlias* list, NetRec* net)
{
    if (!net)
        return "";
    for (NetAlias* a = list; a; a = a->next)
        if (a->net == net)
            return a->name;
    return "";
}

// ---- copper layers -----------------------------------------------------------------------

bool ipc_is_copper(const LayerRec* layer)
{
    if (!layer)
        return false;
    const int t = layer->type;
    return t == 0 || t == 1 || t == 2 || t == 3 || t == 14;
}

int ipc_copper_layer_count_text(AppState* app, char* out)
{
    int count = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        count += ipc_is_copper(l) ? 1 : 0;
    if (count > 99) {
        ipc_fail("The design's %d copper layers do not fit the 2 digits of the IPC-D-356 layer fields.", count);
        out[0] = '\0';
        return 0;
    }
    std::snprintf(out, 3, "%02d", count);
    return 1;
}

const char* ipc_copper_layer_ordinal(AppState* app, LayerRec* layer)
{
    int position = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (ipc_is_copper(l))
            ++position;
        if (l == layer)
            break;
    }
    if (position > 99) {
        ipc_fail("Copper layer %d does not fit the 2 digits of the IPC-D-356 layer fields.", position);
        ipr_ordinal[0] = '\0';
    } else {
        std::snprintf(ipr_ordinal, sizeof ipr_ordinal, "%02d", position);
    }
    return ipr_ordinal;
}

// ---- the test record ---------------------------------------------------------------------

void ipc_record_init(char* rec, int kind, const char* net_name)
{
    std::memset(rec, ' ', kIpcRecordSize);
    rec[kIpcColumns + 1] = '\0';
    rec[kIpcRecordSize - 1] = '\0';
    const char* code = kind == kIpcConductor ? "378" : kind == kIpcSurface ? "327" : kind == kIpcTestPoint ? "099" : "317";
    ipr_put(rec, 1, code, 3);
    if (kind == kIpcVia) {
        ipr_put(rec, 21, "VIA", 3);
        rec[33] = 'D';
        ipr_put(rec, 38, "PA00", 4);
    }
    if (net_name)
        ipc_put_field(rec, net_name, 4, kIpcColumns + 1);
}

int ipc_put_field(char* rec, const char* text, int column, int end)
{
    const int n = int(std::strlen(text));
    if (column < 1 || column + n > end || column + n > kIpcColumns + 1)
        return 0;
    ipr_put(rec, column, text, n);
    return 1;
}

int ipc_append_field(char* rec, const char* text, int gap)
{
    int last = kIpcColumns;
    while (last >= 1 && rec[last] == ' ')
        --last;
    return ipc_put_field(rec, text, last + 1 + gap, kIpcColumns + 1);
}

int ipc_put_location(AppState* app, char* rec, std::int32_t x, std::int32_t y, int format)
{
    const long sx = ipr_coord_steps(app, x), sy = ipr_coord_steps(app, y);
    if (!ipr_coord_fits(rec, "X", sx) || !ipr_coord_fits(rec, "Y", sy))
        return 0;
    char field[48];
    std::snprintf(field, sizeof field, "X%c%6ldY%c%6ld", x < 0 ? '-' : '+', sx, y < 0 ? '-' : '+', sy);
    ipr_put(rec, 42, field, 16);
    if (ipc_a_form(format))
        ipr_zero_fill(rec, 42, 57);
    return 16;
}

int ipc_put_aperture(AppState* app, char* rec, int index, int format)
{
    Aperture* a = ipr_aperture(app, index);
    if (!a)
        return 0;
    const bool round = apt_is_type(a, 1) != 0;
    const long sx = ipr_size_steps(app, apt_size_x(a));
    const long sy = ipr_size_steps(app, apt_size_y(a));
    if (!ipr_size_fits(rec, "feature size", sx) || (!round && !ipr_size_fits(rec, "feature size", sy)))
        return 0;
    char field[16];
    std::snprintf(field, sizeof field, "X%4ld", sx);
    ipr_put(rec, 58, field, 5);
    rec[63] = 'Y';
    if (!round) {
        std::snprintf(field, sizeof field, "%4ld", sy);
        ipr_put(rec, 64, field, 4);
    }
    if (ipc_a_form(format))
        ipr_zero_fill(rec, 58, round ? 63 : 67);
    const double angle = apt_rotation(a);
    if (std::fabs(angle) > 0.001 && std::fabs(angle - 360.0) > 0.001) {
        double r = sel_angle_normalize(angle);
        if (ipr_mm(app))
            r = r * M_PI / 180.0 * 100.0;
        std::snprintf(field, sizeof field, "R%03ld", std::lround(r));
        ipr_put(rec, 68, field, 4);
    }
    return 1;
}

int ipc_put_hole(AppState* app, char* rec, std::int32_t diameter, int unplated)
{
    const long steps = ipr_size_steps(app, diameter);
    if (!ipr_size_fits(rec, "hole diameter", steps))
        return 0;
    char field[16];
    std::snprintf(field, sizeof field, "D%4ld%c", steps, unplated ? 'U' : 'P');
    ipr_put(rec, 33, field, 6);
    return 1;
}

int ipc_put_drill(AppState* app, std::int32_t x, std::int32_t y, Padstack* padstack, char* rec)
{
    bool unplated = false;
    const std::int32_t diameter = ipr_find_hole(app, x, y, padstack, &unplated);
    if (diameter <= 0) {
        ipr_put(rec, 33, "      ", 6);
        return 0;
    }
    ipc_put_hole(app, rec, diameter, unplated);
    return unplated ? 1 : 0;
}

void ipc_put_access(char* rec, int side, const char* count_text)
{
    rec[39] = 'A';
    const char* digits = side == 0 ? "00" : side == 2 ? "01" : count_text;
    if (digits && std::strlen(digits) >= 2)
        ipr_put(rec, 40, digits, 2);
}

void ipc_put_midpoint(char* rec, int end_point) { rec[32] = end_point ? ' ' : 'M'; }

void ipc_put_mask_code(char* rec, int exposed, int member_side)
{
    rec[73] = 'S';
    rec[74] = !exposed ? '3' : member_side == 1 ? '2' : member_side == 2 ? '1' : member_side == 3 ? '0' : '3';
}

void ipc_mask_context_init(AppState* app, IpcMaskContext* ctx)
{
    *ctx = IpcMaskContext{};
    ctx->has_top_mask = lyr_first_of_type(app->current_list, 11) ? 1 : 0;
    ctx->has_bottom_mask = lyr_first_of_type(app->current_list, 12) ? 1 : 0;
    ctx->top_max_flash = tp_mask_max_flash(app, 11);
    ctx->bottom_max_flash = tp_mask_max_flash(app, 12);
    tp_mask_index_build(app);
}

int ipc_mask_exposed(AppState* app, int index, std::int32_t x, std::int32_t y, int* member_side,
                     const IpcMaskContext* ctx)
{
    if (*member_side == 4)
        return 1;
    return tp_mask_check_sides(app, ctx->has_top_mask, ctx->has_bottom_mask, ctx->top_max_flash,
                               ctx->bottom_max_flash, index, x, y, member_side);
}

int ipc_location_compact(AppState* app, char* out, std::int32_t x, std::int32_t y)
{
    char xs[24], ys[24];
    out[0] = '\0';
    if (!ipr_compact_coord(app, xs, sizeof xs, 'X', x, "(outline)") ||
        !ipr_compact_coord(app, ys, sizeof ys, 'Y', y, "(outline)"))
        return 0;
    std::snprintf(out, kIpcCompactSize, "%s%s", xs, ys);
    return 1;
}

int ipc_size_compact(AppState* app, char* out, std::int32_t sx, std::int32_t sy, int round)
{
    const long a = ipr_size_steps(app, sx), b = ipr_size_steps(app, sy);
    out[0] = '\0';
    if (a > kIprMaxSize || (!round && b > kIprMaxSize)) {
        ipc_fail("A conductor width %ld does not fit the 4 digits of its IPC-D-356 field.", a > kIprMaxSize ? a : b);
        return 0;
    }
    if (round)
        std::snprintf(out, kIpcCompactSize, "X%ld", a);
    else
        std::snprintf(out, kIpcCompactSize, "X%ldY%ld", a, b);
    return 1;
}

int dsn_net_count(AppState* app)
{
    int count = 0;
    for (NetRec* n = net_first(app); n; n = net_next(n))
        ++count;
    return count;
}

// ---- the IPC-D-350 writer's name map -------------------------------------------------------

int ipc_name_map_find(const IpcNameMap* map, const char* net_name, char* out)
{
    for (IpcNameNode* n = map ? map->first : nullptr; n; n = n->next)
        if (std::strcmp(n->net_name, net_name) == 0) {
            std::strcpy(out, n->short_name);
            return 1;
        }
    std::strcpy(out, "  NULL");
    return 0;
}

void ipc_name_map_add(IpcNameMap* map, const char* net_name, const char* short_name)
{
    auto* n = static_cast<IpcNameNode*>(mem_alloc_or_die(sizeof(IpcNameNode)));
    std::memset(n, 0, sizeof *n);
    str_copy_n(n->net_name, net_name, sizeof n->net_name);
    str_copy_n(n->short_name, short_name, sizeof n->short_name);
    n->next = map->first;
    map->first = n;
    ++map->count;
}

void ipc_name_map_free(IpcNameMap* map)
{
    while (map && map->first) {
        IpcNameNode* next = map->first->next;
        mem_free(map->first, sizeof(IpcNameNode));
        map->first = next;
    }
    if (map)
        map->count = 0;
}
