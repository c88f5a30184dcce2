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

// The font's advance of one character, database units at the style's size.
double dxft_advance(const FontRec* font, const TextStyle& style, unsigned char ch)
{
    if (!font || !font->glyphs || ch < font->first_char || ch > font->last_char)
        return 0;
    const double full = double(font->ascent) + font->descent;
    if (full <= 0)
        return 0;
    return font->glyphs[ch - font->first_char].advance * (style.height / full) * style.x_scale;
}

// The text wrapped to the width (database units): a line break where a line
// would run past it, at the last blank when there is one.
std::string dxft_wrap(const std::string& text, const FontRec* font, const TextStyle& style, double width)
{
    std::string out;
    double sum = 0;
    std::size_t last_blank = std::string::npos;  // in out
    for (char ch : text) {
        if (ch == '\r' || ch == '\n') {
            out += '\r';
            sum = 0;
            last_blank = std::string::npos;
            continue;
        }
        const double a = dxft_advance(font, style, static_cast<unsigned char>(ch));
        if (sum + a <= width || sum == 0) {
            if (ch == ' ')
                last_blank = out.size();
            out += ch;
            sum += a;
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
            sum = 0;
            for (std::size_t k = last_blank + 1; k < out.size(); ++k)
                sum += dxft_advance(font, style, static_cast<unsigned char>(out[k]));
            last_blank = std::string::npos;
        }
        out += ch;
        sum += a;
    }
    return out;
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
    // bottom and middle sit the descent (or half of it) above the point
    const double full = font ? double(font->ascent) + font->descent : 0;
    double dy = 0;
    if (full > 0 && t.valign == 1)
        dy = font->descent * size / full;
    else if (full > 0 && t.valign == 2)
        dy = font->descent * size / full / 2;
    const double a = angle * M_PI / 180.0;
    px = static_cast<std::int32_t>(std::lround(px - dy * std::sin(a)));
    py = static_cast<std::int32_t>(std::lround(py - dy * std::cos(a)));
    if (t.align_given && (t.hjust < 4 || (t.style.vertical && t.hjust == 4)))
        px = qx, py = qy;
    TextStyle* shared = style_get(app, style.font, style.height, style.char_space, style.line_space, style.angle,
                                  style.slant, style.x_scale, style.just, style.flags);
    if (!shared)
        return;
    dxft_add_items(c, text, shared, px, py, qx, qy, dxf_entity_width(c), (flags & kStyleMirror) != 0);
    style_release(app, shared);
}

void dxf_convert_attrib(const DxfContext& c)
{
    if (!c.entity->u.text.visible)
        return;
    dxf_convert_text(c);
}
