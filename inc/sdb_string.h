// String records: a fixed string header of the string control pointing to
// a flexible block of characters, and the small parts that records embed to
// hold one (any string, a name, no name, a text with its extent geometry).
// Changes are journalled once per undo step.
#pragma once

#include <cstdint>

#include "sdb_owner.h"
#include "sysgeom.h"
#include "sysstr.h"

class DBC_StringCtl;
class DBM_AddressTable;
class DBT_IntegrityTest;

// {allocated bytes, used bytes (the characters and their zero)}, then the
// characters.
class DBD_StringData : public DBD_FlexData {
public:
    DBD_StringData() = delete;
    long GetAllocSize() const { return GetCapacity(); }
    long GetUsedSize() const { return GetUsed(); }
    static long Size2Count(long n) { return n; }
    static long Count2Size(long n) { return n; }
    static long GetItemSize() { return 1; }
    char* GetChars() { return reinterpret_cast<char*>(this) + 8; }
    const char* GetChars() const { return reinterpret_cast<const char*>(this) + 8; }
};

// {flag word, text block}.
class DBD_StringHdr {
public:
    DBD_StringHdr() = delete;
    DBD_StringHdr(const DBD_StringHdr&) = delete;
    DBD_StringHdr& operator=(const DBD_StringHdr&) = delete;

    long GetType() const { return DBM_TYPE_STRINGHDR; }
    SYS_String GetTypeTitle() const { return SYS_String("String"); }
    uint32_t GetFlags() const { return m_flags; }
    DBD_StringData* GetData() const { return DBM_Addr<DBD_StringData>(m_data); }
    DBC_StringCtl* GetCtl() const;

    // Stores the text, journalling the header and its block once per step.
    void SetString(const SYS_String& text);
    void Delete();
    void UpdatePointers(DBM_AddressTable* table);

private:
    // A new block of `size` bytes holding the characters of the header's
    // block (as many as both hold); null when no block could be had.
    DBD_StringData* CopyBlock(long size);

    uint32_t m_flags;
    SYS_Ref m_data;
};
static_assert(sizeof(DBD_StringHdr) == 8);

// A record's string: the header, null until a text is stored.
class DBD_StringParent {
public:
    DBD_StringParent() = default;
    DBD_StringParent(const DBD_StringParent&) = delete;
    DBD_StringParent& operator=(const DBD_StringParent&) = delete;
    ~DBD_StringParent();

    DBD_StringHdr* GetStringHdr() const { return DBM_Addr<DBD_StringHdr>(m_hdr); }
    // The characters; an empty string without a header.
    char* GetString() const;
    long GetStringSize() const;
    void SetString(const SYS_String& text);
    void SetString(const SYS_String& text, long) { SetString(text); }
    void UpdatePointers(DBM_AddressTable* table);
    void TestRelation(DBT_IntegrityTest& test) const;

    long GetStringHeight() const { return 0; }
    long GetStringWidth() const { return 0; }
    long GetStringHorJust() const { return 0; }
    long GetStringVertJust() const { return 0; }
    // There is no stored placement: the origin point and a zero position.
    SYS_Point GetStringOrigin() const { return SYS_Point(0, 0); }
    SYS_Position GetStringPosition() const { return SYS_Position(); }
    void SetStringHeight(const long&) {}
    void SetStringWidth(const long&) {}
    void SetStringHorJust(SYS_HorJust) {}
    void SetStringVertJust(SYS_VertJust) {}
    void SetStringPosition(const SYS_Position&) {}

private:
    SYS_Ref m_hdr = 0;
};
static_assert(sizeof(DBD_StringParent) == 4);

class DBD_NameParent : public DBD_StringParent {
public:
    char* GetName() const { return GetString(); }
    void SetName(const SYS_String& name) { SetString(name); }
};

// The name part of a record without a name.
class DBD_NoName {
public:
    const char* GetName() const { return ""; }
    char* GetString() const { return nullptr; }
    long GetStringSize() const { return 0; }
    void SetName(const SYS_String&) {}
    void SetString(const SYS_String&, long) {}
    long GetStringHeight() const { return 0; }
    long GetStringWidth() const { return 0; }
    long GetStringHorJust() const { return 0; }
    long GetStringVertJust() const { return 0; }
    SYS_Point GetStringOrigin() const { return SYS_Point(0, 0); }
    SYS_Position GetStringPosition() const { return SYS_Position(); }
    void SetStringHeight(const long&) {}
    void SetStringWidth(const long&) {}
    void SetStringHorJust(SYS_HorJust) {}
    void SetStringVertJust(SYS_VertJust) {}
    void SetStringPosition(const SYS_Position&) {}
};

// A text: its string, the filled rectangle geometry that shows its extent,
// placement, height, stroke width, justified origin and justification
// (horizontal in the low four bits, vertical in the high four).
class DBD_TextParent : public DBD_StringParent {
public:
    DBD_TextParent() = default;
    // The extent geometry goes first, then the string.
    ~DBD_TextParent() = default;

    char* GetName() const { return GetString(); }
    // The text whose extent geometry this owner is.
    static DBD_TextParent* FromGeomParent(DBD_GeomParent* g)
    {
        return reinterpret_cast<DBD_TextParent*>(reinterpret_cast<char*>(g) - kGeomOffset);
    }
    DBD_GeomParent& GetGeomParent() { return m_geom; }
    const DBD_GeomParent& GetGeomParent() const { return m_geom; }
    SYS_Position GetStringPosition() const { return m_position; }
    long GetStringHeight() const { return m_height; }
    long GetStringWidth() const { return m_width; }
    SYS_Point GetStringOrigin() const { return m_origin; }
    long GetStringHorJust() const { return m_just & 0xF; }
    long GetStringVertJust() const { return (m_just >> 4) & 0xF; }
    void SetStringHorJust(SYS_HorJust j) { m_just = static_cast<uint8_t>((m_just & 0xF0) | (j & 0xF)); }
    void SetStringVertJust(SYS_VertJust j) { m_just = static_cast<uint8_t>((m_just & 0x0F) | ((j & 0xF) << 4)); }

    // Layer -2: the layer of the current extent box (0 without one).
    void SetString(const SYS_String& text, long layer);
    void SetStringHeight(const long& h);
    void SetStringWidth(const long& w);
    void SetStringPosition(const SYS_Position& p);
    // Rebuilds the extent box on the layer; without a box, a negative
    // layer makes none.
    void SetStringExtentBox(long layer);
    void UpdatePointers(DBM_AddressTable* table);

private:
    // The database that answers the text metrics: the record page's
    // control's, else the default one.
    DBS_Database* GetTextDB() const;
    // The extent polygon; null without one.
    DBD_GeomHdr* GetBox() const;
    void RebuildBox();

    // The owner follows the 4-byte string part.
    static constexpr long kGeomOffset = sizeof(DBD_StringParent);

    DBD_GeomParent m_geom;
    SYS_Position m_position;
    int32_t m_height = 0;
    int32_t m_width = 0;
    SYS_Point m_origin;
    uint8_t m_just = 0;
};
