// The inspection job's records: pointer lists, deep copies and resets, the
// parameter definition line, rectangle sets (checked against shapely's
// difference) and the step-and-repeat model.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "inspect/aoi_records.h"
#include "inspect/aoi_rect.h"
#include "inspect/aoi_sr.h"
#include "inspect/inspect.h"
#include "model/model.h"

#include "inspect_test_util.h"

namespace {

using aoi_test::box;

// Takes its rectangles by reference so that a temporary such as box(...) can be passed, which
// aoi_rect_equal's pointer parameters do not allow.
bool aoi_model_same(const Box& a, const Box& b)
{
    return aoi_rect_equal(&a, &b) == 1;
}

int aoi_model_int_rec(int v)
{
    return v;
}

// Follows the next links from the list's first node and turns each record pointer back into the
// number it holds. The count and last fields are not consulted, so a broken chain shows up as
// missing or extra values. A node without a record reads as 0.
std::vector<int> aoi_model_values(const ListHead* list)
{
    std::vector<int> out;
    for (auto* n = static_cast<const PtrNode*>(list->first); n; n = n->next)
        out.push_back(static_cast<int>(reinterpret_cast<std::intptr_t>(n->record)));
    return out;
}

// Stores the number in the pointer value itself. Such a record is not memory, so nothing may
// dereference or free it; the lists that hold these tags are released with a null second argument
// to plist_free_with.
void* aoi_model_tag(int v)
{
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(aoi_model_int_rec(v)));
}

// Creates a node, gives it the tag as its record and appends it. The node is returned so that a
// test can later unlink exactly that one; the list owns it until then.
PtrNode* aoi_model_push(ListHead* list, int v)
{
    PtrNode* node = plist_node_new();
    plist_node_set(node, aoi_model_tag(v));
    plist_append(list, node);
    return node;
}

TEST(AoiLists, UnlinkKeepsFirstLastAndCount)
{
    ListHead* list = plist_new();
    PtrNode* a = aoi_model_push(list, 1);
    PtrNode* b = aoi_model_push(list, 2);
    PtrNode* c = aoi_model_push(list, 3);
    // This node is in no list. Unlinking it has to report 0 and leave the count at 3.
    PtrNode* stranger = plist_node_new();
    EXPECT_EQ(plist_unlink(list, stranger), 0);
    EXPECT_EQ(list->count, 3);
    EXPECT_EQ(plist_unlink(list, c), 1);  // the last: the one before takes over
    EXPECT_EQ(list->last, b);
    EXPECT_EQ(b->next, nullptr);
    // With c gone the list is a, b. Taking the first node hands back that same node and moves
    // first on to b.
    EXPECT_EQ(plist_take(list, a), a);
    EXPECT_EQ(list->first, b);
    // b is now the only node, so taking it has to clear both ends; a stale last would make the
    // next append link behind a node that is no longer in the list.
    EXPECT_EQ(plist_take_last(list), b);
    EXPECT_EQ(list->first, nullptr);
    EXPECT_EQ(list->last, nullptr);
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(plist_take_last(list), nullptr);
    // Removal frees neither the nodes nor their records, so all four can be appended again. The
    // stranger was not given a record and therefore reads as 0 in the values below. The list then
    // owns all four, and freeing it ends them.
    for (PtrNode* n : {a, b, c, stranger}) {
        plist_append(list, n);
    }
    EXPECT_EQ(aoi_model_values(list), (std::vector<int>{1, 2, 3, 0}));
    plist_free_with(list, nullptr);
}

TEST(AoiLists, SpliceTakesOverOrAppends)
{
    ListHead* to = plist_new();
    ListHead* from = plist_new();
    aoi_model_push(from, 1);
    aoi_model_push(from, 2);
    plist_splice(to, from);  // into an empty list: first, last and count
    // The source header is not reset by the splice: both headers now point at the same chain,
    // which is why `from` has to be zeroed before it is freed.
    EXPECT_EQ(to->first, from->first);
    EXPECT_EQ(to->last, from->last);
    EXPECT_EQ(to->count, 2);
    // A zeroed header on the stack is a valid empty list; splicing it in must not change the
    // count.
    ListHead empty{};
    plist_splice(to, &empty);
    EXPECT_EQ(to->count, 2);
    ListHead more{};
    aoi_model_push(&more, 3);
    // This time the target already has nodes, so 3 has to follow 2 instead of replacing the ends.
    plist_splice(to, &more);
    EXPECT_EQ(aoi_model_values(to), (std::vector<int>{1, 2, 3}));
    // Moves the node itself from one list to the other: `to` is left with 1, 2 and the former
    // empty list holds 3.
    plist_move_last(to, &empty);
    EXPECT_EQ(aoi_model_values(&empty), (std::vector<int>{3}));
    // This header lives on the stack, so only its nodes are released, not the list itself.
    plist_clear(&empty);
    std::memset(from, 0, sizeof *from);  // its nodes belong to `to` now
    plist_free_with(from, nullptr);
    plist_free_with(to, nullptr);
}

// Builds a layer with one record of each nested kind: a scan area with a zone and a frame, and a
// learn parameter with two options. The values differ from those of a new record, so a field that
// a copy leaves out can be told from one it takes. The caller owns the layer until it is pushed
// into a job. Name has to fit the record's fixed text field, as strcpy does not check.
AoiLayer* aoi_model_layer(const char* name, int number)
{
    AoiLayer* l = aoi_layer_new();
    std::strcpy(l->name, name);
    l->number = number;
    l->composite_id = 4;
    std::strcpy(l->calibration, "C2");
    l->reg_pin->x = 7;
    l->reg_pin->format = 3;
    AoiScanArea* a = aoi_area_new();
    a->rect = box(0, 10, 10, 0);
    AoiZone* z = aoi_zone_new();
    z->rect = box(1, 2, 2, 1);
    plist_push(a->zones, z);
    AoiFrame* f = aoi_frame_new();
    f->col = 2;
    f->fill_percent = 50.0f;
    plist_push(a->frames, f);
    plist_push(l->scan_areas, a);
    AoiParam* p = aoi_param_new();
    // The last argument 1 keeps the option list. With 0 the parameter would have no options, and
    // the copy test could not see whether they are duplicated.
    aoi_param_parse(p, "Learn=[L]fine,coarse", 1);
    plist_push(l->learn_params, p);
    return l;
}

// Copies a filled job over one that already has content, then checks what was duplicated, what was
// left out and that no nested record is shared. Sharing would also make the two aoi_job_free calls
// at the end release the same memory twice.
TEST(AoiRecords, JobCopyIsDeepWithoutNamesOrStepAndRepeat)
{
    AoiJob* from = aoi_job_alloc();
    std::strcpy(from->name, "panel.job");
    from->layer_count = 1;
    plist_push(from->layers, aoi_model_layer("Top", 1));
    // Gives the source one image, so that a count of 0 in the target proves the step-and-repeat is
    // left out.
    aoi_sr_add_image(from->step_repeat, 5, 5, 90.0);
    AoiJob* to = aoi_job_alloc();
    plist_push(to->layers, aoi_model_layer("Old", 9));  // emptied first
    aoi_job_copy(to, from);
    EXPECT_STREQ(to->name, "panel.job");
    EXPECT_EQ(to->step_repeat->images->count, 0);
    ASSERT_EQ(to->layers->count, 1);
    // Positions count from 1: with one layer, 1 finds it and 2 gives null.
    AoiLayer* src = aoi_job_layer_at(from, 1);
    AoiLayer* dst = aoi_job_layer_at(to, 1);
    EXPECT_NE(src, dst);
    EXPECT_STREQ(dst->name, "");  // layer copies leave the name
    EXPECT_STREQ(dst->calibration, "C2");
    EXPECT_EQ(dst->composite_id, 4);
    EXPECT_NE(dst->reg_pin, src->reg_pin);
    EXPECT_EQ(dst->reg_pin->format, 3);
    auto* area = static_cast<AoiScanArea*>(static_cast<PtrNode*>(dst->scan_areas->first)->record);
    EXPECT_NE(area, static_cast<PtrNode*>(src->scan_areas->first)->record);
    EXPECT_EQ(area->zones->count, 1);
    auto* frame = static_cast<AoiFrame*>(static_cast<PtrNode*>(area->frames->first)->record);
    EXPECT_EQ(frame->col, 2);
    EXPECT_EQ(frame->fill_percent, 0.0f);  // not copied
    auto* param = static_cast<AoiParam*>(static_cast<PtrNode*>(dst->learn_params->first)->record);
    EXPECT_EQ(aoi_test::texts(param->options), (std::vector<std::string>{"fine", "coarse"}));
    EXPECT_EQ(aoi_job_layer_at(to, 2), nullptr);
    // This lookup goes by the layer's number field, so finding the copy also shows that the number
    // was copied.
    EXPECT_EQ(aoi_job_layer_numbered(to, 1), dst);

    // Copies into a layer that has its own scan area. A count of 1 and not 2 afterwards means the
    // target's list is emptied first, and the target keeps its own name.
    AoiLayer* keep = aoi_model_layer("Keep", 2);
    aoi_layer_copy(keep, src);
    EXPECT_STREQ(keep->name, "Keep");
    EXPECT_EQ(keep->scan_areas->count, 1);
    aoi_layer_free(keep);

    // A reset empties the job but leaves it usable: the step-and-repeat record is still there, and
    // the job itself still has to be freed.
    aoi_job_reset(to);
    EXPECT_EQ(to->layers->count, 0);
    EXPECT_STREQ(to->name, "");
    EXPECT_NE(to->step_repeat, nullptr);
    aoi_job_free(to);
    aoi_job_free(from);
}

// The two getters accept a null layer and answer differently from a new layer: -1 against 0 for
// the composite id, and 1 against 0 for confirmed. A loop over layer positions can therefore pass
// a gap without taking it for an unfinished layer.
TEST(AoiRecords, MissingLayerReadsEmptyButCompositeAndConfirmed)
{
    EXPECT_EQ(aoi_layer_composite_id(nullptr), -1);
    EXPECT_EQ(aoi_layer_setup_confirmed(nullptr), 1);
    AoiLayer* l = aoi_layer_new();
    EXPECT_EQ(aoi_layer_composite_id(l), 0);
    EXPECT_EQ(aoi_layer_setup_confirmed(l), 0);
    aoi_layer_free(l);
}

TEST(AoiRecords, ModeBeginAndEndOwnTheCurrentJob)
{
    EXPECT_EQ(aoi_mode_begin(), 1);
    ASSERT_NE(aoi_job(), nullptr);
    // Marked by hand, so that the 0 read after aoi_mode_end shows that the end clears the marks.
    aoi_visited_marks()[2] = 1;
    // a batch run opens the job's design, which resets the design's job
    // word: the run's job stays
    std::strcpy(aoi_job()->name, "panel.job");
    // The current job takes the layer over; it is not freed here, as ending the mode disposes of
    // the job.
    plist_push(aoi_job()->layers, aoi_model_layer("Top", 1));
    EXPECT_EQ(dsn_list28_clear(nullptr), 1);
    EXPECT_STREQ(aoi_job()->name, "panel.job");
    EXPECT_EQ(aoi_job()->layers->count, 1);
    aoi_mode_end();
    EXPECT_EQ(aoi_job(), nullptr);
    EXPECT_EQ(aoi_visited_marks()[2], 0);
    aoi_mode_end();  // nothing to end
}

TEST(AoiRecords, LookupsByNameKeyAndSelection)
{
    AoiJob* job = aoi_job_alloc();
    // The base name stops at the first dot, not at the last: "board.v2.job" gives "board" and not
    // "board.v2".
    std::strcpy(job->name, "board.v2.job");
    char base[kAoiText];
    aoi_job_base_name(job, base);
    EXPECT_STREQ(base, "board");
    plist_push(job->layers, aoi_model_layer("Top", 1));
    plist_push(job->layers, aoi_model_layer("Bot", 2));
    plist_push(job->layers, aoi_model_layer("In", 3));
    PtrNode* bot = aoi_layers_find_name(job->layers, "Bot");
    ASSERT_NE(bot, nullptr);
    // Layer names are matched with their case.
    EXPECT_EQ(aoi_layers_find_name(job->layers, "bot"), nullptr);
    // Top and Bot are selected, In is not. Bot then counts as the last selected although In
    // follows it in the list, while Top does not, because Bot comes after it.
    aoi_job_layer_at(job, 1)->selected = 1;
    static_cast<AoiLayer*>(bot->record)->selected = 1;
    EXPECT_EQ(aoi_layers_is_last_selected(job->layers, bot), 1);
    EXPECT_EQ(aoi_layers_is_last_selected(job->layers, static_cast<PtrNode*>(job->layers->first)), 0);
    aoi_layers_unselect_all(job->layers);
    EXPECT_EQ(aoi_layers_is_last_selected(job->layers, bot), 0);

    ListHead* pairs = plist_new();
    for (auto [k, v] : {std::pair{"3", "600"}, std::pair{"7", "400"}}) {
        AoiPair* p = aoi_pair_new();
        std::strcpy(p->key, k);
        std::strcpy(p->value, v);
        plist_push(pairs, p);
    }
    // A lookup that finds nothing leaves the buffer as it was, so a caller has to fill in its
    // default beforehand.
    char out[kAoiText] = "untouched";
    aoi_pairs_value_of(pairs, "9", out);
    EXPECT_STREQ(out, "untouched");
    aoi_pairs_value_of(pairs, "7", out);
    EXPECT_STREQ(out, "400");
    // The same pairs searched the other way round: value "600" gives key "3".
    aoi_pairs_key_of(pairs, "600", out);
    EXPECT_STREQ(out, "3");
    aoi_pairs_free(pairs);
    aoi_job_free(job);
}

struct AoiParseCase {
    const char* label;
    const char* line;
    // Passed on as the parser's last argument: 1 keeps the options as a list, 0 drops the list but
    // still sets the value.
    int keep;
    const char* name;
    const char* kind;
    // The first option, or empty when there is none.
    const char* value;
    std::vector<std::string> options;
};

// Runs each line through a new record. In "S=x]y[F]A,B" the first ] lies before any [ and does not
// close a kind, so the kind is F. In "S=[a[F]A" the second [ starts the kind again. In "S=[FA,B"
// no ] follows, so kind, value and options all stay empty.
TEST(AoiRecords, ParameterDefinitionLines)
{
    // The name is 200 characters and the option 150, longer than the record keeps: the expected
    // results are cut to 81 and 79 characters.
    const std::string long_name(200, 'N');
    const std::string long_option(150, 'o');
    const std::string long_line = long_name + "=[K]" + long_option;
    const std::string name81(81, 'N'), option79(79, 'o');
    // The last case holds bare pointers into the strings above, so those have to outlive the
    // table.
    const AoiParseCase cases[] = {
        {"kind and two options", "S=[F]A,B", 1, "S", "F", "A", {"A", "B"}},
        {"options dropped", "S=[F]A,B", 0, "S", "F", "A", {}},
        {"marks before = removed", "Gain :=[N] 5, 10", 1, "Gain", "N", "5", {"5", "10"}},
        {"] before [ passed over", "S=x]y[F]A,B", 1, "S", "F", "A", {"A", "B"}},
        {"later [ replaces", "S=[a[F]A", 1, "S", "F", "A", {"A"}},
        {"no bracketed kind: whole value", "S=A,B", 1, "S", "", "A", {"A", "B"}},
        {"unclosed kind: no options", "S=[FA,B", 1, "S", "", "", {}},
        {"no options", "S=[F]", 1, "S", "F", "", {}},
        {"long name and option bounded", long_line.c_str(), 1, name81.c_str(), "K", option79.c_str(),
         {option79}},
    };
    for (const AoiParseCase& c : cases) {
        AoiParam* p = aoi_param_new();
        aoi_param_parse(p, c.line, c.keep);
        EXPECT_STREQ(p->name, c.name) << c.label;
        EXPECT_STREQ(p->kind, c.kind) << c.label;
        EXPECT_STREQ(p->value, c.value) << c.label;
        EXPECT_EQ(aoi_test::texts(p->options), c.options) << c.label;
        aoi_param_free(p);
    }
    AoiParam* p = aoi_param_new();
    aoi_param_parse(p, "S=[F]A,B", 1);
    // Without an equals sign the earlier content survives: the name is still "S" and the last
    // option still "B".
    aoi_param_parse(p, "no equals sign", 1);  // unchanged
    EXPECT_STREQ(p->name, "S");
    char last[kAoiText] = "";
    aoi_param_last_option(p, last);
    EXPECT_STREQ(last, "B");
    // The copy gets options of its own, so both records are freed separately.
    AoiParam* q = aoi_param_new();
    aoi_param_copy(q, p);
    EXPECT_EQ(aoi_param_same_name(p, q), 1);
    EXPECT_EQ(aoi_test::texts(q->options), (std::vector<std::string>{"A", "B"}));
    aoi_param_free(q);
    aoi_param_free(p);
}

// ---- rectangles ------------------------------------------------------------

struct AoiCutCase {
    const char* label;
    Box zone;
    Box cut;
    // Listed in the order in which the subtraction leaves them, since the test compares by
    // position. Empty when the cut covers the whole zone.
    std::vector<Box> pieces;
};

// Rectangles are written as minx, maxy, maxx, miny. Cutting 20..60 by 30..70 out of a square of
// 100 gives the full-width strips below and above, then the parts left and right between them:
// 3000 + 3000 + 800 + 1600 = 8400, which is 10000 less the cut's 1600. A side on which the cut
// reaches the edge gives no piece.
TEST(AoiRects, SubtractionPieces)
{
    const Box z = box(0, 100, 100, 0);
    const AoiCutCase cases[] = {
        {"covered: removed", z, box(-5, 105, 105, -5), {}},
        {"edge touch: unchanged", z, box(100, 50, 150, 10), {z}},
        {"middle: four", z, box(20, 70, 60, 30),
         {box(0, 30, 100, 0), box(0, 100, 100, 70), box(0, 70, 20, 30), box(60, 70, 100, 30)}},
        {"shares the left edge: three", z, box(0, 70, 60, 30),
         {box(0, 30, 100, 0), box(0, 100, 100, 70), box(60, 70, 100, 30)}},
        {"over the right side", z, box(80, 60, 150, 40),
         {box(0, 40, 100, 0), box(0, 100, 100, 60), box(0, 60, 80, 40)}},
    };
    for (const AoiCutCase& c : cases) {
        ListHead* set = plist_new();
        aoi_zones_add_rect(set, &c.zone);
        aoi_zones_subtract(set, &c.cut);
        std::vector<Box> got = aoi_test::rects(set);
        // Has to stop the test on a mismatch, because the loop below indexes both vectors with the
        // same counter.
        ASSERT_EQ(got.size(), c.pieces.size()) << c.label;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(aoi_rect_equal(&got[i], &c.pieces[i])) << c.label << " piece " << i;
        aoi_zones_free(set);
    }
}

TEST(AoiRects, SubtractedSetsMatchShapelyDifference)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    // two zones cut by three rectangles, and a scan area meshed around a
    // master and two turned images
    ListHead* set = plist_new();
    // The first zone has 10000 units of area and the second 10500. The cuts take 3400 from the
    // first, counting the overlap of two cuts once, and 5000 from the second, which leaves 12100.
    const Box zones[] = {box(0, 100, 100, 0), box(150, 80, 300, 10)};
    const Box cuts[] = {box(20, 70, 60, 30), box(50, 90, 200, 50), box(250, 200, 400, -50)};
    for (const Box& z : zones)
        aoi_zones_add_rect(set, &z);
    // Each cut runs over the whole set, so later cuts also divide the pieces that earlier ones
    // produced.
    for (const Box& c : cuts)
        aoi_zones_subtract(set, &c);
    // Three blocks of rectangle lines: zones, cuts and result. The lines "C" and "R" between them
    // move the script on to the next block.
    std::string input = aoi_test::rect_lines(std::vector<Box>(std::begin(zones), std::end(zones))) + "C\n" +
                        aoi_test::rect_lines(std::vector<Box>(std::begin(cuts), std::end(cuts))) + "R\n" +
                        aoi_test::rect_lines(aoi_test::rects(set));
    const std::vector<double> r = aoi_test::oracle(R"PY(
import sys
from shapely.geometry import box
from shapely.ops import unary_union
parts, part = [[], [], []], 0
for line in open(sys.argv[1]):
    line = line.strip()
    if line in ('C', 'R'):
        part += 1
        continue
    x0, y1, x1, y0 = map(float, line.split())
    parts[part].append(box(x0, y0, x1, y1))
want = unary_union(parts[0]).difference(unary_union(parts[1]))
got = unary_union(parts[2])
overlap = sum(a.area for a in parts[2]) - got.area
print(want.area, got.area, want.symmetric_difference(got).area, overlap)
)PY",
                                                   input);
    ASSERT_EQ(r.size(), 4u);
    // Guards the comparisons below, which two empty shapes would also pass.
    EXPECT_GT(r[0], 0.0);
    EXPECT_DOUBLE_EQ(r[0], r[1]);
    EXPECT_EQ(r[2], 0.0);
    // The sum of the single areas less the area of their union is zero only if no two pieces
    // overlap.
    EXPECT_EQ(r[3], 0.0) << "pieces overlap";
    aoi_zones_free(set);
}

// Borders belong to a rectangle here: it lies inside an equal one, and the corner (10, 0) is one
// of its points. This differs from the subtraction, where a shared edge cuts nothing.
TEST(AoiRects, TestsAndLookups)
{
    const Box a = box(0, 10, 10, 0);
    Box same = a;
    EXPECT_EQ(aoi_rect_inside(&same, &a), 1);
    EXPECT_EQ(aoi_rect_inside_of(&a, &same), 1);
    EXPECT_EQ(aoi_rect_has_point(10, 0, &a), 1);
    EXPECT_EQ(aoi_rect_has_point(11, 0, &a), 0);
    EXPECT_EQ(aoi_rect_equal(&a, nullptr), 0);
    EXPECT_EQ(aoi_rect_overlaps(nullptr, &a), 0);
    Box b = box(10, 20, 20, 10);
    EXPECT_EQ(aoi_rect_overlaps(&a, &b), 1);  // corners touch
    // A left quarter turn about the origin takes (x, y) to (-y, x), so 0..10 by 0..20 becomes
    // -20..0 by 0..10. The result is put back in order, with minx below maxx.
    Box r = box(0, 20, 10, 0);
    aoi_rect_rotate(&r, 0, 0, 90.0);
    EXPECT_TRUE(aoi_model_same(r, box(-20, 10, 0, 0)));
    Box cut;
    Box c = box(5, 15, 15, 5);
    aoi_rect_intersection(&cut, &a, &c);
    EXPECT_TRUE(aoi_model_same(cut, box(5, 10, 10, 5)));

    AoiScanArea* area = aoi_area_new();
    area->rect = box(0, 100, 190, 0);
    for (int col = 1; col <= 2; ++col) {
        AoiFrame* f = aoi_frame_new();
        f->col = col;
        f->row = 1;
        f->rect = box((col - 1) * 90, 100, (col - 1) * 90 + 100, 0);  // overlap 90..100
        plist_push(area->frames, f);
    }
    // At x = 95 both frames hold the point, and an ambiguous point yields no frame. At 120 only
    // the second one, 90..190, is left.
    EXPECT_EQ(aoi_area_frame_at_point(area, 95, 50), nullptr);
    ASSERT_NE(aoi_area_frame_at_point(area, 120, 50), nullptr);
    EXPECT_EQ(aoi_area_frame_at_point(area, 120, 50)->col, 2);
    ListHead* areas = plist_new();
    plist_push(areas, area);
    AoiScanArea* second = aoi_area_new();
    second->rect = box(200, 100, 300, 0);
    plist_push(areas, second);
    EXPECT_EQ(aoi_area_at_point(areas, 250, 5), second);
    EXPECT_EQ(aoi_area_containing_rect(areas, &c), area);
    // a record that begins with its rectangle, and one that lies across both areas
    AoiZone* inside = aoi_zone_new();
    inside->rect = box(210, 90, 290, 10);
    EXPECT_EQ(aoi_area_containing(&inside->rect, areas), second);
    // From 150 to 250 it reaches out of the first area, which ends at 190, and into the second,
    // which begins at 200. Neither contains it whole.
    inside->rect = box(150, 90, 250, 10);
    EXPECT_EQ(aoi_area_containing(&inside->rect, areas), nullptr);
    EXPECT_EQ(aoi_area_containing(nullptr, areas), nullptr);
    aoi_zone_free(inside);
    EXPECT_EQ(aoi_areas_have_align(areas), 0);
    // Both areas name an alignment frame, a state the helpers have to resolve. Looking it up takes
    // the first area in the list, so column 2, row 1 of `area`; keeping the last clears that one
    // and leaves the second area's.
    second->align_frame[0] = second->align_frame[1] = 1;
    area->align_frame[0] = 2;
    area->align_frame[1] = 1;
    EXPECT_EQ(aoi_areas_align_frame(areas), aoi_area_frame_at(area, 2, 1));
    aoi_areas_keep_last_align(areas);
    EXPECT_EQ(area->align_frame[0], 0);
    EXPECT_EQ(second->align_frame[0], 1);
    aoi_areas_clear_align(areas);
    EXPECT_EQ(aoi_areas_have_align(areas), 0);
    aoi_areas_free(areas);
}

// ---- step and repeat -----------------------------------------------------------

AoiStepRepeat* aoi_model_sr()
{
    AoiStepRepeat* sr = aoi_sr_new();
    sr->master = box(0, 100, 200, 0);
    sr->ref_x = 10;
    sr->ref_y = 10;
    return sr;
}

TEST(AoiStepRepeat, ValidityAndImageRectangles)
{
    AoiStepRepeat* sr = aoi_model_sr();
    EXPECT_EQ(aoi_sr_master_valid(sr), 1);
    EXPECT_EQ(aoi_sr_complete(sr), 0);
    sr->ref_x = 200;  // on the edge
    EXPECT_EQ(aoi_sr_master_valid(sr), 1);
    sr->ref_x = 201;
    EXPECT_EQ(aoi_sr_master_valid(sr), 0);
    sr->ref_x = 10;
    // A master without height is not valid even though its reference point is in order again.
    sr->master.maxy = sr->master.miny = 0;
    EXPECT_EQ(aoi_sr_master_valid(sr), 0);
    sr->master = box(0, 100, 200, 0);

    // An image is placed by its reference point, so the offset is 510 - 10 = 500 in x and 10 - 10
    // = 0 in y: the master's 0..200 becomes 500..700.
    const AoiSrImage* straight = aoi_sr_add_image(sr, 510, 10, 0.0);
    const AoiSrImage* turned = aoi_sr_add_image(sr, 1000, 1000, 90.0);
    EXPECT_EQ(aoi_sr_complete(sr), 1);
    Box r = aoi_image_rect(sr, straight);
    EXPECT_TRUE(aoi_model_same(r, box(500, 100, 700, 0)));
    r = aoi_image_rect(sr, turned);  // (-10..190, -10..90) about the image's point, turned left
    EXPECT_TRUE(aoi_model_same(r, box(910, 1190, 1010, 990)));

    Box out{};
    // 0 means found and 1 means not found. The master counts as an image here, so a point in it
    // returns the master's own rectangle.
    EXPECT_EQ(aoi_sr_image_at_point(sr, 50, 50, &out), 0);
    EXPECT_TRUE(aoi_rect_equal(&out, &sr->master));
    EXPECT_EQ(aoi_sr_image_at_point(sr, 950, 1100, &out), 0);
    EXPECT_TRUE(aoi_model_same(out, box(910, 1190, 1010, 990)));
    EXPECT_EQ(aoi_sr_image_at_point(sr, 5000, 0, &out), 1);
    EXPECT_EQ(aoi_sr_image_at_point(nullptr, 0, 0, &out), 1);
    Box inside = box(520, 90, 600, 20);
    EXPECT_EQ(aoi_sr_image_around(sr, &inside, &out), 0);
    EXPECT_EQ(out.minx, 500);

    AoiStepRepeat* copy = aoi_sr_new();
    aoi_sr_copy(copy, sr);
    EXPECT_EQ(copy->images->count, 2);
    // Makes three images, so that the two trims below take different paths: from 3 to 2, then from
    // 2 to 1.
    aoi_sr_add_image(copy, 0, 5000, 0.0);
    aoi_sr_trim_images(copy);  // three or more: down to the two guides
    EXPECT_EQ(copy->images->count, 2);
    aoi_sr_trim_images(copy);  // fewer than three: the last goes
    EXPECT_EQ(copy->images->count, 1);
    aoi_sr_reset(copy);
    EXPECT_EQ(copy->images->count, 0);
    EXPECT_EQ(aoi_sr_master_valid(copy), 0);
    aoi_sr_free(copy);
    aoi_sr_free(sr);
}

TEST(AoiStepRepeat, ZonesFollowTheImagesAndMeshExcludesTheRest)
{
    AoiStepRepeat* sr = aoi_model_sr();
    aoi_sr_add_image(sr, 310, 10, 0.0);
    aoi_sr_add_image(sr, 5000, 5000, 0.0);  // outside every scan area
    ListHead* areas = plist_new();
    AoiScanArea* area = aoi_area_new();
    area->rect = box(-50, 150, 600, -50);
    plist_push(areas, area);
    // A zone on the stack that is in no list. Replicating adds only the copies, so the area ends
    // with one zone: 20..40 shifted by 310 - 10 = 300. The image at 5000 lies in no area and gets
    // none.
    AoiZone zone{box(20, 40, 40, 20), 0};
    aoi_sr_replicate_zone(sr, &zone, areas);
    ASSERT_EQ(area->zones->count, 1);
    auto* copy = static_cast<AoiZone*>(static_cast<PtrNode*>(area->zones->first)->record);
    EXPECT_TRUE(aoi_model_same(copy->rect, box(320, 40, 340, 20)));
    // Flag 1 marks a copy made for an image; the zones of the mesh below carry 0.
    EXPECT_EQ(copy->flag, 1);
    aoi_sr_unreplicate_zone(sr, &zone, areas);
    EXPECT_EQ(area->zones->count, 0);

    // Removes the image at 5000, which leaves the master and the one image that both lie wholly
    // inside the area.
    aoi_sr_drop_last_image(sr);
    aoi_area_exclude_outside_images(area, sr);
    // the area less the master (0..200) and the image (300..500)
    long long left = 0;
    AOI_FOR_EACH(AoiZone, z, area->zones) {
        EXPECT_EQ(z->flag, 0);
        // Widened before multiplying, so that the product is not limited to the coordinate type.
        left += (long long)(z->rect.maxx - z->rect.minx) * (z->rect.maxy - z->rect.miny);
    }
    // The area is 650 by 200, that is 130000, and the two images take 20000 each: 90000 has to
    // remain.
    EXPECT_EQ(left, 650LL * 200 - 2LL * 200 * 100);
    aoi_areas_free(areas);
    aoi_sr_free(sr);
}

}  // namespace
