// DRC rules files: one DrcPass as keyword lines ("DRC_Rules_File_V2"), its
// layers by type or type group only, and the older headerless keyword file;
// and the macro commands drc_LoadPass@ and drc_SavePass@ built on them.
#include "checks/checks.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "frame/frame.h"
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

// Words of an open file, bounded to kRfLine characters each.
struct RfReader {
    std::FILE* f;
    bool word(std::string* out)
    {
        out->clear();
        int c;
        while ((c = std::fgetc(f)) != EOF && std::isspace(c)) {
        }
        if (c == EOF)
            return false;
        do {
            if (out->size() < std::size_t(kRfLine))
                out->push_back(char(c));
        } while ((c = std::fgetc(f)) != EOF && !std::isspace(c));
        if (c == '\n')
            std::ungetc(c, f);
        return true;
    }
    // the rest of the current line, at most kRfLine characters kept; false
    // at end of file with nothing read
    bool rest(std::string* out)
    {
        out->clear();
        int c = std::fgetc(f);
        if (c == EOF)
            return false;
        while (c != EOF && c != '\n') {
            if (out->size() < std::size_t(kRfLine))
                out->push_back(char(c));
            c = std::fgetc(f);
        }
        return true;
    }
};

std::string rf_no_blanks(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out.push_back(c);
    return out;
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

std::int32_t rf_value(const std::string& text, int unit) { return unit_parse_to_db(text.c_str(), unit); }

int rf_read_current(RfReader& r, DrcPass* pass)
{
    int unit = kRfMils;
    std::string w, item;
    while (r.word(&w)) {
        if (strcasecmp(w.c_str(), rf_key(kRfPassName)) == 0) {
            // the name runs to the end of its line
            if (!r.rest(&item))
                return 1;
            const std::size_t from = item.find_first_not_of(" \t\r");
            const std::size_t to = item.find_last_not_of(" \t\r");
            drc_text_set(pass->name, from == std::string::npos ? "" : item.substr(from, to - from + 1).c_str());
            continue;
        }
        if (strcasecmp(w.c_str(), rf_key(kRfDataFormat)) == 0) {
            if (!r.word(&item))
                return 1;
            if (strcasecmp(item.c_str(), rf_key(kRfEnglish)) == 0)
                unit = kRfMils;
            else if (strcasecmp(item.c_str(), rf_key(kRfMetric)) == 0)
                unit = kRfMm;
            else
                return 1;
            continue;
        }
        const RfLine* line = nullptr;
        for (const RfLine& l : kRfLines)
            if (strcasecmp(w.c_str(), rf_key(l.keyword)) == 0) {
                line = &l;
                break;
            }
        if (!line)
            continue;  // an unknown word: skipped alone
        switch (line->kind) {
        case kRfFlagValue:
        case kRfFlag: {
            if (!r.word(&item))
                return 1;
            std::uint32_t& bits = pass->*(line->bits);
            bits = std::atoi(item.c_str()) != 0 ? bits | line->bit : bits & ~line->bit;
            if (line->kind == kRfFlagValue) {
                if (!r.word(&item))
                    return 1;
                pass->*(line->value) = rf_value(item, unit);
            }
            break;
        }
        case kRfFilter:
            if (!r.rest(&item))
                return 1;
            drc_text_set(pass->*(line->text), rf_no_blanks(item).c_str());
            break;
        case kRfLayers:
        case kRfSelector: {
            if (!r.rest(&item))
                return 1;
            int subtype = 0;
            const int type = rf_parse_sel(item, &subtype);
            if (type < 0)
                break;
            if (line->kind == kRfSelector) {
                drc_layer_sel_set(&(pass->*(line->sel)), nullptr, type, subtype);
            } else {
                DrcLayerSel* sel = drc_layer_sel_new();
                drc_layer_sel_set(sel, nullptr, type, subtype);
                drc_sel_chain_insert(&pass->layers, sel);
            }
            break;
        }
        }
    }
    return 0;
}

void rf_read_older_line(const char* text, DrcPass* pass)
{
    char key[kRfLine + 1], value[kRfLine + 1];
    if (std::sscanf(text, "%79s %79s", key, value) != 2)
        return;
    int index = -1;
    for (int i = 0; i < 15; ++i)
        if (strcasecmp(key, rf_key(i)) == 0)
            index = i;
    if (index < 0)
        return;
    static const std::uint32_t kBits[] = {4, 2, 1, 8, 16, 32};
    static std::int32_t DrcPass::*const kValues[] = {&DrcPass::trk2trk, &DrcPass::trk2pad, &DrcPass::pad2pad,
                                                      &DrcPass::outline, &DrcPass::min_trk, &DrcPass::min_pad};
    if (index < 12) {
        const int check = index % 6;
        pass->checks |= kBits[check];
        pass->*kValues[check] = rf_value(value, index < 6 ? kRfMils : kRfMm);
        return;
    }
    drc_text_set(index == 12 ? pass->t2t_filter : index == 13 ? pass->t2p_filter : pass->p2p_filter, value);
}

void rf_read_older(std::FILE* f, const char* first, DrcPass* pass)
{
    pass->checks &= ~std::uint32_t(1 | 2 | 4 | 8 | 16 | 32 | 64);
    rf_read_older_line(first, pass);
    char line[kRfLine + 1];
    while (std::fgets(line, sizeof line, f)) {
        // a longer line's rest is dropped
        if (!std::strchr(line, '\n'))
            for (int c; (c = std::fgetc(f)) != EOF && c != '\n';) {
            }
        rf_read_older_line(line, pass);
    }
}

}  // namespace

int drc_rules_read(AppState*, const char* path, DrcPass* pass)
{
    std::FILE* f = path ? std::fopen(path, "r") : nullptr;
    if (!f)
        return 3;
    if (!pass) {
        std::fclose(f);
        return 1;
    }
    // the first line read whole: a header, else the older format's first line
    char first[kRfLine + 1] = "";
    if (std::fgets(first, sizeof first, f) && !std::strchr(first, '\n'))
        for (int c; (c = std::fgetc(f)) != EOF && c != '\n';) {
        }
    char word[kRfLine + 1] = "";
    std::sscanf(first, "%79s", word);
    int rc = 0;
    if (std::strcmp(word, rf_key(kRfHeader)) == 0) {
        RfReader r{f};
        rc = rf_read_current(r, pass);
    } else {
        rf_read_older(f, first, pass);
    }
    std::fclose(f);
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
