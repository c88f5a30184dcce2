// Fire 9XXX layer files: the parameter block the plotter reads from "G04%"
// comment lines (polarity, film, axes, polygon D-codes, merge mode, the next
// file of a composite's chain), the aperture list, then the RS-274-D body
// whose filled polygons use the reserved polygon D-codes.
#include <cstdio>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "photoplot/fire.h"
#include "photoplot/gbr_put.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"

namespace {

// the aperture-table positions of the layer's polygon D-codes: exterior
// pair, interior pair
int g_fly_polygon_positions[4] = {-1, -1, -1, -1};

void fly_choose_polygon_positions(AppState* app)
{
    int start = -1;
    if (app->apertures) {
        int highest = apt_table_highest(app->apertures), last = apt_table_last(app->apertures);
        start = highest > last ? highest : last;
    }
    int position = start + 1;
    for (int& p : g_fly_polygon_positions) {
        while (subfig_has_dcode(apt_dcode_of_index(position)))
            ++position;
        p = position++;
    }
}

std::string fly_base_name(const char* path)
{
    std::string s = path ? path : "";
    size_t slash = s.find_last_of("/\\");
    return slash == std::string::npos ? s : s.substr(slash + 1);
}

CompositeLayer* fly_entry_of(Composite* comp, LayerRec* layer)
{
    for (CompositeLayer* e = comp_layer_first(comp); e; e = comp_layer_next(e))
        if (e->layer == layer)
            return e;
    return nullptr;
}

// "%lf" of the layer's lowest plus highest y, in mm or inches by the display unit
double fly_y_offset(AppState* app, LayerRec* layer)
{
    Box b{};
    if (!gbr_layer_extents(app, layer, &b))
        return 0.0;
    const int metric = app->settings->unit_system == 1;
    return unit_from_db_f(double(b.miny) + double(b.maxy), metric ? 1 : 2);
}

}  // namespace

int fire_next_name(Composite* composite, CompositeLayer* current, std::string* out)
{
    CompositeLayer* next = comp_layer_next(current);
    while (next && comp_layer_number(next) < 0)
        next = comp_layer_next(next);
    if (!composite || !current || !next) {
        out->assign(1, '-');
        return 0;
    }
    std::string name = fly_base_name(comp_file_name(composite));
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".c%02d", comp_layer_number(next) + 1);
    name += suffix;
    *out = name;
    return 1;
}

int fire_write_params(AppState* app, std::FILE* stream, LayerRec* layer, int image_polarity, int address,
                      double x_scale, double y_scale, const int* polygon_dcodes, int base_polarity,
                      const char* file_name, const char* next_name, int composite)
{
    const Settings* s = app->settings;
    const OutputFormats& f = s->formats;
    std::vector<std::string> lines;
    char text[600];
    auto add = [&lines](const char* body) { lines.emplace_back(body); };
    std::snprintf(text, sizeof text, "FILE=\"%s\";", fly_base_name(file_name).c_str());
    add(text);
    add("PAR.");
    add(f.mode[0] == 1 ? "MODE=I;" : "MODE=A;");
    add(f.unit[0] == 1 ? "UNIT=M;" : "UNIT=I;");
    add(f.zero[0] == 1 ? "ZERO=T;" : f.zero[0] == 2 ? "ZERO=N;" : "ZERO=L;");
    std::snprintf(text, sizeof text, "FORM=%d.%d;", f.integer_digits[0], f.decimal_digits[0]);
    add(text);
    add(image_polarity == 1 ? "IMTP=NEGATIVE;" : "IMTP=POSITIVE;");
    const int swap = s->output.fire_swap_axes != 0;
    if (s->output.fire_film_size) {
        std::string w = unit_format_db_trimmed(s->film_box[2] - s->film_box[0], 2, 1);
        std::string h = unit_format_db_trimmed(s->film_box[1] - s->film_box[3], 2, 1);
        std::snprintf(text, sizeof text, "FSZE=%s,%s;", (swap ? h : w).c_str(), (swap ? w : h).c_str());
        add(text);
    }
    static const char* const kAddress[] = {"ADRS=H;", "ADRS=Q;", "ADRS=E;", "ADRS=S;"};
    add(kAddress[address >= 0 && address <= 3 ? address : 1]);
    if (swap) {
        add("CROS=Y;");
        add("MIRR=Y;");
        std::snprintf(text, sizeof text, "XOFS=%lf;", 0.0);
        add(text);
        std::snprintf(text, sizeof text, "YOFS=%lf;", fly_y_offset(app, layer));
        add(text);
    } else {
        add("MIRR=N;");
        add("CROS=X;");
    }
    int mirrored = 0;
    if (!(composite >= 0 && gbr_composite_flags(app, composite, &mirrored, nullptr)))
        mirrored = lyr_mirror_flag(layer) ? 1 : 0;
    add(mirrored ? "EMUL=DOWN;" : "EMUL=UP;");
    std::snprintf(text, sizeof text, "XSCL=%f;", x_scale);
    add(text);
    std::snprintf(text, sizeof text, "YSCL=%f;", y_scale);
    add(text);
    std::snprintf(text, sizeof text, "POEX=%d,%d;", apt_dcode_of_index(polygon_dcodes[0]),
                  apt_dcode_of_index(polygon_dcodes[1]));
    add(text);
    std::snprintf(text, sizeof text, "POIN=%d,%d;", apt_dcode_of_index(polygon_dcodes[2]),
                  apt_dcode_of_index(polygon_dcodes[3]));
    add(text);
    add(base_polarity == -image_polarity ? "MRGE=PAINT;" : "MRGE=SCRATCH;");
    if (next_name && next_name[0]) {
        if (s->export_equal)
            std::snprintf(text, sizeof text, "NEXT==\"%s\";", fly_base_name(next_name).c_str());
        else
            std::snprintf(text, sizeof text, "NEXT=\"%s\";", next_name);
        add(text);
        add("NFLG=M;");
    } else {
        add("NEXT=\"-\";");
        add("NFLG=P;");
    }
    add("EOP.");
    const std::string t = fire_terminator(app);
    int error = 0;
    for (const std::string& body : lines) {
        gbr_printf_crlf(stream, &error, "G04%%%s%s", body.c_str(), t.c_str());
        if (error)
            break;
    }
    return error;
}

int f9_polygon_dcode(AppState* app, int interior, int alternate)
{
    (void)app;
    return g_fly_polygon_positions[(interior ? 2 : 0) + (alternate ? 1 : 0)];
}

int f9_write_layer(AppState* app, LayerRec* layer, int composite, const char* file_name, std::FILE* stream,
                   int trapezoid, int mode)
{
    g_gbr_writer.ignore_arc_merges = 0;
    // a panel's step images go in subfigure files and its vents in a chain
    // of files, which this writer does not make: refuse rather than write
    // a film without them
    if (mode == 2 || (mode != 1 && pnl_vents_use_layer(app->panel, layer))) {
        msg_show("Fire 9XXX cannot export a panel with step and repeat or vent patterns; export it flattened "
                 "without vents or in another format.",
                 2, 0);
        return 1;
    }
    int image = lyr_negative_flag(layer) ? 1 : -1;
    int base = -image;
    Composite* comp = composite >= 0 ? comp_find(comp_list(app), composite) : nullptr;
    if (comp) {
        int negative = 0;
        gbr_composite_flags(app, composite, nullptr, &negative);
        image = negative ? 1 : -1;
        base = gbr_composite_layer_polarity(app, composite, lyr_number(layer));
    }
    std::string next;
    if (!fire_next_name(comp, fly_entry_of(comp, layer), &next))
        next.clear();
    g_gbr_writer.current_dcode = -1;
    g_gbr_writer.force_both = 1;
    g_gbr_writer.fire_exterior_toggle = 0;
    g_gbr_writer.fire_interior_toggle = 0;
    fly_choose_polygon_positions(app);
    int error = fire_write_params(app, stream, layer, image, 1, 1.0, 1.0, g_fly_polygon_positions, base, file_name,
                                  next.c_str(), comp ? composite : -1);
    if (!error)
        error = fire_write_apr(app, stream);
    if (!error)
        error = mode == 1 ? gbr_write_layer_274(app, stream, layer, composite, file_name, trapezoid, 1, 0)
                          : gbr_write_layer_panel(app, stream, layer, composite, file_name, trapezoid, mode, 0);
    if (!error)
        error = gbr_write_m02(app, stream);
    return error;
}
