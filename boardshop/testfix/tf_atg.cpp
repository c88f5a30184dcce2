// The ATG flying-probe export: a ".les" test program with a header (unit,
// layers, alignment points, board extents, deformation), the pad and drill
// definitions, and one line per pad, via and component pin of every net.
// The net lines go to a temporary file first, since the header's
// definitions are only known once every net has been walked.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/msgbox.h"
#include "plat/plat.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

namespace {

// Turns every net into numbered probe points while collecting the pad and drill sizes they use in
// one table, then prints that table ahead of the points in the finished file. Two file-level
// records carry the state: atg holds the settings that the dialog, the ini file and the export
// share, and run holds the definition table and the point counter. atg_init belongs before each
// export, because it sets the counter back to 1, while atg_export only empties the table when it
// ends. The interactive command posts the init, shows the dialog, and posts the export with the
// joined path, so the export takes its directory and name from that path.
constexpr const char* kAtgSection = "ATG_EXPORT";
constexpr int kMcAtgInit = 10921;
constexpr int kMcAtgExport = 10710;
constexpr std::int32_t kAtgDrillMatch = 12700;  // a drilled hole within 1 mil belongs to the point

// One pad ("O") or drill ("K") definition.
struct AtgDef {
    // Pads and drills draw from one number sequence, so an O and a K line never carry the same
    // number.
    int number;
    bool drill;
    std::int32_t first, second;  // pad: X, Y size; drill: hole, pad X size
};

// Lives for the whole session: a directory chosen once survives a later atg_init as long as it
// still exists, while the other fields are set anew there.
struct AtgSettings {
    char dir[kPathSize] = "";
    char name[kPathSize] = "";
    int unit = 1;  // 0 mils, 1 millimetres, 2 inches
    int resolution = 100;
    int use_deform = 0;
    double x_deform = 0.0, y_deform = 0.0;
} atg;

struct AtgRun {
    std::vector<AtgDef> defs;
    int point = 1;  // the point counter
} run;

bool atg_macro_running(AppState* app) { return app && app->command && app->command->macro_running; }

// database units to whole steps of the unit and resolution, toward zero
long atg_value(std::int32_t v)
{
    // A unit outside 0 to 2, which the ini file can supply, counts as millimetres, matching the
    // fallback of atg_unit_name. With 12700 database units to the mil, unit 1 and resolution 100,
    // the value 12700 is 0.0254 mm, scales to 2.54 and is written as 2; -12700 gives -2.
    const int unit = atg.unit >= 0 && atg.unit <= 2 ? atg.unit : 1;
    return long(std::int32_t(std::trunc(unit_from_db(v, unit) * atg.resolution)));
}

const char* atg_unit_name()
{
    return atg.unit == 0 ? "MIL" : atg.unit == 2 ? "INCH" : "MM";
}

int atg_next_number()
{
    // One above the highest number in use, and 1 for an empty table. Since entries are only
    // appended, or all dropped together, the numbers run 1, 2, 3 without a gap, and the header
    // writer depends on that.
    int high = 0;
    for (const AtgDef& d : run.defs)
        high = d.number > high ? d.number : high;
    return high + 1;
}

bool atg_any_pad_def()
{
    for (const AtgDef& d : run.defs)
        if (!d.drill)
            return true;
    return false;
}

int atg_pad_def(std::int32_t x, std::int32_t y)
{
    // Sizes must match exactly and in order: 100 by 50 and 50 by 100 become two definitions. The
    // aperture's shape plays no part, so a round and a square pad of equal size share one.
    for (const AtgDef& d : run.defs)
        if (!d.drill && d.first == x && d.second == y)
            return d.number;
    run.defs.push_back(AtgDef{atg_next_number(), false, x, y});
    return run.defs.back().number;
}

// An existing drill entry is shared only once a pad definition exists.
int atg_drill_def(std::int32_t hole, std::int32_t pad_x)
{
    // While the table holds drills only, each call adds an entry, even for sizes already there:
    // two equal vias get K1 and K2. Once a pad has been added as O3, a third equal via finds the
    // first match and is given 1.
    if (atg_any_pad_def())
        for (const AtgDef& d : run.defs)
            if (d.drill && d.first == hole && d.second == pad_x)
                return d.number;
    run.defs.push_back(AtgDef{atg_next_number(), true, hole, pad_x});
    return run.defs.back().number;
}

Aperture* atg_aperture(AppState* app, int index)
{
    ApertureTable* t = app->apertures;
    // The index is tested for a negative value first, so a layer lookup that yields -1 for no
    // aperture can be passed straight in. A null result tells the callers to leave the point out.
    Aperture* a = t && index >= 0 && apt_table_valid_index(t, index) ? apt_table_get(t, index) : nullptr;
    const int shape = a ? apt_shape_type(a) : 0;
    return shape == 0 || shape == 29 ? nullptr : a;
}

// the drilled hole within 1 mil of the point on any NC data layer of the
// board, 0 none; the test fixture's plate drill layers hold no hole of it
std::int32_t atg_drill_at(AppState* app, std::int32_t x, std::int32_t y)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        // Only type 21 layers with NC paths are searched, in layer list order, and the first hit
        // decides the size when several layers have a hole here.
        if (l->type != 21 || !l->nc_paths || l->fixture || tf_is_plate_drill_layer(l))
            continue;
        for (NcPath* p = nc_layer_first_path(l); p; p = nc_path_next(l->nc_paths, p)) {
            const int kind = nc_path_kind(p);
            if (kind != 2 && kind != 3 && kind != 4 && kind != 6 && kind != 8)
                continue;
            for (NcLoc* hit = nc_drill_hits(p); hit; hit = nc_loc_next(hit)) {
                const std::int64_t xy = nc_loc_xy(hit);
                // The differences are taken in 64 bits, so coordinates at opposite ends of the
                // 32-bit range can't overflow. Each axis is tested on its own and the limit is
                // included: a hit 12700 off in both x and y still matches.
                if (std::llabs(std::int64_t(xy_x(xy)) - x) <= kAtgDrillMatch &&
                    std::llabs(std::int64_t(xy_y(xy)) - y) <= kAtgDrillMatch)
                    return nc_path_tool_size(l, p);
            }
        }
    }
    return 0;
}

int atg_layer_code(AppState* app, LayerRec* layer)
{
    if (!layer)
        return 0;
    // The outer layers are recognised by position before their own number is looked at. With a
    // highest layer number of 4, the first top layer gives 1, the first bottom layer 5, and a
    // layer between them with number 2 gives 3. A null layer gives 0.
    if (layer == lyr_first_top(app->current_list))
        return 1;
    if (layer == lyr_first_bottom(app->current_list))
        return lyr_max_number(app->current_list) + 1;
    return layer->number + 1;
}

// A writer whose ok flag stays false after the first failed print, so callers can print freely and
// test once at the end. Arguments are still evaluated after a failure, so point numbers and
// definitions go on advancing in calls that print nothing.
struct AtgOut {
    std::FILE* f;
    bool ok = true;
    template <class... A>
    void put(const char* fmt, A... args)
    {
        if (ok && std::fprintf(f, fmt, args...) < 0)
            ok = false;
    }
};

// the padstack's aperture on the first top layer, else the first bottom
Aperture* atg_stack_aperture(AppState* app, Padstack* ps)
{
    if (!ps)
        return nullptr;
    LayerRec* top = lyr_first_top(app->current_list);
    Aperture* a = top ? atg_aperture(app, pst_dcode_of_layer(ps, top)) : nullptr;
    // The bottom is tried both when the top has no aperture for this padstack and when
    // atg_aperture rejects the one it has.
    if (!a)
        if (LayerRec* bottom = lyr_first_bottom(app->current_list))
            a = atg_aperture(app, pst_dcode_of_layer(ps, bottom));
    return a;
}

void atg_write_via(AppState* app, AtgOut& out, Via* v)
{
    Aperture* a = atg_stack_aperture(app, v->padstack);
    // A missing padstack gives no aperture, and that gives hole 0, so past the return below the
    // padstack is known to be set. A via without a drilled hole at its position uses up no point
    // number.
    const std::int32_t hole = a ? atg_drill_at(app, v->x, v->y) : 0;
    if (!hole)
        return;
    const int def = atg_drill_def(hole, apt_size_x(a));
    // A layer_set of -1 refers to the drill definition just obtained; any other value is looked up
    // and written as the codes of its first and last member layers. A set from the first top layer
    // to an inner layer numbered 2 ends in APV1N3.
    if (v->padstack->layer_set == -1) {
        out.put("I%dX%ldY%ldADK%d\n", run.point, atg_value(v->x), atg_value(v->y), def);
    } else if (LayerSet* set = lyr_set_find(dsn_layer_sets(app), v->padstack->layer_set)) {
        auto* first = static_cast<LayerSetMember*>(lyr_set_first_member(set));
        auto* last = static_cast<LayerSetMember*>(lyr_set_last_member(set));
        out.put("I%dX%ldY%ldAPV%dN%d\n", run.point, atg_value(v->x), atg_value(v->y),
                atg_layer_code(app, first ? first->layer : nullptr), atg_layer_code(app, last ? last->layer : nullptr));
    }
    ++run.point;
}

void atg_write_pin(AppState* app, AtgOut& out, Component* c, CompPin* pin)
{
    const DbPoint at = cmp_place_point(c, pin_location(pin));
    // Kind 2 pins are written by their drilled hole and need one at the placed position. All other
    // kinds are written as a pad on one outer layer, with the size of smt_dcode.
    if (pin_kind(pin) == 2) {
        LayerRec* top = lyr_first_top(app->current_list);
        LayerRec* bottom = lyr_first_bottom(app->current_list);
        Aperture* a = top ? atg_aperture(app, pin_dcode_on_layer_placed(app, c, pin, top)) : nullptr;
        if (!a && bottom)
            a = atg_aperture(app, pin_dcode_on_layer_placed(app, c, pin, bottom));
        const std::int32_t hole = a ? atg_drill_at(app, at.x, at.y) : 0;
        if (!hole)
            return;
        // The counter moves on only here, after the checks, so a pin that is left out leaves no
        // gap in the numbering.
        out.put("I%dX%ldY%ldABK%d\n", run.point++, atg_value(at.x), atg_value(at.y),
                atg_drill_def(hole, apt_size_x(a)));
        return;
    }
    Aperture* a = atg_aperture(app, pin->smt_dcode);
    LayerRec* outer = pin_smt_layer(app, c, pin);
    if (!a || !outer)
        return;
    out.put("I%dX%ldY%ldASO%dV%d\n", run.point++, atg_value(at.x), atg_value(at.y),
            atg_pad_def(apt_size_x(a), apt_size_y(a)), atg_layer_code(app, outer));
}

bool atg_net_has_plane(NetRec* net)
{
    // Looks for a polygon on a type 2 layer; a pad or via of the net on such a layer doesn't count
    // here.
    for (Item* it = itm_first(net_items(net)); it; it = it->next)
        if (it->kind == kItemPoly && it->layer && it->layer->type == 2)
            return true;
    return false;
}

bool atg_write_nets(AppState* app, std::FILE* f)
{
    AtgOut out{f};
    int number = 1;
    // Net numbers follow the net list and count nets without any points too, so a number depends
    // only on the net's place in the list.
    for (NetRec* n = net_first(app); n && out.ok; n = net_next(n), ++number) {
        out.put(atg_net_has_plane(n) ? "@%dP\n" : "@%d\n", number);
        for (auto* p = static_cast<PadNode*>(net_pads(n)->first); p; p = p->next) {
            // Removed pads are mapped to a null aperture, so one test skips them together with
            // pads that have no usable aperture.
            Aperture* a = p->removed ? nullptr : atg_aperture(app, p->dcode);
            if (!a)
                continue;
            const int def = atg_pad_def(apt_size_x(a), apt_size_y(a));
            // The trailing P on a point depends on the pad's own layer, apart from the P on the
            // net line, which needs a polygon.
            const bool plane = p->layer && p->layer->type == 2;
            out.put(plane ? "I%dX%ldY%ldASO%dV%dP\n" : "I%dX%ldY%ldASO%dV%d\n", run.point++, atg_value(p->x),
                    atg_value(p->y), def, atg_layer_code(app, p->layer));
        }
        for (auto* v = static_cast<Via*>(net_vias(n)->first); v; v = v->next)
            atg_write_via(app, out, v);
        for (void* r = net_pin_ref_first(n); r; r = net_pin_ref_next(r))
            if (Component* c = net_pin_ref_component(r))
                if (CompPin* pin = net_pin_ref_pin(r))
                    atg_write_pin(app, out, c, pin);
    }
    // The text goes through a %s format so that put has an argument to pass on, as with the
    // percent line that ends the header.
    out.put("%s", "@!\n");
    return out.ok;
}

// "+%lf", "%lf" or "0" of a deformation in percent
std::string atg_deform_text(double d)
{
    char text[64];
    // Values within a millionth of zero are written as a plain 0. A positive value needs its sign
    // added, a negative one brings its own: 0.01 gives +1.000000 and -0.005 gives -0.500000.
    if (d > 0.000001)
        std::snprintf(text, sizeof text, "+%lf", d * 100.0);
    else if (d < -0.000001)
        std::snprintf(text, sizeof text, "%lf", d * 100.0);
    else
        std::snprintf(text, sizeof text, "0");
    return text;
}

// Must run after atg_write_nets, which fills the definition table printed here; run earlier it
// would list no pads or drills.
bool atg_write_header(AppState* app, std::FILE* f)
{
    AtgOut out{f};
    out.put("#ATFH:%s\n", atg.name);
    out.put("UNIT:%s:%d\n", atg_unit_name(), atg.resolution);
    out.put("L%d\n", lyr_count(app->current_list));
    ListHead* pins = tf_align_pin_list(app);
    for (AlignPin* p = align_pin_next_of_kind(pins, 1, nullptr); p; p = align_pin_next_of_kind(pins, 1, p))
        out.put("F,X%ldY%ld\n", atg_value(p->x), atg_value(p->y));
    Box box{};
    bool found = false;
    // The extents come from the first type 6 layer that has any, then from everything on the
    // board. With neither, the box is reset to zero so that both K lines are still written.
    for (LayerRec* l = lyr_first(app->current_list); l && !found; l = lyr_next(l))
        found = l->type == 6 && sel_layer_extents(app, l, &box) != 0;
    if (!found)
        found = sel_all_extents(app, &box) != 0;
    if (!found)
        box = Box{};
    out.put("K,X%ldY%ld\n", atg_value(box.minx), atg_value(box.miny));
    out.put("K,X%ldY%ld\n", atg_value(box.maxx), atg_value(box.maxy));
    if (atg.use_deform)
        out.put("V,X%sY%s\n", atg_deform_text(atg.x_deform).c_str(), atg_deform_text(atg.y_deform).c_str());
    // Prints the definitions in number order and stops at the first number not found, which is the
    // end of the table only because atg_next_number leaves no gaps. An empty table prints nothing.
    for (int number = 1;; ++number) {
        const AtgDef* def = nullptr;
        for (const AtgDef& d : run.defs)
            if (d.number == number)
                def = &d;
        if (!def)
            break;
        out.put(def->drill ? "K%d:%ld:%ld\n" : "O%d:%ld:%ld\n", number, atg_value(def->first),
                atg_value(def->second));
    }
    out.put("%s", "%\n");
    return out.ok;
}

// directory + name + extension; false when it does not fit a path
bool atg_join(char* out, const char* dir, const char* name, const char* ext)
{
    const std::string s = std::string(dir) + name + ext;
    // A length equal to kPathSize is refused as well, since the terminator needs the last byte. On
    // failure the output buffer is left untouched.
    if (s.size() >= std::size_t(kPathSize))
        return false;
    str_copy_n(out, s.c_str(), kPathSize);
    return true;
}

void atg_add_separator(char* dir)
{
    const std::size_t n = std::strlen(dir);
    // Either slash counts as a separator. An empty directory stays empty, because a lone slash
    // would turn it into the root, and a full buffer is left as it is.
    if (n && dir[n - 1] != '/' && dir[n - 1] != '\\' && n + 1 < std::size_t(kPathSize)) {
        dir[n] = '/';
        dir[n + 1] = '\0';
    }
}

}  // namespace

int atg_init(AppState* app)
{
    run = AtgRun{};
    char fallback[kPathSize];
    tf_export_base(app, "atg", atg.name, fallback);
    // The directory is replaced only when it no longer exists, whereas the name is taken afresh
    // from tf_export_base each time.
    if (!path_dir_exists(atg.dir))
        str_copy_n(atg.dir, fallback, kPathSize);
    atg.unit = 1;
    atg.resolution = 100;
    atg.use_deform = 0;
    atg.x_deform = atg.y_deform = 0.0;
    char text[64];
    // Here and below, a missing or empty ini entry keeps the default set above.
    if (ini_read(kAtgSection, "Unit", "", text, int(sizeof text)) && *text)
        atg.unit = int(std::strtol(text, nullptr, 10));
    if (ini_read(kAtgSection, "Resolution", "", text, int(sizeof text)) && *text)
        atg.resolution = int(std::strtol(text, nullptr, 10));
    if (ini_read(kAtgSection, "UseDeform", "", text, int(sizeof text)) && *text)
        atg.use_deform = int(std::strtol(text, nullptr, 10));
    if (ini_read(kAtgSection, "XDeform", "", text, int(sizeof text)) && *text)
        atg.x_deform = std::strtod(text, nullptr);
    if (ini_read(kAtgSection, "YDeform", "", text, int(sizeof text)) && *text)
        atg.y_deform = std::strtod(text, nullptr);
    return 1;
}

int mc_flyprobe_atg_init(AppState* app) { return atg_init(app); }

int atg_export(AppState* app, const char* path)
{
    if (!app || !path)
        return 0;
    ui_cursor_wait();
    // Directory and name are taken from the path given, not from the dialog, so a macro can export
    // without the dialog having been shown. The extension is dropped because the two file names
    // add their own.
    path_name_ext(path, atg.name);
    path_strip_ext(atg.name);
    path_dir_of(path, atg.dir);
    atg_add_separator(atg.dir);
    char tmp[kPathSize], les[kPathSize];
    bool ok = atg_join(tmp, atg.dir, atg.name, ".tmp") && atg_join(les, atg.dir, atg.name, ".les");
    std::FILE* t = ok ? std::fopen(tmp, "w") : nullptr;
    ok = ok && t;
    if (t) {
        ok = atg_write_nets(app, t);
        // fclose comes first in the test so that the file is closed even after a failed write. Its
        // result matters too: buffered text may fail to reach the disk only now.
        ok = std::fclose(t) == 0 && ok;
    }
    // The .les file is opened only after the net pass has succeeded, so a failure up to here
    // leaves an earlier export in place.
    if (ok) {
        std::FILE* out = std::fopen(les, "w");
        ok = out && atg_write_header(app, out);
        if (ok) {
            std::FILE* in = std::fopen(tmp, "r");
            ok = in != nullptr;
            char line[80];
            // A line longer than the buffer arrives in pieces, and since fputs adds no line break
            // the pieces join up again unchanged.
            while (ok && in && std::fgets(line, sizeof line, in))
                ok = std::fputs(line, out) >= 0;
            if (in)
                ok = !std::ferror(in) && ok;
            if (in)
                std::fclose(in);
        }
        if (out)
            ok = std::fclose(out) == 0 && ok;
    }
    // The pointer is already closed and serves only as a sign that the temporary file was created,
    // so it is removed on success and on failure alike.
    if (t)
        std::remove(tmp);
    // The table outlives the call, so without this the next export would list sizes from this one
    // in its header.
    run.defs.clear();
    ui_cursor_arrow();
    // A running macro gets no message box, which would hold it up until someone answered; the
    // return value still reports the outcome.
    if (!atg_macro_running(app)) {
        char text[kPathSize + 64];
        // les is filled whenever ok is true, since ok requires both joins to have succeeded.
        if (ok)
            str_format(text, int(sizeof text), "atg test File has been output as %s.", les);
        else
            str_copy_n(text, "Write error, export aborted.", int(sizeof text));
        ui_message_box_style(app, text, "Info", plat::MB_OK | plat::MB_TASKMODAL);
    }
    return ok ? 1 : 0;
}

int mc_flyprobe_export_atg(AppState* app, const char* text) { return atg_export(app, text); }

// ---- ATG Setup ------------------------------------------------------------------------------
namespace {

std::string atg_text(plat::HWND dlg, int id)
{
    char text[kPathSize] = "";
    plat::GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

void atg_enable_deform(plat::HWND dlg, bool on)
{
    plat::EnableWindow(plat::GetDlgItem(dlg, kAtgDlgXDeform), on);
    plat::EnableWindow(plat::GetDlgItem(dlg, kAtgDlgYDeform), on);
}

void atg_dlg_init(plat::HWND dlg)
{
    ui_window_center(dlg);
    // One less than the buffer size leaves room for the terminator when the text is read back.
    plat::SendDlgItemMessage(dlg, kAtgDlgPath, plat::EM_LIMITTEXT, kPathSize - 1, 0);
    plat::SetDlgItemText(dlg, kAtgDlgPath, atg.dir);
    plat::SetDlgItemText(dlg, kAtgDlgName, atg.name);
    const int unit = atg.unit == 0 ? kAtgDlgMil : atg.unit == 2 ? kAtgDlgInch : kAtgDlgMm;
    // Checking one button clears the others between the first and last id, so the mils id has to
    // lie between the millimetre and inch ids. The resolution group works the same way.
    plat::CheckRadioButton(dlg, kAtgDlgMm, kAtgDlgInch, unit);
    // A resolution the dialog doesn't offer shows as 100, and OK then stores that: 50 from the ini
    // file becomes 100.
    const int res = atg.resolution == 10 ? kAtgDlgRes10 : atg.resolution == 1000 ? kAtgDlgRes1000 : kAtgDlgRes100;
    plat::CheckRadioButton(dlg, kAtgDlgRes10, kAtgDlgRes1000, res);
    plat::CheckDlgButton(dlg, kAtgDlgUseDeform, atg.use_deform ? plat::BST_CHECKED : 0);
    char text[64];
    std::snprintf(text, sizeof text, "%lf", atg.x_deform);
    plat::SetDlgItemText(dlg, kAtgDlgXDeform, text);
    std::snprintf(text, sizeof text, "%lf", atg.y_deform);
    plat::SetDlgItemText(dlg, kAtgDlgYDeform, text);
    atg_enable_deform(dlg, atg.use_deform != 0);
}

void atg_dlg_ok(plat::HWND dlg)
{
    str_copy_n(atg.dir, atg_text(dlg, kAtgDlgPath).c_str(), kPathSize);
    str_copy_n(atg.name, atg_text(dlg, kAtgDlgName).c_str(), kPathSize);
    atg.unit = plat::IsDlgButtonChecked(dlg, kAtgDlgMil) == plat::BST_CHECKED    ? 0
               : plat::IsDlgButtonChecked(dlg, kAtgDlgInch) == plat::BST_CHECKED ? 2
                                                                                   : 1;
    atg.resolution = plat::IsDlgButtonChecked(dlg, kAtgDlgRes10) == plat::BST_CHECKED     ? 10
                     : plat::IsDlgButtonChecked(dlg, kAtgDlgRes1000) == plat::BST_CHECKED ? 1000
                                                                                           : 100;
    atg.use_deform = plat::IsDlgButtonChecked(dlg, kAtgDlgUseDeform) == plat::BST_CHECKED ? 1 : 0;
    // With the box cleared the fields are not read, so the earlier factors stay in atg and are
    // written back to the ini file, ready for when the option is turned on again.
    if (atg.use_deform) {
        atg.x_deform = std::strtod(atg_text(dlg, kAtgDlgXDeform).c_str(), nullptr);
        atg.y_deform = std::strtod(atg_text(dlg, kAtgDlgYDeform).c_str(), nullptr);
    }
    char text[64];
    std::snprintf(text, sizeof text, "%d", atg.unit);
    ini_write(kAtgSection, "Unit", text);
    std::snprintf(text, sizeof text, "%d", atg.resolution);
    ini_write(kAtgSection, "Resolution", text);
    std::snprintf(text, sizeof text, "%d", atg.use_deform);
    ini_write(kAtgSection, "UseDeform", text);
    std::snprintf(text, sizeof text, "%lf", atg.x_deform);
    ini_write(kAtgSection, "XDeform", text);
    std::snprintf(text, sizeof text, "%lf", atg.y_deform);
    ini_write(kAtgSection, "YDeform", text);
    // The result 1 is what atg_export_cmd waits for before it goes on to export.
    plat::EndDialog(dlg, 1);
}

plat::LRESULT atg_dlg_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        atg_dlg_init(dlg);
        return 1;
    case plat::WM_COMMAND: {
        const int id = plat::LOWORD(wp);
        const int code = plat::HIWORD(wp);
        // The path is checked on leaving the field. atg.dir doesn't change before OK, so a bad
        // entry falls back to the directory the dialog opened with.
        if (id == kAtgDlgPath && code == plat::EN_KILLFOCUS) {
            if (!path_is_dir(atg_text(dlg, kAtgDlgPath).c_str())) {
                ui_message_box_style(nullptr, "Path doesn't exist.", "Error", plat::MB_OK | plat::MB_ICONHAND);
                plat::SetDlgItemText(dlg, kAtgDlgPath, atg.dir);
            }
        } else if (id == kAtgDlgBrowse) {
            char folder[kPathSize];
            str_copy_n(folder, atg_text(dlg, kAtgDlgPath).c_str(), kPathSize);
            if (ui_pick_folder(dlg, folder))
                plat::SetDlgItemText(dlg, kAtgDlgPath, folder);
        } else if (id == kAtgDlgUseDeform) {
            // The handler flips the mark itself from the state it finds, which suits a checkbox
            // that doesn't toggle on its own; an automatic one would be flipped twice and seem not
            // to react.
            const bool on = plat::IsDlgButtonChecked(dlg, kAtgDlgUseDeform) != plat::BST_CHECKED;
            plat::CheckDlgButton(dlg, kAtgDlgUseDeform, on ? plat::BST_CHECKED : 0);
            atg_enable_deform(dlg, on);
        } else if (id >= kAtgDlgMm && id <= kAtgDlgInch) {
            plat::CheckRadioButton(dlg, kAtgDlgMm, kAtgDlgInch, id);
        } else if (id >= kAtgDlgRes10 && id <= kAtgDlgRes1000) {
            plat::CheckRadioButton(dlg, kAtgDlgRes10, kAtgDlgRes1000, id);
        } else if (id == kAtgDlgOk) {
            atg_dlg_ok(dlg);
        } else if (id == kAtgDlgCancel || id == plat::IDCANCEL) {
            plat::EndDialog(dlg, 0);
        }
        return 1;
    }
    default:
        return 0;
    }
}

}  // namespace

int atg_export_cmd(AppState* app)
{
    cmd_macro_post(app, kMcAtgInit, 0, 0, 0, 0, 0, "");
    plat::HWND owner = app && app->window ? app->window->main : nullptr;
    // Anything but 1 ends the command without an export, which covers both Cancel, with 0, and a
    // dialog that could not be opened.
    if (plat::DialogBoxParam(nullptr, "TFATGOUTSETUP_DLG", owner, atg_dlg_proc, 0) != 1)
        return 0;
    // The dialog may hand back a directory without a final slash, and atg_join puts the parts
    // together as they are: /out and board would become /outboard.
    atg_add_separator(atg.dir);
    char path[kPathSize];
    // Only the path without an extension is checked here; atg_export checks the length again with
    // the extensions added.
    if (!atg_join(path, atg.dir, atg.name, "")) {
        ui_message_box_style(app, "Write error, export aborted.", "Info", plat::MB_OK | plat::MB_TASKMODAL);
        return 0;
    }
    cmd_macro_post(app, kMcAtgExport, 0, 0, 0, 0, 0, path);
    return 1;
}
