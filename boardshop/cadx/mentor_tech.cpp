// The technology file of a Board Station directory: physical layers (the
// stack-up), pin and via layer spans and net rules; then the design's layers
// made from them and from the layers file: one per physical layer, the two
// drill layers, one drill layer and layer set per buried span, and one per
// remaining layer name.
#include <cstring>

#include "cadx/mentor_internal.h"
#include "frame/frame.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"

namespace {

constexpr int kMtTop = 0, kMtBottom = 3, kMtNcData = 21;
constexpr int kMtFirstDrillNumber = 100;  // drill layers follow the copper at 100 or later
// Count of leading numbers a net rule keeps; it also sizes the value array and is the index of the
// field after them.
constexpr int kMtNetRuleValues = 7;
constexpr char kMtToolTable[] = "Mentor_Drills";

// Returns 2 where other failures here return 1; callers stop on any nonzero value.
int mentor_tech_out_of_memory(MentorImport* import)
{
    mentor_error(import, nullptr, "Out of Memory");
    return 2;
}

// A zeroed record owning name, or none when an earlier step failed (result)
// or memory ran out (result 2); the name is freed then.
template <class T>
T* mentor_tech_record(MentorImport* import, char* name, int* result)
{
    // An earlier failure skips the allocation and keeps its own result code. In both failing cases
    // the name is freed, so callers need no cleanup for it.
    T* record = *result ? nullptr : static_cast<T*>(mem_alloc(sizeof(T)));
    if (!record) {
        mentor_text_free(name);
        if (!*result)
            *result = mentor_tech_out_of_memory(import);
        return nullptr;
    }
    // T must be a plain record, as its bytes are simply zeroed.
    std::memset(record, 0, sizeof *record);
    record->name = name;
    return record;
}

// A quoted string and the comma after it: the caller's copy of the string,
// or none with result nonzero. A missing comma sets result but keeps the copy.
char* mentor_tech_string_comma(MentorToken* token, int* result)
{
    // Nothing is read once result is nonzero, so callers can chain steps without testing after
    // each one.
    if (!*result && (mentor_token_next(token) || token->kind != kMentorString))
        *result = 1;
    if (*result)
        return nullptr;
    char* text = mentor_text_copy(token->text);
    *result = mentor_expect_comma(token);
    return text;
}

// Keeps the physical layers in ascending number: with 1 and 3 present, 2 stops at 1 and goes
// between them. mentor_create_layers numbers the design layers in this order and
// mentor_buried_span walks a span along it.
void mentor_phys_insert(MentorImport* import, MentorPhysLayer* layer)
{
    MentorPhysLayer* first = import->phys_layers;
    if (!first || first->number > layer->number) {
        layer->next = first;
        import->phys_layers = layer;
        return;
    }
    MentorPhysLayer* p = first;
    while (p->next && p->next->number < layer->number)
        p = p->next;
    layer->next = p->next;
    p->next = layer;
}

// "(" number "," "name" "," then up to two layer names separated by commas, ")" ";"
int mentor_tech_physical_layer(MentorImport* import, MentorToken* token)
{
    // Each step runs only while result is 0, so the first failure is the one returned.
    std::int32_t number = 0;
    int result = mentor_expect_open(token);
    if (!result)
        result = mentor_read_int(token, &number);
    if (!result)
        result = mentor_expect_comma(token);
    char* name = mentor_tech_string_comma(token, &result);
    if (!name)
        return result;
    MentorLayer* lines[2] = {nullptr, nullptr};
    int strings = 0;
    bool after_string = false;
    // after_string makes strings and commas alternate: two strings in a row or a comma without a
    // string before it are errors. A closing parenthesis is accepted at either point, so no, one
    // or two layer names may follow.
    while (!result) {
        if (mentor_token_next(token)) {
            result = 1;
            break;
        }
        if (token->kind == kMentorClose) {
            result = mentor_expect_semicolon(token);
            break;
        }
        if (token->kind == kMentorEnd) {
            result = mentor_syntax_error(import, token);
            break;
        }
        if (token->kind == kMentorString && !after_string) {
            // A record has room for two layer names; a third is refused.
            if (strings == 2) {
                result = mentor_syntax_error(import, token);
                break;
            }
            // a copper layer whose name the layers file lacks would leave the stack
            lines[strings] = mentor_layer_find(import, token->text);
            // An empty name takes up one of the two places but is not reported as unknown.
            if (token->text[0] && !lines[strings]) {
                // Fields count from 0 with the number as 0 and the name as 1, so the two layer
                // names are fields 2 and 3.
                result = mentor_field_fault(import, token->start_line, "$$define_physical_layer", 2 + strings,
                                            token->text, "layer", "names no layer of the layers file");
                break;
            }
            ++strings;
            after_string = true;
            continue;
        }
        if (after_string && mentor_is_comma(token)) {
            after_string = false;
            continue;
        }
        mentor_error(import, token, "Syntax Error: Unexpected String\n");
        result = 1;
    }
    // The record is made only after the whole statement was read, so a failed statement leaves the
    // stack-up unchanged and its name is freed here.
    auto* layer = mentor_tech_record<MentorPhysLayer>(import, name, &result);
    if (!layer)
        return result;
    layer->number = number;
    layer->line1 = lines[0];
    layer->line2 = lines[1];
    mentor_phys_insert(import, layer);
    return 0;
}

// "(" "rule" "," "layer" "," "layer" ...;
int mentor_tech_layer_rule(MentorImport* import, MentorToken* token, MentorLayerRule** list)
{
    // The rule name and its two physical layer names, copied because each further token overwrites
    // token->text.
    char* texts[3] = {nullptr, nullptr, nullptr};
    int result = mentor_expect_open(token);
    for (int i = 0; i < 3 && !result; ++i) {
        if (i > 0)
            result = mentor_expect_comma(token);
        if (!result && (mentor_token_next(token) || token->kind != kMentorString))
            result = 1;
        if (!result)
            texts[i] = mentor_text_copy(token->text);
    }
    // The rest of the statement is consumed before the layers are looked up, so reading can go on
    // behind it even when the rule is dropped.
    if (!result)
        result = mentor_skip_statement(token);
    // Physical layers are looked up at once, so their statements must come before the rules that
    // name them.
    MentorPhysLayer* a = result ? nullptr : mentor_phys_layer_find(import, texts[1]);
    MentorPhysLayer* b = result ? nullptr : mentor_phys_layer_find(import, texts[2]);
    mentor_text_free(texts[1]);
    mentor_text_free(texts[2]);
    // With an unknown layer result is still 0: the rule is left out and the import continues.
    if (result || !a || !b) {
        // a rule needs both of its layers
        mentor_text_free(texts[0]);
        return result;
    }
    auto* rule = mentor_tech_record<MentorLayerRule>(import, texts[0], &result);
    if (!rule)
        return result;
    // The file may name the layers in either order: a rule naming layer 4 and then 1 gets low 1
    // and high 4. mentor_buried_span needs low first, as it walks upward.
    rule->low = a->number <= b->number ? a : b;
    rule->high = a->number <= b->number ? b : a;
    // Means no layer set. mentor_buried_span replaces it, except for a span of one layer or when
    // no set could be had.
    rule->set_number = -1;
    // Put in front, so mentor_rule_find meets the rule read last first when a name occurs twice.
    rule->next = *list;
    *list = rule;
    return 0;
}

// Values as read, before conversion to design units. The caller zeroes them, so numbers missing
// from the statement count as 0.
struct MentorNetRuleFields {
    bool layered;  // "$$define_layer_net_rules"
    double values[kMtNetRuleValues];
    MentorPhysLayer* layer;
};

// Stores one field of a net rule by its position: 0 to 6 are the values, 7 is the layer name of
// the layered form.
int mentor_net_rule_field(MentorImport* import, MentorToken* token, int index, void* data)
{
    auto* fields = static_cast<MentorNetRuleFields*>(data);
    if (index < kMtNetRuleValues) {
        mentor_number(token->kind, token->text, &fields->values[index]);
        return 0;
    }
    if (!fields->layered)
        return mentor_skip_list(token);  // the rest of the list; leaves its ")"
    if (index == 7) {
        // An unknown layer name gives null, which is also what a rule of the unlayered form
        // carries.
        fields->layer = mentor_phys_layer_find(import, token->text);
        return 0;
    }
    if (index == 8)
        return 1;
    return 0;  // later numbers are not kept
}

// Reads both net rule statements; layered decides whether the field after the seven values is
// taken as a physical layer.
int mentor_tech_net_rule(MentorImport* import, MentorToken* token, bool layered)
{
    // The order must agree with the indexes tested in mentor_net_rule_field: numbers at 0 to 6,
    // strings at 7 and 8, numbers after that.
    static const MentorFieldClass kClasses[] = {
        kMentorFieldNumber, kMentorFieldNumber, kMentorFieldNumber, kMentorFieldNumber, kMentorFieldNumber,
        kMentorFieldNumber, kMentorFieldNumber, kMentorFieldString, kMentorFieldString, kMentorFieldNumber,
        kMentorFieldNumber, kMentorFieldNumber, kMentorFieldNumber, kMentorFieldNumber, kMentorFieldNumber,
        kMentorFieldNumber, kMentorFieldNumber, kMentorFieldNumber, kMentorFieldNumber, kMentorFieldNumber,
    };
    int result = mentor_expect_open(token);
    char* name = mentor_tech_string_comma(token, &result);
    if (!name)
        return result;
    MentorNetRuleFields fields{};
    fields.layered = layered;
    // A missing comma after the name arrives here with a nonzero result and a name; the fields are
    // skipped and mentor_tech_record frees it.
    if (!result) {
        result = mentor_field_list(import, token, kClasses, static_cast<int>(sizeof kClasses / sizeof *kClasses), 0,
                                   mentor_net_rule_field, &fields);
    }
    auto* rule = mentor_tech_record<MentorNetRule>(import, name, &result);
    if (!rule)
        return result;
    import->units = kMkIn;
    rule->layer = fields.layer;
    // The conversion comes after import->units was set to kMkIn, so the values are taken in that
    // unit; the setting stays in force after the return.
    for (int i = 0; i < kMtNetRuleValues; ++i)
        rule->values[i] = mentor_length(import, fields.values[i]);
    rule->next = import->net_rules;
    import->net_rules = rule;
    return 0;
}

// ---- layer creation ---------------------------------------------------------------

void mentor_style_layer(LayerRec* layer, const MentorLayer* line)
{
    // Gives a design layer the type, short name and colour of a line of the layers file.
    lyr_put_type(layer, mentor_layer_type(line));
    str_copy_n(layer->name, mentor_layer_short_name(line), sizeof layer->name);
    // The remainder brings the colour into a range of sixteen: 18 becomes 2.
    layer->draw_color = line->colour % 16;
    layer->flash_color = line->colour % 16;
}

// Turns the layer with this number into a drill layer. It returns null if there is no such layer,
// so users of the stored pointers have to test them.
LayerRec* mentor_drill_layer(AppState* app, int number, const char* name, int colour)
{
    LayerRec* layer = lyr_find(app->current_list, number);
    if (!layer)
        return nullptr;
    lyr_put_type(layer, kMtNcData);
    str_copy_n(layer->name, name, sizeof layer->name);
    layer->draw_color = colour;
    layer->flash_color = colour;
    // Every drill layer gets the same table, found again by name after the first call has added
    // it.
    lyr_put_tool_table(layer, nc_tbl_find_or_add(app, nc_tbl_list(app), kMtToolTable));
    return layer;
}

// Frees the member nodes and empties the set but not the set itself, because the probe lives on
// the stack.
void mentor_set_free_members(LayerSet* set)
{
    for (LayerSetMember* m = set->first; m;) {
        LayerSetMember* next = m->next;
        mem_free(m, sizeof(LayerSetMember));
        m = next;
    }
    set->first = set->last = nullptr;
}

// The layer set and drill layer of a rule's span; number is the next free layer number.
void mentor_buried_span(MentorImport* import, MentorLayerRule* rule, int* number)
{
    AppState* app = import->state;
    LayerSetList* sets = dsn_layer_sets(app);
    // A span within one physical layer needs neither set nor drill layer, and its rule keeps -1.
    if (!sets || rule->low == rule->high)
        return;
    // Scratch set with the span's layers, compared with the existing sets before a new one is
    // made.
    LayerSet probe{};
    int order = 1;
    bool inside = false;
    // Collects low to high inclusive and relies on the ascending list. For a rule from 2 to 4 in a
    // stack of 1 to 6, layers 2, 3 and 4 become members 1, 2 and 3.
    for (MentorPhysLayer* p = import->phys_layers; p; p = p->next) {
        inside = inside || p == rule->low;
        // p->layer is filled in by mentor_create_layers, which therefore has to run its physical
        // layer loop first.
        if (inside)
            lyr_set_put_member(&probe, order++, p->layer);
        if (p == rule->high)
            break;
    }
    // Rules with the same span share one set; no second drill layer is made and number does not
    // advance.
    if (LayerSet* same = lyr_set_find_equal(sets, &probe)) {
        rule->set_number = same->number;
        mentor_set_free_members(&probe);
        return;
    }
    const int set_number = lyr_set_free_number(sets);
    LayerSet* set = lyr_set_get(sets, set_number);
    if (!set) {
        mentor_set_free_members(&probe);
        return;
    }
    // The members are added anew rather than handed over, so the probe's nodes can be freed
    // afterwards.
    for (LayerSetMember* m = probe.first; m; m = m->next)
        lyr_set_put_member(set, m->order, m->layer);
    mentor_set_free_members(&probe);
    rule->set_number = set_number;
    char name[32];
    // The numbers are those of the physical layers, not of the design: a rule from 2 to 4 gives
    // "Buried-2-4" and the set name "PhysLyr_2-4".
    str_format(name, sizeof name, "Buried-%d-%d", rule->low->number, rule->high->number);
    LayerRec* drill = mentor_drill_layer(app, (*number)++, name, 2);
    lyr_set_put_drill_layer(set, drill);
    lyr_set_put_type(set, 1);
    str_format(name, sizeof name, "PhysLyr_%d-%d", rule->low->number, rule->high->number);
    lyr_set_put_name(set, name);
}

// Counts one created layer for the progress display. False means the import was cancelled and the
// caller's loop must end.
bool mentor_create_step(MentorImport* import, long* n)
{
    if (!mentor_progress_step(++*n, nullptr)) {
        mentor_cancel(import);
        return false;
    }
    return true;
}

// For chains whose records own their name. The layers a rule points to are not followed; they are
// freed through their own chain.
template <class T>
void mentor_free_chain(T* first)
{
    while (first) {
        T* next = first->next;
        mentor_text_free(first->name);
        mem_free(first, sizeof(T));
        first = next;
    }
}

}  // namespace

// Compares without regard to case; a null name finds nothing.
MentorPhysLayer* mentor_phys_layer_find(const MentorImport* import, const char* name)
{
    if (!name)
        return nullptr;
    for (MentorPhysLayer* p = import->phys_layers; p; p = p->next)
        if (str_icompare(p->name, name) == 0)
            return p;
    return nullptr;
}

// Takes the head of a list, so it serves pin and via rules alike. A null name finds nothing.
MentorLayerRule* mentor_rule_find(MentorLayerRule* rules, const char* name)
{
    for (MentorLayerRule* r = rules; r && name; r = r->next)
        if (str_icompare(r->name, name) == 0)
            return r;
    return nullptr;
}

// Layers are not compared: of several rules with one name, the one nearest the head, read last, is
// returned.
MentorNetRule* mentor_net_rule_find(MentorNetRule* rules, const char* name)
{
    for (MentorNetRule* r = rules; r && name; r = r->next)
        if (str_icompare(r->name, name) == 0)
            return r;
    return nullptr;
}

// Hands a statement to its reader by keyword code. A nonzero result makes mentor_read_technology
// stop; passed-over statements are noted with import_skip and do not fail.
int mentor_tech_statement(MentorImport* import, MentorToken* token)
{
    const std::int32_t code = mentor_keyword(token->text);
    switch (code) {
    case 151: return mentor_tech_physical_layer(import, token);
    case 152: return mentor_tech_layer_rule(import, token, &import->pin_rules);
    case 153: return mentor_tech_layer_rule(import, token, &import->via_rules);
    case 156: return mentor_tech_net_rule(import, token, false);
    case 157: return mentor_tech_net_rule(import, token, true);
    case 160: {
        import_skip(token->start_line, "the %.60s statement was passed over", token->text);
        if (mentor_expect_open(token))
            return 1;
        mentor_token_next(token);
        return mentor_skip_statement(token);
    }
    default: break;
    }
    if (code >= kMkFirstGeometry && code <= kMkLastGeometry)
        return 1;  // a geometry statement has no place here
    // "$$define_rule_underpad", the other technology statements and any other "$$" word
    import_skip(token->start_line, "the %.60s statement was passed over", token->text);
    return mentor_skip_statement(token);
}

// Reads the file statement by statement and then makes the design's layers. It does nothing after
// an earlier abort, and each way out of the loop runs the same closing steps.
int mentor_read_technology(MentorImport* import)
{
    if (import->abort)
        return 1;
    std::FILE* file = mentor_open_file(import, import->technology_path, "Technology");
    if (!file)
        return 1;
    mentor_progress_file(file, "Loading Technology File");
    MentorToken* token = mentor_token_open(import->state, file);
    if (!token) {
        mentor_close_file(import, file);
        mentor_progress_end();
        return mentor_error(import, nullptr, "Out of Memory ");
    }
    token->import = import;
    import->reading = token;
    for (;;) {
        if (mentor_next_statement(token)) {
            if (!import->abort)
                mentor_error(import, token, "Syntax Error: Unexpected String\n");
            break;
        }
        // The normal end of the file, reached without an error.
        if (token->kind == kMentorEnd)
            break;
        char statement[kMentorTextBytes];
        // The keyword is saved because reading the statement overwrites token->text, and the
        // message below needs it.
        str_copy_n(statement, token->text, sizeof statement);
        if (mentor_tech_statement(import, token)) {
            // a statement that failed without saying why still stops the import
            if (!import->error_text[0]) {
                char text[kMentorTextBytes + 32];
                str_format(text, sizeof text, "Syntax Error in %s\n", statement);
                mentor_error(import, token, text);
            }
            break;
        }
        if (!mentor_progress_step(token->line, nullptr)) {
            mentor_cancel(import);
            break;
        }
    }
    // The file is detached from the token before the token is closed, as mentor_close_file closes
    // it afterwards.
    token->file = nullptr;
    import->reading = nullptr;
    mentor_token_close(token);
    mentor_close_file(import, file);
    mentor_progress_end();
    // Layers wait for the end of the file because they need the full stack-up and all pin and via
    // rules.
    if (!import->abort)
        mentor_create_layers(import);
    return import->abort;
}

// The order of the steps matters: physical layers first, as buried spans refer to them, then drill
// layers, and last the layer names that are still without a design layer.
int mentor_create_layers(MentorImport* import)
{
    AppState* app = import->state;
    // An upper bound for the progress display: a layer name already placed on a physical layer
    // takes no step of its own.
    long total = 0;
    for (MentorPhysLayer* p = import->phys_layers; p; p = p->next)
        ++total;
    for (MentorLayer* line = import->layer_first; line; line = line->next)
        ++total;
    mentor_progress_count("Creating Layers", total);
    long n = 0;
    int number = 0;
    for (MentorPhysLayer* p = import->phys_layers; p; p = p->next) {
        // Design numbers run from 0 whatever the physical numbers are, so physical layers 1, 2 and
        // 3 become 0, 1 and 2.
        LayerRec* layer = lyr_find(app->current_list, number++);
        if (!layer)
            break;
        // Kept for mentor_buried_span, which builds its sets from these pointers.
        p->layer = layer;
        if (p->line1) {
            mentor_style_layer(layer, p->line1);
            mentor_layer_add_design_layer(p->line1, layer);
        } else {
            str_copy_n(layer->name, p->name, sizeof layer->name);
        }
        // The second name is attached to the same design layer. It takes over type and name only
        // if it is a top or bottom layer; the colours set from the first name stay.
        if (p->line2) {
            mentor_layer_add_design_layer(p->line2, layer);
            const int type = mentor_layer_type(p->line2);
            if (type == kMtTop || type == kMtBottom) {
                lyr_put_type(layer, type);
                str_copy_n(layer->name, mentor_layer_short_name(p->line2), sizeof layer->name);
            }
        }
        if (!mentor_create_step(import, &n))
            break;
    }
    // With four physical layers number goes from 4 to 100, so the two drill layers get 100 and 101
    // and the first buried span 102. With 120 physical layers it stays at 120 and no copper layer
    // is overwritten.
    if (number < kMtFirstDrillNumber || import->abort)
        number = kMtFirstDrillNumber;
    import->unplated_drill = mentor_drill_layer(app, number++, "Unplated", 3);
    import->plated_drill = mentor_drill_layer(app, number++, "Plated-ThruHole", 2);
    // Pin rules come before via rules, so a via rule with the same span picks up the set already
    // made.
    for (MentorLayerRule* rule = import->pin_rules; rule; rule = rule->next)
        mentor_buried_span(import, rule, &number);
    for (MentorLayerRule* rule = import->via_rules; rule; rule = rule->next)
        mentor_buried_span(import, rule, &number);
    for (MentorLayer* line = import->layer_first; line && !import->abort; line = line->next) {
        // Already placed on a physical layer above, so it needs no layer of its own.
        if (line->design_layers)
            continue;
        LayerRec* layer = lyr_find(app->current_list, number++);
        if (!layer)
            break;
        mentor_style_layer(layer, line);
        mentor_layer_add_design_layer(line, layer);
        if (!mentor_create_step(import, &n))
            break;
    }
    // Pairing waits until all layers have been created.
    if (!import->abort)
        mentor_layer_pairs(import);
    mentor_progress_end();
    return import->abort;
}

// Rules go before the physical layers they point to. Names are freed with their records, the
// design's own layers remain, and the cleared heads make a second call do nothing.
void mentor_technology_free(MentorImport* import)
{
    mentor_free_chain(import->via_rules);
    mentor_free_chain(import->pin_rules);
    mentor_free_chain(import->net_rules);
    mentor_free_chain(import->phys_layers);
    import->via_rules = import->pin_rules = nullptr;
    import->net_rules = nullptr;
    import->phys_layers = nullptr;
}
