// Typed command arguments and the vectors that own them.
#include "CmdArg.h"

#include <cstring>
#include <new>

// Arguments are handled through a base class whose value getters and setters refuse, and a
// concrete type overrides the pair that suits its value, so the bool tells a caller whether the
// type matched. The vector owns its arguments through a growing array of pointers: additions build
// an argument and hand it over, and Clear deletes them. Lookup goes by position or by type and
// ordinal, and the scan steps through a vector by index. Failed allocations are reported through
// return values, not exceptions.
CmdArg::~CmdArg() = default;
bool CmdArg::GetIntValue(long&) const { return false; }
bool CmdArg::GetDblValue(double&) const { return false; }
bool CmdArg::GetStrValue(const char*&) const { return false; }
bool CmdArg::SetIntValue(long) { return false; }
bool CmdArg::SetDblValue(double) { return false; }
bool CmdArg::SetStrValue(const char*) { return false; }

CmdArg* CmdArgInt::Copy() const { return new (std::nothrow) CmdArgInt(*this); }

bool CmdArgInt::GetIntValue(long& value) const
{
    value = m_value;
    return true;
}

bool CmdArgInt::SetIntValue(long value)
{
    m_value = static_cast<int32_t>(value);
    return true;
}

CmdArg* CmdArgDbl::Copy() const { return new (std::nothrow) CmdArgDbl(*this); }

bool CmdArgDbl::GetDblValue(double& value) const
{
    value = m_value;
    return true;
}

bool CmdArgDbl::SetDblValue(double value)
{
    m_value = value;
    return true;
}

CmdArgStr::CmdArgStr(const char* text) { SetStrValue(text); }

// Copies the characters, not the pointer, because each destructor deletes its own array.
// SetStrValue frees the current text, so m_value must already be null when a constructor body
// runs.
CmdArgStr::CmdArgStr(const CmdArgStr& other) : CmdArg(other) { SetStrValue(other.m_value); }

CmdArgStr& CmdArgStr::operator=(const CmdArgStr& other)
{
    if (this != &other)
        SetStrValue(other.m_value);
    return *this;
}

CmdArgStr::~CmdArgStr() { Clear(); }

void CmdArgStr::Clear()
{
    delete[] m_value;
    m_value = nullptr;
}

CmdArg* CmdArgStr::Copy() const { return new (std::nothrow) CmdArgStr(*this); }

bool CmdArgStr::GetStrValue(const char*& value) const
{
    value = m_value;
    return true;
}

bool CmdArgStr::SetStrValue(const char* value)
{
    // Null and empty text are both stored as null, so GetStrValue can return true and still hand
    // out a null pointer.
    if (!value || !*value) {
        Clear();
        return true;
    }
    // The copy is made before the old text goes, so a value that is this
    // argument's own text (or a part of it) is still readable.
    size_t n = std::strlen(value) + 1;
    char* copy = new (std::nothrow) char[n];
    if (copy)
        std::memcpy(copy, value, n);
    Clear();
    m_value = copy;
    return copy != nullptr;
}

// ---- CmdArgV ---------------------------------------------------------------

CmdArgV::CmdArgV(const long* ints, int nInts, const double* dbls, int nDbls,
                 const char* const* strs, int nStrs)
{
    HaveNArgs(nInts + nDbls + nStrs);
    for (int i = 0; i < nInts; ++i)
        AddIntArg(ints[i]);
    for (int i = 0; i < nDbls; ++i)
        AddDblArg(dbls[i]);
    for (int i = 0; i < nStrs; ++i)
        AddStrArg(strs[i]);
}

CmdArgV::CmdArgV(const CmdArgV& other) { *this = other; }

// Assignment appends: a vector of 2 assigned from one of 3 ends up with 5 arguments. The copy
// constructor relies on starting empty.
CmdArgV& CmdArgV::operator=(const CmdArgV& other)
{
    // Appending a vector to itself would walk the arguments it adds.
    if (this == &other)
        return *this;
    for (int i = 0; i < other.m_count; ++i)
        AddNew(other.m_args[i]->Copy());
    return *this;
}

CmdArgV::~CmdArgV()
{
    Clear();
    delete[] m_args;
}

void CmdArgV::Clear()
{
    for (int i = 0; i < m_count; ++i) {
        delete m_args[i];
        m_args[i] = nullptr;
    }
    m_count = 0;
}

CmdArg* CmdArgV::GetNthArg(int i) const
{
    return i >= 0 && i < m_count ? m_args[i] : nullptr;
}

bool CmdArgV::HaveNArgs(int n)
{
    if (m_capacity >= n)
        return true;
    // Growing past the request keeps one-by-one additions from reallocating each time: asking for
    // 1 gives 8 slots, asking for 9 gives 40.
    int capacity = 4 * n + 4;
    CmdArg** args = new (std::nothrow) CmdArg*[capacity];
    if (!args)
        return false;
    for (int i = 0; i < capacity; ++i)
        args[i] = i < m_count ? m_args[i] : nullptr;
    // Just the pointer array goes; the arguments now belong to the new one.
    delete[] m_args;
    m_args = args;
    m_capacity = capacity;
    return true;
}

// Ownership passes on success alone; after false the caller still holds the argument. With 3
// arguments, index 3 appends and index 4 is refused.
bool CmdArgV::SetNthArg(int i, CmdArg* arg)
{
    // Every index below the count holds an argument and none above it.
    if (!arg || i < 0 || i > m_count || !HaveNArgs(i + 1))
        return false;
    if (i < m_count)
        delete m_args[i];
    else
        ++m_count;
    m_args[i] = arg;
    return true;
}

// Takes the argument over in either case, deleting it when it cannot be stored. Null stands for a
// failed allocation, so callers can pass the result of new directly.
bool CmdArgV::AddNew(CmdArg* arg)
{
    if (!arg)
        return false;
    if (!AddArg(arg)) {
        delete arg;
        return false;
    }
    return true;
}

bool CmdArgV::AddIntArg(long v) { return AddNew(new (std::nothrow) CmdArgInt(static_cast<int32_t>(v))); }

bool CmdArgV::AddDblArg(double v) { return AddNew(new (std::nothrow) CmdArgDbl(v)); }

bool CmdArgV::AddStrArg(const char* text)
{
    auto* arg = new (std::nothrow) CmdArgStr;
    // The text is set after construction because a constructor could not report that its copy
    // failed.
    if (arg && !arg->SetStrValue(text)) {
        delete arg;
        return false;
    }
    return AddNew(arg);
}

int CmdArgV::CountOf(CmdArg::Type type) const
{
    int n = 0;
    for (int i = 0; i < m_count; ++i)
        n += m_args[i]->GetType() == type;
    return n;
}

CmdArg* CmdArgV::NthOf(CmdArg::Type type, int n) const
{
    if (n < 0)
        return nullptr;
    // The && lets n drop on matching types alone. For int, string, int and n = 1, the first int
    // lowers n to 0 and the second is returned.
    for (int i = 0; i < m_count; ++i)
        if (m_args[i]->GetType() == type && n-- == 0)
            return m_args[i];
    return nullptr;
}

bool CmdArgV::GetNthIntArg(int n, long& value) const
{
    CmdArg* a = GetNthIntArg(n);
    return a && a->GetIntValue(value);
}

bool CmdArgV::GetNthDblArg(int n, double& value) const
{
    CmdArg* a = GetNthDblArg(n);
    return a && a->GetDblValue(value);
}

bool CmdArgV::GetNthStrArg(int n, const char*& value) const
{
    CmdArg* a = GetNthStrArg(n);
    return a && a->GetStrValue(value);
}

// ---- CmdArgVScan -----------------------------------------------------------

CmdArg* CmdArgVScan::GetCurr() const
{
    return m_index < 0 ? nullptr : m_vector->GetNthArg(m_index);
}

CmdArg* CmdArgVScan::GetFirst()
{
    m_index = 0;
    return GetCurr();
}

CmdArg* CmdArgVScan::GetNext()
{
    // Stopping at the count makes further calls past the end keep returning null.
    if (m_index != m_vector->GetArgCount())
        ++m_index;
    return GetCurr();
}
