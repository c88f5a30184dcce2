// Access to the macro language's system variables: count, find by name and
// fetch a value; and the three NC query values some variables report on.
#include <cstring>
#include <strings.h>

#include "frame/file_cmds.h"
#include "macro/macro.h"

namespace {

const SysVarRow* g_table = nullptr;  // null: the program's own table
int g_count = -1;                     // -1 until counted

const SysVarRow* sysvars_rows() { return g_table ? g_table : sysvar_table; }

std::int32_t g_tool_ref = 0;
std::int32_t g_tool_table = 0;
std::int32_t g_hit_number = 0;

}  // namespace

void sysvar_use_table(const SysVarRow* table)
{
    g_table = table;
    g_count = -1;
}

int sysvar_count()
{
    if (g_count < 0) {
        const SysVarRow* rows = sysvars_rows();
        int n = 0;
        while (rows[n].name)
            ++n;
        g_count = n;
    }
    return g_count;
}

int sysvar_find(const char* name)
{
    if (!name)
        return 0;
    const SysVarRow* rows = sysvars_rows();
    const int n = sysvar_count();
    for (int i = 0; i < n; ++i)
        if (strcasecmp(rows[i].name, name) == 0)
            return i + 1;
    return 0;
}

int sysvar_get(AppState* state, int number, SysVarValue* value)
{
    if (number < 1 || number > sysvar_count() || !value)
        return 0;
    const SysVarRow& row = sysvars_rows()[number - 1];
    SysVarValue scratch{};
    const SysVarValue* got = row.get ? row.get(&scratch, state) : &scratch;
    std::memcpy(value, got ? got : &scratch, sizeof(SysVarValue));
    return static_cast<int>(static_cast<std::uint32_t>(row.type) & 0x7FFFFFFFu);
}

void sysvar_set_tool_ref(int value) { g_tool_ref = value; }
void sysvar_set_tool_table(int value) { g_tool_table = value; }
void sysvar_set_hit_number(int value) { g_hit_number = value; }
int sysvar_tool_ref() { return g_tool_ref; }
int sysvar_tool_table() { return g_tool_table; }
int sysvar_hit_number() { return g_hit_number; }
