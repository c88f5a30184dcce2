// A readable picture of a geometry tree for tests that compare databases
// before and after an operation: kind, optionally the layer, flags, width,
// then the group entries, the circle or the points with their arcs and marks.
#pragma once

#include <ostream>

#include "sdb_geom.h"
#include "sdb_group.h"
#include "sdb_poly.h"

inline void geom_describe(std::ostream& os, const DBD_GeomHdr* g, bool with_layer)
{
    os << "[" << g->GetNodeType();
    if (with_layer)
        os << " L" << DBM_Page::Of(g)->GetKindWord();
    os << " f" << std::hex << (g->GetFlags() & ~0x1Fu) << std::dec << " w" << g->GetWidth();
    if (g->GetNodeType() == SGN_GROUP) {
        const auto* grp = static_cast<const DB_GeomGroup*>(g);
        os << " p" << grp->GetParentDataPtr()->index;
        for (long k = 0; k < grp->GetItmCount(); ++k) {
            const DBD_GGroupData& e = grp->GetItmDataPtr()[k];
            os << " {";
            if (SYS_GeomNode* n = e.GetGeom())
                geom_describe(os, DBD_GeomHdr::FromNode(n), with_layer);
            if (DB_GeomGroup* c = e.GetChild())
                geom_describe(os, c, with_layer);
            os << "}";
        }
    } else if (g->GetData()->IsCircle()) {
        const DBD_GeomArc* c = reinterpret_cast<const DBD_GeomArc*>(g->GetDataPtr());
        os << " c" << c->x << "," << c->y << "," << c->radius;
    } else {
        for (long i = 0; i < g->GetPointCount(); ++i) {
            const DBD_GeomPoint* p = g->GetPoint(i);
            os << " " << p->x << "," << p->y;
            if (auto* m = DBM_Addr<DBD_MiscGeomData>(p->misc)) {
                if (const DBD_GeomArc* a = m->GetArc())
                    os << "a" << a->x << "," << a->y << "," << a->radius;
                if (DBD_MiscGraData* gr = m->GetGraPtr())
                    os << "m" << gr->GetMarks();
            }
        }
    }
    os << "]";
}
