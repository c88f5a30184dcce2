// GenCAD import: the test that a file is GenCAD.
#include <cctype>
#include <cstdio>
#include <set>
#include <string>

#include "aperture/aperture.h"
#include "cadx/accel_internal.h"
#include "cadx/gencad_internal.h"
#include "design/design.h"
#include "frame/cmd.h"
#include "frame/frame.h"

namespace {

// The test reads no further than this line number (255 lines).
constexpr std::int32_t kGciCheckLines = 256;

}  // namespace

// The first 255 lines must hold two section starts and no record that fails
// to parse in its section. A file that ends within them is taken as well
// when it passes: a short GenCAD file is as valid as a long one. One that
// opens a section and ends within them before it passes, or whose only
// failing record is its last line left without a line feed, is a GenCAD file
// cut short: -1. One with a section and a record that fails is a damaged
// GenCAD file: -2.
int gencad_check_file(AppState* app, std::FILE* file)
{
    GencadReader* reader = gencad_reader_new(app, file);
    if (!reader) {
        accel_message(kGcImportModule, 44, 1);
        std::rewind(file);
        return 1;
    }
    reader->quiet = 1;
    int sections = 0, error = 0, error_unended = 0;
    GencadRecord record;
    while (!error && reader->line_number < kGciCheckLines && gencad_read_line(reader)) {
        if (reader->token_count == 0)
            continue;
        const int section = gencad_section_code(reader->texts[0]);
        if (section == kGcNoSection)
            continue;
        ++sections;
        while (reader->line_number < kGciCheckLines && gencad_read_line(reader)) {
            if (reader->token_count && gencad_section_end_code(reader->texts[0]) != kGcNoSection)
                break;
            if (gencad_parse_record(reader, section, &record)) {
                error = 1;
                error_unended = reader->unended;
                break;
            }
        }
    }
    const bool at_end = reader->eof != 0;
    gencad_reader_free(reader);
    std::rewind(file);
    if (!error && sections >= 2)
        return 1;
    if (sections >= 1 && (error ? error_unended : at_end))
        return -1;
    // a file of GenCAD sections with a record that does not read is a
    // GenCAD file damaged there, not some other file
    if (sections >= 1 && error)
        return -2;
    return 0;
}

namespace {

// a name as the import compares names (ignoring case)
std::string gci_upper(const char* text)
{
    std::string out = text ? text : "";
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The records of "$PADS" in their order: a ROUND or ANNULAR pad and its
// CIRCLE, a RECTANGULAR pad and its RECTANGLE, a pad of an outline (read
// whole after it); a geometry record past its pad's is one the import
// would pass over. False for such a record.
bool gci_pad_record(const GencadRecord& r, int* expects, std::int32_t* pad_line, std::int32_t line)
{
    if (r.keyword == kGcPad) {
        const int shape = gencad_pad_shape_code(r.text_a);
        *expects = shape == kGcPadRound || shape == kGcPadAnnular ? kGcCircle
                   : shape == kGcPadRectangular                  ? kGcRectangle
                                                                 : kGcNoKeyword;
        *pad_line = line;
        return true;
    }
    if (r.keyword == *expects) {
        *expects = kGcNoKeyword;
        return true;
    }
    return r.keyword != kGcLine && r.keyword != kGcArc && r.keyword != kGcCircle && r.keyword != kGcRectangle;
}

// A record whose geometry follows it as an outline: a pad drawn by its
// outline, a plane.
// A component of "$COMPONENTS" as the check walks it: where it began and
// how often each of its placing records came.
struct GciComponent {
    std::string name;
    std::int32_t line = 0;  // of its COMPONENT record; 0 before the first
    int place = 0, rotation = 0, shape = 0, device = 0, layer = 0;
};

// The component just read whole: a place, a rotation and a shape it needs
// (without them it would be placed at the origin, unturned, or not at all).
bool gci_component_whole(const GciComponent& c, ImportFault* fault)
{
    if (!c.line)
        return true;
    const char* missing = !c.place ? "PLACE" : !c.rotation ? "ROTATION" : !c.shape ? "SHAPE" : nullptr;
    if (!missing)
        return true;
    import_fault(fault, c.line, "component %.40s has no %s record", c.name.c_str(), missing);
    return false;
}

// One record of the component: each placing record once (a second one is
// the next component's, its COMPONENT record lost).
bool gci_component_record(const GencadRecord& r, GciComponent* c, std::int32_t line, ImportFault* fault)
{
    if (r.keyword == kGcComponent) {
        if (!gci_component_whole(*c, fault))
            return false;
        *c = GciComponent{};
        c->name = r.text1 ? r.text1 : "";
        c->line = line;
        return true;
    }
    if (!c->line)
        return true;
    int* count = r.keyword == kGcPlace      ? &c->place
                 : r.keyword == kGcRotation ? &c->rotation
                 : r.keyword == kGcShape    ? &c->shape
                 : r.keyword == kGcDevice   ? &c->device
                 : r.keyword == kGcLayer    ? &c->layer
                                            : nullptr;
    if (count && ++*count > 1) {
        import_fault(fault, line, "component %.40s of line %d has a second %s record", c->name.c_str(), c->line,
                     gencad_record_name(r.keyword));
        return false;
    }
    return true;
}

// The record that opens each item of a section whose records belong to the
// item before them (none for the other sections): a record before the first
// would be passed over, and with it a component, a net's node, a shape's
// pin or a padstack's pad.
int gci_item_record(int section)
{
    switch (section) {
    case kGcComponents: return kGcComponent;
    case kGcSignals: return kGcSignal;
    case kGcShapes: return kGcShape;
    case kGcPadstacks: return kGcPadstack;
    default: return kGcNoKeyword;
    }
}

// Whether the record may stand where it does: after the section's first
// item record, or being one (counted in *items).
bool gci_item_order(int section, const GencadRecord& r, int* items)
{
    const int item = gci_item_record(section);
    if (item == kGcNoKeyword)
        return true;
    if (r.keyword == item)
        *items = 1;
    return *items != 0;
}

// What a route's geometry draws with: the layer and the track of the
// records before it in "$ROUTES" (they carry over from route to route).
struct GciRoutePen {
    int layer = 0, track = 0;
};

// A record of "$ROUTES": its drawing records need a layer and a track given
// before them; without, they would be dropped or drawn without a width.
bool gci_route_record(const GencadRecord& r, GciRoutePen* pen, std::int32_t line, ImportFault* fault)
{
    switch (r.keyword) {
    case kGcLayer: pen->layer = 1; return true;
    case kGcTrack: pen->track = 1; return true;
    case kGcLine: case kGcArc: case kGcCircle: case kGcRectangle: break;
    default: return true;
    }
    const char* missing = !pen->layer ? "LAYER" : !pen->track ? "TRACK" : nullptr;
    if (!missing)
        return true;
    import_fault(fault, line, "the %s record of $ROUTES has no %s record before it", gencad_record_name(r.keyword),
                 missing);
    return false;
}

bool gci_outline_follows(int section, const GencadRecord& r)
{
    if (section == kGcRoutes)
        return r.keyword == kGcPlane;
    if (section != kGcPads || r.keyword != kGcPad)
        return false;
    const int shape = gencad_pad_shape_code(r.text_a);
    return shape != kGcPadRound && shape != kGcPadAnnular && shape != kGcPadRectangular &&
           shape != kGcPadShapeCount;
}

// The outline after the record read and its figures closed, as the import
// will read them: a fault at the record when not. 1 when the reader has
// gone on to a line not yet looked at (the one after the outline).
int gci_check_outline(GencadReader* reader, int section, const GencadRecord& r, ImportFault* fault)
{
    const std::int32_t line = reader->line_number - 1;
    char what[96];
    if (section == kGcPads)
        str_format(what, sizeof what, "pad %.60s", r.text1 ? r.text1 : "");
    else
        str_format(what, sizeof what, "plane %.60s", r.text1 ? r.text1 : "");
    if (!gencad_next_line(reader)) {
        import_fault(fault, line, "the %s has no outline: the file ends after it", what);
        return 0;
    }
    GencadOutline outline;
    outline.count = 0;
    if (gencad_read_outline(reader, section, &outline)) {
        import_fault(fault, reader->field_fault.line ? reader->field_fault.line : line,
                     "the outline of the %s cannot be read: %s", what, reader->field_fault.what);
        return 0;
    }
    if (!outline.count)
        import_fault(fault, line, "the %s has no outline: no LINE, ARC, CIRCLE or RECTANGLE record follows it", what);
    else if (!gencad_outline_closed(reader, &outline, what))
        import_fault(fault, reader->field_fault.line, "%s", reader->field_fault.what);
    gencad_outline_free(&outline);
    return !reader->eof && reader->token_count > 0;
}

}  // namespace

int gencad_check_whole(AppState* app, std::FILE* file, ImportFault* fault)
{
    GencadReader* reader = gencad_reader_new(app, file);
    if (!reader) {
        std::rewind(file);
        return import_fault(fault, 0, "there is not enough memory to read it");
    }
    reader->quiet = 1;
    // the track names of "$TRACKS", which the TRACK records of routes and
    // artwork name, from a first walk over the file
    std::set<std::string> tracks;
    for (int in_tracks = 0; gencad_read_line(reader);) {
        if (reader->token_count == 0)
            continue;
        const char* word = reader->texts[0];
        if (gencad_section_code(word) != kGcNoSection || gencad_section_end_code(word) != kGcNoSection)
            in_tracks = gencad_section_code(word) == kGcTracks;
        else if (in_tracks && reader->token_count > 1 && gencad_record_code(word) == kGcTrack)
            tracks.insert(gci_upper(reader->texts[1]));
    }
    std::rewind(file);
    gencad_reader_reset(reader);
    reader->quiet = 1;
    // the sizes read in the file's units, as the import will read them
    gencad_units_reset();
    int section = kGcNoSection, sections = 0, last_ends = 0, pending = 0;
    ImportFault unknown_track{};
    int pad_expects = kGcNoKeyword;  // the record a pad of "$PADS" has next
    std::int32_t pad_line = 0;
    std::int32_t opened = 0;
    GciComponent component;
    GciRoutePen route_pen;
    int items = 0;  // item records met in the section
    GencadRecord record;
    while (!fault->what[0] && (pending || gencad_read_line(reader))) {
        pending = 0;
        const std::int32_t line = reader->line_number - 1;
        if (reader->token_count == 0)
            continue;
        const char* word = reader->texts[0];
        const int start = gencad_section_code(word), end = gencad_section_end_code(word);
        last_ends = end != kGcNoSection;
        if (section == kGcNoSection) {
            if (start != kGcNoSection) {
                section = start;
                opened = line;
                ++sections;
                items = 0;
                route_pen = GciRoutePen{};
            } else if (word[0] == '$' || gencad_record_code(word) != kGcKeywordCount) {
                // a record, or a section word that is none, before or between
                // sections: a section start or end damaged, whose records
                // the import would pass over without a word
                import_fault(fault, line, "\"%.40s\" stands outside any section", word);
            }
            continue;
        }
        // the import ends a section at its end word; at a section start or a
        // foreign first word it would end it too and drop what follows
        // without a word: a file damaged there
        if (end == section) {
            if (section == kGcComponents && gci_component_whole(component, fault))
                component = GciComponent{};
            section = kGcNoSection;
        } else if (end != kGcNoSection)
            import_fault(fault, line, "%s ends %s opened in line %d", gencad_section_end_name(end),
                         gencad_section_name(section), opened);
        else if (start != kGcNoSection)
            import_fault(fault, line, "%s begins inside %s opened in line %d, which has no %s",
                         gencad_section_name(start), gencad_section_name(section), opened,
                         gencad_section_end_name(section));
        else if (gencad_record_code(word) == kGcKeywordCount)
            import_fault(fault, line, "\"%.40s\" is no record of %s", word, gencad_section_name(section));
        else if (gencad_parse_record(reader, section, &record))
            import_fault(fault, line,
                         reader->unended ? "the file ends inside a record of %s: it is cut short"
                                         : "a record of %s cannot be read: %s",
                         gencad_section_name(section), reader->field_fault.what);
        else if (record.keyword == kGcTrack && section != kGcTracks && !tracks.count(gci_upper(record.text_a))) {
            // told when nothing else is wrong: a file cut short loses its
            // $TRACKS too
            if (!unknown_track.what[0])
                import_fault(&unknown_track, line, "TRACK record: the track \"%.40s\" is not one of $TRACKS",
                             record.text_a);
        } else if (section == kGcPads && pad_expects != kGcNoKeyword && record.keyword != pad_expects)
            import_fault(fault, line, "the pad of line %d needs its %s here, not a %s record", pad_line,
                         gencad_record_name(pad_expects), gencad_record_name(record.keyword));
        else if (section == kGcPads && !gci_pad_record(record, &pad_expects, &pad_line, line))
            import_fault(fault, line, "a %s record follows the pad of line %d, which has its geometry already",
                         gencad_record_name(record.keyword), pad_line);
        else if (!gci_item_order(section, record, &items))
            import_fault(fault, line, "the %s record comes before the first %s record of %s",
                         gencad_record_name(record.keyword), gencad_record_name(gci_item_record(section)),
                         gencad_section_name(section));
        else if (section == kGcRoutes && !gci_route_record(record, &route_pen, line, fault)) {
            // the fault is noted
        } else if (section == kGcComponents && !gci_component_record(record, &component, line, fault)) {
            // the fault is noted
        }
        else if (section == kGcHeader && record.keyword == kGcUnits && gencad_units_apply(&record))
            import_fault(fault, line, "the UNITS record's user unit needs a count above 0");
        else if (gci_outline_follows(section, record))
            pending = gci_check_outline(reader, section, record, fault);
    }
    gencad_units_reset();
    if (reader->overlong)
        import_fault(fault, reader->line_number, "a line is longer than %zu bytes, or there is no memory for it",
                     kImportLineLimit);
    if (section != kGcNoSection)
        import_fault(fault, reader->line_number - 1, "the file ends inside %s opened in line %d",
                     gencad_section_name(section), opened);
    // a last line without a line feed is a file cut short unless it ends a section
    if (reader->unended && !last_ends)
        import_fault(fault, reader->line_number - 1, "the file ends inside a line: it is cut short");
    if (sections == 0)
        import_fault(fault, 0, "it holds no GenCAD section");
    if (unknown_track.what[0])
        import_fault(fault, unknown_track.line, "%s", unknown_track.what);
    gencad_reader_free(reader);
    std::rewind(file);
    return fault->what[0] ? 0 : 1;
}

// ---- the import ------------------------------------------------------------

namespace {

constexpr int kGciSilkTop = 7;
constexpr int kGciRoundAperture = 1;
constexpr std::int32_t kGciPenSize = 127000;  // 10 mils
constexpr int kGciTextJust = 33;
constexpr int kGciTextLayerNumber = 4;

// Everything one import builds up, released whatever its outcome.
void gci_state_release()
{
    gencad_name_free(&g_gencad.pads);
    gencad_name_free(&g_gencad.padstacks);
    gencad_shapes_free();
    gencad_pours_free();
    gencad_layers_release();
    cad_alias_table_reset(cad_net_names());
    cad_alias_table_reset(cad_footprint_names());
    g_gencad.drill_layer = nullptr;
    g_gencad.drill_table = 0;
}

// The text template and pen of the main pass, the arc step.
void gci_defaults(AppState* app)
{
    ListHead* layers = app->current_list;
    if (app->settings)
        g_gencad.text_style = app->settings->text_style;
    g_gencad.text_style.just = kGciTextJust;
    LayerRec* silk = lyr_first_of_type(layers, kGciSilkTop);
    if (!silk) {
        LayerRec* near = lyr_find(layers, kGciTextLayerNumber);
        silk = lyr_find_free_or_new(app, layers, 2, near);
        if (silk)
            lyr_put_type(silk, kGciSilkTop);
    }
    g_gencad.pen_aperture =
        apt_table_find_or_add_shape(app->apertures, kGciRoundAperture, kGciPenSize, kGciPenSize, 0.0, nullptr, nullptr);
    g_gencad.text_pen = DrawAttr{silk, g_gencad.pen_aperture, 0, -1};
    const double step = app->settings ? app->settings->output.sect_angle : 0.0;
    g_gencad.arc_step = step < 1.0 ? 10.0 : step;
}

// Lines up to the next section start (that line current); 0 at the end.
int gci_next_section(GencadReader* reader)
{
    while (gencad_next_line(reader))
        if (gencad_section_code(reader->texts[0]) != kGcNoSection)
            return 1;
    return 0;
}

// One record of "$ARTWORKS": the first one of the section is noted as
// passed over with the rest (an empty section passes nothing over).
int gci_artwork_record(GencadReader* reader, const GencadRecord*, void* data)
{
    int* seen = static_cast<int*>(data);
    if (!(*seen)++ && !reader->quiet)
        import_skip(reader->line_number - 1, "the records of the $ARTWORKS section were passed over");
    return 0;
}

// the artworks' records (their layers were named in the pre-pass)
int gci_drop_records(GencadReader* reader)
{
    int seen = 0;
    return gencad_section_walk(reader, kGcArtworks, gci_artwork_record, &seen);
}

int gci_section(GencadReader* reader, int section)
{
    switch (section) {
    case kGcArtworks: return gci_drop_records(reader);
    case kGcBoard: return gencad_read_board(reader);
    case kGcPads: return gencad_read_pads(reader);
    case kGcPadstacks: return gencad_read_padstacks(reader);
    case kGcShapes: return gencad_read_shapes(reader);
    case kGcComponents: return gencad_read_components(reader);
    case kGcDevices: return gencad_read_devices(reader);
    case kGcSignals: return gencad_read_signals(reader);
    case kGcRoutes: return gencad_read_routes(reader);
    case kGcMech: return gencad_read_mech(reader);
    case kGcTestpins: case kGcPowerpins: case kGcPseudos: case kGcChanges:
        // sections the design has no place for
        if (!reader->quiet)
            import_skip(reader->line_number - 1, "the %s section was passed over", gencad_section_name(section));
        gencad_skip_section(reader);
        return 0;
    default:  // header, tracks and layers: read in the pre-pass
        return 0;
    }
}

// After a successful read: layers with data On, nets checked, empty layers
// and unused footprints gone, the pins' surface D-codes set.
void gci_finish(AppState* app)
{
    cad_layers_on_with_data(app);
    if (app->current_list && app->current_list->first)
        app->attr->layer = static_cast<LayerRec*>(app->current_list->first);
    cad_check_nets(app);
    app_mark_modified(app);
    lyr_remove_unused(app);
    dsn_delete_unused_footprints(app);
    cad_footprint_pins_to_smt(dsn_footprint_list(app, 0));
    cad_component_pins_to_smt(app, dsn_component_list(app));
}

}  // namespace

int gencad_import(AppState* app, std::FILE* file)
{
    GencadReader* reader = gencad_reader_new(app, file);
    if (!reader) {
        accel_message(kGcImportModule, 44, 1);
        return 1;
    }
    gci_state_release();
    gencad_units_reset();
    int result = gencad_prepass(reader);
    gencad_reader_reset(reader);
    gci_defaults(app);
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    const std::int64_t step = size / 20;
    std::int64_t reported = 0;
    ui_progress("GenCAD In", 0);
    int more = !result && gci_next_section(reader);
    while (!result && more && !reader->eof) {
        result = gci_section(reader, gencad_section_code(reader->texts[0]));
        if (result || reader->eof)
            break;
        if (reader->bytes > step) {
            reported += reader->bytes;
            reader->bytes = 0;
            if (size > 0 && !ui_progress("GenCAD In", static_cast<int>(reported * 100 / size)))
                result = kGcCancelled;
        }
        if (!result)
            more = gci_next_section(reader);
    }
    if (result != kGcCancelled)
        ui_progress_close();
    if (!result && reader->overlong)
        result = 1;  // a line over the limit ended the reading early
    if (!result)
        gencad_pour_planes(app);
    gencad_reader_free(reader);
    gci_state_release();
    if (!result)
        gci_finish(app);
    else
        app_job_reset(app);
    ui_cursor_arrow();
    return result;
}

// A file that cannot be opened, is no GenCAD or does not read whole leaves
// the design alone; a failed or cancelled import brings the design open
// before it back. 1 when the file became the design.
int gencad_import_file(AppState* app, const char* path)
{
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) {
        accel_message(kGcImportModule, 179, 2, path ? path : "");
        return 0;
    }
    ImportFault fault{};
    const int kind = gencad_check_file(app, file);
    if (kind == -2) {
        // a GenCAD file with a record that does not read: what and where
        gencad_check_whole(app, file, &fault);
        if (!fault.what[0])
            import_fault(&fault, 0, "a record of it cannot be read");
    } else if (kind == 0) {
        // where the reading went wrong, when it is a file of sections
        ImportFault where{};
        gencad_check_whole(app, file, &where);
        if (where.line > 0)
            import_fault(&fault, where.line, "this file is not a GenCAD file: %s", where.what);
        else
            import_fault(&fault, 0, "this file is not a GenCAD file");
    } else
        gencad_check_whole(app, file, &fault);
    if (kind < 0)
        import_fault(&fault, 0, "the file is cut short");
    if (fault.what[0]) {
        std::fclose(file);
        return import_refuse("GenCAD", path, &fault);
    }
    ImportGuard guard;
    if (!import_guard_begin(app, &guard, "GenCAD", path)) {
        std::fclose(file);
        return 0;
    }
    dsn_defaults_read(app);
    ui_cursor_wait();
    undo_push_recording(0);
    const int result = gencad_import(app, file);
    std::fclose(file);
    const int imported =
        import_guard_end(app, &guard, !result ? kImportDone : result == kGcCancelled ? kImportCancelled : kImportFailed,
                         nullptr);
    mc_update_layerbar();
    ui_toolbar_fill_dcodes(app);
    ui_indicators_sync(app);
    if (imported)
        view_all(app);
    undo_pop_recording();
    ui_cursor_arrow();
    return imported;
}
