// Numbered name tables at the head of ODB++ line files ("$0 r10", "@2 .smd",
// "&0 text"), the builder that numbers symbols during a layer export, the
// attribute values that features and components carry after a ";", and
// property lines.
#pragma once

#include <string_view>

#include <cstdint>
#include <vector>

#include "odb/odb_text.h"

struct AppState;
struct ApertureTable;
class OdbAttrData;

class OdbNameEntry : public OdbCloneable<OdbNameEntry, OdbRecord> {
public:
    const char* NodeName() const override { return name.c_str(); }
    void Clear() override;
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    char lead = '$';
    std::int32_t index = 0;  // written back, not used to place the entry
    OdbName name;
};

class OdbNameTable : public OdbRecord {
public:
    explicit OdbNameTable(char lead = '$') : lead(lead) {}
    OdbNameTable(const OdbNameTable& other);
    ~OdbNameTable() override;
    OdbRecord* Clone() const override { return new OdbNameTable(*this); }
    void Clear() override;
    long LineCount() const override { return long(entries.size()); }
    int Write(OdbRecordFile* file) override;
    // consecutive lines that start with the lead character
    int Read(OdbRecordFile* file, OdbName* token) override;
    // the entry at that position, null outside 0..count-1
    OdbNameEntry* lookup(long number) const;
    int count() const { return int(entries.size()); }

    char lead;
    std::vector<OdbNameEntry*> entries;  // owned
};

// The symbol name of the custom aperture at index: its name (and turn)
// lower-cased, every character an ODB++ name may not hold (a "/", a blank)
// made "_", cut to 100 characters; when that equals the name of a custom
// aperture earlier in the table that was named otherwise, "_2", "_3", ...
// is added until it is free. The same table gives the same names, so the
// symbols directory and the layers' symbol tables agree. Empty for an
// entry that is no custom aperture.
void odb_user_symbol_name(ApertureTable* table, int index, char* out, int size);

// Numbers the symbols of one layer export by aperture-table index.
class OdbNameTableBuilder : public OdbObject {
public:
    OdbNameTableBuilder(ApertureTable* apertures, char lead, int capacity, int metric);
    ~OdbNameTableBuilder();
    // the symbol's number, -1 for an index outside the table or an empty slot
    int IndexOf(int aperture_index);
    // moves every entry to the slot of its own number; the caller then
    // deletes the builder
    void MoveInto(OdbNameTable* table);

private:
    ApertureTable* apertures_;
    char lead_;
    std::vector<OdbNameEntry*> entries_;  // by aperture index
    int capacity_;
    int next_index_ = 0;
    int metric_;
};

// One attribute of a feature or component: "3" or "5=0.0120".
class OdbAttrValue : public OdbRecord {
public:
    OdbAttrValue() = default;
    OdbAttrValue(const OdbAttrValue& other);
    ~OdbAttrValue() override;
    OdbRecord* Clone() const override { return new OdbAttrValue(*this); }
    void Clear() override;
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile*, OdbName*) override { return 0; }
    // reads one item of a line's list ("3", "5=0.0120"); a number the
    // file's table lacks or a value its attribute refuses is reported: 0
    int read_attribute(OdbRecordFile* reader, OdbFile* owner, std::string_view item);

    std::int32_t number = 0;
    OdbAttrData* value = nullptr;  // owned; null when written without a value
};

// The attribute list that ends a feature's or component's line.
class OdbAttrHolder : public OdbRecord {
public:
    void AddAttribute(OdbAttrValue* value) { attributes.Add(value); }
    void WriteAttributes(OdbRecordFile* writer, OdbFile* file);
    // after the fixed fields, to the line end; token is emptied
    int ReadAttributes(OdbRecordFile* reader, OdbFile* file, OdbName* token);
    OdbRecordList attributes;
};

// "PRP name 'value' n1 n2 ...", the value in 0x92 quotes.
class OdbProperty : public OdbCloneable<OdbProperty, OdbRecord> {
public:
    void Clear() override;
    int Write(OdbRecordFile* file) override;
    int Read(OdbRecordFile* file, OdbName* token) override;
    OdbName name, value;
    std::vector<double> numbers;
};
