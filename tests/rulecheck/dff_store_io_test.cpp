// Stores on their raw pages: the archive round trip relocated through the
// address table (with and without free slots written), the revisions, cut
// and damaged archives, the page dump and the integrity test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "rc_undo_world.h"
#include "sdb_archive.h"
#include "sfmfile.h"

namespace {

// Records of the four controls as position-independent words: links as
// (type, list index), the geometry owner relative to its record, the data
// block's bytes in place of its address, the undo marks and the interface
// list left out; then each control's counters.
struct SioForm {
    // Keyed by address, so the map differs from world to world and only `words` is compared
    // between two forms.
    std::map<SYS_Ref, int64_t> ids;
    std::vector<std::vector<int64_t>> words;

    // Null gives 0 and an address in none of the named lists gives -1, so a link that leads
    // nowhere is not mistaken for an empty one.
    int64_t Id(SYS_Ref r) const
    {
        if (!r)
            return 0;
        auto it = ids.find(r);
        return it == ids.end() ? -1 : it->second;
    }
    // Numbers the records from 1 in list order, so the second thermal becomes 400002 wherever its
    // page lies.
    template <class C>
    void Name(C* c, int64_t type)
    {
        int64_t i = 0;
        for (auto* r = c->GetFirstRecord(); r; r = DBM_Addr<std::remove_pointer_t<decltype(r)>>(r->GetNextRef()))
            ids[DBM_Ref(r)] = type * 100000 + ++i;
    }
    // Every list must have been named before the first call, because a record's words may refer to
    // records of another control.
    template <class C>
    void Add(C* c)
    {
        using R = std::remove_pointer_t<decltype(c->GetFirstRecord())>;
        for (R* r = c->GetFirstRecord(); r; r = DBM_Addr<R>(r->GetNextRef())) {
            const uint32_t* w = reinterpret_cast<const uint32_t*>(r);
            // Word 0 loses its low four bits. Words 1 and 2 are links and become ids. Word 5 is an
            // address that becomes a distance from the record, equal in both worlds when the
            // record moves together with its owner. Words 3, 4 and 7 are not taken.
            std::vector<int64_t> v{w[0] & ~0xFu, Id(w[1]), Id(w[2]), static_cast<int64_t>(w[5]) - DBM_Ref(r), w[6]};
            // Words from 8 on depend on the record type: bit k of kRefWords tells whether word k
            // is a reference, to be turned into an id, or a plain value. A copper fills one
            // 32-byte slot, words 0 to 7, so this adds nothing for it.
            for (uint32_t k = 8; k < sizeof(R) / 4; ++k)
                v.push_back(((R::kRefWords >> k) & 1) ? Id(w[k]) : w[k]);
            for (uint32_t x : RcBytes(r->GetData(), sizeof(typename R::Data)))
                v.push_back(x);
            words.push_back(v);
        }
        // The free header and free block counts are part of the form, so a read that rebuilds the
        // free slots must find as many as the writer had.
        words.push_back({c->GetRecordCount(), c->sel_count, c->sel_parent_count, c->high_count, c->glue_count,
                         c->light_count, Id(DBM_Ref(c->GetSelLast())), c->CountFreeHeaders(),
                         c->GetDataList().CountFreeBlocks()});
    }
    // Names all four controls before adding any: templates, thermals and starved thermals refer to
    // each other, and a link to a list not yet named would come out as -1.
    static SioForm Of(RcUndoWorld& w)
    {
        SioForm f;
        f.Name(w.copper, 1);
        f.Name(w.tmpl, 3);
        f.Name(w.thermal, 4);
        f.Name(w.starved, 8);
        f.Add(w.copper);
        f.Add(w.tmpl);
        f.Add(w.thermal);
        f.Add(w.starved);
        return f;
    }
};

// Coppers with flags, selection, highlight, light and glue, and a deleted
// one inside the page; two templates with three thermals and three starved
// thermals in their rings; a deleted thermal.
void SioFill(RcUndoWorld& w)
{
    // With undo off, a deleted record leaves a free slot in its page; the page dump test below
    // counts on the same.
    w.db->EnableDBUndo(0);
    std::vector<DB_DFF_Copper*> c;
    for (int i = 0; i < 6; ++i) {
        c.push_back(static_cast<DB_DFF_Copper*>(w.copper->OnCreateObject()));
        // The flags 0x100 to 0x105 make each data block different, so two blocks exchanged by the
        // round trip would show.
        ODB_DFF_Copper(c.back()).SetDataFlags(0x100 + i);
    }
    // Four different records carry the four marks, so each counter has a record of its own behind
    // it. c[4] stays unmarked.
    ODB_DFF_Copper(c[5]).SetSelected(1, 1);
    ODB_DFF_Copper(c[1]).SetHighlighted(1, 1);
    ODB_DFF_Copper(c[3]).SetLighted(1, 1);
    ODB_DFF_Copper(c[0]).SetGlued(1, 1);
    // Slot 2 becomes free with used slots on both sides, leaving five records in six slots. The
    // revision test expects that five.
    c[2]->Delete();
    auto* t1 = static_cast<DB_DFF_ThermalTemplate*>(w.tmpl->OnCreateObject());
    auto* t2 = static_cast<DB_DFF_ThermalTemplate*>(w.tmpl->OnCreateObject());
    t1->GetData()->SetId(11);
    t2->GetData()->SetCenter(SYS_Point(-5, 7));
    std::vector<DB_DFF_Thermal*> th;
    for (int i = 0; i < 4; ++i) {
        th.push_back(static_cast<DB_DFF_Thermal*>(w.thermal->OnCreateObject()));
        SYS_Location l;
        l.origin = SYS_Point(i, 2 * i);
        l.orientation = 90 * i;
        th.back()->GetData()->SetLocation(l);
    }
    // The first template's ring holds two thermals and the second's one. th[1] joins neither and
    // is deleted, which leaves a hole in the thermal page too.
    DFF_IncludeThermal(t1, th[0]);
    DFF_IncludeThermal(t1, th[2]);
    DFF_IncludeThermal(t2, th[3]);
    th[1]->Delete();
    for (int i = 0; i < 3; ++i) {
        auto* s = static_cast<DB_DFF_StarvedThermal*>(w.starved->OnCreateObject());
        s->GetData()->SetTieCount(i + 1);
        // th[0] gets the starved thermals with tie counts 1 and 2, th[3] the one with 3. th[2] has
        // none, so an empty ring is covered as well.
        DFF_IncludeStarved(i < 2 ? th[0] : th[3], s);
    }
}

// Each pass covers all four controls before the next one starts, since records of one control hold
// references into the pages of another.
void SioCollect(RcUndoWorld& w)
{
    DBC_Ctl* ctls[] = {w.copper, w.tmpl, w.thermal, w.starved};
    for (DBC_Ctl* c : ctls)
        c->CollectGarbagePass1();
    for (DBC_Ctl* c : ctls)
        c->CollectGarbagePass2();
    for (DBC_Ctl* c : ctls)
        c->CollectGarbagePass3();
}

// The controls follow each other in the archive without an index, so SioRead has to read them in
// this same order. With keepUndo 1 the free slots are written too, and the reader then needs bit
// 0x8000 in its revision. The checks are EXPECT because ASSERT cannot be used in a function that
// returns a value.
std::vector<uint8_t> SioWrite(RcUndoWorld& w, int keepUndo)
{
    CArchive ar;
    EXPECT_EQ(w.copper->Write(ar, keepUndo), 1);
    EXPECT_EQ(w.tmpl->Write(ar, keepUndo), 1);
    EXPECT_EQ(w.thermal->Write(ar, keepUndo), 1);
    EXPECT_EQ(w.starved->Write(ar, keepUndo), 1);
    return ar.GetBuffer();
}

// Problems reported by an integrity test, by id.
struct SioSink : DBT_Reports {
    // Ids are kept in the order reported, and the tests compare the whole vector, so order and
    // repeats count.
    void Report(DBT_Problem& p) override { ids.push_back(p.GetId()); }
    std::vector<int> ids;
};

// One test object and its page map serve all four controls. The map is initialised before the
// first control is tested; an empty result means that nothing was reported.
std::vector<int> SioIntegrity(RcUndoWorld& w)
{
    SioSink sink;
    DBT_IntegrityTest test(&sink);
    test.GetPageMap().Init();
    DBC_Ctl* ctls[] = {w.copper, w.tmpl, w.thermal, w.starved};
    for (DBC_Ctl* c : ctls)
        c->TestIntegrity(test);
    return sink.ids;
}

// A fresh world reads the archive and relocates it.
void SioRead(RcUndoWorld& w, const std::vector<uint8_t>& bytes, unsigned short revision)
{
    w.db->EnableDBUndo(0);
    CArchive ar(bytes.data(), bytes.size());
    DBM_AddressTable& table = w.db->GetAddressTable();
    // The table must be ready before the first Read, which enters the pages it reads. A failing
    // ASSERT leaves only this function; the calling test runs on.
    ASSERT_TRUE(table.InitAddressTable());
    ASSERT_EQ(w.copper->Read(ar, revision), 1);
    ASSERT_EQ(w.tmpl->Read(ar, revision), 1);
    ASSERT_EQ(w.thermal->Read(ar, revision), 1);
    ASSERT_EQ(w.starved->Read(ar, revision), 1);
    // Nothing left over shows that each Read consumed exactly what its control had written.
    EXPECT_EQ(ar.GetRemaining(), 0u);
    // Possible only now: a thermal may refer to a starved thermal whose page is read last. It also
    // has to precede the relocation, which replaces the old addresses being checked.
    EXPECT_TRUE(w.copper->CheckPagePointers(table) && w.tmpl->CheckPagePointers(table) &&
                w.thermal->CheckPagePointers(table) && w.starved->CheckPagePointers(table));
    DBC_Ctl* ctls[] = {w.copper, w.tmpl, w.thermal, w.starved};
    for (DBC_Ctl* c : ctls)
        c->UpdatePagePointers(&table);
    // The table translates old addresses for all four controls, so it is given up only after the
    // last one is relocated.
    table.TerminateAddressTable();
}

TEST(DffStoreIO, RoundTripRelocatesRecordsRingsAndData)
{
    struct Case {
        const char* name;
        int keepUndo;
        unsigned short revision;
    };
    // A collected store reads back with or without the rebuild of free
    // slots (it has none inside its pages); one written with its free slots
    // needs the rebuild. Revisions 2 to 5 share one layout.
    std::vector<Case> cases;
    for (unsigned short rev = 2; rev <= 5; ++rev) {
        cases.push_back({"collected, free slots not written", 0, rev});
        // Bit 0x8000 asks Read to rebuild the free slots, so revision 5 becomes 0x8005. The cast
        // is needed because the `|` yields an int, which braces would refuse to narrow.
        cases.push_back({"collected, free slots rebuilt", 0, static_cast<unsigned short>(rev | 0x8000)});
        cases.push_back({"free slots written and rebuilt", 1, static_cast<unsigned short>(rev | 0x8000)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(c.revision);
        std::vector<uint8_t> bytes;
        SioForm before;
        {
            // The writing world ends with this block. Only the bytes and the position-independent
            // form reach the reading world.
            RcUndoWorld a;
            SioFill(a);
            if (!c.keepUndo)
                SioCollect(a);
            // Taken after the collection, so that the form describes the store as it is written.
            before = SioForm::Of(a);
            bytes = SioWrite(a, c.keepUndo);
        }
        RcUndoWorld b;
        SioRead(b, bytes, c.revision);
        SioForm after = SioForm::Of(b);
        EXPECT_EQ(after.words, before.words);
        EXPECT_TRUE(SioIntegrity(b).empty());
        // The read stores go on working.
        ASSERT_NE(b.thermal->OnCreateObject(), nullptr);
        // Creating a record takes a slot and a data block from the rebuilt store, so a wrong free
        // list could show here even if the first test found nothing.
        EXPECT_TRUE(SioIntegrity(b).empty());
    }
}

// Offsets in the copper control's archive: title (1 + 10 bytes), N, seven
// words, then the first header page record.
constexpr size_t kSioFields = 15;
// 15 + 28 = 43. The page record there is three words: type, used bytes and the page's address when
// written.
constexpr size_t kSioPage = kSioFields + 28;
// 43 + 12 = 55, where slot 0 starts; slots are 32 bytes, so slot 1 starts at 87.
constexpr size_t kSioBody = kSioPage + 12;

// Puts the word together from single bytes, lowest first, because the archive's words lie at odd
// offsets such as 15 and 43. The bytes 10 00 34 12 (hex) give 0x12340010. The top byte is cast
// first so that the shift by 24 cannot reach an int's sign bit.
uint32_t SioWord(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
// Overwrites four bytes in the same order as SioWord and leaves the length alone.
void SioPut(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Written with its free slots, so slot 2 is in the page body and readers need bit 0x8000.
std::vector<uint8_t> SioCopperArchive()
{
    RcUndoWorld a;
    SioFill(a);
    CArchive ar;
    EXPECT_EQ(a.copper->Write(ar, 1), 1);
    return ar.GetBuffer();
}

// A read into a fresh copper control that fails leaves it empty and sound,
// with none of its pages in the address table.
void SioExpectRefused(const std::vector<uint8_t>& bytes, unsigned short revision)
{
    RcUndoWorld b;
    b.db->EnableDBUndo(0);
    DBM_AddressTable& table = b.db->GetAddressTable();
    ASSERT_TRUE(table.InitAddressTable());
    CArchive ar(bytes.data(), bytes.size());
    EXPECT_EQ(b.copper->Read(ar, revision), 0);
    EXPECT_EQ(b.copper->GetHeaderPageCount(), 0);
    EXPECT_EQ(b.copper->GetDataList().GetPageCount(), 0);
    EXPECT_EQ(b.copper->GetRecordCount(), 0);
    EXPECT_EQ(b.copper->GetFirstRecord(), nullptr);
    EXPECT_EQ(b.copper->GetFreeHead(), 0u);
    EXPECT_EQ(b.copper->sel_count + b.copper->sel_parent_count + b.copper->high_count + b.copper->light_count, 0);
    // A page's number is the upper 16 bits of its address. Number 0 is skipped, and ASSERT stops
    // at the first page found instead of reporting thousands.
    for (uint32_t page = 1; page < 0x10000; ++page)
        ASSERT_FALSE(table.IsEntered(page << 16)) << page;
    table.TerminateAddressTable();
    EXPECT_TRUE(SioIntegrity(b).empty());
    // A refused read must leave the control usable, not just empty.
    EXPECT_NE(b.copper->OnCreateObject(), nullptr);
}

TEST(DffStoreIO, RevisionsAndTitles)
{
    const std::vector<uint8_t> full = SioCopperArchive();
    // The two count words come right behind the page body, whose length is the used bytes in the
    // page record. Six slots of 32 bytes put them at 55 + 192 = 247.
    const size_t counts = kSioBody + SioWord(full, kSioPage + 4);  // fields 11 and 12
    std::vector<uint8_t> rev1 = full, rev0 = full;
    // Builds the older layouts by cutting words out: revision 1 loses the second count, revision 0
    // both.
    rev1.erase(rev1.begin() + static_cast<long>(counts + 4), rev1.begin() + static_cast<long>(counts + 8));
    rev0.erase(rev0.begin() + static_cast<long>(counts), rev0.begin() + static_cast<long>(counts + 8));
    struct Case {
        const char* name;
        const std::vector<uint8_t>* bytes;
        unsigned short revision;
        int selected, lighted;
    };
    const Case cases[] = {
        {"revision 5", &full, 5 | 0x8000, 1, 1},
        {"bit 14 ignored", &full, 5 | 0xC000, 1, 1},
        {"revision 1: no lighted count", &rev1, 1 | 0x8000, 1, 0},
        {"revision 0: no counts", &rev0, 0x8000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RcUndoWorld b;
        b.db->EnableDBUndo(0);
        ASSERT_TRUE(b.db->GetAddressTable().InitAddressTable());
        CArchive ar(c.bytes->data(), c.bytes->size());
        ASSERT_EQ(b.copper->Read(ar, c.revision), 1);
        EXPECT_EQ(ar.GetRemaining(), 0u);
        b.copper->UpdatePagePointers(&b.db->GetAddressTable());
        EXPECT_EQ(b.copper->GetRecordCount(), 5);
        EXPECT_EQ(b.copper->GetSelectedCount(1), c.selected);
        EXPECT_EQ(b.copper->GetLightedCount(), c.lighted);
        // Stays 1 even at revision 0, because the selected prefix is among the seven words before
        // the page, not in the counts cut out.
        EXPECT_EQ(b.copper->GetSelectedCount(0), 1);
    }
    // 6 is the first number past the known revisions, so even an intact archive is refused.
    SioExpectRefused(full, 6);
    // Another type's archive is refused at its title.
    RcUndoWorld b;
    ASSERT_TRUE(b.db->GetAddressTable().InitAddressTable());
    CArchive ar(full.data(), full.size());
    EXPECT_EQ(b.tmpl->Read(ar, 5), 0);
    EXPECT_EQ(b.tmpl->GetHeaderPageCount(), 0);
}

TEST(DffStoreIO, EmptyControlWritesTitleAndZero)
{
    RcUndoWorld a;
    CArchive ar;
    EXPECT_EQ(a.copper->Write(ar, 0), 1);
    // One byte, the ten of the title and a four-byte page count of zero; no fields follow it.
    EXPECT_EQ(ar.GetBuffer().size(), 15u);
    RcUndoWorld b;
    CArchive in(ar.GetBuffer().data(), ar.GetBuffer().size());
    // The address table is not initialised here: with a page count of zero there is no page to
    // enter.
    EXPECT_EQ(b.copper->Read(in, 5), 1);
    EXPECT_EQ(b.copper->GetHeaderPageCount(), 0);
}

// Every cut of the archive is refused and leaves an empty, sound control.
TEST(DffStoreIO, CutArchiveLeavesAnEmptyControl)
{
    const std::vector<uint8_t> full = SioCopperArchive();
    const size_t counts = kSioBody + SioWord(full, kSioPage + 4);
    // In order: nothing at all, inside the title, before the page count, inside the seven words,
    // inside the page record, inside slot 3 (100 = 3 * 32 + 4), before the counts, twice behind
    // them, and one byte short of the end.
    const size_t cuts[] = {0, 5, 11, kSioFields + 10, kSioPage + 6, kSioBody + 100, counts, counts + 10,
                           counts + 14, full.size() - 1};
    for (size_t cut : cuts) {
        SCOPED_TRACE(cut);
        SioExpectRefused(std::vector<uint8_t>(full.begin(), full.begin() + static_cast<long>(cut)), 5 | 0x8000);
    }
}

// Damaged archives: nothing read is trusted before it is used.
TEST(DffStoreIO, DamagedArchivesAreRefused)
{
    const std::vector<uint8_t> full = SioCopperArchive();
    const uint32_t old = SioWord(full, kSioPage + 8);
    // Links in the archive are still addresses from the time of writing. Slots start 16 bytes into
    // the page, so slot 1 is at 16 + 32 = 48.
    const uint32_t slot0 = old + 16, slot1 = old + 48;
    // Archive offset of word k in a slot: word(1, 1), a next link, is 55 + 32 + 4 = 91.
    auto word = [](int slot, int k) { return kSioBody + 32 * slot + 4 * k; };
    struct Case {
        const char* name;
        size_t at;
        uint32_t value;
    };
    // Many values sit just past a limit: 4 and 6 around the true count of five records, 33 one
    // byte past a slot's end, slot0 + 4 inside a slot. Others are far out, such as 70000 used
    // bytes in a page of 65536.
    const Case cases[] = {
        {"page count beyond the arena", 11, 0x7fffffff},
        {"record count beyond the pages", kSioFields + 8, 1000000},
        {"record count one short", kSioFields + 8, 4},
        {"selected prefix above the record count", kSioFields + 16, 6},
        {"page of another type", kSioPage, 5},
        {"used bytes beyond the page", kSioPage + 4, 70000},
        {"used bytes between slots", kSioPage + 4, 33},
        {"page address not a page", kSioPage + 8, old + 4},
        {"first record inside a slot", kSioFields, slot0 + 4},
        {"first record outside every page", kSioFields, 0x7ff00010},
        {"next link back to the first record", word(1, 1), slot0},
        {"data block in a header page", word(0, 4), slot1},
        {"last record not the list's end", kSioFields + 4, slot0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes one word in its own copy. The length stays right, so the refusal comes
        // from the value and not from a short archive.
        std::vector<uint8_t> bad = full;
        SioPut(bad, c.at, c.value);
        SioExpectRefused(bad, 5 | 0x8000);
    }
}

// References into other controls' pages are checked once every control
// was read.
TEST(DffStoreIO, ForeignReferencesCheckedBeforeRelocation)
{
    const std::vector<uint8_t> full = SioCopperArchive();
    const size_t owner = kSioBody + 5 * 4;  // slot 0's geometry owner
    // A null owner, and an address in a page that was never entered in the table.
    for (uint32_t value : {0u, 0x12340000u}) {
        SCOPED_TRACE(value);
        std::vector<uint8_t> bad = full;
        SioPut(bad, owner, value);
        RcUndoWorld b;
        ASSERT_TRUE(b.db->GetAddressTable().InitAddressTable());
        CArchive ar(bad.data(), bad.size());
        // Read succeeds, as it cannot know yet which pages the other controls will bring. The
        // fault only shows in CheckPagePointers.
        ASSERT_EQ(b.copper->Read(ar, 5 | 0x8000), 1);
        EXPECT_EQ(b.copper->CheckPagePointers(b.db->GetAddressTable()), 0);
        // Read has already returned success, so emptying the control is left to this call;
        // relocation must not be tried after a failed check.
        b.copper->DiscardRead();
        EXPECT_EQ(b.copper->GetHeaderPageCount(), 0);
        EXPECT_EQ(b.copper->GetRecordCount(), 0);
        EXPECT_TRUE(SioIntegrity(b).empty());
    }
}

// A file that cannot be opened gives an empty string, which then fails the comparison in the test.
std::string SioFileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A page of one used slot, three free, one used and free slots to its end:
// four runs, one fragment for two used slots.
TEST(DffStoreIO, PageDumpOfFourRuns)
{
    RcUndoWorld w;
    w.db->EnableDBUndo(0);
    std::vector<DB_DFF_Copper*> r;
    for (int i = 0; i < 6; ++i)
        r.push_back(static_cast<DB_DFF_Copper*>(w.copper->OnCreateObject()));
    // Slots 0 and 4 stay used. Slot 5 is free and runs on into the unused rest of the page, so it
    // makes no run of its own.
    for (int i : {1, 2, 3, 5})
        r[i]->Delete();
    const std::string path = testing::TempDir() + "dff_fragmentation.txt";
    {
        // The file is closed before it is read back, so buffered output has reached it.
        SFM_File f(path.c_str(), "w");
        w.copper->PrintFragmentation(&f);
        w.tmpl->PrintFragmentation(&f);
        f.Close();
    }
    // A page of 65536 bytes less 16 holds 2047 slots of 32 bytes: 1 + 3 + 1 + 2042. The data page
    // holds 16380 blocks of 4: 1 + 3 + 1 + 16375. One hole for two used slots gives the 50%. The
    // template control has no pages and prints only its headings.
    const char* golden =
        "\nDFF_Copper\n"
        "\n    ------------- HEADER ----------------\n"
        "\n        Page 1\n        STATE    COUNT    SIZE\n"
        "        Used         1      32\n"
        "        Free         3      96\n"
        "        Used         1      32\n"
        "        Free      2042   65344\n"
        "\n        Fragmentation: 50%   Slots Used: 2\n"
        "\n        Pages: Used: 1   Free: 0   Total Slots Used: 2\n"
        "\n    -------------- DATA -----------------\n"
        "\n        Page 1\n        STATE    COUNT    SIZE\n"
        "        Used         1       4\n"
        "        Free         3      12\n"
        "        Used         1       4\n"
        "        Free     16375   65500\n"
        "\n        Fragmentation: 50%   Slots Used: 2\n"
        "\n        Pages: Used: 1   Free: 0   Total Slots Used: 2\n"
        "\nDFF_ThermalTemplate\n"
        "\n    ------------- HEADER ----------------\n"
        "\n    -------------- DATA -----------------\n";
    EXPECT_EQ(SioFileText(path), golden);
    std::remove(path.c_str());
}

// Planted faults give exactly their reports: 4 object without data, 5 bad
// previous link, 11 slot leaks.
TEST(DffStoreIO, IntegrityTestReportsPlantedFaults)
{
    struct Case {
        const char* name;
        int fault;
        std::vector<int> reports;
    };
    // Clearing a data reference gives two reports: the record has no data, and its block, still
    // allocated, now belongs to nobody.
    const Case cases[] = {
        {"sound", 0, {}},
        {"missing data block", 1, {4, 11}},
        {"bad previous link", 2, {5}},
        {"leaked data block", 3, {11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RcUndoWorld w;
        w.db->EnableDBUndo(0);
        std::vector<DB_DFF_Copper*> r;
        for (int i = 0; i < 4; ++i)
            r.push_back(static_cast<DB_DFF_Copper*>(w.copper->OnCreateObject()));
        // Leaves a free slot and a free block in every case, so the sound one also shows that free
        // is not taken for leaked.
        r[3]->Delete();
        SYS_Ref keepData = r[1]->GetDataRef();
        SYS_Ref keepPrev = r[2]->GetPrevRef();
        DB_DFF_CopperData* leaked = nullptr;
        if (c.fault == 1)
            r[1]->SetDataRef(0);
        // r[0] is not the neighbour of r[2] in the list of three that remains.
        if (c.fault == 2)
            r[2]->SetPrevRef(DBM_Ref(r[0]));
        if (c.fault == 3)  // a block neither used nor free
            leaked = w.copper->GetDataList().AllocateBlock(w.copper->ArenaRef());
        EXPECT_EQ(SioIntegrity(w), c.reports);
        // The links are put back and the extra block is freed before the world is destroyed, so
        // its teardown meets a consistent store. In cases that left a link alone this writes the
        // same value again.
        r[1]->SetDataRef(keepData);
        r[2]->SetPrevRef(keepPrev);
        if (leaked)
            w.copper->GetDataList().FreeBlock(leaked);
    }
}

}  // namespace
