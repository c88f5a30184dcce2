// EDA data files: the hand-written fixture with every record read, written
// to the golden text and read back equal; records in any order; the layer
// table only from its own line; bad letters; packages, pins and outlines;
// the index look-ups.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "odb/odb_eda.h"
#include "odb_test_util.h"

namespace {

// A fixed clock for the date comment.
struct OdbEdaClock {
    OdbEdaClock()
    {
        std::tm t{};
        t.tm_year = 126;
        t.tm_mon = 0;
        t.tm_mday = 2;
        t.tm_wday = 5;
        t.tm_hour = 3;
        t.tm_min = 4;
        t.tm_sec = 5;
        odb_set_local_time(&t);
    }
    ~OdbEdaClock() { odb_set_local_time(nullptr); }
};

struct OdbEdaRead {
    std::unique_ptr<OdbEdaData> eda{new OdbEdaData};
    OdbErrorLog log;
    explicit OdbEdaRead(const std::string& text) { odb_test::read_lines(eda.get(), text, &log); }
    std::vector<std::string> errors() const { return odb_test::log_errors(log); }
};

std::vector<std::string> net_names(const OdbEdaData& eda)
{
    std::vector<std::string> out;
    for (long i = 0; eda.net_at(i); ++i)
        out.push_back(eda.net_at(i)->name.c_str());
    return out;
}

}  // namespace

TEST(OdbEda, FixtureWrittenAsTheGoldenAndReadBackEqual)
{
    OdbEdaClock clock;
    OdbEdaRead first(odb_test::fixture("eda_data"));
    EXPECT_TRUE(first.errors().empty()) << odb_test::joined(first.errors());
    const std::string written = odb_test::write_lines(first.eda.get());
    EXPECT_EQ(odb_test::golden("eda_data"), written);

    OdbEdaRead second(written);
    EXPECT_TRUE(second.errors().empty()) << odb_test::joined(second.errors());
    EXPECT_EQ(written, odb_test::write_lines(second.eda.get()));

    std::unique_ptr<OdbRecord> copy(first.eda->Clone());
    EXPECT_EQ(written, odb_test::write_lines(copy.get()));
    // the copy's index names its own records
    auto* copied = static_cast<OdbEdaData*>(copy.get());
    ASSERT_NE(nullptr, copied->net_at(0));
    EXPECT_EQ(copied->nets.first(), copied->net_at(0));
    EXPECT_EQ(copied->packages.last(), copied->package_at(1));
    // the count of lines the writer produces
    long lines = 0;
    for (char c : written)
        lines += c == '\n';
    EXPECT_EQ(lines, first.eda->LineCount());
}

TEST(OdbEda, FixtureFieldsAsRead)
{
    OdbEdaRead read(odb_test::fixture("eda_data"));
    const OdbEdaData& eda = *read.eda;
    EXPECT_STREQ("Some CAD 7.1", eda.source.c_str());
    ASSERT_EQ(3, eda.layer_table.count());
    EXPECT_STREQ("drill", eda.layer_table.names[2].c_str());
    EXPECT_EQ(1, eda.properties.count());
    EXPECT_EQ(std::vector<std::string>({"GND", "SIG1"}), net_names(eda));
    EXPECT_EQ(nullptr, eda.net_at(-1));
    EXPECT_EQ(nullptr, eda.net_at(2));
    EXPECT_EQ(nullptr, eda.package_at(2));

    const OdbEdaNet* gnd = eda.net_at(0);
    ASSERT_EQ(5, gnd->subnets.count());
    int position = -1;
    const OdbSubnetToeprint* bottom = gnd->find_toeprint(0, 1, 0, &position);
    ASSERT_NE(nullptr, bottom);  // "b" reads as B
    EXPECT_EQ(1, position);
    auto* hole = static_cast<OdbEdaFeatureRef*>(bottom->refs.first());
    EXPECT_EQ(2, hole->type);
    auto* plane = dynamic_cast<OdbSubnetPlane*>(gnd->subnets.last());
    ASSERT_NE(nullptr, plane);
    EXPECT_EQ(1, plane->fill);
    EXPECT_EQ(1, plane->cutout);
    EXPECT_DOUBLE_EQ(0.025, plane->fill_size);

    const OdbEdaPackage* res = eda.package_at(0);
    EXPECT_STREQ("RES0805", res->name.c_str());
    EXPECT_EQ(1, res->properties.count());
    ASSERT_EQ(2, res->pins.count());
    const OdbEdaPin* pin1 = res->pin_at(0);
    EXPECT_EQ('E', pin1->electrical);
    EXPECT_EQ('S', pin1->mount);
    const OdbEdaPin* pin2 = res->pin_at(1);
    EXPECT_EQ(1, pin2->index);
    EXPECT_EQ(2, pin2->type);
    EXPECT_EQ('U', pin2->electrical);  // not given: U, written back
    EXPECT_EQ('U', pin2->mount);
    auto* contour = dynamic_cast<OdbOutlineContour*>(eda.package_at(1)->outlines.first());
    ASSERT_NE(nullptr, contour);
    EXPECT_EQ(2, contour->contours.count());
    auto* group = static_cast<OdbEdaFeatureGroup*>(eda.groups.first());
    EXPECT_EQ(2, group->refs.count());
}

TEST(OdbEda, RecordsInAnyOrderAreReadAndUnknownOnesLogged)
{
    // a NET after a PKG, a PRP between them, the layer line last, an
    // unknown record: everything is read, the unknown line is logged
    OdbEdaRead read("HDR x\nPKG P1 0 0 0 1 1\nPIN 1 T 0 0 0\nNET N1\nSNT TRC\nFID C 0 0\nPRP A 'b'\n"
                    "BOGUS 1 2\nNET N2\nLYR top\nFGR TEXT\n");
    EXPECT_EQ(std::vector<std::string>({"N1", "N2"}), net_names(*read.eda));
    EXPECT_EQ(1, read.eda->packages.count());
    EXPECT_EQ(1, read.eda->properties.count());
    EXPECT_EQ(1, read.eda->layer_table.count());
    EXPECT_EQ(1, read.eda->groups.count());
    EXPECT_EQ(std::vector<std::string>({"LINE: 8; Unknown record type \"BOGUS\""}), read.errors());
}

TEST(OdbEda, LayerTableOnlyFromItsOwnLine)
{
    // no LYR line: the net after HDR is a net, not a layer table
    OdbEdaRead read("HDR x\nNET N1\nSNT VIA\n");
    EXPECT_EQ(0, read.eda->layer_table.count());
    EXPECT_EQ(std::vector<std::string>({"N1"}), net_names(*read.eda));
    EXPECT_TRUE(read.errors().empty()) << odb_test::joined(read.errors());
}

TEST(OdbEda, EmptySourceWritesTheDefaultNameAndCountersRestart)
{
    OdbEdaClock clock;
    OdbEdaRead read("HDR\nNET A\nNET B\nFGR TEXT\n");
    const std::string written = odb_test::write_lines(read.eda.get());
    EXPECT_EQ("# Fri Jan  2 03:04:05 2026\n#\nHDR Korvel\n# NET 0\nNET A\n#\n# NET 1\nNET B\n#\n# FGR 0\nFGR TEXT\n#\n",
              written);
}

TEST(OdbEda, BadLettersAreReportedAndTakeTheirDefault)
{
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    } cases[] = {
        {"feature type", "HDR\nNET N\nSNT TRC\nFID X 0 0\n",
         "LINE: 4; FID record: field 2 (type) \"X\": Value not valid"},
        {"subnet kind", "HDR\nNET N\nSNT XYZ\nSNT VIA\n",
         "LINE: 3; SNT record: field 2 (kind) \"XYZ\": Value not valid"},
        {"toeprint side", "HDR\nNET N\nSNT TOP Q 0 0\n",
         "LINE: 3; SNT record: field 3 \"Q\": Unexpected character value"},
        {"plane fill", "HDR\nNET N\nSNT PLN Q C 0.05\n",
         "LINE: 3; SNT record: field 3 \"Q\": Value not valid"},
        {"group type", "HDR\nFGR WORD\n", "LINE: 2; FGR record: field 2 (type) \"WORD\": Value not valid"},
        {"pin type", "HDR\nPKG P 0 0 0 0 0\nPIN 1 Q 0 0 0\n",
         "LINE: 3; PIN record: field 3 (type) \"Q\": Value not valid"},
        {"contour record", "HDR\nPKG P 0 0 0 0 0\nCT\nXX\nCE\n", "LINE: 4; Unknown record type \"XX\""},
        {"contour end", "HDR\nPKG P 0 0 0 0 0\nCT\nOB 0 0 I\nOS 1 1\nOE\n",
         "LINE: 7; Missing contour end code - CE"},
    };
    for (const Case& c : cases) {
        OdbEdaRead read(c.text);
        const std::vector<std::string> errors = read.errors();
        ASSERT_FALSE(errors.empty()) << c.name;
        EXPECT_EQ(c.error, errors.front()) << c.name;
    }
    OdbEdaRead feature("HDR\nNET N\nSNT TRC\nFID X 3 4\n");
    auto* subnet = static_cast<OdbEdaSubnet*>(feature.eda->net_at(0)->subnets.first());
    auto* ref = static_cast<OdbEdaFeatureRef*>(subnet->refs.first());
    EXPECT_EQ(0, ref->type);
    EXPECT_EQ(4, ref->feature);
    OdbEdaRead kind("HDR\nNET N\nSNT XYZ\nSNT VIA\n");
    EXPECT_EQ(1, kind.eda->net_at(0)->subnets.count());
}

TEST(OdbEda, LayerLinksMatchStepLayersIgnoringCase)
{
    OdbEdaRead read("HDR\nLYR Top GONE\n");
    OdbRecordList layers;
    auto* top = new OdbEdaStepLayer;
    top->name.assign("top");
    layers.Add(top);
    read.eda->link_to_step(layers);
    EXPECT_EQ(top, read.eda->layer_at(0));
    EXPECT_EQ(nullptr, read.eda->layer_at(1));
    EXPECT_EQ(nullptr, read.eda->layer_at(2));
    OdbEdaFeatureRef ref;
    ref.layer = 1;
    EXPECT_EQ(nullptr, feature_of(read.eda.get(), &ref));
}

// Nets, packages and a package's pins are found by name and by their place
// in the file: a name given twice (a NET, PKG or PIN line doubled) would
// move every later one up a place and the toeprints onto other nets,
// packages or pins; it is an error at the second record's line.
TEST(OdbEda, NetPackageOrPinNameGivenTwiceIsAnError)
{
    const struct {
        const char* name;
        const char* text;
        std::vector<std::string> errors;
    } cases[] = {
        {"NET line doubled", "HDR\nNET GND\nNET GND\nSNT VIA\n",
         {"LINE: 3; NET record: field 2 (name) \"GND\": Net name given twice"}},
        {"PKG line doubled", "HDR\nPKG P 0 0 0 0 0\nPKG P 0 0 0 0 0\nPIN 1 T 0 0 0\n",
         {"LINE: 3; PKG record: field 2 (name) \"P\": Package name given twice"}},
        {"same name further on", "HDR\nNET A\nSNT VIA\nNET B\nNET A\n",
         {"LINE: 5; NET record: field 2 (name) \"A\": Net name given twice"}},
        {"PIN line doubled", "HDR\nPKG P 0 0 0 0 0\nPIN 1 T 0 0 0\nPIN 1 T 0 0 0\nPIN 2 T 1 0 0\n",
         {"LINE: 4; PIN record: field 2 (name) \"1\": Pin name given twice in package P"}},
        {"pins of one name in two packages", "HDR\nPKG P 0 0 0 0 0\nPIN 1 T 0 0 0\nPKG Q 0 0 0 0 0\nPIN 1 T 0 0 0\n",
         {}},
        {"a net and a package of one name", "HDR\nNET X\nPKG X 0 0 0 0 0\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OdbEdaData data;
        OdbErrorLog log;
        EXPECT_EQ(c.errors.empty() ? 1 : 0, odb_test::read_lines(&data, c.text, &log));
        EXPECT_EQ(c.errors, odb_test::log_errors(log));
    }
}
