// The layer-set section "*LAYER_SETS": the through-hole layer, then each set
// with at least one member layer, its members by order. Sets without members
// are not written. A set's name is written as one word.
#include "design/design.h"

#include <cstdlib>
#include <cstring>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

namespace {

constexpr int kDlsWordSize = 128;

int dls_is(const char* word, int keyword)
{
    return std::strcmp(word, dsn_keyword(keyword)) == 0;
}

int dls_layer_number(LayerRec* layer)
{
    return layer ? layer->number : -1;
}

// The name as the reader takes it back: one word (a blank would end it, an
// empty name would take the next line's keyword), else the default name.
void dls_name_word(const LayerSet* set, char* out)
{
    dsn_clean_name(out, set->name);
    if (!out[0])
        str_format(out, int(sizeof set->name), "LyrSet_%d", set->number);
}

} // namespace

int dsn_write_layer_sets(AppState* app, std::FILE* stream)
{
    LayerSetList* sets = dsn_layer_sets(app);
    if (dsn_write_head(stream, DK_S_LAYER_SETS))
        return 1;
    if (sets && sets->thru_drill
        && dsn_printf(stream, "%s %d\n", dsn_keyword(DK_LAYER_SET_THRU_HOLE), sets->thru_drill->number))
        return 1;
    for (LayerSet* set = sets ? sets->first : nullptr; set; set = set->next) {
        if (lyr_set_is_empty(set))
            continue;
        char name[sizeof set->name];
        dls_name_word(set, name);
        if (dsn_printf(stream, "%s %d %d %d %s\n", dsn_keyword(DK_LAYER_SET), set->number, set->type,
                       dls_layer_number(set->drill), name))
            return 1;
        for (LayerSetMember* m = set->first; m; m = m->next)
            if (m->layer
                && dsn_printf(stream, "%s %d %d\n", dsn_keyword(DK_LAYER_OF_LSET), m->order, m->layer->number))
                return 1;
        if (dsn_printf(stream, "%s\n", dsn_keyword(DK_END_LAYER_SET)))
            return 1;
    }
    return dsn_write_end(stream, DK_S_END_LAYER_SETS);
}

int dsn_read_layer_sets(AppState* app, std::FILE* stream)
{
    LayerSetList* sets = dsn_layer_sets(app);
    ListHead* layers = app ? app->lists[0] : nullptr;
    if (!sets || !layers)
        return dsn_skip_section(stream, DK_S_END_LAYER_SETS);
    LayerSet* current = nullptr;
    char word[kDlsWordSize];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (str_icompare(word, dsn_keyword(DK_S_END_LAYER_SETS)) == 0)
            return 1;
        std::int32_t v[3] = {0, 0, 0};
        // a set's head has its number, type, drill layer and name; a member
        // its order and layer
        static const DsnRecordShape kDlsShapes[] = {
            {DK_LAYER_SET_THRU_HOLE, 1, 1, 0, 0}, {DK_LAYER_SET, 3, 4, 0, 0}, {DK_LAYER_OF_LSET, 2, 2, 0, 0}};
        if (!dsn_record_check(stream, word, kDlsShapes))
            return 0;
        if (dls_is(word, DK_LAYER_SET_THRU_HOLE)) {
            if (dsn_read_int(stream, &v[0]))
                sets->thru_drill = v[0] >= 0 ? lyr_find_existing(layers, v[0]) : nullptr;
        } else if (dls_is(word, DK_LAYER_SET)) {
            current = nullptr;
            if (dsn_read_ints(stream, v, 3) != 3)
                continue;
            char name[kDlsWordSize] = "";
            dsn_read_word(stream, name, sizeof name);
            if (v[0] < 1)
                continue;
            lyr_set_delete(sets, v[0]);
            current = lyr_set_get(sets, v[0]);
            if (!current)
                continue;
            current->type = v[1];
            if (name[0])
                lyr_set_put_name(current, name);
            current->drill = v[2] != -1 && v[2] >= 0 ? lyr_find_existing(layers, v[2]) : nullptr;
        } else if (dls_is(word, DK_LAYER_OF_LSET)) {
            if (dsn_read_ints(stream, v, 2) != 2 || !current || v[0] < 1 || v[1] < 0)
                continue;
            lyr_set_put_member(current, v[0], dsn_map_layer_or_create(layers, v[1]));
        } else if (dls_is(word, DK_END_LAYER_SET)) {
            current = nullptr;
        } else {
            // the section holds its sets' records only
            dsn_record_unknown(stream, word);
            return 0;
        }
    }
    return 0;
}
