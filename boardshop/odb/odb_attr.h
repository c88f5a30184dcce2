// ODB++ attributes: the five definition kinds and their files (SysAttr.att,
// misc/userattr), the job's dictionary, the value objects that convert one
// attribute's value to and from text, and the attribute list files.
#pragma once

#include <cstdint>
#include <vector>

#include "odb/odb_block.h"

// entity bits of a definition
enum : std::uint8_t {
    kOdbEntityJob = 1, kOdbEntityStep = 2, kOdbEntitySymbol = 4, kOdbEntityLayer = 8,
    kOdbEntityStackup = 16, kOdbEntityWheel = 32, kOdbEntityFeature = 64, kOdbEntityComponent = 128,
};
enum OdbAttrType { kOdbAttrBoolean = 0, kOdbAttrText, kOdbAttrOption, kOdbAttrInteger, kOdbAttrFloat };

class OdbAttrDef : public OdbBlockRecord {
public:
    const char* NodeName() const override { return name.c_str(); }
    void Clear() override;
    int WriteBlock(OdbBlockFile* file) override;
    int ReadAssign(OdbBlockFile* file, const OdbName& key, const OdbName& value) override;
    // NAME: a definition without one defines no attribute
    const int* RequiredKeys() const override;
    virtual int type() const = 0;

    OdbName name, prompt;
    std::uint8_t entities = 0;

protected:
    virtual void write_own(OdbBlockFile* file) = 0;
    virtual int read_own(OdbBlockFile* file, const OdbName& key, const OdbName& value) = 0;
    virtual void clear_own() = 0;
};

class OdbAttrDefBoolean : public OdbCloneable<OdbAttrDefBoolean, OdbAttrDef> {
public:
    int type() const override { return kOdbAttrBoolean; }
    std::uint8_t def = 0;

protected:
    void write_own(OdbBlockFile* file) override;
    int read_own(OdbBlockFile* file, const OdbName& key, const OdbName& value) override;
    void clear_own() override { def = 0; }
};

class OdbAttrDefText : public OdbCloneable<OdbAttrDefText, OdbAttrDef> {
public:
    int type() const override { return kOdbAttrText; }
    std::int32_t min_len = 0, max_len = 0;
    OdbName def;
    std::uint8_t limits = 0;

protected:
    void write_own(OdbBlockFile* file) override;
    int read_own(OdbBlockFile* file, const OdbName& key, const OdbName& value) override;
    void clear_own() override;
};

class OdbAttrDefOption : public OdbCloneable<OdbAttrDefOption, OdbAttrDef> {
public:
    int type() const override { return kOdbAttrOption; }
    // the option of that name (any case), -1 when none
    int option_index(const char* text) const;
    std::vector<OdbName> options;
    std::vector<std::uint8_t> deleted;
    std::int32_t def = -1;

protected:
    void write_own(OdbBlockFile* file) override;
    int read_own(OdbBlockFile* file, const OdbName& key, const OdbName& value) override;
    void clear_own() override;
};

class OdbAttrDefInteger : public OdbCloneable<OdbAttrDefInteger, OdbAttrDef> {
public:
    int type() const override { return kOdbAttrInteger; }
    std::int32_t min = 0, max = 0, def = 0;
    std::uint8_t limits = 0;

protected:
    void write_own(OdbBlockFile* file) override;
    int read_own(OdbBlockFile* file, const OdbName& key, const OdbName& value) override;
    void clear_own() override;
};

class OdbAttrDefFloat : public OdbCloneable<OdbAttrDefFloat, OdbAttrDef> {
public:
    int type() const override { return kOdbAttrFloat; }
    double min = 0, max = 0, def = 0;
    std::int32_t units = 1;  // 0 NO_UNITS, 1 INCH_MM, 2 MIL_MICRONS
    std::uint8_t limits = 0, units_given = 0;

protected:
    void write_own(OdbBlockFile* file) override;
    int read_own(OdbBlockFile* file, const OdbName& key, const OdbName& value) override;
    void clear_own() override;
};

// SysAttr.att and misc/userattr.
class OdbAttrDefFile : public OdbCloneable<OdbAttrDefFile, OdbBlockRoot> {
public:
    void Clear() override;
    int WriteBlock(OdbBlockFile* file) override;
    int ReadAssign(OdbBlockFile* file, const OdbName& key, const OdbName& value) override;
    OdbBlockRecord* OpenChild(OdbBlockFile* file, const OdbName& keyword) override;
    OdbAttrDef* find(const char* name) const;

    std::uint8_t force_lib = 0;
    OdbRecordList defs;
};

// One attribute's value; the definition outlives it.
class OdbAttrData : public OdbRecord {
public:
    explicit OdbAttrData(OdbAttrDef* def) : def(def) {}
    void Clear() override {}
    int Write(OdbRecordFile*) override { return 0; }
    int Read(OdbRecordFile*, OdbName*) override { return 0; }
    const char* NodeName() const override { return def ? def->name.c_str() : nullptr; }

    virtual int get_bool(bool* out) const;
    virtual int get_text(const char** out) const;
    virtual int get_option_index(std::int32_t* out) const;
    virtual int get_option_name(const char** out) const;
    virtual int get_int(std::int32_t* out) const;
    virtual int get_real(double* out) const;
    // the index form (features and components: an option as its index)
    virtual void to_text(char* out, int size) const = 0;
    // 0 for a text the value cannot take, without a message
    virtual int from_text(const char* text) = 0;
    // the assignment form of attrlist files (an option by its name)
    virtual int read_assign(OdbBlockFile* file, const OdbName& value) = 0;
    virtual void write_assign(OdbBlockFile* file) const;

    OdbAttrDef* def;
};

class OdbAttrBoolean : public OdbCloneable<OdbAttrBoolean, OdbAttrData> {
public:
    using OdbCloneable::OdbCloneable;
    int get_bool(bool* out) const override;
    void to_text(char* out, int size) const override;
    int from_text(const char* text) override;
    int read_assign(OdbBlockFile* file, const OdbName& value) override;
    bool value = false;
};

class OdbAttrText : public OdbCloneable<OdbAttrText, OdbAttrData> {
public:
    using OdbCloneable::OdbCloneable;
    int get_text(const char** out) const override;
    void to_text(char* out, int size) const override;
    int from_text(const char* text) override;
    int read_assign(OdbBlockFile* file, const OdbName& value) override;
    OdbName value;
};

class OdbAttrOption : public OdbCloneable<OdbAttrOption, OdbAttrData> {
public:
    using OdbCloneable::OdbCloneable;
    int get_option_index(std::int32_t* out) const override;
    int get_option_name(const char** out) const override;
    void to_text(char* out, int size) const override;
    int from_text(const char* text) override;
    int read_assign(OdbBlockFile* file, const OdbName& value) override;
    void write_assign(OdbBlockFile* file) const override;
    std::int32_t value = 0;
};

class OdbAttrInteger : public OdbCloneable<OdbAttrInteger, OdbAttrData> {
public:
    using OdbCloneable::OdbCloneable;
    int get_int(std::int32_t* out) const override;
    void to_text(char* out, int size) const override;
    int from_text(const char* text) override;
    int read_assign(OdbBlockFile* file, const OdbName& value) override;
    void write_assign(OdbBlockFile* file) const override;
    virtual void set_int(std::int32_t v) { value = v; }
    std::int32_t value = 0;
};

class OdbAttrFloat : public OdbCloneable<OdbAttrFloat, OdbAttrData> {
public:
    using OdbCloneable::OdbCloneable;
    int get_real(double* out) const override;
    void to_text(char* out, int size) const override;
    int from_text(const char* text) override;
    int read_assign(OdbBlockFile* file, const OdbName& value) override;
    void write_assign(OdbBlockFile* file) const override;
    double value = 0;
};

// The job's definitions: names beginning with "." are system attributes.
class OdbAttrDictionary : public OdbObject {
public:
    OdbAttrDef* find(const char* name) const;
    // a value object for the attribute; an unknown one is reported through
    // the reader and gives null
    OdbAttrData* make_value(OdbTextFile* reader, const char* name) const;
    OdbAttrDefFile system_defs, user_defs;
};
// the dictionary of the job constructed last, which every attribute parser uses
OdbAttrDictionary* odb_attr_dictionary();
void odb_set_attr_dictionary(OdbAttrDictionary* dictionary);

// An attrlist file (and the attribute list of a job, step, layer, symbol or
// wheel): one value per assignment.
class OdbAttrList : public OdbCloneable<OdbAttrList, OdbBlockRoot> {
public:
    void Clear() override { values.Clear(); }
    int WriteBlock(OdbBlockFile* file) override;
    int ReadAssign(OdbBlockFile* file, const OdbName& key, const OdbName& value) override;
    OdbBlockRecord* OpenChild(OdbBlockFile* file, const OdbName& keyword) override;
    OdbAttrData* find(const char* name) const;
    OdbRecordList values;
};
