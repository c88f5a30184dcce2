// "$$attribute" of the geometry file: a named property of the current
// geometry. A fixed table acts on board outlines, footprint pins, unplated
// drills, power nets and artwork layers at once, drops others, and stores the
// rest on the geometry for the padstack and footprint builder.
#include <cstdio>
#include <cstring>
#include <string>

#include "cadx/mentor_internal.h"
#include "model/fields.h"
#include "checks/checks.h"
#include "design/design.h"
#include "design/footprint.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"

namespace {

// keyword codes of the creating statements whose geometries are no board
constexpr std::int32_t kMpCreateComponent = 180, kMpCreatePin = 184, kMpCreateVia = 188;


// Message module in which mentor_size_message looks up its texts.
constexpr int kMpModule = 660;
// Layer type that sends an artwork layer to the planes list; a layer of another type goes to
// others.
constexpr int kMpNegPlane = 2;
constexpr int kMpDrillTool = 3;
constexpr int kMpPlatedPath = 2;
// Option values a property keeps when its statement leaves the two keyword fields out.
constexpr std::int32_t kMkMarkAbsent = 231, kMkScaleAbsent = 234;

using MentorPropertyHandler = int (*)(MentorImport* import, const char* name, const char* value,
                                      MentorPointList* points);

// the point at hand: the property's first, else the current list's first
const MentorPoint* mentor_point_at_hand(const MentorImport* import, const MentorPointList* points)
{
    // The result is null when both lists are empty. It points into one of them, so it must be read
    // before mentor_drop_both frees them.
    return points->first ? points->first : import->points.first;
}

// Ends the use of both the property's own points and the import's current list. Handlers call it
// once they have read their coordinates, since pointers into either list dangle afterwards.
void mentor_drop_both(MentorImport* import, MentorPointList* points)
{
    mentor_points_free(points);
    mentor_points_free(&import->points);
}

// Returning 1 tells mentor_property_dispatch that the property is dealt with, so it is not stored;
// its points go too.
int mentor_property_ignore(MentorImport* import, const char*, const char*, MentorPointList* points)
{
    mentor_drop_both(import, points);
    return 1;
}

// Returning 0 with the points untouched lets mentor_property_dispatch go on to
// mentor_property_store, which takes the points over.
int mentor_property_keep(MentorImport*, const char*, const char*, MentorPointList*) { return 0; }

// Adds the layers named in the comma-separated value to the artwork whose number is in the
// property name. Names that match no layer are passed over, and a layer enters its list once
// however often it is named.
int mentor_property_artwork_layers(MentorImport* import, const char* name, const char* value, MentorPointList*)
{
    // A name without a readable number gives 0, so such properties gather under artwork 0.
    MentorArtwork* artwork = mentor_artwork_of(import, mentor_artwork_number(name));
    if (!artwork)
        return 0;
    std::string item;
    for (const char* rest = value; rest;) {
        rest = mentor_list_item(rest, &item);
        LayerRec* layer = mentor_layer_of_name(import, item.c_str());
        if (!layer)
            continue;
        MentorLayerRecNode** list = lyr_type(layer) == kMpNegPlane ? &artwork->planes : &artwork->others;
        MentorLayerRecNode** link = list;
        bool present = false;
        // One walk does two jobs: it looks for the layer and leaves link at the null pointer that
        // ends the list, so the new node is appended and the order of the value is kept.
        for (; *link; link = &(*link)->next)
            present = present || (*link)->layer == layer;
        if (present)
            continue;
        // The size must agree with the one mentor_chain_free passes to mem_free when
        // mentor_properties_free releases the list.
        auto* node = static_cast<MentorLayerRecNode*>(mem_alloc(sizeof(MentorLayerRecNode)));
        if (!node)
            return mentor_fail_memory(import);
        node->next = nullptr;
        node->layer = layer;
        *link = node;
    }
    return 0;  // stored as well
}

// Sets the artwork's name and reports the property as handled, so it is not stored. Unlike the
// ignored properties it frees just its own points and leaves the import's current list alone.
int mentor_property_artwork_name(MentorImport* import, const char* name, const char* value, MentorPointList* points)
{
    mentor_points_free(points);
    MentorArtwork* artwork = mentor_artwork_of(import, mentor_artwork_number(name));
    // Null comes back only when memory ran out, which mentor_artwork_of has reported by then.
    if (!artwork)
        return 1;
    // The earlier name is released before the new copy goes in, so the last definition for a
    // number wins.
    mentor_text_free(artwork->name);
    artwork->name = mentor_text_copy(value);
    if (!artwork->name)
        mentor_fail_memory(import);
    return 1;
}

// Draws the points as a line item among the current items. The property's own points win over the
// import's current list. Without points or an item list nothing is drawn, and in each case the
// points are dropped and 1 is returned; failures reach the caller through import->abort in
// mentor_property_dispatch.
int mentor_property_outline(MentorImport* import, const char*, const char*, MentorPointList* points)
{
    ListHead* items = mentor_current_items(import);
    const MentorPointList* source = points->first ? points : &import->points;
    // Outside a geometry the kind is 0, which is none of the three creating codes, so the outline
    // is allowed there.
    const std::int32_t kind = import->geometry ? import->geometry->kind : 0;
    const bool no_board = kind == kMpCreateComponent || kind == kMpCreatePin || kind == kMpCreateVia;
    if (items && source->first && no_board) {
        // the board's outline in a part, pin or via geometry: the board would have none
        const long line = import->reading ? import->reading->start_line : 0;
        // The fixed part of the message takes 74 characters and the terminator, so 80 bytes beside
        // the geometry name hold it.
        char text[kMentorGeometryNameKeep + 80];
        str_format(text, sizeof text,
                   "$$attribute record: the BOARD_OUTLINE in the geometry %s, which is no board\n",
                   import->geometry->name);
        mentor_error_at(import, line, text);
    } else if (items && source->first && !mentor_layer_find(import, "BOARD_OUTLINE")) {
        // the outline would be drawn on no layer
        mentor_field_fault(import, import->reading ? import->reading->start_line : 0, "$$attribute", 0,
                           "BOARD_OUTLINE", "name", "has no layer of the layers file to go on");
    } else if (items && source->first) {
        DrawAttr attr{};
        mentor_line_attr(import, "BOARD_OUTLINE", 0.0, &attr);
        ListHead* vertices = vtx_list_new();
        bool ok = vertices != nullptr;
        // A failed append clears ok and ends the loop, so one branch below cleans up after a
        // failure of the list, a vertex or the line item.
        for (MentorPoint* p = source->first; ok && p; p = p->next) {
            std::int32_t x = 0, y = 0;
            mentor_point(import, p->x, p->y, &x, &y);
            ok = vtx_append(vertices, x, y, 0) != nullptr;
        }
        // After a successful call the vertex list belongs to the new line item; after a failure it
        // is still owned here and is freed.
        if (!ok || !itm_add_line(import->state, items, vertices, &attr, nullptr, 0)) {
            vtx_list_free(vertices, 1);
            mentor_fail_memory(import);
        }
    }
    // Must stay last, because source refers to one of the two lists freed here.
    mentor_drop_both(import, points);
    return 1;
}

// Creates a footprint pin named by the value at the point at hand. Without a footprint or a point
// it returns 0 and leaves the points alone, so the property is stored on the geometry instead.
int mentor_property_pin(MentorImport* import, const char*, const char* value, MentorPointList* points)
{
    const MentorPoint* at = mentor_point_at_hand(import, points);
    if (!import->footprint || !at)
        return 0;
    // a pin defined twice: nets and padstacks would reach only the first
    ListHead* pins = lib_fp_pins(import->footprint);
    // The comparison is exact, so "A1" and "a1" are two different pins.
    for (CompPin* pin = pins ? static_cast<CompPin*>(pins->first) : nullptr; pin; pin = pin->next)
        if (value && std::strcmp(pin->name, value) == 0) {
            mentor_drop_both(import, points);
            const long line = import->reading ? import->reading->start_line : 0;
            return mentor_field_fault(import, line, "$$attribute", 1, value, "value", "names a pin defined already");
        }
    std::int32_t x = 0, y = 0;
    mentor_point(import, at->x, at->y, &x, &y);
    if (!pin_create(import->state, lib_fp_pins(import->footprint), nullptr, x, y, 0, -1, 0, value))
        mentor_fail_memory(import);
    // The coordinates were converted into x and y above, so the point behind at is no longer
    // needed.
    mentor_drop_both(import, points);
    return 1;
}

// Shows a numbered message with the size filled in. It returns nothing, so the drill handler
// carries on after it.
void mentor_size_message(int number, std::int32_t size)
{
    int help = 0;
    // The message text serves as the format and size is the sole argument, so it must hold exactly
    // one integer conversion. If no text is found, the bare number is shown.
    const char* format = msg_get(kMpModule, number, &help, nullptr, nullptr);
    char text[256];
    str_format(text, sizeof text, format ? format : "%d", size);
    msg_show(text, kSeverityError, help);
}

// Turns the value into a drill size, finds or adds the tool for it and puts a hit at the point at
// hand on the unplated drill layer. It returns 1 on each path, so the property is never stored,
// not even when its size cannot be read.
int mentor_property_unplated(MentorImport* import, const char*, const char* value, MentorPointList* points)
{
    AppState* app = import->state;
    double number = 0.0;
    if (!field_parse_real(value ? value : "", &number)) {
        char text[kMentorTextBytes + 64];
        str_format(text, sizeof text, "Drill size expected: %s\n", value ? value : "");
        mentor_drop_both(import, points);
        mentor_error(import, nullptr, text);
        return 1;
    }
    const std::int32_t size = mentor_length(import, number);
    // The name must equal kMtToolTable in mentor_tech.cpp: mentor_drill_layer attaches that table
    // to the drill layers, and the tool numbers used here are looked up through it.
    NcToolTable* table = nc_tbl_find_or_add(app, nc_tbl_list(app), "Mentor_Drills");
    int tool = 0;
    if (!table) {
        mentor_size_message(6, size);
    } else {
        tool = nc_tool_find_or_add_reference(table, size, kMpDrillTool);
        // After the message the hit is still added, under tool 0.
        if (tool <= 0) {
            tool = 0;
            mentor_size_message(5, size);
        }
    }
    // The drill layer comes from mentor_create_layers, so layers must exist before drills are
    // read; while it is null the tool is entered in the table but no hit is placed.
    const MentorPoint* at = mentor_point_at_hand(import, points);
    // without a table there is no tool to drill with: the hit is dropped
    if (table && at && import->unplated_drill) {
        std::int32_t x = 0, y = 0;
        mentor_point(import, at->x, at->y, &x, &y);
        NcPath* path = nc_path_find_or_add(app, lyr_nc_paths(import->unplated_drill), kMpPlatedPath, tool, 0);
        if (path)
            nc_drill_add_hit(app, path, x, y);
    }
    mentor_drop_both(import, points);
    return 1;
}

// Gives the n-th name of the value to the layer POWER_n as its net. For "GND,VCC" the net GND goes
// to POWER_1 and VCC to POWER_2.
int mentor_property_power_nets(MentorImport* import, const char*, const char* value, MentorPointList* points)
{
    std::string item;
    int count = 0;
    for (const char* rest = value; rest;) {
        rest = mentor_list_item(rest, &item);
        // Just the first eight characters are compared, so "no_power_1" ends the list as well.
        if (str_nicompare(item.c_str(), "no_power", 8) == 0)
            break;
        // Counted before the layer lookup, so a missing POWER_2 uses up the second name and the
        // third still goes to POWER_3.
        ++count;
        char line_name[32];
        str_format(line_name, sizeof line_name, "POWER_%d", count);
        MentorLayer* line = mentor_layer_find(import, line_name);
        if (!line)
            continue;
        // The net is made here if the design lacks it; names without a layer never get this far
        // and create none.
        NetRec* net = mentor_net_of_name(import, item.c_str());
        line->power_net = net;
        if (net)
            mentor_power_net_add(import, item.c_str(), net);
    }
    mentor_drop_both(import, points);
    return 1;
}

// A name or pattern and its handler. A nonzero result from the handler ends the dispatch; 0 lets
// the search go on and, if no other entry takes the property, has it stored.
struct MentorPropertyEntry {
    const char* name;
    MentorPropertyHandler handler;
};

// A name that is not listed is stored, the same outcome as with mentor_property_keep. In a pattern
// each "?" stands for one character.
const MentorPropertyEntry kMentorProperties[] = {
    {"ARTWORK_??_LAYER_DEFINITION", mentor_property_artwork_layers},
    {"ARTWORK_??_NAME_DEFINITION", mentor_property_artwork_name},
    {"ARTWORK_DEFINITION_IDENTIFIER", mentor_property_ignore},
    {"BOARD_DEFINITION_IDENTIFIER", mentor_property_ignore},
    {"BOARD_PLACEMENT_CLEARANCE", mentor_property_ignore},
    {"BOARD_PLACEMENT_GRID", mentor_property_ignore},
    {"BOARD_PLACEMENT_KEEPOUT", mentor_property_ignore},
    {"BOARD_ROUTING_OUTLINE", mentor_property_ignore},
    {"BOARD_THICKNESS", mentor_property_ignore},
    {"COMPONENT_HEIGHT", mentor_property_ignore},
    {"COMPONENT_LAYOUT_SURFACE", mentor_property_ignore},
    {"COMPONENT_LAYOUT_TYPE", mentor_property_ignore},
    {"COMPONENT_NOT_IN_BOM", mentor_property_ignore},
    {"COMPONENT_OUTLINE_OVERHANG", mentor_property_ignore},
    {"COMPONENT_PLACEMENT_OUTLINE", mentor_property_ignore},
    {"COMPONENT_SPECIFIC_LAYER_ON", mentor_property_ignore},
    {"DIAGONAL_ROUTING_ALLOWED", mentor_property_ignore},
    {"HPDL_DATECODE", mentor_property_ignore},
    {"HPDL_FUNCTION", mentor_property_ignore},
    {"HPDL_FUNCTION_LAYERS", mentor_property_ignore},
    {"HPDL_GEOM_LIB", mentor_property_ignore},
    {"POINTER", mentor_property_ignore},
    {"ROUTING_KEEPOUT", mentor_property_ignore},
    {"TRACE_KEEPOUT", mentor_property_ignore},
    {"VIA_KEEPOUT", mentor_property_ignore},
    {"BOARD_DEFAULT_PADSTACK", mentor_property_keep},
    {"BOARD_DEFAULT_VIA", mentor_property_keep},
    {"BOARD_ROUTING_LAYERS", mentor_property_keep},
    {"COMPONENT_DEFAULT_PADSTACK", mentor_property_keep},
    {"COMPONENT_FIDUCIAL", mentor_property_keep},
    {"COMPONENT_INSERT_CENTER", mentor_property_keep},
    {"COMPONENT_PADSTACK_OVERRIDE", mentor_property_keep},
    {"DEFAULT_PAD_SIZE", mentor_property_keep},
    {"DRILL_ORIGIN", mentor_property_keep},
    {"MILLING_ORIGIN", mentor_property_keep},
    {"TERMINAL_BURIED_VIA_DEFINITION", mentor_property_keep},
    {"TERMINAL_DRILL_SIZE", mentor_property_keep},
    {"TERMINAL_SURFACE_DEFINITION", mentor_property_keep},
    {"TERMINAL_THRUHOLE_DEFINITION", mentor_property_keep},
    {"TERMINAL_THRUVIA_DEFINITION", mentor_property_keep},
    {"BOARD_OUTLINE", mentor_property_outline},
    {"BOARD_PLACEMENT_OUTLINE", mentor_property_outline},
    {"COMPONENT_PIN_DEFINITION", mentor_property_pin},
    {"DRILL_DEFINITION_UNPLATED", mentor_property_unplated},
    {"POWER_NET_NAMES", mentor_property_power_nets},
};

// Plain entries are compared without regard to case, patterns character by character with exact
// case. "ARTWORK_03_NAME_DEFINITION" fits its pattern, while "ARTWORK_3_NAME_DEFINITION" is one
// character short and does not.
bool mentor_property_matches(const char* entry, const char* name)
{
    // This quick test also makes the case of the first letter count, even for plain entries.
    if (entry[0] != name[0])
        return false;
    if (!std::strchr(entry, '?'))
        return str_icompare(entry, name) == 0;
    if (std::strlen(entry) != std::strlen(name))
        return false;
    // Equal lengths keep name[i] inside the string. A "?" takes any character, not just a digit.
    for (std::size_t i = 0; entry[i]; ++i)
        if (entry[i] != '?' && entry[i] != name[i])
            return false;
    return true;
}

// What mentor_field_list gathers after the property name; fields the statement omits keep the
// defaults set here.
struct MentorAttributeFields {
    std::string value;
    std::int32_t option1 = kMkMarkAbsent;
    std::int32_t option2 = kMkScaleAbsent;
    MentorPointList points{};
};

// Field callback whose index counts from the value after the name. Index 3 has a class in kClasses
// but falls to the default and is not kept.
int mentor_attribute_field(MentorImport* import, MentorToken* token, int index, void* data)
{
    auto* f = static_cast<MentorAttributeFields*>(data);
    switch (index) {
    case 0: f->value = token->text; return 0;
    case 1: f->option1 = mentor_keyword(token->text); return 0;
    case 2: f->option2 = mentor_keyword(token->text); return 0;
    // Points from an earlier call are freed first, so a repeated field replaces them and leaks
    // nothing.
    case 4: mentor_points_free(&f->points); return mentor_read_points(import, token, &f->points);
    default: return 0;
    }
}

// For list nodes that own nothing else; next is read before the node is freed.
template <class T>
void mentor_chain_free(T* node)
{
    while (node) {
        T* next = node->next;
        mem_free(node, sizeof(T));
        node = next;
    }
}

}  // namespace

// Reads the opening parenthesis, the quoted name, a comma and up to five fields, then hands the
// result to mentor_property_dispatch. A nonzero return stops the caller's reading.
int mentor_geom_attribute(MentorImport* import, MentorToken* token)
{
    static const MentorFieldClass kClasses[] = {kMentorFieldString, kMentorFieldKeyword, kMentorFieldKeyword,
                                                kMentorFieldString, kMentorFieldPoints};
    if (mentor_expect_open(token) || mentor_token_next(token) || token->kind != kMentorString)
        return mentor_syntax_error(import, token);
    // Copied because reading further tokens overwrites token->text.
    const std::string name = token->text;
    if (mentor_expect_comma(token))
        return 1;
    MentorAttributeFields f{};
    // The list may have failed after some points were read, so they are released here too.
    if (mentor_field_list(import, token, kClasses, 5, 0, mentor_attribute_field, &f)) {
        mentor_points_free(&f.points);
        return 1;
    }
    const int result =
        mentor_property_dispatch(import, name.c_str(), f.value.c_str(), f.option1, f.option2, &f.points);
    // Frees points that no handler or store took. It relies on mentor_points_free leaving an empty
    // list, since many handlers have already freed this one.
    mentor_points_free(&f.points);
    return result;
}

// Tries the table entries in order and stores the property if none of them handles it.
int mentor_property_dispatch(MentorImport* import, const char* name, const char* value, std::int32_t option1,
                             std::int32_t option2, MentorPointList* points)
{
    for (const MentorPropertyEntry& entry : kMentorProperties) {
        if (!mentor_property_matches(entry.name, name))
            continue;
        // A handler's 1 means handled, not failed, so it is translated: the statement fails only
        // if the import was aborted meanwhile.
        if (entry.handler(import, name, value, points))
            return import->abort ? 1 : 0;
    }
    return mentor_property_store(import, name, value, option1, option2, points);
}

// Appends the property to the current geometry with its own copies of name and value. Order is
// kept, and a repeated name adds a second record.
int mentor_property_store(MentorImport* import, const char* name, const char* value, std::int32_t option1,
                          std::int32_t option2, MentorPointList* points)
{
    MentorGeometry* g = import->geometry;
    if (!g) {  // no geometry to hold it: dropped
        mentor_points_free(points);
        return 0;
    }
    auto* p = static_cast<MentorProperty*>(mem_alloc(sizeof(MentorProperty)));
    if (!p) {
        mentor_points_free(points);
        return mentor_fail_memory(import);
    }
    std::memset(p, 0, sizeof *p);
    p->name = mentor_text_copy(name);
    p->value = mentor_text_copy(value);
    p->option1 = option1;
    p->option2 = option2;
    // The points are moved, not copied. The caller's list is emptied next, or its later
    // mentor_points_free would release points the property now owns.
    p->points = *points;
    points->first = points->last = nullptr;
    if (g->property_last)
        g->property_last->next = p;
    else
        g->property_first = p;
    g->property_last = p;
    // By now the record is linked, so after a failed copy it stays reachable from the geometry,
    // with a null name or value.
    if (!p->name || !p->value)
        return mentor_fail_memory(import);
    return 0;
}

// Finds the artwork with this number or creates it. The list stays in ascending order without
// duplicates: with 1 and 4 present, asking for 3 stops at the link to 4 and inserts there.
MentorArtwork* mentor_artwork_of(MentorImport* import, std::int32_t number)
{
    MentorArtwork** link = &import->artworks;
    while (*link && (*link)->number < number)
        link = &(*link)->next;
    if (*link && (*link)->number == number)
        return *link;
    auto* artwork = static_cast<MentorArtwork*>(mem_alloc(sizeof(MentorArtwork)));
    if (!artwork) {
        mentor_fail_memory(import);
        return nullptr;
    }
    // Zeroing gives a new artwork no name and two empty layer lists.
    std::memset(artwork, 0, sizeof *artwork);
    artwork->number = number;
    artwork->next = *link;
    *link = artwork;
    return artwork;
}

// Takes an optional sign and the digits after the first underscore: "ARTWORK_12_NAME_DEFINITION"
// gives 12. A null name, a missing underscore or a refused number gives 0.
std::int32_t mentor_artwork_number(const char* name)
{
    const char* under = name ? std::strchr(name, '_') : nullptr;
    // the number that starts after the first "_" (ARTWORK_3 is 3)
    if (!under)
        return 0;
    const char* digits = under + 1;
    const char* end = digits + ((*digits == '+' || *digits == '-') ? 1 : 0);
    while (*end >= '0' && *end <= '9')
        ++end;
    std::int32_t number = 0;
    // The view ends after the last digit, so the rest of the name never reaches the parser.
    if (!field_parse_int32(std::string_view(digits, std::size_t(end - digits)), kFieldIntegerStrict, &number))
        return 0;
    return number;
}

// Puts the next list item in out and returns the text after its comma, or null after the last
// item, which ends the callers' loops. "GND, 'A,B',VCC" yields GND, then A,B, then VCC. A trailing
// comma yields one more, empty item.
const char* mentor_list_item(const char* text, std::string* out)
{
    out->clear();
    if (!text)
        return nullptr;
    const char* p = text;
    if (*p == '\'') {
        // A quote that is never closed takes the whole remaining text as the last item.
        const char* close = std::strchr(p + 1, '\'');
        if (!close) {
            out->assign(p + 1);
            return nullptr;
        }
        out->assign(p + 1, close);
        // Anything between the closing quote and the next comma is skipped.
        p = std::strchr(close + 1, ',');
        return p ? p + 1 : nullptr;
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    // The call goes one level deep at most, because the text now starts with the quote the first
    // branch handles.
    if (*p == '\'')
        return mentor_list_item(p, out);
    const char* comma = std::strchr(p, ',');
    if (!comma) {
        out->assign(p);
        return nullptr;
    }
    out->assign(p, comma);
    return comma + 1;
}

// Finds or creates the net under its shortened name. Lookup and creation use the same fitted text,
// so long names that shorten alike share one net.
NetRec* mentor_net_of_name(MentorImport* import, const char* name)
{
    AppState* app = import->state;
    char fitted[54];
    str_copy_n(fitted, name ? name : "", sizeof fitted);
    cad_short_net_name(fitted);
    NetRec* net = net_find(app, fitted);
    if (!net)
        net = net_create(app, net_list(app), fitted);
    return net;
}

// Records a power net once per name, ignoring case and keeping file order. A name already present
// returns 0 and keeps its first net.
int mentor_power_net_add(MentorImport* import, const char* name, NetRec* net)
{
    for (MentorPowerNet* p = import->power_nets; p; p = p->next)
        if (str_icompare(p->name, name) == 0)
            return 0;
    auto* record = static_cast<MentorPowerNet*>(mem_alloc(sizeof(MentorPowerNet)));
    if (!record)
        return mentor_fail_memory(import);
    record->name = mentor_text_copy(name);
    record->net = net;
    record->next = nullptr;
    MentorPowerNet** link = &import->power_nets;
    while (*link)
        link = &(*link)->next;
    *link = record;
    // The record is linked even if its name could not be copied, so mentor_properties_free still
    // releases it.
    return record->name ? 0 : mentor_fail_memory(import);
}

// Releases the power net and artwork records with their names and list nodes. The nets and layers
// they point to are left alone, and the heads are cleared so a second call finds nothing.
void mentor_properties_free(MentorImport* import)
{
    for (MentorPowerNet* p = import->power_nets; p;) {
        MentorPowerNet* next = p->next;
        mentor_text_free(p->name);
        mem_free(p, sizeof(MentorPowerNet));
        p = next;
    }
    import->power_nets = nullptr;
    for (MentorArtwork* a = import->artworks; a;) {
        MentorArtwork* next = a->next;
        mentor_text_free(a->name);
        mentor_chain_free(a->others);
        mentor_chain_free(a->planes);
        mem_free(a, sizeof(MentorArtwork));
        a = next;
    }
    import->artworks = nullptr;
}
