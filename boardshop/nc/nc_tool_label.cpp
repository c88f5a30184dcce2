// The label by which tool lists and messages name an NC tool, and the tool
// reference read back from it.
#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

#include <cstdio>

namespace {

constexpr int kNcToolLabelChars = 64;

}  // namespace

int nc_tool_label(AppState* app, NcToolTable* table, int number, char* buffer)
{
    if (!buffer)
        return 0;
    if (number == 0) {
        str_format(buffer, kNcToolLabelChars, "No Tool");
        return 1;
    }
    NcTool* tool = nc_tool_find(table, number);
    if (!tool) {
        str_format(buffer, kNcToolLabelChars, "%d:Undefined", number);
        return 1;
    }
    str_format(buffer, kNcToolLabelChars, "%d:T%d:%s", number, tool->number,
               unit_format_db_cur_trimmed(app, tool->size));
    return 1;
}

int nc_tool_label_parse(const char* text)
{
    if (!text)
        return 0;
    int reference = 0, number = 0;
    char size[kNcToolLabelChars];
    if (std::sscanf(text, "%d:T%d:%63s", &reference, &number, size) != 3)
        return 0;
    return reference;
}
