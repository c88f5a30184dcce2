// The panel's block of the design file, "*BEGIN_PANEL" to "*END_PANEL": the
// panel's settings and array parameters, its drawing, pads, symbol
// instances, step images, alignment pins and park positions, the panel's
// own sections among the design file's ordinary ones.
#include <cstdio>
#include <strings.h>

#include "design/design.h"
#include "frame/frame.h"
#include "model/model.h"
#include "nced/nced.h"
#include "poly/panel_records.h"
#include "poly/poly.h"
#include "testfix/testfix.h"

namespace {

constexpr int kSecWordSize = 264;  // a word of the block; longer ones are cut

// The whole word must match but letter case does not matter, so "*end_panel" closes the block just
// as "*END_PANEL" does.
bool sec_is(const char* word, const char* keyword)
{
    return strcasecmp(word, keyword) == 0;
}

// Consumes words up to and including the end keyword. Returns 0 when the words run out first,
// which callers pass on as a block cut short.
int sec_skip_to(std::FILE* f, const char* end)
{
    char word[kSecWordSize];
    while (dsn_read_word(f, word, int(sizeof word)))
        if (sec_is(word, end))
            return 1;
    return 0;
}

}  // namespace

// ---- "*PE_PARAMETERS" ---------------------------------------------------------------------------

int pnl_parameters_write(const PanelParams* p, std::FILE* f)
{
    // Writers here return nonzero for failure, so missing arguments give 1; the readers use the
    // opposite sense, 1 for success and 0 for nothing done.
    if (!p || !f)
        return 1;
    // Results are ORed together, so each line is attempted even after a failed one and a single
    // failure still shows in the return value.
    int e = dsn_printf(f, "%s\n", "*PE_PARAMETERS");
    e |= dsn_printf(f, "%s %d\n", "PEDEFAULTDONE", p->defaults_done ? 1 : 0);
    // Stored inverted: manual set writes 0 and manual clear writes 1. The reader turns it back
    // with v[0] == 0, so both sides must change together.
    e |= dsn_printf(f, "%s %d\n", "AUTOCALCULATE", p->manual ? 0 : 1);
    e |= dsn_printf(f, "%s %d\n", "USESPACEBETWEEN", p->use_space_between ? 1 : 0);
    e |= dsn_printf(f, "%s %d\n", "COMPUTECOPIES", p->compute_copies ? 1 : 0);
    e |= dsn_printf(f, "%s %d\n", "IMAGEROTATION", int(p->rotation));
    e |= dsn_printf(f, "%s %ld %ld\n", "IMAGESPACING", long(p->spacing_x), long(p->spacing_y));
    e |= dsn_printf(f, "%s %ld %ld\n", "IMAGECOPIES", long(p->copies_x), long(p->copies_y));
    e |= dsn_printf(f, "%s\n\n", "*END_PE_PARAMETERS");
    return e;
}

// Keywords may come in any order, and a field whose keyword is absent keeps the value it had. An
// unknown keyword is passed over, and its numbers are then read as words that match nothing. Words
// running out before the end keyword also ends the loop, still with 1.
int pnl_parameters_read(PanelParams* p, std::FILE* f)
{
    if (!p || !f)
        return 0;
    char word[kSecWordSize];
    while (dsn_read_word(f, word, int(sizeof word)) && !sec_is(word, "*END_PE_PARAMETERS")) {
        std::int32_t v[2] = {0, 0};
        // The three plain on/off keywords share one path through a pointer to their field; null
        // means the word is one of the others or unknown.
        std::uint8_t* flag = sec_is(word, "USESPACEBETWEEN")  ? &p->use_space_between
                             : sec_is(word, "PEDEFAULTDONE")  ? &p->defaults_done
                             : sec_is(word, "COMPUTECOPIES")  ? &p->compute_copies
                                                               : nullptr;
        if (flag) {
            if (dsn_read_int(f, v))
                *flag = v[0] != 0;
        } else if (sec_is(word, "AUTOCALCULATE")) {
            if (dsn_read_int(f, v))
                p->manual = v[0] == 0;
        } else if (sec_is(word, "IMAGEROTATION")) {
            if (dsn_read_int(f, v))
                p->rotation = v[0];
        } else if (sec_is(word, "IMAGESPACING")) {
            // Both numbers or neither: if only one can be read, the old spacing stays whole
            // instead of mixing a new x with an old y.
            if (dsn_read_ints(f, v, 2) == 2) {
                p->spacing_x = v[0];
                p->spacing_y = v[1];
            }
        } else if (sec_is(word, "IMAGECOPIES")) {
            if (dsn_read_ints(f, v, 2) == 2) {
                p->copies_x = v[0];
                p->copies_y = v[1];
            }
        }
    }
    return 1;
}

// ---- "*PE_IMAGES" -------------------------------------------------------------------------------

// After a write error the remaining images are skipped; the closing
// keyword is still written.
int pnl_images_write(StepImageList* list, std::FILE* f)
{
    if (!list || !f)
        return 1;
    int e = dsn_printf(f, "%s\n", "*PE_IMAGES");
    for (StepImage* im = static_cast<StepImage*>(list->head.first); im && !e; im = im->next) {
        const Box& b = im->box;
        const Box& pb = im->placed_box;
        e |= dsn_printf(f, "%s %d\n", "*PE_IMAGE", int(im->id));
        e |= dsn_printf(f, "%s %ld %ld\n", "IMAGELOC", long(im->loc_x), long(im->loc_y));
        // The angle keeps two decimals in the file, so 33.3333 is read back as 33.33.
        e |= dsn_printf(f, "%s %0.2lf\n", "IMAGEANGLE", im->angle);
        e |= dsn_printf(f, "%s %d\n", "IMAGEMIRROR", int(im->mirror));
        // The order is minx, maxy, maxx, miny, the member order of Box. sec_read_box fills a Box
        // by position, so the order here must match it.
        e |= dsn_printf(f, "%s %ld %ld %ld %ld\n", "IMAGEBBOX", long(b.minx), long(b.maxy), long(b.maxx),
                        long(b.miny));
        e |= dsn_printf(f, "%s %ld %ld %ld %ld\n", "IMAGEBBOXOFFSET", long(pb.minx), long(pb.maxy),
                        long(pb.maxx), long(pb.miny));
        e |= dsn_printf(f, "%s\n\n", "*END_PE_IMAGE");
    }
    e |= dsn_printf(f, "%s\n\n", "*END_PE_IMAGES");
    return e;
}

namespace {

// Fewer than four numbers leave the box as it was.
void sec_read_box(std::FILE* f, Box* box)
{
    std::int32_t v[4] = {0, 0, 0, 0};
    if (dsn_read_ints(f, v, 4) == 4)
        *box = Box{v[0], v[1], v[2], v[3]};
}

// One "*PE_IMAGE" block after its keyword. The image is appended before its
// id is read, so it takes the list's next id first.
int sec_read_image(AppState* state, StepImageList* list, std::FILE* f)
{
    // Without an image the block's words are still consumed up to its end keyword, so reading can
    // go on with the next image.
    StepImage* im = pnl_image_new(state);
    if (!im)
        return sec_skip_to(f, "*END_PE_IMAGE");
    // The image is in the list from here on, so one whose block is cut short stays there with the
    // values read so far.
    pnl_images_append(list, im);
    std::int32_t id = 0;
    if (dsn_read_int(f, &id))
        im->id = id;
    char word[kSecWordSize];
    while (dsn_read_word(f, word, int(sizeof word))) {
        std::int32_t v[2] = {0, 0};
        if (sec_is(word, "*END_PE_IMAGE"))
            return 1;
        if (sec_is(word, "IMAGELOC")) {
            if (dsn_read_ints(f, v, 2) == 2) {
                im->loc_x = v[0];
                im->loc_y = v[1];
            }
        } else if (sec_is(word, "IMAGEANGLE")) {
            dsn_read_angle(f, &im->angle);
        } else if (sec_is(word, "IMAGEMIRROR")) {
            if (dsn_read_int(f, v))
                im->mirror = v[0];
        } else if (sec_is(word, "IMAGEBBOX")) {
            // Both boxes are taken as saved; nothing here works them out from the location, angle
            // or mirror. pnl_enter later sets the images' boxes from the design's extents.
            sec_read_box(f, &im->box);
        } else if (sec_is(word, "IMAGEBBOXOFFSET")) {
            sec_read_box(f, &im->placed_box);
        }
    }
    return 0;
}

}  // namespace

// Ids are read back as saved; the list's next id then follows the highest,
// so a later image never repeats one.
int pnl_images_read(AppState* state, StepImageList* list, std::FILE* f)
{
    if (!list || !f)
        return 0;
    char word[kSecWordSize];
    // An image block that runs out of words stops the loop, but the next id is still settled below
    // and the result is still 1.
    while (dsn_read_word(f, word, int(sizeof word)) && !sec_is(word, "*END_PE_IMAGES"))
        if (sec_is(word, "*PE_IMAGE") && !sec_read_image(state, list, f))
            break;
    // The scan covers the whole list, including images present before this read. Ids 3, 7 and 5
    // give a next id of 8; an empty list gives 1, as in a new model.
    std::int32_t highest = 0;
    for (StepImage* im = static_cast<StepImage*>(list->head.first); im; im = im->next)
        if (im->id > highest)
            highest = im->id;
    list->next_id = highest + 1;
    return 1;
}

// ---- the block ----------------------------------------------------------------------------------

int pnl_has_panel(AppState* app)
{
    // Images, drawn items or pads make a panel; symbols, vents or alignment pins alone do not.
    // Since pnl_enter adds a first image to an empty list, entering the Panel editor with a design
    // that has extents is normally enough.
    PanelModel* panel = app ? app->panel : nullptr;
    if (!panel)
        return 0;
    if (pnl_image_count(panel) > 0)
        return 1;
    ListHead* items = pnl_items(panel);
    ListHead* pads = pnl_pads(panel);
    return (items && items->first) || (pads && pads->first);
}

int pnl_sections_write(PanelModel* panel, std::FILE* f)
{
    if (!panel || !panel->params || !f)
        return 1;
    AppState* app = panel->state;
    PanelParams* p = panel->params;
    // Writing changes the model: with one common border, the four side values are overwritten
    // before the settings go out. The margins do not move, because pnl_border_margins uses the
    // common border while borders_differ is clear.
    if (!p->borders_differ)
        p->border_left = p->border_top = p->border_right = p->border_bottom = p->border;
    // The chain stops at the first section that fails, leaving the block in the file without its
    // end keyword.
    if (dsn_printf(f, "\n%s\n", "*BEGIN_PANEL") || pnl_settings_write(p, f) || pnl_parameters_write(p, f) ||
        dsn_write_graphic_section(app, panel->items, f) || dsn_write_pads(panel->pads, f) ||
        dsn_write_symbol_instances(app, f, panel->symbol_insts))
        return 1;
    // Symbols, images and vents get a section only when their list has an entry; the reader needs
    // none of them to be present.
    if (panel->symbols.first && pnl_symbols_write(&panel->symbols, f))
        return 1;
    if (panel->images.head.first && pnl_images_write(&panel->images, f))
        return 1;
    if (panel->vents.first && pnl_vents_write(&panel->vents, f))
        return 1;
    if (dsn_write_marker_points(f, panel->align_pins) || park_positions_write(f, panel))
        return 1;
    return dsn_printf(f, "%s\n\n", "*END_PANEL");
}

int pnl_sections_read(PanelModel* panel, std::FILE* f, const char* word, char* buffer)
{
    (void)buffer;
    // The caller has already read the opening keyword and passes it as word; with another word
    // nothing is taken from the file.
    if (!panel || !f || !word || !sec_is(word, "*BEGIN_PANEL"))
        return 0;
    AppState* app = panel->state;
    char token[kSecWordSize];
    // Nothing is emptied first: step images are appended to those already in the list, so
    // replacing a panel's content needs pnl_model_reset beforehand.
    while (dsn_read_word(f, token, int(sizeof token)) && !sec_is(token, "*END_PANEL")) {
        // Sections are picked by keyword, not by position. dsn_read_symbol_instances tests the
        // token itself and reports whether it took it, and a token no branch claims falls to the
        // park section reader, so that one must stay last.
        if (sec_is(token, "*PE_SETTINGS"))
            pnl_settings_read(panel->params, f);
        else if (sec_is(token, "*PE_PARAMETERS"))
            pnl_parameters_read(panel->params, f);
        else if (sec_is(token, "*GRAPHIC"))
            dsn_read_graphic_section(app, panel->items, nullptr, f, 0, 0, nullptr);
        else if (sec_is(token, "*PADS1"))
            dsn_read_pads(app, panel->pads, nullptr, f, 0, 0);
        else if (sec_is(token, "*PADTDROPS1"))
            dsn_read_pads(app, panel->pads, nullptr, f, 64, 0);
        else if (dsn_read_symbol_instances(app, f, token, panel->symbol_insts))
            continue;
        else if (sec_is(token, "*PE_SYMBOLS"))
            pnl_symbols_read_section(app, f, &panel->symbols);
        else if (sec_is(token, "*PE_IMAGES"))
            pnl_images_read(app, &panel->images, f);
        else if (sec_is(token, "*PE_VENTS"))
            pnl_vents_read(app, &panel->vents, f);
        else if (sec_is(token, "*MARKER_POINTS"))
            dsn_read_marker_section(app, f, token, panel->align_pins);
        else
            dsn_read_park_section(app, f, token, panel);
    }
    // Linking waits for the whole block because the writer puts symbol instances ahead of the
    // symbols they are linked to. It also runs when the words end before "*END_PANEL".
    pnl_symbols_link_instances(&panel->symbols, panel->symbol_insts);
    return 1;
}
