// PADS import, LAYER DATA pass: one read of the MISC section's layer blocks
// before the sections, filling g_pads.pads_layers (names, types, plane kinds,
// associated layers, plane nets) and the design layers' routing colours.
#include <cstring>
#include <initializer_list>

#include "model/import_guard.h"
#include "model/model.h"
#include "pads/pads_internal.h"

namespace {

constexpr int kPadsKeyLayerName = 0;
constexpr int kPadsKeyLayerType = 1;
constexpr int kPadsKeyPlane = 2;
constexpr int kPadsKeyAssocSilk = 4;
constexpr int kPadsKeyAssocAssembly = 7;
constexpr int kPadsKeyNet = 16;
constexpr int kPadsKeyOther = 32;
constexpr int kPadsKeyRoute = 20;
constexpr int kPadsKeyKeepout = 33;

int padsl_code(const char* word, const char* const* table, int count, int other)
{
    for (int i = 0; i < count; ++i)
        if (table[i] && std::strcmp(word, table[i]) == 0)
            return i;
    return other;
}

int pads_layer_keyword(const char* word)
{
    static const char* const kWords[] = {
        "LAYER_NAME", "LAYER_TYPE", "PLANE", "ROUTING_DIRECTION", "ASSOCIATED_SILK_SCREEN",
        "ASSOCIATED_PASTE_MASK", "ASSOCIATED_SOLDER_MASK", "ASSOCIATED_ASSEMBLY", "COMPONENT", "ROUTABLE",
        "VISIBLE", "SELECTABLE", "PREPREG", "LAYER_THICKNESS", "COPPER_THICKNESS", "DIELECTRIC", "NET", "COST",
        "ENABLED", "COLORS", "ROUTE", "VIA", "PAD", "COPPER", "2DLINE", "TEXT", "ERROR", "TOPCOMPONENT",
        "BOTTOMCOMPONENT", "REFDES", "PARTTYPE", "ATTRIBUTE", nullptr, "KEEPOUT",
    };
    return padsl_code(word, kWords, static_cast<int>(sizeof kWords / sizeof kWords[0]), 32);
}

int pads_layer_type_code(const char* word)
{
    static const char* const kTypes[] = {
        "UNASSIGNED", "ROUTING", "PLANE", "DRILL", "SILK_SCREEN", "PASTE_MASK", "SOLDER_MASK", "ASSEMBLY", "GENERAL",
    };
    if (std::strcmp(word, "COMPONENT") == 0)
        return 1;
    return padsl_code(word, kTypes, static_cast<int>(sizeof kTypes / sizeof kTypes[0]), 9);
}

int pads_plane_kind_code(const char* word)
{
    static const char* const kKinds[] = {"NONE", "CAM", "MIXED"};
    return padsl_code(word, kKinds, 3, 3);
}

// The value of a keyword line: one token as it is; several joined by "_";
// a keyword alone: empty. Cut to the 31 characters of the fields.
void padsl_value(PadsReader* r, char* out, int size)
{
    out[0] = '\0';
    if (r->token_count > 2) {
        // the text after the keyword token (the line may be indented)
        const char* p = r->line + (r->tokens[0] - r->raw_line) + std::strlen(r->tokens[0]);
        while (*p == ' ')
            ++p;
        int n = 0;
        bool gap = false;
        for (; *p && *p != '\r' && n < size - 1; ++p) {
            if (*p == ' ') {
                gap = true;
                continue;
            }
            if (gap && n > 0 && n < size - 1)
                out[n++] = '_';
            gap = false;
            if (n < size - 1)
                out[n++] = *p;
        }
        out[n] = '\0';
    } else if (r->token_count == 2) {
        str_copy_n(out, r->tokens[1], size);
    }
}

// A line of a layer block at depth 2 or more; 1 refuses the file.
int padsl_entry(PadsReader* r, int n, int depth)
{
    PadsLayerInfo& info = g_pads.pads_layers[n];
    if (n > g_pads.layer_data_count)
        g_pads.layer_data_count = n;
    char value[32];
    padsl_value(r, value, sizeof value);
    const char* second = r->token_count > 1 ? r->tokens[1] : "";
    const int key = pads_layer_keyword(r->tokens[0]);
    switch (key) {
    case kPadsKeyLayerName:
        // a layer has a name: the entry without one has lost it
        if (r->token_count < 2) {
            pads_field_error(r, 1, "layer name", "is missing");
            return 1;
        }
        str_copy_n(info.name, value, sizeof info.name);
        return 0;
    case kPadsKeyLayerType:
        info.layer_type = pads_layer_type_code(second);
        return info.layer_type == 9 ? 1 : 0;
    case kPadsKeyPlane:
        info.plane_kind = pads_plane_kind_code(second);
        if (info.plane_kind == 2)
            g_pads.mixed_planes = 1;
        return info.plane_kind == 3 ? 1 : 0;
    case kPadsKeyNet: {
        char name[54];
        str_copy_n(name, second, sizeof name);
        cad_short_net_name(name);
        return pads_layer_net_add(name, n) ? 1 : 0;
    }
    case kPadsKeyRoute: {
        std::int32_t c = 0;
        if (pads_tok_opt_int(r, 1, &c))
            return 1;
        const int colour = pads_colour(c);
        if (colour >= 0) {
            if (LayerRec* layer = lyr_find(r->app->current_list, n - 1)) {
                lyr_change_draw_color(layer, colour);
                lyr_change_flash_color(layer, colour);
            }
        }
        return 0;
    }
    case kPadsKeyKeepout:
        return 1;
    default:
        // the layer's own entries are words of the table: another word is
        // an entry damaged (a name, a type or an association lost with it)
        if (key == kPadsKeyOther && depth == 2) {
            pads_field_error(r, 0, "keyword", "is no entry of a layer block");
            return 1;
        }
        if (key >= kPadsKeyAssocSilk && key <= kPadsKeyAssocAssembly) {
            char* fields[] = {info.assoc_silk, info.assoc_paste, info.assoc_mask, info.assoc_assembly};
            str_copy_n(fields[key - kPadsKeyAssocSilk], value, 32);
        }
        return 0;
    }
}

bool padsl_is_header(PadsReader* r)
{
    if (r->token_count < 2 || str_icompare(r->tokens[0], "LAYER") != 0)
        return false;
    for (const char* w : {"DATA", "METRIC", "MILS", "INCHES"})
        if (str_icompare(r->tokens[1], w) == 0)
            return true;
    return false;
}

}  // namespace

int pads_colour(int pads_index)
{
    static const int kMap[16] = {-1, 14, 1, 0, 7, 6, 3, 2, 9, 8, 5, 4, 11, 10, 13, 12};
    return pads_index >= 1 && pads_index <= 15 ? kMap[pads_index] : -1;
}

namespace {

void padsl_free_nets(PadsLayerInfo& info)
{
    while (PadsNetName* net = info.nets) {
        info.nets = net->next;
        mem_free(net, sizeof *net);
    }
}

}  // namespace

void pads_layer_info_reset(int n)
{
    PadsLayerInfo& info = g_pads.pads_layers[n];
    padsl_free_nets(info);
    info = PadsLayerInfo{};
}

void pads_layer_nets_free()
{
    for (PadsLayerInfo& info : g_pads.pads_layers)
        padsl_free_nets(info);
}

void pads_layer_info_clear()
{
    for (int n = 0; n < kPadsLayerCount; ++n)
        pads_layer_info_reset(n);
}

int pads_layer_net_add(const char* name, int n)
{
    auto* net = static_cast<PadsNetName*>(mem_alloc(sizeof(PadsNetName)));
    if (!net)
        return 1;
    str_copy_n(net->name, name, sizeof net->name);
    net->next = g_pads.pads_layers[n].nets;
    g_pads.pads_layers[n].nets = net;
    return 0;
}

int pads_read_layer_data(PadsReader* r)
{
    if (!pads_next_line(r))
        return 1;
    while (pads_keyword_code(r->line) != 20)
        if (!pads_next_line(r))
            return 1;
    if (!pads_next_line(r))
        return 1;
    while (!padsl_is_header(r))
        if (!pads_next_line(r))
            return 1;
    g_pads.zero_layer = g_pads.zero_back_layer = nullptr;
    pads_layer_info_clear();
    g_pads.section = "MISC";
    int depth = 0, n = 0;
    bool layer_line = false;  // the LAYER line of the next layer's block was read
    pads_next_line(r);
    while (!r->at_end) {
        const char* first = r->tokens[0];
        if (first[0] == '{') {
            // a layer's block follows its LAYER line: one without it has
            // lost the line, and its entries would go unread
            if (depth == 1 && !layer_line) {
                pads_field_error(r, 0, "block", "opens a layer's block without its LAYER line");
                return 1;
            }
            ++depth;
        } else if (first[0] == '}') {
            --depth;
            n = 0;
            if (depth <= 1)
                layer_line = false;
        } else if (depth == 1 && std::strcmp(first, "LAYER") == 0) {
            layer_line = true;
            std::int32_t number = 0;
            if (pads_tok_int(r, 1, &number)) {
                pads_number_error(r, 1);
                return 1;
            }
            n = number;
            if (n <= 0 || n >= kPadsLayerCount)
                import_skip(r->line_number, "the LAYER DATA block of layer %d, which names no PADS layer, was passed over",
                            number);
        } else if (depth == 1) {
            // the block holds layers only: another line is a LAYER line
            // damaged, and the layer's block after it would go unread
            pads_field_error(r, 0, "keyword", "is no LAYER line of the LAYER DATA block");
            return 1;
        } else if (depth >= 2 && n > 0 && n < kPadsLayerCount) {
            if (padsl_entry(r, n, depth))
                return 1;
        }
        if (depth <= 0)
            break;
        pads_next_line(r);
    }
    pads_rewind_file(r);
    return 0;
}
