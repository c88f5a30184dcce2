// DRC violation report: the design's DRC violations one check at a time,
// with columns that depend on the check, filtered by layer; saved or printed
// for one check or for every check that has violations, and the window that
// records those commands.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/design.h"
#include "design/report.h"
#include "frame/cmd.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "model/records.h"

using namespace plat;

// One violation's texts, in the order pass, first value, second value,
// layer id, point 1, point 2, aperture 1, aperture 2, last column; each cut
// at 35 characters.
struct DrcViolationRow {
    // 1 when the latest rpt_drc_filter call selected the row. Both rpt_drc_lines and the window's
    // list read it, so it holds for one check and one layer choice at a time.
    std::int32_t listed;
    std::int32_t check;   // table index, -1 when no entry has the violation's bit
    std::int32_t layer1;  // layer numbers, -1 for none
    std::int32_t layer2;
    // The helpers that fill these texts use the literal size 36, so changing a length here means
    // changing it there too.
    char pass[36];
    char value1[36];
    char value2[36];
    char layer_id[36];
    char point1[36];
    char point2[36];
    char aperture1[36];
    char aperture2[36];
    // Holds the second layer's number for the Ring and DrillCopper layouts and stays empty for the
    // others, which have no heading over it.
    char last[36];
};

namespace {

// Sizes both kRdrcTable and the header cache. It has to equal the number of table entries: a
// larger value would leave entries with null names and headings that the loops then use.
constexpr int kRdrcChecks = 15;
constexpr const char* kRdrcCaption = "Report DRC Violations";
constexpr const char* kRdrcTitle = "DRC Violation Report";
// The widths are minimums. When every cell fits, a line is 139 characters long: 130 for the
// columns and 9 spaces. A cell may hold up to 35 characters, and one wider than its column shifts
// the rest of that line to the right.
constexpr const char* kRdrcFormat = " %-10s %-10s %-10s %-10s %-20s %-20s %-20s %-20s %-10s";
constexpr int kRdrcPrintDrc = 11074;
constexpr int kRdrcPrintAll = 11076;
constexpr int kRdrcSaveDrc = 11073;
constexpr int kRdrcSaveAll = 11075;

// Column headings of a group of checks, line 1 and line 2, in display order.
struct RdrcHeadings {
    // A column without a heading needs "" here, since a missing initialiser would be a null
    // pointer passed to a %s.
    const char* line1[9];
    const char* line2[9];
};
const RdrcHeadings kRdrcClearance = {{"Pass", "", "", "", "", "", "", "", ""},
                                     {"Id", "Clear", "Dist", "Layer Id", "Aperture #1", "Closest Pt #1",
                                      "Closest Pt #2", "Aperture #2", ""}};
const RdrcHeadings kRdrcSize = {{"Pass", "", "", "", "", "", "", "", ""},
                                {"Id", "Limit", "Size", "Layer Id", "Aperture", "Location", "", "", ""}};
const RdrcHeadings kRdrcOne = {{"Pass", "", "", "", "", "", "", "", ""},
                               {"Id", "", "", "Layer Id", "Aperture", "Location", "", "", ""}};
const RdrcHeadings kRdrcPadMask = {{"Pass", "Annular", "", "Pad", "Pad", "", "", "Mask", "Mask"},
                                   {"Id", "Ring", "Dist", "Layer Id", "Aperture", "Location", "", "Aperture",
                                    "Layer Id"}};
const RdrcHeadings kRdrcDrillMask = {{"Pass", "Annular", "", "Drill", "", "", "", "Mask", "Mask"},
                                     {"Id", "Ring", "Dist", "Layer Id", "Drill", "Location", "", "Aperture",
                                      "Layer Id"}};
const RdrcHeadings kRdrcDrillPad = {{"Pass", "Annular", "", "Drill", "", "", "", "Pad", "Pad"},
                                    {"Id", "Ring", "Dist", "Layer Id", "Drill", "Location", "", "Aperture",
                                     "Layer Id"}};
const RdrcHeadings kRdrcNoPad = {{"Pass", "", "", "", "", "", "", "", ""},
                                 {"Id", "", "", "Layer Id", "Drill", "Location", "", "", ""}};
const RdrcHeadings kRdrcDrillCopper = {{"Pass", "", "", "Drill", "", "Drill", "Track", "Track", "Track"},
                                       {"Id", "Clear", "Dist", "Layer Id", "Drill", "Closest Pt", "Closest Pt",
                                        "Aperture", "Layer Id"}};

// How a check fills its columns.
enum class RdrcLayout { Clearance, Size, One, Ring, DrillCopper };

struct RdrcCheck {
    // Compared for equality with a violation's kind, so an entry stands for exactly one value.
    std::uint32_t bit;
    const char* name;
    const RdrcHeadings* headings;
    RdrcLayout layout;
};

// The position in this table is the check number that the commands take and the window records, so
// reordering entries changes what a recorded command reports. It is also the order of the checks
// in the full report and in the window's list. Bits 128 and 256 share the name "Pad to Mask" but
// remain two checks with separate blocks. No entry has 8192, so a violation of that kind gets
// check -1.
const RdrcCheck kRdrcTable[kRdrcChecks] = {
    {4, "Track to Track", &kRdrcClearance, RdrcLayout::Clearance},
    {2, "Track to Pad", &kRdrcClearance, RdrcLayout::Clearance},
    {1, "Pad to Pad", &kRdrcClearance, RdrcLayout::Clearance},
    {8, "Outline", &kRdrcClearance, RdrcLayout::Clearance},
    {16, "Minimum Track", &kRdrcSize, RdrcLayout::Size},
    {32, "Minimum Pad", &kRdrcSize, RdrcLayout::Size},
    {64, "Redundant Pad", &kRdrcOne, RdrcLayout::One},
    {128, "Pad to Mask", &kRdrcPadMask, RdrcLayout::Ring},
    {256, "Pad to Mask", &kRdrcPadMask, RdrcLayout::Ring},
    {512, "Drill to Mask", &kRdrcDrillMask, RdrcLayout::Ring},
    {1024, "Drill to Pad", &kRdrcDrillPad, RdrcLayout::Ring},
    {2048, "Drill w/o Pad", &kRdrcNoPad, RdrcLayout::One},
    {4096, "Pad w/o Drill", &kRdrcOne, RdrcLayout::One},
    {16384, "Plated Drill To Copper", &kRdrcDrillCopper, RdrcLayout::DrillCopper},
    {32768, "Unplated Drill To Copper", &kRdrcDrillCopper, RdrcLayout::DrillCopper},
};

// Header lines 1 and 2 and the rule of every check, made on first use.
struct RdrcHeaderTexts {
    char line1[kLineTextMax + 1];
    char line2[kLineTextMax + 1];
    char rule[kLineTextMax + 1];
};
RdrcHeaderTexts g_rdrc_headers[kRdrcChecks];
bool g_rdrc_headers_made = false;

// Header lines and rows both go through this one format, which is what keeps the headings above
// their columns. The nine cells must already be in display order.
void rdrc_format(char* out, int size, const char* const cells[9])
{
    std::snprintf(out, std::size_t(size), kRdrcFormat, cells[0], cells[1], cells[2], cells[3], cells[4], cells[5],
                  cells[6], cells[7], cells[8]);
}

const RdrcHeaderTexts& rdrc_headers(int check)
{
    // The texts depend on constant tables alone, so they never need rebuilding, and the returned
    // reference points to static storage. The index is not checked here; rpt_drc_header_line does
    // that first.
    if (!g_rdrc_headers_made) {
        for (int i = 0; i < kRdrcChecks; ++i) {
            RdrcHeaderTexts& h = g_rdrc_headers[i];
            rdrc_format(h.line1, int(sizeof h.line1), kRdrcTable[i].headings->line1);
            rdrc_format(h.line2, int(sizeof h.line2), kRdrcTable[i].headings->line2);
            rpt_rule_from_header(h.line2, h.rule);
        }
        g_rdrc_headers_made = true;
    }
    return g_rdrc_headers[check];
}

int rdrc_unit(AppState* app)
{
    // Falls back to unit system 0 when there is no application state or no settings.
    return app && app->settings ? app->settings->unit_system : 0;
}

// lengths with one decimal, points in whole units
void rdrc_length(AppState* app, char* out, std::int32_t value)
{
    rpt_copy(out, 36, unit_format_db(value, rdrc_unit(app), 10));
}

void rdrc_point(AppState* app, char* out, std::int32_t x, std::int32_t y)
{
    rpt_copy(out, 36, unit_format_xy(x, y, rdrc_unit(app), 1));
}

int rdrc_layer_number(const DrcViolationEnd& end)
{
    return end.layer ? end.layer->number : -1;
}

void rdrc_layer_text(char* out, int number)
{
    // Layer numbers start at 0 but are shown from 1: number 0 prints as "1" and number 4 as "5".
    // The filters and command arguments use the unshifted number.
    if (number >= 0)
        std::snprintf(out, 36, "%d", number + 1);
    else
        out[0] = '\0';
}

// Where an object stands: a pad's location, a drill mark's point, an item's
// by kind.
bool rdrc_location(const DrcViolationEnd& end, std::int32_t* x, std::int32_t* y)
{
    // On a false return the coordinates are left untouched, so the caller must test the result
    // before using them.
    if (!end.marker)
        return false;
    // The marker is an untyped pointer and marker_kind decides the cast: 1 is an Item, 6 a
    // PadNode, 46 a DrcDrillMark. rdrc_aperture_text uses the same mapping, and the two have to
    // stay in step.
    switch (end.marker_kind) {
    case 1: {
        const Item* item = static_cast<const Item*>(end.marker);
        // Only the low six bits select the kind; higher bits are ignored, so a kind value of 0x41
        // is handled like 0x01.
        switch (item->kind & 0x3F) {
        case kItemLine:
        case kItemPoly: {
            // Lines and polygons are both read through u.line, which relies on the two keeping
            // their vertex list in the same place. The first vertex stands for the whole object,
            // and an empty list gives no location.
            const ListHead* v = item->u.line.vertices;
            const auto* first = v ? static_cast<const VertexNode*>(v->first) : nullptr;
            if (!first)
                return false;
            *x = first->x;
            *y = first->y;
            return true;
        }
        case kItemRect:
            // the sum of the edges halved, the fraction dropped toward zero
            *x = std::int32_t((std::int64_t(item->u.rect.minx) + item->u.rect.maxx) / 2);
            *y = std::int32_t((std::int64_t(item->u.rect.miny) + item->u.rect.maxy) / 2);
            return true;
        case kItemCircle:
            *x = item->u.circle.cx;
            *y = item->u.circle.cy;
            return true;
        case kItemArc:
            *x = item->u.arc.sx;
            *y = item->u.arc.sy;
            return true;
        case kItemText:
            *x = item->u.text.x;
            *y = item->u.text.y;
            return true;
        default:
            return false;
        }
    }
    case 6: {
        const auto* pad = static_cast<const PadNode*>(end.marker);
        *x = pad->x;
        *y = pad->y;
        return true;
    }
    case 46: {
        const auto* mark = static_cast<const DrcDrillMark*>(end.marker);
        *x = mark->x;
        *y = mark->y;
        return true;
    }
    default:
        return false;
    }
}

void rdrc_location_text(AppState* app, char* out, const DrcViolationEnd& end)
{
    std::int32_t x = 0, y = 0;
    if (rdrc_location(end, &x, &y))
        rdrc_point(app, out, x, y);
    else
        out[0] = '\0';
}

// A pad's aperture, "Drill:" and the larger drill size, an item's aperture
// when it is drawn with it, else "Edge:" and its own width.
void rdrc_aperture_text(AppState* app, char* out, const DrcViolationEnd& end)
{
    // Cleared first, so an end without a marker or with an unlisted marker kind leaves a valid
    // empty text.
    out[0] = '\0';
    if (!end.marker)
        return;
    const int unit = rdrc_unit(app);
    switch (end.marker_kind) {
    case 1: {
        const Item* item = static_cast<const Item*>(end.marker);
        // A negative width is the sign that the item takes its width from an aperture; zero and
        // above is printed as the item's own width.
        if (item->width < 0) {
            rpt_copy(out, 36, apt_entry_description(app, item->aperture, unit, 10));
        } else {
            std::snprintf(out, 36, "Edge:%s", unit_format_db(item->width, unit, 10));
        }
        return;
    }
    case 6:
        rpt_copy(out, 36, apt_entry_description(app, static_cast<const PadNode*>(end.marker)->dcode, unit, 10));
        return;
    case 46: {
        const auto* mark = static_cast<const DrcDrillMark*>(end.marker);
        std::snprintf(out, 36, "Drill:%s", unit_format_db(std::max(mark->size, mark->size2), unit, 10));
        // For a mark with sizes 30 and 50 the text is made from 50; equal sizes give that one
        // value.
        return;
    }
    default:
        return;
    }
}

// The whole value has to match. A kind with two bits set, such as 3 for 1 and 2 together, finds no
// entry and returns -1.
int rdrc_check_of(std::uint32_t bit)
{
    for (int i = 0; i < kRdrcChecks; ++i)
        if (kRdrcTable[i].bit == bit)
            return i;
    return -1;
}

void rdrc_fill_row(AppState* app, const DrcViolation& v, DrcViolationRow* r)
{
    *r = DrcViolationRow{};
    // The check must be known first, because its layout decides which of the remaining cells get
    // filled. The row was blanked just before, so a cell that is not written below prints as
    // empty.
    r->check = rdrc_check_of(v.kind);
    r->layer1 = rdrc_layer_number(v.end1);
    r->layer2 = rdrc_layer_number(v.end2);
    std::snprintf(r->pass, sizeof r->pass, "%d", int(v.pass_id));
    rdrc_layer_text(r->layer_id, r->layer1);
    // A violation of an unlisted kind keeps its pass and layers but gets no other text.
    // rpt_drc_filter never lists such a row, so it takes up space without appearing.
    if (r->check < 0)
        return;
    const RdrcLayout layout = kRdrcTable[r->check].layout;
    // The One layout has no limit or measured value, and its two headings are empty as well.
    if (layout != RdrcLayout::One) {
        rdrc_length(app, r->value1, v.rule);
        rdrc_length(app, r->value2, v.value);
    }
    rdrc_aperture_text(app, r->aperture1, v.end1);
    switch (layout) {
    case RdrcLayout::Clearance:
    case RdrcLayout::DrillCopper:
        // The array holds two points as x, y, x, y: elements 0 and 1 are the point for end 1,
        // elements 2 and 3 the second point.
        rdrc_point(app, r->point1, v.where[0], v.where[1]);
        rdrc_point(app, r->point2, v.where[2], v.where[3]);
        rdrc_aperture_text(app, r->aperture2, v.end2);
        // Clearance shares the points and apertures with this layout but has no heading over the
        // last column, so the second layer is written for DrillCopper alone.
        if (layout == RdrcLayout::DrillCopper)
            rdrc_layer_text(r->last, r->layer2);
        break;
    case RdrcLayout::Size:
    case RdrcLayout::One:
        rdrc_location_text(app, r->point1, v.end1);
        break;
    case RdrcLayout::Ring:
        // A ring check reports one place, taken from the object at end 1. The second point stays
        // empty, as its heading is, and end 2 supplies the aperture and layer at the right.
        rdrc_location_text(app, r->point1, v.end1);
        rdrc_aperture_text(app, r->aperture2, v.end2);
        rdrc_layer_text(r->last, r->layer2);
        break;
    }
}

// A violation end without a layer has number -1 and counts as not on; so does a number that finds
// no layer in the current list.
bool rdrc_layer_on(AppState* app, int number)
{
    if (number < 0)
        return false;
    LayerRec* layer = lyr_find_existing(app->current_list, number);
    return layer && lyr_status(layer) == 0;
}

// Rows with their filter, freed at the end of the scope.
struct RdrcRows {
    DrcViolationRow* rows = nullptr;
    int count = 0;  // -1 when memory ran out
    // When there are no violations or memory ran out, rows is null and the destructor frees
    // nothing. Callers test count <= 0 to cover both cases.
    explicit RdrcRows(AppState* app) { rows = rpt_drc_rows(app, &count); }
    ~RdrcRows() { rpt_drc_free(rows, count); }
    // Copying is ruled out because two objects would free the same block.
    RdrcRows(const RdrcRows&) = delete;
    RdrcRows& operator=(const RdrcRows&) = delete;
};

// A row's texts in display order under the header lines' columns.
void rdrc_row_text(const DrcViolationRow& r, char* out, int size)
{
    // Display order differs from the member order of DrcViolationRow: aperture 1 comes before the
    // two points here. The headings tables and the cells in rdrc_window_rows follow this order, so
    // a change has to be made in all three.
    const char* const cells[9] = {r.pass,   r.value1, r.value2,    r.layer_id, r.aperture1,
                                  r.point1, r.point2, r.aperture2, r.last};
    rdrc_format(out, size, cells);
}

}  // namespace

const char* rpt_drc_check_name(int check)
{
    return check >= 0 && check < kRdrcChecks ? kRdrcTable[check].name : "";
}

// Walks the violation list twice, once to size the block and once to fill it. A null return comes
// with count 0 when there are no violations and -1 when the allocation failed. The caller owns the
// block and gives it back with rpt_drc_free. The rows come back with nothing listed until
// rpt_drc_filter has run.
DrcViolationRow* rpt_drc_rows(AppState* app, int* count)
{
    *count = 0;
    int n = 0;
    for (DrcViolation* v = drc_violations_first(app); v; v = v->next)
        ++n;
    if (n == 0)
        return nullptr;
    auto* rows = static_cast<DrcViolationRow*>(rpt_alloc(std::uint32_t(sizeof(DrcViolationRow) * n)));
    if (!rows) {
        *count = -1;
        return nullptr;
    }
    int i = 0;
    // The bound on i keeps the fill inside the block sized by the first walk.
    for (DrcViolation* v = drc_violations_first(app); v && i < n; v = v->next)
        rdrc_fill_row(app, *v, &rows[i++]);
    *count = i;
    return rows;
}

// The count must be the one rpt_drc_rows returned, since the size of the block is computed from
// it. A null pointer or a count of 0 or -1 does nothing.
void rpt_drc_free(DrcViolationRow* rows, int count)
{
    if (rows && count > 0)
        mem_free(rows, std::uint32_t(sizeof(DrcViolationRow) * count));
}

// Overwrites listed in every row and returns how many were selected. Mode 0 takes the whole check,
// mode 1 needs at least one end on a layer that is on, and mode 2 needs one end on the given
// layer: a row with layers 2 and 5 is listed for 5 as well as for 2. Any other mode selects
// nothing.
int rpt_drc_filter(AppState* app, DrcViolationRow* rows, int count, int check, int mode, int layer)
{
    int listed = 0;
    for (int i = 0; i < count; ++i) {
        DrcViolationRow& r = rows[i];
        // The second test keeps a request for check -1 from selecting the rows whose kind is not
        // in the table.
        bool in = r.check == check && check >= 0;
        if (in && mode == 1)
            in = rdrc_layer_on(app, r.layer1) || rdrc_layer_on(app, r.layer2);
        else if (in && mode == 2)
            in = r.layer1 == layer || r.layer2 == layer;
        else if (in && mode != 0)
            in = false;
        r.listed = in ? 1 : 0;
        listed += r.listed;
    }
    return listed;
}

// Expects rpt_drc_filter to have run for the same check, as it trusts the marks it finds. The
// total counts the rows written here, so an empty selection still ends with a line such as "Total
// DRC Outline Violations: 0".
int rpt_drc_lines(AppState*, TextLineList* lines, const DrcViolationRow* rows, int count, int check)
{
    RptText t{lines, 1};
    char line[kLineTextMax + 1];
    int listed = 0;
    for (int i = 0; i < count; ++i)
        if (rows[i].listed && rows[i].check == check) {
            rdrc_row_text(rows[i], line, int(sizeof line));
            rpt_add(&t, line);
            ++listed;
        }
    rpt_add(&t, " ");
    rpt_addf(&t, "Total DRC %s Violations: %d", rpt_drc_check_name(check), listed);
    return t.ok;
}

const char* rpt_drc_header_line(int check, int which)
{
    if (check < 0 || check >= kRdrcChecks)
        return "";
    const RdrcHeaderTexts& h = rdrc_headers(check);
    // Values of which other than 1 and 2 give the rule; the loops in this code pass 1, 2 and 3 to
    // get the lines in order.
    return which == 1 ? h.line1 : which == 2 ? h.line2 : h.rule;
}

namespace {

// "DRC Violation Report", an empty line, project and date, an empty line.
int rdrc_file_head(AppState* app, TextLineList* lines)
{
    ReportHead head{};
    rpt_head_fill(app, &head);
    RptText t{lines, 1};
    rpt_add(&t, kRdrcTitle);
    rpt_add(&t, "");
    rpt_addf(&t, "%s %s            %s %s", "Project file name:", head.project, "Date:", head.date);
    rpt_add(&t, "");
    return t.ok;
}

// Writes the check's name, its three header lines and then the listed rows. The rows are not
// attempted once a header line has failed.
int rdrc_check_block(AppState* app, TextLineList* lines, const RdrcRows& r, int check)
{
    RptText t{lines, 1};
    rpt_add(&t, rpt_drc_check_name(check));
    for (int which = 1; which <= 3; ++which)
        rpt_add(&t, rpt_drc_header_line(check, which));
    return t.ok && rpt_drc_lines(app, lines, r.rows, r.count, check);
}

bool rdrc_valid(int check, int mode)
{
    return check >= 0 && check < kRdrcChecks && mode >= 0 && mode <= 2;
}

}  // namespace

// Reports one check. Returns 0 for bad arguments, for a design without violations and when memory
// ran out. If the layer filter leaves nothing, the block is still written with a total of 0.
int rpt_drc_build(AppState* app, TextLineList* lines, int check, int mode, int layer)
{
    if (!rdrc_valid(check, mode))
        return 0;
    RdrcRows r(app);
    if (r.count <= 0)
        return 0;
    // Rows start out unlisted, so without this call the block would hold headings and a zero
    // total.
    rpt_drc_filter(app, r.rows, r.count, check, mode, layer);
    return rdrc_file_head(app, lines) && rdrc_check_block(app, lines, r, check);
}

int rpt_drc_build_all(AppState* app, TextLineList* lines, int mode, int layer)
{
    // Check 0 is passed as a number that is sure to be valid, so that the mode alone is tested.
    if (!rdrc_valid(0, mode))
        return 0;
    RdrcRows r(app);
    if (r.count <= 0)
        return 0;
    if (!rdrc_file_head(app, lines))
        return 0;
    for (int check = 0; check < kRdrcChecks; ++check) {
        // The marks serve one check at a time and are therefore set again just before each block.
        // A check with nothing left after the layer filter is skipped with its headings; if that
        // happens to each of them, the result is the head alone and still counts as success.
        if (rpt_drc_filter(app, r.rows, r.count, check, mode, layer) == 0)
            continue;
        if (!rdrc_check_block(app, lines, r, check))
            return 0;
        // The two empty lines follow each block, including the last one.
        RptText t{lines, 1};
        rpt_add(&t, "");
        rpt_add(&t, "");
        if (!t.ok)
            return 0;
    }
    return 1;
}

int mc_report_drc_save(AppState* app, int check, int mode, int layer, const char* path)
{
    return rpt_save_built(app, path, kRdrcCaption,
                          [&](TextLineList* l) { return rpt_drc_build(app, l, check, mode, layer); });
}

int mc_report_drc_save_all(AppState* app, int mode, int layer, const char* path)
{
    return rpt_save_built(app, path, kRdrcCaption,
                          [&](TextLineList* l) { return rpt_drc_build_all(app, l, mode, layer); });
}

// ---- printing ---------------------------------------------------------------------------

namespace {

// The printout's own layout: the title on line 1, project and date on line
// 3; each check's name and three header lines, then its rows; after a line
// drawn on a page's last line the next page repeats the current check's
// header lines at lines 1 to 3 and goes on at line 5.
struct RdrcPrinter {
    HDC dc = nullptr;
    int height = 0;
    int per_page = 0;
    // Lines count from 1 and text multiplies the number by the line height, so one line's height
    // stays free at the top of the page.
    int line = 1;
    int check = 0;
    bool failed = false;

    void text(int at, const char* s) const
    {
        // An empty text draws nothing, but put still moves on a line, which is how blank lines are
        // made.
        if (s && *s)
            TextOut(dc, 0, at * height, s, int(std::strlen(s)));
    }
    // one line; a page turn after the last line of a page
    bool turn = false;  // the last line of a page was drawn

    // one line; the page turns before a line that follows a page's last
    // line, so no blank page ends the job
    void put(const char* s)
    {
        // After a failure further calls do nothing, so a caller can issue several lines and look
        // at failed once at the end.
        if (failed)
            return;
        if (turn) {
            turn = false;
            if (EndPage(dc) <= 0 || rpt_print_aborted()) {
                failed = true;
                return;
            }
            StartPage(dc);
            for (int which = 1; which <= 3; ++which)
                text(which, rpt_drc_header_line(check, which));
            line = 5;
        }
        text(line, s);
        if (line >= per_page)
            turn = true;
        else
            ++line;
    }
    void block(AppState* app, const RdrcRows& r, int c)
    {
        // Set before the first put, because a page turn during this block draws the headers of the
        // check stored here.
        check = c;
        put(rpt_drc_check_name(c));
        for (int which = 1; which <= 3; ++which)
            put(rpt_drc_header_line(c, which));
        // The rows are built as a line list first, so that the printout and the saved file take
        // their row texts from the same function. The list is freed on the failure path too.
        TextLineList lines{};
        if (!rpt_drc_lines(app, &lines, r.rows, r.count, c))
            failed = true;
        for (const TextLine* l = lines.first; l && !failed; l = l->next)
            put(l->text);
        lst_lines_free(&lines);
    }
};

// A check of 0 or more prints that one; a negative value prints each check that has rows left
// after filtering. Returns 1 only when the whole job went through without a cancel.
int rdrc_print(AppState* app, int only_check, int mode, int layer)
{
    if (!rdrc_valid(only_check < 0 ? 0 : only_check, mode))
        return 0;
    rpt_memory_reset();
    // Gathered before the print job is opened, so a design without violations returns without
    // starting one.
    RdrcRows r(app);
    if (r.count <= 0)
        return 0;
    RdrcPrinter p;
    HWND owner = app && app->window ? app->window->main : nullptr;
    // From here on there is no early return: every path has to reach rpt_print_end with this
    // device context.
    p.dc = rpt_print_begin(app, owner, kRdrcTitle, &p.height, &p.per_page);
    if (!p.dc)
        return 0;
    ReportHead head{};
    rpt_head_fill(app, &head);
    char project[kLineTextMax + 1];
    std::snprintf(project, sizeof project, "%s %s            %s %s", "Project file name:", head.project, "Date:",
                  head.date);
    p.put(kRdrcTitle);
    p.put("");
    p.put(project);
    p.put("");
    // A single requested check is printed even when the filter leaves no rows, with its total of
    // 0, as in rpt_drc_build.
    if (only_check >= 0) {
        rpt_drc_filter(app, r.rows, r.count, only_check, mode, layer);
        p.block(app, r, only_check);
    } else {
        bool first = true;
        for (int c = 0; c < kRdrcChecks && !p.failed; ++c) {
            if (rpt_print_aborted()) {
                p.failed = true;
                break;
            }
            if (rpt_drc_filter(app, r.rows, r.count, c, mode, layer) == 0)
                continue;
            // The blank lines go before each block except the first. Placed after a block, they
            // could turn the page at the end of the job for nothing.
            if (!first) {
                p.put("");
                p.put("");
            }
            first = false;
            p.block(app, r, c);
        }
    }
    // The abort state is asked once more, since a cancel may have come after the last page turn.
    int ok = !p.failed && !rpt_print_aborted();
    if (ok)
        ok = EndPage(p.dc) > 0 && EndDoc(p.dc) > 0;
    // A cancelled or failed job is taken back from the spooler.
    if (!ok)
        AbortDoc(p.dc);
    rpt_print_end(app, p.dc);
    return ok;
}

}  // namespace

int mc_report_drc_print(AppState* app, int check, int mode, int layer)
{
    // Needed because rdrc_print takes a negative check as a request for every check.
    if (check < 0)
        return 0;
    return rdrc_print(app, check, mode, layer);
}

int mc_report_drc_print_all(AppState* app, int mode, int layer) { return rdrc_print(app, -1, mode, layer); }

// ---- the window ------------------------------------------------------------------------

namespace {

constexpr int kRdrcRows = 13;
constexpr int kRdrcColumns = 9;

// The window's whole state. It owns rows until rdrc_window_forget runs; shown holds indexes into
// rows, so it must be emptied or rebuilt whenever rows changes. The check, mode and layer are both
// the filter in use and the arguments of the recorded commands.
struct RdrcWindow {
    AppState* app = nullptr;
    DrcViolationRow* rows = nullptr;
    int count = 0;
    std::vector<int> checks;   // the check list's entries
    std::vector<int> shown;    // rows listed, in row order
    int check = 0;
    int mode = 0;
    int layer = 0;
    int top = 0;
};

// The dialog procedure reaches its state through this one object, so the code serves a single
// window at a time.
RdrcWindow g_rdrc;

void rdrc_window_rows(HWND dialog)
{
    char line[kLineTextMax + 1];
    for (int r = 0; r < kRdrcRows; ++r) {
        const int i = g_rdrc.top + r;
        // Past the end of the list the row is null and its cells are written as empty text, which
        // clears what an earlier scroll position or check left there.
        const DrcViolationRow* row =
            i < int(g_rdrc.shown.size()) ? &g_rdrc.rows[g_rdrc.shown[std::size_t(i)]] : nullptr;
        const char* const cells[kRdrcColumns] = {
            row ? row->pass : "",       row ? row->value1 : "", row ? row->value2 : "",
            row ? row->layer_id : "",   row ? row->aperture1 : "", row ? row->point1 : "",
            row ? row->point2 : "",     row ? row->aperture2 : "", row ? row->last : ""};
        for (int c = 0; c < kRdrcColumns; ++c) {
            rpt_copy(line, int(sizeof line), cells[c]);
            // Cell controls are numbered in steps of ten per row: row 2, column 3 is kRptCell +
            // 23.
            SetDlgItemText(dialog, kRptCell + 10 * r + c, line);
        }
    }
}

// Filter, scroll back to the top, rows and the total text.
void rdrc_window_show(HWND dialog)
{
    // Reads check, mode and layer from the state, so they must be set before this function is
    // called.
    const int listed = rpt_drc_filter(g_rdrc.app, g_rdrc.rows, g_rdrc.count, g_rdrc.check, g_rdrc.mode, g_rdrc.layer);
    g_rdrc.shown.clear();
    for (int i = 0; i < g_rdrc.count; ++i)
        if (g_rdrc.rows[i].listed)
            g_rdrc.shown.push_back(i);
    g_rdrc.top = 0;
    HWND bar = GetDlgItem(dialog, kRptScroll);
    // The range ends at the last listed row, not at the last full page: with 20 rows the position
    // can reach 19, where one row is followed by twelve empty ones.
    SetScrollRange(bar, SB_CTL, 0, listed > 1 ? listed - 1 : 0, FALSE);
    SetScrollPos(bar, SB_CTL, 0, TRUE);
    rdrc_window_rows(dialog);
    char text[96];
    std::snprintf(text, sizeof text, "Total DRC %s Violations: %d", rpt_drc_check_name(g_rdrc.check), listed);
    SetDlgItemText(dialog, kRptCountLine, text);
}

void rdrc_window_headings(HWND dialog)
{
    const RdrcHeadings& h = *kRdrcTable[g_rdrc.check].headings;
    for (int c = 0; c < kRdrcColumns; ++c) {
        SetDlgItemText(dialog, kRptHeading + c, h.line1[c]);
        SetDlgItemText(dialog, kRptHeading + 10 + c, h.line2[c]);
    }
}

// "All Layers", "All On Layers" and every layer a row of the check names.
void rdrc_window_layers(HWND dialog)
{
    HWND list = GetDlgItem(dialog, kRptLayers);
    SendMessage(list, CB_RESETCONTENT, 0, 0);
    SendMessage(list, CB_ADDSTRING, 0, LPARAM("All Layers"));
    SendMessage(list, CB_ADDSTRING, 0, LPARAM("All On Layers"));
    for (LayerRec* l = lyr_first(g_rdrc.app->current_list); l; l = lyr_next(l)) {
        bool used = false;
        for (int i = 0; i < g_rdrc.count && !used; ++i) {
            const DrcViolationRow& r = g_rdrc.rows[i];
            // Tests the row's check and not its listed mark, so the choices do not depend on the
            // layer filter in force before.
            used = r.check == g_rdrc.check && (r.layer1 == l->number || r.layer2 == l->number);
        }
        if (!used)
            continue;
        char label[128] = "";
        lyr_label(l, label);
        const LRESULT i = SendMessage(list, CB_ADDSTRING, 0, LPARAM(label));
        SendMessage(list, CB_SETITEMDATA, WPARAM(i), LPARAM(l->number));
    }
    // The selection, mode and layer are reset together. CB_SETCURSEL sends no CBN_SELCHANGE, so
    // without the two assignments the old filter would stay active behind "All Layers".
    SendMessage(list, CB_SETCURSEL, 0, 0);
    g_rdrc.mode = 0;
    g_rdrc.layer = 0;
}

void rdrc_window_choose_check(HWND dialog)
{
    const LRESULT i = SendDlgItemMessage(dialog, kRptDrcChecks, CB_GETCURSEL, 0, 0);
    if (i == CB_ERR || std::size_t(i) >= g_rdrc.checks.size())
        return;
    // The list shows only checks that occur, so its position has to be translated. If just checks
    // 1 and 3 have violations, position 1 stands for check 3.
    g_rdrc.check = g_rdrc.checks[std::size_t(i)];
    // The layer list comes before rdrc_window_show because it resets the mode and layer that the
    // filter there uses.
    rdrc_window_layers(dialog);
    rdrc_window_headings(dialog);
    rdrc_window_show(dialog);
}

void rdrc_window_choose_layer(HWND dialog)
{
    HWND list = GetDlgItem(dialog, kRptLayers);
    const LRESULT i = SendMessage(list, CB_GETCURSEL, 0, 0);
    if (i == CB_ERR)
        return;
    // Positions 0 and 1 are equal to modes 0 and 1 of rpt_drc_filter. From position 2 on the mode
    // is 2 and the layer number comes from the item data.
    g_rdrc.mode = i < 2 ? int(i) : 2;
    g_rdrc.layer = i < 2 ? 0 : int(SendMessage(list, CB_GETITEMDATA, WPARAM(i), 0));
    rdrc_window_show(dialog);
}

// Can be called repeatedly, since the pointer and count are cleared after the free. The null rows
// pointer also tells the dialog procedure that there is nothing to act on.
void rdrc_window_forget()
{
    rpt_drc_free(g_rdrc.rows, g_rdrc.count);
    g_rdrc.rows = nullptr;
    g_rdrc.count = 0;
    g_rdrc.checks.clear();
    g_rdrc.shown.clear();
}

void rdrc_window_init(HWND dialog)
{
    ui_window_center(dialog);
    SetWindowText(dialog, kRdrcCaption);
    ReportHead head{};
    rpt_head_fill(g_rdrc.app, &head);
    SetDlgItemText(dialog, kRptProject, head.project);
    SetDlgItemText(dialog, kRptDate, head.date);
    rpt_memory_reset();
    g_rdrc.rows = rpt_drc_rows(g_rdrc.app, &g_rdrc.count);
    if (g_rdrc.count <= 0) {
        // Replaces the -1 of a failed allocation, so that later loops and the free see an empty
        // set.
        g_rdrc.count = 0;
        rpt_window_refuse(g_rdrc.app, dialog, nullptr, kRdrcCaption);
        return;
    }
    g_rdrc.checks.clear();
    HWND list = GetDlgItem(dialog, kRptDrcChecks);
    // The outer loop runs over the table, so the list follows the table's order and not that of
    // the violations. The break gives a check one entry however many rows it has.
    for (int c = 0; c < kRdrcChecks; ++c)
        for (int i = 0; i < g_rdrc.count; ++i)
            if (g_rdrc.rows[i].check == c) {
                SendMessage(list, CB_ADDSTRING, 0, LPARAM(kRdrcTable[c].name));
                g_rdrc.checks.push_back(c);
                break;
            }
    // Reached when there are violations but none of a kind in the table; the rows are released
    // before the window is refused.
    if (g_rdrc.checks.empty()) {
        rdrc_window_forget();
        rpt_window_refuse(g_rdrc.app, dialog, nullptr, kRdrcCaption);
        return;
    }
    SendMessage(list, CB_SETCURSEL, 0, 0);
    // Selecting an entry by message does not notify the dialog, so the layers, headings and rows
    // are filled by this direct call.
    rdrc_window_choose_check(dialog);
}

void rdrc_window_scroll(HWND dialog, int code, int position)
{
    const int max = int(g_rdrc.shown.size()) - 1;
    // With an empty list the maximum is passed as 0 rather than -1. A negative answer means the
    // position stays as it is.
    const int top = rpt_scroll_target(g_rdrc.top, code, position, kRdrcRows, max < 0 ? 0 : max);
    if (top < 0)
        return;
    g_rdrc.top = top;
    SetScrollPos(GetDlgItem(dialog, kRptScroll), SB_CTL, top, TRUE);
    rdrc_window_rows(dialog);
}

// Save, Save All, Print... and Print All... record their commands; the
// focus comes back to the window.
bool rdrc_window_command(HWND dialog, int id)
{
    AppState* app = g_rdrc.app;
    switch (id) {
    case kRptSave:
        // No command is recorded unless a path comes back. The single-check commands pass check,
        // mode, layer, while the commands for every check start with mode; what they receive is
        // the filter, not the window's rows, which the report functions gather again.
        if (const char* path = rpt_ask_save_path(app, dialog))
            cmd_macro_post(app, kRdrcSaveDrc, g_rdrc.check, g_rdrc.mode, g_rdrc.layer, 0, 0, path);
        break;
    case kRptSaveAll:
        if (const char* path = rpt_ask_save_path(app, dialog))
            cmd_macro_post(app, kRdrcSaveAll, g_rdrc.mode, g_rdrc.layer, 0, 0, 0, path);
        break;
    case kRptPrint:
        cmd_macro_post(app, kRdrcPrintDrc, g_rdrc.check, g_rdrc.mode, g_rdrc.layer, 0, 0, "");
        break;
    case kRptPrintAll:
        cmd_macro_post(app, kRdrcPrintAll, g_rdrc.mode, g_rdrc.layer, 0, 0, 0, "");
        break;
    default:
        // Tells the dialog procedure that the id is not one of these four, so it goes on to the
        // shared buttons and the two lists.
        return false;
    }
    SetFocus(dialog);
    return true;
}

LRESULT rdrc_window_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        rdrc_window_init(dialog);
        return TRUE;
    case WM_VSCROLL:
        // The position arrives in the high word of wp and is therefore limited to 16 bits. Without
        // rows there is nothing to scroll, as after a refused start.
        if (g_rdrc.rows)
            rdrc_window_scroll(dialog, LOWORD(wp), short(HIWORD(wp)));
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        // Commands that use the rows are tried while rows are held; the shared buttons stay
        // reachable without them, so a window with no rows can still be closed.
        if (g_rdrc.rows && rdrc_window_command(dialog, id))
            return TRUE;
        // rdrc_window_forget is handed over as the clean-up for the rows and lists the window
        // holds.
        if (rpt_window_buttons(dialog, id, RptButtons{g_rdrc.app, 0, 0, 0, 0, 0, false, rdrc_window_forget}))
            return TRUE;
        if (id == kRptDrcChecks && HIWORD(wp) == CBN_SELCHANGE && g_rdrc.rows)
            rdrc_window_choose_check(dialog);
        else if (id == kRptLayers && HIWORD(wp) == CBN_SELCHANGE && g_rdrc.rows)
            rdrc_window_choose_layer(dialog);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

}  // namespace

int cmd_info_report_drc_violations(AppState* app)
{
    // Must be set before the dialog opens, because WM_INITDIALOG already reads the application
    // state from g_rdrc.
    g_rdrc.app = app;
    return rpt_command(app, "REPORT: DRC Violations...", "REPORT_DRC_DLG", rdrc_window_proc);
}
