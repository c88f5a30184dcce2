// The file manager: file events with composed failure texts and retry
// answers, the list of files by recency, temporary closing when the process
// runs out of files, the message database, external directories, profile
// settings and showing a file in the editor.
#include "sfmanagr.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "plat/process.h"
#include "plat/profile.h"
#include "sfmmsgdb.h"

static const char kMgrPath[] = "sfm/sfmanagr";

SFM* SFM::Instance = nullptr;
long SFM::InstanceCount = 0;

SFM_EventData::SFM_EventData(const char* name1, const char* name2)
    : m_error(0), m_name1(name1 ? name1 : ""), m_name2(name2 ? name2 : ""), m_result(SFM::Nothing)
{
}

void SFM_EventData::SetResult(SFM::EventCode result)
{
    SSM_Check(!(m_result != SFM::Nothing && result != SFM::Nothing && result != m_result), "", kMgrPath, 60);
    m_result = result;
}

SYS_String SFM_EventData::GetText() const
{
    SYS_String text = m_text;
    for (const SYS_String* name : {&m_name1, &m_name2})
        if (!name->IsEmpty()) text += SYS_String("\r\n\"") + *name + "\"";
    return text;
}

// ---------------------------------------------------------------------------

SFM::SFM() : m_messages(nullptr), m_ownsMessages(true)
{
    SSM_Check(InstanceCount == 0 && Instance == nullptr, "", kMgrPath, 90);
    Instance = this;
    ++InstanceCount;
}

// The copy takes over the files, the listeners and the message database
// (whose file is among those files), so the database lives as long as the
// manager that holds it.
SFM::SFM(SFM& src)
    : m_messages(src.m_messages), m_event(src.m_event), m_directories(src.m_directories),
      m_ownsMessages(src.m_ownsMessages)
{
    m_files.TakeOver(src.m_files);
    src.m_messages = nullptr;
    ++InstanceCount;
}

SFM& SFM::operator=(SFM& src)
{
    if (this == &src) return *this;
    m_files.TakeOver(src.m_files);
    m_event = src.m_event;
    m_directories = src.m_directories;
    if (m_ownsMessages) delete m_messages;
    m_messages = src.m_messages;
    m_ownsMessages = src.m_ownsMessages;
    src.m_messages = nullptr;
    return *this;
}

SFM::~SFM()
{
    if (m_ownsMessages) delete m_messages;
    m_messages = nullptr;
    if (Instance == this) Instance = nullptr;
    --InstanceCount;
    m_directories.Clear();
    m_event.DisconnectAll();
    m_files.RemoveAll();
}

void SFM::Initiate(const char* path)
{
    if (m_messages) return;
    if (!SSM_Check(path != nullptr, "", kMgrPath, 130)) return;
    SFM_FilePath p(path);
    if (strcasecmp(p.GetFileExtension(), ".mdb") == 0)
        m_messages = new SFM_MessageDB(SYS_String(path));
    else
        m_messages = new SFM_MessageDB(SYS_String(path), 0);
    m_ownsMessages = true;
}

int SFM::IsValid()
{
    int ok = SSM_Check(m_messages && m_messages->IsValid(), "", kMgrPath, 150);
    if (!SSM_Check(m_files.IsValid(), "", kMgrPath, 151)) ok = 0;
    for (SFM_FileList::Iterator it(m_files.GetHead()); it.Get(); it.Next())
        if (!SSM_Check(it->IsValid(), "", kMgrPath, 153)) ok = 0;
    return ok;
}

SFM_File* SFM::FindFile(const SYS_String& name)
{
    for (SFM_FileList::Iterator it(m_files.GetHead()); it.Get(); it.Next())
        if (it->GetName() == name) return it.Get();
    return nullptr;
}

SFM::EventCode SFM::Event(EventCode code, SFM_EventData& data)
{
    const int error = errno;
    data.SetResult(Nothing);
    data.SetError(error);
    if (code == OpenFailed) {
        // Out of files: close the least recently opened one and retry. With
        // none left to close the failure goes to the listeners.
        if (error == EMFILE && TempCloseSomeFile()) return Retry;
        CreateMessage(code, data);
    } else if (code == BeforeOpen) {
        if (SFM_File* f = FindFile(data.GetFileName1())) {
            if (m_files.GetHead() != f) m_files.AddHead(f);
        }
    } else if (code > 150) {
        CreateMessage(code, data);
    }
    m_event.Notify(code, &data);
    if (code > 150) {
        if (SFM_File* f = FindFile(data.GetFileName1())) f->SetMsg(data.GetText());
    }
    errno = error;
    return data.GetResult();
}

void SFM::CreateMessage(EventCode, SFM_EventData& data)
{
    const long error = data.GetError();
    SYS_String text;
    if (error > 0) {
        const char* s = std::strerror(static_cast<int>(error));
        if (s && std::strncmp(s, "Unknown error", 13) != 0) text = s;
    }
    if (text.IsEmpty()) text = FormattedString(TR(45103), static_cast<int>(error));
    data.SetText(text);
}

int SFM::TempCloseSomeFile()
{
    for (SFM_File* f = m_files.GetTail(); f; f = f == m_files.GetHead() ? nullptr : static_cast<SFM_File*>(f->m_prev)) {
        if (f->MayBeTempClosed()) {
            f->TempClose();
            return 1;
        }
    }
    return 0;
}

SYS_String SFM::GetExternalFileName(int index, const char* name) { return m_directories[index] + name; }

// ---------------------------------------------------------------------------
// Profile settings: a small ini file with case-insensitive sections and keys.

static std::string g_profileFile;

void SFM::SetProfileFile(const char* path) { g_profileFile = path ? path : ""; }

SYS_String SFM::GetProfileFile()
{
    if (!g_profileFile.empty()) return SYS_String(g_profileFile.c_str());
    std::string program = "korvel";
    char exe[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = 0;
        const char* base = std::strrchr(exe, '/');
        program = base ? base + 1 : exe;
    }
    const char* home = std::getenv("KORVEL");
    std::string dir = home && *home ? home : ".";
    return SYS_String((dir + "/" + program + ".ini").c_str());
}

SYS_String SFM::ReadProfileString(const char* section, const char* key, const char* def)
{
    const SYS_String file = GetProfileFile();
    std::vector<char> buffer(4096);
    for (;;) {
        const plat::DWORD n = plat::GetPrivateProfileString(section, key, def ? def : "", buffer.data(),
                                                            static_cast<plat::DWORD>(buffer.size()), file);
        if (n + 2 < buffer.size() || buffer.size() >= (1u << 20)) break;
        buffer.resize(buffer.size() * 2);  // the value may have been cut
    }
    return SYS_String(buffer.data());
}

void SFM::SetProfileString(const char* section, const char* key, const char* value)
{
    plat::WritePrivateProfileString(section, key, value, GetProfileFile());
}

int SFM::GetProfileIntA(const char* section, const char* key, int def)
{
    return static_cast<int>(plat::GetPrivateProfileInt(section, key, def, GetProfileFile()));
}

void SFM::SetProfileInt(const char* section, const char* key, int value)
{
    SetProfileString(section, key, FormattedString("%d", value));
}

// The editor gets the path as one argument: no shell, no command line built
// from the path, so blanks or quotes in it change nothing.
void SFM::ShowFile(const char* path)
{
    SYS_String editor = ReadProfileString("general", "editor", "");
    editor.AllTrim("");
    if (editor.IsEmpty() || !path) return;
    plat::ProcessOptions options;
    options.wait = false;
    plat::run_process({std::string(static_cast<const char*>(editor)), std::string(SFM_NativePath(path))}, options);
}
