// The GenCAD device table's macro commands: a current device, pin and
// attribute chosen by earlier commands of a sequence and edited by later
// ones, and the D-code filter text.
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "aperture/aperture.h"
#include "cadx/cadx.h"
#include "frame/frame.h"
#include "frame/job_spans.h"
#include "model/fields.h"
#include "model/model.h"
#include "model/records.h"

namespace {

// The current references. Each command takes them only while they still
// stand in the open design's library (and under the names they were chosen
// by): a library cleared with its design, or a device removed by other
// means, leaves nothing current instead of a reference into freed records.
struct GcdCurrent {
    DeviceRec* device;
    DevicePin* pin;
    AttrRec* attr;
};
GcdCurrent g_gcd = {};
std::string g_gcd_name;  // the current device's name when it was chosen

void gcd_choose(DeviceRec* device)
{
    g_gcd = {};
    g_gcd.device = device;
    g_gcd_name = device && device->name ? device->name : "";
}

// the category and key of an attribute argument hold this many characters
constexpr int kGcdAttrChars = 79;

struct GcdFilterNode {
    std::int32_t dcode;
    GcdFilterNode* next;
};
GcdFilterNode* g_gcd_filter = nullptr;

template <class T>
bool gcd_in_list(const ListHead* list, const T* record)
{
    for (auto* r = list ? static_cast<const T*>(list->first) : nullptr; r; r = r->next)
        if (r == record)
            return true;
    return false;
}

// The current device when it is still in the library, else none (and then
// nothing is current).
DeviceRec* gcd_device(AppState* app)
{
    if (g_gcd.device && gcd_in_list(dsn_device_list(app), g_gcd.device) && g_gcd.device->name &&
        g_gcd_name == g_gcd.device->name)
        return g_gcd.device;
    g_gcd = {};
    return nullptr;
}

DevicePin* gcd_pin(AppState* app)
{
    DeviceRec* device = gcd_device(app);
    if (device && g_gcd.pin && gcd_in_list(&device->pins, g_gcd.pin))
        return g_gcd.pin;
    g_gcd.pin = nullptr;
    return nullptr;
}

AttrRec* gcd_attr(AppState* app)
{
    DeviceRec* device = gcd_device(app);
    if (device && g_gcd.attr && gcd_in_list(&device->attributes, g_gcd.attr))
        return g_gcd.attr;
    g_gcd.attr = nullptr;
    return nullptr;
}

const char* gcd_text(const char* text) { return text ? text : ""; }

// Category and key of "category`key": a doubled back-quote stands for one;
// the first single one switches to the key, which keeps any further single
// ones as characters. Each part is cut to 79 characters.
void gcd_split(const char* text, char* category, char* key)
{
    category[0] = key[0] = '\0';
    char* out = category;
    int length = 0;
    bool in_key = false;
    for (const char* p = gcd_text(text); *p; ++p) {
        char c = *p;
        if (c == '`') {
            if (p[1] == '`') {
                ++p;  // one back-quote character
            } else if (!in_key) {
                out[length] = '\0';
                in_key = true;
                out = key;
                length = 0;
                continue;
            }
        }
        if (length < kGcdAttrChars)
            out[length++] = c;
    }
    out[length] = '\0';
}

// The current device and the category and key of the command's argument;
// null (and the argument not read) when no device is current.
struct GcdAttrArg {
    char category[kGcdAttrChars + 1];
    char key[kGcdAttrChars + 1];
    bool both() const { return *category && *key; }
};

DeviceRec* gcd_attr_arg(AppState* app, const char* text, GcdAttrArg* arg)
{
    DeviceRec* device = gcd_device(app);
    if (device)
        gcd_split(text, arg->category, arg->key);
    return device;
}

// the current device's field setter run with the text
int gcd_change(AppState* app, int (*set)(DeviceRec*, const char*), const char* text)
{
    DeviceRec* device = gcd_device(app);
    if (device)
        set(device, gcd_text(text));
    return 1;
}

}  // namespace

int mc_Add_Device(AppState* app, const char* text)
{
    gcd_choose(dev_add(dsn_device_list(app), gcd_text(text)));
    return 1;
}

int mc_Delete_Device(AppState* app, const char* text)
{
    ListHead* library = dsn_device_list(app);
    DeviceRec* device = dev_find(library, gcd_text(text));
    if (device)
        dev_remove(library, device);
    g_gcd = {};
    return 1;
}

int mc_Edit_Device(AppState* app, const char* text)
{
    gcd_choose(dev_find(dsn_device_list(app), gcd_text(text)));
    return 1;
}

int mc_Change_Device_PartName(AppState* app, const char* text) { return gcd_change(app, dev_set_part_name, text); }
int mc_Change_Device_Type(AppState* app, const char* text) { return gcd_change(app, dev_set_type, text); }
int mc_Change_Device_Style(AppState* app, const char* text) { return gcd_change(app, dev_set_style, text); }
int mc_Change_Device_Package(AppState* app, const char* text) { return gcd_change(app, dev_set_package, text); }
int mc_Change_Device_Value(AppState* app, const char* text) { return gcd_change(app, dev_set_value, text); }
int mc_Change_Device_Tol(AppState* app, const char* text) { return gcd_change(app, dev_set_tolerance, text); }
int mc_Change_Device_NTol(AppState* app, const char* text) { return gcd_change(app, dev_set_neg_tolerance, text); }
int mc_Change_Device_PTol(AppState* app, const char* text) { return gcd_change(app, dev_set_pos_tolerance, text); }
int mc_Change_Device_Volts(AppState* app, const char* text) { return gcd_change(app, dev_set_volts, text); }
int mc_Change_Device_Desc(AppState* app, const char* text) { return gcd_change(app, dev_set_description, text); }

int mc_Add_Device_Pin(AppState* app, const char* text)
{
    DeviceRec* device = gcd_device(app);
    if (device)
        g_gcd.pin = dev_pin_add(&device->pins, gcd_text(text));
    return 1;
}

int mc_Delete_Device_Pin(AppState* app, const char* text)
{
    DeviceRec* device = gcd_device(app);
    if (!device)
        return 1;
    if (DevicePin* pin = dev_pin_find(&device->pins, gcd_text(text)))
        dev_pin_remove(&device->pins, pin);
    g_gcd.pin = nullptr;
    return 1;
}

int mc_Edit_Device_Pin(AppState* app, const char* text)
{
    DeviceRec* device = gcd_device(app);
    if (device)
        g_gcd.pin = dev_pin_find(&device->pins, gcd_text(text));
    return 1;
}

int mc_Change_Device_Pin_Desc(AppState* app, const char* text)
{
    if (DevicePin* pin = gcd_pin(app))
        dev_pin_set_description(pin, gcd_text(text));
    return 1;
}

int mc_Change_Device_Pin_Func(AppState* app, const char* text)
{
    if (DevicePin* pin = gcd_pin(app))
        dev_pin_set_function(pin, gcd_text(text));
    return 1;
}

int mc_Add_Device_Attr(AppState* app, const char* text)
{
    GcdAttrArg arg;
    if (DeviceRec* device = gcd_attr_arg(app, text, &arg))
        g_gcd.attr = arg.both() ? att_add(&device->attributes, arg.category, arg.key, "") : nullptr;
    return 1;
}

int mc_Delete_Device_Attr(AppState* app, const char* text)
{
    GcdAttrArg arg;
    DeviceRec* device = gcd_attr_arg(app, text, &arg);
    if (!device)
        return 1;
    if (AttrRec* attr = arg.both() ? att_find(&device->attributes, arg.category, arg.key) : nullptr)
        att_remove(&device->attributes, attr);
    g_gcd.attr = nullptr;
    return 1;
}

int mc_Edit_Device_Attr(AppState* app, const char* text)
{
    GcdAttrArg arg;
    if (DeviceRec* device = gcd_attr_arg(app, text, &arg))
        g_gcd.attr = arg.both() ? att_find(&device->attributes, arg.category, arg.key) : nullptr;
    return 1;
}

int mc_Change_Device_Attr_Value(AppState* app, const char* text)
{
    if (AttrRec* attr = gcd_attr(app))
        att_put_value(attr, gcd_text(text));
    return 1;
}

// ---- the D-code filter -------------------------------------------------------

int mc_dcode_filter(ApertureTable* table, const char* text)
{
    const char* p = gcd_text(text);
    while (*p) {
        while (*p == ' ' || *p == ',')
            ++p;
        if (!*p)
            break;
        const char* start = p;
        while (*p && *p != ' ' && *p != ',')
            ++p;
        // a piece that is no whole decimal number is skipped
        std::int32_t dcode = 0;
        if (!field_parse_int32(std::string_view(start, std::size_t(p - start)), kFieldIntegerStrict, &dcode))
            continue;
        if (!apt_table_valid_dcode(table, dcode))
            continue;
        auto* node = static_cast<GcdFilterNode*>(mem_alloc(sizeof(GcdFilterNode)));
        if (!node)
            return 0;
        node->dcode = dcode;
        node->next = g_gcd_filter;
        g_gcd_filter = node;
    }
    return 1;
}

int gencad_dcode_filter_count(std::int32_t* first)
{
    int count = 0;
    for (GcdFilterNode* n = g_gcd_filter; n; n = n->next) {
        if (first && count < 64)
            first[count] = n->dcode;
        ++count;
    }
    return count;
}

void gencad_dcode_filter_clear()
{
    while (g_gcd_filter) {
        GcdFilterNode* next = g_gcd_filter->next;
        mem_free(g_gcd_filter, sizeof(GcdFilterNode));
        g_gcd_filter = next;
    }
}

void gencad_devices_forget()
{
    g_gcd = {};
    gencad_dcode_filter_clear();
}

void gencad_devices_job_spans(JobSpans* spans)
{
    job_span(spans, g_gcd, kJobCopied);
    job_span(spans, g_gcd_filter, kJobMoved);
}
