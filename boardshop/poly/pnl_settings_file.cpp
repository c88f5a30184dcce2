// The panel's "*PE_SETTINGS" section (panel size, borders, minimum image
// spacing) and the panel settings library "Defaults.pan" that supplies a
// new panel's settings. Plain text read word by word; line breaks carry no
// meaning.
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "design/design.h"
#include "frame/frame.h"
#include "model/model.h"
#include "poly/panel_records.h"
#include "poly/poly.h"

namespace {

constexpr int kSfWordSize = 264;          // a word of these files; longer ones are cut
constexpr double kSfVersion = 1.0;        // the newest "Defaults.pan" format read

bool sf_is(const char* word, const char* keyword)
{
    return strcasecmp(word, keyword) == 0;
}

}  // namespace

int pnl_settings_write(const PanelParams* p, std::FILE* f)
{
    if (!p || !f)
        return 1;
    const Box m = pnl_border_margins(p);
    int e = dsn_printf(f, "%s\n", "*PE_SETTINGS");
    e |= dsn_printf(f, "%s %d\n", "PESETUPDONE", p->setup_done ? 1 : 0);
    e |= dsn_printf(f, "%s %ld %ld\n", "PANELDIMENSION", long(p->width), long(p->height));
    e |= dsn_printf(f, "%s %ld %ld %ld %ld\n", "BORDERSPACING", long(m.minx), long(m.maxy), long(m.maxx),
                    long(m.miny));
    e |= dsn_printf(f, "%s %ld %ld\n", "MINIMAGESPACING", long(p->min_spacing_x), long(p->min_spacing_y));
    e |= dsn_printf(f, "%s\n\n", "*END_PE_SETTINGS");
    return e;
}

// After "*PE_SETTINGS": reads up to and including its closing keyword.
int pnl_settings_read(PanelParams* p, std::FILE* f)
{
    if (!p || !f)
        return 0;
    char word[kSfWordSize];
    while (dsn_read_word(f, word, int(sizeof word)) && !sf_is(word, "*END_PE_SETTINGS")) {
        std::int32_t v[4] = {0, 0, 0, 0};
        if (sf_is(word, "PANELDIMENSION")) {
            if (dsn_read_ints(f, v, 2) == 2) {
                p->width = v[0];
                p->height = v[1];
            }
        } else if (sf_is(word, "BORDERSPACING")) {
            if (dsn_read_ints(f, v, 4) == 4) {
                p->border_left = v[0];
                p->border_top = v[1];
                p->border_right = v[2];
                p->border_bottom = v[3];
                p->border = v[0];
                p->borders_differ = !(v[0] == v[1] && v[1] == v[2] && v[2] == v[3]);
            }
        } else if (sf_is(word, "PESETUPDONE")) {
            if (dsn_read_int(f, v))
                p->setup_done = v[0] != 0;
        } else if (sf_is(word, "MINIMAGESPACING")) {
            if (dsn_read_ints(f, v, 2) == 2) {
                p->min_spacing_x = v[0];
                p->min_spacing_y = v[1];
            }
        }
    }
    return 1;
}

// "Defaults.pan": "*PANELSETTINGSFILE", a header whose "VERSION" is at most
// 1.0, then the settings and symbol sections. A rejected file changes
// nothing.
int pnl_settings_file_read(AppState* state, std::FILE* f, PanelParams* params, PanelSymbolList* symbols)
{
    (void)state;
    if (!f || !params)
        return 0;
    char word[kSfWordSize];
    if (!dsn_read_word(f, word, int(sizeof word)) || !sf_is(word, "*PANELSETTINGSFILE"))
        return 0;
    if (!dsn_read_word(f, word, int(sizeof word)) || !sf_is(word, "*HEADER"))
        return 0;
    bool accepted = false;
    while (dsn_read_word(f, word, int(sizeof word)) && !sf_is(word, "*END_HEADER")) {
        double version = 0.0;
        if (sf_is(word, "VERSION") && dsn_read_real(f, &version))
            accepted = version <= kSfVersion;
    }
    if (!accepted)
        return 0;
    while (dsn_read_word(f, word, int(sizeof word)) && !sf_is(word, "*END_PANELSETTINGSFILE")) {
        if (sf_is(word, "*PE_SETTINGS"))
            pnl_settings_read(params, f);
        else if (sf_is(word, "*PE_SYMBOLS"))
            pnl_symbols_read_section(state, f, symbols);
    }
    return 1;
}

int pnl_load_defaults_file(PanelModel* panel)
{
    if (!panel || !panel->params)
        return 0;
    char folder[kPathSize] = "";
    ini_read("Preferences", "Panel_Settings_Lib_Path", "", folder, int(sizeof folder));
    // the folder with its separator (a lone one for an empty folder)
    path_add_slash(folder);
    char path[kPathSize + 16];
    std::snprintf(path, sizeof path, "%sDefaults.pan", folder);
    std::FILE* f = std::fopen(path, "r");
    if (!f)
        return 0;
    const int ok = pnl_settings_file_read(panel->state, f, panel->params, &panel->symbols);
    std::fclose(f);
    return ok;
}
