// The keyword table of the Board Station files (layer names, statements,
// options, units and traces-file record words) and the conversion of file
// numbers into design units (2 nm).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cadx/mentor_internal.h"
#include "model/fields.h"
#include "frame/frame.h"
#include "model/import_guard.h"

namespace {

// In design units of 2 nm this is 1.43 m either way from zero. It lies well inside the 32-bit
// range of 2147483647, so a product clamped to it can be rounded and cast to std::int32_t without
// overflowing.
constexpr double kMentorDbLimit = 715000000.0;  // the database's limit

// One spelling and the code it stands for. The "@" or "$$" is part of the spelling: "@mm" is 252
// while "MM" is 351. Several rows may carry the same code, so a code does not lead back to one
// spelling.
struct MentorKeywordRow {
    const char* name;
    std::int32_t code;
};

// Looked up first match wins, so the later spellings "@tl", "@bl", "@tr",
// "@br" and "@center" are never returned; the bare "BL" ... "TR" and the
// repeated option words share the codes of their first entries.
const MentorKeywordRow kMentorKeywords[] = {
    {"BOARD_OUTLINE", 1}, {"BREAKOUT", 2}, {"BREAKOUT_1", 3}, {"BREAKOUT_2", 4}, {"COMPONENT_BODY_OUTLINE", 5},
    {"COMPONENT_BODY_OUTLINE_1", 6}, {"COMPONENT_BODY_OUTLINE_2", 7}, {"COMPONENT_METAL", 8},
    {"COMPONENT_METAL_1", 9}, {"COMPONENT_METAL_2", 10}, {"DAM", 11}, {"DAM_1", 12}, {"DAM_2", 13},
    {"DAM_3", 14}, {"DENSITY", 15}, {"DENSITY_1", 16}, {"DENSITY_2", 17}, {"DENSITY_3", 18}, {"DENSITY_4", 19},
    {"DENSITY_5", 20}, {"DIMENSION_KEEPOUT", 21}, {"DRAWING", 22}, {"DRAWING_1", 23}, {"DRAWING_2", 24},
    {"DRILL", 25}, {"DRILL_HOLES", 26}, {"ERRORS", 27}, {"FIXTURE_OUTLINE", 28}, {"FORCE", 29},
    {"GLUE_MASK", 30}, {"GLUE_MASK_1", 31}, {"GLUE_MASK_2", 32}, {"GUIDE", 33}, {"HISTOGRAM", 34},
    {"MILLING", 35}, {"OFF_GRID_PINS", 36}, {"OFF_GRID_PINS_1", 37}, {"OFF_GRID_PINS_2", 38},
    {"ONE_WAY-REGION", 39}, {"PAD", 40}, {"PAD_1", 41}, {"PAD_2", 42}, {"PAD_MASTER", 43},
    {"PANEL_OUTLINE", 44}, {"PASTE_MASK", 45}, {"PASTE_MASK_1", 46}, {"PASTE_MASK_2", 47}, {"PIN_ID", 48},
    {"PIN_ID_1", 49}, {"PIN_ID_2", 50}, {"PLACE", 51}, {"PLACEMENT_KEEPOUT", 52}, {"PLACEMENT_REGION_1", 53},
    {"PLACEMENT_REGION_2", 54}, {"PLACE_1", 55}, {"PLACE_2", 56}, {"POWER", 57}, {"POWER_1", 58},
    {"POWER_2", 59}, {"POWER_3", 60}, {"POWER_4", 61}, {"POWER_5", 62}, {"POWER_6", 63}, {"POWER_7", 64},
    {"POWER_8", 65}, {"POWER_MASTER", 77}, {"PROBE", 78}, {"PROBE_1", 79}, {"PROBE_2", 80}, {"PROBE_AREA", 81},
    {"PROBE_SYMBOL", 82}, {"PROBE_SYMBOL_1", 83}, {"PROBE_SYMBOL_2", 84}, {"ROUTE_GRID", 85},
    {"ROUTE_GRID_1", 86}, {"ROUTE_GRID_2", 87}, {"ROUTE_GRID_3", 88}, {"ROUTE_GRID_4", 89},
    {"ROUTE_GRID_5", 90}, {"ROUTE_GRID_6", 91}, {"ROUTE_GRID_7", 92}, {"ROUTE_GRID_8", 93},
    {"ROUTE_GRID_9", 94}, {"ROUTE_GRID_10", 95}, {"ROUTE_GRID_11", 96}, {"ROUTE_GRID_12", 97},
    {"ROUTING_KEEPOUT", 98}, {"SIGNAL", 99}, {"SIGNAL_1", 100}, {"SIGNAL_2", 101}, {"SIGNAL_3", 102},
    {"SIGNAL_4", 103}, {"SIGNAL_5", 104}, {"SIGNAL_6", 105}, {"SIGNAL_7", 106}, {"SIGNAL_8", 107},
    {"SIGNAL_9", 108}, {"SIGNAL_10", 109}, {"SIGNAL_11", 110}, {"SIGNAL_12", 111}, {"SILKSCREEN", 119},
    {"SILKSCREEN_1", 120}, {"SILKSCREEN_2", 121}, {"SOLDER_MASK", 122}, {"SOLDER_MASK_1", 123},
    {"SOLDER_MASK_2", 124}, {"SOLDER_PASTE_1", 125}, {"SOLDER_PASTE_2", 126}, {"TESTPOINT_1", 127},
    {"TESTPOINT_2", 128}, {"TESTPOINT_KEEPOUT", 129}, {"TESTPOINT_OUTLINE", 130},
    {"TESTPOINT_REFERENCE_1", 131}, {"TESTPOINT_REFERENCE_2", 132}, {"THERMAL", 133}, {"THERMAL_1", 134},
    {"THERMAL_2", 135}, {"TRACE_KEEPOUT", 136}, {"VIA", 137}, {"VIA_1", 138}, {"VIA_2", 139}, {"VIA_3", 140},
    {"VIA_4", 141}, {"VIA_5", 142}, {"VIA_6", 143}, {"VIA_7", 144}, {"VIA_8", 145}, {"VIA_9", 146},
    {"VIA_10", 147}, {"VIA_11", 148}, {"VIA_KEEPOUT", 149}, {"VIA_USAGE", 150},
    {"$$define_physical_layer", 151}, {"$$define_rule_pin", 152}, {"$$define_rule_noconnect", 155},
    {"$$set_endcode", 158}, {"$$define_rule_via", 153}, {"$$define_rule_underpad", 154},
    {"$$define_net_rules", 156}, {"$$define_layer_net_rules", 157}, {"$$define_rule_board", 160},
    {"@DOUBLE", 161}, {"@SINGLE", 162}, {"$$define_technology", 159}, {"$$define_layer_rules", 163},
    {"$$setup_testpoint_rules", 164}, {"$$setup_testpoint_override_rules", 165},
    {"$$setup_probe_clearance_overrides", 166}, {"$$setup_default_testpoint_requirements", 167},
    {"$$setup_testpoint_candidate_priorities", 168}, {"$$setup_testpoint_candidate_modes", 169},
    {"$$setup_symbol_pin_priority", 170}, {"$$setup_via_priority", 171}, {"$$add", 172},
    {"$$add_crosshair", 173}, {"$$add_dimension", 174}, {"$$arc", 175}, {"$$attribute", 176},
    {"$$circle", 177}, {"$$copy_layers", 178}, {"$$create_board", 179}, {"$$create_component", 180},
    {"$$create_drawing", 181}, {"$$create_generic_part", 182}, {"$$create_panel", 183}, {"$$create_pin", 184},
    {"$$create_probe", 185}, {"$$create_stackup", 186}, {"$$create_test_fixture", 187}, {"$$create_via", 188},
    {"$$end_group", 189}, {"$$initial", 190}, {"$$internal_name", 191}, {"$$lock_windows", 192},
    {"$$name_point", 193}, {"$$page", 194}, {"$$path", 195}, {"$$point_mode", 196}, {"$$polygon", 197},
    {"$$select_point", 198}, {"$$start_group", 199}, {"$$template_dimension", 200}, {"$$template_layer", 201},
    {"$$template_line_style", 202}, {"$$template_path_width", 203}, {"$$template_pointer", 204},
    {"$$terminal", 205}, {"$$text", 206}, {"$$view_layers", 207}, {"@noDegrees", 208},
    {"@Degrees_absent", 209}, {"@Degrees", 210}, {"@noMirror", 211}, {"@Mirror_absent", 212}, {"@Mirror", 213},
    {"@horizontal", 214}, {"@vertical", 215}, {"@parallel", 216}, {"@angular", 217}, {"@radial", 218},
    {"@hordinate", 219}, {"@vordinate", 220}, {"@No_Clearance_Check", 221}, {"@Clearance_Check_absent", 222},
    {"@Clearance_Check", 223}, {"@noCenter", 224}, {"@Center_absent", 225}, {"@Center", 226},
    {"@noRadius", 227}, {"@Radius_absent", 228}, {"@Radius", 229}, {"@noMark", 230}, {"@Mark_absent", 231},
    {"@Mark", 232}, {"@noScale", 233}, {"@Scale_absent", 234}, {"@Scale", 235}, {"@noreplace", 236},
    {"@replace_absent", 237}, {"@replace", 238}, {"@noDraw", 239}, {"@Draw_absent", 240}, {"@Draw", 241},
    {"@noSnap", 242}, {"@Snap_absent", 243}, {"@Snap", 244}, {"@terminal", 245}, {"@level", 246},
    {"@newtype", 247}, {"@on", 248}, {"@off", 249}, {"@inches", 250}, {"@cm", 251}, {"@mm", 252},
    {"@mils", 253}, {"@tmils", 254}, {"@microns", 255}, {"@tmil", 256}, {"@noBL", 257}, {"@BL_absent", 258},
    {"@BL", 259}, {"BL", 259}, {"@noBC", 260}, {"@BC_absent", 261}, {"@BC", 262}, {"BC", 262}, {"@noBR", 263},
    {"@BR_absent", 264}, {"@BR", 265}, {"BR", 265}, {"@noCL", 266}, {"@CL_absent", 267}, {"@CL", 268},
    {"CL", 268}, {"@noCC", 269}, {"@CC_absent", 270}, {"@CC", 271}, {"CC", 271}, {"@noCR", 272},
    {"@CR_absent", 273}, {"@CR", 274}, {"CR", 274}, {"@noTL", 275}, {"@TL_absent", 276}, {"@TL", 277},
    {"TL", 277}, {"@noTC", 278}, {"@TC_absent", 279}, {"@TC", 280}, {"TC", 280}, {"@noTR", 281},
    {"@TR_absent", 282}, {"@TR", 283}, {"TR", 283}, {"@absolute", 284}, {"@vertex", 285}, {"@top", 286},
    {"@bottom", 287}, {"@right", 288}, {"@left", 289}, {"@tl", 290}, {"@bl", 291}, {"@tr", 292}, {"@br", 293},
    {"@center", 294}, {"@origin", 295}, {"@line", 296}, {"@radial", 218}, {"@noFirst", 297},
    {"@First_absent", 298}, {"@First", 299}, {"@in", 300}, {"@out", 301}, {"@auto", 302}, {"@bi", 303},
    {"@uni", 304}, {"@limit", 305}, {"@hor", 306}, {"@ver", 307}, {"@noValue", 308}, {"@Value_absent", 309},
    {"@Value", 310}, {"@noBox", 311}, {"@Box_absent", 312}, {"@Box", 313}, {"@noLeadzero", 314},
    {"@Leadzero_absent", 315}, {"@Leadzero", 316}, {"@noStatus", 317}, {"@Status_absent", 318},
    {"@Status", 319}, {"@solid", 320}, {"@short", 321}, {"@long", 322}, {"@center_line", 323},
    {"@phantom", 324}, {"@noVert", 325}, {"@Vert_absent", 326}, {"@Vert", 327}, {"@noMirror", 211},
    {"@Mirror_absent", 212}, {"@Mirror", 213}, {"@noRight_Reading", 328}, {"@Right_Reading_absent", 329},
    {"@Right_Reading", 330}, {"@noAll", 331}, {"@All_absent", 332}, {"@All", 333}, {"@noExcept", 334},
    {"@Except_absent", 335}, {"@Except", 336}, {"@noAppend", 337}, {"@Append_absent", 338}, {"@Append", 339},
    {"@noSelect", 340}, {"@Select_absent", 341}, {"@Select", 342}, {"@noOnly", 343}, {"@Only_absent", 344},
    {"@Only", 345}, {"UNITS", 346}, {"TN", 347}, {"IN", 348}, {"TM", 349}, {"CM", 350}, {"MM", 351},
    {"NET", 352}, {"XRF", 353}, {"WIR", 354}, {"TIE", 355}, {"SEG", 356}, {"ST", 357}, {"ANT", 358},
    {"INC", 359}, {"GUI", 360}, {"CHG", 361}, {"ARE", 362}, {"VER", 363}, {"TTT", 364},
};

// A zero factor must not appear in a row, because the look-ups below take 0 to mean "no such
// unit".
struct MentorUnitRow {
    std::int32_t code;
    double factor;  // design units per file unit
};

// A factor is the length of the unit divided by 2 nm: an inch is 25,400,000 nm, hence 12,700,000,
// and a millimetre is 1,000,000 nm, hence 500,000. Inch, centimetre and millimetre are each listed
// under two codes, and both rows of such a pair must keep the same factor.
const MentorUnitRow kMentorUnits[] = {
    {kMkInches, 12700000.0}, {kMkIn, 12700000.0}, {kMkCm, 5000000.0}, {kMkCmUnit, 5000000.0},
    {kMkMm, 500000.0},       {kMkMmUnit, 500000.0}, {kMkMils, 12700.0}, {kMkTmils, 127000.0},
    {kMkMicrons, 5000.0},    {kMkTmil, 1270.0},     {kMkTm, 1270.0},    {kMkTn, 5.0},
};

}  // namespace

// Compares the whole word, ignoring case, with each row in table order, so the place of a row
// matters when two spellings differ only in case. A null, empty or unknown word gives 0, a code
// that no row uses, so callers can take 0 as "not a keyword".
std::int32_t mentor_keyword(const char* word)
{
    if (!word || !*word)
        return 0;
    for (const MentorKeywordRow& row : kMentorKeywords)
        if (str_icompare(row.name, word) == 0)
            return row.code;
    return 0;
}

// Only a null word, meaning that no unit was given, selects kMkTn. An empty or unknown word gives
// 0, and a known word that names no unit gives its ordinary code; neither is refused here. It is
// mentor_factor that later finds no factor for such a code and turns to its fallback.
std::int32_t mentor_units_code(const char* word)
{
    return word ? mentor_keyword(word) : kMkTn;
}

// The result 0.0 marks a code that is no unit. The smallest factor in the table is 5, so it cannot
// be confused with a real one.
double mentor_units_factor(std::int32_t code)
{
    for (const MentorUnitRow& row : kMentorUnits)
        if (row.code == code)
            return row.factor;
    return 0.0;
}

// Tries the code, then the fallback, and at last settles on 1, which takes the file's numbers as
// design units already. The result is therefore never zero, and an unknown unit cannot collapse
// all coordinates onto the origin.
double mentor_factor(std::int32_t code, std::int32_t fallback)
{
    double factor = mentor_units_factor(code);
    // Serves as a test for zero that avoids comparing doubles for equality; real factors are far
    // above the threshold.
    if (std::fabs(factor) <= 1e-6)
        factor = mentor_units_factor(fallback);
    if (std::fabs(factor) <= 1e-6)
        factor = 1.0;
    return factor;
}

// Converts without reporting anything, so a caller that must notice a damaged number goes through
// mentor_checked_units. For example 2.5 with a factor of 500000 gives 1250000. With a factor of 5,
// the value 0.5 becomes 2.5 and rounds to 3, and -0.5 becomes -2.5 and rounds to -3.
std::int32_t mentor_to_units(std::int32_t code, double value, std::int32_t fallback)
{
    double product = value * mentor_factor(code, fallback);
    // a number beyond the database (only a damaged file has one) is clamped
    // to its limit, one that is not a number gives 0
    if (std::isnan(product))
        return 0;
    // The clamp has to come before the cast, since converting a double outside the integer's range
    // is undefined in C++. It brings infinities to the limit too, but would let a NaN through,
    // which is why that case has already returned.
    product = std::clamp(product, -kMentorDbLimit, kMentorDbLimit);
    // half away from zero, then toward zero
    return static_cast<std::int32_t>(product >= 0.0 ? product + 0.5 : product - 0.5);
}

// The reporting form of mentor_to_units. A refused number gives 0, which looks the same as a true
// zero, so only the error noted in the import tells them apart. A positive line places the error
// at that line; otherwise import->reading is handed over as the place.
std::int32_t mentor_checked_units(MentorImport* import, std::int32_t code, double value, std::int32_t fallback,
                                  long line)
{
    // The unrounded product is tested, with the same code and fallback as the conversion, because
    // mentor_to_units would hide the fault by clamping the number or turning it into 0.
    if (import_coord_ok(value * mentor_factor(code, fallback)))
        return mentor_to_units(code, value, fallback);
    const char* what = "Number out of range: beyond the database\n";
    if (line > 0)
        mentor_error_at(import, line, what);
    else
        mentor_error(import, import->reading, what);
    return 0;
}

// Converts one length of the file being read, for callers that have no line number at hand.
std::int32_t mentor_length(MentorImport* import, double value)
{
    // While a geometry is set its own units take precedence over those of the import. If the
    // chosen code is no unit, kMkTmil applies: 10 then becomes 10 * 1270 = 12700 design units.
    const std::int32_t units = import->geometry ? import->geometry->units : import->units;
    return mentor_checked_units(import, units, value, kMkTmil, 0);
}

// The two coordinates are converted independently: if one is out of range it becomes 0 and is
// reported, while the other still gets its value. Both output pointers must be valid.
void mentor_point(MentorImport* import, double x, double y, std::int32_t* out_x, std::int32_t* out_y)
{
    *out_x = mentor_length(import, x);
    *out_y = mentor_length(import, y);
}

// Returns 0 for success and 1 for failure, the reverse of field_parse_real. The output is written
// in every case and holds 0 after a failure, so a caller never sees a stale value.
int mentor_number(int kind, const char* text, double* out)
{
    *out = 0.0;
    // The token's kind decides first: text of another kind is refused even if it would read as a
    // number.
    if (kind != kMentorInteger && kind != kMentorReal)
        return 1;
    // The output is cleared again on failure, so nothing the parser may have stored there gets
    // out.
    if (!field_parse_real(text, out)) {
        *out = 0.0;
        return 1;
    }
    return 0;
}
