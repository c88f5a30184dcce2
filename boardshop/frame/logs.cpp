// The data log (query results and free lines) and the summary log (time
// stamped events, newest session first). Each line opens, writes and closes
// its file, so a log survives a crash of the program.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "frame/file_cmds.h"
#include "photoplot/photoplot.h"

namespace {

constexpr int kLogRows = 17;
constexpr int kLogField = 80;

struct QueryRecord {
    char title[kLogField];
    char labels[kLogRows][kLogField];
    char values[kLogRows][kLogField];
};

char g_data_name[kPathSize];
bool g_data_on = false;
QueryRecord* g_record = nullptr;

char g_summary_name[kPathSize];
char g_kept_name[kPathSize];
bool g_summary_on = false;
bool g_old_kept = false;

bool logs_blank(const char* s)
{
    if (!s)
        return true;
    for (; *s; ++s)
        if (*s != ' ' && *s != '\t')
            return false;
    return true;
}

// A name that does not fit a path cannot be opened; it is refused like a
// file that cannot be created (a cut name would be another file).
bool logs_name_fits(const char* name, int extra)
{
    return name && std::strlen(name) + static_cast<std::size_t>(extra) < static_cast<std::size_t>(kPathSize);
}

void logs_record_free()
{
    if (g_record)
        mem_free(g_record, sizeof(QueryRecord));
    g_record = nullptr;
}

}  // namespace

void log_file_header(std::FILE* f, const char* kind, AppState* state)
{
    const char* ident = out_version_line(state);
    std::fprintf(f, "' Vantorix %s Log File Version: 1.0\n' %s\n", kind, ident ? ident : "");
}

int log_data_is_on() { return g_data_on ? 1 : 0; }

int log_summary_is_on() { return g_summary_on ? 1 : 0; }

int log_data_on(AppState* state, const char* name)
{
    std::FILE* f = nullptr;
    if (logs_name_fits(name, 0)) {
        str_copy_n(g_data_name, name, kPathSize);
        f = std::fopen(g_data_name, "w");
    }
    if (!f) {
        g_data_on = false;
        ui_message_box(state, "Failed to open file, turning logging off.", "Data Logging");
        return 0;
    }
    log_file_header(f, "Data", state);
    std::fclose(f);
    g_data_on = true;
    const char* texts[2] = {"Data Logging on. ", g_data_name};
    log_summary_entry(state, 2, texts);
    return 1;
}

int log_data_off(AppState* state)
{
    if (g_data_on) {
        const char* texts[1] = {"Data Logging off."};
        log_summary_entry(state, 1, texts);
    }
    g_data_on = false;
    return 1;
}

int log_data_write(AppState* state, const char* text)
{
    if (!g_data_on || !text)
        return 0;
    std::FILE* f = std::fopen(g_data_name, "a");
    if (!f) {
        g_data_on = false;
        ui_message_box(state, "Write failed, turning logging off.", "Data Logging");
        return 0;
    }
    std::fprintf(f, "%s\n", text);
    std::fclose(f);
    return 1;
}

void log_data_record_set(AppState*, int id, const char* text)
{
    if (!g_data_on)
        return;
    if (!g_record) {
        g_record = static_cast<QueryRecord*>(mem_alloc(sizeof(QueryRecord)));
        if (!g_record)
            return;
        std::memset(g_record, 0, sizeof(QueryRecord));
    }
    char* field = nullptr;
    if (id == 0)
        field = g_record->title;
    else if (id >= 1400 && id < 1400 + kLogRows)
        field = g_record->labels[id - 1400];
    else if (id >= 1420 && id < 1420 + kLogRows)
        field = g_record->values[id - 1420];
    if (field)
        str_copy_n(field, text ? text : "", kLogField);
}

void log_data_record_write(AppState* state)
{
    if (!g_data_on || !g_record)
        return;
    std::FILE* f = std::fopen(g_data_name, "a");
    if (!f) {
        logs_record_free();
        g_data_on = false;
        ui_message_box(state, "Write failed, turning logging off.", "Data Logging");
        return;
    }
    if (!logs_blank(g_record->title))
        std::fprintf(f, "%s\n", g_record->title);
    for (int r = 0; r < kLogRows; ++r)
        if (!logs_blank(g_record->labels[r]) || !logs_blank(g_record->values[r]))
            std::fprintf(f, "%s %s\n", g_record->labels[r], g_record->values[r]);
    std::fputc('\n', f);
    std::fclose(f);
    logs_record_free();
}

int log_summary_on(AppState* state, const char* name)
{
    // The kept summary is the name followed by ".tmp", so that must fit too.
    if (!logs_name_fits(name, 4)) {
        g_summary_on = false;
        ui_message_box(state, "Failed to open file, turning logging off.", "Summary Logging");
        return 0;
    }
    str_copy_n(g_summary_name, name, kPathSize);
    str_copy_n(g_kept_name, name, kPathSize);
    str_append_n(g_kept_name, ".tmp", kPathSize);
    if (path_exists(g_summary_name)) {
        if (std::rename(g_summary_name, g_kept_name) == 0)
            g_old_kept = true;
        else
            ui_message_box(state, "Failed to rename file for summary logging, will lose past summary.",
                           "Summary Logging");
    }
    std::FILE* f = std::fopen(g_summary_name, "w");
    if (!f) {
        g_summary_on = false;
        ui_message_box(state, "Failed to open file, turning logging off.", "Summary Logging");
        return 0;
    }
    log_file_header(f, "Summary", state);
    std::fclose(f);
    g_summary_on = true;
    return 1;
}

int log_summary_off(AppState* state)
{
    const char* texts[1] = {"Summary Logging Off"};
    log_summary_entry(state, 1, texts);
    if (g_old_kept) {
        std::FILE* out = std::fopen(g_summary_name, "a");
        if (!out) {
            ui_message_box(state, "Failed to open file, turning logging off.", "Summary Logging");
        } else {
            std::fputc('\n', out);
            std::FILE* in = std::fopen(g_kept_name, "r");
            bool copied = false;
            if (!in) {
                ui_message_box(state, "Failed to open temp file to concatenate to summary log file.",
                               "Summary Logging");
            } else {
                copied = path_copy_stream_lines(in, out) == 0 && !std::ferror(in);
                std::fclose(in);
            }
            if (std::fclose(out) != 0)
                copied = false;
            if (in && !copied) {
                // The previous sessions exist only in the kept file now.
                ui_message_box(state, "Failed to concatenate to summary log file.", "Summary Logging");
            } else if (copied) {
                if (std::remove(g_kept_name) == 0) {
                    g_old_kept = false;
                } else {
                    char text[kPathSize + 64];
                    str_format(text, sizeof text, "Failed to remove temp summary log file: %s.", g_kept_name);
                    ui_message_box(state, text, "Summary Logging");
                }
            }
        }
    }
    g_summary_on = false;
    return 1;
}

int log_summary_text(AppState* state, const char* text)
{
    if (!g_summary_on || !text)
        return 0;
    const char* texts[1] = {text};
    log_summary_entry(state, 1, texts);
    return 1;
}

void log_summary_entry(AppState* state, int count, const char* const* texts)
{
    if (!g_summary_on)
        return;
    std::FILE* f = std::fopen(g_summary_name, "a");
    if (!f) {
        g_summary_on = false;
        ui_message_box(state, "Write failed, turning logging off.", "Summary Logging");
        return;
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &local);
    std::fprintf(f, "%s ", stamp);
    for (int i = 0; i < count; ++i)
        if (texts && !logs_blank(texts[i]))
            std::fputs(texts[i], f);
    std::fputc('\n', f);
    std::fclose(f);
}

void log_reset()
{
    logs_record_free();
    g_data_on = false;
    g_summary_on = false;
    g_old_kept = false;
    g_data_name[0] = g_summary_name[0] = g_kept_name[0] = '\0';
}
