// The system attribute definitions the program ships (SysAttr.att): read
// without errors, and the options the drill and rout export and import
// number by position in their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "odb/odb_attr.h"
#include "odb_test_util.h"

TEST(OdbSysAttr, ShippedDefinitionsReadCleanlyInTheirOptionOrder)
{
    OdbAttrDefFile defs;
    OdbErrorLog log;
    const std::string text = frame_test::read_file(std::string(KORVEL_SOURCE_DIR) + "/boardshop/res/SysAttr.att");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(1, odb_test::read_block(&defs, text, &log));
    EXPECT_EQ(0, log.error_count()) << odb_test::joined(odb_test::log_errors(log));
    struct Option {
        const char* name;
        std::vector<std::string> options;
    };
    for (const Option& o : {Option{".drill", {"plated", "non_plated", "via"}},
                            Option{".comp", {"none", "left", "right"}}}) {
        SCOPED_TRACE(o.name);
        auto* def = dynamic_cast<OdbAttrDefOption*>(defs.find(o.name));
        ASSERT_NE(nullptr, def);
        ASSERT_EQ(o.options.size(), def->options.size());
        for (size_t i = 0; i < o.options.size(); ++i)
            EXPECT_STREQ(o.options[i].c_str(), def->options[i].c_str());
    }
    for (const char* name : {".feed", ".speed", ".rout_chain", ".rout_flag"})
        EXPECT_NE(nullptr, dynamic_cast<OdbAttrDefInteger*>(defs.find(name))) << name;
    EXPECT_NE(nullptr, dynamic_cast<OdbAttrDefBoolean*>(defs.find(".smd")));
}
