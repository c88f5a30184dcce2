// PADS import, *TEXT* section and label lines: a text is a header line
// (position, angle, layer, size, justification) and the text line after it,
// drawn in the ROMANSIM stroke font; labels of parts, decals and jumpers
// have a header of their own and, for parts and decals, a text line.
#include <cstring>

#include "aperture/aperture.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "model/records.h"
#include "pads/pads_internal.h"

namespace {

constexpr std::int32_t kPadstLineGap = 63500;  // 5 mils between text lines

bool padst_at_section(PadsReader* r) { return r->at_end || pads_keyword_code(r->line) != 0; }

int padst_word(const char* word, const char* const* words, int count)
{
    for (int i = 0; i < count; ++i)
        if (std::strcmp(word, words[i]) == 0)
            return i + 1;
    return 0;
}

// "N" 0, "Y" or "M" 1, -1 for any other word
int padst_mirror(const char* word)
{
    if (std::strcmp(word, "N") == 0)
        return 0;
    return std::strcmp(word, "Y") == 0 || std::strcmp(word, "M") == 0 ? 1 : -1;
}

int padst_display(const char* word)
{
    static const char* const kWords[] = {"VALUE", "FULL_NAME", "NAME", "FULL_BOTH", "BOTH", "NONE"};
    return padst_word(word, kWords, 6);
}

// The line after the header when it is the next line of the file: an empty
// line, a remark or a section line there means no text, and the reader is
// put back on the header so that the caller reads on from the later line.
const char* padst_text_line(PadsReader* r)
{
    const std::int32_t header = r->line_number;
    PadsMark mark;
    pads_mark(r, &mark);
    if (!pads_next_line(r) || padst_at_section(r) || r->line_number != header + 1) {
        pads_rewind(r, &mark);
        return nullptr;
    }
    const std::size_t n = std::strlen(r->line);
    if (n > 0 && r->line[n - 1] == '\r')
        r->line[n - 1] = '\0';
    return r->line;
}

// The justification word of V3.0 header words; 0 for an unknown word.
int padst_just(const char* horizontal, const char* vertical)
{
    static const char* const kH[] = {"LEFT", "CENTER", "RIGHT"};
    static const char* const kV[] = {"UP", "CENTER", "DOWN"};
    static const int kHBits[] = {kJustLeft, kJustCentre, kJustRight};
    static const int kVBits[] = {kJustTop, kJustCentre, kJustBottom};
    const int h = padst_word(horizontal, kH, 3), v = padst_word(vertical, kV, 3);
    if (!h || !v)
        return 0;
    return kHBits[h - 1] | kVBits[v - 1];
}

struct PadstHeader {
    std::int32_t x, y, level, height, width;
    double angle;
    int mirror;
    int just;
};

// The text header on the current line; 1 (message 34) when it is not one.
int padst_header(PadsReader* r, std::int32_t ox, std::int32_t oy, PadstHeader* h)
{
    bool bad = pads_tok_coord_pair(r, 0, &h->x, &h->y) || pads_tok_angle(r, 2, &h->angle) ||
               pads_tok_int_tn(r, 3, &h->level) || pads_tok_coord(r, 4, &h->height) ||
               pads_tok_coord(r, 5, &h->width);
    h->x += ox;
    h->y += oy;
    h->mirror = 0;
    h->just = kJustLeft | kJustBase;
    if (!bad && g_pads.version >= 5) {
        char words[3][16] = {};
        for (int i = 0; i < 3 && !bad; ++i)
            bad = pads_tok_text(r, 6 + i, words[i], sizeof words[i]) != 0;
        if (!bad) {
            h->mirror = padst_mirror(words[0]);
            h->just = padst_just(words[1], words[2]);
            bad = h->mirror < 0 || h->just == 0;
        }
    } else if (r->token_count >= 7) {
        h->mirror = 1;
    }
    if (bad) {
        pads_line_message(r, 34, kSeverityError);
        return kPadsFailed;
    }
    return kPadsOk;
}

// The style of a text of that header: the import's style in the ROMANSIM
// font, or for a file without version the design's style; 1 (message 217)
// when the font is missing.
int padst_style(PadsReader* r, const PadstHeader& h, TextStyle* style)
{
    if (g_pads.version != 0) {
        const PadsFont* font = pads_font_find("ROMANSIM");
        if (!font) {
            pads_line_message(r, 217, kSeverityError);
            return kPadsFailed;
        }
        *style = g_pads.text_style;
        style->font = font->font;
        style->line_space = kPadstLineGap;
        style->slant = 0.0;
    } else {
        *style = g_pads.design_text_style;
    }
    style->prev = style->next = nullptr;
    style->ref_count = 0;
    style->height = h.height;
    const std::int64_t full = style->font ? std::int64_t(style->font->ascent) + style->font->descent : 0;
    style->char_space = full > 0 ? static_cast<std::int32_t>(std::int64_t(h.height) * 5 / full) : 0;
    style->x_scale = font_width_factor;
    style->angle = h.angle;
    style->flags = static_cast<std::uint8_t>(h.mirror ? style->flags | kStyleMirror : style->flags & ~kStyleMirror);
    style->just = static_cast<std::uint16_t>(h.just);
    return kPadsOk;
}

}  // namespace

int pads_read_text(PadsReader* r, ListHead* items, std::int32_t ox, std::int32_t oy, int index, int layer_check)
{
    AppState* app = r->app;
    PadstHeader h{};
    if (padst_header(r, ox, oy, &h))
        return kPadsFailed;
    LayerRec* layer = pads_layer(app, h.level);
    if (!layer) {
        pads_line_message(r, 35, kSeverityError);
        return kPadsFailed;
    }
    if (g_pads.version >= 5 && layer_check && !pads_piece_layer_ok(app, &layer))
        pads_warn_once(11);  // drawn on its layer all the same
    const DrawAttr attr{layer,
                        apt_table_find_or_add_shape(app->apertures, 1, h.width, h.width, 0.0, nullptr, nullptr), 1,
                        -1};
    TextStyle style{};
    if (padst_style(r, h, &style))
        return kPadsFailed;
    const std::int32_t header = r->line_number;
    if (!pads_next_line(r) || padst_at_section(r) || r->line_number != header + 1)
        return kPadsOk;  // no text line: the reader stays on the later line
    const std::size_t n = std::strlen(r->line);
    if (n > 0 && r->line[n - 1] == '\r')
        r->line[n - 1] = '\0';
    std::int32_t x = h.x, y = h.y;
    if (g_pads.version >= 5) {
        pads_text_origin(r->line, h.x, h.y, &style, &x, &y);
        style.just = kJustLeft | kJustBottom;
    }
    if (!itm_add_text(app, items, r->line, x, y, x, y, &style, &attr, nullptr, index))
        return kPadsNoMemory;
    pads_next_line(r);
    return kPadsOk;
}

int pads_read_text_lines(PadsReader* r, ListHead* items, std::int32_t ox, std::int32_t oy, int count, int index,
                         int layer_check)
{
    for (int i = 0; i < count && !padst_at_section(r); ++i)
        if (const int result = pads_read_text(r, items, ox, oy, index, layer_check))
            return result;
    return kPadsOk;
}

int pads_read_texts(PadsReader* r)
{
    ListHead* items = dsn_item_list(r->app);
    pads_next_line(r);
    while (!padst_at_section(r)) {
        if (const int result = pads_read_text(r, items, 0, 0, 1, 0))
            return result;
        if (!r->at_end && pads_progress(r) == kPadsCancelled)
            return kPadsCancelled;
    }
    return kPadsOk;
}

int pads_text_read(PadsReader* r) { return pads_read_texts(r); }

const char* pads_read_label(PadsReader* r, PadsLabel* label, int no_text)
{
    std::memset(label, 0, sizeof *label);
    label->rotation = 1;
    char word[16] = {};
    pads_tok_text(r, 0, word, sizeof word);
    label->display = padst_display(word);
    bool refused = false;
    if (!label->display) {
        pads_line_message(r, 204, kSeverityError);
        refused = true;
    } else if (r->token_count < 10 || pads_tok_coord_pair(r, 1, &label->x, &label->y) ||
               pads_tok_angle(r, 3, &label->angle) || pads_tok_int(r, 4, &label->level) ||
               pads_tok_coord(r, 5, &label->height) || pads_tok_coord(r, 6, &label->width)) {
        pads_line_message(r, 205, kSeverityError);
        refused = true;
    } else {
        // words out of their tables are shown; the label is used all the same
        static const char* const kH[] = {"LEFT", "CENTER", "RIGHT"};
        static const char* const kV[] = {"DOWN", "CENTER", "UP"};
        static const char* const kRule[] = {"NONE", "ORTHO", "ANGLED"};
        const int mirror = padst_mirror(r->tokens[7]);
        if (mirror < 0)
            pads_line_message(r, 205, kSeverityError);
        label->mirror = static_cast<std::int16_t>(mirror > 0 ? 1 : 0);
        label->h_just = padst_word(r->tokens[8], kH, 3);
        if (!label->h_just)
            pads_line_message(r, 206, kSeverityError);
        label->v_just = padst_word(r->tokens[9], kV, 3);
        if (!label->v_just)
            pads_line_message(r, 207, kSeverityError);
        if (r->token_count > 10) {
            label->rotation = padst_word(r->tokens[10], kRule, 3);
            if (!label->rotation) {
                pads_line_message(r, 208, kSeverityError);
                label->rotation = 1;
            }
        }
    }
    if (no_text) {
        label->kind = 1;
        return refused ? nullptr : r->line;
    }
    // a label takes its two lines, refused or not
    const char* text = padst_text_line(r);
    if (refused || !text || !*text)
        return nullptr;
    label->kind = std::strcmp(text, "Ref.Des.") == 0 ? 1 : std::strcmp(text, "Part Type") == 0 ? 2 : 3;
    return text;
}

int pads_skip_labels(PadsReader* r, int count, const char* owner)
{
    for (int i = 0; i < count; ++i) {
        pads_next_line(r);
        if (padst_at_section(r) || r->token_count == 0 || !padst_display(r->tokens[0]))
            return 1;
        import_skip(r->line_number, "a label of %.60s was passed over", owner);
        padst_text_line(r);
    }
    return 0;
}
