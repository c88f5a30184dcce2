// Component sections: "*CMP_LIST" and its "*CMP" records, each naming its
// footprint and carrying the placement, own graphics, pins and pads, the
// reference designator and device name, and attributes.
#include <cstring>

#include "design/design.h"
#include "design/dsn_items.h"
#include "design/dsn_load.h"
#include "frame/frame.h"
#include "model/model.h"

namespace {

// Reading buffers of the two strings, with the terminator.
constexpr int kCmpRefdesChars = 116;
constexpr int kCmpDevnameChars = 1056;

int cmp_is(const char* word, int keyword) { return str_icompare(word, dsn_keyword(keyword)) == 0; }

}  // namespace

int dsn_read_refdes_string(Component* component, std::FILE* stream)
{
    char text[kCmpRefdesChars] = "";
    dsn_read_quoted(stream, text, sizeof text);
    return cmp_set_refdes(component, text);
}

int dsn_read_devname_string(Component* component, std::FILE* stream)
{
    static char text[kCmpDevnameChars];
    text[0] = '\0';
    dsn_read_quoted(stream, text, sizeof text);
    return cmp_set_device_name(component, text);
}

int dsn_read_component(AppState* app, int mode, std::FILE* stream)
{
    char name[128];
    if (!dsn_read_word(stream, name, sizeof name))
        return 1;
    name[15] = '\0';
    // a merge's components and their footprints stay among its own lists
    LibList* merged = mode != 0 ? dsn_merge_footprints() : nullptr;
    FootprintDef* footprint = lib_footprint_find(merged ? merged : dsn_footprint_list(app, 0), name);
    if (!footprint) {
        // a component of a footprint the file does not define cannot be
        // placed: the file is damaged (a saved design holds every footprint
        // its components use)
        dsn_fault(stream, "the component names the footprint %s, which the file does not define", name);
        dsn_skip_section(stream, DK_S_END_CMP);
        return 1;
    }
    ListHead* list = merged ? dsn_merge_components() : dsn_component_list(app);
    Component* c = cmp_create(app, list, footprint, 0, 0, 0.0, 0, nullptr, nullptr);
    if (!c)
        return 1;
    std::int32_t x = 0, y = 0, flip = 0;
    double angle = 0.0;
    // the placement's records, which every component is written with: one
    // left out would put the component elsewhere without a word
    const int placement[] = {DK_LOC, DK_ANGLE, DK_FLIP, DK_STEP_AND_REPEAT};
    bool placed[4] = {false, false, false, false};
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        int r = 0;
        for (int i = 0; i < 4; ++i)
            if (cmp_is(word, placement[i]))
                placed[i] = true;
        if (cmp_is(word, DK_S_END_CMP)) {
            cmp_set_placement(c, x, y, angle, flip);
            for (int i = 0; i < 4; ++i)
                if (!placed[i]) {
                    dsn_fault(stream, "the component of the footprint %s has no %s record", name,
                              dsn_keyword(placement[i]));
                    return 0;
                }
            ListHead* own = cmp_own_graphics(c);
            if (own && !own->first && lib_fp_type(footprint) == 0)
                itm_list_copy(app, lib_fp_graphics(footprint), own);
            return 1;
        }
        if (cmp_is(word, DK_LOC)) {
            std::int32_t v[2];
            if (dsn_read_coords(stream, v, 2) == 2) {
                x = v[0];
                y = v[1];
            }
        } else if (cmp_is(word, DK_ANGLE)) {
            dsn_read_angle(stream, &angle);
        } else if (cmp_is(word, DK_FLIP)) {
            dsn_read_int(stream, &flip);
        } else if (cmp_is(word, DK_STEP_AND_REPEAT)) {
            std::int32_t v = 0;
            if (dsn_read_int(stream, &v))
                cmp_set_sr(c, dsn_check_sr_ref(v));
        } else if (cmp_is(word, DK_S_GRAPHIC)) {
            r = dsn_read_graphic_section(app, cmp_own_graphics(c), nullptr, stream, 1, 0, nullptr);
        } else if (cmp_is(word, DK_S_PINS)) {
            dsn_read_pins(app, c, cmp_own_pins(c), mode, stream);
        } else if (cmp_is(word, DK_S_PINS1)) {
            dsn_read_pins1(app, c, cmp_own_pins(c), mode, stream);
        } else if (cmp_is(word, DK_S_PINS2)) {
            dsn_read_pins2(app, c, cmp_own_pins(c), mode, stream);
        } else if (cmp_is(word, DK_S_PINS3)) {
            dsn_read_pins3(app, c, cmp_own_pins(c), mode, stream);
        } else if (cmp_is(word, DK_S_PADS1)) {
            r = dsn_read_pads(app, cmp_own_pads(c), nullptr, stream, 0, 1);
        } else if (cmp_is(word, DK_S_PADS)) {
            r = dsn_read_pads_old(app, cmp_own_pads(c), nullptr, stream, 0, 1);
        } else if (cmp_is(word, DK_S_PADDRILLHOLES1)) {
            dsn_skip_drill_holes(stream);
        } else if (cmp_is(word, DK_S_PADDRILLHOLES)) {
            dsn_skip_drill_holes_old(stream);
        } else if (cmp_is(word, DK_S_REFDES)) {
            dsn_read_text_section(app, cmp_own_refdes_items(c), stream, 1);
        } else if (cmp_is(word, DK_S_DEVNAME)) {
            dsn_read_text_section(app, cmp_own_device_items(c), stream, 1);
        } else if (cmp_is(word, DK_S_REFDES_STR)) {
            dsn_read_refdes_string(c, stream);
        } else if (cmp_is(word, DK_S_DEVNAME_STR)) {
            dsn_read_devname_string(c, stream);
        } else if (cmp_is(word, DK_S_ATTRIBUTES)) {
            dsn_read_attributes(mode == 0 ? cmp_own_attributes(c) : nullptr, stream);
        } else {
            dsn_record_unknown(stream, word);
            return 0;
        }
        if (r == 9 || r == 2) {
            cmp_set_placement(c, x, y, angle, flip);
            return 0;
        }
    }
    cmp_set_placement(c, x, y, angle, flip);
    return 1;
}

int dsn_write_component(AppState* app, Component* c, std::FILE* stream)
{
    FootprintDef* footprint = cmp_footprint(c);
    DbPoint at = cmp_location(c);
    const char* refdes = cmp_refdes(c);
    const char* devname = cmp_device_name(c);
    if (dsn_printf(stream, "%s %s\n", dsn_keyword(DK_S_CMP), lib_fp_name(footprint)) ||
        dsn_printf(stream, "%s %ld %ld\n", dsn_keyword(DK_LOC), long(at.x), long(at.y)) ||
        dsn_printf(stream, "%s %lf\n", dsn_keyword(DK_ANGLE), cmp_rotation(c)) ||
        dsn_write_kw_int(stream, DK_FLIP, cmp_mirror(c)) || dsn_write_kw_int(stream, DK_STEP_AND_REPEAT, cmp_sr(c)))
        return 1;
    dsn_item_writer_reset();
    if (dsn_write_graphic_section(app, cmp_graphics(c), stream) || dsn_write_pins(DK_S_PINS3, cmp_pins(c), stream))
        return 1;
    if (cmp_has_own_pads(c) && dsn_write_pads(cmp_own_pads(c), stream))
        return 1;
    if (dsn_printf(stream, "%s ", dsn_keyword(DK_S_REFDES_STR)) || dsn_write_quoted(stream, refdes ? refdes : "") ||
        dsn_printf(stream, "\n") || dsn_printf(stream, "%s ", dsn_keyword(DK_S_DEVNAME_STR)) ||
        dsn_write_quoted(stream, devname ? devname : "") || dsn_printf(stream, "\n"))
        return 1;
    if (dsn_write_text_section(app, DK_S_REFDES, cmp_refdes_items(c), stream) ||
        dsn_write_text_section(app, DK_S_DEVNAME, cmp_device_items(c), stream) ||
        dsn_write_attributes(cmp_attributes(c), stream))
        return 1;
    return dsn_write_end(stream, DK_S_END_CMP);
}

int dsn_write_component_list(AppState* app, ListHead* components, std::FILE* stream)
{
    if (dsn_write_head(stream, DK_S_CMP_LIST))
        return 1;
    for (Component* c = components ? static_cast<Component*>(components->first) : nullptr; c; c = cmp_next(c))
        if (dsn_write_component(app, c, stream))
            return 1;
    return dsn_write_end(stream, DK_S_END_CMP_LIST);
}
