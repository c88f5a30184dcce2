// Job notices against a loopback peer written here (port 0, every wait
// bounded): the notice's bytes, the status replies, refused and unknown
// servers, silent, short and closing peers, flag files and their checks
// before a resend, and the count of waiting notices.
#include <gtest/gtest.h>

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "frame/frame.h"
#include "inspect/aoi_notice.h"
#include "inspect/inspect.h"
#include "plat/plat.h"
#include "plat/socket.h"

#include "inspect_test_util.h"

namespace {

// What the peer does after taking the notice.
enum class AoiPeerMode { Reply, Silent, TwoBytes, Close };

// A loopback server on a free port that takes one connection, reads until
// it has `expect` bytes (in pieces of `piece` bytes), then acts by its mode.
struct AoiPeer {
    int fd = -1;
    int port = 0;
    // Filled by the thread without a lock, so a test must join the thread before it reads this.
    std::vector<unsigned char> got;
    std::thread thread;
    int connections = 0;

    // The socket is already listening when the constructor returns, so a client may connect at
    // once, even before the thread has reached accept.
    AoiPeer(AoiPeerMode mode, std::int32_t status, std::size_t expect, std::size_t piece = 64)
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The zeroed address has port 0, which lets the system choose a free port; getsockname
        // then tells which one it was.
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd, 4);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        // The thread works on this object through its pointer, so the peer must stay where it is
        // until the join. It is started last, when the port is known and the members are
        // initialised.
        thread = std::thread([this, mode, status, expect, piece] {
            pollfd p{fd, POLLIN, 0};
            // Without a client the thread gives up after five seconds, so the join in the
            // destructor cannot hang.
            if (poll(&p, 1, 5000) <= 0)
                return;
            int c = accept(fd, nullptr, nullptr);
            ++connections;
            // One recv may bring fewer bytes than were asked for, so the loop counts what has
            // arrived. A timeout, an error or a close by the client ends it early.
            while (got.size() < expect) {
                pollfd q{c, POLLIN, 0};
                if (poll(&q, 1, 5000) <= 0)
                    break;
                unsigned char buf[64];
                ssize_t n = recv(c, buf, std::min(piece, sizeof buf), 0);
                if (n <= 0)
                    break;
                got.insert(got.end(), buf, buf + n);
            }
            // The status goes out lowest byte first, so 25 is sent as 25, 0, 0, 0. The length
            // inside the notice runs the other way, highest byte first.
            const unsigned char reply[4] = {static_cast<unsigned char>(status), static_cast<unsigned char>(status >> 8),
                                            static_cast<unsigned char>(status >> 16),
                                            static_cast<unsigned char>(status >> 24)};
            if (mode == AoiPeerMode::Reply)
                send(c, reply, 4, 0);
            else if (mode == AoiPeerMode::TwoBytes)
                send(c, reply, 2, 0);
            if (mode == AoiPeerMode::Silent) {
                // The client's close makes the socket readable, which ends this wait early.
                // Closing here first would turn the silent case into the closing one.
                pollfd q{c, POLLIN, 0};
                poll(&q, 1, 5000);  // until the client gives up and closes
            }
            close(c);
        });
    }
    std::string port_text() const { return std::to_string(port); }
    ~AoiPeer()
    {
        // Tests that read the received bytes have joined already, hence the check. The listening
        // socket is closed after the join because the thread uses it.
        if (thread.joinable())
            thread.join();
        close(fd);
    }
};

// Takes the place of the system's name lookup and fails at once, so that the unknown host test
// needs no name server.
int aoi_notice_no_name(const char*, const char*, const addrinfo*, addrinfo**)
{
    return EAI_NONAME;
}

class AoiNotice : public aoi_test::Root {
protected:
    void SetUp() override
    {
        aoi_test::Root::SetUp();
        out = home.path() + "aoi/";
        ASSERT_EQ(path_create_dir(out.c_str()), 1);
        // The two directories differ on purpose: flag files are looked for under the output
        // directory, while the path inside the notice starts with the share name.
        write_settings("[Camtek]\ncamtek_output_dir=" + out + "\ncamtek_sharename=d:\\aoi\n");
        // 400 ms keeps the silent case short and stays well below the peer's five seconds, so it
        // is the client that gives up first.
        aoi_notice_set_timeout(400);
    }
    void TearDown() override
    {
        // The timeout and the resolver outlive the fixture, so both are reset for the tests that
        // follow.
        aoi_notice_set_timeout(0);
        plat::tcp_set_resolver(nullptr);
        aoi_test::Root::TearDown();
    }
    std::string flag(const char* name) { return frame_test::read_file(out + name); }
    std::string out;
};

// One leading digit, a length of four bytes with the highest first, the path, and a closing '0'.
// The path has 18 characters, 0x12, which makes 1 + 4 + 18 + 1 = 24 bytes. The explicit 5 keeps
// the zero bytes, at which a plain literal would end.
const std::string kAoiNotice = std::string("1\0\0\0\x12", 5) + "d:\\aoi\\JOB1\\1\\2v50" + "0";

TEST_F(AoiNotice, TheNoticeBytes)
{
    unsigned char buf[300];
    const std::size_t n = aoi_notice_format(buf, "d:\\aoi\\JOB1\\1\\2v50", '1', '0');
    EXPECT_EQ(n, 24u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), n), kAoiNotice);
}

TEST_F(AoiNotice, DeliveredNoticeLeavesNoFlagFile)
{
    // With pieces of 3 the peer needs at least eight reads for the 24 bytes, which shows that the
    // notice does not depend on being taken in one go.
    for (std::size_t piece : {std::size_t(64), std::size_t(3)}) {
        AoiPeer peer(AoiPeerMode::Reply, 0, kAoiNotice.size(), piece);
        int status = -1;
        EXPECT_EQ(aoi_notice_layer("127.0.0.1", peer.port_text().c_str(), nullptr, 1, "JOB1\\1\\2v50", "JOB1", 1, 1,
                                   &status),
                  1);
        // The join makes the thread's writes to got visible here; the checks below rely on it.
        peer.thread.join();
        EXPECT_EQ(status, 0);
        EXPECT_EQ(std::string(peer.got.begin(), peer.got.end()), kAoiNotice) << "pieces of " << piece;
        EXPECT_FALSE(path_exists((out + "JOB1_1.flg").c_str()));
    }
    EXPECT_EQ(aoi_flag_count(), 0);
}

TEST_F(AoiNotice, FailuresQueueTheNotice)
{
    struct FailCase {
        const char* label;
        AoiPeerMode mode;
        std::int32_t status;
        int code;
        const char* text;
    };
    // A nonzero status is handed on as it is, and both tried here share one text. Half a status of
    // two bytes counts as no reply, just like silence or a close.
    const FailCase cases[] = {
        {"status 3", AoiPeerMode::Reply, 3, 3, "Server busy or network down"},
        {"status 25", AoiPeerMode::Reply, 25, 25, "Server busy or network down"},
        {"silent", AoiPeerMode::Silent, 0, kAoiNoticeNoReply, "No reply from server"},
        {"two bytes", AoiPeerMode::TwoBytes, 0, kAoiNoticeNoReply, "No reply from server"},
        {"closed", AoiPeerMode::Close, 0, kAoiNoticeNoReply, "No reply from server"},
    };
    for (const FailCase& c : cases) {
        // Removes the file of the case before, so that the content read below must come from this
        // case.
        std::remove((out + "JOB1_1.flg").c_str());
        AoiPeer peer(c.mode, c.status, kAoiNotice.size());
        int status = -1;
        EXPECT_EQ(aoi_notice_layer("127.0.0.1", peer.port_text().c_str(), nullptr, 1, "JOB1\\1\\2v50", "JOB1", 1, 1,
                                   &status),
                  0)
            << c.label;
        peer.thread.join();
        EXPECT_EQ(status, c.code) << c.label;
        char text[kAoiText];
        aoi_status_text(text, status);
        EXPECT_STREQ(text, c.text) << c.label;
        EXPECT_EQ(flag("JOB1_1.flg"), kAoiNotice) << c.label;
    }
    // Five failures leave one file, because the name is built from job and layer and each failure
    // writes JOB1_1.flg again.
    EXPECT_EQ(aoi_flag_count(), 1);
}

TEST_F(AoiNotice, UnreachableServersAndBadPorts)
{
    // a port that was free a moment ago and has no listener
    int closed_port = 0;
    {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        closed_port = ntohs(a.sin_port);
        // Closing frees the port again. Nothing ever listened on it, so a connection there is
        // refused.
        close(fd);
    }
    // The shortest notice: leading digit, length 0, no path, closing digit.
    const unsigned char message[6] = {'1', 0, 0, 0, 0, '0'};
    int status = -1;
    EXPECT_EQ(aoi_notice_send("127.0.0.1", std::to_string(closed_port).c_str(), message, 6, &status), 0);
    EXPECT_EQ(status, kAoiNoticeConnect);
    plat::tcp_set_resolver(aoi_notice_no_name);
    EXPECT_EQ(aoi_notice_send("no-such-server.invalid", "5001", message, 6, &status), 0);
    EXPECT_EQ(status, kAoiNoticeUnknownHost);
    // Port texts that are zero, above 65535, negative, empty or no number give the same code as a
    // refused connection.
    for (const char* port : {"0", "70000", "abc", "", "-1"}) {
        status = -1;
        EXPECT_EQ(aoi_notice_send("127.0.0.1", port, message, 6, &status), 0) << port;
        EXPECT_EQ(status, kAoiNoticeConnect) << port;
    }
}

TEST_F(AoiNotice, SendOffQueuesWithoutConnecting)
{
    int status = -1;
    // The 0 before the status pointer turns sending off. Queuing alone counts as success here,
    // whereas a failed delivery returns 0 although it queues as well.
    EXPECT_EQ(aoi_notice_layer("127.0.0.1", "1", nullptr, 1, "JOB1\\2\\2v50", "JOB1", 2, 0, &status), 1);
    // Layer 2 changes the file name and one character of the path, so the size stays at 24 bytes.
    EXPECT_EQ(flag("JOB1_2.flg").size(), kAoiNotice.size());
    EXPECT_EQ(aoi_resend_pending(), 1);
}

TEST_F(AoiNotice, ResendChecksTheStoredNotice)
{
    // a length field holding 0x0A is resent byte for byte
    const std::string ten = std::string("0\0\0\0\x0A", 5) + "ABCDEFGHIJ" + "0";
    // The length byte 0x0A is also the newline character. It counts the ten letters A to J, and a
    // read or write in text mode could alter it.
    frame_test::write_file(out + "T_1.flg", ten);
    {
        AoiPeer peer(AoiPeerMode::Reply, 0, ten.size());
        EXPECT_EQ(aoi_resend_flag_file(nullptr, "127.0.0.1", peer.port_text().c_str(), (out + "T_1.flg").c_str()), 1);
        peer.thread.join();
        EXPECT_EQ(std::string(peer.got.begin(), peer.got.end()), ten);
    }
    EXPECT_NE(frame_test::read_file(out + "camtek.log").find("JobResend:ABCDEFGHIJ Time:"), std::string::npos);
    // A flag file that no longer exists leaves nothing to send and counts as done.
    EXPECT_EQ(aoi_resend_flag_file(nullptr, "127.0.0.1", "1", (out + "gone.flg").c_str()), 1);

    struct BadCase {
        const char* label;
        std::string bytes;
    };
    // Each entry breaks one rule. The first claims 5 path bytes but holds 2; in the fourth the
    // length 0x0110 is 272 and agrees with the size, so it is the limit of 260 that refuses it.
    const BadCase bad[] = {
        {"length and size disagree", std::string("1\0\0\0\x05", 5) + "AB0"},
        {"first byte 2", std::string("2\0\0\0\x01", 5) + "A0"},
        {"last byte 1", std::string("1\0\0\0\x01", 5) + "A1"},
        {"path over 260", std::string("1\0\0\x01\x10", 5) + std::string(272, 'p') + "0"},
        {"too short", "10"},
    };
    for (const BadCase& c : bad) {
        frame_test::write_file(out + "bad.flg", c.bytes);
        EXPECT_EQ(aoi_flag_bytes_ok(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()), 0)
            << c.label;
        plat::expect_box("bad.flg is not a stored job notice", plat::IDOK);
        EXPECT_EQ(aoi_resend_flag_file(nullptr, "127.0.0.1", "1", (out + "bad.flg").c_str()), 0) << c.label;
        // A refused file stays on disk unchanged.
        EXPECT_EQ(flag("bad.flg"), c.bytes) << c.label;
    }
}

TEST_F(AoiNotice, AFlagFileThatCannotBeWrittenIsReported)
{
    // The directory "none" is never made, so the flag file cannot be opened there, and the count
    // finds nothing in it.
    write_settings("[Camtek]\ncamtek_output_dir=" + home.path() + "none/\n");
    plat::expect_box("The job notice could not be kept in", plat::IDOK);
    EXPECT_EQ(aoi_flag_write('1', "x", '0', "JOB", 1), 0);
    EXPECT_EQ(aoi_flag_count(), 0);
}

}  // namespace
