// Attribute definitions, the dictionary, value objects and attribute lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "odb/odb_attr.h"
#include "odb_test_util.h"

namespace {

// The job's dictionary for the length of a test.
struct OdbDictionaryScope {
    OdbDictionaryScope() { odb_set_attr_dictionary(&dictionary); }
    ~OdbDictionaryScope() { odb_set_attr_dictionary(nullptr); }
    OdbAttrDictionary dictionary;
};

}  // namespace

TEST(OdbAttrDefs, EntityLists)
{
    OdbAttrDefFile file;
    OdbErrorLog log;
    odb_test::read_block(&file,
                         "BOOLEAN {\n  NAME=all\n  ENTITY=ALL\n  DEF=YES\n}\n"
                         "BOOLEAN {\n  NAME=two\n  ENTITY=STEP;BOGUS;LAYER\n}\n"
                         "BOOLEAN {\n  NAME=none\n  ENTITY=BOGUS\n}\n",
                         &log);
    EXPECT_EQ((std::vector<std::string>{"LINE: 8; Value not valid", "LINE: 12; Value not valid",
                                        "LINE: 12; Missing value"}),
              odb_test::log_errors(log));
    ASSERT_EQ(3, file.defs.count());
    EXPECT_EQ(0xFF, file.find("ALL")->entities);
    EXPECT_EQ(kOdbEntityStep | kOdbEntityLayer, file.find("two")->entities);
    EXPECT_EQ(0, file.find("none")->entities);
    const std::string written = odb_test::write_block(&file);
    EXPECT_NE(std::string::npos, written.find("    ENTITY=JOB;STEP;SYMBOL;LAYER;STACKUP;WHEEL;FEATURE;COMPONENT\n"));
    EXPECT_NE(std::string::npos, written.find("    ENTITY=STEP;LAYER\n"));
    EXPECT_NE(std::string::npos, written.find("    ENTITY=\n"));
}

TEST(OdbAttrDefs, OptionDefaultsAndDeletedFlags)
{
    const struct {
        const char* name;
        const char* body;
        int def;
        std::vector<std::string> errors;
        const char* written_def;  // null: no DEF line
        const char* deleted;
    } cases[] = {
        {"default by name, any case", "OPTIONS=a;b;c\nDEF=B\n", 1, {}, "DEF=b", "DELETED=NO;NO;NO"},
        {"unknown default", "OPTIONS=a;b;c\nDEF=d\n", -1, {"LINE: 4; Value not valid"}, nullptr, "DELETED=NO;NO;NO"},
        {"deleted flags", "OPTIONS=a;b;c\nDELETED=NO;YES;NO;YES\n", -1, {}, nullptr, "DELETED=NO;YES;NO"},
        {"bad deleted flag stops the list", "OPTIONS=a;b;c\nDELETED=YES;maybe;YES\n", -1,
         {"LINE: 4; Value not valid"}, nullptr, "DELETED=YES;NO;NO"},
        // flags before their options have nowhere to go: reported and ignored
        {"deleted before options", "DELETED=YES;YES\nOPTIONS=a;b\n", -1, {"LINE: 3; Value not valid"}, nullptr,
         "DELETED=NO;NO"},
        {"no options", "OPTIONS=\n", -1, {"LINE: 3; Missing value"}, nullptr, "DELETED=\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OdbAttrDefFile file;
        OdbErrorLog log;
        odb_test::read_block(&file, std::string("OPTION {\nNAME=opt\n") + c.body + "}\n", &log);
        EXPECT_EQ(c.errors, odb_test::log_errors(log));
        auto* def = static_cast<OdbAttrDefOption*>(file.find("opt"));
        ASSERT_NE(nullptr, def);
        EXPECT_EQ(c.def, def->def);
        const std::string written = odb_test::write_block(&file);
        EXPECT_EQ(c.written_def != nullptr, written.find("DEF=") != std::string::npos) << written;
        if (c.written_def) {
            EXPECT_NE(std::string::npos, written.find(c.written_def));
        }
        EXPECT_NE(std::string::npos, written.find(c.deleted)) << written;
    }
}

TEST(OdbAttrDefs, OtherKindsAndUnknownKeys)
{
    OdbAttrDefFile file;
    OdbErrorLog log;
    odb_test::read_block(&file,
                         "FORCE_LIB=perhaps\n"
                         "TEXT {\n NAME=t\n MAX_LEN=20\n DEF=hello there\n COLOR=red\n}\n"
                         "FLOAT {\n NAME=f\n UNITS=FURLONGS\n DEF=0.5\n}\n"
                         "INTEGER {\n NAME=i\n DEF=abc\n}\n"
                         "BOOLEAN {\n NAME=b\n DEF=maybe\n}\n"
                         "WIDGET {\n NAME=w\n}\n",
                         &log);
    EXPECT_EQ((std::vector<std::string>{
                  "LINE: 1; Value not valid", "LINE: 6; Unknown record type \"COLOR\"",
                  "LINE: 15; INTEGER record: key DEF \"abc\": Invalid int value", "LINE: 19; Value not valid",
                  "LINE: 21; Unknown record type \"WIDGET\"",
                  "LINE: 21; Unexpected keyword", "LINE: 21; Invalid record identifier"}),
              odb_test::log_errors(log));
    auto* text = static_cast<OdbAttrDefText*>(file.find("T"));
    EXPECT_EQ(1, text->limits);
    EXPECT_EQ(20, text->max_len);
    EXPECT_STREQ("hello there", text->def.c_str());
    auto* real = static_cast<OdbAttrDefFloat*>(file.find("f"));
    EXPECT_EQ(1, real->units_given);  // set even for an unknown unit word
    EXPECT_EQ(1, real->units);
    EXPECT_EQ(0, static_cast<OdbAttrDefInteger*>(file.find("i"))->def);
    EXPECT_EQ(4, file.defs.count());
}

TEST(OdbAttrDictionary, SystemNamesStartWithADot)
{
    OdbDictionaryScope scope;
    OdbErrorLog log;
    odb_test::read_block(&scope.dictionary.system_defs, "BOOLEAN {\n NAME=.smd\n}\n", &log);
    odb_test::read_block(&scope.dictionary.user_defs,
                         "BOOLEAN {\n NAME=.fake\n}\nOPTION {\n NAME=finish\n OPTIONS=hasl;enig;osp\n}\n", &log);
    EXPECT_NE(nullptr, scope.dictionary.find(".SMD"));
    EXPECT_EQ(nullptr, scope.dictionary.find(".fake"));  // only among the system definitions
    EXPECT_EQ(nullptr, scope.dictionary.find("smd"));
    EXPECT_NE(nullptr, scope.dictionary.find("FINISH"));
    EXPECT_EQ(nullptr, scope.dictionary.find(""));

    OdbAttrList list;
    odb_test::read_block(&list, ".smd=yes\n.fake=YES\nfinish=ENIG\nnobody=1\nfinish=gold\n", &log);
    EXPECT_EQ((std::vector<std::string>{"LINE: 2; Unknown attribute \".fake\"",
                                        "LINE: 4; Unknown attribute \"nobody\"", "LINE: 5; Value not valid"}),
              odb_test::log_errors(log));
    ASSERT_EQ(3, list.values.count());
    OdbAttrData* finish = list.find("finish");
    std::int32_t index = -1;
    EXPECT_EQ(1, finish->get_option_index(&index));
    EXPECT_EQ(1, index);
    char text[32];
    finish->to_text(text, sizeof text);  // features: the index
    EXPECT_STREQ("1", text);
    EXPECT_EQ(".smd=YES\nfinish=enig\nfinish=hasl\n", odb_test::write_block(&list));  // attrlist: the name
    OdbAttrData* option = scope.dictionary.make_value(nullptr, "finish");
    EXPECT_EQ(1, option->from_text("2"));
    EXPECT_EQ(0, option->from_text("3"));
    EXPECT_EQ(0, option->from_text("osp"));
    const char* name = nullptr;
    EXPECT_EQ(1, option->get_option_name(&name));
    EXPECT_STREQ("osp", name);
    bool flag = true;
    EXPECT_EQ(0, option->get_bool(&flag));  // not a boolean
    EXPECT_FALSE(flag);
    delete option;
}

TEST(OdbAttrList, WithoutADictionaryNothingIsRead)
{
    odb_set_attr_dictionary(nullptr);
    OdbAttrList list;
    OdbErrorLog log;
    odb_test::read_block(&list, "finish=enig\nBLOCK {\n}\n", &log);
    EXPECT_EQ(0, list.values.count());
    EXPECT_EQ((std::vector<std::string>{"LINE: 2; Unknown record type \"BLOCK\"", "LINE: 2; Unexpected keyword",
                                        "LINE: 2; Invalid record identifier"}),
              odb_test::log_errors(log));
}
