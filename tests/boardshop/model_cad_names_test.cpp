// CAD import name helpers: short-name tables that keep names unique, the
// plain alias table, the readers' scratch tables, joined names, component and
// pin lookups and the polar offset.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "design/footprint.h"
#include "model/records.h"

#include "design_fixture.h"

#include <gtest/gtest.h>

namespace {

std::string cadnt_short(NameAliasTable* table, const std::string& name, int buffer, int maximum)
{
    std::vector<char> text(std::size_t(buffer) + 8, '\0');
    std::strncpy(text.data(), name.c_str(), text.size() - 1);
    cad_short_name(text.data(), table, buffer, maximum);
    return text.data();
}

struct CadntFresh {
    CadntFresh()
    {
        cad_alias_table_free(cad_net_names());
        cad_alias_table_free(cad_pin_names());
        cad_alias_table_free(cad_plain_aliases());
    }
    ~CadntFresh()
    {
        cad_alias_table_free(cad_net_names());
        cad_alias_table_free(cad_pin_names());
        cad_alias_table_free(cad_plain_aliases());
    }
};

// The short names the table gives, worked out by walking every alias given
// so far, newest first, as a plain list would.
struct CadntWalk {
    std::vector<std::pair<std::string, std::string>> aliases;  // foreign, short; oldest first

    bool used(const std::string& text) const
    {
        return std::any_of(aliases.begin(), aliases.end(), [&](const auto& a) { return a.second == text; });
    }
    std::string shorten(const std::string& name, int, int maximum)
    {
        const std::string& foreign = name;  // known by all of it
        for (auto a = aliases.rbegin(); a != aliases.rend(); ++a)
            if (a->first == foreign)
                return a->second;
        const int limit = maximum - 1;
        std::string cut = foreign.substr(0, std::size_t(limit));
        if (used(cut)) {
            const std::string base = cut;
            for (long k = 0;; ++k) {
                const int keep = limit - int(std::to_string(k).size());
                if (keep < 0)
                    break;
                cut = base.substr(0, std::size_t(keep)) + std::to_string(k);
                if (!used(cut))
                    break;
            }
        }
        aliases.emplace_back(foreign, cut);
        return cut;
    }
};

// The table's aliases oldest first; a mark that is not the sign of foreign
// against short shows as "?".
std::vector<std::pair<std::string, std::string>> cadnt_aliases(const NameAliasTable* table)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const NameAlias* a = table->first; a; a = a->next) {
        const int c = std::strcmp(a->foreign, a->short_name);
        const bool marked = a->changed == (c < 0 ? -1 : c > 0 ? 1 : 0);
        out.emplace_back(a->foreign, marked ? a->short_name : "?");
    }
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace

// Random names from a small alphabet, cut short enough that numbered names
// run out of digits (a limit of one character), with lengths changing
// between calls on one table and the table emptied now and then: every name
// and every alias is the one the walk gives.
TEST(ModelCadNames, ShortNamesAgreeWithAWalkOfTheTable)
{
    CadntFresh fresh;
    std::mt19937 rng(2417);
    const char alphabet[] = "AB01a";
    struct Limits {
        int buffer, maximum;
    } const limits[] = {{24, 8}, {6, 4}, {8, 3}, {5, 2}, {12, 6}};
    for (int round = 0; round < 20; ++round) {
        cad_alias_table_free(cad_net_names());
        NameAliasTable local{};
        NameAliasTable* tables[] = {cad_net_names(), &local};
        CadntWalk walks[2];
        for (int step = 0; step < 300; ++step) {
            const int t = int(rng() % 2);
            if (rng() % 97 == 0) {
                cad_alias_table_free(tables[t]);
                walks[t].aliases.clear();
                continue;
            }
            std::string name(1 + rng() % 9, 'A');
            for (char& c : name)
                c = alphabet[rng() % (sizeof alphabet - 1)];
            const Limits& l = limits[rng() % std::size(limits)];
            const std::string expected = walks[t].shorten(name, l.buffer, l.maximum);
            ASSERT_EQ(cadnt_short(tables[t], name, l.buffer, l.maximum), expected)
                << "round " << round << " step " << step << " name " << name;
        }
        for (int t = 0; t < 2; ++t)
            ASSERT_EQ(cadnt_aliases(tables[t]), walks[t].aliases) << "round " << round << " table " << t;
        cad_alias_table_free(&local);
    }
}

TEST(ModelCadNames, NetNamesAreCutAndKeptUnique)
{
    CadntFresh fresh;
    const std::string stem = "ABCDEFGHIJKLMNO";
    // the eleventh name that shares the first 15 characters needs k = 10
    const char* expected[] = {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMN0", "ABCDEFGHIJKLMN1", "ABCDEFGHIJKLMN2",
                              "ABCDEFGHIJKLMN3", "ABCDEFGHIJKLMN4", "ABCDEFGHIJKLMN5", "ABCDEFGHIJKLMN6",
                              "ABCDEFGHIJKLMN7", "ABCDEFGHIJKLMN8", "ABCDEFGHIJKLMN9", "ABCDEFGHIJKLM10"};
    for (int i = 0; i < 12; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "%sP%c", stem.c_str(), 'A' + i);
        cad_short_net_name(name);
        EXPECT_STREQ(name, expected[i]) << i;
    }
    char again[64] = "ABCDEFGHIJKLMNOPA";
    EXPECT_STREQ(cad_short_net_name(again), "ABCDEFGHIJKLMNO");
    char second[64] = "ABCDEFGHIJKLMNOPB";
    EXPECT_STREQ(cad_short_net_name(second), "ABCDEFGHIJKLMN0");
}

TEST(ModelCadNames, ShortNamesStayAndAreMarkedUnchanged)
{
    CadntFresh fresh;
    char name[64] = "GND";
    EXPECT_STREQ(cad_short_net_name(name), "GND");
    ASSERT_NE(cad_net_names()->first, nullptr);
    EXPECT_EQ(cad_net_names()->first->changed, 0);
    EXPECT_STREQ(cad_net_names()->first->foreign, "GND");

    // a foreign name that happens to equal a short name already given
    char longer[64] = "ABCDEFGHIJKLMNOPQR";
    cad_short_net_name(longer);
    char plain[64] = "ABCDEFGHIJKLMNO";
    EXPECT_STREQ(cad_short_net_name(plain), "ABCDEFGHIJKLMN0");
    EXPECT_EQ(cad_net_names()->first->changed, 1);  // 'O' > '0'
}

TEST(ModelCadNames, PinNamesKeepSevenCharactersAndForeignTextIsBounded)
{
    CadntFresh fresh;
    EXPECT_EQ(cadnt_short(cad_pin_names(), "PIN12345", 24, 8), "PIN1234");
    EXPECT_EQ(cadnt_short(cad_pin_names(), "PIN12349", 24, 8), "PIN1230");
    // a long foreign name is known by all of it and maps to one short name
    // however often it is asked
    const std::string huge(200, 'Q');
    char text[256];
    std::snprintf(text, sizeof text, "%s", huge.c_str());
    cad_short_pin_name(text);
    EXPECT_STREQ(text, "QQQQQQQ");
    EXPECT_EQ(std::string(cad_pin_names()->first->foreign), huge);
    std::snprintf(text, sizeof text, "%s", huge.c_str());
    EXPECT_STREQ(cad_short_pin_name(text), "QQQQQQQ");
}

// Names that agree in their first 53 characters and more (KiCad 6 writes
// a library name before the footprint's, and "_0" after a variant's) are
// two names with two short ones; each keeps its own when asked again.
TEST(ModelCadNames, LongNamesThatDifferLateStayApart)
{
    CadntFresh fresh;
    cad_alias_table_free(cad_footprint_names());
    const char* const names[] = {"Resistor_THT:R_Axial_DIN0207_L6.3mm_D2.5mm_P7.62mm_Horizontal",
                                 "Resistor_THT:R_Axial_DIN0207_L6.3mm_D2.5mm_P7.62mm_Horizontal_0",
                                 "Capacitor_SMD:C_0805_2012Metric_Pad1.18x1.45mm_HandSolder_Long_A",
                                 "Capacitor_SMD:C_0805_2012Metric_Pad1.18x1.45mm_HandSolder_Long_B"};
    std::vector<std::string> given;
    for (const char* n : names) {
        char text[256];
        std::snprintf(text, sizeof text, "%s", n);
        given.emplace_back(cad_short_footprint_name(text));
    }
    EXPECT_EQ(given[0], "Resistor_THT:R_");
    EXPECT_EQ(given[1], "Resistor_THT:R0");
    EXPECT_EQ(given[2], "Capacitor_SMD:C");
    EXPECT_EQ(given[3], "Capacitor_SMD:0");
    for (std::size_t i = 0; i < given.size(); ++i) {
        char text[256];
        std::snprintf(text, sizeof text, "%s", names[i]);
        EXPECT_EQ(std::string(cad_short_footprint_name(text)), given[i]) << names[i];
    }
    cad_alias_table_free(cad_footprint_names());
}

TEST(ModelCadNames, PlainAliasTableFindsByExactName)
{
    CadntFresh fresh;
    NameAlias* a = cad_alias_get_or_add("R1", "RES1");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cad_alias_get_or_add("R1", "OTHER"), a);
    EXPECT_STREQ(cad_alias_of("R1"), "RES1");
    EXPECT_EQ(cad_alias_of("r1"), nullptr);
    EXPECT_NE(a->changed, 0);
    EXPECT_EQ(cad_alias_get_or_add("C1", "C1")->changed, 0);
}

TEST(ModelCadNames, CutAndJoin)
{
    char text[64] = "ABCDEFGHIJKLMNOPQRS";
    EXPECT_STREQ(cad_name_cut15(text), "ABCDEFGHIJKLMNO");

    struct Row {
        const char* name;
        const char* second;
        int result;
        const char* after;
    } rows[] = {
        {"U1", "12", 0, "U1/12"},
        {"ABCDEFGHIJ", "12345", 1, "ABCDEFGHIJ"},  // 16 characters
        {"ABCDEFGHI", "12345", 0, "ABCDEFGHI/12345"},  // 15
    };
    for (const Row& r : rows) {
        char name[64];
        std::strcpy(name, r.name);
        EXPECT_EQ(cad_join_names(name, r.second), r.result) << r.name;
        EXPECT_STREQ(name, r.after);
    }
}

TEST(ModelCadNames, NumberMapsFindByKeyAndPair)
{
    CadListHead list{};
    EXPECT_EQ(cad_num_map_add(1, 10, 100, 1000, &list), 0);
    EXPECT_EQ(cad_num_map_add(2, 20, 200, 2000, &list), 0);
    EXPECT_EQ(cad_num_map_add(1, 30, 300, 3000, &list), 0);
    EXPECT_EQ(cad_num_map_value(&list, 1), 100);
    EXPECT_EQ(cad_num_map_value(&list, 9), 0);
    EXPECT_EQ(cad_num_map_value_pair(&list, 30, 1), 300);
    EXPECT_EQ(cad_num_map_find_pair(&list, 20, 1), nullptr);
    CadNumMap* first = static_cast<CadNumMap*>(list.first);
    EXPECT_EQ(cad_num_map_find_key2(first, 30)->value, 300);
    EXPECT_EQ(static_cast<CadNumMap*>(list.last)->value, 300);  // appended at the end
    cad_num_map_free(&list);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
}

TEST(ModelCadNames, NameMapsAndPairsBoundForeignNames)
{
    CadListHead map{};
    const std::string long_name(100, 'N');
    cad_name_map_add(long_name.c_str(), 7, 8, 9, 10, &map);
    cad_name_map_add("Vcc", 1, 2, 3, 4, &map);
    CadNameMap* found = cad_name_map_find("VCC", &map);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->values[3], 4);
    EXPECT_EQ(std::strlen(static_cast<CadNameMap*>(map.first)->name), std::size_t(kCadNameMapChars - 1));
    EXPECT_EQ(cad_name_map_find_value(7, &map), map.first);
    cad_name_map_free(&map);

    CadListHead pairs{};
    cad_name_pair_add(long_name.c_str(), "second", 5, &pairs);
    cad_name_pair_add("alpha", "Beta", 6, &pairs);
    auto* first = static_cast<CadNamePair*>(pairs.first);
    EXPECT_EQ(std::strlen(first->name), std::size_t(kCadNamePairChars - 1));
    EXPECT_EQ(cad_name_pair_find("ALPHA", &pairs)->value, 6);
    EXPECT_EQ(cad_name_pair_find_second("beta", &pairs)->value, 6);
    EXPECT_EQ(cad_name_pair_find_second("alpha", &pairs), nullptr);
    cad_name_pair_free(&pairs);
    EXPECT_EQ(pairs.first, nullptr);

    CadListHead head{&map, &pairs};
    cad_list_head_clear(&head);
    EXPECT_EQ(head.first, nullptr);
    EXPECT_EQ(head.last, nullptr);
}

TEST(ModelCadNames, ComponentAndPinLookupsIgnoreCase)
{
    Component u12{};
    Component longer{};
    char refdes[] = "U12";
    std::string forty(40, 'X');
    u12.refdes = refdes;
    longer.refdes = forty.data();
    u12.next = &longer;
    ListHead list{&u12, &longer, 2};
    EXPECT_EQ(cad_component_by_refdes(&list, "u12"), &u12);
    EXPECT_EQ(cad_component_by_refdes(&list, std::string(35, 'x').c_str()), &longer);
    EXPECT_EQ(cad_component_by_refdes(&list, "U1"), nullptr);
    // a designator is known by its first 35 characters: a longer text names none
    EXPECT_EQ(cad_component_by_refdes(&list, std::string(36, 'x').c_str()), nullptr);
    EXPECT_EQ(cad_component_by_refdes(&list, forty.c_str()), nullptr);
    // only A to Z have lower cases; the first of two alike is found
    Component foreign{}, again{};
    char upper[] = "\xC4" "1", lower[] = "\xE4" "1", twice[] = "u12";
    foreign.refdes = upper;
    again.refdes = twice;
    longer.next = &foreign;
    foreign.next = &again;
    list = ListHead{&u12, &again, 4};
    EXPECT_EQ(cad_component_by_refdes(&list, upper), &foreign);
    EXPECT_EQ(cad_component_by_refdes(&list, lower), nullptr);
    EXPECT_EQ(cad_component_by_refdes(&list, "U12"), &u12);

    CompPin a{};
    CompPin b{};
    std::strcpy(a.name, "A1");
    std::strcpy(b.name, "Gnd");
    a.next = &b;
    ListHead pins{&a, &b, 2};
    EXPECT_EQ(cad_pin_by_name(&pins, "GND"), &b);
    EXPECT_EQ(cad_pin_by_name(&pins, "A2"), nullptr);
}

// The designator index against the walk: designators of "uUzZ1@[`{\xC4\xE4" from
// empty to 40 characters (35 and beyond the cut among them), some without a
// designator, the list grown between lookups and now and then made anew
// with fewer parts; the texts asked are the designators, their cuts and
// case changes, and random ones.
TEST(ModelCadNames, RefdesIndexAgreesWithAWalkOfTheParts)
{
    std::mt19937 rng(5113);
    const char alphabet[] = "uUzZ1@[`{\xC4\xE4";
    const std::size_t lengths[] = {0, 1, 2, 3, 34, 35, 36, 40};
    auto random_text = [&] {
        std::string text(lengths[rng() % std::size(lengths)], 'u');
        for (char& c : text)
            c = alphabet[rng() % (sizeof alphabet - 1)];
        return text;
    };
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> names;
        std::vector<bool> unnamed;
        std::vector<Component> parts(400);
        ListHead list{nullptr, nullptr, 0};
        auto append = [&](std::size_t k) {
            Component& c = parts[k];
            c = Component{};
            c.refdes = unnamed[k] ? nullptr : names[k].data();
            if (list.last)
                static_cast<Component*>(list.last)->next = &c;
            else
                list.first = &c;
            list.last = &c;
            ++list.count;
        };
        for (std::size_t k = 0; k < parts.size(); ++k) {
            names.push_back(random_text());
            unnamed.push_back(rng() % 16 == 0);
        }
        CadRefdesIndex* index = cad_refdes_index_new(&list);
        ASSERT_NE(index, nullptr);
        std::size_t made = 0;
        for (int step = 0; step < 600; ++step) {
            if (rng() % 150 == 0) {
                // the list made anew with fewer parts (the same records)
                list = ListHead{nullptr, nullptr, 0};
                made = rng() % (made + 1);
                for (std::size_t k = 0; k < made; ++k)
                    append(k);
            }
            for (int more = int(rng() % 3); more > 0 && made < parts.size(); --more)
                append(made++);
            std::string text = made && rng() % 4 ? names[rng() % made] : random_text();
            if (rng() % 3 == 0)
                text.resize(rng() % (text.size() + 1));
            // a case changed, or a neighbour of A to Z taken for one
            for (char& c : text)
                if (c != '1' && rng() % 4 == 0)
                    c = char(c ^ 0x20);
            ASSERT_EQ(cad_refdes_index_find(index, text.c_str()), cad_component_by_refdes(&list, text.c_str()))
                << "round " << round << " step " << step << " text " << text;
        }
        cad_refdes_index_free(index);
    }
    EXPECT_EQ(cad_refdes_index_new(nullptr), nullptr);
    EXPECT_EQ(cad_refdes_index_find(nullptr, "u"), nullptr);
}

TEST(ModelCadNames, PolarOffsetTruncatesEachProduct)
{
    const double pi = 3.14159265358979323846;
    DbPoint p = geo_polar_offset(100, 200, 1000.0, pi / 6);  // 866.02, 500.0
    EXPECT_EQ(p.x, 966);
    EXPECT_EQ(p.y, 699);  // 1000 sin 30 lies just below 500
    DbPoint q = geo_polar_offset(0, 0, 10.0, pi * 0.75);  // -7.07, 7.07
    EXPECT_EQ(q.x, -7);
    EXPECT_EQ(q.y, 7);
    EXPECT_NEAR(geo_deg_to_rad(180.0), pi, 1e-12);
    EXPECT_NEAR(geo_rad_to_deg(pi / 2), 90.0, 1e-12);
}
