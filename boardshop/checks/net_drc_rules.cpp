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

namespace {

constexpr const char* kRfHeader = "DRC_Rules_File_V2";
constexpr int kRfLine = 79;  // characters a line, a word or a text keeps
constexpr int kRfMils = 0;
constexpr int kRfMm = 1;

const char* const kRfOlder[] = {
    "English_Track_To_Track", "English_Track_To_Pad", "English_Pad_To_Pad", "English_Outline_Clearance",
    "English_Min_Track_Size", "English_Min_Pad_Size", "Metric_Track_To_Track", "Metric_Track_To_Pad",
    "Metric_Pad_To_Pad", "Metric_Outline_Clearance", "Metric_Min_Track_Size", "Metric_Min_Pad_Size",
    "Track_to_Track_DcodeFilter", "Track_to_Pad_DcodeFilter", "Pad_to_Pad_DcodeFilter",
};

// What a line of the current format carries.
enum RfKind { kRfFlagValue, kRfFlag, kRfFilter, kRfLayers, kRfSelector };

// One line of the current format: keyword, kind, its enable bit and the
// field it fills (by member pointer: value, text or selector).
struct RfLine {
    const char* keyword;
    RfKind kind;
    std::uint32_t DrcPass::*bits;
    std::uint32_t bit;
    std::int32_t DrcPass::*value;
    char (DrcPass::*text)[kDrcTextSize];
    DrcLayerSel DrcPass::*sel;
};

const RfLine kRfLines[] = {
    {"Track_To_Track", kRfFlagValue, &DrcPass::checks, 4, &DrcPass::trk2trk, nullptr, nullptr},
    {"Track_To_Pad", kRfFlagValue, &DrcPass::checks, 2, &DrcPass::trk2pad, nullptr, nullptr},
    {"Pad_To_Pad", kRfFlagValue, &DrcPass::checks, 1, &DrcPass::pad2pad, nullptr, nullptr},
    {"Outline", kRfFlagValue, &DrcPass::checks, 8, &DrcPass::outline, nullptr, nullptr},
    {"Min_Track", kRfFlagValue, &DrcPass::checks, 16, &DrcPass::min_trk, nullptr, nullptr},
    {"Min_Pad", kRfFlagValue, &DrcPass::checks, 32, &DrcPass::min_pad, nullptr, nullptr},
    {"Redundant_Pad", kRfFlag, &DrcPass::checks, 64, nullptr, nullptr, nullptr},
    {"Track_to_Track_DcodeFilter", kRfFilter, nullptr, 0, nullptr, &DrcPass::t2t_filter, nullptr},
    {"Track_to_Pad_DcodeFilter", kRfFilter, nullptr, 0, nullptr, &DrcPass::t2p_filter, nullptr},
    {"Pad_to_Pad_DcodeFilter", kRfFilter, nullptr, 0, nullptr, &DrcPass::p2p_filter, nullptr},
    {"Min_Trk_DcodeFilter", kRfFilter, nullptr, 0, nullptr, &DrcPass::min_trk_filter, nullptr},
    {"Min_Pad_DcodeFilter", kRfFilter, nullptr, 0, nullptr, &DrcPass::min_pad_filter, nullptr},
    {"Lyr_List_Generic_Lyr", kRfLayers, nullptr, 0, nullptr, nullptr, nullptr},
    {"Pad_Mask_Top", kRfFlagValue, &DrcPass::ring_checks, 128, &DrcPass::pad2mask_top, nullptr, nullptr},
    {"Pad_Mask_Bot", kRfFlagValue, &DrcPass::ring_checks, 256, &DrcPass::pad2mask_bot, nullptr, nullptr},
    {"Drill_Mask", kRfFlagValue, &DrcPass::ring_checks, 512, &DrcPass::drill2mask, nullptr, nullptr},
    {"Drill_Pad", kRfFlagValue, &DrcPass::ring_checks, 1024, &DrcPass::drill2pad, nullptr, nullptr},
    {"Drill_Mask_Drill_Lyr", kRfSelector, nullptr, 0, nullptr, nullptr, &DrcPass::drill2mask_drill_lyr},
    {"Drill_Mask_Mask_Lyr", kRfSelector, nullptr, 0, nullptr, nullptr, &DrcPass::drill2mask_mask_lyr},
    {"Drill_Pad_Drill_Lyr", kRfSelector, nullptr, 0, nullptr, nullptr, &DrcPass::drill2pad_drill_lyr},
    {"Drill_Pad_Pad_Lyr", kRfSelector, nullptr, 0, nullptr, nullptr, &DrcPass::drill2pad_pad_lyr},
    {"Annular_Ring_DcodeFilter", kRfFilter, nullptr, 0, nullptr, &DrcPass::ar_dcode_filter, nullptr},
    {"Annular_Ring_ToolRefFilter", kRfFilter, nullptr, 0, nullptr, &DrcPass::ar_drill_filter, nullptr},
    {"Drills_WO_Pads", kRfFlag, &DrcPass::special_checks, 2048, nullptr, nullptr, nullptr},
    {"Pads_WO_Drills", kRfFlag, &DrcPass::special_checks, 4096, nullptr, nullptr, nullptr},
    {"Drills_To_Copper", kRfFlagValue, &DrcPass::special_checks, 16384, &DrcPass::drills2copper, nullptr, nullptr},
    {"UnplatedDrills_To_Copper", kRfFlagValue, &DrcPass::special_checks, 32768, &DrcPass::upl_drills2copper,
     nullptr, nullptr},
    {"Special_Chk_Drill_Lyr", kRfSelector, nullptr, 0, nullptr, nullptr, &DrcPass::spchk_drill_lyr},
    {"Special_Chk_Copper_Lyr", kRfSelector, nullptr, 0, nullptr, nullptr, &DrcPass::spchk_copper_lyr},
};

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
        if (strcasecmp(w.c_str(), "Pass_Name") == 0) {
            // the name runs to the end of its line
            if (!r.rest(&item))
                return 1;
            const std::size_t from = item.find_first_not_of(" \t\r");
            const std::size_t to = item.find_last_not_of(" \t\r");
            drc_text_set(pass->name, from == std::string::npos ? "" : item.substr(from, to - from + 1).c_str());
            continue;
        }
        if (strcasecmp(w.c_str(), "Data_Format") == 0) {
            if (!r.word(&item))
                return 1;
            if (strcasecmp(item.c_str(), "English") == 0)
                unit = kRfMils;
            else if (strcasecmp(item.c_str(), "Metric") == 0)
                unit = kRfMm;
            else
                return 1;
            continue;
        }
        const RfLine* line = nullptr;
        for (const RfLine& l : kRfLines)
            if (strcasecmp(w.c_str(), l.keyword) == 0) {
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
        if (strcasecmp(key, kRfOlder[i]) == 0)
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
    if (std::strcmp(word, kRfHeader) == 0) {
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
    std::fprintf(f, "%s\n", kRfHeader);
    std::fprintf(f, "Pass_Name %s\n", pass->name);
    std::fprintf(f, "Data_Format %s\n", mm ? "Metric" : "English");
    for (const RfLine& l : kRfLines) {
        switch (l.kind) {
        case kRfFlagValue:
            std::fprintf(f, "%s %d %s\n", l.keyword, (pass->*(l.bits) & l.bit) ? 1 : 0,
                         unit_format_db_cur_trimmed(app, pass->*(l.value)));
            break;
        case kRfFlag:
            std::fprintf(f, "%s %d\n", l.keyword, (pass->*(l.bits) & l.bit) ? 1 : 0);
            break;
        case kRfFilter:
            if ((pass->*(l.text))[0])
                std::fprintf(f, "%s %s\n", l.keyword, pass->*(l.text));
            break;
        case kRfLayers:
            for (DrcLayerSel* s = pass->layers.first; s; s = s->next) {
                const std::string name = rf_sel_name(*s);
                if (!name.empty())
                    std::fprintf(f, "%s %s\n", l.keyword, name.c_str());
            }
            break;
        case kRfSelector: {
            const std::string name = rf_sel_name(pass->*(l.sel));
            if (!name.empty())
                std::fprintf(f, "%s %s\n", l.keyword, name.c_str());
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
