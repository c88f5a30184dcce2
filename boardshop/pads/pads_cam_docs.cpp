// PADS import: the photo-plot documents of a V3.0 file's MISC section. A
// second read of the file collects them; each gets a design layer, which the
// build passes fill with copies of the objects the document selects.
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "edit/edit.h"
#include "model/import_guard.h"
#include "model/model.h"
#include "model/records.h"
#include "model/fields.h"
#include "pads/pads_internal.h"
#include "testfix/testfix.h"

namespace {

// Index of the null slot in kPlotKeywords, so no table word can produce it and it can stand for an
// unrecognised word.
constexpr int kPlotKeywordOther = 12;
constexpr int kPlotMiscSection = 20;  // keyword code of the *MISC* line

// The position in this table is the keyword's code, and for the first eleven words it is also a
// bit number in class_masks: DOC_PADS at index 4 gives 1 << 4 = 16. Inserting or reordering words
// would break both the PlotCode values and the mask tests, so the table keeps even words that have
// no case in pcd_keyword.
constexpr const char* kPlotKeywords[] = {
    "DOC_REFDES", "DOC_PARTTYPES", "DOC_ATTRIBUTES", "DOC_TESTPOINTS", "DOC_PADS", "DOC_VIAS", "DOC_ROUTES",
    "DOC_COPPER", "DOC_LINES", "DOC_TEXT", "DOC_KEEPOUTS", "DOC_OUTLINE_LAYERS", nullptr, "DOC_PLOT_TYPE",
    "DOC_DEVICE_TYPE", "DOC_OUTPUT_FILE", "DOC_LAYER_NAMES", "DOC_LAYER_NUMBERS", "DOC_LAYER_TYPES",
    "DOC_FABRICATION_LAYER_NUMBER", "DOC_SCALE", "DOC_ORIENTATION", "DOC_MIRROR", "DOC_JUSTIFICATION", "DOC_OFFSET",
    "DOC_CLIP", "DOC_FIT_OUTPUT", "DOC_NO_PLANE_THERMALS", "DOC_BOARD", "DOC_CONNECTIONS", "DOC_OUTLINES",
    "DOC_PAD_OVERSIZE", "DOC_PLOT_JOBNAME", "DOC_PLOT_OLE", "DOC_MIRROR_REFS", "DOC_SUPRESS_PREFIXES",
    "DOC_PLOT_QUALITY", "DOC_DRILL_CHART", "DOC_CHART_OFFSET", "DOC_ASSEMBLY_OPTION",
};
constexpr int kPlotKeywordCount = int(sizeof kPlotKeywords / sizeof kPlotKeywords[0]);

// Indexes into kPlotKeywords that pcd_keyword acts on. Codes 0 to kCodeClassLast are the object
// classes and share one handler; the rest are cases of its switch.
enum PlotCode {
    kCodeClassLast = 10,
    kCodeOutlineLayers = 11,
    kCodePlotType = 13,
    kCodeLayerNumbers = 17,
    kCodeFabLayer = 19,
    kCodeNoPlaneThermals = 27,
    kCodeBoard = 28,
    kCodeOutlines = 30,
    kCodePadOversize = 31,
    kCodeSuppressPrefixes = 35,
    kCodeAssemblyOption = 39,
};

// The answer steers two decisions: pcd_settle draws on an electrical fabrication layer instead of
// adding a new one, and pads_build_plot_layers builds electrical targets in pass 1 and the others
// in pass 0. Type 2 is the value kPcdNegPlane names further down.
bool pcd_is_electrical(const LayerRec* layer)
{
    const int type = layer->type;
    return type == kPadsTypeTop || type == kPadsTypeInternal || type == 2 || type == 14 || type == kPadsTypeBottom;
}

// the design layer that exists for a PADS layer number
LayerRec* pcd_existing_layer(AppState* app, int number)
{
    // PADS numbers start at 1 and design layers at 0, so number 3 looks up design layer 2. Number
    // 0 and out-of-range numbers yield null.
    if (number <= 0 || number >= kPadsLayerCount)
        return nullptr;
    return lyr_find_existing(app->current_list, number - 1);
}

// Reads tokens[i] unchecked; callers test token_count first. The comparison is case-sensitive, so
// "NONE" counts as a selection.
bool pcd_token_is_none(PadsReader* r, int i) { return std::strcmp(r->tokens[i], "None") == 0; }

// The type of a new document layer: the side's silk, mask or paste type
// when the fabrication layer is that association of an outer copper layer.
int pcd_new_layer_type(int fab_layer)
{
    const PadsLayerInfo& top = g_pads.pads_layers[1];
    // Without a usable max_layer the bottom falls back to layer 1. The bottom tests below then
    // repeat the top tests and can no longer match, so such a layer becomes either a top type or a
    // graphic one.
    const int bottom_number = g_pads.max_layer > 0 && g_pads.max_layer < kPadsLayerCount ? g_pads.max_layer : 1;
    const PadsLayerInfo& bottom = g_pads.pads_layers[bottom_number];
    if (fab_layer == top.assoc_silk_index)
        return kPadsTypeSilkTop;
    if (fab_layer == top.assoc_mask_index)
        return kPadsTypeMaskTop;
    if (fab_layer == top.assoc_paste_index)
        return kPadsTypePasteTop;
    if (fab_layer == bottom.assoc_silk_index)
        return kPadsTypeSilkBottom;
    if (fab_layer == bottom.assoc_mask_index)
        return kPadsTypeMaskBottom;
    if (fab_layer == bottom.assoc_paste_index)
        return kPadsTypePasteBottom;
    return kPadsTypeGraphic;
}

// The layer of a document whose closing brace was read; 2 out of memory.
int pcd_settle(AppState* app, PlotDoc* doc)
{
    const char* type = doc->plot_type;
    // Documents of these three types get a warning and no layer. doc->layer stays null from the
    // zeroed allocation, which makes pads_build_plot_layers pass them by.
    if (std::strcmp(type, "Drill_Drawing") == 0) {
        pads_warn_once(6);
        return kPadsOk;
    }
    if (std::strcmp(type, "NC_Drill") == 0) {
        pads_warn_once(7);
        return kPadsOk;
    }
    if (std::strcmp(type, "Verify_Photo") == 0) {
        pads_warn_once(8);
        return kPadsOk;
    }
    // Only read mode 2 with a fabrication layer given can reuse an existing layer; in every other
    // case fab is null and a new layer is added.
    LayerRec* fab = g_pads.read_mode == 2 && doc->fab_layer != 0 ? pads_layer(app, doc->fab_layer) : nullptr;
    if (fab && pcd_is_electrical(fab)) {
        doc->layer = fab;
        // Document entries hold 1-based PADS numbers while LayerRec numbers start at 0, hence the
        // + 1: design layer 0 matches entry 1.
        for (int i = 0; i < kPlotDocLayers && doc->layer_numbers[i] != 0; ++i)
            if (doc->layer_numbers[i] == fab->number + 1)
                doc->class_masks[i] |= kPlotPads | kPlotVias | kPlotRoutes | kPlotCopper | kPlotLines | kPlotText;
    } else {
        LayerRec* layer = lyr_new_last(app->current_list);
        if (!layer)
            return kPadsNoMemory;
        lyr_put_type(layer, pcd_new_layer_type(doc->fab_layer));
        // Keeps the number of the first layer added for a document; pads_cam_documents_run sets -1
        // beforehand to mean none yet.
        if (g_pads.first_plot_layer == -1)
            g_pads.first_plot_layer = layer->number;
        doc->layer = layer;
    }
    // Both branches reach this point, so a reused fabrication layer is renamed after the document
    // too. The shortening works on a local copy, which leaves doc->name whole for messages.
    char name[sizeof doc->name];
    str_copy_n(name, doc->name, sizeof name);
    cad_short_layer_name(name);
    str_copy_n(doc->layer->name, name, sizeof doc->layer->name);
    return kPadsOk;
}

// One keyword line of a document.
void pcd_keyword(PadsReader* r, PlotDoc* doc, int* last_class)
{
    // Class lines add bits to class_masks, and the other keywords each fill their own field. An
    // unrecognised word gets code 12, which is above the class range, and ends in the default
    // case.
    const int code = pads_plot_keyword(r->tokens[0]);
    if (code <= kCodeClassLast) {
        // Only class lines change *last_class, so this catches a class that directly follows
        // itself among the class lines. DOC_PADS, DOC_VIAS, DOC_PADS is accepted, and the second
        // DOC_PADS adds its bits to the first.
        if (code == *last_class) {
            import_skip(r->line_number, "a second %s line of plot document \"%.40s\" was passed over", r->tokens[0],
                        doc->name);
            return;
        }
        *last_class = code;
        // Token i + 1 is the column of layer entry i. A DOC_PADS line whose columns read "None"
        // and "Y" leaves class_masks[0] alone and sets bit 4 in class_masks[1].
        for (int i = 0; i < kPlotDocLayers && i < r->token_count - 1; ++i)
            if (!pcd_token_is_none(r, i + 1))
                doc->class_masks[i] |= 1u << code;
        return;
    }
    switch (code) {
    case kCodeLayerNumbers:
        // The first zero ends the entry list for pcd_settle and pcd_build_document, so the array
        // is cleared before reading; a shorter second line would otherwise leave old numbers
        // behind its own.
        std::memset(doc->layer_numbers, 0, sizeof doc->layer_numbers);
        for (int i = 0; i < kPlotDocLayers && i < r->token_count - 1; ++i)
            if (pads_tok_int(r, i + 1, &doc->layer_numbers[i])) {
                pads_number_error(r, i + 1);
                return;
            }
        break;
    case kCodeOutlineLayers:
        // Uses layer_numbers, so DOC_LAYER_NUMBERS has to come before this line; with the numbers
        // still zero every outline entry becomes null. With "Y" and number 3 in the same column,
        // the entry becomes design layer 2 if that exists.
        for (int i = 0; i < kPlotDocLayers && i < r->token_count - 1; ++i)
            doc->outline_layers[i] = std::strcmp(r->tokens[i + 1], "Y") == 0 && doc->layer_numbers[i] != 0
                                         ? pcd_existing_layer(r->app, doc->layer_numbers[i])
                                         : nullptr;
        break;
    case kCodeBoard:
        // A word other than "None" switches the board outline on; a line with the keyword alone
        // switches it off.
        doc->board = r->token_count > 1 && !pcd_token_is_none(r, 1);
        break;
    case kCodeOutlines:
        // The first column speaks for components on the top, the second for those on the bottom. A
        // missing column means no outlines on that side.
        doc->outlines_top = r->token_count > 1 && !pcd_token_is_none(r, 1);
        doc->outlines_bottom = r->token_count > 2 && !pcd_token_is_none(r, 2);
        break;
    case kCodeSuppressPrefixes:
        // A failed read and a bare pair of quotes both clear the field, which turns off the prefix
        // test in pads_assembly_filter.
        if (pads_tok_text(r, 1, doc->suppress_prefixes, sizeof doc->suppress_prefixes) ||
            std::strcmp(doc->suppress_prefixes, "\"\"") == 0)
            doc->suppress_prefixes[0] = '\0';
        break;
    case kCodeAssemblyOption:
        if (pads_tok_text(r, 1, doc->assembly_option, sizeof doc->assembly_option))
            doc->assembly_option[0] = '\0';
        break;
    case kCodePlotType:
        // A cleared plot type equals none of the names compared later, so the document is built
        // without any type-specific rule.
        if (pads_tok_text(r, 1, doc->plot_type, sizeof doc->plot_type))
            doc->plot_type[0] = '\0';
        break;
    case kCodeFabLayer:
        if (pads_tok_opt_int(r, 1, &doc->fab_layer))
            return;
        break;
    case kCodeNoPlaneThermals:
        if (pads_tok_opt_int(r, 1, &doc->no_plane_thermals))
            return;
        break;
    case kCodePadOversize:
        // The oversize value is not stored: a nonzero one only raises a warning, and pads are
        // copied at their own size.
        if (r->token_count > 1) {
            double oversize = 0.0;
            if (pads_tok_double(r, 1, &oversize)) {
                pads_number_error(r, 1);
                return;
            }
            if (oversize != 0.0)
                pads_warn_once(3);
        }
        break;
    default:
        // Known keywords that have no case above land here as well as unrecognised words; the line
        // is reported and changes nothing in the document.
        import_skip(r->line_number, "the %.40s line of plot document \"%.40s\" was passed over", r->tokens[0],
                    doc->name);
        break;
    }
}

// The document's name: token 1 and each further token after a "_", cut to
// the field.
void pcd_name(PadsReader* r, PlotDoc* doc)
{
    // Starts empty, so a CAM_DOC_NAME line without further tokens gives an empty name instead of
    // stray characters.
    char text[kPadsLineBuffer] = "";
    for (int i = 1; i < r->token_count; ++i) {
        if (i > 1)
            str_append_n(text, "_", sizeof text);
        str_append_n(text, r->tokens[i], sizeof text);
    }
    str_copy_n(doc->name, text, sizeof doc->name);
}

}  // namespace

// Matches case-sensitively and returns the table index. The null slot has to be skipped because
// strcmp cannot take a null pointer.
int pads_plot_keyword(const char* word)
{
    for (int code = 0; code < kPlotKeywordCount; ++code)
        if (kPlotKeywords[code] && std::strcmp(kPlotKeywords[code], word) == 0)
            return code;
    return kPlotKeywordOther;
}

// Frees the document records only. The layers they point to belong to the layer list and stay in
// the design. The list head ends as null, so a second call does nothing.
void pads_plot_docs_free()
{
    PlotDoc* doc = g_pads.plot_docs;
    while (doc) {
        PlotDoc* next = doc->next;
        mem_free(doc, sizeof *doc);
        doc = next;
    }
    g_pads.plot_docs = nullptr;
}

// Skips to the MISC section, then to its CAM_SECTION PARENT line, then follows the braces and
// appends a PlotDoc for each document name. A file that lacks either line is not an error: it
// returns kPadsOk with no documents added. On failure the documents read so far stay in
// g_pads.plot_docs for the caller to free.
int pads_read_plot_docs(PadsReader* r)
{
    pads_rewind_file(r);
    // The loop below tests the current line before it reads another, so the first line has to be
    // loaded here.
    pads_next_line(r);
    while (!r->at_end && !(r->token_count > 0 && pads_keyword_code(r->line) == kPlotMiscSection))
        pads_next_line(r);
    while (!r->at_end && !(r->token_count > 1 && strcasecmp(r->tokens[0], "CAM_SECTION") == 0 &&
                           strcasecmp(r->tokens[1], "PARENT") == 0))
        pads_next_line(r);
    if (r->at_end)
        return kPadsOk;

    PlotDoc* doc = nullptr;
    // Points at the link to fill next, so documents keep their file order, which is also the order
    // they are built in.
    PlotDoc** tail = &g_pads.plot_docs;
    while (*tail)
        tail = &(*tail)->next;
    // Brace depth gives a line its meaning: CAM_VERSION is read at depth 1, CAM_DOC_NAME at 2 and
    // the document's keyword lines at 3.
    int depth = 0;
    int last_class = -1;
    // Set by the first recognised keyword of the current document. A block without one is closed
    // without calling pcd_settle and so gets no layer.
    bool keyword_read = false;
    for (;;) {
        pads_next_line(r);
        if (r->at_end)
            break;
        if (r->token_count == 0)
            continue;
        const char* t0 = r->tokens[0];
        // Only the first character decides that this is a brace line; whatever follows it on the
        // line is ignored.
        if (t0[0] == '{') {
            ++depth;
            continue;
        }
        if (t0[0] == '}') {
            // Tested before the depth is lowered, because the brace that closes a document is
            // still at depth 3. The layer is settled only here, when the plot type and fabrication
            // layer lines have both had their chance to be read.
            if (depth == 3 && doc && keyword_read) {
                keyword_read = false;
                if (pcd_settle(r->app, doc) != kPadsOk)
                    return kPadsNoMemory;
            }
            // The brace that brings the depth back to 0 ends the section, as does a closing brace
            // that arrives before any opening one.
            if (--depth <= 0)
                break;
            continue;
        }
        if (depth == 1 && std::strcmp(t0, "CAM_VERSION") == 0) {
            // "V" and the number
            double version = 0.0;
            // Skips the leading letter, so "V4.0" gives 4.0. A version line without a number keeps
            // 0.0 and counts as too old below.
            if (r->token_count > 1 && r->tokens[1][0]) {
                if (!field_parse_real(r->tokens[1] + 1, &version)) {
                    pads_number_error(r, 1);
                    return kPadsFailed;
                }
            }
            // "V3.50" gives 3.5 and stops here, while "V3.51" goes on. The result is still
            // kPadsOk: the import continues without these documents, and read mode 0 also keeps
            // pads_build_plot_layers from removing layers.
            if (version < 3.51) {
                pads_message(240, kSeverityWarning);
                g_pads.full_mode = 0;
                g_pads.read_mode = 0;
                return kPadsOk;
            }
        } else if (depth == 2 && std::strcmp(t0, "CAM_DOC_NAME") == 0) {
            auto* added = static_cast<PlotDoc*>(mem_alloc(sizeof(PlotDoc)));
            if (!added)
                return kPadsNoMemory;
            // Later code relies on the zeros: a null next ends the list, a null layer means not
            // settled, and a zero layer number ends the entries.
            std::memset(added, 0, sizeof *added);
            pcd_name(r, added);
            *tail = added;
            tail = &added->next;
            doc = added;
            keyword_read = false;
            // Counts documents that never get a layer as well; the count is the divisor for the
            // progress display.
            ++g_pads.plot_doc_count;
        } else if (depth == 3 && doc) {
            // An unrecognised word does not make the document count as filled, but it still goes
            // to pcd_keyword so that it is reported.
            if (pads_plot_keyword(t0) != kPlotKeywordOther)
                keyword_read = true;
            pcd_keyword(r, doc, &last_class);
        }
    }
    return kPadsOk;
}

// Returns 1 when the component takes part fully, 0 when its reference prefix is suppressed and -1
// when it is left out. Callers drop pads and graphics on -1 only, but labels on anything except 1.
// name may be null; otherwise it receives the device name or the substitute from the assembly
// option.
int pads_assembly_filter(const PlotDoc* doc, const Component* component, char* name, int name_size)
{
    int result = 1;
    if (name && name_size > 0)
        str_copy_n(name, component->device_name ? component->device_name : "", name_size);
    if (doc->assembly_option[0] && std::strcmp(doc->plot_type, "Assembly") == 0 && component->attributes) {
        // Looks for the first ASSEMBLY_OPTIONS attribute without a category; that one alone
        // decides, because the loop ends after it. If its key differs in letter case or it has no
        // value, the search stops with the result still 1.
        for (auto* a = static_cast<AttrRec*>(component->attributes->first); a; a = a->next) {
            if ((a->category && a->category[0]) || !a->key || strcasecmp(a->key, "ASSEMBLY_OPTIONS") != 0)
                continue;
            if (std::strcmp(a->key, "ASSEMBLY_OPTIONS") != 0 || !a->value)
                break;
            const char* value = a->value;
            // The part before the first comma must equal the document's option in full, so "A1"
            // does not match "A10". For option A1, the value "A1,U" gives -1 and "A1,S:R10K" puts
            // "R10K" into name. Without a comma, second points at the terminating zero and neither
            // letter matches.
            const char* comma = std::strchr(value, ',');
            const std::size_t first = comma ? std::size_t(comma - value) : std::strlen(value);
            if (first == std::strlen(doc->assembly_option) && std::strncmp(value, doc->assembly_option, first) == 0) {
                const char* second = comma ? comma + 1 : value + first;
                if (second[0] == 'U') {
                    result = -1;
                } else if (second[0] == 'S' && name && name_size > 0) {
                    if (const char* colon = std::strchr(second, ':'))
                        str_copy_n(name, colon + 1, name_size);
                }
            }
            break;
        }
        if (result != 1)
            return result;
    }
    if (doc->suppress_prefixes[0] && component->refdes) {
        // Holds the reference up to its first digit: "TP12" gives "TP" with n = 2. At most 129
        // characters are taken, leaving room for the terminator.
        char prefix[130];
        std::size_t n = 0;
        while (component->refdes[n] && (component->refdes[n] < '0' || component->refdes[n] > '9') &&
               n + 1 < sizeof prefix) {
            prefix[n] = component->refdes[n];
            ++n;
        }
        prefix[n] = '\0';
        // The list is split at commas and each item is compared whole, so "T" does not suppress
        // "TP12" but "R,TP" does. Blanks are not trimmed.
        const char* p = doc->suppress_prefixes;
        while (*p) {
            const char* end = std::strchr(p, ',');
            const std::size_t len = end ? std::size_t(end - p) : std::strlen(p);
            if (len == n && std::strncmp(p, prefix, n) == 0) {
                result = 0;
                break;
            }
            if (!end)
                break;
            p = end + 1;
        }
    }
    // pcd_flashes drops a component's pads only on -1, so for paste documents a suppressed prefix
    // is raised to that; in other documents it hides just the labels.
    if (result == 0 && std::strcmp(doc->plot_type, "Paste_Mask") == 0)
        result = -1;
    return result;
}

namespace {

constexpr int kAptThermal = 5;
constexpr int kPcdNegPlane = 2;

bool pcd_type_is(const PlotDoc* doc, const char* type) { return std::strcmp(doc->plot_type, type) == 0; }

// Entries can be null between filled ones, so the whole array is scanned instead of stopping at
// the first null.
bool pcd_outline_layer(const PlotDoc* doc, const LayerRec* layer)
{
    for (const LayerRec* outline : doc->outline_layers)
        if (outline && outline == layer)
            return true;
    return false;
}

bool pcd_bottom_component(const Component* component) { return component->mirror != 0; }

// A test point of the flash's net at exactly its place whose side layer, or
// that layer's solder-mask association, is the entry's PADS layer.
bool pcd_test_point_here(NetRec* net, std::int32_t x, std::int32_t y, int entry_number)
{
    // A flash without a net has no test points to match and gives false.
    ListHead* list = net ? net_test_points(net) : nullptr;
    for (auto* tp = list ? static_cast<TestPoint*>(list->first) : nullptr; tp; tp = tp->next) {
        if (tp->x != x || tp->y != y)
            continue;
        // Side 1 stands for PADS layer 1 and any other value for the last copper layer. With
        // max_layer 4, a test point on side 2 matches entry 4 and the entry that is layer 4's mask
        // association.
        const int side_layer = tp->side == 1 ? 1 : g_pads.max_layer;
        if (side_layer == entry_number)
            return true;
        if (side_layer > 0 && side_layer < kPadsLayerCount &&
            g_pads.pads_layers[side_layer].assoc_mask_index == entry_number)
            return true;
    }
    return false;
}

bool pcd_thermal_dcode(AppState* app, int dcode)
{
    // A D-code without an aperture counts as not thermal, so its flash is handled like an ordinary
    // pad.
    Aperture* aperture = apt_table_get(app->apertures, dcode);
    return aperture && apt_shape_type(aperture) == kAptThermal;
}

void pcd_copy_pad(AppState* app, const PlotDoc* doc, const WalkFlash& flash)
{
    // Copies go into the design's own pad list, not into a net's, and keep the position and
    // aperture of the flash.
    pad_create(app, design_pads(app), flash.x, flash.y, doc->layer, flash.aperture, nullptr, 1);
}

// Pads (vias false) or vias (vias true) of the source layer for entry i.
void pcd_flashes(AppState* app, const PlotDoc* doc, LayerRec* source, int i, std::uint32_t mask, bool vias,
                 bool assembly_like)
{
    const bool pads = (mask & kPlotPads) != 0;
    // True when the entry asks for test points but not for pads; component pads then need a
    // matching test point.
    const bool test_points_only = !pads && (mask & kPlotTestPoints) != 0;
    // In a plane document with thermals switched off, thermal flashes of vias on the negative
    // plane are left uncopied.
    const bool plane_source = pcd_type_is(doc, "Plane") && doc->no_plane_thermals && source->type == kPcdNegPlane;
    const int entry = doc->layer_numbers[i];
    FlashWalk* cursor = nullptr;
    WalkFlash flash{};
    // Unwanted flashes are passed over with continue, never break: the walk frees its cursor only
    // when it runs to the end.
    for (int rc = walk_flash_first(app, source, &cursor, &flash); rc == kWalkDelivered;
         rc = walk_flash_next(app, cursor, &flash)) {
        Via* via = walk_flash_via(cursor);
        Component* component = walk_flash_component(cursor);
        if (vias) {
            if (!via)
                continue;
            // Without the via class, a via is still copied when a test point of its net sits
            // exactly on it.
            if ((mask & kPlotVias) == 0 && !pcd_test_point_here(walk_flash_net(cursor), flash.x, flash.y, entry))
                continue;
            if (plane_source && pcd_thermal_dcode(app, flash.aperture))
                continue;
            pcd_copy_pad(app, doc, flash);
            continue;
        }
        // Vias are left to the call with vias set, so an entry that selects both classes does not
        // copy one via twice.
        if (via)
            continue;
        if (!component) {
            // a free pad is copied by a test-point document too
            pcd_copy_pad(app, doc, flash);
            continue;
        }
        CompPin* pin = walk_flash_pin(cursor);
        const bool smt = pin && pin->kind == 1;
        if (pads_assembly_filter(doc, component, nullptr, 0) == -1)
            continue;
        // Applies to surface pads on entries above the copper layers. If the document's first
        // entry is max_layer, pads of unmirrored components are dropped; if it is 1, pads of
        // mirrored ones are. Any other first entry drops neither.
        if (assembly_like && smt && entry > g_pads.max_layer) {
            const bool top_document = doc->layer_numbers[0] == g_pads.max_layer;
            const bool bottom_document = doc->layer_numbers[0] == 1;
            if ((top_document && !pcd_bottom_component(component)) ||
                (bottom_document && pcd_bottom_component(component)))
                continue;
        }
        if (test_points_only && !pcd_test_point_here(walk_flash_net(cursor), flash.x, flash.y, entry))
            continue;
        // Paste documents keep surface pins only; through pins and component flashes without a pin
        // are dropped.
        if (pcd_type_is(doc, "Paste_Mask") && !smt)
            continue;
        pcd_copy_pad(app, doc, flash);
    }
    // a walk run to its end has freed its cursor
}

// A label is a component's text that equals its reference or device name exactly. The low six bits
// of kind hold the item kind; the bits above are flags and have to be masked off before comparing.
bool pcd_is_label(const Item* item, const Component* component)
{
    if (!component || (item->kind & 0x3f) != kItemText || !item->u.text.string)
        return false;
    return (component->refdes && std::strcmp(item->u.text.string, component->refdes) == 0) ||
           (component->device_name && std::strcmp(item->u.text.string, component->device_name) == 0);
}

}  // namespace

// Copies the cursor's current item to target if it passes each numbered step; every return before
// the last step rejects it. walked is the layer the item was found on, reference the layer it is
// judged as lying on. They differ when silk graphics are judged as if on the outer copper layer.
void pads_plot_item_filter(const PlotDoc* doc, AppState* app, LayerRec* walked, LayerRec* reference,
                           LayerRec* target, ItemWalk* cursor, std::uint32_t mask)
{
    Item* item = walk_items_current(cursor);
    if (!item)
        return;
    Component* component = walk_items_component(cursor);
    const int kind = item->kind & 0x3f;
    const bool copper = (item->kind & 0x80) != 0;
    // A free item with a node owner is treated as routed; component items never are.
    const bool routed = !component && walk_items_node_owner(cursor) != nullptr;
    const bool text = kind == kItemText;
    const bool drawn = kind == kItemLine || kind == kItemRect || kind == kItemCircle || kind == kItemArc;
    const bool line_or_arc = kind == kItemLine || kind == kItemArc;
    auto on = [mask](std::uint32_t bits) { return (mask & bits) != 0; };

    // 1. the kinds the mask selects
    bool selected = false;
    // selected is only a vote that step 7 reads; the steps between can still reject the item. Step
    // 7 also lets copper-flagged text through without it when the copper class is on, or for
    // component text when the pad class is on.
    if (text && on(kPlotRefdes | kPlotPartTypes | kPlotText))
        selected = true;
    if (drawn && on(kPlotLines))
        selected = true;
    if (line_or_arc && on(kPlotRoutes))
        selected = true;
    if (!text && on(kPlotCopper | kPlotPads))
        selected = true;
    if (on(kPlotOutline))
        selected = true;

    if (!component) {
        // 2. free items belong to their own layer
        if (walked != reference)
            return;
        // The outline bit alone selects every kind, so plain drawn items and texts of the outline
        // layer must still have their own class on.
        if (on(kPlotOutline)) {
            if (drawn && !copper && !routed && !on(kPlotLines))
                return;
            if (text && !on(kPlotText))
                return;
        }
        // 3. free lines and arcs
        if (line_or_arc) {
            // Without the route class, copper lines need the copper class, routed lines are
            // refused and plain ones need the line class. With it, routed lines pass and unrouted
            // ones need the line or copper class.
            if (!on(kPlotRoutes)) {
                if (copper ? !on(kPlotCopper) : routed ? true : !on(kPlotLines))
                    return;
            } else if (!routed && !on(kPlotLines | kPlotCopper)) {
                return;
            }
        }
    } else if (!pcd_is_label(item, component)) {
        // 4. component graphics
        if (pads_assembly_filter(doc, component, nullptr, 0) == -1)
            return;
        const bool outlines = pcd_bottom_component(component) ? doc->outlines_bottom : doc->outlines_top;
        const bool zero = walked == g_pads.zero_layer || walked == g_pads.zero_back_layer;
        // Component graphics pass in two ways: as copper when copper is selected, or as outlines
        // when the component's side has them on and the item lies on an outline layer or a zero
        // layer.
        if (!(copper && on(kPlotCopper)) && !(outlines && (pcd_outline_layer(doc, reference) || zero)))
            return;
    }
    // 5. texts and labels
    if (text) {
        // With a refdes or part-type class but no text class, only labels pass; with neither of
        // those two classes, labels are refused. With all of them on, both labels and other texts
        // stay in.
        const bool label = pcd_is_label(item, component);
        if (on(kPlotRefdes | kPlotPartTypes) && !on(kPlotText) && !label)
            return;
        if (!on(kPlotRefdes | kPlotPartTypes) && label)
            return;
        if (label) {
            // A label needs outlines on for its side and a filter result of exactly 1, so a
            // suppressed prefix hides the label while the pads remain.
            const bool outlines = pcd_bottom_component(component) ? doc->outlines_bottom : doc->outlines_top;
            if (!outlines || pads_assembly_filter(doc, component, nullptr, 0) != 1)
                return;
        }
    }
    // 6. copper and pad documents
    if (on(kPlotCopper | kPlotPads)) {
        // Handles non-copper items when copper is on and lines are off. With pads on and routes
        // off, routed items are refused; in the other combinations only routed items pass.
        if (on(kPlotCopper) && !on(kPlotLines) && !copper) {
            if (on(kPlotPads) && !on(kPlotRoutes)) {
                if (routed)
                    return;
            } else if (!routed) {
                return;
            }
        }
        // Pads without copper refuse free copper, and without routes also routed polygons that
        // lack the copper flag.
        if (on(kPlotPads) && !on(kPlotCopper)) {
            if (!component && copper)
                return;
            if (!on(kPlotRoutes) && routed && kind == kItemPoly && !copper)
                return;
        }
    }
    // 7. the kind must be selected
    if (!selected && !(copper && on(kPlotCopper)) && !(component && copper && on(kPlotPads)))
        return;
    // 8. the copy
    DrawAttr attr{};
    // The copy keeps the item's own attributes except the layer. A component's item goes through
    // the component's transform and a free one is copied with zero offset; both end in the
    // design's item list.
    itm_get_attr(item, &attr);
    attr.layer = target;
    if (component)
        itm_copy_transform(app, item, component, dsn_item_list(app), &attr, 0, 0, 1);
    else
        itm_copy_offset(app, item, dsn_item_list(app), &attr, 0, 0, 1);
}

namespace {

// Accepts a null walked layer and does nothing, so callers can pass in the result of a failed
// layer lookup directly.
void pcd_items(AppState* app, const PlotDoc* doc, LayerRec* walked, LayerRec* reference, std::uint32_t mask)
{
    // a walk of the document's own layer would meet its own copies
    if (!walked || walked == doc->layer)
        return;
    ItemWalk* cursor = nullptr;
    WalkDesc desc{};
    // the copies land on another layer, so the walk never meets them
    for (int rc = walk_items_first(app, walked, &cursor, &desc); rc == kWalkDelivered;
         rc = walk_items_next(app, cursor, &desc))
        pads_plot_item_filter(doc, app, walked, reference, doc->layer, cursor, mask);
    // a walk run to its end has freed its cursor
}

// The larger nominal size of an aperture.
std::int32_t pcd_nominal(AppState* app, int dcode)
{
    // An unknown D-code gives size 0, which still beats the starting value of -1 in
    // pcd_plane_document.
    Aperture* aperture = apt_table_get(app->apertures, dcode);
    if (!aperture)
        return 0;
    const std::int32_t x = apt_size_x(aperture), y = apt_size_y(aperture);
    return x > y ? x : y;
}

// The thermal relief for a plane pad: outer size its larger nominal size,
// inner three quarters of it; -1 for shapes that have no relief.
int pcd_plane_thermal(AppState* app, int dcode)
{
    Aperture* aperture = apt_table_get(app->apertures, dcode);
    if (!aperture)
        return -1;
    switch (apt_shape_type(aperture)) {
    case 1:
    case 2:
    case 7:
    case 9: {
        // An outer size of 100 gives an inner size of 75; fractions are cut, so 101 also gives 75.
        const std::int32_t outer = pcd_nominal(app, dcode);
        return apt_table_find_or_add_shape(app->apertures, kAptThermal, outer, static_cast<std::int32_t>(0.75 * outer),
                                           0.0, nullptr, nullptr);
    }
    default:
        return -1;
    }
}

// A via or component flash of the plane layer, collected before any
// padstack changes under the walk.
struct PcdPlaneFlash {
    // At least one of via and pin is set; pcd_plane_document looks at via first.
    std::int32_t x, y;
    int aperture;
    Via* via;
    CompPin* pin;
};

// The padstack a plane flash gets: a thermal flash loses its plane entry or
// gets a relief sized from the plane pad; any other takes the plane pad.
Padstack* pcd_plane_padstack(AppState* app, const PlotDoc* doc, LayerRec* plane, Padstack* padstack, bool thermal,
                             int plane_dcode)
{
    if (thermal) {
        if (doc->no_plane_thermals)
            return pst_with_layer_dcode(app, padstack, plane, -1);
        // A thermal flash with no plane pad, or one whose shape has no relief, keeps the padstack
        // it has.
        const int relief = plane_dcode >= 0 ? pcd_plane_thermal(app, plane_dcode) : -1;
        return relief >= 0 ? pst_with_layer_dcode(app, padstack, plane, relief) : padstack;
    }
    return plane_dcode >= 0 ? pst_with_layer_dcode(app, padstack, plane, plane_dcode) : padstack;
}

// A plane document: the pads it shows at the vias and pins of the plane
// layer become those padstacks' plane entries (thermals for thermal
// flashes) and are removed.
void pcd_plane_document(AppState* app, const PlotDoc* doc, LayerRec* plane)
{
    std::vector<PcdPlaneFlash> flashes;
    FlashWalk* cursor = nullptr;
    WalkFlash flash{};
    for (int rc = walk_flash_first(app, plane, &cursor, &flash); rc == kWalkDelivered;
         rc = walk_flash_next(app, cursor, &flash)) {
        Via* via = walk_flash_via(cursor);
        // Free pads and component flashes without a pin have no padstack to change here and are
        // not collected.
        CompPin* pin = walk_flash_component(cursor) ? walk_flash_pin(cursor) : nullptr;
        if (via || pin)
            flashes.push_back({flash.x, flash.y, flash.aperture, via, pin});
    }
    // a walk run to its end has freed its cursor
    bool removed_any = false;
    for (const PcdPlaneFlash& f : flashes) {
        // the largest pad at the flash is the plane pad; each larger one
        // found replaces the one before
        int plane_dcode = -1;
        // Starts below zero so that a pad of size 0 can still become the plane pad.
        std::int32_t largest = -1;
        // Keeps the position of the search between calls, so it has to start as null for each
        // flash.
        RefNode* near = nullptr;
        for (PadNode* pad = cad_pad_near_next(f.x, f.y, doc->layer, 10, &near); pad;
             pad = cad_pad_near_next(f.x, f.y, doc->layer, 10, &near)) {
            // A pad taken for an earlier flash is only flagged and still turns up in the search;
            // skipping it keeps one pad from serving two flashes.
            if (pad_is_removed(pad))
                continue;
            const int dcode = pad_dcode(app, pad);
            const std::int32_t size = pcd_nominal(app, dcode);
            // Only a pad larger than those before it is taken and removed. Found in the order 40,
            // 60, 50, the first two are removed, 60 becomes the plane pad and 50 stays.
            if (size <= largest)
                continue;
            largest = size;
            pad_set_removed(pad, 1);
            removed_any = true;
            plane_dcode = dcode;
        }
        const bool thermal = pcd_thermal_dcode(app, f.aperture);
        if (f.via) {
            Padstack* made = pcd_plane_padstack(app, doc, plane, via_padstack(f.via), thermal, plane_dcode);
            if (made)
                via_swap_padstack(f.via, &made);
        } else if (Padstack* padstack = pin_padstack(f.pin)) {
            // a surface pin takes the plane pad even on a thermal flash
            const bool pin_thermal = thermal && pin_kind(f.pin) != 1;
            if (Padstack* made = pcd_plane_padstack(app, doc, plane, padstack, pin_thermal, plane_dcode))
                pin_set_padstack(f.pin, made);
        }
    }
    if (!removed_any)
        return;
    // References are purged before the pads, so that none is left pointing at a pad that is gone.
    // Net lists are purged too, because the search is by place and layer and can flag a net's pad.
    pad_ref_purge(app, lyr_pad_refs(plane));
    if (doc->layer != plane)
        pad_ref_purge(app, lyr_pad_refs(doc->layer));
    pad_list_purge(app, design_pads(app));
    for (NetRec* net = net_first(app); net; net = net_next(net))
        pad_list_purge(app, net_pads(net));
}

void pcd_build_document(AppState* app, PlotDoc* doc)
{
    const bool assembly_like = pcd_type_is(doc, "Assembly") || pcd_type_is(doc, "Silk_Screen") ||
                               pcd_type_is(doc, "Solder_Mask") || pcd_type_is(doc, "Paste_Mask");
    const bool plane_document = pcd_type_is(doc, "Plane");
    LayerRec* plane = nullptr;
    for (int i = 0; i < kPlotDocLayers && doc->layer_numbers[i] != 0; ++i) {
        LayerRec* source = pads_layer(app, doc->layer_numbers[i]);
        // Set before the skip below, so a document drawn on the plane layer itself still gets its
        // plane step. With several plane entries the last one counts.
        if (plane_document && source && source->type == kPcdNegPlane)
            plane = source;
        // The outline bit goes into a local copy; class_masks keeps only what the file said.
        std::uint32_t mask = doc->class_masks[i];
        if (source && pcd_outline_layer(doc, source))
            mask |= kPlotOutline;
        if (!source || source == doc->layer)
            continue;
        // The test-point class starts both flash calls, since a test point can sit on a pad or on
        // a via.
        if (mask & (kPlotPads | kPlotTestPoints))
            pcd_flashes(app, doc, source, i, mask, false, assembly_like);
        if (mask & (kPlotVias | kPlotTestPoints))
            pcd_flashes(app, doc, source, i, mask, true, assembly_like);
        pcd_items(app, doc, source, source, mask);
        // When silk is not the entry itself, it is judged as lying on the top copper layer. As
        // walked and reference then differ, free silk items are refused and only component
        // graphics and labels can come through.
        if (doc->outlines_top) {
            LayerRec* silk = lyr_first_of_type(app->current_list, kPadsTypeSilkTop);
            pcd_items(app, doc, silk, silk == source ? silk : lyr_first_of_type(app->current_list, kPadsTypeTop),
                      mask);
        }
        if (doc->outlines_bottom) {
            LayerRec* silk = lyr_first_of_type(app->current_list, kPadsTypeSilkBottom);
            pcd_items(app, doc, silk,
                      silk == source ? silk : lyr_first_of_type(app->current_list, kPadsTypeBottom), mask);
        }
        // pads_plot_item_filter compares walked with g_pads.zero_layer, so the global is looked up
        // again before the walk. A design without that layer gives null and the call does nothing.
        g_pads.zero_layer = lyr_find_by_name(app->current_list, "PadsZeroLyr");
        pcd_items(app, doc, g_pads.zero_layer, g_pads.zero_layer, mask);
        if (LayerRec* back = lyr_find_by_name(app->current_list, "PadsZeroBack"))
            pcd_items(app, doc, back, back, mask);
    }
    // Border items are copied without the filter, so the board outline appears whatever classes
    // the entries select. Items owned by a component are left out.
    if (doc->board) {
        if (LayerRec* border = lyr_first_border(app->current_list)) {
            ItemWalk* cursor = nullptr;
            WalkDesc desc{};
            for (int rc = walk_items_first(app, border, &cursor, &desc); rc == kWalkDelivered;
                 rc = walk_items_next(app, cursor, &desc)) {
                Item* item = walk_items_current(cursor);
                if (!item || walk_items_component(cursor))
                    continue;
                DrawAttr attr{};
                itm_get_attr(item, &attr);
                attr.layer = doc->layer;
                itm_copy_offset(app, item, dsn_item_list(app), &attr, 0, 0, 1);
            }
            // a walk run to its end has freed its cursor
        }
    }
    // Has to follow the loop: the plane step searches doc->layer for the pads that the flash
    // copies have just put there.
    if (plane)
        pcd_plane_document(app, doc, plane);
}

}  // namespace

void pads_build_plot_layers(AppState* app, std::int32_t thermal_width, int pass)
{
    // the plane reliefs are sized from the plane pads, not the spoke width
    (void)thermal_width;
    for (PlotDoc* doc = g_pads.plot_docs; doc; doc = doc->next) {
        // Documents without a layer match neither pass. Pass 0 fills the added layers and has to
        // run first, because pass 1 draws on the copper layers that pass 0 reads and then removes
        // layers.
        if (!doc->layer || pcd_is_electrical(doc->layer) != (pass == 1))
            continue;
        pcd_build_document(app, doc);
        // The counter runs on across both passes, while its divisor includes documents without a
        // layer: with four documents, one of them skipped, the display ends at 75.
        ++g_pads.plot_progress;
        if (g_pads.plot_doc_count > 0)
            ui_progress(g_pads.progress_title, g_pads.plot_progress * 100 / g_pads.plot_doc_count);
        if (g_pads.plot_progress >= g_pads.plot_doc_count)
            g_pads.plot_progress = 0;
    }
    if (pass != 1 || g_pads.read_mode != 2)
        return;
    for (LayerRec* layer = lyr_first(app->current_list); layer;) {
        // The successor is fetched first because the layer may be removed before the loop moves
        // on.
        LayerRec* next = lyr_next(layer);
        // Layer numbers start at 0, so this covers PADS layers 1 to max_layer; those that are not
        // electrical are removed once every document has been built from them.
        if (layer->number < g_pads.max_layer && !pcd_is_electrical(layer))
            edit_layer_remove(app, layer->number, 0);
        layer = next;
    }
    lyr_renumber_all(app);
}

// Reads the documents, builds them in two passes and frees the records. Reader, document list and
// progress display are released on the read-failure path as well as on success.
int pads_cam_documents_run(AppState* app, std::FILE* file)
{
    g_pads.progress_title = "Extracting CAM Documents";
    ui_progress(g_pads.progress_title, 0);
    g_pads.meter_closed = 0;
    PadsReader* r = pads_reader_open(app, file);
    if (!r) {
        pads_message(44, kSeverityNoMemory);
        return kPadsFailed;
    }
    // the import dropped the zero layer when it stayed empty
    g_pads.zero_layer = lyr_find_by_name(app->current_list, "PadsZeroLyr");
    // pads_read_plot_docs appends to whatever list it finds, so the list, counters and first-layer
    // marker are reset before it runs.
    g_pads.plot_docs = nullptr;
    g_pads.plot_doc_count = 0;
    g_pads.first_plot_layer = -1;
    g_pads.plot_progress = 0;
    int result = kPadsOk;
    // If reading fails, none of the documents is built, including those already complete.
    if (pads_read_plot_docs(r) != kPadsOk) {
        pads_message(213, kSeverityNoMemory);
        result = kPadsFailed;
    } else {
        pads_build_plot_layers(app, g_pads.thermal_width, 0);
        pads_build_plot_layers(app, g_pads.thermal_width, 1);
    }
    pads_plot_docs_free();
    pads_reader_close(r);
    ui_progress_close();
    g_pads.meter_closed = 1;
    return result;
}
