// The printer set-up files: the 780-byte record (three names, the device
// mode's sum and size, a placeholder word) followed by the device-mode
// bytes, read field by field and checked before anything is taken; and the
// print dialog's movable blocks to and from a PrinterSetup.
#include "display/print/prn.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/frame.h"
#include "plat/commdlg.h"
#include "plat/memory.h"
#include "plat/print.h"

namespace {

constexpr int kPrnFileNameBytes = 256;
constexpr int kPrnFileCheckAt = 768;
constexpr int kPrnFileSizeAt = 772;
// Enough of a device mode to read its own dmSize and dmDriverExtra.
constexpr std::int32_t kPrnFileModeHead = std::int32_t(offsetof(plat::DEVMODE, dmFields));
// The names block the print dialog takes: header, then three 256-character
// names at offsets 8, 264 and 520.
constexpr int kPrnNamesBlock = 776;

void prn_file_name_copy(char* to, const char* from, int from_size)
{
    int n = 0;
    while (n < from_size && n < kPrnFileNameBytes - 1 && from[n])
        ++n;
    std::memcpy(to, from, std::size_t(n));
    std::memset(to + n, 0, std::size_t(kPrnFileNameBytes - n));
}

std::int32_t prn_file_get32(const unsigned char* p)
{
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
}

void prn_file_put32(unsigned char* p, std::int32_t v)
{
    std::uint32_t u = std::uint32_t(v);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(u >> (8 * i));
}

// dmSize + dmDriverExtra as the device mode's own header gives them.
long prn_file_mode_declared(const std::uint8_t* bytes)
{
    plat::WORD size = 0, extra = 0;
    std::memcpy(&size, bytes + offsetof(plat::DEVMODE, dmSize), sizeof size);
    std::memcpy(&extra, bytes + offsetof(plat::DEVMODE, dmDriverExtra), sizeof extra);
    return long(size) + long(extra);
}

}  // namespace

int printer_check_sum(const std::uint8_t* bytes, int size)
{
    if (!bytes || size <= 0)
        return 0;
    unsigned sum = 0;
    for (int i = 0; i < size; ++i)
        sum += bytes[i];
    return int(sum & 0xFF);
}

void prn_file_path(const char* file_name, char* out, int size)
{
    if (!out || size <= 0)
        return;
    out[0] = 0;
    if (!file_name)
        return;
    if (std::strchr(file_name, '/') || std::strchr(file_name, '\\')) {
        str_copy_n(out, file_name, size);
        return;
    }
    char dir[kPathSize] = {};
    const char* settings = path_settings_file();
    if (settings && *settings)
        path_dir_of(settings, dir);
    else if (const char* program = path_program_dir())
        str_copy_n(dir, program, kPathSize);
    std::snprintf(out, std::size_t(size), "%s%s", dir, file_name);
}

int printer_mode_size_ok(std::int32_t size, long long available)
{
    return size >= kPrnFileModeHead && size <= kPrinterModeMax && size <= available ? 1 : 0;
}

void printer_mode_drop(PrinterSetup* record)
{
    if (!record)
        return;
    std::free(record->mode);
    record->mode = nullptr;
    record->mode_size = kPrinterNoMode;
}

int printer_mode_take(PrinterSetup* record, const void* bytes, std::int32_t size)
{
    printer_mode_drop(record);
    if (!record || !bytes || size <= 0)
        return 0;
    auto* copy = static_cast<std::uint8_t*>(std::malloc(std::size_t(size)));
    if (!copy)
        return 0;
    std::memcpy(copy, bytes, std::size_t(size));
    record->mode = copy;
    record->mode_size = size;
    record->check = std::uint8_t(printer_check_sum(copy, size));
    return 1;
}

// 1 and the record filled when the file is intact: its record complete, a
// device-mode size that is "none" or fits the file and the device mode's own
// header, and the bytes matching the stored sum. Anything else leaves the
// record as it was and answers 0.
int printer_file_read(PrinterSetup* record, const char* file_name)
{
    if (!record || !file_name)
        return 0;
    char path[kPathSize];
    prn_file_path(file_name, path, sizeof path);
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return 0;
    unsigned char head[kPrinterRecordSize];
    long long following = -1;
    if (std::fread(head, 1, sizeof head, f) == sizeof head && std::fseek(f, 0, SEEK_END) == 0) {
        long end = std::ftell(f);
        if (end >= long(kPrinterRecordSize))
            following = end - kPrinterRecordSize;
    }
    const std::int32_t size = following >= 0 ? prn_file_get32(head + kPrnFileSizeAt) : 0;
    const std::uint8_t check = head[kPrnFileCheckAt];
    std::uint8_t* bytes = nullptr;
    int ok = following >= 0;
    if (ok && size != kPrinterNoMode) {
        ok = printer_mode_size_ok(size, following);
        if (ok) {
            bytes = static_cast<std::uint8_t*>(std::malloc(std::size_t(size)));
            ok = bytes && std::fseek(f, kPrinterRecordSize, SEEK_SET) == 0 &&
                 std::fread(bytes, 1, std::size_t(size), f) == std::size_t(size);
        }
        // The sum first: only bytes that match it are looked into.
        ok = ok && printer_check_sum(bytes, size) == check;
        ok = ok && prn_file_mode_declared(bytes) >= kPrnFileModeHead && prn_file_mode_declared(bytes) <= size;
    }
    std::fclose(f);
    if (!ok) {
        std::free(bytes);
        return 0;
    }
    const char* names = reinterpret_cast<const char*>(head);
    prn_file_name_copy(record->device, names, kPrnFileNameBytes);
    prn_file_name_copy(record->driver, names + kPrnFileNameBytes, kPrnFileNameBytes);
    prn_file_name_copy(record->port, names + 2 * kPrnFileNameBytes, kPrnFileNameBytes);
    std::memset(record->reserved, 0, sizeof record->reserved);
    record->mode_word = 0;
    std::free(record->mode);
    record->mode = bytes;
    record->mode_size = bytes ? size : kPrinterNoMode;
    record->check = bytes ? check : 0;
    return 1;
}

// Writes the record and its device mode, the sum recomputed; a record
// without a device mode removes the file. 1 when written (or removed).
int printer_file_write(PrinterSetup* record, const char* file_name)
{
    if (!record || !file_name)
        return 0;
    char path[kPathSize];
    prn_file_path(file_name, path, sizeof path);
    if (!record->mode || record->mode_size <= 0 || record->mode_size > kPrinterModeMax) {
        std::remove(path);
        return 1;
    }
    record->check = std::uint8_t(printer_check_sum(record->mode, record->mode_size));
    record->mode_word = 0;
    unsigned char head[kPrinterRecordSize] = {};
    prn_file_name_copy(reinterpret_cast<char*>(head), record->device, kPrnFileNameBytes);
    prn_file_name_copy(reinterpret_cast<char*>(head) + kPrnFileNameBytes, record->driver, kPrnFileNameBytes);
    prn_file_name_copy(reinterpret_cast<char*>(head) + 2 * kPrnFileNameBytes, record->port, kPrnFileNameBytes);
    head[kPrnFileCheckAt] = record->check;
    prn_file_put32(head + kPrnFileSizeAt, record->mode_size);
    std::FILE* f = std::fopen(path, "wb");
    if (!f)
        return 0;
    int ok = std::fwrite(head, 1, sizeof head, f) == sizeof head &&
             std::fwrite(record->mode, 1, std::size_t(record->mode_size), f) == std::size_t(record->mode_size);
    ok = (std::fclose(f) == 0) && ok;
    return ok ? 1 : 0;
}

// The dialog's device mode, as long as its own header says and the block
// holds, copied into the record.
int printer_mode_from_handle(void* dialog_result, PrinterSetup* record)
{
    auto* pd = static_cast<plat::PRINTDLG*>(dialog_result);
    if (!pd || !record || !pd->hDevMode)
        return 0;
    const std::size_t block = plat::GlobalSize(pd->hDevMode);
    const auto* bytes = static_cast<const std::uint8_t*>(plat::GlobalLock(pd->hDevMode));
    int ok = 0;
    if (bytes && block >= std::size_t(kPrnFileModeHead)) {
        long size = prn_file_mode_declared(bytes);
        if (size >= kPrnFileModeHead && std::size_t(size) <= block && size <= kPrinterModeMax)
            ok = printer_mode_take(record, bytes, std::int32_t(size));
    }
    plat::GlobalUnlock(pd->hDevMode);
    return ok;
}

// Driver, device and port from the dialog's names block; an offset outside
// the block leaves that name empty.
int printer_names_from_handle(void* dialog_result, PrinterSetup* record)
{
    auto* pd = static_cast<plat::PRINTDLG*>(dialog_result);
    if (!pd || !record || !pd->hDevNames)
        return 0;
    const std::size_t block = plat::GlobalSize(pd->hDevNames);
    const auto* base = static_cast<const char*>(plat::GlobalLock(pd->hDevNames));
    if (!base || block < sizeof(plat::DEVNAMES)) {
        plat::GlobalUnlock(pd->hDevNames);
        return 0;
    }
    plat::DEVNAMES names;
    std::memcpy(&names, base, sizeof names);
    const struct {
        plat::WORD offset;
        char* to;
    } fields[] = {{names.wDriverOffset, record->driver},
                  {names.wDeviceOffset, record->device},
                  {names.wOutputOffset, record->port}};
    for (const auto& field : fields) {
        if (field.offset >= sizeof(plat::DEVNAMES) && field.offset < block)
            prn_file_name_copy(field.to, base + field.offset, int(block - field.offset));
        else
            field.to[0] = 0;
    }
    plat::GlobalUnlock(pd->hDevNames);
    return 1;
}

void* printer_mode_handle(PrinterSetup* record)
{
    if (!record || !record->mode || record->mode_size <= 0)
        return nullptr;
    plat::HGLOBAL h = plat::GlobalAlloc(plat::GHND, std::size_t(record->mode_size));
    if (!h)
        return nullptr;
    std::memcpy(plat::GlobalLock(h), record->mode, std::size_t(record->mode_size));
    plat::GlobalUnlock(h);
    return h;
}

void* printer_names_handle(PrinterSetup* record, const char* driver, const char* port)
{
    if (!record || !record->device[0])
        return nullptr;
    plat::HGLOBAL h = plat::GlobalAlloc(plat::GHND, kPrnNamesBlock);
    if (!h)
        return nullptr;
    auto* base = static_cast<char*>(plat::GlobalLock(h));
    plat::DEVNAMES names;
    names.wDriverOffset = 8;
    names.wDeviceOffset = 8 + kPrnFileNameBytes;
    names.wOutputOffset = 8 + 2 * kPrnFileNameBytes;
    names.wDefault = 0;
    std::memcpy(base, &names, sizeof names);
    prn_file_name_copy(base + names.wDriverOffset, driver ? driver : record->driver, kPrnFileNameBytes);
    prn_file_name_copy(base + names.wDeviceOffset, record->device, kPrnFileNameBytes);
    prn_file_name_copy(base + names.wOutputOffset, port ? port : record->port, kPrnFileNameBytes);
    plat::GlobalUnlock(h);
    return h;
}
