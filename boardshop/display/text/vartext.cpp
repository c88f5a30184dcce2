// Variable text: the design's label table, its macro commands, the
// "*VARIABLETEXT" design-file section and the string a variable text shows.
#include "display/text/vartext.h"

#include "design/design.h"
#include "display/display.h"
#include "frame/frame.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The entry that the last add or edit command found or made.
VarTextEntry* g_vartext_current = nullptr;

char* vartext_dup(const char* s, int* size)
{
    std::size_t n = std::strlen(s) + 1;
    auto* p = static_cast<char*>(std::malloc(n));
    if (p)
        std::memcpy(p, s, n);
    *size = p ? int(n) : 0;
    return p;
}

void vartext_entry_free(VarTextEntry* e)
{
    if (e == g_vartext_current)
        g_vartext_current = nullptr;
    std::free(e->label);
    std::free(e->value);
    std::free(e);
}

void vartext_append(VarTextTable* table, VarTextEntry* e)
{
    e->next = nullptr;
    if (table->last)
        table->last->next = e;
    else
        table->first = e;
    table->last = e;
}

void vartext_modified(AppState* state)
{
    if (state && state->settings)
        state->settings->modified[state->current_editor] = 1;
}

// A quoted text: '"', its characters with backslash-r for a carriage return,
// two backslashes for a backslash and a backslash before a double quote
// (which would otherwise end the text early), '"'.
bool vartext_put_quoted(std::FILE* f, const char* s)
{
    std::string out = "\"";
    for (const char* p = s ? s : ""; *p; ++p) {
        if (*p == '\r')
            out += "\\r";
        else if (*p == '\\' || *p == '"')
            (out += '\\') += *p;
        else
            out += *p;
    }
    out += '"';
    return std::fputs(out.c_str(), f) >= 0;
}

// Reads a quoted text at *p into out (size bytes with the terminator),
// undoing the writer's quoting: backslash-r a carriage return, a backslash
// before any other character that character. A text without its opening
// quote on the line reads as empty; one without its closing quote ends with
// the line.
void vartext_get_quoted(const char** p, char* out, std::size_t size)
{
    std::size_t n = 0;
    const char* s = *p;
    while (*s == ' ' || *s == '\t')
        ++s;
    if (*s == '"') {
        for (++s; *s && *s != '"'; ++s) {
            char c = *s;
            if (c == '\\' && s[1]) {
                ++s;
                c = *s == 'r' ? '\r' : *s;
            }
            if (n + 1 < size)
                out[n++] = c;
        }
        if (*s == '"')
            ++s;
    }
    if (size)
        out[n] = 0;
    *p = s;
}

}  // namespace

VarTextTable* vartext_table(AppState* state)
{
    return state && state->design ? &state->design->variable_text : nullptr;
}

VarTextEntry* vartext_current()
{
    return g_vartext_current;
}

VarTextEntry* vartext_find(VarTextTable* table, const char* label)
{
    if (!table || !label)
        return nullptr;
    for (VarTextEntry* e = table->first; e; e = e->next)
        if (str_icompare(e->label, label) == 0)
            return e;
    return nullptr;
}

const char* vartext_value_of(AppState* state, const char* label)
{
    VarTextEntry* e = vartext_find(vartext_table(state), label);
    return e ? e->value : nullptr;
}

const char* vartext_entry_value(const VarTextEntry* entry)
{
    return entry && entry->value ? entry->value : "";
}

VarTextEntry* vartext_new(const char* label)
{
    if (!label || !*label)
        return nullptr;
    auto* e = static_cast<VarTextEntry*>(std::calloc(1, sizeof(VarTextEntry)));
    if (!e)
        return nullptr;
    e->label = vartext_dup(label, &e->label_size);
    if (!e->label) {
        std::free(e);
        return nullptr;
    }
    return e;
}

VarTextEntry* vartext_add(VarTextTable* table, const char* label)
{
    if (!table || vartext_find(table, label))
        return nullptr;
    VarTextEntry* e = vartext_new(label);
    if (e)
        vartext_append(table, e);
    return e;
}

int vartext_set_value(VarTextEntry* entry, const char* text)
{
    if (!entry)
        return 0;
    std::free(entry->value);
    entry->value = nullptr;
    entry->value_size = 0;
    if (text && *text && !(entry->value = vartext_dup(text, &entry->value_size)))
        return 0;
    return 1;
}

void vartext_remove(AppState*, VarTextTable* table, VarTextEntry* entry)
{
    if (!table || !entry)
        return;
    VarTextEntry* prev = nullptr;
    for (VarTextEntry* e = table->first; e; prev = e, e = e->next) {
        if (e != entry)
            continue;
        (prev ? prev->next : table->first) = e->next;
        if (table->last == e)
            table->last = prev;
        vartext_entry_free(e);
        return;
    }
}

void vartext_clear(AppState*, VarTextTable* table)
{
    if (!table)
        return;
    for (VarTextEntry* e = table->first; e;) {
        VarTextEntry* next = e->next;
        vartext_entry_free(e);
        e = next;
    }
    table->first = table->last = nullptr;
}

void vartext_free(VarTextTable* table)
{
    vartext_clear(nullptr, table);
    std::free(table);
}

VarTextTable* vartext_copy(AppState* state)
{
    auto* copy = static_cast<VarTextTable*>(std::calloc(1, sizeof(VarTextTable)));
    VarTextTable* from = vartext_table(state);
    if (!copy || !from)
        return copy;
    for (VarTextEntry* e = from->first; e; e = e->next) {
        VarTextEntry* c = vartext_new(e->label);
        if (!c || !vartext_set_value(c, e->value)) {
            if (c)
                vartext_entry_free(c);
            vartext_free(copy);
            return nullptr;
        }
        vartext_append(copy, c);
    }
    return copy;
}

int vartext_write(AppState* state, std::FILE* f)
{
    VarTextTable* t = vartext_table(state);
    if (!t || !t->first)
        return 0;
    bool ok = std::fprintf(f, "\n%s\n", dsn_keyword(DK_S_VARIABLETEXT)) >= 0;
    for (VarTextEntry* e = t->first; e && ok; e = e->next) {
        ok = std::fprintf(f, "%s ", dsn_keyword(DK_VARTEXTENTRY)) >= 0 && vartext_put_quoted(f, e->label) &&
             std::fputc(' ', f) != EOF && vartext_put_quoted(f, e->value) && std::fputc('\n', f) != EOF;
    }
    ok = ok && std::fprintf(f, "%s\n", dsn_keyword(DK_S_END_VARIABLETEXT)) >= 0;
    return ok && !std::ferror(f) ? 0 : 1;
}

int vartext_read(AppState* state, std::FILE* f, const char* keyword)
{
    if (!keyword || str_icompare(keyword, dsn_keyword(DK_S_VARIABLETEXT)) != 0)
        return 0;
    VarTextTable* t = vartext_table(state);
    char word[64];
    while (dsn_read_word(f, word, int(sizeof word))) {
        if (str_icompare(word, dsn_keyword(DK_S_END_VARIABLETEXT)) == 0)
            break;
        if (str_icompare(word, dsn_keyword(DK_VARTEXTENTRY)) != 0)
            continue;
        // the label and the value are no longer than the rest of the line;
        // each buffer has a byte more for its terminator
        std::string line;
        for (int c; (c = std::fgetc(f)) != EOF && c != '\n';)
            line += char(c);
        std::string label(line.size() + 1, '\0'), value(line.size() + 1, '\0');
        const char* p = line.c_str();
        vartext_get_quoted(&p, label.data(), label.size());
        vartext_get_quoted(&p, value.data(), value.size());
        // entries are appended as read: a file may hold a label twice
        VarTextEntry* e = t ? vartext_new(label.c_str()) : nullptr;
        if (e && vartext_set_value(e, value.c_str()))
            vartext_append(t, e);
        else if (e)
            vartext_entry_free(e);
    }
    return 1;
}

// The names the design file's reader and writer call the section by.
int vtext_section_read(AppState* app, std::FILE* stream, const char* word)
{
    return vartext_read(app, stream, word);
}

int vtext_section_write(AppState* app, std::FILE* stream)
{
    return vartext_write(app, stream);
}

// ---- macro commands ------------------------------------------------------------------

int mc_add_variabletext_tab(AppState* state, const char* label)
{
    VarTextTable* t = vartext_table(state);
    g_vartext_current = vartext_find(t, label);
    if (!g_vartext_current) {
        g_vartext_current = vartext_add(t, label);
        if (g_vartext_current)
            vartext_modified(state);
    }
    return g_vartext_current ? 1 : 0;
}

int mc_edit_variabletext_tab(AppState* state, const char* label)
{
    g_vartext_current = vartext_find(vartext_table(state), label);
    return 1;
}

int mc_change_variabletext_tab(AppState* state, const char* value)
{
    if (!g_vartext_current)
        return 0;
    const char* old = g_vartext_current->value;
    bool same = (!old && (!value || !*value)) || (old && value && std::strcmp(old, value) == 0);
    if (same)
        return 1;
    if (!vartext_set_value(g_vartext_current, value))
        return 0;
    vartext_modified(state);
    return 1;
}

int mc_delete_variabletext_tab(AppState* state, const char* label)
{
    VarTextTable* t = vartext_table(state);
    VarTextEntry* e = vartext_find(t, label);
    if (!e)
        return 0;
    vartext_remove(state, t, e);
    vartext_modified(state);
    return 1;
}

const char* txt_variable_value(AppState* state, const char* label)
{
    return vartext_value_of(state, label);
}
