// Design notes: named notes of text lines kept with the design (the notes
// list in design word 35), the commands that change them and the "*NOTES"
// section. Names compare without regard to case.
#include <cstdio>
#include <cstring>

#include "design/design.h"
#include "frame/frame.h"
#include "frame/job_spans.h"
#include "model/model.h"

// Keeps the design's notes as a linked list of named notes, each with its own linked list of text
// lines. Most editing goes through one current note: starting or clearing a note selects it, and
// added or copied lines go to its end. notes_reset must have created the list before a note can be
// started. The section reader builds notes through the same start and add calls as the commands,
// so both follow the same rules for names and the modified mark.
struct NoteLine {
    char* text;  // null for an empty line
    NoteLine* next;
};

// A note owns its name, its lines and their texts. first and last are both null or both set, since
// appending tests last to decide where a line goes.
struct Note {
    char* name;
    NoteLine* first;
    NoteLine* last;
    Note* next;
};

namespace {

constexpr int kNotesWord = 35;
constexpr int kNotesFileLineChars = 512;  // a line of an imported file, with the terminator
// The section reader takes every line the writer produces: each character
// may be escaped, plus the quotes.
constexpr int kNotesSectionLineChars = 2 * 65536 + 4;

// Points into the design's list without owning the note, so whatever frees a note must clear it
// first.
Note* g_notes_current = nullptr;

char* notes_dup(const char* text)
{
    // The block is exactly the text plus terminator. notes_free_text works the size out again from
    // the length, so a stored text must not be shortened or extended in place.
    std::size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(mem_alloc_or_die(std::uint32_t(n)));
    std::memcpy(copy, text, n);
    return copy;
}

void notes_free_text(char* text)
{
    if (text)
        mem_free(text, std::uint32_t(std::strlen(text) + 1));
}

void notes_free_lines(Note* note)
{
    NoteLine* line = note->first;
    while (line) {
        NoteLine* next = line->next;
        notes_free_text(line->text);
        mem_free(line, sizeof(NoteLine));
        line = next;
    }
    // Without this a cleared note would append its next line to freed memory.
    note->first = note->last = nullptr;
}

// Does not unlink the note; the caller has to take it out of the list or drop the whole list.
void notes_free_note(Note* note)
{
    notes_free_lines(note);
    notes_free_text(note->name);
    mem_free(note, sizeof(Note));
}

void notes_append_line(Note* note, const char* text)
{
    auto* line = static_cast<NoteLine*>(mem_alloc_or_die(sizeof(NoteLine)));
    // Null and "" are both stored as null, so an empty line costs no text block, and readers must
    // turn null back into "".
    line->text = text && *text ? notes_dup(text) : nullptr;
    line->next = nullptr;
    if (note->last)
        note->last->next = line;
    else
        note->first = line;
    note->last = line;
}

}  // namespace

ListHead* notes_list(AppState* app)
{
    // Null without a design, and also until notes_reset has made the list.
    return app && app->design ? static_cast<ListHead*>(app->design->words[kNotesWord]) : nullptr;
}

Note* notes_first(AppState* app)
{
    ListHead* list = notes_list(app);
    return list ? static_cast<Note*>(list->first) : nullptr;
}
Note* note_next(Note* note) { return note ? note->next : nullptr; }
const char* note_name(Note* note) { return note ? note->name : nullptr; }
Note* note_current() { return g_notes_current; }
void note_make_current(Note* note) { g_notes_current = note; }
int note_line_count(Note* note)
{
    int n = 0;
    for (NoteLine* line = note ? note->first : nullptr; line; line = line->next)
        ++n;
    return n;
}
// the text of the line at a 0-based position; "" for an empty line, null
// past the end
const char* note_line_text(Note* note, int index)
{
    for (NoteLine* line = note ? note->first : nullptr; line; line = line->next)
        if (index-- == 0)
            return line->text ? line->text : "";
    return nullptr;
}

// With note_line_next this walks the lines in one pass, where note_line_text starts from the top
// for each index.
NoteLine* note_first_line(Note* note) { return note ? note->first : nullptr; }
NoteLine* note_line_next(NoteLine* line) { return line ? line->next : nullptr; }
const char* note_line_of(NoteLine* line) { return line && line->text ? line->text : ""; }

// Gives the design an empty notes list, creating it if needed. Only dropping existing notes marks
// the design as modified. Returns 0 without a design.
int notes_reset(AppState* app)
{
    g_notes_current = nullptr;
    if (!app || !app->design)
        return 0;
    auto* list = static_cast<ListHead*>(app->design->words[kNotesWord]);
    if (!list) {
        list = lst_new_counted();
        app->design->words[kNotesWord] = list;
        return 1;
    }
    if (!list->first)
        return 1;
    Note* note = static_cast<Note*>(list->first);
    while (note) {
        Note* next = note->next;
        notes_free_note(note);
        note = next;
    }
    list->first = list->last = nullptr;
    list->count = 0;
    app_mark_modified(app);
    return 1;
}

// previous is null both for a match at the head and for no match, so the returned note must be
// tested first. A null name matches nothing.
Note* note_find(ListHead* list, const char* name, Note** previous)
{
    Note* prev = nullptr;
    for (Note* note = list ? static_cast<Note*>(list->first) : nullptr; note; note = note->next) {
        if (name && str_icompare(note->name, name) == 0) {
            if (previous)
                *previous = prev;
            return note;
        }
        prev = note;
    }
    if (previous)
        *previous = nullptr;
    return nullptr;
}

// out needs 16 bytes. The search starts at the note count plus one: if the only note is NOTE0002,
// it tries NOTE0002, finds it taken and gives NOTE0003.
int note_unique_name(AppState* app, char* out)
{
    ListHead* list = notes_list(app);
    int n = 0;
    for (Note* note = list ? static_cast<Note*>(list->first) : nullptr; note; note = note->next)
        ++n;
    for (int k = n + 1;; ++k) {
        std::snprintf(out, 16, "NOTE%04d", k);
        if (!note_find(list, out, nullptr))
            return 1;
    }
}

int note_start(AppState* app, const char* name)
{
    // Cleared before any test, so after a refused name no note is current and added lines cannot
    // land in the previous one.
    g_notes_current = nullptr;
    ListHead* list = notes_list(app);
    if (!list || !name)
        return 0;
    if (note_find(list, name, nullptr)) {
        ui_message_box(app, "Note name already exists", "Notes");
        return 0;
    }
    auto* note = static_cast<Note*>(mem_alloc_or_die(sizeof(Note)));
    std::memset(note, 0, sizeof(Note));
    note->name = notes_dup(name);
    if (list->last)
        static_cast<Note*>(list->last)->next = note;
    else
        list->first = note;
    list->last = note;
    ++list->count;
    g_notes_current = note;
    app_mark_modified(app);
    return 1;
}

int note_add_line(AppState* app, const char* text)
{
    if (!g_notes_current) {
        ui_message_box(app, "No Current note set", "Notes");
        return 0;
    }
    notes_append_line(g_notes_current, text);
    app_mark_modified(app);
    return 1;
}

int note_add_file(AppState* app, const char* path)
{
    std::FILE* file = path ? std::fopen(path, "r") : nullptr;
    if (!file) {
        ui_message_box(app, "Error opening file", "Notes");
        return 0;
    }
    const char* base = path;
    // Keeps what follows the last separator: "C:\jobs\a.txt" gives a note named "a.txt".
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\' || *p == ':')
            base = p + 1;
    if (!note_start(app, base)) {
        std::fclose(file);
        app_mark_modified(app);
        return 0;
    }
    char line[kNotesFileLineChars];
    // A file line over 511 characters comes in pieces, and each piece becomes a note line: 600
    // characters give one of 511 and one of 89.
    while (std::fgets(line, sizeof line, file)) {
        std::size_t n = std::strlen(line);
        while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r'))
            line[--n] = '\0';
        if (!note_add_line(app, line))
            break;
    }
    std::fclose(file);
    app_mark_modified(app);
    return 1;
}

// Empties the note but keeps its name and place, and makes it current so that the next lines fill
// it.
int note_clear(AppState* app, const char* name)
{
    Note* note = note_find(notes_list(app), name, nullptr);
    if (!note)
        return 0;
    notes_free_lines(note);
    g_notes_current = note;
    app_mark_modified(app);
    return 1;
}

int note_copy(AppState* app, const char* source_name)
{
    if (!g_notes_current) {
        ui_message_box(app, "No Current note set", "Notes");
        return 0;
    }
    Note* source = note_find(notes_list(app), source_name, nullptr);
    if (!source)
        return 0;
    // Copying a note onto itself would never end: take the count first.
    int n = note_line_count(source);
    NoteLine* line = source->first;
    // Appending adds only at the tail, so the walk stays valid even on the same note: two lines
    // copied onto themselves make four.
    for (int i = 0; i < n && line; ++i, line = line->next)
        notes_append_line(g_notes_current, line->text);
    app_mark_modified(app);
    return 1;
}

int note_delete(AppState* app, const char* name)
{
    ListHead* list = notes_list(app);
    Note* prev = nullptr;
    Note* note = note_find(list, name, &prev);
    if (!note)
        return 0;
    if (prev)
        prev->next = note->next;
    else
        list->first = note->next;
    // For the only note prev is null, so last becomes null along with first. This must happen
    // before the note is freed.
    if (list->last == note)
        list->last = prev;
    --list->count;
    if (g_notes_current == note)
        g_notes_current = nullptr;
    notes_free_note(note);
    app_mark_modified(app);
    return 1;
}

// These command entries share one signature and pass on the result, 1 for done and 0 for refused.
int mc_addnotefile(AppState* app, const char* text) { return note_add_file(app, text); }
int mc_startnote(AppState* app, const char* text) { return note_start(app, text); }
int mc_addnoteline(AppState* app, const char* text) { return note_add_line(app, text); }
int mc_clearnote(AppState* app, const char* text) { return note_clear(app, text); }
int mc_copynote(AppState* app, const char* text) { return note_copy(app, text); }
int mc_deletenote(AppState* app, const char* text) { return note_delete(app, text); }

// ---- the "*NOTES" section --------------------------------------------------------

int dsn_write_notes(AppState* app, std::FILE* stream)
{
    if (dsn_write_head(stream, DK_S_NOTES))
        return 1;
    for (Note* note = notes_first(app); note; note = note->next) {
        if (dsn_printf(stream, "%s ", dsn_keyword(DK_NOTENAME)) || dsn_write_quoted(stream, note->name) ||
            dsn_printf(stream, "\n"))
            return 1;
        // Empty lines are written as quoted empty text, so the number of lines survives a save and
        // load.
        for (NoteLine* line = note->first; line; line = line->next)
            if (dsn_printf(stream, "%s ", dsn_keyword(DK_NOTELINE)) ||
                dsn_write_quoted(stream, line->text ? line->text : "") || dsn_printf(stream, "\n"))
                return 1;
    }
    return dsn_write_end(stream, DK_S_END_NOTES);
}

int dsn_read_notes(AppState* app, std::FILE* stream)
{
    char word[128];
    // Static because of its size, which is large for a stack; calls must therefore not overlap.
    static char text[kNotesSectionLineChars];
    while (dsn_read_word(stream, word, sizeof word)) {
        if (str_icompare(word, dsn_keyword(DK_S_END_NOTES)) == 0)
            return 1;
        if (str_icompare(word, dsn_keyword(DK_NOTENAME)) == 0) {
            // Emptied first, so that a failed read does not leave the text of the line before.
            text[0] = '\0';
            dsn_read_quoted(stream, text, kNotesSectionLineChars);
            char unique[16];
            const char* name = text;
            // note_start would refuse a taken name and leave no current note, and each following
            // line would then bring up a message. A fresh name keeps the lines with their note.
            if (note_find(notes_list(app), text, nullptr)) {
                note_unique_name(app, unique);
                name = unique;
            }
            note_start(app, name);
        } else if (str_icompare(word, dsn_keyword(DK_NOTELINE)) == 0) {
            text[0] = '\0';
            dsn_read_quoted(stream, text, kNotesSectionLineChars);
            note_add_line(app, text);
        }
    }
    // The stream ran out before the end word. Notes read up to then stay in the design.
    return 0;
}

void notes_job_spans(JobSpans* spans) { job_span(spans, g_notes_current, kJobCopied); }
