// Change reports of a record type through its event, the switch that
// silences it, moving listeners onto it, and the clearing of selection,
// highlight and light marks; handles by name.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "rc_undo_world.h"

namespace {

using NtReport = std::pair<int, void*>;

struct NtListener : SCC_EventNode<int> {
    int OnNotification(int code, int* p) override
    {
        got.push_back({code, p});
        return 0;
    }
    std::vector<NtReport> got;
};

// Listens on the mask type's event for one test; the event is switched on
// again at the end whatever the test did.
struct NtScope {
    NtScope()
    {
        w.db->EnableDBUndo(0);
        SCC_Notifier source;
        l.Append(&source);
        w.mask->SetEvent(&source, 0);
    }
    ~NtScope() { w.mask->EnableNotification(1); }
    DB_DFF_Mask* Add() { return static_cast<DB_DFF_Mask*>(w.mask->OnCreateObject()); }
    RcUndoWorld w;
    NtListener l;
};

TEST(DffNotify, PendingReportsAndDeletion)
{
    NtScope s;
    DB_DFF_Mask* a = s.Add();
    DB_DFF_Mask* b = s.Add();
    s.w.mask->NotifyObjectAdded(a);
    s.w.mask->NotifyDataChanged(a);
    s.w.mask->NotifyObjectAdded(b);
    EXPECT_EQ(s.w.mask->pending_count, 2);
    // Deleted while pending: only the deletion is reported, at once.
    ODB_DFF_Mask(b).Delete();
    EXPECT_EQ(s.l.got, (std::vector<NtReport>{{2, b}}));
    EXPECT_EQ(s.w.mask->pending_count, 1);
    s.l.got.clear();
    s.w.mask->Notify();
    EXPECT_EQ(s.l.got, (std::vector<NtReport>{{1, a}}));
    EXPECT_EQ(s.w.mask->pending_count, 0);
    EXPECT_EQ(a->GetState() & DFF_REC_NOTIFY_KIND, 0u);
    // Kinds 5, 4 and 8: 5 is reported with no record, the others nothing.
    s.l.got.clear();
    s.w.mask->NotifyDataChanged(a);
    s.w.mask->Notify(5);
    EXPECT_EQ(a->GetState() & DFF_REC_NOTIFY_KIND, 0u);
    EXPECT_EQ(s.w.mask->pending_count, 0);
    s.w.mask->Notify(4);
    s.w.mask->Notify(8);
    s.w.mask->Notify(5);
    EXPECT_EQ(s.l.got, (std::vector<NtReport>{{5, nullptr}, {5, nullptr}}));
}

TEST(DffNotify, SwitchedOffTheEventReportsNothingWhileMarksGoOn)
{
    NtScope s;
    s.w.mask->EnableNotification(0);
    EXPECT_FALSE(s.w.mask->GetEvent(0)->IsEnabled());
    DB_DFF_Mask* a = s.Add();
    DB_DFF_Mask* b = s.Add();
    s.w.mask->NotifyObjectAdded(a);
    s.w.mask->NotifyDataChanged(b);
    ODB_DFF_Mask(a).Delete();
    EXPECT_EQ(s.w.mask->pending_count, 1);
    s.w.mask->Notify();
    EXPECT_EQ(s.w.mask->pending_count, 0);
    EXPECT_EQ(b->GetState() & DFF_REC_NOTIFY_KIND, 0u);
    EXPECT_TRUE(s.l.got.empty());
    // Every control of the type shares the switch.
    s.w.mask->EnableNotification(1);
    s.w.mask->NotifyDataChanged(b);
    s.w.mask->Notify();
    EXPECT_EQ(s.l.got, (std::vector<NtReport>{{3, b}}));
}

TEST(DffNotify, SetEventDropsTheOldListenersAndTakesTheNew)
{
    NtScope s;
    NtListener second;
    SCC_Notifier other;
    second.Append(&other);
    s.w.mask->SetEvent(nullptr, 0);  // nothing happens
    EXPECT_TRUE(s.l.IsConnected());
    s.w.mask->SetEvent(&other, 0);
    EXPECT_FALSE(s.l.IsConnected());
    EXPECT_TRUE(other.IsEmpty());
    EXPECT_EQ(second.GetOwnerEvent(), s.w.mask->GetEvent(0));
    s.w.mask->OnDBActivate(1);
    EXPECT_TRUE(s.l.got.empty());
    EXPECT_EQ(second.got, (std::vector<NtReport>{{5, nullptr}}));

    // The type's event keeps its own switch and the ring keeps its order;
    // the notifier left behind is empty and keeps its switch.
    NtListener third, fourth;
    SCC_Notifier off;
    third.Append(&off);
    fourth.Append(&off);
    off.Enable(0);
    s.w.mask->SetEvent(&off, 0);
    EXPECT_FALSE(second.IsConnected());
    EXPECT_TRUE(off.IsEmpty());
    EXPECT_EQ(off.IsEnabled(), 0);
    SCC_Notifier* event = s.w.mask->GetEvent(0);
    EXPECT_EQ(event->IsEnabled(), 1);
    EXPECT_EQ(event->GetFirst(), &third);
    EXPECT_EQ(third.GetNextNode(), &fourth);
    EXPECT_EQ(fourth.GetNextNode(), event);
    EXPECT_EQ(fourth.GetOwnerEvent(), event);
    s.w.mask->OnDBActivate(1);
    EXPECT_EQ(third.got, (std::vector<NtReport>{{5, nullptr}}));
    EXPECT_EQ(fourth.got, (std::vector<NtReport>{{5, nullptr}}));
}

TEST(DffNotify, ClearingMarks)
{
    NtScope s;
    DB_DFF_Mask* a = s.Add();
    DB_DFF_Mask* b = s.Add();
    const int redraws = s.w.db->redraws;
    const uint32_t before = a->GetState();
    s.w.mask->UnselectAll();  // nothing selected: no redraw, no change
    EXPECT_EQ(s.w.db->redraws, redraws);
    EXPECT_EQ(a->GetState(), before);
    EXPECT_EQ(s.w.mask->pending_count, 0);

    ODB_DFF_Mask ha(a), hb(b);
    hb.SetSelected(1, 2);
    ha.SetHighlighted(1, 2);
    ha.SetLighted(1, 2);
    hb.SetLighted(1, 2);
    s.w.mask->Notify();
    s.w.mask->UnselectAll();
    EXPECT_EQ(s.w.mask->GetSelectedCount(0), 0);
    EXPECT_EQ(s.w.mask->GetSelectedCount(1), 0);
    EXPECT_EQ(b->GetState() & DFF_REC_SELECTION, 0u);
    EXPECT_EQ(b->GetState() & DFF_REC_NOTIFY_KIND, 3u << 24);
    s.w.mask->UnhighlightAll();
    EXPECT_EQ(s.w.mask->GetHighlightedCount(), 0);
    EXPECT_EQ(a->GetState() & (DBR_GRA_HIGHLIGHTED | DBR_GRA_PART_HIGHLIGHTED), 0u);
    // Through a handle with a redraw, or by clearing the bits.
    for (int redraw : {1, 0}) {
        SCOPED_TRACE(redraw);
        s.w.mask->UnlightAll(redraw);
        EXPECT_EQ(s.w.mask->GetLightedCount(), 0);
        EXPECT_EQ(a->GetState() & DBR_GRA_LIGHTED, 0u);
        EXPECT_EQ(b->GetState() & DBR_GRA_LIGHTED, 0u);
        EXPECT_TRUE(a->GetIntList().IsEmpty());
        ha.SetLighted(1, 2);
    }
}

TEST(DffNotify, HandlesByName)
{
    NtScope s;
    ODB_Container c;
    EXPECT_EQ(s.w.mask->GetHandleByName(SYS_String("")), 0);
    EXPECT_EQ(s.w.mask->GetContainer(SYS_String(""), &c), 0);
    EXPECT_EQ(c.GetPtr(), nullptr);
    DB_DFF_Mask* a = s.Add();
    s.Add();
    EXPECT_EQ(s.w.mask->GetHandleByName(SYS_String("")), static_cast<int>(DBM_Ref(a)));
    for (const char* name : {"a", "DFF_Mask", " "})
        EXPECT_EQ(s.w.mask->GetHandleByName(SYS_String(name)), 0) << name;
    EXPECT_EQ(s.w.mask->GetContainer(SYS_String(""), &c), 1);
    DBR_IntNode* held = c.GetPtr();
    EXPECT_EQ(s.w.mask->GetContainer(SYS_String("x"), &c), 0);
    EXPECT_EQ(c.GetPtr(), held);
}

}  // namespace
