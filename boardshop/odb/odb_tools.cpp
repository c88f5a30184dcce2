// The drill tools file: TOOLS blocks, and the layer's NC tools and drill
// paths made from them or they from the layer.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "odb/odb_stephdr.h"
#include "odb/odb_tools.h"

namespace {
constexpr int kOdbNcDrillType = 3;   // NC tool type: drill
constexpr int kOdbPathPlated = 2;    // NC path kinds
constexpr int kOdbPathTented = 3;
constexpr double kOdbDbPerMil = 12700.0;
const int kOdbToolTypeKeywords[] = {kKwPLATED, kKwNON_PLATED, kKwVIA};
}  // namespace

std::int32_t odb_mils_to_db(double mils)
{
    return to_db(mils / 1000.0);
}

void OdbTool::Clear()
{
    num = 0;
    type = kOdbToolPlated;
    min_tol = max_tol = 0;
    bit.clear();
    finish_size = drill_size = 0;
    path = nullptr;
    reference = 0;
}

int OdbTool::WriteBlock(OdbBlockFile* file)
{
    file->begin_block(kKwTOOLS);
    file->put_short(kKwNUM, num);
    file->put_text(kKwTYPE, odb_keyword(type == kOdbToolPlated ? kKwPLATED : type == kOdbToolVia ? kKwVIA
                                                                                                  : kKwNON_PLATED));
    file->put_real(kKwMIN_TOL, min_tol);
    file->put_real(kKwMAX_TOL, max_tol);
    file->put_text(kKwBIT, bit);
    file->put_real(kKwFINISH_SIZE, finish_size);
    file->put_real(kKwDRILL_SIZE, drill_size);
    file->end_block();
    return 1;
}

const int* OdbTool::RequiredKeys() const
{
    static const int keys[] = {kKwNUM, kKwTYPE, kKwDRILL_SIZE, 0};
    return keys;
}

int OdbTool::ReadAssign(OdbBlockFile* file, const OdbName& key, const OdbName& value)
{
    if (kw_is(key, kKwNUM))
        return file->get_short(value, &num);
    if (kw_is(key, kKwTYPE)) {
        for (int t = 0; t < 3; ++t)
            if (kw_is(value, kOdbToolTypeKeywords[t])) {
                type = t;
                return 1;
            }
        // another word (a type cut short) would leave a non-plated tool plated
        file->report_value_error("Invalid tool type");
        return 0;
    }
    const struct {
        int keyword;
        double* field;
    } reals[] = {{kKwMIN_TOL, &min_tol}, {kKwMAX_TOL, &max_tol}, {kKwFINISH_SIZE, &finish_size},
                 {kKwDRILL_SIZE, &drill_size}};
    for (const auto& r : reals)
        if (kw_is(key, r.keyword))
            return file->get_mils(value, r.field);
    if (kw_is(key, kKwBIT))
        return file->get_text(value, &bit);
    file->unknown_record(key);
    return 0;
}

void OdbToolsFile::Clear()
{
    thickness = 0;
    user_params.clear();
    tools.Clear();
}

int OdbToolsFile::WriteBlock(OdbBlockFile* file)
{
    file->put_real(kKwTHICKNESS, thickness);
    file->put_text(kKwUSER_PARAMS, user_params);
    OdbEach<OdbTool> each(tools);
    while (OdbTool* tool = each.Next()) {
        file->blank_line();
        tool->WriteBlock(file);
    }
    return 1;
}

int OdbToolsFile::ReadAssign(OdbBlockFile* file, const OdbName& key, const OdbName& value)
{
    if (kw_is(key, kKwTHICKNESS))
        return file->get_real(value, &thickness);
    if (kw_is(key, kKwUSER_PARAMS))
        return file->get_text(value, &user_params);
    if (kw_is(key, kKwUNITS))
        return odb_check_units(file, value);
    file->unknown_record(key);
    return 0;
}

OdbBlockRecord* OdbToolsFile::OpenChild(OdbBlockFile* file, const OdbName& keyword)
{
    if (keyword.empty())
        return this;
    if (!kw_is(keyword, kKwTOOLS)) {
        file->unknown_record(keyword);
        return nullptr;
    }
    OdbTool* tool = new OdbTool;
    if (!tool) {
        file->report_error(msg_status_text(7));
        return nullptr;
    }
    tools.Add(tool);
    return tool;
}

// ---- design -------------------------------------------------------------------------------

int odb_tools_to_design(OdbToolsFile* file, AppState* app, LayerRec* layer, int panel)
{
    NcToolTable* table = lyr_tool_table(layer);
    if (!table)
        return 0;
    int ok = 1;
    OdbEach<OdbTool> each(file->tools);
    while (OdbTool* tool = each.Next()) {
        tool->reference = nc_tool_find_or_add_reference(table, odb_mils_to_db(tool->drill_size), kOdbNcDrillType);
        if (!tool->reference) {
            ok = 0;
            continue;
        }
        const int kind = tool->type == kOdbToolNonPlated ? kOdbPathTented : kOdbPathPlated;
        // a tool of the same size and kind made earlier in this file has the path
        tool->path = nullptr;
        OdbEach<OdbTool> earlier(file->tools);
        for (OdbTool* t = earlier.Next(); t && t != tool; t = earlier.Next()) {
            const int t_kind = t->type == kOdbToolNonPlated ? kOdbPathTented : kOdbPathPlated;
            if (t->reference == tool->reference && t_kind == kind && t->path) {
                tool->path = t->path;
                break;
            }
        }
        if (!tool->path) {
            // board and panel paths share the layer's list; the flag tells them apart
            tool->path = nc_drill_path_new(app, lyr_nc_paths(layer), kind, tool->reference, panel);
        }
        if (!tool->path)
            ok = 0;
    }
    return ok;
}

OdbTool* find_by_size(OdbToolsFile* file, std::int32_t size, std::int32_t tolerance)
{
    OdbTool* nearest = nullptr;
    std::int64_t best = std::int64_t(tolerance) + 1;
    OdbEach<OdbTool> each(file->tools);
    while (OdbTool* tool = each.Next()) {
        const std::int64_t off = std::llabs(std::int64_t(odb_mils_to_db(tool->drill_size)) - size);
        if (off == 0)
            return tool;
        if (off < best) {
            best = off;
            nearest = tool;
        }
    }
    return nearest;
}

std::int32_t odb_symbol_size_tolerance(const char* symbol_name)
{
    // the digits after the last "." of the name's last number
    int decimals = 0;
    if (symbol_name) {
        const char* end = symbol_name + std::strlen(symbol_name);
        const char* p = end;
        while (p > symbol_name && std::isdigit(static_cast<unsigned char>(p[-1])))
            --p;
        if (p > symbol_name && p[-1] == '.' && p < end)
            decimals = int(end - p);
    }
    double half = 0.5;
    for (int i = 0; i < decimals && i < 6; ++i)
        half /= 10.0;
    return odb_mils_to_db(half);
}

int odb_tools_from_design(OdbToolsFile* file, AppState* app, LayerRec* layer)
{
    NcToolTable* table = lyr_tool_table(layer);
    if (!table)
        return 0;
    for (NcTool* nc = static_cast<NcTool*>(table->tools.first); nc; nc = nc->next) {
        NcToolFields fields;
        nc_tool_fields(nc, &fields);
        OdbTool* tool = new OdbTool;
        if (!tool)
            return 0;
        tool->num = std::int16_t(fields.number);
        tool->type = nc_tool_usage(app, layer, nc->reference, 1) > 0 ? kOdbToolPlated : kOdbToolNonPlated;
        tool->drill_size = fields.size / kOdbDbPerMil;
        tool->finish_size = fields.use_size == 0 ? fields.display_size / kOdbDbPerMil : tool->drill_size;
        file->tools.Add(tool);
    }
    return 1;
}
