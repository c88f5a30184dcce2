// The EDA data file: its layer table, properties, nets with subnets and
// feature references, packages and feature groups, read in any order and
// written in the file's own order; the index tables.
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <unordered_set>

#include "frame/frame.h"
#include "odb/odb_eda.h"

namespace {

const char kOdbFeatureRefLetters[] = "CLH";
const char kOdbPlaneFillLetters[] = "SHO";
const char kOdbPlaneCutoutLetters[] = "CROE";

// the position of ch (any case) in letters, -1 when none
int odb_eda_letter(const char* letters, char ch)
{
    const char up = char(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
    for (int i = 0; letters[i]; ++i)
        if (letters[i] == up && up)
            return i;
    return -1;
}

// reads a letter field of letters; a wrong one is reported and taken as the first
std::uint8_t odb_eda_read_letter(OdbRecordFile* file, const char* letters)
{
    char ch = 0;
    file->read_char(&ch);
    const int index = odb_eda_letter(letters, ch);
    if (index < 0) {
        file->report_at_field("Value not valid");
        return 0;
    }
    return std::uint8_t(index);
}

void odb_eda_unknown(OdbRecordFile* file, const OdbName& token)
{
    char text[kOdbNameMax + 40];
    std::snprintf(text, sizeof text, "Unknown record type \"%s\"", token.c_str());
    file->report_error(text);
}

int odb_eda_skip_line(OdbRecordFile* file, OdbName* token)
{
    file->skip_line();
    return file->read_record_name(token);
}

// a record that could not be allocated: reported, its line skipped
void odb_eda_no_memory(OdbRecordFile* file, OdbName* token)
{
    file->report_error(msg_status_text(7));
    odb_eda_skip_line(file, token);
}

template <class T>
T* odb_eda_at(const std::vector<T*>& index, long i)
{
    return i >= 0 && i < long(index.size()) ? index[size_t(i)] : nullptr;
}

}  // namespace

// ---- properties, feature references, groups -------------------------------------

void OdbEdaPropertyHolder::WriteProperties(OdbRecordFile* file)
{
    OdbEach<OdbProperty> each(properties);
    while (OdbProperty* property = each.Next())
        property->Write(file);
}

void OdbEdaPropertyHolder::ReadProperties(OdbRecordFile* file, OdbName* token)
{
    while (kw_is(*token, kKwPRP)) {
        OdbProperty* property = new OdbProperty;
        if (!property) {
            odb_eda_no_memory(file, token);
            continue;
        }
        properties.Add(property);
        property->Read(file, token);
    }
}

int OdbEdaFeatureRef::Write(OdbRecordFile* file)
{
    file->write_cstr("FID");
    file->write_char(kOdbFeatureRefLetters[type <= 2 ? type : 0]);
    file->write_int(layer);
    file->write_int(feature);
    file->line_end();
    return 1;
}

int OdbEdaFeatureRef::Read(OdbRecordFile* file, OdbName* token)
{
    type = odb_eda_read_letter(file, kOdbFeatureRefLetters);
    file->get_int_field(&layer);
    file->get_int_field(&feature);
    return file->read_record_name(token);
}

void odb_read_feature_refs(OdbRecordFile* file, OdbName* token, OdbRecordList* refs)
{
    while (token->equals("FID")) {
        OdbEdaFeatureRef* ref = new OdbEdaFeatureRef;
        if (!ref) {
            odb_eda_no_memory(file, token);
            continue;
        }
        refs->Add(ref);
        ref->Read(file, token);
    }
}

void OdbEdaFeatureGroup::Clear()
{
    properties.Clear();
    refs.Clear();
}

int OdbEdaFeatureGroup::Write(OdbRecordFile* file)
{
    file->write_cstr("FGR TEXT");
    file->line_end();
    WriteProperties(file);
    OdbEach<OdbEdaFeatureRef> each(refs);
    while (OdbEdaFeatureRef* ref = each.Next())
        ref->Write(file);
    return 1;
}

int OdbEdaFeatureGroup::Read(OdbRecordFile* file, OdbName* token)
{
    OdbName type;
    file->read_text(&type);
    if (!type.equals("TEXT"))
        file->report_at_field("Value not valid");
    file->read_record_name(token);
    ReadProperties(file, token);
    odb_read_feature_refs(file, token, &refs);
    return 1;
}

// ---- subnets and nets ---------------------------------------------------------------------

int OdbEdaSubnet::Write(OdbRecordFile* file)
{
    file->write_cstr("SNT ");
    file->write_cstr(Kind());
    WriteFields(file);
    file->line_end();
    OdbEach<OdbEdaFeatureRef> each(refs);
    while (OdbEdaFeatureRef* ref = each.Next())
        ref->Write(file);
    return 1;
}

int OdbEdaSubnet::Read(OdbRecordFile* file, OdbName* token)
{
    ReadFields(file);
    file->read_record_name(token);
    odb_read_feature_refs(file, token, &refs);
    return 1;
}

void OdbSubnetToeprint::Clear()
{
    refs.Clear();
    side = 1;
    component = pin = -1;
}

void OdbSubnetToeprint::WriteFields(OdbRecordFile* file)
{
    file->write_flag_char(side, 'T', 'B', false);
    file->write_int(component);
    file->write_int(pin);
}

void OdbSubnetToeprint::ReadFields(OdbRecordFile* file)
{
    char ch = 0;
    if (file->read_char(&ch)) {
        const int index = odb_eda_letter("BT", ch);
        if (index < 0)
            file->report_at_field("Unexpected character value");
        side = std::uint8_t(index == 1);
    } else {
        side = 0;
    }
    file->get_int_field(&component);
    file->get_int_field(&pin);
}

void OdbSubnetPlane::Clear()
{
    refs.Clear();
    fill = cutout = 0;
    fill_size = 0.05;
}

void OdbSubnetPlane::WriteFields(OdbRecordFile* file)
{
    file->write_char(kOdbPlaneFillLetters[fill <= 2 ? fill : 0]);
    file->write_char(kOdbPlaneCutoutLetters[cutout <= 3 ? cutout : 0]);
    file->write_real(fill_size);
}

void OdbSubnetPlane::ReadFields(OdbRecordFile* file)
{
    fill = odb_eda_read_letter(file, kOdbPlaneFillLetters);
    cutout = odb_eda_read_letter(file, kOdbPlaneCutoutLetters);
    file->get_coord_field(&fill_size);
}

void OdbEdaNet::Clear()
{
    properties.Clear();
    name.clear();
    subnets.Clear();
    design_net = nullptr;
}

long OdbEdaNet::LineCount() const
{
    long lines = 1 + properties.count();
    OdbEach<OdbEdaSubnet> each(subnets);
    while (OdbEdaSubnet* subnet = each.Next())
        lines += subnet->LineCount();
    return lines;
}

int OdbEdaNet::Write(OdbRecordFile* file)
{
    file->write_cstr("NET");
    file->write_text(name);
    file->line_end();
    WriteProperties(file);
    OdbEach<OdbEdaSubnet> each(subnets);
    while (OdbEdaSubnet* subnet = each.Next())
        subnet->Write(file);
    return 1;
}

int OdbEdaNet::Read(OdbRecordFile* file, OdbName* token)
{
    file->read_text(&name);
    file->read_record_name(token);
    ReadProperties(file, token);
    while (token->equals("SNT")) {
        OdbName kind;
        file->read_text(&kind);
        OdbEdaSubnet* subnet = nullptr;
        if (kind.equals("TOP"))
            subnet = new OdbSubnetToeprint;
        else if (kind.equals("VIA"))
            subnet = new OdbSubnetVia;
        else if (kind.equals("TRC"))
            subnet = new OdbSubnetTrace;
        else if (kind.equals("PLN"))
            subnet = new OdbSubnetPlane;
        else {
            file->report_at_field("Value not valid");
            odb_eda_skip_line(file, token);
            continue;
        }
        if (!subnet) {
            odb_eda_no_memory(file, token);
            continue;
        }
        subnets.Add(subnet);
        subnet->Read(file, token);
    }
    return 1;
}

void OdbEdaNet::add_subnet(OdbEdaSubnet* subnet)
{
    if (!subnet || subnets.Contains(subnet))
        return;
    index_toeprints();
    const std::int32_t position = subnets.count();
    subnets.Add(subnet);
    auto* toeprint = dynamic_cast<OdbSubnetToeprint*>(static_cast<OdbNode*>(subnet));
    if (toeprint && toeprint->side <= 1)
        toeprints_.by_pin[toeprint->side].emplace(OdbToeprintIndex::key(toeprint->component, toeprint->pin),
                                                  OdbToeprintIndex::At{toeprint, position});
    toeprints_.last = subnets.last();
    toeprints_.count = subnets.count();
}

void OdbEdaNet::index_toeprints() const
{
    if (toeprints_.count == subnets.count() && toeprints_.last == subnets.last())
        return;
    toeprints_.reset();
    std::int32_t n = 0;
    OdbListIter iter(&subnets);
    for (OdbNode* node = iter.Next(); node; node = iter.Next(), ++n) {
        auto* toeprint = dynamic_cast<OdbSubnetToeprint*>(node);
        // the first of equal toeprints is the one found
        if (toeprint && toeprint->side <= 1)
            toeprints_.by_pin[toeprint->side].emplace(OdbToeprintIndex::key(toeprint->component, toeprint->pin),
                                                      OdbToeprintIndex::At{toeprint, n});
    }
    toeprints_.last = subnets.last();
    toeprints_.count = subnets.count();
}

OdbSubnetToeprint* OdbEdaNet::find_toeprint(int side, int component, int pin, int* position) const
{
    if (side == 0 || side == 1) {
        index_toeprints();
        const auto& by_pin = toeprints_.by_pin[side];
        const auto it = by_pin.find(OdbToeprintIndex::key(component, pin));
        if (it == by_pin.end())
            return nullptr;
        const OdbSubnetToeprint* t = it->second.toeprint;
        // a toeprint changed since it was indexed is looked for by the walk
        if (t->side == side && t->component == component && t->pin == pin) {
            if (position)
                *position = it->second.position;
            return it->second.toeprint;
        }
        toeprints_.reset();
    }
    int n = 0;
    OdbListIter iter(&subnets);
    for (OdbNode* node = iter.Next(); node; node = iter.Next(), ++n) {
        auto* toeprint = dynamic_cast<OdbSubnetToeprint*>(node);
        if (toeprint && toeprint->side == side && toeprint->component == component && toeprint->pin == pin) {
            if (position)
                *position = n;
            return toeprint;
        }
    }
    return nullptr;
}

// ---- the layer table ----------------------------------------------------------------------

OdbEdaLayers::OdbEdaLayers(const OdbEdaLayers& other) : OdbRecord(other), names(other.names), layers(other.layers)
{
}

void OdbEdaLayers::Clear()
{
    names.clear();
    layers.clear();
}

int OdbEdaLayers::Write(OdbRecordFile* file)
{
    file->write_cstr("LYR");
    for (const OdbName& name : names)
        file->write_text(name);
    file->line_end();
    return 1;
}

int OdbEdaLayers::Read(OdbRecordFile* file, OdbName* token)
{
    std::vector<OdbName> read;
    const char *start, *end;
    while (file->field(&start, &end)) {
        OdbName name;
        file->copy_bounded(&name, start, end);
        read.push_back(name);
    }
    names.swap(read);
    layers.assign(names.size(), nullptr);
    return file->read_record_name(token);
}

void OdbEdaLayers::from_step(const OdbRecordList& step_layers)
{
    Clear();
    OdbEach<OdbEdaStepLayer> each(step_layers);
    while (OdbEdaStepLayer* layer = each.Next()) {
        layer->index = std::int32_t(names.size());
        names.push_back(layer->name);
        layers.push_back(layer);
    }
}

// ---- the file -------------------------------------------------------------------------------

OdbEdaData::OdbEdaData(const OdbEdaData& other)
    : OdbCloneable(other), source(other.source), layer_table(other.layer_table), properties(other.properties),
      nets(other.nets), packages(other.packages), groups(other.groups)
{
    build_indexes();
}

void OdbEdaData::Clear()
{
    source.clear();
    layer_table.Clear();
    properties.Clear();
    nets.Clear();
    packages.Clear();
    groups.Clear();
    net_index.clear();
    package_index.clear();
    net_numbers_.clear();
    package_numbers_.clear();
    net_of_design_.clear();
    none_ = nullptr;
}

long OdbEdaData::LineCount() const
{
    long lines = 3;
    if (layer_table.count())
        lines += 2;
    if (!properties.is_empty())
        lines += properties.count() + 1;
    for (const OdbRecordList* list : {&nets, &packages, &groups}) {
        OdbListIter iter(list);
        while (OdbNode* node = iter.Next())
            lines += 2 + static_cast<OdbRecord*>(node)->LineCount();
    }
    return lines;
}

int OdbEdaData::Write(OdbRecordFile* file)
{
    const std::tm now = odb_local_time();
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, " %.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[(now.tm_wday % 7 + 7) % 7],
                  kMonths[(now.tm_mon % 12 + 12) % 12], now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec,
                  1900 + now.tm_year);
    file->write_comment(stamp);
    file->write_comment("");
    file->write_cstr("HDR");
    file->write_ctext(source.empty() ? kDefaultSource : source.c_str());
    file->line_end();
    if (layer_table.count()) {
        layer_table.Write(file);
        file->write_comment("");
    }
    if (!properties.is_empty()) {
        OdbEach<OdbProperty> each(properties);
        while (OdbProperty* property = each.Next())
            property->Write(file);
        file->write_comment("");
    }
    const struct {
        const OdbRecordList* list;
        const char* keyword;
    } sections[] = {{&nets, "NET"}, {&packages, "PKG"}, {&groups, "FGR"}};
    for (const auto& section : sections) {
        long counter = 0;
        OdbListIter iter(section.list);
        while (OdbNode* node = iter.Next()) {
            char comment[32];
            std::snprintf(comment, sizeof comment, " %s %ld", section.keyword, counter++);
            file->write_comment(comment);
            static_cast<OdbRecord*>(node)->Write(file);
            file->write_comment("");
        }
    }
    return 1;
}

int OdbEdaData::Read(OdbRecordFile* file, OdbName* token)
{
    if (token->equals("HDR")) {
        file->read_rest(&source);
        file->read_record_name(token);
    }
    // Records are taken in whatever order they come; a line no record
    // reader claims is logged and skipped, so nothing is lost unreported.
    std::unordered_set<std::string> net_names, package_names;
    while (!token->empty()) {
        OdbRecord* record = nullptr;
        OdbRecordList* list = nullptr;
        if (token->equals("LYR")) {
            layer_table.Read(file, token);
            continue;
        }
        if (kw_is(*token, kKwPRP)) {
            record = new OdbProperty;
            list = &properties;
        } else if (token->equals("NET")) {
            record = new OdbEdaNet;
            list = &nets;
        } else if (token->equals("PKG")) {
            record = new OdbEdaPackage;
            list = &packages;
        } else if (token->equals("FGR")) {
            record = new OdbEdaFeatureGroup;
            list = &groups;
        } else {
            odb_eda_unknown(file, *token);
            odb_eda_skip_line(file, token);
            continue;
        }
        if (!record) {
            odb_eda_no_memory(file, token);
            continue;
        }
        const long line = file->line_number();
        list->Add(record);
        record->Read(file, token);
        // nets and packages are found by name and by their place in the
        // file: a name given twice would move every later one up a place
        if (list == &nets || list == &packages) {
            const char* kind = list == &nets ? "NET" : "PKG";
            std::unordered_set<std::string>& seen = list == &nets ? net_names : package_names;
            if (*record->NodeName() && !seen.insert(record->NodeName()).second) {
                char text[kOdbNameMax + 80];
                std::snprintf(text, sizeof text, "%s record: field 2 (name) \"%s\": %s name given twice", kind,
                              record->NodeName(), list == &nets ? "Net" : "Package");
                file->report_error_at(line, text);
            }
        }
    }
    build_indexes();
    return 1;
}

OdbEdaNet* OdbEdaData::net_at(long i) const
{
    return odb_eda_at(net_index, i);
}

OdbEdaPackage* OdbEdaData::package_at(long i) const
{
    return odb_eda_at(package_index, i);
}

OdbEdaStepLayer* OdbEdaData::layer_at(long i) const
{
    return odb_eda_at(layer_table.layers, i);
}

void OdbEdaData::build_indexes()
{
    net_index.clear();
    net_numbers_.clear();
    net_of_design_.clear();
    none_ = nullptr;
    OdbEach<OdbEdaNet> each_net(nets);
    while (OdbEdaNet* net = each_net.Next()) {
        net_numbers_.emplace(net, long(net_index.size()));
        if (net->design_net)
            net_of_design_.emplace(net->design_net, net);
        if (!none_ && net->is_none())
            none_ = net;
        net_index.push_back(net);
    }
    package_index.clear();
    package_numbers_.clear();
    OdbEach<OdbEdaPackage> each_package(packages);
    while (OdbEdaPackage* package = each_package.Next()) {
        package_numbers_.emplace(package->footprint, long(package_index.size()));
        package_index.push_back(package);
    }
}

void OdbEdaData::link_to_step(const OdbRecordList& step_layers)
{
    layer_table.layers.assign(layer_table.names.size(), nullptr);
    for (size_t i = 0; i < layer_table.names.size(); ++i) {
        OdbEach<OdbEdaStepLayer> each(step_layers);
        while (OdbEdaStepLayer* layer = each.Next())
            if (strcasecmp(layer->name.c_str(), layer_table.names[i].c_str()) == 0) {
                layer_table.layers[i] = layer;
                break;
            }
    }
    build_indexes();
}

OdbEdaNet* OdbEdaData::net_of(const NetRec* design_net) const
{
    if (!design_net)
        return none_;
    const auto it = net_of_design_.find(design_net);
    return it == net_of_design_.end() ? nullptr : it->second;
}

long OdbEdaData::package_number_of(const FootprintDef* footprint) const
{
    const auto it = package_numbers_.find(footprint);
    return it == package_numbers_.end() ? -1 : it->second;
}

long OdbEdaData::net_number_of(const OdbEdaNet* net) const
{
    const auto it = net_numbers_.find(net);
    return it == net_numbers_.end() ? -1 : it->second;
}

OdbFeature* feature_of(const OdbEdaData* eda, const OdbEdaFeatureRef* ref)
{
    OdbEdaStepLayer* layer = eda ? eda->layer_at(ref->layer) : nullptr;
    return layer && layer->features ? layer->features->FeatureAt(ref->feature) : nullptr;
}
