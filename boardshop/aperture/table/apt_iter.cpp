// Walking the indices of an aperture table through two filters (used flag,
// defined aperture), and the check that warns of used but undefined entries.
#include "aperture/table/apt_table.h"

#include "frame/frame.h"

namespace {

bool filter_ok(int f) { return f == 0 || f == 1 || f == -1; }

bool accepts(const ApertureIter* it, int i)
{
    if (!filter_ok(it->used) || !filter_ok(it->mode))
        return false;
    ApertureTable* t = it->table;
    int used = apt_table_is_used(t, i);
    if ((it->used == 1 && !used) || (it->used == -1 && used))
        return false;
    int defined = apt_table_entry_defined(t, i);
    if ((it->mode == 1 && !defined) || (it->mode == -1 && defined))
        return false;
    return true;
}

// No defined aperture lies above the highest index.
int bound(const ApertureIter* it)
{
    return it->mode == 1 ? apt_table_highest(it->table) + 1
                         : apt_table_capacity(it->table);
}

int scan_up(ApertureIter* it, int from)
{
    int end = bound(it);
    int i = from;
    while (i < end && !accepts(it, i))
        ++i;
    it->index = i < end ? i : -1;
    return it->index;
}

int scan_down(ApertureIter* it, int from)
{
    int i = from;
    while (i >= 0 && !accepts(it, i))
        --i;
    it->index = i >= 0 ? i : -1;
    return it->index;
}

}  // namespace

ApertureIter* apt_iter_bind(ApertureIter* it, ApertureTable* table)
{
    if (it) {
        it->table = table;
        it->index = -1;
    }
    return it;
}

ApertureIter* apt_iter_set_filter(ApertureIter* it, int defined, int used)
{
    if (it) {
        it->mode = defined;
        it->used = used;
    }
    return it;
}

ApertureIter* apt_iter_create(ApertureIter* it, ApertureTable* table, int defined, int used)
{
    return apt_iter_set_filter(apt_iter_bind(it, table), defined, used);
}

ApertureIter* apt_iter_init(ApertureIter* it)
{
    if (it) {
        it->table = nullptr;
        it->index = -1;
    }
    return it;
}

int apt_iter_first(ApertureIter* it)
{
    if (!it || !it->table)
        return -1;
    return scan_up(it, 0);
}

int apt_iter_next(ApertureIter* it)
{
    if (!it || !it->table)
        return -1;
    if (it->index == -1)
        return apt_iter_first(it);
    int from = it->index + 1;
    if (!apt_table_valid_index(it->table, from))
        return it->index = -1;
    return scan_up(it, from);
}

int apt_iter_prev(ApertureIter* it)
{
    if (!it || !it->table)
        return -1;
    int from = it->index - 1;
    if (!apt_table_valid_index(it->table, from))
        return it->index = -1;
    return scan_down(it, from);
}

int apt_iter_last(ApertureIter* it)
{
    if (!it || !it->table)
        return -1;
    int from = it->mode == 1 ? apt_table_highest(it->table)
                             : apt_table_capacity(it->table) - 1;
    return scan_down(it, from);
}

int apt_table_has_used_undefined(ApertureTable* table)
{
    ApertureIter it{};
    apt_iter_create(&it, table, -1, 1);
    int found = apt_iter_first(&it);
    apt_iter_init(&it);
    return found >= 0 ? 1 : 0;
}

int apt_undefined_check(AppState* app, ApertureTable* table, int report)
{
    ui_flash(app, "Checking for undefined apertures");
    ui_flash_close(app);
    if (!apt_table_has_used_undefined(table))
        return -1;
    if (report) {
        const char* text = "Undefined apertures are used; \n"
                           "Use the \"Next Undefined\" button to correct \n"
                           "Or go to \"Info Report Dcode\" to print list.\n";
        ui_message_box(app, text, "Undefined Apertures");
    }
    // the aperture table's Edit command opens the dialog to enter them
    return cmd_tables_apertures(app);
}
