// Job notices to the inspection server over the platform's TCP client, every
// step bounded by a time-out, and the flag files of the notices that were not
// delivered, checked before they are sent again.
#include "inspect/aoi_notice.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "inspect/aoi_log.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_settings.h"
#include "plat/plat.h"
#include "plat/socket.h"

namespace {

// Tells the inspection server about job paths over TCP and keeps undelivered notices as flag
// files. A notice is a first byte, a four-byte length, the path and a terminator; the file holds
// exactly the bytes that would be sent, so a resend passes them on unchanged after a check.
// Delivery counts as successful only when the server answers with a four-byte status of 0. The
// time-out is shared by connecting, sending and each read of the reply.
int g_aoi_notice_timeout_ms = 10000;

// 1..65535 written in digits only; else 0
int aoi_notice_port(const char* text)
{
    if (!text || !*text)
        return 0;
    long v = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return 0;
        v = v * 10 + (*p - '0');
        // Tested at each digit, so a long text cannot overflow: 70000 is refused at its fifth
        // digit. The text 0 also gives 0, which the sender takes as no port.
        if (v > 65535)
            return 0;
    }
    return int(v);
}

void aoi_flag_path(char* out, const char* job_base, int n)
{
    aoi_set_output_dir(out);
    path_add_slash(out);
    char name[kAoiText + 16];
    std::snprintf(name, sizeof name, "%s_%d.flg", job_base ? job_base : "", n);
    str_append_n(out, name, kPathSize);
}

void aoi_notice_report(const std::string& text)
{
    ui_message_box_style(nullptr, text.c_str(), "Error", plat::MB_OK | plat::MB_ICONERROR);
}

}  // namespace

// Zero or a negative value restores the default of 10000 ms.
void aoi_notice_set_timeout(int ms)
{
    g_aoi_notice_timeout_ms = ms > 0 ? ms : 10000;
}

// The buffer must hold the path length plus 6 bytes. The length is written high byte first: a path
// of 258 characters gives 0, 0, 1, 2 and a notice of 264 bytes. A null path counts as empty.
std::size_t aoi_notice_format(unsigned char* buffer, const char* job_path, char first_byte, char terminator)
{
    const std::size_t n = job_path ? std::strlen(job_path) : 0;
    buffer[0] = static_cast<unsigned char>(first_byte);
    buffer[1] = static_cast<unsigned char>(n >> 24);
    buffer[2] = static_cast<unsigned char>(n >> 16);
    buffer[3] = static_cast<unsigned char>(n >> 8);
    buffer[4] = static_cast<unsigned char>(n);
    if (n)
        std::memcpy(buffer + 5, job_path, n);
    buffer[5 + n] = static_cast<unsigned char>(terminator);
    return n + 6;
}

int aoi_notice_send(const char* server, const char* port, const unsigned char* message, std::size_t length,
                    int* status)
{
    // Stays in force when the server is empty or the port unusable, as no connection is tried
    // then.
    int code = kAoiNoticeConnect;
    const int port_number = aoi_notice_port(port);
    plat::TcpClient client;
    if (port_number && server && *server) {
        if (!plat::tcp_connect(&client, server, port_number, g_aoi_notice_timeout_ms)) {
            code = client.failure == plat::TcpFailure::UnknownHost ? kAoiNoticeUnknownHost : kAoiNoticeConnect;
        } else if (!plat::tcp_send(&client, message, length, g_aoi_notice_timeout_ms)) {
            code = kAoiNoticeNoReply;
        } else {
            // exactly four bytes, little-endian, each read bounded
            unsigned char reply[4];
            std::size_t have = 0;
            // TCP may deliver the reply in pieces, so reading goes on until four bytes are there.
            // The time-out applies to each read, so a slow reply can take several of them. An
            // error or a closed connection ends the loop early and counts as no reply.
            while (have < sizeof reply) {
                long got = plat::tcp_receive(&client, reply + have, sizeof reply - have, g_aoi_notice_timeout_ms);
                if (got <= 0)
                    break;
                have += std::size_t(got);
            }
            // Low byte first, unlike the length in the notice: the bytes 1, 0, 0, 0 mean status 1.
            code = have == sizeof reply ? std::int32_t(std::uint32_t(reply[0]) | std::uint32_t(reply[1]) << 8 |
                                                        std::uint32_t(reply[2]) << 16 | std::uint32_t(reply[3]) << 24)
                                        : kAoiNoticeNoReply;
        }
        plat::tcp_close(&client);
    }
    if (status)
        *status = code;
    // A non-zero answer from the server is a failure too, and its code reaches the caller through
    // status.
    return code == 0;
}

int aoi_flag_write(char first_byte, const char* job_path, char terminator, const char* job_base, int n)
{
    char path[kPathSize];
    aoi_flag_path(path, job_base, n);
    std::vector<unsigned char> notice(std::strlen(job_path ? job_path : "") + 6);
    const std::size_t length = aoi_notice_format(notice.data(), job_path, first_byte, terminator);
    std::FILE* f = std::fopen(path, "wb");
    bool ok = f && std::fwrite(notice.data(), 1, length, f) == length;
    // Buffered data may fail to reach the disk only at the close, so its result counts as well.
    // The close stands first in the expression so that it runs even after a failed write.
    if (f)
        ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        // A partly written file would otherwise be counted and offered as a stored notice.
        std::remove(path);
        aoi_notice_report(std::string("The job notice could not be kept in ") + path + ".");
        return 0;
    }
    return 1;
}

// Returns 1 when the notice was delivered or, with send 0, when its flag file was written; status
// is not touched in that second case. An overlong path is reported and leaves no flag file. After
// a failed delivery the notice is kept for a resend and the result is 0, even if the file was
// written.
int aoi_notice_layer(const char* server, const char* port, AppState* app, int quiet, const char* relative_path,
                     const char* job_base, int n, int send, int* status)
{
    const char first = aoi_set_firstbyte();
    char share[kAoiText] = "";
    aoi_set_sharename(share);
    const std::string job_path = std::string(share) + (relative_path ? relative_path : "");
    if (int(job_path.size()) > kAoiJobPathMax) {
        aoi_notice_report("The job path " + job_path + " is longer than 260 characters.");
        if (status)
            *status = kAoiNoticeConnect;
        return 0;
    }
    if (!send)
        return aoi_flag_write(first, job_path.c_str(), '0', job_base, n);
    if (!quiet && app) {
        char text[256];
        std::snprintf(text, sizeof text, "Try connect to [server:%.80s] [Port:%.40s]", server ? server : "",
                      port ? port : "");
        ui_status_message(app, text);
    }
    std::vector<unsigned char> notice(job_path.size() + 6);
    const std::size_t length = aoi_notice_format(notice.data(), job_path.c_str(), first, '0');
    if (aoi_notice_send(server, port, notice.data(), length, status))
        return 1;
    aoi_flag_write(first, job_path.c_str(), '0', job_base, n);
    return 0;
}

// Accepts a file only if its stored length agrees with its size: a path of 10 bytes needs a file
// of exactly 16. Six bytes is the notice of an empty path.
int aoi_flag_bytes_ok(const unsigned char* data, std::size_t size)
{
    if (!data || size < 6)
        return 0;
    const std::uint32_t n = std::uint32_t(data[1]) << 24 | std::uint32_t(data[2]) << 16 |
                            std::uint32_t(data[3]) << 8 | std::uint32_t(data[4]);
    return n <= std::uint32_t(kAoiJobPathMax) && size == std::size_t(n) + 6 && (data[0] == '0' || data[0] == '1') &&
           data[size - 1] == '0';
}

int aoi_resend_flag_file(AppState* app, const char* server, const char* port, const char* path)
{
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    // A file that cannot be opened gives 1, the same result as a delivered notice.
    if (!f)
        return 1;
    // One byte more than the largest valid notice, so an overlong file reads as too big and fails
    // the check instead of passing as a cut-off one.
    std::vector<unsigned char> data(kAoiJobPathMax + 7);
    const std::size_t size = std::fread(data.data(), 1, data.size(), f);
    std::fclose(f);
    if (!aoi_flag_bytes_ok(data.data(), size)) {
        aoi_notice_report(std::string("The file ") + path + " is not a stored job notice; it is kept.");
        return 0;
    }
    std::string job_path(reinterpret_cast<const char*>(data.data()) + 5, size - 6);
    // A zero byte inside the path would end the log text early; only this copy is changed, not the
    // bytes sent.
    for (char& c : job_path)
        if (c == '\0')
            c = ' ';
    if (app) {
        char text[256];
        std::snprintf(text, sizeof text, "Try connect to [server:%.80s] [Port:%.40s]", server ? server : "",
                      port ? port : "");
        ui_status_message(app, text);
    }
    int status = 0;
    const int ok = aoi_notice_send(server, port, data.data(), size, &status);
    aoi_log_resend(job_path.c_str(), ok);
    // The flag file is still there on return, whatever the result.
    return ok;
}

int aoi_flag_count()
{
    char dir[kPathSize];
    aoi_set_output_dir(dir);
    if (!path_is_dir(dir))
        return 0;
    path_add_slash(dir);
    str_append_n(dir, "*.flg", kPathSize);
    char name[kPathSize];
    int count = 0;
    // Both find functions give 0 for a match, so the count stops at the first other value.
    for (int more = path_find_first(dir, name) == 0; more; more = path_find_again(name) == 0)
        ++count;
    return count;
}

void aoi_status_text(char* out, int code)
{
    if (!out)
        return;
    // Stands for any code not listed below, including a status of the server's own. The output
    // must hold kAoiText bytes.
    const char* text = "Server busy or network down";
    switch (code) {
    case 0: text = "Message delivered Ok"; break;
    case 20: text = "WSAStartup Failed"; break;
    case 21: text = "socket failed"; break;
    case kAoiNoticeUnknownHost: text = "Unknown remote host"; break;
    case kAoiNoticeConnect: text = "connection failed"; break;
    case kAoiNoticeNoReply: text = "No reply from server"; break;
    default: break;
    }
    str_copy_n(out, text, kAoiText);
}
