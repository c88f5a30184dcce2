// Message databases: numbered texts grouped in named sections, read from a
// text source or a compiled ".mdb" file that stays open (only an index is
// kept in memory), and string-table lookup (TR).
#pragma once

#include "scc.h"
#include "scc_arr.h"
#include "sfmfile.h"
#include "sysstr.h"

class SFM_MessageDB {
public:
    struct keyTableElem {
        long key;       // section base + local id; ~base for a section
        long position;  // byte offset of the text in the open file
        long length;    // bytes to read (a text file line or a record's length)
    };

    class SectionTableNode : public SCC_SafeDListNode<SectionTableNode> {
    public:
        SectionTableNode(const SYS_String& name, long base, long highest) : name(name), base(base), highest(highest) {}
        SYS_String name;
        long base;     // stored base
        long highest;  // highest local id
    };

    class SectionIterator {
    public:
        SectionIterator(SFM_MessageDB* database, SYS_String section, long start = 1);
        SectionIterator(const SectionIterator& src) = default;
        SectionIterator& operator=(const SectionIterator& src);
        SectionIterator& operator=(long start);
        operator SYS_String() const;
        SYS_String operator++();
        SYS_String operator++(int);
        int IsEmpty() const { return m_current < 0; }
        void Clear() { m_current = -1; }
        SYS_String GetName() const { return m_name; }
        long GetPosition() const { return m_current < 0 ? -1 : m_current - m_base; }

    private:
        void GetNext();
        SFM_MessageDB* m_database;
        long m_current;  // -1 when empty
        long m_last;
        long m_base;
        SYS_String m_name;
    };

    explicit SFM_MessageDB(SYS_String path);  // binary form
    SFM_MessageDB(SYS_String path, int);      // text form
    SFM_MessageDB(const SFM_MessageDB&) = delete;
    SFM_MessageDB& operator=(const SFM_MessageDB&) = delete;
    virtual ~SFM_MessageDB();

    SYS_String getTxt(long key);
    long GetSectionBase(SYS_String name);
    // Writes the binary form; 1 on success.
    int Save(SYS_String path);
    virtual int IsValid() { return 1; }
    long GetCount() const { return m_index ? m_index->GetCount() : 0; }

    // Longest text kept: longer stored texts are cut, never overrun.
    static const long MaxText = 4096;
    // Keys are signed 32-bit: message keys run from 0 to MaxKey, a section
    // with stored base s has the key ~s.
    static const long MaxKey = 2147483647;

protected:
    SectionTableNode* GetSection(SYS_String name);

private:
    void LoadText(const SYS_String& path);
    void LoadBinary(const SYS_String& path);
    void SortKeys();
    long NextKey(long from, long last) const;
    SYS_String ReadAt(long position, long length);
    void AddEntry(long key, long position, long length);

    SCC_SafeDList<SectionTableNode, 0, SCC_NullNotifier> m_sections;
    SCC_Map<int, keyTableElem>* m_index;
    long m_buckets;
    SFM_File m_file;
    // The message keys of the index in ascending order (owned), so that a
    // section is walked over its messages and not over its whole id range.
    long* m_keys = nullptr;
    long m_keyCount = 0;
};

int SCC_Compare(const SFM_MessageDB::keyTableElem& a, const SFM_MessageDB::keyTableElem& b);

// Text of a string-table entry of the library, empty when there is none.
SYS_String TR(int id);
SYS_String TR(const char* text);
// The current file manager's database text or section base.
SYS_String SFM_MessageText(int key);
long SFM_MessageSectionBase(SYS_String name);
