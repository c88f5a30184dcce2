// The binary archive the saved geometry database is written to and read
// from: little-endian 16- and 32-bit integers, raw bytes and titles, over a
// file or a byte buffer in memory.
//
// Titles: a length below 255 is one byte followed by the characters (no
// terminator). A longer title is the byte 0xFF, then a u16 length when that
// is below 0xFFFF, else the u16 0xFFFF and a u32 length, then the characters.
//
// Failures never throw: a short read or a failed write sets the archive's
// failed state, the operation returns 0 (and a read yields zeros), and every
// later operation fails too, so that a reader can check once per section.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "sysstr.h"

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    // An archive writing into its own byte buffer.
    CArchive();
    // An archive reading a copy of the given bytes.
    CArchive(const void* bytes, std::size_t n);
    // A file archive; IsOpen() tells whether the file could be opened.
    CArchive(const char* path, Mode mode);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    ~CArchive();

    int IsLoading() const { return m_mode == load; }
    int IsStoring() const { return m_mode == store; }
    int IsOpen() const { return m_file != nullptr || !m_isFile; }
    // 0 once a read came short or a write failed.
    int IsOK() const { return !m_failed; }
    // Writes buffered file data out; 0 when that failed. Closing does it too.
    int Flush();
    int Close();

    // 1 done, 0 failed.
    int WriteU16(uint16_t v);
    int WriteU32(uint32_t v);
    int WriteI32(int32_t v) { return WriteU32(static_cast<uint32_t>(v)); }
    int WriteBytes(const void* p, std::size_t n);
    int WriteTitle(const SYS_String& s);

    int ReadU16(uint16_t* v);
    int ReadU32(uint32_t* v);
    int ReadI32(int32_t* v);
    // Reads exactly n bytes; 0 (the rest of the buffer zeroed) when fewer came.
    int ReadBytes(void* p, std::size_t n);
    // Titles longer than kMaxTitle or than the bytes left are refused (0).
    int ReadTitle(SYS_String* s);

    // Bytes written so far (buffer archives) or the buffer being read.
    const std::vector<uint8_t>& GetBuffer() const { return m_buffer; }
    // Bytes left to read in a buffer archive, or of a file.
    uint64_t GetRemaining();

    static constexpr uint32_t kMaxTitle = 0x100000;

private:
    int Put(const void* p, std::size_t n);
    int Get(void* p, std::size_t n);

    Mode m_mode;
    int m_isFile = 0;
    int m_failed = 0;
    std::FILE* m_file = nullptr;
    std::vector<uint8_t> m_buffer;
    std::size_t m_pos = 0;
};
