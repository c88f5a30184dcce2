// IPC-D-356 records that follow from a member record: the test-point
// records of a tested member and the layer-span records of blind and buried
// vias.
#include <cstring>

#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "testfix/testfix.h"

namespace {

// Records are indexed by column: rec[1] is column 1, and rec + 1 is what goes to ipc_record_put.
// The whole buffer is copied so that the caller's member record stays unchanged while the copy is
// edited.
void im_copy(char* rec, const char* member_rec) { std::memcpy(rec, member_rec, kIpcRecordSize); }

// Both ends are included: from 4 to 20 blanks 17 columns.
void im_blank(char* rec, int from, int to) { std::memset(rec + from, ' ', std::size_t(to - from + 1)); }

bool im_in_set(LayerSet* set, LayerRec* layer)
{
    // A null layer ends the loop at once, so a design without that outer layer counts as not in
    // the set.
    for (auto* m = static_cast<LayerSetMember*>(lyr_set_first_member(set)); layer && m; m = m->next)
        if (m->layer == layer)
            return true;
    return false;
}

}  // namespace

int ipc_write_testpoint(AppState* app, TestPoint* tp, const char* member_rec, std::FILE* f)
{
    if (!tp || !member_rec)
        return 0;
    char rec[kIpcRecordSize];
    im_copy(rec, member_rec);
    // Only columns 1-17 of the member record survive, and the code in 1-3 is replaced next. The
    // fields set below start from blanks.
    im_blank(rec, 18, kIpcColumns);
    std::memcpy(rec + 1, "099", 3);
    rec[39] = 'T';
    // Test-point sides are 1 top, 2 bottom, 3 through. Bottom takes the ordinal of the first type
    // 3 layer; for any other side the text is empty and columns 40-41 stay blank.
    const char* digits = tp->side == 1 ? "01" : tp->side == 3 ? "00" : "";
    if (tp->side == 2)
        digits = ipc_copper_layer_ordinal(app, lyr_first_of_type(app->current_list, 3));
    if (std::strlen(digits) >= 2)
        std::memcpy(rec + 40, digits, 2);
    rec[22] = 'P';
    if (!ipc_put_location(app, rec, tp->x, tp->y, 10))
        return 0;
    int ok = ipc_record_put(app, f, rec + 1);
    if (tp->probed >= 1) {
        Fixture* fixture = tf_fixture_by_side(app, tp->probed_side);
        // A probed point gets a second record only when its fixture holds a pin for it; otherwise
        // the first record is the whole result.
        if (ProbePin* pin = tp_probe_pin_of(tf_fixture_probes(fixture), tp)) {
            // the probe's top location in columns 22-37, zero-filled
            char probe[kIpcRecordSize];
            ipc_record_init(probe, kIpcTestPoint, nullptr);
            if (!ipc_put_location(app, probe, pin->top_x, pin->top_y, 10))
                return 0;
            // The location lands in columns 42-57 of the scratch record, and those 16 characters
            // move to 22-37. This overwrites the 'P', while the test point's own location in 42-57
            // stays.
            std::memcpy(rec + 22, probe + 42, 16);
            ok &= ipc_record_put(app, f, rec + 1);
        }
    }
    return ok;
}

int ipc_write_blind_buried_via(AppState* app, std::FILE* f, Via* via, const char* member_rec)
{
    Padstack* ps = via ? via->padstack : nullptr;
    LayerSet* set = ps ? lyr_set_find(dsn_layer_sets(app), ps->layer_set) : nullptr;
    // Without a non-empty layer set there is no span to write, so nothing goes out and the result
    // is 0.
    if (!set || !set->first)
        return 0;
    char rec[kIpcRecordSize];
    im_copy(rec, member_rec);
    std::memcpy(rec + 1, "307", 3);
    auto* first = static_cast<LayerSetMember*>(lyr_set_first_member(set));
    auto* last = static_cast<LayerSetMember*>(lyr_set_last_member(set));
    char span[8];
    // Two bytes are copied so that the terminator comes along, which strncat needs. Ordinals "01"
    // and "03" give "L01L03", exactly columns 75-80; a span of any other length leaves those
    // columns as copied.
    std::memcpy(span, "L", 2);
    std::strncat(span, ipc_copper_layer_ordinal(app, first->layer), 2);
    std::strcat(span, "L");
    std::strncat(span, ipc_copper_layer_ordinal(app, last->layer), 2);
    if (std::strlen(span) == 6)
        std::memcpy(rec + 75, span, 6);
    int ok = ipc_record_put(app, f, rec + 1);
    LayerRec* top = lyr_first_of_type(app->current_list, 0);
    LayerRec* bottom = lyr_first_of_type(app->current_list, 3);
    const bool on_top = im_in_set(set, top), on_bottom = im_in_set(set, bottom);
    if (on_top == on_bottom)
        return ok;  // buried (or through): the one record
    // blind: the outer pad's size on a "027" record, zero-filled
    std::memcpy(rec + 1, "027", 3);
    im_blank(rec, 4, 20);
    im_blank(rec, 33, 38);
    im_blank(rec, 58, 71);
    im_blank(rec, 75, 80);
    // The top pad is preferred, and the bottom one is used when the padstack has no D-code on top.
    int dcode = pst_dcode_of_layer(ps, top);
    if (dcode < 0)
        dcode = pst_dcode_of_layer(ps, bottom);
    ipc_put_aperture(app, rec, dcode, 9);
    // The single & still writes this record when the first one failed, and the result is 1 only if
    // both succeeded.
    return ok & ipc_record_put(app, f, rec + 1);
}
