// The profile of a step and the dcodes file of a wheel.
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "frame/frame.h"
#include "model/model.h"
#include "odb/odb_names.h"
#include "odb/odb_profile.h"

namespace {

void odb_profile_unknown(OdbRecordFile* file, OdbName* token)
{
    char text[kOdbTokenMax + 40];
    std::snprintf(text, sizeof text, "Unknown record type \"%s\"", token->c_str());
    file->report_error(text);
    file->skip_line();
    file->read_record_name(token);
}

}  // namespace

// ---- profile ----------------------------------------------------------------------------

OdbProfile::OdbProfile(const OdbProfile& other) : OdbFile(other)
{
    feature = other.feature ? static_cast<OdbFeature*>(other.feature->Clone()) : nullptr;
}

OdbProfile::~OdbProfile()
{
    delete feature;
}

void OdbProfile::Clear()
{
    delete feature;
    feature = nullptr;
}

long OdbProfile::LineCount() const
{
    return feature ? feature->LineCount() + 3 : 0;
}

int OdbProfile::Write(OdbRecordFile* file)
{
    if (!feature)
        return 1;
    file->write_comment("");
    file->write_comment("Layer features");
    file->write_comment("");
    return feature->Write(file);
}

int OdbProfile::Read(OdbRecordFile* file, OdbName* token)
{
    while (!token->empty()) {
        bool known = false;
        OdbFeature* next = odb_new_feature(*token, &known);
        if (!next) {
            if (!known)
                odb_profile_unknown(file, token);
            else {
                if (!token->equals("T") && !token->equals("B"))
                    file->report_error(msg_status_text(7));
                file->skip_line();
                file->read_record_name(token);
            }
            continue;
        }
        // no attribute names here: the feature has no owning file
        delete feature;
        feature = next;
        feature->Read(file, token);
    }
    return 1;
}

int OdbProfile::ProfileToDesign(AppState* app, const OdbPlacement* placement)
{
    if (!feature || !feature->IsSurface())
        return 0;
    auto* surface = static_cast<OdbSurfaceFeature*>(feature);
    auto* contour = static_cast<OdbContour*>(surface->contours.first());
    if (!contour)
        return 0;
    ListHead* outline = vtx_list_new();
    if (!outline)
        return 0;
    const OdbTransform* t = placement ? placement->transform : nullptr;
    const DbPoint add{placement ? placement->origin_x : 0, placement ? placement->origin_y : 0};
    auto append = [&](double x, double y) {
        DbPoint p = point_to_db(OdbPointD{x, y});
        if (t)
            p = t->apply(p, add);
        else
            p = DbPoint{p.x + add.x, p.y + add.y};
        vtx_append(outline, p.x, p.y, 0);
    };
    append(contour->x, contour->y);
    OdbEach<OdbContourSegment> each(contour->segments);
    while (OdbContourSegment* segment = each.Next()) {
        double x, y;
        segment->EndPoint(&x, &y);
        append(x, y);
    }
    const int ok = dsn_set_outline(app, outline);
    vtx_list_free(outline, 1);
    return ok;
}

int OdbProfile::ProfileFromDesign(ListHead* outline, int polarity)
{
    OdbSurfaceFeature* surface = odb_surface_from_vertices(outline, polarity);
    if (!surface)
        return 0;
    delete feature;
    feature = surface;
    return 1;
}

// ---- wheel ----------------------------------------------------------------------------------

void OdbWheelCode::Clear()
{
    dcode = 0;
    symbol.clear();
}

int OdbWheelCode::Write(OdbRecordFile* file)
{
    file->printf("DCODE%ld %s 0 NO_MIRROR\n", long(dcode), symbol.c_str());
    return 1;
}

int OdbWheelCode::Read(OdbRecordFile* file, OdbName* token)
{
    if (!odb_parse_int32(token->c_str() + 5, &dcode))
        file->report_error("Value not valid");
    file->read_text(&symbol);
    // the angle and the mirror word close every D-code line: a line without
    // them was cut, and its symbol name may be cut with it ("rect20x4")
    double angle = 0;
    file->get_angle_field(&angle);
    OdbName mirror;
    file->read_text(&mirror);
    if (!mirror.empty() && !mirror.equals("NO_MIRROR") && !mirror.equals("MIRROR"))
        file->report_at_field("Value not valid");
    file->skip_line();
    return file->read_record_name(token);
}

int OdbWheelFile::Write(OdbRecordFile* file)
{
    OdbEach<OdbWheelCode> each(codes);
    while (OdbWheelCode* code = each.Next())
        code->Write(file);
    return 1;
}

int OdbWheelFile::Read(OdbRecordFile* file, OdbName* token)
{
    while (!token->empty()) {
        if (token->length() < 5 || strncasecmp(token->c_str(), "DCODE", 5) != 0) {
            odb_profile_unknown(file, token);
            continue;
        }
        OdbWheelCode* code = new OdbWheelCode;
        if (!code) {
            file->report_error(msg_status_text(7));
            file->skip_line();
            file->read_record_name(token);
            continue;
        }
        codes.Add(code);
        code->Read(file, token);
    }
    return 1;
}
