// PADS import: the TESTPOINT section. Each line puts a test point on a pin
// or a via of a net the design already has; the points join the net's
// test-point list for the fixture and tester outputs.
#include <cstring>

#include "checks/checks.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "pads/pads_internal.h"
#include "testfix/testfix.h"

namespace {

// Object codes of the test points this section makes.
constexpr std::int32_t kPadsTpPin = 1;
constexpr std::int32_t kPadsTpVia = 3;

bool padstp_at_section(PadsReader* r) { return r->at_end || pads_keyword_code(r->line) != 0; }

// The test point of the current line on its net's list; a line that is not
// a whole PIN or VIA line, or names a net the design lacks, adds nothing.
void pads_read_testpoint(PadsReader* r)
{
    std::int32_t kind = 0;
    if (std::strcmp(r->tokens[0], "PIN") == 0)
        kind = kPadsTpPin;
    else if (std::strcmp(r->tokens[0], "VIA") == 0)
        kind = kPadsTpVia;
    std::int32_t x = 0, y = 0, top = 0;
    // the net's name as the other sections shortened it
    char name[54];
    if (kind == 0) {
        import_skip(r->line_number, "a TESTPOINT line that is neither a PIN nor a VIA line was passed over");
        return;
    }
    if (r->token_count < 6) {
        import_skip(r->line_number, "a TESTPOINT line of %d fields, fewer than the 6 of a test point, was passed over",
                    r->token_count);
        return;
    }
    // a whole line whose numbers cannot be read is damage, not a line to pass over
    const int bad = pads_tok_coord(r, 1, &x) ? 1 : pads_tok_coord(r, 2, &y) ? 2 : pads_tok_int(r, 3, &top) ? 3 : 0;
    if (bad) {
        if (!r->value_error)
            pads_number_error(r, bad);
        return;
    }
    if (pads_tok_text(r, 4, name, sizeof name))
        return;
    cad_short_net_name(name);
    NetRec* net = net_find(r->app, name);
    ListHead* list = net_test_points(net);
    if (!list) {
        import_skip(r->line_number, net ? "the test point of net \"%s\", which has no test-point list, was passed over"
                                        : "the test point of net \"%s\", which the design lacks, was passed over",
                    name);
        return;
    }
    TestPoint* tp = tp_new();
    if (!tp)
        return;
    tp->id = tf_next_id(list);
    tp->x = x;
    tp->y = y;
    tp_set_objloc(tp, x, y);
    tp->side = top != 0 ? 1 : 2;
    tp->objcode = kind;
    tp->probed_side = 3;  // no fixture probes it yet
    tp->aperture = -1;
    tp_set_net(tp, net);
    tp_add(r->app, list, tp);  // a point already at that place and side is dropped
}

}  // namespace

int pads_read_testpoints(PadsReader* r)
{
    pads_next_line(r);
    while (!padstp_at_section(r)) {
        pads_read_testpoint(r);
        if (r->value_error)
            return kPadsFailed;
        pads_next_line(r);
        if (!r->at_end && pads_progress(r) == kPadsCancelled)
            return kPadsCancelled;
    }
    return kPadsOk;
}
