// Record handles: what they reach of a record's geometry through its owner.
#include "dff_records.h"

#include "sdb_group.h"

// Reaches a record's geometry through its owner's group iterator. The box starts inverted, low
// corner at 1066800000 and high corner at -1066800000, so an owner that yields no valid iterator
// leaves a box with nothing in it.
void DFF_GeomExtents(const DBD_GeomParent& owner, SYS_Box* box)
{
    *box = SYS_Box(1066800000, 1066800000, -1066800000, -1066800000);
    ODB_GeomGroupIter it;
    owner.GetGeomGroupIter(it);
    if (it.IsValid())
        it.GetExtents(box, 1);
}

void DFF_GeomMove(const DBD_GeomParent& owner, const SYS_Point& offset)
{
    ODB_GeomGroupIter it;
    owner.GetGeomGroupIter(it);
    // An owner without a valid iterator is left alone, as with the extents.
    if (it.IsValid())
        it.Move(offset);
}

// The handle classes' key functions (dff_records.h).
#define DFF_HANDLE_TITLE(Name) \
    SYS_String ODB_##Name::GetTypeTitle() { return DB_##Name::GetTypeTitle(); }
DFF_HANDLE_TITLE(DFF_Copper)
DFF_HANDLE_TITLE(DFF_Mask)
DFF_HANDLE_TITLE(DFF_ThermalTemplate)
DFF_HANDLE_TITLE(DFF_Thermal)
DFF_HANDLE_TITLE(DFF_AcidTrap)
DFF_HANDLE_TITLE(DFF_Sliver)
DFF_HANDLE_TITLE(DFF_SolderBridge)
DFF_HANDLE_TITLE(DFF_StarvedThermal)
DFF_HANDLE_TITLE(DFF_PinHole)
#undef DFF_HANDLE_TITLE
