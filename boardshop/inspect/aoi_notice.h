// The job notice: a short message over TCP telling the inspection server
// that a layer's data folder is ready, its 4-byte status, and the flag files
// that keep the notices not delivered until they are sent again.
#pragma once

#include <cstddef>

struct AppState;

// client status codes beside the server's own
constexpr int kAoiNoticeUnknownHost = 22;
constexpr int kAoiNoticeConnect = 23;
constexpr int kAoiNoticeNoReply = 24;  // not taken, no answer in time, short answer or closed
constexpr int kAoiJobPathMax = 260;

// builds the notice: first byte, length (4 bytes, high first), path, terminator;
// its length (L + 6)
std::size_t aoi_notice_format(unsigned char* buffer, const char* job_path, char first_byte, char terminator);
// 1 when the server answered status 0; the status or client code in *status
int aoi_notice_send(const char* server, const char* port, const unsigned char* message, std::size_t length,
                    int* status);
// the wait of each step (connect, send, every read), milliseconds
void aoi_notice_set_timeout(int ms);
// 1 when delivered, or queued because send is 0; 0 when sending failed (queued)
int aoi_notice_layer(const char* server, const char* port, AppState* app, int quiet, const char* relative_path,
                     const char* job_base, int n, int send, int* status);
// <output root>/<job>_<n>.flg holding the notice; 0 (reported) when not written
int aoi_flag_write(char first_byte, const char* job_path, char terminator, const char* job_base, int n);
// 1 when the bytes are a stored notice: L + 6 bytes, L <= 260, "0" or "1" first, "0" last
int aoi_flag_bytes_ok(const unsigned char* data, std::size_t size);
// 1 when delivered or the file does not open; 0 when refused or not delivered
int aoi_resend_flag_file(AppState* app, const char* server, const char* port, const char* path);
int aoi_flag_count();
// text of a status code; out holds 80 bytes
void aoi_status_text(char* out, int code);
