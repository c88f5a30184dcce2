// User symbol and wheel translators: their directories read and written,
// a wheel's codes registered with the symbol mapping and made from the
// design's D-code table.
#include <cctype>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "odb/odb_symcache.h"
#include "odb/odb_wheel.h"

namespace {

constexpr int kOdbWheelNameMax = 100;
constexpr int kOdbWheelDecimals = 3;

}  // namespace

// ---- symbol ----------------------------------------------------------------------------

void OdbSymbol::Clear()
{
    OdbTranslator::Clear();
    attributes.Clear();
    features.Clear();
}

int OdbSymbol::Write()
{
    if (!push_own(kOdbPushMakeDir))
        return 0;
    int ok = 1;
    if (!attributes.values.is_empty())
        ok = context->write_record_file(&attributes, "attrlist", kOdbPushDeleteFile);
    if (ok && !features.IsEmpty())
        ok = context->write_record_file(&features, "features", kOdbPushDeleteFile);
    pop();
    return ok;
}

int OdbSymbol::Read()
{
    if (!push_own(kOdbPushOnly))
        return 0;
    int ok = context->read_record_file(&attributes, "attrlist", kOdbPushOnly, false);
    if (ok)
        ok = context->read_record_file(&features, "features", kOdbPushOnly, false);
    pop();
    return ok;
}

// ---- wheel ----------------------------------------------------------------------------------

void OdbWheel::Clear()
{
    OdbTranslator::Clear();
    attributes.Clear();
    dcodes.Clear();
}

int OdbWheel::Write()
{
    if (!push_own(kOdbPushMakeDir))
        return 0;
    int ok = 1;
    if (!attributes.values.is_empty())
        ok = context->write_record_file(&attributes, "attrlist", kOdbPushDeleteFile);
    if (ok)
        ok = context->write_record_file(&dcodes, "dcodes", kOdbPushDeleteFile);
    pop();
    return ok;
}

int OdbWheel::write_dcodes()
{
    if (!push_own(kOdbPushMakeDir))
        return 0;
    const int ok = context->write_record_file(&dcodes, "dcodes", kOdbPushDeleteFile);
    pop();
    return ok;
}

int OdbWheel::Read()
{
    if (!push_own(kOdbPushOnly))
        return 0;
    int ok = context->read_record_file(&attributes, "attrlist", kOdbPushOnly, false);
    if (ok)
        ok = context->read_record_file(&dcodes, "dcodes", kOdbPushOnly, false);
    pop();
    return ok;
}

int OdbWheel::convert(OdbSymbolCache* symbols)
{
    if (!push_own(kOdbPushOnly))
        return 0;
    status("Converting file %s");
    int ok = 1;
    OdbEach<OdbWheelCode> each(dcodes.codes);
    while (OdbWheelCode* code = each.Next())
        if (symbols && symbols->dcode_for(code->symbol.c_str(), 0, 0, code->dcode) < 0)
            ok = 0;
    pop();
    return ok;
}

int OdbWheel::from_aperture_table(ApertureTable* table, int metric)
{
    const int highest = apt_table_highest(table);
    for (int index = 0; index <= highest; ++index) {
        Aperture* aperture = apt_table_get(table, index);
        if (!aperture || !apt_table_entry_defined(table, index) || apt_type(aperture) == kAptCustom)
            continue;
        char name[4 * kOdbWheelNameMax] = "";
        apt_symbol_name(aperture, name, metric ? 1 : 0, kOdbWheelDecimals);
        name[kOdbWheelNameMax] = '\0';
        if (!name[0])
            continue;
        for (char* p = name; *p; ++p)
            *p = char(std::tolower(static_cast<unsigned char>(*p)));
        OdbWheelCode* code = new OdbWheelCode;
        if (!code)
            return 0;
        code->dcode = apt_dcode_of_index(index);
        code->symbol.assign(name);
        dcodes.codes.Add(code);
    }
    return write_dcodes();
}
