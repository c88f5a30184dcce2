// The message file korvel.msg: numbered printf-style texts by (module id,
// message id) with a help id. The header and both index levels are read at
// open; a text is read on first use and cached until msg_close. Every offset,
// size and count in the file is checked against the file's size before use.
#include "frame/frame.h"
#include "frame/plat_all.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kNotAvailable = "Error message not available";
constexpr const char* kProduct = "Korvel";
// Also the lowest offset accepted for a non-empty table or a message record, so neither can
// overlap the header.
constexpr std::uint32_t kHeaderBytes = 40;
constexpr std::uint32_t kModuleRecordBytes = 16;
constexpr std::uint32_t kMessageRecordBytes = 8;

// Indexed directly by severity, so the order has to follow the kSeverity values. msg_severity_word
// brings the value into range first.
const char* const kSeverityWords[] = {"DISASTER", "NOMEMORY", "ERROR", "WARNING", "COMMENT"};

struct MsgEntry {
    std::int32_t id;
    std::uint8_t loaded;    // 0 until the text has been read
    std::uint32_t offset;   // text record offset; the text length once loaded
    std::int32_t help_id;   // valid once loaded
    char* text;             // cached text, length + 1 bytes (system counter)
};

struct MsgModule {
    std::int32_t id;
    std::uint32_t count;
    MsgEntry* entries;
};

// A non-null file is what "open" means to the functions below. The size has to be set before the
// first read_at, which refuses any read beyond it.
struct MsgFile {
    std::FILE* file = nullptr;
    long size = 0;
    MsgModule* modules = nullptr;
    std::uint32_t module_count = 0;
};

MsgFile g_msg;
// One buffer shared by all callers: msg_printf overwrites it, and msg_buffer and msg_get hand out
// its address.
char g_buffer[kMsgBufferSize];
void* g_show_owner = nullptr;
int g_msg_file_trace = 0;

// Built byte by byte, so neither the host's byte order nor the alignment of p matters. The bytes
// 01 02 00 00 give 1 + 2 * 256 = 513.
std::uint32_t le32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

bool read_at(long offset, void* out, std::size_t n)
{
    // The sum is taken in 64 bits so it cannot wrap. In a file of 100 bytes, 8 bytes at offset 96
    // would end at 104 and are refused without moving the file position.
    if (offset < 0 || std::uint64_t(offset) + n > std::uint64_t(g_msg.size))
        return false;
    return std::fseek(g_msg.file, offset, SEEK_SET) == 0 && std::fread(out, 1, n, g_msg.file) == n;
}

// A table at [offset, offset + size) lies inside the file and holds exactly
// count records of the given width. A table of no records is never read, so
// its offset does not matter.
bool table_fits(std::uint32_t offset, std::uint32_t size, std::uint32_t count, std::uint32_t width)
{
    // The product needs 64 bits: 0x10000001 records of 16 bytes would wrap to 16 in 32 bits and
    // match a table size of 16.
    if (std::uint64_t(count) * width != size)
        return false;
    if (count == 0)
        return true;
    return std::uint64_t(offset) + size <= std::uint64_t(g_msg.size) && offset >= kHeaderBytes;
}

void msg_file_report(int help_id, const char* fmt, ...)
{
    // A buffer of its own, so a report made during a lookup leaves a text that the caller built
    // with msg_printf intact.
    char text[kMsgBufferSize];
    va_list args;
    va_start(args, fmt);
    str_vformat(text, sizeof text, fmt, args);
    va_end(args);
    msg_show(text, kSeverityWarning, help_id);
}

// Also works on an index that read_index left half built: modules without entries are skipped, and
// only loaded messages own a text.
void release_index()
{
    for (std::uint32_t m = 0; m < g_msg.module_count; ++m) {
        MsgModule& mod = g_msg.modules[m];
        if (!mod.entries)
            continue;
        for (std::uint32_t i = 0; i < mod.count; ++i) {
            MsgEntry& e = mod.entries[i];
            // Once loaded, offset holds the text length, so offset + 1 is the size the block was
            // allocated with.
            if (e.loaded)
                mem_free_system(e.text, e.offset + 1);
        }
        mem_free_system(mod.entries, mod.count * std::uint32_t(sizeof(MsgEntry)));
    }
    if (g_msg.modules)
        mem_free_system(g_msg.modules, g_msg.module_count * std::uint32_t(sizeof(MsgModule)));
    g_msg.modules = nullptr;
    g_msg.module_count = 0;
}

// Puts g_msg back to its closed state, so a later msg_open starts afresh. msg_open also uses it to
// clean up after a failure.
void msg_file_close_file()
{
    release_index();
    if (g_msg.file)
        std::fclose(g_msg.file);
    g_msg.file = nullptr;
    g_msg.size = 0;
}

// Reads one module's message table into entries; false when the table is
// damaged (outside the file, or ids not ascending).
bool read_messages(MsgModule& mod, std::uint32_t offset)
{
    unsigned char rec[kMessageRecordBytes];
    for (std::uint32_t i = 0; i < mod.count; ++i) {
        if (!read_at(long(offset + i * kMessageRecordBytes), rec, sizeof rec))
            return false;
        MsgEntry& e = mod.entries[i];
        e.id = std::int32_t(le32(rec));
        e.offset = le32(rec + 4);
        e.loaded = 0;
        e.help_id = 0;
        e.text = nullptr;
        // binary_search needs ascending ids. Equal ids are refused too: 5, 9, 9 fails at the third
        // record.
        if (i > 0 && e.id <= mod.entries[i - 1].id)
            return false;
        // Only the 8 bytes of help id and length in front of the text are checked here. The length
        // itself is checked when msg_lookup first reads the text.
        if (std::uint64_t(e.offset) + 8 > std::uint64_t(g_msg.size) || e.offset < kHeaderBytes)
            return false;
    }
    return true;
}

// Builds the module index; returns 0, or the help id of the report made.
int read_index(const char* name, std::uint32_t table_offset, std::uint32_t table_size,
               std::uint32_t count)
{
    if (!table_fits(table_offset, table_size, count, kModuleRecordBytes)) {
        msg_file_report(124, "message file %s is damaged\n", name);
        return 124;
    }
    if (count) {
        g_msg.modules = static_cast<MsgModule*>(mem_alloc_system(count * std::uint32_t(sizeof(MsgModule))));
        if (!g_msg.modules) {
            msg_file_report(124, "memory denied for message cache\n");
            return 124;
        }
        // Null entries mark the modules not yet read, which release_index relies on if the loop
        // below stops early.
        std::memset(g_msg.modules, 0, count * sizeof(MsgModule));
    }
    // Set before the loop, so that after a failure midway release_index still reaches the modules
    // already filled.
    g_msg.module_count = count;
    unsigned char rec[kModuleRecordBytes];
    for (std::uint32_t m = 0; m < count; ++m) {
        MsgModule& mod = g_msg.modules[m];
        bool ok = read_at(long(table_offset + m * kModuleRecordBytes), rec, sizeof rec);
        mod.id = std::int32_t(le32(rec));
        std::uint32_t msg_offset = le32(rec + 4);
        std::uint32_t msg_size = le32(rec + 8);
        std::uint32_t msg_count = le32(rec + 12);
        if (!ok || (m > 0 && mod.id <= g_msg.modules[m - 1].id) ||
            !table_fits(msg_offset, msg_size, msg_count, kMessageRecordBytes)) {
            msg_file_report(124, "message file %s is damaged\n", name);
            return 124;
        }
        if (msg_count) {
            mod.entries = static_cast<MsgEntry*>(mem_alloc_system(msg_count * std::uint32_t(sizeof(MsgEntry))));
            if (!mod.entries) {
                msg_file_report(124, "memory denied for message cache\n");
                return 124;
            }
            std::memset(mod.entries, 0, msg_count * sizeof(MsgEntry));
        }
        // Has to be set before read_messages, which loops up to it. A module without messages
        // keeps null entries and a count of 0, and searching it finds nothing.
        mod.count = msg_count;
        if (!read_messages(mod, msg_offset)) {
            msg_file_report(124, "message file %s is damaged\n", name);
            return 124;
        }
    }
    return 0;
}

// Serves both index levels and needs ids in ascending order. The bounds are signed, so a count of
// 0 gives high = -1 and the loop does not run. With ids 10, 20, 30, a search for 30 tries index 1,
// then index 2.
template <typename T>
T* binary_search(T* items, std::uint32_t count, std::int32_t id)
{
    long low = 0;
    long high = long(count) - 1;
    while (low <= high) {
        long mid = (low + high) / 2;
        if (items[mid].id == id)
            return &items[mid];
        if (items[mid].id < id)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return nullptr;
}

}  // namespace

int msg_open(const char* name, int major, int minor)
{
    // An open file counts as success whatever name is asked for; switching to another file takes
    // msg_close first.
    if (g_msg.file)
        return 0;
    char path[kPathSize];
    // The name is appended directly to the program directory, with no separator put in between.
    str_copy_n(path, path_program_dir(), sizeof path);
    str_append_n(path, name, sizeof path);

    g_msg.file = std::fopen(path, "rb");
    if (!g_msg.file) {
        msg_file_report(121, "cannot open message file %s for read\n", path);
        return 1;
    }
    std::fseek(g_msg.file, 0, SEEK_END);
    g_msg.size = std::ftell(g_msg.file);

    unsigned char header[kHeaderBytes];
    int failed = 0;
    // The name field is 12 bytes. The memchr makes sure it ends within them before strcmp runs
    // over it.
    if (!read_at(0, header, sizeof header) || !std::memchr(header, '\0', 12) ||
        std::strcmp(reinterpret_cast<const char*>(header), kProduct) != 0) {
        msg_file_report(122, "message file %s not a %s error message file\n", name, kProduct);
        // The checks form one chain, so the first one that fails makes its report and the later
        // ones are not tried. Both revisions must match exactly.
        failed = 1;
    } else if (int(le32(header + 12)) != major) {
        msg_file_report(123, "message file %s incorrect major revision %d\n", name, int(le32(header + 12)));
        failed = 1;
    } else if (int(le32(header + 16)) != minor) {
        msg_file_report(124, "message file %s incorrect minor revision\n", name);
        failed = 1;
    } else if (read_index(name, le32(header + 20), le32(header + 24), le32(header + 28)) != 0) {
        failed = 1;
    }
    if (failed) {
        msg_file_close_file();
        return 1;
    }
    return 0;
}

// Frees the cached texts as well, so pointers obtained from msg_lookup, msg_text or msg_get must
// not be used afterwards.
void msg_close()
{
    if (g_msg.file)
        msg_file_close_file();
}

int msg_is_open()
{
    return g_msg.file != nullptr;
}

// Returns a text in every case, never null. On failure it is kNotAvailable and *help_id is left as
// the caller had it.
const char* msg_lookup(int module_id, int message_id, int* help_id)
{
    // With no file open the answer comes without a report, unlike the failures below.
    if (!g_msg.file)
        return kNotAvailable;
    MsgModule* mod = binary_search(g_msg.modules, g_msg.module_count, module_id);
    if (!mod) {
        msg_file_report(124, "module id %d not found\n", module_id);
        return kNotAvailable;
    }
    MsgEntry* e = binary_search(mod->entries, mod->count, message_id);
    if (!e) {
        msg_file_report(124, "message id %d module id %d not found\n", message_id, module_id);
        return kNotAvailable;
    }
    // A failed load leaves loaded at 0, so the next lookup of the same message tries the file
    // again and reports again.
    if (!e->loaded) {
        unsigned char rec[8];
        if (!read_at(long(e->offset), rec, sizeof rec)) {
            msg_file_report(124, "message id %d module id %d damaged\n", message_id, module_id);
            return kNotAvailable;
        }
        std::int32_t help = std::int32_t(le32(rec));
        std::uint32_t length = le32(rec + 4);
        // An empty text counts as damaged. In a file of 1000 bytes, a record at 980 may have a
        // text of 12 bytes (980 + 8 + 12 = 1000) but not 13.
        if (length == 0 || std::uint64_t(e->offset) + 8 + length > std::uint64_t(g_msg.size)) {
            msg_file_report(124, "message id %d module id %d damaged\n", message_id, module_id);
            return kNotAvailable;
        }
        // One byte more than the file gives, so a text whose terminator is
        // missing still ends inside its block.
        char* text = static_cast<char*>(mem_alloc_system(length + 1));
        if (!text) {
            msg_file_report(124, "memory denied for message cache\n");
            return kNotAvailable;
        }
        if (!read_at(long(e->offset) + 8, text, length)) {
            mem_free_system(text, length + 1);
            msg_file_report(124, "message id %d module id %d damaged\n", message_id, module_id);
            return kNotAvailable;
        }
        text[length] = '\0';
        e->text = text;
        // From here on offset is the length, no longer a file position. It must not be passed to
        // read_at again, which the loaded flag prevents.
        e->offset = length;
        e->help_id = help;
        e->loaded = 1;
    }
    if (help_id)
        *help_id = e->help_id;
    return e->text;
}

const char* msg_text(int module_id, int message_id)
{
    return msg_lookup(module_id, message_id, nullptr);
}

const char* msg_status_text(int message_id)
{
    return msg_text(kMsgModuleStatus, message_id);
}

const char* msg_get(int module_id, int message_id, int* help_id, const char** text, char** buffer)
{
    const char* found = msg_lookup(module_id, message_id, help_id);
    if (text)
        *text = found;
    if (buffer)
        *buffer = g_buffer;
    return found;
}

char* msg_buffer()
{
    return g_buffer;
}

// The result lasts until the next msg_printf; a caller that needs it longer has to copy it.
char* msg_printf(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    str_vformat(g_buffer, sizeof g_buffer, fmt, args);
    va_end(args);
    return g_buffer;
}

const char* msg_severity_word(int severity)
{
    // An unknown severity is shown as ERROR, which also keeps the index inside the table.
    if (severity < kSeverityDisaster || severity > kSeverityComment)
        severity = kSeverityError;
    return kSeverityWords[severity];
}

int msg_show(const char* text, int severity, int help_id)
{
    const char* word = msg_severity_word(severity);
    // Tests the severity as passed in, so a value out of range, shown as ERROR, is counted as an
    // error too.
    if (!(severity > kSeverityError && severity <= kSeverityComment))
        app_note_error();  // shown as ERROR or worse, though with the exclamation icon
    if (g_msg_file_trace)
        std::fprintf(stderr, "%s - - %s helpid %d\n", word, text ? text : "", help_id);
    return ui_message_box_style(nullptr, text, word, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

void msg_show_setup(void* owner, int trace)
{
    g_show_owner = owner;
    // A nonzero trace makes msg_show write each message to stderr before its box appears.
    g_msg_file_trace = trace;
}
