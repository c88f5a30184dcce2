// The notes file: notes read and written, made into design notes and
// taken from them.
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "design/design.h"
#include "frame/frame.h"
#include "model/fields.h"
#include "model/model.h"
#include "odb/odb_names.h"
#include "odb/odb_notes.h"

namespace {

constexpr double kOdbNoteStep = 0.012;  // inches between exported notes

// The C library's 24-character local time text ("Thu Jan  1 00:00:00 1970").
void odb_note_time_text(const std::tm& t, char* out, size_t size)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::snprintf(out, size, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[(t.tm_wday % 7 + 7) % 7],
                  kMonths[(t.tm_mon % 12 + 12) % 12], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 1900 + t.tm_year);
}

}  // namespace

void OdbNote::Clear()
{
    time = 0;
    user.clear();
    x = y = 0;
    for (OdbName& part : text)
        part.clear();
}

int OdbNote::Write(OdbRecordFile* file)
{
    file->printf("%ld,%s,%lg,%lg,,,,,,%s", time, user.c_str(), x, y, text[0].c_str());
    for (int i = 1; i < kParts; ++i)
        if (!text[i].empty())
            file->printf("\\n%s", text[i].c_str());
    file->line_end();
    return 1;
}

int OdbNote::Read(OdbRecordFile* file, OdbName* token)
{
    std::int64_t stamp = 0;
    if (field_parse_int(token->c_str(), kFieldIntegralReal, LONG_MIN, LONG_MAX, &stamp)) {
        time = long(stamp);
    } else {
        time = 0;
        file->report_error("Missing time in note record");
    }
    // The user runs to the next comma: the exporter's own "Korvel NAME"
    // holds a blank.
    file->peek_char(nullptr);
    if (file->peek_char(nullptr) == ',')
        file->take_char();
    const char *start, *end;
    file->raw_field(&start, &end, ",");
    while (start < end && *start == ' ')
        ++start;
    while (end > start && end[-1] == ' ')
        --end;
    file->copy_bounded(&user, start, end);
    file->get_point_field(&x, &y);
    file->rest_of_line(&start, &end, file->delimiters());
    // split at "\n": three pieces, then the rest; a backslash before
    // anything else keeps the rest whole
    int part = 0;
    const char* piece = start;
    for (const char* p = start; p < end && part < kParts - 1; ++p) {
        if (*p != '\\')
            continue;
        if (p + 1 >= end || p[1] != 'n')
            break;
        file->copy_bounded(&text[part++], piece, p);
        piece = p + 2;
        ++p;
    }
    file->copy_bounded(&text[part], piece, end);
    return file->read_record_name(token);
}

int OdbNote::to_design(AppState* app, LayerRec* layer)
{
    const std::time_t seconds = std::time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char when[64];
    odb_note_time_text(local, when, sizeof when);
    char name[16];
    if (!note_unique_name(app, name) || !note_start(app, name))
        return 0;
    std::string line = std::string("Time=") + when;
    int ok = note_add_line(app, line.c_str());
    line = std::string("User=") + user.c_str();
    ok &= note_add_line(app, line.c_str());
    line = std::string("Layer=") + lyr_name(layer);
    ok &= note_add_line(app, line.c_str());
    char location[96];
    std::snprintf(location, sizeof location, "Location=(%lg, %lg)", x, y);
    ok &= note_add_line(app, location);
    ok &= note_add_line(app, "");
    for (const OdbName& part : text)
        if (!part.empty())
            ok &= note_add_line(app, part.c_str());
    return ok;
}

int OdbNotesFile::Write(OdbRecordFile* file)
{
    OdbEach<OdbNote> each(notes);
    while (OdbNote* note = each.Next())
        note->Write(file);
    return 1;
}

int OdbNotesFile::Read(OdbRecordFile* file, OdbName* token)
{
    while (!token->empty()) {
        OdbNote* note = new OdbNote;
        if (!note) {
            file->report_error(msg_status_text(7));
            file->skip_line();
            file->read_record_name(token);
            continue;
        }
        notes.Add(note);
        note->Read(file, token);
    }
    return 1;
}

int OdbNotesFile::ImportAll(AppState* app, LayerRec* layer)
{
    int ok = 1;
    OdbEach<OdbNote> each(notes);
    while (OdbNote* note = each.Next())
        if (!note->to_design(app, layer))
            ok = 0;
    return ok;
}

int OdbNotesFile::ExportDesignNotes(AppState* app)
{
    long position = 0;
    for (Note* design_note = notes_first(app); design_note; design_note = note_next(design_note), ++position) {
        OdbNote* note = new OdbNote;
        if (!note)
            return 0;
        std::string user = std::string("Korvel ") + note_name(design_note);
        note->user.assign(user.c_str());
        const std::tm now = odb_local_time();
        std::tm copy = now;
        note->time = long(std::mktime(&copy));
        note->x = kOdbNoteStep * double(position);
        note->y = 0;
        std::vector<std::string> lines;
        for (NoteLine* line = note_first_line(design_note); line; line = note_line_next(line))
            lines.push_back(note_line_of(line));
        if (lines.size() <= size_t(OdbNote::kParts)) {
            for (size_t i = 0; i < lines.size(); ++i)
                note->text[i].assign(lines[i].c_str());
        } else {
            // lines joined by two blanks while a part stays within 500
            // characters; what does not fit into four parts is dropped
            std::string parts[OdbNote::kParts];
            int part = 0;
            bool started = false;
            for (const std::string& line : lines) {
                const size_t joined = parts[part].size() + (started ? 2 : 0) + line.size();
                if (started && joined > size_t(OdbNote::kPartMax)) {
                    if (++part == OdbNote::kParts)
                        break;
                    started = false;
                }
                if (started)
                    parts[part] += "  ";
                parts[part] += line;
                started = true;
            }
            for (int i = 0; i < OdbNote::kParts; ++i)
                note->text[i].assign(parts[i].c_str());
        }
        notes.Add(note);
    }
    return 1;
}
