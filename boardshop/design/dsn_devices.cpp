// "*DEVICES": the design's device library (DeviceRec) with each device's
// texts, pins and nested attribute block.
#include <cctype>
#include <cstring>

#include "design/design.h"
#include "model/model.h"
#include "model/records.h"

namespace {

constexpr int kDevsTextChars = 4096;  // one quoted text, with the terminator

// An empty text or one of blanks only is stored as none.
const char* devs_text_or_none(const char* text)
{
    for (const char* p = text; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)))
            return text;
    return nullptr;
}

}  // namespace

int dsn_write_device_list(ListHead* devices, std::FILE* stream)
{
    auto* d = devices ? static_cast<DeviceRec*>(devices->first) : nullptr;
    if (!d)
        return 0;
    if (dsn_write_head(stream, DK_S_DEVICES))
        return 1;
    for (; d; d = d->next) {
        int failed = 0;
        dsn_write_keyword_text(DK_DEVICE, d->name ? d->name : "", stream, &failed);
        const char* texts[] = {d->part_name, d->type,          d->style,         d->package, d->value,
                               d->tolerance, d->neg_tolerance, d->pos_tolerance, d->volts,   d->description};
        for (int k = 0; k < 10; ++k)
            dsn_write_keyword_text(DK_DEV_PNAME + k, texts[k], stream, &failed);
        if (failed)
            return 1;
        for (auto* p = static_cast<DevicePin*>(d->pins.first); p; p = p->next)
            if (dsn_write_record_texts(DK_DEV_PINS, p->name, p->description, p->function, stream))
                return 1;
        if (dsn_write_attributes(&d->attributes, stream))
            return 1;
    }
    return dsn_write_end(stream, DK_S_END_DEVICES);
}

int dsn_write_devices(AppState* app, std::FILE* stream)
{
    return dsn_write_device_list(dsn_device_list(app), stream);
}

int dsn_read_devices(ListHead* devices, std::FILE* stream)
{
    static char text[kDevsTextChars];
    static char desc[kDevsTextChars];
    char word[128];
    if (!dsn_read_word(stream, word, sizeof word))
        return 0;
    while (std::strcmp(word, dsn_keyword(DK_DEVICE)) == 0) {
        text[0] = '\0';
        dsn_read_quoted(stream, text, kDevsTextChars);
        // a device without a name cannot be stored: its fields are read and dropped
        DeviceRec* d = devices ? dev_add(devices, text) : nullptr;
        for (;;) {
            if (!dsn_read_word(stream, word, sizeof word))
                return 0;
            int keyword = -1;
            for (int k = DK_DEV_PNAME; k <= DK_DEV_PINS; ++k)
                if (std::strcmp(word, dsn_keyword(k)) == 0)
                    keyword = k;
            if (keyword >= DK_DEV_PNAME && keyword <= DK_DEV_DESC) {
                text[0] = '\0';
                dsn_read_quoted(stream, text, kDevsTextChars);
                const char* value = devs_text_or_none(text);
                switch (keyword) {
                case DK_DEV_PNAME: dev_set_part_name(d, value); break;
                case DK_DEV_TYPE: dev_set_type(d, value); break;
                case DK_DEV_STYLE: dev_set_style(d, value); break;
                case DK_DEV_PACKAGE: dev_set_package(d, value); break;
                case DK_DEV_VALUE: dev_set_value(d, value); break;
                case DK_DEV_TOL: dev_set_tolerance(d, value); break;
                case DK_DEV_NTOL: dev_set_neg_tolerance(d, value); break;
                case DK_DEV_PTOL: dev_set_pos_tolerance(d, value); break;
                case DK_DEV_VOLTS: dev_set_volts(d, value); break;
                default: dev_set_description(d, value); break;
                }
            } else if (keyword == DK_DEV_PINS) {
                text[0] = '\0';
                dsn_read_quoted(stream, text, kDevsTextChars);
                DevicePin* pin = d ? dev_pin_find_or_add(dev_pins(d), text) : nullptr;
                desc[0] = '\0';
                dsn_read_quoted(stream, desc, kDevsTextChars);
                text[0] = '\0';
                dsn_read_quoted(stream, text, kDevsTextChars);
                dev_pin_set_description(pin, devs_text_or_none(desc));
                dev_pin_set_function(pin, devs_text_or_none(text));
            } else if (std::strcmp(word, dsn_keyword(DK_S_ATTRIBUTES)) == 0) {
                dsn_read_attributes(dev_attributes(d), stream);
            } else {
                break;
            }
        }
    }
    return 1;
}
