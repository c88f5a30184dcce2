// camtek.log: lines appended one at a time, the file opened and closed for
// each; a log that cannot be opened is passed over without a word, as the
// operation that logs goes on.
#include "inspect/aoi_log.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "frame/frame.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_settings.h"

namespace {

// ctime's text of now, its line feed turned into a blank
void aoi_log_time(char* out, int size)
{
    std::time_t now = std::time(nullptr);
    const char* text = std::ctime(&now);
    str_copy_n(out, text ? text : "", size);
    if (char* lf = std::strchr(out, '\n'))
        *lf = ' ';
}

void aoi_log_line(const char* line)
{
    char path[kPathSize];
    aoi_log_path(path);
    std::FILE* f = std::fopen(path, "ab");
    if (!f)
        return;
    std::fprintf(f, "%s\r\n", line);
    std::fclose(f);
}

void aoi_log_output_line(const char* what, const AoiJob* job, int layer, const char* aoi_set)
{
    char time[64], line[512];
    aoi_log_time(time, sizeof time);
    std::snprintf(line, sizeof line, "%s:%s Layer:%d AOI_set:%s Time:%s ", what, job ? job->name : "", layer,
                  aoi_set ? aoi_set : "", time);
    aoi_log_line(line);
}

}  // namespace

void aoi_log_path(char* out)
{
    if (!out)
        return;
    aoi_set_output_dir(out);
    path_add_slash(out);
    str_append_n(out, "camtek.log", kPathSize);
}

void aoi_log_output(const AoiJob* job, int layer, const char* aoi_set)
{
    aoi_log_output_line("Output", job, layer, aoi_set);
}

void aoi_log_output_failed(const AoiJob* job, int layer, const char* aoi_set)
{
    aoi_log_output_line("Failed to output", job, layer, aoi_set);
}

void aoi_log_notice(const AoiJob* job, int layer, const char* aoi_set, int ok)
{
    char time[64], line[512];
    aoi_log_time(time, sizeof time);
    std::snprintf(line, sizeof line, "Job:%s Layer:%d AOI_set:%s Time:%s Network:%s", job ? job->name : "", layer,
                  aoi_set ? aoi_set : "", time, ok ? "Success" : "Fail");
    aoi_log_line(line);
}

void aoi_log_resend(const char* flag_file, int ok)
{
    char time[64], line[512];
    aoi_log_time(time, sizeof time);
    std::snprintf(line, sizeof line, "JobResend:%s Time:%s Network:%s", flag_file ? flag_file : "", time,
                  ok ? "Success" : "Fail");
    aoi_log_line(line);
}
