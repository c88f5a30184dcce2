// Record handles: what they reach of a record's geometry through its owner.
#include "dff_records.h"

#include "sdb_group.h"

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
    if (it.IsValid())
        it.Move(offset);
}
