// The assertion manager: remembers every distinct failed check by source
// file and line, counts it, and lets listeners decide whether the caller
// continues, takes its failure path, throws or ends fatally, and report and
// log it. Without a manager a failed check answers 0 and nothing is thrown.
#pragma once

#include "scc.h"
#include "sccstack.h"
#include "ssmcheck.h"
#include "sysstr.h"

class SSM {
public:
    // Decision kept per remembered check; the strongest one of all
    // listeners wins.
    enum Action : int { Continue = 0, ReturnFailure = 1, ThrowData = 2, Fatal = 3 };

    struct AssertData {
        SYS_String file;        // source file passed by the check
        SYS_String message;     // message of the most recent occurrence
        SYS_String logMessage;  // empty until a listener sets it
        long line = 0;
        long count = 0;         // occurrences handled
        int enabled = 1;        // 0: no decision and no log event
        int logRequired = 1;
        Action action = Continue;
        long id = 0;            // id passed with the first occurrence
    };

    // Remembered checks keyed by "file(line)", 53 buckets, string hash.
    class AssertMap : public SCC_Map<SYS_String, AssertData> {
    public:
        AssertMap();
        AssertMap(const AssertMap& src) : SCC_Map<SYS_String, AssertData>(src) {}
        AssertMap& operator=(const AssertMap& src)
        {
            SCC_Map<SYS_String, AssertData>::operator=(src);
            return *this;
        }
        ~AssertMap() override = default;
    };

    // Handle to one remembered check; the handle is the check's AssertData
    // address, kept pointer-sized.
    class AssertObj : public SCC_Map<SYS_String, AssertData>::Iterator {
    public:
        AssertObj() = default;
        AssertObj(const AssertObj& src) = default;
        AssertObj& operator=(const AssertObj& src);

        int IsValid() const;
        void SetHandle(AssertData* data);
        void SetHandle(SCC_Handle handle, SSM* manager);
        SCC_Handle GetHandle() const;
        AssertData* GetData() const { return IsValid() ? &GetValue() : nullptr; }
        void GetFirst(SSM* manager = nullptr);
        void GetNext();

        int IsDisabled() const { return !GetValue().enabled; }
        void Disable(int disable) { GetValue().enabled = !disable; }
        int IsLogRequired() const { return GetValue().logRequired; }
        void SetLogRequired(int required) { GetValue().logRequired = required; }
        long GetCount() const { return GetValue().count; }
        void IncreaseCount() { ++GetValue().count; }
        long GetID() const { return GetValue().id; }
        SYS_String GetFileName() const { return GetValue().file; }
        long GetLineNo() const { return GetValue().line; }
        SYS_String GetMsg() const { return GetValue().message; }
        void SetMsg(const SYS_String& text) { GetValue().message = text; }
        SYS_String GetLogMsg() const { return GetValue().logMessage; }
        void SetLogMsg(const SYS_String& text) { GetValue().logMessage = text; }
        Action GetAction() const { return GetValue().action; }
        void SetAction(Action action);
        void ClearAction() { GetValue().action = Continue; }

        static int DefaultSort(const SCC_Handle& a, const SCC_Handle& b);
        static SCC_Notifier* GetChangeEvent(void*);
        void OnUpdatePointers() {}
    };

    class FatalException {
    public:
        explicit FatalException(AssertData* data = nullptr) : data(data) {}
        AssertData* data;  // the check that ended fatally
    };

    SSM();
    SSM(const SSM& src);
    SSM& operator=(const SSM& src);
    ~SSM();

    static SSM* GetManager() { return Instance; }
    static int GetSilentMode();
    static void SetSilentMode(int silent);

    int AssertFailed(const char* message, const char* file, int line, SSM_FailureType type, int id);
    void Throw();

    SCC_Notifier* GetDecisionEvent() { return &m_decision; }
    SCC_Notifier* GetReportEvent() { return &m_report; }
    SCC_Notifier* GetLogEvent() { return &m_log; }
    AssertData* GetInvalidActionCheck() const { return m_invalidAction; }
    AssertData* GetFatalCheck() const { return m_fatal; }
    const AssertObj& GetCurrent() const { return m_current; }
    AssertMap& GetChecks() { return m_checks; }
    long GetDepth() const { return m_depth; }

    static SSM* Instance;
    static long InstanceCount;

private:
    long m_depth;                  // -1 when no failure is being handled
    SCC_Notifier m_decision;  // listeners decide the action
    SCC_Notifier m_report;    // told of every handled failure
    SCC_Notifier m_log;       // told of failures that require logging
    AssertData* m_invalidAction;   // check whose listeners left an invalid action
    AssertObj m_current;           // the check handled last
    AssertData* m_fatal;           // set when the action is Fatal
    AssertMap m_checks;
    SCC_Stack<AssertData*> m_handling;  // checks being handled, innermost on top
    int m_silent;

    friend class AssertObj;
};
