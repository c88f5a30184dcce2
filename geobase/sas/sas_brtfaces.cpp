// Face assignment of a polygon-algebra layer: once the sides of the
// layer's boundary pieces are linked into cycles, one bottom-up pass over
// the scanner's events finds for every cycle met first the face that
// surrounds it (the cycle is an island of that face) and opens a new face
// for the area the cycle bounds.
#include "sas_algb.h"

#include "sas_scan.h"
#include "ssmcheck.h"

void LayerData::AddIsland(AreaVertex* face, AlgbPoly* piece)
{
    if (!face)
        return;
    auto* node = static_cast<PolyList*>(islands.NewItem());
    if (!node)
        return;
    node->poly = piece;
    node->next = nullptr;
    face->InsertIsland(node);
}

void LayerData::AssignFaces()
{
    if (scan && scan->slider.GetFirstL() > 0) {
        SAS_YSlider& sl = scan->slider;
        for (long i = 0; i < scan->eventCount; ++i) {
            XItem* e = &scan->events.items[i];
            const int kind = e->GetType();
            if (kind == 0) {
                AlgbPoly* piece = e->GetNode() ? AlgbPoly::Of(e->GetNode()) : nullptr;
                if (!piece) {
                    if (!SSM_AssertFailed("NULL AlgbPoly", "sas_brt", 55, static_cast<SSM_FailureType>(2), 0))
                        SSM_Throw();
                    break;
                }
                if (!piece->GetRightVertex()) {
                    // The cycle through the lower side is met for the first
                    // time: it is an island of the face above the piece below.
                    const XItem* below = e->yDwn ? sl.YItem(e->yDwn)->event : nullptr;
                    AreaVertex* around = below ? AlgbPoly::Of(below->GetNode())->GetLeftVertex() : &outer;
                    AssignFace(piece, 1, around);
                    AddIsland(around, piece);
                }
                if (!piece->GetLeftVertex()) {
                    AreaVertex* v = faces.NewItem();
                    if (v) {
                        v->Clear();
                        v->layer = index;
                        AssignFace(piece, 0, v);
                    }
                }
            }
            if (kind == 0)
                sl.InsertL(e);
            else if (kind == 1)
                sl.DeleteL(e);
            else
                sl.SwapL(e);
        }
        // The outside carries no face.
        for (PolyList* n = outer.island; n; n = n->next)
            AssignFace(n->poly, 1, nullptr);
        // Faces of input 1 alone without islands are dropped.
        for (DBD_GeomHdr* g = scan->listHead; g; g = SAS_ListNext(g)) {
            AlgbPoly* p = AlgbPoly::Of(g);
            for (int side = 0; side < 2; ++side) {
                const uint32_t bit = side ? kAlgbRightInput1 : kAlgbLeftInput1;
                AreaVertex* v = p->GetVertex(side);
                if (!(p->GetFlags() & bit) || !v || v->island)
                    continue;
                AssignFace(p, side, nullptr);
                v->poly = nullptr;
                faces.DelItem(v);
            }
        }
    }
    if (scan)
        for (DBD_GeomHdr* g = scan->listHead; g; g = SAS_ListNext(g)) {
            AlgbPoly* p = AlgbPoly::Of(g);
            AreaVertex* v = p->GetLeftVertex();
            if (v && v->poly == p)
                v->InvertIslandList();
        }
    curPiece = nullptr;
}
