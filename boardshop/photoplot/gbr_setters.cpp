// The export settings that the data-format and export dialogs record as
// macro commands (step and repeat, the Fire 9XXX axes and film size), and
// the GAP aperture file: the design's custom apertures and aperture table
// in the design file's section form.
#include <cstdio>

#include "aperture/aperture.h"
#include "design/design.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "photoplot/gbr_put.h"
#include "photoplot/photoplot.h"

namespace {

// copies the text of tmp to out with every line feed as CR LF; 0 or 1
int gset_copy_crlf(std::FILE* tmp, std::FILE* out)
{
    std::rewind(tmp);
    for (int c = std::fgetc(tmp); c != EOF; c = std::fgetc(tmp))
        if (gbr_putc_crlf(c, out) == EOF)
            return 1;
    return std::ferror(tmp) || std::ferror(out) ? 1 : 0;
}

}  // namespace

int mc_set_plotsteprepeat(AppState* app, int value)
{
    Settings* s = app ? app->settings : nullptr;
    if (!s)
        return 0;
    s->output.gbr_use_sr = value;
    if (value == 0)
        s->plot_sr = 0;
    else if (s->formats.type[0] == 1 || s->formats.type[0] == 2)
        s->plot_sr = 1;
    return 1;
}

int mc_export_swapaxes(AppState* app, int value)
{
    if (!app || !app->settings)
        return 0;
    app->settings->output.fire_swap_axes = value;
    return 1;
}

int mc_export_filmsize(AppState* app, int value)
{
    if (!app || !app->settings)
        return 0;
    app->settings->output.fire_film_size = value ? 1 : 0;
    return 1;
}

int gbr_swap_axes(AppState* app)
{
    return app && app->settings ? app->settings->output.fire_swap_axes : 0;
}

int gbr_film_size(AppState* app)
{
    return app && app->settings ? app->settings->output.fire_film_size : 0;
}

int gap_write(AppState* app, const char* path)
{
    // written beside its final name, which it takes only when complete
    char temp[kPathSize] = "";
    std::FILE* out = path && path[0] ? out_file_open(path, "wb", temp) : nullptr;
    if (!out) {
        ui_message_box(app, "Error opening GAP file", "");
        app_note_error();
        return 0;
    }
    // the sections are written as the design file writes them, then copied
    // with CR LF line ends
    std::FILE* tmp = std::tmpfile();
    int failed = !tmp;
    const char* why = "Save of the Apertures failed.";
    if (!failed) {
        failed = std::fprintf(tmp, "! GAPFile Version 2.0\n"
                                   "! GAP aperture library, version 2.0: aperture table and custom apertures\n"
                                   "' %s\n",
                              out_version_line(app)) < 0;
    }
    if (!failed && dsn_write_cap_library(app, 0, 0, tmp)) {
        why = "Save of the CAP Library failed.";
        failed = 1;
    } else if (!failed && dsn_write_apertures2(app, tmp)) {
        failed = 1;
    }
    if (!failed)
        failed = gset_copy_crlf(tmp, out);
    if (tmp)
        std::fclose(tmp);
    if (!out_file_close(out, temp, path, !failed))
        failed = 1;
    if (failed) {
        ui_message_box(app, why, "");
        app_note_error();
        return 0;
    }
    return 1;
}

int apt_export_table_cmd(AppState* app)
{
    if (!app)
        return 0;
    if (app->apertures && apt_table_has_used_undefined(app->apertures)
        && ui_message_box_style(app, "Undefined apertures found\nContinue?", "Export Aperture Table",
                                plat::MB_YESNO | plat::MB_ICONEXCLAMATION) != plat::IDYES)
        return 0;
    constexpr int kAptTableKind = 1013;
    file_kind_set_default_ext(kAptTableKind, "gap");
    const char* path = ui_file_dialog(app, kAptTableKind, 1);  // save, asking before overwriting
    if (!path || !path[0])
        return 0;
    // through the macro command, so that a recording repeats the export
    cmd_macro_post(app, 10054, 0, 0, 0, 0, 0, path);
    return 1;
}

int mc_save_gapfile(AppState* app, const char* text)
{
    return gap_write(app, text) ? 1 : 0;
}
