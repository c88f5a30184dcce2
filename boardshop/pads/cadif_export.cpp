// CADIF export: the entry, the driver that writes the archive's blocks in
// their fixed order, and the fixed blocks (file information, zones, display
// and colour settings, units, standard symbols, categories, board area).
// Components, nets and free items are built in temporary files and joined
// behind the library; the target is replaced only when the whole export
// succeeded.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/cadif_export.h"
#include "pads/pads.h"
#include "pads/route_graph.h"
#include "tools/tools.h"

namespace {

constexpr unsigned char kCadifColours[64][3] = {
    {1, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 248}, {0, 255, 255}, {255, 255, 0}, {255, 0, 255},
    {255, 255, 255}, {255, 189, 128}, {180, 0, 0}, {255, 197, 0}, {255, 152, 8}, {255, 175, 0}, {255, 129, 20},
    {255, 106, 34}, {255, 83, 49}, {148, 99, 45}, {17, 255, 126}, {32, 255, 105}, {50, 255, 84}, {69, 255, 65},
    {89, 255, 47}, {110, 255, 30}, {132, 255, 16}, {189, 128, 255}, {0, 125, 255}, {0, 0, 200}, {70, 70, 255},
    {0, 154, 255}, {0, 29, 255}, {0, 62, 255}, {0, 94, 255}, {166, 0, 239}, {160, 160, 255}, {175, 175, 255},
    {200, 200, 255}, {0, 230, 226}, {170, 170, 190}, {0, 181, 254}, {0, 207, 241}, {184, 99, 117},
    {230, 230, 200}, {240, 240, 240}, {255, 255, 150}, {155, 255, 4}, {177, 255, 0}, {199, 255, 0},
    {221, 255, 0}, {255, 128, 189}, {100, 100, 100}, {115, 115, 115}, {150, 150, 150}, {180, 180, 180},
    {120, 120, 150}, {0, 190, 120}, {0, 130, 0}, {255, 204, 255}, {241, 237, 0}, {255, 217, 0}, {0, 255, 190},
    {0, 255, 169}, {4, 255, 148}, {0, 251, 209}, {0, 0, 0},
};

// colour settings: keyword, colour number, whether an inline colour rule follows
struct CadifColourSetting {
    const char* keyword;
    int colour;
    bool rule;
};
constexpr CadifColourSetting kCadifColourSettings[] = {
    {"FIGURECOL", 2, true},     {"TEXTCOL", 2, true},        {"PADCOL", 2, false},
    {"VIACOL", 2, false},       {"TESTPTCOL", 2, false},     {"ERRORCOL", 2, false},
    {"ROUTECOL", 2, true},      {"WIREBONDCOL", 2, true},    {"CONDUCTORCOL", 2, true},
    {"COVERGLAZECOL", 2, true}, {"SHEETDIELCOL", 2, true},   {"ANNOTNCOL", 2, false},
    {"CONSTRCOL", 2, false},    {"HATCHCOL", 2, false},      {"CONNCOL", 6, true},
    {"WORLDVIEWCOL", 1, false}, {"GRIDPAPERCOL", 8, false},  {"OUTLINECOL", 8, false},
    {"MATRIXCOL", 52, false},   {"CTRLAREACOL", 52, false},  {"LOCATECOL", 2, false},
    {"GROUPCOL", 2, false},     {"SPECIALTREECOL", 2, false}, {"TEMPLATECOL", 2, false},
    {"TOPCOMPFIGCOL", 57, false}, {"BOTCOMPFIGCOL", 14, false}, {"TOPATTRCOL", 2, false},
    {"BOTATTRCOL", 2, false},
};

constexpr std::int32_t kCadifElapsed = 20749;

// A standard symbol's figure: a path of up to three points or a circle.
struct CadifSymbolFigure {
    int layer;  // 0 top, 1 bottom, 2 the Unassigned global layer
    int points;  // 0: a circle of radius r
    std::int32_t x[3], y[3], r;
};

void cadif_reset()
{
    cadif_layers_free();
    cad_export_style_free(&g_cadif.styles);
    g_cadif.forms.clear();
    g_cadif.spans.clear();
    g_cadif.drills.clear();
    g_cadif.hole_records.clear();
    g_cadif.pin_positions.clear();
    g_cadif.app = nullptr;
    g_cadif.top = g_cadif.bottom = nullptr;
    g_cadif.top_name[0] = g_cadif.bottom_name[0] = '\0';
    g_cadif.first_drill_draw = g_cadif.first_drill_ident = 0;
    g_cadif.style_counter = 1;
    g_cadif.free_counter = g_cadif.hole_counter = 1;
    g_cadif.via_padcode = -1;
    g_cadif.warn_unfilled_hatch = 0;
    g_cadif.write_failed = 0;
    g_cadif.one_pin[0] = '\0';
    g_cadif.one_pin_full = 0;
}

int cadif_prepare(AppState* app, Box* extents)
{
    cadif_reset();
    g_cadif.app = app;
    cad_export_begin(app, &g_cadif.cad, 3, kCadifNameChars);
    g_cadif.top = lyr_first_of_type(app->current_list, 0);
    g_cadif.bottom = lyr_first_of_type(app->current_list, 3);
    if (!g_cadif.top || !g_cadif.bottom) {
        cadif_show(kCadifModule, 7, kSeverityError, nullptr);
        return 1;
    }
    if (!sel_all_extents(app, extents)) {
        cadif_show(kCadifModule, 5, kSeverityError, nullptr);
        return 1;
    }
    if (int status = cadif_number_layers(app))
        return status;
    route_cadif_layer = cadif_layer_number;
    cad_unhighlight_pads(app);
    return 0;
}

int cadif_design_header(const Box& extents, std::FILE* f)
{
    return cadif_open(f, "DESIGN", 2) || cadif_form_value(f, "DATASET", 4, "ARCHIVE ROUTE_RULES PLACE_RULES") ||
           cadif_open(f, "PAPER", 4) || cadif_form_quoted(f, "NAME", -1, "") || cadif_box(f, 6, extents) ||
           cadif_open(f, "DESIGNORIGIN", 6) || cadif_point(f, 0, 0) || cadif_close(f) ||
           cadif_form_value(f, "PAPERSCALE", 6, "(e 1 0)") || cadif_close(f);
}

int cadif_zone_and_style(std::FILE* f)
{
    return cadif_open(f, "ZONEINFO", 4) || cadif_open(f, "BOX", 6) || cadif_point(f, -15900, -15900) ||
           cadif_point(f, 15900, 15900) || cadif_close(f) || cadif_open(f, "HZONE", 6) || cadif_small(f, 1) ||
           cadif_keyword(f, "ZONE_ALPHA") || cadif_close(f) || cadif_open(f, "VZONE", 6) || cadif_small(f, 1) ||
           cadif_keyword(f, "ZONE_NUM") || cadif_close(f) || cadif_close(f) || cadif_open(f, "STYLEINFO", 4) ||
           cadif_form_int(f, "STYLESIZE", 6, 50800) || cadif_close(f);
}

int cadif_settings(std::FILE* f)
{
    int status = cadif_form(f, "ATTRLIB", 4) || cadif_open(f, "DISPLAYSETTINGS", 4) ||
                 cadif_form_keyword(f, "LAYERDISPORDER", 6, "TOP_TO_BOTTOM") ||
                 cadif_form_keyword(f, "PPDISP", 6, "PP_NEGATIVE") || cadif_form_real(f, "PADDECLUTTER", 6, 2.0) ||
                 cadif_form_real(f, "TEXTWIDHTRATIO", 6, 0.1) || cadif_close(f) ||
                 cadif_open(f, "SCREENSETTINGS", 4) || cadif_form_keyword(f, "FREECONDANNOTEXT", 6, "TRUE_TEXT") ||
                 cadif_form_keyword(f, "COMPTEXT", 6, "TRUE_TEXT") ||
                 cadif_form_keyword(f, "SYMBOLTEXT", 6, "TRUE_TEXT") ||
                 cadif_form_keyword(f, "LINEWIDTHVISN", 6, "SHOW_THICK") ||
                 cadif_form_keyword(f, "FILLVISN", 6, "SHOW_SOLID") ||
                 cadif_form_keyword(f, "SPOTTYPE", 6, "ROUND_SPOT") || cadif_close(f) ||
                 cadif_open(f, "COLORLIST", 4);
    for (int i = 0; i < 64 && !status; ++i)
        status = cadif_open(f, "COLOR", 6) || cadif_id(f, "COL", i + 1) || cadif_form_small(f, "ID", -1, i) ||
                 cadif_open_inline(f, "RGB") || cadif_small(f, kCadifColours[i][0]) ||
                 cadif_small(f, kCadifColours[i][1]) || cadif_small(f, kCadifColours[i][2]) || cadif_close(f) ||
                 cadif_close(f);
    status = status || cadif_close(f) || cadif_open(f, "COLORSETTINGS", 4);
    for (const CadifColourSetting& s : kCadifColourSettings) {
        if (status)
            break;
        status = cadif_open(f, s.keyword, 6) || cadif_id(f, "COL", s.colour) ||
                 (s.rule && cadif_form_keyword(f, "COLORRULE", -1, "BY_DEFAULT")) || cadif_close(f);
    }
    return status || cadif_open(f, "WILDCARDNETCOL", 6) || cadif_open(f, "WILDCARDNETEXC", 8) ||
           cadif_id(f, "COL", 2) || cadif_quoted(f, "*") || cadif_close(f) || cadif_close(f) || cadif_close(f);
}

int cadif_units(AppState* app, std::FILE* f)
{
    const bool metric = app->settings->unit_system == 1;
    return cadif_open(f, "UNIT", 4) || cadif_id(f, "UN", 1) || cadif_form_quoted(f, "NAME", 6, metric ? "mm" : "in") ||
           cadif_form_keyword(f, "UNITTYPE", 6, metric ? "METRIC" : "IMPERIAL") ||
           cadif_form_real(f, "UNITFACTOR", 6, 1.0) || cadif_form_small(f, "UNITPLACES", 6, 3) || cadif_close(f) ||
           cadif_form_id(f, "OPUNITS", 4, "UN", 1) || cadif_form_id(f, "IPUNITS", 4, "UN", 1);
}

int cadif_symbol(const char* name, int number, const std::vector<CadifSymbolFigure>& figures, std::FILE* f)
{
    const long layers[3] = {cadif_layer_number(g_cadif.top), cadif_layer_number(g_cadif.bottom), 251};
    int status = cadif_open(f, "SYMBOL", 4) || cadif_id(f, "SYM", number) || cadif_form_quoted(f, "SYMNAME", 6, name) ||
                 cadif_form_quoted(f, "ALTERNATE", 6, "1") || cadif_open(f, "SYMDESC", 6) ||
                 cadif_form(f, "STDSYMBOL", 8);
    int k = 0;
    for (const CadifSymbolFigure& fig : figures) {
        if (status)
            break;
        status = cadif_open(f, "SYMFIG", 8) || cadif_id(f, "SD", ++k) ||
                 cadif_form_id(f, "SYMLAYER", -1, "GL", layers[fig.layer]) ||
                 cadif_open(f, "PATHFIGURE", 10);
        if (!status && fig.points) {
            status = cadif_open(f, "PATH", 12);
            for (int i = 0; i < fig.points && !status; ++i)
                status = cadif_point_db(f, fig.x[i], fig.y[i]);
            status = status || cadif_close(f);
        } else if (!status) {
            status = cadif_open(f, "CIRCLE", 12) || cadif_int(f, cadif_unit(fig.r)) || cadif_point(f, 0, 0) ||
                     cadif_close(f);
        }
        status = status || cadif_close(f) || cadif_close(f);
    }
    return status || cadif_close(f) || cadif_close(f);
}

int cadif_standard_symbols(std::FILE* f)
{
    constexpr std::int32_t big = 12700000;
    std::vector<CadifSymbolFigure> cpoint{{2, 2, {-big, big}, {-big, big}, 0}, {2, 2, {-big, big}, {big, -big}, 0}};
    std::vector<CadifSymbolFigure> ecpin, frompin, topin;
    for (int l = 0; l < 3; ++l)
        ecpin.push_back({l, 2, {0, -635000}, {0, -635000}, 0});
    for (int l = 0; l < 3; ++l)
        ecpin.push_back({l, 3, {-317500, 0, 0}, {0, 0, -317500}, 0});
    for (int l = 0; l < 3; ++l)
        ecpin.push_back({l, 0, {}, {}, 635000});
    for (int l = 0; l < 3; ++l)
        frompin.push_back({l, 0, {}, {}, 1270000});
    for (int l = 0; l < 3; ++l)
        frompin.push_back({l, 2, {-381000, 381000}, {0, 0}, 0});
    topin = frompin;
    for (int l = 0; l < 3; ++l)
        topin.push_back({l, 2, {0, 0}, {381000, -381000}, 0});
    return cadif_symbol("cpoint", 1, cpoint, f) || cadif_symbol("ecpin", 2, ecpin, f) ||
           cadif_symbol("frompin", 3, frompin, f) || cadif_symbol("topin", 4, topin, f) ||
           cadif_symbol("via", 5, {}, f);
}

int cadif_categories(std::FILE* f)
{
    return cadif_open(f, "CATEGORY", 4) || cadif_id(f, "CAT", 1) || cadif_form_quoted(f, "NAME", -1, "othe") ||
           cadif_close(f) || cadif_open(f, "CATEGORY", 4) || cadif_id(f, "CAT", 2) ||
           cadif_form_quoted(f, "NAME", -1, "pseu") || cadif_close(f);
}

int cadif_board_area(AppState* app, std::FILE* f)
{
    ListHead* outline = cad_board_outline(app);
    if (!outline)
        return 0;
    int status = cadif_open(f, "AREA", 4) || cadif_id(f, "A", 1) || cadif_form_quoted(f, "NAME", -1, "Outline0") ||
                 cadif_form_keyword(f, "AREATYPE", 6, "BOARD_AREA") ||
                 cadif_form_keyword(f, "AREASIDE", 6, "BOTH_AREA") || cadif_form_small(f, "AREAWEIGHT", 6, 100) ||
                 cadif_open(f, "AREAHEIGHTS", 6) || cadif_small(f, -1) || cadif_small(f, -1) || cadif_close(f) ||
                 cadif_open(f, "FILLEDFIGURE", 6) || cadif_open(f, "POLYGON", 8);
    const int n = vtx_count(outline);
    const VertexNode* v = vtx_first(outline);
    for (int i = 0; i < n && !status; ++i, v = vtx_next(v))
        status = cadif_open(f, "PT", 10) || cadif_int(f, cadif_unit(v->x)) || cadif_int(f, cadif_unit(v->y)) ||
                 cadif_close(f);
    vtx_list_free(outline, 1);
    return status || cadif_close(f) || cadif_form_keyword(f, "FILLTYPE", 6, "CLEAR") || cadif_close(f) ||
           cadif_form(f, "AREACOMPS", 6) || cadif_form(f, "FIXED", 6) || cadif_form(f, "KEEPIN", 6) ||
           cadif_close(f) || cadif_form_id(f, "BAREBOARD", 4, "A", 1);
}

int cadif_file_info(AppState* app, std::FILE* f)
{
    const char* design = app->file_names[app->current_editor];
    char name[kPathSize];
    str_copy_n(name, design, sizeof name);
    path_strip_dir(name);
    path_strip_ext(name);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return cadif_open(f, "FILEINFO", 2) || cadif_form_quoted(f, "JOBFILE", 4, design) ||
           cadif_form_quoted(f, "JOBNAME", 4, name) || cadif_form_quoted(f, "JOBDESC", 4, " ") ||
           cadif_form_keyword(f, "APPLICATION", 4, "PCB") || cadif_open(f, "TIMESTAMP", 4) ||
           cadif_small(f, local.tm_year + 1900) || cadif_small(f, local.tm_mon + 1) || cadif_small(f, local.tm_mday) ||
           cadif_small(f, local.tm_hour) || cadif_small(f, local.tm_min) || cadif_small(f, local.tm_sec) ||
           cadif_close(f) || cadif_form_int(f, "CREATETIME", 4, long(now)) ||
           cadif_form_int(f, "LASTEDITTIME", 4, long(now)) || cadif_form_int(f, "ELAPSEDTIME", 4, kCadifElapsed) ||
           cadif_form_int(f, "CADIFTIME", 4, long(now)) || cadif_close(f);
}

// A temporary file; 0, else 1 after the message naming it.
int cadif_temp(char* path, std::FILE** stream)
{
    const int status = cad_temp_file(path, kPathSize, stream);
    if (status) {
        cadif_show(kCadifModule, 109, kSeverityError, status == 2 ? "CX" : path);
        return 1;
    }
    return 0;
}

int cadif_join(std::FILE* from, std::FILE* to)
{
    std::rewind(from);
    if (path_copy_stream_lines(from, to) != 0)
        return cadif_write_error();
    return 0;
}

// Names the library writes pass through the safe-name filter; reference
// designators are upper case.
void cadif_safe_names()
{
    for (CadExportShape* s = g_cadif.cad.shapes; s; s = s->next) {
        cadif_safe_name(s->name);
        for (CadExportVariant* v = s->variants; v; v = v->next) {
            cadif_safe_name(v->name);
            for (CadComponentRecord* c = v->components; c; c = c->next) {
                cadif_safe_name(c->device_name);
                for (char* ch = c->refdes; *ch; ++ch)
                    *ch = char(std::toupper(static_cast<unsigned char>(*ch)));
            }
        }
    }
}

int cadif_body(AppState* app, std::FILE* f, std::FILE* library, std::FILE* nets, std::FILE* free_items,
               std::FILE* components)
{
    if (int status = cadif_write_nets(app, nets, free_items, components))
        return status;
    if (int status = cadif_write_via_components(app, dsn_via_list(app), 4, components))
        return status;
    if (int status = cadif_write_pad_components(app, 4, components))
        return status;
    if (int status = cadif_write_library(app, 4, library))
        return status;
    if (!g_cadif.hole_records.empty())
        if (int status = cadif_write_hole_library(app, 4, library))
            return status;
    if (int status = cadif_write_components(app, 4, components))
        return status;
    if (int status = cadif_write_free_items(app, dsn_item_list(app), "NCU", nullptr, 0, 4, free_items))
        return status;
    if (int status = cadif_write_text_info(app, 4, f))
        return status;
    if (int status = cadif_zone_and_style(f))
        return status;
    if (int status = cadif_choose_via_padcode(app))
        return status;
    if (int status = cadif_write_technology(app, 4, f))
        return status;
    if (int status = cadif_settings(f) || cadif_units(app, f) || cadif_standard_symbols(f) || cadif_categories(f))
        return status;
    return cadif_join(library, f) || cadif_join(components, f) || cadif_board_area(app, f) || cadif_join(nets, f) ||
           cadif_join(free_items, f);
}

}  // namespace

int cadif_write(AppState* app, const char*, std::FILE* f)
{
    Box extents{};
    int status = cadif_prepare(app, &extents);
    if (status == 0)
        status = cadif_open(f, "CADIF", 0) || cadif_form_quoted(f, "FORMAT", 2, "CADIF 4 0") ||
                 cadif_design_header(extents, f) || cadif_write_signals(app, 4, f);
    if (status == 0)
        status = cad_export_components(app);
    if (status == 0)
        cadif_safe_names();
    constexpr int kTemps = 4;  // library, nets, free items, components
    char paths[kTemps][kPathSize] = {};
    std::FILE* temps[kTemps] = {};
    for (int i = 0; i < kTemps && status == 0; ++i)
        status = cadif_temp(paths[i], &temps[i]);
    if (status == 0)
        status = cadif_body(app, f, temps[0], temps[1], temps[2], temps[3]);
    if (status == 0)
        status = cadif_open(f, "ERRORLIST", 4) || cadif_form_int(f, "HEIGHT", -1, 127000) || cadif_close(f) ||
                 cadif_close(f) || cadif_file_info(app, f) || cadif_close(f);
    for (int i = 0; i < kTemps; ++i) {
        if (!temps[i])
            continue;
        std::fclose(temps[i]);
        std::remove(paths[i]);
    }
    // every other failure has been reported where it happened
    if (status == 2)
        cadif_show(2, 7, kSeverityError, nullptr);
    route_cadif_layer = nullptr;
    route_current_net = nullptr;
    if (cad_export_current() == &g_cadif.cad)
        cad_export_free();
    cad_unhighlight_pads(app);
    const int hatch = g_cadif.warn_unfilled_hatch;
    cadif_reset();
    if (hatch)
        cadif_show(kCadifModule, 4, kSeverityComment, nullptr);
    return status;
}

int cadif_export(AppState* app, const char* path)
{
    if (!app || !path)
        return 1;
    char temp[kPathSize];
    std::FILE* f = out_file_open(path, "w", temp);
    if (!f) {
        cadif_show(kCadifModule, 110, kSeverityError, path);
        return 1;
    }
    ui_cursor_wait();
    ui_flash(app, "Exporting %s", path);
    undo_push_recording(0);
    int status = cadif_write(app, path, f);
    undo_pop_recording();
    if (!out_file_close(f, temp, path, status == 0) && status == 0) {
        cadif_write_error();
        status = 1;
    }
    g_cadif.write_failed = 0;
    ui_flash_close(app);
    ui_cursor_arrow();
    return status;
}
