// The layer table's section: written as "*LAYERSWID4", read in that form and
// the five older ones ("*LAYERS", "*LAYERSWDF", "*LAYERSWID", "*LAYERSWID2",
// "*LAYERSWID3"). A numbered form replaces the list's layers: the layers it
// does not name are deleted, but for those objects read before it are on.
#include "design/design.h"
#include "design/footprint.h"
#include "edit/edit.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/frame.h"
#include "model/fields.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"

namespace {

constexpr int kDlyrFixedLines = 32;       // the two oldest forms: layers 0..31
constexpr int kDlyrLineMax = 80;
constexpr int kDlyrNameMax = 15;
constexpr int kDlyrTypeComposite = 5;
constexpr int kDlyrTypeGraphic = 4;
constexpr int kDlyrTypeDrillPl = 9;
constexpr int kDlyrTypeMill = 10;
constexpr int kDlyrTypeDrillUnp = 15;

// numbers after the name, per form
const int kDlyrNumbersOfForm[6] = {3, 4, 4, 5, 6, 7};

// The same for the numbered forms, which the program writes whole: the line
// is a name and exactly k unsigned numbers after it; a number missing or not
// whole is a fault of the load (0).
int dlyr_split_whole(std::FILE* stream, int number, const char* line, int k, char* name, std::int32_t* numbers)
{
    Fields f;
    ImportFault fault{};
    f.fault = &fault;
    f.record = "layer";
    fields_split(&f, line, FieldSyntax::kBlanks);
    const int n = fields_count(&f);
    int ok = fields_expect(&f, k + 1, -1);
    for (int i = 0; ok && i < k; ++i) {
        std::int64_t v = 0;
        static const char* const kNames[] = {"type", "draw colour", "flash colour", "status",
                                             "fixture", "tool table", "NC subtype"};
        const int field = n - k + i;
        ok = field_int_in(&f, field, k == 7 ? kNames[i] : "number", 0, INT32_MAX, &v);
        numbers[i] = static_cast<std::int32_t>(v);
    }
    if (!ok) {
        dsn_fault(stream, "layer %d: %s", number, fault.what);
        return 0;
    }
    std::string joined;
    for (int i = 0; i < n - k; ++i)
        joined += std::string(i ? " " : "") + field_text(&f, i);
    dsn_clean_name(name, joined.c_str());
    return 1;
}

// Splits a record line into a name and its last k unsigned numbers; fields
// the line lacks stay 0.
void dlyr_split_line(char* line, int k, char* name, std::int32_t* numbers)
{
    for (int i = 0; i < k; ++i)
        numbers[i] = 0;
    char* end = line + std::strlen(line);
    for (int i = k - 1; i >= 0; --i) {
        char* p = end;
        while (p > line && p[-1] == ' ')
            --p;
        char* digits_end = p;
        while (p > line && std::isdigit(static_cast<unsigned char>(p[-1])))
            --p;
        if (p == digits_end)
            break;
        std::int64_t v = 0;
        for (char* q = p; q < digits_end; ++q)
            v = v * 10 + (*q - '0') > 0x7fffffff ? 0x7fffffff : v * 10 + (*q - '0');
        numbers[i] = static_cast<std::int32_t>(v);
        end = p;
    }
    *end = 0;
    dsn_trim(line);
    dsn_clean_name(name, line);
}

void dlyr_apply(AppState* app, LayerRec* layer, int form, const char* name, const std::int32_t* v,
               ListHead* tool_tables)
{
    (void)app;
    if (name[0])
        str_copy_n(layer->name, name, sizeof layer->name);
    layer->type = v[0] == kDlyrTypeComposite ? kDlyrTypeGraphic : v[0];
    if (form == 0) {
        layer->draw_color = layer->flash_color = v[1];
        layer->status = static_cast<std::uint8_t>(v[2]);
    } else {
        layer->draw_color = v[1];
        layer->flash_color = v[2];
        layer->status = static_cast<std::uint8_t>(v[3]);
    }
    layer->fixture = form >= 3 ? v[4] : 0;
    layer->tool_table = form >= 4 && v[5] ? nc_tbl_find(tool_tables, v[5]) : nullptr;
    layer->nc_subtype = form >= 5 ? v[6] : 0;
}

// Whether objects already read are on the layer.
bool dlyr_in_use(LayerRec* layer)
{
    // the item index starts with a sentinel that names no Item
    return pad_ref_first(layer->pad_refs) || itm_index_first(layer->item_index) ||
           (layer->nc_paths && layer->nc_paths->first);
}

// footprints read before the section hold their NC paths' layer in their
// own NC data, not in the layer's path list
bool dlyr_in_footprint_nc(AppState* app, LayerRec* layer)
{
    for (int i = 0; i <= 2; ++i)
        for (FootprintDef* fp = lib_fp_first(dsn_footprint_list(app, i)); fp; fp = fp->next)
            if (ListHead* data = lib_fp_nc_data(fp); data && nc_symdef_layer_entry(data, layer))
                return true;
    return false;
}

// composites read before the section hold the layer record itself
bool dlyr_in_composite(AppState* app, LayerRec* layer)
{
    for (Composite* c = comp_first(app); c; c = comp_next(c))
        if (comp_slot_of_layer(c, layer) >= 0)
            return true;
    return false;
}

} // namespace

void dsn_read_layer_records(AppState* app, ListHead* layers, ListHead* tool_tables, std::FILE* stream, int form)
{
    if (!layers || !stream || form < 0 || form > 5)
        return;
    int k = kDlyrNumbersOfForm[form];
    int numbered = form >= 2;
    if (numbered)
        for (LayerRec* l = lyr_nth(layers, 0); l; l = l->next)
            l->export_flag = 0;
    char word[128];
    char line[kDlyrLineMax + 1];
    char name[kDlyrNameMax + 1];
    std::int32_t v[7];
    for (int i = 0; numbered || i < kDlyrFixedLines; ++i) {
        int number = i;
        if (numbered) {
            if (!dsn_read_word(stream, word, sizeof word))
                break;
            if (str_icompare(word, dsn_keyword(DK_S_END_LAYERS)) == 0)
                break;
            std::int64_t parsed = 0;
            if (!field_parse_int(word, kFieldIntegerStrict, INT64_MIN, INT64_MAX, &parsed)) {
                // a record starts with its layer number
                dsn_fault(stream, "the layer record starts with \"%.40s\", not a layer number", word);
                break;
            }
            if (parsed < 0 || parsed > kLayerNumberMax) {
                // a number no layer can have: the layer and what lies on it
                // would be lost
                dsn_fault(stream, "the layer record's number %.40s is outside 0 to %d", word, kLayerNumberMax);
                break;
            }
            number = static_cast<int>(parsed);
        }
        if (!dsn_read_field(line, sizeof line, stream)[0] && std::feof(stream))
            break;
        if (!numbered)
            dlyr_split_line(line, k, name, v);
        else if (!dlyr_split_whole(stream, number, line, k, name, v))
            break;
        LayerRec* layer = nullptr;
        if (form == 0)
            layer = lyr_find(layers, number);
        else
            layer = dsn_map_layer_or_create(layers, number);
        if (!layer)
            continue;
        dlyr_apply(app, layer, form, name, v, tool_tables);
        if (numbered)
            layer->export_flag = 1;
    }
    if (!numbered)
        return;
    LayerRec* l = lyr_nth(layers, 0);
    while (l) {
        LayerRec* next = l->next;
        // A layer the section leaves out goes, unless objects read before
        // the section (pads, items, NC paths, footprints' NC paths) are on
        // it: they keep pointers to it, so it stays with its objects.
        if (l->export_flag)
            l->export_flag = 0;
        else if (!dlyr_in_use(l) && !dlyr_in_composite(app, l) && !dlyr_in_footprint_nc(app, l))
            lyr_delete(app, layers, l);
        l = next;
    }
}

void dsn_clean_name(char* out, const char* in)
{
    int n = 0;
    for (const char* p = in ? in : ""; *p && n < kDlyrNameMax; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c > ' ' && c < 127)
            out[n++] = static_cast<char>(c);
    }
    out[n] = 0;
}

namespace {

// The design's table of that name; a new one is a mill (2) or drill (3) table.
NcToolTable* dlyr_default_table(AppState* app, ListHead* tables, const char* name, int kind)
{
    NcToolTable* table = nc_tbl_find_by_name(tables, name);
    return table ? table : nc_tbl_add(app, tables, nc_tbl_max_number(tables) + 1, kind, name);
}

} // namespace

int dsn_layer_default_tool_tables(AppState* app)
{
    ListHead* tables = nc_tbl_list(app);
    for (LayerRec* l = lyr_nth(app->lists[0], 0); l; l = l->next) {
        if (l->tool_table)
            continue;
        if (l->type == kDlyrTypeMill)
            l->tool_table = dlyr_default_table(app, tables, "Mill Tools", 2);
        else if (l->type == kDlyrTypeDrillPl || l->type == kDlyrTypeDrillUnp)
            l->tool_table =
                dlyr_default_table(app, tables, l->fixture ? "Test Fixture Drill Tools" : "Drill Tools", 3);
    }
    return 1;
}

namespace {

int dlyr_write_records(AppState* app, std::FILE* stream, int blank_every)
{
    if (dsn_write_head(stream, DK_S_LAYERSWID4))
        return 1;
    int n = 0;
    for (LayerRec* l = lyr_nth(app->lists[0], 0); l; l = l->next) {
        char name[kDlyrNameMax + 1];
        dsn_clean_name(name, l->name);
        if (dsn_printf(stream, "%d %s %d %2d %2d %d %d %d %d\n", l->number, name, l->type, l->draw_color,
                       l->flash_color, l->status, l->fixture, nc_tbl_number(l->tool_table), l->nc_subtype))
            return 1;
        if (blank_every && ++n % blank_every == 0 && dsn_printf(stream, "\n"))
            return 1;
    }
    return dsn_write_end(stream, DK_S_END_LAYERS);
}

} // namespace

int dsn_write_layers(AppState* app, std::FILE* stream)
{
    return dlyr_write_records(app, stream, 0) || dsn_write_layermaps(app, stream) || dsn_write_files(app, stream);
}

int dsn_write_layers_defaults(AppState* app, std::FILE* stream)
{
    return dlyr_write_records(app, stream, 4);
}
