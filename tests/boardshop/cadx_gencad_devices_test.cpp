// GenCAD device macro commands through the macro executor: the current
// device, pin and attribute, attribute arguments with back-quotes, references
// that do not outlive the library they point into, and the D-code filter.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aperture/aperture.h"
#include "cadx/cadx.h"
#include "design_fixture.h"
#include "frame/cmd.h"
#include "model/model.h"
#include "model/records.h"

namespace {

class GencadDevices : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        gencad_devices_forget();
    }
    void TearDown() override
    {
        gencad_devices_forget();
        design_test::StartedDesign::TearDown();
    }
    void run(int id, const char* text) { cmd_macro_exec(state, id, 0, 0, 0, 0, 0, text); }
    // "name[part,type,value|pin:desc:func,...|cat/key=value,...]" per device; "-"
    // for a text not set (an empty one is not stored)
    std::string library() const
    {
        std::string out;
        auto t = [](const char* s) { return std::string(s ? s : "-"); };
        for (auto* d = static_cast<DeviceRec*>(dsn_device_list(state)->first); d; d = d->next) {
            out += t(d->name) + "[" + t(d->part_name) + "," + t(d->type) + "," + t(d->value) + "|";
            for (auto* p = static_cast<DevicePin*>(d->pins.first); p; p = p->next)
                out += t(p->name) + ":" + t(p->description) + ":" + t(p->function) + ",";
            out += "|";
            for (auto* a = static_cast<AttrRec*>(d->attributes.first); a; a = a->next)
                out += t(a->category) + "/" + t(a->key) + "=" + t(a->value) + ",";
            out += "]";
        }
        return out;
    }
};

// command ids
constexpr int kAdd = 10826, kDelete = 10827, kEdit = 10828, kPartName = 10829, kType = 10830, kValue = 10833;
constexpr int kAddPin = 10839, kDeletePin = 10840, kEditPin = 10841, kPinDesc = 10842, kPinFunc = 10843;
constexpr int kAddAttr = 10844, kDeleteAttr = 10845, kEditAttr = 10846, kAttrValue = 10847;

TEST_F(GencadDevices, CommandsEditTheCurrentDevicePinAndAttribute)
{
    struct Step {
        int id;
        const char* text;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* library;
    };
    const Case cases[] = {
        {"nothing current changes nothing", {{kType, "RES"}, {kAddPin, "1"}, {kAttrValue, "x"}}, ""},
        {"fields and pins",
         {{kAdd, "R10K"}, {kPartName, "RC0805"}, {kType, "RES"}, {kValue, ""}, {kAddPin, "1"}, {kPinDesc, "a"},
          {kAddPin, "2"}, {kPinFunc, "f"}, {kEditPin, "1"}, {kPinFunc, "g"}},
         "R10K[RC0805,RES,-|1:a:g,2:-:f,|]"},
        {"two devices of one name: edit takes the first",
         {{kAdd, "U"}, {kAdd, "U"}, {kEdit, "U"}, {kType, "first"}},
         "U[-,first,-||]U[-,-,-||]"},
        {"deleting a device leaves nothing current",
         {{kAdd, "A"}, {kAdd, "B"}, {kDelete, "B"}, {kValue, "v"}, {kEdit, "A"}, {kValue, "w"}},
         "A[-,-,w||]"},
        {"a deleted pin is no longer current",
         {{kAdd, "A"}, {kAddPin, "1"}, {kAddPin, "2"}, {kDeletePin, "2"}, {kPinDesc, "d"}, {kEditPin, "9"},
          {kPinDesc, "e"}},
         "A[-,-,-|1:-:-,|]"},
        {"attributes: back-quotes doubled and single",
         {{kAdd, "A"}, {kAddAttr, "cat``x`key"}, {kAttrValue, "v1"}, {kAddAttr, "nokey"}, {kAttrValue, "lost"},
          {kAddAttr, "c`k`more"}, {kAttrValue, "v2"}},
         "A[-,-,-||cat`x/key=v1,c/k`more=v2,]"},
        {"attributes edited ignoring case and deleted",
         {{kAdd, "A"}, {kAddAttr, "c`k1"}, {kAddAttr, "c`k2"}, {kEditAttr, "C`K1"}, {kAttrValue, "one"},
          {kDeleteAttr, "c`K2"}, {kAttrValue, "gone"}, {kEditAttr, "c`"}, {kAttrValue, "none"}},
         "A[-,-,-||c/k1=one,]"},
    };
    for (const Case& c : cases) {
        dev_list_clear(dsn_device_list(state));
        gencad_devices_forget();
        for (const Step& s : c.steps)
            run(s.id, s.text);
        EXPECT_EQ(library(), c.library) << c.name;
    }
}

TEST_F(GencadDevices, LongCategoriesAndKeysAreCutTo79Characters)
{
    run(kAdd, "A");
    const std::string category(100, 'c'), key(90, 'k');
    run(kAddAttr, (category + "`" + key).c_str());
    auto* a = static_cast<AttrRec*>(static_cast<DeviceRec*>(dsn_device_list(state)->first)->attributes.first);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(std::string(a->category), std::string(79, 'c'));
    EXPECT_EQ(std::string(a->key), std::string(79, 'k'));
}

TEST_F(GencadDevices, ReferencesDoNotOutliveTheLibrary)
{
    run(kAdd, "OLD");
    run(kAddPin, "1");
    run(kAddAttr, "c`k");
    // the design is replaced: its library goes, and one of the same name comes
    app_job_reset(state);
    dev_add(dsn_device_list(state), "NEW");
    run(kValue, "v");
    run(kPinDesc, "d");
    run(kAttrValue, "x");
    EXPECT_EQ(library(), "NEW[-,-,-||]");
    run(kEdit, "NEW");
    run(kValue, "v");
    EXPECT_EQ(library(), "NEW[-,-,v||]");
}

TEST_F(GencadDevices, DcodeFilterTakesTheTableSDcodesNewestFirst)
{
    run(10064, "");
    EXPECT_EQ(gencad_dcode_filter_count(nullptr), 0);
    std::vector<std::int32_t> want;
    for (int d : {10, 12, 3, 11})
        if (apt_table_valid_dcode(state->apertures, d))
            want.insert(want.begin(), d);
    ASSERT_FALSE(want.empty());
    run(10064, "10, 12 x,,3 11 1.5 -");
    std::int32_t got[64];
    ASSERT_EQ(gencad_dcode_filter_count(got), static_cast<int>(want.size()));
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(got[i], want[i]) << i;
    gencad_dcode_filter_clear();
    EXPECT_EQ(gencad_dcode_filter_count(nullptr), 0);
    // the filter goes with the design
    run(10064, "10 12");
    ASSERT_GT(gencad_dcode_filter_count(nullptr), 0);
    app_job_reset(state);
    EXPECT_EQ(gencad_dcode_filter_count(nullptr), 0);
}

}  // namespace
