// DRC rules files: one DrcPass as keyword lines ("DRC_Rules_File_V2"), its
// layers by type or type group only, and the older headerless keyword file;
// and the macro commands drc_LoadPass@ and drc_SavePass@ built on them.
#include "checks/checks.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "frame/frame.h"
#include "model/fields.h"
#include "model/import_guard.h"
#include "model/model.h"

const char* const drc_rules_keywords[] = {
    // the older format
    "English_Track_To_Track", "English_Track_To_Pad", "English_Pad_To_Pad", "English_Outline_Clearance",
    "English_Min_Track_Size", "English_Min_Pad_Size", "Metric_Track_To_Track", "Metric_Track_To_Pad",
    "Metric_Pad_To_Pad", "Metric_Outline_Clearance", "Metric_Min_Track_Size", "Metric_Min_Pad_Size",
    "Track_to_Track_DcodeFilter", "Track_to_Pad_DcodeFilter", "Pad_to_Pad_DcodeFilter",
    // the current format: header, name, unit line and unit words, then its lines in written order
    "DRC_Rules_File_V2", "Pass_Name", "Data_Format", "English", "Metric",
    "Track_To_Track", "Track_To_Pad", "Pad_To_Pad", "Outline", "Min_Track", "Min_Pad", "Redundant_Pad",
    "Track_to_Track_DcodeFilter", "Track_to_Pad_DcodeFilter", "Pad_to_Pad_DcodeFilter", "Min_Trk_DcodeFilter",
    "Min_Pad_DcodeFilter", "Lyr_List_Generic_Lyr", "Pad_Mask_Top", "Pad_Mask_Bot", "Drill_Mask", "Drill_Pad",
    "Drill_Mask_Drill_Lyr", "Drill_Mask_Mask_Lyr", "Drill_Pad_Drill_Lyr", "Drill_Pad_Pad_Lyr",
    "Annular_Ring_DcodeFilter", "Annular_Ring_ToolRefFilter", "Drills_WO_Pads", "Pads_WO_Drills",
    "Drills_To_Copper", "UnplatedDrills_To_Copper", "Special_Chk_Drill_Lyr", "Special_Chk_Copper_Lyr",
    nullptr,
};

namespace {

constexpr int kRfLine = 79;  // characters a line, a word or a text keeps
constexpr int kRfMils = 0;
constexpr int kRfMm = 1;

// Places in the keyword table.
constexpr int kRfHeader = 15;
constexpr int kRfPassName = 16;
constexpr int kRfDataFormat = 17;
constexpr int kRfEnglish = 18;
constexpr int kRfMetric = 19;
constexpr int kRfFirstLine = 20;

const char* rf_key(int index) { return drc_rules_keywords[index]; }

// What a line of the current format carries.
enum RfKind { kRfFlagValue, kRfFlag, kRfFilter, kRfLayers, kRfSelector };

// One line of the current format: keyword, kind, its enable bit and the
// field it fills (by member pointer: value, text or selector).
struct RfLine {
    int keyword;  // its place in the keyword table
    RfKind kind;
    std::uint32_t DrcPass::*bits;
    std::uint32_t bit;
    std::int32_t DrcPass::*value;
    char (DrcPass::*text)[kDrcTextSize];
    DrcLayerSel DrcPass::*sel;
};

const RfLine kRfLines[] = {
    {kRfFirstLine, kRfFlagValue, &DrcPass::checks, 4, &DrcPass::trk2trk, nullptr, nullptr},
    {kRfFirstLine + 1, kRfFlagValue, &DrcPass::checks, 2, &DrcPass::trk2pad, nullptr, nullptr},
    {kRfFirstLine + 2, kRfFlagValue, &DrcPass::checks, 1, &DrcPass::pad2pad, nullptr, nullptr},
    {kRfFirstLine + 3, kRfFlagValue, &DrcPass::checks, 8, &DrcPass::outline, nullptr, nullptr},
    {kRfFirstLine + 4, kRfFlagValue, &DrcPass::checks, 16, &DrcPass::min_trk, nullptr, nullptr},
    {kRfFirstLine + 5, kRfFlagValue, &DrcPass::checks, 32, &DrcPass::min_pad, nullptr, nullptr},
    {kRfFirstLine + 6, kRfFlag, &DrcPass::checks, 64, nullptr, nullptr, nullptr},
    {kRfFirstLine + 7, kRfFilter, nullptr, 0, nullptr, &DrcPass::t2t_filter, nullptr},
    {kRfFirstLine + 8, kRfFilter, nullptr, 0, nullptr, &DrcPass::t2p_filter, nullptr},
    {kRfFirstLine + 9, kRfFilter, nullptr, 0, nullptr, &DrcPass::p2p_filter, nullptr},
    {kRfFirstLine + 10, kRfFilter, nullptr, 0, nullptr, &DrcPass::min_trk_filter, nullptr},
    {kRfFirstLine + 11, kRfFilter, nullptr, 0, nullptr, &DrcPass::min_pad_filter, nullptr},
    {kRfFirstLine + 12, kRfLayers, nullptr, 0, nullptr, nullptr, nullptr},
    {kRfFirstLine + 13, kRfFlagValue, &DrcPass::ring_checks, 128, &DrcPass::pad2mask_top, nullptr, nullptr},
    {kRfFirstLine + 14, kRfFlagValue, &DrcPass::ring_checks, 256, &DrcPass::pad2mask_bot, nullptr, nullptr},
    {kRfFirstLine + 15, kRfFlagValue, &DrcPass::ring_checks, 512, &DrcPass::drill2mask, nullptr, nullptr},
    {kRfFirstLine + 16, kRfFlagValue, &DrcPass::ring_checks, 1024, &DrcPass::drill2pad, nullptr, nullptr},
    {kRfFirstLine + 17, kRfSelector, nullptr, 0, nullptr, nullptr, &DrcPass::drill2mask_drill_lyr},
    {kRfFirstLine + 18, kRfSelector, nullptr, 0, nullptr, nullptr, &DrcPass::drill2mask_mask_lyr},
    {kRfFirstLine + 19, kRfSelector, nullptr, 0, nullptr, nullptr, &DrcPass::drill2pad_drill_lyr},
    {kRfFirstLine + 20, kRfSelector, nullptr, 0, nullptr, nullptr, &DrcPass::drill2pad_pad_lyr},
    {kRfFirstLine + 21, kRfFilter, nullptr, 0, nullptr, &DrcPass::ar_dcode_filter, nullptr},
    {kRfFirstLine + 22, kRfFilter, nullptr, 0, nullptr, &DrcPass::ar_drill_filter, nullptr},
    {kRfFirstLine + 23, kRfFlag, &DrcPass::special_checks, 2048, nullptr, nullptr, nullptr},
    {kRfFirstLine + 24, kRfFlag, &DrcPass::special_checks, 4096, nullptr, nullptr, nullptr},
    {kRfFirstLine + 25, kRfFlagValue, &DrcPass::special_checks, 16384, &DrcPass::drills2copper, nullptr, nullptr},
    {kRfFirstLine + 26, kRfFlagValue, &DrcPass::special_checks, 32768, &DrcPass::upl_drills2copper,
     nullptr, nullptr},
    {kRfFirstLine + 27, kRfSelector, nullptr, 0, nullptr, nullptr, &DrcPass::spchk_drill_lyr},
    {kRfFirstLine + 28, kRfSelector, nullptr, 0, nullptr, nullptr, &DrcPass::spchk_copper_lyr},
};
static_assert(sizeof kRfLines / sizeof kRfLines[0] == 29, "one line a keyword 20 to 48");

// a selector's name as written: a group's own, a type's in brackets; empty
// for a specific layer or none
std::string rf_sel_name(const DrcLayerSel& sel)
{
    if (sel.layer || sel.type < 0)
        return "";
    if (sel.type >= 32 && sel.type <= 40)
        return lyr_class_name(sel.type);
    return std::string("[") + lyr_type_name(sel.type, sel.nc_subtype) + "]";
}

// ---- reading -------------------------------------------------------------------------

// Database units of one mil and one millimetre.
constexpr double kRfUnitsPerMil = 12700.0;
constexpr double kRfUnitsPerMm = 500000.0;

// The last read's fault: the file, and the line and what was wrong.
ImportFault g_rf_fault;
char g_rf_file[kPathSize];

// Fields of the current format's lines, the keyword counted.
struct RfKindFields {
    RfKind kind;
    FieldRecord fields;
};
constexpr RfKindFields kRfKindFields[] = {
    {kRfFlagValue, {nullptr, 3, 3}},  // keyword, flag, value
    {kRfFlag, {nullptr, 2, 2}},       // keyword, flag
    {kRfFilter, {nullptr, 1, -1}},    // keyword, the rest of the line
    {kRfLayers, {nullptr, 2, -1}},    // keyword, a selector name of one or more words
    {kRfSelector, {nullptr, 2, -1}},
};
constexpr FieldRecord kRfPassNameFields = {nullptr, 1, -1};   // keyword, the name to the line's end
constexpr FieldRecord kRfDataFormatFields = {nullptr, 2, 2};  // keyword, unit word
constexpr FieldRecord kRfOlderFields = {nullptr, 2, 2};       // keyword, value

std::string rf_no_blanks(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out.push_back(c);
    return out;
}

// the text after the line's first word, trimmed
std::string rf_rest(const char* line)
{
    std::string text(line);
    std::size_t at = text.find_first_not_of(" \t\r");
    at = at == std::string::npos ? text.size() : text.find_first_of(" \t\r", at);
    if (at == std::string::npos)
        return "";
    const std::size_t from = text.find_first_not_of(" \t\r", at);
    if (from == std::string::npos)
        return "";
    const std::size_t to = text.find_last_not_of(" \t\r");
    return text.substr(from, to - from + 1);
}

// "[...]" of a rest of line: its type and subtype, -1 when unrecognised
int rf_parse_sel(const std::string& rest, int* subtype)
{
    const std::size_t open = rest.find('[');
    const std::size_t close = open == std::string::npos ? std::string::npos : rest.find(']', open);
    if (close == std::string::npos)
        return -1;
    return lyr_parse_type(rest.substr(open, close - open + 1).c_str(), subtype);
}

// A value of the file's unit in database units.
int rf_value(Fields* f, int i, int unit, std::int32_t* out)
{
    return field_coord(f, i, "value", unit == kRfMm ? kRfUnitsPerMm : kRfUnitsPerMil, out);
}

// A text of the pass (at most kRfLine characters).
int rf_text(Fields* f, const std::string& text, const char* name, char* out)
{
    if (text.size() > std::size_t(kRfLine))
        return fields_fault(f, "the %s is longer than %d characters", name, kRfLine);
    drc_text_set(out, text.c_str());
    return 1;
}

const RfLine* rf_line_of(const char* word)
{
    for (const RfLine& l : kRfLines)
        if (strcasecmp(word, rf_key(l.keyword)) == 0)
            return &l;
    return nullptr;
}

// One line of the current format into the pass; 0 with the fault noted.
int rf_read_current_line(Fields* f, const char* text, DrcPass* pass, int* unit)
{
    fields_split(f, text, FieldSyntax::kBlanks);
    if (fields_count(f) == 0)
        return 1;
    const char* word = field_text(f, 0);
    f->record = word;
    if (strcasecmp(word, rf_key(kRfPassName)) == 0) {
        f->record = rf_key(kRfPassName);
        return fields_check(f, &kRfPassNameFields) && rf_text(f, rf_rest(text), "pass name", pass->name);
    }
    if (strcasecmp(word, rf_key(kRfDataFormat)) == 0) {
        f->record = rf_key(kRfDataFormat);
        static const char* const kUnits[] = {rf_key(kRfEnglish), rf_key(kRfMetric)};
        int u = 0;
        if (!fields_check(f, &kRfDataFormatFields) || !field_keyword(f, 1, "unit", kUnits, 2, 1, &u))
            return 0;
        *unit = u == 0 ? kRfMils : kRfMm;
        return 1;
    }
    const RfLine* line = rf_line_of(word);
    if (!line)
        return fields_fault(f, "the keyword is not one of a DRC rules file");
    f->record = rf_key(line->keyword);
    for (const RfKindFields& k : kRfKindFields)
        if (k.kind == line->kind && !fields_check(f, &k.fields))
            return 0;
    switch (line->kind) {
    case kRfFlagValue:
    case kRfFlag: {
        std::int32_t flag = 0, value = 0;
        if (!field_int(f, 1, "flag", &flag))
            return 0;
        if (line->kind == kRfFlagValue && !rf_value(f, 2, *unit, &value))
            return 0;
        std::uint32_t& bits = pass->*(line->bits);
        bits = flag != 0 ? bits | line->bit : bits & ~line->bit;
        if (line->kind == kRfFlagValue)
            pass->*(line->value) = value;
        return 1;
    }
    case kRfFilter:
        return rf_text(f, rf_no_blanks(rf_rest(text)), "filter", pass->*(line->text));
    case kRfLayers:
    case kRfSelector: {
        int subtype = 0;
        const int type = rf_parse_sel(rf_rest(text), &subtype);
        if (type < 0)
            return field_fault(f, 1, "layer selector", "is not a layer type or group");
        if (line->kind == kRfSelector) {
            drc_layer_sel_set(&(pass->*(line->sel)), nullptr, type, subtype);
        } else {
            DrcLayerSel* sel = drc_layer_sel_new();
            if (!sel)
                return fields_fault(f, "out of memory");
            drc_layer_sel_set(sel, nullptr, type, subtype);
            drc_sel_chain_insert(&pass->layers, sel);
        }
        return 1;
    }
    }
    return 1;
}

int rf_read_current(ImportLines* lines, Fields* f, DrcPass* pass)
{
    int unit = kRfMils;
    int got = 0;
    while ((got = import_lines_next(lines, f->fault)) > 0) {
        f->line = lines->number;
        if (!rf_read_current_line(f, lines->text, pass, &unit))
            return 1;
    }
    return got < 0 ? 1 : 0;
}

// One line of the older format, cut to kRfLine characters; a line whose
// first word is no keyword of the older format is passed over.
int rf_read_older_line(Fields* f, const char* line, DrcPass* pass)
{
    char text[kRfLine + 1];
    str_copy_n(text, line, sizeof text);
    fields_split(f, text, FieldSyntax::kBlanks);
    if (fields_count(f) == 0)
        return 1;
    int index = -1;
    for (int i = 0; i < 15; ++i)
        if (strcasecmp(field_text(f, 0), rf_key(i)) == 0)
            index = i;
    if (index < 0)
        return 1;
    f->record = rf_key(index);
    if (!fields_check(f, &kRfOlderFields))
        return 0;
    static const std::uint32_t kBits[] = {4, 2, 1, 8, 16, 32};
    static std::int32_t DrcPass::*const kValues[] = {&DrcPass::trk2trk, &DrcPass::trk2pad, &DrcPass::pad2pad,
                                                      &DrcPass::outline, &DrcPass::min_trk, &DrcPass::min_pad};
    if (index < 12) {
        const int check = index % 6;
        std::int32_t value = 0;
        if (!rf_value(f, 1, index < 6 ? kRfMils : kRfMm, &value))
            return 0;
        pass->checks |= kBits[check];
        pass->*kValues[check] = value;
        return 1;
    }
    drc_text_set(index == 12 ? pass->t2t_filter : index == 13 ? pass->t2p_filter : pass->p2p_filter,
                 field_text(f, 1));
    return 1;
}

int rf_read_older(ImportLines* lines, Fields* f, const char* first, DrcPass* pass)
{
    pass->checks &= ~std::uint32_t(1 | 2 | 4 | 8 | 16 | 32 | 64);
    if (!rf_read_older_line(f, first, pass))
        return 1;
    int got = 0;
    while ((got = import_lines_next(lines, f->fault)) > 0) {
        f->line = lines->number;
        if (!rf_read_older_line(f, lines->text, pass))
            return 1;
    }
    return got < 0 ? 1 : 0;
}

}  // namespace

const ImportFault* drc_rules_fault() { return &g_rf_fault; }

const char* drc_rules_fault_file() { return g_rf_file; }

int drc_rules_read(AppState*, const char* path, DrcPass* pass)
{
    g_rf_fault = ImportFault{};
    str_copy_n(g_rf_file, path ? path : "", sizeof g_rf_file);
    std::FILE* file = path ? std::fopen(path, "r") : nullptr;
    if (!file)
        return 3;
    if (!pass) {
        std::fclose(file);
        return 1;
    }
    // read into a copy: a file that fails leaves the pass as it was
    DrcPass* read = drc_pass_copy(pass);
    if (!read) {
        std::fclose(file);
        return 1;
    }
    ImportLines lines;
    import_lines_open(&lines, file);
    Fields f;
    f.fault = &g_rf_fault;
    f.file = g_rf_file;
    int rc = 1;
    // the first line: a header, else the older format's first line
    const int got = import_lines_next(&lines, &g_rf_fault);
    if (got >= 0) {
        f.line = lines.number;
        const std::string first = got > 0 ? lines.text : "";
        char word[kRfLine + 1] = "";
        fields_split(&f, first, FieldSyntax::kBlanks);
        str_copy_n(word, field_text(&f, 0), sizeof word);
        if (std::strcmp(word, rf_key(kRfHeader)) == 0) {
            f.record = rf_key(kRfHeader);
            rc = fields_expect(&f, 1, 1) ? rf_read_current(&lines, &f, read) : 1;
        } else {
            rc = rf_read_older(&lines, &f, first.c_str(), read);
        }
    }
    import_lines_close(&lines);
    std::fclose(file);
    if (rc == 0) {
        DrcPass* next = pass->next;
        drc_layer_sel_list_free(&pass->layers);
        *pass = *read;
        pass->next = next;
        read->layers = DrcSelChain{};
    }
    drc_pass_free(read);
    return rc;
}

int drc_rules_write(AppState* app, const char* path, DrcPass* pass)
{
    if (!pass || !path)
        return 1;
    std::FILE* f = std::fopen(path, "w");
    if (!f)
        return 1;
    const bool mm = app && app->settings && app->settings->unit_system != 0;
    std::fprintf(f, "%s\n", rf_key(kRfHeader));
    std::fprintf(f, "%s %s\n", rf_key(kRfPassName), pass->name);
    std::fprintf(f, "%s %s\n", rf_key(kRfDataFormat), rf_key(mm ? kRfMetric : kRfEnglish));
    for (const RfLine& l : kRfLines) {
        switch (l.kind) {
        case kRfFlagValue:
            std::fprintf(f, "%s %d %s\n", rf_key(l.keyword), (pass->*(l.bits) & l.bit) ? 1 : 0,
                         unit_format_db_cur_trimmed(app, pass->*(l.value)));
            break;
        case kRfFlag:
            std::fprintf(f, "%s %d\n", rf_key(l.keyword), (pass->*(l.bits) & l.bit) ? 1 : 0);
            break;
        case kRfFilter:
            if ((pass->*(l.text))[0])
                std::fprintf(f, "%s %s\n", rf_key(l.keyword), pass->*(l.text));
            break;
        case kRfLayers:
            for (DrcLayerSel* s = pass->layers.first; s; s = s->next) {
                const std::string name = rf_sel_name(*s);
                if (!name.empty())
                    std::fprintf(f, "%s %s\n", rf_key(l.keyword), name.c_str());
            }
            break;
        case kRfSelector: {
            const std::string name = rf_sel_name(pass->*(l.sel));
            if (!name.empty())
                std::fprintf(f, "%s %s\n", rf_key(l.keyword), name.c_str());
            break;
        }
        }
    }
    return std::fclose(f) == 0 ? 0 : 1;
}

int drc_load_pass(AppState* app, const char* path)
{
    DrcState* st = drc_state(app);
    DrcPass* loaded = st ? drc_pass_new() : nullptr;
    if (!loaded)
        return 0;
    if (drc_rules_read(app, path, loaded) != 0) {
        drc_pass_free(loaded);
        return 0;
    }
    if (!loaded->name[0] || std::strspn(loaded->name, " ") == std::strlen(loaded->name)) {
        DrcPass* last = st->passes.last;
        char name[32];
        std::snprintf(name, sizeof name, "Pass_%d", last ? last->pass_id + 1 : 0);
        drc_text_set(loaded->name, name);
    }
    for (DrcPass* p = st->passes.first; p; p = p->next) {
        if (strcasecmp(p->name, loaded->name) != 0)
            continue;
        DrcPass* next = p->next;
        const std::int32_t id = p->pass_id;
        drc_layer_sel_list_free(&p->layers);
        *p = *loaded;
        p->next = next;
        p->pass_id = id;
        loaded->layers = DrcSelChain{};
        drc_pass_free(loaded);
        mc_drc_SetCurrentPass(app, p->name);
        return 1;
    }
    drc_pass_append(app, loaded);
    mc_drc_SetCurrentPass(app, loaded->name);
    return 1;
}

int drc_save_pass(AppState* app, int pass_id, const char* path)
{
    DrcPass* pass = drc_pass_find(app, pass_id);
    if (!pass)
        return 0;
    return drc_rules_write(app, path, pass) == 0;
}

int mc_drc_LoadPass(AppState* app, const char* text) { return drc_load_pass(app, text); }
int mc_drc_SavePass(AppState* app, int a1, const char* text) { return drc_save_pass(app, a1, text); }
