// The command machinery's interface: the command token table and its
// look-ups, the macro-command entry point and executor, the two command
// switches, input dispatch with the command life cycle, and the menu bars
// with their item states and the editor switches.
#pragma once

#include <cstdint>

#include "plat/types.h"

struct AppState;

// ---- command token table ------------------------------------------------------

// One row of the token table. The table ends with a row whose name is null.
struct TokenEntry {
    const char* name;        // token ending in "@", or "<no token>"
    const char* arg_types;   // six characters of "0", "1", "2"
    std::uint32_t token_id;  // 0 on "<no token>" rows
    std::uint32_t command_id;
    std::int32_t variant;    // 0 interactive, 1 macro command, -1 neither
    std::uint16_t flag;
    std::uint16_t obsolete;
    const char* menu_path;   // "CAM|Add|Rectangle", a resource name, or ""
};

extern const TokenEntry cmd_token_rows[];

// Keyword tokens the recorder writes for command events.
constexpr std::uint32_t kTokenPoint = 1325;    // "axy@"
constexpr std::uint32_t kTokenBack = 1326;     // "back@"
constexpr std::uint32_t kTokenCmdUndo = 1327;  // "cmd_undo@"
constexpr std::uint32_t kTokenCmdRedo = 1328;  // "cmd_redo@"
constexpr std::uint32_t kTokenEnd = 1329;      // "end@"
constexpr std::uint32_t kTokenTextFullHeight = 231;
constexpr std::uint32_t kTokenTextCapHeight = 232;
constexpr std::uint32_t kTokenTextHeight = 233;

int cmd_token_table_crc();
bool cmd_token_table_check();
int crc16_compute(const void* bytes, long length, std::uint16_t* result);
std::uint16_t crc16_step(std::uint8_t byte, std::uint16_t crc);
// Number of rows before the terminator.
int cmd_token_row_count();
// The rows the look-ups and the check work on: the built-in table unless a
// test selected a copy (null selects the built-in table again).
const TokenEntry* cmd_token_table();
void cmd_token_table_select(const TokenEntry* rows);

std::uint32_t cmd_token_find_by_name(const char* text);
int cmd_token_index_of(std::uint32_t token_id);
int cmd_token_command_of(std::uint32_t token_id, std::uint32_t* command_id);
bool cmd_token_find_command(std::uint32_t command_id, int* index);
std::uint32_t cmd_token_of_command(std::uint32_t command_id);
bool cmd_token_find_macro_command(std::uint32_t command_id, int* index);
std::uint32_t cmd_token_of_macro_command(std::uint32_t command_id);
const char* cmd_token_name(std::uint32_t token_id);
const char* cmd_token_arg_types(std::uint32_t token_id);
bool cmd_token_is_obsolete(std::uint32_t token_id);
// Token id of the last text-height token looked up (231, 232 or 233).
std::uint32_t cmd_token_last_text_height();
