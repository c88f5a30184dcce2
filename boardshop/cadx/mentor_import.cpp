// The Board Station import's entry and driver: locating the data files of a
// design directory (versioned names through the attribute files), running
// the loaders in order under the shared progress meter, reporting the first
// error, and freeing the working record (MentorImport).
#include <cstdarg>
#include <cstring>
#include <string>

#include "cadx/cadx.h"
#include "cadx/mentor_internal.h"
#include "design/design.h"
#include "design/footprint.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "model/records.h"

namespace {

// Title of the message box when an error was recorded with no file open, so that message_title is
// empty.
constexpr char kMentorTitle[] = "Import Mentor";

// State of the one progress meter that all loaders share. text holds the label last shown, so that
// an unchanged label is not drawn again, and step is the count interval between redraws. A meter
// must have been opened before mentor_progress_step runs, because step starts out as zero and is
// used there as a divisor.
struct MentorMeter {
    char title[80];
    char text[80];
    long total;
    long step;
};

MentorMeter g_mentor_meter;

// "%s%s" into a path field, cut to the field
void mentor_join(char* out, const char* directory, const char* name)
{
    // No separator is put between the two parts, so directory must already end in a slash;
    // mentor_import adds it before any path is built.
    str_format(out, kMentorPathBytes, "%s%s", directory, name);
}

// Records an error under a path that is not open as the current file. current_file is set only for
// the length of the call, because mentor_error takes the box title from it. The result is always
// 1, so callers can return it directly as their own failure.
int mentor_fail(MentorImport* import, const char* message, const char* path)
{
    import->current_file = path;
    mentor_error(import, nullptr, message);
    import->current_file = nullptr;
    return 1;
}

// modification time of a file, or -1 when it cannot be inspected
std::int64_t mentor_file_time(const char* path)
{
    PathFindRecord found{};
    if (!path_find_open(path, &found))
        return -1;
    return found.write_time;
}

// Replaces whatever meter is showing and starts at 0 percent. The step gives about 25 redraws over
// the whole count: a total of 1000 redraws every 40, while a total of 30 gives 30 / 25 = 1 and
// redraws on every count. The floor of 1 keeps the modulo in mentor_progress_step valid for small
// totals.
void mentor_meter_open(const char* title, long total)
{
    ui_progress_close();
    str_copy_n(g_mentor_meter.title, title, sizeof g_mentor_meter.title);
    g_mentor_meter.text[0] = '\0';
    g_mentor_meter.total = total;
    g_mentor_meter.step = total / 25 > 1 ? total / 25 : 1;
    ui_progress(g_mentor_meter.title, 0);
}

}  // namespace

// ---- errors ---------------------------------------------------------------------

int mentor_error(MentorImport* import, const MentorToken* token, const char* text)
{
    import->abort = 1;
    // A non-empty error_text doubles as the mark that an error is already recorded. abort is still
    // set above, so a later error stops the run without replacing the message.
    if (import->error_text[0])
        return 1;  // the first error stands
    // The path is copied, since current_file is cleared when the file is closed while the box is
    // shown only at the end of the run.
    str_copy_n(import->message_title, import->current_file ? import->current_file : "",
               sizeof import->message_title);
    if (token)
        str_format(import->error_text, sizeof import->error_text, "Line %d: %s:%s", token->line, text, token->text);
    else
        str_copy_n(import->error_text, text, sizeof import->error_text);
    return 1;
}

// Same rules as mentor_error, for callers that know the line number but have no token to quote.
int mentor_error_at(MentorImport* import, long line, const char* text)
{
    import->abort = 1;
    if (import->error_text[0])
        return 1;
    str_copy_n(import->message_title, import->current_file ? import->current_file : "",
               sizeof import->message_title);
    str_format(import->error_text, sizeof import->error_text, "Line %ld: %s", line, text);
    return 1;
}

int mentor_fail_memory(MentorImport* import) { return mentor_error(import, nullptr, "Memory Allocation Error\n"); }

// Leaves error_text alone: a cancelled run shows no error box, and mentor_import_run reports it as
// kImportCancelled instead of kImportFailed.
void mentor_cancel(MentorImport* import)
{
    import->abort = 1;
    import->cancelled = 1;
}

// ---- progress meter -------------------------------------------------------------------

void mentor_progress_file(std::FILE* file, const char* title)
{
    // The whole file is read once just to count its lines and is then rewound, so the loader can
    // start from the beginning with the same handle.
    long lines = 0;
    int c = 0, last = '\n';
    while ((c = std::fgetc(file)) != EOF) {
        if (c == '\n')
            lines++;
        last = c;
    }
    // "a\nb" counts one line feed plus the open last line, giving 2, and "a\nb\n" also gives 2. An
    // empty file counts as 1, so the meter never gets a total of zero.
    if (last != '\n' || lines == 0)
        lines++;  // an unterminated last line, or a file without line feeds
    std::rewind(file);
    mentor_meter_open(title, lines);
}

void mentor_progress_count(const char* title, long total) { mentor_meter_open(title, total > 0 ? total : 1); }

int mentor_progress_step(long n, const char* text)
{
    // A changed label forces the bar to be redrawn too, even when n is not on a step boundary.
    bool shown = false;
    if (text && std::strcmp(text, g_mentor_meter.text) != 0) {
        str_copy_n(g_mentor_meter.text, text, sizeof g_mentor_meter.text);
        ui_progress_text(g_mentor_meter.text);
        shown = true;
    }
    // Between redraws the answer is 1 without asking the interface; otherwise the caller gets the
    // result of ui_progress.
    if (n % g_mentor_meter.step != 0 && !shown)
        return 1;
    // With a total of 200 the step is 8: n = 15 is skipped and n = 16 shows 16 * 100 / 200 = 8
    // percent. The cap below covers an n that runs past the total.
    long percent = g_mentor_meter.total > 0 ? n * 100 / g_mentor_meter.total : 100;
    if (percent > 100)
        percent = 100;
    return ui_progress(g_mentor_meter.title, static_cast<int>(percent));
}

long mentor_progress_total() { return g_mentor_meter.total; }

void mentor_progress_end()
{
    g_mentor_meter.title[0] = '\0';
    g_mentor_meter.text[0] = '\0';
    ui_progress_text("");
    ui_progress_close();
}

// ---- locating the data files ---------------------------------------------------------

int mentor_check_signature(MentorImport* import, const char* path, const char* signature)
{
    // A null signature means the kind has no known mark, and the file is accepted unread.
    if (!signature)
        return 0;
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return 0;  // the loader's open reports it
    // Only the first 1000 bytes are searched, and the signature may start anywhere in them. The
    // bytes are compared with memcmp, so zero bytes in the file do not end the search.
    char head[1001];
    const std::size_t n = std::fread(head, 1, 1000, file);
    std::fclose(file);
    const std::size_t length = std::strlen(signature);
    // Written as a sum because both values are unsigned: n - length would wrap around for a file
    // shorter than its signature. With n = 20 and length = 17, the starts 0 to 3 are tried.
    for (std::size_t i = 0; i + length <= n; ++i)
        if (std::memcmp(head + i, signature, length) == 0)
            return 0;
    return mentor_fail(import, "Data file INVALID", path);
}

int mentor_resolve_file(MentorImport* import, const char* directory, const char* kind, char* out_path,
                        const char* signature)
{
    // For directory "d/" and kind "nets" this gives "d/nets.Pcb_nets.attr".
    char attr_path[kMentorPathBytes];
    str_format(attr_path, sizeof attr_path, "%s%s.Pcb_%s.attr", directory, kind, kind);
    std::FILE* attr = std::fopen(attr_path, "rb");
    if (!attr) {
        // Without an attribute file the data file is expected under the bare kind name, such as
        // "d/nets".
        mentor_join(out_path, directory, kind);
        if (!path_exists(out_path))
            return mentor_fail(import, "Cannot Find Attr OR Root File", out_path);
        return mentor_check_signature(import, out_path, signature);
    }
    MentorToken* token = mentor_token_open(import->state, attr);
    // Only this failure path closes attr here; once a token reader exists, the cleanup goes
    // through mentor_token_close.
    if (!token) {
        std::fclose(attr);
        return mentor_fail(import, "Out of Memory ", attr_path);
    }
    token->import = import;
    import->reading = token;
    char version[kMentorTextBytes] = "";
    // groups F f <any> "name": the last such name is the current version
    while (!mentor_token_next(token) && token->kind != kMentorEnd) {
        // A token that does not fit the group sends the loop back to look for the next F. For F f
        // 7 "nets_12" F f 8 "nets_13" the version ends up as nets_13.
        if (std::strcmp(token->text, "F") != 0)
            continue;
        if (mentor_token_next(token) || std::strcmp(token->text, "f") != 0)
            continue;
        if (mentor_token_next(token) || token->kind == kMentorEnd)
            continue;
        if (mentor_token_next(token))
            continue;
        // A group whose fourth token is not a quoted string leaves the version found so far in
        // place.
        if (token->kind == kMentorString)
            str_copy_n(version, token->text, sizeof version);
    }
    import->reading = nullptr;
    // reading is cleared before the close, so the import record never points at a closed token
    // reader.
    mentor_token_close(token);
    if (import->abort)
        return 1;
    // The attribute file was readable but held no complete group; there is no fallback to the bare
    // kind name in this case.
    if (!version[0])
        return mentor_fail(import, "Cannot find any versioned file", attr_path);
    mentor_join(out_path, directory, version);
    if (!path_exists(out_path))
        return mentor_fail(import, "Versioned Data file cannot be read", out_path);
    return mentor_check_signature(import, out_path, signature);
}

int mentor_find_files(const char* directory, MentorImport* import)
{
    // Ties each kind word to the path field it fills and to the text its file must contain. The
    // search stops at the first kind that fails, so the table order decides which missing file is
    // reported.
    struct Kind {
        const char* word;
        char* path;
        const char* signature;
    };
    const Kind kinds[] = {
        {"layers", import->layers_path, "LAYER FILE FORMAT"},
        {"tech", import->technology_path, "TECHNOLOGY FILE FORMAT"},
        {"comps", import->components_path, "COMPONENTS FILE FORMAT"},
        {"nets", import->nets_path, "NETS FILE FORMAT"},
        {"traces", import->traces_path, "TRACES FILE FORMAT"},
    };
    for (const Kind& kind : kinds)
        if (mentor_resolve_file(import, directory, kind.word, kind.path, kind.signature))
            return 1;
    // "geoms" only dates the ASCII geometry file that is read
    char geoms[kMentorPathBytes] = "";
    // The lookup of "geoms" runs on a record of its own, because its failure is allowed: on the
    // real record it would set abort and take the place of the first error.
    MentorImport probe{};
    probe.state = import->state;
    const bool have_geoms = mentor_resolve_file(&probe, directory, "geoms", geoms, nullptr) == 0;
    mentor_join(import->geometry_path, directory, "geoms_ascii");
    if (!path_exists(import->geometry_path))
        return mentor_fail(import, "Cannot read Geometry file", import->geometry_path);
    if (have_geoms) {
        // The warning needs both times; a -1 from either side skips it. It does not stop the
        // import, and equal times count as up to date.
        const std::int64_t ascii_time = mentor_file_time(import->geometry_path);
        const std::int64_t geoms_time = mentor_file_time(geoms);
        if (ascii_time >= 0 && geoms_time >= 0 && ascii_time < geoms_time)
            ui_message_box(import->state, "'geoms_ascii' may not be up to date", import->geometry_path);
    }
    return mentor_check_signature(import, import->geometry_path, "$$create");
}

bool mentor_read_line(std::FILE* file, std::string* line, std::int32_t* overlong)
{
    // Line feed, carriage return and the pair of both each end one line: "a\r\nb" gives "a", then
    // "b", then false. A blank line returns true with an empty string, so false means that nothing
    // was left to read.
    line->clear();
    bool any = false;
    for (int c; (c = std::getc(file)) != EOF;) {
        any = true;
        if (c == '\n')
            return true;
        if (c == '\r') {
            // The character after a carriage return is swallowed only if it is the line feed of
            // the pair; otherwise it goes back as the start of the next line.
            const int next = std::getc(file);
            if (next != '\n' && next != EOF)
                std::ungetc(next, file);
            return true;
        }
        // Bytes past the limit are dropped but still consumed, so the next call starts at the next
        // real line. overlong is only ever set here, not reset, so one flag can collect the result
        // over many lines.
        if (line->size() < kImportLineLimit)
            line->push_back(static_cast<char>(c));
        else
            *overlong = 1;
    }
    return any;
}

std::FILE* mentor_open_file(MentorImport* import, const char* path, const char* word)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file) {
        import->current_file = path;
        import_skips_file(path);
        // a line may end at the end of the file, but a file of statements
        // ends with a statement's ";": one whose last line ends otherwise
        // was cut inside its last statement
        const bool statements = std::strcmp(word, "Technology") == 0 || std::strcmp(word, "Geometry") == 0;
        // The starting value counts as a proper end, so files of other kinds, which skip the loop,
        // are never marked as cut.
        int last = '\n';
        // Walks back from the end over blanks and carriage returns to the last telling character.
        // "; " stops at the semicolon and passes, "WIDTH 12" stops at the 2 and is marked as cut,
        // and a final line feed passes at once. The seek fails before the start of the file, which
        // ends the loop for an empty file.
        for (long back = 1; statements && std::fseek(file, -back, SEEK_END) == 0; ++back) {
            last = std::fgetc(file);
            if (last == '\n' || (last != ' ' && last != '\t' && last != '\r'))
                break;
        }
        std::rewind(file);
        // said when the file is closed, unless its reader found worse
        import->cut_file = last != '\n' && last != ';' && last != EOF;
        return file;
    }
    import->current_file = nullptr;
    char text[64];
    str_format(text, sizeof text, "Can not OPEN %s file", word);
    mentor_error(import, nullptr, text);
    return nullptr;
}

void mentor_close_file(MentorImport* import, std::FILE* file)
{
    if (file)
        std::fclose(file);
    // Must come before current_file is cleared, since the error takes its title from there.
    // mentor_error keeps an earlier message, so this one shows only if the reader reported
    // nothing.
    if (import->cut_file && !import->cancelled)
        mentor_error(import, nullptr, "The file ends inside a statement: it is cut short\n");
    import->cut_file = 0;
    import->current_file = nullptr;
}

// ---- driver ---------------------------------------------------------------------------

void mentor_import_free(MentorImport* import)
{
    // Frees what hangs off the record; the record itself stays with the caller, which releases it
    // afterwards.
    mentor_fonts_free();
    mentor_geometries_free(import);
    // footprint pads only carry the pads of placed components
    if (LibList* library = import->state ? dsn_footprint_list(import->state, 0) : nullptr)
        for (FootprintDef* fp = library->first; fp; fp = fp->next)
            if (ListHead* pads = fp->pads) {
                for (PadNode* pad = static_cast<PadNode*>(pads->first); pad;) {
                    // The link is read before pad_free, as the node is gone after it.
                    PadNode* next = pad->next;
                    pad_free(pad);
                    pad = next;
                }
                // The list header stays with the footprint and is reset to empty, so later code
                // does not follow pointers to freed pads.
                pads->first = pads->last = nullptr;
                pads->count = 0;
            }
    mentor_properties_free(import);
    mentor_technology_free(import);
    mentor_layers_free(import);
    mentor_traces_free(import);
    mentor_plane_areas_free(import);
    mentor_points_free(&import->points);
    mentor_designators_free(import);
}

int mentor_import_run(AppState* app, int flag, const char* directory)
{
    // Paired with undo_pop_recording on both ways out of this function; a new early return has to
    // pop as well.
    undo_push_recording(0);
    auto* import = static_cast<MentorImport*>(mem_alloc(sizeof(MentorImport)));
    if (!import) {
        ui_message_box(app, "Memory Allocation Error\n", kMentorTitle);
        undo_pop_recording();
        return 0;
    }
    // The zeroed record is the required start state: an empty error_text means no error yet, and
    // abort, cancelled and cut_file start clear.
    std::memset(import, 0, sizeof *import);
    import->state = app;
    import->plane_flag = flag;
    import->units = kMkTn;
    str_copy_n(import->directory, directory, sizeof import->directory);

    int imported = 0;
    // mentor_import has already done this search on a temporary record; it is repeated here to
    // fill the path fields the loaders work from.
    if (mentor_find_files(import->directory, import)) {
        ui_message_box(app, import->error_text, import->message_title[0] ? import->message_title : kMentorTitle);
    } else {
        mentor_load_font(import, "std");  // texts fall back on the simple font without it
        // The results of these calls are not looked at. Failure travels through import->abort,
        // which is read once after the last step.
        mentor_read_layers(import);
        mentor_read_technology(import);
        mentor_read_geometries(import);
        mentor_read_components(import);
        mentor_read_nets(import);
        mentor_read_traces(import);
        mentor_make_thermals(import);
        mentor_place_board(import);
        mentor_texts_upright(import);
        mentor_drill_data(import);
        mentor_merge_artwork_planes(import);
        mentor_padstacks_electrical_only(app);  // also after a failure
        mentor_targets_to_round(import);
        // Readers only flag an overlong line, and it becomes an error here, after all steps. A run
        // that already failed or was cancelled keeps its own outcome.
        if (import->line_overlong && !import->abort) {
            char text[96];
            str_format(text, sizeof text, "A line of a data file is longer than %zu bytes", kImportLineLimit);
            mentor_error(import, nullptr, text);
        }
        if (import->abort && !import->cancelled) {
            ui_message_box(app, import->error_text,
                           import->message_title[0] ? import->message_title : kMentorTitle);
        } else {
            // Reached by a cancelled run as well as by a good one, since only an abort without
            // cancellation takes the branch above.
            ui_cursor_wait();
            mentor_finish(import);
        }
        // Worked out after mentor_finish, so an abort set there still counts. An abort with
        // cancelled set gives kImportCancelled, one without it kImportFailed. If the files were
        // not found, imported keeps its 0.
        imported = !import->abort ? kImportDone : import->cancelled ? kImportCancelled : kImportFailed;
    }

    ui_cursor_wait();
    ui_status_message(app, "IMPORT Mentor: Cleaning up memory");
    ui_flash(app, "Cleaning up memory");
    // Comes after the message boxes, which read their text and title from this record.
    mentor_import_free(import);
    ui_flash_close(app);
    ui_cursor_arrow();
    mem_free(import, sizeof(MentorImport));

    // Needs only the finished design and the flag, so it can run after the import record is gone.
    if (imported == kImportDone && flag)
        cad_negative_planes(app);
    mc_update_dcodebar(app);
    mc_update_layerbar();
    if (imported == kImportDone)
        cmd_view_all(app, 0, 0, 0);
    undo_pop_recording();
    return imported;
}

// The data files are found and their signatures checked before the open
// design is touched; a failed or cancelled run brings it back. 1 when the
// directory became the design.
int mentor_import(AppState* app, int flag, const char* directory)
{
    if (!app || !directory)
        return 0;
    char dir[kMentorPathBytes];
    // One byte less than the buffer is offered, leaving room for the slash added next.
    str_copy_n(dir, directory, sizeof dir - 1);
    path_add_slash(dir);
    // A throwaway record that lets the search run before anything is changed; only its error text
    // and title are used, and it is freed on both outcomes.
    auto* probe = static_cast<MentorImport*>(mem_alloc(sizeof(MentorImport)));
    if (!probe) {
        ui_message_box(app, "Memory Allocation Error\n", kMentorTitle);
        return 0;
    }
    std::memset(probe, 0, sizeof *probe);
    probe->state = app;
    const int missing = mentor_find_files(dir, probe);
    if (missing) {
        // the box names the file; it is an error, as a batch run's status says
        ui_message_box(app, probe->error_text, probe->message_title[0] ? probe->message_title : kMentorTitle);
        app_note_error();
    }
    mem_free(probe, sizeof(MentorImport));
    if (missing)
        return 0;
    ImportGuard guard;
    // The guard starts before dsn_defaults_read, so that call already falls under it. If it does
    // not start, nothing is imported and the result is 0.
    if (!import_guard_begin(app, &guard, "Board Station", dir))
        return 0;
    dsn_defaults_read(app);
    ui_status_message(app, "IMPORT Mentor: Importing...");
    // The run completes first, as an argument, and its outcome is handed to import_guard_end,
    // whose result is what the caller gets.
    const int imported = import_guard_end(app, &guard, mentor_import_run(app, flag, dir), nullptr);
    ui_redraw_view(app);
    return imported;
}
