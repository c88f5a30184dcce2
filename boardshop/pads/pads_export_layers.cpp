// PADS export: layer numbering, the file header with the *PCB* parameters,
// and the LAYER DATA block of the *MISC* section.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "model/walk_records.h"
#include "pads/pads_export.h"
#include "photoplot/photoplot.h"

namespace {

// Codes compared with LayerRec::type throughout this file. A type that none of the tests below
// names counts as non-copper, is numbered after the copper layers and is written as UNASSIGNED.
constexpr int kTypeTop = 0, kTypeInternal = 1, kTypeNegPlane = 2, kTypeBottom = 3, kTypeBorder = 6;
constexpr int kTypeSilkTop = 7, kTypeSilkBottom = 8, kTypeMaskTop = 11, kTypeMaskBottom = 12;
constexpr int kTypeTemporary = 13, kTypePosPlane = 14, kTypeRefdesTop = 16, kTypeRefdesBottom = 17;
constexpr int kTypePasteTop = 19, kTypePasteBottom = 20, kTypeNcData = 21;
// Bounds exported layers of every type together, not only copper ones; pads_layer_numbers refuses
// a design that has more.
constexpr int kMaxExported = 30;

// Layers that fail this test keep kPadsxNotExported as their number, and the item and layer
// writers pass them over by that value.
bool padsx_exported(const LayerRec* layer) { return layer->type != kTypeTemporary && layer->type != kTypeNcData; }

// Both plane types count as copper here, so they take numbers from the copper range and raise the
// copper count.
bool padsx_copper(int type)
{
    return type == kTypeTop || type == kTypeInternal || type == kTypeNegPlane || type == kTypeBottom ||
           type == kTypePosPlane;
}

// Null without an application or a current list, so the loops over the layers then simply do not
// run.
LayerRec* padsx_layers(AppState* app)
{
    return app && app->current_list ? static_cast<LayerRec*>(app->current_list->first) : nullptr;
}

// The argument is passed twice because a message text may name it once or twice; a null argument
// or a message that is not found becomes empty text.
void padsx_message(int number, int severity, const char* argument)
{
    int help = 0;
    const char* format = msg_get(kPadsxModule, number, &help, nullptr, nullptr);
    char text[512];
    str_format(text, sizeof text, format ? format : "", argument ? argument : "", argument ? argument : "");
    msg_show(text, severity, help);
}

// Negative planes are ROUTING as well; what sets them apart in the layer block is the PLANE and
// ROUTABLE lines. The border type has no case and falls to UNASSIGNED.
const char* padsx_type_word(int type)
{
    switch (type) {
    case kTypeTop:
    case kTypeInternal:
    case kTypeNegPlane:
    case kTypeBottom:
    case kTypePosPlane: return "ROUTING";
    case kTypeSilkTop:
    case kTypeSilkBottom:
    case kTypeRefdesTop:
    case kTypeRefdesBottom: return "SILK_SCREEN";
    case kTypeMaskTop:
    case kTypeMaskBottom: return "SOLDER_MASK";
    case kTypePasteTop:
    case kTypePasteBottom: return "PASTE_MASK";
    default: return "UNASSIGNED";
    }
}

}  // namespace

// Must run before pads_layer_numbers, which fills the two tables allocated here. The answer is 0,
// or 2 when memory runs out.
int pads_export_begin(AppState* app, int highest, int version_flag, int long_flag)
{
    // These flags stay set once raised, as pads_put_piece does with warn_width_clamped, so each
    // export has to start with them at zero.
    g_padsx.warn_polygon_split = g_padsx.warn_width_clamped = g_padsx.warn_text_width = 0;
    g_padsx.warn_pad_clamped = g_padsx.warn_pad_small = g_padsx.warn_unfilled_hatch = 0;
    // piece_limit is the largest number of corners in one piece; pads_piece_size reads it to
    // decide where a long outline is split.
    g_padsx.piece_limit = long_flag ? 5000000 : 99;
    g_padsx.item_limit = long_flag ? 5000000 : 11000;
    cad_export_begin(app, &g_padsx.cad, version_flag ? 1 : 0, 21);
    g_padsx.via_counter = 0;
    pads_pad_entries_free();
    // The tables are indexed by layer number, so a highest number of 7 needs 8 slots. With -1,
    // meaning no usable number, one slot is still allocated rather than none.
    const int slots = highest + 1 > 0 ? highest + 1 : 1;
    g_padsx.layer_number = static_cast<std::int32_t*>(mem_alloc(std::uint32_t(slots) * sizeof(std::int32_t)));
    g_padsx.stack_layer = static_cast<std::int32_t*>(mem_alloc(std::uint32_t(slots) * sizeof(std::int32_t)));
    if (!g_padsx.layer_number || !g_padsx.stack_layer) {
        pads_export_end(highest);
        return 2;
    }
    g_padsx.layer_slots = slots;
    cad_unhighlight_pads(app);
    // Clears the top bit of the flags on every net and leaves the other seven bits as they are, so
    // that marks left from earlier work do not count in this export.
    for (NetRec* net = net_first(app); net; net = net_next(net))
        net->flags = std::uint8_t(net->flags & 0x7F);
    return 0;
}

// The pointers are nulled and the slot count zeroed, so a repeated call does not free a table
// twice, and pads_layer_number answers kPadsxNotExported from then on.
void pads_export_end(int)
{
    if (g_padsx.layer_number)
        mem_free(g_padsx.layer_number, std::uint32_t(g_padsx.layer_slots) * sizeof(std::int32_t));
    if (g_padsx.stack_layer)
        mem_free(g_padsx.stack_layer, std::uint32_t(g_padsx.layer_slots) * sizeof(std::int32_t));
    g_padsx.layer_number = g_padsx.stack_layer = nullptr;
    g_padsx.layer_slots = 0;
    // The shared export state is released only if it is the one this export started; one that
    // belongs to another export stays.
    if (cad_export_current() == &g_padsx.cad)
        cad_export_free();
    pads_pad_entries_free();
}

// Numbers the copper first: top is 1, bottom equals the copper count, inner copper lies between,
// and the rest follow. A list of top, silk, inner, bottom, mask has 3 copper layers and gets 1, 4,
// 2, 3, 5. Answers 1 after a message if top or bottom is lacking or there are too many layers.
int pads_layer_numbers(AppState* app, int, int* copper_count)
{
    LayerRec* top = nullptr;
    LayerRec* bottom = nullptr;
    // The first layer of each outer type wins. A further one of the same type is still copper and
    // gets an inner number.
    for (LayerRec* l = padsx_layers(app); l; l = l->next) {
        if (l->type == kTypeTop && !top)
            top = l;
        if (l->type == kTypeBottom && !bottom)
            bottom = l;
    }
    if (!top || !bottom) {
        padsx_message(2, kSeverityError, nullptr);
        return 1;
    }
    // kPadsxNotExported also means "not numbered yet" in the last loop, so the tables must be
    // filled with it before the first number is set.
    for (int i = 0; i < g_padsx.layer_slots; ++i)
        g_padsx.layer_number[i] = g_padsx.stack_layer[i] = kPadsxNotExported;
    // The copper has to be counted before any number is given, because the bottom layer takes the
    // count itself and the other layers start one after it.
    int exported = 0, copper = 0;
    for (LayerRec* l = padsx_layers(app); l; l = l->next) {
        if (!padsx_exported(l))
            continue;
        ++exported;
        if (padsx_copper(l->type))
            ++copper;
    }
    if (exported > kMaxExported) {
        padsx_message(12, kSeverityError, nullptr);
        return 1;
    }
    g_padsx.copper_count = copper;
    if (copper_count)
        *copper_count = copper;
    // Records the layer's number and its pad stack level. Top has level -2 and bottom 0, while
    // every other layer uses its own number as level. A layer number outside the tables is
    // ignored.
    auto set = [](LayerRec* l, int number, int level) {
        if (l->number >= 0 && l->number < g_padsx.layer_slots) {
            g_padsx.layer_number[l->number] = number;
            g_padsx.stack_layer[l->number] = level;
        }
    };
    set(top, 1, -2);
    set(bottom, copper, 0);
    // Top and bottom are already set, so the loop passes them by; inner copper starts at 2 and can
    // run up to just below the bottom's number.
    int next_copper = 2, next_other = copper + 1;
    int border = kPadsxNotExported;
    for (LayerRec* l = padsx_layers(app); l; l = l->next) {
        if (!padsx_exported(l) || l->number < 0 || l->number >= g_padsx.layer_slots)
            continue;
        if (g_padsx.layer_number[l->number] == kPadsxNotExported) {
            const int number = padsx_copper(l->type) ? next_copper++ : next_other++;
            set(l, number, number);
        }
        // With several border layers the last one in the list becomes the board layer.
        if (l->type == kTypeBorder)
            border = g_padsx.layer_number[l->number];
    }
    // Without a border layer the next free number is reserved for one, and pads_write_layer_data
    // then writes a block for it. If no number is left, board_layer stays kPadsxNotExported.
    if (border == kPadsxNotExported && next_other < kMaxExported)
        border = next_other;
    g_padsx.board_layer = border;
    return 0;
}

// Finds the smallest height and the smallest pen width among the reference texts of all
// components; -1 stands for "none found yet". With no such text the defaults near the end apply.
void pads_refname_size(AppState* app, std::int32_t* height, std::int32_t* width)
{
    std::int32_t h = -1, w = -1;
    bool differ = false;
    for (Component* c = cmp_first(app); c; c = cmp_next(c)) {
        ListHead* items = cmp_refdes_items(c);
        for (Item* item = items ? itm_first(items) : nullptr; item; item = itm_next(item)) {
            if (itm_kind(item) != kItemText)
                continue;
            TextStyle* style = itm_text_style(item);
            const std::int32_t th = style ? style->height : 0;
            if (h < 0) {
                h = th;
            } else if (th != h) {
                differ = true;
                h = th < h ? th : h;
            }
            // A negative width means the text is drawn with an aperture, and only then does the
            // size of that aperture count towards the width.
            if (item->width < 0) {
                const std::int32_t x = apt_table_entry_size_x(app->apertures, item->aperture);
                w = w < 0 || x < w ? x : w;
            }
        }
    }
    if (h < 0)
        h = 1270000;
    if (w < 0)
        w = 127000;
    // Only differing heights raise the warning, which quotes the smallest height as the one kept;
    // differing widths pass silently.
    if (differ)
        padsx_message(6, kSeverityWarning, unit_format_db_cur_trimmed(app, h));
    *height = h;
    *width = w;
}

// Takes size less tool size for each aperture of type 5, keeps the smallest and answers half of
// it, the width on one side. Differences of 200000 and 240000 give 100000 and a warning; no such
// aperture gives 254000.
void pads_thermal_width(AppState* app, std::int32_t* width)
{
    std::int32_t kept = -1;
    bool differ = false;
    const int n = apt_table_capacity(app->apertures);
    for (int i = 0; i < n; ++i) {
        if (apt_table_entry_type(app->apertures, i) != 5)
            continue;
        Aperture* a = apt_table_get(app->apertures, i);
        const std::int32_t d = apt_size_x(a) - apt_nc_tool_size(a);
        if (kept < 0) {
            kept = d;
        } else if (d != kept) {
            differ = true;
            kept = d < kept ? d : kept;
        }
    }
    const std::int32_t result = kept < 0 ? 254000 : kept / 2;
    if (differ)
        padsx_message(7, kSeverityWarning, unit_format_db_cur_trimmed(app, result));
    *width = result;
}

// Versions 0 to 3 pick the first line of the file, and any other number is treated as 3. Needs the
// copper count from pads_layer_numbers.
int pads_write_header(AppState* app, std::FILE* stream, int version, int copper_count)
{
    static const char* const kVersions[] = {"*PADS-PERFORM-V6-BASIC*", "!PADS-POWERPCB-V2.0-BASIC!",
                                            "!PADS-POWERPCB-V2.1-BASIC!", "!PADS-POWERPCB-V2.1-BASIC!"};
    const char* name = app->file_names[app->current_editor][0] ? app->file_names[app->current_editor] : "(Untitled)";
    char database[kPathSize + 16];
    str_format(database, sizeof database, "Database: %s", name);
    std::int32_t ref_height = 0, ref_width = 0, thermal = 0;
    // the values (and their warnings) come even after a failed line
    pads_refname_size(app, &ref_height, &ref_width);
    pads_thermal_width(app, &thermal);
    // Scaled in design units and cut to a whole number before pads_put_coord multiplies by three:
    // the default 1270000 becomes 1454626.
    const std::int32_t scaled = std::int32_t(double(ref_height) * 1.145375);
    // The chain stops at the first writer that fails. That writer has already shown the message,
    // so the caller only needs the 1.
    return pads_put_text(kVersions[version < 0 || version > 3 ? 3 : version], stream) ||
           pads_put_line(" DESIGN DATABASE ASCII FILE 1.0", stream) || pads_put_text("*REMARK* ", stream) ||
           pads_put_line(out_version_line(app), stream) || pads_put_text("*REMARK* ", stream) ||
           pads_put_line(database, stream) || pads_put_line("*PCB*        GENERAL PARAMETERS OF THE PCB DESIGN", stream) ||
           pads_put_text("MAXIMUMLAYER ", stream) || pads_put_int(copper_count, stream) ||
           pads_put_newline(stream) || pads_put_text("REFNAMESIZE ", stream) || pads_put_coord(scaled, stream) ||
           pads_put_coord(ref_width, stream) || pads_put_newline(stream) || pads_put_text("THERLINEWID ", stream) ||
           pads_put_coord(thermal, stream) || pads_put_newline(stream) || pads_put_text("HATCHGRID      ", stream) ||
           pads_put_coord(25400, stream) || pads_put_newline(stream);
}

// ---- LAYER DATA ----

int pads_write_layer_block(int type, const char* name, int number, LayerIndexNode* first, std::FILE* stream,
                           const char* const* associated)
{
    // Only the negative plane is written as a CAM plane with its nets; a positive plane gets PLANE
    // NONE and stays routable.
    const bool plane = type == kTypeNegPlane;
    std::vector<std::string> nets;
    if (plane) {
        // The nets of a plane are the owners of its polygons of subtype 2. A net with several
        // polygons is listed once, in the order first met.
        for (LayerIndexNode* node = first; node; node = node->next) {
            Item* item = node->item;
            if (!item || itm_kind(item) != kItemPoly || itm_poly_subtype(item) != 2 || !node->owner)
                continue;
            std::string net = static_cast<NetRec*>(node->owner)->name;
            bool seen = false;
            for (const std::string& n : nets)
                seen = seen || n == net;
            if (!seen)
                nets.push_back(net);
        }
    }
    if (pads_put_text("LAYER", stream) || pads_put_int(number, stream) || pads_put_newline(stream) ||
        pads_put_line("{", stream) || pads_put_pair("LAYER_NAME ", name, stream) || pads_put_newline(stream) ||
        pads_put_text("LAYER_TYPE ", stream) || pads_put_line(padsx_type_word(type), stream) ||
        pads_put_pair("PLANE ", plane ? "CAM" : "NONE", stream) || pads_put_newline(stream))
        return 1;
    static const char* const kAssociated[4] = {"ASSOCIATED_SILK_SCREEN ", "ASSOCIATED_PASTE_MASK ",
                                               "ASSOCIATED_SOLDER_MASK ", "ASSOCIATED_ASSEMBLY "};
    // A null array means no ASSOCIATED lines at all, and a null entry drops just its own line. The
    // order here must match top_types and bottom_types in pads_write_layer_data.
    for (int i = 0; associated && i < 4; ++i)
        if (associated[i] && (pads_put_pair(kAssociated[i], associated[i], stream) || pads_put_newline(stream)))
            return 1;
    for (const std::string& net : nets) {
        // Skips names that are empty or consist only of blanks, which would leave a NET line
        // without a value.
        if (net.find_first_not_of(' ') == std::string::npos)
            continue;
        // Net names are cut to 16 characters and put in capitals: "gnd_analog_supply" becomes
        // "GND_ANALOG_SUPPL".
        std::string cut = net.substr(0, 16);
        for (char& ch : cut)
            ch = char(std::toupper(static_cast<unsigned char>(ch)));
        if (pads_put_pair("NET ", cut.c_str(), stream) || pads_put_newline(stream))
            return 1;
    }
    const bool routable = type == kTypeTop || type == kTypeInternal || type == kTypeBottom || type == kTypePosPlane;
    return pads_put_line(type == kTypeTop ? "COMPONENT Y" : "COMPONENT N", stream) ||
           pads_put_line(routable ? "ROUTABLE Y" : "ROUTABLE N", stream) || pads_put_line("VISIBLE Y", stream) ||
           pads_put_line("SELECTABLE Y", stream) || pads_put_line("}", stream);
}

// Relies on the numbers set by pads_layer_numbers. The list is walked twice because the top
// layer's block may come before the layers it has to name.
int pads_write_layer_data(AppState* app, std::FILE* stream)
{
    if (pads_put_line("LAYER DATA", stream) || pads_put_line("{", stream))
        return 1;
    bool border = false;
    // the outer copper layers name their silk, paste, mask and assembly
    // layers, so that a reader gives those layers their sides and types
    const int top_types[4] = {kTypeSilkTop, kTypePasteTop, kTypeMaskTop, kTypeRefdesTop};
    const int bottom_types[4] = {kTypeSilkBottom, kTypePasteBottom, kTypeMaskBottom, kTypeRefdesBottom};
    const char* top_names[4] = {};
    const char* bottom_names[4] = {};
    LayerRec* top = nullptr;
    LayerRec* bottom = nullptr;
    for (LayerRec* l = padsx_layers(app); l; l = l->next) {
        // Both loops skip layers without a positive number, so an associated name belongs to a
        // layer that gets its own block.
        if (pads_layer_number(l) <= 0)
            continue;
        top = top || l->type != kTypeTop ? top : l;
        bottom = bottom || l->type != kTypeBottom ? bottom : l;
        for (int i = 0; i < 4; ++i) {
            if (l->type == top_types[i] && !top_names[i])
                top_names[i] = lyr_name(l);
            if (l->type == bottom_types[i] && !bottom_names[i])
                bottom_names[i] = lyr_name(l);
        }
    }
    for (LayerRec* l = padsx_layers(app); l; l = l->next) {
        const int number = pads_layer_number(l);
        if (number <= 0)
            continue;
        // Compared by address, so only the first top and the first bottom layer carry the
        // associated names.
        const char* const* associated = l == top ? top_names : l == bottom ? bottom_names : nullptr;
        if (pads_write_layer_block(l->type, lyr_name(l), number, itm_index_first(l->item_index), stream, associated))
            return 1;
        border = border || l->type == kTypeBorder;
    }
    // Writes the block for the number that pads_layer_numbers reserved when the design has no
    // border layer of its own.
    if (!border && g_padsx.board_layer > 0 &&
        pads_write_layer_block(kTypeBorder, "BorderLyr", g_padsx.board_layer, nullptr, stream))
        return 1;
    return pads_put_line("}", stream);
}
