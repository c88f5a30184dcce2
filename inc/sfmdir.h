// File paths split into base (drive or network prefix), relative directory,
// name and extension, and directories: walking entries, testing, joining
// names, and copying, moving and deleting files with the file manager's
// retry protocol. Stored names keep the drive, UNC and backslash rules;
// "/" is a separator too, and every call into the file system goes through
// SFM_NativePath.
#pragma once

#include <cstdint>

#include "sysstr.h"

// The path as this system's file calls take it: backslashes become slashes.
SYS_String SFM_NativePath(const char* path);

class SFM_FilePath {
public:
    static const SYS_String DirectorySeparators;  // backslash, then slash
    static const int DefaultSeparator;            // index of the separator added: the backslash

    SFM_FilePath() = default;
    SFM_FilePath(const char* path) { Process(path); }
    SFM_FilePath(const SFM_FilePath&) = default;
    SFM_FilePath& operator=(const SFM_FilePath&) = default;
    virtual ~SFM_FilePath() = default;

    SYS_String operator=(const char* path);
    operator const char*() const { return m_path; }
    operator SYS_String() const { return m_path; }
    int IsEmpty() const { return m_path.IsEmpty(); }

    SYS_String GetBasePath(const char* path = nullptr);
    SYS_String GetRelPath(const char* path = nullptr);
    SYS_String GetFileDirectory(const char* path = nullptr);
    SYS_String GetFileName(const char* path = nullptr);
    SYS_String GetFileExtension(const char* path = nullptr);
    SYS_String GetFileNameExt(const char* path = nullptr);

    SYS_String SetBasePath(const char* value);
    SYS_String SetBasePath(const char* path, const char* value);
    SYS_String SetRelPath(const char* value);
    SYS_String SetRelPath(const char* path, const char* value);
    SYS_String SetFileDirectory(const char* value);
    SYS_String SetFileDirectory(const char* path, const char* value);
    SYS_String SetFileName(const char* value);
    SYS_String SetFileName(const char* path, const char* value);
    SYS_String SetFileExtension(const char* value);
    SYS_String SetFileExtension(const char* path, const char* value);
    SYS_String SetFileNameExt(const char* value);
    SYS_String SetFileNameExt(const char* path, const char* value);

    SYS_String SetDefault(const char* path);
    SYS_String SetDefPath(const char* directory);
    void AddSeparator();

    // 1 when the path has a base path or is an absolute path of this system.
    int IsRooted() const;

protected:
    // Splits the text into the parts and regenerates the full path.
    virtual void Process(const char* path);
    void Regenerate();
    // The separator to add: the one the path already uses, else the default.
    char SeparatorFor(const SYS_String& text) const;

    SYS_String m_path;
    SYS_String m_basePath;
    SYS_String m_relPath;
    SYS_String m_nameExt;
    SYS_String m_name;
    SYS_String m_ext;
};

// Directory search record: attributes (0x10 a subdirectory), times, size,
// the entry name, and the search handle (null when no search is open).
struct SFM_FindData {
    uint32_t attributes = 0;
    int64_t creationTime = 0, accessTime = 0, writeTime = 0;
    uint64_t size = 0;
    char name[260] = {};
    void* handle = nullptr;   // the open directory stream
    SYS_String directory;     // the directory searched (native form)
    SYS_String pattern;       // the name pattern
};

class SFM_Directory : public SFM_FilePath {
public:
    SFM_Directory() = default;
    SFM_Directory(const char* path) : SFM_FilePath(path) {}
    SFM_Directory(const SFM_Directory& src);
    SFM_Directory& operator=(const char* path);
    SFM_Directory& operator=(const SYS_String& path);
    SFM_Directory& operator=(const SFM_Directory& src);
    ~SFM_Directory() override;

    static SYS_String GetCurDir();
    SYS_String operator+(const char* name) const;

    char* GetNextEntry(const char* pattern = nullptr);
    char* GetNextFile(const char* pattern = nullptr);
    char* GetNextSubdir(const char* pattern = nullptr);
    int FileExists(const char* pattern);
    int DirExists(const char* pattern);

    int CopyFileA(const char* source, const char* target, int overwrite);
    int MoveFileA(const char* source, const char* target, int overwrite);
    int DeleteFileA(const char* path);
    static int MakeDirectory(SYS_String path);
    static int MakePath(SYS_String path);

private:
    static int _CopyFile(const char* source, const char* target);
    SYS_String Resolve(const char* path) const;
    char* Search(SFM_FindData*& data, const char* pattern, int kind);
    static void CloseSearch(SFM_FindData* data);

    SFM_FindData* m_entrySearch = nullptr;
    SFM_FindData* m_subdirSearch = nullptr;
};
