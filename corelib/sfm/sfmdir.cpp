// Splitting paths into their parts, directory walks, and copying, moving and
// deleting files with the file manager's retry questions.
#include "sfmdir.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "sfmanagr.h"
#include "sfmfile.h"

static const char kDirPath[] = "sfm/sfmdir";

// DefaultSeparator is an index into this string, so 0 selects the backslash. Reordering the two
// characters would change what SeparatorFor falls back to and which trailing separator Search
// strips.
const SYS_String SFM_FilePath::DirectorySeparators("\\/");
const int SFM_FilePath::DefaultSeparator = 0;

static bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Turns every backslash into a slash for the system calls: "C:\dir/a" becomes "C:/dir/a". Null
// gives an empty string, and text without a backslash is returned as it is.
SYS_String SFM_NativePath(const char* path)
{
    SYS_String out(path ? path : "");
    const int n = out.GetLength();
    if (out.Find('\\') < 0) return out;
    std::string s(static_cast<const char*>(out), n);
    for (char& c : s)
        if (c == '\\') c = '/';
    return SYS_String(s.c_str());
}

// ---------------------------------------------------------------------------

void SFM_FilePath::Process(const char* path)
{
    const SYS_String text(path ? path : "");
    const int n = text.GetLength();
    m_basePath = "";
    // The first colon ends the base, wherever it stands. For "C:\dir\a.txt" the base is "C:", two
    // characters long, and the backslash after it belongs to the relative part.
    const int colon = text.Find(':');
    if (colon >= 0) {
        m_basePath = text.Left(colon + 1);
    } else if (n >= 3 && IsSeparator(text.GetAt(0)) && text.GetAt(0) == text.GetAt(1)) {
        // network prefix: \\server\share\ .
        const int s = text.FindOneOf(DirectorySeparators, 2);
        // With "\\srv\share\f" the separator after srv is at index 5 and the one after share at
        // 11, so the base is the first 12 characters. If either separator is absent, the whole
        // text is the base and the other parts stay empty.
        if (s < 0) {
            m_basePath = text;
        } else {
            const int t = text.FindOneOf(DirectorySeparators, s + 1);
            m_basePath = t < 0 ? text : text.Left(t + 1);
        }
    }
    const int l = m_basePath.GetLength();
    const int a = text.ReverseFindOneOf(DirectorySeparators, -2);
    SYS_String rest;
    // The last separator lies inside the base, or there is none (-1 against a length of 0), so no
    // relative part exists and everything after the base is the file name.
    if (a < l) {
        m_relPath = "";
        rest = text.Mid(l);
    } else {
        // The relative part keeps its closing separator, which lets Regenerate join the parts
        // without adding one. In "C:\dir\a.txt", l is 2 and a is 6, so five characters, "\dir\",
        // are taken and "a.txt" remains.
        m_relPath = text.Mid(l, a - l + 1);
        rest = text.Mid(a + 1);
    }
    // The dot is looked for in the last component alone, so dots in directory names do not count.
    // "a.tar.gz" splits into "a.tar" and ".gz"; ".profile" has an empty name and is all extension.
    const int dot = rest.ReverseFind('.', -2);
    if (dot >= 0) {
        m_name = rest.Left(dot);
        m_ext = rest.Mid(dot);
    } else {
        m_name = rest;
        m_ext = "";
    }
    Regenerate();
}

// m_nameExt and m_path are derived from the four parts. Any method that changes a part directly
// must call this before it returns, or the path read by the others is stale.
void SFM_FilePath::Regenerate()
{
    m_nameExt = m_name + m_ext;
    m_path = m_basePath + m_relPath + m_nameExt;
}

// Picks the last separator already used in text, so that "a/b" is extended with a slash and "a\b"
// with a backslash. Text without a separator gets the default one.
char SFM_FilePath::SeparatorFor(const SYS_String& text) const
{
    const int a = text.ReverseFindOneOf(DirectorySeparators, -2);
    return a >= 0 ? text.GetAt(a) : DirectorySeparators.GetAt(DefaultSeparator);
}

// A path such as "/usr/x" has an empty base, because its leading slash goes into the relative
// part. The first character therefore has to be tested as well.
int SFM_FilePath::IsRooted() const { return !m_basePath.IsEmpty() || (m_path.GetLength() > 0 && m_path.GetAt(0) == '/'); }

SYS_String SFM_FilePath::operator=(const char* path)
{
    Process(path);
    return m_path;
}

// With a path the object is parsed anew and loses its former contents; with null the current part
// is just read. The other getters follow the same rule.
SYS_String SFM_FilePath::GetBasePath(const char* path)
{
    if (path) Process(path);
    return m_basePath;
}
SYS_String SFM_FilePath::GetRelPath(const char* path)
{
    if (path) Process(path);
    return m_relPath;
}
SYS_String SFM_FilePath::GetFileDirectory(const char* path)
{
    if (path) Process(path);
    return m_basePath + m_relPath;
}
SYS_String SFM_FilePath::GetFileName(const char* path)
{
    if (path) Process(path);
    return m_name;
}
SYS_String SFM_FilePath::GetFileExtension(const char* path)
{
    if (path) Process(path);
    return m_ext;
}
SYS_String SFM_FilePath::GetFileNameExt(const char* path)
{
    if (path) Process(path);
    return m_nameExt;
}

// The value is parsed as a whole path and its base alone is taken: "D:\x\y.txt" changes the base
// to "D:" and leaves the other parts as they were. The setters below pick their part in the same
// way.
SYS_String SFM_FilePath::SetBasePath(const char* value)
{
    m_basePath = SFM_FilePath(value).m_basePath;
    Regenerate();
    return m_path;
}
// A last component without a separator after it counts as a file name. "sub/x" therefore sets
// "sub/", while plain "sub" sets an empty relative part.
SYS_String SFM_FilePath::SetRelPath(const char* value)
{
    m_relPath = SFM_FilePath(value).m_relPath;
    Regenerate();
    return m_path;
}
SYS_String SFM_FilePath::SetFileDirectory(const char* value)
{
    SFM_FilePath v(value);
    m_basePath = v.m_basePath;
    m_relPath = v.m_relPath;
    Regenerate();
    return m_path;
}
SYS_String SFM_FilePath::SetFileName(const char* value)
{
    m_name = SFM_FilePath(value).m_name;
    Regenerate();
    return m_path;
}
SYS_String SFM_FilePath::SetFileExtension(const char* value)
{
    SYS_String v(value ? value : "");
    // Without a leading dot the text would be parsed as a name and the extension would come out
    // empty. "txt" and ".txt" both give ".txt", while "tar.gz" becomes ".tar.gz" and yields ".gz",
    // since the last dot decides.
    if (v.IsEmpty() || v.GetAt(0) != '.') v = SYS_String(".") + v;
    m_ext = SFM_FilePath(v).m_ext;
    Regenerate();
    return m_path;
}
SYS_String SFM_FilePath::SetFileNameExt(const char* value)
{
    SFM_FilePath v(value);
    m_name = v.m_name;
    m_ext = v.m_ext;
    Regenerate();
    return m_path;
}

// The forms with two arguments first load path into this object and then change one part, so
// whatever the object held before is lost.
SYS_String SFM_FilePath::SetBasePath(const char* path, const char* value)
{
    Process(path);
    return SetBasePath(value);
}
SYS_String SFM_FilePath::SetRelPath(const char* path, const char* value)
{
    Process(path);
    return SetRelPath(value);
}
SYS_String SFM_FilePath::SetFileDirectory(const char* path, const char* value)
{
    Process(path);
    return SetFileDirectory(value);
}
SYS_String SFM_FilePath::SetFileName(const char* path, const char* value)
{
    Process(path);
    return SetFileName(value);
}
SYS_String SFM_FilePath::SetFileExtension(const char* path, const char* value)
{
    Process(path);
    return SetFileExtension(value);
}
SYS_String SFM_FilePath::SetFileNameExt(const char* path, const char* value)
{
    Process(path);
    return SetFileNameExt(value);
}

// Each empty part is filled on its own. "b.txt" with the default "C:\dir\a.log" becomes
// "C:\dir\b.txt": base and directory come from the default, name and extension stay.
SYS_String SFM_FilePath::SetDefault(const char* path)
{
    SFM_FilePath d(path);
    if (m_basePath.IsEmpty()) m_basePath = d.m_basePath;
    if (m_relPath.IsEmpty()) m_relPath = d.m_relPath;
    if (m_name.IsEmpty()) m_name = d.m_name;
    if (m_ext.IsEmpty()) m_ext = d.m_ext;
    Regenerate();
    return m_path;
}

// Places a path without a base inside directory. An absolute path of this
// system ("/...") stays as it is, like a path with a drive.
SYS_String SFM_FilePath::SetDefPath(const char* directory)
{
    if (IsRooted()) return m_path;
    SFM_FilePath d(directory);
    // The last component of directory is taken as a directory too, even without a closing
    // separator: "/home/u" splits into "/home/" and "u", and "sub/a.txt" ends up as
    // "/home/u/sub/a.txt".
    SYS_String rel = d.m_relPath + d.m_nameExt;
    // An empty rel gets no separator; otherwise an empty directory would put one in front of a
    // relative path.
    if (!rel.IsEmpty() && !IsSeparator(rel.GetAt(rel.GetLength() - 1))) rel += SeparatorFor(d.m_path);
    m_basePath = d.m_basePath;
    m_relPath = rel + m_relPath;
    Regenerate();
    return m_path;
}

void SFM_FilePath::AddSeparator()
{
    if (m_path.IsEmpty() || IsSeparator(m_path.GetAt(m_path.GetLength() - 1))) return;
    // Parsing the longer text again keeps the parts in step with m_path; appending to m_path alone
    // would be undone by the next Regenerate.
    Process(m_path + SeparatorFor(m_path));
}

// ---------------------------------------------------------------------------

SFM_Directory::SFM_Directory(const SFM_Directory& src) : SFM_FilePath(src) {}

// Changes the path parts alone. A walk already started goes on in the directory and with the
// pattern stored in its SFM_FindData.
SFM_Directory& SFM_Directory::operator=(const char* path)
{
    Process(path);
    return *this;
}

SFM_Directory& SFM_Directory::operator=(const SYS_String& path)
{
    Process(path);
    return *this;
}

// A search in progress stays with its own object.
SFM_Directory& SFM_Directory::operator=(const SFM_Directory& src)
{
    if (this != &src) SFM_FilePath::operator=(src);
    return *this;
}

SFM_Directory::~SFM_Directory()
{
    // A walk given up halfway still holds its directory handle, and deleting the record is
    // preceded by closing it. A search that was not used may be null here, which CloseSearch and
    // delete both accept.
    CloseSearch(m_entrySearch);
    CloseSearch(m_subdirSearch);
    delete m_entrySearch;
    delete m_subdirSearch;
}

// The working directory, however long, with a trailing separator.
SYS_String SFM_Directory::GetCurDir()
{
    std::vector<char> buffer(257);
    // ERANGE means the buffer is too short, so it grows from 257 to 514, 1028 and so on. Any other
    // error, such as a working directory that was removed, gives an empty string.
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) return SYS_String();
        buffer.resize(buffer.size() * 2);
    }
    SYS_String dir(buffer.data());
    // The root "/" already ends in a separator and gets no second one.
    if (dir.IsEmpty() || !IsSeparator(dir.GetAt(dir.GetLength() - 1))) dir += '/';
    return dir;
}

// Joins on a parsed copy, so the directory itself is unchanged. On "/home/u", "a.txt" gives
// "/home/u/a.txt", while "/etc/x" is returned as it is.
SYS_String SFM_Directory::operator+(const char* name) const
{
    SFM_FilePath p(name);
    if (p.IsRooted()) return p;
    return p.SetDefPath(m_path);
}

void SFM_Directory::CloseSearch(SFM_FindData* data)
{
    if (data && data->handle) {
        ::closedir(static_cast<DIR*>(data->handle));
        // Clearing the handle makes a second close harmless and lets Search see that no walk is in
        // progress. The record itself is kept for reuse.
        data->handle = nullptr;
    }
}

// Only '*' and '?' are wildcards of a name pattern: every other character,
// '[' included, stands for itself. "*.*" is every name, with or without a dot.
static SYS_String NamePattern(const SYS_String& name)
{
    if (name == "*.*") return SYS_String("*");
    SYS_String out;
    for (const char* p = name; *p; ++p) {
        // fnmatch would read '[' as the start of a character set, so it is escaped: "a[1]*"
        // becomes "a\[1]*" and matches names that begin with "a[1]".
        if (*p == '[') out += '\\';
        out += *p;
    }
    return out;
}

// kind 0 every entry, 1 files only, 2 subdirectories other than . and ..
char* SFM_Directory::Search(SFM_FindData*& data, const char* pattern, int kind)
{
    // A pattern starts a new walk and returns its first match; null continues the walk held in
    // data. The record is created on first use, and the pointer returned is its name buffer, which
    // the next match overwrites.
    if (!data) data = new SFM_FindData;
    if (pattern) {
        // The handle of an earlier walk must be closed here, because opendir below replaces it.
        CloseSearch(data);
        SYS_String pat(pattern);
        if (!pat.IsEmpty() && pat.GetAt(pat.GetLength() - 1) == DirectorySeparators.GetAt(DefaultSeparator))
            pat = pat.Left(pat.GetLength() - 1);
        SFM_FilePath full(pat);
        full.SetDefPath(m_path);
        SYS_String dir = full.GetFileDirectory();
        // A bare name with an empty directory path leaves no directory part, and opendir fails on
        // an empty string, so the working directory is named explicitly.
        data->directory = SFM_NativePath(dir.IsEmpty() ? "." : static_cast<const char*>(dir));
        data->pattern = NamePattern(full.GetFileNameExt());
        data->handle = ::opendir(data->directory);
        // A directory that cannot be opened gives the same null as one without a match.
        if (!data->handle) return nullptr;
    }
    if (!data->handle) return nullptr;
    while (struct dirent* e = ::readdir(static_cast<DIR*>(data->handle))) {
        // With no flags set, '*' also matches names with a leading dot, so a walk over every entry
        // reports "." and ".." too.
        if (::fnmatch(data->pattern, e->d_name, 0) != 0) continue;
        SYS_String full = data->directory + "/" + e->d_name;
        struct stat st;
        bool isDir = false;
        // stat follows symbolic links, so a link to a directory counts as a directory. For a link
        // whose target is gone it fails, and the type comes from the directory entry instead.
        if (::stat(full, &st) == 0) {
            isDir = S_ISDIR(st.st_mode);
            data->size = static_cast<uint64_t>(st.st_size);
            data->writeTime = st.st_mtime;
            data->accessTime = st.st_atime;
            data->creationTime = st.st_ctime;
        } else {
            isDir = e->d_type == DT_DIR;
        }
        data->attributes = isDir ? 0x10 : 0;
        if (kind == 1 && isDir) continue;
        if (kind == 2 && (!isDir || !std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, ".."))) continue;
        std::snprintf(data->name, sizeof data->name, "%s", e->d_name);
        return data->name;
    }
    // The end of the walk releases the handle at once, so further calls with null stop at the
    // handle test above.
    CloseSearch(data);
    return nullptr;
}

char* SFM_Directory::GetNextEntry(const char* pattern) { return Search(m_entrySearch, pattern, 0); }

// Shares its search with GetNextEntry, so a pattern given to one ends the walk of the other.
// GetNextSubdir has its own, and a loop over subdirectories may contain one over files on the same
// object.
char* SFM_Directory::GetNextFile(const char* pattern) { return Search(m_entrySearch, pattern, 1); }

char* SFM_Directory::GetNextSubdir(const char* pattern) { return Search(m_subdirSearch, pattern, 2); }

// Accepts wildcards, and a directory of that name does not count. It uses and then closes the
// entry search, so it must not be called inside a GetNextFile or GetNextEntry loop on the same
// object.
int SFM_Directory::FileExists(const char* pattern)
{
    int found = GetNextFile(pattern) != nullptr;
    CloseSearch(m_entrySearch);
    return found;
}

int SFM_Directory::DirExists(const char* pattern)
{
    int found = GetNextSubdir(pattern) != nullptr;
    CloseSearch(m_subdirSearch);
    return found;
}

// A path without a base takes the directory's base only (its drive).
SYS_String SFM_Directory::Resolve(const char* path) const
{
    SFM_FilePath p(path);
    // With the directory "C:\dir", "b.txt" becomes "C:b.txt"; with "/home/u", which has no base,
    // it stays "b.txt".
    if (p.GetBasePath().IsEmpty()) p.SetBasePath(m_path);
    return p;
}

// Copies source to target; 1 only when every byte was read and written and
// the target was closed cleanly. An empty source gives an empty target.
int SFM_Directory::_CopyFile(const char* source, const char* target)
{
    // Copying a file onto itself would truncate it before it is read.
    struct stat a, b;
    // Device and inode together identify a file, so two names for it, by hard or symbolic link,
    // are recognised as well. A target that does not exist yet fails stat and the copy goes on.
    if (::stat(SFM_NativePath(source), &a) == 0 && ::stat(SFM_NativePath(target), &b) == 0 && a.st_dev == b.st_dev &&
        a.st_ino == b.st_ino)
        return 0;
    // The source is opened before the target, since mode "wb" empties an existing target and a
    // missing source must not cost it its contents.
    SFM_File in(source, "rb");
    if (!in.IsOpen()) return 0;
    SFM_File out(target, "wb");
    if (!out.IsOpen()) return 0;
    long length = in.GetLength();
    if (length < 0) return 0;
    // An empty file still gets a block of 1, because Read returns at once for a count of 0. A file
    // of 250000 bytes is read as 100000, 100000 and 50000, and the short last block ends the loop;
    // one of 40 bytes needs a second read that returns 0.
    const long block = length < 100000 ? (length > 0 ? length : 1) : 100000;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[block]);
    if (!buffer) return 0;
    long copied = 0;
    for (;;) {
        long n = in.Read(buffer.get(), block);
        if (n > 0 && !out.Write(buffer.get(), n)) return 0;
        copied += n;
        if (n < block) {
            if (!in.Eof()) return 0;  // short block without end of file: read error
            break;
        }
    }
    if (copied < length) return 0;
    in.Close();
    // Buffered bytes may reach the disk only now, so a full disk can first show in the result of
    // closing the target.
    return out.Close();
}

int SFM_Directory::CopyFileA(const char* source, const char* target, int overwrite)
{
    SFM* m = SFM::Instance;
    if (!SSM_Check(m != nullptr, "", kDirPath, 300)) return 0;
    const SYS_String src = Resolve(source), dst = Resolve(target);
    SFM_EventData data(src, dst);
    // The question is put once, before the first attempt, and any answer but Yes gives up. Retries
    // after a failed copy do not ask it again.
    if (FileExists(target) && !overwrite && m->Event(SFM::TargetExists, data) != SFM::Yes) return 0;
    for (;;) {
        if (_CopyFile(src, dst)) return 1;
        SFM_EventData failed(src, dst);
        if (m->Event(SFM::CopyFailed, failed) != SFM::Retry) return 0;
    }
}

// The source is deleted only after a complete copy.
int SFM_Directory::MoveFileA(const char* source, const char* target, int overwrite)
{
    SFM* m = SFM::Instance;
    if (!SSM_Check(m != nullptr, "", kDirPath, 330)) return 0;
    const SYS_String src = Resolve(source), dst = Resolve(target);
    SFM_EventData data(src, dst);
    if (FileExists(target) && !overwrite && m->Event(SFM::TargetExists, data) != SFM::Yes) return 0;
    while (!_CopyFile(src, dst)) {
        SFM_EventData failed(src, dst);
        if (m->Event(SFM::MoveFailed, failed) != SFM::Retry) return 0;
    }
    // A move is a copy followed by a delete, even within one file system. A result of 0 can
    // therefore also mean that the target is complete but the source could not be deleted.
    return DeleteFileA(src);
}

int SFM_Directory::DeleteFileA(const char* path)
{
    SFM* m = SFM::Instance;
    if (!SSM_Check(m != nullptr, "", kDirPath, 360)) return 0;
    const SYS_String p = Resolve(path);
    for (;;) {
        // Cleared before each attempt, so that an error number seen while the event is handled
        // does not stem from an earlier call. On POSIX, remove also deletes an empty directory.
        errno = 0;
        if (std::remove(SFM_NativePath(p)) == 0) return 1;
        SFM_EventData data(p, nullptr);
        if (m->Event(SFM::DeleteFailed, data) != SFM::Retry) return 0;
    }
}

// The parent must exist already, and an existing directory gives 0. The process's umask reduces
// the 0777 permissions.
int SFM_Directory::MakeDirectory(SYS_String path) { return ::mkdir(SFM_NativePath(path), 0777) == 0; }

// Creates every missing directory of path; the result is that of the last
// creation (0 when the deepest directory existed already).
int SFM_Directory::MakePath(SYS_String path)
{
    if (path.IsEmpty()) return 0;
    // The loop acts at separators, so the last component needs one after it: "a/b" becomes "a/b\"
    // and yields the prefixes "a" and "a/b".
    if (!IsSeparator(path.GetAt(path.GetLength() - 1))) path += '\\';
    int result = 1;
    for (int i = 0; i < path.GetLength(); ++i) {
        if (!IsSeparator(path.GetAt(i))) continue;
        SYS_String prefix = path.Left(i);
        // Nothing is to be created for a leading separator or for a drive such as "C:".
        if (prefix.IsEmpty() || prefix.GetAt(prefix.GetLength() - 1) == ':') continue;
        // A failure does not stop the loop, because a parent that already exists fails as well; a
        // real error shows in the deeper creations.
        result = MakeDirectory(prefix);
    }
    return result;
}
