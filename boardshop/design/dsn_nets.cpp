// Net, pad, via and pin sections: "*NETS" with its "*NET" records, the pad
// lists ("*PADS1", "*PADTDROPS1" and older forms), "*VIAS1", the pin lists
// ("*PINS3", "*MECHPINS1" and older forms) and the older drill-hole lists.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/design.h"
#include "design/dsn_items.h"
#include "design/dsn_load.h"
#include "frame/frame.h"
#include "model/fields.h"
#include "model/model.h"
#include "testfix/testfix.h"
#include "nc/nc.h"

namespace {

// Reads and writes the counted lists that hang on nets and footprints as text records, and turns
// file numbers into layer, padstack and tool references on the way in. dsn_read_nets takes one net
// record after another and sends each section word to a reader. The current and older readers
// share one record loop per kind and differ in how many fields they expect. The mode argument
// picks the owner: 0 for the design's nets, negative for the editor's lists, positive for a
// footprint. Writers return nonzero on failure, while the list readers return 9 to make the caller
// stop.
constexpr int kNetNameChars = 16;  // with the terminator
// Both name limits count the terminator, so a pin name keeps 7 characters and a net name 15.
constexpr int kPinNameChars = 8;
// Flag bit for the pad readers: each pad of the list gets the teardrop mark, since the records
// themselves carry no such field.
constexpr int kPadTeardrop = 0x40;
constexpr int kPadstackCount = 10000;

// Layers already reported as unfit for drill holes. It holds bare pointers, so dsn_nets_load_reset
// has to empty it between loads, or a new layer at a reused address would go unreported.
std::set<LayerRec*> g_net_drill_warned;

int net_is(const char* word, int keyword) { return str_icompare(word, dsn_keyword(keyword)) == 0; }

LayerRec* net_layer_of_number(AppState* app, int number)
{
    // The load's own layer mapping wins; a number it does not map is looked up directly in the
    // same list.
    ListHead* layers = dsn_read_layers(app);
    if (LayerRec* mapped = dsn_map_layer(layers, number))
        return mapped;
    return lyr_find(layers, number);
}

// The padstack of a file's number; none for -1 and for numbers outside the
// table (a damaged file). A merge's numbers go through its padstack map.
Padstack* net_padstack_of_number(AppState* app, int number)
{
    // The mapping comes before the range test, so a number that maps to -1 or out of range also
    // ends as no padstack.
    if (dsn_merge_footprints())
        number = dsn_merge_padstack_map(number);
    if (number < 0 || number >= kPadstackCount || !app->padstack_tables[0])
        return nullptr;
    return pst_nth(app->padstack_tables[0], number);
}

// Reads the end word that follows a counted list.
void net_read_end_word(std::FILE* stream)
{
    char word[128];
    dsn_read_word(stream, word, sizeof word);
}

// "$Net" and a number: the automatic net counter moves past it.
void net_raise_auto_number(AppState* app, const char* name)
{
    // A bare "$Net" without digits is an ordinary name and leaves the counter alone.
    if (str_nicompare(name, "$Net", 4) != 0 || !name[4] || !app->settings)
        return;
    std::int64_t n = 0;
    // The upper limit is one below the largest 32-bit integer, so the n + 1 stored below cannot
    // overflow.
    if (!field_parse_int(name + 4, kFieldIntegerStrict, 0, 0x7FFFFFFE, &n))
        return;
    // The counter only goes up. With the counter at 5, "$Net12" sets it to 13; with the counter at
    // 20 the same name changes nothing.
    if (app->settings->net_name_counter <= n)
        app->settings->net_name_counter = std::int32_t(n + 1);
}

// Writes one of the two pad sections: teardrops must be exactly 0 or 1, as it is compared with the
// normalised mark. Returns 0 when written or when there is nothing to write, 1 on a failed write.
int net_write_pad_list(ListHead* pads, std::FILE* stream, int teardrops)
{
    unsigned long count = 0;
    // The count stands ahead of the records, so this pass and the writing pass below must use the
    // same filter, or a reader would stop too early or run into the end word.
    for (PadNode* pad = pads ? static_cast<PadNode*>(pads->first) : nullptr; pad; pad = pad_next_raw(pad))
        if (!pad_is_removed(pad) && (pad_has_teardrop_mark(pad) ? 1 : 0) == teardrops)
            ++count;
    // A null list also leaves here with a count of zero, which is why the second loop can use pads
    // without a test.
    if (!count)
        return 0;
    if (dsn_printf(stream, "%s %lu\n", dsn_keyword(teardrops ? DK_S_PADTDROPS1 : DK_S_PADS1), count))
        return 1;
    for (PadNode* pad = static_cast<PadNode*>(pads->first); pad; pad = pad_next_raw(pad))
        if (!pad_is_removed(pad) && (pad_has_teardrop_mark(pad) ? 1 : 0) == teardrops && dsn_write_pad(pad, stream))
            return 1;
    return dsn_write_end(stream, teardrops ? DK_S_END_PADTDROPS : DK_S_END_PADS);
}

// Reads a count, then that many records of x, y, layer, D-code, sr and, if with_id is set, id. A
// null net leaves the pads without one. Returns 9 when the progress step asks to stop, otherwise
// 0, also when a record cannot be read; pads made up to that point stay in the list.
int net_read_pad_records(AppState* app, ListHead* pads, NetRec* net, std::FILE* stream, int flags, int mode,
                         int with_id)
{
    std::int32_t count = 0;
    if (!dsn_read_int(stream, &count))
        return 0;
    int n = with_id ? 6 : 5;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t f[6] = {0, 0, 0, -1, 0, 0};
        // Asking for exactly n values means a short record creates no pad.
        if (!dsn_record_line(stream, "pad", n, n) || dsn_read_ints(stream, f, n) != n)
            return 0;
        LayerRec* layer = net_layer_of_number(app, f[2]);
        PadNode* pad = pad_create(app, pads, f[0], f[1], layer, apt_table_resolve(app->apertures, f[3]), net,
                                  mode != 1);
        pad_set_sr(pad, dsn_check_sr_ref(f[4]));
        if (with_id) {
            // Pad ids are taken over in each mode, unlike via and pin ids, which are kept only in
            // mode 0.
            pad_set_id(pad, f[5]);
            dsn_counter_raise(app, kDsnPadCounter, f[5]);
        }
        if (flags & kPadTeardrop)
            pad_set_teardrop_mark(pad, 1);
        // Stopping here leaves the remaining records and the end word unread, so the caller must
        // not go on parsing the stream after a 9.
        if (!dsn_progress_step(stream))
            return 9;
    }
    net_read_end_word(stream);
    return 0;
}

// Works like the pad reader with records of x, y, padstack, sr and, if with_id is set, id. A
// padstack number that finds nothing still gives a via, just without a padstack.
int net_read_via_records(AppState* app, ListHead* vias, NetRec* net, int mode, std::FILE* stream, int with_id)
{
    std::int32_t count = 0;
    if (!dsn_read_int(stream, &count))
        return 0;
    int n = with_id ? 5 : 4;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t f[5] = {0, 0, -1, 0, 0};
        if (!dsn_record_line(stream, "via", n, n) || dsn_read_ints(stream, f, n) != n)
            return 0;
        Via* via = via_create(app, vias, f[0], f[1], net_padstack_of_number(app, f[2]), net);
        via_set_sr(via, dsn_check_sr_ref(f[3]));
        // Outside mode 0 the file's id is read to keep the field count right but is not used, and
        // the via counter stays as it was.
        if (with_id && mode == 0) {
            via_set_id(via, f[4]);
            dsn_counter_raise(app, kDsnViaCounter, f[4]);
        }
        if (!dsn_progress_step(stream))
            return 9;
    }
    net_read_end_word(stream);
    return 0;
}

// form: 0 "*PINS", 1 "*PINS1", 2 "*PINS2"/"*MECHPINS", 3 "*PINS3"/"*MECHPINS1"
int net_read_pin_records(AppState* app, Component* component, ListHead* pins, int mode, std::FILE* stream, int form)
{
    // Unlike the pad, via and drill loops, this one has no progress step, so it does not return 9.
    std::int32_t count = 0;
    if (!dsn_read_int(stream, &count))
        return 0;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t xy[2];
        char name[128];
        // x y name padstack [kind D-code] [side] [id] net
        const int fields = 5 + (form >= 1 ? 2 : 0) + (form >= 2 ? 1 : 0) + (form >= 3 ? 1 : 0);
        if (!dsn_record_line(stream, "pin", fields, fields))
            return 0;
        if (dsn_read_ints(stream, xy, 2) != 2 || !dsn_read_word(stream, name, sizeof name))
            return 0;
        // These values stand in for fields an older form lacks: a form 0 pin gets kind 2, no
        // D-code, side 0 and id 0.
        std::int32_t pst = -1, kind = 2, dcode = -1, side = 0, id = 0;
        if (!dsn_read_int(stream, &pst))
            return 0;
        if (form >= 1) {
            std::int32_t kd[2];
            if (dsn_read_ints(stream, kd, 2) != 2)
                return 0;
            kind = kd[0];
            dcode = apt_table_resolve(app->apertures, kd[1]);
        }
        if (form >= 2 && !dsn_read_int(stream, &side))
            return 0;
        if (form >= 3 && !dsn_read_int(stream, &id))
            return 0;
        char net_name[128];
        if (!dsn_read_word(stream, net_name, sizeof net_name))
            return 0;
        // Both names are cut only after the whole word is read, so a long name does not upset the
        // next field. The net name is cut to the same 15 characters as in dsn_read_nets; otherwise
        // a long name would give one net for the pin and another for the section.
        name[kPinNameChars - 1] = '\0';
        net_name[kNetNameChars - 1] = '\0';
        Padstack* padstack = net_padstack_of_number(app, pst);
        CompPin* pin = pin_create(app, pins, padstack, xy[0], xy[1], kind, dcode, side, name);
        // The record has been read to its end by now, so skipping a pin that could not be made
        // leaves the stream at the next record.
        if (!pin)
            continue;
        // A number without a padstack is stored as -1, so dsn_write_pins does not write a dead
        // number back.
        pin_set_pst_number(pin, padstack ? pst : -1);
        if (mode == 0) {
            // "?" is what dsn_write_pins puts for a pin without a net, so it must not create a net
            // of that name.
            if (std::strcmp(net_name, "?") != 0) {
                net_raise_auto_number(app, net_name);
                // Pins may be read before the nets' own sections, so the net is made here if
                // needed; dsn_read_nets later finds it by name and moves it into place.
                NetRec* net = net_find_or_create(app, net_name);
                pin_set_net(pin, net);
                // The net's reference list stores the component along with the pin. Without a
                // component the pin still knows its net, but the net does not list the pin.
                if (net && component)
                    ref_list_add_node(app, net_pin_refs(net), component, pin);
            }
            pin_set_id(pin, id);
            dsn_counter_raise(app, kDsnPinCounter, id);
        }
    }
    net_read_end_word(stream);
    return 0;
}

// Reads records of x, y, layer, tool, sr and, if with_id is set, an id that is read but not used.
// The holes become hits on NC drill paths instead of objects of their own.
int net_read_drill_records(AppState* app, std::FILE* stream, int mode, ListHead* nc_data, int with_id)
{
    std::int32_t count = 0;
    if (!dsn_read_int(stream, &count))
        return 0;
    int n = with_id ? 6 : 5;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t f[6] = {0, 0, 0, 0, 0, 0};
        if (!dsn_record_line(stream, "drill", n, n) || dsn_read_ints(stream, f, n) != n)
            return 0;
        LayerRec* layer = net_layer_of_number(app, f[2]);
        int type = lyr_type(layer);
        // Only these two layer types take drill hits; the type also selects the path kind, 2 for
        // type 9 and 3 for type 15.
        if (type == 9 || type == 15) {
            // With a footprint's NC data the path goes into that footprint's entry for the layer,
            // otherwise to the layer itself.
            ListHead* paths = nc_data ? nc_data_layer_entry(nc_data, layer) : lyr_nc_paths(layer);
            // Tool numbers of a design being loaded are used as they are; in the other modes they
            // pass through the tool table map together with the file's layer number.
            int tool = mode != 0 ? dsn_map_tool_table(f[3], f[2]) : f[3];
            NcPath* path = nc_drill_path_new(app, paths, type == 9 ? 2 : 3, tool, dsn_check_sr_ref(f[4]));
            nc_drill_add_hit(app, path, f[0], f[1]);
        } else if (layer && g_net_drill_warned.insert(layer).second) {
            char text[96];
            // Layer numbers start at 0 in the data and at 1 for the user, so number 0 is shown as
            // "Layer 1".
            std::snprintf(text, sizeof text, "Layer %d is not an NC Data layer.\nConvert drill to pad.",
                          lyr_number(layer) + 1);
            ui_message_box(app, text, "Read PCB");
        }
        if (!dsn_progress_step(stream))
            return 9;
    }
    net_read_end_word(stream);
    return 0;
}

// Reads past a counted list without storing anything. The buffer holds six values, so fields must
// not exceed 6; the callers pass 6 and 5.
int net_skip_counted(std::FILE* stream, int fields)
{
    std::int32_t count = 0;
    if (!dsn_read_int(stream, &count))
        return 0;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t f[6];
        if (dsn_read_ints(stream, f, fields) != fields)
            return 0;
    }
    net_read_end_word(stream);
    return 0;
}

}  // namespace

// Call this before a new load, so that its layers are reported afresh.
void dsn_nets_load_reset() { g_net_drill_warned.clear(); }

// ---- pads ------------------------------------------------------------------------

int dsn_write_pad(PadNode* pad, std::FILE* stream)
{
    DbPoint at = pad_location(pad);
    // The field order must stay the one net_read_pad_records expects with an id. The casts to long
    // match the %ld format whatever the width of the coordinates.
    return dsn_printf(stream, "%ld %ld %d %d %d %d\n", long(at.x), long(at.y), lyr_number(pad_layer(pad)),
                      pad_dcode_raw(pad), pad_sr(pad), int(pad_id(pad)));
}

int dsn_write_pads(ListHead* pads, std::FILE* stream)
{
    // Plain pads go first, then those with the teardrop mark. A failure in the first list keeps
    // the second from being written, and the result is 0 or 1.
    return net_write_pad_list(pads, stream, 0) || net_write_pad_list(pads, stream, 1);
}

int dsn_read_pads(AppState* app, ListHead* pads, NetRec* net, std::FILE* stream, int flags, int mode)
{
    return net_read_pad_records(app, pads, net, stream, flags, mode, 1);
}

int dsn_read_pads_old(AppState* app, ListHead* pads, NetRec* net, std::FILE* stream, int flags, int mode)
{
    return net_read_pad_records(app, pads, net, stream, flags, mode, 0);
}

// ---- vias ------------------------------------------------------------------------

int dsn_write_vias(ListHead* vias, std::FILE* stream)
{
    Via* via = vias ? static_cast<Via*>(vias->first) : nullptr;
    if (!via)
        return 0;
    unsigned long count = 0;
    // Counting uses a second pointer, because via itself must still be at the head for the writing
    // loop.
    for (Via* v = via; v; v = via_next(v))
        ++count;
    if (dsn_printf(stream, "%s %lu\n", dsn_keyword(DK_S_VIAS1), count))
        return 1;
    for (; via; via = via_next(via)) {
        DbPoint at = via_location(via);
        Padstack* padstack = via_padstack(via);
        // A via without a padstack is written as -1, which net_padstack_of_number turns back into
        // none.
        if (dsn_printf(stream, "%ld %ld %d %d %d\n", long(at.x), long(at.y), padstack ? pst_number(padstack) : -1,
                       via_sr(via), int(via_id(via))))
            return 1;
    }
    return dsn_write_end(stream, DK_S_END_VIAS);
}

int dsn_read_vias(AppState* app, ListHead* vias, NetRec* net, int mode, std::FILE* stream)
{
    return net_read_via_records(app, vias, net, mode, stream, 1);
}

int dsn_read_vias_old(AppState* app, ListHead* vias, NetRec* net, int mode, std::FILE* stream)
{
    return net_read_via_records(app, vias, net, mode, stream, 0);
}

// ---- pins ------------------------------------------------------------------------

int dsn_read_pins(AppState* app, Component* component, ListHead* pins, int mode, std::FILE* stream)
{
    return net_read_pin_records(app, component, pins, mode, stream, 0);
}
int dsn_read_pins1(AppState* app, Component* component, ListHead* pins, int mode, std::FILE* stream)
{
    return net_read_pin_records(app, component, pins, mode, stream, 1);
}
int dsn_read_pins2(AppState* app, Component* component, ListHead* pins, int mode, std::FILE* stream)
{
    return net_read_pin_records(app, component, pins, mode, stream, 2);
}
int dsn_read_pins3(AppState* app, Component* component, ListHead* pins, int mode, std::FILE* stream)
{
    return net_read_pin_records(app, component, pins, mode, stream, 3);
}

// Writes the nine-field form that dsn_read_pins3 reads. The caller chooses the opening keyword,
// but the end word is the same for each; an empty list writes nothing and returns 0.
int dsn_write_pins(int keyword, ListHead* pins, std::FILE* stream)
{
    CompPin* pin = pins ? static_cast<CompPin*>(pins->first) : nullptr;
    if (!pin)
        return 0;
    int count = 0;
    for (CompPin* p = pin; p; p = pin_next(p))
        ++count;
    if (dsn_printf(stream, "%s %d\n", dsn_keyword(keyword), count))
        return 1;
    for (; pin; pin = pin_next(pin)) {
        DbPoint at = pin_location(pin);
        NetRec* net = pin_net(pin);
        // Starts as the mark for no net and is replaced only when the net has a name.
        char net_name[kNetNameChars] = "?";
        if (net && net_get_name(net)) {
            std::strncpy(net_name, net_get_name(net), kNetNameChars - 1);
            net_name[kNetNameChars - 1] = '\0';
        }
        const char* name = pin_name(pin);
        // An empty pin name is written as "?" because the fields are separated by blanks: without
        // a word there, the padstack number would be read as the name.
        if (dsn_printf(stream, "%ld %ld %s %d %d %d %d %d %s\n", long(at.x), long(at.y), name && *name ? name : "?",
                       pin_pst_number(pin), pin_kind(pin), pin_smt_dcode(pin), pin_smt_side(pin), int(pin_id(pin)),
                       net_name))
            return 1;
    }
    return dsn_write_end(stream, DK_S_END_PINS);
}

// ---- drill holes -----------------------------------------------------------------

int dsn_read_drill_holes(AppState* app, std::FILE* stream, int mode, ListHead* nc_data)
{
    return net_read_drill_records(app, stream, mode, nc_data, 1);
}
int dsn_read_drill_holes_old(AppState* app, std::FILE* stream, int mode, ListHead* nc_data)
{
    return net_read_drill_records(app, stream, mode, nc_data, 0);
}
int dsn_skip_drill_holes(std::FILE* stream) { return net_skip_counted(stream, 6); }
int dsn_skip_drill_holes_old(std::FILE* stream) { return net_skip_counted(stream, 5); }

// ---- nets ------------------------------------------------------------------------

namespace {

// A net a pin or pad named before its own section was made then; it takes
// its place in the section's order, so a design reads back in the order it
// was saved in (and saves to the same bytes).
void dsn_net_to_end(AppState* app, NetRec* net)
{
    net_move_to_end(net_list(app), net);
}

}  // namespace

// Expects the stream just before the first net record and also consumes the word that ends the
// run. Returns 0 when a reader asked to stop or a section word is unknown, and 1 otherwise, also
// when the stream runs out. Outside mode 0 the net name is read but not used, and the contents go
// to the editor's or footprint's lists.
int dsn_read_nets(AppState* app, int mode, FootprintDef* footprint, std::FILE* stream)
{
    char word[128];
    if (!dsn_read_word(stream, word, sizeof word))
        return 1;
    while (std::strcmp(word, dsn_keyword(DK_S_NET)) == 0) {
        char name[128];
        if (!dsn_read_word(stream, name, sizeof name))
            return 1;
        name[kNetNameChars - 1] = '\0';
        NetRec* net = nullptr;
        if (mode == 0) {
            net_raise_auto_number(app, name);
            // Looking first tells a net that already exists, which must move to the end, from a
            // new one.
            net = net_find(app, name);
            if (net)
                dsn_net_to_end(app, net);
            else
                net = net_find_or_create(app, name);
            if (!net) {
                // no net record could be made: its contents have no owner
                if (!dsn_skip_section(stream, DK_S_END_NET) || !dsn_read_word(stream, word, sizeof word))
                    return 1;
                continue;
            }
        }
        ListHead* items = mode == 0 ? net_items(net) : mode < 0 ? dsn_item_list(app) : lib_fp_graphics(footprint);
        ListHead* pads = mode == 0 ? net_pads(net)
                         : mode < 0 ? pad_list_of_editor(app, nullptr)
                                    : lib_fp_pads(footprint);
        // In a footprint load, vias go to the merge list if there is one; otherwise they share the
        // list used for the editor.
        ListHead* vias = mode == 0                       ? net_vias(net)
                         : mode > 0 && dsn_merge_vias() ? dsn_merge_vias()
                                                        : dsn_via_list(app);
        ListHead* nc_data = mode > 0 ? lib_fp_nc_data(footprint) : nullptr;
        int ended = 0;
        while (!ended && dsn_read_word(stream, word, sizeof word)) {
            int r = 0;
            if (net_is(word, DK_S_END_NET)) {
                ended = 1;
            } else if (net_is(word, DK_S_GRAPHIC)) {
                r = dsn_read_graphic_section(app, items, mode == 0 ? net : nullptr, stream, mode, 0, nc_data);
                // Graphics have a second stop value, 2, which the common test for 9 below would
                // miss.
                if (r == 9 || r == 2)
                    return 0;
            } else if (net_is(word, DK_S_PADS1) || net_is(word, DK_S_PADTDROPS1)) {
                r = dsn_read_pads(app, pads, mode == 0 ? net : nullptr, stream,
                                  net_is(word, DK_S_PADTDROPS1) ? kPadTeardrop : 0, mode);
            } else if (net_is(word, DK_S_PADS) || net_is(word, DK_S_PADTDROPS)) {
                r = dsn_read_pads_old(app, pads, mode == 0 ? net : nullptr, stream,
                                      net_is(word, DK_S_PADTDROPS) ? kPadTeardrop : 0, mode);
            } else if (net_is(word, DK_S_VIAS1)) {
                r = dsn_read_vias(app, vias, mode == 0 ? net : nullptr, mode, stream);
            } else if (net_is(word, DK_S_VIAS)) {
                r = dsn_read_vias_old(app, vias, mode == 0 ? net : nullptr, mode, stream);
            } else if (net_is(word, DK_S_PADDRILLHOLES1)) {
                r = dsn_read_drill_holes(app, stream, mode, nc_data);
            } else if (net_is(word, DK_S_PADDRILLHOLES)) {
                r = dsn_read_drill_holes_old(app, stream, mode, nc_data);
            } else if (net_is(word, DK_S_ATTRIBUTES) && mode == 0) {
                // Attributes and test points belong to a net record, so these branches need mode
                // 0. In other modes the same words fall through to the unknown case and end the
                // read.
                dsn_read_attributes(net_attributes(net), stream);
            } else if (str_icompare(word, "TFTESTPTS") == 0 && mode == 0) {
                tp_read_section(app, net, stream);
            } else if (net_is(word, DK_S_TEST_POINTS) && mode == 0) {
                tp_read_old_section(app, net, stream, dsn_keyword(DK_TEST_POINT), dsn_keyword(DK_TEST_POINT2),
                                    dsn_keyword(DK_S_END_TEST_POINTS));
            } else {
                dsn_record_unknown(stream, word);
                return 0;
            }
            if (r == 9)
                return 0;
        }
        if (!ended || !dsn_read_word(stream, word, sizeof word))
            return 1;
    }
    return 1;
}

int dsn_write_nets(AppState* app, std::FILE* stream)
{
    ListHead* nets = net_list(app);
    NetRec* net = net_first(app);
    while (net) {
        // The successor is fetched first because net may be removed in this pass.
        NetRec* next = net_next(net);
        // Saving therefore changes the design: empty nets are dropped from it and not just left
        // out of the file.
        if (net_is_empty(net))
            net_remove(app, nets, net, 1);
        net = next;
    }
    if (dsn_write_head(stream, DK_S_NETS))
        return 1;
    for (net = net_first(app); net; net = net_next(net)) {
        char name[kNetNameChars] = "";
        if (const char* text = net_get_name(net))
            std::strncpy(name, text, kNetNameChars - 1);
        name[kNetNameChars - 1] = '\0';
        // The chain stops at the first failing writer. Each part writes its own keyword, and
        // dsn_read_nets accepts the parts in whatever order they come.
        if (dsn_printf(stream, "\n%s %s\n", dsn_keyword(DK_S_NET), name) ||
            dsn_write_graphic_section(app, net_items(net), stream) || dsn_write_vias(net_vias(net), stream) ||
            dsn_write_pads(net_pads(net), stream) || dsn_write_attributes(net_attributes(net), stream) ||
            tp_write_section(net_test_points(net), stream) || dsn_write_head(stream, DK_S_END_NET))
            return 1;
    }
    return dsn_printf(stream, "\n") || dsn_write_end(stream, DK_S_END_NETS);
}
