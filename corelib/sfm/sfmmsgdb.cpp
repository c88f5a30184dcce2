// Message databases in their text and compiled forms, section iteration,
// and the library's string table.
#include "sfmmsgdb.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include <string>
#include <vector>

#include "sfmanagr.h"

static const char kMsgPath[] = "sfm/sfmmsgdb";

// Compiled form: a 14-byte header, 36-byte records sorted by key, then the
// texts, each ending with a NUL.
static const long kHeaderSize = 14;
static const long kRecordSize = 36;

int SCC_Compare(const SFM_MessageDB::keyTableElem& a, const SFM_MessageDB::keyTableElem& b)
{
    return a.key < b.key ? -1 : (a.key > b.key ? 1 : 0);
}

static long KeyHash(const int& key, long size) { return SCC_DefaultHash(key, size); }

SFM_MessageDB::SFM_MessageDB(SYS_String path) : m_index(nullptr), m_buckets(1) { LoadBinary(path); }

SFM_MessageDB::SFM_MessageDB(SYS_String path, int) : m_index(nullptr), m_buckets(1) { LoadText(path); }

SFM_MessageDB::~SFM_MessageDB()
{
    delete m_index;
    m_index = nullptr;
    delete[] m_keys;
    m_keys = nullptr;
    while (SectionTableNode* s = m_sections.RemoveHead()) delete s;
    m_file.Close();
}

void SFM_MessageDB::AddEntry(long key, long position, long length)
{
    if (m_index->Find(static_cast<int>(key))) return;  // the first definition wins
    if (keyTableElem* e = m_index->Add(static_cast<int>(key))) *e = keyTableElem{key, position, length};
}

// The message keys of the index, ascending.
void SFM_MessageDB::SortKeys()
{
    delete[] m_keys;
    m_keys = nullptr;
    m_keyCount = 0;
    if (!m_index) return;
    m_keys = new long[static_cast<size_t>(m_index->GetCount()) + 1];
    for (SCC_Map<int, keyTableElem>::Iterator it(m_index); it.IsValid(); it.Next())
        if (it.GetValue().key >= 0) m_keys[m_keyCount++] = it.GetValue().key;
    std::sort(m_keys, m_keys + m_keyCount);
}

// The first message key from `from` up to `last`, or -1.
long SFM_MessageDB::NextKey(long from, long last) const
{
    const long* k = std::lower_bound(m_keys, m_keys + m_keyCount, from);
    return k != m_keys + m_keyCount && *k <= last ? *k : -1;
}

// The id of a message line, read as atoi reads it (leading white space, a
// sign, the digits up to the first other character), or -1 when it is
// negative or beyond the largest key.
static long ParseId(const char* s)
{
    while (std::isspace(static_cast<unsigned char>(*s))) ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    long v = 0;
    for (; std::isdigit(static_cast<unsigned char>(*s)); ++s) {
        v = v * 10 + (*s - '0');
        if (v > SFM_MessageDB::MaxKey) return -1;
    }
    return negative && v != 0 ? -1 : v;
}

void SFM_MessageDB::LoadText(const SYS_String& path)
{
    if (!m_file.ReOpen(path, "r")) return;
    long lines = 0;
    while (!m_file.GetLine(0).IsEmpty()) ++lines;
    m_buckets = lines + lines / 4;
    if (m_buckets < 1) m_buckets = 1;
    m_file.Rewind();

    SectionTableNode* current = new SectionTableNode("", -1, 0);
    m_sections.AddHead(current);
    m_index = new SCC_Map<int, keyTableElem>(m_buckets, &KeyHash);
    long messageBase = 0, lastKey = 0;
    const char* name = path;

    for (int number = 1;; ++number) {
        const long p = m_file.GetPosition();
        SYS_String line = m_file.GetLine(0);
        if (line.IsEmpty()) break;
        line.TrimRight("");
        const int n = line.GetLength();
        if (n == 0 || line.GetAt(0) == ';') continue;
        const char first = line.GetAt(0);
        if (first == ' ' || first == '\t') {
            std::printf("%s(%d) : leading blanks are not allowed\n", name, number);
            continue;
        }
        if (first == '[') {
            // The section's key -(lastKey + 2) and its message base must be
            // keys as well.
            if (line.Find(']') != n - 1 || lastKey + 2 > MaxKey) {
                std::printf("%s(%d) : invalid section : \"%s\"\n", name, number, static_cast<const char*>(line));
                continue;
            }
            int a = 0, b = n;
            while (a < b && line.GetAt(a) == '[') ++a;
            while (b > a && line.GetAt(b - 1) == ']') --b;
            SYS_String sectionName = line.Mid(a, b - a);
            current = new SectionTableNode(sectionName, lastKey + 1, 0);
            m_sections.AddHead(current);
            messageBase = lastKey + 2;
            AddEntry(-(lastKey + 2), p + a, sectionName.GetLength());
            continue;
        }
        const int colon = line.Find(':');
        const long id = colon < 1 ? -1 : ParseId(line);
        if (id < 0 || id > MaxKey - messageBase) {
            std::printf("%s(%d) : invalid line : \"%s\"\n", name, number, static_cast<const char*>(line));
            continue;
        }
        const long key = id + messageBase;
        lastKey = key;
        if (id > current->highest) current->highest = id;
        AddEntry(key, p + colon + 1, n - colon - 1);
    }
    SortKeys();
}

static long Le(const unsigned char* p, int bytes)
{
    unsigned long v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return static_cast<long>(v);
}

// A damaged file (short, inconsistent counts, records pointing outside the
// text area, malformed key fields, keys, bases or highest ids that are no
// keys) is refused as a whole: the database stays empty and nothing beyond
// the file is ever read.
void SFM_MessageDB::LoadBinary(const SYS_String& path)
{
    if (!m_file.ReOpen(path, "rb")) return;
    const long fileLength = m_file.GetLength();
    unsigned char header[kHeaderSize];
    bool ok = fileLength >= kHeaderSize && m_file.Read(header, kHeaderSize) == kHeaderSize;
    const long textRecords = ok ? static_cast<int16_t>(Le(header + 2, 2)) : 0;
    const long n = ok ? static_cast<int16_t>(Le(header + 4, 2)) : 0;
    ok = ok && n >= 0 && textRecords == n && kHeaderSize + kRecordSize * n <= fileLength;
    const long textStart = kHeaderSize + kRecordSize * textRecords;
    const long textSize = fileLength - textStart;

    struct Pending {
        long key, position, length, base, highest;
        bool section;
    };
    std::vector<Pending> records;
    for (long i = 0; ok && i < n; ++i) {
        unsigned char r[kRecordSize];
        if (m_file.Read(r, kRecordSize) != kRecordSize) {
            ok = false;
            break;
        }
        const int flag = r[2];
        const long offset = Le(r + 4, 4), length = Le(r + 8, 4);
        const char* field = reinterpret_cast<const char*>(r + 16);
        const void* nul = std::memchr(field, 0, 20);
        char* end = nullptr;
        errno = 0;
        const long value = nul ? std::strtol(field, &end, 10) : 0;
        // A message key is at most MaxKey; a section's base s is below it,
        // as its first message key s + 1 is a key too.
        const long highestValue = flag ? MaxKey - 1 : MaxKey;
        if (flag > 1 || offset < 0 || length < 1 || offset > textSize || length > textSize - offset || !nul ||
            end == field || *end != 0 || errno != 0 || value < 0 || value > highestValue) {
            ok = false;
            break;
        }
        records.push_back(Pending{flag ? ~value : value, textStart + offset, length, value,
                                  static_cast<long>(static_cast<int32_t>(Le(r + 12, 4))), flag == 1});
    }
    // A section's highest id must name a key of the file: a section iterator
    // walks every key up to it.
    long lastKey = LONG_MIN;
    for (const Pending& p : records)
        if (!p.section && p.key > lastKey) lastKey = p.key;
    for (const Pending& p : records)
        if (p.section && (p.highest < 0 || p.highest > MaxKey - 1 - p.base ||
                          (p.highest > 0 && p.base + 1 + p.highest > lastKey)))
            ok = false;
    if (!ok) {
        m_file.Close();
        return;
    }
    m_buckets = n + n / 4;
    if (m_buckets < 1) m_buckets = 1;
    m_index = new SCC_Map<int, keyTableElem>(m_buckets, &KeyHash);
    for (const Pending& p : records) {
        if (p.section) m_sections.AddHead(new SectionTableNode(ReadAt(p.position, p.length - 1), p.base, p.highest));
        AddEntry(p.key, p.position, p.length);
    }
    SortKeys();
}

// The text stored at position, at most MaxText bytes, up to its first NUL.
SYS_String SFM_MessageDB::ReadAt(long position, long length)
{
    if (length <= 0) return SYS_String();
    if (length > MaxText) length = MaxText;
    std::vector<char> buffer(static_cast<size_t>(length) + 1, 0);
    if (!m_file.PushPosition(static_cast<int>(position), SFM_File::Begin)) return SYS_String();
    m_file.Read(buffer.data(), length);
    m_file.PopPosition();
    return SYS_String(buffer.data());
}

SYS_String SFM_MessageDB::getTxt(long key)
{
    if (!m_index || !m_file.IsOpen()) return SYS_String();
    SCC_Map<int, keyTableElem>::MapNode* node = m_index->Find(static_cast<int>(key));
    if (!node) return SYS_String();
    SYS_String text = ReadAt(node->m_value.position, node->m_value.length);
    const int n = text.GetLength();
    if (n > 0 && text.GetAt(n - 1) == '$') text = text.Left(n - 1);
    return text;
}

SFM_MessageDB::SectionTableNode* SFM_MessageDB::GetSection(SYS_String name)
{
    for (SCC_SafeDList<SectionTableNode, 0, SCC_NullNotifier>::Iterator it(m_sections.GetHead()); it.Get(); it.Next())
        if (strcasecmp(it->name, name) == 0) return it.Get();
    return nullptr;
}

long SFM_MessageDB::GetSectionBase(SYS_String name)
{
    SectionTableNode* s = GetSection(name);
    return s ? s->base + 1 : -1;
}

static void PutLe(std::vector<unsigned char>& out, size_t at, unsigned long v, int bytes)
{
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

int SFM_MessageDB::Save(SYS_String path)
{
    if (!SSM_Check(m_index != nullptr, "", kMsgPath, 400)) return 0;
    SCC_SortableArray<keyTableElem> entries;
    for (SCC_Map<int, keyTableElem>::Iterator it(m_index); it.IsValid(); it.Next()) entries.Add(it.GetValue());
    const int count = entries.GetCount();
    if (count > 32767) return 0;  // the header counts are signed 16-bit
    entries.Sort(0, count, 1);

    std::vector<unsigned char> records(static_cast<size_t>(kHeaderSize + kRecordSize * count), 0);
    std::vector<unsigned char> texts;
    PutLe(records, 2, static_cast<unsigned long>(count), 2);
    PutLe(records, 4, static_cast<unsigned long>(count), 2);
    long lastSection = 0;
    for (int i = 0; i < count; ++i) {
        const keyTableElem& e = entries[i];
        std::vector<char> raw(static_cast<size_t>(e.length > 0 ? e.length : 0));
        long got = 0;
        if (e.length > 0 && m_file.PushPosition(static_cast<int>(e.position), SFM_File::Begin)) {
            got = m_file.Read(raw.data(), e.length);
            m_file.PopPosition();
        }
        raw.resize(static_cast<size_t>(got));
        if (raw.empty() || raw.back() != 0) raw.push_back(0);
        const size_t at = static_cast<size_t>(kHeaderSize + kRecordSize * i);
        char field[20] = {};
        PutLe(records, at, static_cast<unsigned long>(i), 2);
        if (e.key < 0) {
            const long base = ~e.key;
            // The section this record stands for: its name may be shared
            // (a later section shadows an earlier one), its key is not.
            SectionTableNode* s = nullptr;
            for (SCC_SafeDList<SectionTableNode, 0, SCC_NullNotifier>::Iterator it(m_sections.GetHead());
                 it.Get() && !s; it.Next())
                if (it->base == base && strcasecmp(it->name, raw.data()) == 0) s = it.Get();
            SSM_Check(s != nullptr, "", kMsgPath, 430);
            records[at + 2] = 1;
            PutLe(records, at + 12, static_cast<unsigned long>(s ? s->highest : 0), 4);
            std::snprintf(field, sizeof field, "%ld", base);
            lastSection = base;
        } else {
            PutLe(records, at + 12, static_cast<unsigned long>(lastSection), 4);
            std::snprintf(field, sizeof field, "%ld", e.key);
        }
        PutLe(records, at + 4, texts.size(), 4);
        PutLe(records, at + 8, raw.size(), 4);
        std::memcpy(&records[at + 16], field, sizeof field);
        texts.insert(texts.end(), raw.begin(), raw.end());
    }
    SFM_File out(path, "w+b");
    if (!out.IsOpen()) return 0;
    int ok = out.Write(records.data(), static_cast<long>(records.size()));
    if (!texts.empty() && !out.Write(texts.data(), static_cast<long>(texts.size()))) ok = 0;
    if (!out.Close()) ok = 0;
    return ok;
}

// ---------------------------------------------------------------------------

SFM_MessageDB::SectionIterator::SectionIterator(SFM_MessageDB* database, SYS_String section, long start)
    : m_database(database), m_current(-1), m_last(0), m_base(0), m_name(section)
{
    SSM_Check(database != nullptr, "", kMsgPath, 500);
    *this = start;
}

SFM_MessageDB::SectionIterator& SFM_MessageDB::SectionIterator::operator=(const SectionIterator& src)
{
    SSM_Check(m_database != nullptr, "", kMsgPath, 510);
    m_database = src.m_database;
    m_current = src.m_current;
    m_last = src.m_last;
    m_base = src.m_base;
    m_name = src.m_name;
    return *this;
}

SFM_MessageDB::SectionIterator& SFM_MessageDB::SectionIterator::operator=(long start)
{
    SectionTableNode* s = m_database ? m_database->GetSection(m_name) : nullptr;
    if (!s) {
        m_base = m_last = 0;
        m_current = -1;
        return *this;
    }
    m_base = m_database->GetSectionBase(m_name);
    m_last = m_base + s->highest;
    // Keys are 32-bit: a start this far out is past every key either way.
    const long far = 2 * (MaxKey + 1L);
    m_current = m_base + std::clamp(start, -far, far) - 1;
    GetNext();
    return *this;
}

void SFM_MessageDB::SectionIterator::GetNext()
{
    if (!SSM_Check(m_database && m_database->m_index, "", kMsgPath, 540)) {
        m_current = -1;
        return;
    }
    // The next existing key after the current one up to the last; below 0
    // the iterator is empty.
    if (m_current >= m_last) {
        m_current = -1;
        return;
    }
    const long next = m_current + 1;
    m_current = next < 0 ? next : m_database->NextKey(next, m_last);
}

SFM_MessageDB::SectionIterator::operator SYS_String() const
{
    return m_current < 0 || !m_database ? SYS_String() : m_database->getTxt(m_current);
}

SYS_String SFM_MessageDB::SectionIterator::operator++()
{
    GetNext();
    return *this;
}

SYS_String SFM_MessageDB::SectionIterator::operator++(int)
{
    SYS_String text = *this;
    GetNext();
    return text;
}

// ---------------------------------------------------------------------------
// The library's string table.

namespace {
struct StringEntry {
    int id;
    const char* text;
};
const StringEntry kStrings[] = {
    {250, "Can't open %s"},
    {251, "Can't close %s"},
    {252, "Can't read %s"},
    {253, "Can't write %s"},
    {254, "Failed to copy %s to %s"},
    {255, "Failed to move/rename %s to %s"},
    {256, "Failed to delete %s"},
    {45062, "Invalid floating point format."},
    {45063, "Value out of range."},
    {45064, "Please enter a value within the %c%lf,%lf%c range."},
    {45065, "Invalid or out-of-range value."},
    {45066, "Warning: W%04d: Minor database problem detected."},
    {45067, "Error: E%04d: Database problem detected."},
    {45068, "Error: S%04d: Internal consistency check failed."},
    {45069, "Info: I%04d:"},
    {45070, "Warning: W%04d:"},
    {45071, "Error: E%04d:"},
    {45072, "Error: S%04d:"},
    {45103, "Error %i occurred (no further info)."},
    {45104, "Mils"},
    {45105, "Metric"},
    {45106, "Inches"},
    {45107, "Micron"},
};
}  // namespace

SYS_String TR(int id)
{
    for (const StringEntry& e : kStrings)
        if (e.id == id) return SYS_String(e.text);
    return SYS_String();
}

SYS_String TR(const char* text) { return SYS_String(text ? text : ""); }

SYS_String SFM_MessageText(int key)
{
    SFM* m = SFM::Instance;
    return m && m->GetMessageDB() ? m->GetMessageDB()->getTxt(key) : SYS_String();
}

long SFM_MessageSectionBase(SYS_String name)
{
    SFM* m = SFM::Instance;
    return m && m->GetMessageDB() ? m->GetMessageDB()->GetSectionBase(name) : -1;
}
