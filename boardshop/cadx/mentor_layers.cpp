// The layers file of a Board Station directory (MentorLayer, one per line)
// and the mapping of its names onto design layers: layer types, shortened
// display names, look-ups and the mirror partners of "_1"/"_2" pairs.
#include <cerrno>
#include <cstdint>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cadx/mentor_internal.h"
#include "model/fields.h"
#include "frame/frame.h"
#include "model/import_guard.h"
#include "model/model.h"

namespace {

// LayerRec type codes
constexpr int kMlTop = 0, kMlInternal = 1, kMlNegPlane = 2, kMlBottom = 3, kMlGraphic = 4, kMlBorder = 6,
              kMlSilkTop = 7, kMlSilkBot = 8, kMlMaskTop = 11, kMlMaskBot = 12, kMlPasteTop = 19,
              kMlPasteBot = 20, kMlNcData = 21;

// Ties a keyword code to a layer type. Codes without a row end up as kMlGraphic in
// mentor_layer_type.
struct MentorTypeRow {
    std::int32_t code;
    int type;
};

// Consulted only after the tests on the name in mentor_layer_type have not decided. Those tests
// heed case but the keyword codes do not, so "silkscreen_2" in small letters passes them by and
// still finds its type here.
const MentorTypeRow kMentorLayerTypes[] = {
    {kMkBoardOutline, kMlBorder},   {kMkPanelOutline, kMlBorder},   {kMkDrill, kMlNcData},
    {kMkDrillHoles, kMlNcData},     {kMkMilling, kMlNcData},        {kMkGlueMask, kMlMaskTop},
    {kMkGlueMask1, kMlMaskTop},     {kMkSolderMask, kMlMaskTop},    {kMkSolderMask1, kMlMaskTop},
    {kMkSolderPaste1, kMlMaskTop},  {kMkGlueMask2, kMlMaskBot},     {kMkSolderMask2, kMlMaskBot},
    {kMkSolderPaste2, kMlMaskBot},  {kMkPad1, kMlTop},              {kMkPad2, kMlBottom},
    {kMkPasteMask, kMlPasteTop},    {kMkPasteMask1, kMlPasteTop},   {kMkPasteMask2, kMlPasteBot},
    {kMkPowerMaster, kMlInternal},  {kMkSilkscreen, kMlSilkTop},    {kMkSilkscreen1, kMlSilkTop},
    {kMkSilkscreen2, kMlSilkBot},
};

// A word in capitals and what replaces it in a shortened name.
struct MentorAbbreviation {
    const char* word;
    const char* abbreviation;
};

// The first row that matches wins, so a word must stand before any shorter word it begins with.
// With "PLACE" ahead of "PLACEMENT", the latter would become "PLCMENT" instead of "PLCMNT".
const MentorAbbreviation kMentorAbbreviations[] = {
    {"SILKSCREEN", "SILK"}, {"COMPONENT", "CMP"}, {"DIMENSION", "DIM"}, {"PLACEMENT", "PLCMNT"},
    {"REFERENCE", "REF"},   {"TESTPOINT", "TSTPT"}, {"DRAWING", "DWG"}, {"KEEPOUT", "KPOUT"},
    {"MAXIMUM", "MAX"},     {"MINIMUM", "MIN"},   {"OUTLINE", "OUTL"},  {"ROUTING", "RTG"},
    {"SPACING", "SPCNG"},   {"SPECIAL", "SPCL"},  {"THERMAL", "THML"},  {"BORDER", "BRDR"},
    {"BOTTOM", "BOT"},      {"MASTER", "MSTR"},   {"REFDES", "RFDS"},   {"REGION", "RGN"},
    {"SIGNAL", "SGNL"},     {"SOLDER", "SOLD"},   {"SYMBOL", "SYM"},    {"BOARD", "BRD"},
    {"DRILL", "DRL"},       {"LAYER", "LYR"},     {"MAJOR", "MJR"},     {"MINOR", "MNR"},
    {"PASTE", "PSTE"},      {"PLACE", "PLC"},     {"POWER", "PWR"},     {"PROBE", "PRB"},
    {"ROUTE", "RTE"},       {"BODY", "BDY"},      {"GRID", "GRD"},      {"MASK", "MSK"},
};

// Names whose "_1" and "_2" layers mentor_layer_pairs joins as partners, whatever the layers file
// says about them.
const char* const kMentorPairBases[] = {
    "BREAKOUT", "COMPONENT_BODY_OUTLINE", "DRAWING", "GLUE_MASK", "PAD", "PASTE_MASK", "PIN_ID",
    "PLACE",    "PROBE",                  "PROBE_SYMBOL", "SILKSCREEN", "SOLDER_MASK", "THERMAL",
};

char* mentor_strdup(const std::string& text) { return mentor_text_copy(text.c_str()); }

void mentor_strfree(char* text) { mentor_text_free(text); }

// A layer record: name, number, a word (the layer's kind) and colour; a
// record of a number from 200 on may carry partner names further on.
const FieldRecord kMentorLayerRecord = {"layer", 4, -1};

// Lets names built as strings, such as base + "_1", be looked up.
MentorLayer* mentor_layer_named(const MentorImport* import, const std::string& name)
{
    return mentor_layer_find(import, name.c_str());
}

}  // namespace

// The text must not be null. The block is exactly the length plus the terminator, a size that
// mentor_text_free works out again, so a copy must go back through that function and not through
// free or delete.
char* mentor_text_copy(const char* text)
{
    const std::size_t n = std::strlen(text);
    auto* copy = static_cast<char*>(mem_alloc_or_die(static_cast<std::uint32_t>(n + 1)));
    std::memcpy(copy, text, n + 1);
    return copy;
}

// The size is taken from the text as it stands now. A copy cut short in place would therefore be
// returned with the wrong size. Null is accepted, which suits the optional partner names.
void mentor_text_free(char* text)
{
    if (text)
        mem_free(text, static_cast<std::uint32_t>(std::strlen(text) + 1));
}

// Runs of blanks give no empty words, and a carriage return counts as a blank: "PAD_1  41\t2\r"
// gives "PAD_1", "41" and "2". A line feed is not a separator and would stay in its word.
std::vector<std::string> mentor_split_words(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    // The last word has no blank behind it when the line ends right there.
    if (!word.empty())
        words.push_back(word);
    return words;
}

// One layer record from its fields; 0 with the fault noted when a field is
// damaged or missing.
static int mentor_layer_record(MentorImport* import, Fields* f)
{
    // All checks come before the first allocation, so a damaged record leaves nothing to free and
    // the list untouched.
    std::int32_t number = 0, colour = 0;
    if (!fields_check(f, &kMentorLayerRecord) || !field_int(f, 1, "number", &number) ||
        !field_int(f, 3, "colour", &colour))
        return 0;
    auto* layer = static_cast<MentorLayer*>(mem_alloc_or_die(sizeof(MentorLayer)));
    // The partner names, partner links, design layers and next pointer must start out null: the
    // later passes and mentor_layers_free test them to see what is there.
    std::memset(layer, 0, sizeof *layer);
    layer->name = mentor_text_copy(field_text(f, 0));
    // A name outside the keyword table gets code 0 and the layer is kept all the same.
    layer->code = mentor_keyword(layer->name);
    layer->number = number;
    layer->colour = colour;
    // Fields count from 0, so a record of 17 fields gives only the first partner and one of 18
    // gives both. The names are merely stored here, because a partner may come later in the file;
    // mentor_layer_pairs resolves them.
    if (number >= 200) {
        if (fields_count(f) > 16)
            layer->partner1_name = mentor_text_copy(field_text(f, 16));
        if (fields_count(f) > 17)
            layer->partner2_name = mentor_text_copy(field_text(f, 17));
    }
    // Appending keeps the order of the file, which decides which of two layers of the same name a
    // look-up finds.
    if (import->layer_last)
        import->layer_last->next = layer;
    else
        import->layer_first = layer;
    import->layer_last = layer;
    return 1;
}

// Returns nonzero when the import was already aborted, the file did not open, or reading ended
// with the abort flag set. Layers read before a fault stay in the list until mentor_layers_free.
int mentor_read_layers(MentorImport* import)
{
    if (import->abort)
        return 1;
    std::FILE* file = mentor_open_file(import, import->layers_path, "Layer");
    if (!file)
        return 1;
    mentor_progress_file(file, "Loading Layers");
    ImportFault fault{};
    Fields f;
    f.fault = &fault;
    std::string text;
    long count = 0;
    while (!import->abort && mentor_read_line(file, &text, &import->line_overlong)) {
        ++count;
        // Line numbers start at 1 and include empty and comment lines, so a fault points at the
        // true line of the file.
        f.line = std::int32_t(count);
        f.record = nullptr;
        fields_split(&f, text, FieldSyntax::kBlanks);
        // empty lines and "#" comments hold no layer
        if (fields_count(&f) > 0 && field_text(&f, 0)[0] != '#' && !mentor_layer_record(import, &f)) {
            mentor_error_at(import, count, (std::string(fault.what) + "\n").c_str());
            break;
        }
        if (!mentor_progress_step(count, nullptr)) {
            mentor_cancel(import);
            break;
        }
    }
    // Every way out of the loop is a break or its condition, so the file and the progress display
    // are closed after faults and cancelling as well.
    mentor_close_file(import, file);
    mentor_progress_end();
    return import->abort;
}

// Frees the layers with their names and list nodes, but not the LayerRecs the nodes point to. The
// partner links need no freeing either, as they point at other layers of this list. Each next
// pointer is read before its owner is released.
void mentor_layers_free(MentorImport* import)
{
    for (MentorLayer* line = import->layer_first; line;) {
        MentorLayer* next = line->next;
        for (MentorLayerNode* node = line->design_layers; node;) {
            MentorLayerNode* after = node->next;
            mem_free(node, sizeof(MentorLayerNode));
            node = after;
        }
        mentor_strfree(line->name);
        mentor_strfree(line->partner1_name);
        mentor_strfree(line->partner2_name);
        mem_free(line, sizeof(MentorLayer));
        line = next;
    }
    import->layer_first = import->layer_last = nullptr;
}

// Ignores case and returns the first match in file order, so a later duplicate is never found. A
// null name gives null, which lets an absent partner name be passed straight in.
MentorLayer* mentor_layer_find(const MentorImport* import, const char* name)
{
    if (!name)
        return nullptr;
    for (MentorLayer* line = import->layer_first; line; line = line->next)
        if (str_icompare(line->name, name) == 0)
            return line;
    return nullptr;
}

// The first design layer attached stands for the whole line; null means no line or none attached
// yet.
LayerRec* mentor_layer_of_line(const MentorLayer* line)
{
    return line && line->design_layers ? line->design_layers->layer : nullptr;
}

LayerRec* mentor_layer_of_name(const MentorImport* import, const char* name)
{
    return mentor_layer_of_line(mentor_layer_find(import, name));
}

// Only the first design layer of each line is compared, so one attached second or later is not
// found.
MentorLayer* mentor_line_of_layer(const MentorImport* import, const LayerRec* layer)
{
    for (MentorLayer* line = import->layer_first; line; line = line->next)
        if (layer && mentor_layer_of_line(line) == layer)
            return line;
    return nullptr;
}

// New nodes go to the end so that the layer attached first remains the one mentor_layer_of_line
// returns. Adding the same layer twice makes two nodes.
void mentor_layer_add_design_layer(MentorLayer* line, LayerRec* layer)
{
    if (!line || !layer)
        return;
    auto* node = static_cast<MentorLayerNode*>(mem_alloc_or_die(sizeof(MentorLayerNode)));
    node->next = nullptr;
    node->layer = layer;
    // Walking the links instead of the nodes makes an empty list no special case: the new node is
    // then stored in design_layers itself.
    MentorLayerNode** tail = &line->design_layers;
    while (*tail)
        tail = &(*tail)->next;
    *tail = node;
}

// The tests run from the name to the table, and the first that applies decides. "SIGNAL_3" is
// internal, whereas "SIGNALS" matches neither form and goes on to the table.
int mentor_layer_type(const MentorLayer* line)
{
    const char* name = line->name;
    if (std::strcmp(name, "SIGNAL") == 0 || std::strncmp(name, "SIGNAL_", 7) == 0)
        return kMlInternal;
    if (std::strcmp(name, "POWER") == 0)
        return kMlNegPlane;
    if (std::strncmp(name, "POWER_", 6) == 0) {
        // POWER_ and a number: a plane; POWER_ and letters: graphic
        const char* p = name + 6;
        // A sign may precede the number, so "POWER_+5" and "POWER_-12" are planes. Only the first
        // digit is looked at, which makes "POWER_3V3" a plane too; a bare "POWER_" is graphic.
        if (*p == '+' || *p == '-')
            ++p;
        return *p >= '0' && *p <= '9' ? kMlNegPlane : kMlGraphic;
    }
    if (std::strncmp(name, "SILKSCREEN", 10) == 0) {
        const std::size_t n = std::strlen(name);
        // Only the ending "_2" means the bottom side; "SILKSCREEN", "SILKSCREEN_1" and any other
        // ending count as top.
        return n >= 2 && std::strcmp(name + n - 2, "_2") == 0 ? kMlSilkBot : kMlSilkTop;
    }
    for (const MentorTypeRow& row : kMentorLayerTypes)
        if (row.code == line->code)
            return row.type;
    return kMlGraphic;
}

// The result is either the layer's own name or a static buffer that the next shortening
// overwrites. Callers must not free it, and must copy it to keep it.
const char* mentor_layer_short_name(const MentorLayer* line)
{
    static char shortened[16];
    const char* name = line->name;
    if (std::strlen(name) < 16)
        return name;
    std::string built;
    const char* p = name;
    // Replaces known words wherever they begin and copies other characters singly:
    // "COMPONENT_BODY_OUTLINE_1" becomes "CMP_BDY_OUTL_1".
    while (*p && built.size() < 16) {
        const MentorAbbreviation* hit = nullptr;
        for (const MentorAbbreviation& row : kMentorAbbreviations)
            if (std::strncmp(p, row.word, std::strlen(row.word)) == 0) {
                hit = &row;
                break;
            }
        if (hit) {
            built += hit->abbreviation;
            p += std::strlen(hit->word);
        } else {
            built.push_back(*p++);
        }
    }
    // An abbreviation can carry the text past 16 characters, as 15 plus "PLCMNT" makes 21, so the
    // copy is bounded by the buffer.
    str_copy_n(shortened, built.c_str(), sizeof shortened);
    return shortened;
}

// An empty prefix matches every layer.
int mentor_layer_prefix_match(const MentorLayer* line, const char* prefix)
{
    return str_nicompare(line->name, prefix, static_cast<int>(std::strlen(prefix))) == 0;
}

// Fixed pairs come first, then the partners named in the file. Design layers must be attached
// beforehand, or only the lines are linked and not their LayerRecs.
void mentor_layer_pairs(MentorImport* import)
{
    for (const char* base : kMentorPairBases) {
        const std::string name = base;
        MentorLayer* line = mentor_layer_named(import, name);
        MentorLayer* one = mentor_layer_named(import, name + "_1");
        MentorLayer* two = mentor_layer_named(import, name + "_2");
        if (!line || !one || !two)
            continue;
        // Names read from the file give way to the fixed pair. Fresh copies are stored because
        // each layer frees its own names.
        mentor_strfree(line->partner1_name);
        mentor_strfree(line->partner2_name);
        line->partner1_name = mentor_strdup(one->name);
        line->partner2_name = mentor_strdup(two->name);
        line->partner1 = one;
        line->partner2 = two;
        LayerRec* a = mentor_layer_of_line(one);
        LayerRec* b = mentor_layer_of_line(two);
        if (a && b) {
            lyr_put_partner(a, b);
            lyr_put_partner(b, a);
        }
    }
    for (MentorLayer* line = import->layer_first; line; line = line->next) {
        // Skips layers without a partner name and those the first pass has already linked.
        if (!line->partner1_name || line->partner1)
            continue;
        line->partner1 = mentor_layer_find(import, line->partner1_name);
        line->partner2 = mentor_layer_find(import, line->partner2_name);
        // The second partner may be absent or unknown; then no LayerRecs are joined, though
        // partner1 stays set.
        if (line->partner2) {
            LayerRec* a = mentor_layer_of_line(line->partner1);
            LayerRec* b = mentor_layer_of_line(line->partner2);
            if (a && b) {
                lyr_put_partner(a, b);
                lyr_put_partner(b, a);
            }
        }
    }
}
