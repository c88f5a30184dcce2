// Features files: the name tables, the reader that hands each line to its
// feature class, the writer, and the line, pad, arc and surface records.
#include <cstdio>

#include "frame/frame.h"
#include "model/model.h"
#include "odb/odb_names.h"
#include "odb/odb_features.h"

namespace {

constexpr const char* kOdbSurfaceEndMissing = "Missing surface end code - SE";

void odb_feat_report_unknown(OdbRecordFile* file, const OdbName& token)
{
    char text[kOdbTokenMax + 40];
    std::snprintf(text, sizeof text, "Unknown record type \"%s\"", token.c_str());
    file->report_error(text);
}

// Skips the rest of the line and reads the next line's token.
int odb_feat_skip_line(OdbRecordFile* file, OdbName* token)
{
    file->skip_line();
    return file->read_record_name(token);
}

}  // namespace

OdbFeature* odb_new_feature(const OdbName& token, bool* known)
{
    *known = true;
    if (token.equals("L"))
        return new OdbLineFeature;
    if (token.equals("P"))
        return new OdbPadFeature;
    if (token.equals("A"))
        return new OdbArcFeature;
    if (token.equals("S"))
        return new OdbSurfaceFeature;
    if (token.equals("T"))
        return new OdbTextFeature;
    if (token.equals("B"))
        return new OdbBarcodeFeature;
    *known = false;
    return nullptr;
}

// ---- orientation codes ------------------------------------------------------------------

int odb_orient_rotation(int code)
{
    if (code < 0 || code > 7)
        return 0;
    return code < 4 ? (4 - code % 4) * 90 % 360 : (code % 4) * 90;
}

int odb_orient_mirrored(int code)
{
    return code > 3 && code <= 7;
}

int odb_orient_code(int rotation, int mirrored)
{
    const int quarter = ((rotation / 90) % 4 + 4) % 4;
    return mirrored ? 4 + quarter : (4 - quarter) % 4;
}

std::uint8_t odb_read_orientation(OdbRecordFile* file)
{
    long code = 0;
    file->get_long_field(&code);
    if (code < 0 || code > 7) {
        file->report_at_field("Invalid orientation, must be in range [0-7]");
        return 0;
    }
    return std::uint8_t(code);
}

// ---- feature base ------------------------------------------------------------------------

void OdbFeature::WriteAttributes(OdbRecordFile* writer)
{
    if (owner)
        OdbAttrHolder::WriteAttributes(writer, owner);
}

int OdbFeature::ReadAttributes(OdbRecordFile* reader, OdbName* token)
{
    token->clear();
    if (!owner)
        return 1;
    return OdbAttrHolder::ReadAttributes(reader, owner, token);
}

const char* OdbFeature::SymbolName(long number) const
{
    OdbNameEntry* entry = owner ? owner->symbol_names.lookup(number) : nullptr;
    return entry ? entry->name.c_str() : nullptr;
}

int OdbFeature::ReadLineEnd(OdbRecordFile* file, OdbName* token)
{
    ReadAttributes(file, token);
    return file->read_record_name(token);
}

void OdbFeature::WriteLineEnd(OdbRecordFile* file)
{
    WriteAttributes(file);
    file->line_end();
}

// ---- line, pad, arc --------------------------------------------------------------------------

void OdbLineFeature::Clear()
{
    xs = ys = xe = ye = 0;
    symbol = 0;
    polarity = 0;
    dcode = 0;
    made_pad = 0;
    attributes.Clear();
}

int OdbLineFeature::Write(OdbRecordFile* file)
{
    file->write_cstr("L");
    file->write_point(xs, ys);
    file->write_point(xe, ye);
    file->write_int(symbol);
    file->write_flag_char(polarity, 'N', 'P', false);
    file->write_int(dcode);
    WriteLineEnd(file);
    return 1;
}

int OdbLineFeature::Read(OdbRecordFile* file, OdbName* token)
{
    file->get_point_field(&xs, &ys);
    file->get_point_field(&xe, &ye);
    file->get_int_field(&symbol);
    file->get_flag(&polarity, 'N', 'P');
    file->get_int_field(&dcode);
    return ReadLineEnd(file, token);
}

void OdbPadFeature::Clear()
{
    x = y = 0;
    symbol = -1;
    polarity = 0;
    dcode = 0;
    orientation = 0;
    created_pads.Clear();
    attributes.Clear();
}

int OdbPadFeature::Write(OdbRecordFile* file)
{
    if (symbol == -1)
        return 1;
    file->write_cstr("P");
    file->write_point(x, y);
    file->write_int(symbol);
    file->write_flag_char(polarity, 'N', 'P', false);
    file->write_int(dcode);
    file->write_int(orientation);
    WriteLineEnd(file);
    return 1;
}

int OdbPadFeature::Read(OdbRecordFile* file, OdbName* token)
{
    file->get_point_field(&x, &y);
    file->get_int_field(&symbol);
    file->get_flag(&polarity, 'N', 'P');
    file->get_int_field(&dcode);
    orientation = odb_read_orientation(file);
    return ReadLineEnd(file, token);
}

void OdbArcFeature::Clear()
{
    xs = ys = xe = ye = xc = yc = 0;
    symbol = 0;
    polarity = 0;
    dcode = 0;
    clockwise = 0;
    attributes.Clear();
}

int OdbArcFeature::Write(OdbRecordFile* file)
{
    file->write_cstr("A");
    file->write_point(xs, ys);
    file->write_point(xe, ye);
    file->write_point(xc, yc);
    file->write_int(symbol);
    file->write_flag_char(polarity, 'N', 'P', false);
    file->write_int(dcode);
    file->write_flag_char(clockwise, 'Y', 'N', false);
    WriteLineEnd(file);
    return 1;
}

int OdbArcFeature::Read(OdbRecordFile* file, OdbName* token)
{
    file->get_point_field(&xs, &ys);
    file->get_point_field(&xe, &ye);
    file->get_point_field(&xc, &yc);
    file->get_int_field(&symbol);
    file->get_flag(&polarity, 'N', 'P');
    file->get_int_field(&dcode);
    file->get_flag(&clockwise, 'Y', 'N');
    return ReadLineEnd(file, token);
}

// ---- surfaces ---------------------------------------------------------------------------------

int OdbLineSegment::Write(OdbRecordFile* file)
{
    file->write_cstr("OS");
    file->write_point(x, y);
    file->line_end();
    return 1;
}

int OdbLineSegment::Read(OdbRecordFile* file, OdbName* token)
{
    file->get_point_field(&x, &y);
    return file->read_record_name(token);
}

void OdbArcSegment::Clear()
{
    xe = ye = xc = yc = 0;
    clockwise = 0;
}

int OdbArcSegment::Write(OdbRecordFile* file)
{
    file->write_cstr("OC");
    file->write_point(xe, ye);
    file->write_point(xc, yc);
    file->write_flag_char(clockwise, 'Y', 'N', false);
    file->line_end();
    return 1;
}

int OdbArcSegment::Read(OdbRecordFile* file, OdbName* token)
{
    file->get_point_field(&xe, &ye);
    file->get_point_field(&xc, &yc);
    file->get_flag(&clockwise, 'Y', 'N');
    return file->read_record_name(token);
}

void OdbContour::Clear()
{
    x = y = 0;
    hole = 0;
    segments.Clear();
}

int OdbContour::Write(OdbRecordFile* file)
{
    file->write_cstr("OB");
    file->write_point(x, y);
    file->write_flag_char(hole, 'H', 'I', false);
    file->line_end();
    OdbEach<OdbContourSegment> each(segments);
    while (OdbContourSegment* segment = each.Next())
        segment->Write(file);
    file->write_cstr("OE");
    file->line_end();
    return 1;
}

int OdbContour::Read(OdbRecordFile* file, OdbName* token)
{
    file->get_point_field(&x, &y);
    file->get_flag(&hole, 'H', 'I');
    file->read_record_name(token);
    while (!token->empty()) {
        if (token->equals("OE")) {
            file->read_record_name(token);
            return 1;
        }
        OdbContourSegment* segment = nullptr;
        if (token->equals("OS"))
            segment = new OdbLineSegment;
        else if (token->equals("OC"))
            segment = new OdbArcSegment;
        else {
            odb_feat_report_unknown(file, *token);
            odb_feat_skip_line(file, token);
            continue;
        }
        if (!segment) {
            file->report_error(msg_status_text(7));
            odb_feat_skip_line(file, token);
            continue;
        }
        segments.Add(segment);
        segment->Read(file, token);
    }
    file->report_error(kOdbSurfaceEndMissing);
    return 0;
}

void OdbSurfaceFeature::Clear()
{
    polarity = 0;
    dcode = 0;
    contours.Clear();
    last_created = nullptr;
    created_count = 0;
    attributes.Clear();
}

int OdbSurfaceFeature::Write(OdbRecordFile* file)
{
    file->write_cstr("S");
    file->write_flag_char(polarity, 'N', 'P', false);
    file->write_int(dcode);
    WriteLineEnd(file);
    OdbEach<OdbContour> each(contours);
    while (OdbContour* contour = each.Next())
        contour->Write(file);
    file->write_cstr("SE");
    file->line_end();
    return 1;
}

int OdbSurfaceFeature::Read(OdbRecordFile* file, OdbName* token)
{
    file->get_flag(&polarity, 'N', 'P');
    file->get_int_field(&dcode);
    ReadLineEnd(file, token);
    while (!token->empty()) {
        if (token->equals("SE")) {
            file->read_record_name(token);
            return 1;
        }
        if (!token->equals("OB")) {
            odb_feat_report_unknown(file, *token);
            odb_feat_skip_line(file, token);
            continue;
        }
        OdbContour* contour = new OdbContour;
        if (!contour) {
            file->report_error(msg_status_text(7));
            odb_feat_skip_line(file, token);
            continue;
        }
        contours.Add(contour);
        // a contour cut off by the end of the file has said so already
        if (!contour->Read(file, token))
            return 1;
    }
    file->report_error(kOdbSurfaceEndMissing);
    return 1;
}

// ---- the file -----------------------------------------------------------------------------------

OdbFeaturesFile::OdbFeaturesFile(const OdbFeaturesFile& other)
    : OdbFile(other), symbol_names(other.symbol_names), attr_names(other.attr_names),
      attr_texts(other.attr_texts), features(other.features)
{
    OdbEach<OdbFeature> each(features);
    while (OdbFeature* feature = each.Next())
        feature->owner = this;
    RebuildArray();
}

void OdbFeaturesFile::Clear()
{
    symbol_names.Clear();
    attr_names.Clear();
    attr_texts.Clear();
    features.Clear();
    array_.clear();
    reserved[0] = reserved[1] = 0;
}

long OdbFeaturesFile::LineCount() const
{
    long lines = 0;
    for (const OdbNameTable* table : {&symbol_names, &attr_names, &attr_texts})
        if (table->count())
            lines += 3 + table->LineCount();
    if (!features.is_empty())
        lines += 3 + features.count();
    return lines;
}

int OdbFeaturesFile::Write(OdbRecordFile* file)
{
    const struct {
        const OdbNameTable* table;
        const char* heading;
    } tables[] = {
        {&symbol_names, "Feature symbol names"},
        {&attr_names, "Feature attribute names"},
        {&attr_texts, "Feature attribute text strings"},
    };
    for (const auto& t : tables) {
        if (!t.table->count())
            continue;
        file->write_comment("");
        file->write_comment(t.heading);
        file->write_comment("");
        const_cast<OdbNameTable*>(t.table)->Write(file);
    }
    if (features.is_empty())
        return 1;
    file->write_comment("");
    file->write_comment("Layer features");
    file->write_comment("");
    OdbEach<OdbFeature> each(features);
    while (OdbFeature* feature = each.Next())
        feature->Write(file);
    return 1;
}

int OdbFeaturesFile::Read(OdbRecordFile* file, OdbName* token)
{
    // the tables stand first, in this order
    if (token->is_char('$'))
        symbol_names.Read(file, token);
    if (token->is_char('@'))
        attr_names.Read(file, token);
    if (token->is_char('&'))
        attr_texts.Read(file, token);
    while (!token->empty()) {
        bool known = false;
        OdbFeature* feature = odb_new_feature(*token, &known);
        if (!feature) {
            if (!known)
                odb_feat_report_unknown(file, *token);
            else
                file->report_error(msg_status_text(7));
            odb_feat_skip_line(file, token);
            continue;
        }
        feature->owner = this;
        features.Add(feature);
        feature->Read(file, token);
    }
    RebuildArray();
    ui_cursor_wait();
    return 1;
}

OdbFeature* OdbFeaturesFile::FeatureAt(long n) const
{
    return n >= 0 && n < long(array_.size()) ? array_[size_t(n)] : nullptr;
}

bool OdbFeaturesFile::IsEmpty() const
{
    return !symbol_names.count() && !attr_names.count() && !attr_texts.count() && features.is_empty();
}

void OdbFeaturesFile::AddFeature(OdbFeature* feature)
{
    if (!feature)
        return;
    feature->owner = this;
    features.Add(feature);
}

void OdbFeaturesFile::RebuildArray()
{
    array_.clear();
    array_.reserve(size_t(features.count()));
    OdbEach<OdbFeature> each(features);
    while (OdbFeature* feature = each.Next())
        array_.push_back(feature);
}

// ---- design outlines as surfaces -----------------------------------------------------------

OdbContour* odb_contour_from_vertices(ListHead* vertices, int hole)
{
    VertexNode* v = vtx_first(vertices);
    if (!v)
        return nullptr;
    OdbContour* contour = new OdbContour;
    if (!contour)
        return nullptr;
    const OdbPointD start = point_to_inches(vtx_location(v));
    contour->x = start.x;
    contour->y = start.y;
    contour->hole = std::uint8_t(hole ? 1 : 0);
    for (v = vtx_next(v); v; v = vtx_next(v)) {
        OdbLineSegment* segment = new OdbLineSegment;
        if (!segment) {
            delete contour;
            return nullptr;
        }
        const OdbPointD p = point_to_inches(vtx_location(v));
        segment->x = p.x;
        segment->y = p.y;
        contour->segments.Add(segment);
    }
    return contour;
}

OdbContour* odb_contour_from_circle(DbPoint centre, std::int32_t radius, int hole)
{
    OdbContour* contour = new OdbContour;
    OdbArcSegment* arc = contour ? new OdbArcSegment : nullptr;
    if (!arc) {
        delete contour;
        return nullptr;
    }
    const OdbPointD start = point_to_inches(DbPoint{std::int32_t(std::int64_t(centre.x) + radius), centre.y});
    const OdbPointD c = point_to_inches(centre);
    contour->x = arc->xe = start.x;
    contour->y = arc->ye = start.y;
    contour->hole = std::uint8_t(hole ? 1 : 0);
    arc->xc = c.x;
    arc->yc = c.y;
    arc->clockwise = 0;
    contour->segments.Add(arc);
    return contour;
}

OdbSurfaceFeature* odb_surface_from_vertices(ListHead* outline, int polarity)
{
    OdbContour* island = odb_contour_from_vertices(outline, 0);
    if (!island)
        return nullptr;
    OdbSurfaceFeature* surface = new OdbSurfaceFeature;
    if (!surface) {
        delete island;
        return nullptr;
    }
    surface->polarity = std::uint8_t(polarity ? 1 : 0);
    surface->dcode = 0;
    surface->contours.Add(island);
    return surface;
}
