// ACCEL ASCII files: the header word, then every object walked with the
// reader's primitives as the import walks them (points, numbers with units,
// widths as apertures, angles, booleans, texts, nested objects); file
// headers, layer definitions, lines, arcs, polygons, text styles, texts,
// fields, attributes, plane areas and dimensions go through the import's own
// readers into a design that is reset after every input. Then the same bytes
// are imported whole (both passes and the end processing) into a fresh design,
// and as a file through the command's entry (check, design kept aside,
// import, swap or restore).
#include <cstdint>
#include <cstdio>

#include "cadx/accel_internal.h"
#include "cadx/cadx.h"
#include "cadx/tango_import.h"
#include "frame/frame.h"
#include "fuzz_app.h"
#include "model/model.h"

namespace {

// the texts attributes replace, as a footprint's
ListHead g_fuzz_accel_refdes{}, g_fuzz_accel_types{};

// The contents of the object just opened, to its closing parenthesis;
// non-zero at the end of the file or after an error.
int fuzz_accel_walk(AccelReader* r, int depth)
{
    for (;;) {
        int object = kAccelObjUnknown;
        const int status = accel_next_object(r, &object);
        if (status == kAccelUnexpected)
            return kAccelOk;  // the closing parenthesis of this object
        if (status != kAccelOk)
            return status;
        std::int32_t x = 0, y = 0;
        double angle = 0;
        int flag = 0;
        char text[kAccelTextBytes];
        int read = kAccelOk;
        AppState* app = r->app;
        LayerRec* layer = lyr_find(app->current_list, 0);
        int contents = -1;
        switch (object) {
        case kAoAsciiheader: contents = tango_read_header(r, &g_tango.plane_clearance); break;
        case kAoLayerdef: contents = tango_read_layer_def(r); break;
        case kAoLine: contents = tango_read_line(r, dsn_item_list(app), layer, 1); break;
        case kAoArc: contents = tango_read_arc(r, dsn_item_list(app), layer, 1); break;
        case kAoPoly:
        case kAoPcbpoly: contents = tango_read_poly(r, dsn_item_list(app), layer, 1, nullptr); break;
        case kAoTextstyledef: contents = tango_read_text_style(r); break;
        case kAoText: contents = tango_read_text(r, dsn_item_list(app), layer, 1); break;
        case kAoField: contents = tango_read_field(r, dsn_item_list(app), layer, 1); break;
        case kAoAttr:
            contents = tango_read_attr(r, "U1", "TYPE", &g_fuzz_accel_refdes, &g_fuzz_accel_types, 90.0, 1, layer);
            break;
        case kAoPlaneobj: contents = tango_read_plane_obj(r, dsn_item_list(app), layer, 1); break;
        case kAoDimension: contents = tango_read_dimension(r, dsn_item_list(app), layer, 1); break;
        default: break;
        }
        if (contents != -1) {
            if (contents != kAccelOk)
                return kAccelError;
            continue;  // read to its closing parenthesis
        }
        switch (object) {
        case kAoPt: read = accel_read_point(r, &x, &y); break;
        case kAoWidth: read = accel_read_width_aperture(r, &flag); break;
        case kAoRadius:
        case kAoHolediam: read = accel_read_number(r, &x); break;
        case kAoRotation:
        case kAoStartangle:
        case kAoSweepangle: read = accel_read_angle(r, &angle); break;
        case kAoIsflipped:
        case kAoIsvisible: read = accel_read_bool(r, &flag); break;
        case kAoLayernum:
        case kAoLayernumref: read = accel_read_integer(r, &x); break;
        case kAoNetnameref:
        case kAoPadstyleref: read = accel_read_string(r, text, sizeof text); break;
        case kAoPadnum: read = accel_read_token_text(r, text, 12); break;
        case kAoJustify: read = accel_read_keyword(r, &flag); break;
        default:
            if (depth < 64) {
                if (fuzz_accel_walk(r, depth + 1) != kAccelOk)
                    return kAccelError;
                continue;
            }
            read = accel_skip_object(r);
            if (read != kAccelOk)
                return read;
            continue;
        }
        (void)read;
        if (accel_close_object(r) != kAccelOk)
            return kAccelError;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState* state = fuzz_app::state();
    std::FILE* f = std::tmpfile();
    if (!f)
        return 0;
    if (size > 0)
        std::fwrite(data, 1, size, f);
    std::rewind(f);
    app_job_reset(state);
    tango_context_reset(state);
    g_tango.reader = accel_reader_new(state, f);
    if (AccelReader* reader = g_tango.reader) {
        int header = 0;
        if (accel_read_keyword(reader, &header) == kAccelOk)
            while (fuzz_accel_walk(reader, 0) == kAccelOk) {
            }
    }
    itm_list_delete_all(state, &g_fuzz_accel_refdes, 0);
    itm_list_delete_all(state, &g_fuzz_accel_types, 0);
    tango_free_context();
    app_job_reset(state);
    std::rewind(f);
    tango_import_stream(state, 0, f);
    std::fclose(f);
    app_job_reset(state);
    // the command's whole entry: the file checked, the design kept aside and
    // brought back on failure
    const std::string path = fuzz_app::write_input("fuzz.pcb", data, size);
    tango_import_file(state, 0, path.c_str());
    app_job_reset(state);
    return 0;
}
