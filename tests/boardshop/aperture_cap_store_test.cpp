// The custom aperture store: records and lists, unique names, duplicates,
// deletion, scaling and transforms of the geometry, traits, and import from
// the current library into the design.
#include <cstring>
#include <string>

#include "aperture_shape_util.h"
#include "design/design.h"
#include "design/footprint.h"
#include "model/records.h"
#include "photoplot/photoplot.h"

namespace {

using apt_test::App;

// A line Item of the width from (x0, y0) to (x1, y1), round ends.
Item* capst_test_line(ListHead* items, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                      std::int32_t width, int flags = 0x80)
{
    DrawAttr attr{nullptr, -1, flags, width};
    ListHead* v = vtx_list_new();
    vtx_append(v, x0, y0, 0);
    vtx_append(v, x1, y1, 0);
    return itm_line_append(items, v, &attr);
}

// The shared design with its CAP lists; the lists that its first creation
// hands to the state are freed by capst_test_release.
void capst_test_design(AppState* s)
{
    app_editor_docs_create(s);
    s->design = app_design();
}

void capst_test_release(AppState* s)
{
    lst_free_head(s->selection);
    lst_free_head(s->drc_violations);
    s->selection = nullptr;
    s->drc_violations = nullptr;
}

int capst_test_count(LibList* list)
{
    int n = 0;
    for (CapRec* c = cap_first(list); c; c = c->next)
        ++n;
    return n;
}

TEST(CapStore, RecordsNamesAndFind)
{
    App app;
    LibList list{};
    EXPECT_EQ(cap_find(&list, "A"), nullptr);
    CapRec* a = cap_add(&list, "PAD");
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(cap_name(a), "PAD");
    EXPECT_EQ(a->geometry->count, 0);
    CapRec* b = cap_add(&list, "pad");
    EXPECT_EQ(cap_find(&list, "PAD"), a);
    EXPECT_EQ(cap_find(&list, "pad"), b);  // case-sensitive
    EXPECT_EQ(cap_find(&list, nullptr), nullptr);
    EXPECT_EQ(cap_find(static_cast<LibList*>(nullptr), "PAD"), nullptr);
    EXPECT_STREQ(cap_name(nullptr), "");
    // a long name is cut to the record's 35 characters
    std::string longname(50, 'x');
    cap_set_name(b, longname.c_str());
    EXPECT_EQ(std::strlen(cap_name(b)), 35u);
    CapRec* c = cap_new(longname.c_str());
    EXPECT_EQ(std::strlen(cap_name(c)), 35u);
    cap_free(app.ptr(), c);
    cap_list_free_all(app.ptr(), &list);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
}

TEST(CapStore, UniqueNamesAndDuplicates)
{
    App app;
    LibList list{};
    CapRec* pad = cap_add(&list, "PAD");
    capst_test_line(pad->geometry, 0, 0, 1000, 0, 300);
    CapRec* other = cap_new("PAD");
    capst_test_line(other->geometry, 0, 0, 2000, 0, 300);
    EXPECT_EQ(cap_add_unique(app.ptr(), &list, other), other);
    EXPECT_STREQ(cap_name(other), "PAD_1");
    CapRec* third = cap_new("PAD");
    capst_test_line(third->geometry, 0, 0, 3000, 0, 300);
    EXPECT_EQ(cap_add_unique(app.ptr(), &list, third), third);
    EXPECT_STREQ(cap_name(third), "PAD_2");
    // the same geometry under a taken name: the existing one is answered
    CapRec* same = cap_new("PAD");
    capst_test_line(same->geometry, 0, 0, 1000, 0, 300);
    EXPECT_EQ(cap_add_unique(app.ptr(), &list, same), pad);
    EXPECT_EQ(capst_test_count(&list), 3);
    // a free name is accepted even when the geometry exists elsewhere
    CapRec* free_name = cap_new("NEW");
    capst_test_line(free_name->geometry, 0, 0, 1000, 0, 300);
    EXPECT_EQ(cap_make_name_unique(&list, free_name), nullptr);
    cap_list_append(&list, free_name);
    EXPECT_EQ(cap_find_same_geometry(&list, free_name), pad);
    EXPECT_EQ(cap_drop_if_duplicate(app.ptr(), &list, free_name), pad);
    EXPECT_EQ(cap_find(&list, "NEW"), nullptr);
    // a 35-character name keeps its suffix within the record
    CapRec* big = cap_add(&list, std::string(35, 'q').c_str());
    capst_test_line(big->geometry, 0, 0, 5000, 0, 300);
    CapRec* big2 = cap_new(std::string(35, 'q').c_str());
    capst_test_line(big2->geometry, 0, 0, 6000, 0, 300);
    EXPECT_EQ(cap_add_unique(app.ptr(), &list, big2), big2);
    EXPECT_EQ(std::string(cap_name(big2)), std::string(33, 'q') + "_1");
    cap_list_free_all(app.ptr(), &list);
}

TEST(CapStore, DeleteKeepsTheListWhole)
{
    App app;
    LibList list{};
    CapRec* only = cap_add(&list, "A");
    EXPECT_EQ(cap_delete(app.ptr(), &list, only, 1), nullptr);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
    CapRec* a = cap_add(&list, "A");
    CapRec* b = cap_add(&list, "B");
    CapRec* c = cap_add(&list, "C");
    EXPECT_EQ(cap_delete(app.ptr(), &list, c, 1), nullptr);
    EXPECT_EQ(cap_first(&list), a);
    EXPECT_EQ(reinterpret_cast<CapRec*>(list.last), b);
    EXPECT_EQ(b->next, nullptr);
    c = cap_add(&list, "C");
    EXPECT_EQ(cap_delete(app.ptr(), &list, b, 1), c);
    EXPECT_EQ(a->next, c);
    // without remove the record stays, emptied
    capst_test_line(a->geometry, 0, 0, 100, 0, 300);
    EXPECT_EQ(cap_delete(app.ptr(), &list, a, 0), a);
    EXPECT_EQ(a->geometry->count, 0);
    EXPECT_EQ(capst_test_count(&list), 2);
    cap_list_free_all(app.ptr(), &list);
}

TEST(CapStore, ScaleAndTransform)
{
    App app;
    CapRec* cap = cap_new("S");
    Item* thin = capst_test_line(cap->geometry, 0, 0, 10000, 0, 200);
    Item* wide = capst_test_line(cap->geometry, 0, 0, 10000, 0, 300);
    (void)thin;
    cap_scale(cap, 0.5);
    ASSERT_EQ(cap->geometry->count, 1);
    EXPECT_EQ(itm_first(cap->geometry), wide);
    EXPECT_EQ(itm_width(wide), 150);
    EXPECT_EQ(vtx_location(vtx_next(vtx_first(itm_vertices(wide)))).x, 5000);
    cap_scale(cap, 4.0);  // growing drops nothing
    EXPECT_EQ(cap->geometry->count, 1);
    EXPECT_EQ(itm_width(wide), 600);
    EXPECT_EQ(itm_box(wide).maxx, 20000);

    // angles of 360 and 0.0005 do not turn; 90 does
    cap_transform(cap, 360.0, 0, 1.0);
    cap_transform(cap, 0.0005, 0, 1.0);
    DbPoint end = vtx_location(vtx_next(vtx_first(itm_vertices(wide))));
    EXPECT_EQ(end.x, 20000);
    EXPECT_EQ(end.y, 0);
    cap_transform(cap, 90.0, 0, 1.0);
    end = vtx_location(vtx_next(vtx_first(itm_vertices(wide))));
    EXPECT_NEAR(end.x, 0, 1);
    EXPECT_EQ(end.y, 20000);
    // mirror 1 negates y, 2 negates x; the line's box follows
    cap_transform(cap, 0.0, 1, 1.0);
    end = vtx_location(vtx_next(vtx_first(itm_vertices(wide))));
    EXPECT_EQ(end.y, -20000);
    EXPECT_EQ(itm_box(wide).miny, -20000);
    DrawAttr attr{nullptr, -1, 0, 0};
    Item* arc = itm_arc_append(cap->geometry, 0, 0, 1000, 1000, 0, 0, 1000, &attr);
    cap_transform(cap, 0.0, 2, 1.0);
    // the quarter from 0 to 90 degrees mirrored in x runs from 90 to 180
    EXPECT_EQ(arc->u.arc.sx, 0);
    EXPECT_EQ(arc->u.arc.sy, 1000);
    EXPECT_EQ(arc->u.arc.ex, -1000);
    EXPECT_EQ(arc->u.arc.ey, 0);
    // shrinking drops what gets too small; transform keeps widths
    cap_transform(cap, 0.0, 0, 0.1);
    EXPECT_EQ(itm_width(wide), 600);
    EXPECT_EQ(cap->geometry->count, 1);  // the arc of width 0 went
    cap_free(app.ptr(), cap);
}

TEST(CapStore, TraitsAndImport)
{
    App app;
    ListHead* items = lst_new_counted();
    int clear = -1, poly = -1, square = -1;
    cap_geometry_traits(items, &clear, &poly, &square);
    EXPECT_EQ(clear + poly + square, 0);
    capst_test_line(items, 0, 0, 100, 0, 300, 0x80);
    cap_geometry_traits(items, &clear, &poly, &square);
    EXPECT_EQ(square, 0);
    capst_test_line(items, 0, 0, 100, 0, 300, 0x02);
    cap_geometry_traits(items, &clear, &poly, &square);
    EXPECT_EQ(clear, 1);
    EXPECT_EQ(square, 1);
    EXPECT_EQ(poly, 0);
    itm_list_free(items);

    capst_test_design(app.ptr());
    LibList* own = cap_library(app.ptr(), 0);
    LibList* lib = cap_library(app.ptr(), 1);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(lib, nullptr);
    ASSERT_NE(cap_doc(app.ptr()), nullptr);
    CapRec* source = cap_add(lib, "capst_import");
    source->x = 7;
    capst_test_line(source->geometry, 0, 0, 100, 0, 300);
    EXPECT_EQ(cap_import_from_library(app.ptr(), ""), nullptr);
    EXPECT_EQ(cap_import_from_library(app.ptr(), nullptr), nullptr);
    // the current library is 0: nothing to import from elsewhere
    EXPECT_EQ(cap_import_from_library(app.ptr(), "capst_import"), nullptr);
    cap_set_current_library(1);
    CapRec* made = cap_import_from_library(app.ptr(), "capst_import");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, source);
    EXPECT_EQ(cap_find(own, "capst_import"), made);
    EXPECT_EQ(made->x, 7);
    EXPECT_EQ(made->geometry->count, 1);
    EXPECT_EQ(cap_import_from_library(app.ptr(), "capst_import"), made);
    cap_set_current_library(7);
    EXPECT_EQ(cap_current_library(), 2);
    cap_set_current_library(0);
    cap_delete(app.ptr(), own, made, 1);
    cap_delete(app.ptr(), lib, source, 1);
    EXPECT_EQ(cap_find(own, "capst_import"), nullptr);
    capst_test_release(app.ptr());
}

}  // namespace

// ---- the custom aperture ----------------------------------------------------------

namespace {

// An application state on the shared design; the CAPs a test adds are
// removed by cus_test_clear.
struct CusTestApp : App {
    CusTestApp() { capst_test_design(ptr()); }
    ~CusTestApp() { capst_test_release(ptr()); }
    LibList* caps() { return cap_library(ptr(), 0); }
};

void cus_test_clear(CusTestApp& a, const char* prefix)
{
    LibList* list = a.caps();
    for (CapRec* c = cap_first(list); c;)
        c = std::strncmp(c->name, prefix, std::strlen(prefix)) == 0 ? cap_delete(a.ptr(), list, c, 1) : c->next;
}

// an L of two round-ended lines 100,000 long and 20,000 wide: no mirror
// symmetry
CapRec* cus_test_cap(LibList* list, const char* name)
{
    CapRec* c = cap_add(list, name);
    capst_test_line(c->geometry, 0, 0, 100000, 0, 20000);
    capst_test_line(c->geometry, 0, 0, 0, 50000, 20000);
    return c;
}

TEST(AptCustom, RecordsNamesAndValidation)
{
    CusTestApp a;
    CapRec* dog = cus_test_cap(a.caps(), "custest_DOG");
    auto* c = static_cast<AptCustom*>(apt_create(kAptCustom));
    ASSERT_NE(c, nullptr);
    char msg[kAptTextBytes] = "x";
    EXPECT_EQ(c->validate(msg), 0);
    EXPECT_STREQ(msg, "Custom aperture has no associated CAP object.");
    EXPECT_STREQ(c->display_name(), "Custom");
    c->set_cap(dog);
    c->set_rotation(45.0);
    EXPECT_EQ(c->validate(msg), 1);
    EXPECT_STREQ(msg, "");
    // the unrotated size with the round ends: 120,000 by 70,000, read off
    // the merged outline turned back (a unit of rounding either way)
    EXPECT_NEAR(c->size_x(), 120000, 1);
    EXPECT_NEAR(c->size_y(), 70000, 1);
    EXPECT_EQ(c->min_width(), c->size_y());
    EXPECT_EQ(c->max_dimension(), c->size_x());
    char text[kAptTextBytes];
    c->write_record(text, 3, 0);
    EXPECT_STREQ(text, "Custom nm:custest_DOG a:45.000000");
    c->symbol_name(text, 3, 0);
    EXPECT_STREQ(text, "custest_DOG_45");
    c->describe(text, 3, 0);
    EXPECT_EQ(std::string(text),
              "custest_DOG " + std::to_string(c->size_x()) + ":" + std::to_string(c->size_y()) + " a45.00");

    ApertureLineRec rec;
    ASSERT_EQ(apl_parse_line(&rec, "Custom nm:custest_DOG a:45.000000", 3), 1);
    auto* back = static_cast<AptCustom*>(apt_create(kAptCustom));
    EXPECT_EQ(back->parse_record(a.ptr(), &rec, msg), 1) << msg;
    EXPECT_EQ(back->cap(), dog);
    EXPECT_EQ(back->equals(c), 1);
    back->set_rotation(45.002);
    EXPECT_EQ(back->equals(c), 0);
    ASSERT_EQ(apl_parse_line(&rec, "Custom nm:custest_CAT", 3), 1);
    EXPECT_EQ(back->parse_record(a.ptr(), &rec, msg), 0);
    EXPECT_STREQ(msg, "Custom aperture has no associated CAP object.");
    EXPECT_EQ(back->cap(), dog);
    ASSERT_EQ(apl_parse_line(&rec, "Custom a:10", 3), 1);
    EXPECT_EQ(back->parse_record(a.ptr(), &rec, msg), 0);
    EXPECT_STREQ(msg, "Required field: Name not present in input \ndata for Dcode %i.");
    back->width = -1;
    EXPECT_EQ(back->validate(msg), 0);
    EXPECT_STREQ(msg, "Width must be greater than 0.");
    back->width = 10;
    back->height = kAptBig;
    EXPECT_EQ(back->validate(msg), 0);
    EXPECT_STREQ(msg, "Height exceeds database limits.");
    apt_delete(back);

    // the dialog: two lengths, the CAP and its name
    ApertureParams set;
    adp_init(&set);
    c->put_params(&set);
    EXPECT_EQ(adp_field_count(&set), 2);
    EXPECT_STREQ(adp_field_name(&set, 0), "Width");
    EXPECT_EQ(adp_field_value(&set, 1), c->size_y());
    EXPECT_EQ(adp_custom(&set), 1);
    EXPECT_STREQ(adp_custom_name(&set), "custest_DOG");
    EXPECT_EQ(adp_custom_cap(&set), dog);
    adp_set_rotation(&set, 0.0);
    EXPECT_EQ(c->get_params(&set), 1);
    EXPECT_EQ(c->rotation(), 0.0);
    AptDialogRecord carried{};
    c->save_params(&carried);
    EXPECT_EQ(carried.size, 120000);
    EXPECT_EQ(carried.second_size, 70000);

    // the first Item decides the flash centre: the line's midpoint
    DbPoint p{};
    c->flash_centre(&p, 10, 20);
    EXPECT_EQ(p.x, 50010);
    EXPECT_EQ(p.y, 20);
    apt_delete(c);
    cus_test_clear(a, "custest_");
}

TEST(AptCustom, MirrorScaleAndGrowMakeNewCaps)
{
    CusTestApp a;
    CapRec* pad = cus_test_cap(a.caps(), "custest_PAD");
    auto* c = static_cast<AptCustom*>(apt_create(kAptCustom));
    c->set_cap(pad);
    c->set_rotation(30.0);
    c->mirror(a.ptr(), 1);
    EXPECT_STREQ(cap_name(c->cap()), "custest_PADMY");
    EXPECT_EQ(c->rotation(), -30.0);
    // mirrored in x: the long arm points the other way
    Box b = itm_box(itm_first(c->cap()->geometry));
    EXPECT_EQ(b.minx, -100000);
    auto* d = static_cast<AptCustom*>(apt_create(kAptCustom));
    d->set_cap(pad);
    d->mirror(a.ptr(), 0);
    EXPECT_STREQ(cap_name(d->cap()), "custest_PADMX");
    // mirroring back gives PAD's geometry: the equal CAP is used
    c->mirror(a.ptr(), 1);
    EXPECT_EQ(c->cap(), pad);
    EXPECT_EQ(cap_find(a.caps(), "custest_PADMYMY"), nullptr);
    // without PAD the name grows
    c->set_cap(cap_find(a.caps(), "custest_PADMY"));
    cap_delete(a.ptr(), a.caps(), pad, 1);
    c->mirror(a.ptr(), 1);
    EXPECT_STREQ(cap_name(c->cap()), "custest_PADMYMY");

    c->scale(a.ptr(), 0.0);
    EXPECT_STREQ(cap_name(c->cap()), "custest_PADMYMY");
    c->scale(a.ptr(), 150.0);
    EXPECT_STREQ(cap_name(c->cap()), "custest_PADMYMY_15000");
    EXPECT_EQ(c->size_x(), 180000);

    // the rule library's expansion: a new CAP of the outline grown by half
    // the amount on every side, in the current design's CAP library
    // on the geometry's layer, as the grown polygons and voids are
    ListHead layers{};
    LayerRec* layer = lyr_new_last(&layers);
    ASSERT_NE(layer, nullptr);
    for (Item* i = itm_first(c->cap()->geometry); i; i = itm_next(i))
        itm_set_layer(i, layer);
    AppState* before = app_state_current();
    app_state_set_current(a.ptr());
    Aperture* g = c->grown(10000);
    app_state_set_current(before);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->type(), kAptCustom);
    EXPECT_NEAR(g->size_x(), 190000, 2);
    EXPECT_EQ(std::string(cap_name(g->cap())).rfind("Over", 0), 0u);
    ASSERT_NE(itm_first(g->cap()->geometry), nullptr);
    for (Item* i = itm_first(g->cap()->geometry); i; i = itm_next(i))
        EXPECT_EQ(itm_layer(i), layer);
    for (ListHead* geometry : {c->cap()->geometry, g->cap()->geometry})
        for (Item* i = itm_first(geometry); i; i = itm_next(i))
            itm_set_layer(i, nullptr);
    lyr_list_clear(nullptr, &layers);
    apt_delete(g);
    // shrunk to nothing: a Round of the larger side grown, at its least
    g = c->grown(-1000000);
    EXPECT_EQ(g->size_x(), 12700);
    apt_delete(g);
    apt_delete(d);
    apt_delete(c);
    cus_test_clear(a, "custest_");
}

TEST(AptCustom, LongNamesKeepBoundedUniqueMacroNames)
{
    CusTestApp a;
    apt_test::Dir dir;
    std::string name = "custest_" + std::string(27, 'L');  // 35 characters
    CapRec* one = cus_test_cap(a.caps(), name.c_str());
    std::string other = name;
    other[34] = 'M';
    CapRec* two = cap_add(a.caps(), other.c_str());
    capst_test_line(two->geometry, 0, 0, 30000, 0, 20000);
    Aperture* c1 = apt_create(kAptCustom);
    c1->set_cap(one);
    Aperture* c2 = apt_create(kAptCustom);
    c2->set_cap(two);
    c2->mirror(a.ptr(), 1);  // 35 characters: no suffix, a new CAP of its own
    EXPECT_EQ(std::strlen(cap_name(c2->cap())), 35u);
    EXPECT_NE(c2->cap(), two);
    std::string path = dir.file("cus.gbr");
    std::FILE* f = std::fopen(path.c_str(), "w");
    GbrMacroCtx* reg = am_registry_new();
    int status = 0;
    c1->write_macro(a.ptr(), f, reg, &status);
    c2->write_macro(a.ptr(), f, reg, &status);
    std::fclose(f);
    char n1[kAptAdTextBytes], n2[kAptAdTextBytes];
    c1->take_macro_name(a.ptr(), 0, n1);
    c2->take_macro_name(a.ptr(), 0, n2);
    EXPECT_LE(std::strlen(n1), 32u);
    EXPECT_LE(std::strlen(n2), 32u);
    EXPECT_STRNE(n1, n2);
    am_registry_free(reg);
    apt_delete(c1);
    apt_delete(c2);
    cus_test_clear(a, "custest_");
}

}  // namespace
