// Small services of the base library: the handle-based iteration protocol
// that enumerators derive from, the exception type thrown by value, and the
// memory and test hooks of the interface (which do nothing).
#pragma once

#include "sysstr.h"

class SCC_Notifier;

// Handles run from 1 to maxHandle; 0 means no current element. A walk is
// GetFirst, then while IsValid: use GetHandle, GetNext.
class SYS_StdInterface {
public:
    SYS_StdInterface(int maxHandle = 0) : handle(0), maxHandle(maxHandle) {}
    SYS_StdInterface(const SYS_StdInterface&) = default;
    SYS_StdInterface& operator=(const SYS_StdInterface&) = default;

    virtual SCC_Notifier* GetChangeEvent(void*) { return nullptr; }
    virtual void SetMaxHandle(int m) { maxHandle = m; }
    virtual int IsValid() const { return handle != 0; }
    virtual void SetHandle(int h, void* = nullptr) { handle = h; }
    virtual int GetHandle() const { return handle; }
    virtual void GetFirst(void* = nullptr) { handle = maxHandle > 0 ? 1 : 0; }
    virtual void GetNext()
    {
        handle += 1;
        if (handle > maxHandle)
            handle = 0;
    }
    virtual void OnUpdatePointers() {}

    // An ordering of handles for sorted collections.
    static int DefaultSort(const int& a, const int& b) { return a - b; }

    // Not virtual: enumerators are not deleted through this base.
    ~SYS_StdInterface() = default;

protected:
    int handle;
    int maxHandle;
};

class SYS_Exception {
public:
    SYS_Exception(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    explicit SYS_Exception(int id);
    SYS_Exception(const SYS_Exception&) = default;
    SYS_Exception& operator=(const SYS_Exception&) = default;
    ~SYS_Exception() = default;

    SYS_String GetText() const { return text; }

private:
    SYS_String text;
};

class SYS_Memory {
public:
    static long GetCurrentMemorySize() { return 0; }
    static long GetPeakMemorySize() { return 0; }
    SYS_Memory& operator=(const SYS_Memory&) { return *this; }
};

// Test hooks of the interface: records that nothing reads.
class SYS_TestFncID {
public:
    SYS_TestFncID() {}
    SYS_TestFncID(char*) {}
    SYS_TestFncID(char*, char*) {}
};

class SYS_TestRec {};

class SYS_TestRepeater {
public:
    static void Record(SYS_TestFncID*) {}
    static void Start() {}
    static void Stop() {}

private:
    static void FncProcess() {}
    static void FncRegister(SYS_TestFncID*) {}
    static void WriteRec() {}
};
