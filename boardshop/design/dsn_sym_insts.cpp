// "*SYMBOLINSTS": the symbols placed on the panel, one "*SYMBOLINST" record
// each with the symbol's name, position, angle, context and the instance's
// own drill paths. The panel's sections read and write them through here.
#include <cctype>
#include <cstring>

#include "design/design.h"
#include "display/display.h"
#include "display/symbols/symbols.h"
#include "frame/frame.h"
#include "model/model.h"

namespace {

constexpr int kSymInstNameChars = 256;

int syminst_is(const char* word, int keyword) { return std::strcmp(word, dsn_keyword(keyword)) == 0; }

// A name that one word cannot carry (blank, quote, or nothing at all) is
// written quoted and escaped; others as the plain word older files have.
int syminst_needs_quotes(const char* name)
{
    if (!*name)
        return 1;
    for (const char* p = name; *p; ++p)
        if (std::isspace(static_cast<unsigned char>(*p)) || *p == '"')
            return 1;
    return 0;
}

// the next word, or the quoted text when the next non-blank is a quote
int syminst_read_name(std::FILE* stream, char* name, int size)
{
    int c = std::fgetc(stream);
    while (c != EOF && std::isspace(c))
        c = std::fgetc(stream);
    if (c == EOF)
        return 0;
    std::ungetc(c, stream);
    if (c == '"')
        return dsn_read_quoted(stream, name, size) != EOF;
    return dsn_read_word(stream, name, size);
}

}  // namespace

int dsn_read_symbol_instance(AppState* app, std::FILE* stream, const char*, ListHead* instances)
{
    char name[kSymInstNameChars];
    if (!syminst_read_name(stream, name, sizeof name))
        return 0;
    SymbolDef* symbol = sym_find(dsn_symbol_list(app, 0), name);
    if (!symbol)
        return 1;  // the section loop passes over the rest of the record
    SymInst* inst = sym_inst_add(app, instances, symbol, 0, 0, 0.0, lst_new_or_die());
    if (!inst)
        return 0;
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (syminst_is(word, DK_S_END_SYMBOLINST))
            return 1;
        if (syminst_is(word, DK_SYMBOLINST_LOC)) {
            std::int32_t xy[2];
            if (dsn_read_ints(stream, xy, 2) == 2) {
                inst->x = xy[0];
                inst->y = xy[1];
            }
        } else if (syminst_is(word, DK_SYMBOLINST_ANGLE)) {
            double angle = 0.0;
            if (dsn_read_angle(stream, &angle))
                inst->angle = angle;
        } else if (syminst_is(word, DK_SYMBOLINST_CONTEXT)) {
            std::int32_t context = 0;
            if (dsn_read_int(stream, &context))
                inst->status = context;
        } else if (syminst_is(word, DK_S_NC_PATHS)) {
            dsn_read_instance_drill_paths(app, inst, stream);
        }
    }
    return 0;
}

int dsn_read_symbol_instances(AppState* app, std::FILE* stream, const char* keyword, ListHead* instances)
{
    if (!keyword || !syminst_is(keyword, DK_S_SYMBOLINSTS))
        return 0;
    char word[128];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (syminst_is(word, DK_S_END_SYMBOLINSTS))
            break;
        if (syminst_is(word, DK_S_SYMBOLINST))
            dsn_read_symbol_instance(app, stream, word, instances);
    }
    return 1;
}

int dsn_write_symbol_instance(AppState* app, std::FILE* stream, SymInst* inst)
{
    SymbolDef* symbol = sym_inst_symbol(inst);
    if (!symbol)
        return 0;
    const char* name = sym_name(symbol);
    if (dsn_printf(stream, "%s ", dsn_keyword(DK_S_SYMBOLINST)))
        return 1;
    int failed = syminst_needs_quotes(name) ? dsn_write_quoted(stream, name) : dsn_printf(stream, "%s", name);
    if (failed || dsn_printf(stream, "\n")
        || dsn_printf(stream, "%s %ld %ld\n", dsn_keyword(DK_SYMBOLINST_LOC), long(inst->x), long(inst->y))
        || dsn_printf(stream, "%s %lf\n", dsn_keyword(DK_SYMBOLINST_ANGLE), inst->angle)
        || dsn_write_kw_int(stream, DK_SYMBOLINST_CONTEXT, inst->status)
        || dsn_write_owner_nc_paths(app, sym_inst_nc_data(inst), stream))
        return 1;
    return dsn_write_end(stream, DK_S_END_SYMBOLINST);
}

int dsn_write_symbol_instances(AppState* app, std::FILE* stream, ListHead* instances)
{
    if (dsn_write_head(stream, DK_S_SYMBOLINSTS))
        return 1;
    for (auto* inst = instances ? static_cast<SymInst*>(instances->first) : nullptr; inst; inst = sym_inst_next(inst))
        if (dsn_write_symbol_instance(app, stream, inst))
            return 1;
    return dsn_write_end(stream, DK_S_END_SYMBOLINSTS);
}
