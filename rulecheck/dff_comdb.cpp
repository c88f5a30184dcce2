// The composite-layer table: entries reserved by composite id, looked up by
// layer number, and freed with their geometry and scanners.
#include "dff_comdb.h"

#include <new>

#include "sas_scan.h"

namespace {
constexpr int kComDbEntries = 256;  // small keys live at their own index
}

ComDB::ComDB()
{
    m_entries.Init(static_cast<int>(sizeof(ComLyr)), kComDbEntries);
    AddEntries(kComDbEntries);
}

ComDB::~ComDB()
{
    FreeEntries();
}

int ComDB::AddEntries(int n)
{
    const int at = m_entries.GetCount();
    if (!m_entries.Create(n))
        return 0;
    for (int i = at; i < at + n; ++i)
        new (Entry(i)) ComLyr;
    return 1;
}

void ComDB::FreeEntries()
{
    for (int i = 0; i < m_entries.GetCount(); ++i)
        Entry(i)->~ComLyr();
    m_entries.Free();
}

long ComDB::LayById(long id)
{
    const long key = (id < 0 ? -id : id) + 1;
    const int count = m_entries.GetCount();
    if (!m_entries.GetData())
        return -key;
    if (key < kComDbEntries) {
        Entry(static_cast<int>(key))->id = key;
        return -key;
    }
    int freeAt = -1;
    for (int i = kComDbEntries; i < count; ++i) {
        if (Entry(i)->id == key)
            return -i;
        if (freeAt < 0 && Entry(i)->id == 0)
            freeAt = i;
    }
    if (freeAt >= 0) {
        Entry(freeAt)->id = key;
        return -freeAt;
    }
    // Without memory for one more entry the number names no entry, so that
    // every composite operation on it does nothing.
    if (!AddEntries(1))
        return -count;
    Entry(count)->id = key;
    return -count;
}

ComLyr* ComDB::GetByLay(long layer) const
{
    const long k = layer < 0 ? -layer : layer;
    return k < m_entries.GetCount() ? Entry(static_cast<int>(k)) : nullptr;
}

void ComDB::ClearComDB()
{
    for (int i = 0; i < m_entries.GetCount(); ++i) {
        ComLyr* e = Entry(i);
        if (e->id) {
            e->DelAll();
            e->id = 0;
        }
    }
    FreeEntries();
    AddEntries(kComDbEntries);
}
