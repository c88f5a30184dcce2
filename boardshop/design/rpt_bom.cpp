// Bill of materials: the design's components grouped into items of one
// device name and part, each item's quantity and reference designators in
// letter-then-number order; its text, save and print commands and window.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "design/design.h"
#include "design/footprint.h"
#include "design/report.h"
#include "frame/cmd.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "model/records.h"

using namespace plat;

// Collects the design's components into a record of rows, one per component, then turns that
// record into report lines or window cells. The number of rows is counted first and the record
// sized by it; the fill pass groups and sorts, and the text pass or the cell callback reads the
// result. The rows of an item are contiguous: the first carries item number, quantity, device and
// part, the following ones a designator and the shared item number. Save and print build a fresh
// record and free it, while the window keeps its own until it is released.
struct BomRow {
    std::int32_t item;
    char item_text[12];
    char quantity[12];
    char device[32];
    char part[16];
    char refdes[32];
};

// count is the number of rows allocated and must stay unchanged, because bom_free computes the
// block size from it. last is the index of the last filled row, -1 when there is none.
struct BomReport {
    ReportHead head;
    int count;
    BomRow* rows;
    int last;
    int max;
    int top;
};

namespace {

const char* const kBomHeader = "Item #   Qty Devname   Part      Refds";
const char* const kBomRule = "====== ===== ========= ========= ==============================================";
const char* const kBomCaption = "Report BOM";
// A designator is appended while the line stays at 78 characters or fewer, which leaves room for
// the trailing comma of a wrapped line.
constexpr int kBomLineLimit = 79;

// Null and empty names both become "nodevname", so unnamed components with equal parts fall into
// one item.
const char* bom_device_of(Component* c)
{
    const char* name = cmp_device_name(c);
    return name && *name ? name : "nodevname";
}

const char* bom_part_of(Component* c)
{
    FootprintDef* fp = cmp_footprint(c);
    return fp ? fp->name : "";
}

// Leading letters, then the number after them; -1 when no digit follows,
// so "R" comes before "R1".
void bom_split(const char* refdes, std::string* letters, long* number)
{
    const char* p = refdes;
    while (*p && std::isalpha(static_cast<unsigned char>(*p)))
        ++p;
    letters->assign(refdes, std::size_t(p - refdes));
    if (!std::isdigit(static_cast<unsigned char>(*p))) {
        *number = -1;
        return;
    }
    long n = 0;
    // The cap keeps the value within a 32-bit long: from at most 99999999 one more digit gives at
    // most 999999999. Of "R1234567890" the number read is 123456789 and the last digit is ignored.
    while (std::isdigit(static_cast<unsigned char>(*p)) && n < 100000000L)
        n = n * 10 + (*p++ - '0');
    *number = n;
}

// Strictly greater, so equal designators are not swapped. Text after the number plays no part:
// "R1A" and "R1B" compare as equal.
int bom_refdes_greater(const char* a, const char* b)
{
    std::string la, lb;
    long na = 0, nb = 0;
    bom_split(a, &la, &na);
    bom_split(b, &lb, &nb);
    const int by_letters = str_icompare(la.c_str(), lb.c_str());
    if (by_letters != 0)
        return by_letters > 0;
    return na > nb;
}

// Bubble sort of the designators of rows first..last: equal ones keep their
// order; every other field stays with its row.
void bom_sort_refdes(BomRow* rows, int first, int last)
{
    // Each outer pass moves the greatest remaining designator to end. R10, R2, R1 becomes R2, R1,
    // R10 after the first pass and R1, R2, R10 after the second.
    for (int end = last; end > first; --end)
        for (int i = first; i < end; ++i)
            if (bom_refdes_greater(rows[i].refdes, rows[i + 1].refdes)) {
                char t[sizeof rows[i].refdes];
                std::memcpy(t, rows[i].refdes, sizeof t);
                std::memcpy(rows[i].refdes, rows[i + 1].refdes, sizeof t);
                std::memcpy(rows[i + 1].refdes, t, sizeof t);
            }
}

int bom_component_count(AppState* app)
{
    int n = 0;
    for (Component* c = cmp_first(app); c; c = cmp_next(c))
        ++n;
    return n;
}

// The record with its rows; null when memory ran out (count 0 allowed).
BomReport* bom_new(AppState* app)
{
    auto* r = static_cast<BomReport*>(rpt_alloc(sizeof(BomReport)));
    if (!r)
        return nullptr;
    std::memset(r, 0, sizeof *r);
    r->count = bom_component_count(app);
    if (r->count > 0) {
        r->rows = static_cast<BomRow*>(rpt_alloc(std::uint32_t(sizeof(BomRow) * r->count)));
        if (!r->rows) {
            mem_free(r, sizeof(BomReport));
            return nullptr;
        }
        // The zeroed texts matter: rows after an item's first never get a number, quantity, device
        // or part, and must read as empty strings in the window.
        std::memset(r->rows, 0, sizeof(BomRow) * r->count);
    }
    rpt_head_fill(app, &r->head);
    return r;
}

void bom_free(BomReport* r)
{
    if (!r)
        return;
    if (r->rows)
        mem_free(r->rows, std::uint32_t(sizeof(BomRow) * r->count));
    mem_free(r, sizeof(BomReport));
}

}  // namespace

// Each unmarked component opens an item, and the rest of the list is searched for its matches.
// Components R2, C1, R1, with both resistors alike, give rows R1, R2 (item 1, quantity 2) and C1
// (item 2); last is 2 and the result 3. The tests against count keep writes inside the allocated
// rows.
int rpt_bom_fill(AppState* app, BomReport* r)
{
    std::vector<Component*> all;
    for (Component* c = cmp_first(app); c; c = cmp_next(c))
        all.push_back(c);
    std::vector<char> marked(all.size(), 0);
    int row = 0;
    int item = 0;
    for (std::size_t i = 0; i < all.size() && row < r->count; ++i) {
        if (marked[i])
            continue;
        marked[i] = 1;
        ++item;
        const int first = row;
        BomRow& head = r->rows[row++];
        head.item = item;
        std::snprintf(head.item_text, sizeof head.item_text, "%4d", item);
        rpt_copy(head.device, int(sizeof head.device), bom_device_of(all[i]));
        rpt_copy(head.part, int(sizeof head.part), bom_part_of(all[i]));
        rpt_copy(head.refdes, int(sizeof head.refdes), cmp_refdes(all[i]));
        int quantity = 1;
        for (std::size_t j = i + 1; j < all.size() && row < r->count; ++j) {
            // Compares the components' own names, not the fixed-size copies in the rows.
            if (marked[j] || str_icompare(bom_device_of(all[j]), bom_device_of(all[i])) != 0 ||
                str_icompare(bom_part_of(all[j]), bom_part_of(all[i])) != 0)
                continue;
            marked[j] = 1;
            ++quantity;
            BomRow& more = r->rows[row++];
            more.item = item;
            rpt_copy(more.refdes, int(sizeof more.refdes), cmp_refdes(all[j]));
        }
        std::snprintf(head.quantity, sizeof head.quantity, "%5d", quantity);
        if (row - first > 1)
            bom_sort_refdes(r->rows, first, row - 1);
    }
    r->last = row - 1;
    return row;
}

namespace {

int bom_text(const BomReport* r, TextLineList* lines)
{
    RptText t{lines, rpt_head_lines(lines, &r->head)};
    rpt_add(&t, kBomHeader);
    rpt_add(&t, kBomRule);
    char line[kLineTextMax + 1];
    for (int i = 0; i <= r->last && t.ok;) {
        const BomRow& head = r->rows[i];
        // The minimum widths add up to 33 characters before the first designator
        // (4+3+5+1+9+1+9+1), the same indent the continuation lines use. A device or part longer
        // than 9 pushes its first line further right.
        std::snprintf(line, sizeof line, "%-4s   %-5s %-9s %-9s %s", head.item_text, head.quantity, head.device,
                      head.part, head.refdes);
        // This loop also advances the outer index, leaving it on the next item's first row.
        for (++i; i <= r->last && r->rows[i].item == head.item; ++i) {
            const char* refdes = r->rows[i].refdes;
            const std::size_t n = std::strlen(line);
            // With 70 characters in the line, "R12" makes 75 and is appended; with 74 it makes 79,
            // so the line is closed with a comma and R12 starts a new one.
            if (n + 2 + std::strlen(refdes) >= std::size_t(kBomLineLimit)) {
                std::strcat(line, ",");
                rpt_add(&t, line);
                std::snprintf(line, sizeof line, "%33s%s", "", refdes);
            } else {
                std::snprintf(line + n, sizeof line - n, ", %s", refdes);
            }
        }
        rpt_add(&t, line);
    }
    return t.ok;
}

}  // namespace

int rpt_bom_build(AppState* app, TextLineList* lines)
{
    // bom_new accepts an empty design, so the case is turned away here.
    if (!cmp_first(app))
        return 0;
    BomReport* r = bom_new(app);
    if (!r)
        return 0;
    rpt_bom_fill(app, r);
    const int ok = bom_text(r, lines);
    bom_free(r);
    return ok;
}

int mc_report_bom_save(AppState* app, const char* path)
{
    return rpt_save_built(app, path, kBomCaption, [&](TextLineList* l) { return rpt_bom_build(app, l); });
}

int mc_report_bom_print(AppState* app)
{
    return rpt_print_built(app, "BOM Report", [&](TextLineList* l, char* header, char* rule) {
        std::strcpy(header, kBomHeader);
        std::strcpy(rule, kBomRule);
        return rpt_bom_build(app, l);
    });
}

// ---- the window ------------------------------------------------------------------------

namespace {

// The dialog procedure receives no context of its own, so the window's state lives here and one
// BOM window can be served at a time.
RptWindow g_bom_window{};

const char* bom_cell(void* record, int row, int column)
{
    const BomRow& r = static_cast<BomReport*>(record)->rows[row];
    switch (column) {
    case 0: return r.item_text;
    case 1: return r.quantity;
    case 2: return r.device;
    case 3: return r.part;
    default: return r.refdes;
    }
}

const char* bom_name(void* record, int row)
{
    return static_cast<BomReport*>(record)->rows[row].refdes;
}

void bom_init(RptWindow* w, HWND dialog)
{
    if (!cmp_first(w->app)) {
        rpt_window_refuse(w->app, dialog, "No device in this project!", kBomCaption);
        return;
    }
    BomReport* r = bom_new(w->app);
    if (!r) {
        rpt_window_refuse(w->app, dialog, nullptr, kBomCaption);
        return;
    }
    w->record = r;
    rpt_bom_fill(w->app, r);
    rpt_window_show(w, dialog, &r->head, RptView{r->last + 1, 0, 0, 5, bom_cell, r, bom_name}, 1);
}

void bom_free_record(void* record) { bom_free(static_cast<BomReport*>(record)); }

LRESULT bom_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    return rpt_window_proc(&g_bom_window, dialog, msg, wp, lp);
}

}  // namespace

// The state is reset before the dialog starts, since bom_proc reads it from the first message on.
int cmd_report_bom(AppState* app)
{
    g_bom_window = RptWindow{app, nullptr, {}, 10590, 10589, false, bom_init, bom_free_record, nullptr, nullptr};
    return rpt_command(app, "REPORT: BOM...", "REPORT_BOM_DLG", bom_proc);
}
