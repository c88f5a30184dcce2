// Repairing the export orders of an NC tool table (NcTool): every tool ends
// with an order of its own, counted from 1.
#include "nc/nc_records.h"
#include "nced/nced.h"

int nc_tbl_check_export_order(NcToolTable* table)
{
    if (!table)
        return 1;
    int repaired = 0;
    for (auto* t = static_cast<NcTool*>(table->tools.first); t; t = t->next) {
        bool taken = false;
        for (auto* e = static_cast<NcTool*>(table->tools.first); e != t && !taken; e = e->next)
            taken = e->export_order == t->export_order;
        if (t->export_order < 1 || t->export_order > 99 || taken) {
            t->export_order = 0;
            repaired = 1;
        }
    }
    if (!repaired)
        return 1;
    for (auto* t = static_cast<NcTool*>(table->tools.first); t; t = t->next) {
        if (t->export_order != 0)
            continue;
        // the smallest order no tool holds; a hundredth tool goes past 99
        int order = 1;
        for (bool held = true; held; order += held ? 1 : 0) {
            held = false;
            for (auto* e = static_cast<NcTool*>(table->tools.first); e && !held; e = e->next)
                held = e->export_order == order;
        }
        t->export_order = order;
    }
    return 0;
}
