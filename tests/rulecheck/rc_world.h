// Test helper: a default database and, per record type, a control over the
// record store that creates records with data blocks, deletes them through
// the store and counts the undo and notification calls it receives.
#pragma once

#include <vector>

#include "dff_records.h"

// GetDB answers the object itself, so a lookup through that virtual ends at this database. Redraw
// requests are counted, not carried out.
struct RcDB final : DBS_Database {
    RcDB() : DBS_Database(10, 4, 1) {}
    DBS_Database* GetDB() override { return this; }
    void SetRedrawBox(SYS_Box*) override { ++redraws; }
    int redraws = 0;
};

// Calls a control received, by kind.
struct RcCalls {
    int object = 0;
    int tempObject = 0;
    int data = 0;
    int tempData = 0;
    int notified = 0;
    std::vector<long> deleted;  // types, in order
};

template <class R>
struct RcCtl final : DBC_FixHdrCtl<R> {
    explicit RcCtl(RcCalls* calls) : DBC_FixHdrCtl<R>(static_cast<SDB_ScanType>(1), SDB_DRC_NONE, SDB_IO_NONE), calls(calls)
    {
    }
    // The loop ends because DeleteObject unlinks a record that is not temporary, so each
    // GetFirstRecord finds a new head. The deletions are still recorded, so the RcCalls must
    // outlive the control.
    ~RcCtl() override
    {
        while (R* r = this->GetFirstRecord())
            DeleteObject(r);
    }
    // The record and its data block come from two stores but use the same arena reference. Returns
    // null when no record could be allocated.
    R* Create()
    {
        R* r = this->Allocate(this->ArenaRef());
        if (r)
            r->SetDataRef(DBM_Ref(data.AllocateBlock(this->ArenaRef())));
        return r;
    }
    void AddToPageMap(DBT_PageMap&) const override {}
    DBS_Database* GetDB() override { return SDB::GetDefaultDB(); }
    void TestIntegrity(DBT_IntegrityTest&) override {}
    // With answer at 0 the four RecordModify calls return 0 and count nothing; otherwise each
    // returns its new count, which is nonzero.
    int RecordModifyObject(void*) override { return answer ? ++calls->object : 0; }
    int RecordModifyTempObject(void*) override { return answer ? ++calls->tempObject : 0; }
    int RecordModifyData(void*) override { return answer ? ++calls->data : 0; }
    int RecordModifyTempData(void*) override { return answer ? ++calls->tempData : 0; }
    void NotifyDataChanged(void*) override { ++calls->notified; }
    void DeleteObject(void* p) override
    {
        R* r = static_cast<R*>(p);
        // The type is noted before the destructor runs, so a record whose destructor deletes
        // others is listed ahead of them.
        calls->deleted.push_back(R::GetType());
        if (!r->IsTemporary())
            this->UnlinkRecord(r);
        // The data pointer must be read before the destructor ends the record; the block is freed
        // only afterwards, and the slot last.
        typename R::Data* d = r->GetData();
        r->~R();
        if (d)
            data.FreeBlock(d);
        this->FreeSlot(r);
    }
    // The three garbage-collection passes over both stores.
    void Pass1()
    {
        this->CollectHeadersPass1();
        data.CollectPass1();
    }
    void Pass2()
    {
        this->CollectHeadersPass2();
        data.CollectPass2();
    }
    void Pass3()
    {
        this->CollectHeadersPass3();
        data.CollectPass3();
    }

    // Not owned. RcWorld hands one RcCalls to its four controls, so the counts are totals over the
    // record types.
    RcCalls* calls;
    int answer = 1;
    DBM_FixDataList<typename R::Data> data;
};

struct RcWorld {
    RcWorld() : db(new RcDB)
    {
        SDB::SetDefaultDB(db);
        copper = new RcCtl<DB_DFF_Copper>(&calls);
        tmpl = new RcCtl<DB_DFF_ThermalTemplate>(&calls);
        thermal = new RcCtl<DB_DFF_Thermal>(&calls);
        starved = new RcCtl<DB_DFF_StarvedThermal>(&calls);
    }
    ~RcWorld()
    {
        delete tmpl;
        delete thermal;
        delete starved;
        delete copper;
        // The controls go first, because their GetDB asks for the default database; the slot is
        // then cleared before the database is deleted.
        SDB::SetDefaultDB(nullptr);
        delete db;
    }
    // Records of a control's list, in list order.
    template <class R>
    static std::vector<R*> List(const RcCtl<R>* c)
    {
        std::vector<R*> v;
        for (R* r = c->GetFirstRecord(); r; r = DBM_Addr<R>(r->GetNextRef()))
            v.push_back(r);
        return v;
    }

    RcCalls calls;
    RcDB* db;
    RcCtl<DB_DFF_Copper>* copper;
    RcCtl<DB_DFF_ThermalTemplate>* tmpl;
    RcCtl<DB_DFF_Thermal>* thermal;
    RcCtl<DB_DFF_StarvedThermal>* starved;
};
