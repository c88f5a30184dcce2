// DXF import: TEXT (and MTEXT) and ATTRIB conversion into text items: the
// DXF style, height, width factor, slant, rotation, mirroring and
// justification become a design text style; texts longer than a text item
// holds are cut into pieces, each a line lower than the last.
#include <cmath>
#include <cstring>
#include <string>

#include "cadx/dxf_internal.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

namespace {

// Characters of one text item.
constexpr int kDxftPiece = 510;
constexpr int kDxftSearch = 512;

// The long-line warning appears once per conversion.
int g_dxft_warned = 0;

bool dxft_blank(const char* text)
{
    if (!text || !*text)
        return true;
    for (const char* p = text; *p; ++p)
        if (*p != ' ')
            return false;
    return true;
}

// Database units of one font unit at the style's size and width factor; 0
// without a font or metrics.
double dxft_char_scale(const FontRec* font, const TextStyle& style)
{
    if (!font)
        return 0;
    const double full = double(font->ascent) + font->descent;
    return full > 0 ? style.height / full * style.x_scale : 0;
}

const FontGlyph* dxft_glyph(const FontRec* font, unsigned char ch)
{
    if (!font || !font->glyphs || ch < font->first_char || ch > font->last_char)
        return nullptr;
    return &font->glyphs[ch - font->first_char];
}

// The character's advance and its ink width (the glyph outline's width),
// database units at the style's size.
double dxft_advance(const FontRec* font, double scale, unsigned char ch)
{
    const FontGlyph* g = dxft_glyph(font, ch);
    return g ? g->advance * scale : 0;
}

double dxft_ink(const FontRec* font, double scale, unsigned char ch)
{
    const FontGlyph* g = dxft_glyph(font, ch);
    return g ? (double(g->advance) - font_side_bearing(g)) * scale : 0;
}

// The text wrapped to the width (database units): advances are summed, and
// a character is taken on the line while the sum less its ink width stays
// within the width; past it a blank becomes the line break, else the last
// blank does, else the line runs on.
std::string dxft_wrap(const std::string& text, const FontRec* font, const TextStyle& style, double width)
{
    const double scale = dxft_char_scale(font, style);
    if (scale < 1e-6)
        return text;
    std::string out;
    double sum = 0;
    std::size_t last_blank = std::string::npos;  // in out
    for (char ch : text) {
        const unsigned char code = static_cast<unsigned char>(ch);
        if (ch == '\r' || ch == '\n') {
            out += '\r';
            sum = 0;
            last_blank = std::string::npos;
            continue;
        }
        sum += dxft_advance(font, scale, code);
        if (sum - dxft_ink(font, scale, code) <= width) {
            if (ch == ' ')
                last_blank = out.size();
            out += ch;
            continue;
        }
        if (ch == ' ') {
            out += '\r';
            sum = 0;
            last_blank = std::string::npos;
            continue;
        }
        if (last_blank != std::string::npos) {
            out[last_blank] = '\r';
            sum = dxft_advance(font, scale, code);
            for (std::size_t k = last_blank + 1; k < out.size(); ++k)
                sum += dxft_advance(font, scale, static_cast<unsigned char>(out[k]));
            last_blank = std::string::npos;
        }
        out += ch;
    }
    return out;
}

// The last character's advance less its ink width, in font units, for
// shape fonts (their ink, not the advance, ends a right-justified line); 0
// for the others.
double dxft_shape_bearing(const FontRec* font, const std::string& text)
{
    if (!font || !(font->kind & (kFontShp | kFontShx)) || text.empty())
        return 0;
    const FontGlyph* g = dxft_glyph(font, static_cast<unsigned char>(text.back()));
    return g ? double(font_side_bearing(g)) : 0;
}

// The text's pieces as text items on every design layer.
void dxft_add_items(const DxfContext& c, const std::string& text, TextStyle* style, std::int32_t px,
                    std::int32_t py, std::int32_t qx, std::int32_t qy, std::int32_t width, bool mirrored)
{
    AppState* app = c.model->app;
    LayerRec* layers[64];
    const int n = dxf_design_layers(c, layers, 64);
    const double a = style->angle * M_PI / 180.0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t rest = text.size() - at;
        std::size_t len = rest;
        int lines = 1;
        if (rest >= kDxftPiece) {
            std::size_t found = std::string::npos;
            for (std::size_t k = std::min<std::size_t>(kDxftSearch, rest); k-- > 1;)
                if (text[at + k] == '\r' || text[at + k] == '\n') {
                    found = k;
                    break;
                }
            if (found != std::string::npos) {
                len = found + 1;
                lines = 0;
                for (std::size_t k = 0; k < len; ++k)
                    lines += text[at + k] == '\r' || text[at + k] == '\n';
            } else {
                len = kDxftPiece;
                if (!g_dxft_warned && !(app->command && app->command->macro_running)) {
                    char message[256];
                    str_format(message, sizeof message,
                               "Multiline text with single line longer than %d characters found.\nThe line has been "
                               "broken into multiple lines - check text formatting!",
                               kDxftPiece);
                    ui_message_box(app, message, "DXF Import Warning");
                }
                g_dxft_warned = 1;
            }
        }
        const std::string piece = text.substr(at, len);
        for (int k = 0; k < n; ++k) {
            DrawAttr attr = dxf_attr(c, width, 0);
            attr.layer = layers[k];
            itm_add_text(app, c.target, piece.c_str(), px, py, qx, qy, style, &attr, nullptr, 0);
        }
        at += len;
        // the next piece: lines x size lower in the text's own direction
        const double down = double(lines) * style->height * (mirrored ? -1.0 : 1.0);
        const double dx = down * std::sin(a), dy = -down * std::cos(a);
        px = static_cast<std::int32_t>(std::lround(px + dx)), py = static_cast<std::int32_t>(std::lround(py + dy));
        qx = static_cast<std::int32_t>(std::lround(qx + dx)), qy = static_cast<std::int32_t>(std::lround(qy + dy));
    }
}

// A fitted text is laid out centred across the line between its points;
// the DXF line is its baseline. Both points move to the left of the line by
// half the laid-out height less the descent.
void dxft_fit_points(TextStyle* style, const std::string& text, double descent_share, std::int32_t* px,
                     std::int32_t* py, std::int32_t* qx, std::int32_t* qy)
{
    const double dx = double(*qx) - *px, dy = double(*qy) - *py, len = std::hypot(dx, dy);
    if (len < 1)
        return;
    Box box{};
    txt_extents(&box, text.c_str(), style, 0, 0, static_cast<std::int32_t>(std::lround(len)), 0);
    double h = double(box.maxy) - box.miny;
    if (h <= 0)
        h = style->height;
    const double up = h / 2 - descent_share * h;
    const double nx = -dy / len * up, ny = dx / len * up;
    *px = static_cast<std::int32_t>(std::lround(*px + nx)), *py = static_cast<std::int32_t>(std::lround(*py + ny));
    *qx = static_cast<std::int32_t>(std::lround(*qx + nx)), *qy = static_cast<std::int32_t>(std::lround(*qy + ny));
}

}  // namespace

void dxf_text_warning_reset() { g_dxft_warned = 0; }

void dxf_convert_text(const DxfContext& c)
{
    DxfModel* m = c.model;
    AppState* app = m->app;
    const auto& t = c.entity->u.text;
    if (dxft_blank(t.text))
        return;
    std::int32_t px, py, qx, qy;
    dxf_point_to_db(m, c.matrix, t.insert.x, t.insert.y, &px, &py);
    dxf_point_to_db(m, c.matrix, t.align.x, t.align.y, &qx, &qy);
    TextStyle style{};
    if (app->settings)
        style_copy(&app->settings->text_style, &style);
    const double h = t.style.height > 0 ? t.style.height : m->text_height;
    const std::int32_t height = dxf_len_to_db(m, h);
    const DxfTextStyle* own = dxf_style_find(m, t.style.name);
    FontRec* font = own && own->font ? own->font->font : nullptr;
    if (!font)
        font = font_find_simple(app);
    style.font = font;
    static const int kHorizontal[6] = {kJustLeft, kJustCentre, kJustRight, kJustLeft, kJustLeft, kJustFitted | kJustCentre};
    static const int kVertical[4] = {kJustBase, kJustBottom, kJustCentre, kJustTop};
    int just = kHorizontal[t.hjust];
    if (t.hjust == 4)
        just = t.style.vertical ? kJustCentre : kJustLeft;
    just |= kVertical[t.valign];
    const double mx = t.style.backward && !t.style.upside_down ? -1 : 1;
    const double my = t.style.upside_down && !t.style.backward ? -1 : 1;
    DxfMatrix placement = dxf_identity();
    dxf_mat_rotate(&placement, t.rotation * M_PI / 180.0);
    dxf_mat_scale(&placement, mx, my);
    const DxfTransform p = dxf_mat_decompose(dxf_mat_multiply(placement, c.matrix));
    double angle = p.rotation;
    int flags = 4;
    if (p.mirror)
        flags |= kStyleMirror;
    if (t.style.vertical) {
        angle = std::fmod(angle + 270, 360);
        flags |= kStyleVertical;
    }
    double slant = t.style.oblique + c.transform.oblique;
    slant = slant > 180 ? 180 : slant < -180 ? -180 : slant;
    double size = height;
    if (font && font->ascent - font->leading > 0)
        size = std::trunc((double(font->ascent) + font->descent) * height / (font->ascent - font->leading));
    size = std::trunc(size * std::fabs(c.transform.sy) + 0.5);
    const double x_scale =
        t.style.width_factor * (std::fabs(c.transform.sy) > kDxfEps ? c.transform.sx / c.transform.sy : 1.0);
    style.height = static_cast<std::int32_t>(size > kTextHeightMax ? kTextHeightMax : size);
    style.angle = angle;
    style.slant = slant;
    style.x_scale = x_scale;
    style.just = static_cast<std::uint16_t>(just);
    style.flags = static_cast<std::uint8_t>(flags);
    std::string text = t.text;
    if (t.wrap > 0)
        text = dxft_wrap(text, font, style, dxf_len_to_db(m, t.wrap));
    const double full = font ? double(font->ascent) + font->descent : 0;
    const bool fit = (just & kJustFitted) != 0;
    if (!fit) {
        // right and centre move by a shape font's last bearing (or half);
        // bottom and middle sit the descent (or half of it) above the point
        double dx = 0, dy = 0;
        if (full > 0 && (t.hjust == 1 || t.hjust == 2)) {
            dx = -(dxft_shape_bearing(font, text) * size / full);
            if (t.hjust == 1)
                dx /= 2;
        }
        if (full > 0 && t.valign == 1)
            dy = font->descent * size / full;
        else if (full > 0 && t.valign == 2)
            dy = font->descent * size / full / 2;
        const double a = angle * M_PI / 180.0;
        px = static_cast<std::int32_t>(std::lround(px - (dx * std::cos(a) + dy * std::sin(a))));
        py = static_cast<std::int32_t>(std::lround(py - (dy * std::cos(a) - dx * std::sin(a))));
    }
    if (t.align_given && (t.hjust < 4 || (t.style.vertical && t.hjust == 4)))
        px = qx, py = qy;
    TextStyle* shared = style_get(app, style.font, style.height, style.char_space, style.line_space, style.angle,
                                  style.slant, style.x_scale, style.just, style.flags);
    if (!shared)
        return;
    if (fit && full > 0)
        dxft_fit_points(shared, text, font->descent / full, &px, &py, &qx, &qy);
    dxft_add_items(c, text, shared, px, py, qx, qy, dxf_entity_width(c), (flags & kStyleMirror) != 0);
    style_release(app, shared);
}

void dxf_convert_attrib(const DxfContext& c)
{
    if (!c.entity->u.text.visible)
        return;
    dxf_convert_text(c);
}
