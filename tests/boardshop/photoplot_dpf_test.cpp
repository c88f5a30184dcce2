// The Barco DPF writer: the shapes' definition texts, numbers in the user's
// unit with the resolution's decimals, modal coordinates, a layer body with
// its definitions before every selection (own-width lines included), the
// circle donut, the mirror block, the header through the export driver and
// a panel's step images placing the design block.
#include <cstdio>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "aperture/apt_shape.h"
#include "aperture/table/apt_table.h"
#include "frame/cmd.h"
#include "frame_ui_fixture.h"
#include "model/model.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"

namespace {

// Database units in one mil: the tests give sizes as n * kDpfMil and expect n in the output. 12345
// units, for instance, come out as 12345 / 12700 = 0.9720472.
constexpr std::int32_t kDpfMil = 12700;

// SetUp opens a DPF session on a scratch file, so tests can call the writer directly and read back
// what it produced. The design is only made when layer() is first called, while line() and flash()
// record what they add so that TearDown can take it out again. Tests that go through the export
// driver end this session first and leave file_ null.
class DpfWriterTest : public frame_ui::Fixture {
protected:
    // Unit system 0 gives mils. Resolution 100 gives two decimals in the definition texts and
    // three in a layer body, which the expected strings depend on.
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        state->settings->unit_system = 0;
        state->settings->resolution = 100;
        apt_table_reset(state->apertures);
        path_ = home.file("out.dpf");
        file_ = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(file_, nullptr);
        ASSERT_EQ(dpf_begin(state, file_), 0);
    }
    void TearDown() override
    {
        // Also runs after tests that have already ended the session themselves, so dpf_end must
        // accept a second call. It comes before the file is closed because the session was begun
        // on that file.
        dpf_end();
        if (file_)
            std::fclose(file_);
        // Items and pads go before the table reset, since they refer to apertures by index.
        for (Item* item : added_)
            itm_delete(state, dsn_item_list(state), item, 1);
        for (PadNode* pad : pads_)
            pad_delete(state, dsn_pad_list(state), pad, 1);
        if (layer_) {
            lyr_put_mirror_flag(layer_, 0);
            lyr_put_negative_flag(layer_, 0);
        }
        apt_table_reset(state->apertures);
        frame_ui::Fixture::TearDown();
    }
    std::string written()
    {
        // The text is read back through a second open of the path, so whatever stdio still buffers
        // has to be flushed first.
        std::fflush(file_);
        return frame_test::read_file(path_);
    }
    // the definition text of one aperture
    std::string text_of(Aperture* a)
    {
        // Starts at -1 so that the check for 0 shows apt_recognise really set it. The position
        // taken before the call cuts off earlier output, which lets one file serve many shapes.
        // The aperture is deleted here, so callers must not use it afterwards.
        int status = -1;
        long at = std::ftell(file_);
        apt_recognise(a, &status);
        EXPECT_EQ(status, 0);
        apt_delete(a);
        return written().substr(std::size_t(at));
    }
    void put(int index, Aperture* a) { apt_table_set(state->apertures, index, &a); }
    LayerRec* layer()
    {
        // Later calls return the same layer, so all items and pads of a test land together and the
        // design is created once.
        if (layer_)
            return layer_;
        app_editor_docs_create(state);
        state->design = app_design();
        undo_set_recording(0);
        layer_ = lyr_get_by_type_index(state->current_list, 4, 7);
        return layer_;
    }
    Item* line(std::vector<DbPoint> pts, int index, std::int32_t width)
    {
        // Fetched before dsn_item_list(state) is used below, because the first call is what
        // creates the design.
        LayerRec* on = layer();
        // 0x80 gives the line round ends. A width of -1 means it has none of its own and is drawn
        // with the aperture at index.
        DrawAttr attr{on, index, 0x80, width};
        ListHead* v = vtx_list_new();
        for (const DbPoint& p : pts)
            vtx_append(v, p.x, p.y, 0);
        Item* it = itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1);
        added_.push_back(it);
        return it;
    }
    void flash(std::int32_t x, std::int32_t y, int index)
    {
        LayerRec* on = layer();  // makes the design whose pad list takes it
        pads_.push_back(pad_create(state, dsn_pad_list(state), x, y, on, index, nullptr, 1));
    }
    std::string path_;
    std::FILE* file_ = nullptr;
    std::vector<Item*> added_;
    std::vector<PadNode*> pads_;
    LayerRec* layer_ = nullptr;
};

// Sizes are in database units. A y of 0 leaves the y size as apt_create set it, which suits shapes
// given by one size. The caller owns the result until it passes it to text_of or put.
Aperture* dpf_shape(int type, std::int32_t x, std::int32_t y = 0, double angle = 0.0)
{
    Aperture* a = apt_create(type);
    apt_set_size_x(a, x);
    if (y)
        apt_set_size_y(a, y);
    apt_set_rotation(a, angle);
    return a;
}

TEST_F(DpfWriterTest, ShapeDefinitionTexts)
{
    // Angles are written as whole degrees, 45.5 as 46, and left out when zero. The oblong's R= is
    // a corner radius, half the short side: 10 / 2 = 5. The octagon's S= is the corner cut, 100 /
    // (2 + √2) = 29.2892913.
    struct {
        const char* name;
        Aperture* shape;
        const char* want;
    } cases[] = {
        {"round", dpf_shape(kAptRound, 10 * kDpfMil), "C,10.00"},
        {"square turned 45.5", dpf_shape(kAptSquare, 20 * kDpfMil, 0, 45.5), "S,20.00,R=46 "},
        {"square unturned", dpf_shape(kAptSquare, 20 * kDpfMil), "S,20.00"},
        {"rectangle", dpf_shape(kAptRectangle, 30 * kDpfMil, 10 * kDpfMil, -30.0), "R,30.00,10.00,R=-30 "},
        {"oblong", dpf_shape(kAptOblong, 30 * kDpfMil, 10 * kDpfMil), "BO,30.00,10.00,R=5.00"},
        {"octagon", dpf_shape(kAptOctagon, 100 * kDpfMil), "BO,100.00,100.00,S=29.2892913"},
        {"fractions beyond the resolution stay", dpf_shape(kAptRound, 12345), "C,0.9720472"},
    };
    for (auto& c : cases)
        EXPECT_EQ(text_of(c.shape), c.want) << c.name;
    Aperture* donut = apt_create(kAptDonut);
    static_cast<AptDonut*>(donut)->outer = 40 * kDpfMil;
    static_cast<AptDonut*>(donut)->inner = 20 * kDpfMil;
    // The diameters were stored straight into the fields, so the aperture has to be told that its
    // geometry changed before it is recognised.
    apt_invalidate(donut);
    EXPECT_EQ(text_of(donut), "D,40.00,20.00");
}

TEST_F(DpfWriterTest, TriangleIsABlockOfOneClosedContour)
{
    Aperture* t = apt_create(kAptTriangle);
    std::string text = text_of(t);
    ASSERT_EQ(text.rfind("block,(", 0), 0u) << text;
    ASSERT_EQ(text.back(), ')') << text;
    std::smatch m;
    // Drops the 7 characters of "block,(" and the closing parenthesis. The next search starts at
    // 5, past the first "a3=contour" at 1, so it can only find a second contour.
    std::string body = text.substr(7, text.size() - 8);
    EXPECT_EQ(body.find("\na3=contour M"), 0u) << body;
    EXPECT_EQ(body.find("a3=contour", 5), std::string::npos) << "one contour: " << body;
    // three corners and the first again
    std::regex point("[MD](-?[0-9.]*),(-?[0-9.]*)");
    // The number patterns may match nothing, because a coordinate equal to the previous one is
    // left out while its comma stays.
    std::vector<std::string> pts;
    for (auto it = std::sregex_iterator(body.begin(), body.end(), point); it != std::sregex_iterator(); ++it)
        pts.push_back((*it)[0].str());
    ASSERT_EQ(pts.size(), 4u) << body;
    EXPECT_EQ(pts[0].substr(0, 1), "M");
}

TEST_F(DpfWriterTest, LayerBodyDefinesBeforeUseAndWritesModalPoints)
{
    state->settings->resolution = 10;
    // The session is begun anew after the resolution change, so that it starts with the new value.
    dpf_end();
    ASSERT_EQ(dpf_begin(state, file_), 0);
    // Table index n is written as aperture number n + 10, so these two become A10 and A11.
    put(0, dpf_shape(kAptRound, 10 * kDpfMil));
    put(1, dpf_shape(kAptSquare, 20 * kDpfMil));
    flash(10 * kDpfMil, 10 * kDpfMil, 0);
    flash(10 * kDpfMil, 100 * kDpfMil, 0);
    flash(10 * kDpfMil, 100 * kDpfMil, 0);
    line({{0, 0}, {50 * kDpfMil, 0}, {50 * kDpfMil, 70 * kDpfMil}}, 1, -1);
    // lines with a width of their own get a round aperture each
    line({{0, 0}, {0, 30 * kDpfMil}}, 0, 8 * kDpfMil);
    // an index outside the table is no aperture
    flash(5 * kDpfMil, 5 * kDpfMil, 20000);
    ASSERT_EQ(dpf_write_layer(state, layer(), 1, 0, 0), 0);
    std::string out = written();
    // the body gains a decimal: resolution 10 is written with two
    EXPECT_NE(out.find("\nA10=C,10.00"), std::string::npos) << out;
    EXPECT_NE(out.find("\nA11=S,20.00"), std::string::npos) << out;
    EXPECT_NE(out.find("=C,8.00"), std::string::npos) << out;
    // the same x again: ",y"; the same point again: ","
    EXPECT_NE(out.find("A10 \nF10.00,10.00F,100.00F,\n"), std::string::npos) << out;
    // The second point keeps y = 0 and leaves it out after the comma; the third keeps x = 50 and
    // leaves it out before the comma.
    EXPECT_NE(out.find("M0.00,0.00D50.00,D,70.00"), std::string::npos) << out;
    EXPECT_NE(out.find("A10000 \nM0.00,0.00D,30.00"), std::string::npos) << out;
    // every selected aperture was defined before it was selected
    std::set<std::string> defined;
    // The second group tells the two statements apart: "=" follows a number being defined, a space
    // and line end follow one being selected. Matches come in file order, so the set holds just
    // the numbers defined so far.
    std::regex stmt("A([0-9]+)(=| \n)");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), stmt); it != std::sregex_iterator(); ++it) {
        std::string number = (*it)[1].str();
        if ((*it)[2].str() == "=")
            defined.insert(number);
        else
            EXPECT_TRUE(defined.count(number)) << "A" << number << " selected before it is defined:\n" << out;
    }
    // 20010 is the number that index 20000 would have had.
    EXPECT_EQ(defined.count("20010"), 0u) << out;
}

TEST_F(DpfWriterTest, CircleDonutAndTheMirrorBlock)
{
    put(0, dpf_shape(kAptRound, 10 * kDpfMil));
    DrawAttr attr{layer(), 0, 0, -1};
    // The 50 mils are a radius and the stroke is the 10 mil aperture, so the donut is 100 + 10 =
    // 110 outside and 100 - 10 = 90 inside. The circle below has a diameter of 4: 14 outside, and
    // 4 - 10 is negative, so the hole is written as 0.
    added_.push_back(itm_add_circle(state, dsn_item_list(state), 0, 0, 50 * kDpfMil, &attr, nullptr, 1));
    // narrower than its aperture: no hole
    added_.push_back(itm_add_circle(state, dsn_item_list(state), 0, 0, 2 * kDpfMil, &attr, nullptr, 1));
    flash(-100 * kDpfMil, 0, 0);
    flash(300 * kDpfMil, 0, 0);
    ASSERT_EQ(dpf_write_layer(state, layer(), -1, 1, 0), 0);
    std::string out = written();
    // Position 0 also shows that nothing is written ahead of the block, not even by dpf_begin.
    EXPECT_EQ(out.find("\nA8=Block,("), 0u) << out;
    EXPECT_NE(out.find("A5=D,110.000,90.000,REVERSE F0.000,0.000"), std::string::npos) << out;
    EXPECT_NE(out.find("A5=D,14.000,0.000,REVERSE F"), std::string::npos) << out;
    // the extents run from -105 to 305 mils: flashed at their sum
    EXPECT_NE(out.find("),M=X  F200.000,0.000\n"), std::string::npos) << out;
}

TEST_F(DpfWriterTest, ExportWritesHeaderAndBodyOfATopLayer)
{
    // The export opens and writes a file of its own, so the fixture's session is closed first. The
    // null pointer keeps TearDown from closing the file twice.
    dpf_end();
    std::fclose(file_);
    file_ = nullptr;
    put(0, dpf_shape(kAptRound, 10 * kDpfMil));
    flash(10 * kDpfMil, 10 * kDpfMil, 0);
    flash(100 * kDpfMil, 40 * kDpfMil, 0);
    // Format type 3 makes the common export driver write DPF.
    state->settings->formats.type[0] = 3;
    std::string name = home.file("layer.dpf");
    ASSERT_EQ(gbr_export_sr274x(state, lyr_number(layer()), -1, name.c_str(), 0), 0);
    std::string out = frame_test::read_file(name);
    EXPECT_EQ(out.rfind(";   \n;   ", 0), 0u) << out;
    EXPECT_NE(out.find(";   Layer " + std::to_string(lyr_number(layer()) + 1) + ": "), std::string::npos) << out;
    // The extents include the 5 mil aperture radius: x from 10 - 5 to 100 + 5, y from 10 - 5 to 40
    // + 5. They carry two decimals, the body three.
    EXPECT_NE(out.find("\nU=MIL\nX5.00,105.00 Y5.00,45.00\nA10=C,10.000\nA10 \nF10.000,10.000F100.000,40.000\n"), std::string::npos) << out;
}

TEST_F(DpfWriterTest, PanelExportPlacesTheDesignBlockOncePerStepImage)
{
    dpf_end();
    std::fclose(file_);
    file_ = nullptr;
    put(0, dpf_shape(kAptRound, 10 * kDpfMil));
    flash(10 * kDpfMil, 10 * kDpfMil, 0);
    // Needs the design that flash() has just created. With the anchor at the origin, each image's
    // offset equals the position it was added at.
    state->design->anchor_set = 1;
    state->design->anchor_x = state->design->anchor_y = 0;
    ASSERT_NE(pnl_image_add_at(state, 100 * kDpfMil, 50 * kDpfMil, 0.0), nullptr);
    ASSERT_NE(pnl_image_add_at(state, 300 * kDpfMil, 50 * kDpfMil, 90.0), nullptr);
    state->settings->formats.type[0] = 3;
    std::string name = home.file("panel.dpf");
    ASSERT_EQ(gbr_export_sr274x(state, lyr_number(layer()), -1, name.c_str(), 1), 0);
    // Images and anchor are cleared before the output is checked, so a failed check below does not
    // leave them behind.
    pnl_model_reset(state->panel);
    state->design->anchor_set = 0;
    std::string out = frame_test::read_file(name);
    // the design block, then each image placing it at its offset; only the
    // turned one carries its angle
    EXPECT_NE(out.find("A2=Block,("), std::string::npos) << out;
    EXPECT_NE(out.find("\nA7=B,A2F100.000,50.000"), std::string::npos) << out;
    EXPECT_NE(out.find("\nA7=B,A2,R=90 F300.000,50.000"), std::string::npos) << out;
    std::size_t images = 0;
    for (std::size_t at = out.find("A7=B,A2"); at != std::string::npos; at = out.find("A7=B,A2", at + 1))
        ++images;
    EXPECT_EQ(images, 2u) << out;
    // First and last match being equal means at most one angle was written; the R=90 check above
    // shows there is one. The round aperture adds no R= of its own.
    EXPECT_EQ(out.find(",R="), out.rfind(",R=")) << out;
}

}  // namespace
