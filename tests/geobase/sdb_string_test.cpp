// String records: storing texts in blocks of their own with once-per-step
// journalling, temporary headers, the name parts, and the text part's
// extent box (metrics, justification, placement, layers).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena_hog.h"
#include "report_watch.h"
#include "sdb_poly.h"
#include "sdb_string.h"
#include "sdb_world.h"

namespace {

static_assert(sizeof(DBD_TextParent) <= 64);

long GgStringCount(GgWorld& w)
{
    return static_cast<DBC_StringCtl*>(w.db)->GetStringCount();
}

std::vector<SYS_Point> GgBoxPoints(const DBD_TextParent* t)
{
    std::vector<SYS_Point> v;
    const DBD_GeomHdr* g = t->GetGeomParent().GetGeom();
    for (long i = 0; g && i < g->GetPointCount(); ++i)
        v.push_back(g->GetPoint(i)->Get());
    return v;
}

TEST(StringRecords, ShorterTextsReuseTheBlockLongerOnesMove)
{
    GgWorld w;
    auto* s = new (w.NewRecord()) DBD_StringParent;
    EXPECT_STREQ(s->GetString(), "");
    EXPECT_EQ(s->GetStringSize(), 0);
    const long strings = GgStringCount(w);
    s->SetString(SYS_String("abcdef"));
    EXPECT_EQ(GgStringCount(w), strings + 1);
    EXPECT_STREQ(s->GetString(), "abcdef");
    const long size = s->GetStringSize();
    EXPECT_GE(size, 7);
    DBD_StringData* block = s->GetStringHdr()->GetData();
    EXPECT_EQ(block->GetUsedSize(), 7);
    s->SetString(SYS_String("ab"), 5);
    EXPECT_STREQ(s->GetString(), "ab");
    EXPECT_EQ(s->GetStringHdr()->GetData(), block);
    EXPECT_EQ(s->GetStringSize(), size);
    EXPECT_EQ(block->GetUsedSize(), 3);
    s->SetString(SYS_String("a longer text"));
    EXPECT_STREQ(s->GetString(), "a longer text");
    EXPECT_NE(s->GetStringHdr()->GetData(), block);
    // Exactly length + 1 bytes, in whole words.
    EXPECT_EQ(s->GetStringSize(), 16);
    s->~DBD_StringParent();
    EXPECT_EQ(GgStringCount(w), strings);
}

TEST(StringRecords, EachStepJournalsTheBlockOnce)
{
    GgWorld w(1);
    auto* s = new (w.NewRecord()) DBD_StringParent;
    s->SetString(SYS_String("first text"));
    w.db->RecordCheckpoint(SYS_String(""));
    DBD_StringData* before = s->GetStringHdr()->GetData();
    s->SetString(SYS_String("second"));
    DBD_StringData* copy = s->GetStringHdr()->GetData();
    EXPECT_NE(copy, before);  // the journalled block stays with the log
    s->SetString(SYS_String("third"));
    EXPECT_EQ(s->GetStringHdr()->GetData(), copy);
    EXPECT_STREQ(before->GetChars(), "first text");
    w.db->RecordCheckpoint(SYS_String(""));
    w.db->Undo(0);
    EXPECT_STREQ(s->GetString(), "first text");
    w.db->Redo(0);
    EXPECT_STREQ(s->GetString(), "third");
    // In a temporary step a further copy is made, once.
    w.db->EnableTempCheckpoint();
    w.db->RecordCheckpoint(SYS_String(""));
    s->SetString(SYS_String("user"));
    DBD_StringData* user = s->GetStringHdr()->GetData();
    w.db->RecordTempCheckpoint();
    s->SetString(SYS_String("temp 1"));
    DBD_StringData* temp = s->GetStringHdr()->GetData();
    EXPECT_NE(temp, user);
    s->SetString(SYS_String("temp 2"));
    EXPECT_EQ(s->GetStringHdr()->GetData(), temp);
    s->~DBD_StringParent();
}

TEST(StringRecords, TemporaryHeaderIsNeverJournalled)
{
    GgWorld w(1);
    auto* s = new (w.NewRecord()) DBD_StringParent;
    s->SetString(SYS_String("abc"));
    w.db->RecordCheckpoint(SYS_String(""));
    *reinterpret_cast<uint32_t*>(s->GetStringHdr()) |= DBC_HDR_TEMPORARY;
    DBD_StringData* block = s->GetStringHdr()->GetData();
    s->SetString(SYS_String("xy"));
    EXPECT_EQ(s->GetStringHdr()->GetData(), block);
    s->SetString(SYS_String("much longer than before"));
    EXPECT_NE(s->GetStringHdr()->GetData(), block);
    EXPECT_TRUE(block->IsFreeSlot());  // the old block went at once
    EXPECT_STREQ(s->GetString(), "much longer than before");
    s->~DBD_StringParent();
}

// A text of exactly the block's size less one (its zero takes the last
// byte) is stored in place, the next block untouched; journalled, Undo and
// Redo bring back each text whole.
TEST(StringRecords, ATextThatExactlyFillsItsBlock)
{
    for (int undo : {0, 1}) {
        GgWorld w(undo);
        auto* s = new (w.NewRecord()) DBD_StringParent;
        auto* next = new (w.NewRecord()) DBD_StringParent;
        s->SetString(SYS_String("abcdef"));
        next->SetString(SYS_String("neighbour"));
        const long size = s->GetStringSize();
        ASSERT_GT(size, 7);
        const std::string exact(static_cast<size_t>(size - 1), 'x');
        w.db->RecordCheckpoint(SYS_String(""));
        DBD_StringData* before = s->GetStringHdr()->GetData();
        s->SetString(SYS_String(exact.c_str()));
        DBD_StringData* block = s->GetStringHdr()->GetData();
        EXPECT_EQ(s->GetString(), exact) << undo;
        EXPECT_EQ(s->GetStringSize(), size) << undo;
        EXPECT_EQ(block->GetUsedSize(), size) << undo;
        EXPECT_STREQ(next->GetString(), "neighbour") << undo;
        if (undo) {
            EXPECT_NE(block, before);
            EXPECT_STREQ(before->GetChars(), "abcdef");
            w.db->RecordCheckpoint(SYS_String(""));
            w.db->Undo(0);
            EXPECT_STREQ(s->GetString(), "abcdef");
            w.db->Redo(0);
            EXPECT_EQ(s->GetString(), exact);
            EXPECT_EQ(s->GetStringHdr()->GetData()->GetUsedSize(), size);
        } else {
            EXPECT_EQ(block, before);
        }
        EXPECT_STREQ(next->GetString(), "neighbour") << undo;
        next->~DBD_StringParent();
        s->~DBD_StringParent();
    }
}

// When no block can be had for the journalled copy, the store fails: the
// block stays as it was and nothing is journalled for it, so Undo never
// brings back a text that was not there.
TEST(StringRecords, WithoutMemoryForTheCopyTheStoreFailsAndTheBlockStays)
{
    GgWorld w(1);
    auto* s = new (w.NewRecord()) DBD_StringParent;
    // larger than a page: its copy needs a page of its own
    const std::string big(70000, 'b');
    s->SetString(SYS_String(big.c_str()));
    ASSERT_TRUE(s->GetString() == big);
    w.db->RecordCheckpoint(SYS_String(""));
    DBD_StringData* block = s->GetStringHdr()->GetData();
    {
        ArenaHog hog;
        s->SetString(SYS_String("new text"));
        EXPECT_EQ(s->GetStringHdr()->GetData(), block);
        EXPECT_TRUE(s->GetString() == big);
        EXPECT_EQ(s->GetStringHdr()->GetFlags() & 0x8u, 0u);
        // with an assertion manager the failure throws; still no record
        const DBU_Data* end = w.db->GetUndoList().GetLogEnd();
        ReportWatch watch;
        EXPECT_TRUE(ReportWatch::Throws([&] { s->SetString(SYS_String("new text")); }));
        EXPECT_EQ(watch.Count("Record arena exhausted"), 1);
        EXPECT_EQ(w.db->GetUndoList().GetLogEnd(), end);
        EXPECT_TRUE(s->GetString() == big);
    }
    w.db->RecordCheckpoint(SYS_String(""));
    w.db->Undo(0);
    EXPECT_TRUE(s->GetString() == big);
    w.db->Redo(0);
    EXPECT_TRUE(s->GetString() == big);
    // with memory back the store is journalled as usual
    s->SetString(SYS_String("new text"));
    EXPECT_STREQ(s->GetString(), "new text");
    EXPECT_NE(s->GetStringHdr()->GetData(), block);
    EXPECT_TRUE(block->GetChars() == big);
    w.db->RecordCheckpoint(SYS_String(""));
    w.db->Undo(0);
    EXPECT_TRUE(s->GetString() == big);
    w.db->Redo(0);
    EXPECT_STREQ(s->GetString(), "new text");
    s->~DBD_StringParent();
}

TEST(StringRecords, NameParts)
{
    GgWorld w;
    auto* n = new (w.NewRecord()) DBD_NameParent;
    EXPECT_STREQ(n->GetName(), "");
    n->SetName(SYS_String("VIA_12"));
    EXPECT_STREQ(n->GetName(), "VIA_12");
    EXPECT_STREQ(n->GetString(), "VIA_12");
    n->~DBD_NameParent();
    DBD_NoName none;
    EXPECT_STREQ(none.GetName(), "");
    EXPECT_EQ(none.GetString(), nullptr);
    EXPECT_EQ(none.GetStringSize(), 0);
    none.SetString(SYS_String("x"), 0);
    EXPECT_EQ(none.GetStringHeight(), 0);
}

TEST(TextRecords, ExtentBoxFollowsMetricsAndJustification)
{
    GgWorld w;
    w.db->charLength = 7;
    w.db->offset = 20;
    w.db->ascent = 80;
    w.db->fontHeight = 100;
    auto* t = new (w.NewRecord(1)) DBD_TextParent;
    t->SetStringPosition(SYS_Position(1000, 2000, 0, 0));
    t->SetStringHeight(100);
    EXPECT_EQ(t->GetStringHeight(), 100);
    EXPECT_FALSE(t->GetGeomParent().HasGeometry());  // no box made
    t->SetStringWidth(10);
    t->SetStringHorJust(SYS_HorJust(1));
    t->SetStringVertJust(SYS_VertJust(1));
    EXPECT_EQ(t->GetStringHorJust(), 1);
    EXPECT_EQ(t->GetStringVertJust(), 1);
    // "abc": L = 21 (odd), A = 20, w = 5; dx = 10, dy = 80 * 0.5 * 100 / 100.
    t->SetString(SYS_String("abc"), -2);
    EXPECT_STREQ(t->GetName(), "abc");
    const DBD_GeomHdr* box = t->GetGeomParent().GetGeom();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(DBM_Page::Of(box)->GetKindWord(), 0);
    EXPECT_EQ(box->GetFlags() & 0x880u, 0x880u);
    EXPECT_EQ(GgBoxPoints(t),
              (std::vector<SYS_Point>{{985, 1935}, {1016, 1935}, {1016, 2045}, {985, 2045}, {985, 1935}}));
    EXPECT_EQ(t->GetStringOrigin(), SYS_Point(990, 1960));
    // Moving the text moves the origin and the box.
    t->SetStringPosition(SYS_Position(1100, 2000, 0, 0));
    EXPECT_EQ(t->GetStringOrigin(), SYS_Point(1090, 1960));
    EXPECT_EQ(GgBoxPoints(t)[0], SYS_Point(1085, 1935));
    // Top justification, right alignment, rebuilt on the box's own layer.
    t->SetString(SYS_String("abc"), 2);
    t->SetStringHorJust(SYS_HorJust(2));
    t->SetStringVertJust(SYS_VertJust(2));
    t->SetStringHeight(50);
    box = t->GetGeomParent().GetGeom();
    EXPECT_EQ(DBM_Page::Of(box)->GetKindWord(), 2);
    // x -5 .. 26 less 21; y -25 .. 35 less 80 * 50 / 100.
    EXPECT_EQ(GgBoxPoints(t)[0], SYS_Point(1100 - 26, 2000 - 65));
    EXPECT_EQ(GgBoxPoints(t)[2], SYS_Point(1100 + 5, 2000 - 5));
    EXPECT_EQ(t->GetStringOrigin(), SYS_Point(1100 - 21, 2000 - 40));
    t->SetString(SYS_String("abcd"), -2);
    EXPECT_EQ(DBM_Page::Of(t->GetGeomParent().GetGeom())->GetKindWord(), 2);
    const long strings = GgStringCount(w);
    const long geoms = w.db->GetLayer(2)->GetGeomCount();
    t->~DBD_TextParent();
    EXPECT_EQ(GgStringCount(w), strings - 1);
    EXPECT_EQ(w.db->GetLayer(2)->GetGeomCount(), geoms - 1);
}

TEST(TextRecords, ZeroFontHeightGivesNoVerticalOffset)
{
    GgWorld w;
    w.db->ascent = 80;
    auto* t = new (w.NewRecord(1)) DBD_TextParent;
    t->SetStringHeight(100);
    for (int just : {1, 2}) {
        t->SetStringVertJust(SYS_VertJust(just));
        t->SetString(SYS_String("abc"), 1);
        EXPECT_EQ(t->GetStringOrigin(), SYS_Point(0, 0));
        EXPECT_EQ(GgBoxPoints(t)[2].y, 100);
    }
    t->~DBD_TextParent();
}

}  // namespace
