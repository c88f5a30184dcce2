// The composite-layer table of the check section: composite layers hold
// plain geometry lists (the united data of several board layers, and the
// results found on it) outside the database. Layer -k is entry k; a
// composite id c has the key c + 1, keys below 256 live at their own index,
// larger keys from entry 256 on.
#pragma once

#include "lcc_array.h"
#include "sas_polylist.h"

// One entry: id (the key, 0 when free), input list, error list, scanner.
using ComLyr = ComLayer;

class ComDB {
public:
    // 256 free entries.
    ComDB();
    // Frees every composite layer and the table.
    ~ComDB();
    ComDB(const ComDB&) = delete;
    ComDB& operator=(const ComDB&) = delete;

    // The negative layer number of a composite id (its sign ignored),
    // reserving its entry; an entry in use keeps its lists.
    long LayById(long id);
    // The entry of a layer number (its sign ignored), in use or not; null
    // at or beyond the entry count.
    ComLyr* GetByLay(long layer) const;
    // Frees every composite layer's lists and scanner; the table is back to
    // 256 free entries.
    void ClearComDB();
    int GetCount() const { return m_entries.GetCount(); }

private:
    ComLyr* Entry(int i) const { return static_cast<ComLyr*>(m_entries.GetSecPtr(i)); }
    // Appends n free entries; 0 without memory.
    int AddEntries(int n);
    void FreeEntries();

    LCC_Array m_entries;
};
