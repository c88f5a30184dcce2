// Apertures: the D-code table and its iterator, aperture shapes, custom
// apertures (the Cap editor), the aperture options and draw-to-flash.
#pragma once

#include <cstdint>
#include <cstddef>
#include <cstdio>
#include "model/model.h"

// Records of the frame.
struct AppState;

// Records of this subsystem that only its own code reads.
struct Aperture;
struct ApertureTable;
struct CapRec;

// Records of other subsystems.
struct ListHead;


// Walks the indexes of an aperture table.
struct ApertureIter {
    ApertureTable* table;
    std::int32_t index;  // current index, -1 for none
    std::int32_t used;   // 0 any entry, 1 used only, -1 unused only
    std::int32_t mode;   // defined filter: 0 any entry, 1 defined apertures
                         // only, -1 the Undefined aperture only
};

// Aperture options of the application state; the frame allocates it and the
// aperture code initialises it.
struct ApertureOptions {
    ListHead entries;  // option list entries, freed by aper_option_list_free
};

// Entries the frame creates the aperture table with.
constexpr int kApertureTableEntries = 9990;

// the manual draw-to-flash D-code becomes -1 (none)
void anl_current_dcode_reset();
// re-arms the first-use defaults of the automatic draw-to-flash dialog
void anl_refresh_flag_a();
// re-arms the Remove Covered Data dialog's first-use defaults
void anl_refresh_flag_b();
// frees the list entries and zeroes the record
int aper_option_list_free(ApertureOptions* options);
// zeroes the record (null-safe)
int aper_option_record_init(ApertureOptions* options);
// memory for the aperture table object (the size asked is ignored: the
// table knows its own); null when memory runs out
void* aper_table_alloc(std::size_t size);
// an empty D-code table in the allocated object
ApertureTable* aper_table_construct(void* object);
// current aperture index of the drawing attributes
int apt_current_dcode(AppState* app);
// the D-code number assigned to an index
int apt_dcode_of_index(int index);
// the table index of a D-code number
int apt_index_of_dcode(int dcode);
// 1 when the entry's aperture counts as a surface-mount pad shape
int apt_table_entry_is_smd(ApertureTable* table, int index);
// the text naming a D-code as the table shows it, cut to the length
const char* apt_dcode_text(AppState* app, int index, int length);
// ---- Apertures from the classic parameters ----
// Shape type 1..9 (Round, Square, Rectangle, Target, Thermal, Custom, Donut,
// Octagon, Oblong), size x and y, angle in degrees, and for a Custom the
// name of its CAP in the CAP list (one of the design's cap_library lists).
struct LibList;
// a new aperture of the type's defaults with the sizes its setters accept;
// null for a type outside 1..9
Aperture* apt_from_params(int type, std::int32_t size_x, std::int32_t size_y, double angle, const char* cap_name,
                          LibList* caps);
// the index of an equal aperture; -1 when none or for a type outside 1..9
int apt_table_find_params(ApertureTable* table, int type, std::int32_t size_x, std::int32_t size_y, double angle,
                          const char* cap_name, LibList* caps);
// stores the aperture at the index (the table takes it over): the index, or
// -1 when the set fails or for a type outside 1..9
int apt_table_set_from_params(ApertureTable* table, int index, int type, std::int32_t size_x, std::int32_t size_y,
                              double angle, const char* cap_name, LibList* caps);
// an aperture with these parameters, added when missing (a Custom: the entry
// on the same CAP at an angle within 0.001); -1 for a type outside 1..9, a
// CAP name not in the list, or a full table
int apt_table_find_or_add_shape(ApertureTable* table, int type, std::int32_t size_x, std::int32_t size_y,
                                double angle, const char* cap_name, LibList* caps);
// an aperture of an ODB++ standard symbol (code 1..27, up to six values in
// the current unit; counts and masks truncated, angles in degrees), stored at
// the D-code when its entry is unassigned, else found or added; -1 for none
int apt_table_add_std_symbol(ApertureTable* table, AppState* state, int code, const double* params, double angle,
                             int mirror, int dcode);
// an aperture of a universal shape code (47..86, integer database units,
// spoke angles in hundredths); the index, or -1 with the message (kAptTextBytes)
int apt_table_add_universal(ApertureTable* table, AppState* state, int code, const std::int32_t* params,
                            double angle, int index, char* message);
int apt_add_universal(AppState* state, ApertureTable* table, int code, const std::int32_t* params, double angle,
                      int index, char* message);
// set_aperture@: the line text (display unit) stored at the D-code; the index
// or -1
int apt_table_set_from_text(AppState* state, ApertureTable* table, int dcode, const char* text);
// edit_aperture@ (only while a macro runs): types 0 and 29 clear the entry,
// 1..9 set it keeping the entry's rotation, 10..28 ask whether to stop
int apt_edit_aperture_cmd(AppState* state, int index, int type, std::int32_t size_x, std::int32_t size_y,
                          const char* name, LibList* caps);
// current in both drawing-attribute records; widths to -1
int apt_set_current(AppState* app, int index);
// nominal X size, unrotated; 0 for none
std::int32_t apt_size_x(Aperture* aperture);
// The backup switch (nonzero: an overwritten file is first moved to the
// backup folder) and the backup folder (empty: "backup" beside the file);
// the folder answered is the program-wide buffer itself.
int backup_get_enabled();
void backup_set_enabled(std::int32_t value);
const char* backup_get_dir();
void backup_set_dir(const char* text);

// Remove Covered Data: the choices the dialog remembers, and its first-use
// defaults, armed at start and by every job reset.
struct CvdChoices {
    std::int32_t tolerance;        // database units
    std::int32_t delete_pads;      // "Delete Pads Covered by Graphics"
    std::int32_t delete_graphics;  // "Delete Graphics Covered by Pads"
    std::int32_t move_to_layer;    // 1 "Move to New Layer", 0 "Delete"
    std::int32_t window_area;      // 1 "Window Area to Process", 0 "Process Entire Layer"
};
void cvd_rearm_defaults();
int cvd_defaults_armed();
// while armed: the defaults into the choices (tolerance by the display unit),
// disarmed, 1; else the choices untouched, 0
int cvd_load_defaults(AppState* state, CvdChoices* choices);
// deletes every custom aperture of the document
int cap_delete_all(AppState* app, CapRec* document);
// deletes every item of the Cap editor's geometry list
int cap_geometry_clear(AppState* app);
// new custom aperture record; null when memory runs out
CapRec* cap_new(const char* name);
// the custom aperture's name, "" for none
const char* cap_name(CapRec* cap);

// ---- Custom aperture store ----
// One custom aperture (CAP): a named Item list about the aperture's centre.
// The design's three CAP lists are library lists (LibList) whose first and
// last name CapRecs linked through next; list 0 holds the design's own.
struct LibList;
struct Item;
constexpr int kCapNameBytes = 36;  // the name with its terminator
struct CapRec {
    char name[kCapNameBytes];
    std::int32_t x, y;   // reference point
    ListHead* geometry;  // counted Item list
    CapRec* next;
    ListHead* cache;     // an Item list its users keep with it; freed here
    std::uint8_t flag;   // kept with the cache
};
// the design's CAP list 0..2; null without a design
LibList* cap_library(AppState* app, int index);
// the number of the current CAP library (0..2) and its setter (clamped)
int cap_current_library();
void cap_set_current_library(int index);
CapRec* cap_first(LibList* list);
CapRec* cap_add(LibList* list, const char* name);
void cap_list_append(LibList* list, CapRec* record);
// copies at most 35 characters
void cap_set_name(CapRec* record, const char* text);
// the first of the list named exactly so (case-sensitive); null when none
CapRec* cap_find(LibList* list, const char* name);
int cap_copy(AppState* app, CapRec* source, CapRec* destination);
void cap_cache_free(AppState* app, CapRec* record);
// the record must not be in a list
void cap_free(AppState* app, CapRec* record);
// remove: unlinked, its references cleared, freed, and its former next
// answered; else only emptied and answered
CapRec* cap_delete(AppState* app, LibList* list, CapRec* record, int remove);
void cap_list_free_all(AppState* app, LibList* list);
// every Item of the Cap editor document deleted (journalled)
void cap_doc_clear(AppState* app);
// mirror 1 negates y, 2 x, 3 both; then the turn (degrees) and the scale of
// positions; shrinking drops Items below the least size
void cap_transform(CapRec* record, double angle, int mirror, double scale);
void cap_geometry_transform(ListHead* items, double angle, int mirror, double scale);
// positions and widths scaled; shrinking drops Items below the least size
void cap_scale(CapRec* record, double scale);
void cap_geometry_scale(ListHead* items, double scale);
// 1 when a line or arc is under 127 units wide, or another Item's box is
// under 127 units both ways
int itm_below_min_size(Item* item);
CapRec* cap_find_same_geometry(LibList* list, CapRec* record);
CapRec* cap_drop_if_duplicate(AppState* app, LibList* list, CapRec* record);
// null when the record now has a name free in the list, else an existing
// record of equal geometry
CapRec* cap_make_name_unique(LibList* list, CapRec* record);
CapRec* cap_add_unique(AppState* app, LibList* list, CapRec* record);
// the Items merged into polygons (clear Items cut what lies before them);
// null when empty or the engine fails
ListHead* cap_geometry_polygons(AppState* app, ListHead* items);
// the same with every void taken out as a clear polygon of its own
ListHead* cap_polygons_with_voids(AppState* app, ListHead* items);
int cap_convert_to_polygons(AppState* app, CapRec* record);
void cap_geometry_traits(ListHead* items, int* has_clear, int* has_polygon, int* has_square_line);
// the design's CAP of the name, copied from the current library when missing
CapRec* cap_import_from_library(AppState* app, const char* name);
// the Cap editor's document record
CapRec* cap_doc(AppState* app);

// Command handlers and macro-command entries: (state, x, y, event) for
// interactive commands, the macro command's arguments for the rest.
// command 609, Draw->Custom: windows collect data of the current layer, the
// right button posts add_draw2custom1@ and edit_aperture_ex@
int cmd_draw_to_custom(AppState* app, int x, int y, int event);
inline int cmd_begin_draw2custom(AppState* app, int x, int y, int event)
{
    return cmd_draw_to_custom(app, x, y, event);
}
// the window's objects of the current layer join the selection (highlighted);
// none: "No data found on active layer"; the number added
int dc_select_window(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// command 144, the Export Aperture Table command: asks for a file name and
// records save_gapfile@ with it
int apt_export_table_cmd(AppState* app);
inline int cmd_file_export_aperture_table(AppState* app) { return apt_export_table_cmd(app); }
// command 1241: the Assign NC Tool Table to Layer dialog
int ntt_assign_cmd(AppState* app);
int cmd_nced_tables_assign_tool_table_to_layer(AppState* app);
// 13 the table is already the layer's; 10 assign (the paths fit, or the user
// said Yes); 11 the user said No
int ntt_assign_check(AppState* app, LayerRec* layer, NcToolTable* table);
// 1 when the design has an NC data layer (type 21)
int lyr_has_nc_layer(AppState* app);
// command 700
int cmd_tables_apertures(AppState* app);
// The aperture table dialog (IDD_APDIALOG) over a copy of the table; OK
// records set_aperture@/del_aperture@ per changed entry. Always 0.
int apt_table_dialog(AppState* app);
int apt_table_edit_cmd(AppState* app);
// Find Custom (CUSTSEL_DLG) over the aperture table dialog
int custsel_dialog(AppState* app, plat::HWND owner);
// command 661
int cmd_util_autodraw2flash(AppState* app, int x, int y, int event);
// command 617
int cmd_util_draw2flash(AppState* app);
// command 619
int cmd_util_draw2flash1(AppState* app, int x, int y, int event);
// macro command 10451
int mc_add_draw2custom(AppState* app, int a1, const char* text);
// macro command 10357
int mc_D2fDlg_Cancel(AppState* app);
// macro command 11163
int mc_dcodescale(AppState* app, ApertureTable* table, int index,
                  double value);
// macro command 11006
int mc_del_aperture(ApertureTable* table, int a1);
// macro command 10634
int mc_draw2flashautoentirelayer(AppState* app);
// macro command 10023
int mc_edit_aperture(AppState* app, int index, int type, int size_x, int size_y, const char* name, LibList* caps);
// macro commands 10296, 10415 and 10900: apt_table_set_from_params with the
// angle in degrees
int mc_edit_aperture_ex(ApertureTable* table, int index, int type, int size_x, int size_y, double angle,
                        const char* name, LibList* caps);
// macro command 11005
int mc_set_aperture(AppState* app, ApertureTable* table, int a1,
                    const char* text);
// macro command 10500
int mc_set_draw2flashautoparm1(int a2, int a3, int a4);
// macro command 10501
int mc_set_draw2flashautoparm2(int a1, int a2, int a3, int a4,
                               const char* text);
// macro command 10624
int mc_set_draw2flashautoparm3(int a1, int a2, int a3);
// macro command 10275
int mc_setd2foptparm(AppState* app, int a1, int a2, int a3, const char* text);
// macro command 10277
int mc_setd2fparm(AppState* app, int a1, int a2, int a3, int a4, int a5);

// Shape type and extent box of an aperture; the Cap editor's items.
int apt_shape_type(Aperture* aperture);
Box* apt_extent_box(Aperture* aperture, Box* out);
ListHead* cap_doc_items(AppState* app);

// Shape names. Families 0..17, subtypes 0..16, shape types 0..29; every name
// accessor answers "" for a number outside its list. apt_type_long_name is
// the list searched by name (type 26 "Thermal Sq Rnd", no "Undefined");
// apt_type_long_name_b is the one shown as a title.
const char* apt_family_name(int family);
const char* apt_family_long_name(int family);
const char* apt_subtype_name(int subtype);
const char* apt_subtype_long_name(int subtype);
const char* apt_type_long_name(int type);
const char* apt_type_long_name_b(int type);
const char* apt_type_short_name(int type);
// case-insensitive lookups: unknown family 6, unknown subtype 17 (blank 0),
// unknown type name 6
int apt_family_of_name(const char* word);
int apt_subtype_of_name(const char* word);
int apt_type_of_name(const char* word);
// the shape type of a family and subtype, 0 for none
int apt_type_of_family(int family, int subtype);
inline int apt_type_of(int family, int subtype)
{
    return apt_type_of_family(family, subtype);
}
// "%0.2lf" into out (32 bytes) and 1 when |value| > 1e-6, else "" and 0
int apt_format_angle(double value, char* out);

// Aperture line text: "Family [Subtype] code:value ...". Field indexes are
// the code numbers 0..30 ("a", "ag", "b", ... "yc").
constexpr int kAplFieldCodes = 31;
constexpr int kAplTextMax = 32;
enum AplKind : std::int32_t { kAplReal = 0, kAplInteger = 1, kAplText = 2 };
struct ApertureLineField {
    std::uint32_t token;   // token number in the line, 0 = not seen
    std::uint8_t valid;    // the value was read without fault
    std::int32_t kind;     // AplKind of the value as read
    double real;
    std::int32_t integer;  // sizes in database units once converted
    char text[kAplTextMax + 1];
};
struct ApertureLineRec {
    std::int32_t family;
    std::int32_t subtype;
    ApertureLineField fields[32];  // by code index; entry 31 is never filled
};
using AptRecord = ApertureLineRec;

// every entry cleared: not seen, not valid, integer 0
void apl_clear(ApertureLineRec* rec);
// 0 angle, 1 size, 2 count, 3 text; -1 beyond the codes
int apl_field_class(int index);
// the code text of an index, "" beyond the codes
const char* apl_field_code(int index);
// parses without converting units; 1 when every field token was good, the
// family is 1..28 and the subtype 0..16 (the record keeps what was read)
int apl_parse(ApertureLineRec* rec, const char* text);
// sizes to database units from the unit (0 mils, 1 mm, 2 inches, 3 database
// units); reals round half away from zero, clamped to +/-715,000,000
void apl_convert_units(ApertureLineRec* rec, int unit);
// clears, parses and converts; 0 for no record or a blank line (untouched)
int apl_parse_line(ApertureLineRec* rec, const char* text, int unit);
// Readers: 0, 0.0 or "" for an index beyond the codes or a field not read
int apl_has(const ApertureLineRec* rec, int index);
std::int32_t apl_size(const ApertureLineRec* rec, int index);
int apl_has_nonzero(const ApertureLineRec* rec, int index);
double apl_real(const ApertureLineRec* rec, int index);
const char* apl_text(const ApertureLineRec* rec, int index);
inline int apt_record_parse(ApertureLineRec* rec, const char* text, int unit)
{
    return apl_parse_line(rec, text, unit);
}
inline int apt_record_has(const ApertureLineRec* rec, int index)
{
    return apl_has(rec, index);
}
inline std::int32_t apt_record_int(const ApertureLineRec* rec, int index)
{
    return apl_size(rec, index);
}
inline int apt_record_nonzero(const ApertureLineRec* rec, int index)
{
    return apl_has_nonzero(rec, index);
}
inline double apt_record_real(const ApertureLineRec* rec, int index)
{
    return apl_real(rec, index);
}
inline const char* apt_record_text(const ApertureLineRec* rec, int index)
{
    return apl_text(rec, index);
}
inline const char* apt_field_code(int index) { return apl_field_code(index); }

// ---- The D-code table ---------------------------------------------------------
// Items, pads, padstack entries, pins and drawing attributes store a table
// index; -1 is none. An unassigned entry holds the shared Undefined aperture
// (type 29); a defined entry holds any other shape, owned by the table.
struct AptTableEntry;
struct TempApertureList;

constexpr int kAptTableLineChars = 128;  // apt_table_entry_line's out buffer

// Operations (null table: the value in brackets; others need a table).
int apt_table_init(ApertureTable* table, int capacity);
int apt_table_add(ApertureTable* table, Aperture* aperture);          // [-1]
int apt_table_find(ApertureTable* table, Aperture* aperture);         // [-1]
int apt_table_find_or_add(ApertureTable* table, Aperture* aperture);  // [-1]
// stores the aperture, which the table takes over; *aperture becomes what
// the entry holds (an equal one already there, or the Undefined one)
int apt_table_set(ApertureTable* table, int index, Aperture** aperture);  // [-1]
int apt_table_clear(ApertureTable* table, int index);
// puts the aperture (or, null, the Undefined one) into the entry without
// freeing what it held, which is returned (null when it held none or the
// index is bad). The journal's undo of an entry a
// command defined.
Aperture* apt_table_exchange(ApertureTable* table, int index, Aperture* aperture);
int apt_table_clear_dcode(ApertureTable* table, int dcode);
Aperture* apt_table_get(ApertureTable* table, int index);  // [null]
AptTableEntry* apt_table_entry(ApertureTable* table, int index);
int apt_table_valid_index(ApertureTable* table, int index);
int apt_table_valid_dcode(ApertureTable* table, int dcode);
int apt_table_set_used(ApertureTable* table, int index, int flag);
int apt_table_mark_used(ApertureTable* table, int index);
int apt_table_unmark_used(ApertureTable* table, int index);
int apt_table_is_used(ApertureTable* table, int index);
int apt_table_first_custom(ApertureTable* table);
int apt_table_last_custom(ApertureTable* table);
int apt_table_next_custom(ApertureTable* table, int index);
int apt_table_first_with_cap(ApertureTable* table, CapRec* cap);
int apt_table_last_with_cap(ApertureTable* table, CapRec* cap);
int apt_table_next_with_cap(ApertureTable* table, int index, CapRec* cap);
int apt_table_is_merge(ApertureTable* table);
int apt_table_first_free(ApertureTable* table);
int apt_table_first_used_undefined(ApertureTable* table);
int apt_table_find_or_add_rotated(ApertureTable* table, int index, int degrees);
// Bulk and derived operations.
int apt_table_clear_used(ApertureTable* table);
int apt_table_remove_unused(ApertureTable* table);  // [nothing]
int apt_table_reset(ApertureTable* table);
int apt_table_clear_all(ApertureTable* table);
// clears the table and frees its entry array (program end)
void apt_table_release(ApertureTable* table);
// The table kept as it stands (a copy of each defined entry's aperture and
// every entry's used mark), to be given back when a read that entered
// apertures is refused: each entry the read changed or defined gets its
// kept aperture (or none) back, the others keep their own. Null when memory
// runs out. apt_table_give_back frees what it was given, and gives nothing
// to another table; apt_table_kept_free frees it unused.
struct AptTableKept;
AptTableKept* apt_table_keep(ApertureTable* table);
void apt_table_give_back(ApertureTable* table, AptTableKept* kept);
void apt_table_kept_free(AptTableKept* kept);
void apt_table_max_sizes(ApertureTable* table, DbPoint* point);
std::int32_t apt_table_largest_dimension(ApertureTable* table);
int apt_table_find_or_add_grown(ApertureTable* table, int index,
                                std::int32_t amount);
int apt_table_find_cap_name(ApertureTable* table, const char* name);
void apt_table_refresh_cap(ApertureTable* table, CapRec* cap);
Aperture* apt_of_index_or_width(AppState* app, int index, std::int32_t width);
Aperture* apt_of_draw_attr(AppState* app, const DrawAttr* attr);
int apt_table_highest(ApertureTable* table);       // [-1]
int apt_table_highest_used(ApertureTable* table);  // [-1]
int apt_table_last_index(ApertureTable* table);    // [-1]
int apt_table_is_empty(ApertureTable* table);      // [1]
int apt_table_capacity(ApertureTable* table);      // [0]
// Entry readers: 0, none or the given value when the entry has no aperture.
int apt_table_used_or_defined(ApertureTable* table, int index);
int apt_table_entry_defined(ApertureTable* table, int index);
int apt_table_entry_undefined(ApertureTable* table, int index);
int apt_table_entry_is_type(ApertureTable* table, int index, int type);
int apt_table_entry_type(ApertureTable* table, int index);
int apt_table_entry_type_sizes(ApertureTable* table, int index, int* type,
                               std::int32_t* size_x, std::int32_t* size_y);
std::int32_t apt_table_entry_size_x(ApertureTable* table, int index);
std::int32_t apt_table_entry_size_y(ApertureTable* table, int index);
std::int32_t apt_table_entry_box_height(ApertureTable* table, int index);
std::int32_t apt_table_entry_min_dimension(ApertureTable* table, int index);
std::int32_t apt_table_entry_max_dimension(ApertureTable* table, int index);
Box* apt_table_entry_box(ApertureTable* table, int index, Box* out);
int apt_table_entry_family(ApertureTable* table, int index);
const char* apt_table_entry_type_name(ApertureTable* table, int index);
CapRec* apt_table_entry_cap(ApertureTable* table, int index);
class PEGeom;
struct RuleDb;
PEGeom* apt_table_entry_outline(ApertureTable* table, int index);
// the flash's copper centre at (x, y); (x, y) itself without an aperture
DbPoint apt_table_entry_copper_point(ApertureTable* table, int index,
                                     std::int32_t x, std::int32_t y);
void apt_table_entry_scale(ApertureTable* table, AppState* app, int index,
                           double percent);
int apt_table_entry_rule_template(ApertureTable* table, int index, RuleDb* db,
                                  int key);  // -1
void apt_table_entry_release_template(ApertureTable* table, int index);
void apt_table_release_templates(ApertureTable* table);
void apt_table_entry_free_rule_geom(ApertureTable* table, int index);
void apt_table_free_rule_geom(ApertureTable* table);
int apt_table_free_display(ApertureTable* table);
// "D%-4d %s": D-code and size text, into kAptTableLineChars bytes
int apt_table_entry_line(ApertureTable* table, int index, char* out, int unit,
                         int resolution);

// Reading a file: file indices lead to where the apertures really went.
int apt_table_begin_merge(AppState* app);
int apt_table_end_merge(AppState* app);
int apt_table_resolve(ApertureTable* table, int index);

// Used flags from the design, compress and reference remapping.
int apt_table_mark_used_design(ApertureTable* table, AppState* app);
int apt_mark_used_layer(ApertureTable* table, AppState* app, LayerRec* layer);
int apt_mark_used_items(ApertureTable* table, ListHead* items);
int apt_mark_used_pads(ApertureTable* table, AppState* app, ListHead* pads);
// 2 refused (an undefined aperture is in use), 1 moved, 0 nothing moved
int apt_table_compress(ApertureTable* table, AppState* app);
int apt_compress_design(AppState* app);
void apt_remap_references(AppState* app, const std::int32_t* map);

// Iterator; the filters accept 0, 1 and -1 only.
ApertureIter* apt_iter_bind(ApertureIter* iter, ApertureTable* table);
ApertureIter* apt_iter_create(ApertureIter* iter, ApertureTable* table,
                              int defined, int used);
ApertureIter* apt_iter_set_filter(ApertureIter* iter, int defined, int used);
ApertureIter* apt_iter_init(ApertureIter* iter);
int apt_iter_first(ApertureIter* iter);
int apt_iter_next(ApertureIter* iter);
int apt_iter_prev(ApertureIter* iter);
int apt_iter_last(ApertureIter* iter);
int apt_table_has_used_undefined(ApertureTable* table);
int apt_undefined_check(AppState* app, ApertureTable* table, int report);

// The current aperture and the D-code chooser.
int apt_set_current_dcode(AppState* app, int dcode);
inline int attr_set_dcode(AppState* app, int dcode) { return apt_set_current_dcode(app, dcode); }
int apt_select_dcode(AppState* app, int dcode);
const char* apt_entry_description(AppState* app, int index, int unit,
                                  int resolution);
const char* apt_current_description(AppState* app, int index);
const char* apt_current_description_fit(AppState* app, int index, int width);
int apt_toolbar_show_current(AppState* app);
int dcode_dialog_ex(AppState* app, plat::HWND owner, int none, int preset);
int dcode_dialog(AppState* app, plat::HWND owner, int none);
int dcode_dialog_any(AppState* app, plat::HWND owner);
int dcode_dialog_preset(AppState* app, plat::HWND owner, int none, int preset);
int dcode_select_cmd(AppState* app);
// the chooser's template (boardshop/res/)
void res_register_aperture_templates();

// Temporary apertures: one list per application state, shared by everyone
// who asks for the same shape, freed with the job.
struct TempApertureNode {
    TempApertureNode* next;
    Aperture* aperture;  // owned
};
struct TempApertureList {
    TempApertureNode* first;
    TempApertureNode* last;
    std::int32_t count;
};
Aperture* apt_temp_round(TempApertureList* list, std::int32_t diameter);
Aperture* apt_temp_square(TempApertureList* list, std::int32_t size,
                          double angle);
Aperture* apt_temp_rect(TempApertureList* list, std::int32_t width,
                        std::int32_t height, double angle);
Aperture* apt_temp_oblong(TempApertureList* list, std::int32_t width,
                          std::int32_t height, double angle);
Aperture* apt_temp_find(TempApertureList* list, int type, std::int32_t size_x,
                        std::int32_t size_y, double angle);
void apt_temp_list_push(TempApertureList* list, Aperture* aperture);
void apt_temp_list_free(TempApertureList* list);
void apt_temp_list_drop_caches(TempApertureList* list);

// Names other code calls the table by.
inline int aper_table_set_size(ApertureTable* table, int entries)
{
    return apt_table_init(table, entries);
}
inline int aper_table_reset(ApertureTable* table)
{
    return apt_table_reset(table);
}
inline int apt_table_label(ApertureTable* table, int index, char* out,
                           int unit, int resolution)
{
    return apt_table_entry_line(table, index, out, unit, resolution);
}
inline int apt_table_listable(ApertureTable* table, int index)
{
    return apt_table_used_or_defined(table, index);
}
inline int apt_table_view_changed(ApertureTable* table)
{
    return apt_table_free_display(table);
}
inline int apt_table_set_used(ApertureTable* table, int index)
{
    return apt_table_mark_used(table, index);
}
inline int cmd_style_dcode(AppState* app) { return dcode_select_cmd(app); }
inline int mc_setdcode(AppState* app, int dcode)
{
    return apt_select_dcode(app, dcode);
}
inline int mc_aptable_compress(AppState* app)
{
    return apt_compress_design(app);
}
inline int mc_aptable_remunused(ApertureTable* table)
{
    return apt_table_remove_unused(table);
}

// ---- Aperture shapes: null-safe free functions ----
// Each calls the shape's operation; for no aperture it answers the value
// noted (0 unless said). Names answer "" for no aperture, never null.
class PEGeom;
struct RasterCtx;
struct RasterStamp;
struct DrawCtx;
struct GbrMacroCtx;
struct DxfWriter;
struct Ipc350Writer;
struct RuleDb;
struct ApertureParams;
struct AptDialogRecord;
Aperture* apt_create(int type);
void apt_delete(Aperture* aperture);
int apt_type(Aperture* aperture);
int apt_family(Aperture* aperture);
std::int32_t apt_size_y(Aperture* aperture);
std::int32_t apt_extent_width(Aperture* aperture);
std::int32_t apt_extent_height(Aperture* aperture);
std::int32_t apt_half_extent_width(Aperture* aperture);
std::int32_t apt_half_extent_height(Aperture* aperture);
double apt_rotation(Aperture* aperture);
CapRec* apt_cap(Aperture* aperture);
ListHead* apt_outline_items(Aperture* aperture);
PEGeom* apt_pe_outline(Aperture* aperture);
// a new closed vertex list of the outline; the caller frees it
ListHead* apt_outline_vertices(Aperture* aperture);
void* apt_display_bitmap(Aperture* aperture, DrawCtx* ctx);
RasterStamp* apt_raster_stamp(RasterCtx* ctx, Aperture* aperture, int mode);
ListHead* apt_rule_outline(Aperture* aperture);
void apt_free_rule_outline(Aperture* aperture);
// the starved-thermal template for the table index: db for drawn (custom)
// shapes, key the tie-width percentage for the thermals; -1 when none
int apt_thermal_template(Aperture* aperture, RuleDb* db, int key, int index);
void apt_free_thermal_template(Aperture* aperture);
const char* apt_type_name(Aperture* aperture);
const char* apt_type_title(Aperture* aperture);
std::int32_t apt_min_width(Aperture* aperture);
std::int32_t apt_max_dimension(Aperture* aperture);
void apt_set_rotation(Aperture* aperture, double angle);
void apt_set_size_x(Aperture* aperture, std::int32_t size);
void apt_set_size_y(Aperture* aperture, std::int32_t size);
// the base first- and second-size setters, whatever the class
void apt_set_first_size(Aperture* aperture, std::int32_t size);
void apt_set_second_size(Aperture* aperture, std::int32_t size);
void apt_mirror(Aperture* aperture, AppState* app, int axis);
void apt_set_cap(Aperture* aperture, CapRec* cap);
int apt_is_smd(Aperture* aperture);
int apt_is_type(Aperture* aperture, int type);
int apt_validate(Aperture* aperture);
int apt_is_regular(Aperture* aperture);
int apt_equals(Aperture* aperture, Aperture* other);
Aperture* apt_clone(Aperture* aperture);
Aperture* apt_grown(Aperture* aperture, std::int32_t delta);
// the variant of the rectangle family (0 square, 1 rounded, 2 chamfered);
// the source may be destroyed (see the shape); null for none
Aperture* apt_convert_variant(Aperture* aperture, int variant);
void apt_write_record(Aperture* aperture, char* buffer, int unit,
                      int resolution);
int apt_parse_record(Aperture* aperture, AppState* app,
                     const ApertureLineRec* rec, char* message);
void apt_symbol_name(Aperture* aperture, char* buffer, int unit,
                     int resolution);
void apt_describe(Aperture* aperture, char* buffer, int unit, int resolution);
int apt_touches_box(Aperture* aperture, std::int32_t minx, std::int32_t maxy,
                    std::int32_t maxx, std::int32_t miny, std::int32_t x,
                    std::int32_t y);
int apt_is_round_like(Aperture* aperture);
PEGeom* apt_pe_outline_copy(Aperture* aperture);
void apt_write_apr_entry(Aperture* aperture, AppState* app, std::FILE* file,
                         int index);
void apt_write_dxf(Aperture* aperture, DxfWriter* writer);
void apt_write_macro(Aperture* aperture, AppState* app, std::FILE* file,
                     GbrMacroCtx* ctx, int* status);
// The PADS pad shape field of an aperture turned back by `rotation` whole
// degrees; with pieces, a shape PADS has no field for may write a zero square
// and its outline as decal pieces (pieces_allowed). 1 for no aperture.
int apt_export_pads_shape(Aperture* aperture, std::FILE* stream, int rotation);
int apt_export_pads_pieces(Aperture* aperture, std::FILE* stream, int rotation, int pieces_allowed,
                           std::int32_t origin_x, std::int32_t origin_y, std::int32_t drill, int level, int pin,
                           std::int32_t* piece_count, std::FILE* pieces);
int apt_write_cadif(Aperture* aperture, std::FILE* file, int pad_id,
                    int indent, int angle);                      // 1
int apt_write_accel(Aperture* aperture, std::FILE* file, int keyword,
                    int angle);                                  // 1
int apt_write_gencad(Aperture* aperture, std::FILE* out, const char* pad_name,
                     int* flag_out, int angle);                  // 1
std::int32_t apt_nc_tool_size(Aperture* aperture);
int apt_nc_drill_kind(Aperture* aperture);  // 1
int apt_is_polygonal(Aperture* aperture);
DbPoint* apt_flash_centre(Aperture* aperture, DbPoint* out, std::int32_t x,
                          std::int32_t y);
void apt_recognise(Aperture* aperture, int* out);
// buffer made empty for no aperture; null from an Undefined aperture
char* apt_take_macro_name(Aperture* aperture, AppState* app, int word,
                          char* buffer);
int apt_is_composite(Aperture* aperture);
// 715000000 for no aperture
std::int32_t apt_distance_to_point(std::int32_t px, std::int32_t py,
                                   Aperture* aperture, std::int32_t fx,
                                   std::int32_t fy, DbPoint* closest);
// a's operation with the roles as its arguments say; 715000000 without both
std::int32_t apt_distance_to_flash(Aperture* a, Aperture* b, std::int32_t ax,
                                   std::int32_t ay, std::int32_t bx,
                                   std::int32_t by, DbPoint* on_a,
                                   DbPoint* on_b);
// Both apertures' outlines at their points: the distance between the
// outlines (0 or more) and the closest points (points[0] on the first,
// points[1] on the second); 1 when they overlap or touch or the first
// outline contains the second point. Without both: 0, distance 715000000.
int apt_distance(Aperture* a, Aperture* b, std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by,
                 DbPoint* points, std::int32_t* distance);
// 1 touching; without both: not touching, distance 715000000
int apt_flash_gap(Aperture* a, Aperture* b, std::int32_t ax, std::int32_t ay,
                  std::int32_t bx, std::int32_t by, DbPoint* on_a,
                  DbPoint* on_b, std::int32_t* distance);
void apt_scale(AppState* app, Aperture* aperture, double percent);
void apt_put_params(Aperture* aperture, ApertureParams* set);
int apt_get_params(Aperture* aperture, ApertureParams* set);
void apt_save_params(Aperture* aperture, AptDialogRecord* rec);
void apt_load_params(Aperture* aperture, AptDialogRecord* rec);
int apt_is_symmetric_at(Aperture* aperture, int degrees);
int apt_rotation_suffix(Aperture* aperture, char* name);
// The aperture a table entry keeps for the one given: a separate Undefined
// object is deleted and the shared one answered (a table never owns another
// Undefined); any other aperture is answered unchanged.
Aperture* apt_for_table(Aperture* aperture);
// drops the cached geometry of the shared Undefined aperture (before the
// polygon engine closes)
void apt_undefined_release_caches();

// ---- Barco DPF photoplot writer ----
// One writer per export: a header (which starts it), per layer the frame of
// a negative image when wanted and the body, then dpf_end. Each answers 0 or
// the first write error's code (reported once); 2 when the writer's buffers
// cannot be had.
struct Composite;
int dpf_begin(AppState* state, std::FILE* stream);
int dpf_header_layer(AppState* state, std::FILE* stream, LayerRec* layer, int panel);
int dpf_header_composite(AppState* state, std::FILE* stream, Composite* composite, int panel);
int dpf_frame_layer(AppState* state, LayerRec* layer, int panel);
// polarity 1 dark, -1 clear; panel: the panel-mode walks, the design block
// and the step images
int dpf_write_layer(AppState* state, LayerRec* layer, int polarity, int mirror, int panel);
void dpf_end();

// Aperture definition texts of the DPF writer, written into its state by
// the shapes' write_dpf operation (0 when written, else the writer's status).
int aptxt_write_circle(std::int32_t diameter);
int aptxt_write_square(std::int32_t side, double rotation);
int aptxt_write_rect(std::int32_t width, std::int32_t height, double rotation);
int aptxt_write_oblong(std::int32_t width, std::int32_t height, double rotation);
int aptxt_write_octagon(std::int32_t width, double rotation);
int aptxt_write_donut(std::int32_t outer, std::int32_t inner);
int aptxt_write_items(ListHead* items);
// The table's last index (-1 when empty) and its first entry holding the
// Undefined aperture (-1 when none).
int apt_table_last(ApertureTable* table);
int apt_table_first_undefined(ApertureTable* table);

// The aperture text form of the GAP aperture library (shape word and
// parameters), at the precision given; and the reader of count such lines
// ("%d %s": D-code and text) that defines the table entries.
int apt_text(Aperture* aperture, char* out, int precision_a, int precision_b);
int gap_read_apertures(AppState* app, std::FILE* stream, int count);
// The same, but a record that does not parse (its D-code or its text), one
// whose aperture cannot be made, one that leaves out a field its aperture
// writes, and a section holding another number of records than its count
// end the reading at once with 2, the record's position (or the end word's)
// in *unparsed_at and, where known, why in why, without a box: a reader
// that takes a file whole refuses it there. With merge set, a custom
// aperture whose shape the design lacks (a merged file need not carry it)
// is counted as failed, with its box, as gap_read_apertures does.
int gap_read_apertures_whole(AppState* app, std::FILE* stream, int count, long* unparsed_at, char* why = nullptr,
                             std::size_t why_size = 0, int merge = 0);
// one "%d  %s" record: 1 parsed, 0 read but not parsed, -1 none
int gap_read_record(std::FILE* stream, ApertureLineRec* rec, int* dcode);
// one record stored in the table without a message: 0, 1 not made, 18 the
// table cannot hold the D-code
int gap_read_one_aperture(AppState* app, std::FILE* stream, int* dcode);
// the design reader's name for one stored GAP line
inline int gap_read_line(AppState* app, std::FILE* stream, int* dcode)
{
    return gap_read_one_aperture(app, stream, dcode);
}
// defines the entry at the index with an aperture of the shape type, sizes,
// angle, flags and custom-aperture name (looked up in the list)
int apt_table_define(ApertureTable* table, int index, int type, std::int32_t size_x, std::int32_t size_y,
                     double angle, int flags, const char* cap_name, LibList* caps);
// ---- Standard shapes as drawn Items ----
// Appended Items take the current drawing layer, D-code 0, no owner and no
// layer index; polygons and circles flags 1 (3 clear), lines 1 and arcs 0
// with 0x02 when clear and 0x80 for round ends. Vertex lists are taken over.
Item* geo_add_polygon(AppState* state, ListHead* list, int clear, ListHead* vertices);
Item* geo_add_circle(AppState* state, ListHead* list, int clear, std::int32_t radius, std::int32_t unused1,
                     std::int32_t unused2, std::int32_t cx, std::int32_t cy);
Item* geo_add_line(AppState* state, ListHead* list, int clear, ListHead* vertices, std::int32_t width,
                   int round_ends);
Item* geo_add_arc(AppState* state, ListHead* list, int clear, int round_ends, std::int32_t width,
                  std::int32_t radius, std::int32_t cx, std::int32_t cy, std::int32_t sx, std::int32_t sy,
                  std::int32_t ex, std::int32_t ey);
// Builders: 0 done, 2 out of memory, unless said. Arcs become points 10
// degrees apart.
// a closed vertex list (adds nothing): two half circles joined; null on failure
ListHead* shp_oblong_outline(std::int32_t w, std::int32_t h, std::int32_t cx, std::int32_t cy);
// 36 points about the origin; 1 when w or h is 0
int shp_add_ellipse(AppState* state, ListHead* list, std::int32_t w, std::int32_t h);
// four quarter arcs about the origin; corners that meet give the oblong
// outline (a circle when square)
int shp_add_rounded_rect(AppState* state, ListHead* list, std::int32_t w, std::int32_t h, std::int32_t r);
// one round-ended line along the longer side
int shp_add_oblong(AppState* state, ListHead* list, std::int32_t w, std::int32_t h, std::int32_t cx, std::int32_t cy);
// one square-ended line along the longer side
int shp_add_rect_line(AppState* state, ListHead* list, std::int32_t w, std::int32_t h, std::int32_t cx,
                      std::int32_t cy);
// two half-circle arcs of radius r and a cross, all of width t, round ends
int shp_add_target(AppState* state, ListHead* list, std::int32_t r, std::int32_t cx, std::int32_t cy,
                   std::int32_t t);
// (0, 0), (l, b/2), (l, -b/2); 1 when l or b is below 1
int shp_add_triangle(AppState* state, ListHead* list, std::int32_t l, std::int32_t b);
// appends the eight corners of an octagon of across-flats d and closes the
// list; the closing result
int shp_octagon_outline(std::int32_t d, std::int32_t cx, std::int32_t cy, ListHead* list);
// a ring (dark d/4, clear d/6) and a cross of width d/12
int shp_add_ring_cross(AppState* state, ListHead* list, std::int32_t d, std::int32_t cx, std::int32_t cy);
// corners relative to the centre: the arc P1..P2 counter-clockwise, then
// P3..P0 clockwise, closed; null on failure
ListHead* shp_ring_sector(const DbPoint corners[4], std::int32_t cx, std::int32_t cy);
// four ring sectors with the gaps on the diagonals (third size: the hole)
int shp_add_thermal_diag(AppState* state, ListHead* list, std::int32_t outer, std::int32_t gap, std::int32_t third,
                         std::int32_t cx, std::int32_t cy);
// four quadrant sectors (gaps on the axes), and the first and third or the
// second and fourth of them
int shp_add_thermal_axis(AppState* state, ListHead* list, std::int32_t outer, std::int32_t gap, std::int32_t third,
                         std::int32_t cx, std::int32_t cy);
int shp_add_butterfly_13(AppState* state, ListHead* list, std::int32_t outer, std::int32_t gap, std::int32_t third,
                         std::int32_t cx, std::int32_t cy);
int shp_add_butterfly_24(AppState* state, ListHead* list, std::int32_t outer, std::int32_t gap, std::int32_t third,
                         std::int32_t cx, std::int32_t cy);
// the diagonal thermal with the hole (outer - gap) / 2
int shp_add_thermal_ring(AppState* state, ListHead* list, std::int32_t outer, std::int32_t gap, std::int32_t cx,
                         std::int32_t cy);
// a thermal's geometry (outer size, hole, spoke gap): the diagonal thermal
int cap_add_thermal(AppState* app, ListHead* items, std::int32_t outer, std::int32_t inner, std::int32_t gap,
                    std::int32_t cx, std::int32_t cy);
// Pad shapes of the CAD importers about the origin: 0 done, 2 out of memory.
// A rounded rectangle adds nothing unless width/2 - radius and height/2 -
// radius are both at least 1; an ellipse gives 1 when it cannot be made.
int cap_add_rounded_rect(AppState* state, ListHead* items, std::int32_t width, std::int32_t height,
                         std::int32_t radius);
int cap_add_ellipse(AppState* state, ListHead* items, std::int32_t width, std::int32_t height);
// a circle of the radius about (x, y) and a cross through it, of the line width
int cap_add_mounting_hole(AppState* state, ListHead* items, std::int32_t radius, std::int32_t x, std::int32_t y,
                          std::int32_t line_width);
// the ring between the diameters cut by spokes: four at 45 degrees, four on
// the axes, two on the x axis, two on the y axis
int cap_add_thermal_45(AppState* state, ListHead* items, std::int32_t outside, std::int32_t inside,
                       std::int32_t spoke);
int cap_add_thermal_90(AppState* state, ListHead* items, std::int32_t outside, std::int32_t inside,
                       std::int32_t spoke);
int cap_add_thermal_2(AppState* state, ListHead* items, std::int32_t outside, std::int32_t inside, std::int32_t spoke);
int cap_add_thermal_2_90(AppState* state, ListHead* items, std::int32_t outside, std::int32_t inside,
                         std::int32_t spoke);
// a polygon of the vertex list (taken over), dark or clear
Item* cap_add_polygon(AppState* state, ListHead* items, int clear, ListHead* vertices);
// the geometry turned about the origin by the angle in degrees
void cap_rotate(CapRec* cap, double angle);

// ---- Drawn data to custom apertures (Draw->Custom) ----
// Everything here does nothing (0) outside the CAM editor. Geometry goes to
// the CAP's list relative to the centre (cx, cy), on the current layer.
struct ItemRef;
struct Component;
int app_in_main_editor(AppState* state);
// the box of a selected object (Items grown by their width or aperture,
// pins, pads and vias by their aperture on the current layer); 0 for none
int dc_ref_box(AppState* state, ItemRef* ref, Box* out);
// the union over the selection and its middle; 0 when nothing has a box
int dc_selection_extents(AppState* state, Box* box, DbPoint* centre);
// the aperture's outline Items at (x, y)
int dc_flash_to_cap(AppState* state, CapRec* cap, int index, std::int32_t x, std::int32_t y, std::int32_t cx,
                    std::int32_t cy);
int dc_pads_to_cap(AppState* state, CapRec* cap, ListHead* pads, std::int32_t cx, std::int32_t cy);
// one Item, its points mapped by the component when one is given; lines and
// arcs become round-ended and dark, polygon voids clear polygons
int dc_item_to_cap(AppState* state, CapRec* cap, Component* comp, Item* item, std::int32_t cx, std::int32_t cy);
// stops at the first Item that fails
int dc_items_to_cap(AppState* state, CapRec* cap, Component* comp, ListHead* items, std::int32_t cx,
                    std::int32_t cy);
// the two passes: polygons with voids first, then everything else in order
int dc_convert_voided_polygons(AppState* state, CapRec* cap, std::int32_t cx, std::int32_t cy);
int dc_convert_selection(AppState* state, CapRec* cap, std::int32_t cx, std::int32_t cy);
// a non-empty name under 32 characters, without blanks, not in CAP list 0
// in any case of letters
int cap_name_usable(AppState* state, const char* name);
// the first usable "acap%04d" into the buffer (33 bytes); 0 when none
int dc_default_name(AppState* state, char* buffer);
// the D-code of the table's first free entry (of index 10 when none)
int apt_suggest_dcode(AppState* state);
// 1 to go on: extents up to half an inch, or the user's Yes
int dc_size_ok(AppState* state, const Box* extents);
// add_draw2custom@: a CAP of the selection (polygons only when convert is
// set) under the name, or a default name with a timed warning; the
// selection is cleared
int dc_make_custom(AppState* state, int convert, const char* name);

// ---- Pad-shape recogniser ----
// The first n points of a vertex list, turned to start at the smallest x
// (then y); out holds n.
void vtx_points_from_lowest(ListHead* list, int n, DbPoint* out);
// a rectangle becomes a square and an oblong a round when both sizes agree
int pad_code_normalise(DbPoint size, int type);
// the type (0 none, 1 Round, 2 Square, 3 Rectangle, 5 Thermal, 7 Donut,
// 8 Octagon, 9 Oblong) of the pad the Items draw, with its centre and size
// ({outer, inner} for Donut and Thermal); outlines are read clockwise
int pad_recognise(AppState* state, ListHead* items, DbPoint* centre, DbPoint* size);
