// The file object: a named file on a buffered stream with typed binary
// values (little-endian, optionally bit-reversed), text lines, formatted
// output, a stack of saved positions, a cached length, a read-only mapping
// and transparent temporary closing by the file manager. Every file is
// registered with the file manager for its whole life.
#pragma once

#include <cstdio>

#include "scc.h"
#include "sccstack.h"
#include "sysstr.h"

class SFM_File : public SCC_SafeDListNode<SFM_File> {
public:
    enum SeekType : int { Begin = 0, Current = 1, End = 2 };

    SFM_File(const char* name = "");
    SFM_File(const char* name, const char* mode);
    SFM_File(SFM_File& src);
    SFM_File& operator=(SFM_File& src);
    ~SFM_File() override;

    SYS_String GetName() const { return m_name; }
    void SetName(const SYS_String& name);
    const char* operator=(const char* name);
    SYS_String GetMode() const { return m_mode; }
    void SetMode(const SYS_String& mode);
    SYS_String GetMsg() const { return m_message; }
    void SetMsg(const SYS_String& message) { m_message = message; }

    virtual int ReOpen(const SYS_String& name, const SYS_String& mode);
    virtual int IsValid() { return 1; }
    virtual int Open(SYS_String mode = SYS_String());
    virtual int Eof();
    virtual int IsOpen() { return m_stream != nullptr || m_tempClosed; }
    virtual void Flush();
    // 1 when the file was closed (or was not open), 0 when closing failed.
    virtual int Close();
    virtual const void* MapToMemory();
    virtual void UnmapMemory();
    virtual int Seek(int offset, SeekType origin);
    virtual int PushPosition(int offset, SeekType origin);
    virtual void PopPosition();
    virtual long Read(void* buffer, long count);
    virtual int Write(const void* data, long count);
    virtual double Get(double& value);
    virtual unsigned long Get(unsigned long& value, int reverse);
    virtual long Get(long& value, int reverse);
    virtual unsigned char Get(unsigned char& value, int reverse);
    virtual char Get(char& value, int reverse);
    virtual unsigned short Get(unsigned short& value, int reverse);
    virtual short Get(short& value, int reverse);
    virtual unsigned int Get(unsigned int& value, int reverse);
    virtual int Get(int& value, int reverse);
    virtual int Put(double value);
    virtual int Put(unsigned long value, int reverse);
    virtual int Put(long value, int reverse);
    virtual int Put(unsigned char value, int reverse);
    virtual int Put(char value, int reverse);
    virtual int Put(unsigned short value, int reverse);
    virtual int Put(short value, int reverse);
    virtual int Put(unsigned int value, int reverse);
    virtual int Put(int value, int reverse);
    virtual char GetChar();
    virtual int PutChar(char ch);
    virtual SYS_String GetLine(long maximum);
    virtual int WriteLine(const SYS_String& text);
    virtual int Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    long GetPosition();
    int Rewind() { return Seek(0, Begin); }
    int SeekToEnd() { return Seek(0, End); }
    long GetLength();
    int IsTempClosed() const { return m_tempClosed; }

    // File-system operations on the file's name.
    int Copy(const char* target, int overwrite);
    int Move(const char* target, int overwrite);
    int Delete();
    int Exists();

    template <class T>
    SFM_File& operator<<(T value)
    {
        if constexpr (std::is_same_v<T, double>)
            Put(value);
        else
            Put(value, 0);
        return *this;
    }
    SFM_File& operator<<(const SYS_String& text)
    {
        WriteLine(text);
        return *this;
    }
    SFM_File& operator<<(const char* text)
    {
        WriteLine(SYS_String(text));
        return *this;
    }
    template <class T>
    SFM_File& operator>>(T& value)
    {
        if constexpr (std::is_same_v<T, double>)
            Get(value);
        else
            Get(value, 0);
        return *this;
    }
    SFM_File& operator>>(SYS_String& text)
    {
        text = GetLine(0);
        return *this;
    }

private:
    friend class SFM;
    virtual int MayBeTempClosed();
    virtual void TempClose();
    virtual void ReOpen();

    struct Mapping {
        int fd;        // the file opened for reading
        size_t size;   // bytes mapped
        void* view;    // address of the copy-on-write view
    };

    int Raise(int code, const char* name2 = nullptr);
    void LengthAfterWrite();
    template <class T, class W>
    T GetValue(T& value, int reverse);
    template <class T, class W>
    int PutValue(T value, int reverse);
    void Register(SFM_File* after);

    FILE* m_stream;
    SYS_String m_name;
    SYS_String m_mode;
    SYS_String m_message;
    long m_length;       // cached length in bytes, -1 unknown
    int m_tempClosed;    // 1 while the stream is closed by TempClose
    SCC_Stack<long> m_positions;
    Mapping* m_mapping;
};
