// Test helper: a default database of object types and layers, with an
// application control whose pages hold records (owners, strings) that the
// geometry database reaches through their page, as a client's records.
#pragma once

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "sdb_database.h"
#include "sdb_intnode.h"
#include "sdb_owner.h"

// Text metrics are 0 until a test sets them: a text of n characters is
// n * charLength long.
struct GgDB final : DBS_Database {
    GgDB(long types, long layers) : DBS_Database(types, layers, 1) {}
    DBS_Database* GetDB() override { return this; }
    long GetTextLength(const SYS_String& s, long) const override
    {
        return charLength * static_cast<long>(std::strlen(static_cast<const char*>(s)));
    }
    long GetTextOffset(long) const override { return offset; }
    long GetTextAscendingHeight() const override { return ascent; }
    long GetTextFontHeight() const override { return fontHeight; }

    long charLength = 0;
    long offset = 0;
    long ascent = 0;
    long fontHeight = 0;
};

// The interface node a container holds for an owner: answers the graphic
// flags it is given, remembers the type asked for and logs the part-flag
// and end calls ("part <flag> <on>", "end <flag> <on> <end>").
struct GgFlagNode : DBR_IntNode {
    GgFlagNode(unsigned long f, long* asked, std::vector<std::string>* log, int answer)
        : flags(f), asked(asked), log(log), answer(answer)
    {
    }
    unsigned long ProcessGetGraFlag(long type) override
    {
        *asked = type;
        return flags;
    }
    int ProcessPartFlag(unsigned long mask, int on) override
    {
        log->push_back("part " + std::to_string(mask) + " " + std::to_string(on));
        return answer;
    }
    int ProcessEnd(unsigned long mask, int on, SYS_EndType end) override
    {
        log->push_back("end " + std::to_string(mask) + " " + std::to_string(on) + " " + std::to_string(end));
        return answer;
    }
    unsigned long flags;
    long* asked;
    std::vector<std::string>* log;
    int answer;
};

// An application control whose records (owners) live in pages of kind 1;
// its containers hold a node answering `containerFlags`.
struct GgAppCtl final : DBC_Ctl {
    using DBC_Ctl::GetContainer;
    void GetContainer(const DBD_GeomParent*, ODB_Container* c) const override
    {
        *c = *new GgFlagNode(containerFlags, &askedType, &nodeLog, nodeAnswer);
    }
    SDB_ScanType GetScanType() override { return scanType; }
    SDB_DRCType GetDRCType() override { return drcType; }
    unsigned long containerFlags = 0;
    int nodeAnswer = 1;
    SDB_ScanType scanType = SDB_SCAN_NONE;  // the index its layer scanners build
    SDB_DRCType drcType = SDB_DRC_NONE;
    mutable long askedType = 0;
    mutable std::vector<std::string> nodeLog;
    void AddToPageMap(DBT_PageMap&) const override {}
    void CollectGarbagePass1() override {}
    // Owners named here follow the moves of a garbage collection.
    void CollectGarbagePass2() override
    {
        if (followers)
            for (DBD_GeomParent* o : *followers)
                o->UpdatePointers(nullptr);
    }
    void CollectGarbagePass3() override {}
    long GetAllocatedSize() override { return 0; }
    DBS_Database* GetDB() override { return SDB::GetDefaultDB(); }
    long GetObjectCount() const override { return 0; }
    long GetUsedSize() override { return 0; }
    void TestIntegrity(DBT_IntegrityTest&) override {}
    std::vector<DBD_GeomParent*>* followers = nullptr;
};

// A default database of two object types and four layers, with owners in
// an application control's pages; optionally with undo and a checkpoint.
struct GgWorld {
    explicit GgWorld(int undo = 0) : db(new GgDB(2, 4))
    {
        SDB::SetDefaultDB(db);
        app = new GgAppCtl;
        if (undo) {
            db->EnableDBUndo(1);
            db->RecordCheckpoint(static_cast<const SYS_String*>(nullptr));
        }
    }
    ~GgWorld()
    {
        for (DBD_GeomParent* o : owners)
            o->~DBD_GeomParent();
        slots.DeleteAllPages();
        bigSlots.DeleteAllPages();
        db->EnableDBUndo(0);
        delete app;
        delete db;
    }
    // A zeroed record slot of 16 (or 64) bytes in a page of object type 1.
    void* NewRecord(int big = 0)
    {
        void* s = big ? bigSlots.TakeSlot(app->ArenaRef(), 1, 64) : slots.TakeSlot(app->ArenaRef(), 1, 16);
        std::memset(s, 0, big ? 64 : 16);
        return s;
    }
    DBD_GeomParent* NewOwner()
    {
        void* s = NewRecord();
        auto* o = new (s) DBD_GeomParent;
        owners.push_back(o);
        return o;
    }
    // The geometries of an object type in a layer's scanner list.
    std::vector<DBD_GeomHdr*> Listed(long layer) const
    {
        std::vector<DBD_GeomHdr*> v;
        DBL_Layer* l = db->GetLayer(static_cast<int>(layer));
        for (DBD_GeomHdr* g = l->GetNextGeom(nullptr, 1); g; g = l->GetNextGeom(g, 1))
            v.push_back(g);
        return v;
    }

    GgDB* db;
    GgAppCtl* app;
    DBM_FixSlotList<DBM_ObjPageList> slots;
    DBM_FixSlotList<DBM_ObjPageList> bigSlots;
    std::vector<DBD_GeomParent*> owners;
};

