// The "*GRAPHIC" section: modal attribute records (layer, width, aperture,
// flags, group, layer-type binding) and one record per drawn item (lines,
// rectangles, circles, arcs, texts, polygons with voids and fills), read into
// and written from an Item list. Lines, arcs and circles on Mill layers of
// older files are read as NC paths instead (dsn_mill_convert.cpp).
#include <cstring>

#include "aperture/aperture.h"
#include "design/design.h"
#include "design/dsn_items.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "plat/msgbox.h"
#include "model/model.h"
#include "poly/poly.h"

namespace {

// Item kinds as itm_kind reports them to gr_write_item_record. A kind outside these six falls into
// its default case, which writes no record.
constexpr int kGrLine = 1;
constexpr int kGrRect = 2;
constexpr int kGrCircle = 4;
constexpr int kGrArc = 8;
constexpr int kGrText = 16;
constexpr int kGrPoly = 32;
// A bit in the vertex type, not an item kind. "LINETDROP" puts it on each vertex it reads, and the
// writer finds it with a bit test on the first vertex, so other type bits may stand beside it.
constexpr int kGrTeardropVertex = 64;
// Stands for no layer type yet, in the reader before a "SYM_LAYER" record and in the writer before
// one is written.
constexpr int kGrNoType = 31;
// The one layer type for which the subtype counts when a layer is looked up or made. For the
// others the type alone decides.
constexpr int kGrNcType = 21;
constexpr int kGrUnset = -32767;  // a last-written value no item has

// Modal state, kept between records and between sections: a value stays in force for the items
// after it until another record or one of the reset functions replaces it.
DsnItemReader g_gr_reader = {{nullptr, -1, 0, -1}, 0, 0, kGrNoType, nullptr, kGrNoType, 0};
// When set, takes the place of the program's current layer list in dsn_read_layers. The list is
// borrowed here, and dsn_item_reader_reset drops the pointer without freeing it.
ListHead* g_gr_read_layers = nullptr;
// The file's number of the current layer as the last "LAYER" record gave it
// (-1 before one): a merge's tool-table map is kept by file layer.
int g_gr_file_layer = -1;

// Library-file layer numbers mapped to the layers made for them this load.
constexpr int kGrLayerMapSize = 256;
LayerRec* g_gr_fp_layer_map[kGrLayerMapSize];

// Writer state: the last values written.
struct GrWriter {
    LayerRec* layer;
    // Needed beside the pointer because a null layer is also the starting value: without this flag
    // a first item with no layer would look as if its layer had already been written.
    int layer_written;  // 0 until a layer record was written
    std::int32_t dcode;
    std::int32_t flags;
    std::int32_t width;
    std::int32_t sym_type;
    std::int32_t sym_subtype;
    std::int32_t sym_des;
    std::int32_t group;
    int library_form;  // layers written as "FPLAYERTYPE"/"FPLAYERID"
};
// The unset marks make the first plain item write its width, D-code and flags even when they are
// 0. The group starts at -1, so items of group -1 write no group record until some other group was
// written. For example, groups -1, 5, 5, -1 give two records, 5 and then -1.
GrWriter g_gr_writer = {nullptr, 0, kGrUnset, kGrUnset, kGrUnset, kGrNoType, -1, 0, -1, 0};

int gr_is(const char* word, int keyword) { return str_icompare(word, dsn_keyword(keyword)) == 0; }

// Reads "count x y x y ..." into a new vertex list; null when the count or a
// vertex cannot be read.
ListHead* gr_read_vertices(std::FILE* stream, int type)
{
    std::int32_t count = 0;
    // A count of 0 is accepted and gives an empty list, not null. The callers turn down lists of
    // fewer than two vertices themselves, after they have read the number that follows.
    if (!dsn_read_int(stream, &count) || count < 0)
        return nullptr;
    ListHead* list = vtx_list_new();
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t xy[2];
        if (dsn_read_coords(stream, xy, 2) != 2) {
            // The vertices read so far go with the list, so a caller that gets null has nothing to
            // free.
            vtx_list_free(list, 1);
            return nullptr;
        }
        vtx_append(list, xy[0], xy[1], type);
    }
    return list;
}

// The layer of a file's layer number: the load's map, else the layer with
// that number (made when missing).
LayerRec* gr_layer_of_number(AppState* app, int number, int aperture_geometry)
{
    ListHead* layers = dsn_read_layers(app);
    // The load's map comes first, since a file's layer number may stand for a layer with another
    // number in this list.
    if (LayerRec* mapped = dsn_map_layer(layers, number))
        return mapped;
    // Custom-aperture geometry must not add layers to the list, so here the answer may be null.
    // gr_attribute_record then leaves the current layer as it was.
    if (aperture_geometry)
        return lyr_find_existing(layers, number);
    return lyr_find(layers, number);
}

void gr_new_layers_message(AppState* app)
{
    // The flag lives in the reader state, so one load that makes many layers shows a single
    // message until the state is reset.
    if (g_gr_reader.new_layers_shown)
        return;
    g_gr_reader.new_layers_shown = 1;
    ui_message_box_timed(app, "New Layer(s) are being created", "Importing Layers from External Library",
                         plat::MB_ICONINFORMATION, 10);
}

// An existing layer of the type is shared by all records that name it. A missing one is added at
// the end of the list, so the next record with the same type finds it there and makes no second
// one.
LayerRec* gr_layer_of_type(AppState* app, int type)
{
    ListHead* layers = dsn_read_layers(app);
    if (LayerRec* layer = lyr_first_of_type(layers, type))
        return layer;
    LayerRec* layer = lyr_new_last(layers);
    lyr_put_type(layer, type);
    gr_new_layers_message(app);
    return layer;
}

LayerRec* gr_layer_of_library_id(AppState* app, int number)
{
    // The range test keeps a number from the file from indexing outside the 256 slots. The first
    // record with, say, number 12 makes a layer of type 4 and stores it in slot 12, and later
    // records with 12 get that same layer. The new layer's own number need not be 12.
    if (number >= 0 && number < kGrLayerMapSize && g_gr_fp_layer_map[number])
        return g_gr_fp_layer_map[number];
    LayerRec* layer = lyr_new_last(dsn_read_layers(app));
    lyr_put_type(layer, 4);
    gr_new_layers_message(app);
    if (number >= 0 && number < kGrLayerMapSize)
        g_gr_fp_layer_map[number] = layer;
    return layer;
}


// The fields of the section's records after their keyword, the modal
// attribute records first (kGrAttributeShapes of them). Lines, polygons and
// fill pads count their entries; long vertex lists go on over lines.
constexpr int kGrAttributeShapes = 10;
// The order matters: gr_attribute_record searches just the first ten rows. An attribute row moved
// below them would not be applied and would reach the end of the read loop as an unknown word. A
// new attribute needs its row in the first part, a higher kGrAttributeShapes and a branch in
// gr_attribute_record.
const DsnRecordShape kGrShapes[] = {
    {DK_LAYER, 1, 1, 0, 0},
    {DK_FPLAYERTYPE, 1, 1, 0, 0},
    {DK_FPLAYERID, 1, 1, 0, 0},
    {DK_WIDTH, 1, 1, 0, 0},
    {DK_APERID, 1, 1, 0, 0},
    {DK_FILL, 1, 1, 0, 0},
    {DK_SYMBOL_LAYER_DES, 1, 1, 0, 0},
    {DK_SYM_LAYER, 2, 2, 0, 0},
    {DK_SYMBOL_LAYER_OF_TYPE, 1, 1, 0, 0},
    {DK_GR_ID, 1, 1, 0, 0},
    {DK_LINE, 2, 2, 2, 1},        // count, x y per vertex, step-and-repeat
    {DK_LINETDROP, 2, 2, 2, 1},
    {DK_POLYGON, 2, 2, 2, 1},
    {DK_POLYPARMS1, 21, 21, 0, 0},
    {DK_POLYPARMS, 19, 19, 0, 0},
    {DK_POLYTYPE, 1, 1, 0, 0},
    {DK_POLYVOIDS, 0, 0, 0, 0},
    {DK_ENDPOLYVOIDS, 0, 0, 0, 0},
    {DK_POLYFILLS, 0, 0, 0, 0},
    {DK_ENDPOLYFILLS, 0, 0, 0, 0},
    {DK_POLYDCODES, 1, 1, 4, 1},  // count, then x y layer D-code a line
    {DK_ENDPOLYDCODES, 0, 0, 0, 0},
    {DK_RECT, 5, 5, 0, 0},        // corners, step-and-repeat
    {DK_CIRC, 4, 4, 0, 0},        // centre, radius, step-and-repeat
    {DK_ARC, 8, 8, 0, 0},         // centre, start, end, radius, step-and-repeat
};

// Applies a modal attribute record; 1 when the word was one.
int gr_attribute_record(AppState* app, const char* word, std::FILE* stream, int mode, int aperture_geometry)
{
    std::int32_t v = 0;
    DsnItemReader& r = g_gr_reader;
    const DsnRecordShape* shape = dsn_record_shape(word, kGrShapes, kGrAttributeShapes);
    if (!shape)
        return 0;
    // A record of the wrong shape still counts as handled. The modal value keeps its former
    // setting and the read loop goes on with the next word instead of ending the section.
    if (!dsn_record_check_shape(stream, word, shape))
        return 1;
    if (gr_is(word, DK_LAYER)) {
        if (dsn_read_int(stream, &v)) {
            LayerRec* layer = gr_layer_of_number(app, v, aperture_geometry);
            // With custom-aperture geometry an unknown layer number changes neither the layer nor
            // the file layer number, so the two stay in step.
            if (layer || !aperture_geometry) {
                r.attr.layer = layer;
                g_gr_file_layer = v;
            }
        }
    } else if (gr_is(word, DK_FPLAYERTYPE)) {
        if (dsn_read_int(stream, &v)) {
            r.attr.layer = gr_layer_of_type(app, v);
            // Library records hold a type or a library number instead of a layer number of this
            // list, so the number of the layer that was found or made is noted.
            g_gr_file_layer = lyr_number(r.attr.layer);
        }
    } else if (gr_is(word, DK_FPLAYERID)) {
        if (dsn_read_int(stream, &v)) {
            r.attr.layer = gr_layer_of_library_id(app, v);
            g_gr_file_layer = lyr_number(r.attr.layer);
        }
    } else if (gr_is(word, DK_WIDTH)) {
        if (dsn_read_int(stream, &v))
            r.attr.width = v;
    } else if (gr_is(word, DK_APERID)) {
        // a merge's apertures may have moved: the file's index is resolved
        // (a plain load keeps it as stored)
        if (dsn_read_int(stream, &v))
            r.attr.dcode = apt_table_resolve(app->apertures, v);
    } else if (gr_is(word, DK_FILL)) {
        if (dsn_read_int(stream, &v))
            r.attr.flags = v;
    } else if (gr_is(word, DK_SYMBOL_LAYER_DES)) {
        if (dsn_read_int(stream, &v))
            r.sym_des = v;
    } else if (gr_is(word, DK_SYM_LAYER)) {
        std::int32_t ts[2];
        if (dsn_read_ints(stream, ts, 2) == 2) {
            // Finds or makes the layer and stores it with its type in the reader state. The
            // returned layer is not needed here.
            dsn_sym_layer_take(app, ts[0], ts[1]);
        }
    } else if (gr_is(word, DK_SYMBOL_LAYER_OF_TYPE)) {
        if (dsn_read_int(stream, &v))
            r.sym_of_type = v;
    } else if (gr_is(word, DK_GR_ID)) {
        // The number is read before the mode is tested, so a merge still takes it from the stream
        // but leaves the group alone.
        if (dsn_read_int(stream, &v) && mode == 0)
            r.group = v;
    } else {
        return 0;
    }
    return 1;
}

// Where the section's records go while it is read.
struct GrTarget {
    // Rectangles, circles, arcs and texts go here directly. Lines and polygons go through the two
    // lists below, which equal this one except inside a fill or void block, so comparing them with
    // it tells whether the reader is in such a block.
    ListHead* section;     // the section's list
    ListHead* lines;       // current line list (the fill-line list inside "POLYFILLS")
    ListHead* polys;       // current polygon list (the void list inside "POLYVOIDS")
    // Set for polygons of the section's own list and not for voids, so a void read in between does
    // not become the owner of the fills that follow.
    Item* polygon;         // the polygon whose voids or fills are read
    // The target of "POLYPARMS1", "POLYPARMS" and "POLYTYPE". Inside a void block it is the void,
    // and "ENDPOLYVOIDS" puts it back to the outer polygon.
    Item* last_poly;       // the item last made in the current polygon list
    void* owner;
    int index;             // register items in their layer's index
    int mode;
    int aperture_geometry;
    DsnMillConvert mill;   // mill drawings turned into NC paths in this section
};

// The layer on which a line, arc or circle record becomes NC data instead of
// an item; null when it stays an item.
LayerRec* gr_mill_layer(const GrTarget& t)
{
    LayerRec* layer = g_gr_reader.attr.layer;
    // Geometry of a custom aperture stays drawn items whatever the layer, so it is ruled out
    // before the layer is tested.
    return !t.aperture_geometry && dsn_mill_layer(layer) ? layer : nullptr;
}

// Mill drawings carry the tool reference as a negated D-code; a merge
// renumbers it through its tool-table map.
int gr_mill_tool(const GrTarget& t)
{
    // A D-code of -3 gives tool 3. In mode 0 that number is used as it stands. In other modes it
    // is looked up together with the file's layer number, because the same tool number can mean
    // different tools on different layers.
    const int tool = -g_gr_reader.attr.dcode;
    return t.mode != 0 ? dsn_map_tool_table(tool, g_gr_file_layer) : tool;
}

// Stamps a new item with the record's step-and-repeat number and the group.
void gr_finish_item(Item* item, int sr, int mode)
{
    if (!item)
        return;
    itm_set_sr(item, sr);
    // Outside mode 0 the item keeps the group it was made with, in line with the "GR_ID" records,
    // which are then not taken over either.
    if (mode == 0)
        itm_set_group(item, g_gr_reader.group);
}

// The attributes of the next item: custom-aperture geometry always lies on
// the first layer of the layer list in use.
DrawAttr gr_item_attr(AppState* app, const GrTarget& t)
{
    // A copy, so the layer put in for aperture geometry does not leak into the modal state and on
    // to later records.
    DrawAttr attr = g_gr_reader.attr;
    if (t.aperture_geometry)
        attr.layer = lyr_first(dsn_read_layers(app));
    return attr;
}

Item* gr_add_line(AppState* app, GrTarget& t, ListHead* vertices)
{
    DsnItemReader& r = g_gr_reader;
    DrawAttr attr = gr_item_attr(app, t);
    // A nonzero designator means the item is bound to a layer type, so it needs the extended
    // attributes with type, layer and designator together. Plain attributes carry just a layer.
    if (r.sym_des) {
        DrawAttrEx ex;
        dsn_item_reader_ex(&ex);
        return itm_add_line_ex(app, t.lines, vertices, &ex);
    }
    // Inside a fill block the line is appended to the polygon's own list, without owner or index.
    // It belongs to the polygon and is no item of the section.
    if (t.lines != t.section)
        return itm_line_append(t.lines, vertices, &attr);
    return itm_add_line(app, t.lines, vertices, &attr, t.owner, t.index);
}

void gr_read_line(AppState* app, GrTarget& t, std::FILE* stream, int vertex_type)
{
    ListHead* vertices = gr_read_vertices(stream, vertex_type);
    if (!vertices)
        return;
    // Read before the vertex count is judged, so that a line too short to keep still has its last
    // number taken from the stream and the next read starts at a keyword.
    int sr = dsn_read_sr_number(stream);
    if (vtx_count(vertices) < 2) {
        vtx_list_free(vertices, 1);
        return;
    }
    // a polygon's fill lines stay with the polygon
    if (LayerRec* mill = vertex_type == 0 && t.lines == t.section ? gr_mill_layer(t) : nullptr) {
        dsn_mill_line(app, &t.mill, mill, gr_mill_tool(t), vertices, sr);
        // The mill path makes no item to hold the vertices, so the list is freed here. On the item
        // path below, it is handed on with the new line.
        vtx_list_free(vertices, 1);
        return;
    }
    gr_finish_item(gr_add_line(app, t, vertices), sr, t.mode);
}

void gr_read_polygon(AppState* app, GrTarget& t, std::FILE* stream)
{
    ListHead* vertices = gr_read_vertices(stream, 0);
    if (!vertices)
        return;
    int sr = dsn_read_sr_number(stream);
    if (vtx_count(vertices) < 2) {
        vtx_list_free(vertices, 1);
        return;
    }
    DsnItemReader& r = g_gr_reader;
    DrawAttr attr = gr_item_attr(app, t);
    Item* item = nullptr;
    // Voids take the modal attributes in force, which are those of the outer polygon when the file
    // gives none in between. They are appended to its void list without owner or index.
    if (t.polys != t.section) {
        item = itm_poly_append(t.polys, vertices, &attr, -1, 0);
    } else if (r.sym_des) {
        DrawAttrEx ex;
        dsn_item_reader_ex(&ex);
        item = itm_add_poly_ex(app, t.polys, vertices, 1, 0, &ex);
    } else {
        item = itm_add_poly(app, t.polys, vertices, &attr, 1, 0, t.owner, t.index);
    }
    if (!item)
        return;
    gr_finish_item(item, sr, t.mode);
    t.last_poly = item;
    // A void must not replace the outer polygon here: the fill lines and fill pads that come after
    // the voids still belong to the outer one.
    if (t.polys == t.section)
        t.polygon = item;
    poly_fill_rebuild(app, item);
}

// "POLYPARMS1" (current) and "POLYPARMS" (older, values dropped for the
// defaults); 2 when the record cannot be allocated.
int gr_read_poly_params(GrTarget& t, std::FILE* stream, int current_form)
{
    std::int32_t v[kPolyParamFields] = {};
    int n = current_form ? 21 : 19;
    // The older form's 19 values are read just to move past them. The settings then come from
    // poly_params_default.
    dsn_read_ints(stream, v, n);
    FillSettings* settings = poly_params_new();
    if (!settings)
        return 2;
    if (current_form) {
        // The file leaves out field 4; it is read as zero.
        int field = 1;
        for (int i = 0; i < 21; ++i, ++field) {
            // At field 4 a zero is stored and the field moves on while the file value stays put.
            // So v[0] to v[2] fill fields 1 to 3, v[3] fills field 5 and v[20] fills field 22.
            // gr_write_polygon leaves out the same field, and the two must change together.
            if (field == 4)
                poly_params_set(settings, field++, 0);
            poly_params_set(settings, field, v[i]);
        }
    } else {
        poly_params_default(settings, 2, 1);
    }
    // With no polygon to take them, the settings are still owned here and must be freed. The
    // record itself is not an error.
    if (!t.last_poly) {
        fill_settings_free(settings);
        return 0;
    }
    // The polygon takes over the new settings and hands back those it held before, which are then
    // this function's to free.
    if (FillSettings* old = itm_poly_set_fill_settings(t.last_poly, settings))
        fill_settings_free(old);
    return 0;
}

void gr_read_fill_pads(AppState* app, GrTarget& t, std::FILE* stream)
{
    std::int32_t count = 0;
    if (!dsn_read_int(stream, &count))
        return;
    // Without a polygon there is no list, but the loop still reads each entry, so that its numbers
    // are not left in the stream to be taken for keywords.
    ListHead* pads = t.polygon ? itm_poly_fill_pad_list(t.polygon) : nullptr;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t f[4];
        if (dsn_read_coords(stream, f, 4) != 4)
            return;
        if (!pads)
            continue;
        // The four values are x, y, layer number and D-code, as gr_write_polygon writes them. The
        // 0 lets a layer that does not exist yet be made.
        LayerRec* layer = gr_layer_of_number(app, f[2], 0);
        PadNode* pad = pad_new_unjournalled(pads, f[0], f[1], layer, f[3]);
        pad_set_teardrop_mark(pad, 0);
        pad_set_sr(pad, 0);
    }
}

void gr_read_rect(AppState* app, GrTarget& t, std::FILE* stream)
{
    std::int32_t f[4];
    if (dsn_read_coords(stream, f, 4) != 4)
        return;
    int sr = dsn_read_sr_number(stream);
    // Both sides must be zero: corners 10 20 and 10 50 still make an item, while 10 20 and 10 20
    // do not. The step-and-repeat number was read before, so the stream stands at the next record
    // either way.
    if (f[0] == f[2] && f[1] == f[3])
        return;  // a zero-size rectangle makes no item
    DsnItemReader& r = g_gr_reader;
    Item* item;
    if (r.sym_des) {
        DrawAttrEx ex;
        dsn_item_reader_ex(&ex);
        item = itm_add_rect_line_ex(app, t.section, f[0], f[1], f[2], f[3], &ex);
    } else {
        DrawAttr attr = gr_item_attr(app, t);
        item = itm_add_rect_line(app, t.section, f[0], f[1], f[2], f[3], &attr, t.owner, t.index);
    }
    gr_finish_item(item, sr, t.mode);
}

void gr_read_circle_or_arc(AppState* app, GrTarget& t, std::FILE* stream, int arc)
{
    std::int32_t f[7];
    // An arc record gives centre, start, end and radius, but the calls below want the radius
    // straight after the centre. That is why f[6] comes before f[2] to f[5].
    int n = arc ? 7 : 3;
    if (dsn_read_coords(stream, f, n) != n)
        return;
    int sr = dsn_read_sr_number(stream);
    if (LayerRec* mill = gr_mill_layer(t)) {
        if (arc)
            dsn_mill_arc(app, &t.mill, mill, gr_mill_tool(t), f[0], f[1], f[6], f[2], f[3], f[4], f[5], sr);
        else
            dsn_mill_circle(app, &t.mill, mill, gr_mill_tool(t), f[0], f[1], f[2], sr);
        return;
    }
    DsnItemReader& r = g_gr_reader;
    DrawAttr attr = gr_item_attr(app, t);
    // Circles and arcs of a custom aperture are made with width 0, whatever the modal width, and
    // skip the extended form below even when a designator is set.
    if (t.aperture_geometry)
        attr.width = 0;
    Item* item;
    if (r.sym_des && !t.aperture_geometry) {
        DrawAttrEx ex;
        dsn_item_reader_ex(&ex);
        item = arc ? itm_add_arc_ex(app, t.section, f[0], f[1], f[6], f[2], f[3], f[4], f[5], &ex)
                   : itm_add_circle_ex(app, t.section, f[0], f[1], f[2], &ex);
    } else if (arc) {
        item = itm_add_arc(app, t.section, f[0], f[1], f[6], f[2], f[3], f[4], f[5], &attr, t.owner, t.index);
    } else {
        item = itm_add_circle(app, t.section, f[0], f[1], f[2], &attr, t.owner, t.index);
    }
    gr_finish_item(item, sr, t.mode);
}

// ---- writing ----------------------------------------------------------------

int gr_write_vertices(std::FILE* stream, ListHead* vertices)
{
    int k = 0;
    int n = vtx_count(vertices);
    for (VertexNode* v = vtx_first(vertices); v; v = vtx_next(v)) {
        DbPoint p = vtx_location(v);
        if (dsn_printf(stream, " %ld %ld", long(p.x), long(p.y)))
            return 1;
        ++k;
        // Breaks the line after each fourth vertex but not after the last, so the step-and-repeat
        // number stays on the line of the last vertex. Nine vertices give breaks after the fourth
        // and the eighth, and eight give one, after the fourth.
        if (k % 4 == 0 && k < n && dsn_printf(stream, "\n"))
            return 1;
    }
    return 0;
}

// Writes just the attributes that differ from the last ones written, and notes each new value
// after its record went out. A reader that applies the records in order has the same values in
// force at each item. Returns 1 at the first write that fails.
int gr_write_attributes(std::FILE* stream, Item* item, int with_group)
{
    GrWriter& w = g_gr_writer;
    if (itm_is_scoped(item)) {
        DrawAttrEx ex{};
        itm_get_attr_ex(item, &ex);
        if (ex.width != w.width) {
            if (dsn_printf(stream, "%s %ld\n", dsn_keyword(DK_WIDTH), long(ex.width)))
                return 1;
            w.width = ex.width;
        }
        if (ex.dcode != w.dcode) {
            if (dsn_write_kw_int(stream, DK_APERID, ex.dcode))
                return 1;
            w.dcode = ex.dcode;
        }
        if (ex.flags != w.flags) {
            if (dsn_write_kw_int(stream, DK_FILL, ex.flags))
                return 1;
            w.flags = ex.flags;
        }
        if (ex.layer_spec != w.sym_des && ex.layer_spec != 0) {
            if (dsn_write_kw_int(stream, DK_SYMBOL_LAYER_DES, ex.layer_spec))
                return 1;
            w.sym_des = ex.layer_spec;
        }
        // An item bound to a type but to no particular layer writes its stored type with subtype
        // 0.
        int type = ex.layer ? lyr_type(ex.layer) : ex.layer_type;
        int subtype = ex.layer ? lyr_nc_subtype(ex.layer) : 0;
        if (dsn_write_sym_layer(stream, type, subtype))
            return 1;
    } else {
        DrawAttr attr{};
        itm_get_attr(item, &attr);
        if (!w.layer_written || attr.layer != w.layer) {
            int failed;
            // In library form a layer whose type identifies it is written by that type, and any
            // other by its number. Type 6 gives "FPLAYERTYPE" with 6, while layer 12 of type 4
            // gives "FPLAYERID" with 12, which gr_layer_of_library_id reads back as a layer of
            // type 4.
            if (w.library_form && attr.layer && dsn_layer_written_by_type(lyr_type(attr.layer)))
                failed = dsn_write_kw_int(stream, DK_FPLAYERTYPE, lyr_type(attr.layer));
            else if (w.library_form)
                failed = dsn_write_kw_int(stream, DK_FPLAYERID, lyr_number(attr.layer));
            else
                failed = dsn_write_kw_int(stream, DK_LAYER, lyr_number(attr.layer));
            if (failed)
                return 1;
            w.layer = attr.layer;
            w.layer_written = 1;
        }
        if (attr.width != w.width) {
            if (dsn_printf(stream, "%s %ld\n", dsn_keyword(DK_WIDTH), long(attr.width)))
                return 1;
            w.width = attr.width;
        }
        if (attr.dcode != w.dcode) {
            if (dsn_write_kw_int(stream, DK_APERID, attr.dcode))
                return 1;
            w.dcode = attr.dcode;
        }
        if (attr.flags != w.flags) {
            if (dsn_write_kw_int(stream, DK_FILL, attr.flags))
                return 1;
            w.flags = attr.flags;
        }
    }
    // Fill lines are written without a group. Testing with_group first also keeps them from
    // touching the last group written.
    if (with_group && itm_group(item) != w.group) {
        if (dsn_write_kw_int(stream, DK_GR_ID, itm_group(item)))
            return 1;
        w.group = itm_group(item);
    }
    return 0;
}

int gr_write_polygon(AppState* app, std::FILE* stream, Item* item)
{
    ListHead* vertices = itm_vertices(item);
    // The attribute records must already be out, as dsn_write_item sees to for the outer polygon.
    // "POLYTYPE" and "POLYPARMS1" follow the vertices at once, because the reader applies them to
    // the polygon it made last.
    if (dsn_printf(stream, "%s %d", dsn_keyword(DK_POLYGON), vtx_count(vertices)) ||
        gr_write_vertices(stream, vertices) || dsn_printf(stream, " %d", itm_sr(item)))
        return 1;
    int subtype = itm_poly_subtype(item);
    if (dsn_printf(stream, "\n%s %d\n", dsn_keyword(DK_POLYTYPE), subtype))
        return 1;
    if (FillSettings* s = itm_poly_fill_settings(item)) {
        if (dsn_printf(stream, "%s", dsn_keyword(DK_POLYPARMS1)))
            return 1;
        for (int field = 1; field <= kPolyParamFields; ++field)
            if (field != 4 && dsn_printf(stream, " %ld", long(poly_params_get(s, field))))
                return 1;
        if (dsn_printf(stream, "\n"))
            return 1;
    }
    ListHead* voids = itm_poly_voids(item);
    if (voids && voids->first) {
        if (dsn_write_head(stream, DK_POLYVOIDS))
            return 1;
        for (Item* v = itm_first(voids); v; v = itm_next(v))
            if (gr_write_polygon(app, stream, v))
                return 1;
        if (dsn_write_head(stream, DK_ENDPOLYVOIDS))
            return 1;
    }
    // Subtype 0 ends the record here, so fill lines and fill pads of such a polygon are not
    // written even when it has some.
    if (subtype == 0)
        return 0;
    ListHead* lines = itm_poly_fill_lines(item);
    if (lines && lines->first) {
        if (dsn_write_head(stream, DK_POLYFILLS))
            return 1;
        for (Item* line = itm_first(lines); line; line = itm_next(line)) {
            ListHead* lv = itm_vertices(line);
            // A fill line may change the layer, width or other modal values. The writer state
            // follows along, so the next item writes whatever it needs to set them back.
            if (gr_write_attributes(stream, line, 0) ||
                dsn_printf(stream, "%s %d", dsn_keyword(DK_LINE), vtx_count(lv)) || gr_write_vertices(stream, lv) ||
                dsn_printf(stream, " %d\n", itm_sr(line)))
                return 1;
        }
        if (dsn_write_head(stream, DK_ENDPOLYFILLS))
            return 1;
    }
    ListHead* pads = itm_poly_fill_pads(item);
    if (pads && pads->first) {
        unsigned long count = 0;
        // The count stands before the entries in the record, so the list is walked once to count
        // and once to write. Both walks must use the same step function, or the count would not
        // match the entries.
        for (PadNode* pad = static_cast<PadNode*>(pads->first); pad; pad = pad_next_raw(pad))
            ++count;
        if (dsn_printf(stream, "%s %lu\n", dsn_keyword(DK_POLYDCODES), count))
            return 1;
        for (PadNode* pad = static_cast<PadNode*>(pads->first); pad; pad = pad_next_raw(pad)) {
            DbPoint at = pad_location(pad);
            if (dsn_printf(stream, "%ld %ld %d %d\n", long(at.x), long(at.y), lyr_number(pad_layer(pad)),
                           pad_dcode_raw(pad)))
                return 1;
        }
        if (dsn_write_head(stream, DK_ENDPOLYDCODES))
            return 1;
    }
    return 0;
}

int gr_write_item_record(AppState* app, std::FILE* stream, Item* item)
{
    switch (itm_kind(item)) {
    case kGrLine: {
        ListHead* vertices = itm_vertices(item);
        int n = vtx_count(vertices);
        // The reader drops lines of fewer than two vertices, so none is written. That is no
        // failure, and dsn_write_item still ends the line.
        if (n < 2)
            return 0;
        VertexNode* first = vtx_first(vertices);
        // The first vertex decides for the whole line, because the reader gives all vertices of a
        // line the same type.
        int keyword = first && (vtx_type(first) & kGrTeardropVertex) ? DK_LINETDROP : DK_LINE;
        return dsn_printf(stream, "%s %d", dsn_keyword(keyword), n) || gr_write_vertices(stream, vertices) ||
               dsn_printf(stream, " %d", itm_sr(item));
    }
    case kGrRect: {
        DbPoint ll{}, ur{};
        itm_rect_corners(item, &ll, &ur);
        return dsn_printf(stream, "%s %ld %ld %ld %ld %d", dsn_keyword(DK_RECT), long(ll.x), long(ll.y), long(ur.x),
                          long(ur.y), itm_sr(item));
    }
    case kGrCircle: {
        DbPoint c{};
        std::int32_t r = 0;
        itm_circle_get(item, &c, &r);
        return dsn_printf(stream, "%s %ld %ld %ld %d", dsn_keyword(DK_CIRC), long(c.x), long(c.y), long(r),
                          itm_sr(item));
    }
    case kGrArc: {
        DbPoint c{}, s{}, e{};
        std::int32_t r = 0;
        itm_arc_get(item, &c, &r, &s, &e);
        return dsn_printf(stream, "%s %ld %ld %ld %ld %ld %ld %ld %d", dsn_keyword(DK_ARC), long(c.x), long(c.y),
                          long(s.x), long(s.y), long(e.x), long(e.y), long(r), itm_sr(item));
    }
    case kGrText:
        return dsn_write_text_record(app, item, stream, 1);
    case kGrPoly:
        return gr_write_polygon(app, stream, item);
    default:
        return 0;
    }
}

}  // namespace

// Tells which layers a library file names by type instead of by number: 6 gives 1 and 4 gives 0. A
// type in this list is read back through the first layer of that type, so several layers of one
// such type become one.
int dsn_layer_written_by_type(int type)
{
    switch (type) {
    case 0: case 3: case 6: case 7: case 8: case 11: case 12: case 16: case 17: case 19: case 20:
        return 1;
    default:
        return 0;
    }
}

// ---- shared with the other item sections ------------------------------------

LayerRec* dsn_sym_layer_find_or_add(AppState* app, int type, int subtype)
{
    ListHead* layers = sym_layer_list(app);
    if (!layers)
        layers = dsn_read_layers(app);
    // For type 21 the subtype must match too: with a 21/1 layer present, a search for 21/2 passes
    // it and adds a new layer. For other types the first layer of the type is taken and the
    // subtype ignored.
    for (LayerRec* layer = lyr_first_of_type(layers, type); layer; layer = lyr_next_of_type_after(layer, type))
        if (type != kGrNcType || lyr_nc_subtype(layer) == subtype)
            return layer;
    LayerRec* layer = lyr_new_last(layers);
    if (layer) {
        lyr_put_type(layer, type);
        if (type == kGrNcType)
            lyr_put_nc_subtype(layer, subtype);
    }
    return layer;
}

LayerRec* dsn_sym_layer_take(AppState* app, int type, int subtype)
{
    g_gr_reader.sym_type = type;
    g_gr_reader.sym_layer = dsn_sym_layer_find_or_add(app, type, subtype);
    return g_gr_reader.sym_layer;
}

int dsn_write_sym_layer(std::FILE* stream, int type, int subtype)
{
    GrWriter& w = g_gr_writer;
    // Type and subtype are compared as a pair, and a change in either writes both. The state is
    // set after the write succeeded, so a failed record does not count as written.
    if (type == w.sym_type && subtype == w.sym_subtype)
        return 0;
    if (dsn_printf(stream, "%s %d %d\n", dsn_keyword(DK_SYM_LAYER), type, subtype))
        return 1;
    w.sym_type = type;
    w.sym_subtype = subtype;
    return 0;
}

DsnItemReader* dsn_item_reader() { return &g_gr_reader; }

void dsn_item_reader_ex(DrawAttrEx* out)
{
    const DsnItemReader& r = g_gr_reader;
    *out = DrawAttrEx{r.sym_des, r.sym_layer ? lyr_type(r.sym_layer) : r.sym_type, r.sym_layer, r.attr.dcode,
                      r.attr.flags, r.attr.width};
}

// An override lets records be read against another layer list without touching the program's
// current one.
ListHead* dsn_read_layers(AppState* app) { return g_gr_read_layers ? g_gr_read_layers : app->current_list; }
void dsn_set_read_layers(ListHead* layers) { g_gr_read_layers = layers; }
ListHead* dsn_read_layers_override() { return g_gr_read_layers; }

int dsn_read_sr_number(std::FILE* stream)
{
    std::int32_t n = 0;
    // An unreadable number counts as 0. One that was read goes through dsn_check_sr_ref, whose
    // answer is what the item gets.
    if (!dsn_read_int(stream, &n))
        return 0;
    return dsn_check_sr_ref(n);
}

// Starts a load afresh from the program's attributes. The library layer map must be emptied
// because its pointers belong to the load before. The layer override is cleared as well, so
// dsn_set_read_layers has to be called after this and not before.
void dsn_item_reader_reset(AppState* app)
{
    g_gr_reader = DsnItemReader{{nullptr, -1, 0, -1}, 0, 0, kGrNoType, nullptr, kGrNoType, 0};
    if (app && app->attr)
        g_gr_reader.attr = *app->attr;
    std::memset(g_gr_fp_layer_map, 0, sizeof g_gr_fp_layer_map);
    g_gr_read_layers = nullptr;
    g_gr_file_layer = -1;
}

void dsn_item_attributes_reset(AppState* app)
{
    // a library file starts from the program's attributes: the layer the
    // last file read left may have gone with a new job since
    g_gr_reader.attr = app && app->attr ? *app->attr : DrawAttr{nullptr, -1, 0, -1};
    g_gr_file_layer = -1;
}

// Attributes and group stay as they are. Only the binding to a layer type is dropped, after which
// new items take the plain path.
void dsn_item_symbol_reset()
{
    g_gr_reader.sym_des = 0;
    g_gr_reader.sym_of_type = kGrNoType;
    // the layer of the last "SYM_LAYER" may have gone with a new job
    g_gr_reader.sym_type = kGrNoType;
    g_gr_reader.sym_layer = nullptr;
}

void dsn_item_writer_reset()
{
    // The form is carried over, since dsn_write_graphic_section_typed sets it for a whole section:
    // a reset during that section must forget the values written without changing how layers are
    // named.
    int library_form = g_gr_writer.library_form;
    g_gr_writer = GrWriter{nullptr, 0, kGrUnset, kGrUnset, kGrUnset, kGrNoType, -1, 0, -1, library_form};
}

void dsn_write_reset_attributes() { dsn_item_writer_reset(); }

void dsn_read_reset_running()
{
    dsn_item_reader_reset(app_state_current());
    dsn_text_load_reset();
    dsn_fonts_load_reset();
    dsn_nets_load_reset();
}

int dsn_write_item_attributes(std::FILE* stream, Item* item) { return gr_write_attributes(stream, item, 0); }

int dsn_item_attribute_record(AppState* app, const char* word, std::FILE* stream, int mode)
{
    return gr_attribute_record(app, word, stream, mode, 0);
}

// ---- the section ---------------------------------------------------------------

namespace {

// The target is passed by value, so switching lists inside the loop does not reach the caller,
// while the modal attributes stay in the shared reader state. Returns 1 at the end keyword, 2 when
// polygon settings cannot be allocated, 9 when the progress step stops the load, and 0 when the
// words run out or a record ends the reading.
int gr_read_records(AppState* app, GrTarget t, std::FILE* stream, int end_keyword)
{
    NetRec* owner = static_cast<NetRec*>(t.owner);
    const int mode = t.mode;
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (!dsn_progress_step(stream))
            return 9;
        // Tried first, so the branches below deal with item and block records and need not care
        // about modal ones.
        if (gr_attribute_record(app, word, stream, mode, t.aperture_geometry))
            continue;
        if (!dsn_record_check(stream, word, kGrShapes))
            return 0;
        if (std::strncmp(word, "TEXT_", 5) == 0) {
            dsn_read_text_attribute(word, stream);
        } else if (gr_is(word, end_keyword)) {
            // The NC paths collected from mill drawings are finished here, at the end keyword. The
            // other ways out of the loop do not pass this call.
            dsn_mill_finish(app, &t.mill, dsn_read_layers(app));
            return 1;
        } else if (gr_is(word, DK_LINE)) {
            gr_read_line(app, t, stream, 0);
        } else if (gr_is(word, DK_LINETDROP)) {
            gr_read_line(app, t, stream, kGrTeardropVertex);
        } else if (gr_is(word, DK_POLYGON)) {
            gr_read_polygon(app, t, stream);
        } else if (gr_is(word, DK_POLYPARMS1) || gr_is(word, DK_POLYPARMS)) {
            if (gr_read_poly_params(t, stream, gr_is(word, DK_POLYPARMS1)) == 2)
                return 2;
        } else if (gr_is(word, DK_POLYTYPE)) {
            std::int32_t v = 0;
            if (dsn_read_int(stream, &v))
                itm_poly_set_subtype(t.last_poly, v);
        } else if (gr_is(word, DK_POLYVOIDS)) {
            // With no polygon read yet the lists stay on the section.
            if (t.polygon) {
                t.polys = itm_poly_void_list(t.polygon);
                t.index = 0;
            }
        } else if (gr_is(word, DK_ENDPOLYVOIDS)) {
            t.polys = t.section;
            t.last_poly = t.polygon;
            t.index = mode <= 0 ? 1 : 0;
            poly_fill_rebuild(app, t.polygon);
        } else if (gr_is(word, DK_POLYFILLS)) {
            if (t.polygon) {
                t.lines = itm_poly_fill_line_list(t.polygon);
                t.index = 0;
            }
        } else if (gr_is(word, DK_ENDPOLYFILLS)) {
            t.lines = t.section;
            t.index = mode <= 0 ? 1 : 0;
            // Run again because the fill lines arrived after gr_read_polygon had made its own call
            // for this polygon.
            poly_fill_rebuild(app, t.polygon);
        } else if (gr_is(word, DK_POLYDCODES)) {
            gr_read_fill_pads(app, t, stream);
        } else if (gr_is(word, DK_ENDPOLYDCODES)) {
            // nothing to do
        } else if (gr_is(word, DK_RECT)) {
            gr_read_rect(app, t, stream);
        } else if (gr_is(word, DK_CIRC)) {
            gr_read_circle_or_arc(app, t, stream, 0);
        } else if (gr_is(word, DK_ARC)) {
            gr_read_circle_or_arc(app, t, stream, 1);
        } else if (gr_is(word, DK_TEXT2)) {
            dsn_read_text_record(app, t.section, stream, DK_TEXT2, t.index, 1, 0, owner, mode);
        } else if (gr_is(word, DK_VARIABLE_TEXT)) {
            dsn_read_text_record(app, t.section, stream, DK_VARIABLE_TEXT, t.index, 1, 1, owner, mode);
        } else if (gr_is(word, DK_TEXT)) {
            dsn_read_text_record(app, t.section, stream, DK_TEXT, t.index, 1, 0, owner, mode);
        } else {
            dsn_record_unknown(stream, word);
            return 0;
        }
    }
    return 0;
}

}  // namespace

// Reads into the given list up to the given end keyword, so sections with another end word can
// share the loop. Mode 0 and below register the items in their layer's index, and mode 1 and above
// do not. The NC list goes to the mill conversion.
int dsn_read_graphic_records(AppState* app, ListHead* items, NetRec* owner, std::FILE* stream, int mode,
                             int aperture_geometry, ListHead* nc_data, int end_keyword)
{
    GrTarget t{items, items, items, nullptr, nullptr, owner, mode <= 0 ? 1 : 0, mode, aperture_geometry,
               {nc_data, nullptr, nullptr, 0}};
    return gr_read_records(app, t, stream, end_keyword);
}

int dsn_read_graphic_unindexed(AppState* app, ListHead* items, std::FILE* stream, int end_keyword)
{
    GrTarget t{items, items, items, nullptr, nullptr, nullptr, 0, 0, 0, {nullptr, nullptr, nullptr, 0}};
    return gr_read_records(app, t, stream, end_keyword);
}

int dsn_read_graphic_section(AppState* app, ListHead* items, NetRec* owner, std::FILE* stream, int mode,
                             int aperture_geometry, ListHead* nc_data)
{
    return dsn_read_graphic_records(app, items, owner, stream, mode, aperture_geometry, nc_data,
                                    DK_S_END_GRAPHIC);
}

// Reads with mode 0 whatever the caller passes, and with no owner and no list for NC data.
int dsn_read_graphic_plain(AppState* app, ListHead* items, std::FILE* stream, int mode)
{
    (void)mode;
    return dsn_read_graphic_records(app, items, nullptr, stream, 0, 0, nullptr, DK_S_END_GRAPHIC);
}

int dsn_write_item(AppState* app, Item* item, std::FILE* stream)
{
    if (!item)
        return 0;
    // The attributes go first, since the reader stamps an item with the values in force when its
    // record comes. A null item is skipped as a success.
    if (gr_write_attributes(stream, item, 1) || gr_write_item_record(app, stream, item))
        return 1;
    return dsn_printf(stream, "\n");
}

int dsn_write_graphic_section(AppState* app, ListHead* items, std::FILE* stream)
{
    Item* item = itm_first(items);
    // An empty list writes nothing at all, not even the section's head and end.
    if (!item)
        return 0;
    if (dsn_write_head(stream, DK_S_GRAPHIC))
        return 1;
    for (; item; item = itm_next(item))
        if (dsn_write_item(app, item, stream))
            return 1;
    return dsn_write_end(stream, DK_S_END_GRAPHIC);
}

int dsn_write_graphic_section_typed(AppState* app, ListHead* items, std::FILE* stream)
{
    int saved = g_gr_writer.library_form;
    g_gr_writer.library_form = 1;
    int result = dsn_write_graphic_section(app, items, stream);
    // Put back after a failed write too, so a later ordinary section names its layers by number
    // again.
    g_gr_writer.library_form = saved;
    return result;
}
