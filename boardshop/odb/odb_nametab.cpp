// Name tables, the symbol numbering of a layer export, the attribute values
// of feature and component lines, and property lines.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/fields.h"
#include "odb/odb_attr.h"
#include "odb/odb_names.h"
#include "odb/odb_nametab.h"

namespace {
constexpr char kOdbPropertyQuote = char(0x92);
constexpr int kOdbSymbolNameMax = 100;
constexpr int kOdbUnitMils = 0;   // symbol sizes: mils, or millimetres for metric output
constexpr int kOdbUnitMm = 1;
constexpr int kOdbSymbolDecimals = 3;
constexpr int kOdbCustomShape = 6;  // aperture type of a custom aperture

// the aperture's symbol name as written, lower-cased and cut
std::string odb_symbol_text(Aperture* aperture, int metric)
{
    char name[4 * kOdbSymbolNameMax] = "";
    apt_symbol_name(aperture, name, metric ? kOdbUnitMm : kOdbUnitMils, kOdbSymbolDecimals);
    name[kOdbSymbolNameMax] = '\0';
    for (char* p = name; *p; ++p)
        *p = char(std::tolower(static_cast<unsigned char>(*p)));
    return name;
}

bool odb_is_custom(ApertureTable* table, int index)
{
    Aperture* aperture = apt_table_get(table, index);
    return aperture && apt_table_entry_defined(table, index) && apt_type(aperture) == kOdbCustomShape;
}
}  // namespace

void odb_user_symbol_name(ApertureTable* table, int index, char* out, int size)
{
    if (size <= 0)
        return;
    out[0] = '\0';
    if (!table || index < 0 || index >= apt_table_capacity(table) || !odb_is_custom(table, index))
        return;
    // the names given so far, in table order: (as written, as given)
    std::vector<std::pair<std::string, std::string>> given;
    std::string result;
    for (int i = 0; i <= index; ++i) {
        if (!odb_is_custom(table, i))
            continue;
        const std::string text = odb_symbol_text(apt_table_get(table, i), 0);
        std::string name;
        for (const auto& g : given)
            if (g.first == text)
                name = g.second;
        if (name.empty() && !text.empty()) {
            std::vector<char> legal(text.begin(), text.end());
            legal.push_back('\0');
            make_legal(legal.data());
            const std::string base = legal.data();
            name = base;
            auto taken = [&](const std::string& n) {
                for (const auto& g : given)
                    if (g.second == n)
                        return true;
                return false;
            };
            for (int n = 2; taken(name); ++n)
                name = base + "_" + std::to_string(n);
            given.push_back({text, name});
        }
        if (i == index)
            result = name;
    }
    std::snprintf(out, size_t(size), "%s", result.c_str());
}

// ---- entries and tables --------------------------------------------------------------

void OdbNameEntry::Clear()
{
    index = 0;
    name.clear();
}

int OdbNameEntry::Write(OdbRecordFile* file)
{
    file->printf("%c%ld %s\n", lead, long(index), name.c_str());
    return 1;
}

int OdbNameEntry::Read(OdbRecordFile* file, OdbName* token)
{
    lead = token->first();
    long n = 0;
    file->get_long_field(&n);
    index = std::int32_t(n);
    file->read_rest(&name);
    return file->read_record_name(token);
}

OdbNameTable::OdbNameTable(const OdbNameTable& other) : OdbRecord(other), lead(other.lead)
{
    for (OdbNameEntry* e : other.entries)
        if (OdbNameEntry* copy = e ? static_cast<OdbNameEntry*>(e->Clone()) : nullptr)
            entries.push_back(copy);
}

OdbNameTable::~OdbNameTable()
{
    Clear();
}

void OdbNameTable::Clear()
{
    for (OdbNameEntry* e : entries)
        delete e;
    entries.clear();
}

int OdbNameTable::Write(OdbRecordFile* file)
{
    for (OdbNameEntry* e : entries)
        if (e)
            e->Write(file);
    return 1;
}

int OdbNameTable::Read(OdbRecordFile* file, OdbName* token)
{
    while (token->is_char(lead)) {
        OdbNameEntry* entry = new OdbNameEntry;
        if (!entry) {
            file->report_error(msg_status_text(7));
            file->skip_line();
            file->read_record_name(token);
            continue;
        }
        entries.push_back(entry);
        const long line = file->line_number();
        const std::int32_t errors = file->error_count();
        entry->Read(file, token);
        // records name an entry by its place in the table; the numbers of
        // the lines count up by one from the first: a line doubled, lost or
        // out of order would give every later place another name
        const long size = long(entries.size());
        if (size > 1 && file->error_count() == errors && entries[size_t(size - 2)] &&
            long(entry->index) != long(entries[size_t(size - 2)]->index) + 1) {
            const long expected = long(entries[size_t(size - 2)]->index) + 1;
            char text[160];
            std::snprintf(text, sizeof text, "%c record: field 2 (number) \"%ld\": Entry number %ld where %ld belongs",
                          lead, long(entry->index), long(entry->index), expected);
            file->report_error_at(line, text);
        }
    }
    return 1;
}

OdbNameEntry* OdbNameTable::lookup(long number) const
{
    return number >= 0 && number < long(entries.size()) ? entries[size_t(number)] : nullptr;
}

// ---- builder --------------------------------------------------------------------------

OdbNameTableBuilder::OdbNameTableBuilder(ApertureTable* apertures, char lead, int capacity, int metric)
    : apertures_(apertures), lead_(lead), entries_(size_t(capacity > 0 ? capacity : 0), nullptr),
      capacity_(capacity), metric_(metric)
{
}

OdbNameTableBuilder::~OdbNameTableBuilder()
{
    for (OdbNameEntry* e : entries_)
        delete e;
}

int OdbNameTableBuilder::IndexOf(int aperture_index)
{
    if (aperture_index < 0 || aperture_index >= capacity_)
        return -1;
    if (OdbNameEntry* known = entries_[size_t(aperture_index)])
        return known->index;
    Aperture* aperture = apt_table_get(apertures_, aperture_index);
    if (!aperture || !apt_table_entry_defined(apertures_, aperture_index))
        return -1;
    // a custom aperture is named as its user symbol's directory is
    char name[4 * kOdbSymbolNameMax] = "";
    if (odb_is_custom(apertures_, aperture_index))
        odb_user_symbol_name(apertures_, aperture_index, name, sizeof name);
    else
        std::snprintf(name, sizeof name, "%s", odb_symbol_text(aperture, metric_).c_str());
    OdbNameEntry* entry = new OdbNameEntry;
    if (!entry)
        return -1;
    entry->lead = lead_;
    entry->index = next_index_++;
    entry->name.assign(name);
    entries_[size_t(aperture_index)] = entry;
    return entry->index;
}

void OdbNameTableBuilder::MoveInto(OdbNameTable* table)
{
    table->Clear();
    table->lead = lead_;
    table->entries.assign(size_t(next_index_), nullptr);
    for (OdbNameEntry*& e : entries_)
        if (e) {
            table->entries[size_t(e->index)] = e;
            e = nullptr;
        }
}

// ---- attribute values ------------------------------------------------------------------

OdbAttrValue::OdbAttrValue(const OdbAttrValue& other) : OdbRecord(other), number(other.number)
{
    value = other.value ? static_cast<OdbAttrData*>(other.value->Clone()) : nullptr;
}

OdbAttrValue::~OdbAttrValue()
{
    delete value;
}

void OdbAttrValue::Clear()
{
    number = 0;
    delete value;
    value = nullptr;
}

int OdbAttrValue::Write(OdbRecordFile* file)
{
    file->printf("%ld", long(number));
    if (value) {
        char text[kOdbNameMax + 1];
        value->to_text(text, sizeof text);
        file->printf("=%s", text);
    }
    return 1;
}

// One item of the list, "N" or "N=value", without the blanks round it. The
// number must name an entry of the file's attribute table and a value must
// be one its attribute takes: a damaged item would change what the feature
// means (a rout chain, a compensation), so it is an error, not dropped.
int OdbAttrValue::read_attribute(OdbRecordFile* reader, OdbFile* owner, std::string_view item)
{
    const std::size_t eq = item.find('=');
    const std::string_view index = item.substr(0, eq);
    std::int32_t n = 0;
    char text[kOdbLogEntryMax + 1];
    if (!field_parse_int32(index, kFieldIntegralReal, &n)) {
        const int shown = int(index.size() > 40 ? 40 : index.size());
        std::snprintf(text, sizeof text, "Attribute number \"%.*s\" is not a number", shown, index.data());
        reader->report_error(text);
        return 0;
    }
    number = n;
    OdbNameTable* names = owner ? owner->AttributeNames() : nullptr;
    OdbNameEntry* entry = names ? names->lookup(n) : nullptr;
    if (!entry) {
        std::snprintf(text, sizeof text, "Attribute number %ld is not in the attribute name table", long(n));
        reader->report_error(text);
        return 0;
    }
    if (eq == std::string_view::npos)
        return 1;
    const std::string value_text(item.substr(eq + 1));
    OdbAttrDictionary* dictionary = odb_attr_dictionary();
    if (!dictionary)
        return 1;
    OdbAttrData* data = dictionary->make_value(reader, entry->name.c_str());
    if (!data)
        return 0;
    if (!data->from_text(value_text.c_str())) {
        std::snprintf(text, sizeof text, "Value \"%.40s\" of attribute %s not valid", value_text.c_str(),
                      entry->name.c_str());
        reader->report_error(text);
        delete data;
        return 0;
    }
    value = data;
    return 1;
}

void OdbAttrHolder::WriteAttributes(OdbRecordFile* writer, OdbFile*)
{
    if (attributes.is_empty())
        return;
    writer->printf(";");
    bool first = true;
    OdbEach<OdbAttrValue> each(attributes);
    while (OdbAttrValue* value = each.Next()) {
        if (!first)
            writer->printf(",");
        first = false;
        value->Write(writer);
    }
}

int OdbAttrHolder::ReadAttributes(OdbRecordFile* reader, OdbFile* file, OdbName* token)
{
    token->clear();
    const char c = reader->peek_char(nullptr);
    if (!c)
        return 1;
    if (c != ';') {
        reader->report_error("Missing ';' to signal start of attributes");
        return 0;
    }
    reader->take_char();
    const char *start, *end;
    reader->rest_of_line(&start, &end, nullptr);
    // ";" alone is an empty list; otherwise every item between commas holds
    // an attribute
    Fields items;
    fields_split(&items, std::string_view(start, std::size_t(end - start)), FieldSyntax::kCommas);
    int ok = 1;
    for (int i = 0; i < fields_count(&items); ++i) {
        if (!field_present(&items, i)) {
            reader->report_error("Empty attribute in the attribute list");
            ok = 0;
            continue;
        }
        OdbAttrValue* value = new OdbAttrValue;
        if (!value) {
            reader->report_error(msg_status_text(7));
            return 0;
        }
        AddAttribute(value);
        if (!value->read_attribute(reader, file, field_view(&items, i))) {
            delete attributes.Remove(value);
            ok = 0;
        }
    }
    return ok;
}

// ---- properties ---------------------------------------------------------------------------

void OdbProperty::Clear()
{
    name.clear();
    value.clear();
    numbers.clear();
}

int OdbProperty::Write(OdbRecordFile* file)
{
    file->write_keyword(kKwPRP);
    file->write_text(name);
    file->write_quoted(value, kOdbPropertyQuote);
    for (double n : numbers)
        file->write_real(n);
    file->line_end();
    return 1;
}

int OdbProperty::Read(OdbRecordFile* file, OdbName* token)
{
    file->read_text(&name);
    file->read_quoted_text(&value);
    while (file->peek_char(file->delimiters())) {
        double n = 0;
        file->get_real_field(&n);
        numbers.push_back(n);
    }
    return file->read_record_name(token);
}
