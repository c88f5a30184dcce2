// Flying-probe rules: the design's FpRule (Probot orientation, alignment
// and RAID switches, the adjacency distance by default and per layer name),
// its "FPRULE" section of the design file and the macro commands that set it.
#include <cctype>
#include <cstring>

#include "design/design.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "testfix/testfix.h"
#include "testfix/tf_io.h"

namespace {

FpLayerDist* fpr_first(const ListHead* list) { return list ? static_cast<FpLayerDist*>(list->first) : nullptr; }

// The layer name of FPRULE_ADJDISTLYR: a word, or a text in double quotes
// (a name with blanks).
void fpr_read_name(std::FILE* stream, char* out, int size)
{
    // Skips line ends as well as blanks. An empty name without quotes would therefore take the
    // next keyword as the name, which is why fp_rule_write puts empty names in quotes.
    int c = std::fgetc(stream);
    while (c != EOF && std::isspace(c))
        c = std::fgetc(stream);
    // A name longer than the buffer is cut, but read to its end, so the stream still stands behind
    // it.
    int n = 0;
    if (c == '"') {
        for (c = std::fgetc(stream); c != EOF && c != '"' && c != '\n'; c = std::fgetc(stream))
            if (n < size - 1)
                out[n++] = char(c);
    } else {
        for (; c != EOF && !std::isspace(c); c = std::fgetc(stream))
            if (n < size - 1)
                out[n++] = char(c);
        // Gives back the blank that ended the word. In the quoted form the closing quote is used
        // up instead.
        if (c != EOF)
            std::ungetc(c, stream);
    }
    out[n] = '\0';
}

long fpr_read_long(std::FILE* stream)
{
    // a damaged number is a fault of the design load (dsn_read_int)
    std::int32_t v = 0;
    // A number that cannot be read counts as 0, and the callers store that 0.
    return dsn_read_int(stream, &v) ? v : 0;
}

// the entries block after FPRULE_ADJDISTS, up to its end word
void fpr_read_dists(FpRule* rule, std::FILE* stream)
{
    // A new block replaces the entries the rule had instead of adding to them.
    fp_layer_dists_clear(&rule->dists);
    // The entry being read. It belongs to this function until its end word hands it to the list.
    FpLayerDist* entry = nullptr;
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (tf_word_is(word, "END_FPRULE_ADJDISTS")) {
            // Leaves the loop and does not return, so that an entry still open is freed below.
            break;
        } else if (tf_word_is(word, "FPRULE_ADJDIST")) {
            if (entry)
                tf_free_bytes(entry, sizeof *entry);  // an entry never ended is dropped
            entry = fp_layer_dist_new();
        } else if (tf_word_is(word, "FPRULE_ADJDISTVAL")) {
            // The number is read even with no entry open, so that it is not taken for a keyword;
            // the name below is handled the same way.
            const long v = fpr_read_long(stream);
            if (entry)
                entry->distance = std::int32_t(v);
        } else if (tf_word_is(word, "FPRULE_ADJDISTLYR")) {
            // sizeof does not evaluate its operand, so this is fine while entry is null.
            char name[sizeof entry->layer_name];
            fpr_read_name(stream, name, sizeof name);
            if (entry)
                str_copy_n(entry->layer_name, name, sizeof entry->layer_name);
        } else if (tf_word_is(word, "END_FPRULE_ADJDIST")) {
            if (entry)
                fp_layer_dists_append(&rule->dists, entry);
            // The list owns the entry now. Without this, the next FPRULE_ADJDIST or the cleanup at
            // the end would free it while it is still linked.
            entry = nullptr;
        }
    }
    // Reached with an entry when the block or the stream ended before the entry's own end word.
    if (entry)
        tf_free_bytes(entry, sizeof *entry);
}

}  // namespace

FpRule* fp_rule_new()
{
    FpRule* rule = tf_zalloc<FpRule>();
    // The reset walks the list of distances, so the new record must start with an empty one.
    fp_rule_reset(rule);
    return rule;
}

// Sets the defaults and frees all layer entries. The getters for a null rule give the same values:
// swap_y 1 and the default distance.
int fp_rule_reset(FpRule* rule)
{
    if (!rule)
        return 0;
    rule->swap_y = 1;
    rule->align_both_sides = 0;
    rule->raid = 0;
    rule->default_distance = kFpDefaultAdjDistance;
    fp_layer_dists_clear(&rule->dists);
    return 1;
}

void fp_rule_free(FpRule* rule)
{
    if (!rule)
        return;
    // The entries go first, because the list head is part of the rule freed next.
    fp_layer_dists_clear(&rule->dists);
    tf_free_bytes(rule, sizeof *rule);
}

void fp_rule_copy(FpRule* target, const FpRule* source)
{
    // Copying a rule onto itself must stop here, since clearing the target would empty the source
    // as well.
    if (!target || !source || target == source)
        return;
    fp_layer_dists_clear(&target->dists);
    target->swap_y = source->swap_y;
    target->align_both_sides = source->align_both_sides;
    target->raid = source->raid;
    target->default_distance = source->default_distance;
    // Each entry is copied, so the two rules share no memory and can be freed separately.
    // Appending keeps the order.
    for (FpLayerDist* e = fpr_first(&source->dists); e; e = e->next) {
        FpLayerDist* copy = fp_layer_dist_new();
        copy->distance = e->distance;
        str_copy_n(copy->layer_name, e->layer_name, sizeof copy->layer_name);
        fp_layer_dists_append(&target->dists, copy);
    }
}

int fp_rule_swap_y(const FpRule* rule) { return rule ? rule->swap_y : 1; }

std::int32_t fp_rule_default_distance(const FpRule* rule)
{
    return rule ? rule->default_distance : kFpDefaultAdjDistance;
}

FpLayerDist* fp_layer_dist_new()
{
    FpLayerDist* e = tf_zalloc<FpLayerDist>();
    e->distance = kFpDefaultAdjDistance;
    return e;
}

void fp_layer_dists_clear(ListHead* list)
{
    // fp_layer_dists_remove returns the following entry, read before the current one is freed. A
    // null list ends the loop at once.
    for (FpLayerDist* e = fpr_first(list); e;)
        e = fp_layer_dists_remove(list, e);
}

// The list takes over the entry, which must not be in another list. Equal names are not checked
// here; mc_flyprobe_setlyradj looks for one before it appends.
void fp_layer_dists_append(ListHead* list, FpLayerDist* entry)
{
    if (!list || !entry)
        return;
    entry->next = nullptr;
    // last is null exactly when the list is empty, and then the entry becomes the first one too.
    if (list->last)
        static_cast<FpLayerDist*>(list->last)->next = entry;
    else
        list->first = entry;
    list->last = entry;
}

FpLayerDist* fp_layer_dists_remove(ListHead* list, FpLayerDist* entry)
{
    if (!list || !entry)
        return nullptr;
    // The links go forward only, so the predecessor is found by walking from the start. The entry
    // must belong to this list. prev stays null for the first entry, and then list->first is moved
    // on instead.
    FpLayerDist* prev = nullptr;
    for (FpLayerDist* e = fpr_first(list); e && e != entry; e = e->next)
        prev = e;
    FpLayerDist* next = entry->next;
    (prev ? prev->next : reinterpret_cast<FpLayerDist*&>(list->first)) = next;
    // When the only entry goes, prev is null, so first and last both end up null.
    if (list->last == entry)
        list->last = prev;
    tf_free_bytes(entry, sizeof *entry);
    return next;
}

FpLayerDist* fp_layer_dists_find(ListHead* list, const char* name)
{
    // The name must match exactly, including case, and the first match wins. A null name finds
    // nothing.
    for (FpLayerDist* e = fpr_first(list); e; e = e->next)
        if (name && std::strcmp(e->layer_name, name) == 0)
            return e;
    return nullptr;
}

int fp_layer_dists_has(ListHead* list, const char* name) { return fp_layer_dists_find(list, name) ? 1 : 0; }

FpRule* fp_rule_of(AppState* app) { return app && app->design ? app->design->fp_rules : nullptr; }

std::int32_t fp_layer_adj_distance(AppState*, const FpRule* rule, LayerRec* layer)
{
    if (!rule)
        return kFpDefaultAdjDistance;
    // An entry of the layer's own name comes before the default. The const_cast is harmless, as
    // the search only reads the list.
    if (layer)
        if (FpLayerDist* e = fp_layer_dists_find(const_cast<ListHead*>(&rule->dists), lyr_name(layer)))
            return e->distance;
    return rule->default_distance;
}

std::int32_t fp_max_adj_distance(AppState*, const FpRule* rule)
{
    if (!rule)
        return kFpDefaultAdjDistance;
    // Starts from the default, so a rule without entries gives just that. A default of 300000 with
    // entries of 200000 and 500000 gives 500000.
    std::int32_t largest = rule->default_distance;
    for (FpLayerDist* e = fpr_first(&rule->dists); e; e = e->next)
        largest = e->distance > largest ? e->distance : largest;
    return largest;
}

int fp_rule_write(const FpRule* rule, std::FILE* f)
{
    // No rule writes nothing and counts as success; 1 means that a write failed.
    if (!rule)
        return 0;
    // The && chain stops at the first failed line, and ok carries that through to the end.
    bool ok = std::fprintf(f, "%s\n", "FPRULE") >= 0 &&
              std::fprintf(f, "%s %ld\n", "FPRULEDEFADJDIST", long(rule->default_distance)) >= 0 &&
              std::fprintf(f, "%s %d\n", "FPRULEALIGNMENT", rule->align_both_sides) >= 0 &&
              std::fprintf(f, "%s %d\n", "FPRULESWAPY", rule->swap_y) >= 0 &&
              std::fprintf(f, "%s %d\n", "FPRULERAIDOUT", rule->raid) >= 0;
    // Without entries the whole block is left out. fp_rule_read then leaves the list alone, so it
    // should be given a fresh or reset rule.
    if (ok && rule->dists.first) {
        ok = std::fprintf(f, "%s\n", "FPRULE_ADJDISTS") >= 0;
        for (FpLayerDist* e = fpr_first(&rule->dists); e && ok; e = e->next) {
            // A name with a blank or tab would end early when read back as a plain word, and an
            // empty one would not be there at all, so these are put in quotes.
            const bool quoted = !e->layer_name[0] || std::strpbrk(e->layer_name, " \t") != nullptr;
            ok = std::fprintf(f, "%s\n", "FPRULE_ADJDIST") >= 0 &&
                 std::fprintf(f, "%s %ld\n", "FPRULE_ADJDISTVAL", long(e->distance)) >= 0 &&
                 std::fprintf(f, quoted ? "%s \"%s\"\n" : "%s %s\n", "FPRULE_ADJDISTLYR", e->layer_name) >= 0 &&
                 std::fprintf(f, "%s\n", "END_FPRULE_ADJDIST") >= 0;
        }
        ok = ok && std::fprintf(f, "%s\n", "END_FPRULE_ADJDISTS") >= 0;
    }
    ok = ok && std::fprintf(f, "%s\n", "END_FPRULE") >= 0;
    return ok ? 0 : 1;
}

int fp_rule_read(FpRule* rule, std::FILE* stream)
{
    char word[128];
    // Unknown words are skipped, and a setting missing from the section keeps the value the rule
    // already had.
    while (dsn_read_word(stream, word, sizeof word)) {
        if (tf_word_is(word, "END_FPRULE"))
            return 1;
        if (tf_word_is(word, "FPRULEDEFADJDIST"))
            rule->default_distance = std::int32_t(fpr_read_long(stream));
        else if (tf_word_is(word, "FPRULEALIGNMENT"))
            rule->align_both_sides = int(fpr_read_long(stream));
        else if (tf_word_is(word, "FPRULESWAPY"))
            rule->swap_y = int(fpr_read_long(stream));
        else if (tf_word_is(word, "FPRULERAIDOUT"))
            rule->raid = int(fpr_read_long(stream));
        else if (tf_word_is(word, "FPRULE_ADJDISTS"))
            fpr_read_dists(rule, stream);
    }
    // The stream ended before END_FPRULE; what was read up to then stays in the rule.
    return 0;
}

// ---- macro commands ----------------------------------------------------------------------

namespace {
// one flag of the design's rule
int fpr_set_flag(AppState* app, std::int32_t FpRule::*flag, int value)
{
    // The pointer to member lets the three switches share this code. The value is stored as given,
    // and 0 means that there is no rule to set.
    FpRule* rule = fp_rule_of(app);
    if (rule)
        rule->*flag = value;
    return rule ? 1 : 0;
}
}  // namespace

int mc_flyprobe_setswapy(AppState* app, int value) { return fpr_set_flag(app, &FpRule::swap_y, value); }
int mc_flyprobe_setalign(AppState* app, int value) { return fpr_set_flag(app, &FpRule::align_both_sides, value); }
int mc_flyprobe_setraid(AppState* app, int value) { return fpr_set_flag(app, &FpRule::raid, value); }

int mc_flyprobe_setdefadj(AppState* app, int distance)
{
    FpRule* rule = fp_rule_of(app);
    if (!rule)
        return 0;
    // Clearing the entries makes the new default hold for every layer, so distances of single
    // layers have to be set after it.
    rule->default_distance = distance;
    fp_layer_dists_clear(&rule->dists);
    return 1;
}

int mc_flyprobe_setlyradj(AppState* app, int distance, int layer_number)
{
    FpRule* rule = fp_rule_of(app);
    // The layer must exist in the current list, otherwise nothing is stored and the result is 0.
    LayerRec* layer = app ? lyr_find_existing(app->current_list, layer_number) : nullptr;
    if (!rule || !layer)
        return 0;
    // An existing entry is changed in place, so setting a layer twice leaves one entry with the
    // last distance.
    FpLayerDist* e = fp_layer_dists_find(&rule->dists, lyr_name(layer));
    if (!e) {
        e = fp_layer_dist_new();
        // The entry keeps a copy of the name and no link to the layer, so it stops matching once
        // the layer is renamed.
        str_copy_n(e->layer_name, lyr_name(layer), sizeof e->layer_name);
        fp_layer_dists_append(&rule->dists, e);
    }
    e->distance = distance;
    return 1;
}
