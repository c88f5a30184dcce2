// A growable text with a fixed maximum size, its buffer taken from the
// heap manager's default heap.
#pragma once

#include <cstdint>
#include <iosfwd>

class GmString {
public:
    // No buffer until one is needed when bufferSize is 0.
    explicit GmString(uint16_t bufferSize = 0, uint16_t maxSize = 255);
    // Maximum size 255; a longer text is cut to 254 characters.
    explicit GmString(const char* text);
    GmString(const GmString& other);
    GmString& operator=(const GmString& other);
    ~GmString();

    operator const char*() const { return m_data; }
    bool IsEmpty() const { return !m_data || !m_data[0]; }
    bool IsFull() const;
    int GetLength() const;
    int GetMaxLength() const { return int(m_maxSize) - 1; }
    uint16_t GetMaxSize() const { return m_maxSize; }
    uint16_t GetBufferSize() const { return m_bufferSize; }
    char GetFirstChar() const;
    char GetLastChar() const;

    // False when the text is full (or pos lies beyond the text).
    bool AppendChar(char ch);
    bool InsertChar(char ch, int pos);
    // False when pos is not a character of the text.
    bool RemoveChar(int pos);
    void RemoveTrailingChars(char ch);
    void MinimizeBuffer();
    GmString* Copy() const;

    void Dump(std::ostream& os, int indent) const;
    // A blank, then the text quoted as needed: unquoted without blanks, in
    // double quotes with blanks, in apostrophes when it also holds a double
    // quote.
    void Save(std::ostream& os) const;
    void Read(std::istream& is);

    // Longest text Read collects.
    static constexpr int ReadLimit = 1023;

private:
    bool MakeRoomForInsertion();
    void AllocateAndLoad(const char* text);
    void Deallocate();
    bool HasChar(char ch) const;
    // Replaces the buffer by one of the given size holding the present text.
    bool Resize(uint16_t size);

    uint16_t m_maxSize;
    uint16_t m_bufferSize = 0;
    char* m_data = nullptr;
};
