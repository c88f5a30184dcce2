// Netlist export: the design's nets written as a component and signal list
// (layouts 1, 3 with its NCF settings file, 5 with pin coordinates), as a
// list of test access points per net (layout 0), or through the test
// fixtures' IPC writers (2, 9; 8, 10). export_nl_setparms@ stores the layout
// and its options, export_nl_writout@ writes the file.
#include "checks/checks.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <strings.h>

#include "checks/net_records.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/records.h"
#include "plat/msgbox.h"
#include "tools/tools.h"

namespace {

constexpr int kNeDcodeFlags = 10000;  // aperture-table indexes the D-code filter holds
constexpr int kNeSignalWrap = 72;
constexpr int kNeComponentWrap = 76;
constexpr int kNeCoordinateWrap = 79;
constexpr std::uint8_t kNeWritten = 0x80;
constexpr const char* kNeContinue = ",\n        ";
constexpr int kNeContinueLength = 8;

// Side codes of an object: through, bottom, top, buried; none for a pad of
// another layer.
enum : int { kNeThrough = 0, kNeBottom = 1, kNeTop = 2, kNeBuried = 3, kNeNone = -1 };

// The export parameters, kept for the program run.
struct NeParams {
    int layout = 0;
    int exposed = 0;
    int zz = 0;
    int side = 0;
    std::string dcodes;
} ne;

bool ne_playing(AppState* app) { return app->command && app->command->macro_running; }

ListHead* ne_real_items(NetRec* net) { return net ? net_items(net) : nullptr; }
const ChkExportServices kNeRealServices = {sel_flash_exposed, sel_padstack_exposed, tf_ipc_net_write,
                                           tf_ipc356_write};
const ChkExportServices* ne_services = &kNeRealServices;

// One write: the file, the D-code filter, the outer layers.
struct NeWrite {
    AppState* app;
    std::FILE* f;
    std::vector<std::uint8_t> dcodes;
    LayerRec* top = nullptr;
    LayerRec* bottom = nullptr;
};

bool ne_dcode(const NeWrite& w, int index) { return index >= 0 && index < kNeDcodeFlags && w.dcodes[std::size_t(index)]; }

int ne_side_of(bool top, bool bottom)
{
    return top && bottom ? kNeThrough : top ? kNeTop : bottom ? kNeBottom : kNeBuried;
}

// the outer layers a padstack reaches, by the layer rule every check shares
int ne_stack_side(const NeWrite& w, Padstack* ps)
{
    return ne_side_of(ps && w.top && pst_reaches_layer(w.app, ps, w.top),
                      ps && w.bottom && pst_reaches_layer(w.app, ps, w.bottom));
}

int ne_swap(int side) { return side == kNeTop ? kNeBottom : side == kNeBottom ? kNeTop : side; }

int ne_pin_side(const NeWrite& w, Component* c, CompPin* pin)
{
    const bool mirrored = cmp_mirror(c) != 0;
    if (pin_kind(pin) == 2)
        return ne_side_of(pin->padstack && w.top && pin_on_layer(w.app, c, pin, w.top),
                          pin->padstack && w.bottom && pin_on_layer(w.app, c, pin, w.bottom));
    const int side = pin->side == 0 ? kNeTop : kNeBottom;
    return mirrored ? ne_swap(side) : side;
}

int ne_pad_side(const PadNode* pad)
{
    if (!pad->layer)
        return kNeNone;
    return pad->layer->type == 0 ? kNeTop : pad->layer->type == 3 ? kNeBottom : kNeNone;
}

// vias and pins: side 0 takes all but buried ones, 1 and 2 through and their side
bool ne_side_takes(int side)
{
    if (side == kNeBuried || side == kNeNone)
        return false;
    return ne.side == 0 || side == kNeThrough || (ne.side == 1 && side == kNeTop) ||
           (ne.side == 2 && side == kNeBottom);
}
bool ne_pad_side_takes(int side)
{
    if (side == kNeNone)
        return false;
    return ne.side == 0 || (ne.side == 1 && side == kNeTop) || (ne.side == 2 && side == kNeBottom);
}

bool ne_stack_dcodes(const NeWrite& w, Padstack* ps)
{
    if (!ps)
        return true;
    bool any = false;
    for (LayerRec* l = lyr_first(w.app->current_list); l; l = lyr_next(l)) {
        const int d = pst_dcode_of_layer(ps, l);
        if (d < 0)
            continue;
        any = true;
        if (ne_dcode(w, d))
            return true;
    }
    return !any;
}

bool ne_via_passes(const NeWrite& w, Via* v, bool exposure)
{
    if (!ne_stack_dcodes(w, v->padstack) || !ne_side_takes(ne_stack_side(w, v->padstack)))
        return false;
    return !exposure || !ne.exposed ||
           ne_services->padstack_exposed(w.app, ne_real_items(v->net), v->padstack, v->x, v->y);
}

bool ne_pin_passes(const NeWrite& w, Component* c, CompPin* pin, bool exposure)
{
    const DbPoint at = cmp_place_point(c, pin_location(pin));
    if (pin_kind(pin) == 2) {
        if (!ne_stack_dcodes(w, pin->padstack) || !ne_side_takes(ne_pin_side(w, c, pin)))
            return false;
        return !exposure || !ne.exposed ||
               ne_services->padstack_exposed(w.app, ne_real_items(pin->net), pin->padstack, at.x, at.y);
    }
    LayerRec* outer = pin_smt_layer(w.app, c, pin);
    if (!outer || !ne_dcode(w, pin->smt_dcode) || !ne_side_takes(ne_pin_side(w, c, pin)))
        return false;
    return !exposure || !ne.exposed ||
           ne_services->flash_exposed(w.app, ne_real_items(pin->net), outer, at.x, at.y,
                                      pin_dcode_on_layer_placed(w.app, c, pin, outer));
}

bool ne_pad_passes(const NeWrite& w, PadNode* p, bool exposure)
{
    if (p->removed || !ne_dcode(w, p->dcode) || !ne_pad_side_takes(ne_pad_side(p)))
        return false;
    return !exposure || !ne.exposed ||
           ne_services->flash_exposed(w.app, ne_real_items(p->net), p->layer, p->x, p->y, p->dcode);
}

// ---- the component section --------------------------------------------------------------

const char* ne_device(Component* c)
{
    const char* d = cmp_device_name(c);
    return d && d[std::strspn(d, " ")] ? d : "NODEVNAME";
}

// A device name as the grouping compares it: case folded as strcasecmp
// folds it.
std::string ne_device_key(const char* device)
{
    std::string key(device);
    for (char& ch : key)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return key;
}

const char* ne_refdes(Component* c)
{
    const char* r = cmp_refdes(c);
    return r ? r : "";
}

void ne_components(NeWrite& w)
{
    auto* first = static_cast<Component*>(dsn_component_list(w.app)->first);
    for (Component* c = first; c; c = c->next)
        c->flags = std::uint8_t(c->flags & ~kNeWritten);
    std::fprintf(w.f, "%%%% COMPONENTS");
    // The parts of each device name (in any case), in list order.
    std::unordered_map<std::string, std::vector<Component*>> byDevice;
    for (Component* c = first; c; c = c->next)
        byDevice[ne_device_key(ne_device(c))].push_back(c);
    for (Component* c = first; c; c = c->next) {
        if (c->flags & kNeWritten)
            continue;
        c->flags = std::uint8_t(c->flags | kNeWritten);
        const char* device = ne_device(c);
        std::fprintf(w.f, "\n%s %s", device, ne_refdes(c));
        std::size_t length = std::strlen(device) + 1 + std::strlen(ne_refdes(c));
        if (strcasecmp(device, "NODEVNAME") == 0)
            continue;
        // The later parts of the same device, in list order.
        const std::vector<Component*>& same = byDevice[ne_device_key(device)];
        for (Component* o : same) {
            if (o->flags & kNeWritten)
                continue;
            o->flags = std::uint8_t(o->flags | kNeWritten);
            if (length < std::size_t(kNeComponentWrap)) {
                std::fprintf(w.f, ",%s", ne_refdes(o));
                length += 1 + std::strlen(ne_refdes(o));
            } else {
                std::fprintf(w.f, "%s%s", kNeContinue, ne_refdes(o));
                length = kNeContinueLength + std::strlen(ne_refdes(o));
            }
        }
    }
    std::fprintf(w.f, "\n");
    for (Component* c = first; c; c = c->next)
        c->flags = std::uint8_t(c->flags & ~kNeWritten);
}

// ---- entries of a line that wraps -------------------------------------------------------

// One net line: its entries separated by commas, wrapped before the entry
// that would start at or beyond the limit (the leading line end counts).
struct NeLine {
    std::FILE* f;
    int limit;
    std::size_t length = 0;
    bool open = false;
    bool first = true;

    void begin(const std::string& head)
    {
        std::fprintf(f, "\n%s ", head.c_str());
        length = 1 + head.size() + 1;
        open = true;
        first = true;
    }
    void add(const std::string& entry)
    {
        if (length >= std::size_t(limit)) {
            std::fprintf(f, "%s", kNeContinue);
            length = kNeContinueLength;
            first = true;
        }
        if (!first) {
            std::fputc(',', f);
            ++length;
        }
        std::fputs(entry.c_str(), f);
        length += entry.size();
        first = false;
    }
};

std::string ne_point(AppState* app, DbPoint p) { return unit_format_xy_cur_trimmed(app, p.x, p.y); }

std::string ne_pin_text(NeWrite& w, Component* c, CompPin* pin, bool coordinates)
{
    std::string s = std::string(ne_refdes(c)) + "-" + pin_name(pin);
    if (coordinates)
        s += " (" + ne_point(w.app, cmp_place_point(c, pin_location(pin))) + ")";
    return s;
}

void ne_signals(NeWrite& w, bool coordinates)
{
    std::fprintf(w.f, "%%%% SIGNALS");
    for (NetRec* n = net_first(w.app); n; n = net_next(n)) {
        NeLine line{w.f, kNeSignalWrap};
        for (auto* r = static_cast<PinRefNode*>(net_pin_ref_first(n)); r; r = r->next) {
            if (!r->pin || !r->component || !ne_pin_passes(w, r->component, r->pin, true))
                continue;
            if (!line.open)
                line.begin(n->name);
            line.add(ne_pin_text(w, r->component, r->pin, coordinates));
        }
    }
    if (ne.zz) {
        long number = 0;
        for (auto* c = static_cast<Component*>(dsn_component_list(w.app)->first); c; c = c->next)
            for (auto* pin = c->pins ? static_cast<CompPin*>(c->pins->first) : nullptr; pin; pin = pin->next)
                if (!pin->net && ne_pin_passes(w, c, pin, false))
                    std::fprintf(w.f, "\nZZ%ld %s", ++number, ne_pin_text(w, c, pin, coordinates).c_str());
    }
    std::fprintf(w.f, "\n");
}

// ---- the coordinate section ---------------------------------------------------------------

std::string ne_access(NeWrite& w, int side, DbPoint at)
{
    const std::string xy = ne_point(w.app, at);
    if (side == kNeTop)
        return "T(" + xy + ")";
    if (side == kNeBottom)
        return "B(" + xy + ")";
    return side == kNeThrough ? "(" + xy + ")" : "";
}

void ne_coordinates(NeWrite& w)
{
    std::fprintf(w.f, "%%%% COORDINATES");
    for (NetRec* n = net_first(w.app); n; n = net_next(n)) {
        NeLine line{w.f, kNeCoordinateWrap};
        auto put = [&](const std::string& entry) {
            if (entry.empty())
                return;
            if (!line.open)
                line.begin(n->name);
            line.add(entry);
        };
        for (auto* v = static_cast<Via*>(net_vias(n)->first); v; v = v->next)
            if (ne_via_passes(w, v, true))
                put(ne_access(w, ne_stack_side(w, v->padstack), DbPoint{v->x, v->y}));
        for (auto* r = static_cast<PinRefNode*>(net_pin_ref_first(n)); r; r = r->next)
            if (r->pin && r->component && ne_pin_passes(w, r->component, r->pin, true))
                put(ne_access(w, ne_pin_side(w, r->component, r->pin),
                              cmp_place_point(r->component, pin_location(r->pin))));
        for (auto* p = static_cast<PadNode*>(net_pads(n)->first); p; p = p->next)
            if (ne_pad_passes(w, p, true))
                put(ne_access(w, ne_pad_side(p), DbPoint{p->x, p->y}));
    }
    if (ne.zz) {
        long number = 0;
        auto zz = [&](const std::string& entry) {
            if (!entry.empty())
                std::fprintf(w.f, "\nZZ%ld %s", ++number, entry.c_str());
        };
        for (auto* c = static_cast<Component*>(dsn_component_list(w.app)->first); c; c = c->next)
            for (auto* pin = c->pins ? static_cast<CompPin*>(c->pins->first) : nullptr; pin; pin = pin->next)
                if (!pin->net && ne_pin_passes(w, c, pin, false))
                    zz(ne_access(w, ne_pin_side(w, c, pin), cmp_place_point(c, pin_location(pin))));
        for (auto* v = static_cast<Via*>(dsn_via_list(w.app)->first); v; v = v->next)
            if (ne_stack_dcodes(w, v->padstack))
                zz(ne_access(w, ne_stack_side(w, v->padstack), DbPoint{v->x, v->y}));
        for (auto* p = static_cast<PadNode*>(dsn_pad_list(w.app)->first); p; p = p->next)
            if (ne_pad_passes(w, p, false))
                zz(ne_access(w, ne_pad_side(p), DbPoint{p->x, p->y}));
    }
    std::fprintf(w.f, "\n");
}

// The settings file beside a layout 3 netlist.
void ne_settings_file(const char* netlist)
{
    const std::string name = chk_netlist_settings_name(netlist);
    std::FILE* f = std::fopen(name.c_str(), "w");
    if (!f)
        return;
    std::fputs(".netlist\n"
               "IC_Type_Separator = \" \"\n"
               "Reference_Designator_Separator = \",\"\n"
               "Component_Line_End = \"\"\n"
               "Signal_Name_Separator = \" \"\n"
               "Connection_Separator = \",\"\n"
               "Pin_Number_Separator = \"-\"\n"
               "Signal_Line_End = \"\"\n",
               f);
    std::fclose(f);
}

}  // namespace

const ChkExportServices* chk_set_export_services(const ChkExportServices* services)
{
    const ChkExportServices* before = ne_services;
    ne_services = services ? services : &kNeRealServices;
    return before;
}

std::string chk_netlist_settings_name(const char* netlist)
{
    std::string name = netlist ? netlist : "";
    const std::size_t slash = name.find_last_of("/\\");
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = name.find('.', base);
    if (dot == std::string::npos)
        return name + ".NCF";
    return name.substr(0, dot + 1) + "NCF";
}

int mc_export_nl_setparms(int layout, int exposed, int zz, int side, const char* dcodes)
{
    ne.layout = layout;
    ne.exposed = exposed;
    ne.zz = zz;
    ne.side = side;
    ne.dcodes = dcodes ? dcodes : "";
    return 1;
}

int mc_export_nl_writout(AppState* app, const char* file)
{
    std::FILE* f = file && *file ? std::fopen(file, "w") : nullptr;
    int ok = 1;
    if (!f) {
        if (!ne_playing(app)) {
            char text[kPathSize + 64];
            std::snprintf(text, sizeof text, "Unable to write the netlist file %s!", file ? file : "");
            ui_message_box_style(app, text, "Netlist Export", plat::MB_OK | plat::MB_ICONEXCLAMATION);
        }
        ok = 0;
    } else {
        ui_cursor_wait();
        ui_flash(app, "Saving %s", file);
        NeWrite w{app, f, std::vector<std::uint8_t>(kNeDcodeFlags, 1)};
        if (!ne.dcodes.empty())
            edit_range_list_parse(w.dcodes.data(), kNeDcodeFlags, ne.dcodes.c_str(), 1);
        w.top = lyr_first_of_type(app->current_list, 0);
        w.bottom = lyr_first_of_type(app->current_list, 3);
        switch (ne.layout) {
        case 0:
            ne_coordinates(w);
            std::fprintf(f, "%%%% END\n");
            break;
        case 1:
        case 3:
        case 5:
            ne_components(w);
            ne_signals(w, ne.layout == 5);
            std::fprintf(f, "%%%% END\n");
            break;
        case 2:
        case 9:
            ne_services->ipc_net_write(app, f, ne.exposed, ne.zz, ne.side, ne.dcodes.c_str(), ne.layout);
            break;
        case 8:
        case 10:
            ne_services->ipc356_write(app, f, ne.layout);
            break;
        default:
            break;
        }
        std::fclose(f);
        if (ne.layout == 3)
            ne_settings_file(file);
        ui_flash_close(app);
        ui_cursor_arrow();
    }
    const int side = ne.side;
    mc_export_nl_setparms(0, 0, 0, side, nullptr);
    return ok;
}
