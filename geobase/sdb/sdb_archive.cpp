// The saved database's binary archive (see sdb_archive.h for the format).
#include "sdb_archive.h"

#include <cstring>

CArchive::CArchive() : m_mode(store) {}

// The bytes are copied, so the caller may release its buffer after this.
CArchive::CArchive(const void* bytes, std::size_t n) : m_mode(load)
{
    const uint8_t* b = static_cast<const uint8_t*>(bytes);
    m_buffer.assign(b, b + n);
}

// A failed open is only noted in m_failed; later reads and writes then fail as well.
CArchive::CArchive(const char* path, Mode mode) : m_mode(mode), m_isFile(1)
{
    m_file = std::fopen(path, mode == load ? "rb" : "wb");
    if (!m_file)
        m_failed = 1;
}

// The result of Close is lost here. A caller that must know whether the last bytes reached the
// file calls Close itself first; a second Close is harmless and returns the same state.
CArchive::~CArchive()
{
    Close();
}

int CArchive::Flush()
{
    if (m_file && m_mode == store && std::fflush(m_file) != 0)
        m_failed = 1;
    return !m_failed;
}

int CArchive::Close()
{
    if (!m_file)
        return !m_failed;
    Flush();
    if (std::fclose(m_file) != 0)
        m_failed = 1;
    m_file = nullptr;
    return !m_failed;
}

// For a file the size is found by seeking to the end and back, so the read position is kept. An
// archive being written gives 0.
uint64_t CArchive::GetRemaining()
{
    if (!m_isFile)
        return m_mode == load ? m_buffer.size() - m_pos : 0;
    if (!m_file || m_mode != load)
        return 0;
    long here = std::ftell(m_file);
    if (here < 0 || std::fseek(m_file, 0, SEEK_END) != 0)
        return 0;
    long end = std::ftell(m_file);
    std::fseek(m_file, here, SEEK_SET);
    return end > here ? static_cast<uint64_t>(end - here) : 0;
}

// A failure sticks: after one failed write every later one fails too, so a caller may write a
// whole record and check once.
int CArchive::Put(const void* p, std::size_t n)
{
    if (m_failed || m_mode != store)
        return m_failed = 1, 0;
    if (n == 0)
        return 1;
    if (m_isFile) {
        if (!m_file || std::fwrite(p, 1, n, m_file) != n)
            return m_failed = 1, 0;
        return 1;
    }
    const uint8_t* b = static_cast<const uint8_t*>(p);
    m_buffer.insert(m_buffer.end(), b, b + n);
    return 1;
}

int CArchive::Get(void* p, std::size_t n)
{
    if (m_failed || m_mode != load) {
        std::memset(p, 0, n);
        return m_failed = 1, 0;
    }
    if (n == 0)
        return 1;
    std::size_t got = 0;
    if (m_isFile) {
        got = m_file ? std::fread(p, 1, n, m_file) : 0;
    } else {
        got = m_buffer.size() - m_pos < n ? m_buffer.size() - m_pos : n;
        if (got)
            std::memcpy(p, m_buffer.data() + m_pos, got);
        m_pos += got;
    }
    if (got != n) {
        // The missing tail is zeroed, so callers such as ReadU16 do not build values from unset
        // bytes.
        std::memset(static_cast<uint8_t*>(p) + got, 0, n - got);
        return m_failed = 1, 0;
    }
    return 1;
}

int CArchive::WriteU16(uint16_t v)
{
    // The low byte goes first whatever the machine's own order: 0x1234 is stored as 34 12.
    uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    return Put(b, 2);
}

int CArchive::WriteU32(uint32_t v)
{
    uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                    static_cast<uint8_t>(v >> 24)};
    return Put(b, 4);
}

int CArchive::WriteBytes(const void* p, std::size_t n)
{
    return Put(p, n);
}

// The length prefix grows as needed, with all-ones values as escapes. Length 254 is stored as FE,
// 255 as FF, FF 00, and 65535 as FF, FF FF, FF FF 00 00. ReadTitle undoes the same steps, so the
// two must change together.
int CArchive::WriteTitle(const SYS_String& s)
{
    const uint32_t n = static_cast<uint32_t>(s.GetLength());
    int ok = 1;
    if (n < 0xFF) {
        uint8_t b = static_cast<uint8_t>(n);
        ok = Put(&b, 1);
    } else {
        uint8_t b = 0xFF;
        ok = Put(&b, 1);
        if (n < 0xFFFF) {
            ok = ok && WriteU16(static_cast<uint16_t>(n));
        } else {
            ok = ok && WriteU16(0xFFFF);
            ok = ok && WriteU32(n);
        }
    }
    return ok && Put(static_cast<const char*>(s), n);
}

int CArchive::ReadU16(uint16_t* v)
{
    uint8_t b[2];
    int ok = Get(b, 2);
    *v = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return ok;
}

int CArchive::ReadU32(uint32_t* v)
{
    uint8_t b[4];
    int ok = Get(b, 4);
    *v = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
         (static_cast<uint32_t>(b[3]) << 24);
    return ok;
}

int CArchive::ReadI32(int32_t* v)
{
    uint32_t u;
    int ok = ReadU32(&u);
    *v = static_cast<int32_t>(u);
    return ok;
}

int CArchive::ReadBytes(void* p, std::size_t n)
{
    return Get(p, n);
}

// On any failure the string is left empty.
int CArchive::ReadTitle(SYS_String* s)
{
    *s = "";
    uint8_t b = 0;
    if (!Get(&b, 1))
        return 0;
    uint32_t n = b;
    if (b == 0xFF) {
        uint16_t w = 0;
        if (!ReadU16(&w))
            return 0;
        n = w;
        if (w == 0xFFFF && !ReadU32(&n))
            return 0;
    }
    // The length is checked before the buffer is allocated, so a damaged prefix cannot ask for a
    // huge block.
    if (n > kMaxTitle || n > GetRemaining())
        return m_failed = 1, 0;
    std::vector<char> text(n + 1, '\0');
    if (!Get(text.data(), n))
        return 0;
    *s = SYS_String(text.data(), static_cast<int>(n));
    return 1;
}
