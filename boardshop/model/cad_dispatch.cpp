// The CAD data dispatchers: start a translator by its format number, and
// keep the open design while an import that replaces it runs, so that a
// refused or cancelled import can bring it back.
#include <cstdio>
#include <cstring>
#include <string>

#include "aperture/aperture.h"
#include "cadx/cadx.h"
#include "design/design.h"
#include "frame/frame.h"
#include "model/model.h"
#include "pads/pads.h"
#include "plat/tempfile.h"

namespace {

// The file kind of a CAD format in the file-kind table: PADS 1021, CADIF
// 1025, Board Station 1026, Tango PRO 1029, ACCEL 1030, GenCAD 1031.
constexpr int kCadKindBase = 1020;
static_assert(sizeof CadImportKeep{}.path == kPathSize && sizeof CadImportKeep{}.modified == sizeof(std::int32_t) * kEditorCount);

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

// ---- the design kept during an import ----

// What the design file does not keep: the views of all editors (the file
// holds the current one's, and reading it fits that one to the drawing area
// again), the drawing attributes, their layers by number, and the session's
// modes, toolbar values and symbol drill settings that the job reset sets
// back.
struct CadImportSession {
    EditorView views[kEditorCount];
    std::int32_t view_box[4];
    std::int32_t ortho_mode;
    std::uint8_t select_mode, saved_select_mode, ctrl_mode;
    std::int32_t kind_masks[2];
    double angles[2];
    SymDrillSettings sym_drill;
    DrawAttr attr;
    DrawAttrEx attr_ex;
    std::int32_t layer;     // of attr; -1 none
    std::int32_t layer_ex;  // of attr_ex, among the Symbol editor's layers; -1 none
};

int cad_import_keep(AppState* app, CadImportKeep* keep)
{
    *keep = CadImportKeep{};
    std::memcpy(keep->file_names, app->file_names, sizeof keep->file_names);
    if (app->settings)
        std::memcpy(keep->modified, app->settings->modified, sizeof keep->modified);
    if (app->session && app->attr && app->attr_ex && app->sym_drill) {
        auto* kept = static_cast<CadImportSession*>(mem_alloc(sizeof(CadImportSession)));
        if (!kept)
            return 0;
        const SessionState& session = *app->session;
        std::memcpy(kept->views, session.views, sizeof kept->views);
        std::memcpy(kept->view_box, session.view_box, sizeof kept->view_box);
        kept->ortho_mode = session.ortho_mode;
        kept->select_mode = session.select_mode;
        kept->saved_select_mode = session.saved_select_mode;
        kept->ctrl_mode = session.ctrl_mode;
        std::memcpy(kept->kind_masks, session.kind_masks, sizeof kept->kind_masks);
        std::memcpy(kept->angles, session.angles, sizeof kept->angles);
        kept->sym_drill = *app->sym_drill;
        kept->attr = *app->attr;
        kept->attr_ex = *app->attr_ex;
        kept->layer = app->attr->layer ? lyr_number(app->attr->layer) : -1;
        kept->layer_ex = app->attr_ex->layer ? lyr_number(app->attr_ex->layer) : -1;
        keep->session = kept;
    }
    const std::string path = plat::temp_file("kci");
    if (path.empty() || path.size() >= sizeof keep->path)
        return cad_import_forget(keep), 0;
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return cad_import_forget(keep), 0;
    char name[kPathSize];
    path_name_ext(app->file_names[kEditorCam], name);
    const bool written = dsn_write(app, f, name) == 0;
    if (std::fclose(f) != 0 || !written) {
        std::remove(path.c_str());
        return cad_import_forget(keep), 0;
    }
    std::memcpy(keep->path, path.c_str(), path.size() + 1);
    keep->kept = 1;
    return 1;
}

namespace {

// The kept views, session values and drawing attributes back on the design
// read again.
void cadd_session_restore(AppState* app, const CadImportSession* kept)
{
    for (int e = 0; e < kEditorCount; ++e) {
        EditorView& view = app->session->views[e];
        const EditorView& was = kept->views[e];
        // a drawing area resized while the import ran keeps its new size,
        // and the kept extent is fitted to it when the area has one
        const bool resized = view.area_cx != was.area_cx || view.area_cy != was.area_cy ||
                             view.area_w != was.area_w || view.area_h != was.area_h;
        const EditorView area = view;
        view = was;
        if (resized) {
            view.area_cx = area.area_cx;
            view.area_cy = area.area_cy;
            view.area_w = area.area_w;
            view.area_h = area.area_h;
            if (area.area_w > 0 && area.area_h > 0)
                view_set_size(app, was.width, was.height, e);
        }
    }
    SessionState& session = *app->session;
    std::memcpy(session.view_box, kept->view_box, sizeof kept->view_box);
    session.ortho_mode = kept->ortho_mode;
    session.select_mode = kept->select_mode;
    session.saved_select_mode = kept->saved_select_mode;
    session.ctrl_mode = kept->ctrl_mode;
    std::memcpy(session.kind_masks, kept->kind_masks, sizeof kept->kind_masks);
    std::memcpy(session.angles, kept->angles, sizeof kept->angles);
    *app->sym_drill = kept->sym_drill;
    // the apertures' pictures were drawn for the view the file gave
    if (app->apertures)
        apt_table_view_changed(app->apertures);
    *app->attr = kept->attr;
    app->attr->layer = kept->layer < 0 ? nullptr : lyr_find_existing(app->current_list, kept->layer);
    *app->attr_ex = kept->attr_ex;
    app->attr_ex->layer = kept->layer_ex < 0 ? nullptr : lyr_find_existing(sym_layer_list(app), kept->layer_ex);
}

}  // namespace

int cad_import_restore(AppState* app, CadImportKeep* keep)
{
    int restored = 0;
    if (keep->kept) {
        app_job_reset(app);
        pref_read_keys();
        if (std::FILE* f = std::fopen(keep->path, "r")) {
            restored = dsn_read(app, 0, f) != 0;
            std::fclose(f);
        }
        if (restored) {
            std::memcpy(app->file_names, keep->file_names, sizeof keep->file_names);
            if (app->settings)
                std::memcpy(app->settings->modified, keep->modified, sizeof keep->modified);
            if (keep->session && app->session && app->attr && app->attr_ex && app->sym_drill)
                cadd_session_restore(app, keep->session);
            // the job reset titled the window for no design
            ui_title_update(app);
        }
    }
    cad_import_forget(keep);
    return restored;
}

void cad_import_forget(CadImportKeep* keep)
{
    if (keep->kept)
        std::remove(keep->path);
    keep->kept = 0;
    if (keep->session)
        mem_free(keep->session, sizeof(CadImportSession));
    keep->session = nullptr;
}
