// Fabrication-rule records: undo hooks, pointer re-basing, the rings of
// thermals and starved thermals, and the graphic flags of the handles.
#include "dff_records.h"

#include "sdb_integrity.h"

// Keeps records consistent while they change: the state before an edit is recorded through the
// record's control, links between records are stored references that are re-based through an
// address table, and destructors empty the rings before a record goes. The flag code keeps
// selected records together at the front of the control's list, with the counters in step with the
// state words.
SCC_Notifier dff_type_events[DFF_TYPE_PINHOLE];

void DFF_AddChainPages(const DBM_ObjPageList& pages, DBT_PageMap& map)
{
    for (int chain = 0; chain < 2; ++chain)
        for (DBM_ObjPage* p = pages.GetFirst(chain); p; p = DBM_ObjPageList::GetNext(p))
            map.AddPage(p);
}

// Follows the value words while the chained flag is set and returns the first entry without it, or
// null when the chain starts or runs out at null.
DBU_Data* DFF_InterfaceChainLast(DBU_Data* e)
{
    while (e && (e->GetFlags() & DBU_CHAINED))
        e = DBM_Addr<DBU_Data>(e->GetValue());
    return e;
}

// ---------------------------------------------------------------------------
// Undo hooks.

void DB_DFF_Record::RecordObjectStep()
{
    DBC_Ctl* c = GetCtl();
    // The state bits remember what has been recorded, so further changes cost nothing. A refused
    // recording leaves the bit clear, and the next change asks again.
    if (!(m_state & DFF_REC_OBJECT)) {
        if (!c->RecordModifyObject(this))
            return;
        m_state |= DFF_REC_OBJECT;
        // A first recording made under a temporary checkpoint serves that checkpoint too.
        if (DFF_TempCheckpointEnabled())
            m_state |= DFF_REC_TEMP_OBJECT;
        return;
    }
    // The object was recorded before the temporary checkpoint came into force, so it is recorded
    // once more for that one.
    if (!(m_state & DFF_REC_TEMP_OBJECT) && DFF_TempCheckpointEnabled() && c->RecordModifyTempObject(this))
        m_state |= DFF_REC_TEMP_OBJECT;
}

void DB_DFF_Record::RecordModifyData()
{
    // Temporary records take no part in undo.
    if (IsTemporary())
        return;
    RecordObjectStep();
    DBC_Ctl* c = GetCtl();
    // The same two-step scheme as for the object, with its own pair of bits.
    if (!(m_state & DFF_REC_DATA)) {
        if (c->RecordModifyData(this)) {
            m_state |= DFF_REC_DATA;
            if (DFF_TempCheckpointEnabled())
                m_state |= DFF_REC_TEMP_DATA;
        }
        return;
    }
    if (!(m_state & DFF_REC_TEMP_DATA) && DFF_TempCheckpointEnabled() && c->RecordModifyTempData(this))
        m_state |= DFF_REC_TEMP_DATA;
}

// ---------------------------------------------------------------------------
// Re-basing.

void DB_DFF_Record::UpdateHeaderPointers(DBM_AddressTable* table)
{
    // A stored reference that does not go through the table would keep naming the old address, so
    // a new link field must be added here or in the type's own UpdatePointers.
    m_data = UpdatedRef(m_data, table);
    m_next = UpdatedRef(m_next, table);
    m_prev = UpdatedRef(m_prev, table);
    m_intList.UpdatePointers(table);
    m_geom.UpdatePointers(table);
}

void DB_DFF_ThermalTemplate::UpdatePointers(DBM_AddressTable* table)
{
    UpdateHeaderPointers(table);
    m_name.UpdatePointers(table);
    m_first = UpdatedRef(m_first, table);
}

void DB_DFF_Thermal::UpdatePointers(DBM_AddressTable* table)
{
    UpdateHeaderPointers(table);
    m_first = UpdatedRef(m_first, table);
    m_ringNext = UpdatedRef(m_ringNext, table);
    m_ringPrev = UpdatedRef(m_ringPrev, table);
    m_owner = UpdatedRef(m_owner, table);
}

void DB_DFF_StarvedThermal::UpdatePointers(DBM_AddressTable* table)
{
    UpdateHeaderPointers(table);
    m_ringNext = UpdatedRef(m_ringNext, table);
    m_ringPrev = UpdatedRef(m_ringPrev, table);
    m_owner = UpdatedRef(m_owner, table);
}

// ---------------------------------------------------------------------------
// Rings: circular lists through the members' own link words; the parent
// keeps the first member and the count. Every record whose words change is
// announced before the change.

template <class P, class M>
void DFF_Ring::Exclude(P* parent, M* m)
{
    // The member must belong to this parent's ring; this is not checked, and the count drops in
    // any case.
    SYS_Ref& first = parent->m_first;
    int32_t& count = parent->m_count;
    if (!first)
        return;
    m->RecordModifyObject();
    parent->RecordModifyObject();
    SYS_Ref self = DBM_Ref(m);
    // A sole member links to itself, so taking it out empties the ring. In a ring A, B, C without
    // A, the first becomes B, then C's next is B and B's previous is C.
    if (first == self)
        first = m->m_ringNext == self ? 0 : m->m_ringNext;
    M* prev = DBM_Addr<M>(m->m_ringPrev);
    M* next = DBM_Addr<M>(m->m_ringNext);
    prev->RecordModifyObject();
    prev->m_ringNext = m->m_ringNext;
    next->RecordModifyObject();
    next->m_ringPrev = m->m_ringPrev;
    // The member's own words are reset last, because the neighbours were joined from them.
    m->m_ringNext = m->m_ringPrev = self;
    m->m_owner = 0;
    --count;
    m->NotifyDataChanged();
}

template <class P, class M>
void DFF_Ring::Include(P* parent, M* m)
{
    SYS_Ref& first = parent->m_first;
    int32_t& count = parent->m_count;
    m->RecordModifyObject();
    parent->RecordModifyObject();
    SYS_Ref self = DBM_Ref(m);
    if (!first) {
        first = self;
        m->m_ringNext = m->m_ringPrev = self;
    } else {
        // The new member goes in before the head, which makes it the last. Adding C to A, B gives
        // C previous B and next A, then B next C and A previous C. With a single member, head and
        // last are the same record.
        M* head = DBM_Addr<M>(first);
        M* last = DBM_Addr<M>(head->m_ringPrev);
        last->RecordModifyObject();
        head->RecordModifyObject();
        // Read before the head's previous link is overwritten below.
        m->m_ringPrev = head->m_ringPrev;
        m->m_ringNext = first;
        last->m_ringNext = self;
        head->m_ringPrev = self;
    }
    m->m_owner = DBM_Ref(parent);
    ++count;
    m->NotifyDataChanged();
}

void DB_DFF_ThermalTemplate::ExcludeThermal(DB_DFF_Thermal* m)
{
    DFF_Ring::Exclude(this, m);
}

void DB_DFF_Thermal::ExcludeStarved(DB_DFF_StarvedThermal* m)
{
    DFF_Ring::Exclude(this, m);
}

void DFF_IncludeThermal(DB_DFF_ThermalTemplate* parent, DB_DFF_Thermal* m)
{
    // One pair of link words can hold a member in one ring at a time, so it leaves the old ring
    // first. Including it again under the same parent moves it to the end.
    if (DB_DFF_ThermalTemplate* old = m->GetTemplate())
        old->ExcludeThermal(m);
    DFF_Ring::Include(parent, m);
}

void DFF_IncludeStarved(DB_DFF_Thermal* parent, DB_DFF_StarvedThermal* m)
{
    if (DB_DFF_Thermal* old = m->GetThermal())
        old->ExcludeStarved(m);
    DFF_Ring::Include(parent, m);
}

// ---------------------------------------------------------------------------
// Destruction: rings first, then (member destructors) the geometry and the
// interface list.

DB_DFF_ThermalTemplate::~DB_DFF_ThermalTemplate()
{
    // A deleted thermal takes itself out of this ring in its destructor, which moves m_first on or
    // sets it to 0; that is how progress is seen.
    while (m_first) {
        SYS_Ref before = m_first;
        DBM_Addr<DB_DFF_Thermal>(m_first)->Delete();
        if (m_first == before)
            break;  // the control did not delete it
    }
    // Thermals that were not deleted are released with their owner cleared, so that they do not
    // refer to a template that is gone.
    while (m_first)
        ExcludeThermal(DBM_Addr<DB_DFF_Thermal>(m_first));
    if (DBD_StringHdr* h = m_name.GetStringHdr())
        h->Delete();
}

DB_DFF_Thermal::~DB_DFF_Thermal()
{
    // Leaves the template's ring before its own starved thermals are dealt with.
    DB_DFF_ThermalTemplate* t = GetTemplate();
    if (t && t->m_first)
        t->ExcludeThermal(this);
    while (m_first) {
        SYS_Ref before = m_first;
        DBM_Addr<DB_DFF_StarvedThermal>(m_first)->Delete();
        if (m_first == before)
            break;
    }
    while (m_first)
        ExcludeStarved(DBM_Addr<DB_DFF_StarvedThermal>(m_first));
}

DB_DFF_StarvedThermal::~DB_DFF_StarvedThermal()
{
    DB_DFF_Thermal* t = GetThermal();
    if (t && t->m_first)
        t->ExcludeStarved(this);
}

// ---------------------------------------------------------------------------
// Graphic flags of a record, with the counters and the selected prefix of
// its control's record list.

int DFF_ProcessFlags(DB_DFF_Record* r, DBC_Ctl* ctl, DBM_FixHdrBase* store, unsigned long flags, int on, int whole)
{
    // Validated before anything changes, so that counters and state words
    // never disagree.
    if (!SSM_Check((flags & ~static_cast<unsigned long>(DFF_REC_GRA_MASK)) == 0, "Invalid parameter",
                   "SDB_Data_Inline", 128))
        return 0;
    DBS_Database* db = SDB::GetDefaultDB();
    if (flags & (DBR_GRA_SELECTED | DBR_GRA_PART_SELECTED | DBR_GRA_SELECT)) {
        // A whole selection also sets the selected flag, which sel_parent_count counts; sel_count
        // counts the records in the prefix, selected in whole or in part.
        if (whole)
            flags |= DBR_GRA_SELECTED;
        uint32_t s = r->GetState();
        const uint32_t inSet = DBR_GRA_SELECT | DBR_GRA_PART_SELECTED;
        if (on) {
            if (whole && !(s & DBR_GRA_SELECTED)) {
                r->SetState(s |= DBR_GRA_SELECTED);
                ++store->sel_parent_count;
            }
            if (!(s & inSet)) {
                // Moving the record to the head keeps the selected prefix unbroken. The first
                // record to enter an empty prefix is also its last.
                store->UnlinkRecord(r);
                store->PrependRecord(r);
                if (store->sel_count == 0)
                    store->SetSelLast(r);
                ++store->sel_count;
                if (db)
                    db->SetRedrawBox(nullptr);
            }
        } else {
            if (s & DBR_GRA_SELECTED) {
                r->SetState(s &= ~static_cast<uint32_t>(DBR_GRA_SELECTED));
                --store->sel_parent_count;
            }
            if (s & inSet) {
                // The end of the prefix steps back to the record before while the links still tell
                // which one that is; the record then goes to the tail, outside the prefix.
                if (store->GetSelLastRecord() == r)
                    store->SetSelLast(DBM_Addr<DB_DFF_Record>(r->GetPrevRef()));
                store->UnlinkRecord(r);
                store->AppendRecord(r);
                --store->sel_count;
                if (db)
                    db->SetRedrawBox(nullptr);
            }
            r->GetIntList().Unregister(DBR_PICKPOINT_KEY);
            // Taking away one selection flag takes away the whole selection, on the record and its
            // geometry. The call ends here, so other flags passed with it are not handled.
            r->SetState(r->GetState() & ~DFF_REC_SELECTION);
            int result = r->GetGeomParent().SetGraFlagGeom(DFF_REC_SELECTION, 0);
            ctl->NotifyDataChanged(r);
            return result;
        }
    }
    if (flags & (DBR_GRA_HIGHLIGHTED | DBR_GRA_PART_HIGHLIGHTED)) {
        uint32_t s = r->GetState();
        // A full highlight replaces a partial one. With high_count 3, the inner call clears the
        // partial flag and gives 2, and the step below brings it back to 3.
        if (on && (flags & DBR_GRA_HIGHLIGHTED) && (s & DBR_GRA_PART_HIGHLIGHTED))
            DFF_ProcessFlags(r, ctl, store, DBR_GRA_PART_HIGHLIGHTED, 0, 0);
        else if (!on && (flags & DBR_GRA_PART_HIGHLIGHTED) && (s & DBR_GRA_HIGHLIGHTED))
            return 0;
        // Read afresh, since the inner call may have changed the state.
        int has = (r->GetState() & (DBR_GRA_HIGHLIGHTED | DBR_GRA_PART_HIGHLIGHTED)) != 0;
        if (on && !has)
            ++store->high_count;
        else if (!on && has)
            --store->high_count;
    }
    // Acts on a real change only, with any nonzero on taken as 1, so setting the flag twice counts
    // once.
    if ((flags & DBR_GRA_GLUED) && ((r->GetState() & DBR_GRA_GLUED) != 0) != (on != 0)) {
        r->RecordModifyObject();
        store->glue_count += on ? 1 : -1;
        ctl->NotifyDataChanged(r);
    }
    if ((flags & DBR_GRA_NETCOLOURED) && ((r->GetState() & DBR_GRA_NETCOLOURED) != 0) != (on != 0))
        ctl->NotifyDataChanged(r);
    if ((flags & DBR_GRA_LIGHTED) && ((r->GetState() & DBR_GRA_LIGHTED) != 0) != (on != 0))
        store->light_count += on ? 1 : -1;
    uint32_t f = static_cast<uint32_t>(flags);
    // The state word is written after the counters, because the tests above compare against the
    // old flags.
    r->SetState(on ? r->GetState() | f : r->GetState() & ~f);
    int result = r->GetGeomParent().SetGraFlagGeom(flags, on);
    ctl->NotifyDataChanged(r);
    return result;
}
