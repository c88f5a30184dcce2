// The step header file and its STEP-REPEAT blocks.
#include <cstdio>

#include "frame/frame.h"
#include "odb/odb_stephdr.h"

namespace {

const int kOdbModeKeywords[] = {kKwDISABLED, kKwDEFERRED, kKwIMMEDIATE};
const int kOdbStatKeywords[] = {kKwRED, kKwYELLOW, kKwGREEN};

// the index of the value among keywords, -1 when none
int odb_stephdr_word(const OdbName& value, const int* keywords, int count)
{
    for (int i = 0; i < count; ++i)
        if (kw_is(value, keywords[i]))
            return i;
    return -1;
}

// The five keys of one on-line check, in key order: MODE, STAT, TIME,
// BEEP_VOL, BEEP_TONE.
struct OdbCheckKeys {
    int mode, stat, time, vol, tone;
};
const OdbCheckKeys kOdbDrcKeys = {kKwONLINE_DRC_MODE, kKwONLINE_DRC_STAT, kKwONLINE_DRC_TIME,
                                  kKwONLINE_DRC_BEEP_VOL, kKwONLINE_DRC_BEEP_TONE};
const OdbCheckKeys kOdbNetKeys = {kKwONLINE_NET_MODE, kKwONLINE_NET_STAT, kKwONLINE_NET_TIME,
                                  kKwONLINE_NET_BEEP_VOL, kKwONLINE_NET_BEEP_TONE};

void odb_write_check(OdbBlockFile* file, const OdbOnlineCheck& check, const OdbCheckKeys& keys)
{
    file->put_text(keys.mode, odb_keyword(check.mode >= 0 && check.mode <= 2 ? kOdbModeKeywords[check.mode]
                                                                             : kKwDISABLED));
    file->put_text(keys.stat, odb_keyword(check.status >= 0 && check.status <= 2 ? kOdbStatKeywords[check.status]
                                                                                 : kKwGREEN));
    file->put_long(keys.time, check.time);
    file->put_long(keys.vol, check.beep_vol);
    file->put_long(keys.tone, check.beep_tone);
}

// -1 when the key is not one of the check's
int odb_read_check(OdbBlockFile* file, OdbOnlineCheck* check, const OdbCheckKeys& keys, const OdbName& key,
                   const OdbName& value)
{
    if (kw_is(key, keys.mode) || kw_is(key, keys.stat)) {
        const bool mode = kw_is(key, keys.mode);
        const int word = odb_stephdr_word(value, mode ? kOdbModeKeywords : kOdbStatKeywords, 3);
        if (word < 0)
            return 0;
        (mode ? check->mode : check->status) = word;
        return 1;
    }
    if (kw_is(key, keys.time)) {
        long v = check->time;
        const int ok = file->get_long(value, &v);
        check->time = std::int32_t(v);
        return ok;
    }
    if (kw_is(key, keys.vol))
        return file->get_int(value, &check->beep_vol);
    if (kw_is(key, keys.tone))
        return file->get_int(value, &check->beep_tone);
    return -1;
}

}  // namespace

int odb_check_units(OdbBlockFile* file, const OdbName& value)
{
    if (value.equals("INCH"))
        return 1;
    char text[kOdbLogEntryMax + 1];
    std::snprintf(text, sizeof text, "Units \"%s\" not supported: only INCH data are read", value.c_str());
    file->report_error(text);
    return 0;
}

// ---- STEP-REPEAT ----------------------------------------------------------------------

void OdbStepRepeat::Clear()
{
    name.clear();
    x = y = dx = dy = 0;
    nx = ny = angle = 0;
    mirror = 0;
    counter = 0;
    index = -1;
    for (std::int32_t& w : words)
        w = 0;
}

int OdbStepRepeat::WriteBlock(OdbBlockFile* file)
{
    file->begin_block(kKwSTEP_REPEAT);
    file->put_text(kKwNAME, name);
    file->put_real(kKwX, x);
    file->put_real(kKwY, y);
    file->put_real(kKwDX, dx);
    file->put_real(kKwDY, dy);
    file->put_long(kKwNX, nx);
    file->put_long(kKwNY, ny);
    file->put_long(kKwANGLE, (angle % 360 + 360) % 360);
    file->put_text(kKwMIRROR, odb_keyword(mirror ? kKwYES : kKwNO));
    file->end_block();
    return 1;
}

const int* OdbStepRepeat::RequiredKeys() const
{
    static const int keys[] = {kKwNAME, kKwX, kKwY, kKwDX, kKwDY, kKwNX, kKwNY, kKwANGLE, kKwMIRROR, 0};
    return keys;
}

int OdbStepRepeat::ReadAssign(OdbBlockFile* file, const OdbName& key, const OdbName& value)
{
    if (kw_is(key, kKwNAME))
        return file->get_text(value, &name);
    const struct {
        int keyword;
        double* field;
    } reals[] = {{kKwX, &x}, {kKwY, &y}, {kKwDX, &dx}, {kKwDY, &dy}};
    for (const auto& r : reals)
        if (kw_is(key, r.keyword))
            return file->get_coord(value, r.field);
    if (kw_is(key, kKwNX))
        return file->get_int(value, &nx);
    if (kw_is(key, kKwNY))
        return file->get_int(value, &ny);
    if (kw_is(key, kKwANGLE))
        return file->get_int(value, &angle);
    if (kw_is(key, kKwMIRROR)) {
        if (kw_is(value, kKwYES) || kw_is(value, kKwNO)) {
            mirror = kw_is(value, kKwYES);
            return 1;
        }
        file->report_value_error("Value not valid");
        return 0;
    }
    file->unknown_record(key);
    return 0;
}

// ---- header --------------------------------------------------------------------------

void OdbStepHeader::Clear()
{
    x_datum = y_datum = x_origin = y_origin = 0;
    repeats.Clear();
    top_active = bottom_active = right_active = left_active = 0;
    drc_name.clear();
    drc = net = OdbOnlineCheck();
    affecting_bom.clear();
    affecting_bom_changed = 0;
    export_a.Clear();
    export_b.Clear();
}

int OdbStepHeader::WriteBlock(OdbBlockFile* file)
{
    file->put_real(kKwX_DATUM, x_datum);
    file->put_real(kKwY_DATUM, y_datum);
    file->put_real(kKwX_ORIGIN, x_origin);
    file->put_real(kKwY_ORIGIN, y_origin);
    OdbEach<OdbStepRepeat> each(repeats);
    while (OdbStepRepeat* repeat = each.Next()) {
        file->blank_line();
        repeat->WriteBlock(file);
    }
    file->blank_line();
    file->put_real(kKwTOP_ACTIVE, top_active);
    file->put_real(kKwBOTTOM_ACTIVE, bottom_active);
    file->put_real(kKwRIGHT_ACTIVE, right_active);
    file->put_real(kKwLEFT_ACTIVE, left_active);
    file->put_text(kKwONLINE_DRC_NAME, drc_name);
    odb_write_check(file, drc, kOdbDrcKeys);
    odb_write_check(file, net, kOdbNetKeys);
    return 1;
}

int OdbStepHeader::ReadAssign(OdbBlockFile* file, const OdbName& key, const OdbName& value)
{
    const struct {
        int keyword;
        double* field;
    } reals[] = {
        {kKwX_DATUM, &x_datum},         {kKwY_DATUM, &y_datum},           {kKwX_ORIGIN, &x_origin},
        {kKwY_ORIGIN, &y_origin},       {kKwTOP_ACTIVE, &top_active},     {kKwBOTTOM_ACTIVE, &bottom_active},
        {kKwRIGHT_ACTIVE, &right_active}, {kKwLEFT_ACTIVE, &left_active},
    };
    for (const auto& r : reals)
        if (kw_is(key, r.keyword))
            return file->get_coord(value, r.field);
    if (kw_is(key, kKwONLINE_DRC_NAME))
        return file->get_text(value, &drc_name);
    if (kw_is(key, kKwAFFECTING_BOM))
        return file->get_text(value, &affecting_bom);
    if (kw_is(key, kKwAFFECTING_BOM_CHANGED))
        return file->get_int(value, &affecting_bom_changed);
    if (kw_is(key, kKwUNITS))
        return odb_check_units(file, value);
    int result = odb_read_check(file, &drc, kOdbDrcKeys, key, value);
    if (result < 0)
        result = odb_read_check(file, &net, kOdbNetKeys, key, value);
    if (result >= 0)
        return result;
    file->unknown_record(key);
    return 0;
}

OdbBlockRecord* OdbStepHeader::OpenChild(OdbBlockFile* file, const OdbName& keyword)
{
    if (keyword.empty())
        return this;
    if (!kw_is(keyword, kKwSTEP_REPEAT)) {
        file->unknown_record(keyword);
        return this;
    }
    OdbStepRepeat* repeat = new OdbStepRepeat;
    if (!repeat) {
        file->report_error(msg_status_text(7));
        return nullptr;
    }
    repeats.Add(repeat);
    return repeat;
}
