// IPC-D-350 aperture definitions: the dedicated forms of the simple shapes
// by their rotation, the outline form of the others, image records around
// clear items, and text records with their orientation and angle fields.
#include <cstdio>
#include <string>
#include <vector>

#include "aperture_shape_util.h"
#include "display/text/text_style.h"
#include "frame_ui_fixture.h"
#include "photoplot/photoplot.h"

namespace {

const std::string kHeader12 = "222D0012                      X     0000Y     0000";
const std::string kBlank10(10, ' ');

class IpcApertures : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        apt_test::engine();
        state->settings->unit_system = 3;
        state->settings->resolution = 1;
        state->settings->ipc_cr = 1;
        ipc_reset();
        path_ = home.file("apertures.ipc");
        file_ = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(file_, nullptr);
        writer_ = Ipc350Writer{state, file_, &aliases_, nullptr};
    }
    void TearDown() override
    {
        std::fclose(file_);
        for (Aperture* a : made_)
            apt_delete(a);
        ipc_alias_table_free(&aliases_);
        ipc_reset();
        frame_ui::Fixture::TearDown();
    }
    Aperture* aperture(int type, std::int32_t first, std::int32_t second, double rotation)
    {
        Aperture* a = apt_create(type);
        apt_set_first_size(a, first);
        if (second)
            apt_set_second_size(a, second);
        // the rings' sizes directly: outer, inner
        if (auto* d = dynamic_cast<AptDonut*>(a)) {
            d->outer = first;
            d->inner = second;
        }
        if (auto* t = dynamic_cast<AptThermal*>(a)) {
            t->outer = first;
            t->inner = second;
        }
        apt_set_rotation(a, rotation);
        made_.push_back(a);
        return a;
    }
    // the records written since the last call
    std::vector<std::string> cards()
    {
        std::fflush(file_);
        std::string text = frame_test::read_file(path_).substr(read_);
        read_ += text.size();
        std::vector<std::string> out;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find("\r\n", at);
            out.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return out;
    }
    std::vector<std::string> define(Aperture* a)
    {
        EXPECT_EQ(ipc_define_aperture(&writer_, a, 12), 0);
        return cards();
    }
    std::string path_;
    std::FILE* file_ = nullptr;
    size_t read_ = 0;
    IpcNetAliasTable aliases_{};
    Ipc350Writer writer_{};
    std::vector<Aperture*> made_;
};

TEST_F(IpcApertures, RectangleIsOneSquareEndedLineAtHalfTurns)
{
    std::vector<std::string> want = {kHeader12,
                                     "112D0040" + kBlank10 + "       G1   X 00000000Y-00000030X 00000000Y 00000030",
                                     "299"};
    EXPECT_EQ(define(aperture(3, 40, 100, 0.0)), want);
    EXPECT_EQ(define(aperture(3, 40, 100, 180.0)), want);
    // wider than high: along x
    std::vector<std::string> wide = define(aperture(3, 100, 40, 0.0));
    ASSERT_EQ(wide.size(), 3u);
    EXPECT_EQ(wide[1].substr(30), "X-00000030Y 00000000X 00000030Y 00000000");
    // at 45 degrees its outline
    std::vector<std::string> turned = define(aperture(3, 40, 100, 45.0));
    ASSERT_GE(turned.size(), 3u);
    EXPECT_EQ(turned.front(), kHeader12);
    EXPECT_EQ(turned[1].substr(0, 30), "142D0000" + std::string(10, ' ') + "       G0   ");
    EXPECT_EQ(turned.back(), "299");
}

TEST_F(IpcApertures, OblongOctagonAndRoundForms)
{
    std::vector<std::string> oblong = define(aperture(9, 40, 80, 540.0));
    ASSERT_EQ(oblong.size(), 3u);
    EXPECT_EQ(oblong[1], "112D0040" + kBlank10 + "       G0   X 00000000Y-00000020X 00000000Y 00000020");

    std::vector<std::string> octagon = define(aperture(8, 100, 0, 90.0));
    ASSERT_EQ(octagon.size(), 6u);  // header, four cards of two pairs, end
    // r 50, t = 50 tan(22.5) = 20; the next vertex turned by 45 degrees, truncated
    EXPECT_EQ(octagon[1], "142" + std::string(22, ' ') + "G0   X 00000050Y 00000020X 00000021Y 00000049");
    EXPECT_EQ(octagon[2].substr(0, 30), "000" + std::string(27, ' '));

    EXPECT_TRUE(define(aperture(1, 50, 0, 0.0)).empty());
}

TEST_F(IpcApertures, TargetIsTheRingWithBarsAsDrawn)
{
    std::vector<std::string> want = {
        kHeader12,
        "322D0045" + std::string(17, ' ') + "G0   X 00000000Y 00000000",
        "P  IMAGE NCON NEG",
        "322D0030" + std::string(17, ' ') + "G0   X 00000000Y 00000000",
        "P  IMAGE NCON POS",
        "112D0007" + kBlank10 + "       G1   X-00000042Y 00000000X 00000042Y 00000000",
        "112D0007" + kBlank10 + "       G1   X 00000000Y-00000042X 00000000Y 00000042",
        "299"};
    EXPECT_EQ(define(aperture(4, 90, 0, 0.0)), want);
}

TEST_F(IpcApertures, DonutSquareEqualsDonut)
{
    std::vector<std::string> donut = define(aperture(7, 100, 60, 0.0));
    std::vector<std::string> want = {kHeader12,
                                     "322D0100" + std::string(17, ' ') + "G0   X 00000000Y 00000000",
                                     "P  IMAGE NCON NEG",
                                     "322D0060" + std::string(17, ' ') + "G0   X 00000000Y 00000000",
                                     "P  IMAGE NCON POS",
                                     "299"};
    EXPECT_EQ(donut, want);
    EXPECT_EQ(define(aperture(13, 100, 60, 0.0)), want);
}

TEST_F(IpcApertures, ThermalDedicatedOnlyWithDiagonalGaps)
{
    Aperture* a = aperture(5, 100, 60, 0.0);
    auto* thermal = static_cast<AptThermal*>(a);
    thermal->spoke = 4500;
    std::vector<std::string> diagonal = define(a);
    ASSERT_EQ(diagonal.size(), 8u);
    // k = 100 x 0.35355 = 35; the gap is the ring's width
    EXPECT_EQ(diagonal[4], "112D0020" + kBlank10 + "       G1   X-00000035Y-00000035X 00000035Y 00000035");
    EXPECT_EQ(diagonal[6], "P  IMAGE NCON POS");
    // a quarter turn keeps the gaps on the diagonals
    apt_set_rotation(a, 90.0);
    EXPECT_EQ(define(a), diagonal);
    // gaps on the axes: the outline
    thermal->spoke = 0;
    apt_set_rotation(a, 0.0);
    std::vector<std::string> axes = define(a);
    ASSERT_GE(axes.size(), 3u);
    EXPECT_NE(axes, diagonal);
    EXPECT_EQ(axes[1].substr(0, 8), "142D0000");
}

TEST_F(IpcApertures, OutlineImageRecordsAroundClearItems)
{
    ListHead items{};
    DrawAttr clear{nullptr, -1, 0x02, 0};
    itm_list_append(&items, itm_circle_new(0, 0, 10, &clear));
    EXPECT_EQ(ipc_define_outline(state, &items, 5, file_, &aliases_), 0);
    itm_list_free_items(&items);
    std::vector<std::string> want = {"222D0005                      X     0000Y     0000", "P  IMAGE NCON NEG",
                                     "322D0020" + std::string(17, ' ') + "G0   X 00000000Y 00000000",
                                     "P  IMAGE NCON POS", "299"};
    EXPECT_EQ(cards(), want);
    // an empty list writes nothing at all
    ListHead none{};
    ipc_define_outline(state, &none, 5, file_, &aliases_);
    EXPECT_TRUE(cards().empty());
}

TEST_F(IpcApertures, OutlineLinesAndRectangles)
{
    ListHead items{};
    DrawAttr round{nullptr, -1, 0x80, 8};
    ListHead* v = vtx_list_new();
    vtx_append(v, 0, 0, 0);
    vtx_append(v, 10, 0, 0);
    vtx_append(v, 10, 10, 0);
    itm_list_append(&items, itm_line_new(v, &round));
    DrawAttr plain{nullptr, -1, 0, 0};
    itm_list_append(&items, itm_rect_line_new(-20, -5, 20, 5, &plain));
    ipc_define_outline(state, &items, 5, file_, &aliases_);
    itm_list_free_items(&items);
    std::vector<std::string> c = cards();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[1], "112D0008" + kBlank10 + "       G3   X 00000000Y 00000000X 00000010Y 00000000");
    EXPECT_EQ(c[2], "000" + std::string(27, ' ') + "X 00000010Y 00000010");
    // the rectangle's centre line, as wide as it is high
    EXPECT_EQ(c[3], "112D0010" + kBlank10 + "       G0   X-00000020Y 00000000X 00000020Y 00000000");
}

TEST_F(IpcApertures, TextRecordOrientationAndAngle)
{
    struct Case {
        const char* name;
        double angle;
        int fitted;
        DbPoint p2;
        const char* code;
        const char* angle_field;
        const char* anchor;
    } cases[] = {
        {"45 degrees", 45.0, 0, {0, 0}, "  G8   ", "Y 00004500", "X 00000000Y 00000000"},
        {"a quarter turn", 90.5, 0, {0, 0}, "  G1   ", "", "X 00000000Y 00000000"},
        {"fitted downwards", 0.0, 1, {0, -100}, "  G8   ", "Y-00009000", "X-00000020Y 00000000"},
        {"fitted rightwards", 0.0, 1, {100, 0}, "  G0   ", "", "X 00000000Y-00000020"},
    };
    for (const Case& c : cases) {
        TextStyle style{};
        style.height = 40;
        style.angle = c.angle;
        style.x_scale = 1.0;
        style.just = c.fitted ? kJustFitted : kJustLeft;
        ListHead items{};
        DrawAttr attr{nullptr, -1, 0, 5};
        itm_list_append(&items, itm_text_new("AB", 0, 0, c.p2.x, c.p2.y, &style, &attr));
        ipc_define_outline(state, &items, 5, file_, &aliases_);
        itm_list_free_items(&items);
        std::vector<std::string> r = cards();
        ASSERT_EQ(r.size(), 4u) << c.name;
        EXPECT_EQ(r[1].substr(0, 23), "512D0005          H0040") << c.name;
        EXPECT_EQ(r[1].substr(23, 7), c.code) << c.name;
        EXPECT_EQ(r[1].substr(30, 20), c.anchor) << c.name;
        EXPECT_EQ(r[1].substr(60), c.angle_field) << c.name;
        if (c.fitted) {
            EXPECT_EQ(r[1].substr(50, 10), "X 00000100") << c.name;
        }
        EXPECT_EQ(r[2], "000AB") << c.name;
    }
}

}  // namespace
