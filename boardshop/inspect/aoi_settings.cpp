// Readers and writers of the section "Camtek" of the settings file. A
// missing key gives its default without being written; a value out of range
// gives the default and the key is written again with it.
#include "inspect/aoi_settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/frame.h"
#include "inspect/aoi_ini.h"
#include "inspect/aoi_records.h"

namespace {

constexpr const char* kAoiSection = "Camtek";

// 0 when the key is missing (or empty)
int aoi_set_read(const char* key, char* out, int size)
{
    out[0] = '\0';
    return ini_read(kAoiSection, key, "", out, size) > 0;
}

void aoi_set_text(const char* key, const char* def, char* out, int size)
{
    if (out && !aoi_set_read(key, out, size))
        str_copy_n(out, def, size);
}

// one of two words, compared without case; anything else is repaired
int aoi_set_word(const char* key, const char* word0, const char* word1, int missing, int other)
{
    char v[kAoiText];
    if (!aoi_set_read(key, v, kAoiText))
        return missing;
    if (str_icompare(v, word0) == 0)
        return 0;
    if (str_icompare(v, word1) == 0)
        return 1;
    ini_write(kAoiSection, key, other ? word1 : word0);
    return other;
}

// a whole number in [lo, hi]; out of range is repaired to the default
int aoi_set_ranged(const char* key, int lo, int hi, int def)
{
    char v[kAoiText];
    if (!aoi_set_read(key, v, kAoiText))
        return def;
    int n = std::atoi(v);
    if (n >= lo && n <= hi)
        return n;
    char text[16];
    std::snprintf(text, sizeof text, "%d", def);
    ini_write(kAoiSection, key, text);
    return def;
}

double aoi_set_float(const char* key, double def)
{
    char v[kAoiText];
    return aoi_set_read(key, v, kAoiText) ? std::atof(v) : def;
}

void aoi_set_write(const char* key, const char* value, int store)
{
    ini_write(kAoiSection, key, store ? value : nullptr);
}

void aoi_set_write_int(const char* key, int value, int store)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    aoi_set_write(key, text, store);
}

void aoi_set_write_float(const char* key, double value, int store)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    aoi_set_write(key, text, store);
}

// the stored word of a code 0 or 1; any other code writes an empty value
void aoi_set_write_code(const char* key, int value, const char* const* words, int count, int store)
{
    aoi_set_write(key, value >= 0 && value < count ? words[value] : "", store);
}

const char* aoi_resolution_key(int machine_type)
{
    return machine_type == 0 ? "camtek_def_resolution_art" : "camtek_def_resolution_panel";
}

}  // namespace

namespace {

char g_aoi_server_address[kAoiText] = "";  // the address once read

}  // namespace

const char* aoi_server_address()
{
    if (g_aoi_server_address[0])
        return g_aoi_server_address;
    if (!aoi_set_read("camtek_ip_address", g_aoi_server_address, kAoiText)) {
        ListHead* list = plist_new();
        aoi_ini_server_ips(list);
        if (list->first)
            str_copy_n(g_aoi_server_address, static_cast<AoiText*>(static_cast<PtrNode*>(list->first)->record)->text,
                       kAoiText);
        aoi_texts_free(list);
    }
    return g_aoi_server_address;
}

void aoi_server_address_set(const char* text)
{
    str_copy_n(g_aoi_server_address, text ? text : "", kAoiText);
}

void aoi_server_port(char* out)
{
    if (out && !aoi_set_read("camtek_ip_port", out, kAoiText) && !aoi_ini_server_port(out))
        out[0] = '\0';
}

void aoi_set_output_dir(char* out) { aoi_set_text("camtek_output_dir", "c:\\camtek\\aoi", out, kPathSize); }
void aoi_set_pcbfiles_dir(char* out) { aoi_set_text("camtek_pcbfiles_dir", "c:\\camtek\\pcb", out, kPathSize); }
void aoi_set_jobsetup_dir(char* out) { aoi_set_text("camtek_jobsetup_dir", "c:\\camtek\\jobsetup", out, kPathSize); }
void aoi_set_camtek_dir(char* out) { aoi_set_text("camtek_dir", "c:\\camtek", out, kPathSize); }
void aoi_set_def_aoi_set(char* out) { aoi_set_text("camtek_def_aoi_set", "2v50", out, kAoiText); }

int aoi_set_sharename(char* out)
{
    if (!out || !aoi_set_read("camtek_sharename", out, kAoiText))
        return 0;
    std::size_t n = std::strlen(out);
    if (out[n - 1] != '\\' && n + 1 < std::size_t(kAoiText)) {
        out[n] = '\\';
        out[n + 1] = '\0';
    }
    return 1;
}

char aoi_set_firstbyte()
{
    char v[kAoiText];
    if (aoi_set_read("camtek_firstbyte", v, kAoiText) && (v[0] == '0' || v[0] == '1'))
        return v[0];
    return '1';
}

void aoi_aoi_sets(ListHead* list)
{
    if (!list)
        return;
    for (int i = 1;; ++i) {
        char key[32], v[kAoiText];
        std::snprintf(key, sizeof key, "camtek_aoi_set_%d", i);
        if (!aoi_set_read(key, v, kAoiText))
            return;
        aoi_texts_add(list, v);
    }
}

int aoi_def_machine_type() { return aoi_set_word("camtek_def_machinetype", "artwork", "panel", 1, 1); }
int aoi_def_layup() { return aoi_set_word("camtek_def_layup", "foil", "core", 0, 0); }
int aoi_def_polarity() { return aoi_set_word("camtek_def_polarity", "positive", "negative", 0, 0); }

int aoi_def_rotation()
{
    char v[kAoiText];
    if (!aoi_set_read("camtek_def_rotation", v, kAoiText))
        return 0;
    switch (std::atoi(v)) {
    case 0: return 0;
    case -90: return 1;
    case 90: return 2;
    default:
        ini_write(kAoiSection, "camtek_def_rotation", "0");
        return 0;
    }
}

double aoi_def_etch() { return aoi_set_float("camtek_def_etch", 0.0); }
double aoi_def_xstretch() { return aoi_set_float("camtek_def_xstretch", 1.0); }
double aoi_def_ystretch() { return aoi_set_float("camtek_def_ystretch", 1.0); }

int aoi_def_thickness()
{
    char v[kAoiText];
    return aoi_set_read("camtek_def_thick", v, kAoiText) ? std::atoi(v) : 0;
}

int aoi_def_resolution(int machine_type)
{
    return aoi_set_ranged(aoi_resolution_key(machine_type), 1, 12, machine_type == 0 ? 7 : 10);
}

void aoi_def_layer_view(char* out) { aoi_set_text("camtek_def_layerview", "top", out, kAoiText); }
void aoi_def_calibration(char* out) { aoi_set_text("camtek_def_calib", "C0", out, kAoiText); }
int aoi_def_align_method() { return aoi_set_ranged("camtek_def_alignmethod", 0, 10, 0); }

void aoi_def_machine_type_write(int value, int store)
{
    static const char* const words[] = {"artwork", "panel"};
    aoi_set_write_code("camtek_def_machinetype", value, words, 2, store);
}

void aoi_def_layup_write(int value, int store)
{
    static const char* const words[] = {"foil", "core"};
    aoi_set_write_code("camtek_def_layup", value, words, 2, store);
}

void aoi_def_polarity_write(int value, int store)
{
    static const char* const words[] = {"positive", "negative"};
    aoi_set_write_code("camtek_def_polarity", value, words, 2, store);
}

void aoi_def_rotation_write(int value, int store)
{
    static const char* const words[] = {"0", "-90", "90"};
    aoi_set_write_code("camtek_def_rotation", value, words, 3, store);
}

void aoi_def_etch_write(double value, int store) { aoi_set_write_float("camtek_def_etch", value, store); }
void aoi_def_xstretch_write(double value, int store) { aoi_set_write_float("camtek_def_xstretch", value, store); }
void aoi_def_ystretch_write(double value, int store) { aoi_set_write_float("camtek_def_ystretch", value, store); }
void aoi_def_thickness_write(int value, int store) { aoi_set_write_int("camtek_def_thick", value, store); }

void aoi_def_resolution_write(int value, int machine_type, int store)
{
    aoi_set_write_int(aoi_resolution_key(machine_type), value, store);
}

void aoi_def_layer_view_write(const char* value, int store)
{
    aoi_set_write("camtek_def_layerview", value ? value : "", store);
}

void aoi_def_calibration_write(const char* value, int store)
{
    aoi_set_write("camtek_def_calib", value ? value : "", store);
}

void aoi_def_align_method_write(int value, int store) { aoi_set_write_int("camtek_def_alignmethod", value, store); }
