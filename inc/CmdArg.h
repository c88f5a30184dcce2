// Typed argument vectors: integer, double and string arguments owned by a
// vector that finds the n-th argument of a kind, and a scan that walks it.
#pragma once

#include <cstdint>

class CmdArg {
public:
    enum Type : int { TypeInt = 0, TypeDbl = 1, TypeStr = 2 };

    CmdArg() = default;
    virtual ~CmdArg();
    virtual void Clear() = 0;
    // A new argument of the same kind, owned by the caller.
    virtual CmdArg* Copy() const = 0;
    virtual Type GetType() const = 0;
    // The value operations answer false unless the kind has that value.
    virtual bool GetIntValue(long& value) const;
    virtual bool GetDblValue(double& value) const;
    virtual bool GetStrValue(const char*& value) const;
    virtual bool SetIntValue(long value);
    virtual bool SetDblValue(double value);
    virtual bool SetStrValue(const char* value);

protected:
    CmdArg(const CmdArg&) = default;
    CmdArg& operator=(const CmdArg&) = default;
};

class CmdArgInt : public CmdArg {
public:
    CmdArgInt() = default;
    explicit CmdArgInt(int32_t v) : m_value(v) {}
    CmdArgInt(const CmdArgInt&) = default;
    CmdArgInt& operator=(const CmdArgInt&) = default;

    void Clear() override {}
    CmdArg* Copy() const override;
    Type GetType() const override { return TypeInt; }
    bool GetIntValue(long& value) const override;
    bool SetIntValue(long value) override;

private:
    int32_t m_value = 0;
};

class CmdArgDbl : public CmdArg {
public:
    CmdArgDbl() = default;
    explicit CmdArgDbl(double v) : m_value(v) {}
    CmdArgDbl(const CmdArgDbl&) = default;
    CmdArgDbl& operator=(const CmdArgDbl&) = default;

    void Clear() override {}
    CmdArg* Copy() const override;
    Type GetType() const override { return TypeDbl; }
    bool GetDblValue(double& value) const override;
    bool SetDblValue(double value) override;

private:
    double m_value = 0.0;
};

class CmdArgStr : public CmdArg {
public:
    CmdArgStr() = default;
    explicit CmdArgStr(const char* text);
    // Duplicates the text.
    CmdArgStr(const CmdArgStr& other);
    CmdArgStr& operator=(const CmdArgStr& other);
    ~CmdArgStr() override;

    // Frees the text.
    void Clear() override;
    CmdArg* Copy() const override;
    Type GetType() const override { return TypeStr; }
    // Null for an empty text.
    bool GetStrValue(const char*& value) const override;
    // A null or empty text leaves no text; false when the copy cannot be had.
    bool SetStrValue(const char* value) override;

private:
    char* m_value = nullptr;
};

class CmdArgV {
public:
    CmdArgV() = default;
    CmdArgV(const long* ints, int nInts, const double* dbls, int nDbls, const char* const* strs,
            int nStrs);
    CmdArgV(const CmdArgV& other);
    // Appends copies of the other vector's arguments to those held.
    CmdArgV& operator=(const CmdArgV& other);
    ~CmdArgV();

    // Destroys every argument; the array stays.
    void Clear();
    int GetArgCount() const { return m_count; }
    int GetCapacity() const { return m_capacity; }
    CmdArg* GetNthArg(int i) const;
    // Takes ownership of arg. Index at most the count, arg not null; false
    // (arg still the caller's) otherwise or when room cannot be made.
    bool SetNthArg(int i, CmdArg* arg);
    bool AddArg(CmdArg* arg) { return SetNthArg(m_count, arg); }
    bool AddIntArg(long v);
    bool AddDblArg(double v);
    bool AddStrArg(const char* text);

    int GetIntArgCount() const { return CountOf(CmdArg::TypeInt); }
    int GetDblArgCount() const { return CountOf(CmdArg::TypeDbl); }
    int GetStrArgCount() const { return CountOf(CmdArg::TypeStr); }
    // The n-th (from 0) argument of the kind, in vector order; null past them.
    CmdArg* GetNthIntArg(int n) const { return NthOf(CmdArg::TypeInt, n); }
    CmdArg* GetNthDblArg(int n) const { return NthOf(CmdArg::TypeDbl, n); }
    CmdArg* GetNthStrArg(int n) const { return NthOf(CmdArg::TypeStr, n); }
    bool GetNthIntArg(int n, long& value) const;
    bool GetNthDblArg(int n, double& value) const;
    bool GetNthStrArg(int n, const char*& value) const;

private:
    bool HaveNArgs(int n);
    bool AddNew(CmdArg* arg);
    int CountOf(CmdArg::Type type) const;
    CmdArg* NthOf(CmdArg::Type type, int n) const;

    CmdArg** m_args = nullptr;
    int32_t m_capacity = 0;
    int32_t m_count = 0;
};

class CmdArgVScan {
public:
    explicit CmdArgVScan(const CmdArgV& v) : m_vector(&v) {}

    void Reset() { m_index = -1; }
    CmdArg* GetCurr() const;
    CmdArg* GetFirst();
    CmdArg* GetNext();
    CmdArg* operator++() { return GetNext(); }

private:
    const CmdArgV* m_vector;  // not owned
    int m_index = -1;
};
