// The file object on a C stream: opening with the manager's events and retry,
// temporary closing, positions, typed values, lines and the mapping.
#include "sfmfile.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sfmanagr.h"
#include "sfmdir.h"

static const char kFilePath[] = "sfm/sfmfile";

SFM_File::SFM_File(const char* name)
    : m_stream(nullptr), m_name(name ? name : ""), m_length(0), m_tempClosed(0), m_mapping(nullptr)
{
    // A length of -1 means not measured yet, and GetLength fills it in on demand. A file without a
    // name starts at 0.
    if (!m_name.IsEmpty()) m_length = -1;
    Register(nullptr);
}

SFM_File::SFM_File(const char* name, const char* mode) : SFM_File(name)
{
    SSM_Check(name && *name, "", kFilePath, 60);
    SSM_Check(mode && *mode, "", kFilePath, 61);
    m_mode = mode ? mode : "";
    // A constructor returns no result, so callers test IsOpen afterwards, as _CopyFile does.
    Open(m_mode);
}

// A copy does not share the source's stream or mapping; when the source is
// temporarily closed the copy reopens by name on first use.
SFM_File::SFM_File(SFM_File& src)
    : SCC_SafeDListNode<SFM_File>(), m_stream(nullptr), m_name(src.m_name), m_mode(src.m_mode),
      m_message(src.m_message), m_length(src.m_length), m_tempClosed(src.m_tempClosed), m_positions(src.m_positions),
      m_mapping(nullptr)
{
    // The copy goes right behind its source in the manager's list, or to the head if the source is
    // not linked.
    Register(&src);
}

SFM_File& SFM_File::operator=(SFM_File& src)
{
    if (this == &src) return *this;
    // Closing comes before the name and mode are replaced, because it may reopen a temporarily
    // closed file by its old name, and its event must report that name.
    Close();
    m_name = src.m_name;
    m_mode = src.m_mode;
    m_message = src.m_message;
    m_length = src.m_length;
    m_tempClosed = src.m_tempClosed;
    m_positions = src.m_positions;
    if (SFM* m = SFM::Instance) m->GetFileList().InsertAfter(&src, this);
    return *this;
}

SFM_File::~SFM_File()
{
    // Closing here raises the same events as an explicit call and also releases a mapping, but its
    // result is lost. Call Close directly where a failed last write matters.
    Close();
    // The node's own destructor takes the file out of the manager's list.
}

void SFM_File::Register(SFM_File* after)
{
    SFM* m = SFM::Instance;
    if (!SSM_Check(m != nullptr, "", kFilePath, 80)) return;
    if (after && after->IsLinked())
        m->GetFileList().InsertAfter(after, this);
    else
        m->GetFileList().AddHead(this);
}

// Passes the event to the manager and returns the answer, which the retry loops compare with
// SFM::Retry. Without a manager no event is raised and the result is 0.
int SFM_File::Raise(int code, const char* name2)
{
    SFM* m = SFM::Instance;
    if (!m) return 0;
    SFM_EventData data(m_name, name2);
    return m->Event(static_cast<SFM::EventCode>(code), data);
}

void SFM_File::SetName(const SYS_String& name)
{
    // The name is used again by the reopening after a temporary close and by MapToMemory, so
    // changing it on an open file would lead these to another file.
    SSM_Check(!IsOpen(), "", kFilePath, 120);
    m_name = name;
}

const char* SFM_File::operator=(const char* name)
{
    SetName(SYS_String(name ? name : ""));
    return name;
}

void SFM_File::SetMode(const SYS_String& mode)
{
    // The mode is kept for the same reason: a temporarily closed file is opened again with it.
    SSM_Check(!IsOpen(), "", kFilePath, 130);
    m_mode = mode;
}

int SFM_File::Open(SYS_String mode)
{
    // Opening again would lose the stream it holds.
    if (!SSM_Check(!IsOpen(), "", kFilePath, 150)) return 0;
    // Raised once for the call, before the first attempt; the retries below do not repeat it.
    Raise(SFM::BeforeOpen);
    for (;;) {
        errno = 0;
        // An empty mode keeps the one set earlier through SetMode or a previous Open.
        if (!mode.IsEmpty()) m_mode = mode;
        m_stream = std::fopen(SFM_NativePath(m_name), m_mode);
        if (m_stream) {
            Raise(SFM::Opened);
            // A length measured before opening may be wrong now, since a mode with 'w' has just
            // emptied the file.
            m_length = -1;
            return 1;
        }
        if (Raise(SFM::OpenFailed) != SFM::Retry) return 0;
    }
}

int SFM_File::ReOpen(const SYS_String& name, const SYS_String& mode)
{
    // SetName and Open both require a closed file, so this must come first.
    Close();
    SetName(name);
    return Open(mode);
}

// A temporarily closed file still counts as open, but it has no stream left to give up.
int SFM_File::MayBeTempClosed() { return IsOpen() && !m_tempClosed; }

void SFM_File::TempClose()
{
    if (!SSM_Check(MayBeTempClosed(), "", kFilePath, 210)) return;
    if (!m_stream) return;
    // Must run before the flag is set: PushPosition calls ReOpen, which would otherwise open the
    // file a second time. Moving by 0 from the current place simply saves the position.
    PushPosition(0, Current);
    m_tempClosed = 1;
    // fclose also writes out buffered data, so the file on disk is up to date while the object has
    // no stream.
    std::fclose(m_stream);
    m_stream = nullptr;
}

// Reopening never truncates: a leading 'w' of the mode becomes 'a'. When the
// process has no stream left, the manager frees one and the open is retried.
void SFM_File::ReOpen()
{
    if (!m_tempClosed) return;
    // Cleared before anything else, because PopPosition at the end calls ReOpen again; with the
    // flag still set, that would open the file once more without end.
    m_tempClosed = 0;
    Raise(SFM::BeforeOpen);
    SYS_String mode = m_mode;
    if (!mode.IsEmpty() && mode.GetAt(0) == 'w') mode = SYS_String("a") + mode.Mid(1);
    for (;;) {
        errno = 0;
        m_stream = std::fopen(SFM_NativePath(m_name), mode);
        // The manager is asked only if the process has run out of descriptors (EMFILE). Any other
        // error ends the loop at once.
        if (m_stream || errno != EMFILE || Raise(SFM::OpenFailed) != SFM::Retry) break;
    }
    if (!SSM_Check(m_stream != nullptr, "", kFilePath, 240)) {
        // Drops the position saved by TempClose, so that the caller's own pushes and pops still
        // match. The file is now simply closed.
        m_positions.Pop();
        return;
    }
    // The top of the stack is the position saved by TempClose, since PushPosition and PopPosition
    // both reopen the file before they touch the stack.
    PopPosition();
}

int SFM_File::Close()
{
    int ok = 1;
    if (IsOpen()) {
        // A temporarily closed file is opened once more, so that its saved position leaves the
        // stack and it goes through the same closing and event as any other.
        ReOpen();
        if (m_stream) {
            errno = 0;
            clearerr(m_stream);
            int r = std::fclose(m_stream);
            // Cleared before the event, so that a handler using this file finds no stale stream.
            m_stream = nullptr;
            ok = r == 0;
            Raise(ok ? SFM::Closed : SFM::CloseFailed);
        }
        m_tempClosed = 0;
    }
    // Comes after the temporary state has ended; otherwise UnmapMemory would open the file again.
    // Closing a file that is not open is no error and gives 1.
    if (m_mapping) UnmapMemory();
    m_stream = nullptr;
    return ok;
}

void SFM_File::Flush()
{
    if (!IsOpen()) return;
    ReOpen();
    if (m_stream) std::fflush(m_stream);
}

long SFM_File::GetPosition()
{
    if (!IsOpen()) return -1;
    ReOpen();
    return m_stream ? std::ftell(m_stream) : -1;
}

int SFM_File::Seek(int offset, SeekType origin)
{
    if (!IsOpen()) return 0;
    ReOpen();
    if (!m_stream) return 0;
    // origin goes to fseek unchanged, so the values of SeekType must equal SEEK_SET, SEEK_CUR and
    // SEEK_END.
    return std::fseek(m_stream, offset, origin) == 0;
}

// A temporarily closed file is reopened first, so that its own saved
// position is restored before the caller's is pushed or popped.
int SFM_File::PushPosition(int offset, SeekType origin)
{
    ReOpen();
    if (!m_stream) return 0;
    long saved = std::ftell(m_stream);
    // The old position is pushed only when the move succeeded. On failure the stream is put back
    // and nothing is pushed, so call PopPosition only after a result of 1.
    if (saved >= 0 && std::fseek(m_stream, offset, origin) == 0) {
        m_positions.Push(saved);
        return 1;
    }
    std::fseek(m_stream, saved, SEEK_SET);
    return 0;
}

void SFM_File::PopPosition()
{
    ReOpen();
    // Popped even if there is no stream, which keeps the stack in step with the pushes.
    long pos = m_positions.Pop();
    if (m_stream) std::fseek(m_stream, pos, SEEK_SET);
}

long SFM_File::GetLength()
{
    if (m_name.IsEmpty()) return -1;
    // The cached value is used until Open or a write that reaches the end resets it to -1.
    if (m_length != -1) return m_length;
    if (!IsOpen()) {
        // A closed file is measured through a short-lived stream of its own: no events are raised
        // and the object stays closed.
        FILE* f = std::fopen(SFM_NativePath(m_name), "r");
        if (!f) return m_length;
        if (std::fseek(f, 0, SEEK_END) == 0) m_length = std::ftell(f);
        std::fclose(f);
        return m_length;
    }
    ReOpen();
    if (!m_stream) return m_length;
    // Measuring moves to the end, so the position is saved and restored around it. The seek also
    // writes out buffered data, which is thereby counted.
    long pos = std::ftell(m_stream);
    if (std::fseek(m_stream, 0, SEEK_END) == 0) m_length = std::ftell(m_stream);
    std::fseek(m_stream, pos, SEEK_SET);
    return m_length;
}

// The cache stays valid while writes stay before the cached end.
void SFM_File::LengthAfterWrite()
{
    if (!IsOpen() || m_length < 0) {
        m_length = -1;
        return;
    }
    long pos = m_stream ? std::ftell(m_stream) : -1;
    // With a cached length of 100, a write that ends at 40 keeps it. One that ends at 100 or 120
    // drops it, and the next GetLength measures again.
    if (pos < 0 || pos >= m_length) m_length = -1;
}

int SFM_File::Eof()
{
    if (!IsOpen()) return 1;
    ReOpen();
    if (!SSM_Check(m_stream != nullptr, "", kFilePath, 330)) return 1;
    if (std::feof(m_stream)) return 1;
    long pos = std::ftell(m_stream);
    // feof is set only after a read has run into the end. After reading exactly 10 bytes of a
    // 10-byte file it is still clear, and the comparison of position and length gives the answer.
    return pos == GetLength();
}

long SFM_File::Read(void* buffer, long count)
{
    if (!IsOpen()) return 0;
    if (!SSM_Check(buffer != nullptr, "", kFilePath, 360)) return 0;
    ReOpen();
    if (!m_stream || count <= 0) return 0;
    errno = 0;
    // Clears old indicators, so that the ferror test below reports this read alone.
    clearerr(m_stream);
    size_t n = std::fread(buffer, 1, static_cast<size_t>(count), m_stream);
    if (std::ferror(m_stream)) {
        Raise(SFM::ReadFailed);
        clearerr(m_stream);
    }
    // May be less than count at the end of the file or after an error. Eof tells the two apart, as
    // _CopyFile does.
    return static_cast<long>(n);
}

int SFM_File::Write(const void* data, long count)
{
    if (!IsOpen()) return 0;
    if (!SSM_Check(data != nullptr, "", kFilePath, 380)) return 0;
    ReOpen();
    if (!m_stream) return 0;
    // Writing nothing succeeds; WriteLine relies on this for an empty text.
    if (count <= 0) return 1;
    errno = 0;
    clearerr(m_stream);
    size_t n = std::fwrite(data, 1, static_cast<size_t>(count), m_stream);
    int ok = n == static_cast<size_t>(count);
    if (std::ferror(m_stream)) {
        ok = 0;
        Raise(SFM::WriteFailed);
        clearerr(m_stream);
    }
    // Also runs after a failure, since part of the data may have been written. A result of 1 means
    // that the stream took the bytes; a disk error can still show when the file is closed.
    LengthAfterWrite();
    return ok;
}

// Reverses the bit order of a w-bit value.
template <class W>
static W ReverseBits(W v)
{
    W r = 0;
    for (unsigned i = 0; i < sizeof(W) * 8; ++i) {
        // The lowest bit of v moves into r from the right, so the first bit taken ends up highest:
        // for 8 bits, 0x06 becomes 0x60. The casts undo the promotion of narrow types to int.
        r = static_cast<W>((r << 1) | (v & 1));
        v = static_cast<W>(v >> 1);
    }
    return r;
}

// Values travel least significant byte first with the widths of the file
// format (long is 4 bytes there); a short read keeps the unread bytes.
template <class T, class W>
T SFM_File::GetValue(T& value, int reverse)
{
    W w = static_cast<W>(value);
    unsigned char bytes[sizeof(W)];
    // The buffer starts with the bytes of the old value. If 0x11223344 is to be read and only AA
    // BB are left in the file, the result is 0x1122BBAA.
    for (unsigned i = 0; i < sizeof(W); ++i) bytes[i] = static_cast<unsigned char>(static_cast<uint64_t>(w) >> (8 * i));
    Read(bytes, sizeof(W));
    uint64_t u = 0;
    for (unsigned i = 0; i < sizeof(W); ++i) u |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    w = static_cast<W>(u);
    if (reverse) w = ReverseBits(w);
    // Going through the signed type of the file's width extends the sign: the four bytes of
    // 0xFFFFFFFE become -2 in an 8-byte long. For an unsigned T the next line replaces this with
    // 4294967294.
    value = static_cast<T>(static_cast<std::make_signed_t<W>>(w));
    if constexpr (std::is_unsigned_v<T>) value = static_cast<T>(w);
    return value;
}

template <class T, class W>
int SFM_File::PutValue(T value, int reverse)
{
    // Bits above the file's width are dropped: a long of 0x100000005 is written as 5. The steps
    // mirror GetValue, with the bit reversal before the split into bytes.
    W w = static_cast<W>(value);
    if (reverse) w = ReverseBits(w);
    unsigned char bytes[sizeof(W)];
    for (unsigned i = 0; i < sizeof(W); ++i) bytes[i] = static_cast<unsigned char>(static_cast<uint64_t>(w) >> (8 * i));
    return Write(bytes, sizeof(W));
}

double SFM_File::Get(double& value)
{
    uint64_t bits;
    // The old value is copied in first, so a short read keeps its unread bytes here as well. The
    // double travels as its 64-bit pattern, low byte first.
    std::memcpy(&bits, &value, 8);
    GetValue<uint64_t, uint64_t>(bits, 0);
    std::memcpy(&value, &bits, 8);
    return value;
}
// The second template argument fixes the width in the file, so int and long take the same four
// bytes and either can read what the other wrote.
unsigned long SFM_File::Get(unsigned long& v, int r) { return GetValue<unsigned long, uint32_t>(v, r); }
long SFM_File::Get(long& v, int r) { return GetValue<long, uint32_t>(v, r); }
unsigned char SFM_File::Get(unsigned char& v, int r) { return GetValue<unsigned char, uint8_t>(v, r); }
char SFM_File::Get(char& v, int r) { return GetValue<char, uint8_t>(v, r); }
unsigned short SFM_File::Get(unsigned short& v, int r) { return GetValue<unsigned short, uint16_t>(v, r); }
short SFM_File::Get(short& v, int r) { return GetValue<short, uint16_t>(v, r); }
unsigned int SFM_File::Get(unsigned int& v, int r) { return GetValue<unsigned int, uint32_t>(v, r); }
int SFM_File::Get(int& v, int r) { return GetValue<int, uint32_t>(v, r); }

int SFM_File::Put(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    return PutValue<uint64_t, uint64_t>(bits, 0);
}
int SFM_File::Put(unsigned long v, int r) { return PutValue<unsigned long, uint32_t>(v, r); }
int SFM_File::Put(long v, int r) { return PutValue<long, uint32_t>(v, r); }
int SFM_File::Put(unsigned char v, int r) { return PutValue<unsigned char, uint8_t>(v, r); }
int SFM_File::Put(char v, int r) { return PutValue<char, uint8_t>(v, r); }
int SFM_File::Put(unsigned short v, int r) { return PutValue<unsigned short, uint16_t>(v, r); }
int SFM_File::Put(short v, int r) { return PutValue<short, uint16_t>(v, r); }
int SFM_File::Put(unsigned int v, int r) { return PutValue<unsigned int, uint32_t>(v, r); }
int SFM_File::Put(int v, int r) { return PutValue<int, uint32_t>(v, r); }

// The end of the file, a failure and a byte of 0xFF all give the same character, so test Eof
// before the call.
char SFM_File::GetChar()
{
    if (!IsOpen()) return static_cast<char>(255);
    ReOpen();
    if (!m_stream) return static_cast<char>(255);
    errno = 0;
    clearerr(m_stream);
    int c = std::fgetc(m_stream);
    if (std::ferror(m_stream)) {
        Raise(SFM::ReadFailed);
        clearerr(m_stream);
        return static_cast<char>(255);
    }
    return c == EOF ? static_cast<char>(255) : static_cast<char>(c);
}

int SFM_File::PutChar(char ch)
{
    if (!IsOpen()) return 0;
    ReOpen();
    if (!m_stream) return 0;
    errno = 0;
    clearerr(m_stream);
    // fputc returns the byte written as an unsigned value, so a 0xFF comes back as 255 and is not
    // mistaken for EOF.
    int ok = std::fputc(static_cast<unsigned char>(ch), m_stream) != EOF;
    if (std::ferror(m_stream)) {
        ok = 0;
        Raise(SFM::WriteFailed);
        clearerr(m_stream);
    }
    LengthAfterWrite();
    return ok;
}

// At most maximum - 1 characters (510 for 0 or 511 and more), the newline kept.
SYS_String SFM_File::GetLine(long maximum)
{
    if (!IsOpen()) return SYS_String();
    ReOpen();
    if (!m_stream) return SYS_String();
    // fgets counts the closing zero, hence 510 characters at most. A line of 600 arrives as 510
    // characters and then 90 with the newline. A blank line gives "\n", so an empty result means
    // the end, a failure or a closed file.
    if (maximum <= 0 || maximum >= 511) maximum = 511;
    char buffer[512];
    errno = 0;
    clearerr(m_stream);
    char* got = std::fgets(buffer, static_cast<int>(maximum), m_stream);
    if (std::ferror(m_stream)) {
        Raise(SFM::ReadFailed);
        clearerr(m_stream);
        return SYS_String();
    }
    return got ? SYS_String(buffer) : SYS_String();
}

int SFM_File::WriteLine(const SYS_String& text)
{
    int a = Write(static_cast<const char*>(text), text.GetLength());
    // The newline is written even if the text failed; the result is 1 only when both succeeded.
    int b = Write("\n", 1);
    return a && b;
}

int SFM_File::Printf(const char* format, ...)
{
    if (!IsOpen()) return 0;
    if (!SSM_Check(format != nullptr, "", kFilePath, 480)) return 0;
    ReOpen();
    if (!m_stream) return 0;
    errno = 0;
    clearerr(m_stream);
    va_list args;
    va_start(args, format);
    int n = std::vfprintf(m_stream, format, args);
    va_end(args);
    if (n < 0 || std::ferror(m_stream)) {
        Raise(SFM::WriteFailed);
        clearerr(m_stream);
        // An error is reported as 0 characters, the same result as for a format that prints
        // nothing.
        n = 0;
    }
    LengthAfterWrite();
    return n;
}

// Works by name through separate streams, so flush or close this file first if the copy is to
// contain its latest writes.
int SFM_File::Copy(const char* target, int overwrite) { return SFM_Directory().CopyFileA(m_name, target, overwrite); }

// The object keeps its old name after the move; use SetName to follow the file.
int SFM_File::Move(const char* target, int overwrite) { return SFM_Directory().MoveFileA(m_name, target, overwrite); }

int SFM_File::Delete() { return SFM_Directory().DeleteFileA(m_name); }

int SFM_File::Exists() { return SFM_Directory().FileExists(m_name); }

// A copy-on-write view of the whole file: writes into it never reach the file.
const void* SFM_File::MapToMemory()
{
    if (!IsOpen()) return nullptr;
    // Repeated calls share one view, which stays valid until UnmapMemory or Close.
    if (m_mapping) return m_mapping->view;
    // Closing the stream writes out buffered data, so the view shows it. The next operation on the
    // file opens the stream again at the saved position.
    if (MayBeTempClosed()) TempClose();
    int fd = ::open(SFM_NativePath(m_name), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    // An empty file gives null, because mmap rejects a length of 0.
    if (::fstat(fd, &st) != 0 || st.st_size <= 0) {
        ::close(fd);
        return nullptr;
    }
    // MAP_PRIVATE is what permits PROT_WRITE on a descriptor opened for reading; a shared mapping
    // would be refused.
    void* view = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    if (view == MAP_FAILED) {
        ::close(fd);
        return nullptr;
    }
    m_mapping = new Mapping{fd, static_cast<size_t>(st.st_size), view};
    return view;
}

void SFM_File::UnmapMemory()
{
    if (!m_mapping) return;
    if (::munmap(m_mapping->view, m_mapping->size) != 0) return;
    ::close(m_mapping->fd);
    delete m_mapping;
    m_mapping = nullptr;
    // Brings back the stream that MapToMemory gave up, unless another operation has already done
    // so.
    if (m_tempClosed) ReOpen();
}
