// The assertion manager and the two entry points every failed check of the
// libraries goes through. A report never changes the caller's errno.
#include "ssm.h"

#include <cerrno>

SSM* SSM::Instance = nullptr;
long SSM::InstanceCount = 0;

static const char kSsmPath[] = "ssm/ssm";

static SYS_String CheckKey(const char* file, long line)
{
    return FormattedString("%s(%lu)", file ? file : "", static_cast<unsigned long>(line));
}

static long HashKey(const SYS_String& key, long size) { return SCC_Hash(key, size); }

int SSM_AssertFailed(const char* message, const char* file, int line, SSM_FailureType type, int id)
{
    const int savedError = errno;
    SYS_String text(message ? message : "");
    if (text.IsEmpty()) {
        if (id != 0)
            text = FormattedString("SSM: Assert ID #%d, message not available", id);
        else
            text = "Message not available";
    }
    int result = 0;
    if (SSM* m = SSM::Instance) result = m->AssertFailed(text, file, line, type, id) ? 1 : 0;
    errno = savedError;
    return result;
}

void SSM_Throw()
{
    if (SSM* m = SSM::Instance) m->Throw();
}

// ---------------------------------------------------------------------------

SSM::AssertMap::AssertMap() : SCC_Map<SYS_String, AssertData>(53, &HashKey) {}

SSM::SSM() : m_depth(-1), m_invalidAction(nullptr), m_fatal(nullptr), m_silent(0)
{
    Instance = this;
    ++InstanceCount;
}

SSM::SSM(const SSM& src)
    : m_depth(src.m_depth), m_decision(src.m_decision), m_report(src.m_report), m_log(src.m_log),
      m_invalidAction(src.m_invalidAction), m_current(src.m_current), m_fatal(src.m_fatal), m_checks(src.m_checks),
      m_handling(src.m_handling), m_silent(src.m_silent)
{
}

SSM& SSM::operator=(const SSM& src)
{
    if (this == &src) return *this;
    m_depth = src.m_depth;
    m_decision = src.m_decision;
    m_report = src.m_report;
    m_log = src.m_log;
    m_invalidAction = src.m_invalidAction;
    m_current = src.m_current;
    m_fatal = src.m_fatal;
    m_checks = src.m_checks;
    m_handling = src.m_handling;
    m_silent = src.m_silent;
    return *this;
}

SSM::~SSM()
{
    Instance = nullptr;
    --InstanceCount;
}

int SSM::GetSilentMode() { return Instance ? Instance->m_silent : 0; }

void SSM::SetSilentMode(int silent)
{
    if (Instance) Instance->m_silent = silent;
}

int SSM::AssertFailed(const char* message, const char* file, int line, SSM_FailureType type, int id)
{
    ++m_depth;
    int result = 1;
    bool doThrow = false;
    m_fatal = nullptr;

    const SYS_String key = CheckKey(file, line);
    AssertMap::MapNode* node = m_checks.Find(key);
    if (!node) {
        if (AssertData* d = m_checks.Add(key)) {
            d->file = file ? file : "";
            d->message = message ? message : "";
            d->line = line;
            d->id = id;
        }
        node = m_checks.Find(key);
    }
    if (!node) {
        --m_depth;
        return result;
    }
    AssertData* data = &node->m_value;

    // The same check failing again while it is being handled counts nothing.
    for (int i = m_handling.GetTop() - 1; i >= 0; --i) {
        if (m_handling[i] == data) {
            --m_depth;
            return result;
        }
    }

    m_handling.Push(data);
    m_current.SetHandle(data);
    ++data->count;
    data->action = Continue;
    data->message = message ? message : "";
    int* payload = reinterpret_cast<int*>(data);

    try {
        if (type == 2) {
            doThrow = true;
        } else if (!m_silent && data->enabled) {
            data->action = (m_depth > 0 && type != 0) ? ReturnFailure : Continue;
            m_decision.Notify(type, payload);
            switch (data->action) {
            case Continue:
                break;
            case ReturnFailure:
                result = 0;
                break;
            case ThrowData:
                doThrow = true;
                break;
            case Fatal:
                doThrow = true;
                m_fatal = data;
                break;
            default:
                m_invalidAction = data;
                if (!SSM_AssertFailed("Assert handler encountered invalid action code.", kSsmPath, 357,
                                      static_cast<SSM_FailureType>(2), 0))
                    SSM_Throw();
                break;
            }
        }
        m_report.Notify(type, payload);
        if (data->logRequired && data->enabled) m_log.Notify(type, payload);
    } catch (...) {
        // A listener or a nested report threw: leave the manager consistent.
        data->action = Continue;
        m_current.SetHandle(m_handling.Pop());
        --m_depth;
        throw;
    }

    data->action = Continue;
    m_current.SetHandle(m_handling.Pop());
    --m_depth;
    if (doThrow) Throw();
    return result;
}

void SSM::Throw()
{
    if (m_fatal) throw FatalException(m_fatal);
    if (m_current.IsValid()) throw m_current.GetData();
}

// ---------------------------------------------------------------------------

SSM::AssertObj& SSM::AssertObj::operator=(const AssertObj& src)
{
    if (this != &src) Start(src.m_map, src.m_bucket);
    return *this;
}

int SSM::AssertObj::IsValid() const { return m_map && m_current && m_bucket < m_map->GetBucketCount(); }

void SSM::AssertObj::SetHandle(AssertData* data)
{
    if (!data) {
        m_current = nullptr;
        return;
    }
    SSM* manager = SSM::Instance;
    if (!manager) return;
    AssertMap& map = manager->m_checks;
    const SYS_String key = CheckKey(data->file, data->line);
    AssertMap::MapNode* node = map.Find(key);
    if (node && &node->m_value != data) node = nullptr;
    m_map = &map;
    m_current = node;
    m_bucket = node ? node->m_hash : map.GetBucketCount();
}

void SSM::AssertObj::SetHandle(SCC_Handle handle, SSM*) { SetHandle(reinterpret_cast<AssertData*>(handle)); }

SCC_Handle SSM::AssertObj::GetHandle() const
{
    return IsValid() ? reinterpret_cast<SCC_Handle>(&GetValue()) : 0;
}

void SSM::AssertObj::GetFirst(SSM* manager)
{
    if (!manager) manager = SSM::Instance;
    if (!manager) return;
    Start(&manager->m_checks, 0);
}

void SSM::AssertObj::GetNext() { Next(); }

void SSM::AssertObj::SetAction(Action action)
{
    if (action > GetValue().action) GetValue().action = action;
}

int SSM::AssertObj::DefaultSort(const SCC_Handle& a, const SCC_Handle& b) { return a > b ? 1 : (a < b ? -1 : 0); }

SCC_Notifier* SSM::AssertObj::GetChangeEvent(void*)
{
    return SSM::Instance ? &SSM::Instance->m_decision : nullptr;
}
