// Apertures: the D-code table and its iterator, aperture shapes, custom
// apertures (the Cap editor), the aperture options and draw-to-flash.
#pragma once

#include <cstdint>
#include <cstddef>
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
    std::int32_t mode;   // 1: scan up to the highest index; else up to the
                         // count, with the table's own entry test
};

// Aperture options of the application state; the frame allocates it and the
// aperture code initialises it.
struct ApertureOptions {
    ListHead entries;  // option list entries, freed by aper_option_list_free
};

// Entries the frame creates the aperture table with.
constexpr int kApertureTableEntries = 9990;

// the remembered D-code becomes -1 (none)
void anl_current_dcode_reset();
// sets a program-wide refresh flag to 1
void anl_refresh_flag_a();
// sets a second program-wide refresh flag to 1
void anl_refresh_flag_b();
// frees the list entries and zeroes the record
int aper_option_list_free(ApertureOptions* options);
// zeroes the record (null-safe)
int aper_option_record_init(ApertureOptions* options);
// memory for the aperture table object; null when memory runs out
void* aper_table_alloc(std::size_t size);
// an empty D-code table in the allocated object
ApertureTable* aper_table_construct(void* object);
// empties the table back to its initial state
int aper_table_reset(ApertureTable* table);
// sizes the table (9,990 at start-up)
int aper_table_set_size(ApertureTable* table, int entries);
// sets the table and index -1
ApertureIter* apt_iter_bind(ApertureIter* iter, ApertureTable* table);
// scan mode and used filter
ApertureIter* apt_iter_set_filter(ApertureIter* iter, int mode, int used);
// the next accepted index, -1 at the end
int apt_iter_next(ApertureIter* iter);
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
// an aperture with these parameters, added when missing; -1 when full
int apt_table_find_or_add_shape(ApertureTable* table, int type, std::int32_t size_x, std::int32_t size_y,
                                double angle, const char* cap_name, ListHead* caps);
// current in both drawing-attribute records; widths to -1
int apt_set_current(AppState* app, int index);
// nominal X size, unrotated; 0 for none
std::int32_t apt_size_x(Aperture* aperture);
// 1 when the entry's aperture is of the type
int apt_table_entry_is_type(ApertureTable* table, int index, int type);
// 2 square, 3 rectangle, 29 undefined, 0 for none
int apt_table_entry_type(ApertureTable* table, int index);
// 1 when the entry holds the undefined aperture
int apt_table_entry_undefined(ApertureTable* table, int index);
// the aperture of an entry, null for none
Aperture* apt_table_get(ApertureTable* table, int index);
// highest index in use, -1 when empty
int apt_table_highest(ApertureTable* table);
// the used flag of an entry
int apt_table_is_used(ApertureTable* table, int index);
// "D%-4d %s" (D-code, description)
int apt_table_label(ApertureTable* table, int index, char* out, int unit,
                    int resolution);
// 1 when in use or holding a defined aperture
int apt_table_listable(ApertureTable* table, int index);
// 1 when 0 <= index < capacity
int apt_table_valid_index(ApertureTable* table, int index);
// zoom or orientation changed: drop cached screen shapes; 1
int apt_table_view_changed(ApertureTable* table);
// the backup-files flag of the preferences
int backup_files_flag();
int backup_files_flag_set(int value);
// deletes every custom aperture of the document
int cap_delete_all(AppState* app, CapRec* document);
// deletes every item of the Cap editor's geometry list
int cap_geometry_clear(AppState* app);
// new custom aperture record; null when memory runs out
CapRec* cap_new(const char* name);
// the first custom aperture of the list named exactly so; null when none
CapRec* cap_find(ListHead* caps, const char* name);

// Command handlers and macro-command entries: (state, x, y, event) for
// interactive commands, the macro command's arguments for the rest.
// command 609
int cmd_begin_draw2custom(AppState* app, int x, int y, int event);
// command 144
int cmd_file_export_aperture_table(AppState* app);
// command 1241
int cmd_nced_tables_assign_tool_table_to_layer(AppState* app);
// command 850
int cmd_style_dcode(AppState* app);
// command 700
int cmd_tables_apertures(AppState* app);
// command 661
int cmd_util_autodraw2flash(AppState* app, int x, int y, int event);
// command 617
int cmd_util_draw2flash(AppState* app);
// command 619
int cmd_util_draw2flash1(AppState* app, int x, int y, int event);
// macro command 10451
int mc_add_draw2custom(AppState* app, int a1, const char* text);
// macro command 10413
int mc_aptable_compress(AppState* app);
// macro command 10414
int mc_aptable_remunused(ApertureTable* table);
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
int mc_edit_aperture(AppState* app, int index, int a2, int a3, int a4,
                     const char* text, ListHead* caps);
// macro command 10296
int mc_edit_aperture_ex(ApertureTable* table, int index, int a2, int a3,
                        int a4, double value, const char* text,
                        ListHead* caps);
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
// macro command 10000
int mc_setdcode(AppState* app, int a1);

// Shape type and extent box of an aperture; the Cap editor's items.
int apt_shape_type(Aperture* aperture);
Box* apt_extent_box(Aperture* aperture, Box* out);
ListHead* cap_doc_items(AppState* app);
// Used flags of the table's entries: all cleared, one set; the largest
// dimension of an entry's aperture.
int apt_table_clear_used(ApertureTable* table);
int apt_table_set_used(ApertureTable* table, int index);
std::int32_t apt_table_entry_max_dimension(ApertureTable* table, int index);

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
