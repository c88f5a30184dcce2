// Part-to-part spacing rules: the design's numbered list of PartSpacingCheck
// records, their text forms, the ".p2p" file and design-file section
// "*DRC_PART2PART_CHECKS", and the macro commands that edit the list.
#include "checks/checks.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "design/design.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/fields.h"
#include "model/import_guard.h"
#include "plat/msgbox.h"

namespace {

// Keeps the spacing rules as a singly linked, counted list and carries them to and from text.
// drc_part_spacing_new gives out numbers, and the commands at the end find their rule by number.
// Writing and reading share one line form: drc_part_spacing_text produces it, and
// drc_part_spacing_read splits it into words and takes each field by its place, so the two must
// change together. Rule files and the design-file section go through the same write and read
// functions. A null footprint stands for any part and angle bits of 0 for any rotation, written as
// All and ANY.
constexpr std::int32_t kP2pDefaultClearance = 127000;  // 10 mil
constexpr int kP2pFileKind = 1044;                     // "DRC Part to Part"
constexpr const char* kP2pTitle = "Part to Part Spacing";
constexpr const char* kP2pHead = "*DRC_PART2PART_CHECKS";
constexpr const char* kP2pRecord = "DRC_PART2PART_CHECK";
constexpr const char* kP2pEnd = "*END_PART2PART_CHECKS";
// Longest words read: a footprint name keeps 15 characters, an angle text
// 12 ("0|90|180|270"), a kind text 3; a longer word matches nothing.
constexpr int kP2pNameChars = 15;
constexpr int kP2pAngleChars = 12;
constexpr int kP2pKindChars = 3;

PartSpacingCheck* p2p_first(ListHead* list) { return list ? static_cast<PartSpacingCheck*>(list->first) : nullptr; }

// The next blank-separated word, at most `limit` characters kept; `*longer`
// set when the word had more. 0 at the end of the file.
int p2p_word(std::FILE* f, char* out, int limit, bool* longer)
{
    int c;
    do
        c = std::fgetc(f);
    while (c == ' ' || c == '\t' || c == '\r' || c == '\n');
    *longer = false;
    int n = 0;
    // Out must have room for limit + 1 characters. An over-long word is read to its end, so the
    // next call does not start in its middle; the blank after the word is consumed as well.
    for (; c != EOF && c != ' ' && c != '\t' && c != '\r' && c != '\n'; c = std::fgetc(f)) {
        if (n < limit)
            out[n++] = char(c);
        else
            *longer = true;
    }
    out[n] = '\0';
    return n > 0;
}

// Turns the text into one bit per angle, 0 for ANY: "90|270" gives 2 + 8 = 10. Words that are no
// angle add nothing, so the reader first puts the text through p2p_angle_text_valid.
std::uint32_t p2p_angle_bits(const char* text)
{
    if (std::strcmp(text, "ANY") == 0)
        return 0;
    static const struct {
        const char* word;
        std::uint32_t bit;
    } kP2pAngles[] = {{"0", 1}, {"90", 2}, {"180", 4}, {"270", 8}};
    std::uint32_t bits = 0;
    char copy[kP2pAngleChars + 1];
    std::snprintf(copy, sizeof copy, "%s", text);
    int words = 0;
    for (char* w = std::strtok(copy, "|"); w && words < 4; w = std::strtok(nullptr, "|"), ++words)
        for (const auto& a : kP2pAngles)
            if (std::strcmp(w, a.word) == 0)
                bits |= a.bit;
    return bits;
}

// Whether an angle text is one the rules are written with: "ANY", or one to
// four of 0, 90, 180 and 270 joined by "|".
bool p2p_angle_text_valid(const char* text)
{
    if (std::strcmp(text, "ANY") == 0)
        return true;
    int words = 0;
    // An empty word fails, so "0||90" is refused, though strtok in p2p_angle_bits would skip the
    // gap. words is the index of the current word: 3 at the fourth, which passes, and 4 at a
    // fifth, which does not.
    for (const char* w = text;; ++words) {
        const char* end = std::strchr(w, '|');
        const std::size_t n = end ? std::size_t(end - w) : std::strlen(w);
        const std::string_view word(w, n);
        if (word != "0" && word != "90" && word != "180" && word != "270")
            return false;
        if (!end)
            return words < 4;
        w = end + 1;
    }
}

// Unknown text gives 0, the same as O2O. drc_part_spacing_read tells the two apart by turning the
// result back into text.
int p2p_kind_of(const char* text)
{
    static const char* const kP2pKinds[] = {"O2O", "P2P", "O2P", "P2O"};
    for (int k = 1; k < 4; ++k)
        if (std::strcmp(text, kP2pKinds[k]) == 0)
            return k;
    return 0;
}

}  // namespace

const char* drc_part_spacing_kind_text(int kind)
{
    static const char* const kP2pKindTexts[] = {"O2O", "P2P", "O2P", "P2O"};
    return kind >= 0 && kind < 4 ? kP2pKindTexts[kind] : "";
}

char* drc_part_spacing_angle_text(std::uint32_t bits, char* out, int size)
{
    if (bits == 0) {
        std::snprintf(out, size, "ANY");
        return out;
    }
    static const char* const kP2pAngleWords[] = {"0", "90", "180", "270"};
    out[0] = '\0';
    for (int i = 0; i < 4; ++i)
        if (bits & (1u << i)) {
            const std::size_t used = std::strlen(out);
            std::snprintf(out + used, size - used, "%s%s", used ? "|" : "", kP2pAngleWords[i]);
        }
    return out;
}

static const char* p2p_part_text(FootprintDef* footprint) { return footprint ? lib_fp_name(footprint) : "All"; }

// The form kept in files, with the clearance as a plain number in database units. The blanks round
// the brackets matter, as p2p_split cuts the line at them. A rule of kind 1 between any parts
// reads "1:  All ( ANY ) <-> All ( ANY )  P2P - 127000".
char* drc_part_spacing_text(PartSpacingCheck* rule, char* out, int size)
{
    char a1[32], a2[32];
    std::snprintf(out, size, "%d:  %s ( %s ) <-> %s ( %s )  %s - %ld", rule->number, p2p_part_text(rule->part1),
                  drc_part_spacing_angle_text(rule->angles1, a1, sizeof a1), p2p_part_text(rule->part2),
                  drc_part_spacing_angle_text(rule->angles2, a2, sizeof a2), drc_part_spacing_kind_text(rule->kind),
                  long(rule->clearance));
    return out;
}

// The form for the screen, with the clearance in the current unit. The number and colon stay in
// front, as the dialog reads the number back from the line.
char* drc_part_spacing_display(AppState* app, PartSpacingCheck* rule, char* out, int size)
{
    char a1[32], a2[32];
    std::snprintf(out, size, "%d:  %s ( %s ) <-> %s ( %s )  %s - %s", rule->number, p2p_part_text(rule->part1),
                  drc_part_spacing_angle_text(rule->angles1, a1, sizeof a1), p2p_part_text(rule->part2),
                  drc_part_spacing_angle_text(rule->angles2, a2, sizeof a2), drc_part_spacing_kind_text(rule->kind),
                  unit_format_db_cur_trimmed(app, rule->clearance));
    return out;
}

// Appends a rule with the default clearance and the highest number plus one: after 1, 2 and 5
// comes 6, so gaps are not filled. Returns null when there is no list or no memory, with nothing
// added.
PartSpacingCheck* drc_part_spacing_new(ListHead* list)
{
    if (!list)
        return nullptr;
    auto* rule = static_cast<PartSpacingCheck*>(mem_alloc(sizeof(PartSpacingCheck)));
    if (!rule)
        return nullptr;
    std::int32_t highest = 0;
    for (PartSpacingCheck* r = p2p_first(list); r; r = r->next)
        if (r->number > highest)
            highest = r->number;
    *rule = PartSpacingCheck{};
    rule->number = highest + 1;
    rule->clearance = kP2pDefaultClearance;
    if (list->last)
        static_cast<PartSpacingCheck*>(list->last)->next = rule;
    else
        list->first = rule;
    list->last = rule;
    ++list->count;
    return rule;
}

// Should a number occur twice, the first rule wins.
PartSpacingCheck* drc_part_spacing_find(ListHead* list, std::int32_t number)
{
    for (PartSpacingCheck* r = p2p_first(list); r; r = r->next)
        if (r->number == number)
            return r;
    return nullptr;
}

// Unlinks the rule and frees it, so the caller's pointer is dead afterwards. The rule is looked
// for by address; one that is not in the list is neither unlinked nor freed.
void drc_part_spacing_remove(ListHead* list, PartSpacingCheck* rule)
{
    PartSpacingCheck* prev = nullptr;
    PartSpacingCheck* r = p2p_first(list);
    for (; r && r != rule; r = r->next)
        prev = r;
    if (!r)
        return;
    if (prev)
        prev->next = r->next;
    else
        list->first = r->next;
    // Without this the next drc_part_spacing_new would append to the freed record. In a list of
    // one, prev is null, which leaves last null as well.
    if (list->last == r)
        list->last = prev;
    --list->count;
    mem_free(r, sizeof(PartSpacingCheck));
}

void drc_part_spacing_clear(ListHead* list)
{
    while (p2p_first(list))
        drc_part_spacing_remove(list, p2p_first(list));
}

void drc_part_spacing_list_free(ListHead* list)
{
    if (!list)
        return;
    drc_part_spacing_clear(list);
    lst_free_head(list);
}

ListHead* drc_part_spacing_list_copy(ListHead* list)
{
    ListHead* copy = lst_new_counted();
    for (PartSpacingCheck* r = p2p_first(list); r && copy; r = r->next) {
        PartSpacingCheck* c = drc_part_spacing_new(copy);
        if (!c)
            break;
        // The whole-record copy brings the number along but also r's next, which would lead the
        // copy into the source list; so the copy's own link is saved and put back.
        PartSpacingCheck* keep = c->next;
        *c = *r;
        c->next = keep;
    }
    return copy;
}

// Null means any part; the dialog's entry "All" and a missing name both give it.
FootprintDef* drc_part_spacing_footprint(LibList* library, const char* name)
{
    if (!name || !*name || std::strcmp(name, "All") == 0 || !library)
        return nullptr;
    return lib_footprint_find(library, name);
}

// Returns 0 on success and 1 on a failed write. A null list writes nothing and counts as success;
// an empty one still gets its head and end lines.
int drc_part_spacing_write(std::FILE* f, ListHead* list)
{
    if (!list)
        return 0;
    if (std::fprintf(f, "%s\n", kP2pHead) < 0)
        return 1;
    char line[256];
    for (PartSpacingCheck* r = p2p_first(list); r; r = r->next)
        if (std::fprintf(f, "%s %s\n", kP2pRecord, drc_part_spacing_text(r, line, sizeof line)) < 0)
            return 1;
    return std::fprintf(f, "%s\n", kP2pEnd) < 0 ? 1 : 0;
}

namespace {

// The rest of the record's line, at most size - 1 characters kept; false at
// the end of the file with nothing read.
bool p2p_line(std::FILE* f, char* out, int size)
{
    int n = 0, c = std::fgetc(f);
    if (c == EOF)
        return false;
    // Reads on to the line end even when out is full, so the next record starts on its own line.
    for (; c != EOF && c != '\n'; c = std::fgetc(f))
        if (n < size - 1)
            out[n++] = char(c);
    out[n] = '\0';
    return true;
}

// The fields of a file line: number, part 1, angles 1, part 2, angles 2,
// kind and clearance; the brackets, "<->" and "-" between them. A missing
// kind text (a kind outside 0..3) leaves "-" right after the angles.
struct P2pFields {
    const char* word[16];
    int count = 0;
};

// The words point into line, which is cut up in place and must outlive the result. The room for 16
// is more than the 13 of a full record, so a line with extra words shows by its count.
P2pFields p2p_split(char* line)
{
    P2pFields f;
    char* save = nullptr;
    for (char* w = strtok_r(line, " \t\r", &save); w && f.count < 16; w = strtok_r(nullptr, " \t\r", &save))
        f.word[f.count++] = w;
    return f;
}

// a field over its bound matches nothing
const char* p2p_bounded(const char* w, std::size_t limit) { return std::strlen(w) > limit ? nullptr : w; }

}  // namespace

int drc_part_spacing_read(AppState* app, std::FILE* f, LibList* library, ListHead* list, int merge)
{
    // One rule a line. Over-long fields match nothing: a footprint name is
    // then every footprint ("All"), an angle or kind text no angle or kind.
    // A line that lacks fields is skipped; the end of the file ends the
    // section.
    char word[64];
    bool longer = false;
    bool failed = false;
    // The word that ends the loop is consumed; in a complete section that is the end mark. An
    // over-long word ends the section too.
    while (p2p_word(f, word, 63, &longer) && !longer && std::strcmp(word, kP2pRecord) == 0) {
        char line[512];
        const long at = std::ftell(f);
        if (!p2p_line(f, line, sizeof line))
            break;
        const P2pFields w = p2p_split(line);
        // number ( name ( angles ) <-> name ( angles ) kind - clearance
        const bool no_kind = w.count == 12;
        if (w.count != 13 && !no_kind) {
            // a fault of a design's load; a rule file passes the line over
            dsn_fault_at(f, at, "%s record: %d field(s) where 13 belong", kP2pRecord, w.count);
            continue;
        }
        const char* kind = no_kind ? "" : w.word[10];
        // A full record has the words 0 to 12: names at 1 and 6, angles at 3 and 8, kind at 10,
        // clearance at 12. Without a kind there are 12 words and the clearance moves to 11, so it
        // is taken from the end.
        const char* clearance = w.word[w.count - 1];
        std::int32_t number = 0, spacing = 0;
        const std::string_view numbered(w.word[0]);
        if (numbered.empty() || numbered.back() != ':'
            || !field_parse_int32(numbered.substr(0, numbered.size() - 1), kFieldIntegerStrict, &number)) {
            dsn_fault_at(f, at, "%s record: the rule number \"%.20s\" is not a whole number and a colon", kP2pRecord,
                         w.word[0]);
            continue;
        }
        if (!field_parse_int32(clearance, kFieldIntegerStrict, &spacing) || !import_coord_ok(spacing)) {
            dsn_fault_at(f, at, "%s record: the clearance \"%.20s\" is not a whole number the design holds",
                         kP2pRecord, clearance);
            continue;
        }
        // an angle or kind the rules are not written with is damage, not a
        // rule that matches every angle or the first kind
        const char* bad_angles = !p2p_angle_text_valid(w.word[3])   ? w.word[3]
                                 : !p2p_angle_text_valid(w.word[8]) ? w.word[8]
                                                                    : nullptr;
        if (bad_angles) {
            dsn_fault_at(f, at, "%s record: the angles \"%.20s\" are none of ANY, 0, 90, 180 and 270", kP2pRecord,
                         bad_angles);
            continue;
        }
        // For "X2X" p2p_kind_of gives 0, whose text O2O differs from the word, so the record is
        // refused; a true O2O comes back equal.
        if (!no_kind && std::strcmp(kind, drc_part_spacing_kind_text(p2p_kind_of(kind))) != 0) {
            dsn_fault_at(f, at, "%s record: the kind \"%.20s\" is none of O2O, P2P, O2P and P2O", kP2pRecord, kind);
            continue;
        }
        // Made only after the checks above have passed, so a refused line leaves no half-filled
        // rule in the list.
        PartSpacingCheck* rule = drc_part_spacing_new(list);
        if (!rule) {
            if (!failed)
                ui_message_box_style(app, "An error occurred while reading Part to Part Spacing check records!",
                                     kP2pTitle, plat::MB_OK | plat::MB_ICONWARNING);
            failed = true;
            continue;
        }
        // When merging, the number given by drc_part_spacing_new stays: with rules 1 to 3 present,
        // the file's first rule becomes 4. Otherwise the file's own number is kept.
        if (!merge)
            rule->number = number;
        const char* name1 = p2p_bounded(w.word[1], kP2pNameChars);
        const char* name2 = p2p_bounded(w.word[6], kP2pNameChars);
        const char* ang1 = p2p_bounded(w.word[3], kP2pAngleChars);
        const char* ang2 = p2p_bounded(w.word[8], kP2pAngleChars);
        const char* kind_text = p2p_bounded(kind, kP2pKindChars);
        rule->part1 = name1 ? drc_part_spacing_footprint(library, name1) : nullptr;
        rule->part2 = name2 ? drc_part_spacing_footprint(library, name2) : nullptr;
        rule->angles1 = ang1 ? p2p_angle_bits(ang1) : 0;
        rule->angles2 = ang2 ? p2p_angle_bits(ang2) : 0;
        rule->kind = kind_text ? p2p_kind_of(kind_text) : 0;
        rule->clearance = spacing;
    }
    // Skipped lines do not count as failure; only a rule that could not be allocated gives 0.
    return failed ? 0 : 1;
}

int drc_part_spacing_save(AppState* app, plat::HWND dialog, ListHead* list)
{
    const char* chosen = ui_file_dialog_modal(app, dialog, kP2pFileKind, 2);
    if (!chosen || !*chosen)
        return 0;
    char path[1024];
    std::snprintf(path, sizeof path, "%s", chosen);
    // Only the name after the last slash is searched for a dot, so "/jobs.old/rules" still gets
    // the ending, while "rules.txt" is left as it is.
    const char* slash = std::strrchr(path, '/');
    if (!std::strchr(slash ? slash : path, '.'))
        std::snprintf(path + std::strlen(path), sizeof path - std::strlen(path), ".p2p");
    char text[1200];
    std::FILE* f = std::fopen(path, "w");
    if (!f) {
        std::snprintf(text, sizeof text, "Unable to open file %s!", path);
        ui_message_box_style(app, text, kP2pTitle, plat::MB_OK | plat::MB_ICONINFORMATION);
        return 0;
    }
    const int failed = drc_part_spacing_write(f, list);
    std::fclose(f);
    std::snprintf(text, sizeof text, "Part to Part Spacing checks saved in %s.", path);
    ui_message_box_style(app, text, kP2pTitle, plat::MB_OK | plat::MB_ICONINFORMATION);
    return failed ? 0 : 1;
}

int drc_part_spacing_load(AppState* app, plat::HWND dialog, LibList* library, ListHead* list, int merge)
{
    const char* chosen = ui_file_dialog_modal(app, dialog, kP2pFileKind, 0);
    if (!chosen || !*chosen)
        return 0;
    std::FILE* f = std::fopen(chosen, "r");
    if (!f)
        return 0;
    // The first word is checked before the list is touched: a wrong file
    // keeps the rules.
    char word[64];
    bool longer = false;
    int result = 0;
    if (!p2p_word(f, word, 63, &longer) || longer || std::strcmp(word, kP2pHead) != 0) {
        char text[1200];
        std::snprintf(text, sizeof text,
                      "Data format in file %s is not correct for Part to Part Spacing checks, unable to load!", chosen);
        ui_message_box_style(app, text, kP2pTitle, plat::MB_OK | plat::MB_ICONWARNING);
    } else {
        if (!merge)
            drc_part_spacing_clear(list);
        // The head has been read by now, and drc_part_spacing_read expects to start at the first
        // record.
        result = drc_part_spacing_read(app, f, library, list, merge);
    }
    std::fclose(f);
    return result;
}

// ---- the design's list and the design-file section -----------------------------------

ListHead* drc_part_spacing_checks(AppState* app)
{
    if (!app || !app->design)
        return nullptr;
    // Made on first use, so a caller that gets null has no design or no memory for the list.
    if (!app->design->part_spacing_checks)
        app->design->part_spacing_checks = lst_new_counted();
    return app->design->part_spacing_checks;
}

int p2p_section_read(AppState* app, std::FILE* stream, LibList* footprints, ListHead* checks, int mode)
{
    // The head must have been read already: any word but the record's ends the section at once.
    return drc_part_spacing_read(app, stream, footprints, checks, mode);
}

// in the design file a blank line follows the section, as it follows every other
int p2p_section_write(std::FILE* stream, ListHead* checks)
{
    if (drc_part_spacing_write(stream, checks))
        return 1;
    return checks && std::fputc('\n', stream) == EOF ? 1 : 0;
}

// ---- macro commands ---------------------------------------------------------------------

namespace {

// the rule of that number in the design's list, the design marked changed
PartSpacingCheck* p2p_rule(AppState* app, ListHead* rules, int number)
{
    // A command for an unknown number leaves the design unmarked. A known one marks it even if the
    // new value equals the old.
    PartSpacingCheck* r = drc_part_spacing_find(rules, number);
    if (r)
        app_mark_modified(app);
    return r;
}

}  // namespace

int mc_analysis_add_part2part_check(AppState* app, ListHead* rules, int a1)
{
    if (!rules)
        return 0;
    // A number already in use gives way: the old rule is freed and the new one goes to the end of
    // the list.
    if (PartSpacingCheck* old = drc_part_spacing_find(rules, a1))
        drc_part_spacing_remove(rules, old);
    PartSpacingCheck* r = drc_part_spacing_new(rules);
    if (!r)
        return 0;
    r->number = a1;
    app_mark_modified(app);
    return 1;
}

int mc_analysis_set_part2part_type(AppState* app, ListHead* rules, int a1, int a2)
{
    PartSpacingCheck* r = p2p_rule(app, rules, a1);
    if (r)
        r->kind = a2;
    return r != nullptr;
}

int mc_analysis_set_part2part_fp1(AppState* app, LibList* footprints, ListHead* rules, int a1, const char* text)
{
    PartSpacingCheck* r = p2p_rule(app, rules, a1);
    if (r)
        r->part1 = drc_part_spacing_footprint(footprints, text);
    return r != nullptr;
}

int mc_analysis_set_part2part_fp2(AppState* app, LibList* footprints, ListHead* rules, int a1, const char* text)
{
    PartSpacingCheck* r = p2p_rule(app, rules, a1);
    if (r)
        r->part2 = drc_part_spacing_footprint(footprints, text);
    return r != nullptr;
}

int mc_analysis_set_part2part_ang1(AppState* app, ListHead* rules, int a1, int a2)
{
    PartSpacingCheck* r = p2p_rule(app, rules, a1);
    // The bits are those of the record: 1, 2, 4 and 8 for 0, 90, 180 and 270, so 5 means 0 or 180,
    // and 0 means any rotation.
    if (r)
        r->angles1 = std::uint32_t(a2);
    return r != nullptr;
}

int mc_analysis_set_part2part_ang2(AppState* app, ListHead* rules, int a1, int a2)
{
    PartSpacingCheck* r = p2p_rule(app, rules, a1);
    if (r)
        r->angles2 = std::uint32_t(a2);
    return r != nullptr;
}

int mc_analysis_set_part2part_clear(AppState* app, ListHead* rules, int a1, int a2)
{
    PartSpacingCheck* r = p2p_rule(app, rules, a1);
    if (r)
        r->clearance = a2;
    return r != nullptr;
}

// Frees the rule, so a caller walking the list must fetch the next rule before it asks for this.
int mc_analysis_del_part2part_check(AppState* app, ListHead* rules, int a1)
{
    PartSpacingCheck* r = drc_part_spacing_find(rules, a1);
    if (!r)
        return 0;
    drc_part_spacing_remove(rules, r);
    app_mark_modified(app);
    return 1;
}
