// Two bed-of-nails tester files of the design's test points: TTI (one
// comma-separated line per test point with its probe's tip and top or
// "M,M", relative to the fixture's plates) and Mania (scaled inch
// coordinates), with the Mania set-up dialog.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/msgbox.h"
#include "plat/plat.h"
#include "testfix/testfix.h"

namespace {

constexpr int kTmUnitMils = 0;
constexpr int kTmUnitInches = 2;
constexpr int kTmShapeRound = 1;
constexpr int kTmShapeRect = 3;

// Exports run from a macro must not stop at a message box, so the callers test this before showing
// one.
bool tm_macro_running(AppState* app) { return app && app->command && app->command->macro_running; }

// Cuts toward zero instead of rounding: 12.9 gives 12 and -12.9 gives -12.
long tm_mils(std::int32_t v) { return long(std::trunc(unit_from_db(v, kTmUnitMils))); }

// One TTI line of a test point, "" when it writes none.
std::string tti_line(AppState* app, TestPoint* tp, int net_number)
{
    char text[256];
    // A probed point is described by its pin, an unprobed one by its own location. A probed point
    // with another side than 1 or 2, or whose pin is not found, writes no line.
    if (tp->probed >= 1) {
        if (tp->probed_side != 1 && tp->probed_side != 2)
            return "";
        Fixture* f = tp->probed_side == 1 ? tf_top_fixture(app) : tf_bottom_fixture(app);
        ProbePin* pin = tp_probe_pin_of(tf_fixture_probes(f), tp);
        if (!pin)
            return "";
        std::int32_t box[4];
        // Coordinates are measured from the corner formed by box[0] and box[3] of the fixture's
        // plates, so the box must come from the same fixture as the pin.
        tf_fixture_plates_box(f, box);
        // The tip goes out in whole mils, the top in hundreds of mils with two decimals. An offset
        // of 1234 mils is thus X1234 for a tip and X12.34 for a top.
        std::snprintf(text, sizeof text, "%c,X%ld,Y%ld,X%3.2f,Y%3.2f,%d", tp->probed_side == 1 ? 'T' : 'B',
                      tm_mils(pin->tip_x - box[0]), tm_mils(pin->tip_y - box[3]),
                      unit_from_db(pin->top_x - box[0], kTmUnitMils) * 0.01,
                      unit_from_db(pin->top_y - box[3], kTmUnitMils) * 0.01, net_number);
    } else {
        if (tp->side != 1 && tp->side != 2 && tp->side != 3)
            return "";
        // Sides 1 and 3 are measured against the top fixture and marked T; only side 2 uses the
        // bottom one and B.
        Fixture* f = tp->side == 2 ? tf_bottom_fixture(app) : tf_top_fixture(app);
        std::int32_t box[4];
        tf_fixture_plates_box(f, box);
        std::snprintf(text, sizeof text, "%c,X%ld,Y%ld,M,M,%d", tp->side == 2 ? 'B' : 'T', tm_mils(tp->x - box[0]),
                      tm_mils(tp->y - box[3]), net_number);
    }
    // The text moves into a string here because the buffer is used again for the aperture size.
    std::string line = text;
    // Object codes 2 and 4 give S and every other code P, including the 5 of points read from old
    // sections.
    line += tp->objcode != 2 && tp->objcode != 4 ? ",P" : ",S";
    ApertureTable* t = app->apertures;
    // A missing table, a negative index or an invalid one all end in a null aperture and shape 0,
    // and the line then simply ends without a size.
    Aperture* a = t && tp->aperture >= 0 && apt_table_valid_index(t, tp->aperture) ? apt_table_get(t, tp->aperture)
                                                                                     : nullptr;
    const int shape = a ? apt_shape_type(a) : 0;
    // A rectangle adds both its sizes, a round shape only one, and other shapes add nothing.
    if (shape == kTmShapeRect) {
        std::snprintf(text, sizeof text, ",X%ld,Y%ld", tm_mils(apt_size_x(a)), tm_mils(apt_size_y(a)));
        line += text;
    } else if (shape == kTmShapeRound) {
        std::snprintf(text, sizeof text, ",X%ld", tm_mils(apt_size_x(a)));
        line += text;
    }
    return line;
}

bool tti_write(AppState* app, const char* path)
{
    // An empty path is treated like a file that cannot be opened.
    std::FILE* f = path && *path ? std::fopen(path, "w") : nullptr;
    if (!f)
        return false;
    bool ok = true;
    int number = 0;
    for (NetRec* n = net_first(app); n && ok; n = net_next(n)) {
        ListHead* tps = net_test_points(n);
        if (!tps || !tps->first)
            continue;
        // Nets are numbered in walking order, and those without points are passed over: with 2, 0
        // and 3 points the numbers are 1, none and 2. A net whose points all yield empty lines
        // still uses up its number.
        ++number;
        for (auto* tp = static_cast<TestPoint*>(tps->first); tp && ok; tp = tp->next) {
            const std::string line = tti_line(app, tp, number);
            if (!line.empty())
                ok = std::fprintf(f, "%s\n", line.c_str()) >= 0;
        }
    }
    // The close stands first so that it also runs after a failed write. It can fail itself when
    // buffered text is flushed, and that counts as a failed export.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int mc_bn_export_tti(AppState* app, const char* path)
{
    const bool ok = tti_write(app, path);
    if (tm_macro_running(app))
        return ok ? 1 : 0;
    if (!ok) {
        ui_message_box_style(app, "Write error, export aborted.", "Info", plat::MB_OK);
        return 0;
    }
    char text[kPathSize + 160];
    str_format(text, int(sizeof text),
               "Net list has been exported to %s. \nDo you want to export fixture drills now?\nOr you can do it "
               "later through File->Export->Plate Drills",
               path);
    // An answer of 0 goes on to the plate drills, provided the export check passes. Whatever
    // happens there, the result stays 1 because the net list is already written.
    if (ui_ask_ok_cancel(app, text, "Info") == 0 && tf_export_check(app, 2))
        cmd_bned_file_export_plate_drills(app, 1111);
    return 1;
}

// ---- Mania ----------------------------------------------------------------------------------
namespace {

constexpr const char* kManiaSection = "MANIA_EXPORT";
constexpr int kMcManiaInit = 10952;
constexpr int kMcManiaExport = 10953;
constexpr int kManiaNameSize = 80;  // 79 characters

// Shared by the set-up, the dialog and the export, so what one of them stores is what the next one
// starts from.
struct ManiaSettings {
    char dir[kPathSize] = "";
    char name[kManiaNameSize] = "";
    double scale = 40.0;
} mania;

std::string mania_text(plat::HWND dlg, int id)
{
    char text[kPathSize] = "";
    plat::GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

// Shows one decimal in a width of five, so 40 appears as " 40.0"; strtod skips the leading blank
// when the field is read back.
void mania_put_scale(plat::HWND dlg)
{
    char text[64];
    std::snprintf(text, sizeof text, "%5.1lf", mania.scale);
    plat::SetDlgItemText(dlg, kManiaDlgScale, text);
}

plat::LRESULT mania_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        ui_window_center(dlg);
        // The limits leave room for the terminating zero of the buffers that OK copies into.
        plat::SendDlgItemMessage(dlg, kManiaDlgPath, plat::EM_LIMITTEXT, kPathSize - 1, 0);
        plat::SendDlgItemMessage(dlg, kManiaDlgName, plat::EM_LIMITTEXT, kManiaNameSize - 1, 0);
        plat::SetDlgItemText(dlg, kManiaDlgPath, mania.dir);
        plat::SetDlgItemText(dlg, kManiaDlgName, mania.name);
        mania_put_scale(dlg);
        return 1;
    case plat::WM_COMMAND: {
        const int id = plat::LOWORD(wp);
        const int code = plat::HIWORD(wp);
        if (id == kManiaDlgPath && code == plat::EN_KILLFOCUS) {
            // A directory that does not exist is put back to the stored one as soon as the focus
            // leaves the field.
            if (!path_is_dir(mania_text(dlg, kManiaDlgPath).c_str())) {
                ui_message_box_style(nullptr, "Path not exist.", "Error", plat::MB_OK);
                plat::SetDlgItemText(dlg, kManiaDlgPath, mania.dir);
            }
        } else if (id == kManiaDlgName && code == plat::EN_KILLFOCUS) {
            if (mania_text(dlg, kManiaDlgName).empty()) {
                ui_message_box_style(nullptr, "Invalid Job Name.", "Error", plat::MB_OK);
                plat::SetDlgItemText(dlg, kManiaDlgName, mania.name);
            }
        } else if (id == kManiaDlgBrowse) {
            // Browsing starts from the typed path and changes only the field; the stored directory
            // waits for OK.
            char folder[kPathSize];
            str_copy_n(folder, mania_text(dlg, kManiaDlgPath).c_str(), kPathSize);
            if (ui_pick_folder(dlg, folder))
                plat::SetDlgItemText(dlg, kManiaDlgPath, folder);
        } else if (id == kManiaDlgOk) {
            str_copy_n(mania.dir, mania_text(dlg, kManiaDlgPath).c_str(), kPathSize);
            str_copy_n(mania.name, mania_text(dlg, kManiaDlgName).c_str(), kManiaNameSize);
            const std::string scale = mania_text(dlg, kManiaDlgScale);
            mania.scale = std::strtod(scale.c_str(), nullptr);
            // The scale is saved as typed, and mc_bn_mania_init reads it from the same section and
            // key.
            ini_write(kManiaSection, "ScaleFactor", scale.c_str());
            plat::EndDialog(dlg, 1);
        } else if (id == kManiaDlgCancel || id == plat::IDCANCEL) {
            plat::EndDialog(dlg, 0);
        }
        return 1;
    }
    default:
        return 0;
    }
}

}  // namespace

int mc_bn_mania_init(AppState* app)
{
    char dir[kPathSize], name[kPathSize];
    tf_export_base(app, "mania", name, dir);
    // A directory kept from earlier is used again while it still exists; otherwise the default
    // takes its place. The job name is reset on every call.
    if (!path_is_dir(mania.dir))
        str_copy_n(mania.dir, dir, kPathSize);
    str_copy_n(mania.name, name, kManiaNameSize);
    // This value stands unless the ini file holds a non-empty scale.
    mania.scale = 40.0;
    char text[64] = "";
    if (ini_read(kManiaSection, "ScaleFactor", "", text, int(sizeof text)) && *text)
        mania.scale = std::strtod(text, nullptr);
    return 1;
}

int mc_bn_export_mania(AppState* app, const char* path)
{
    if (!app || !path)
        return 0;
    char name[kPathSize];
    // The settings follow the path actually exported, even when the dialog was not used.
    path_dir_of(path, mania.dir);
    path_name_ext(path, name);
    path_strip_ext(name);
    str_copy_n(mania.name, name, kManiaNameSize);
    ui_cursor_wait();
    std::FILE* f = std::fopen(path, "w");
    // The header shows the scale without decimals, 40 as "U   40", whereas the coordinates below
    // use its full value.
    bool ok = f && std::fprintf(f, "U%5.0lf\n", mania.scale) >= 0;
    for (NetRec* n = net_first(app); n && ok; n = net_next(n)) {
        ListHead* tps = net_test_points(n);
        // Locations are absolute inches times the scale, cut toward zero: 1.26 inches at scale 40
        // is 50.4 and is written as 50. Probed and unprobed points are treated alike.
        for (auto* tp = tps ? static_cast<TestPoint*>(tps->first) : nullptr; tp && ok; tp = tp->next)
            ok = std::fprintf(f, "X%ld Y%ld\n", long(std::trunc(unit_from_db(tp->x, kTmUnitInches) * mania.scale)),
                              long(std::trunc(unit_from_db(tp->y, kTmUnitInches) * mania.scale))) >= 0;
    }
    // Without an open file there is nothing to close, and ok is already false.
    if (f)
        ok = std::fclose(f) == 0 && ok;
    ui_cursor_arrow();
    if (!tm_macro_running(app)) {
        char text[kPathSize + 64];
        if (ok)
            str_format(text, int(sizeof text), "Mania test File has been output as %s.", path);
        else
            str_copy_n(text, "Write error, export aborted.", int(sizeof text));
        ui_message_box_style(app, text, "Info", plat::MB_OK);
    }
    return ok ? 1 : 0;
}

int mania_export_cmd(AppState* app)
{
    // Posted ahead of the dialog because the dialog fills its fields from the stored settings.
    cmd_macro_post(app, kMcManiaInit, 0, 0, 0, 0, 0, "");
    plat::HWND owner = app && app->window ? app->window->main : nullptr;
    // Cancel gives 0 and a dialog that could not be created gives -1, so only 1 goes on.
    if (plat::DialogBoxParam(nullptr, "TFMANOUTSETUP_DLG", owner, mania_proc, 0) != 1)
        return 0;
    // A separator is added only if the directory does not end in one: "/out" and "board" make
    // "/out/board". No extension is appended.
    std::string path = mania.dir;
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    path += mania.name;
    // Directory and name each fit their own buffers but may be too long together; the length must
    // stay below kPathSize to leave room for the terminating zero.
    if (path.size() >= std::size_t(kPathSize)) {
        ui_message_box_style(app, "Write error, export aborted.", "Info", plat::MB_OK);
        return 0;
    }
    cmd_macro_post(app, kMcManiaExport, 0, 0, 0, 0, 0, path.c_str());
    return 1;
}
