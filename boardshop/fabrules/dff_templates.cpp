// Thermal templates of the starved-thermal check in the rule database: the
// thermal apertures register a template by their table index with one check
// region per tie; each flash of such an aperture becomes a thermal of its
// template at the flash position.
#include "fabrules/dff_database.h"
#include "fabrules/dff_geom.h"
#include "fabrules/fabrules.h"

#include <algorithm>
#include <cmath>

#include "dff_records.h"
#include "sdb_group.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

namespace {

// Binds the handle to the template of the id; false without one (or
// without a rule database).
bool dfftmpl_find(ODB_DFF_ThermalTemplate& t, int id)
{
    // -1 is what dff_template_new returns on failure, so it stands for no template and is not
    // looked up.
    return id != -1 && dff_db_current() && t.GetById(id);
}

long dfftmpl_round(double v) { return std::lround(v); }

}  // namespace

// The percentage of size is cut to a whole number before base is added: 50 percent of 101 with
// base 20 gives 50 + 20 = 70.
std::int32_t dff_tie_width(int percent, std::int32_t base, std::int32_t size)
{
    return static_cast<std::int32_t>(std::trunc((percent * 0.01) * size)) + base;
}

int dff_template_new(int id)
{
    if (!dff_db_current())
        return -1;
    ODB_DFF_ThermalTemplate t;
    if (!t.Create())
        return -1;
    t.SetId(id);
    return static_cast<int>(t.GetId());
}

void dff_template_add_region(int id, std::int32_t width, std::int32_t length, int percentage, double angle,
                             DbPoint at)
{
    ODB_DFF_ThermalTemplate t;
    if (!dfftmpl_find(t, id))
        return;
    // The region is 98 percent of the tie's width, cut to a whole number. Width 101, length 20 and
    // 50 percent give a size of 98 and a required width of 70; length serves as the base in
    // dff_tie_width.
    const long size = static_cast<long>(std::trunc(width * 0.98));
    const long required = dff_tie_width(percentage, length, width);
    t.AddCheckRegion(size, required, dff_angle_units(angle), SYS_Point(at.x, at.y));
}

// Spreads the regions evenly over the circle, turning each by its own spoke angle. Four spokes
// from 45 degrees at radius 100 lie at 45, 135, 225 and 315 degrees, the first at (71, 71). Zero
// spokes give a template without regions; the division sits in the loop, so it is not reached
// then.
int dff_template_for_spokes(int id, std::int32_t width, std::int32_t ring, int percentage, std::int32_t radius,
                            double first_angle, int spokes)
{
    const int made = dff_template_new(id);
    if (made == -1)
        return -1;
    for (int i = 0; i < spokes; ++i) {
        const double a = first_angle + i * (360.0 / spokes);
        const double r = a * M_PI / 180.0;
        const DbPoint at{static_cast<std::int32_t>(dfftmpl_round(radius * std::cos(r))),
                         static_cast<std::int32_t>(dfftmpl_round(radius * std::sin(r)))};
        dff_template_add_region(made, width, ring, percentage, a, at);
    }
    return made;
}

// The id becomes -1 even if no template was found, so a second call with the same variable has
// nothing to delete.
void rul_thermal_template_delete(int* id)
{
    if (!id)
        return;
    ODB_DFF_ThermalTemplate t;
    if (dfftmpl_find(t, *id))
        t.Delete();
    *id = -1;
}

// Returns 0 for a null layer or an unknown template, otherwise the result of the record's
// creation.
int dff_thermal_create(int id, LayerRec* layer, std::int32_t x, std::int32_t y)
{
    ODB_DFF_ThermalTemplate t;
    if (!layer || !dfftmpl_find(t, id))
        return 0;
    ODB_DFF_Thermal th;
    return th.Create(t, SYS_Location(static_cast<long>(x), static_cast<long>(y), 0L), layer->number);
}

// Returns 0 and leaves out untouched when the template is unknown or has no points.
int dff_template_extents(Box* out, int id)
{
    ODB_DFF_ThermalTemplate t;
    if (!out || !dfftmpl_find(t, id))
        return 0;
    // the corners of the regions, the members of the template's group
    DB_GeomGroup* g = DB_GeomGroup::Of(t.GetRecord()->GetGeomParent().GetGeom());
    if (!g)
        return 0;
    SYS_Box b(SYS_Point(1, 1), SYS_Point(0, 0));
    bool any = false;
    ODB_GeomGroupIter it(&g->GetNode());
    for (int more = it.GetGlobalFirstGroup(); more; more = it.GetGlobalNextGroup()) {
        SYS_GeomNode* n = it.GetCurentGeom();
        DBD_GeomHdr* h = n ? DBD_GeomHdr::FromNode(n) : nullptr;
        for (long i = 0; h && i < h->GetPointCount(); ++i) {
            const SYS_Point p = h->GetPoint(i)->Get();
            // The first point replaces the placeholder box. Without this step its values near the
            // origin would stretch the result: points (10, 10) and (30, 20) would start at (1, 1).
            if (!any)
                b = SYS_Box(p, p);
            any = true;
            b.lowerLeft.x = std::min(b.lowerLeft.x, p.x);
            b.lowerLeft.y = std::min(b.lowerLeft.y, p.y);
            b.upperRight.x = std::max(b.upperRight.x, p.x);
            b.upperRight.y = std::max(b.upperRight.y, p.y);
        }
    }
    if (!any)
        return 0;
    *out = Box{static_cast<std::int32_t>(b.lowerLeft.x), static_cast<std::int32_t>(b.upperRight.y),
               static_cast<std::int32_t>(b.upperRight.x), static_cast<std::int32_t>(b.lowerLeft.y)};
    return 1;
}
