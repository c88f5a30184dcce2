// Making and presetting selection filters (SelectionFilter): creation, copy,
// the whole-filter and group setters of object kinds, D-codes, NC tools and
// mill tabs, the layer presets from the display and the NC layers, the item
// and NC tests, the accept callback and the range-list texts typed by users.
#include <climits>
#include <cstring>
#include <initializer_list>

#include "aperture/aperture.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "poly/poly.h"

namespace {

constexpr int kSfLastKind = 70;
constexpr int kSfNcLayerType = 21;
constexpr std::uint8_t kSfAcceptOn = 255;

void sf_kinds(SelectionFilter* f, int from, int to, int on)
{
    for (int k = from; k <= to; ++k)
        f->kinds[k] = std::uint8_t(on);
}

void sf_kinds(SelectionFilter* f, std::initializer_list<int> kinds, int on)
{
    for (int k : kinds)
        f->kinds[k] = std::uint8_t(on);
}

bool sf_valid(SelectionFilter* f, int on) { return f && (on == 0 || on == 1); }

}  // namespace

SelectionFilter* edit_filter_new(AppState* app)
{
    auto* f = static_cast<SelectionFilter*>(mem_alloc(sizeof(SelectionFilter)));
    if (!f)
        return nullptr;
    std::memset(f, 0, sizeof *f);
    edit_filter_reset(app, f, 1);
    edit_filter_range_reset(f);
    return f;
}

int edit_filter_free(AppState* app, SelectionFilter* filter)
{
    if (!filter)
        return 0;
    edit_filter_reset_layers(app, filter, 0);
    mem_free(filter, sizeof(SelectionFilter));
    return 1;
}

SelectionFilter* edit_filter_range_reset(SelectionFilter* filter)
{
    if (filter) {
        std::memset(filter->cursor, 0, sizeof filter->cursor);
        filter->cursor_kind = 0;
    }
    return filter;
}

int edit_filter_copy(AppState* app, SelectionFilter* source, SelectionFilter* destination)
{
    if (!source || !destination)
        return 0;
    std::memcpy(destination->dcodes, source->dcodes, sizeof source->dcodes);
    std::memcpy(destination->tools, source->tools, sizeof source->tools);
    std::memcpy(destination->tabs, source->tabs, sizeof source->tabs);
    edit_filter_reset_layers(app, destination, 0);
    // a layer that finds no memory has been reported once: no more tries
    int ok = 1;
    for (LayerRec* l = edit_filter_first_draw_layer(source); l && ok; l = edit_filter_next_draw_layer(source, l))
        ok = edit_filter_set_draw_layer(app, destination, l, 1);
    for (LayerRec* l = edit_filter_first_flash_layer(source); l && ok; l = edit_filter_next_flash_layer(source, l))
        ok = edit_filter_set_flash_layer(app, destination, l, 1);
    std::memcpy(destination->kinds, source->kinds, sizeof source->kinds);
    destination->accept = source->accept;
    destination->accept_enabled = source->accept_enabled;
    destination->accept_data = source->accept_data;
    return ok;
}

SelectionFilter* edit_filter_current(AppState* app) { return app->session->filter; }

int edit_filter_reset(AppState* app, SelectionFilter* filter, int on)
{
    if (!sf_valid(filter, on))
        return 0;
    edit_filter_set_all_dcodes(app, filter, on);
    edit_filter_set_all_tools(app, filter, on);
    edit_filter_set_all_tabs(app, filter, on);
    edit_filter_reset_layers(app, filter, on);
    edit_filter_set_all_kinds(app, filter, on);
    filter->accept_enabled = on && filter->accept ? kSfAcceptOn : 0;
    return 1;
}

int edit_filter_set_all_kinds(AppState*, SelectionFilter* filter, int on)
{
    if (!sf_valid(filter, on))
        return 0;
    sf_kinds(filter, 1, kSfLastKind, on);
    return 1;
}

int edit_filter_set_all_dcodes(AppState*, SelectionFilter* filter, int on)
{
    if (!sf_valid(filter, on))
        return 0;
    std::memset(filter->dcodes, on, sizeof filter->dcodes);
    return 1;
}

int edit_filter_set_all_tools(AppState*, SelectionFilter* filter, int on)
{
    if (!sf_valid(filter, on))
        return 0;
    std::memset(filter->tools, on, sizeof filter->tools);
    return 1;
}

int edit_filter_set_all_tabs(AppState*, SelectionFilter* filter, int on)
{
    if (!sf_valid(filter, on))
        return 0;
    std::memset(filter->tabs, on, sizeof filter->tabs);
    return 1;
}

int edit_filter_set_draws(AppState*, SelectionFilter* filter, int on)
{
    if (!sf_valid(filter, on))
        return 0;
    sf_kinds(filter, 1, 11, on);
    sf_kinds(filter, {27, 28, 29, 35}, on);
    return 1;
}

int edit_filter_set_flashes(AppState*, SelectionFilter* filter, int on)
{
    if (!sf_valid(filter, on))
        return 0;
    sf_kinds(filter, {12, 13, 14, 23, 24, 25, 26, 32, 33, 34}, on);
    return 1;
}

int edit_filter_set_vertices(AppState*, SelectionFilter* filter, int on)
{
    if (!sf_valid(filter, on))
        return 0;
    sf_kinds(filter, 18, 21, on);
    return 1;
}

int edit_filter_set_nc_paths(AppState*, SelectionFilter* filter, int on)
{
    if (!sf_valid(filter, on))
        return 0;
    sf_kinds(filter, 45, 55, on);
    return 1;
}

int edit_filter_set_mill(AppState*, SelectionFilter* filter, int on)
{
    if (!sf_valid(filter, on))
        return 0;
    sf_kinds(filter, 46, 48, on);
    if (on)
        filter->kinds[45] = 1;
    return 1;
}

int edit_filter_set_drills(AppState*, SelectionFilter* filter, int on)
{
    if (!sf_valid(filter, on))
        return 0;
    sf_kinds(filter, 49, 53, on);
    if (on)
        filter->kinds[45] = 1;
    return 1;
}

int edit_filter_set_nc_locations(AppState*, SelectionFilter* filter, int on)
{
    if (!sf_valid(filter, on))
        return 0;
    sf_kinds(filter, 56, 64, on);
    return 1;
}

int edit_filter_set_drill_hits(AppState*, SelectionFilter* filter, int on)
{
    if (!sf_valid(filter, on))
        return 0;
    filter->kinds[66] = std::uint8_t(on);
    if (on)
        filter->kinds[56] = 1;
    return 1;
}

int edit_filter_set_mill_tabs(AppState*, SelectionFilter* filter, int on)
{
    if (!sf_valid(filter, on))
        return 0;
    filter->kinds[59] = std::uint8_t(on);
    if (on)
        filter->kinds[56] = 1;
    return 1;
}

int edit_filter_pads_only(AppState*, SelectionFilter* filter)
{
    if (!filter)
        return 0;
    sf_kinds(filter, 1, kSfLastKind, 0);
    sf_kinds(filter, {12, 14, 24, 32, 34}, 1);
    return 1;
}

int edit_filter_set_kind(AppState*, SelectionFilter* filter, int kind, int on)
{
    if (!filter || kind < 1 || kind > kSfLastKind)
        return 0;
    filter->kinds[kind] = std::uint8_t(on);
    if (on != 1)
        return 1;
    if (kind == 11 || kind == 29 || kind == 35) {
        sf_kinds(filter, 1, 10, 1);
        sf_kinds(filter, {27, 28}, 1);
    } else if (kind == 45) {
        sf_kinds(filter, 46, 55, 1);
    } else if (kind == 56) {
        sf_kinds(filter, 57, 64, 1);
    }
    return 1;
}

int edit_filter_set_dcode(AppState*, SelectionFilter* filter, int dcode, int on)
{
    int index = apt_index_of_dcode(dcode);
    if (!filter || index < 0 || index >= int(sizeof filter->dcodes))
        return 0;
    filter->dcodes[index] = std::uint8_t(on);
    return 1;
}

// ---- layers -------------------------------------------------------------------------------

int edit_filter_add_shown_layer(AppState* app, SelectionFilter* filter, LayerRec* layer)
{
    if (!filter || !layer || lyr_status(layer) != 0)
        return 0;
    if (lyr_flash_visible(layer))
        edit_filter_set_flash_layer(app, filter, layer, 1);
    if (lyr_draw_visible(layer))
        edit_filter_set_draw_layer(app, filter, layer, 1);
    return 1;
}

int edit_filter_layers_from_display(AppState* app, SelectionFilter* filter)
{
    if (!filter)
        return 0;
    edit_filter_reset_layers(app, filter, 0);
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        edit_filter_add_shown_layer(app, filter, l);
    return 1;
}

int edit_filter_nc_layers_only(AppState* app, SelectionFilter* filter)
{
    if (!filter)
        return 0;
    edit_filter_reset_layers(app, filter, 0);
    int any = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (lyr_status(l) == 0 && lyr_type(l) == kSfNcLayerType) {
            edit_filter_set_layer(app, filter, l, 1);
            any = 1;
        }
    return any;
}

int edit_filter_set_nc_layers(AppState* app, SelectionFilter* filter)
{
    if (!filter)
        return 0;
    int on = (app->session->kind_masks[0] & (kEditClassDrill | kEditClassMill)) ? 1 : 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (lyr_status(l) == 0 && lyr_type(l) == kSfNcLayerType)
            edit_filter_set_layer(app, filter, l, on);
    return 1;
}

// ---- tests --------------------------------------------------------------------------------

int edit_filter_item_ok(SelectionFilter* filter, Item* item)
{
    if (!filter || !item)
        return 0;
    int kind = 0;
    switch (itm_kind(item)) {
    case kItemLine: kind = 1; break;
    case kItemRect: kind = 2; break;
    case kItemCircle: kind = 3; break;
    case kItemArc: kind = 4; break;
    case kItemText: {
        TextStyle* style = item->u.text.style;
        kind = style && font_is_truetype(style->font) ? 6 : 5;
        break;
    }
    case kItemPoly: {
        if (filter->kinds[7] != 1)
            return 0;
        int fill_class = -1;
        poly_fill_class(item, &fill_class);
        if (fill_class < 0 || fill_class > 2)
            return 1;
        kind = 8 + fill_class;
        break;
    }
    default:
        return 0;
    }
    return filter->kinds[kind] == 1 ? 1 : 0;
}

namespace {

bool sf_tool_ok(SelectionFilter* f, NcPath* path)
{
    return path->tool >= 0 && path->tool < int(sizeof f->tools) && f->tools[path->tool] == 1;
}

}  // namespace

int edit_filter_nc_path_ok(AppState*, SelectionFilter* filter, NcPath* path)
{
    // path kinds 1..10 and the object kinds that stand for them
    static const int kByPathKind[11] = {0, 46, 49, 50, 51, 47, 52, 48, 53, 54, 55};
    if (!filter || !path || !sf_tool_ok(filter, path) || path->kind < 1 || path->kind > 10)
        return 0;
    return filter->kinds[kByPathKind[path->kind]] == 1 ? 1 : 0;
}

int edit_filter_nc_location_ok(AppState* app, SelectionFilter* filter, NcPath* path, NcLoc* location)
{
    // location kinds 0..11; 1 (hits) and 3 (tabs) have tests of their own
    static const int kByLocKind[12] = {57, 66, 58, 59, 60, 61, 61, 62, 63, 64, 63, 65};
    if (!filter || !path || !location || !sf_tool_ok(filter, path) || location->kind < 0 || location->kind > 11)
        return 0;
    int kind = kByLocKind[location->kind];
    if (filter->kinds[kind] != 1)
        return 0;
    if (location->kind == 1) {
        int bit = path->kind == 2 ? kNcPathPlatedDrill : kNcPathUnplatedDrill;
        return (app->session->kind_masks[1] & bit) ? 1 : 0;
    }
    if (location->kind == 3) {
        MillTab* tab = nc_loc_tab_ref(location);
        int id = tab ? tab->id : -1;
        return id >= 0 && id < int(sizeof filter->tabs) && filter->tabs[id] == 1 ? 1 : 0;
    }
    return 1;
}

// ---- accept callback ----------------------------------------------------------------------

int edit_filter_set_accept(SelectionFilter* filter, FilterAcceptFn callback, void* data, int on)
{
    if (!filter)
        return 0;
    filter->accept = callback;
    filter->accept_data = data;
    filter->accept_enabled = on && callback ? kSfAcceptOn : 0;
    return 1;
}

int edit_filter_accept_enable(SelectionFilter* filter, int on)
{
    if (!filter)
        return 0;
    filter->accept_enabled = on && filter->accept ? kSfAcceptOn : 0;
    return 1;
}

void* edit_filter_accept_data(SelectionFilter* filter) { return filter ? filter->accept_data : nullptr; }

// ---- range lists --------------------------------------------------------------------------

namespace {

// One table and how its numbers map to flags.
struct SfRange {
    std::uint8_t* flags;
    int count;
    bool dcodes;  // numbers are D-codes mapped through the aperture table
};

void sf_fill(const SfRange& r, int on) { std::memset(r.flags, on, std::size_t(r.count)); }

int sf_index(const SfRange& r, long n)
{
    if (n < 0 || n > INT_MAX)
        return -1;
    int index = r.dcodes ? apt_index_of_dcode(int(n)) : int(n);
    return index >= 0 && index < r.count ? index : -1;
}

long sf_last_number(const SfRange& r) { return r.dcodes ? apt_dcode_of_index(r.count - 1) : r.count - 1; }

bool sf_past_end(const SfRange& r, long n) { return n > sf_last_number(r); }

void sf_mark_one(const SfRange& r, long n, int on)
{
    if (n == 0) {
        sf_fill(r, on);
        return;
    }
    int index = sf_index(r, n);
    if (index < 0)
        sf_fill(r, 1);
    else
        r.flags[index] = std::uint8_t(on);
}

void sf_mark_span(const SfRange& r, long a, long b, int on)
{
    if (sf_past_end(r, a))
        return;
    if (sf_past_end(r, b))
        b = sf_last_number(r);
    if (a > b) {
        sf_mark_one(r, a, on);
        sf_mark_one(r, b, on);
        return;
    }
    for (long n = a; n <= b; ++n)
        if (int index = sf_index(r, n); index >= 0)
            r.flags[index] = std::uint8_t(on);
}

bool sf_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool sf_digit(char c) { return c >= '0' && c <= '9'; }

// Digits to a number; one past the end of any table stands for a longer one.
long sf_number(const char*& p)
{
    long n = 0;
    for (; sf_digit(*p); ++p)
        n = n > INT_MAX / 10 ? long(INT_MAX) : n * 10 + (*p - '0');
    return n > INT_MAX ? long(INT_MAX) : n;
}

}  // namespace

int edit_range_list_parse(std::uint8_t* flags, int count, const char* text, int dcode_mode)
{
    const SfRange r{flags, count, dcode_mode != 0};
    const char* p = text;
    while (p && sf_blank(*p))
        ++p;
    if (!p || !*p) {
        sf_fill(r, 1);
        return 0;
    }
    while (sf_blank(*p) || *p == ',' || *p == ':')
        ++p;
    if (!*p) {
        sf_fill(r, 1);
        return 0;
    }
    if (!sf_digit(*p) && *p != '-') {
        sf_fill(r, 1);
        return 1;
    }
    sf_fill(r, sf_digit(*p) ? 0 : 1);
    while (*p) {
        if (sf_blank(*p) || *p == ',' || *p == ':') {
            ++p;
            continue;
        }
        int on = 1;
        if (*p == '-') {
            on = 0;
            ++p;
            if (!sf_digit(*p)) {  // a bare minus: every flag off
                sf_fill(r, 0);
                continue;
            }
        }
        if (!sf_digit(*p)) {
            sf_fill(r, 1);
            return 1;
        }
        long a = sf_number(p);
        if (*p != ':') {
            sf_mark_one(r, a, on);
        } else if (sf_digit(p[1])) {
            ++p;
            sf_mark_span(r, a, sf_number(p), on);
        } else if (p[1] == ',') {
            ++p;
            sf_mark_span(r, a, sf_last_number(r), on);
        } else {
            ++p;  // a span left open: its first number alone
            if (on || sf_index(r, a) >= 0 || a == 0)
                sf_mark_one(r, a, on);
        }
        if (*p && !sf_blank(*p) && *p != ',' && *p != '-' && *p != ':') {
            sf_fill(r, 1);
            return 1;
        }
    }
    return 0;
}

int edit_filter_parse_dcodes(AppState*, SelectionFilter* filter, const char* text)
{
    return filter ? edit_range_list_parse(filter->dcodes, int(sizeof filter->dcodes), text, 1) : 1;
}

int edit_filter_parse_tools(AppState*, SelectionFilter* filter, const char* text)
{
    return filter ? edit_range_list_parse(filter->tools, int(sizeof filter->tools), text, 0) : 1;
}

int edit_filter_parse_tabs(AppState*, SelectionFilter* filter, const char* text)
{
    return filter ? edit_range_list_parse(filter->tabs, int(sizeof filter->tabs), text, 0) : 1;
}
