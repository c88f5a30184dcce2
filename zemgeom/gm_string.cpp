// Growable text with a fixed maximum size on the heap manager's default heap.
#include "GmString.h"
#include "MemHeap.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>

namespace {

// Counts bytes including the terminator, so a string built from a 300-character text keeps its
// first 254 characters.
constexpr uint16_t kDefaultMax = 255;
// Growth step of a buffer that runs out of room.
constexpr int kGrowStep = 8;

}  // namespace

GmString::GmString(uint16_t bufferSize, uint16_t maxSize) : m_maxSize(maxSize)
{
    // A buffer never starts out larger than the maximum; a size of 0 leaves the string without a
    // buffer.
    bufferSize = std::min(bufferSize, maxSize);
    if (bufferSize)
        Resize(bufferSize);
}

GmString::GmString(const char* text) : m_maxSize(kDefaultMax)
{
    if (text)
        AllocateAndLoad(text);
}

// Takes over the source's maximum and its full buffer size, spare room included. Assignment, in
// contrast, keeps the target's own maximum.
GmString::GmString(const GmString& other) : m_maxSize(other.m_maxSize)
{
    if (other.m_bufferSize) {
        Resize(other.m_bufferSize);
        std::memcpy(m_data, other.m_data, other.m_bufferSize);
    }
}

GmString& GmString::operator=(const GmString& other)
{
    if (this == &other)
        return *this;
    // An empty source only clears the text, so an existing buffer stays available for later use.
    if (other.IsEmpty()) {
        if (m_data)
            m_data[0] = '\0';
        return *this;
    }
    int len = other.GetLength();
    // A strict comparison leaves the byte for the terminator: 9 characters fit a buffer of 10, 10
    // do not.
    if (len < m_bufferSize) {
        std::memcpy(m_data, other.m_data, size_t(len) + 1);
        return *this;
    }
    // A new buffer of the source's size, never beyond this object's maximum;
    // the text is cut to fit.
    uint16_t size = std::min(other.m_bufferSize, m_maxSize);
    // Released before Resize, which would otherwise carry the old text into the new buffer.
    Deallocate();
    if (size == 0)
        return *this;
    Resize(size);
    // With a source of 20 characters in 21 bytes and a maximum of 16 here, size is 16 and 15
    // characters are kept.
    size_t n = std::min<size_t>(len, size - 1);
    std::memcpy(m_data, other.m_data, n);
    m_data[n] = '\0';
    return *this;
}

GmString::~GmString() { Deallocate(); }

bool GmString::IsFull() const { return GetLength() + 1 == m_maxSize; }

int GmString::GetLength() const { return m_data ? int(std::strlen(m_data)) : 0; }

char GmString::GetFirstChar() const { return m_data ? m_data[0] : '\0'; }

char GmString::GetLastChar() const
{
    int len = GetLength();
    return len ? m_data[len - 1] : '\0';
}

// Callers pass a size of at least 1 and within m_maxSize; neither is tested here, and 0 would make
// size - 1 wrap around. The new block needs no null test, as MemHeapMgr::Allocate ends the process
// instead of returning null.
bool GmString::Resize(uint16_t size)
{
    char* data = static_cast<char*>(MemHeapMgr::Allocate(size));
    if (m_data) {
        std::memcpy(data, m_data, std::min<size_t>(std::strlen(m_data), size_t(size) - 1));
        // The old block can go only after its text is copied. Deallocate also resets m_data and
        // m_bufferSize, so both are set after it.
        Deallocate();
    }
    m_data = data;
    m_bufferSize = size;
    return true;
}

// One more character needs len + 2 bytes with the terminator. A full buffer of 10 grows to 18, or
// to m_maxSize if that is less; at the maximum the insertion is refused.
bool GmString::MakeRoomForInsertion()
{
    int len = GetLength();
    if (len + 1 >= m_maxSize)
        return false;
    if (len + 1 < m_bufferSize)
        return true;
    return Resize(uint16_t(std::min(int(m_bufferSize) + kGrowStep, int(m_maxSize))));
}

bool GmString::AppendChar(char ch)
{
    return InsertChar(ch, GetLength());
}

bool GmString::InsertChar(char ch, int pos)
{
    int len = GetLength();
    // pos == len is allowed, as AppendChar relies on it. The position is tested first, so a bad
    // one never grows the buffer.
    if (pos < 0 || pos > len || !MakeRoomForInsertion())
        return false;
    std::memmove(m_data + pos + 1, m_data + pos, size_t(len - pos) + 1);
    m_data[pos] = ch;
    return true;
}

bool GmString::RemoveChar(int pos)
{
    int len = GetLength();
    if (pos < 0 || pos >= len)
        return false;
    // The count takes the terminator along: removing position 1 of "abc" moves two bytes, 'c' and
    // the zero.
    std::memmove(m_data + pos, m_data + pos + 1, size_t(len - pos));
    return true;
}

void GmString::RemoveTrailingChars(char ch)
{
    int len = GetLength();
    // Testing ch makes a zero character a no-op.
    while (ch && len > 0 && m_data[len - 1] == ch)
        m_data[--len] = '\0';
}

void GmString::MinimizeBuffer()
{
    int len = GetLength();
    if (m_data && m_bufferSize > len + 1)
        Resize(uint16_t(len + 1));
}

GmString* GmString::Copy() const { return new GmString(*this); }

// The old buffer is released before text is copied, so text must not point into this string. The
// size never drops below the current buffer's, up to the maximum, and a null text loads as empty.
void GmString::AllocateAndLoad(const char* text)
{
    size_t len = text ? std::strlen(text) : 0;
    size_t size = std::max<size_t>(m_bufferSize, len + 1);
    size = std::min<size_t>(size, m_maxSize);
    Deallocate();
    if (size == 0)
        return;
    Resize(uint16_t(size));
    size_t n = std::min(len, size - 1);
    if (n)
        std::memcpy(m_data, text, n);
    m_data[n] = '\0';
}

void GmString::Deallocate()
{
    if (m_data)
        MemHeapMgr::Deallocate(m_data);
    m_data = nullptr;
    m_bufferSize = 0;
}

bool GmString::HasChar(char ch) const { return m_data && std::strchr(m_data, ch); }

void GmString::Save(std::ostream& os) const
{
    os << " ";
    if (IsEmpty())
        return;
    // Quotes are written only around text with a space, where Read would otherwise stop: a b is
    // saved as "a b", and single quotes are used if the text holds a double one.
    const char* quote = !HasChar(' ') ? "" : (!HasChar('"') ? "\"" : "'");
    os << quote << m_data << quote;
}

void GmString::Dump(std::ostream& os, int indent) const
{
    for (int i = 0; i < indent; ++i)
        os << '\t';
    Save(os);
}

void GmString::Read(std::istream& is)
{
    char text[ReadLimit + 1];
    int n = 0;
    int c = is.get();
    while (c == ' ')
        c = is.get();
    // Unquoted text ends at the next space, quoted text at the same kind of quote that opened it,
    // so the other kind may occur inside.
    int closing = ' ';
    bool quoted = c == '"' || c == '\'';
    if (quoted) {
        closing = c;
        c = is.get();
    }
    bool closed = false;
    while (c != std::char_traits<char>::eof() && c != '\0') {
        if (c == closing) {
            closed = true;
            break;
        }
        text[n++] = char(c);
        // Characters beyond ReadLimit stay in the stream; the array has one more byte for the
        // terminator.
        if (n == ReadLimit)
            break;
        c = is.get();
    }
    text[n] = '\0';
    // The loop has already consumed the space after unquoted text; this consumes the one character
    // after a closing quote, so both forms leave the stream at the same place. Peeking first
    // avoids a failed get at the end of the stream.
    if (quoted && closed && is.peek() != std::char_traits<char>::eof())
        is.get();

    // Assigned as a source whose buffer just holds the text.
    GmString source(0, uint16_t(std::min(n + 1, 65535)));
    source.AllocateAndLoad(text);
    *this = source;
}
