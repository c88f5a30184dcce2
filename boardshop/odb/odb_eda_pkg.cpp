// EDA packages, their pins and the outline records (circle, square,
// rectangle, contour) of both: reading and writing.
#include <cstdio>
#include <string>
#include <unordered_set>

#include "frame/frame.h"
#include "odb/odb_eda.h"

namespace {

void odb_pkg_no_memory(OdbRecordFile* file, OdbName* token)
{
    file->report_error(msg_status_text(7));
    file->skip_line();
    file->read_record_name(token);
}

}  // namespace

// ---- outlines --------------------------------------------------------------------------------

OdbOutline* odb_new_outline(const OdbName& keyword)
{
    if (keyword.equals("CR"))
        return new OdbOutlineCircle;
    if (keyword.equals("SQ"))
        return new OdbOutlineSquare;
    if (keyword.equals("RC"))
        return new OdbOutlineRect;
    if (keyword.equals("CT"))
        return new OdbOutlineContour;
    return nullptr;
}

static bool odb_is_outline_keyword(const OdbName& token)
{
    return token.equals("CR") || token.equals("SQ") || token.equals("RC") || token.equals("CT");
}

void odb_read_outlines(OdbRecordFile* file, OdbName* token, OdbOutlineList* list)
{
    while (odb_is_outline_keyword(*token)) {
        OdbOutline* outline = odb_new_outline(*token);
        if (!outline) {
            odb_pkg_no_memory(file, token);
            continue;
        }
        list->Add(outline);
        outline->Read(file, token);
    }
}

int OdbOutlineCircle::Write(OdbRecordFile* file)
{
    file->write_cstr("CR");
    file->write_point(x, y);
    file->write_real(radius);
    file->line_end();
    return 1;
}

int OdbOutlineCircle::Read(OdbRecordFile* file, OdbName* token)
{
    file->get_point_field(&x, &y);
    file->get_coord_field(&radius);
    return file->read_record_name(token);
}

int OdbOutlineSquare::Write(OdbRecordFile* file)
{
    file->write_cstr("SQ");
    file->write_point(x, y);
    file->write_real(half);
    file->line_end();
    return 1;
}

int OdbOutlineSquare::Read(OdbRecordFile* file, OdbName* token)
{
    file->get_point_field(&x, &y);
    file->get_coord_field(&half);
    return file->read_record_name(token);
}

int OdbOutlineRect::Write(OdbRecordFile* file)
{
    file->write_cstr("RC");
    file->write_point(x, y);
    file->write_point(width, height);
    file->line_end();
    return 1;
}

int OdbOutlineRect::Read(OdbRecordFile* file, OdbName* token)
{
    file->get_point_field(&x, &y);
    file->get_point_field(&width, &height);
    return file->read_record_name(token);
}

long OdbOutlineContour::LineCount() const
{
    long lines = 2;
    OdbEach<OdbContour> each(contours);
    while (OdbContour* contour = each.Next())
        lines += contour->LineCount();
    return lines;
}

int OdbOutlineContour::Write(OdbRecordFile* file)
{
    file->write_cstr("CT");
    file->line_end();
    OdbEach<OdbContour> each(contours);
    while (OdbContour* contour = each.Next())
        contour->Write(file);
    file->write_cstr("CE");
    file->line_end();
    return 1;
}

int OdbOutlineContour::Read(OdbRecordFile* file, OdbName* token)
{
    file->read_record_name(token);
    while (!token->empty()) {
        if (token->equals("CE"))
            return file->read_record_name(token);
        if (!token->equals("OB")) {
            char text[kOdbNameMax + 40];
            std::snprintf(text, sizeof text, "Unknown record type \"%s\"", token->c_str());
            file->report_error(text);
            file->skip_line();
            file->read_record_name(token);
            continue;
        }
        OdbContour* contour = new OdbContour;
        if (!contour) {
            odb_pkg_no_memory(file, token);
            continue;
        }
        contours.Add(contour);
        // a polygon cut off by the end of the file has said so already
        if (!contour->Read(file, token))
            break;
    }
    file->report_error("Missing contour end code - CE");
    return 1;
}

long OdbOutlineList::LineCount() const
{
    long lines = 0;
    OdbEach<OdbOutline> each(*this);
    while (OdbOutline* outline = each.Next())
        lines += outline->LineCount();
    return lines;
}

void OdbOutlineList::Write(OdbRecordFile* file)
{
    OdbEach<OdbOutline> each(*this);
    while (OdbOutline* outline = each.Next())
        outline->Write(file);
}

// ---- pins -------------------------------------------------------------------------------------

void OdbEdaPin::Clear()
{
    name.clear();
    index = 0;
    type = 0;
    x = y = hole = 0;
    electrical = mount = 'U';
    outlines.Clear();
}

int OdbEdaPin::Write(OdbRecordFile* file)
{
    static const char kTypes[] = "TBS";
    file->write_cstr("PIN");
    file->write_text(name);
    file->write_char(kTypes[type <= 2 ? type : 0]);
    file->write_point(x, y);
    file->write_real(hole);
    if (electrical != ' ')
        file->write_char(electrical);
    if (mount != ' ')
        file->write_char(mount);
    file->line_end();
    outlines.Write(file);
    return 1;
}

int OdbEdaPin::Read(OdbRecordFile* file, OdbName* token)
{
    file->read_text(&name);
    char ch = 0;
    file->read_char(&ch);
    switch (ch) {
    case 'T': case 't': type = 0; break;
    case 'B': case 'b': type = 1; break;
    case 'S': case 's': type = 2; break;
    default:
        file->report_at_field("Value not valid");
        type = 0;
    }
    file->get_point_field(&x, &y);
    file->get_coord_field(&hole);
    if (file->peek_char(file->delimiters()))
        file->read_char(&electrical);
    if (file->peek_char(file->delimiters()))
        file->read_char(&mount);
    file->read_record_name(token);
    odb_read_outlines(file, token, &outlines);
    return 1;
}

// ---- packages ---------------------------------------------------------------------------------

void OdbEdaPackage::Clear()
{
    properties.Clear();
    name.clear();
    pitch = xmin = ymin = xmax = ymax = 0;
    outlines.Clear();
    pins.Clear();
    footprint = nullptr;
}

long OdbEdaPackage::LineCount() const
{
    long lines = 1 + outlines.LineCount() + properties.count();
    OdbEach<OdbEdaPin> each(pins);
    while (OdbEdaPin* pin = each.Next())
        lines += pin->LineCount();
    return lines;
}

int OdbEdaPackage::Write(OdbRecordFile* file)
{
    file->write_cstr("PKG");
    file->write_text(name);
    file->write_real(pitch);
    file->write_point(xmin, ymin);
    file->write_point(xmax, ymax);
    file->line_end();
    outlines.Write(file);
    WriteProperties(file);
    OdbEach<OdbEdaPin> each(pins);
    while (OdbEdaPin* pin = each.Next())
        pin->Write(file);
    return 1;
}

int OdbEdaPackage::Read(OdbRecordFile* file, OdbName* token)
{
    file->read_text(&name);
    file->get_coord_field(&pitch);
    file->get_point_field(&xmin, &ymin);
    file->get_point_field(&xmax, &ymax);
    file->read_record_name(token);
    odb_read_outlines(file, token, &outlines);
    ReadProperties(file, token);
    // toeprints name a pin by its place in the package: a pin given twice
    // would move every later one up a place
    std::unordered_set<std::string> pin_names;
    while (token->equals("PIN")) {
        OdbEdaPin* pin = new OdbEdaPin;
        if (!pin) {
            odb_pkg_no_memory(file, token);
            continue;
        }
        pin->index = pins.count();
        pins.Add(pin);
        const long line = file->line_number();
        pin->Read(file, token);
        if (!pin->name.empty() && !pin_names.insert(pin->name.c_str()).second) {
            char text[2 * kOdbNameMax + 80];
            std::snprintf(text, sizeof text, "PIN record: field 2 (name) \"%s\": Pin name given twice in package %s",
                          pin->name.c_str(), name.c_str());
            file->report_error_at(line, text);
        }
    }
    return 1;
}

OdbEdaPin* OdbEdaPackage::pin_at(long n) const
{
    if (n < 0 || n >= pins.count())
        return nullptr;
    OdbEach<OdbEdaPin> each(pins);
    OdbEdaPin* pin = each.Next();
    for (long i = 0; i < n; ++i)
        pin = each.Next();
    return pin;
}

int OdbEdaPackage::add_box_outline()
{
    if (!outlines.is_empty())
        return 1;
    OdbOutlineRect* rect = new OdbOutlineRect;
    if (!rect)
        return 0;
    rect->x = xmin;
    rect->y = ymin;
    rect->width = xmax - xmin;
    rect->height = ymax - ymin;
    outlines.Add(rect);
    return 1;
}

void OdbEdaData::complete_packages()
{
    OdbEach<OdbEdaPackage> each(packages);
    while (OdbEdaPackage* package = each.Next())
        package->add_box_outline();
}
