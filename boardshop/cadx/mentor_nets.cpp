// The nets file of a Board Station directory: member pins joined to their
// nets, the net type kept as a net attribute when it names a net rule, and
// the side file "zemwasis.net" pairing every shortened net name with the
// design's.
#include <cstdio>
#include <cstring>
#include <string>

#include "cadx/mentor_internal.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "frame/frame.h"
#include "model/import_guard.h"
#include "model/model.h"

namespace {

std::FILE* g_mentor_side_file = nullptr;

bool mentor_net_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::FILE* mentor_side_file(MentorImport* import)
{
    if (!g_mentor_side_file) {
        const std::string path = std::string(import->directory) + "zemwasis.net";
        g_mentor_side_file = std::fopen(path.c_str(), "w");
    }
    return g_mentor_side_file;
}

std::size_t mentor_net_property(MentorImport* import, NetRec* net, const std::string& line, std::size_t pos)
{
    ++pos;  // "("
    while (pos < line.size() && mentor_net_blank(line[pos]))
        ++pos;
    const std::size_t comma = line.find(',', pos);
    const std::size_t open = comma == std::string::npos ? comma : line.find('"', comma);
    const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (str_nicompare(line.c_str() + pos, "NET_TYPE", 8) == 0 && close != std::string::npos) {
        const std::string value = line.substr(open + 1, close - open - 1);
        if (!value.empty() && net)
            if (MentorNetRule* rule = mentor_net_rule_find(import->net_rules, value.c_str())) {
                if (!net_attributes(net))
                    net->attributes = lst_new();
                att_add(net_attributes(net), "Mentor_In", "NET_TYPE", rule->name);
            }
    }
    const std::size_t from = close != std::string::npos ? close + 1 : pos;
    const std::size_t end = line.find(')', from);
    return end == std::string::npos ? std::string::npos : end + 1;
}

// A damaged member of a NET line, field `index` of the line (the word NET
// and the net name its first two): the import's error naming the record and
// the member.
void mentor_net_fault(MentorImport* import, const std::string& member, int index, std::int32_t number,
                      const char* what)
{
    mentor_field_fault(import, number, "NET", index, member.c_str(), "member", what);
}

std::size_t mentor_net_member(MentorImport* import, CadRefdesIndex* parts, NetRec* net, const std::string& line,
                              std::size_t pos, int index, std::int32_t number)
{
    if (line[pos] == '\'')
        ++pos;
    // a member is REF-PIN; a word without its "-" was cut or damaged
    std::size_t word_end = pos;
    while (word_end < line.size() && !mentor_net_blank(line[word_end]) && line[word_end] != '\'')
        ++word_end;
    const std::size_t dash = line.find('-', pos);
    if (dash == std::string::npos || dash >= word_end || dash == pos) {
        mentor_net_fault(import, line.substr(pos, word_end - pos), index, number, "is no REF-PIN");
        return std::string::npos;
    }
    const std::string refdes = line.substr(pos, dash - pos);
    std::size_t end = dash + 1;
    while (end < line.size() && !mentor_net_blank(line[end]) && line[end] != '\'')
        ++end;
    const std::string pin = line.substr(dash + 1, end - dash - 1);
    if (end < line.size() && line[end] == '\'')
        ++end;
    // a member of a part that is not placed is passed over; one naming a pin
    // its placed part does not have is damage (the net would lose the pin)
    Component* part = parts ? cad_refdes_index_find(parts, refdes.c_str())
                            : cad_component_by_refdes(dsn_component_list(import->state), refdes.c_str());
    if (!part && !mentor_designator_listed(import, refdes)) {
        // a part the components file does not list: its record was lost
        mentor_net_fault(import, refdes + "-" + pin, index, number,
                         "names a part the components file does not list");
        return std::string::npos;
    }
    if (!part) {
        if (net)
            import_skip(number,
                        "the member %.40s-%.20s of net %.40s, whose part is not placed, was passed over",
                        refdes.c_str(), pin.c_str(), net->name);
        return end;
    }
    if (!cad_pin_by_name(cmp_pins(part), pin.c_str())) {
        mentor_net_fault(import, refdes + "-" + pin, index, number, "names no pin of its part");
        return std::string::npos;
    }
    if (net)
        cad_connect_pin_indexed(import->state, parts, net, refdes.c_str(), pin.c_str());
    return end;
}

void mentor_net_line(MentorImport* import, CadRefdesIndex* parts, std::string* current, NetRec** net,
                     const std::string& line, std::int32_t number)
{
    const std::size_t open = line.find('\'');
    const std::size_t close = open == std::string::npos ? open : line.find('\'', open + 1);
    if (close == std::string::npos) {
        mentor_error_at(import, number, "A NET line without its quoted net name\n");
        return;
    }
    const std::string name = line.substr(open + 1, close - open - 1);
    if (name != *current) {
        *current = name;
        *net = mentor_net_of_name(import, name.c_str());
        if (*net && str_icompare((*net)->name, name.c_str()) != 0)
            if (std::FILE* side = mentor_side_file(import))
                std::fprintf(side, "%s : %s\n", name.c_str(), (*net)->name);
    }
    int members = 0, properties = 0;
    for (std::size_t pos = close + 1; pos < line.size();) {
        while (pos < line.size() && mentor_net_blank(line[pos]))
            ++pos;
        if (pos >= line.size())
            break;
        if (line[pos] == '(') {
            pos = mentor_net_property(import, *net, line, pos);
            ++properties;
        } else {
            pos = mentor_net_member(import, parts, *net, line, pos, 2 + members + properties, number);
            ++members;
        }
    }
    // every NET line joins members to its net or gives it a property: one
    // with neither was cut
    if (members == 0 && properties == 0)
        mentor_error_at(import, number, "A NET line names no member\n");
}

int mentor_read_nets(MentorImport* import)
{
    if (import->abort)
        return 1;
    std::FILE* file = mentor_open_file(import, import->nets_path, "Netlist");
    if (!file)
        return 1;
    mentor_progress_file(file, "Loading Netlist");
    std::string current;
    NetRec* net = nullptr;
    // the members' parts by designator (no part is made or removed here)
    CadRefdesIndex* parts = cad_refdes_index_new(dsn_component_list(import->state));
    std::string line;
    long number = 0;
    while (mentor_read_line(file, &line, &import->line_overlong)) {
        const std::size_t first = line.find_first_not_of(" \t\r\n");
        if (first != std::string::npos && line.compare(first, 3, "NET") == 0)
            mentor_net_line(import, parts, &current, &net, line, static_cast<std::int32_t>(number + 1));
        else if (first != std::string::npos && line[first] != '#')
            import_skip(static_cast<std::int32_t>(number + 1), "a line that is no NET line was passed over");
        if (import->abort)
            break;
        if (!mentor_progress_step(++number, nullptr)) {
            mentor_cancel(import);
            break;
        }
    }
    mentor_progress_end();
    cad_refdes_index_free(parts);
    if (g_mentor_side_file) {
        std::fclose(g_mentor_side_file);
        g_mentor_side_file = nullptr;
    }
    mentor_close_file(import, file);
    return import->abort;
}
