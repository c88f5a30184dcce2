// Name tables, attribute lists of feature lines, the symbol numbering of a
// layer export and property lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aperture_table_util.h"
#include "odb/odb_attr.h"
#include "odb/odb_nametab.h"
#include "odb_test_util.h"

namespace {

// A feature-like line "L <n>" with its attribute list.
class OdbProbeFeature : public OdbAttrHolder {
public:
    OdbRecord* Clone() const override { return nullptr; }
    void Clear() override { attributes.Clear(); }
    int Write(OdbRecordFile*) override { return 1; }
    int Read(OdbRecordFile*, OdbName*) override { return 1; }
};

// A line file with symbol, attribute-name and text tables, then L lines.
class OdbProbeFeatures : public OdbCloneable<OdbProbeFeatures, OdbFile> {
public:
    OdbProbeFeatures() = default;
    OdbProbeFeatures(const OdbProbeFeatures& other) : OdbCloneable(other) {}
    ~OdbProbeFeatures() override
    {
        for (OdbProbeFeature* f : features)
            delete f;
    }
    void Clear() override {}
    OdbNameTable* AttributeNames() override { return &attr_names; }
    const char* TokenChars() const override { return "$@&;="; }
    const char* Separators() const override { return " ,"; }
    int Write(OdbRecordFile* file) override
    {
        symbols.Write(file);
        attr_names.Write(file);
        for (OdbProbeFeature* f : features) {
            file->printf("L");
            f->WriteAttributes(file, this);
            file->line_end();
        }
        return 1;
    }
    int Read(OdbRecordFile* file, OdbName* token) override
    {
        symbols.Read(file, token);
        attr_names.Read(file, token);
        texts.Read(file, token);
        while (token->equals("L")) {
            OdbProbeFeature* f = new OdbProbeFeature;
            features.push_back(f);
            f->ReadAttributes(file, this, token);
            ends.push_back(token->c_str());
            file->read_record_name(token);
        }
        return 1;
    }
    OdbNameTable symbols{'$'}, attr_names{'@'}, texts{'&'};
    std::vector<OdbProbeFeature*> features;
    std::vector<std::string> ends;
};

std::string odb_nametab_attrs(OdbProbeFeature* f)
{
    std::string s;
    OdbEach<OdbAttrValue> each(f->attributes);
    while (OdbAttrValue* v = each.Next()) {
        char text[64] = "";
        if (v->value)
            v->value->to_text(text, sizeof text);
        s += std::to_string(v->number) + (v->value ? std::string("=") + text : "") + ";";
    }
    return s;
}

}  // namespace

TEST(OdbNameTable, EntriesByPositionAndAttributeLists)
{
    OdbAttrDictionary dictionary;
    odb_test::read_block(&dictionary.system_defs,
                         "INTEGER {\n NAME=.count\n}\nBOOLEAN {\n NAME=.smd\n}\nTEXT {\n NAME=.note\n}\n");
    odb_set_attr_dictionary(&dictionary);
    OdbProbeFeatures file;
    OdbErrorLog log;
    odb_test::read_lines(&file,
                         "$5 r10\n$6 rect20x40\n@0 .count\n@1 .smd\n@2 .note\n&0 some text\n"
                         "L\n"
                         "L ;\n"
                         "L ;0=12,1=yes\n"
                         "L ;0=abc,2=two words\n"
                         "L ;1,9,0=3\n"
                         "L ;0=7 ,1\n"
                         "L 0\n",
                         &log);
    odb_set_attr_dictionary(nullptr);
    EXPECT_STREQ("r10", file.symbols.lookup(0)->name.c_str());
    EXPECT_EQ(5, file.symbols.lookup(0)->index);
    EXPECT_STREQ("rect20x40", file.symbols.lookup(1)->name.c_str());
    EXPECT_EQ(nullptr, file.symbols.lookup(2));
    EXPECT_EQ(nullptr, file.symbols.lookup(-1));
    EXPECT_STREQ("some text", file.texts.lookup(0)->name.c_str());
    ASSERT_EQ(7u, file.features.size());
    EXPECT_EQ("", odb_nametab_attrs(file.features[0]));
    EXPECT_EQ("", odb_nametab_attrs(file.features[1]));
    EXPECT_EQ("0=12;1=YES;", odb_nametab_attrs(file.features[2]));
    // a value its attribute refuses and a number the table lacks are errors
    // of their line; the items read whole stay
    EXPECT_EQ("2=two words;", odb_nametab_attrs(file.features[3]));
    EXPECT_EQ("1;0=3;", odb_nametab_attrs(file.features[4]));
    EXPECT_EQ("0=7;1;", odb_nametab_attrs(file.features[5]));
    EXPECT_EQ((std::vector<std::string>{"LINE: 10; Value \"abc\" of attribute .count not valid",
                                        "LINE: 11; Attribute number 9 is not in the attribute name table",
                                        "LINE: 13; Missing ';' to signal start of attributes"}),
              odb_test::log_errors(log));
    const std::string written = odb_test::write_lines(&file);
    EXPECT_EQ("$5 r10\n$6 rect20x40\n@0 .count\n@1 .smd\n@2 .note\nL\nL\nL;0=12,1=YES\nL;2=two words\nL;1,0=3\n"
              "L;0=7,1\nL\n",
              written);
}

TEST(OdbNameTableBuilder, OneEntryPerAperture)
{
    apt_tbl::Table apertures(100);
    apt_tbl::put(apertures.t, 7, apt_tbl::round(127000));
    apt_tbl::put(apertures.t, 3, apt_tbl::square(254000));
    OdbNameTableBuilder* builder = new OdbNameTableBuilder(apertures.t, '$', 100, 0);
    EXPECT_EQ(0, builder->IndexOf(7));  // the first asked gets 0
    EXPECT_EQ(1, builder->IndexOf(3));
    EXPECT_EQ(0, builder->IndexOf(7));  // flashed again: the same entry
    EXPECT_EQ(-1, builder->IndexOf(5)); // empty slot
    EXPECT_EQ(-1, builder->IndexOf(100));
    EXPECT_EQ(-1, builder->IndexOf(-1));
    OdbNameTable table('$');
    builder->MoveInto(&table);
    delete builder;
    ASSERT_EQ(2, table.count());
    EXPECT_EQ(0, table.lookup(0)->index);
    EXPECT_EQ(1, table.lookup(1)->index);
    char name[400];
    apt_symbol_name(apt_table_get(apertures.t, 7), name, 0, 3);
    for (char* p = name; *p; ++p)
        *p = char(std::tolower(static_cast<unsigned char>(*p)));
    EXPECT_STREQ(name, table.lookup(0)->name.c_str());
    EXPECT_NE('\0', name[0]);
}

TEST(OdbProperty, QuotedValuesRoundTrip)
{
    const struct {
        const char* value;
        std::vector<double> numbers;
    } cases[] = {{"10K 1%", {1.5, -2}}, {"", {}}, {"it's \"quoted\"", {0.00004}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        OdbProperty property;
        property.name.assign("VALUE");
        property.value.assign(c.value);
        property.numbers = c.numbers;
        frame_test::TempDir dir;
        OdbRecordFile out(&property);
        ASSERT_EQ(1, odb_write_file(&out, dir.file("p").c_str()));
        const std::string text = frame_test::read_file(dir.file("p"));
        EXPECT_EQ(0, text.rfind("PRP VALUE ", 0));
        OdbProperty back;
        OdbRecordFile in(&back);
        std::vector<char> bytes(text.begin(), text.end());
        in.open_buffer(bytes.data(), long(bytes.size()), "p");
        OdbName token;
        ASSERT_EQ(1, in.read_record_name(&token));
        EXPECT_STREQ("PRP", token.c_str());
        back.Read(&in, &token);
        in.close();
        EXPECT_EQ(std::string(c.value), back.value.c_str());
        ASSERT_EQ(c.numbers.size(), back.numbers.size());
        for (size_t i = 0; i < c.numbers.size(); ++i)
            EXPECT_NEAR(c.numbers[i], back.numbers[i], 0.00005);
        EXPECT_TRUE(token.empty());
    }
    OdbProperty empty;
    empty.name.assign("X");
    frame_test::TempDir dir;
    OdbRecordFile out(&empty);
    odb_write_file(&out, dir.file("e").c_str());
    EXPECT_EQ("PRP X \"\"\n", frame_test::read_file(dir.file("e")));
}

// Records name a table entry by its place, so the numbers of the entry
// lines count up by one: a line doubled, lost or swapped (which would give
// every later place another symbol or attribute) is an error at its line.
TEST(OdbNameTable, EntryNumbersCountUpByOne)
{
    const struct {
        const char* name;
        const char* text;
        std::vector<std::string> errors;
    } cases[] = {
        {"in order", "$0 r10\n$1 r20\n$2 r30\n", {}},
        {"from five", "$5 r10\n$6 r20\n", {}},
        {"line doubled", "$0 r10\n$1 r20\n$1 r20\n$2 r30\n",
         {"LINE: 3; $ record: field 2 (number) \"1\": Entry number 1 where 2 belongs"}},
        {"line lost", "$0 r10\n$2 r30\n", {"LINE: 2; $ record: field 2 (number) \"2\": Entry number 2 where 1 belongs"}},
        {"lines swapped", "$0 r10\n$2 r30\n$1 r20\n",
         {"LINE: 2; $ record: field 2 (number) \"2\": Entry number 2 where 1 belongs",
          "LINE: 3; $ record: field 2 (number) \"1\": Entry number 1 where 3 belongs"}},
        {"attribute names", "@0 .smd\n@0 .smd\n",
         {"LINE: 2; @ record: field 2 (number) \"0\": Entry number 0 where 1 belongs"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OdbProbeFeatures file;
        OdbErrorLog log;
        odb_test::read_lines(&file, c.text, &log);
        EXPECT_EQ(c.errors, odb_test::log_errors(log));
    }
}
