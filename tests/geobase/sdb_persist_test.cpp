// Saved geometry database: the binary archive, round trips of a database in
// the three save modes (every geometry, arc, mark and string, layers and
// display state), the header words, the cases of the file layout, and
// damaged files that must be refused without harm.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "sdb_archive.h"
#include "geom_describe.h"
#include "sdb_group.h"
#include "sdb_integrity.h"
#include "sdb_poly.h"
#include "sdb_string.h"
#include "python_oracle.h"
#include "sdb_world.h"

namespace {

// ---------------------------------------------------------------------------
// Pictures of a database's content.

void PsDescribe(std::ostream& os, const DBD_GeomHdr* g)
{
    geom_describe(os, g, false);
}

// Every stack of every layer with its flags, its scanners' settings and
// list ends (as page offsets) and every geometry header in page order with
// its offset, then every string in page order, then the display state.
std::string PsSnapshot(DBS_Database* db)
{
    // Places are written as page offsets, not addresses, so a database and its reloaded copy
    // compare equal although their pages lie elsewhere in memory. A record that moves within its
    // page still changes the text.
    std::ostringstream os;
    for (long i = 0; i < db->GetLayerCount(); ++i) {
        db->GetMultiLayer(i)->ForEachStack([&os, db](DBL_Layer* l) {
            os << "stack " << static_cast<const char*>(l->GetTypeTitle()) << " flags " << l->GetLayerFlags()
               << " geoms " << l->GetGeomCount() << "\n";
            // GetFirstGeom and GetLastGeom pass through DBM_Ref and keep their low 16 bits, so
            // list ends are compared by their place in a page. Which page they are in does not
            // show.
            for (long t = 0; t < db->GetCtlCount(); ++t) {
                SDB_Scanner* s = l->GetScanner(t);
                os << " type " << t << " c" << s->GetColor() << " s" << s->GetSpecialColor() << " v"
                   << s->IsVisible() << " first@" << (DBM_Ref(s->GetFirstGeom()) & 0xFFFF) << " last@"
                   << (DBM_Ref(s->GetLastGeom()) & 0xFFFF) << "\n";
            }
            // Headers sit in 24-byte slots after the page header, and the bound leaves out a tail
            // too short for a whole slot. Free slots print nothing, yet the gap they leave shows
            // in the offsets of the headers after them.
            for (auto* p = l->GetFirst(0); p; p = DBM_LayerPageList::GetNext(p))
                for (uint32_t off = DBM_PAGE_HEADER; off + 24 <= DBM_PAGE_SIZE; off += 24) {
                    auto* g = reinterpret_cast<DBD_GeomHdr*>(reinterpret_cast<char*>(p) + off);
                    if (reinterpret_cast<DBM_FixBase*>(g)->IsFreeSlot())
                        continue;
                    os << "  @" << off << " ";
                    PsDescribe(os, g);
                    os << "\n";
                }
        });
    }
    // The database is itself the string control. The base pointer selects that part's GetFirst, so
    // the walk below runs over string headers of 8 bytes.
    DBC_StringCtl* sc = db;
    for (auto* p = sc->GetFirst(0); p; p = DBM_LayerPageList::GetNext(p))
        for (uint32_t off = DBM_PAGE_HEADER; off + 8 <= DBM_PAGE_SIZE; off += 8) {
            auto* h = reinterpret_cast<DBD_StringHdr*>(reinterpret_cast<char*>(p) + off);
            if (reinterpret_cast<DBM_FixBase*>(h)->IsFreeSlot() || !h->GetData())
                continue;
            // The length comes from the used size of the data, not from a search for a terminator.
            std::string text(h->GetData()->GetChars(), static_cast<size_t>(h->GetData()->GetUsedSize()));
            // A text over 60 characters is cut to its first 20, its length and its last 20, so a
            // change in the middle of a long text does not alter the picture.
            if (text.size() > 60)
                text = text.substr(0, 20) + "..(" + std::to_string(text.size()) + ").." + text.substr(text.size() - 20);
            os << "string @" << off << " '" << text << "'\n";
        }
    os << "colours " << db->GetAnimationColor(0) << " " << db->GetBackgroundColor(0) << " "
       << db->GetForegroundColor(0) << " " << db->GetHighlightColor(0) << " " << db->GetSelectColor(0) << " origin "
       << db->GetOriginX() << "," << db->GetOriginY() << " unit " << db->GetUnitType() << " vis";
    for (long t = 0; t < db->GetCtlCount(); ++t)
        os << " " << db->IsVisible(t);
    os << "\n";
    return os.str();
}

// ---------------------------------------------------------------------------
// A database with random content and history.

struct PsMaker {
    // The fixed seed gives each PsMaker the same sequence, so each filled PsWorld in a run starts
    // with the same content. The standard leaves uniform_int_distribution's algorithm open, so
    // another library may build different content from the same seed.
    std::mt19937 rng{20261216};
    // Both bounds are included: R(0, 3) == 0 holds for one draw in four on average.
    long R(long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng); }
    // Builds a polygon of 2 to 12 random points, then scatters arcs and marks over it. Centres and
    // radii are drawn independently of the points, so the arcs need not fit their ends; they serve
    // as data to store and compare.
    DBD_GeomHdr* Poly(long layer)
    {
        std::vector<SYS_Point> pts;
        const long n = R(2, 12);
        for (long i = 0; i < n; ++i)
            pts.push_back(SYS_Point(R(-100000, 100000), R(-100000, 100000)));
        DB_Poly* p = DB_Poly::Create(static_cast<long>(pts.size()), layer, pts.data(), R(0, 6), 0);
        // The last point is left out, so it gets neither an arc nor marks here.
        for (long i = 0; i + 1 < p->GetPointCount(); ++i) {
            if (R(0, 3) == 0) {
                // The point is given arc data first, because the record GetArc returns is written
                // through straight after.
                p->SetMiscArcData(static_cast<int>(i), 1);
                DBD_GeomArc* a = p->GetArc(i);
                a->x = static_cast<int32_t>(R(-1000, 1000));
                a->y = static_cast<int32_t>(R(-1000, 1000));
                a->radius = static_cast<int32_t>(R(-5000, 5000));
            }
            // Values 1 to 63 use the low six mark bits with at least one set.
            if (R(0, 3) == 0)
                p->SetMiscGraData(static_cast<int>(i), static_cast<uint32_t>(R(1, 63)), 1);
        }
        p->SetWidth(R(0, 5000));
        return p;
    }
    // Draws a circle for 0, a nested group for 1 and a polygon for 2 to 5, so about two thirds are
    // polygons. A circle's radius may come out zero or negative.
    DBD_GeomHdr* Any(long layer)
    {
        switch (R(0, 5)) {
        case 0:
            return DB_Circle::Create(layer, SYS_Point(R(-9, 9), R(-9, 9)), R(-500, 500), 0);
        case 1: {
            // The outer group's one item names both a polygon and the inner group, which holds a
            // polygon of its own. Only the outer group is returned, so the caller has no handle on
            // the parts and cannot delete them from under it.
            DB_GeomGroup* g = DB_GeomGroup::Create(0, layer, R(0, 3));
            DB_GeomGroup* s = DB_GeomGroup::Create(0, layer, 0);
            s->AddItm({DBM_Ref(&Poly(layer)->GetNode()), 0, 0});
            g->AddItm({DBM_Ref(&Poly(layer)->GetNode()), DBM_Ref(s), 0});
            return g;
        }
        default:
            return Poly(layer);
        }
    }
    // Gives 0 to 40 lower-case letters; the empty text is a possible result. The length is drawn
    // once, in the loop's initialiser.
    std::string Text()
    {
        std::string s;
        for (long i = 0, n = R(0, 40); i < n; ++i)
            s += static_cast<char>('a' + R(0, 25));
        return s;
    }
};

// Owns a database of two types and four layers for one test, makes it the default and records its
// history from the start. Passing 0 leaves it without geometry or strings. The app and mk members
// are built before the constructor body runs, so the body may use both.
struct PsWorld {
    explicit PsWorld(int content = 1) : db(new GgDB(2, 4))
    {
        // The Create calls in Fill name a layer but no database, so this one has to be the default
        // before they run.
        SDB::SetDefaultDB(db);
        // A registered control (not saved) makes both types' visibility stored.
        *db->GetCtlSlot(1) = &app;
        // Undo is on and a first checkpoint set before any content exists, so Fill's changes and
        // deletions are made with history being kept. The cast names the overload that takes a
        // pointer.
        db->EnableDBUndo(1);
        db->RecordCheckpoint(static_cast<const SYS_String*>(nullptr));
        if (content)
            Fill();
    }
    ~PsWorld()
    {
        // Undo is ended first. The app member belongs to this object, not to the database, so its
        // slot is emptied before the database is deleted.
        db->EnableDBUndo(0);
        *db->GetCtlSlot(1) = nullptr;
        delete db;
    }
    // Runs 20 steps of 20 random operations, with a checkpoint after each step. Kinds 0 to 3
    // create a geometry, 4 creates a string, 5 rewrites one, and 6 and 7 delete a geometry. Kind 5
    // falls through to deletion while there are no strings, and the very first operation creates a
    // geometry or group whatever is drawn.
    void Fill()
    {
        std::vector<DBD_GeomHdr*> made;
        std::vector<DBD_StringHdr*> strings;
        for (int step = 0; step < 20; ++step) {
            for (int op = 0; op < 20; ++op) {
                const long kind = mk.R(0, 7);
                if (kind <= 3 || made.empty()) {
                    made.push_back(mk.Any(mk.R(0, 3)));
                } else if (kind == 4) {
                    std::string t = mk.Text();
                    DBD_StringHdr* s = db->CreateString(static_cast<long>(t.size()));
                    s->SetString(SYS_String(t.c_str()));
                    strings.push_back(s);
                } else if (kind == 5 && !strings.empty()) {
                    DBD_StringHdr*& s = strings[static_cast<size_t>(mk.R(0, static_cast<long>(strings.size()) - 1))];
                    // The new text's length has nothing to do with the size asked for at creation,
                    // so a string may grow, shrink or become empty.
                    if (s)
                        s->SetString(SYS_String(mk.Text().c_str()));
                } else {
                    // A reference, so that clearing g after the deletion clears the vector's
                    // entry. Emptied entries stay in the vector, and drawing one again does
                    // nothing. Groups are passed over and so survive.
                    DBD_GeomHdr*& g = made[static_cast<size_t>(mk.R(0, static_cast<long>(made.size()) - 1))];
                    if (g && g->GetNodeType() != SGN_GROUP) {
                        db->DeleteGeom(g);
                        g = nullptr;
                    }
                }
            }
            db->RecordCheckpoint(SYS_String(""));
        }
        // A long text: a record of its own page.
        std::string big(70000, 'x');
        // Marked ends, because the picture of a long text shows its two ends and its length: a
        // lost first or last character would be noticed.
        big[0] = 'A';
        big[69999] = 'Z';
        DBD_StringHdr* s = db->CreateString(static_cast<long>(big.size()));
        s->SetString(SYS_String(big.c_str()));
        db->RecordCheckpoint(SYS_String(""));
        // State kept outside the geometry and string records. PsSnapshot prints layer flags,
        // origin, select colour and visibility, so the round trips compare these as well.
        db->GetLayer(2)->SetLayerNegative(1);
        db->SetOrigin(SYS_Point(1234, -567));
        db->SetSelectColor(9);
        db->SetVisible(1, 0, -1);
    }
    GgDB* db;
    GgAppCtl app;
    PsMaker mk;
};

// Writes into an archive held in memory and returns its bytes. They are returned whatever WriteDB
// answered, so a caller that expects success should ask for the result too. Saving can change the
// database, for example its modified flag.
std::vector<uint8_t> PsSave(DBS_Database* db, DBS_Database::DBS_SaveMode mode, int* result = nullptr)
{
    CArchive ar;
    int r = db->WriteDB(ar, mode);
    if (result)
        *result = r;
    return ar.GetBuffer();
}

// Gathers problem messages of severity 1 and up; PsLoad calls a database sound when none were
// gathered.
struct PsSink : DBT_Reports {
    // Strings that no record names are reported as leaks (information);
    // warnings and errors count.
    void Report(DBT_Problem& p) override
    {
        if (p.GetSeverity() >= 1)
            found.push_back(static_cast<const char*>(p.GetDevMsg()));
    }
    std::vector<std::string> found;
};

// Reads bytes into a fresh database of two types and no layers; the read
// result, the database's picture and whether the integrity test passed.
struct PsRead {
    // When result is 0 the other two fields keep their defaults, an empty picture and false, so
    // result has to be looked at first.
    int result = 0;
    std::string picture;
    bool sound = false;
};
// The integrity test is given no database, so the fresh one is made the default for the length of
// the call and the previous default is put back at the end. A non-zero collect is passed on to
// ReadDB.
PsRead PsLoad(const std::vector<uint8_t>& bytes, int collect = 0)
{
    PsRead out;
    DBS_Database* prev = SDB::GetDefaultDB();
    // No layers are made here, so those in the picture come from the file.
    auto* db = new GgDB(2, 0);
    SDB::SetDefaultDB(db);
    CArchive ar(bytes.data(), bytes.size());
    out.result = db->ReadDB(ar, collect);
    if (out.result) {
        out.picture = PsSnapshot(db);
        PsSink sink;
        DBT_IntegrityTest test(&sink);
        test.TestIntegrity();
        out.sound = sink.found.empty();
    }
    delete db;
    SDB::SetDefaultDB(prev);
    return out;
}

// Reads two bytes, low byte first: 0x05 then 0x40 gives 0x4005. The caller must make sure that at
// + 1 lies inside the buffer.
uint16_t PsU16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

// ---------------------------------------------------------------------------

TEST(SavedDatabaseArchive, IntegersTitlesAndShortReads)
{
    CArchive out;
    out.WriteU16(0xBEEF);
    out.WriteU32(0x01020304u);
    out.WriteI32(-2);
    out.WriteTitle(SYS_String("Movaneth"));
    std::string t300(300, 'q'), t70k(70000, 'r');
    out.WriteTitle(SYS_String(t300.c_str()));
    out.WriteTitle(SYS_String(t70k.c_str()));
    const std::vector<uint8_t>& b = out.GetBuffer();
    // A title is its length followed by its characters. Length 8 takes one byte; 300 takes 0xFF
    // and a 16-bit length; 70000 takes 0xFF, 0xFFFF and a 32-bit length. The three integers fill
    // bytes 0 to 9, so the titles start at 10, 19 and 19 + 303 = 322.
    ASSERT_EQ(b.size(), 2u + 4 + 4 + 9 + (3 + 300) + (7 + 70000));
    // Integers are stored low byte first: 0xBEEF begins with 0xEF, and 0x01020304 runs from 0x04
    // at byte 2 to 0x01 at byte 5.
    EXPECT_EQ(b[0], 0xEF);
    EXPECT_EQ(b[2], 0x04);
    EXPECT_EQ(b[5], 0x01);
    EXPECT_EQ(b[10], 8);
    EXPECT_EQ(b[19], 0xFF);
    EXPECT_EQ(PsU16(b, 20), 300);
    const size_t at = 19 + 303;
    EXPECT_EQ(b[at], 0xFF);
    EXPECT_EQ(PsU16(b, at + 1), 0xFFFF);
    // 70000 is 0x011170, so the three low bytes checked here are 0x70, 0x11 and 0x01.
    EXPECT_EQ(b[at + 3] | (b[at + 4] << 8) | (b[at + 5] << 16), 70000);

    CArchive in(b.data(), b.size());
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    int32_t i32 = 0;
    SYS_String s;
    EXPECT_EQ(in.ReadU16(&u16), 1);
    EXPECT_EQ(in.ReadU32(&u32), 1);
    EXPECT_EQ(in.ReadI32(&i32), 1);
    EXPECT_EQ(u16, 0xBEEF);
    EXPECT_EQ(u32, 0x01020304u);
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(in.ReadTitle(&s), 1);
    EXPECT_STREQ(s, "Movaneth");
    EXPECT_EQ(in.ReadTitle(&s), 1);
    EXPECT_EQ(std::string(s), t300);
    EXPECT_EQ(in.ReadTitle(&s), 1);
    EXPECT_EQ(std::string(s), t70k);
    // Past the end: 0, zeros, and the archive stays failed.
    EXPECT_EQ(in.ReadU32(&u32), 0);
    // u32 still held 0x01020304 from the earlier read, so the zero shows that a failed read
    // overwrites its output.
    EXPECT_EQ(u32, 0u);
    EXPECT_EQ(in.IsOK(), 0);

    // A title whose length runs past the end.
    const uint8_t cut[] = {0xFF, 0x10, 0x00, 'a', 'b'};
    // The 0xFF announces a 16-bit length of 0x0010, that is 16 characters, but only two follow.
    CArchive short_(cut, sizeof cut);
    EXPECT_EQ(short_.ReadTitle(&s), 0);

    // A file that cannot be written.
    CArchive bad("/nonexistent-dir/x.sdb", CArchive::store);
    EXPECT_EQ(bad.WriteU32(1), 0);
    EXPECT_EQ(bad.IsOK(), 0);
}

// Each case saves a filled database, reads it back and compares pictures, then saves the copy and
// reads that too. What a single trip might lose or shift unseen would have to survive a second
// one.
TEST(SavedDatabase, RoundTripsInEveryMode)
{
    struct Case {
        DBS_Database::DBS_SaveMode mode;
        int allow;
        // The expected library word: revision 5 in the low byte, 0x4000 when garbage saves are
        // allowed and 0x8000 when the file is itself a garbage save. Both together give 0xC005.
        uint16_t word;
        int collectFirst;
    };
    // Plain saves of a collected database and of one with free slots
    // between its records.
    const Case cases[] = {
        {DBS_Database::DBS_SAVE_COLLECT, 1, 0x4005, 0},
        {DBS_Database::DBS_SAVE_PLAIN, 0, 0x0005, 1},
        {DBS_Database::DBS_SAVE_PLAIN, 1, 0x4005, 0},
        {DBS_Database::DBS_SAVE_GARBAGE, 1, 0xC005, 0},
    };
    for (const Case& c : cases) {
        // Twice the mode is plain, so collectFirst is added to tell those two cases apart in a
        // failure message.
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.collectFirst);
        PsWorld w;
        if (c.collectFirst)
            w.db->CollectGarbage();
        w.db->SetAllowSaveGarbageFlag(c.allow);
        // Set by hand so that the check after the save shows that saving clears it.
        w.db->SetDBModified(1);
        int r = 0;
        std::vector<uint8_t> bytes = PsSave(w.db, c.mode, &r);
        ASSERT_EQ(r, 1);
        EXPECT_EQ(w.db->IsDBModified(), 0);
        // The header takes 13 bytes: a length byte, eight characters of name, the database
        // revision at 9 and the library word at 11. The display state starts at 13.
        ASSERT_GT(bytes.size(), 13u);
        EXPECT_EQ(bytes[0], 8);
        EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 9), "Movaneth");
        EXPECT_EQ(PsU16(bytes, 9), 0);
        EXPECT_EQ(PsU16(bytes, 11), c.word);
        // Taken after the save, so anything the save itself rearranged is already part of what the
        // read must reproduce.
        const std::string want = PsSnapshot(w.db);
        EXPECT_NE(want.find("string"), std::string::npos);
        EXPECT_NE(want.find("a"), std::string::npos);

        PsRead first = PsLoad(bytes);
        ASSERT_EQ(first.result, 1);
        EXPECT_TRUE(first.sound);
        EXPECT_EQ(first.picture, want);

        // Written again from the read database and read once more.
        SDB::SetDefaultDB(nullptr);
        auto* mid = new GgDB(2, 0);
        SDB::SetDefaultDB(mid);
        // With no control in slot 1 the second file would not be sure to carry the visibility of
        // type 1, which Fill has set to 0.
        GgAppCtl midCtl;
        *mid->GetCtlSlot(1) = &midCtl;
        CArchive in(bytes.data(), bytes.size());
        ASSERT_EQ(mid->ReadDB(in, 0), 1);
        EXPECT_EQ(mid->GetAllowSaveGarbageFlag(), c.allow);
        // A garbage file is written as garbage again. The other cases go out plain, the collected
        // one included, and offsets must still match the first picture.
        std::vector<uint8_t> again = PsSave(mid, c.mode == DBS_Database::DBS_SAVE_GARBAGE
                                                     ? DBS_Database::DBS_SAVE_GARBAGE
                                                     : DBS_Database::DBS_SAVE_PLAIN);
        *mid->GetCtlSlot(1) = nullptr;
        delete mid;
        // The default is moved off the deleted mid and back to the world's database, which PsLoad
        // will then save and restore.
        SDB::SetDefaultDB(w.db);
        PsRead second = PsLoad(again);
        ASSERT_EQ(second.result, 1);
        EXPECT_EQ(second.picture, want);
    }
}

TEST(SavedDatabase, GarbageModeRefusedWithoutTheFlagAndCollectOnRead)
{
    PsWorld w;
    w.db->SetAllowSaveGarbageFlag(0);
    // Starts at 1 so that the 0 expected below must come from the refused save.
    int r = 1;
    std::vector<uint8_t> none = PsSave(w.db, DBS_Database::DBS_SAVE_GARBAGE, &r);
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(none.empty());
    w.db->SetAllowSaveGarbageFlag(1);
    std::vector<uint8_t> bytes = PsSave(w.db, DBS_Database::DBS_SAVE_GARBAGE, &r);
    ASSERT_EQ(r, 1);
    // The flag bit cleared: the read database does not allow garbage saves.
    bytes[12] &= static_cast<uint8_t>(~0x40);
    // Byte 12 is the high byte of the library word: 0xC0 without 0x40 is 0x80. The file still says
    // it is a garbage save, but no longer that such saves are allowed.
    EXPECT_EQ(PsU16(bytes, 11), 0x8005);
    const std::string want = PsSnapshot(w.db);
    auto* db = new GgDB(2, 0);
    SDB::SetDefaultDB(db);
    CArchive in(bytes.data(), bytes.size());
    ASSERT_EQ(db->ReadDB(in, 1), 1);
    EXPECT_EQ(db->GetAllowSaveGarbageFlag(), 0);
    // Collected: the first data page of layer 1 holds no free record.
    DBL_Layer* l = db->GetLayer(1);
    auto* p = l->GetDataList().GetPages().GetFirst(0);
    ASSERT_NE(p, nullptr);
    char* rec = reinterpret_cast<char*>(p) + DBM_PAGE_HEADER;
    int freeInside = 0;
    // Walks the records by their own size, a 40-byte header plus 12 bytes for each point of
    // capacity: capacity 3 takes 76 bytes. The walk ends where no header fits or at a record with
    // neither capacity nor use, which marks the unused tail.
    for (char* end = reinterpret_cast<char*>(p) + DBM_PAGE_SIZE; end - rec >= 40;) {
        auto* s = reinterpret_cast<DBM_FlexBase*>(rec);
        if (!s->GetCapacity() && !s->GetUsed())
            break;
        rec += 40 + s->GetCapacity() * 12;
        // rec has already moved on while s is still the record just passed. A free record
        // therefore counts only if another header could follow it; one that reaches the end of the
        // page does not.
        freeInside += s->IsFreeSlot() && end - rec >= 40;
    }
    EXPECT_EQ(freeInside, 0);
    delete db;
    SDB::SetDefaultDB(w.db);
}

TEST(SavedDatabase, FiveVisibilityBytesForFiveRegisteredTypes)
{
    auto* db = new GgDB(20, 1);
    SDB::SetDefaultDB(db);
    GgAppCtl ctls[5];
    for (long t = 0; t < 5; ++t)
        *db->GetCtlSlot(t) = &ctls[t];
    std::vector<uint8_t> bytes = PsSave(db, DBS_Database::DBS_SAVE_PLAIN);
    ASSERT_GT(bytes.size(), 13u + 36 + 5);
    const size_t state = 13;
    // The display state has a fixed part of 36 bytes, with the number of visibility bytes at 16.
    // It is 5, for the registered types, not the 20 the database was made with. The layer count
    // then starts at 13 + 36 + 5 = 54.
    EXPECT_EQ(bytes[state + 16] | (bytes[state + 17] << 8), 5);
    // Five visibility bytes, then the layer count (no control section).
    EXPECT_EQ(bytes[state + 36 + 5], 1);
    // The controls are local to the test, so their slots are emptied before the database is
    // deleted.
    for (long t = 0; t < 5; ++t)
        *db->GetCtlSlot(t) = nullptr;
    delete db;
}

TEST(SavedDatabase, StackTitlesAndDeeperStacks)
{
    PsWorld w(0);
    w.db->CreateLayerStack(1, 2);
    // The last argument places the polygon at depth 2, in the stack just made. The temporary
    // vector lives until the end of the statement, so its data is valid throughout the call.
    DB_Poly::Create(3, 1, std::vector<SYS_Point>{{0, 0}, {5, 0}, {5, 5}}.data(), 0, 2);
    std::vector<uint8_t> bytes = PsSave(w.db, DBS_Database::DBS_SAVE_PLAIN);
    const std::string want = PsSnapshot(w.db);
    ASSERT_NE(want.find("Layer 1, Depth 2"), std::string::npos);
    PsRead back = PsLoad(bytes);
    ASSERT_EQ(back.result, 1);
    EXPECT_EQ(back.picture, want);

    // A stack title that names another layer fails the read.
    std::string s(bytes.begin(), bytes.end());
    size_t at = s.find("Layer 1, Depth 2");
    ASSERT_NE(at, std::string::npos);
    std::vector<uint8_t> bad = bytes;
    // Six characters, "Layer ", come before the digit. Overwriting the digit keeps the title's
    // length, so the rest of the file still lines up and only the layer number is wrong.
    bad[at + 6] = '3';
    EXPECT_EQ(PsLoad(bad).result, 0);
}

TEST(SavedDatabase, DamagedFilesAreRefusedCleanly)
{
    PsWorld w;
    std::vector<uint8_t> bytes = PsSave(w.db, DBS_Database::DBS_SAVE_GARBAGE);
    ASSERT_GT(bytes.size(), 1000u);
    // Every truncation at a spread of lengths.
    for (size_t n = 0; n < bytes.size(); n += 1 + bytes.size() / 97) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        EXPECT_EQ(PsLoad(cut).result, 0) << n;
    }
    // Random damage: each read refuses or gives a sound database.
    std::mt19937 rng(77);
    int refused = 0, read = 0;
    for (int round = 0; round < 150; ++round) {
        std::vector<uint8_t> bad = bytes;
        const int hits = 1 + static_cast<int>(rng() % 4);
        for (int k = 0; k < hits; ++k) {
            size_t at = rng() % bad.size();
            // Mostly the words that steer reading: the first 64 KB of the file.
            if (round % 2)
                at %= bad.size() < 65536 ? bad.size() : 65536;
            // The new byte may equal the old one or land in a coordinate, so a damaged file can
            // still be read successfully.
            bad[at] = static_cast<uint8_t>(rng());
        }
        PsRead r = PsLoad(bad);
        if (r.result) {
            ++read;
            // Only soundness is asked for, not the original picture, since a changed coordinate or
            // colour still makes a consistent database.
            EXPECT_TRUE(r.sound) << round;
        } else {
            ++refused;
        }
    }
    // Both outcomes must occur, otherwise one branch of the loop would have checked nothing.
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0);
}

namespace {

// Rewrites a revision-5 file of a collected database without registered
// sections as the older revision 4: no large-record count in the geometry
// and string sections, and record words as byte sizes (points of 12 bytes).
struct PsRev4 {
    // The input is held by reference and must outlive the converter. The helpers step at forward
    // through it without testing for its end, so it has to be a complete, well-formed file.
    const std::vector<uint8_t>& in;
    std::vector<uint8_t> out;
    size_t at = 0;
    // Consumes a word without writing it, which is how Run's output comes to leave a word out;
    // CopyU32 consumes and writes.
    uint32_t U32()
    {
        uint32_t v = static_cast<uint32_t>(in[at]) | (static_cast<uint32_t>(in[at + 1]) << 8) |
                     (static_cast<uint32_t>(in[at + 2]) << 16) | (static_cast<uint32_t>(in[at + 3]) << 24);
        at += 4;
        return v;
    }
    void Put(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Copy(size_t n)
    {
        out.insert(out.end(), in.begin() + static_cast<long>(at), in.begin() + static_cast<long>(at + n));
        at += n;
    }
    uint32_t CopyU32()
    {
        uint32_t v = U32();
        Put(v);
        return v;
    }
    // Copies the length byte and the characters it counts. This covers the one-byte form of length
    // only, so titles must stay below 255 characters.
    void Title() { Copy(1u + in[at]); }
    // Each page is three words followed by its content, and the second word is the number of
    // content bytes.
    void Pages(uint32_t n)
    {
        for (uint32_t i = 0; i < n; ++i) {
            CopyU32();
            uint32_t used = CopyU32();
            CopyU32();
            Copy(used);
        }
    }
    // Data pages with records {capacity, used} turned into bytes.
    void DataPages(uint32_t m, uint32_t header, uint32_t item)
    {
        for (uint32_t i = 0; i < m; ++i) {
            CopyU32();
            uint32_t used = CopyU32();
            CopyU32();
            const size_t start = out.size();
            Copy(used);
            // The page just copied is the end of out, so out.size() bounds the walk. Records are
            // changed in place, and cap keeps the old value because the step needs it: with
            // 12-byte points, capacity 3 and use 3 both become 36 and the next record is 40 + 36 =
            // 76 bytes on.
            for (size_t r = start; r + header <= out.size();) {
                uint32_t w[2];
                std::memcpy(w, out.data() + r, 8);
                const uint32_t cap = w[0];
                if (!cap && !w[1])
                    break;
                w[0] = cap * item;
                w[1] = w[1] * item;
                std::memcpy(out.data() + r, w, 8);
                r += header + cap * item;
            }
        }
    }
    // A section with no header pages ends right after its zero count. Otherwise come one more
    // word, the header pages, the data page count and the large-record count, which must be 0
    // because no large records are converted.
    void FlexSection(uint32_t header, uint32_t item)
    {
        Title();
        uint32_t n = CopyU32();
        if (!n)
            return;
        CopyU32();
        Pages(n);
        uint32_t m = CopyU32();
        EXPECT_EQ(U32(), 0u);  // the large-record count is left out
        DataPages(m, header, item);
    }
    std::vector<uint8_t> Run(long typeCount)
    {
        // The name takes 9 bytes and the database revision 2. The revision word is replaced by one
        // of equal size, so offsets in input and output still agree when the visibility count is
        // taken from byte 13 + 16 of the output.
        Copy(11);  // name and database revision
        out.push_back(4);
        out.push_back(0);
        at = 13;
        Copy(36);
        const uint32_t n = static_cast<uint32_t>(out[13 + 16]);
        Copy(n);
        const uint32_t layers = CopyU32();
        for (uint32_t l = 0; l < layers; ++l) {
            const uint32_t slots = CopyU32();
            for (uint32_t d = 0; d < slots; ++d) {
                // A zero word stands for a depth without a stack, and nothing further is stored
                // for it.
                if (!CopyU32())
                    continue;
                Title();
                CopyU32();
                // Each type has 24 bytes of scanner data per stack, so typeCount must be the type
                // count of the database that wrote the file.
                Copy(24 * static_cast<size_t>(typeCount));
                FlexSection(40, 12);
            }
        }
        Title();
        Pages(CopyU32());
        Pages(CopyU32());
        FlexSection(8, 1);
        // Ending exactly at the last byte confirms that every count was read from the right place.
        EXPECT_EQ(at, in.size());
        return out;
    }
};

}  // namespace

TEST(SavedDatabase, RevisionFourFileWithoutLargeRecordCount)
{
    PsWorld w(0);
    const SYS_Point tri[] = {{0, 0}, {500, 0}, {500, 500}};
    DB_Poly* p = DB_Poly::Create(3, 1, tri, 0, 0);
    p->SetMiscArcData(0, 1);
    p->GetArc(0)->radius = 250;
    DB_Circle::Create(2, SYS_Point(7, 8), 90, 0);
    DBD_StringHdr* s = w.db->CreateString(4);
    s->SetString(SYS_String("pads"));
    // PsRev4 expects a collected database, and the content is kept small so that there are no
    // large records.
    w.db->CollectGarbage();
    std::vector<uint8_t> bytes = PsSave(w.db, DBS_Database::DBS_SAVE_PLAIN);
    const std::string want = PsSnapshot(w.db);
    PsRev4 conv{bytes, {}};
    std::vector<uint8_t> old = conv.Run(2);
    // The old form is shorter by one four-byte count for each section that has pages; rescaling
    // the record words does not change their size.
    ASSERT_LT(old.size(), bytes.size());
    EXPECT_EQ(PsU16(old, 11), 4);
    PsRead back = PsLoad(old);
    ASSERT_EQ(back.result, 1);
    EXPECT_EQ(back.picture, want);
    // Read as revision 5 the same bytes misparse and are refused.
    old[11] = 5;
    EXPECT_EQ(PsLoad(old).result, 0);
}

TEST(SavedDatabase, HeaderWordsReadByPython)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python";
    PsWorld w(0);
    w.db->SetAllowSaveGarbageFlag(1);
    std::string got;
    for (auto mode : {DBS_Database::DBS_SAVE_PLAIN, DBS_Database::DBS_SAVE_GARBAGE}) {
        std::vector<uint8_t> bytes = PsSave(w.db, mode);
        // In the format string, "<" means little-endian without padding, so the fields are 1, 8, 2
        // and 2 bytes long: the same 13-byte header, decoded without the program's own reader.
        got += oracle::RunPython("import struct,sys\n"
                                 "d=open(sys.argv[1],'rb').read()\n"
                                 "n,name,rev,lib=struct.unpack_from('<B8sHH',d,0)\n"
                                 "print(n,name.decode(),rev,hex(lib))\n",
                                 std::string(bytes.begin(), bytes.end()));
    }
    EXPECT_EQ(got, "8 Movaneth 0 0x4005\n8 Movaneth 0 0xc005\n");
}

TEST(SavedDatabase, FailedReadLeavesNothingOfTheFile)
{
    PsWorld w;
    std::vector<uint8_t> bytes = PsSave(w.db, DBS_Database::DBS_SAVE_PLAIN);
    // Cut inside the string section: every section before it was read.
    bytes.resize(bytes.size() - 100);
    auto* db = new GgDB(2, 0);
    SDB::SetDefaultDB(db);
    CArchive in(bytes.data(), bytes.size());
    EXPECT_EQ(db->ReadDB(in, 0), 0);
    // The string control's own counts are wanted, so it is addressed through its base pointer.
    DBC_StringCtl* sc = db;
    EXPECT_EQ(sc->GetObjectCount(), 0);
    EXPECT_EQ(sc->GetCount(0), 0);
    EXPECT_EQ(sc->GetDataList().GetPages().GetCount(0), 0);
    EXPECT_EQ(db->GetArcList().GetPages().GetCount(0), 0);
    // The database was created without layers. The four that the file brought remain after the
    // failure, but they hold no geometry.
    EXPECT_EQ(db->GetLayerCount(), 4);
    EXPECT_EQ(db->GetTotalGeomCount(), 0);
    // The database goes on working.
    const SYS_Point seg[] = {{0, 0}, {10, 10}};
    // Layer 1 exists only because the failed read left its layers in place.
    DB_Poly::Create(2, 1, seg, 0, 0);
    db->CollectGarbage();
    EXPECT_EQ(db->GetTotalGeomCount(), 1);
    delete db;
    SDB::SetDefaultDB(w.db);
}

namespace {

// A database whose own part is one pointer to a geometry, written by its
// hook and relocated by UpdateDBPointer after reading.
struct PsHookDB final : DBS_Database {
    PsHookDB() : DBS_Database(2, 0, 1) {}
    DBS_Database* GetDB() override { return this; }
    SYS_String GetDBName() const override { return SYS_String("HookBase"); }
    unsigned short GetDBRevision() const override { return 3; }
    int OnWrite(CArchive& ar) override { return ar.WriteU32(DBM_Ref(favourite)); }
    int OnRead(CArchive& ar, SYS_String& name, unsigned short dbRevision, unsigned short) override
    {
        seenName = static_cast<const char*>(name);
        seenRevision = dbRevision;
        uint32_t r = 0;
        // A refusal returns before any byte is consumed. The 0 returned here makes the whole
        // ReadDB fail.
        if (refuse || !ar.ReadU32(&r))
            return 0;
        // The old address, as the pointer it was in the writer's memory.
        favourite = DBM_Addr<DBD_GeomHdr>(r);
        return 1;
    }
    // Until this has run, favourite holds an address from the writer's memory and must not be
    // followed. UpdateDBPointer works on a void pointer in place, hence the detour through a local
    // copy.
    void OnUpdatePointers() override
    {
        void* p = favourite;
        UpdateDBPointer(&p);
        favourite = static_cast<DBD_GeomHdr*>(p);
    }
    DBD_GeomHdr* favourite = nullptr;
    std::string seenName;
    int seenRevision = -1;
    int refuse = 0;
};

}  // namespace

TEST(SavedDatabase, DerivedPartAndRelocatedPointer)
{
    auto* db = new PsHookDB;
    db->CreateAllLayers(2);
    SDB::SetDefaultDB(db);
    const SYS_Point seg[] = {{0, 0}, {70, 70}};
    DB_Poly::Create(2, 1, seg, 0, 0);
    const SYS_Point seg2[] = {{5, 0}, {9, 9}, {1, 1}};
    // The favourite is the second polygon made and has three points where the first has two, so a
    // pointer that came back to the wrong header would be noticed.
    db->favourite = DB_Poly::Create(3, 1, seg2, 0, 0);
    const uint32_t offset = DBM_Ref(db->favourite) & 0xFFFF;
    std::vector<uint8_t> bytes = PsSave(db, DBS_Database::DBS_SAVE_PLAIN);
    EXPECT_EQ(bytes[0], 8);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 9), "HookBase");
    EXPECT_EQ(PsU16(bytes, 9), 3);

    auto* back = new PsHookDB;
    SDB::SetDefaultDB(back);
    CArchive in(bytes.data(), bytes.size());
    ASSERT_EQ(back->ReadDB(in, 0), 1);
    EXPECT_EQ(back->seenName, "HookBase");
    EXPECT_EQ(back->seenRevision, 3);
    ASSERT_NE(back->favourite, nullptr);
    // Header pages are stored with their layout, so relocation changes the page and leaves the
    // offset alone. The writer's database is still alive, so a pointer left unrelocated would pass
    // this check too; the page's owner, checked next, tells them apart.
    EXPECT_EQ(DBM_Ref(back->favourite) & 0xFFFF, offset);
    // In the read database's page, not the writer's.
    EXPECT_EQ(DBM_Page::Of(back->favourite)->GetCtl(), static_cast<DBC_Ctl*>(back->GetLayer(1)));
    EXPECT_EQ(back->favourite->GetPointCount(), 3);
    EXPECT_EQ(back->favourite->GetPoint(1)->x, 9);

    // The hook refuses the file.
    auto* refusing = new PsHookDB;
    // The same bytes were accepted above, so the failure can only come from the hook.
    refusing->refuse = 1;
    SDB::SetDefaultDB(refusing);
    CArchive again(bytes.data(), bytes.size());
    EXPECT_EQ(refusing->ReadDB(again, 0), 0);
    delete refusing;
    delete back;
    delete db;
}
