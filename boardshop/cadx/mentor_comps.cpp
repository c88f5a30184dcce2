// The components file of a Board Station directory: one placed component per
// record, with its pins, flashes for the pins' non-electrical padstack
// layers, reference designator texts (placed by "REFLOC" when given) and
// device name texts.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cadx/mentor_internal.h"
#include "model/fields.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"

namespace {

// Placement records are read one at a time, continued lines are joined, and each placed record
// becomes a component with pins, pads and texts in the design's component list. The reading loop
// handles units and duplicates and hands the record over for placing, which splits it into words,
// reads the trailing properties, finds the footprint by geometry name and then builds the part.
// import->units is shared state: a UNITS record changes it for the records after it, and a REFLOC
// text swaps it for a moment. Placing reports its faults through the import, and the loop stops
// once import->abort is set. Designators are noted in import->listed, which stays until it is
// freed separately.
constexpr int kMcTop = 0, kMcInternal = 1, kMcNegPlane = 2, kMcBottom = 3, kMcPosPlane = 14;
constexpr int kMcGroupWords = 10;
constexpr int kMcGroupsKept = 4;
constexpr int kMcBottomSide = 2;
constexpr const char* kMcBeyond = "is beyond the database limit of 715000000 units";

// Words of a group by index: 0 x, 1 y, 2 angle, 3 a keyword for the text style, 4 height, 6 line
// width, 7 style name, 8 a flag, 9 layer name. Word 5 is read but not used. No groups means the
// footprint's own texts are copied as they are.
struct MentorRefloc {
    std::string units;
    std::vector<std::vector<std::string>> groups;  // ten words each
};

// Only a whole word counts as a mark, so a designator such as "R1-" at the end of a line does not
// continue the record.
bool mentor_mark_word(const std::string& word) { return word == "-" || word == "+" || word == "\\"; }

// The carriage return counts as a blank, so a line with a CR LF ending does not leave a stray
// character on its last word.
bool mentor_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The next word from pos: blanks skipped; a double-quoted word holds blanks.
bool mentor_next_word(const std::string& text, std::size_t* pos, std::string* word)
{
    // Cleared before anything else, so a call at the end of the record leaves an empty word.
    // mentor_place_component ignores the return value and relies on this to notice missing words.
    word->clear();
    std::size_t p = *pos;
    while (p < text.size() && mentor_blank(text[p]))
        ++p;
    if (p >= text.size()) {
        *pos = p;
        return false;
    }
    // A quote is special only as the first character of a word. A pair of quotes with nothing
    // between gives an empty word but still returns true, and an unclosed quote takes the rest of
    // the text.
    if (text[p] == '"') {
        const std::size_t close = text.find('"', p + 1);
        const std::size_t end = close == std::string::npos ? text.size() : close;
        word->assign(text, p + 1, end - p - 1);
        *pos = close == std::string::npos ? text.size() : close + 1;
        return true;
    }
    std::size_t e = p;
    while (e < text.size() && !mentor_blank(text[e]))
        ++e;
    word->assign(text, p, e - p);
    *pos = e;
    return true;
}

// The next word of a "REFLOC" value: blanks before it skipped, it runs to a
// blank or comma, and the blanks after it and one comma are skipped (so two
// commas in a row give an empty word, as does the end of the value).
std::string mentor_refloc_word(const std::string& value, std::size_t* pos)
{
    std::size_t p = *pos;
    while (p < value.size() && mentor_blank(value[p]))
        ++p;
    std::size_t e = p;
    while (e < value.size() && !mentor_blank(value[e]) && value[e] != ',')
        ++e;
    std::string word = value.substr(p, e - p);
    // Blanks before the comma belong to the separator: "1 , 2" gives "1" and "2". Without this
    // skip the comma would start the next call and give an empty word between them.
    while (e < value.size() && mentor_blank(value[e]))
        ++e;
    if (e < value.size() && value[e] == ',')
        ++e;
    *pos = e;
    return word;
}

// The units word and up to four groups of ten words; further groups are not read.
void mentor_refloc_value(const std::string& value, MentorRefloc* refloc)
{
    std::size_t pos = 0;
    refloc->units = mentor_refloc_word(value, &pos);
    refloc->groups.clear();
    // Each stored group has exactly ten words, because past the end of the value
    // mentor_refloc_word returns empty words. "IN,1,2" gives units "IN" and one group of "1", "2"
    // and eight empty words. The fixed indexes up to 9 in mentor_refloc_texts depend on this.
    while (refloc->groups.size() < kMcGroupsKept && pos < value.size()) {
        std::vector<std::string> group;
        for (int i = 0; i < kMcGroupWords; ++i)
            group.push_back(mentor_refloc_word(value, &pos));
        refloc->groups.push_back(std::move(group));
    }
}

// The properties "(" name ... ")" from pos to the end of the record.
// False when the record ends inside a property (its bracket or quoted
// value not closed) or holds something other than properties there.
bool mentor_read_properties(const std::string& text, std::size_t pos, MentorRefloc* refloc)
{
    while (pos < text.size()) {
        while (pos < text.size() && mentor_blank(text[pos]))
            ++pos;
        if (pos >= text.size())
            return true;
        if (text[pos] != '(')
            return false;
        ++pos;
        while (pos < text.size() && mentor_blank(text[pos]))
            ++pos;
        std::size_t e = pos;
        // The name also ends at a quote or a closing bracket, so a value may follow it without a
        // blank.
        while (e < text.size() && !mentor_blank(text[e]) && text[e] != '"' && text[e] != ')')
            ++e;
        const std::string name = text.substr(pos, e - pos);
        pos = e;
        if (str_icompare(name.c_str(), "REFLOC") == 0) {
            const std::size_t open = text.find('"', pos);
            const std::size_t close = open == std::string::npos ? open : text.find('"', open + 1);
            if (close == std::string::npos)
                return false;
            // The value is passed without its quotes. A later REFLOC in the same record replaces
            // an earlier one, since the groups are cleared on each read.
            mentor_refloc_value(text.substr(open + 1, close - open - 1), refloc);
            pos = close + 1;
        } else {
            // to the closing bracket outside the quoted value
            bool quoted = false;
            // A bracket inside quotes does not end the property. If the quote is never closed, pos
            // reaches the end of the text, the search for ")" below finds nothing and the record
            // is reported as damaged.
            while (pos < text.size() && (quoted || text[pos] != ')')) {
                if (text[pos] == '"')
                    quoted = !quoted;
                ++pos;
            }
        }
        const std::size_t close = text.find(')', pos);
        if (close == std::string::npos)
            return false;
        pos = close + 1;
    }
    return true;
}

bool mentor_electrical(int type)
{
    return type == kMcTop || type == kMcBottom || type == kMcNegPlane || type == kMcPosPlane || type == kMcInternal;
}

// Mirrors first and turns second, the same order used for the component's pads at the end of
// mentor_place_component. The rotation must already be the one adjusted for the bottom side. A
// negative code passes through unchanged, and when no mirrored or turned code can be had the one
// reached so far is kept.
int mentor_turn_dcode(AppState* app, int dcode, bool bottom, double rotation)
{
    if (dcode < 0)
        return dcode;
    if (bottom) {
        const int mirrored = pst_rotated_dcode(app, dcode, 0.0, 2);
        if (mirrored >= 0)
            dcode = mirrored;
    }
    if (rotation != 0.0) {
        const int turned = pst_rotated_dcode(app, dcode, rotation, 0);
        if (turned >= 0)
            dcode = turned;
    }
    return dcode;
}

}  // namespace

struct MentorDesignators {
    std::unordered_set<std::string> names;  // lowered
};

namespace {

// Folds only the letters A to Z, independent of the locale, so "R1" and "r1" share one key. Adding
// and looking up must both go through here.
std::string mentor_designator_key(const std::string& refdes)
{
    std::string key = refdes;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

}  // namespace

// The set is created on the first add, and adding a designator again changes nothing.
void mentor_designator_add(MentorImport* import, const std::string& refdes)
{
    if (!import->listed)
        import->listed = new MentorDesignators;
    import->listed->names.insert(mentor_designator_key(refdes));
}

// Before the first add there is no set, and the answer is false.
bool mentor_designator_listed(const MentorImport* import, const std::string& refdes)
{
    return import->listed && import->listed->names.count(mentor_designator_key(refdes)) != 0;
}

// Resetting the pointer makes a second call harmless and lets a later add start a new set.
void mentor_designators_free(MentorImport* import)
{
    delete import->listed;
    import->listed = nullptr;
}

// Gives the padstack for a bottom-side pin by exchanging the entries of PAD_2 and its partner
// layer. With partner layers P and PAD_2, entries P:15 and PAD_2:12 become PAD_2:15 and P:12. The
// given padstack is never altered, since the library pin still points to it; the result is another
// table entry, or the same padstack when nothing moved.
Padstack* mentor_bottom_padstack(MentorImport* import, Padstack* padstack)
{
    if (!padstack)
        return padstack;
    AppState* app = import->state;
    LayerRec* pad2 = mentor_layer_of_name(import, "PAD_2");
    std::vector<std::pair<LayerRec*, int>> entries;
    bool moved = false;
    for (PadstackLayerEntry* e = padstack->layers_first; e; e = e->next) {
        LayerRec* partner = e->layer ? lyr_partner(e->layer) : nullptr;
        if (pad2 && partner && partner != e->layer && (e->layer == pad2 || partner == pad2)) {
            entries.emplace_back(partner, e->dcode);
            moved = true;
        } else {
            entries.emplace_back(e->layer, e->dcode);
        }
    }
    if (!moved)
        return padstack;
    // The scratch copy takes over the padstack's other data, then gets its layer entries afresh
    // from the collected list. Writing the exchange straight into the copy could overwrite one
    // entry before it had been moved.
    Padstack temp;
    pst_init(&temp);
    pst_copy(&temp, padstack);
    pst_free_entries(&temp);
    for (const auto& [layer, dcode] : entries)
        pst_set_layer_dcode(&temp, layer, dcode);
    PadstackTable* table = app->padstack_tables[0];
    // An equal padstack already in the table is reused, so many pins of one kind do not each use
    // up a slot.
    Padstack* result = pst_find_equal(table, &temp);
    if (!result) {
        result = pst_find_blank_unused(table);
        if (result) {
            pst_copy(result, &temp);
            pst_name_from_dcode(app, result);
            result->in_use = 1;
        } else {
            // With no free slot the pin keeps its unexchanged padstack and the import goes on.
            result = padstack;
        }
    }
    pst_release(&temp);
    return result;
}

// Makes one component pin for each library pin, in library order; mentor_pin_flashes pairs the two
// lists by position. Only pins of kind 2 on a bottom-side part get an exchanged padstack.
void mentor_component_pins(MentorImport* import, FootprintDef* footprint, Component* component, bool bottom)
{
    AppState* app = import->state;
    ListHead* pins = lib_fp_pins(footprint);
    for (CompPin* pin = pins ? static_cast<CompPin*>(pins->first) : nullptr; pin; pin = pin->next) {
        Padstack* padstack = pin->padstack;
        if (bottom && pin->kind == 2)
            padstack = mentor_bottom_padstack(import, padstack);
        CompPin* made = pin_create(app, cmp_pins(component), padstack, pin->x, pin->y, pin->kind, pin->smt_dcode,
                                   pin->side, pin->name);
        if (made && padstack)
            made->pst_number = padstack->number;
    }
}

// Needs the pins from mentor_component_pins. The position comes from the component's pin, but the
// layers come from the library pin's padstack, because the component's pin may hold the exchanged
// one, and the side is handled here through the layer partners.
void mentor_pin_flashes(MentorImport* import, Component* component, FootprintDef* footprint, double rotation,
                        bool bottom)
{
    AppState* app = import->state;
    ListHead* own = cmp_pins(component);
    ListHead* library = lib_fp_pins(footprint);
    CompPin* cpin = own ? static_cast<CompPin*>(own->first) : nullptr;
    CompPin* fpin = library ? static_cast<CompPin*>(library->first) : nullptr;
    for (; cpin && fpin; cpin = cpin->next, fpin = fpin->next) {
        if (!fpin->padstack)
            continue;
        DbPoint at{cpin->x, cpin->y};
        // Turns the pin's position within the footprint into its position on the board.
        sel_component_place_point(component, &at);
        for (PadstackLayerEntry* e = fpin->padstack->layers_first; e; e = e->next) {
            const MentorLayer* line = mentor_line_of_layer(import, e->layer);
            if (!line || str_icompare(line->name, "PAD") == 0 || str_icompare(line->name, "PAD_1") == 0 ||
                str_icompare(line->name, "PAD_2") == 0)
                continue;
            // Pins of kind 1 also get flashes on electrical layers; other kinds get them only on
            // the remaining layers.
            if (fpin->kind != 1 && mentor_electrical(lyr_type(e->layer)))
                continue;
            LayerRec* layer = e->layer;
            // A layer with partners is replaced by its first partner for a top part and its second
            // for a bottom part. One without a first partner is used as it is on both sides.
            if (line->partner1)
                layer = mentor_layer_of_line(bottom ? line->partner2 : line->partner1);
            if (!layer || e->dcode == -1)
                continue;
            pad_create(app, design_pads(app), at.x, at.y, layer, mentor_turn_dcode(app, e->dcode, bottom, rotation),
                       nullptr, 1);
        }
    }
}

// The words of a record (or of a "REFLOC" group) as the fields of the field
// layer, for its typed reads and its faults.
void mentor_comp_fields(MentorImport* import, Fields* f, ImportFault* fault, const std::string* words, int n,
                        const char* record, long line)
{
    std::vector<const char*> texts;
    for (int i = 0; i < n; ++i)
        texts.push_back(words[i].c_str());
    fields_set(f, texts.data(), n);
    f->file = import->current_file;
    f->line = static_cast<std::int32_t>(line);
    f->record = record;
    f->fault = fault;
}

// A fault of the field layer as the import's error at its line.
bool mentor_comp_fault(MentorImport* import, const ImportFault& fault, long line)
{
    mentor_error_at(import, line, (std::string(fault.what) + "\n").c_str());
    return false;
}

// A number field of a "REFLOC" group into *out: an empty word is 0 (the
// value's syntax gives empty words); any other must be wholly a number.
bool mentor_refloc_number(Fields* f, int i, const char* name, double* out)
{
    *out = 0.0;
    return !field_present(f, i) || field_real(f, i, name, out);
}

// Each reference designator text of the footprint is matched to a REFLOC group and rebuilt from
// it, or copied unchanged when no group fits. A faulty group ends the whole method, leaving the
// component in place with the texts made so far.
void mentor_refloc_texts(MentorImport* import, FootprintDef* footprint, Component* component,
                         const MentorRefloc& refloc, long line)
{
    AppState* app = import->state;
    ListHead* texts = lib_fp_refdes_graphics(footprint);
    for (Item* text = texts ? itm_first(texts) : nullptr; text; text = itm_next(text)) {
        const std::vector<std::string>* use = nullptr;
        for (const auto& group : refloc.groups) {
            const std::string& name = group[9];
            // A group without a layer name fits any text. The first fitting group wins, so such a
            // group hides those after it.
            if (name.empty()) {
                use = &group;
                break;
            }
            const MentorLayer* line = mentor_layer_find(import, name.c_str());
            // The layer may match directly or through either partner, so a group naming the
            // general layer also fits a text on its top or bottom form.
            if (line && (mentor_layer_of_line(line) == text->layer || mentor_layer_of_line(line->partner1) == text->layer ||
                         mentor_layer_of_line(line->partner2) == text->layer)) {
                use = &group;
                break;
            }
        }
        if (!use) {
            itm_copy_offset(app, text, cmp_refdes_items(component), nullptr, 0, 0, 0);
            continue;
        }
        const std::vector<std::string>& g = *use;
        // The REFLOC value has its own units, which the conversions below read from import->units.
        // Both ways out must restore the saved code, or the following records would be scaled by
        // the wrong units.
        const std::int32_t saved = import->units;
        import->units = mentor_units_code(refloc.units.c_str());
        double x = 0.0, y = 0.0, angle = 0.0, height = 0.0, width = 0.0;
        ImportFault fault{};
        Fields f;
        mentor_comp_fields(import, &f, &fault, g.data(), kMcGroupWords, "REFLOC", line);
        const double scale = mentor_factor(import->units, kMkTmil);
        // Reading stops at the first bad field, so the fault names the earliest one.
        bool good = mentor_refloc_number(&f, 0, "x", &x) && mentor_refloc_number(&f, 1, "y", &y) &&
                    mentor_refloc_number(&f, 2, "angle", &angle) &&
                    mentor_refloc_number(&f, 4, "height", &height) &&
                    mentor_refloc_number(&f, 6, "line width", &width);
        // Tested before the angle is cast to a 32-bit integer below, as converting a double
        // outside that range is undefined.
        if (good && !import_angle_ok(angle))
            good = field_fault(&f, 2, "angle", "is not an angle");
        // Three parallel arrays: entry i gives the value, its field index in the group and its
        // name for the message. The third entry, the height, is therefore reported as field 4.
        const double values[] = {x, y, height, width};
        const int fields[] = {0, 1, 4, 6};
        const char* const names[] = {"x", "y", "height", "line width"};
        for (int i = 0; good && i < 4; ++i)
            if (!import_coord_ok(values[i] * scale))
                good = field_fault(&f, fields[i], names[i], kMcBeyond);
        if (!good) {
            mentor_comp_fault(import, fault, line);
            import->units = saved;
            return;
        }
        DrawAttr attr{};
        mentor_line_attr(import, nullptr, width, &attr);
        attr.layer = text->layer;
        // The angle is cut to whole degrees toward zero, so 45.9 becomes 45. An empty style name
        // means "std".
        TextStyle* style = mentor_text_style(import, height, mentor_keyword(g[3].c_str()),
                                             static_cast<double>(static_cast<std::int32_t>(angle)), 1.0,
                                             g[7].empty() ? "std" : g[7].c_str());
        std::int32_t px = 0, py = 0;
        mentor_point(import, x, y, &px, &py);
        // When word 8 begins with "1", the second pair of coordinates is passed as -1, -1;
        // otherwise it repeats the text's own point.
        const bool unset = !g[8].empty() && g[8][0] == '1';
        itm_add_text(app, cmp_refdes_items(component), "REF", px, py, unset ? -1 : px, unset ? -1 : py, style,
                     &attr, nullptr, 0);
        import->units = saved;
    }
}

// Words are counted from 1: designator, an unused word, device name, geometry name, x, y, side,
// rotation. The caller ignores the result and looks at import->abort, so a problem that must stop
// the import has to set that.
int mentor_place_component(MentorImport* import, const std::string& record, const std::string& refdes, long line)
{
    AppState* app = import->state;
    std::size_t pos = 0;
    std::string words[9];
    mentor_next_word(record, &pos, &words[1]);  // the reference designator
    for (int i = 2; i <= 5; ++i)
        mentor_next_word(record, &pos, &words[i]);
    // A bracket in place of x means the properties follow at once: the component is listed but not
    // placed, which is no error. An empty word 5 counts as placed, so a short record fails the
    // check below.
    const bool placed = !(words[5].size() && words[5][0] == '(');
    MentorRefloc refloc;
    bool whole = true;
    if (placed) {
        for (int i = 6; i <= 8; ++i)
            mentor_next_word(record, &pos, &words[i]);
        whole = mentor_read_properties(record, pos, &refloc);
    } else {
        // The bracket word was already consumed, so the position steps back by its length, 7 for
        // "(REFLOC", to let the property reader see the opening bracket.
        whole = mentor_read_properties(record, pos - words[5].size(), &refloc);
    }
    if (import->abort)
        return 0;
    // a placed record holds every word to its rotation
    if (!whole || (placed && (words[6].empty() || words[7].empty() || words[8].empty())))
        return mentor_error_at(import, line, "Component record cut short or damaged\n");
    if (!placed)
        return 0;
    // words 1 to 8 are fields 0 to 7: x, y, the side (an integer, top when
    // it begins with "1") and the rotation read whole through the field layer
    ImportFault fault{};
    Fields f;
    mentor_comp_fields(import, &f, &fault, words + 1, 8, "component", line);
    double fx = 0.0, fy = 0.0, rotation = 0.0;
    std::int32_t side = 0;
    const double scale = mentor_factor(import->units, kMkTn);
    bool good = field_real(&f, 4, "x", &fx) && field_real(&f, 5, "y", &fy) &&
                field_int(&f, 6, "side", &side) && field_angle(&f, 7, "rotation", &rotation);
    if (good && !import_coord_ok(fx * scale))
        good = field_fault(&f, 4, "x", kMcBeyond);
    if (good && !import_coord_ok(fy * scale))
        good = field_fault(&f, 5, "y", kMcBeyond);
    if (!good) {
        mentor_comp_fault(import, fault, line);
        return 0;
    }
    const std::int32_t x = mentor_checked_units(import, import->units, fx, kMkTn, line);
    const std::int32_t y = mentor_checked_units(import, import->units, fy, kMkTn, line);
    if (import->abort)
        return 0;
    // The first character decides the side, not the integer's value: "2" is bottom, while "12" is
    // top.
    const bool bottom = words[7].empty() || words[7][0] != '1';
    MentorGeometry* g = mentor_geom_find(import->geometries[kMgComponent], words[4].c_str());
    FootprintDef* footprint = g ? g->footprint : nullptr;
    // A missing geometry is shown to the user and only this component is left out; nothing here
    // stops the import.
    if (!footprint) {
        const std::string text = "UDD:" + refdes + ": Could not find MENTOR Geometry: " + words[4];
        ui_message_box(app, text.c_str(), "Load Component Placemnt");
        return 0;
    }
    // Seen from the other side the turn runs backwards, so 90 becomes 270. Zero stays zero, which
    // keeps the later tests for a rotation false. The calls below all take this adjusted angle.
    if (bottom && rotation != 0.0)
        rotation = 360.0 - rotation;
    Component* c = cmp_create(app, dsn_component_list(app), footprint, x, y, rotation, bottom ? kMcBottomSide : 0,
                              nullptr, lib_fp_graphics(footprint));
    if (!c)
        return 0;
    // Pins come first, as the flashes are placed by walking them.
    mentor_component_pins(import, footprint, c, bottom);
    mentor_pin_flashes(import, c, footprint, rotation, bottom);
    ListHead* devices = lib_fp_devname_graphics(footprint);
    for (Item* item = devices ? itm_first(devices) : nullptr; item; item = itm_next(item))
        itm_copy_offset(app, item, cmp_device_items(c), nullptr, 0, 0, 0);
    if (refloc.groups.empty()) {
        ListHead* texts = lib_fp_refdes_graphics(footprint);
        for (Item* item = texts ? itm_first(texts) : nullptr; item; item = itm_next(item))
            itm_copy_offset(app, item, cmp_refdes_items(c), nullptr, 0, 0, 0);
    } else {
        mentor_refloc_texts(import, footprint, c, refloc, line);
    }
    ListHead* pads = lib_fp_pads(footprint);
    for (PadNode* pad = pads ? static_cast<PadNode*>(pads->first) : nullptr; pad; pad = pad->next) {
        DbPoint at{pad->x, pad->y};
        sel_component_place_point(c, &at);
        pad_create(app, design_pads(app), at.x, at.y, pad->layer, mentor_turn_dcode(app, pad->dcode, bottom, rotation),
                   nullptr, 1);
    }
    // Mirror before turning: the angle was adjusted above for a part already on the bottom side.
    if (bottom)
        cad_rotate_component_pads(app, c, 0.0, 2);
    if (rotation != 0.0)
        cad_rotate_component_pads(app, c, rotation, 0);
    cmp_set_refdes(c, refdes.c_str());
    cmp_set_device_name(c, words[3].c_str());
    return 0;
}

// Returns nonzero when the import was already aborted, the file cannot be opened or the reading
// ended in an abort.
int mentor_read_components(MentorImport* import)
{
    if (import->abort)
        return 1;
    std::FILE* file = mentor_open_file(import, import->components_path, "Components");
    if (!file)
        return 1;
    import->units = kMkTn;
    mentor_progress_file(file, "Loading Component Placements");
    // the parts placed so far by designator (parts are only added here)
    CadRefdesIndex* placed = cad_refdes_index_new(dsn_component_list(import->state));
    std::string line;
    long number = 0;
    while (!import->abort && mentor_read_line(file, &line, &import->line_overlong)) {
        ++number;
        // Continuation lines advance number, so the starting line is kept for messages about the
        // record.
        const long first_line = number;
        std::string record = line;
        // a lone "-", "+" or "\" ending the line continues the record
        for (;;) {
            std::size_t end = record.find_last_not_of(" \t\r");
            if (end == std::string::npos)
                break;
            const std::size_t start = record.find_last_of(" \t", end);
            const std::string last = record.substr(start == std::string::npos ? 0 : start + 1,
                                                   end - (start == std::string::npos ? 0 : start + 1) + 1);
            if (!mentor_mark_word(last))
                break;
            // The mark goes together with the blank before it, and one blank joins the next line:
            // "R1 part -" and "dev geo" become "R1 part dev geo". The loop then looks at the
            // joined text, so that line may end in a mark too. At the end of the file the record
            // is used without its mark.
            record.erase(start == std::string::npos ? 0 : start);
            // a record continued past the limit fails the import as a long line does
            if (record.size() > kImportLineLimit) {
                import->line_overlong = 1;
                break;
            }
            if (!mentor_read_line(file, &line, &import->line_overlong))
                break;
            ++number;
            record += ' ';
            record += line;
        }
        std::size_t pos = 0;
        std::string first;
        if (!mentor_next_word(record, &pos, &first) || first[0] == '#')
            continue;
        if (first == "UNITS") {
            std::string units;
            mentor_next_word(record, &pos, &units);
            import->units = mentor_units_code(units.empty() ? nullptr : units.c_str());
            continue;
        }
        // Noted before placing, so unplaced components and those whose geometry is missing count
        // as listed too.
        mentor_designator_add(import, first);
        const std::string text = "Placing : " + first;
        if (!mentor_progress_step(number, text.c_str())) {
            mentor_cancel(import);
            break;
        }
        // a second part of a designator: the nets would reach only the first
        ListHead* parts = dsn_component_list(import->state);
        Component* before = placed ? cad_refdes_index_find(placed, first.c_str())
                                   : cad_component_by_refdes(parts, first.c_str());
        // Only parts in the component list count, including any there before this read. A
        // designator seen earlier in an unplaced record can still be placed here.
        if (before) {
            mentor_field_fault(import, first_line, "component", 0, first.c_str(), "designator",
                               "is placed already");
            break;
        }
        mentor_place_component(import, record, first, first_line);
    }
    // Finished, cancelled and failed reads all leave the loop to this point, so the index, the
    // progress display and the file are released in each case.
    cad_refdes_index_free(placed);
    mentor_progress_end();
    mentor_close_file(import, file);
    return import->abort;
}
