// Fire 9XXX layer files: the parameter block the plotter reads from "G04%"
// comment lines (polarity, film, axes, polygon D-codes, merge mode, the next
// file of a composite's chain), the aperture list, then the RS-274-D body
// whose filled polygons use the reserved polygon D-codes.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "edit/edit.h"
#include "frame/dialogs.h"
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

// ---- vent chains ----
constexpr int kFlyLine = 1, kFlyPoly = 32;       // the walk's item kinds
constexpr std::uint32_t kFlyOutlined = 0x04;     // a pattern fill's outline is drawn too

// one file of a layer's vent chain: what it draws in which polarity, and
// the name of the file after it
struct FlyVentPath {
    ListHead* vertices;
    int aperture;   // a stroke's aperture index; -1 for an outline
};
struct VentSubfile {
    std::vector<FlyVentPath> paths;
    std::vector<WalkFlash> flashes;
    std::string name;
    int polarity;
};
struct FlyVentChain {
    std::vector<VentSubfile> files;
    std::string stem;                 // the layer's file name without extension
    int counter = 0;
    std::vector<ListHead*> vertex_lists;   // owned: copied strokes and outlines
    std::vector<ListHead*> item_lists;     // owned: polygons cut from the walk
    FlyVentChain() = default;
    FlyVentChain(const FlyVentChain&) = delete;
    FlyVentChain& operator=(const FlyVentChain&) = delete;
    ~FlyVentChain()
    {
        for (ListHead* v : vertex_lists)
            vtx_list_free(v, 1);
        for (ListHead* l : item_lists)
            itm_list_free(l);
    }
    // the last file when it has polarity p, else a new one of p
    VentSubfile& need(int p)
    {
        if (files.empty() || files.back().polarity != p)
            append(p);
        return files.back();
    }
    void append(int p)
    {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "_%c.v%02d", p == 1 ? 'S' : 'P', ++counter);
        files.push_back(VentSubfile{{}, {}, stem + suffix, p});
    }
    int owned(ListHead* v)
    {
        if (!v) {
            msg_show("Out of memory writing a vent pattern.", 2, 0);
            return 0;
        }
        vertex_lists.push_back(v);
        return 1;
    }
};

std::FILE* g_fly_log = nullptr;                 // the export log while the driver has one open
std::FILE* g_fly_started_on = nullptr;          // the stream the last layer began on
std::FILE* g_fly_ended_on = nullptr;            // and the one it ended on

// A pattern-filled vent polygon: its outline when marked (the fill then in
// the opposite polarity), its strokes and pads, then its voids opposite.
int fly_vent_filled(AppState* app, FlyVentChain* chain, ItemWalk* cursor, const WalkDesc* desc, int base)
{
    chain->need(base);
    std::vector<FlyVentPath> strokes;
    std::vector<WalkFlash> pads;
    WalkDesc stroke{};
    int ok = 1;
    for (int st = walk_poly_fill_line_first(app, cursor, &stroke); st == kWalkDelivered;
         st = walk_poly_fill_line_next(app, cursor, &stroke)) {
        ListHead* v = walk_fill_item_vertices_copy(cursor);
        if (ok && (ok = chain->owned(v)))
            strokes.push_back({v, stroke.aperture});
        else if (v)
            vtx_list_free(v, 1);
    }
    WalkFlash pad{};
    for (int st = walk_poly_fill_pad_first(app, cursor, &pad); st == kWalkDelivered;
         st = walk_poly_fill_pad_next(app, cursor, &pad))
        pads.push_back(pad);
    if (!ok)
        return 1;
    if (desc->flags & kFlyOutlined) {
        ListHead* outline = walk_item_vertices_copy(cursor);
        if (!chain->owned(outline))
            return 1;
        chain->files.back().paths.push_back({outline, -1});
        if (!strokes.empty() || !pads.empty())
            chain->append(-base);
    }
    VentSubfile& fill = chain->files.back();
    fill.paths.insert(fill.paths.end(), strokes.begin(), strokes.end());
    fill.flashes.insert(fill.flashes.end(), pads.begin(), pads.end());
    // the panel's own polygon keeps its void rings while the layer is written
    ListHead* voids = itm_poly_void_list(walk_items_current(cursor));
    if (itm_first(voids)) {
        VentSubfile& clear = chain->need(-base);
        for (Item* hole = itm_first(voids); hole; hole = itm_next(hole))
            clear.paths.push_back({itm_vertices(hole), -1});
    }
    return 0;
}

// The files of the layer's vents, in the order the walk meets them; a new
// file wherever the polarity changes.
int fly_vent_chain_build(AppState* app, LayerRec* layer, int base, FlyVentChain* chain)
{
    int error = 0;
    ItemWalk* items = nullptr;
    auto* desc = new WalkDesc{};
    for (int step = walk_items_first_panel_b(app, layer, &items, desc); step == kWalkDelivered;
         step = walk_items_next(app, items, desc)) {
        if (error || !walk_items_vent(items))
            continue;
        const int kind = walk_desc_kind(desc);
        if (kind == kFlyLine) {
            ListHead* v = walk_item_vertices_copy(items);
            if (!chain->owned(v)) {
                error = 1;
                continue;
            }
            chain->need((desc->flags & kFlyOutlined) ? -base : base).paths.push_back({v, desc->aperture});
        } else if (kind == kFlyPoly && desc->subtype == 0) {
            ListHead* polys = gbr_walk_polygon_list(app, items);
            if (!polys) {
                msg_show("Out of memory writing a polygon.", 2, 0);
                error = 1;
                continue;
            }
            chain->item_lists.push_back(polys);
            for (Item* poly = itm_first(polys); poly; poly = itm_next(poly)) {
                chain->need(base).paths.push_back({itm_vertices(poly), -1});
                if (!itm_first(itm_poly_voids(poly)))
                    continue;
                VentSubfile& clear = chain->need(-base);
                for (Item* hole = itm_first(itm_poly_voids(poly)); hole; hole = itm_next(hole))
                    clear.paths.push_back({itm_vertices(hole), -1});
            }
        } else if (kind == kFlyPoly && desc->subtype == 1) {
            error = fly_vent_filled(app, chain, items, desc, base);
        }
    }
    delete desc;
    return error;
}

// One chain file's head and drawing: its flashes, then its strokes and
// outlines (voids written as outlines of their own polarity).
int fly_vent_file_write(AppState* app, std::FILE* stream, LayerRec* layer, int image, int composite,
                        const std::string& file_name, const VentSubfile& file)
{
    int error = fire_write_params(app, stream, layer, image, 1, 1.0, 1.0, g_fly_polygon_positions, file.polarity,
                                  file_name.c_str(), fly_base_name(file.name.c_str()).c_str(), composite);
    if (!error)
        error = fire_write_apr(app, stream);
    for (const WalkFlash& f : file.flashes)
        if (!error)
            error = gbr_write_flash(app, f.x, f.y, f.aperture, stream);
    for (const FlyVentPath& path : file.paths)
        if (!error)
            error = path.aperture >= 0 ? gbr_write_polyline(stream, app, path.vertices, path.aperture)
                                       : gbr_write_polygon(app, stream, path.vertices, 1);
    return error;
}

// Writes the chain: the first file into the main stream, every further one
// into the file its predecessor names; the layer's own data follows in the
// last one, which names the layer's next file. *stream is the file open at
// the end (null when a chain file could not be opened).
int fly_vent_chain_write(AppState* app, FlyVentChain* chain, std::FILE** stream, LayerRec* layer, int image,
                         int composite, const char* file_name, const std::string& next, int base)
{
    std::vector<VentSubfile>& files = chain->files;
    if (files.back().polarity == base)
        files.back().name = next;
    else
        files.push_back(VentSubfile{{}, {}, next, base});
    int error = fly_vent_file_write(app, *stream, layer, image, composite, file_name, files[0]);
    for (size_t i = 1; i < files.size() && !error; ++i) {
        const std::string& name = files[i - 1].name;
        error = gbr_close_write(*stream, 0);
        *stream = nullptr;
        if (error)
            break;
        // the open reports a file it cannot make
        *stream = gbr_open_write(app, name.c_str());
        if (!*stream)
            return 1;
        if (g_fly_log)
            std::fprintf(g_fly_log, "Created composite file: %s\n", name.c_str());
        // a new file selects its apertures and positions again
        g_gbr_writer.current_dcode = -1;
        g_gbr_writer.force_both = 1;
        g_gbr_writer.force_absolute = 1;
        error = fly_vent_file_write(app, *stream, layer, image, composite, name, files[i]);
    }
    return error;
}

// 1 for a quarter turn, 2 for a half, 3 for three quarters, else 0
int fly_rotation_code(double angle)
{
    if (angle >= 46 && angle < 136)
        return 1;
    if (angle >= 136 && angle < 226)
        return 2;
    if (angle >= 226 && angle < 316)
        return 3;
    return 0;
}

// the quarter turn an image angle stands for, or -1 for any other angle
int fly_angle_bucket(double a)
{
    auto near = [](double x, double y) { return std::fabs(x - y) <= 0.001; };
    if (near(a, 0) || near(a, 360))
        return 0;
    if (near(a, 90) || near(a, -270))
        return 90;
    if (near(a, 180) || near(a, -180))
        return 180;
    if (near(a, 270) || near(a, -90))
        return 270;
    return -1;
}

// name without its extension (a dot in a folder name is not one)
std::string fly_strip_ext(std::string name)
{
    size_t slash = name.find_last_of("/\\"), dot = name.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        name.erase(dot);
    return name;
}

// the first registered subfigure, when it was made for this layer of this
// composite: its D-code selected, "G01", then a flash at every step image
// of its angle
int fly_flash_subfigure(AppState* app, std::FILE* stream, LayerRec* layer, int composite)
{
    SubfigureRec* rec = subfig_list()->first;
    if (!rec || rec->values[1] != composite || rec->values[2] != lyr_number(layer))
        return 0;
    int error = gbr_write_dcode(app, stream, apt_index_of_dcode(rec->dcode));
    if (!error)
        error = gbr_write_g01(app, stream);
    for (StepImage* image = pnl_first_image(app->panel); image && !error; image = pnl_image_next(image)) {
        if (std::fabs(pnl_image_angle(image) - rec->values[0]) > 0.001)
            continue;
        DbPoint at = pnl_image_offset(image);
        error = gbr_write_xy(app, stream, at.x, at.y);
        if (!error)
            error = gbr_write_d03(app, stream);
    }
    return error;
}

}  // namespace

int fire_write_subfigures(AppState* app, int composite, LayerRec* layer, std::FILE* log)
{
    if (!app || !layer || !pnl_first_image(app->panel))
        return 0;
    std::string name;
    if (composite >= 0) {
        Composite* comp = comp_find(comp_list(app), composite);
        name = comp && comp_file_name(comp) ? comp_file_name(comp) : "";
    } else {
        name = lyr_file_name(layer) ? lyr_file_name(layer) : "";
    }
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".s%02d", subfig_next_number());
    name = fly_strip_ext(name) + suffix;
    const std::string base = fly_base_name(name.c_str());
    // a cut name would be another file, and the plotter looks the
    // subfigure up by its name
    if (name.size() >= size_t(kPathSize) || base.size() > size_t(kSubfigNameMax)) {
        std::string text = "The subfigure file name is too long; nothing more was exported: " + name;
        msg_show(text.c_str(), 2, 0);
        return 1;
    }
    if (log)
        std::fprintf(log, "Created subfigure file: %s\n", name.c_str());
    // an unopenable file is reported (the open does it): the panel would
    // otherwise be plotted without its images
    std::FILE* file = gbr_open_write(app, name.c_str());
    if (!file)
        return 1;
    ui_flash(app, "Subfigure %s, Writing...", base.c_str());
    g_gbr_writer.force_absolute = 1;
    g_gbr_writer.g75_pending = 1;
    int error = gbr_layer_entry(app, lyr_number(layer), -1, name.c_str(), file, 0, 1);
    int buckets_met = 0;
    for (StepImage* image = pnl_first_image(app->panel); image && !error; image = pnl_image_next(image)) {
        const int bucket = fly_angle_bucket(pnl_image_angle(image));
        if (bucket < 0 || (buckets_met & (1 << (bucket / 90))))
            continue;
        buckets_met |= 1 << (bucket / 90);
        if (!subfig_add(app, 0, base.c_str(), bucket, composite, lyr_number(layer), 0)) {
            msg_show("No free D-code is left for a subfigure.", 2, 0);
            error = 1;
        }
    }
    error = gbr_close_write(file, error);
    ui_flash_close(app);
    return error;
}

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
    std::vector<char> subf(std::size_t(kSubfigNameMax) + 64);
    for (SubfigureRec* rec = subfig_list()->first; rec; rec = rec->next) {
        std::snprintf(subf.data(), subf.size(), "SUBF==%d,%d,\"%s\";", rec->dcode, fly_rotation_code(rec->values[0]),
                      rec->name);
        add(subf.data());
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

void fire_set_export_log(std::FILE* log)
{
    g_fly_log = log;
}

std::FILE* fire_end_stream(std::FILE* stream)
{
    if (!stream || stream != g_fly_started_on)
        return stream;
    g_fly_started_on = nullptr;
    return g_fly_ended_on;
}

int gbr_export_layer(AppState* app, LayerRec* layer, int composite, const char* file_name, std::FILE* stream,
                     int trapezoid, int mode)
{
    g_gbr_writer.ignore_arc_merges = 0;
    g_fly_started_on = g_fly_ended_on = stream;
    int image = lyr_negative_flag(layer) ? 1 : -1;
    int base = -image;
    Composite* comp = composite >= 0 ? comp_find(comp_list(app), composite) : nullptr;
    if (comp) {
        int negative = 0;
        gbr_composite_flags(app, composite, nullptr, &negative);
        image = negative ? 1 : -1;
        base = gbr_composite_layer_polarity(app, composite, lyr_number(layer));
    }
    FlyVentChain chain;
    chain.stem = fly_strip_ext(file_name ? file_name : "");
    int error = 0;
    if (mode != 1 && pnl_vents_use_layer(app->panel, layer))
        error = fly_vent_chain_build(app, layer, base, &chain);
    std::string next;
    if (!fire_next_name(comp, fly_entry_of(comp, layer), &next))
        next.clear();
    g_gbr_writer.current_dcode = -1;
    g_gbr_writer.force_both = 1;
    g_gbr_writer.fire_exterior_toggle = 0;
    g_gbr_writer.fire_interior_toggle = 0;
    fly_choose_polygon_positions(app);
    if (!error && !chain.files.empty()) {
        error = fly_vent_chain_write(app, &chain, &stream, layer, image, comp ? composite : -1, file_name, next,
                                     base);
        g_fly_ended_on = stream;
    } else if (!error) {
        error = fire_write_params(app, stream, layer, image, 1, 1.0, 1.0, g_fly_polygon_positions, base, file_name,
                                  next.c_str(), comp ? composite : -1);
        if (!error)
            error = fire_write_apr(app, stream);
    }
    if (!error && mode == 1)
        error = gbr_write_layer_274(app, stream, layer, composite, file_name, trapezoid, 1, 0);
    if (!error && mode == 2)
        error = fly_flash_subfigure(app, stream, layer, comp ? composite : -1);
    // the panel's own data; flattened, every step image's design with it
    if (!error && mode != 1)
        error = gbr_write_panel_pass(app, stream, layer, mode == 3);
    if (!error)
        error = gbr_write_m02(app, stream);
    return error;
}
