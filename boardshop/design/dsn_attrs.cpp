// "*ATTRIBUTES" blocks: attribute lists (category, key, value) of the design,
// padstacks, footprints, components, nets and devices.
#include <cctype>
#include <cstring>
#include <initializer_list>

#include "design/design.h"
#include "model/model.h"

namespace {

constexpr int kAttrsTextChars = 4096;  // one quoted text, with the terminator

// An empty text or one of blanks only is stored as none.
const char* attrs_text_or_none(const char* text)
{
    for (const char* p = text; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)))
            return text;
    return nullptr;
}

}  // namespace

int dsn_write_record_texts(int keyword, const char* text1, const char* text2, const char* text3,
                           std::FILE* stream)
{
    if (dsn_printf(stream, "%s ", dsn_keyword(keyword)))
        return 1;
    for (const char* text : {text1, text2, text3})
        if (dsn_write_quoted(stream, text ? text : "") || dsn_printf(stream, " "))
            return 1;
    return dsn_printf(stream, "\n");
}

int dsn_write_keyword_text(int keyword, const char* text, std::FILE* stream, int* failed)
{
    if (!text || (failed && *failed))
        return failed ? *failed : 0;
    int bad = dsn_printf(stream, "%s ", dsn_keyword(keyword)) || dsn_write_quoted(stream, text) ||
              dsn_printf(stream, "\n");
    if (bad && failed)
        *failed = 1;
    return bad ? 1 : 0;
}

int dsn_write_attributes(ListHead* attributes, std::FILE* stream)
{
    AttrRec* attr = att_first(attributes);
    if (!attr)
        return 0;
    if (dsn_write_head(stream, DK_S_ATTRIBUTES))
        return 1;
    for (; attr; attr = att_next(attr))
        if (dsn_write_record_texts(DK_ATTRIBUTE, att_category(attr), att_key(attr), att_value(attr), stream))
            return 1;
    return dsn_write_end(stream, DK_S_END_ATTRIBUTES);
}

int dsn_read_attributes(ListHead* attributes, std::FILE* stream)
{
    char word[128];
    static char texts[3][kAttrsTextChars];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (std::strcmp(word, dsn_keyword(DK_ATTRIBUTE)) != 0)
            return 1;
        // three quoted texts on the record's line: a quote left open or a
        // text missing is a fault of the load
        if (!dsn_record_line(stream, dsn_keyword(DK_ATTRIBUTE), 3, 3))
            return 0;
        for (auto& text : texts) {
            text[0] = '\0';
            dsn_read_quoted(stream, text, kAttrsTextChars);
        }
        if (attributes)
            att_add(attributes, attrs_text_or_none(texts[0]), attrs_text_or_none(texts[1]),
                    attrs_text_or_none(texts[2]));
    }
    return 0;
}
