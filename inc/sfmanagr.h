// The process-wide file manager: every file registers with it; it keeps the
// files from most to least recently opened, turns every file event into a
// call of its listeners with an SFM_EventData, composes failure texts,
// answers the retry questions, and closes the least recently opened file
// temporarily when the process runs out of open files. It also owns the
// optional message database, a table of external directories, and the
// accessors of the program's profile settings.
#pragma once

#include "scc.h"
#include "scc_arr.h"
#include "sfmdir.h"
#include "sfmfile.h"
#include "sysstr.h"

class SFM_MessageDB;
class SFM_EventData;

class SFM_FileList : public SCC_SafeDList<SFM_File, 0, SCC_NullNotifier> {};
class SFM_DirArray : public SCC_Array<SFM_Directory> {};

class SFM {
public:
    // Event codes, and the answers of the listeners (0, 1, 2).
    enum EventCode : int {
        Nothing = 0,
        Yes = 1,
        Retry = 2,
        BeforeOpen = 101,
        Opened = 102,
        Closed = 103,
        TargetExists = 151,
        OpenFailed = 201,
        CloseFailed = 202,
        ReadFailed = 203,
        WriteFailed = 204,
        CopyFailed = 205,
        MoveFailed = 206,
        DeleteFailed = 207,
    };

    SFM();
    SFM(SFM& src);
    SFM& operator=(SFM& src);
    virtual ~SFM();

    static SFM* GetManager() { return Instance; }
    virtual void Initiate(const char* path);
    virtual int IsValid();

    EventCode Event(EventCode code, SFM_EventData& data);
    SCC_Event<SFM_EventData>* GetEvent() { return &m_event; }
    SFM_FileList& GetFileList() { return m_files; }
    SFM_MessageDB* GetMessageDB() const { return m_messages; }

    SYS_String GetExternalFileName(int index, const char* name);
    SYS_String ReadProfileString(const char* section, const char* key, const char* def);
    void SetProfileString(const char* section, const char* key, const char* value);
    int GetProfileIntA(const char* section, const char* key, int def);
    void SetProfileInt(const char* section, const char* key, int value);
    // Shows a file in the text editor named by the profile (section
    // "general", key "editor"); the editor is started with an argument
    // vector, never through a shell.
    void ShowFile(const char* path);

    // The profile file the accessors use; by default "<program>.ini" in the
    // directory named by KORVEL, else the working directory.
    static void SetProfileFile(const char* path);
    static SYS_String GetProfileFile();

    static SFM* Instance;
    static long InstanceCount;

private:
    void CreateMessage(EventCode code, SFM_EventData& data);
    int TempCloseSomeFile();
    SFM_File* FindFile(const SYS_String& name);

    SFM_FileList m_files;                // head: most recently opened
    SFM_MessageDB* m_messages;           // owned, null until Initiate
    SCC_Event<SFM_EventData> m_event;
    SFM_DirArray m_directories;
    bool m_ownsMessages;
};

class SFM_EventData {
public:
    SFM_EventData(const char* name1 = nullptr, const char* name2 = nullptr);
    SFM_EventData(const SFM_EventData&) = default;
    SFM_EventData& operator=(const SFM_EventData&) = default;
    ~SFM_EventData() = default;

    SYS_String GetFileName1() const { return m_name1; }
    SYS_String GetFileName2() const { return m_name2; }
    SFM::EventCode GetResult() const { return m_result; }
    void SetResult(SFM::EventCode result);
    SYS_String GetText() const;
    void SetText(const SYS_String& text) { m_text = text; }
    long GetError() const { return m_error; }
    void SetError(long error) { m_error = error; }

private:
    long m_error;              // errno when the event was raised
    SYS_String m_name1;        // the file concerned, or the source of a copy or move
    SYS_String m_name2;        // the target of a copy or move
    SYS_String m_text;         // the composed failure text
    SFM::EventCode m_result;   // the answer, 0 until a listener sets it
};
