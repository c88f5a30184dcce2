// PADS export: part decals (footprint drawings with terminals and pad
// stacks), part types and placed parts, and the one-terminal decals, types
// and parts that stand for vias and loose pads.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/footprint.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads_export.h"
#include "model/angle_norm.h"

namespace {

// A temporary file of the export: made in the temporary folder, removed
// when dropped.
struct PadsxTemp {
    char path[kPathSize] = "";
    // Not null exactly while there is a file to close and delete; drop() goes by this and not by
    // the path.
    std::FILE* stream = nullptr;
    // 0, else the message naming the file and 1
    int open()
    {
        // Removes the previous file first, so one object can be opened again in a loop and starts
        // empty each time.
        drop();
        const int status = cad_temp_file(path, kPathSize, &stream);
        if (status == 0)
            return 0;
        int help = 0;
        const char* format = msg_get(kPadsxModule, 109, &help, nullptr, nullptr);
        char text[kPathSize + 256];
        str_format(text, sizeof text, format ? format : "", status == 2 ? "CX" : path);
        msg_show(text, kSeverityError, help);
        return 1;
    }
    void drop()
    {
        if (stream) {
            // Closed before it is removed, since Windows does not normally delete a file that is
            // still open.
            std::fclose(stream);
            std::remove(path);
        }
        stream = nullptr;
    }
    ~PadsxTemp() { drop(); }
};

// One entry stands for all loose pads with the same dcode on the same layer. It yields one decal
// and one part type, which the placed pads share.
struct PadsxPadEntry {
    std::int32_t dcode;
    LayerRec* layer;
    std::string name;
    CadDcodeChild* shape;
};

// Filled while pads_write_pad_parts runs and read by pads_write_pad_decals and
// pads_write_pad_types, so the parts have to be written first or those two find nothing to write.
std::vector<PadsxPadEntry> g_pad_entries;
std::int32_t g_pad_entry_counter = 0;

// copies a temporary file from its start; 1 after a failed write
int padsx_copy(std::FILE* from, std::FILE* to)
{
    // The stream was last written to, so it must be flushed and set back before reading. Starting
    // from the beginning each time also lets the same file be copied once for every variant.
    std::fflush(from);
    std::rewind(from);
    if (path_copy_stream_lines(from, to) != 0) {
        pads_report_write_error();
        return 1;
    }
    return 0;
}

// The lists are linked with the newest element first; inserting each one at the front restores the
// order in which they were added.
template <class T>
std::vector<T*> padsx_oldest_first(T* newest)
{
    std::vector<T*> out;
    for (T* v = newest; v; v = v->next)
        out.insert(out.begin(), v);
    return out;
}

// Replaces the first four characters, so "VIA_12" becomes "VIPS12"; shorter or null names give
// plain "VIPS". Decals, types and parts of vias all take their name from here and so refer to each
// other.
std::string padsx_vips_name(const char* via_name)
{
    std::string name = via_name ? via_name : "";
    return name.size() >= 4 ? "VIPS" + name.substr(4) : "VIPS";
}

// True if the pins are named 1, 2, 3 and so on in list order, in which case the part type needs no
// name list. An empty list also passes.
bool padsx_numbered_pins(ListHead* pins)
{
    int position = 0;
    for (CompPin* p = pins ? static_cast<CompPin*>(pins->first) : nullptr; p; p = p->next) {
        ++position;
        if (!*p->name)
            return false;
        for (const char* c = p->name; *c; ++c)
            if (*c < '0' || *c > '9')
                return false;
        // The comparison as text rejects names such as "01", which atoi would read as 1.
        if (std::atoi(p->name) != position || std::to_string(position) != p->name)
            return false;
    }
    return true;
}

// Writes one pin's pads, either as a single pad or as a full stack, at a position relative to the
// footprint's anchor.
int padsx_pin_stack(AppState* app, const CadPinEntry* pin, int number, int pieces_allowed, std::int32_t ox,
                    std::int32_t oy, std::int32_t* extra, std::FILE* pads, std::FILE* pieces)
{
    const CadPadstackRecord* record = pin->record;
    if (!record)
        return 0;
    // a surface pin is its one pad; with further pads (a mask or paste pad
    // over it folded in by the record builder) it is written as the stack
    // that holds them all
    int pad_count = record->inner ? 1 : 0;
    // List entries without a shape do not count, so they cannot turn a single pad into a stack.
    for (const CadPadEntry* e = record->pads; e; e = e->next)
        pad_count += e->child != nullptr;
    if (pin->pin_kind == 1 && pad_count <= 1) {
        // The one pad may sit in the list or in the inner field. Levels 0 and -2 are those that
        // pads_layer_numbers gives to bottom and top.
        const CadDcodeChild* shape = record->pads ? record->pads->child : record->inner;
        return pads_put_decal_pad(app, shape, pin->side == 1 ? 0 : -2, number, pieces_allowed, pin->x - ox,
                                  pin->y - oy, extra, pads, pieces);
    }
    return pads_put_decal_stack(app, record, number, pieces_allowed, pin->x - ox, pin->y - oy, extra, pads, pieces);
}

// Variants of a shape share its pieces, texts and terminals and differ in their pad stacks. The
// stacks go to temporary files first, because the header line gives the number of extra pieces
// they produce.
int padsx_variant_decal(AppState* app, CadExportShape* shape, CadExportVariant* variant, std::int32_t ox,
                        std::int32_t oy, const DbPoint& label, const char* angle, std::int32_t pieces_count,
                        std::int32_t texts_count, std::int32_t terminals, PadsxTemp& pieces, PadsxTemp& texts,
                        PadsxTemp& terminal_file, std::FILE* stream)
{
    PadsxTemp extra, stacks;
    if (extra.open() || stacks.open())
        return 1;
    std::int32_t extra_count = 0;
    int stacks_count = 0;
    std::vector<const CadPinEntry*> pins;
    for (const CadPinEntry* p = variant->pins; p; p = p->next)
        if (p->list_flag == 0)
            pins.push_back(p);
    if (terminals > 0) {
        for (const CadPinEntry* p : pins) {
            if (padsx_pin_stack(app, p, p->number, 1, ox, oy, &extra_count, stacks.stream, extra.stream))
                return 1;
            ++stacks_count;
        }
    }
    (void)shape;
    // The counts stand in the order pieces, terminals, stacks, texts. Pieces that came from the
    // pads are added to those of the drawing.
    if (pads_put_text(variant->name, stream) || pads_put_text(" I", stream) || pads_put_xy(ox, oy, stream) ||
        pads_put_xy(label.x, label.y, stream) || pads_put_text(angle, stream) ||
        pads_put_int(pieces_count + extra_count, stream) || pads_put_int(terminals, stream) ||
        pads_put_int(stacks_count, stream) || pads_put_int(texts_count, stream) || pads_put_newline(stream))
        return 1;
    // The sections follow in a fixed order: drawing pieces, pieces from the pads, texts,
    // terminals, stacks. The two kinds of piece must stay adjacent, as the header gives one count
    // for both.
    if ((pieces_count > 0 && padsx_copy(pieces.stream, stream)) ||
        (extra_count > 0 && padsx_copy(extra.stream, stream)) ||
        (texts_count > 0 && padsx_copy(texts.stream, stream)))
        return 1;
    if (terminals > 0 && (padsx_copy(terminal_file.stream, stream) || padsx_copy(stacks.stream, stream)))
        return 1;
    return 0;
}

// Finds the entry for the pad's dcode and layer or adds one. The pointer goes into a vector and is
// valid only until the next entry is added, so the caller must use it at once.
PadsxPadEntry* padsx_pad_entry(AppState* app, PadNode* pad, int* status)
{
    for (PadsxPadEntry& e : g_pad_entries)
        if (e.dcode == pad->dcode && e.layer == pad->layer)
            return &e;
    CadDcodeChild* shape = cad_export_dcode_child(app, pad->dcode, 0, 0);
    // The status is set only on this path; pads_write_pad_parts passes the 2 on to its caller.
    if (!shape) {
        *status = 2;
        return nullptr;
    }
    char name[32];
    std::snprintf(name, sizeof name, "PD%d ", int(g_pad_entry_counter++));
    g_pad_entries.push_back(PadsxPadEntry{pad->dcode, pad->layer, name, shape});
    return &g_pad_entries.back();
}

// Writes one placed part for a loose pad. The high flag marks pads already handled, so a pad
// reached through both the editor's list and a net is written once; it must be clear when the
// export starts.
int padsx_pad_part(AppState* app, PadNode* pad, std::int32_t* counter, std::FILE* parts)
{
    if (rec_flag_high(pad->flags))
        return 0;
    pad->flags = rec_flag_set_high(pad->flags);
    // A pad without a valid aperture or an exported layer is passed over as a success, and it gets
    // no entry.
    if (!apt_table_valid_index(app->apertures, pad->dcode) || !pad->layer ||
        pads_layer_number(pad->layer) == kPadsxNotExported)
        return 0;
    int status = 0;
    PadsxPadEntry* entry = padsx_pad_entry(app, pad, &status);
    if (!entry)
        return status;
    char name[32];
    cad_unique_name(name, sizeof name, "P", counter);
    return pads_put_pair(name, entry->name.c_str(), parts) || pads_put_xy(pad->x, pad->y, parts) ||
           pads_put_line("0.0 U N 0 0 0.0 0 -1 0", parts);
}

}  // namespace

// The counter restarts together with the list, so the pad names of each export begin at PD0.
void pads_pad_entries_free()
{
    g_pad_entries.clear();
    g_pad_entries.shrink_to_fit();
    g_pad_entry_counter = 0;
}

// Reduces a baseline to 0, 90, 180 or 270 degrees, treating offsets under 1270 as none. (0,0) to
// (0,5000) gives 90 and (0,0) to (0,-5000) gives 270. Slanted lines are reduced too: (5000,5000)
// gives 0 and (-5000,-5000) gives 180.
int pads_text_direction(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    // Widened before the subtraction, as the difference of two 32-bit coordinates can overflow 32
    // bits.
    const std::int64_t dx = std::int64_t(x2) - x1, dy = std::int64_t(y2) - y1;
    if (dy > -1270 && dy < 1270)
        return dx > -1270 ? 0 : 180;
    if (dy >= 1270)
        return dx > 1270 ? 0 : 90;
    return dx > -1270 ? 270 : 180;
}

void pads_label_of(AppState* app, ListHead* items, char* angle_text, int size, DbPoint* point)
{
    // These defaults stand when the list is null or empty or its first item is not a text; later
    // items are not looked at.
    str_copy_n(angle_text, "0.0", size);
    *point = DbPoint{0, 0};
    Item* item = items ? itm_first(items) : nullptr;
    if (!item || itm_kind(item) != kItemText)
        return;
    DbPoint p1{}, p2{};
    TextStyle style{};
    char text[1024];
    itm_text_copy_out(app, item, text, sizeof text, &p1, &p2, &style);
    // A fitted text takes its direction from its two end points; the angle in its style is used
    // only for the others.
    double angle = (style.just & kJustFitted) ? pads_text_direction(p1.x, p1.y, p2.x, p2.y) : style.angle;
    // fmod keeps the sign, so -90 stays negative until a full turn is added and gives 270.
    angle = std::fmod(angle, 360.0);
    if (angle < 0)
        angle += 360.0;
    Box box{};
    txt_extents(&box, text, &style, p1.x, p1.y, p2.x, p2.y);
    // Quarter turns are matched within 0.001 degree because the angle is a double. Any other angle
    // shares the corner used for 0 degrees.
    auto near = [angle](double a) { return std::fabs(angle - a) <= 0.001; };
    if (near(90) || near(-270))
        *point = DbPoint{box.maxx, box.maxy};
    else if (near(180) || near(-180))
        *point = DbPoint{box.maxx, box.miny};
    else if (near(270) || near(-90))
        *point = DbPoint{box.minx, box.miny};
    else
        *point = DbPoint{box.minx, box.maxy};
    str_format(angle_text, size, " %.01f ", angle);
}

// Drawing pieces, texts and terminals are gathered once per shape, then written out again for each
// of its variants.
int pads_write_part_decals(AppState* app, std::FILE* stream)
{
    PadsxTemp pieces, texts, terminals;
    for (CadExportShape* shape = g_padsx.cad.shapes; shape; shape = shape->next) {
        FootprintDef* fp = shape->footprint;
        if (pieces.open() || texts.open() || terminals.open())
            return 1;
        // A shape without a footprint has its origin at 0,0 and gets neither graphics nor
        // terminals.
        const std::int32_t ox = fp ? fp->anchor_x : 0, oy = fp ? fp->anchor_y : 0;
        std::int32_t piece_count = 0, text_count = 0, terminal_count = 0;
        for (Item* item = fp && fp->graphics ? itm_first(fp->graphics) : nullptr; item; item = itm_next(item)) {
            const int layer = pads_layer_number(item->layer);
            if (layer == kPadsxNotExported)
                continue;
            // Copper layers hold exactly the numbers 1 to copper_count, so this comparison is
            // enough to tell copper from drawing layers.
            const int kind = layer <= g_padsx.copper_count ? 0 : 1;
            if (pads_put_item_pieces(app, item, app->apertures, layer, -1, kind, ox, oy, 1, pieces.stream,
                                     texts.stream, &piece_count, &text_count))
                return 1;
        }
        // One line per pin, relative to the anchor. The x value must follow the T directly, which
        // is why it is built as text and not with pads_put_coord. An offset of 25400,0 starts the
        // line with "T76200 0 ".
        for (CompPin* p = fp && fp->pins ? static_cast<CompPin*>(fp->pins->first) : nullptr; p; p = p->next) {
            if (pads_put_text("T", terminals.stream) ||
                pads_put_text((std::to_string(pads_basic(p->x - ox)) + " " + std::to_string(pads_basic(p->y - oy)) +
                               " ")
                                  .c_str(),
                              terminals.stream) ||
                pads_put_xy_line(0, 0, terminals.stream))
                return 1;
            ++terminal_count;
        }
        char angle[48];
        DbPoint label{};
        pads_label_of(app, fp ? fp->refdes_items : nullptr, angle, sizeof angle, &label);
        // Cuts the angle at the decimal point, so " 90.0 " becomes " 90"; placed parts keep the
        // decimal.
        if (char* dot = std::strchr(angle, '.'))
            *dot = '\0';
        label.x -= ox;
        label.y -= oy;
        for (CadExportVariant* variant : padsx_oldest_first(shape->variants))
            if (padsx_variant_decal(app, shape, variant, ox, oy, label, angle, piece_count, text_count,
                                    terminal_count, pieces, texts, terminals, stream))
                return 1;
    }
    return 0;
}

// Each via record becomes a decal with one terminal at the origin. The stack is produced first
// because the header line needs the number of pieces it adds.
int pads_write_stack_decals(AppState* app, std::FILE* stream)
{
    for (CadViaRecord* via : padsx_oldest_first(g_padsx.cad.vias)) {
        PadsxTemp pieces, stacks;
        if (pieces.open() || stacks.open())
            return 1;
        std::int32_t count = 0;
        if (!via->record ||
            pads_put_decal_stack(app, via->record, 1, 1, 0, 0, &count, stacks.stream, pieces.stream))
            return 1;
        const std::string name = padsx_vips_name(via->name);
        // After the piece count, " 1 1 0" stands for one terminal, one stack and no texts, in the
        // same order as in padsx_variant_decal.
        if (pads_put_pair(name.c_str(), " I 0 0 0 0 0 ", stream) || pads_put_int(count, stream) ||
            pads_put_line(" 1 1 0", stream) || (count > 0 && padsx_copy(pieces.stream, stream)) ||
            pads_put_line("T0 0 0 0", stream) || padsx_copy(stacks.stream, stream))
            return 1;
    }
    return 0;
}

// Works like the via decals, but with a single pad on the stack level of the entry's own layer.
// Covers only the entries that pads_write_pad_parts has collected.
int pads_write_pad_decals(AppState* app, std::FILE* stream)
{
    for (const PadsxPadEntry& entry : g_pad_entries) {
        PadsxTemp pieces, stacks;
        if (pieces.open() || stacks.open())
            return 1;
        std::int32_t count = 0;
        if (pads_put_decal_pad(app, entry.shape, pads_stack_level(entry.layer), 1, 1, 0, 0, &count, stacks.stream,
                               pieces.stream))
            return 1;
        if (pads_put_pair(entry.name.c_str(), " I 0 0 0 0 0 ", stream) || pads_put_int(count, stream) ||
            pads_put_line(" 1 1 0", stream) || (count > 0 && padsx_copy(pieces.stream, stream)) ||
            pads_put_line("T0 0 0 0", stream) || padsx_copy(stacks.stream, stream))
            return 1;
    }
    return 0;
}

// One line per shape, naming its decals, with pin names added only where they are not simply 1, 2,
// 3. Shapes without variants get no type.
int pads_write_part_types(std::FILE* stream)
{
    for (CadExportShape* shape = g_padsx.cad.shapes; shape; shape = shape->next) {
        const std::vector<CadExportVariant*> variants = padsx_oldest_first(shape->variants);
        if (variants.empty())
            continue;
        if (pads_put_pair(shape->name, variants[0]->name, stream))
            return 1;
        // At most four decals are listed, joined by colons.
        for (std::size_t i = 1; i < variants.size() && i < 4; ++i)
            if (pads_put_text(":", stream) || pads_put_text(variants[i]->name, stream))
                return 1;
        if (pads_put_text(" I UND 0 0", stream))
            return 1;
        ListHead* pins = shape->footprint ? shape->footprint->pins : nullptr;
        // The zero pin count tells that no list of names follows.
        if (padsx_numbered_pins(pins)) {
            if (pads_put_line(" 0 0", stream))
                return 1;
            continue;
        }
        int count = 0;
        for (CompPin* p = pins ? static_cast<CompPin*>(pins->first) : nullptr; p; p = p->next)
            ++count;
        if (pads_put_int(count, stream) || pads_put_line(" 0", stream))
            return 1;
        int on_line = 0;
        for (CompPin* p = pins ? static_cast<CompPin*>(pins->first) : nullptr; p; p = p->next) {
            if (pads_put_pair(p->name, " ", stream))
                return 1;
            // Nine names go on a line, so 20 pins give lines of 9, 9 and 2.
            if (++on_line == 9) {
                if (pads_put_newline(stream))
                    return 1;
                on_line = 0;
            }
        }
        // Ends only a line that was begun; with 18 pins the second line is already closed and no
        // blank one follows.
        if (on_line > 0 && pads_put_newline(stream))
            return 1;
    }
    return 0;
}

// The type and its only decal bear the same name, so the pair is the same string twice.
int pads_write_stack_types(std::FILE* stream)
{
    for (CadViaRecord* via : padsx_oldest_first(g_padsx.cad.vias)) {
        const std::string name = padsx_vips_name(via->name);
        if (pads_put_pair(name.c_str(), name.c_str(), stream) || pads_put_line(" I UND 0 0 0 0", stream))
            return 1;
    }
    return 0;
}

int pads_write_pad_types(std::FILE* stream)
{
    for (const PadsxPadEntry& entry : g_pad_entries)
        if (pads_put_pair(entry.name.c_str(), entry.name.c_str(), stream) || pads_put_line(" I UND 0 0 0 0", stream))
            return 1;
    return 0;
}

// The shape and variant order must be the same as in pads_write_part_types, because a part refers
// to its decal by the position of the variant.
int pads_write_parts(AppState* app, std::FILE* stream)
{
    for (CadExportShape* shape = g_padsx.cad.shapes; shape; shape = shape->next) {
        const std::vector<CadExportVariant*> variants = padsx_oldest_first(shape->variants);
        for (std::size_t index = 0; index < variants.size(); ++index) {
            for (CadComponentRecord* record : padsx_oldest_first(variants[index]->components)) {
                Component* c = record->component;
                char angle[48];
                DbPoint label{};
                pads_label_of(app, cmp_refdes_items(c), angle, sizeof angle, &label);
                const int flip = cmp_mirror(c);
                double rotation = cmp_rotation(c);
                // Mirrored parts have their rotation turned to match: at 30 degrees, mirror 2
                // gives -30 and mirror 1 gives 150.
                if (flip == 2)
                    rotation = -rotation;
                else if (flip == 1)
                    rotation = 180.0 - rotation;
                // Brings negative angles into the range from zero, so -30 becomes 330. The bound
                // just under zero keeps a tiny rounding error from turning into 360.
                rotation = angle_raise(rotation, 360.0, -0.000001);
                char rotation_text[48];
                std::snprintf(rotation_text, sizeof rotation_text, " %.01f ", rotation);
                if (pads_put_pair(record->refdes, shape->name, stream))
                    return 1;
                // From the fourth variant on, the part names its decal after an @ and the index
                // field is 0; the first three go by index alone.
                if (index >= 3 && (pads_put_text("@", stream) || pads_put_text(variants[index]->name, stream)))
                    return 1;
                if (pads_put_xy(c->x, c->y, stream) || pads_put_pair(rotation_text, "U ", stream) ||
                    pads_put_text(flip ? "M" : "N", stream) || pads_put_xy(label.x, label.y, stream) ||
                    pads_put_text(angle, stream) || pads_put_int(index >= 3 ? 0 : int(index), stream) ||
                    pads_put_newline(stream))
                    return 1;
            }
        }
    }
    return 0;
}

// Writes each via of a list as a placed part. The name counter starts anew with every call, so
// each list needs its own prefix, while via_counter runs on through the whole export.
int pads_write_net_via_parts(ListHead* vias, const char* prefix, std::FILE* parts)
{
    std::int32_t counter = 0;
    for (Via* via = vias ? static_cast<Via*>(vias->first) : nullptr; via; via = via->next) {
        CadViaRecord* record = cad_via_record(via, &g_padsx.via_counter);
        if (!record) {
            // the part needs the via's pad stack: name the via and fail
            AppState* app = g_padsx.cad.app;
            char text[256];
            str_format(text, sizeof text, "The via at %s has no pad stack.",
                       app ? unit_format_xy_cur(app, via->x, via->y) : "");
            msg_show(text, kSeverityError, 0);
            return 1;
        }
        char name[32];
        cad_unique_name(name, sizeof name, prefix, &counter);
        const std::string type = padsx_vips_name(record->name);
        if (pads_put_pair(name, type.c_str(), parts) || pads_put_xy(via->x, via->y, parts) ||
            pads_put_line("0.0 U N 0 0 0.0 0 -1 0", parts))
            return 1;
    }
    return 0;
}

// Handles the vias of dsn_via_list first, then those of nets without pins. A nonzero status ends
// the work and is passed on.
int pads_write_via_parts(AppState* app, std::FILE* parts)
{
    if (int status = pads_write_net_via_parts(dsn_via_list(app), "Via", parts))
        return status;
    // vias of nets without pins that the route writer did not write as parts
    int k = 0;
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        if (net->pin_refs && net->pin_refs->first)
            continue;
        // Counted before the flag is tested, so the prefix depends only on the net's place among
        // those without pins: if the second is marked, V1X and V3X are used.
        ++k;
        if (rec_flag_high(net->flags))
            continue;
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "V%dX", k);
        if (int status = pads_write_net_via_parts(net_vias(net), prefix, parts))
            return status;
    }
    return 0;
}

// Goes through the editor's own pads, then those of each net, with one counter for all so that the
// part names run on. It also builds the entries for the pad decals and types.
int pads_write_pad_parts(AppState* app, std::FILE* parts)
{
    std::int32_t counter = 0;
    int flag = 0;
    ListHead* pads = pad_list_of_editor(app, &flag);
    for (PadNode* p = pads ? static_cast<PadNode*>(pads->first) : nullptr; p; p = p->next)
        if (int status = padsx_pad_part(app, p, &counter, parts))
            return status;
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        ListHead* list = net_pads(net);
        for (PadNode* p = list ? static_cast<PadNode*>(list->first) : nullptr; p; p = p->next)
            if (int status = padsx_pad_part(app, p, &counter, parts))
                return status;
    }
    return 0;
}
