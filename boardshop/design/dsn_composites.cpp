// The composites' sections: "*COMPOSITES" holds each composite's number,
// background, name and layer entries, "*COMPOSITE_STATES" the mirrored ones.
// Composites with no entry naming a layer are not written.
#include "design/design.h"
#include "model/fields.h"

#include <cstring>
#include <string_view>

#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"

namespace {

constexpr int kDcmpWordSize = 128;
constexpr int kDcmpLineChars = 81;

// A composite's or a layer's number, the word whole; another word is a
// fault of the load (0).
int dcmp_number(std::FILE* stream, const char* word, const char* what, int* out)
{
    std::int32_t v = 0;
    if (!field_parse_int32(word, kFieldIntegerStrict, &v)) {
        dsn_fault(stream, "the composite's %s \"%.40s\" is not a whole number", what, word);
        return 0;
    }
    *out = v;
    return 1;
}

// DARK 1 or CLEAR -1, in any case; a background is dark only as "DARK" is
// written. Another word is a fault of the load (0).
int dcmp_polarity(std::FILE* stream, const char* word, int background, int* out)
{
    if (str_icompare(word, dsn_keyword(DK_DARK)) == 0 || str_icompare(word, dsn_keyword(DK_CLEAR)) == 0) {
        const bool dark = background ? std::strcmp(word, dsn_keyword(DK_DARK)) == 0
                                     : str_icompare(word, dsn_keyword(DK_DARK)) == 0;
        *out = dark ? 1 : -1;
        return 1;
    }
    dsn_fault(stream, "the composite's polarity \"%.40s\" is neither %s nor %s", word, dsn_keyword(DK_DARK),
              dsn_keyword(DK_CLEAR));
    return 0;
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
        int number = 0, background = 0;
        if (!dcmp_number(stream, word, "number", &number))
            return 0;
        Composite* c = comp_get_or_create(list, number);
        if (!dsn_read_word(stream, word, sizeof word) || !dcmp_polarity(stream, word, 1, &background))
            return 0;
        comp_set_background(c, background);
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
            int layer = 0, polarity = 0;
            if (!dcmp_number(stream, word, "layer", &layer))
                return 0;
            if (!dsn_read_word(stream, word, sizeof word) || !dcmp_polarity(stream, word, 0, &polarity))
                return 0;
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
    Fields f;
    ImportFault fault{};
    f.fault = &fault;
    f.record = dsn_keyword(DK_COMPO_MIRROR);
    for (;;) {
        const long at = std::ftell(stream);
        if (!dsn_read_line(line, sizeof line, stream))
            break;
        if (!fields_split(&f, line, FieldSyntax::kBlanks) || fields_count(&f) == 0)
            continue;
        const std::string_view first = field_view(&f, 0);
        int number = 0;
        if (first == dsn_keyword(DK_COMPO_MIRROR)) {
            // the keyword and the composite's number
            if (!fields_expect(&f, 2, 2)) {
                dsn_fault_at(stream, at, "%s", fault.what);
                return 0;
            }
            if (!dcmp_number(stream, field_text(&f, 1), "number", &number))
                return 0;
            comp_set_mirror_in_list(list, number, 1);
        } else if (first == dsn_keyword(DK_S_END_COMPOSITE_STATES)) {
            return 1;
        }
    }
    return 0;
}
