// Printing design notes through the report print job: a header of four
// lines on a note's first page, then its lines; "printnote@" and
// "printallnotes@" (every note from a new page).
#include <cstdio>
#include <cstring>

#include "design/design.h"
#include "design/report.h"
#include "frame/frame.h"
#include "frame/plat_all.h"

using namespace plat;

namespace {

HWND g_notes_owner = nullptr;

// Lines of one job: line k at y = k * height; a page is ended when k has
// reached the lines per page, and the next one starts only when a line
// needs it.
struct NotesPage {
    HDC dc;
    int height;
    int per_page;
    int k;
    bool open;
};

bool notes_put(NotesPage* p, const char* text)
{
    if (!p->open) {
        StartPage(p->dc);
        p->open = true;
        p->k = 1;
    }
    if (text && *text)
        TextOut(p->dc, 0, p->k * p->height, text, int(std::strlen(text)));
    if (p->k >= p->per_page) {
        p->open = false;
        return EndPage(p->dc) > 0 && !rpt_print_aborted();
    }
    ++p->k;
    return true;
}

bool notes_print_note(AppState* app, NotesPage* p, Note* note)
{
    // each note from a new page
    if (p->open && p->k > 1) {
        p->open = false;
        if (EndPage(p->dc) <= 0 || rpt_print_aborted())
            return false;
    }
    char line[kLineTextMax + 1];
    std::snprintf(line, sizeof line, "Project File: %s", app->file_names[app->current_editor]);
    bool ok = notes_put(p, line);
    char date[32];
    std::snprintf(line, sizeof line, "Date:         %s", rpt_date_text(date));
    ok = ok && notes_put(p, line);
    std::snprintf(line, sizeof line, "Note:         %s", note_name(note));
    ok = ok && notes_put(p, line) && notes_put(p, "");
    for (NoteLine* l = note_first_line(note); l && ok; l = note_line_next(l))
        ok = notes_put(p, note_line_of(l));
    return ok;
}

// The job over the notes (one, or all when `only` is null).
int notes_print_job(AppState* app, Note* only, const char* document)
{
    HWND owner = g_notes_owner ? g_notes_owner : app->window ? app->window->main : nullptr;
    NotesPage page{};
    page.dc = rpt_print_begin(app, owner, document, &page.height, &page.per_page);
    if (!page.dc)
        return 0;
    page.open = true;  // the job starts with its first page
    page.k = 1;
    bool ok = true;
    if (only)
        ok = notes_print_note(app, &page, only);
    else
        for (Note* n = notes_first(app); n && ok; n = note_next(n))
            ok = notes_print_note(app, &page, n);
    if (ok && page.open)
        ok = EndPage(page.dc) > 0 && !rpt_print_aborted();
    if (ok)
        ok = EndDoc(page.dc) > 0;
    // a cancelled or failed job is taken back from the spooler
    if (!ok)
        AbortDoc(page.dc);
    rpt_print_end(app, page.dc);
    return ok ? 1 : 0;
}

}  // namespace

void notes_print_owner(void* owner_window)
{
    g_notes_owner = static_cast<HWND>(owner_window);
}

int note_print(AppState* app, const char* name)
{
    Note* note = note_find(notes_list(app), name, nullptr);
    if (!note)
        return 0;
    char document[kLineTextMax + 1];
    std::snprintf(document, sizeof document, "Note: %s", note_name(note));
    return notes_print_job(app, note, document);
}

int note_print_all(AppState* app)
{
    return notes_print_job(app, nullptr, "All Notes");
}

int mc_printnote(AppState* app, const char* text) { return note_print(app, text); }
int mc_printallnotes(AppState* app) { return note_print_all(app); }
