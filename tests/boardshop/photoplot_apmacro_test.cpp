// RS-274-X aperture macros: the name registry and its unique names, the
// macro of an Item list, the definition texts, and the macros of aperture
// shapes whose symbol names are longer than a macro name may be.
#include <cstring>
#include <string>

#include "aperture_shape_util.h"
#include "frame_ui_fixture.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"

namespace {

using apt_test::App;

std::string apmacro_read(const std::string& path)
{
    return frame_test::read_file(path);
}

TEST(GbrApMacro, UniqueNames)
{
    GbrMacroCtx* reg = am_registry_new();
    char name[33];
    am_macro_name(nullptr, "1X", name, reg);
    EXPECT_STREQ(name, "A1X");
    am_macro_name(nullptr, "C", name, reg);
    EXPECT_STREQ(name, "AC");
    am_macro_name(nullptr, "PAD 1/2", name, reg);
    EXPECT_STREQ(name, "PAD_1_2");

    am_register("PAD 1", "PAD_1", 0, reg);
    am_macro_name(nullptr, "PAD,1", name, reg);
    EXPECT_STREQ(name, "PAD_10");
    am_macro_name(nullptr, "PAD 1", name, reg);  // known source: its macro
    EXPECT_STREQ(name, "PAD_1");

    const std::string long_name(32, 'Q');
    am_register("", long_name.c_str(), 1, reg);
    std::strcpy(name, long_name.c_str());
    am_ensure_unique(name, reg);
    EXPECT_EQ(std::string(name), std::string(31, 'Q') + "0");
    for (char d = '0'; d <= '9'; ++d) {
        std::string taken = std::string(31, 'Q') + d;
        am_register("", taken.c_str(), 1, reg);
    }
    std::strcpy(name, long_name.c_str());
    am_make_unique(reg, name);
    EXPECT_EQ(std::string(name), std::string(29, 'Q') + "OVF");
    EXPECT_LE(std::strlen(name), 32u);
    am_registry_free(reg);
}

TEST(GbrApMacro, CustomMacroPrimitives)
{
    App app;
    apt_test::Dir dir;
    std::string path = dir.file("m.gbr");
    std::FILE* f = std::fopen(path.c_str(), "w");
    GbrMacroCtx* reg = am_registry_new();
    ListHead* items = lst_new_counted();
    // a square polygon of 0.1 inch and a round-ended line of two segments
    ListHead* square = vtx_list_new();
    for (auto p : {DbPoint{0, 0}, DbPoint{1270000, 0}, DbPoint{1270000, 1270000}, DbPoint{0, 1270000},
                   DbPoint{0, 0}})
        vtx_append(square, p.x, p.y, 0);
    DrawAttr attr{nullptr, -1, 0, 0};
    itm_poly_append(items, square, &attr, 1, 0);
    ListHead* line = vtx_list_new();
    for (auto p : {DbPoint{0, 0}, DbPoint{1270000, 0}, DbPoint{1270000, 1270000}})
        vtx_append(line, p.x, p.y, 0);
    DrawAttr round_ends{nullptr, -1, 0x80, 127000};
    itm_line_append(items, line, &round_ends);
    int error = 0;
    EXPECT_EQ(am_write_custom(app.ptr(), f, items, "SQ", "SQ", reg, &error), 0);
    // a second macro of a registered name writes nothing
    EXPECT_EQ(am_write_custom(app.ptr(), f, items, "SQ", "SQ", reg, &error), 0);
    std::fclose(f);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(apmacro_read(path),
              "%AMSQ*\r\n"
              "4,1,4,0.00000,0.00000,0.10000,0.00000,0.10000,0.10000,0.00000,0.10000,0.00000,0.00000,0.00000*\r\n"
              "1,1,0.01000,0.00000,0.00000*\r\n"
              "20,1,0.01000,0.00000,0.00000,0.10000,0.00000,0.00000*\r\n"
              "1,1,0.01000,0.10000,0.00000*\r\n"
              "20,1,0.01000,0.10000,0.00000,0.10000,0.10000,0.00000*\r\n"
              "1,1,0.01000,0.10000,0.10000*\r\n"
              "%\r\n");
    itm_list_free(items);
    am_registry_free(reg);

    char buf[64];
    EXPECT_STREQ(ad_octagon_text(app.ptr(), 1270000, buf), "P,0.10824X8X22.5");
    EXPECT_STREQ(ad_round_text(app.ptr(), 127000, buf), "C,0.01000");
    app.settings.formats.unit[0] = 1;
    EXPECT_STREQ(ad_rect_text(app.ptr(), 500000, 250000, buf), "R,1.00000X0.50000");
}

// A polygon whose vertex list does not end where it starts (and its void)
// still goes out as closed outlines: the first point again at the end, and
// the count of the primitive one more.
TEST(GbrApMacro, OutlinesAreClosedWhateverTheirVertexList)
{
    App app;
    apt_test::Dir dir;
    std::string path = dir.file("open.gbr");
    std::FILE* f = std::fopen(path.c_str(), "w");
    GbrMacroCtx* reg = am_registry_new();
    ListHead* items = lst_new_counted();
    ListHead* open = vtx_list_new();
    for (auto p : {DbPoint{0, 0}, DbPoint{1270000, 0}, DbPoint{1270000, 1270000}, DbPoint{0, 1270000}})
        vtx_append(open, p.x, p.y, 0);
    DrawAttr attr{nullptr, -1, 0, 0};
    Item* polygon = itm_poly_append(items, open, &attr, 1, 0);
    ASSERT_NE(polygon, nullptr);
    ListHead* hole = vtx_list_new();
    for (auto p : {DbPoint{254000, 254000}, DbPoint{508000, 254000}, DbPoint{508000, 508000}})
        vtx_append(hole, p.x, p.y, 0);
    ASSERT_TRUE(poly_void_append(itm_poly_voids(polygon), hole, &attr, 1));
    int error = 0;
    EXPECT_EQ(am_write_custom(app.ptr(), f, items, "OP", "OP", reg, &error), 0);
    std::fclose(f);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(apmacro_read(path),
              "%AMOP*\r\n"
              "4,1,4,0.00000,0.00000,0.10000,0.00000,0.10000,0.10000,0.00000,0.10000,0.00000,0.00000,0.00000*\r\n"
              "4,0,3,0.02000,0.02000,0.04000,0.02000,0.04000,0.04000,0.02000,0.02000,0.00000*\r\n"
              "%\r\n");
    itm_list_free(items);
    am_registry_free(reg);
}

// Symbol names in database units outgrow a macro name: each shape still gets
// a macro of its own, named in at most 32 characters.
TEST(GbrApMacro, LongSymbolNamesStayBoundAndUnique)
{
    App app;
    app.settings.unit_system = 3;
    apt_test::Dir dir;
    std::string path = dir.file("long.gbr");
    std::FILE* f = std::fopen(path.c_str(), "w");
    GbrMacroCtx* reg = am_registry_new();
    // the two names agree in their first 32 characters
    const int first[4] = {1, 1, 0, 1}, second[4] = {1, 1, 1, 0};
    Aperture* a = apt_test::cornered(kAptRectRounded, 714999999, 714999998, 1000, 30.0, first);
    Aperture* b = apt_test::cornered(kAptRectRounded, 714999999, 714999998, 1000, 30.0, second);
    char sym[kAptTextBytes];
    a->symbol_name(sym, 3, 0);
    ASSERT_GT(std::strlen(sym), 32u);
    int status = 0;
    a->write_macro(app.ptr(), f, reg, &status);
    b->write_macro(app.ptr(), f, reg, &status);
    char na[kAptAdTextBytes], nb[kAptAdTextBytes];
    a->take_macro_name(app.ptr(), 0, na);
    b->take_macro_name(app.ptr(), 0, nb);
    std::fclose(f);
    EXPECT_LE(std::strlen(na), 32u);
    EXPECT_LE(std::strlen(nb), 32u);
    EXPECT_STRNE(na, nb);
    std::string text = apmacro_read(path);
    EXPECT_NE(text.find(std::string("%AM") + na + "*"), std::string::npos);
    EXPECT_NE(text.find(std::string("%AM") + nb + "*"), std::string::npos);
    am_registry_free(reg);
    apt_delete(a);
    apt_delete(b);
}

// With the default aperture arc deviation a rounded rectangle's outline has
// more than 50 vertices: the macro writer warns, and writes it anyway.
class GbrApMacroWarning : public frame_ui::Fixture {};

TEST_F(GbrApMacroWarning, ManyVerticesWarnOnce)
{
    apt_test::engine();
    apt_test::Dir dir;
    std::string path = dir.file("w.gbr");
    std::FILE* f = std::fopen(path.c_str(), "w");
    GbrMacroCtx* reg = am_registry_new();
    // The warning shown again, and corners large enough for over 50 outline
    // vertices at either aperture arc deviation, whatever earlier tests left
    // in the shared settings file.
    ini_write("Show Messages", "Export_AM_Polygon_Vertex_Warning", "Yes");
    Aperture* r = apt_test::cornered(kAptRectRounded, 12700000, 12700000, 5080000);
    plat::expect_dialog("Export Error", {plat::ui::check(1001, false), plat::ui::click(1002)});
    int status = 0;
    r->write_macro(state, f, reg, &status);
    std::fclose(f);
    EXPECT_NE(apmacro_read(path).find("%AMrect"), std::string::npos);
    char value[8] = "";
    ini_read("Show Messages", "Export_AM_Polygon_Vertex_Warning", "Yes", value, sizeof value);
    EXPECT_STREQ(value, "No");
    am_registry_free(reg);
    apt_delete(r);
}

}  // namespace
