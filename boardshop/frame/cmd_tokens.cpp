// Look-ups in the command token table and the CRC-16 that guards it: the
// CRC is kept at start-up and checked again whenever a popup menu opens.
#include <cstring>

#include "frame/cmd.h"
#include "frame/frame.h"

namespace {

const TokenEntry* g_rows = cmd_token_rows;
std::uint16_t g_crc = 0;
long g_crc_length = 0;
std::uint32_t g_last_text_height = kTokenTextFullHeight;

// Left-shifting table of the polynomial 0x1021.
struct Crc16Table {
    std::uint16_t v[256];
    constexpr Crc16Table() : v()
    {
        for (int i = 0; i < 256; ++i) {
            std::uint32_t c = static_cast<std::uint32_t>(i) << 8;
            for (int b = 0; b < 8; ++b)
                c = (c & 0x8000) ? ((c << 1) ^ 0x1021) : (c << 1);
            v[i] = static_cast<std::uint16_t>(c & 0xFFFF);
        }
    }
};
constexpr Crc16Table kCrcTable;

}  // namespace

std::uint16_t crc16_step(std::uint8_t byte, std::uint16_t crc)
{
    // The right-shifting update paired with the left-shifting table: the
    // kept checksum depends on exactly this pairing.
    return static_cast<std::uint16_t>(kCrcTable.v[(crc ^ byte) & 0xFF] ^ (crc >> 8));
}

int crc16_compute(const void* bytes, long length, std::uint16_t* result)
{
    *result = 0;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    for (long i = 0; i < length; ++i)
        *result = crc16_step(p[i], *result);
    return 1;
}

const TokenEntry* cmd_token_table()
{
    return g_rows;
}

void cmd_token_table_select(const TokenEntry* rows)
{
    g_rows = rows ? rows : cmd_token_rows;
}

int cmd_token_row_count()
{
    int n = 0;
    while (g_rows[n].name)
        ++n;
    return n;
}

// The rows as they lie in memory (pointers included, terminator excluded).
int cmd_token_table_crc()
{
    g_crc_length = static_cast<long>(cmd_token_row_count()) * static_cast<long>(sizeof(TokenEntry));
    crc16_compute(g_rows, g_crc_length, &g_crc);
    return 0;
}

bool cmd_token_table_check()
{
    std::uint16_t crc = 0;
    crc16_compute(g_rows, g_crc_length, &crc);
    return crc == g_crc;
}

std::uint32_t cmd_token_find_by_name(const char* text)
{
    if (!text)
        return 0;
    for (const TokenEntry* r = g_rows; r->name; ++r)
        if (str_icompare(r->name, text) == 0)
            return r->token_id;
    return 0;
}

int cmd_token_index_of(std::uint32_t token_id)
{
    int i = 0;
    for (; g_rows[i].name; ++i)
        if (g_rows[i].token_id == token_id)
            return i;
    return i;
}

int cmd_token_command_of(std::uint32_t token_id, std::uint32_t* command_id)
{
    const TokenEntry& r = g_rows[cmd_token_index_of(token_id)];
    if (!r.name)
        return -1;
    *command_id = r.command_id;
    if (token_id == kTokenTextFullHeight || token_id == kTokenTextCapHeight || token_id == kTokenTextHeight)
        g_last_text_height = token_id;
    return r.variant;
}

namespace {

bool find_command(std::uint32_t command_id, std::int32_t variant, int* index)
{
    int i = 0;
    for (; g_rows[i].name; ++i) {
        if (g_rows[i].command_id == command_id && g_rows[i].variant == variant) {
            *index = i;
            return true;
        }
    }
    *index = i;
    return false;
}

}  // namespace

bool cmd_token_find_command(std::uint32_t command_id, int* index)
{
    return find_command(command_id, 0, index);
}

std::uint32_t cmd_token_of_command(std::uint32_t command_id)
{
    int i = 0;
    return find_command(command_id, 0, &i) ? g_rows[i].token_id : 0;
}

bool cmd_token_find_macro_command(std::uint32_t command_id, int* index)
{
    return find_command(command_id, 1, index);
}

std::uint32_t cmd_token_of_macro_command(std::uint32_t command_id)
{
    int i = 0;
    return find_command(command_id, 1, &i) ? g_rows[i].token_id : 0;
}

const char* cmd_token_name(std::uint32_t token_id)
{
    const TokenEntry& r = g_rows[cmd_token_index_of(token_id)];
    return r.name ? r.name : "";
}

const char* cmd_token_arg_types(std::uint32_t token_id)
{
    const TokenEntry& r = g_rows[cmd_token_index_of(token_id)];
    return r.name ? r.arg_types : "000000";
}

bool cmd_token_is_obsolete(std::uint32_t token_id)
{
    if (token_id == 0)
        return false;
    const TokenEntry& r = g_rows[cmd_token_index_of(token_id)];
    return r.name && r.obsolete != 0;
}

std::uint32_t cmd_token_last_text_height()
{
    return g_last_text_height;
}
