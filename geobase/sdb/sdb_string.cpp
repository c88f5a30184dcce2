// String records: storing a text with its once-per-step journalling, the
// string, name and no-name parts of records, and the text part that keeps a
// filled rectangle showing the text's extent.
#include "sdb_string.h"

#include <cstring>

#include "sdb_database.h"
#include "sdb_group.h"
#include "sdb_integrity.h"
#include "sdb_poly.h"
#include "systrans.h"

namespace {

// Stores texts in separate blocks behind small headers, and lets text objects keep a rectangle in
// step with their string, size and position. An owner holds a reference to a header and the header
// one to its block; DBD_StringHdr::SetString decides whether a new text goes into the present
// block or a fresh one. DBD_TextParent stores the string first and then rebuilds the rectangle,
// since the extent is measured from the stored text. After records have been moved, UpdatePointers
// has to run on headers and owners alike.
char g_empty[1] = {0};

DBS_Database* db_of_page(const void* p)
{
    // Page::Of makes sense only for addresses inside the arena, so an object elsewhere, on the
    // stack for instance, gives null; the callers then turn to the default database.
    if (!SYS_Arena::Contains(p))
        return nullptr;
    DBC_Ctl* c = DBM_Page::Of(p)->GetCtl();
    return c ? c->GetDB() : nullptr;
}

int temp_checkpoints()
{
    DBS_Database* db = SDB::GetDefaultDB();
    return db && db->IsTempCheckpointEnabled();
}

}  // namespace

// ---------------------------------------------------------------------------
// Header.

DBC_StringCtl* DBD_StringHdr::GetCtl() const
{
    return static_cast<DBC_StringCtl*>(DBM_Page::Of(this)->GetCtl());
}

// Makes a block of the given size holding the present text, without attaching it or touching the
// old one. The smaller of the two allocations limits the copy: from 16 to 40 bytes, 16 are copied.
DBD_StringData* DBD_StringHdr::CopyBlock(long size)
{
    DBC_StringCtl* ctl = GetCtl();
    DBD_StringData* old = GetData();
    DBD_StringData* nb = ctl->CreateData(size);
    if (!nb)
        return nullptr;
    // The new block's own capacity is noted before the old contents are copied and put back
    // afterwards, so it cannot end up with the old block's.
    const int32_t cap = nb->GetCapacity();
    const long chars = old->GetAllocSize() < nb->GetAllocSize() ? old->GetAllocSize() : nb->GetAllocSize();
    nb->SetUsed(old->GetUsed());
    std::memcpy(nb->GetChars(), old->GetChars(), static_cast<size_t>(chars));
    nb->SetCapacity(cap);
    return nb;
}

void DBD_StringHdr::SetString(const SYS_String& text)
{
    const char* s = static_cast<const char*>(text);
    const long length = static_cast<long>(std::strlen(s));
    // The terminating zero is stored too: "ABC" needs 4 bytes.
    const long needed = length + 1;
    const int fits = needed <= GetData()->GetAllocSize();
    // The header's state is recorded before anything below changes its flags or block reference.
    DBC_RecordHeaderState(this);
    DBC_StringCtl* ctl = GetCtl();
    DBD_StringData* old = GetData();
    DBD_StringData* nb = nullptr;  // the block the text goes to, when not the old one
    if (!(m_flags & DBC_HDR_TEMPORARY) && ctl->IsUndoEnabled()) {
        const int temp = temp_checkpoints();
        const int user = !(m_flags & 0x8);
        // A first change is journalled as a user change. Otherwise a temporary record is made if
        // temporary checkpoints are on and none has been made yet. With both flags set, later
        // stores skip this block and write in place when the text fits.
        if (user || (!(m_flags & 0x2) && temp)) {
            // The copy is made before the data is journalled: without memory
            // nothing is journalled and the store fails, so that the block an
            // undo record holds is never written.
            nb = CopyBlock(fits ? old->GetAllocSize() : needed);
            if (!nb)
                return;
            if (user ? ctl->RecordModifyData(this) : ctl->RecordModifyTempData(this)) {
                // A user record made while temporary checkpoints are on sets both flags, so the
                // next store does not add a temporary record as well.
                m_flags |= user ? 0x8u | (temp ? 0x2u : 0u) : 0x2u;
                old = nullptr;  // stays with the undo log
            } else if (fits) {
                ctl->DeleteData(nb);
                nb = nullptr;
            }
        }
    }
    if (!fits && !nb) {
        nb = ctl->CreateData(needed);
        if (!nb)
            return;
    }
    if (nb) {
        // The header is switched to the new block before the old one is deleted, so it does not
        // refer to a deleted block.
        m_data = DBM_Ref(nb);
        if (old)
            ctl->DeleteData(old);
    }
    DBD_StringData* d = GetData();
    d->SetUsed(static_cast<int32_t>(needed));
    std::memcpy(d->GetChars(), s, static_cast<size_t>(needed));
}

void DBD_StringHdr::Delete()
{
    GetCtl()->DeleteObject(this);
}

void DBD_StringHdr::UpdatePointers(DBM_AddressTable* table)
{
    if (table) {
        m_data = table->GetAddressFromTable(m_data);
        return;
    }
    // Garbage collection left the new address in the old block's first word.
    if (m_data && !GetData()->IsLarge())
        m_data = *DBM_Addr<SYS_Ref>(m_data);
}

// ---------------------------------------------------------------------------
// String part.

DBD_StringParent::~DBD_StringParent()
{
    // The owner holds its header exclusively: deleting the owner deletes the header with it.
    if (DBD_StringHdr* h = GetStringHdr())
        h->Delete();
    m_hdr = 0;
}

char* DBD_StringParent::GetString() const
{
    DBD_StringHdr* h = GetStringHdr();
    // Without a header or block all callers share one static empty buffer, so the result must not
    // be written through in that case.
    return h && h->GetData() ? h->GetData()->GetChars() : g_empty;
}

// Gives the allocated size of the block, which can be larger than the text in it.
long DBD_StringParent::GetStringSize() const
{
    DBD_StringHdr* h = GetStringHdr();
    return h && h->GetData() ? h->GetData()->GetAllocSize() : 0;
}

void DBD_StringParent::SetString(const SYS_String& text)
{
    // The header is created on the first store, in the owner's own database if its page tells one,
    // with room for the text and its terminator. If no database or header can be had, the text is
    // not stored.
    if (!GetStringHdr()) {
        DBS_Database* db = db_of_page(this);
        if (!db)
            db = SDB::GetDefaultDB();
        const long length = static_cast<long>(std::strlen(static_cast<const char*>(text)));
        DBD_StringHdr* h = db ? db->CreateString(length + 1) : nullptr;
        if (!h)
            return;
        m_hdr = DBM_Ref(h);
    }
    GetStringHdr()->SetString(text);
}

void DBD_StringParent::UpdatePointers(DBM_AddressTable* table)
{
    if (!m_hdr)
        return;
    if (table) {
        m_hdr = table->GetAddressFromTable(m_hdr);
        return;
    }
    const uint32_t word = *DBM_Addr<uint32_t>(m_hdr);
    // A marked first word means the header has moved and the rest of the word is its new
    // reference; an unmarked one means it stayed in place.
    if (word & DBM_FREE_MARK)
        m_hdr = word & ~DBM_FREE_MARK;
}

void DBD_StringParent::TestRelation(DBT_IntegrityTest& test) const
{
    DBD_StringHdr* h = GetStringHdr();
    if (!h)
        return;
    // The header and its block count toward the string control's leak test.
    if (!test.TestHeader(reinterpret_cast<DBM_FixBase*>(h), DBM_TYPE_STRINGHDR, 8, DBT_IntegrityTest::StringParent))
        return;
    test.AddFixCount(1);
    if (test.TestFlexData(h->GetData(), DBM_TYPE_STRINGHDR, 8, 1))
        test.AddFlexCount(1);
}

// ---------------------------------------------------------------------------
// Text part.

DBS_Database* DBD_TextParent::GetTextDB() const
{
    DBS_Database* db = db_of_page(this);
    return db ? db : SDB::GetDefaultDB();
}

DBD_GeomHdr* DBD_TextParent::GetBox() const
{
    DBD_GeomHdr* g = m_geom.GetGeom();
    // A text may carry other geometry; only a polygon counts as its extent box.
    return g && g->GetNodeType() == SGN_POLYGON ? g : nullptr;
}

void DBD_TextParent::SetString(const SYS_String& text, long layer)
{
    DBD_StringParent::SetString(text);
    // A layer of -2 keeps the present box's layer, or takes 0 if there is no box. Other negative
    // values become 0 as well.
    if (layer == -2) {
        DBD_GeomHdr* box = GetBox();
        layer = box ? DBM_Page::Of(box)->GetKindWord() : 0;
    }
    if (layer < 0)
        layer = 0;
    SetStringExtentBox(layer);
}

void DBD_TextParent::RebuildBox()
{
    // Without a box nothing is built, so changing the height or width does not create one. The
    // layer is read before SetStringExtentBox deletes the box it comes from.
    if (DBD_GeomHdr* box = GetBox())
        SetStringExtentBox(DBM_Page::Of(box)->GetKindWord());
}

void DBD_TextParent::SetStringHeight(const long& h)
{
    m_height = static_cast<int32_t>(h);
    RebuildBox();
}

void DBD_TextParent::SetStringWidth(const long& w)
{
    m_width = static_cast<int32_t>(w);
    RebuildBox();
}

void DBD_TextParent::SetStringPosition(const SYS_Position& p)
{
    // The shift has to be taken before m_position is overwritten. Going from (100,100) to (150,80)
    // moves the origin and the attached geometry by (50,-20).
    const long dx = static_cast<long>(p.origin.x) - m_position.origin.x;
    const long dy = static_cast<long>(p.origin.y) - m_position.origin.y;
    m_origin = SYS_Point(m_origin.x + dx, m_origin.y + dy);
    m_position = p;
    ODB_GeomGroupIter it;
    m_geom.GetGeomGroupIter(it);
    if (it.IsValid())
        it.Move(SYS_Point(dx, dy));
}

void DBD_TextParent::SetStringExtentBox(long layer)
{
    if (DBD_GeomHdr* box = GetBox())
        box->Delete();
    else if (layer < 0)
        return;
    DBS_Database* db = GetTextDB();
    const SYS_String text(GetString());
    const long h = m_height;
    const long A = db ? db->GetTextOffset(h) : 0;
    const long L = db ? db->GetTextLength(text, h) : 0;
    const long w = m_width / 2;
    // The rectangle is laid out in the text's own axes, half a line width larger on each side.
    // Height 100, offset 20, length 300 and width 10 give x from -5 to 305 and y from -25 to 85.
    long x0 = -w, x1 = L + w;
    long y0 = -A - w, y1 = h - A + w;
    long dx = 0, dy = 0;
    // Justification slides the rectangle back along the text: length 300 with value 1 gives dx =
    // 150, turning x from -5 to 305 into -155 to 155.
    switch (GetStringHorJust()) {
    case 1: dx = L / 2; break;
    case 2: dx = L; break;
    default: break;
    }
    // A font height of 0 (the library's own database answers 0) gives no
    // vertical offset.
    const long fh = db ? db->GetTextFontHeight() : 0;
    if (fh) {
        const double asc = static_cast<double>(db->GetTextAscendingHeight());
        switch (GetStringVertJust()) {
        // The ascent is scaled from font height to text height: ascent 70 in a font of 100 and a
        // text height of 200 give 70 here and 140 for value 2.
        case 1: dy = SYS_Trunc(asc * 0.5 * static_cast<double>(h) / static_cast<double>(fh)); break;
        case 2: dy = SYS_Trunc(asc * static_cast<double>(h) / static_cast<double>(fh)); break;
        default: break;
        }
    }
    x0 -= dx, x1 -= dx, y0 -= dy, y1 -= dy;
    const SYS_Transform t(m_position, 1, 1, 0);
    // The drawing origin takes the same justification shift as the box, but without the line width
    // margin.
    m_origin = t.Transform(SYS_Point(-dx, -dy));
    // The fifth point repeats the first to close the outline. The corners are transformed one by
    // one, so the box follows the text's position.
    const SYS_Point pts[5] = {t.Transform(SYS_Point(x0, y0)), t.Transform(SYS_Point(x1, y0)),
                              t.Transform(SYS_Point(x1, y1)), t.Transform(SYS_Point(x0, y1)),
                              t.Transform(SYS_Point(x0, y0))};
    DB_Poly* poly = DB_Poly::Create(5, layer, pts, 0, 0);
    if (!poly)
        return;
    poly->SetFlags(poly->GetFlags() | DBD_GH_FILLED | DBD_GH_TEXT);
    m_geom.SetGeometry(poly, 0, 0);
}

void DBD_TextParent::UpdatePointers(DBM_AddressTable* table)
{
    DBD_StringParent::UpdatePointers(table);
    // The string header and the box are separate references, and each has to be brought up to date
    // after a move.
    m_geom.UpdatePointers(table);
}
