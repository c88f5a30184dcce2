// Reader of the machine's parameter file camtek.ini: sections found by their
// exact name, value lines "key = value ; comment" with keys compared without
// case, look-up tables and runtime parameter lines.
#include "inspect/aoi_ini.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/frame.h"
#include "inspect/aoi_records.h"

namespace {

// lines longer than this are cut; their rest is not read as a line of its own
constexpr int kAoiIniLine = 300;

struct AoiIniFile {
    std::FILE* f = nullptr;
    AoiIniFile()
    {
        char path[kPathSize + 16];
        std::snprintf(path, sizeof path, "%scamtek.ini", path_program_dir());
        f = std::fopen(path, "r");
    }
    ~AoiIniFile()
    {
        if (f)
            std::fclose(f);
    }
    // the next line without its line end; 0 at the end of the file
    int next(char* line)
    {
        if (!f || !std::fgets(line, kAoiIniLine, f))
            return 0;
        std::size_t n = std::strlen(line);
        if (n && line[n - 1] != '\n' && !std::feof(f)) {
            int c;
            while ((c = std::fgetc(f)) != EOF && c != '\n') {
            }
        }
        line[std::strcspn(line, "\r\n")] = '\0';
        return 1;
    }
};

int aoi_ini_is_blank(char c)
{
    return c == ' ' || c == '\t';
}

int aoi_ini_is_section_line(const char* line)
{
    while (std::isspace(static_cast<unsigned char>(*line)))
        ++line;
    return *line == '[' && std::strchr(line, ']');
}

int aoi_ini_is_header_of(const char* line, const char* section)
{
    const char* open = std::strchr(line, '[');
    if (!open)
        return 0;
    const char* close = std::strchr(open + 1, ']');
    std::size_t n = std::strlen(section);
    return close && close > open + 1 && std::size_t(close - open - 1) == n && std::strncmp(open + 1, section, n) == 0;
}

// reads on past the section's header; 0 when there is none
int aoi_ini_seek_section(AoiIniFile& file, const char* section)
{
    char line[kAoiIniLine];
    while (file.next(line))
        if (aoi_ini_is_header_of(line, section))
            return 1;
    return 0;
}

// Splits a value line into key and value (kAoiText bytes each); 0 for any
// other line.
int aoi_ini_value_line(const char* line, char* key, char* value, int value_size = kAoiText)
{
    while (aoi_ini_is_blank(*line))
        ++line;
    if (!std::isalpha(static_cast<unsigned char>(*line)))
        return 0;
    const char* eq = std::strchr(line, '=');
    if (!eq)
        return 0;
    const char* key_end = eq;
    while (key_end > line && aoi_ini_is_blank(key_end[-1]))
        --key_end;
    const char* v = eq + 1;
    while (aoi_ini_is_blank(*v))
        ++v;
    if (!std::isalnum(static_cast<unsigned char>(*v)))
        return 0;
    const char* v_end = v + std::strcspn(v, ";");
    while (v_end > v && aoi_ini_is_blank(v_end[-1]))
        --v_end;
    int kn = int(key_end - line) < kAoiText - 1 ? int(key_end - line) : kAoiText - 1;
    std::memcpy(key, line, std::size_t(kn));
    key[kn] = '\0';
    int vn = int(v_end - v) < value_size - 1 ? int(v_end - v) : value_size - 1;
    std::memcpy(value, v, std::size_t(vn));
    value[vn] = '\0';
    return 1;
}

// the first value line of the key after the section's header
int aoi_ini_find(const char* section, const char* key, char* value, int value_size)
{
    AoiIniFile file;
    if (!file.f || !section || !key || !aoi_ini_seek_section(file, section))
        return 0;
    char line[kAoiIniLine], k[kAoiText], v[kAoiIniLine];
    while (file.next(line)) {
        if (aoi_ini_is_section_line(line) || !aoi_ini_value_line(line, k, v, value_size))
            continue;
        if (str_icompare(k, key) == 0) {
            if (value)
                str_copy_n(value, v, value_size);
            return 1;
        }
    }
    return 0;
}

int aoi_ini_int(const char* section, const char* key, int def)
{
    char value[kAoiText];
    return aoi_ini_value(section, key, value) ? std::atoi(value) : def;
}

}  // namespace

int aoi_ini_value(const char* section, const char* key, char* value)
{
    return aoi_ini_find(section, key, value, kAoiText);
}

void aoi_ini_split_list(ListHead* list, const char* text)
{
    if (!list || !text)
        return;
    const char* p = text;
    for (;;) {
        const char* end = std::strchr(p, ',');
        int last = end == nullptr;
        if (last)
            end = p + std::strlen(p);
        const char* s = p;
        while (s < end && !std::isalnum(static_cast<unsigned char>(*s)))
            ++s;
        const char* e = end;
        if (!last)
            while (e > s && !std::isalnum(static_cast<unsigned char>(e[-1])))
                --e;
        if (s < end) {
            char piece[kAoiText];
            int n = int(e - s) < kAoiText - 1 ? int(e - s) : kAoiText - 1;
            std::memcpy(piece, s, std::size_t(n));
            piece[n] = '\0';
            aoi_texts_add(list, piece);
        }
        if (last)
            break;
        p = end + 1;
    }
}

int aoi_ini_list(ListHead* list, const char* section, int digits_only)
{
    AoiIniFile file;
    if (!list || !file.f || !aoi_ini_seek_section(file, section))
        return 1;
    char line[kAoiIniLine], k[kAoiText], v[kAoiText];
    while (file.next(line)) {
        if (aoi_ini_is_section_line(line))
            break;
        if (!aoi_ini_value_line(line, k, v))
            continue;
        AoiPair* pair = aoi_pair_new();
        if (digits_only) {
            int n = 0;
            for (const char* c = k; *c; ++c)
                if (std::isdigit(static_cast<unsigned char>(*c)))
                    pair->key[n++] = *c;
            pair->key[n] = '\0';
        } else {
            str_copy_n(pair->key, k, kAoiText);
        }
        str_copy_n(pair->value, v, kAoiText);
        plist_push(list, pair);
    }
    return 1;
}

int aoi_ini_params(ListHead* list, int keep_options)
{
    AoiIniFile file;
    if (!list || !file.f || !aoi_ini_seek_section(file, "Runtime Parameters"))
        return 1;
    char line[kAoiIniLine];
    while (file.next(line)) {
        if (aoi_ini_is_section_line(line) || !std::strchr(line, '='))
            continue;
        AoiParam* param = aoi_param_new();
        aoi_param_parse(param, line, keep_options);
        plist_push(list, param);
    }
    return 1;
}

int aoi_resolution_table(ListHead* list, int machine_type)
{
    if (machine_type == 0)
        return aoi_ini_list(list, "Resolution LUT Artwork", 1);
    if (machine_type == 1)
        return aoi_ini_list(list, "Resolution LUT Panel", 1);
    return 1;
}

int aoi_magnification_table(ListHead* list)
{
    return aoi_ini_list(list, "Resolutions-Magnifications", 1);
}

int aoi_calibration_table(ListHead* list)
{
    return aoi_ini_list(list, "Material-Calibrations", 0);
}

int aoi_ini_overlap_x_min() { return aoi_ini_int("Frame Parameters", "OVERLAP_X_MINIMUM", 80); }
int aoi_ini_overlap_y_min() { return aoi_ini_int("Frame Parameters", "OVERLAP_Y_MINIMUM", 80); }
int aoi_ini_frame_width() { return aoi_ini_int("Frame Parameters", "FRAME_WIDTH", 1024); }
int aoi_ini_frame_height() { return aoi_ini_int("Frame Parameters", "FRAME_HEIGHT", 1280); }
int aoi_ini_table_height() { return aoi_ini_int("Table Parameters", "INSPECTION_HEIGHT_MAXIMUM", 18000); }
int aoi_ini_table_width() { return aoi_ini_int("Table Parameters", "INSPECTION_WIDTH_MAXIMUM", 24000); }

int aoi_ini_file_convention(char* out)
{
    return aoi_ini_value("Station Parameters", "FILE_CONVENTION", out);
}

void aoi_ini_station(char* out)
{
    if (out && !aoi_ini_value("Station Parameters", "STATION", out))
        str_copy_n(out, "2v50", kAoiText);
}

int aoi_ini_version(char* out)
{
    return aoi_ini_value("Station Parameters", "VERSION", out);
}

int aoi_ini_server_ips(ListHead* list)
{
    // the addresses may run to 299 characters
    char addresses[kAoiIniLine];
    if (!aoi_ini_find("Network Parameters", "AOI_Server_IP", addresses, kAoiIniLine))
        return 0;
    aoi_ini_split_list(list, addresses);
    return 1;
}

int aoi_ini_server_port(char* out)
{
    return aoi_ini_value("Network Parameters", "AOI_Server_SocketNum", out);
}
