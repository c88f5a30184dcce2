// The vent settings that their macro commands store for the program run,
// and the program's build identification.
#include <strings.h>

#include "frame/frame.h"
#include "macro/macro.h"

namespace {

VentSettings vent_defaults()
{
    VentSettings v{};
    v.type = 0;
    v.border_layer = 15;
    v.layer_a = 12;
    v.layer_b = 13;
    v.dcode = 10;
    v.border_offset = 635000;  // 50 mils
    v.data_offset = 635000;
    return v;
}

VentSettings g_vent = vent_defaults();

// The pattern tables hold three entries; another index changes nothing.
bool vent_index_ok(int index)
{
    return index >= 0 && index < 3;
}

}  // namespace

const VentSettings* mac_vent_settings()
{
    return &g_vent;
}

void mac_vent_reset()
{
    g_vent = vent_defaults();
}

int mc_ventfillpattern(AppState*, const char* text)
{
    if (!text)
        return 0;
    if (strcasecmp(text, "SOLID") == 0)
        g_vent.fill_pattern = 0;
    else if (strcasecmp(text, "HATCHED") == 0)
        g_vent.fill_pattern = 1;
    else if (strcasecmp(text, "DCODE") == 0)
        g_vent.fill_pattern = 2;
    else
        return 0;
    return 1;
}

int mc_ventfilldcode(AppState*, int a1)
{
    g_vent.fill_dcode = a1;
    return 1;
}

int mc_ventpatdcode(AppState*, int a1, int a2)
{
    if (!vent_index_ok(a1))
        return 0;
    g_vent.pattern_dcode[a1] = a2;
    return 1;
}

int mc_ventpatangle(AppState*, int a1, int a2)
{
    if (!vent_index_ok(a1))
        return 0;
    g_vent.pattern_angle[a1] = a2;
    return 1;
}

int mc_ventpatoffset(AppState*, int a1, int a2)
{
    if (!vent_index_ok(a1))
        return 0;
    g_vent.pattern_offset[a1] = a2;
    return 1;
}

int mc_ventpatstep(AppState*, int a1, int a2)
{
    if (!vent_index_ok(a1))
        return 0;
    g_vent.pattern_step[a1] = a2;
    return 1;
}

int mc_vent_type(const char* text)
{
    g_vent.type = text && strcasecmp(text, "RASTER") == 0 ? 0 : 1;
    return 1;
}

int mc_vent_borderlayer(int a1)
{
    g_vent.border_layer = a1;
    return 1;
}

int mc_vent_layera(int a1)
{
    g_vent.layer_a = a1;
    return 1;
}

int mc_vent_layerb(int a1)
{
    g_vent.layer_b = a1;
    return 1;
}

int mc_vent_dcode(int a1)
{
    g_vent.dcode = a1;
    return 1;
}

int mc_vent_offset(int a1, int a2)
{
    g_vent.offset_x = a1;
    g_vent.offset_y = a2;
    return 1;
}

int mc_vent_borderoffset(int a1)
{
    g_vent.border_offset = a1;
    return 1;
}

int mc_vent_dataoffset(int a1)
{
    g_vent.data_offset = a1;
    return 1;
}

int mc_vent_galvanic(const char* text)
{
    g_vent.galvanic = text && strcasecmp(text, "NO") == 0 ? 0 : 1;
    return 1;
}

// No behaviour belongs to this command: its text is accepted and dropped.
int mc_via_filter(const char*)
{
    return 1;
}

const char* app_build_date()
{
    static char text[32];
    str_format(text, sizeof text, "%s  %s", "May 16 2001", "13:05:58");
    return text;
}

const char* app_platform_name()
{
    return "Windows NT/95";
}

int app_build_number()
{
    return 158;
}

int app_version_defaults(AppState* app)
{
    if (!app || !app->settings)
        return 0;
    app->settings->version = 6.4999;
    str_copy_n(app->settings->version_text, "7.0", sizeof app->settings->version_text);
    return 1;
}
