// The print macro commands: the per-layer settings they keep between
// commands, the layers and composites they add to the print job list, and
// the output-all-data-in-black flag. Adding only ever finds layers and
// composites; printing never changes the design.
#include "display/print/prn.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "tools/tools.h"

namespace {

// Shared by all the commands here. Entries take a copy when they are added, so a later change of
// settings affects only layers and composites added after it.
PlotMacroSettings g_plot_macro;
int g_prn_all_black = 0;

// Case does not matter; null and every other word count as off.
int pm_is_on(const char* text)
{
    return text && !strcasecmp(text, "on");
}

// A whole number as a layer or composite number; -1 for anything else.
int pm_number(const char* text)
{
    if (!text || !*text)
        return -1;
    char* end = nullptr;
    // The whole text has to be a number, apart from trailing spaces: "12 " gives 12, while "12a",
    // "3.5" and "-4" give -1. The upper limit keeps the value within an int.
    long v = std::strtol(text, &end, 10);
    while (end && *end == ' ')
        ++end;
    if (!end || *end || v < 0 || v > 0x7FFFFFFF)
        return -1;
    return int(v);
}

// Replaces the defaults that plot_list_add gave the new entry. Its id, name, selection and sizes
// are left alone.
void pm_take_settings(PlotEntry* e)
{
    const PlotMacroSettings& m = g_plot_macro;
    e->fit = m.fit;
    e->scale = m.scale;
    e->rotate = m.rotate;
    e->mirror = m.mirror;
    e->centre = m.centre;
    e->align = m.align;
    e->offset_x = m.offset_x;
    e->offset_y = m.offset_y;
    e->draw_pen = m.draw_pen;
    e->flash_pen = m.flash_pen;
}

// Adds the entry with the current settings; an id already listed keeps its
// own.
void pm_add(std::int32_t id, const char* name, const Box& box)
{
    PlotList* list = plot_job_list();
    // plot_list_add also returns 1 for an id that is already listed, so without this test the
    // current settings would overwrite that entry's own.
    if (plot_find(list, id))
        return;
    // The same size is stored as own and as aligned size, so align makes no difference to the page
    // size of entries added here.
    const std::int32_t w = box.maxx - box.minx, h = box.maxy - box.miny;
    if (!plot_list_add(list, id, name, kPlotOn, w, h, w, h))
        return;
    pm_take_settings(plot_find(list, id));
}

// A null layer, or one for which no extents are found, adds nothing. The box is emptied first
// because sel_layer_extents extends what it is given.
void pm_add_layer(AppState* app, LayerRec* layer)
{
    Box box;
    sel_box_empty(&box);
    if (layer && sel_layer_extents(app, layer, &box))
        pm_add(lyr_number(layer), lyr_name(layer), box);
}

// The extents of every layer's data together; 0 when there is none.
int pm_all_extents(AppState* app, Box* box)
{
    sel_box_empty(box);
    int any = 0;
    // The |= makes the call for every layer, even after data has been found; a short-circuit would
    // leave the later layers out of the box.
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        any |= sel_layer_extents(app, l, box);
    return any;
}

// A composite takes the extents of all layers of the design, not only of its own. Without any data
// it is still added, with size 0 x 0.
void pm_add_composite(AppState* app, Composite* composite)
{
    if (!composite || comp_is_empty(composite))
        return;
    Box box{};
    if (!pm_all_extents(app, &box))
        box = Box{0, 0, 0, 0};
    // Composite ids lie below zero, apart from the layer numbers: composite 3 becomes id -4.
    pm_add(-1 - comp_number(composite), comp_name(composite), box);
}

}  // namespace

PlotMacroSettings* plot_macro_settings()
{
    return &g_plot_macro;
}

void plot_macro_settings_reset()
{
    g_plot_macro = PlotMacroSettings{};
}

int prn_all_black()
{
    return g_prn_all_black;
}

void prn_all_black_set(int on)
{
    g_prn_all_black = on ? 1 : 0;
}

// A missing key reads as "No", and everything but "Yes" in any case gives 0.
int prn_all_black_load()
{
    char text[16] = {};
    ini_read("Plotter", "OutputAllDataInBlack", "No", text, sizeof text);
    g_prn_all_black = !strcasecmp(text, "Yes");
    return g_prn_all_black;
}

void prn_all_black_save()
{
    ini_write("Plotter", "OutputAllDataInBlack", g_prn_all_black ? "Yes" : "No");
}

int mc_print_SetOutputAllBlack(const char* text)
{
    // The new value is written to the settings at once; a null text switches the flag off.
    prn_all_black_set(text && !strcasecmp(text, "Yes"));
    prn_all_black_save();
    return 1;
}

int mc_PlotLayerScale(const char* text)
{
    // "fit" leaves the stored scale as it was. A number switches fit off again, and text that
    // gives no positive number, such as "abc" or "0", sets the scale to 1.0.
    if (text && !strcasecmp(text, "fit")) {
        g_plot_macro.fit = kPlotOn;
        return 1;
    }
    g_plot_macro.fit = kPlotOff;
    const double s = text ? std::atof(text) : 0.0;
    g_plot_macro.scale = s > 0.0 ? s : 1.0;
    return 1;
}

int mc_PlotLayerPens(int a1, int a2)
{
    // While all data is output in black, both pens are forced to index 0 and the arguments are
    // ignored.
    if (g_prn_all_black) {
        g_plot_macro.draw_pen = g_plot_macro.flash_pen = 0;
        return 1;
    }
    // The command counts pens from 1 to 16, the entries from 0 to 15, so 16 is stored as 15. A
    // number outside the range leaves that pen at its earlier setting.
    if (a1 >= 1 && a1 <= kPrnPens)
        g_plot_macro.draw_pen = a1 - 1;
    if (a2 >= 1 && a2 <= kPrnPens)
        g_plot_macro.flash_pen = a2 - 1;
    return 1;
}

int mc_PlotLayerRotate(const char* text)
{
    g_plot_macro.rotate = pm_is_on(text) ? kPlotOn : kPlotOff;
    return 1;
}

int mc_PlotLayerMirror(const char* text)
{
    g_plot_macro.mirror = pm_is_on(text) ? kPlotOn : kPlotOff;
    return 1;
}

int mc_PlotLayerAlign(const char* text)
{
    g_plot_macro.align = pm_is_on(text) ? kPlotOn : kPlotOff;
    return 1;
}

// Switches align on as well. mc_PlotLayerOffsetXY later turns only centre off, so align stays on
// until mc_PlotLayerAlign changes it.
int mc_PlotLayerOffsetCenter()
{
    g_plot_macro.centre = kPlotOn;
    g_plot_macro.align = kPlotOn;
    return 1;
}

int mc_PlotLayerOffsetXY(int a1, int a2)
{
    g_plot_macro.centre = kPlotOff;
    g_plot_macro.offset_x = a1;
    g_plot_macro.offset_y = a2;
    return 1;
}

// Returns 0 only without an application; a bad number or a layer that does not exist adds nothing
// and still returns 1.
int mc_PlotLayer(AppState* app, const char* text)
{
    if (!app)
        return 0;
    if (text && !strcasecmp(text, "all")) {
        for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
            pm_add_layer(app, l);
        return 1;
    }
    const int number = pm_number(text);
    if (number >= 0)
        pm_add_layer(app, lyr_find_existing(app->current_list, number));
    return 1;
}

int mc_PlotLayerComposite(AppState* app, const char* text)
{
    if (!app)
        return 0;
    if (text && !strcasecmp(text, "all")) {
        for (Composite* c = comp_first(app); c; c = comp_next(c))
            pm_add_composite(app, c);
        return 1;
    }
    const int number = pm_number(text);
    if (number < 0)
        return 1;
    // The search goes on after a match, but a second composite with the same number gets the same
    // id and pm_add passes over it.
    for (Composite* c = comp_first(app); c; c = comp_next(c))
        if (comp_number(c) == number)
            pm_add_composite(app, c);
    return 1;
}
