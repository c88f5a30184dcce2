// The file manager: file events with composed failure texts and retry
// answers, the list of files by recency, temporary closing when the process
// runs out of files, the message database, external directories, profile
// settings and showing a file in the editor.
#include "sfmanagr.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "sfmmsgdb.h"

extern char** environ;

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

// The copy takes over the files and the listeners; the source keeps the
// message database it owns.
SFM::SFM(SFM& src) : m_messages(src.m_messages), m_event(src.m_event), m_directories(src.m_directories), m_ownsMessages(false)
{
    m_files.TakeOver(src.m_files);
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
    m_ownsMessages = false;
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

namespace {

std::string Trim(const std::string& s)
{
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        std::string line;
        int c;
        while ((c = std::fgetc(f)) != EOF) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += static_cast<char>(c);
            }
        }
        if (!line.empty()) lines.push_back(line);
        std::fclose(f);
    }
    return lines;
}

// Index of the key's line in the section, or -1; section is the index of
// the section header or -1.
void FindKey(const std::vector<std::string>& lines, const char* section, const char* key, int& sectionLine,
             int& keyLine)
{
    sectionLine = keyLine = -1;
    bool in = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string t = Trim(lines[i]);
        if (!t.empty() && t[0] == '[') {
            size_t close = t.find(']');
            std::string name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            in = strcasecmp(name.c_str(), section) == 0;
            if (in && sectionLine < 0) sectionLine = static_cast<int>(i);
            continue;
        }
        if (!in || t.empty() || t[0] == ';') continue;
        size_t eq = t.find('=');
        if (eq == std::string::npos) continue;
        if (strcasecmp(Trim(t.substr(0, eq)).c_str(), key) == 0) {
            keyLine = static_cast<int>(i);
            return;
        }
    }
}

}  // namespace

SYS_String SFM::ReadProfileString(const char* section, const char* key, const char* def)
{
    std::vector<std::string> lines = ReadLines(std::string(GetProfileFile()));
    int s, k;
    FindKey(lines, section ? section : "", key ? key : "", s, k);
    if (k < 0) return SYS_String(def ? def : "");
    std::string v = Trim(lines[k].substr(lines[k].find('=') + 1));
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
    return SYS_String(v.c_str());
}

void SFM::SetProfileString(const char* section, const char* key, const char* value)
{
    if (!section || !key) return;
    const std::string path(GetProfileFile());
    std::vector<std::string> lines = ReadLines(path);
    int s, k;
    FindKey(lines, section, key, s, k);
    std::string entry = std::string(key) + "=" + (value ? value : "");
    if (k >= 0) {
        if (value)
            lines[k] = entry;
        else
            lines.erase(lines.begin() + k);
    } else if (value) {
        if (s < 0) {
            lines.push_back(std::string("[") + section + "]");
            lines.push_back(entry);
        } else {
            size_t at = static_cast<size_t>(s) + 1;
            while (at < lines.size() && Trim(lines[at]).rfind('[', 0) != 0) ++at;
            while (at > static_cast<size_t>(s) + 1 && Trim(lines[at - 1]).empty()) --at;
            lines.insert(lines.begin() + static_cast<long>(at), entry);
        }
    }
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        for (const std::string& l : lines) std::fprintf(f, "%s\n", l.c_str());
        std::fclose(f);
    }
}

int SFM::GetProfileIntA(const char* section, const char* key, int def)
{
    SYS_String v = ReadProfileString(section, key, "");
    if (v.IsEmpty()) return def;
    return static_cast<int>(std::strtol(v, nullptr, 10));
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
    std::string program(static_cast<const char*>(editor));
    std::string file(static_cast<const char*>(SFM_NativePath(path)));
    char* argv[] = {program.data(), file.data(), nullptr};
    pid_t pid;
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0) {
        // The editor runs on its own; reap it without waiting for it here.
        int status;
        ::waitpid(pid, &status, WNOHANG);
    }
}
