// The inspection link's log camtek.log in the output folder: one line per
// layer output, failed output, job notice and resent notice.
#pragma once

struct AoiJob;

// the log's path, kPathSize bytes
void aoi_log_path(char* out);
void aoi_log_output(const AoiJob* job, int layer, const char* aoi_set);
void aoi_log_output_failed(const AoiJob* job, int layer, const char* aoi_set);
void aoi_log_notice(const AoiJob* job, int layer, const char* aoi_set, int ok);
void aoi_log_resend(const char* flag_file, int ok);
