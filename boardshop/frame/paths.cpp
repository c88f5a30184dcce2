// Program paths fixed at start-up (program, start-up and home directories,
// settings, defaults, help and read-me files) and the path operations the
// whole program uses. Both '/' and '\' separate directories when a path is
// taken apart; this platform's separator is used when one is added. Paths
// keep their case: the file system here tells upper and lower case apart.
#include "frame/frame.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kSep = '/';
constexpr int kKorvelVarMax = 258;  // longer KORVEL values are cut

// path_init_program ends the three directories with a separator, because file names are appended
// to them directly. Code that wants the bare directory has to copy it and strip the separator.
char g_program_dir[kPathSize];
char g_startup_dir[kPathSize];
char g_home_dir[kPathSize];
char g_settings_file[kPathSize];
char g_defaults_file[kPathSize];
char g_help_file[kPathSize];
char g_readme[kPathSize];

bool is_sep(char c)
{
    return c == '/' || c == '\\';
}

// Splits a path into drive, directory (with its trailing separator), name and
// extension (with its dot). Drives exist only as "X:" prefixes.
struct PathParts {
    std::string drive, dir, name, ext;
};

// The pieces put together again give the path back, which the functions below rely on.
// "C:\lib\a.b.txt" becomes "C:", "\lib\", "a.b" and ".txt". A null path gives four empty parts.
PathParts split(const char* path)
{
    PathParts p;
    if (!path)
        return p;
    std::string s = path;
    std::size_t pos = 0;
    if (s.size() >= 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0]))) {
        p.drive = s.substr(0, 2);
        pos = 2;
    }
    std::size_t last_sep = std::string::npos;
    for (std::size_t i = pos; i < s.size(); ++i)
        if (is_sep(s[i]))
            last_sep = i;
    std::size_t name_start = pos;
    if (last_sep != std::string::npos) {
        p.dir = s.substr(pos, last_sep + 1 - pos);
        name_start = last_sep + 1;
    }
    std::string file = s.substr(name_start);
    std::size_t dot = file.rfind('.');
    // The last dot starts the extension unless it is the first character, so ".profile" is a name
    // without an extension.
    if (dot != std::string::npos && dot > 0) {
        p.name = file.substr(0, dot);
        p.ext = file.substr(dot);
    } else if (dot == 0 && file.size() > 1 && file.find('.', 1) == std::string::npos &&
               file != "..") {
        p.name = file;  // a dot file is a name
    } else {
        p.name = file;
    }
    return p;
}

void paths_put(char* dst, int size, const std::string& s)
{
    str_copy_n(dst, s.c_str(), size);
}

// Leaves the string as it is when there is no room for the separator and the terminator. An empty
// string becomes "/", the root, so a caller for whom empty means "no directory" must test for that
// first, as path_default_dir does.
void ensure_sep(char* dir, int size)
{
    int len = str_length(dir);
    if (len == 0 || !is_sep(dir[len - 1]))
        if (len + 1 < size) {
            dir[len] = kSep;
            dir[len + 1] = '\0';
        }
}

bool file_or_dir_exists(const char* path)
{
    struct stat st;
    return path && *path && ::stat(path, &st) == 0;
}

bool has_wildcard(const char* s)
{
    return std::strpbrk(s, "*?") != nullptr;
}

// Shared search of path_find_first / path_find_again.
struct SharedSearch {
    std::vector<std::string> names;
    std::size_t next = 0;
};
// There is one such search for the whole program: a new path_find_first discards the names left
// from the one before.
SharedSearch g_shared_search;

struct NumberedSearch {
    int number;
    std::vector<PathFindRecord> entries;
    std::size_t next;
};
// Holds each search from path_find_open until path_find_close, so several can run side by side.
std::vector<NumberedSearch> g_searches;
int g_next_search_number = 1;

// Takes the whole result at once, so later changes on disk do not disturb a search in progress.
// Only the last part of the pattern is matched; wildcards in the directory part are not expanded.
// Nothing found and a directory that cannot be opened both give an empty list.
std::vector<PathFindRecord> list_matches(const char* pattern)
{
    std::vector<PathFindRecord> out;
    if (!pattern || !*pattern)
        return out;
    PathParts p = split(pattern);
    std::string dir = p.drive + p.dir;
    // A path without a name part lists every name; the mask is made once,
    // never copied over another string.
    const std::string mask = p.name.empty() && p.ext.empty() ? std::string("*") : p.name + p.ext;
    // Without a wildcard a single stat decides, and the name must match in case, unlike the
    // wildcard search below.
    if (!has_wildcard(mask.c_str())) {
        std::string full = dir + mask;
        struct stat st;
        if (::stat(full.c_str(), &st) == 0) {
            PathFindRecord r{};
            r.attributes = S_ISDIR(st.st_mode) ? kFileAttrDirectory : kFileAttrNormal;
            r.write_time = std::int64_t(st.st_mtime);
            r.size = std::uint64_t(st.st_size);
            str_copy_n(r.name, mask.c_str(), sizeof r.name);
            str_copy_n(r.short_name, mask.c_str(), sizeof r.short_name);
            out.push_back(r);
        }
        return out;
    }
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return out;
    // "*.*" matches every name, as the platform's searches do.
    bool all = mask == "*.*";
    while (dirent* e = ::readdir(d)) {
        // FNM_CASEFOLD lets "*.CAM" match "board.cam". Since FNM_PERIOD is not set, "*" also takes
        // names that begin with a dot, "." and ".." among them.
        if (!all && ::fnmatch(mask.c_str(), e->d_name, FNM_CASEFOLD) != 0)
            continue;
        std::string full = dir + e->d_name;
        struct stat st;
        // An entry that cannot be examined, such as a link to a file that is gone, is left out and
        // the listing goes on.
        if (::stat(full.c_str(), &st) != 0)
            continue;
        PathFindRecord r{};
        r.attributes = S_ISDIR(st.st_mode) ? kFileAttrDirectory : kFileAttrNormal;
        r.write_time = std::int64_t(st.st_mtime);
        r.size = std::uint64_t(st.st_size);
        str_copy_n(r.name, e->d_name, sizeof r.name);
        str_copy_n(r.short_name, e->d_name, sizeof r.short_name);
        out.push_back(r);
    }
    ::closedir(d);
    return out;
}

// path_find_program refuses a name with any other extension.
const char* const kProgramExts[] = {".exe", ".com", ".pif"};

// The directories of a search-path list; ';' separates them, and ':' too as
// this system writes PATH.
std::vector<std::string> split_path_list(const std::string& list)
{
    std::vector<std::string> dirs;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find_first_of(";:", start);
        if (end == std::string::npos)
            end = list.size();
        // Empty pieces are dropped, so "/bin::/usr/bin" gives two directories. path_search relies
        // on this when it calls back() on each one.
        if (end > start)
            dirs.push_back(list.substr(start, end - start));
        // When no separator is left, end is the list's size, so start moves past it and the loop
        // ends.
        start = end + 1;
    }
    return dirs;
}

// Asks for a regular file, so a directory that happens to bear the program's name does not count.
bool search_dir_for(const std::string& dir, const std::string& name)
{
    if (dir.empty())
        return false;
    std::string full = dir;
    if (!is_sep(full.back()))
        full += kSep;
    full += name;
    struct stat st;
    return ::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// ---- start-up set-up ------------------------------------------------------

void path_init_program(const char* program_file)
{
    // 1. Program directory, with a heap copy for the message file.
    path_dir_of(program_file, g_program_dir);
    // A program started by its bare name has no directory part, so the current directory stands in
    // for it.
    if (!*g_program_dir)
        path_current_dir(g_program_dir);
    ensure_sep(g_program_dir, kPathSize);
    app_program_dir_keep(g_program_dir);

    // 2. Start-up directory.
    path_current_dir(g_startup_dir);
    ensure_sep(g_startup_dir, kPathSize);

    // 3. Home directory.
    const char* korvel = std::getenv("KORVEL");
    // KORVEL sets the home directory when it is present and not empty; otherwise home is the
    // start-up directory, which is why step 2 comes first.
    if (korvel && *korvel)
        str_copy_n(g_home_dir, korvel, kKorvelVarMax + 1);
    else
        str_copy_n(g_home_dir, g_startup_dir, kPathSize);
    ensure_sep(g_home_dir, kPathSize);

    // 4. Settings file: the program's name with ".ini", home first.
    char ini_name[kPathSize];
    path_name_ext(program_file, ini_name);
    path_strip_ext(ini_name);
    str_append_n(ini_name, ".ini", kPathSize);
    // For a program file "shop.exe" this looks for "shop.ini" in the home, start-up and program
    // directories in turn. If none has it, the result names a file in the home directory that does
    // not exist yet.
    path_find_file(g_home_dir, g_startup_dir, g_program_dir, ini_name, g_home_dir, g_settings_file);

    // 5-7.
    path_defaults_locate();
    path_help_locate();
    str_copy_n(g_readme, g_program_dir, kPathSize);
    str_append_n(g_readme, "read.me", kPathSize);
}

void path_defaults_locate()
{
    // The fallback is the home directory (already looked in), so a file of
    // that name in whatever directory is current is never taken.
    char found[kPathSize];
    // path_find_file also returns a path when it finds nothing, so the result has to be tested
    // with path_exists before it is taken.
    path_find_file(g_home_dir, g_startup_dir, g_program_dir, "korvel.cam", g_home_dir, found);
    if (path_exists(found)) {
        str_copy_n(g_defaults_file, found, kPathSize);
        return;
    }
    path_find_file(g_home_dir, g_startup_dir, g_program_dir, "korvel.pcb", g_home_dir, found);
    if (path_exists(found)) {
        char copy[kPathSize];
        // The copy goes into the directory where "korvel.pcb" was found, which need not be the
        // home directory. The old file stays in place, and a later run finds "korvel.cam" first.
        path_dir_of(found, copy);
        str_append_n(copy, "korvel.cam", kPathSize);
        path_copy_file(found, copy);
        str_copy_n(g_defaults_file, copy, kPathSize);
        return;
    }
    // With neither file present, the setting still names a place in the home directory.
    str_copy_n(g_defaults_file, g_home_dir, kPathSize);
    str_append_n(g_defaults_file, "korvel.cam", kPathSize);
}

// Does not test that the file exists, and uses the program directory, so that must be set before.
void path_help_locate()
{
    str_copy_n(g_help_file, g_program_dir, kPathSize);
    str_append_n(g_help_file, "trelo.hlp", kPathSize);
}

const char* path_program_dir() { return g_program_dir; }
const char* path_startup_dir() { return g_startup_dir; }
const char* path_home_dir() { return g_home_dir; }
const char* path_settings_file() { return g_settings_file; }
const char* path_defaults_file() { return g_defaults_file; }
const char* path_help_file() { return g_help_file; }
const char* path_readme() { return g_readme; }

// Clears the fixed paths but leaves searches that are still open.
void path_reset_for_test()
{
    g_program_dir[0] = g_startup_dir[0] = g_home_dir[0] = '\0';
    g_settings_file[0] = g_defaults_file[0] = g_help_file[0] = g_readme[0] = '\0';
}

// ---- taking paths apart and putting them together -------------------------

char* path_dir_of(const char* path, char* dst)
{
    PathParts p = split(path);
    paths_put(dst, kPathSize, p.drive + p.dir);
    return dst;
}

// Gives an empty string when there is no application state or the design has no file name; callers
// test the first character. A file name without a directory gives an empty string too.
char* path_design_dir(const AppState* app, char* dst)
{
    dst[0] = '\0';
    if (app && app->file_names[kEditorCam][0])
        path_dir_of(app->file_names[kEditorCam], dst);
    return dst;
}

// Changes bare names and nothing else: with a design in "/work/", "a.lst" becomes "/work/a.lst",
// while "out/a.lst" stays as it is.
char* path_beside_design(const AppState* app, char* path)
{
    char dir[kPathSize];
    if (path && *path_design_dir(app, dir))
        path_default_dir(path, dir);
    return path;
}

// Prefers the design's directory when the caller has nothing better than the start-up directory;
// any other directory is passed through unchanged. Because path_design_dir empties dst before dir
// is copied, the two must not share a buffer.
const char* path_start_dir(const AppState* app, const char* dir, char* dst)
{
    char startup[kPathSize], given[kPathSize];
    str_copy_n(startup, path_startup_dir(), kPathSize);
    path_strip_slash(startup);
    str_copy_n(given, dir ? dir : "", kPathSize);
    // Both sides lose their trailing separator first, so "/work" and "/work/" compare as equal.
    path_strip_slash(given);
    const bool from_startup = !given[0] || std::strcmp(given, startup) == 0;
    if (from_startup && *path_design_dir(app, dst)) {
        path_strip_slash(dst);
        return dst;
    }
    str_copy_n(dst, dir ? dir : "", kPathSize);
    return dst;
}

char* path_name_ext(const char* path, char* dst)
{
    PathParts p = split(path);
    paths_put(dst, kPathSize, p.name + p.ext);
    return dst;
}

char* path_strip_dir(char* path)
{
    if (!path)
        return path;
    PathParts p = split(path);
    paths_put(path, kPathSize, p.name + p.ext);
    return path;
}

// Takes away the last extension only, so "lib/a.b.cam" becomes "lib/a.b". Dots in directory names
// are not touched.
char* path_strip_ext(char* path)
{
    if (!path)
        return path;
    PathParts p = split(path);
    paths_put(path, kPathSize, p.drive + p.dir + p.name);
    return path;
}

// The result has no dot: "a.cam" gives "cam". A path without an extension gives an empty string.
char* path_ext(const char* path, char* dst)
{
    PathParts p = split(path);
    paths_put(dst, kPathSize, p.ext.empty() ? std::string() : p.ext.substr(1));
    return dst;
}

char* path_drive(const char* path, char* dst)
{
    paths_put(dst, kPathSize, split(path).drive);
    return dst;
}

int path_has_ext(const char* path)
{
    return split(path).ext.empty() ? 0 : 1;
}

// The extension may be given with or without its dot: "board" becomes "board.cam" for both "cam"
// and ".cam". A path that has an extension or ends in a separator is left alone.
char* path_default_ext(char* path, const char* ext)
{
    if (!path || !ext)
        return path;
    PathParts p = split(path);
    if (p.name.empty() || !p.ext.empty())
        return path;
    if (*ext != '.')
        str_append_n(path, ".", kPathSize);
    str_append_n(path, ext, kPathSize);
    return path;
}

// A drive or directory part, even a relative one as in "sub/a.cam", leaves the path unchanged. An
// empty dir adds nothing, since ensure_sep would turn it into the root.
char* path_default_dir(char* path, const char* dir)
{
    if (!path || !dir)
        return path;
    PathParts p = split(path);
    if (!p.drive.empty() || !p.dir.empty())
        return path;
    // Built in a separate buffer, because path is still needed as the tail after the directory has
    // been written.
    char out[kPathSize];
    str_copy_n(out, dir, kPathSize);
    if (*out)
        ensure_sep(out, kPathSize);
    str_append_n(out, path, kPathSize);
    str_copy_n(path, out, kPathSize);
    return path;
}

// Unlike path_default_dir, this replaces a directory the path already has: "old/a.cam" moved to
// "new" becomes "new/a.cam".
char* path_move_to_dir(char* path, const char* dir)
{
    if (!path || !dir)
        return path;
    PathParts p = split(path);
    char out[kPathSize];
    str_copy_n(out, dir, kPathSize);
    ensure_sep(out, kPathSize);
    str_append_n(out, (p.name + p.ext).c_str(), kPathSize);
    str_copy_n(path, out, kPathSize);
    return path;
}

char* path_absolute(char* path)
{
    if (!path)
        return path;
    char cwd[kPathSize];
    path_current_dir(cwd);
    path_default_dir(path, cwd);
    return path;
}

char* path_add_slash(char* path)
{
    if (!path)
        return path;
    ensure_sep(path, kPathSize);
    return path;
}

// Removes one separator at most, and turns the root "/" into an empty string; callers that must
// keep the root test the length first.
char* path_strip_slash(char* path)
{
    int len = str_length(path);
    if (len > 0 && is_sep(path[len - 1]))
        path[len - 1] = '\0';
    return path;
}

// For display: "/home/work/parts/a.cam" becomes "/.../parts/a.cam". The separator found at the end
// of the directory part is used throughout, so a path written with '\' keeps that style.
char* path_shorten(const char* path, char* dst)
{
    PathParts p = split(path);
    if (p.dir.empty()) {
        paths_put(dst, kPathSize, p.drive + p.name + p.ext);
        return dst;
    }
    char sep = p.dir.back();
    // The last directory's name: between the last two separators.
    std::string dir = p.dir.substr(0, p.dir.size() - 1);
    if (dir.empty()) {
        // A file in the root: there is no directory to leave out.
        paths_put(dst, kPathSize, p.drive + p.dir + p.name + p.ext);
        return dst;
    }
    std::size_t prev = dir.find_last_of("/\\");
    std::string last = prev == std::string::npos ? dir : dir.substr(prev + 1);
    paths_put(dst, kPathSize, p.drive + sep + "..." + sep + last + sep + p.name + p.ext);
    return dst;
}

char* path_upper(char* path)
{
    for (char* c = path; c && *c; ++c)
        *c = char(std::toupper(static_cast<unsigned char>(*c)));
    return path;
}

char* path_lower(char* path)
{
    for (char* c = path; c && *c; ++c)
        *c = char(std::tolower(static_cast<unsigned char>(*c)));
    return path;
}

// ---- testing the file system ----------------------------------------------

int path_exists(const char* path)
{
    if (!path || !*path)
        return 0;
    // With a wildcard the answer is whether at least one name matches; without one, a file and a
    // directory both count.
    if (has_wildcard(path))
        return list_matches(path).empty() ? 0 : 1;
    return file_or_dir_exists(path) ? 1 : 0;
}

int path_is_dir(const char* path)
{
    struct stat st;
    if (!path || !*path)
        return 0;
    return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

// Tests the directory part, not the last name: "lib/a.cam" asks about "lib/", and plain "lib"
// gives 0 because it has no directory part. Use path_is_dir to ask about a path as a whole, or add
// the separator first.
int path_dir_exists(const char* path)
{
    PathParts p = split(path);
    if (p.dir.empty())
        return 0;
    if (p.dir.size() == 1)
        return 1;  // the root
    std::string dir = p.drive + p.dir;
    return path_is_dir(dir.c_str());
}

// A name that brings its own directory is tested there, and dir is then ignored.
int path_exists_in(const char* name, const char* dir)
{
    if (!name)
        return 0;
    char full[kPathSize];
    str_copy_n(full, name, kPathSize);
    path_default_dir(full, dir);
    return path_exists(full);
}

int path_can_create(const char* path)
{
    if (!path || !*path)
        return 0;
    // An existing path is reported as creatable without being opened, since opening it with "w"
    // would empty it.
    if (path_exists(path))
        return 1;
    std::FILE* f = std::fopen(path, "w");
    if (!f)
        return 0;
    std::fclose(f);
    // The trial file was made by this test, so it is removed again before the answer is given.
    std::remove(path);
    return 1;
}

// Returns 0 for a file that cannot be opened as well as for an empty one, so the result does not
// tell the two apart.
long path_file_size(const char* path)
{
    std::FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f)
        return 0;
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fclose(f);
    return size < 0 ? 0 : size;
}

// Needs room for kPathSize characters. The result has no trailing separator unless it is the root,
// and is empty when the system cannot give the directory.
char* path_current_dir(char* dst)
{
    if (!dst)
        return dst;
    if (!::getcwd(dst, kPathSize))
        dst[0] = '\0';
    if (str_length(dst) > 1)
        path_strip_slash(dst);
    return dst;
}

// Ends with a separator, so a file name can be appended directly.
char* path_temp_dir(char* dst)
{
    const char* tmp = std::getenv("TMPDIR");
    str_copy_n(dst, tmp && *tmp ? tmp : "/tmp", kPathSize);
    ensure_sep(dst, kPathSize);
    return dst;
}

// ---- changing the file system ---------------------------------------------

int path_create_dir(const char* path)
{
    return path && ::mkdir(path, 0777) == 0 ? 1 : 0;
}

int path_remove_dir(const char* path)
{
    return path && ::rmdir(path) == 0 ? 1 : 0;
}

int path_delete_file(const char* path)
{
    return path && ::unlink(path) == 0 ? 1 : 0;
}

// The return value runs opposite to path_delete_file: 0 is success and -1 is failure. std::remove
// also takes an empty directory, which unlink does not.
int path_remove_file(const char* path)
{
    return path && std::remove(path) == 0 ? 0 : -1;
}

// Returns 1 on success. The source is opened first, so a missing source leaves an existing
// destination untouched; opening the destination then empties it, so the two must not be the same
// file.
int path_copy_file(const char* src, const char* dst)
{
    std::FILE* in = src ? std::fopen(src, "rb") : nullptr;
    if (!in)
        return 0;
    std::FILE* out = dst ? std::fopen(dst, "wb") : nullptr;
    if (!out) {
        std::fclose(in);
        return 0;
    }
    char* buffer = static_cast<char*>(mem_alloc(kCopyPiece));
    if (!buffer) {
        std::fclose(in);
        std::fclose(out);
        return 0;
    }
    int ok = 1;
    std::size_t n;
    while ((n = std::fread(buffer, 1, kCopyPiece, in)) > 0)
        if (std::fwrite(buffer, 1, n, out) != n) {
            ok = 0;
            break;
        }
    // mem_free is told the size, which must be the one given to mem_alloc.
    mem_free(buffer, kCopyPiece);
    std::fclose(in);
    // Buffered data may reach the disk only at the close, so a failed close counts as a failed
    // copy.
    if (std::fclose(out) != 0)
        ok = 0;
    return ok;
}

// Goes to the directory that holds path, not to path itself: "lib/a.cam" leads to "lib/". A bare
// name succeeds without a change.
int path_chdir_to(const char* path)
{
    char dir[kPathSize];
    path_dir_of(path, dir);
    PathParts p = split(path);
    if (p.dir.empty())
        return 1;
    return ::chdir(dir) == 0 ? 1 : 0;
}

// Returns 0 on success and 1 when writing fails. A line longer than the buffer is copied in
// several pieces and comes out unbroken, because fputs adds no line end.
int path_copy_stream_lines(std::FILE* in, std::FILE* out)
{
    char line[1024];
    while (std::fgets(line, 1023, in))
        if (std::fputs(line, out) < 0)
            return 1;
    return 0;
}

// ---- searching ------------------------------------------------------------

char* path_find_file(const char* dir1, const char* dir2, const char* dir3, const char* name,
                     const char* fallback, char* dst)
{
    const char* dirs[] = {dir1, dir2, dir3};
    for (const char* dir : dirs) {
        if (!dir)
            continue;
        char full[kPathSize];
        str_copy_n(full, dir, kPathSize);
        // No separator is put in between, so each directory, the fallback included, must already
        // end with one.
        str_append_n(full, name, kPathSize);
        if (file_or_dir_exists(full)) {
            str_copy_n(dst, full, kPathSize);
            return dst;
        }
    }
    // Nothing was found, yet dst is still filled, with the place where the file would go.
    str_copy_n(dst, fallback ? fallback : "", kPathSize);
    str_append_n(dst, name, kPathSize);
    return dst;
}

int path_find_program(const char* name)
{
    if (!name || !*name)
        return 0;
    PathParts p = split(name);
    std::string bare = p.name;
    if (!p.ext.empty()) {
        bool known = false;
        for (const char* ext : kProgramExts)
            if (str_icompare(p.ext.c_str(), ext) == 0)
                known = true;
        if (!known)
            return 0;
    }
    // A name without an extension gets ".exe". Programs here usually carry
    // no extension, so the bare name is looked for too.
    std::vector<std::string> candidates = {bare + (p.ext.empty() ? std::string(".exe") : p.ext), bare};
    if (!p.dir.empty() || !p.drive.empty()) {
        for (const auto& c : candidates)
            if (search_dir_for(p.drive + p.dir, c))
                return 1;
        // A name with a directory or drive is looked for there alone; PATH is not tried.
        return 0;
    }
    char windows[kPathSize];
    char system[kPathSize];
    sys_windows_dir(windows, kPathSize);
    sys_system_dir(system, kPathSize);
    // The two system directories come before those of PATH. The current directory is searched only
    // if the list names it.
    std::vector<std::string> dirs = {windows, system};
    if (const char* env = std::getenv("PATH"))
        for (auto& dir : split_path_list(env))
            dirs.push_back(dir);
    for (const auto& dir : dirs)
        for (const auto& c : candidates)
            if (search_dir_for(dir, c))
                return 1;
    return 0;
}

// Returns the length of the path found, or 0 for none. The extension is added just when the name
// has none, and must bring its own dot. A null path_list means PATH, while an empty one searches
// nothing.
int path_search(const char* path_list, const char* name, const char* ext, int size, char* dst,
                char** file_part)
{
    if (!name || !dst || size <= 0)
        return 0;
    std::string file = name;
    if (ext && !split(name).ext.size())
        file += ext;
    const char* env = std::getenv("PATH");
    for (const auto& dir : split_path_list(path_list ? path_list : (env ? env : ""))) {
        std::string full = dir + (is_sep(dir.back()) ? "" : std::string(1, kSep)) + file;
        if (file_or_dir_exists(full.c_str())) {
            // Too small a buffer is left untouched and the size needed, with the terminator, is
            // returned: a path of 30 characters with size 30 gives 31. A result greater than size
            // therefore means that dst was not filled.
            if (int(full.size()) >= size)
                return int(full.size()) + 1;
            str_copy_n(dst, full.c_str(), size);
            // The file name is the tail of the full path, so its start is the difference of the
            // two lengths.
            if (file_part)
                *file_part = dst + (full.size() - file.size());
            return int(full.size());
        }
    }
    return 0;
}

// Returns 1 when a name was found, whereas path_find_again returns 0 for that, so the two results
// cannot be tested alike.
int path_find_first(const char* pattern, char* name_out)
{
    g_shared_search = SharedSearch{};
    for (auto& r : list_matches(pattern))
        g_shared_search.names.push_back(r.name);
    return path_find_again(name_out) == 0 ? 0 : 1;
}

int path_find_again(char* name_out)
{
    if (g_shared_search.next >= g_shared_search.names.size())
        return 1;
    str_copy_n(name_out, g_shared_search.names[g_shared_search.next++].c_str(), kPathSize);
    return 0;
}

// Returns a number for path_find_next and path_find_close, or -1 when nothing matches, in which
// case there is nothing to close. The first match is handed out here already, so next starts at 1.
int path_find_open(const char* pattern, PathFindRecord* out)
{
    std::vector<PathFindRecord> found = list_matches(pattern);
    if (found.empty())
        return -1;
    NumberedSearch s{g_next_search_number++, std::move(found), 1};
    if (out)
        *out = s.entries[0];
    int number = s.number;
    g_searches.push_back(std::move(s));
    return number;
}

// Returns 1 with the next entry, or 0 at the end and for an unknown number. Reaching the end does
// not release the search; path_find_close does.
int path_find_next(int number, PathFindRecord* out)
{
    for (auto& s : g_searches)
        if (s.number == number) {
            if (s.next >= s.entries.size())
                return 0;
            if (out)
                *out = s.entries[s.next];
            ++s.next;
            return 1;
        }
    return 0;
}

void path_find_close(int number)
{
    for (auto it = g_searches.begin(); it != g_searches.end(); ++it)
        if (it->number == number) {
            g_searches.erase(it);
            // Erasing invalidates the iterator, so the loop must stop here; numbers are not
            // repeated, so there is no second match to look for.
            return;
        }
}
