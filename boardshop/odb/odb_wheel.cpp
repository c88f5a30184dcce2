// User symbol and wheel translators: their directories read and written,
// a wheel's codes registered with the symbol mapping and made from the
// design's D-code table.
#include <cctype>

#include <cmath>
#include <cstdio>
#include <string>
#include <cstring>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "frame/frame.h"
#include "poly/poly.h"
#include "odb/odb_layermap.h"
#include "odb/odb_records.h"
#include "odb/odb_symcache.h"
#include "odb/odb_wheel.h"

namespace {

constexpr int kOdbWheelNameMax = 100;
constexpr int kOdbWheelDecimals = 3;
constexpr int kOdbCapNameCapacity = 32;  // custom aperture names: 31 characters

bool odb_cap_name_taken(const char* name, void* list)
{
    return cap_find(static_cast<LibList*>(list), name) != nullptr;
}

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

CapRec* OdbSymbol::make_cap(OdbSymbolCache* symbols, const char* cap_name, const OdbTransform* transform)
{
    AppState* app = context ? context->app : nullptr;
    LibList* caps = app ? cap_library(app, 0) : nullptr;
    if (!caps)
        return nullptr;
    if (converting) {
        char text[kOdbNameMax + 48];
        std::snprintf(text, sizeof text, "Symbol %s contains itself", name.c_str());
        context->log.add_error(text);
        return nullptr;
    }
    if (!push_own(kOdbPushOnly))
        return nullptr;
    status("Converting file %s");
    char unique[kOdbCapNameCapacity] = "";
    std::snprintf(unique, sizeof unique, "%s", cap_name ? cap_name : "");
    unique_name(unique, kOdbCapNameCapacity, odb_cap_name_taken, caps, &context->log);
    CapRec* made = cap_add(caps, unique);
    if (made) {
        converting = 1;
        OdbImportTarget target;
        target.app = app;
        target.symbols = symbols;
        target.log = &context->log;
        target.font = font;
        target.symbol_name = name.c_str();
        features.BuildSymbol(target, made->geometry, transform);
        converting = 0;
    }
    pop();
    return made;
}

CapRec* OdbSymbol::cap(OdbSymbolCache* symbols)
{
    if (!converted)
        converted = make_cap(symbols, name.c_str(), nullptr);
    return converted;
}

int OdbSymbol::export_aperture(AppState* app, int unrotate)
{
    Aperture* aperture = app ? apt_table_get(app->apertures, aperture_index) : nullptr;
    PEGeom* geometry = aperture ? apt_pe_outline(aperture) : nullptr;
    if (!geometry)
        return 0;
    const double rotation = apt_rotation(aperture);
    if (unrotate && std::fabs(rotation) > 1e-6) {
        PEGeom* upright = pe_rotate_copy(geometry, 0, 0, -rotation);
        const int ok = upright ? features.ExportGeometry(upright, kOdbDark) : 0;
        pe_delete_geom(upright);
        return ok;
    }
    return features.ExportGeometry(geometry, kOdbDark);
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
    const std::string member = context->log.member_name(
        "", (std::string("wheels/") + name.c_str() + "/dcodes").c_str());
    const int ok = dcodes.RegisterAll(symbols, &context->log, member.c_str());
    pop();
    return ok;
}

int OdbWheelFile::RegisterAll(OdbSymbolCache* symbols, OdbErrorLog* log, const char* member)
{
    OdbEach<OdbWheelCode> each(codes);
    while (OdbWheelCode* code = each.Next()) {
        if (!symbols || symbols->dcode_for(code->symbol.c_str(), 0, 0, code->dcode) >= 0 || !log)
            continue;
        char text[kOdbWheelNameMax * 4 + 160];
        std::snprintf(text, sizeof text,
                      "%s%sD-code %ld: no aperture can be made of the symbol \"%.*s\"; the D-code is left undefined",
                      member && *member ? member : "", member && *member ? ": " : "", long(code->dcode),
                      kOdbWheelNameMax * 2, code->symbol.c_str());
        log->add_error(text);
    }
    return 1;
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
