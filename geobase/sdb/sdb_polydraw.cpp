// Overlay drawing of a polygon or circle record: an exclusive-or overlay on
// the default database's drawing surface that draws the record segment by
// segment through the database whenever the surface redraws it.
#include "sdb_database.h"
#include "sdb_geomiter.h"
#include "sdb_poly.h"
#include "uidraw.h"

namespace {

constexpr int kXorPenMode = 2;

// The overlay: the recorder's state and an iterator over the geometry.
class CPolyDynamic : public CDynamic {
public:
    CPolyDynamic(UI_DrawArea* area, ODB_GeomIter* iter) : CDynamic(area), m_iter(iter) {}
    CPolyDynamic(const CPolyDynamic&) = delete;
    CPolyDynamic& operator=(const CPolyDynamic&) = delete;
    ~CPolyDynamic() override = default;

    // Replays the recorded commands, then draws every segment with the
    // surface's pen in exclusive-or mode.
    void Redraw() override
    {
        CDynamic::Redraw();
        UI_DrawArea* surface = GetDrawArea();
        if (!surface || !m_iter || !m_iter->IsValid())
            return;
        const int mode = surface->GetPenMode();
        surface->PenMode(kXorPenMode);
        if (m_iter->GetFirstSeg()) {
            do
                m_iter->Draw();
            while (m_iter->GetNextSeg());
        }
        surface->PenMode(mode);
    }

private:
    ODB_GeomIter* m_iter;  // the geometry drawn, not owned
};

}  // namespace

void DB_Poly::Draw() const
{
    DBS_Database* db = SDB::GetDefaultDB();
    UI_DrawArea* surface = db ? db->GetDrawArea() : nullptr;
    if (!surface)
        return;
    ODB_GeomIter iter(&GetNode());
    CPolyDynamic overlay(surface, &iter);
    SYS_Box viewport = SYS_Box::Void();
    surface->GetVP(viewport);
    surface->RedrawDynamic(&overlay, &viewport, 1);
}
