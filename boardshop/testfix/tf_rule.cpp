// The design's fixture rule ("*TESTFIXTURE_RULE"): test point colours and
// size, drill rule, deflection mode, stagger rule, the test point filters
// with their two sections and macro commands, the definition lists, and
// the drill sizes the fixture drills may use.
#include <cstdlib>
#include <cstring>

#include "checks/checks.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "testfix/testfix.h"
#include "testfix/tf_io.h"

namespace {

constexpr const char* kTfSettingsSection = "Flying Probe";
// the filter entries' types in their list order
constexpr int kTfFilterTypes[4] = {4, 3, 1, 2};

// a settings key as an integer, the default when missing or empty
int tf_rule_setting(const char* key, int def)
{
    char text[64] = "";
    ini_read(kTfSettingsSection, key, "", text, sizeof text);
    // Text that does not start with a number counts as present, so atoi turns it into 0 and the
    // default is not used.
    return text[0] ? std::atoi(text) : def;
}

// Stores plain decimal text, the form tf_rule_setting reads back.
void tf_rule_put_setting(const char* key, long value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%ld", value);
    ini_write(kTfSettingsSection, key, text);
}

// A null list gives a null first record, so loops built on this simply do not run. The cast is
// unchecked: Rec must be the type that the list really holds.
template <class Rec>
Rec* tf_list_first(ListHead* list)
{
    return list ? static_cast<Rec*>(list->first) : nullptr;
}

}  // namespace

FixtureRule* tf_rule_new() { return tf_zalloc<FixtureRule>(); }

// Colours and point size come from the user's settings, with the given numbers as fallback; the
// other values are fixed. The filter and definition lists are emptied on the way, so the rule must
// already hold valid list heads.
int tf_rule_defaults(AppState*, FixtureRule* rule)
{
    if (!rule)
        return 0;
    rule->filter_confirmed = 0;
    rule->top_color = tf_rule_setting("Top TP Color", 2);
    rule->bottom_color = tf_rule_setting("Bot TP Color", 4);
    rule->thru_color = tf_rule_setting("Thru TP Color", 6);
    rule->tp_size = tf_rule_setting("TP Size", 381000);
    rule->min_oversize = 25400;
    rule->max_oversize = 63500;
    rule->use_defl_angle = 1;
    tp_genfilter_defaults(&rule->gen_filter);
    tp_dfilters_reset(&rule->dcode_filters);
    tf_pindefs_clear(&rule->stiffener_defs);
    tf_pindefs_clear(&rule->probe_defs);
    // Staggering on, with the distance beyond which a point counts as far from its neighbour.
    rule->stagger = StaggerRule{1, 1270000};
    return 1;
}

// The design keeps the rule; callers borrow it. Without an application or a design the result is
// null, which the accessors below accept.
FixtureRule* tf_rule_of(AppState* app) { return app && app->design ? app->design->fixture_rule : nullptr; }

// Without a rule, this and the next four accessors answer with the fallback numbers of
// tf_rule_defaults, so a change to one place needs the same change in the other. The point size
// given here does not look at the user's setting.
int tf_rule_defl_mode(const FixtureRule* rule) { return rule ? rule->use_defl_angle : 1; }
std::int32_t tf_rule_min_oversize(const FixtureRule* rule) { return rule ? rule->min_oversize : 25400; }
std::int32_t tf_rule_max_oversize(const FixtureRule* rule) { return rule ? rule->max_oversize : 63500; }
std::int32_t tf_rule_tp_size(const FixtureRule* rule) { return rule ? rule->tp_size : 381000; }
std::int32_t tf_rule_threshold(const FixtureRule* rule) { return rule ? rule->stagger.threshold : 1270000; }

// Sides are 1 top, 2 bottom and 3 through; any other side, or no rule, gives colour 1.
int tf_rule_tp_color(const FixtureRule* rule, int side)
{
    if (!rule)
        return 1;
    switch (side) {
    case 1:
        return rule->top_color;
    case 2:
        return rule->bottom_color;
    case 3:
        return rule->thru_color;
    default:
        return 1;
    }
}

// Points into the rule itself, so the list is valid only as long as the rule is.
ListHead* tf_rule_probe_defs(FixtureRule* rule) { return rule ? &rule->probe_defs : nullptr; }
ListHead* tf_rule_stiffener_defs(FixtureRule* rule) { return rule ? &rule->stiffener_defs : nullptr; }

// The code in what selects the question: 1 complete filters, 2 any definitions, 3 stiffener
// definitions, 4 probe definitions. Other codes answer 0.
int tf_rule_has(const FixtureRule* rule, int what)
{
    if (!rule)
        return 0;
    const bool tools = rule->stiffener_defs.first != nullptr, probes = rule->probe_defs.first != nullptr;
    switch (what) {
    case 1:
        // The general filter is part of the rule, so its address is never null and the answer
        // depends on the four dcode filters. The const_cast is for a search that only reads the
        // list.
        return tp_genfilter_present(&rule->gen_filter) &&
               tp_dfilter_complete(const_cast<ListHead*>(&rule->dcode_filters));
    case 2:
        return tools || probes;
    case 3:
        return tools;
    case 4:
        return probes;
    default:
        return 0;
    }
}

// Stores the value as given, with no comparison with the maximum, and hands the same pointer back,
// null included.
FixtureRule* tf_rule_set_min_oversize(FixtureRule* rule, int value)
{
    if (rule)
        rule->min_oversize = value;
    return rule;
}

FixtureRule* tf_rule_set_max_oversize(FixtureRule* rule, int value)
{
    if (rule)
        rule->max_oversize = value;
    return rule;
}

// Changes the open design's rule and the user's settings together. The keys must match those in
// tf_rule_defaults, which is how the colours reach rules set up later.
int mc_testpt_setcolor(FixtureRule* rule, int top, int bottom, int thru)
{
    if (!rule)
        return 0;
    rule->top_color = top;
    rule->bottom_color = bottom;
    rule->thru_color = thru;
    tf_rule_put_setting("Top TP Color", top);
    tf_rule_put_setting("Bot TP Color", bottom);
    tf_rule_put_setting("Thru TP Color", thru);
    return 1;
}

int mc_testpt_setsize(FixtureRule* rule, int size)
{
    if (!rule)
        return 0;
    rule->tp_size = size;
    // Also becomes the starting size for rules that tf_rule_defaults fills later.
    tf_rule_put_setting("TP Size", size);
    return 1;
}

// Walks every net and counts the points whose probed field is 0; a net without a test point list
// adds nothing.
int tf_unprobed_count(AppState* app)
{
    int n = 0;
    for (NetRec* net = net_first(app); net; net = net_next(net))
        for (auto* tp = tf_list_first<TestPoint>(net_test_points(net)); tp; tp = tp->next)
            if (tp->probed == 0)
                ++n;
    return n;
}

// ---- section -------------------------------------------------------------------------------

int tf_rule_write(AppState*, FixtureRule* rule, std::FILE* stream)
{
    // Nothing is written for a missing rule, and the result is the same 0 as for success.
    if (!rule)
        return 0;
    // Each writer returns nonzero on failure, so the chain stops at the first failed write and the
    // whole function returns 1 for failure and 0 for success. This is the reverse of tf_rule_read,
    // where 1 means success.
    return tf_line(stream, "*TESTFIXTURE_RULE") || tp_genfilter_write(&rule->gen_filter, stream) ||
           tp_dfilters_write(&rule->dcode_filters, stream) ||
           tf_pindefs_write(&rule->probe_defs, stream, "TFPINDEFS") ||
           tf_pindefs_write(&rule->stiffener_defs, stream, "TFTOOLDEFS") || tf_line(stream, "TFSTAGGER") ||
           dsn_printf(stream, "%s %d\n", "DO", int(rule->stagger.do_stagger)) ||
           dsn_printf(stream, "%s %d\n", "STYLE", 0) ||
           dsn_printf(stream, "%s %ld\n", "THRESHOLD", long(rule->stagger.threshold)) ||
           tf_line(stream, "END_TFSTAGGER") || tf_line(stream, "TFDRLRULE") ||
           dsn_printf(stream, "%s %ld\n", "MAXOVERSIZE", long(rule->max_oversize)) ||
           dsn_printf(stream, "%s %ld\n", "MINOVERSIZE", long(rule->min_oversize)) ||
           tf_line(stream, "END_TFDRLRULE") ||
           dsn_printf(stream, "%s %d\n", "USEDEFLANGLE", int(rule->use_defl_angle)) ||
           tf_line(stream, "*END_TESTFIXTURE_RULE");
}

int tf_rule_read(AppState* app, FixtureRule* rule, std::FILE* stream)
{
    // The section still has to be consumed, or the caller would go on reading in the middle of it.
    if (!rule)
        return dsn_skip_section(stream, DK_S_END_TESTFIXTURE_RULE);
    static const TfKey kDrill[] = {
        TF_KEY_I(FixtureRule, "MAXOVERSIZE", max_oversize, 1),
        TF_KEY_I(FixtureRule, "MINOVERSIZE", min_oversize, 1),
    };
    char word[128];
    // Entries may come in any order and words without a branch are passed over. A value missing
    // from the section keeps what the rule held before. Only the end mark gives 1; running out of
    // words gives 0.
    while (dsn_read_word(stream, word, sizeof word)) {
        if (tf_word_is(word, "*END_TESTFIXTURE_RULE"))
            return 1;
        if (tf_word_is(word, "*TESTPT_FILTERS")) {
            // The reader updates existing entries only, so the rule's filter list must have been
            // filled by tp_dfilters_reset beforehand.
            tp_dfilters_read(&rule->dcode_filters, stream);
        } else if (tf_word_is(word, "*TESTPT_GENFILTER")) {
            tp_genfilter_read(&rule->gen_filter, stream);
        } else if (tf_word_is(word, "USEDEFLANGLE")) {
            dsn_read_int(stream, &rule->use_defl_angle);
        } else if (tf_word_is(word, "TFPINDEFS")) {
            tf_pindefs_read(&rule->probe_defs, stream);
        } else if (tf_word_is(word, "TFTOOLDEFS")) {
            tf_pindefs_read(&rule->stiffener_defs, stream);
        } else if (tf_word_is(word, "TFSTAGGER")) {
            char w2[128];
            // Stops at the end mark or when no word is left. Numbers are stored only if they were
            // read, so a damaged line leaves the earlier setting alone.
            while (dsn_read_word(stream, w2, sizeof w2) && !tf_word_is(w2, "END_TFSTAGGER")) {
                std::int32_t v = 0;
                if (tf_word_is(w2, "DO") && dsn_read_int(stream, &v))
                    rule->stagger.do_stagger = v;
                else if (tf_word_is(w2, "STYLE"))
                    dsn_read_int(stream, &v);  // always written as 0, never kept
                else if (tf_word_is(w2, "THRESHOLD") && dsn_read_int(stream, &v))
                    rule->stagger.threshold = v;
            }
        } else if (tf_word_is(word, "TFDRLRULE")) {
            // The 2 is the number of entries in kDrill and has to grow with that table.
            tf_keys_read(stream, "END_TFDRLRULE", kDrill, 2, rule, [](const char*) {});
        } else if (tf_word_is(word, "*DRILLTOOLS1")) {
            // an older file's fixture drills: into the design's fixture drill table
            if (!app)
                dsn_skip_section(stream, DK_S_END_DRILLTOOLS);
            else
                dsn_read_fixture_old_drill_tools(app, stream);
        }
    }
    return 0;
}

// ---- drill sizes ---------------------------------------------------------------------------

void tf_drill_sizes_from_table(ListHead* list, NcToolTable* table)
{
    // Sizes are added after those already in the list, in table order. Tools with a size of zero
    // or less are left out, and equal sizes are added again each time.
    if (!list || !table)
        return;
    for (auto* t = static_cast<NcTool*>(table->tools.first); t; t = t->next)
        if (t->size > 0)
            tf_drill_size_append(list, t->size);
}

// Only an exact match counts, and the first one is returned; the node still belongs to the list.
DrillSize* tf_drill_size_find(ListHead* list, std::int32_t size)
{
    for (auto* d = tf_list_first<DrillSize>(list); d; d = d->next)
        if (d->size == size)
            return d;
    return nullptr;
}

int tf_drill_size_has(ListHead* list, std::int32_t size) { return tf_drill_size_find(list, size) ? 1 : 0; }

int tf_drill_size_count(ListHead* list)
{
    int n = 0;
    for (auto* d = tf_list_first<DrillSize>(list); d; d = d->next)
        ++n;
    return n;
}

// Does not look for an equal size; a caller wanting unique entries checks with tf_drill_size_has
// first. The new node belongs to the list and is released through tf_drill_size_remove.
DrillSize* tf_drill_size_append(ListHead* list, std::int32_t size)
{
    if (!list)
        return nullptr;
    auto* d = tf_zalloc<DrillSize>();
    d->size = size;
    slist_append(list, d);
    return d;
}

// Returns the node that followed the removed one, which lets a caller delete while walking. The
// node must be a member of this list.
DrillSize* tf_drill_size_remove(ListHead* list, DrillSize* node)
{
    if (!list || !node)
        return nullptr;
    // Read before the node is freed, since both the unlinking and the result need it.
    DrillSize* next = node->next;
    slist_unlink_at(list, slist_prev_of(list, node), next);
    tf_free_bytes(node, sizeof(DrillSize));
    return next;
}

void tf_drill_sizes_clear(ListHead* list)
{
    // The loop has no step of its own: each removal supplies the next node, and null ends it.
    for (auto* d = tf_list_first<DrillSize>(list); d;)
        d = tf_drill_size_remove(list, d);
}

// Picks the smallest listed size that is at least d + a and exceeds it by no more than b. With d =
// 1000000, a = 25400 and b = 63500 the target is 1025400: of 1000000, 1050000 and 1100000 the
// first is too small and 1050000 wins with an excess of 24600. If 1100000 were the only size, its
// excess of 74600 would give 0.
std::int32_t tf_drill_size_pick(ListHead* list, std::int32_t d, std::int32_t a, std::int32_t b)
{
    // The sum is made in 64 bits, so a large diameter plus allowance cannot overflow.
    const std::int64_t want = std::int64_t(d) + a;
    // Also a ceiling: a size that exceeds the target by this much or more is never chosen.
    std::int64_t best_diff = 100000000;
    std::int32_t best = 0;
    for (auto* s = tf_list_first<DrillSize>(list); s; s = s->next) {
        const std::int64_t diff = s->size - want;
        if (diff >= 0 && diff < best_diff) {
            best_diff = diff;
            best = s->size;
        }
    }
    // Zero doubles as the answer for no suitable size.
    return best && best - want <= b ? best : 0;
}

// ---- test point filters --------------------------------------------------------------------

void tp_genfilter_defaults(TestPointGenFilter* filter)
{
    // The values are positional, so they depend on the order in which the structure declares its
    // members; inserting one there shifts them.
    if (filter)
        *filter = TestPointGenFilter{0, 0, 1, 1, 0, 0, 0};
}

int tp_genfilter_present(const TestPointGenFilter* filter) { return filter ? 1 : 0; }

void tp_dfilters_clear(ListHead* list)
{
    if (!list)
        return;
    for (auto* f = tf_list_first<TestPointDcodeFilter>(list); f;) {
        // The link has to be fetched before its record is freed.
        auto* next = f->next;
        tf_free_bytes(f, sizeof(TestPointDcodeFilter));
        f = next;
    }
    // The records were freed without unlinking, so the head must be reset by hand to leave a valid
    // empty list.
    list->first = list->last = nullptr;
    list->count = 0;
}

// Rebuilds the list with exactly one entry for each type in kTfFilterTypes, enabled on both sides.
// Clearing first prevents duplicates, of which tp_dfilter_find would only ever see the first.
void tp_dfilters_reset(ListHead* list)
{
    if (!list)
        return;
    tp_dfilters_clear(list);
    for (int type : kTfFilterTypes) {
        auto* f = tf_zalloc<TestPointDcodeFilter>();
        f->type = type;
        f->top = f->bottom = 1;
        slist_append(list, f);
    }
}

TestPointDcodeFilter* tp_dfilter_find(ListHead* list, int type)
{
    for (auto* f = tf_list_first<TestPointDcodeFilter>(list); f; f = f->next)
        if (f->type == type)
            return f;
    return nullptr;
}

// Extra entries do not matter; one missing type is enough for 0, and so is a null list.
int tp_dfilter_complete(ListHead* list)
{
    for (int type : kTfFilterTypes)
        if (!tp_dfilter_find(list, type))
            return 0;
    return 1;
}

// The field must have room for 80 characters, and a null text empties it. One closing comma is
// dropped: "10,11," becomes "10,11", while "10,," still ends in a comma.
void tp_dfilter_set_text(char* field, const char* text)
{
    str_copy_n(field, text ? text : "", 80);
    const std::size_t n = std::strlen(field);
    if (n && field[n - 1] == ',')
        field[n - 1] = '\0';
}

int tp_genfilter_write(const TestPointGenFilter* g, std::FILE* stream)
{
    if (!g)
        return 0;
    // Always uses the longest of the line forms that tp_genfilter_read knows. The seven numbers
    // are matched by position there, so both sides must keep the same order.
    return tf_line(stream, "*TESTPT_GENFILTER") ||
           dsn_printf(stream, "%s %d %d %d %d %d %d %ld\n", "TESTPT_GENFILTER3", int(g->apply_top_mask),
                      int(g->apply_bottom_mask), int(g->end_points_only), int(g->offset),
                      int(g->single_point_nets), int(g->test_all_if_few), long(g->offset_size)) ||
           tf_line(stream, "*END_TESTPT_GENFILTER");
}

int tp_genfilter_read(TestPointGenFilter* g, std::FILE* stream)
{
    // the four line forms: how many numbers each holds
    static const struct {
        const char* word;
        int count;
    } kForms[] = {{"TESTPT_GENFILTER", 4}, {"TESTPT_GENFILTER1", 5}, {"TESTPT_GENFILTER2", 6}, {"TESTPT_GENFILTER3", 7}};
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (tf_word_is(word, "*END_TESTPT_GENFILTER"))
            return 1;
        bool known = false;
        for (const auto& form : kForms) {
            if (!tf_word_is(word, form.word))
                continue;
            known = true;
            // Starts at zero, so a slot that the read leaves untouched counts as 0.
            std::int32_t v[7] = {};
            dsn_read_ints(stream, v, form.count);
            g->apply_top_mask = v[0];
            g->apply_bottom_mask = v[1];
            g->end_points_only = v[2];
            g->offset = v[3];
            g->single_point_nets = form.count >= 5 ? v[4] : 0;
            // The sixth number changes its meaning with the form. In "TESTPT_GENFILTER2 1 1 0 1 0
            // 500" the 500 is v[5] and becomes offset_size, with test_all_if_few set to 1; in the
            // seven-number form v[5] is test_all_if_few and the size follows in v[6].
            if (form.count == 7) {
                g->test_all_if_few = v[5];
                g->offset_size = v[6];
            } else {
                g->test_all_if_few = 1;
                g->offset_size = form.count == 6 ? v[5] : 0;
            }
            break;
        }
        // An unknown word is recorded and ends this reader with 0; tf_rule_read ignores that
        // result and continues with the next word.
        if (!known) {
            dsn_record_unknown(stream, word);
            return 0;
        }
    }
    return 0;
}

// Returns 1 on failure and 0 on success, as the chain in tf_rule_write expects. A null or empty
// list still produces the two section marks.
int tp_dfilters_write(ListHead* list, std::FILE* stream)
{
    if (tf_line(stream, "*TESTPT_FILTERS"))
        return 1;
    for (auto* f = tf_list_first<TestPointDcodeFilter>(list); f; f = f->next) {
        // One line per type: type, top, bottom, smallest size, then the three quoted lists for
        // both sides, top only and bottom only. tp_dfilters_read takes them in this order.
        if (dsn_printf(stream, "%s %d %d %d %ld ", "TESTPT_FILTER1", int(f->type), int(f->top), int(f->bottom),
                       long(f->min_size)) ||
            dsn_write_quoted(stream, f->both) || dsn_printf(stream, " ") || dsn_write_quoted(stream, f->top_only) ||
            dsn_printf(stream, " ") || dsn_write_quoted(stream, f->bottom_only) || dsn_printf(stream, "\n"))
            return 1;
    }
    return tf_line(stream, "*END_TESTPT_FILTERS");
}

int tp_dfilters_read(ListHead* list, std::FILE* stream)
{
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (tf_word_is(word, "*END_TESTPT_FILTERS"))
            return 1;
        if (!tf_word_is(word, "TESTPT_FILTER1")) {
            dsn_record_unknown(stream, word);
            return 0;
        }
        // The whole entry is read before its type is looked up, so skipping an unknown type leaves
        // the stream at the next entry.
        std::int32_t v[4] = {};
        dsn_read_ints(stream, v, 4);
        char texts[3][80] = {};
        for (auto& t : texts)
            dsn_read_quoted(stream, t, sizeof t);
        // No entry is ever created here; a repeated type overwrites the values of the earlier
        // line.
        TestPointDcodeFilter* f = tp_dfilter_find(list, v[0]);
        if (!f)
            continue;
        f->top = v[1];
        f->bottom = v[2];
        f->min_size = v[3];
        // Each copy takes the full size of its target field, so these fields must not be larger
        // than the 80-byte buffers.
        std::memcpy(f->both, texts[0], sizeof f->both);
        std::memcpy(f->top_only, texts[1], sizeof f->top_only);
        std::memcpy(f->bottom_only, texts[2], sizeof f->bottom_only);
    }
    return 0;
}

// The text goes to the list for both sides (which = 0), top only (1) or bottom only (2). An
// unknown type or another which changes nothing and returns 0.
int mc_testpt_dcodefil(FixtureRule* rule, int type, int which, const char* text)
{
    TestPointDcodeFilter* f = rule ? tp_dfilter_find(&rule->dcode_filters, type) : nullptr;
    if (!f || which < 0 || which > 2)
        return 0;
    tp_dfilter_set_text(which == 0 ? f->both : which == 1 ? f->top_only : f->bottom_only, text);
    return 1;
}

int mc_testpt_genfil(FixtureRule* rule, int field, int value)
{
    if (!rule)
        return 0;
    TestPointGenFilter& g = rule->gen_filter;
    // The position in this table is the field number used by the macro command. Number 4 is null
    // and therefore refused; 5 and 6 reach single_point_nets and test_all_if_few.
    std::int32_t* words[7] = {&g.apply_top_mask, &g.apply_bottom_mask, &g.end_points_only, &g.offset, nullptr,
                              &g.single_point_nets, &g.test_all_if_few};
    if (field < 0 || field > 6 || !words[field])
        return 0;
    *words[field] = value;
    return 1;
}

// Sets offset_size, the one general filter value that mc_testpt_genfil cannot reach.
int mc_testpt_genfil_minsize(FixtureRule* rule, int size)
{
    if (!rule)
        return 0;
    rule->gen_filter.offset_size = size;
    return 1;
}

// Here which = 0 is the top flag and 1 the bottom flag, unlike mc_testpt_dcodefil, where 0 stands
// for both sides.
int mc_testpt_sidefil(FixtureRule* rule, int type, int which, int value)
{
    TestPointDcodeFilter* f = rule ? tp_dfilter_find(&rule->dcode_filters, type) : nullptr;
    if (!f || (which != 0 && which != 1))
        return 0;
    (which == 0 ? f->top : f->bottom) = value;
    return 1;
}

// Sets the smallest size for one filter type; the other types keep theirs, and a type not in the
// list returns 0.
int mc_testpt_minsizefil(FixtureRule* rule, int type, int size)
{
    TestPointDcodeFilter* f = rule ? tp_dfilter_find(&rule->dcode_filters, type) : nullptr;
    if (!f)
        return 0;
    f->min_size = size;
    return 1;
}
