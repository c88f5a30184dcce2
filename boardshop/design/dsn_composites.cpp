// The composites' sections: "*COMPOSITES" holds each composite's number,
// background, name and layer entries, "*COMPOSITE_STATES" the mirrored ones.
// Composites with no entry naming a layer are not written.
#include "design/design.h"

#include <cstdlib>
#include <cstring>

#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"

namespace {

constexpr int kDcmpWordSize = 128;
constexpr int kDcmpLineChars = 81;

// A number that does not parse reads as 0.
int dcmp_number(const char* word)
{
    long v = std::strtol(word, nullptr, 10);
    return v < -0x7fffffffL || v > 0x7fffffffL ? 0 : static_cast<int>(v);
}

// An entry counts when its layer exists in the design.
int dcmp_entry_written(AppState* app, CompositeLayer* e)
{
    int n = comp_layer_number(e);
    return n >= 0 && lyr_find_existing(app->lists[0], n);
}

int dcmp_nonempty(AppState* app, Composite* c)
{
    for (CompositeLayer* e = comp_layer_first(c); e; e = comp_layer_next(e))
        if (dcmp_entry_written(app, e))
            return 1;
    return 0;
}

const char* dcmp_polarity_word(int polarity)
{
    return dsn_keyword(polarity == 1 ? DK_DARK : DK_CLEAR);
}

} // namespace

int dsn_write_composites(AppState* app, std::FILE* stream)
{
    if (dsn_write_head(stream, DK_S_COMPOSITES))
        return 1;
    for (Composite* c = comp_first(app); c; c = comp_next(c)) {
        if (!dcmp_nonempty(app, c))
            continue;
        char name[kCompositeNameChars];
        str_copy_n(name, comp_name(c), sizeof name);
        for (char* p = name; *p; ++p)
            if (static_cast<unsigned char>(*p) <= ' ')
                *p = '_';
        if (dsn_printf(stream, "%s %d %s %s\n", dsn_keyword(DK_COMPOSITE), comp_number(c),
                       dcmp_polarity_word(comp_background(c)), name))
            return 1;
        for (CompositeLayer* e = comp_layer_first(c); e; e = comp_layer_next(e))
            if (dcmp_entry_written(app, e)
                && dsn_printf(stream, "%2d %s  ", comp_layer_number(e), dcmp_polarity_word(comp_layer_polarity(e))))
                return 1;
        if (dsn_printf(stream, "\n"))
            return 1;
    }
    if (dsn_write_end(stream, DK_S_END_COMPOSITES) || dsn_write_head(stream, DK_S_COMPOSITE_STATES))
        return 1;
    for (Composite* c = comp_first(app); c; c = comp_next(c))
        if (comp_mirror(c) && dcmp_nonempty(app, c)
            && dsn_printf(stream, "%s %d\n", dsn_keyword(DK_COMPO_MIRROR), comp_number(c)))
            return 1;
    return dsn_write_end(stream, DK_S_END_COMPOSITE_STATES);
}

int dsn_read_composites(AppState* app, std::FILE* stream)
{
    CompositeList* list = comp_list(app);
    char word[kDcmpWordSize];
    if (!dsn_read_word(stream, word, sizeof word))
        return 0;
    while (std::strcmp(word, dsn_keyword(DK_COMPOSITE)) == 0) {
        if (!dsn_read_word(stream, word, sizeof word))
            return 0;
        int number = dcmp_number(word);
        Composite* c = comp_get_or_create(list, number);
        if (!dsn_read_word(stream, word, sizeof word))
            return 0;
        comp_set_background(c, std::strcmp(word, dsn_keyword(DK_DARK)) == 0 ? 1 : -1);
        if (!dsn_read_word(stream, word, sizeof word))
            return 0;
        comp_set_name(c, word);
        for (int index = 0;; ++index) {
            if (!dsn_read_word(stream, word, sizeof word))
                return 0;
            if (std::strcmp(word, dsn_keyword(DK_COMPOSITE)) == 0)
                break;
            if (std::strcmp(word, dsn_keyword(DK_S_END_COMPOSITES)) == 0)
                return 1;
            int layer = dcmp_number(word);
            if (!dsn_read_word(stream, word, sizeof word))
                return 0;
            int polarity = str_icompare(word, dsn_keyword(DK_DARK)) == 0 ? 1 : -1;
            if (layer != -1 && c)
                comp_edit(app, number, index, layer, polarity, nullptr);
        }
    }
    // any other word ends the section (the end word of an empty one)
    return 1;
}

int dsn_read_composite_states(AppState* app, std::FILE* stream)
{
    CompositeList* list = comp_list(app);
    char line[kDcmpLineChars];
    while (dsn_read_line(line, sizeof line, stream)) {
        char first[kDcmpLineChars] = "";
        char second[kDcmpLineChars] = "";
        if (std::sscanf(line, "%80s %80s", first, second) < 1)
            continue;
        if (std::strcmp(first, dsn_keyword(DK_COMPO_MIRROR)) == 0)
            comp_set_mirror_in_list(list, dcmp_number(second), 1);
        else if (std::strcmp(first, dsn_keyword(DK_S_END_COMPOSITE_STATES)) == 0)
            return 1;
    }
    return 0;
}
