// Apertures from the shape descriptions importers and macro commands give:
// an ODB++ standard-symbol code with real parameters, a universal shape code
// of the aperture conversion rules with integer parameters, and an aperture
// line text; the edit_aperture@, set_aperture@ and del_aperture@ commands.
// Each builds a temporary shape and hands it to the table; a table's set
// owns what it is given, so after a successful set the caller deletes
// nothing (a merge table may already have deleted an equal one).
#include <cmath>
#include <cstdio>

#include "aperture/aperture.h"
#include "aperture/shapes/apt_shape_impl.h"
#include "aperture/table/apt_table.h"
#include "frame/frame.h"
#include "macro/macro.h"

namespace {

// The thermal shapes' full construction: outer and inner size (width and
// height of the rectangular one), spoke angle in degrees, spoke count, spoke
// gap, the further size of the rectangular one (its ring width) and the flag
// (square ends of the round one, open corners of the square ones).
Aperture* aptb_spoked(int type, std::int32_t outer, std::int32_t inner, double angle_deg, std::int32_t spokes,
                      std::int32_t gap, std::int32_t air, int flag)
{
    Aperture* a = apt_create(type);
    if (!a)
        return nullptr;
    AptThermalRound* t = static_cast<AptThermalRound*>(a);
    t->outer = outer;
    t->inner = inner;
    // hundredths of a degree, rounded: 45.1 degrees is 4510, not 4509
    t->spoke = std::int32_t(std::lround(angle_deg * 100.0));
    t->spokes = spokes;
    t->gap = gap;
    t->square_ends = flag ? 1 : 0;
    if (type == kAptThermalRectangle)
        static_cast<AptThermalRect*>(a)->air = air;
    apt_invalidate(a);
    return a;
}

Aperture* aptb_two(int type, std::int32_t x, std::int32_t y)
{
    Aperture* a = apt_create(type);
    apt_set_size_x(a, x);
    apt_set_size_y(a, y);
    return a;
}

Aperture* aptb_one(int type, std::int32_t x)
{
    Aperture* a = apt_create(type);
    apt_set_size_x(a, x);
    return a;
}

// The long hexagons and the irregular octagon: width, height, corner.
Aperture* aptb_three(int type, std::int32_t w, std::int32_t h, std::int32_t c)
{
    switch (type) {
    case kAptHexHorizontal:
        return apt_new<AptHexHorizontal>(w, h, c);
    case kAptHexVertical:
        return apt_new<AptHexVertical>(w, h, c);
    default:
        return apt_new<AptOctIrregular>(w, h, c);
    }
}

Aperture* aptb_moire(std::int32_t ring_width, std::int32_t ring_gap, std::int32_t rings, std::int32_t line_width,
                     std::int32_t line_length)
{
    AptMoire* m = static_cast<AptMoire*>(apt_create(kAptMoire));
    if (!m)
        return nullptr;
    m->ring_width_ = ring_width;
    m->ring_gap_ = ring_gap;
    m->ring_count_ = rings;
    m->line_width_ = line_width;
    m->line_length_ = line_length;
    apt_invalidate(m);
    return m;
}

// The rings and the simple thermal: outer size, then the hole as given (the
// shape's validation judges it).
Aperture* aptb_inner(Aperture* a, std::int32_t outer, std::int32_t inner)
{
    if (!a)
        return nullptr;
    apt_set_size_x(a, outer);
    if (a->type() == kAptThermal)
        static_cast<AptThermal*>(a)->inner = inner;
    else
        static_cast<AptDonut*>(a)->inner = inner;
    apt_invalidate(a);
    return a;
}

// Stores the built aperture at the index when that entry is unassigned;
// otherwise finds or adds an equal one. The built one is consumed.
int aptb_place(ApertureTable* table, Aperture* a, int index)
{
    if (index >= 0 && apt_table_is_undefined(apt_table_get(table, index))) {
        Aperture* held = a;
        if (apt_table_set(table, index, &held) == 1)
            return index;
    }
    int found = apt_table_find_or_add(table, a);
    apt_delete(a);
    return found;
}

Aperture* aptb_std_symbol(AppState* state, int code, const double* p)
{
    auto db = [&](int i) { return unit_to_db_cur(state, p[i]); };
    auto whole = [&](int i) { return std::int32_t(p[i]); };
    switch (code) {
    case 1:
        return aptb_one(kAptButterfly, db(0));
    case 2:
        return aptb_one(kAptButterflySquare, db(0));
    case 3:
        return aptb_two(kAptDiamond, db(0), db(1));
    case 4:
        return aptb_inner(apt_create(kAptDonut), db(0), db(1));
    case 5:
        return aptb_inner(apt_create(kAptDonutSquare), db(0), db(1));
    case 6:
        return aptb_two(kAptEllipse, db(0), db(1));
    case 7:
        return aptb_three(kAptHexHorizontal, db(0), db(1), db(2));
    case 8:
        return aptb_three(kAptHexVertical, db(0), db(1), db(2));
    case 10:
        return aptb_moire(db(0), db(3), whole(2), db(1), db(4));
    case 12:
        return aptb_three(kAptOctIrregular, db(0), db(1), db(2));
    case 13:
        return aptb_two(kAptOblong, db(0), db(1));
    case 14:
        return aptb_two(kAptBullet, db(0), db(1));
    case 15:
        return aptb_two(kAptRectangle, db(0), db(1));
    case 16:
        return apt_new<AptRectChamfered>(db(0), db(1), db(2), whole(3));
    case 17:
        return apt_new<AptRectRounded>(db(0), db(1), db(2), whole(3));
    case 18:
        return aptb_one(kAptRound, db(0));
    case 19:
        return aptb_one(kAptSquare, db(0));
    case 20:
        return aptb_spoked(kAptThermalSqRound, db(0), db(1), p[2], whole(3), db(4), 0, 1);
    case 21:
    case 22:
        return aptb_spoked(kAptThermalSquare, db(0), db(1), p[2], whole(3), db(4), 0, code == 22);
    case 23:
    case 24:
        return aptb_spoked(kAptThermalRectangle, db(0), db(1), p[2], whole(3), db(4), db(5), code == 24);
    case 25:
    case 26:
        return aptb_spoked(kAptThermalRound, db(0), db(1), p[2], whole(3), db(4), 0, code == 26);
    case 27:
        return aptb_two(kAptTriangle, db(0), db(1));
    default:
        return nullptr;  // 9, 11 and everything outside 1..27
    }
}

Aperture* aptb_universal(int code, const std::int32_t* p)
{
    switch (code) {
    case 47:
        return aptb_one(kAptRound, p[0]);
    case 48:
        return aptb_one(kAptSquare, p[0]);
    case 49:
        return aptb_two(kAptRectangle, p[0], p[1]);
    case 50: {
        Aperture* a = apt_create(kAptThermal);
        // no hole given: three quarters of the outer size
        return aptb_inner(a, p[0], p[1] < 1 ? std::int32_t(0.75 * p[0]) : p[1]);
    }
    case 51:
        return aptb_one(kAptTarget, p[0]);
    case 52:
        return aptb_inner(apt_create(kAptDonut), p[0], p[1]);
    case 53:
        return aptb_one(kAptOctagon, p[0]);
    case 54:
        return aptb_two(kAptOblong, p[0], p[1]);
    case 63:
        return aptb_two(kAptBullet, p[0], p[1]);
    case 64:
        return aptb_one(kAptButterfly, p[0]);
    case 65:
        return aptb_one(kAptButterflySquare, p[0]);
    case 66:
        return aptb_two(kAptDiamond, p[0], p[1]);
    case 67:
        return aptb_inner(apt_create(kAptDonutSquare), p[0], p[1]);
    case 68:
        return aptb_two(kAptEllipse, p[0], p[1]);
    case 69:
        return aptb_one(kAptHexagon, p[0]);
    case 70:
        return aptb_three(kAptHexHorizontal, p[0], p[1], p[2]);
    case 71:
        return aptb_three(kAptHexVertical, p[0], p[1], p[2]);
    case 72:
        return aptb_moire(p[0], p[4], p[2], p[3], p[5]);
    case 73:
        return aptb_three(kAptOctIrregular, p[0], p[1], p[2]);
    case 74:
        return apt_new<AptRectRounded>(p[0], p[1], p[2], p[3]);
    case 75:
        return apt_new<AptRectChamfered>(p[0], p[1], p[2], p[3]);
    case 77:
    case 78:
        return aptb_spoked(kAptThermalRound, p[0], p[1], p[2] * 0.01, p[3], p[4], 0, code == 77);
    case 80:
    case 81:
        return aptb_spoked(kAptThermalSquare, p[0], p[1], p[2] * 0.01, p[3], p[4], 0, code == 80);
    case 82:
        return aptb_spoked(kAptThermalSqRound, p[0], p[1], p[2] * 0.01, p[3], p[4], 0, 1);
    case 84:
    case 85:
        return aptb_spoked(kAptThermalRectangle, p[0], p[1], p[2] * 0.01, p[3], p[4], p[5], code == 84);
    case 86:
        return aptb_two(kAptTriangle, p[0], p[1]);
    default:
        return nullptr;
    }
}

void aptb_message(char* message, const char* text)
{
    if (message)
        std::snprintf(message, kAptTextBytes, "%s", text);
}

bool aptb_in_macro(AppState* state)
{
    return state && state->command && state->command->macro_running;
}

}  // namespace

int apt_table_add_std_symbol(ApertureTable* table, AppState* state, int code, const double* params, double angle,
                             int mirror, int dcode)
{
    if (!table || !params)
        return -1;
    Aperture* a = aptb_std_symbol(state, code, params);
    if (!a)
        return -1;
    // the moire's own angle parameter replaces the one given
    apt_set_rotation(a, code == 10 ? 360.0 - std::int32_t(params[5]) : angle);
    if (mirror)
        apt_mirror(a, state, 1);
    int index = dcode ? apt_index_of_dcode(dcode) : -1;
    return aptb_place(table, a, index);
}

int apt_table_add_universal(ApertureTable* table, AppState*, int code, const std::int32_t* params, double angle,
                            int index, char* message)
{
    if (!table || !apt_table_valid_index(table, index)) {
        aptb_message(message, "Incorrect Aper Id");
        return -1;
    }
    Aperture* a = params ? aptb_universal(code, params) : nullptr;
    if (!a) {
        aptb_message(message, "Universal Format not supported");
        return -1;
    }
    apt_set_rotation(a, angle);
    if (!a->validate(message)) {
        apt_delete(a);
        return -1;
    }
    return aptb_place(table, a, index);
}

int apt_add_universal(AppState* state, ApertureTable* table, int code, const std::int32_t* params, double angle,
                      int index, char* message)
{
    return apt_table_add_universal(table, state, code, params, angle, index, message);
}

int apt_table_set_from_text(AppState* state, ApertureTable* table, int dcode, const char* text)
{
    if (!state || !table || !text)
        return -1;
    ApertureLineRec rec;
    int unit = state->settings ? state->settings->unit_system : 0;
    if (!apl_parse_line(&rec, text, unit))
        return -1;
    if (!apt_table_valid_dcode(state->apertures, dcode)) {
        char shown[kAptTextBytes + 64];
        std::snprintf(shown, sizeof shown, "%s has an error: \n %s", "set_aperture@", text);
        ui_message_box(state, shown, "Error in Aperture");
        return -1;
    }
    Aperture* built = nullptr;
    char message[kAptTextBytes] = "";
    if (!apt_from_record(state, &rec, &built, message) || !built)
        return -1;
    int index = apt_index_of_dcode(dcode);
    // the set takes the built aperture over on success, whatever it keeps
    Aperture* held = built;
    if (apt_table_set(table, index, &held) != 1) {
        apt_delete(built);
        return -1;
    }
    return index;
}

int apt_edit_aperture_cmd(AppState* state, int index, int type, std::int32_t size_x, std::int32_t size_y,
                          const char* name, LibList* caps)
{
    if (!aptb_in_macro(state) || type < 0 || type > 29)
        return -1;
    ApertureTable* table = state->apertures;
    if (!table)
        return -1;
    if (type == 0 || type == kAptUndefined)
        return apt_table_clear(table, index) ? 1 : 0;
    if (type <= 9)
        return apt_table_set_from_params(table, index, type, size_x, size_y,
                                         apt_rotation(apt_table_get(table, index)), name, caps);
    if (ui_ask_yes_no(state,
                      "The command Edit_Aperture@ can only be used to set or\nmodify the following types of "
                      "apertures:\n     Round\n     Square\n     Square Corner Rectangle\n     Target\n     Simple "
                      "Thermal\n     Custom\n     Round Donut\n     Regular Octagon\n     Oblong\n\nThe command is "
                      "ignored!\n\nStop Macro Execution?",
                      "Macro Error") == kAnswerYes)
        mac_request_interrupt();
    return -1;
}

// ---- macro-command entries ----

int mc_set_aperture(AppState* app, ApertureTable* table, int dcode, const char* text)
{
    return apt_table_set_from_text(app, table, dcode, text);
}

int mc_del_aperture(ApertureTable* table, int dcode)
{
    return table ? apt_table_clear(table, apt_index_of_dcode(dcode)) : 0;
}

int mc_edit_aperture(AppState* app, int index, int type, int size_x, int size_y, const char* name, LibList* caps)
{
    return apt_edit_aperture_cmd(app, index, type, size_x, size_y, name, caps);
}

int mc_edit_aperture_ex(ApertureTable* table, int index, int type, int size_x, int size_y, double angle,
                        const char* name, LibList* caps)
{
    return apt_table_set_from_params(table, index, type, size_x, size_y, angle, name, caps);
}

int mc_dcodescale(AppState* app, ApertureTable* table, int index, double percent)
{
    // the entry's aperture scaled by the percentage (0 or less changes nothing)
    if (!table || !apt_table_valid_index(table, index) || apt_type(apt_table_get(table, index)) == 29)
        return 0;
    apt_table_entry_scale(table, app, index, percent);
    if (app)
        app_mark_modified(app);
    return 1;
}
