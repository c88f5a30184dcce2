// Attribute definitions, their files and the job's dictionary, attribute
// values in their two text forms, and attribute list files.
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "frame/frame.h"
#include "model/fields.h"
#include "odb/odb_attr.h"

namespace {

const struct {
    int keyword;
    std::uint8_t bits;
} kOdbEntityNames[] = {
    {kKwJOB, kOdbEntityJob},         {kKwSTEP, kOdbEntityStep},       {kKwSYMBOL, kOdbEntitySymbol},
    {kKwLAYER, kOdbEntityLayer},     {kKwSTACKUP, kOdbEntityStackup}, {kKwWHEEL, kOdbEntityWheel},
    {kKwFEATURE, kOdbEntityFeature}, {kKwCOMPONENT, kOdbEntityComponent},
};

OdbAttrDictionary* odb_attr_current = nullptr;

std::string odb_attr_item(const char* begin, const char* end)
{
    return std::string(begin, size_t(end - begin));
}

// YES or NO (any case); 0 for anything else
int odb_attr_yes_no(const char* text, std::uint8_t* out)
{
    if (kw_is(text, kKwYES))
        *out = 1;
    else if (kw_is(text, kKwNO))
        *out = 0;
    else
        return 0;
    return 1;
}

struct OdbEntityScan {
    OdbBlockFile* file;
    std::uint8_t bits = 0;
    int valid = 0;
};

int odb_attr_entity_item(void* context, const char* begin, const char* end)
{
    auto* scan = static_cast<OdbEntityScan*>(context);
    const std::string item = odb_attr_item(begin, end);
    if (kw_is(item.c_str(), kKwALL)) {
        scan->bits = 0xFF;
        ++scan->valid;
        return 1;
    }
    for (const auto& entity : kOdbEntityNames)
        if (kw_is(item.c_str(), entity.keyword)) {
            scan->bits |= entity.bits;
            ++scan->valid;
            return 1;
        }
    scan->file->report_error("Value not valid");
    return 1;
}

int odb_attr_option_item(void* context, const char* begin, const char* end)
{
    auto* def = static_cast<OdbAttrDefOption*>(context);
    OdbName name;
    name.assign(begin, end);
    def->options.push_back(name);
    return 1;
}

struct OdbDeletedScan {
    OdbBlockFile* file;
    OdbAttrDefOption* def;
    size_t index = 0;
};

int odb_attr_deleted_item(void* context, const char* begin, const char* end)
{
    auto* scan = static_cast<OdbDeletedScan*>(context);
    if (scan->index >= scan->def->deleted.size())
        return 0;  // items beyond the options are ignored
    std::uint8_t flag;
    if (!odb_attr_yes_no(odb_attr_item(begin, end).c_str(), &flag)) {
        scan->file->report_error("Value not valid");
        return 0;
    }
    scan->def->deleted[scan->index++] = flag;
    return 1;
}

}  // namespace

// ---- definitions ------------------------------------------------------------------

void OdbAttrDef::Clear()
{
    name.clear();
    prompt.clear();
    entities = 0;
    clear_own();
}

int OdbAttrDef::WriteBlock(OdbBlockFile* file)
{
    static const int kTypeKeywords[] = {kKwBOOLEAN, kKwTEXT, kKwOPTION, kKwINTEGER, kKwFLOAT};
    file->begin_block(kTypeKeywords[type()]);
    file->put_text(kKwNAME, name);
    if (!prompt.empty())
        file->put_text(kKwPROMPT, prompt);
    std::string list;
    for (const auto& entity : kOdbEntityNames)
        if (entities & entity.bits) {
            if (!list.empty())
                list += ';';
            list += odb_keyword(entity.keyword);
        }
    file->put_text(kKwENTITY, list.c_str());
    write_own(file);
    file->end_block();
    return 1;
}

const int* OdbAttrDef::RequiredKeys() const
{
    static const int keys[] = {kKwNAME, 0};
    return keys;
}

int OdbAttrDef::ReadAssign(OdbBlockFile* file, const OdbName& key, const OdbName& value)
{
    if (kw_is(key, kKwNAME))
        return file->get_text(value, &name);
    if (kw_is(key, kKwPROMPT))
        return file->get_text(value, &prompt);
    if (kw_is(key, kKwENTITY)) {
        OdbEntityScan scan{file};
        odb_split_list(value.c_str(), odb_attr_entity_item, &scan);
        if (!scan.valid) {
            file->report_error("Missing value");
            return 0;
        }
        entities = scan.bits;
        return 1;
    }
    if (read_own(file, key, value))
        return 1;
    return 0;
}

void OdbAttrDefBoolean::write_own(OdbBlockFile* file)
{
    file->put_text(kKwDEF, def ? "YES" : "NO");
}

int OdbAttrDefBoolean::read_own(OdbBlockFile* file, const OdbName& key, const OdbName& value)
{
    if (!kw_is(key, kKwDEF)) {
        file->unknown_record(key);
        return 0;
    }
    if (!odb_attr_yes_no(value.c_str(), &def)) {
        file->report_error("Value not valid");
        return 0;
    }
    return 1;
}

void OdbAttrDefText::write_own(OdbBlockFile* file)
{
    if (limits) {
        file->put_long(kKwMIN_LEN, min_len);
        file->put_long(kKwMAX_LEN, max_len);
    }
    if (!def.empty())
        file->put_text(kKwDEF, def);
}

int OdbAttrDefText::read_own(OdbBlockFile* file, const OdbName& key, const OdbName& value)
{
    if (kw_is(key, kKwMIN_LEN) || kw_is(key, kKwMAX_LEN)) {
        limits = 1;
        return file->get_int(value, kw_is(key, kKwMIN_LEN) ? &min_len : &max_len);
    }
    if (kw_is(key, kKwDEF))
        return file->get_text(value, &def);
    file->unknown_record(key);
    return 0;
}

void OdbAttrDefText::clear_own()
{
    min_len = max_len = 0;
    def.clear();
    limits = 0;
}

int OdbAttrDefOption::option_index(const char* text) const
{
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i].equals(text))
            return int(i);
    return -1;
}

void OdbAttrDefOption::write_own(OdbBlockFile* file)
{
    std::string names, flags;
    for (size_t i = 0; i < options.size(); ++i) {
        if (i) {
            names += ';';
            flags += ';';
        }
        names += options[i].c_str();
        flags += deleted[i] ? "YES" : "NO";
    }
    file->put_text(kKwOPTIONS, names.c_str());
    file->put_text(kKwDELETED, flags.c_str());
    if (def >= 0 && size_t(def) < options.size())
        file->put_text(kKwDEF, options[size_t(def)]);
}

int OdbAttrDefOption::read_own(OdbBlockFile* file, const OdbName& key, const OdbName& value)
{
    if (kw_is(key, kKwOPTIONS)) {
        options.clear();
        deleted.clear();
        if (!odb_split_list(value.c_str(), odb_attr_option_item, this)) {
            file->report_error("Missing value");
            return 0;
        }
        deleted.assign(options.size(), 0);
        return 1;
    }
    if (kw_is(key, kKwDELETED)) {
        // flags without their options (DELETED before OPTIONS) have nowhere to go
        if (options.empty()) {
            file->report_error("Value not valid");
            return 0;
        }
        OdbDeletedScan scan{file, this};
        odb_split_list(value.c_str(), odb_attr_deleted_item, &scan);
        return 1;
    }
    if (kw_is(key, kKwDEF)) {
        def = option_index(value.c_str());
        if (def < 0) {
            file->report_error("Value not valid");
            return 0;
        }
        return 1;
    }
    file->unknown_record(key);
    return 0;
}

void OdbAttrDefOption::clear_own()
{
    options.clear();
    deleted.clear();
    def = -1;
}

void OdbAttrDefInteger::write_own(OdbBlockFile* file)
{
    if (limits) {
        file->put_long(kKwMIN_VAL, min);
        file->put_long(kKwMAX_VAL, max);
    }
    file->put_long(kKwDEF, def);
}

int OdbAttrDefInteger::read_own(OdbBlockFile* file, const OdbName& key, const OdbName& value)
{
    if (kw_is(key, kKwMIN_VAL) || kw_is(key, kKwMAX_VAL)) {
        limits = 1;
        return file->get_int(value, kw_is(key, kKwMIN_VAL) ? &min : &max);
    }
    if (kw_is(key, kKwDEF))
        return file->get_int(value, &def);
    file->unknown_record(key);
    return 0;
}

void OdbAttrDefInteger::clear_own()
{
    min = max = def = 0;
    limits = 0;
}

void OdbAttrDefFloat::write_own(OdbBlockFile* file)
{
    static const int kUnitKeywords[] = {kKwNO_UNITS, kKwINCH_MM, kKwMIL_MICRONS};
    if (limits) {
        file->put_real(kKwMIN_VAL, min);
        file->put_real(kKwMAX_VAL, max);
    }
    file->put_real(kKwDEF, def);
    if (units_given && units >= 0 && units <= 2)
        file->put_text(kKwUNITS, odb_keyword(kUnitKeywords[units]));
}

int OdbAttrDefFloat::read_own(OdbBlockFile* file, const OdbName& key, const OdbName& value)
{
    if (kw_is(key, kKwMIN_VAL) || kw_is(key, kKwMAX_VAL)) {
        limits = 1;
        return file->get_real(value, kw_is(key, kKwMIN_VAL) ? &min : &max);
    }
    if (kw_is(key, kKwDEF))
        return file->get_real(value, &def);
    if (kw_is(key, kKwUNITS)) {
        // the unit class of the attribute's values, not the file's unit
        units_given = 1;
        if (kw_is(value, kKwNO_UNITS))
            units = 0;
        else if (kw_is(value, kKwINCH_MM))
            units = 1;
        else if (kw_is(value, kKwMIL_MICRONS))
            units = 2;
        return 1;
    }
    file->unknown_record(key);
    return 0;
}

void OdbAttrDefFloat::clear_own()
{
    min = max = def = 0;
    units = 1;
    limits = units_given = 0;
}

// ---- definition files ------------------------------------------------------------

void OdbAttrDefFile::Clear()
{
    force_lib = 0;
    defs.Clear();
}

int OdbAttrDefFile::WriteBlock(OdbBlockFile* file)
{
    file->put_text(kKwFORCE_LIB, force_lib ? "YES" : "NO");
    OdbEach<OdbAttrDef> each(defs);
    while (OdbAttrDef* def = each.Next()) {
        file->blank_line();
        def->WriteBlock(file);
    }
    return 1;
}

int OdbAttrDefFile::ReadAssign(OdbBlockFile* file, const OdbName& key, const OdbName& value)
{
    if (!kw_is(key, kKwFORCE_LIB)) {
        file->unknown_record(key);
        return 0;
    }
    if (!odb_attr_yes_no(value.c_str(), &force_lib)) {
        file->report_error("Value not valid");
        return 0;
    }
    return 1;
}

OdbBlockRecord* OdbAttrDefFile::OpenChild(OdbBlockFile* file, const OdbName& keyword)
{
    if (keyword.empty())
        return this;
    OdbAttrDef* def = nullptr;
    if (kw_is(keyword, kKwBOOLEAN))
        def = new OdbAttrDefBoolean;
    else if (kw_is(keyword, kKwTEXT))
        def = new OdbAttrDefText;
    else if (kw_is(keyword, kKwOPTION))
        def = new OdbAttrDefOption;
    else if (kw_is(keyword, kKwINTEGER))
        def = new OdbAttrDefInteger;
    else if (kw_is(keyword, kKwFLOAT))
        def = new OdbAttrDefFloat;
    else {
        file->unknown_record(keyword);
        return nullptr;
    }
    if (!def) {
        file->report_error(msg_status_text(7));
        return nullptr;
    }
    defs.Add(def);
    return def;
}

OdbAttrDef* OdbAttrDefFile::find(const char* name) const
{
    OdbEach<OdbAttrDef> each(defs);
    while (OdbAttrDef* def = each.Next())
        if (def->name.equals(name))
            return def;
    return nullptr;
}

// ---- dictionary --------------------------------------------------------------------

OdbAttrDictionary* odb_attr_dictionary()
{
    return odb_attr_current;
}

void odb_set_attr_dictionary(OdbAttrDictionary* dictionary)
{
    odb_attr_current = dictionary;
}

OdbAttrDef* OdbAttrDictionary::find(const char* name) const
{
    if (!name || !*name)
        return nullptr;
    return name[0] == '.' ? system_defs.find(name) : user_defs.find(name);
}

OdbAttrData* OdbAttrDictionary::make_value(OdbTextFile* reader, const char* name) const
{
    OdbAttrDef* def = find(name);
    if (!def) {
        char text[kOdbLogEntryMax + 1];
        std::snprintf(text, sizeof text, "Unknown attribute \"%s\"", name ? name : "");
        if (reader)
            reader->report_error(text);
        return nullptr;
    }
    OdbAttrData* value = nullptr;
    switch (def->type()) {
    case kOdbAttrBoolean: value = new OdbAttrBoolean(def); break;
    case kOdbAttrText: value = new OdbAttrText(def); break;
    case kOdbAttrOption: value = new OdbAttrOption(def); break;
    case kOdbAttrInteger: value = new OdbAttrInteger(def); break;
    case kOdbAttrFloat: value = new OdbAttrFloat(def); break;
    default: break;
    }
    if (!value && reader)
        reader->report_error(msg_status_text(7));
    return value;
}

// ---- values --------------------------------------------------------------------------

int OdbAttrData::get_bool(bool* out) const { *out = false; return 0; }
int OdbAttrData::get_text(const char** out) const { *out = ""; return 0; }
int OdbAttrData::get_option_index(std::int32_t* out) const { *out = 0; return 0; }
int OdbAttrData::get_option_name(const char** out) const { *out = ""; return 0; }
int OdbAttrData::get_int(std::int32_t* out) const { *out = 0; return 0; }
int OdbAttrData::get_real(double* out) const { *out = 0; return 0; }

void OdbAttrData::write_assign(OdbBlockFile* file) const
{
    char text[kOdbNameMax + 1];
    to_text(text, sizeof text);
    file->printf("%s=%s\n", def->name.c_str(), text);
}

int OdbAttrBoolean::get_bool(bool* out) const { *out = value; return 1; }
void OdbAttrBoolean::to_text(char* out, int size) const { std::snprintf(out, size_t(size), "%s", value ? "YES" : "NO"); }

int OdbAttrBoolean::from_text(const char* text)
{
    std::uint8_t flag;
    if (!odb_attr_yes_no(text, &flag))
        return 0;
    value = flag;
    return 1;
}

int OdbAttrBoolean::read_assign(OdbBlockFile* file, const OdbName& text)
{
    if (from_text(text.c_str()))
        return 1;
    file->report_error("Value not valid");
    return 0;
}

int OdbAttrText::get_text(const char** out) const { *out = value.c_str(); return 1; }
void OdbAttrText::to_text(char* out, int size) const { std::snprintf(out, size_t(size), "%s", value.c_str()); }
int OdbAttrText::from_text(const char* text) { value.assign(text); return 1; }
int OdbAttrText::read_assign(OdbBlockFile* file, const OdbName& text) { return file->get_text(text, &value); }

static const OdbAttrDefOption* odb_option_def(const OdbAttrDef* def)
{
    return def && def->type() == kOdbAttrOption ? static_cast<const OdbAttrDefOption*>(def) : nullptr;
}

int OdbAttrOption::get_option_index(std::int32_t* out) const { *out = value; return 1; }

int OdbAttrOption::get_option_name(const char** out) const
{
    const OdbAttrDefOption* options = odb_option_def(def);
    if (!options || value < 0 || size_t(value) >= options->options.size()) {
        *out = "";
        return 0;
    }
    *out = options->options[size_t(value)].c_str();
    return 1;
}

void OdbAttrOption::to_text(char* out, int size) const { std::snprintf(out, size_t(size), "%ld", long(value)); }

int OdbAttrOption::from_text(const char* text)
{
    const OdbAttrDefOption* options = odb_option_def(def);
    std::int64_t index = 0;
    if (!options || options->options.empty() ||
        !field_parse_int(text, kFieldIntegralReal, 0, std::int64_t(options->options.size()) - 1, &index))
        return 0;
    value = std::int32_t(index);
    return 1;
}

int OdbAttrOption::read_assign(OdbBlockFile* file, const OdbName& text)
{
    const OdbAttrDefOption* options = odb_option_def(def);
    const int index = options ? options->option_index(text.c_str()) : -1;
    if (index < 0) {
        file->report_error("Value not valid");
        return 0;
    }
    value = index;
    return 1;
}

void OdbAttrOption::write_assign(OdbBlockFile* file) const
{
    const char* name;
    get_option_name(&name);
    file->printf("%s=%s\n", def->name.c_str(), name);
}

int OdbAttrInteger::get_int(std::int32_t* out) const { *out = value; return 1; }
void OdbAttrInteger::to_text(char* out, int size) const { std::snprintf(out, size_t(size), "%ld", long(value)); }

int OdbAttrInteger::from_text(const char* text)
{
    std::int32_t v = 0;
    if (!field_parse_int32(text, kFieldIntegralReal, &v))
        return 0;
    set_int(v);
    return 1;
}

int OdbAttrInteger::read_assign(OdbBlockFile* file, const OdbName& text) { return file->get_int(text, &value); }

void OdbAttrInteger::write_assign(OdbBlockFile* file) const
{
    file->printf("%s=%ld\n", def->name.c_str(), long(value));
}

int OdbAttrFloat::get_real(double* out) const { *out = value; return 1; }
void OdbAttrFloat::to_text(char* out, int size) const { std::snprintf(out, size_t(size), "%lf", value); }

int OdbAttrFloat::from_text(const char* text)
{
    return field_parse_real(text, &value);
}

int OdbAttrFloat::read_assign(OdbBlockFile* file, const OdbName& text) { return file->get_real(text, &value); }

void OdbAttrFloat::write_assign(OdbBlockFile* file) const
{
    file->printf("%s=%lg\n", def->name.c_str(), value);
}

// ---- attribute lists ---------------------------------------------------------------

int OdbAttrList::WriteBlock(OdbBlockFile* file)
{
    OdbEach<OdbAttrData> each(values);
    while (OdbAttrData* value = each.Next())
        value->write_assign(file);
    return 1;
}

int OdbAttrList::ReadAssign(OdbBlockFile* file, const OdbName& key, const OdbName& text)
{
    OdbAttrDictionary* dictionary = odb_attr_dictionary();
    if (!dictionary)
        return 0;
    OdbAttrData* value = dictionary->make_value(file, key.c_str());
    if (!value)
        return 0;
    values.Add(value);
    return value->read_assign(file, text);
}

OdbBlockRecord* OdbAttrList::OpenChild(OdbBlockFile* file, const OdbName& keyword)
{
    if (keyword.empty())
        return this;
    file->unknown_record(keyword);
    return nullptr;
}

OdbAttrData* OdbAttrList::find(const char* name) const
{
    OdbEach<OdbAttrData> each(values);
    while (OdbAttrData* value = each.Next())
        if (value->def && value->def->name.equals(name))
            return value;
    return nullptr;
}
