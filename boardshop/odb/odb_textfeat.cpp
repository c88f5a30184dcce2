// Text (T) and barcode (B) features of a layer features file: read and
// written back as they came.
#include <cstdio>

#include "aperture/aperture.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "model/records.h"
#include "odb/odb_features.h"
#include "odb/odb_font.h"
#include "odb/odb_layermap.h"
#include "odb/odb_names.h"
#include "poly/poly.h"

void OdbTextFeature::Clear()
{
    x = y = 0;
    font.clear();
    polarity = 0;
    orientation = 0;
    xsize = ysize = width_factor = 0;
    text.clear();
    version = 1;
    attributes.Clear();
}

int OdbTextFeature::Write(OdbRecordFile* file)
{
    file->write_cstr("T");
    file->write_point(x, y);
    file->write_text(font);
    file->write_flag_char(polarity, 'N', 'P', false);
    file->write_int(orientation);
    file->write_point(xsize, ysize);
    file->write_real(width_factor);
    file->printf(" '%s'", text.c_str());
    file->write_int(version);
    WriteLineEnd(file);
    return 1;
}

int OdbTextFeature::Read(OdbRecordFile* file, OdbName* token)
{
    file->get_point_field(&x, &y);
    file->read_text(&font);
    file->get_flag(&polarity, 'N', 'P');
    orientation = odb_read_orientation(file);
    file->get_point_field(&xsize, &ysize);
    // a ratio, held to a size's range: no sane factor comes near it, and the
    // stroke it makes is checked again against the font's line width
    file->get_coord_field(&width_factor);
    file->read_quoted_text(&text);
    file->get_int_field(&version);
    return ReadLineEnd(file, token);
}

void OdbBarcodeFeature::Clear()
{
    x = y = 0;
    barcode.clear();
    font.clear();
    polarity = 0;
    orientation = 0;
    field = 'e';
    width = height = 0;
    full_ascii = checksum = inverted = add_text = 0;
    text_top = 1;
    attributes.Clear();
}

int OdbBarcodeFeature::Write(OdbRecordFile* file)
{
    file->write_cstr("B");
    file->write_point(x, y);
    file->write_text(barcode);
    file->write_text(font);
    file->write_flag_char(polarity, 'N', 'P', false);
    file->write_int(orientation);
    file->write_char(field);
    file->write_point(width, height);
    for (std::uint8_t flag : {full_ascii, checksum, inverted, add_text})
        file->write_flag_char(flag, 'Y', 'N', false);
    file->write_flag_char(text_top, 'T', 'B', false);
    WriteLineEnd(file);
    return 1;
}

int OdbBarcodeFeature::Read(OdbRecordFile* file, OdbName* token)
{
    file->get_point_field(&x, &y);
    file->read_text(&barcode);
    file->read_text(&font);
    file->get_flag(&polarity, 'N', 'P');
    orientation = odb_read_orientation(file);
    file->read_char(&field);
    file->get_point_field(&width, &height);
    for (std::uint8_t* flag : {&full_ascii, &checksum, &inverted, &add_text})
        file->get_flag(flag, 'Y', 'N');
    file->get_flag(&text_top, 'T', 'B');
    return ReadLineEnd(file, token);
}

// ---- texts into the design -----------------------------------------------------------------

namespace {

constexpr int kOdbTextRoundShape = 1;
constexpr int kOdbTextFlags = 0x81;

DbPoint odb_text_place(const OdbPlacement* p, DbPoint point)
{
    const DbPoint origin{p->origin_x, p->origin_y};
    if (p->transform)
        return p->transform->apply(point, origin);
    return DbPoint{point.x + origin.x, point.y + origin.y};
}

void odb_text_log(const OdbImportTarget& t, const char* text)
{
    if (t.log)
        t.log->add_error(text);
}

}  // namespace

int OdbTextFeature::Import(const OdbImportTarget& t)
{
    if (text.empty() || !t.map || !t.entry || !t.placements)
        return 1;
    LayerRec* layer = t.map->layer_for(t.entry, polarity ? kOdbClear : kOdbDark);
    if (!layer)
        return 1;
    return make_items(t, layer, *t.placements);
}

int OdbTextFeature::AddToSymbol(const OdbImportTarget& t, ListHead* items)
{
    if (text.empty() || !t.app)
        return 1;
    // the text item laid out in a scratch list, then its strokes' shape
    ListHead* scratch = lst_new_counted();
    OdbRecordList here;
    auto* place = new OdbPlacement;
    place->items = scratch;
    here.Add(place);
    int ok = make_items(t, nullptr, here);
    const DrawAttr attr{nullptr, -1, 0x81 | (polarity ? 0x02 : 0), 0};
    for (Item* i = itm_first(scratch); i; i = itm_next(i)) {
        PEGeom* shape = pe_from_item(i, t.app->apertures);
        if (shape && !pe_geom_to_items_aper(shape, &attr, 0, items))
            ok = 0;
        pe_delete_geom(shape);
    }
    itm_list_free(scratch);
    return ok;
}

int OdbTextFeature::make_items(const OdbImportTarget& t, LayerRec* layer, const OdbRecordList& placements)
{
    FontRec* font_rec = t.font ? t.font->DesignFont(t.app) : nullptr;
    if (!font_rec) {
        char message[kOdbNameMax + 80];
        std::snprintf(message, sizeof message, "Text \"%s\" left out: the job has no usable standard font",
                      text.c_str());
        odb_text_log(t, message);
        return 0;
    }
    // the stroke: a round aperture of the font's line width times the width
    // factor; each may fit the database while their product does not
    const double stroke_inches = t.font->LineWidth() * width_factor;
    if (!import_coord_ok(stroke_inches * kOdbUnitsPerInch)) {
        char message[kOdbNameMax + 120];
        std::snprintf(message, sizeof message,
                      "Text \"%s\" at %.4f %.4f left out: stroke width %.4f out of range", text.c_str(), x, y,
                      stroke_inches);
        odb_text_log(t, message);
        return 0;
    }
    const std::int32_t stroke = to_db(stroke_inches);
    const int aperture =
        apt_table_find_or_add_shape(t.app->apertures, kOdbTextRoundShape, stroke, stroke, 0, nullptr, nullptr);
    Aperture* shape = aperture >= 0 ? apt_table_get(t.app->apertures, aperture) : nullptr;
    const std::int32_t w = shape ? apt_size_x(shape) : 0;
    const std::int32_t ysize_db = to_db(ysize);
    // The height is (Y - w) x 3/2: a character height at or below the
    // stroke width leaves nothing to draw (and Y = 0 nothing to divide by).
    if (ysize_db <= 0 || std::int64_t(w) >= ysize_db) {
        char message[kOdbNameMax + 120];
        std::snprintf(message, sizeof message,
                      "Text \"%s\" at %.4f %.4f left out: character height %.4f not above the stroke width %.4f",
                      text.c_str(), x, y, ysize, to_inches(w));
        odb_text_log(t, message);
        return 0;
    }
    const double h = to_inches(w) / 2;
    const double a = xsize / 3 + h, b = ysize / 3;
    static const int kVector[8][4] = {
        // x from (a, b), y from (a, b)
        {1, 0, 0, 1}, {0, 1, -1, 0}, {-1, 0, 0, -1}, {0, -1, 1, 0},
        {-1, 0, 0, 1}, {0, -1, -1, 0}, {1, 0, 0, -1}, {0, 1, 1, 0},
    };
    const int* v = kVector[orientation <= 7 ? orientation : 0];
    const DbPoint anchor = point_to_db(OdbPointD{x + v[0] * a + v[1] * b, y + v[2] * a + v[3] * b});
    const std::int32_t height = std::int32_t((std::int64_t(ysize_db) - w) * 3 / 2);
    // the character width the record asks for, as the style's width factor
    // over the font's own advance at that height
    const std::int32_t char_width = std::int32_t(double(height) * (xsize + 0.75 * to_inches(w)) / ysize);
    font_rec->max_advance = char_width;
    const double full = double(font_rec->ascent) + font_rec->descent;
    const double natural = full > 0 ? double(to_db(t.font->xsize)) * height / full : 0;
    const double x_scale = natural > 0 ? char_width / natural : 1.0;
    const int rotation = odb_orient_rotation(orientation);
    const int mirrored = odb_orient_mirrored(orientation);
    OdbTextVarContext variables;
    variables.job = t.job_name;
    variables.step = t.step_name;
    variables.x = anchor.x;
    variables.y = anchor.y;
    OdbName expanded(kOdbNameMax);
    odb_expand(text.c_str(), variables, &expanded);
    const std::int32_t spacing = t.font ? to_db(t.font->offset) : 0;
    TextStyle* style = style_get(t.app, font_rec, height, spacing, height / 8, rotation, 0, x_scale,
                                 kJustLeft | kJustBottom, mirrored ? kStyleMirror : 0);
    if (!style)
        return 0;
    // the box of the text laid out at the anchor gives the item's corners
    Box box{};
    txt_extents(&box, expanded.c_str(), style, anchor.x, anchor.y, anchor.x, anchor.y);
    // the design's box order: {min x, max y, max x, min y}
    const std::int32_t x1 = box.minx, y1 = box.maxy, x2 = box.maxx, y2 = box.miny;
    const std::int32_t d = height / 3;
    DbPoint p{}, q{};
    switch (orientation) {
    case 0: p = {x1, y2 + d}, q = {x2, y1 + d}; break;
    case 1: p = {x1 + d, y1}, q = {x2 + d, y2}; break;
    case 2: p = {x2, y1 - d}, q = {x1, y2 - d}; break;
    case 3: p = {x2 - d, y2}, q = {x1 - d, y1}; break;
    case 4: p = {x2, y2 + d}, q = {x1, y1 + d}; break;
    case 5: p = {x2 - d, y1}, q = {x1 - d, y2}; break;
    case 6: p = {x1, y1 - d}, q = {x2, y2 - d}; break;
    default: p = {x1 + d, y2}, q = {x2 + d, y1}; break;
    }
    int ok = 1;
    OdbEach<OdbPlacement> each(placements);
    while (OdbPlacement* placement = each.Next()) {
        if (!placement->items)
            continue;
        const DbPoint pp = odb_text_place(placement, p), qq = odb_text_place(placement, q);
        int turned = aperture;
        if (turned >= 0 && placement->rotation % 360 != 0)
            turned = apt_table_find_or_add_rotated(t.app->apertures, aperture, placement->rotation);
        const int angle = ((rotation + placement->rotation) % 360 + 360) % 360;
        TextStyle* placed_style = angle == rotation ? style
                                                    : style_get(t.app, font_rec, height, spacing, height / 8, angle,
                                                                0, x_scale, kJustLeft | kJustBottom,
                                                                mirrored ? kStyleMirror : 0);
        const DrawAttr attr{layer, turned, kOdbTextFlags, turned >= 0 ? -1 : 0};
        Item* item = itm_add_text(t.app, placement->items, expanded.c_str(), pp.x, pp.y, qq.x, qq.y, placed_style,
                                  &attr, nullptr, placement->target == 1);
        if (!item)
            ok = 0;
        created = item;
    }
    return ok;
}
