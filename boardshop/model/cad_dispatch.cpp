// The CAD data dispatchers: start a translator by its format number.
#include <cstdio>

#include "aperture/aperture.h"
#include "cadx/cadx.h"
#include "design/design.h"
#include "frame/frame.h"
#include "model/model.h"
#include "pads/pads.h"

namespace {

// The file kind of a CAD format in the file-kind table: PADS 1021, CADIF
// 1025, Board Station 1026, Tango PRO 1029, ACCEL 1030, GenCAD 1031.
constexpr int kCadKindBase = 1020;

void cadd_note_kind(AppState* app, int format)
{
    if (app->settings)
        app->settings->cad_file_kind = kCadKindBase + format;
}

}  // namespace

// 1 when the file was imported, 0 when the import failed (the importer said
// why) or the format has no importer.
int cad_import_dispatch(AppState* app, int format, int flag, const char* path)
{
    if (!app || !path)
        return 0;
    cadd_note_kind(app, format);
    ui_status_message(app, "Reading CAD data...");
    // the boxes of the import count for a batch run's exit status
    AppOpeningScope opening;
    switch (format) {
    case 1: case 2: case 3: case 4:
        return pads_import(app, flag, 2, path);
    case 5:
        return cadif_import(app, path);
    case 6:
        return mentor_import(app, flag, path);
    case 9: case 10:
        return tango_import_file(app, flag, path);
    case 11:
        return gencad_import_file(app, path);
    default:
        return 0;
    }
}

int cad_export_dispatch(AppState* app, int format, const char* path)
{
    if (!app || !path)
        return 0;
    cadd_note_kind(app, format);
    ui_status_message(app, "Writing CAD data...");
    switch (format) {
    case 1: case 2: case 3: case 4:
        return pads_export(app, format - 1, path);
    case 5:
        return cadif_export(app, path);
    case 9:
        return accel_export_file(app, path, 0);
    case 10:
        return accel_export_file(app, path, 1);
    case 11:
        return gencad_export_file(app, path);
    default:
        return 0;
    }
}

int cad_import_pads(AppState* app, const char* file_name) { return cad_import_dispatch(app, 1, 1, file_name); }

int mc_import_cad_pads(AppState* app, const char* text) { return cad_import_pads(app, text); }

int cad_export_pads(AppState* app, int version, const char* file_name)
{
    int format = 4;
    if (version == 200)
        format = 2;
    else if (version == 210)
        format = 3;
    else if (version < 200)
        format = 1;
    return cad_export_dispatch(app, format, file_name);
}

int mc_export_cad_pads(AppState* app, int a1, const char* text) { return cad_export_pads(app, a1, text); }
