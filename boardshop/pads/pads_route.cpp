// PADS import: the ROUTE section. Signal lines name the nets, connection
// lines tie two part pins to the net, and the route point lines after each
// routed connection are handed to the route point reader.
#include <cstring>

#include "checks/checks.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads_internal.h"
#include "tools/tools.h"

namespace {

constexpr int kPadsrtSignal = 19;  // keyword code of "*SIGNAL*"

bool padsrt_more(PadsReader* r) { return !r->at_end && pads_keyword_code(r->line) == 0; }

// Token i split at its first "." into reference designator and pin name;
// 1 (message 21) when it has no "." or a part does not fit its field.
int padsrt_pin_token(PadsReader* r, int i, char* ref, char* pin)
{
    char text[kPadsLineBuffer];
    pads_tok_text(r, i, text, sizeof text);
    char* dot = std::strchr(text, '.');
    if (dot)
        *dot = '\0';
    if (!dot || std::strlen(text) >= kPadsConnNameChars || std::strlen(dot + 1) >= kPadsConnNameChars) {
        if (dot)
            *dot = '.';
        pads_message(21, kSeverityError, text, r->line_number);
        return kPadsFailed;
    }
    std::strcpy(ref, text);
    std::strcpy(pin, dot + 1);
    return kPadsOk;
}

// Version 5 on: the connection's parts and pin positions.
int padsrt_locate(PadsReader* r, PadsConnection* c, int line_number, const char* line)
{
    ListHead* components = dsn_component_list(r->app);
    c->comp_a = cad_component_by_refdes(components, c->ref_a);
    c->comp_b = cad_component_by_refdes(components, c->ref_b);
    if (pads_pin_position(c->comp_a, c->ref_a, c->pin_a, &c->pin_a_pos.x, &c->pin_a_pos.y) ||
        pads_pin_position(c->comp_b, c->ref_b, c->pin_b, &c->pin_b_pos.x, &c->pin_b_pos.y)) {
        pads_message(22, kSeverityError, line, line_number);
        return kPadsFailed;
    }
    return kPadsOk;
}

// The connections of one signal, up to the next section or signal line.
int padsrt_connections(PadsReader* r, NetRec* net, const char* net_name)
{
    int result = kPadsOk;
    int routed = 0;
    PadsConnection c{};
    while (result == kPadsOk && padsrt_more(r)) {
        if (routed) {
            result = pads_read_route_points(r, net, &c);
            routed = 0;
            continue;
        }
        c = PadsConnection{};
        str_copy_n(c.net_name, net_name, sizeof c.net_name);
        int flag = 0;
        result = pads_read_connection(r, net, &flag, c.ref_a, c.pin_a, c.ref_b, c.pin_b);
        // kept for message 22 of the second lookup
        char line[kPadsLineBuffer];
        str_copy_n(line, r->line, sizeof line);
        const int line_number = r->line_number;
        pads_next_line(r);
        if (result != kPadsOk)
            break;
        result = pads_progress(r);
        if (result != kPadsOk)
            break;
        if (g_pads.version >= 5) {
            routed = 1;
            result = padsrt_locate(r, &c, line_number, line);
        } else if (flag) {
            routed = 1;
        } else {
            result = pads_skip_route_points(r);
        }
    }
    return result;
}

}  // namespace

int pads_tok_flags(PadsReader* r, int i, long* value) { return pads_tok_long(r, i, value); }

int pads_pin_position(Component* component, const char*, const char* pin_name, std::int32_t* x, std::int32_t* y)
{
    CompPin* pin = component ? cad_pin_by_name(cmp_pins(component), pin_name) : nullptr;
    if (!pin)
        return 1;
    DbPoint p{pin->x, pin->y};
    sel_component_place_point(component, &p);
    *x = p.x;
    *y = p.y;
    return 0;
}

int pads_read_connection(PadsReader* r, NetRec* net, int* routed, char* ref_a, char* pin_a, char* ref_b,
                         char* pin_b)
{
    *routed = 0;
    char* refs[2] = {ref_a, ref_b};
    char* pins[2] = {pin_a, pin_b};
    for (int i = 0; i < 2; ++i) {
        if (padsrt_pin_token(r, i, refs[i], pins[i]))
            return kPadsFailed;
        if (cad_connect_pin(r->app, net, refs[i], pins[i])) {
            pads_line_message(r, 22, kSeverityError);
            return kPadsFailed;
        }
    }
    char word[8];
    if (r->token_count > 2 && r->token_kinds[2] == kPadsTokWord && !pads_tok_text(r, 2, word, sizeof word))
        *routed = word[0] == 'P' || word[0] == 'R' ? 1 : 0;
    return kPadsOk;
}

int pads_skip_route_points(PadsReader* r)
{
    for (bool first = true;; first = false) {
        std::int32_t x = 0, y = 0, layer = 0;
        if (r->at_end || pads_tok_coord_pair(r, 0, &x, &y))
            return first ? kPadsFailed : kPadsOk;
        if (pads_tok_int_tn(r, 2, &layer)) {
            pads_line_message(r, 17, kSeverityError);
            return kPadsFailed;
        }
        pads_next_line(r);
        if (layer == g_pads.layer_line_tokens)
            return kPadsOk;
    }
}

int pads_read_route(PadsReader* r)
{
    pads_next_line(r);
    int result = kPadsOk;
    while (result == kPadsOk && !r->at_end && pads_keyword_code(r->line) == kPadsrtSignal) {
        // the name as the other sections shortened it
        char name[54] = "";
        if (pads_tok_text(r, 1, name, sizeof name))
            pads_line_message(r, 23, kSeverityError);
        cad_short_net_name(name);
        NetRec* net = pads_net(r->app, name);
        if (!net)
            return kPadsNoMemory;
        long flags = 0;
        if (pads_tok_flags(r, g_pads.version == 5 ? 2 : 3, &flags)) {
            pads_line_message(r, 67, kSeverityWarning);
            return kPadsFailed;
        }
        // before V2.0 bits 26 to 30 name the plane layer the net is tied to
        const int plane = static_cast<int>((static_cast<unsigned long>(flags) >> 26) & 0x1f);
        if (g_pads.version < 3 && plane != 0)
            pads_plane_net_add(r->app, net, plane);
        pads_next_line(r);
        result = padsrt_connections(r, net, name);
    }
    return result;
}

int pads_route_read(PadsReader* r) { return pads_read_route(r); }
