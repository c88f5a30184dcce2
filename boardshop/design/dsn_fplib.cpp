// Footprint and aperture sections: "*FP_LIBRARY" with its "*FP" records,
// "*CAP_LIBRARY" framing, "*APERTURES2" and the older aperture sections, and
// the readers of whole part library files.
#include <cstring>

#include "aperture/aperture.h"
#include "design/design.h"
#include "design/dsn_items.h"
#include "design/dsn_load.h"
#include "design/footprint.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"

namespace {

constexpr int kFpNameChars = 16;
constexpr int kFpPadTeardrop = 0x40;
constexpr int kFpAptLineChars = 261;  // an older aperture line, with the terminator
constexpr int kFpCapNameChars = 36;   // a custom aperture's name, with the terminator
constexpr int kFpCapEditor = 2;

int fp_is(const char* word, int keyword) { return str_icompare(word, dsn_keyword(keyword)) == 0; }

LibList* fp_list_of_index(AppState* app, int list_index)
{
    // a merge reads into its own list
    if (list_index < 0)
        if (LibList* merged = dsn_merge_footprints())
            return merged;
    return dsn_footprint_list(app, list_index < 0 ? 0 : list_index);
}

// the last footprint record named one the list has: the library reader
// passes over its records
int g_fp_passed_over = 0;

}  // namespace

FootprintDef* dsn_read_footprint(AppState* app, int list_index, std::FILE* stream)
{
    LibList* list = fp_list_of_index(app, list_index);
    char name[128];
    if (!dsn_read_word(stream, name, sizeof name))
        return nullptr;
    name[kFpNameChars - 1] = '\0';
    g_fp_passed_over = 0;
    if (FootprintDef* existing = lib_footprint_find(list, name)) {
        g_fp_passed_over = 1;
        return existing;
    }
    FootprintDef* fp = lib_fp_create(list, name);
    if (!fp)
        return nullptr;
    int pin_mode = list_index < 0 ? 1 : 2;
    undo_clear_editor(app, 1);
    undo_push_recording(0);
    char word[128];
    bool anchored = false;  // the reference point every footprint is written with
    while (dsn_read_word(stream, word, sizeof word)) {
        int r = 0;
        if (fp_is(word, DK_S_END_FP)) {
            lib_fp_update_box(app, fp);
            if (!anchored) {
                dsn_fault(stream, "the footprint %s has no %s record", name, dsn_keyword(DK_ANCHOR));
                undo_pop_recording();
                return nullptr;
            }
            undo_pop_recording();
            return fp;
        }
        if (fp_is(word, DK_ANCHOR)) {
            std::int32_t v[2];
            anchored = true;
            if (dsn_read_ints(stream, v, 2) == 2)
                lib_fp_set_anchor(fp, v[0], v[1]);
        } else if (fp_is(word, DK_TYPE)) {
            std::int32_t v = 0;
            if (dsn_read_int(stream, &v))
                lib_fp_set_type(fp, v);
        } else if (fp_is(word, DK_S_GRAPHIC)) {
            r = dsn_read_graphic_section(app, lib_fp_graphics(fp), nullptr, stream, 1, 0, lib_fp_nc_data(fp));
        } else if (fp_is(word, DK_S_REFDES)) {
            dsn_read_text_section(app, lib_fp_refdes_graphics(fp), stream, 1);
        } else if (fp_is(word, DK_S_DEVNAME)) {
            dsn_read_text_section(app, lib_fp_devname_graphics(fp), stream, 1);
        } else if (fp_is(word, DK_FP_HEIGHT)) {
            std::int32_t v = 0;
            if (dsn_read_int(stream, &v))
                lib_fp_set_height(fp, v);
        } else if (fp_is(word, DK_FP_INSERT)) {
            char text[64] = "";
            dsn_read_quoted(stream, text, sizeof text);
            lib_fp_set_insert_name(fp, text);
        } else if (fp_is(word, DK_S_PINS)) {
            dsn_read_pins(app, nullptr, lib_fp_pins(fp), pin_mode, stream);
        } else if (fp_is(word, DK_S_PINS1)) {
            dsn_read_pins1(app, nullptr, lib_fp_pins(fp), pin_mode, stream);
        } else if (fp_is(word, DK_S_PINS2)) {
            dsn_read_pins2(app, nullptr, lib_fp_pins(fp), pin_mode, stream);
        } else if (fp_is(word, DK_S_PINS3)) {
            dsn_read_pins3(app, nullptr, lib_fp_pins(fp), pin_mode, stream);
        } else if (fp_is(word, DK_S_MECHPINS)) {
            dsn_read_pins2(app, nullptr, lib_fp_mech_pins(fp), pin_mode, stream);
        } else if (fp_is(word, DK_S_MECHPINS1)) {
            dsn_read_pins3(app, nullptr, lib_fp_mech_pins(fp), pin_mode, stream);
        } else if (fp_is(word, DK_S_PADS1) || fp_is(word, DK_S_PADTDROPS1)) {
            r = dsn_read_pads(app, lib_fp_pads(fp), nullptr, stream,
                              fp_is(word, DK_S_PADTDROPS1) ? kFpPadTeardrop : 0, 1);
        } else if (fp_is(word, DK_S_PADS) || fp_is(word, DK_S_PADTDROPS)) {
            r = dsn_read_pads_old(app, lib_fp_pads(fp), nullptr, stream,
                                  fp_is(word, DK_S_PADTDROPS) ? kFpPadTeardrop : 0, 1);
        } else if (fp_is(word, DK_S_PADDRILLHOLES1)) {
            r = dsn_read_drill_holes(app, stream, 1, lib_fp_nc_data(fp));
        } else if (fp_is(word, DK_S_PADDRILLHOLES)) {
            r = dsn_read_drill_holes_old(app, stream, 1, lib_fp_nc_data(fp));
        } else if (fp_is(word, DK_S_ATTRIBUTES)) {
            dsn_read_attributes(lib_fp_attributes(fp), stream);
        } else if (fp_is(word, DK_S_NC_PATHS)) {
            dsn_read_owner_nc_paths(app, fp, stream);
        } else {
            dsn_record_unknown(stream, word);
            r = 2;
        }
        if (r == 9 || r == 2) {
            undo_pop_recording();
            return nullptr;
        }
    }
    undo_pop_recording();
    return nullptr;
}

int dsn_read_fp_library(AppState* app, int list_index, std::FILE* stream)
{
    char word[128];
    int passing = 0;  // the records of a footprint the list has already
    while (dsn_read_word(stream, word, sizeof word)) {
        if (fp_is(word, DK_S_END_FP_LIBRARY))
            return 1;
        if (fp_is(word, DK_S_FP)) {
            if (!dsn_read_footprint(app, list_index, stream))
                return 0;
            passing = g_fp_passed_over;
        } else if (!passing) {
            // a footprint's records without their head: the footprint
            // would be lost without a word
            dsn_record_unknown(stream, word);
            return 0;
        }
    }
    return 1;
}

int dsn_write_footprint(AppState* app, FootprintDef* fp, int library_file, std::FILE* stream)
{
    DbPoint anchor = lib_fp_anchor(fp);
    if (dsn_printf(stream, "%s %s\n", dsn_keyword(DK_S_FP), lib_fp_name(fp)) ||
        dsn_printf(stream, "%s %ld %ld\n", dsn_keyword(DK_ANCHOR), long(anchor.x), long(anchor.y)))
        return 1;
    if (lib_fp_type(fp) != 0 && dsn_write_kw_int(stream, DK_TYPE, lib_fp_type(fp)))
        return 1;
    dsn_item_writer_reset();
    int failed = library_file ? dsn_write_graphic_section_typed(app, lib_fp_graphics(fp), stream)
                              : dsn_write_graphic_section(app, lib_fp_graphics(fp), stream);
    if (failed || dsn_write_text_section(app, DK_S_REFDES, lib_fp_refdes_graphics(fp), stream) ||
        dsn_write_text_section(app, DK_S_DEVNAME, lib_fp_devname_graphics(fp), stream) ||
        dsn_write_pins(DK_S_PINS3, lib_fp_pins(fp), stream) ||
        dsn_write_pins(DK_S_MECHPINS1, lib_fp_mech_pins(fp), stream) || dsn_write_pads(lib_fp_pads(fp), stream) ||
        dsn_write_attributes(lib_fp_attributes(fp), stream) || dsn_write_owner_nc_paths(app, fp, stream))
        return 1;
    const char* insert = lib_fp_insert_name(fp);
    int blank = 1;
    for (const char* p = insert; p && *p; ++p)
        if (*p != ' ')
            blank = 0;
    if (!blank && (dsn_printf(stream, "%s ", dsn_keyword(DK_FP_INSERT)) || dsn_write_quoted(stream, insert) ||
                   dsn_printf(stream, "\n")))
        return 1;
    if (lib_fp_has_height(fp) &&
        dsn_printf(stream, "%s %ld\n", dsn_keyword(DK_FP_HEIGHT), long(lib_fp_height(fp))))
        return 1;
    return dsn_write_end(stream, DK_S_END_FP);
}

int dsn_write_library_preamble(AppState* app, int with_caps, std::FILE* stream)
{
    dsn_item_writer_reset();
    return dsn_write_settings(app, stream) || dsn_write_text_styles(app, stream)
           || (with_caps && dsn_write_cap_library(app, 0, 0, stream)) || dsn_write_apertures2(app, stream);
}

int dsn_read_library_common(AppState* app, const char* word, std::FILE* stream)
{
    if (fp_is(word, DK_S_TSTYLE)) {
        dsn_fault_section(word);
        dsn_read_text_styles(app, stream);
    } else if (fp_is(word, DK_S_APERTURES) || fp_is(word, DK_S_APERTURES1) || fp_is(word, DK_S_APERTURES2)) {
        dsn_fault_section(word);
        if (fp_is(word, DK_S_APERTURES))
            dsn_read_apertures(app, 1, stream);
        else if (fp_is(word, DK_S_APERTURES1))
            dsn_read_apertures1(app, 1, stream);
        else
            dsn_read_apertures2(app, 1, stream);
    } else {
        return 0;
    }
    dsn_library_after_section(stream, word);
    return 1;
}

int dsn_write_fp_library(AppState* app, int list_index, int library_file, std::FILE* stream)
{
    LibList* list = fp_list_of_index(app, list_index);
    if (library_file && dsn_write_library_preamble(app, 0, stream))
        return 1;
    if (dsn_printf(stream, "%s %s\n", dsn_keyword(DK_S_FP_LIBRARY), lib_fp_list_name(list)))
        return 1;
    for (FootprintDef* fp = lib_fp_first(list); fp; fp = lib_fp_next(fp))
        if (dsn_write_footprint(app, fp, library_file, stream))
            return 1;
    return dsn_write_end(stream, DK_S_END_FP_LIBRARY);
}

int dsn_read_part_library_file(AppState* app, int list_index, std::FILE* stream)
{
    dsn_text_load_reset();
    dsn_font_map_free();
    dsn_item_symbol_reset();
    dsn_item_attributes_reset(app);
    char word[128];
    bool found = false;
    while (dsn_library_next_word(stream, word, sizeof word)) {
        if (fp_is(word, DK_S_FP_LIBRARY)) {
            found = true;
            dsn_fault_section(word);
            char name[kLibListNameChars];
            dsn_read_word(stream, name, sizeof name);
            dsn_read_fp_library(app, list_index, stream);
            dsn_library_after_section(stream, word);
        } else {
            dsn_read_library_common(app, word, stream);
        }
    }
    // a part library file without its library section is no library
    dsn_library_require(stream, found, DK_S_FP_LIBRARY);
    dsn_font_map_settle(app);
    dsn_release_text_styles(app);
    dsn_font_map_free();
    return 0;
}

int dsn_read_cap_library_file(AppState* app, int list_index, std::FILE* stream)
{
    dsn_text_load_reset();
    dsn_font_map_free();
    dsn_item_symbol_reset();
    dsn_item_attributes_reset(app);
    char word[128];
    bool found = false;
    while (dsn_library_next_word(stream, word, sizeof word)) {
        if (fp_is(word, DK_S_CAP_LIBRARY)) {
            found = true;
            dsn_fault_section(word);
            char name[kLibListNameChars];
            dsn_read_word(stream, name, sizeof name);
            dsn_read_cap_library(app, list_index, stream);
            dsn_library_after_section(stream, word);
        }
    }
    dsn_library_require(stream, found, DK_S_CAP_LIBRARY);
    dsn_font_map_settle(app);
    dsn_release_text_styles(app);
    dsn_font_map_free();
    return 0;
}

// ---- apertures ------------------------------------------------------------------

int dsn_write_aperture_line(AppState* app, int index, std::FILE* stream)
{
    ApertureTable* table = app->apertures;
    if (!table || apt_table_entry_undefined(table, index) || !apt_table_get(table, index))
        return 0;
    char text[512] = "";
    apt_text(apt_table_get(table, index), text, 3, 3);
    return dsn_printf(stream, "%d  %s\n", apt_dcode_of_index(index), text);
}

int dsn_write_apertures2(AppState* app, std::FILE* stream)
{
    ApertureTable* table = app->apertures;
    int last = table ? apt_table_last_index(table) : -1;
    int count = 0;
    for (int i = 0; i <= last; ++i)
        if (apt_table_get(table, i) && !apt_table_entry_undefined(table, i))
            ++count;
    if (dsn_printf(stream, "%s %d\n", dsn_keyword(DK_S_APERTURES2), count))
        return 1;
    for (int i = 0; i <= last; ++i)
        if (dsn_write_aperture_line(app, i, stream))
            return 1;
    return dsn_write_end(stream, DK_S_END_APERTURES);
}

int dsn_read_apertures2(AppState* app, int merge, std::FILE* stream)
{
    if (!merge && app->apertures)
        apt_table_clear_all(app->apertures);
    std::int32_t count = 0;
    if (dsn_read_int(stream, &count)) {
        long unparsed_at = -1;
        char why[200] = "";
        if (gap_read_apertures_whole(app, stream, count, &unparsed_at, why, sizeof why, merge) == 2) {
            // named at the record's own line
            std::fseek(stream, unparsed_at, SEEK_SET);
            int c = std::fgetc(stream);
            while (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                c = std::fgetc(stream);
            std::ungetc(c, stream);
            if (why[0])
                dsn_fault(stream, "%s", why);
            else
                dsn_fault(stream, "the aperture record cannot be read: a D-code and a shape with whole values belong");
            dsn_skip_section(stream, DK_S_END_APERTURES);
            return 1;
        }
    }
    // the records end at the section's end word; anything else is a record
    // that cannot be read
    char word[128];
    if (!dsn_read_word(stream, word, sizeof word)) {
        dsn_fault(stream, "the file ends inside the aperture records");
        return 1;
    }
    if (!fp_is(word, DK_S_END_APERTURES)) {
        dsn_fault(stream, "an aperture record starts with \"%.40s\", not a D-code", word);
        dsn_skip_section(stream, DK_S_END_APERTURES);
    }
    return 1;
}

namespace {

// The rest of an older aperture section's count line: nothing more stands there.
int fp_count_line_ends(std::FILE* stream, char* line, int size)
{
    const long at = std::ftell(stream);
    dsn_read_line(line, size, stream);
    if (!*dsn_trim(line))
        return 1;
    dsn_fault_at(stream, at, "the aperture count is followed by \"%.40s\"", line);
    return 0;
}

// After the counted lines of an older aperture section, its end word: a line
// more or a count too small is a fault.
int fp_apertures_end(std::FILE* stream, char* word, int size)
{
    if (dsn_read_word(stream, word, size) && fp_is(word, DK_S_END_APERTURES))
        return 1;
    dsn_fault(stream, "the aperture section holds more than its count of lines, or has no end");
    return 0;
}

}  // namespace

int dsn_read_apertures(AppState* app, int merge, std::FILE* stream)
{
    if (!merge && app->apertures)
        apt_table_clear_all(app->apertures);
    std::int32_t count = 0;
    if (!dsn_read_int(stream, &count))
        return 0;
    char line[kFpAptLineChars];
    if (!fp_count_line_ends(stream, line, sizeof line))
        return 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const long at = std::ftell(stream);
        if (!dsn_read_line(line, sizeof line, stream)) {
            dsn_fault(stream, "the file ends inside the aperture records");
            return 0;
        }
        DsnOldAperture a;
        if (!dsn_read_aperture_line_old(stream, line, at, &a))
            return 0;
        const int type = apt_type_of_name(a.shape);
        apt_table_define(app->apertures, apt_index_of_dcode(a.dcode), type, a.x, a.y, 0.0, 0,
                         type == 6 ? a.shape : "", cap_library(app, 0));
    }
    return fp_apertures_end(stream, line, sizeof line);
}

int dsn_read_apertures1(AppState* app, int merge, std::FILE* stream)
{
    if (!merge && app->apertures)
        apt_table_clear_all(app->apertures);
    std::int32_t count = 0;
    if (!dsn_read_int(stream, &count))
        return 0;
    char line[kFpAptLineChars];
    if (!fp_count_line_ends(stream, line, sizeof line))
        return 0;
    for (std::int32_t i = 0; i < count; ++i) {
        if (dsn_read_aperture_line_v1(app, stream) == -1) {
            dsn_fault(stream, "the file ends inside the aperture records");
            return 0;
        }
        if (dsn_faulted())
            return 0;
    }
    return fp_apertures_end(stream, line, sizeof line);
}

// ---- custom-aperture library -----------------------------------------------------

int dsn_write_cap(AppState* app, CapRec* cap, std::FILE* stream)
{
    if (!cap)
        return 0;
    if (dsn_printf(stream, "%s %s\n", dsn_keyword(DK_S_CAP), cap->name)
        || dsn_printf(stream, "%s %ld %ld\n", dsn_keyword(DK_ANCHOR), long(cap->x), long(cap->y))
        || dsn_write_graphic_section(app, cap->geometry, stream))
        return 1;
    return dsn_write_end(stream, DK_S_END_CAP);
}

int dsn_write_cap_library(AppState* app, int list_index, int library_file, std::FILE* stream)
{
    LibList* list = dsn_cap_list(app, list_index);
    if (library_file)
        dsn_item_writer_reset();
    if (dsn_printf(stream, "%s %s\n", dsn_keyword(DK_S_CAP_LIBRARY), lib_fp_list_name(list)))
        return 1;
    // the last written attributes carry on from one custom aperture to the next
    for (CapRec* cap = list ? cap_first(list) : nullptr; cap; cap = cap->next)
        if (dsn_write_cap(app, cap, stream))
            return 1;
    return dsn_write_end(stream, DK_S_END_CAP_LIBRARY);
}

namespace {

int g_fp_cap_stopped = 0;  // the last custom aperture read was cancelled

}  // namespace

CapRec* dsn_read_cap(AppState* app, int list_index, std::FILE* stream)
{
    g_fp_cap_stopped = 0;
    LibList* list = dsn_cap_list(app, list_index);
    char name[kFpCapNameChars];
    if (!dsn_read_word(stream, name, sizeof name))
        return nullptr;
    CapRec* cap = list ? cap_find(list, name) : nullptr;
    int known = cap != nullptr;
    if (!known)
        cap = list ? cap_add(list, name) : nullptr;
    char word[128];
    bool anchored = false;  // the reference point every custom aperture is written with
    while (dsn_read_word(stream, word, sizeof word)) {
        if (fp_is(word, DK_S_END_CAP)) {
            if (!anchored) {
                dsn_fault(stream, "the custom aperture %s has no %s record", name, dsn_keyword(DK_ANCHOR));
                return nullptr;
            }
            return cap;
        }
        if (fp_is(word, DK_ANCHOR)) {
            anchored = true;
            std::int32_t v[2];
            if (dsn_read_ints(stream, v, 2) == 2 && cap && !known) {
                cap->x = v[0];
                cap->y = v[1];
            }
        } else if (fp_is(word, DK_S_GRAPHIC)) {
            if (cap && !known) {
                int r = dsn_read_graphic_section(app, cap->geometry, nullptr, stream, 1, 1, nullptr);
                if (r == 9 || r == 2) {
                    g_fp_cap_stopped = 1;
                    return nullptr;
                }
            } else {
                // a custom aperture already present (or one that could not be
                // made) keeps its geometry, but the attribute records still
                // change the current attributes seen by the ones after it
                while (dsn_read_word(stream, word, sizeof word) && !fp_is(word, DK_S_END_GRAPHIC))
                    dsn_item_attribute_record(app, word, stream, 1);
            }
        } else {
            dsn_record_unknown(stream, word);
            return nullptr;
        }
    }
    return nullptr;
}

int dsn_read_cap_library(AppState* app, int list_index, std::FILE* stream)
{
    ListHead* saved = dsn_read_layers_override();
    if (app && app->lists[1]) {
        // custom-aperture geometry lies on the list's first layer: a list
        // that a design reset emptied gets its layer 0 back, as the Cap
        // editor's toolbar makes it, so the geometry keeps its layer
        if (!lyr_first(app->lists[1]))
            lyr_find(app->lists[1], 0);
        dsn_set_read_layers(app->lists[1]);
    }
    undo_clear_editor(app, kFpCapEditor);
    undo_push_recording(0);
    int result = 0;
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (fp_is(word, DK_S_END_CAP_LIBRARY)) {
            result = 1;
            break;
        }
        if (!fp_is(word, DK_S_CAP)) {
            // a custom aperture's records without their head: its shape
            // would be lost, and the apertures made from it
            dsn_record_unknown(stream, word);
            break;
        }
        if (!dsn_read_cap(app, list_index, stream) && (g_fp_cap_stopped || std::feof(stream) || dsn_faulted()))
            break;
    }
    undo_pop_recording();
    dsn_set_read_layers(saved);
    return result;
}
