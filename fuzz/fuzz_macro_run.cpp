// Macro programs run: the bytes are a macro file, played as a batch run
// plays one (`mac_run_file`: expansion, labels, blocks, then every statement,
// the program's commands among them) against a small design of two layers,
// opened afresh for every input. A run stops after 2,000 statements, as if
// interrupted. What a statement may do outside is fenced in: while an input
// runs, a file may be created, written, renamed or removed only inside the
// target's private folder (its working folder, the program's folder and the
// temporary folder), no link is made, no connection opened, and of outside
// programs only the archivers start (tar, gzip, zip, unzip); the rest are
// refused as if missing, and the program reports what failed.
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "fuzz_app.h"
#include "macro/macro.h"

namespace {

bool g_fenced = false;   // an input is running
std::string g_root;      // the private folder, resolved, without a trailing separator

template <typename Fn>
Fn fmr_real(const char* name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

// The path made absolute against the working folder, "." and ".." parts
// taken out.
std::string fmr_absolute(const char* path)
{
    std::string whole;
    if (path[0] != '/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd))
            return "";
        whole = std::string(cwd) + "/";
    }
    whole += path;
    std::vector<std::string> parts;
    for (std::size_t at = 0; at <= whole.size();) {
        std::size_t end = whole.find('/', at);
        if (end == std::string::npos)
            end = whole.size();
        const std::string part = whole.substr(at, end - at);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string out;
    for (const std::string& p : parts)
        out += "/" + p;
    return out.empty() ? "/" : out;
}

bool fmr_inside(const std::string& absolute)
{
    return absolute == g_root || absolute.compare(0, g_root.size() + 1, g_root + "/") == 0;
}

// A path that may be created, written or removed now: any while no input
// runs; inside the private folder (also once its folder's links are
// resolved) or the null device while one does.
bool fmr_may_change(const char* path)
{
    if (!g_fenced || !path)
        return true;
    const std::string absolute = fmr_absolute(path);
    if (absolute == "/dev/null")
        return true;
    if (!fmr_inside(absolute))
        return false;
    const std::size_t slash = absolute.find_last_of('/');
    char resolved[PATH_MAX];
    const std::string parent = slash == 0 ? "/" : absolute.substr(0, slash);
    return !realpath(parent.c_str(), resolved) || fmr_inside(resolved);
}

// The same for a path relative to an open folder.
bool fmr_may_change_at(int dir, const char* path)
{
    if (!g_fenced || !path || path[0] == '/' || dir == AT_FDCWD)
        return fmr_may_change(path);
    char link[64], folder[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", dir);
    const ssize_t n = readlink(link, folder, sizeof folder - 1);
    if (n <= 0)
        return false;
    folder[n] = '\0';
    return fmr_may_change((std::string(folder) + "/" + path).c_str());
}

bool fmr_refused_at(int dir, const char* path)
{
    if (fmr_may_change_at(dir, path))
        return false;
    errno = EACCES;
    return true;
}

bool fmr_refused(const char* path)
{
    if (fmr_may_change(path))
        return false;
    errno = EACCES;
    return true;
}

bool fmr_writes(const char* mode)
{
    return mode && (std::strchr(mode, 'w') || std::strchr(mode, 'a') || std::strchr(mode, '+'));
}

bool fmr_writes(int flags)
{
    return (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0;
}

bool fmr_program_allowed(const char* file)
{
    if (!g_fenced)
        return true;
    const char* base = file ? std::strrchr(file, '/') : nullptr;
    base = base ? base + 1 : file;
    for (const char* p : {"tar", "gzip", "gunzip", "zip", "unzip"})
        if (base && std::strcmp(base, p) == 0)
            return true;
    return false;
}

}  // namespace

// ---- the fence: the C library's calls that change files or start programs ----

extern "C" {

FILE* fopen(const char* path, const char* mode)
{
    static auto real = fmr_real<FILE* (*)(const char*, const char*)>("fopen");
    if (fmr_writes(mode) && fmr_refused(path))
        return nullptr;
    return real(path, mode);
}

FILE* fopen64(const char* path, const char* mode)
{
    static auto real = fmr_real<FILE* (*)(const char*, const char*)>("fopen64");
    if (fmr_writes(mode) && fmr_refused(path))
        return nullptr;
    return real(path, mode);
}

FILE* freopen(const char* path, const char* mode, FILE* stream)
{
    static auto real = fmr_real<FILE* (*)(const char*, const char*, FILE*)>("freopen");
    if (fmr_writes(mode) && fmr_refused(path))
        return nullptr;
    return real(path, mode, stream);
}

int open(const char* path, int flags, ...)
{
    static auto real = fmr_real<int (*)(const char*, int, ...)>("open");
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(args, int)) : 0;
    va_end(args);
    if (fmr_writes(flags) && fmr_refused(path))
        return -1;
    return real(path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    static auto real = fmr_real<int (*)(const char*, int, ...)>("open64");
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(args, int)) : 0;
    va_end(args);
    if (fmr_writes(flags) && fmr_refused(path))
        return -1;
    return real(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...)
{
    static auto real = fmr_real<int (*)(int, const char*, int, ...)>("openat");
    va_list args;
    va_start(args, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? mode_t(va_arg(args, int)) : 0;
    va_end(args);
    if (fmr_writes(flags) && fmr_refused_at(dir, path))
        return -1;
    return real(dir, path, flags, mode);
}

int creat(const char* path, mode_t mode)
{
    static auto real = fmr_real<int (*)(const char*, mode_t)>("creat");
    if (fmr_refused(path))
        return -1;
    return real(path, mode);
}

int rename(const char* from, const char* to)
{
    static auto real = fmr_real<int (*)(const char*, const char*)>("rename");
    if (fmr_refused(from) || fmr_refused(to))
        return -1;
    return real(from, to);
}

int unlink(const char* path)
{
    static auto real = fmr_real<int (*)(const char*)>("unlink");
    if (fmr_refused(path))
        return -1;
    return real(path);
}

int unlinkat(int dir, const char* path, int flags)
{
    static auto real = fmr_real<int (*)(int, const char*, int)>("unlinkat");
    if (fmr_refused_at(dir, path))
        return -1;
    return real(dir, path, flags);
}

int remove(const char* path)
{
    static auto real = fmr_real<int (*)(const char*)>("remove");
    if (fmr_refused(path))
        return -1;
    return real(path);
}

int mkdir(const char* path, mode_t mode)
{
    static auto real = fmr_real<int (*)(const char*, mode_t)>("mkdir");
    if (fmr_refused(path))
        return -1;
    return real(path, mode);
}

int rmdir(const char* path)
{
    static auto real = fmr_real<int (*)(const char*)>("rmdir");
    if (fmr_refused(path))
        return -1;
    return real(path);
}

int truncate(const char* path, off_t length)
{
    static auto real = fmr_real<int (*)(const char*, off_t)>("truncate");
    if (fmr_refused(path))
        return -1;
    return real(path, length);
}

int chmod(const char* path, mode_t mode)
{
    static auto real = fmr_real<int (*)(const char*, mode_t)>("chmod");
    if (fmr_refused(path))
        return -1;
    return real(path, mode);
}

int link(const char* from, const char* to)
{
    static auto real = fmr_real<int (*)(const char*, const char*)>("link");
    if (g_fenced) {
        errno = EACCES;
        return -1;
    }
    return real(from, to);
}

int symlink(const char* from, const char* to)
{
    static auto real = fmr_real<int (*)(const char*, const char*)>("symlink");
    if (g_fenced) {
        errno = EACCES;
        return -1;
    }
    return real(from, to);
}

int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attributes, char* const argv[], char* const envp[])
{
    static auto real = fmr_real<int (*)(pid_t*, const char*, const posix_spawn_file_actions_t*,
                                        const posix_spawnattr_t*, char* const[], char* const[])>("posix_spawnp");
    if (!fmr_program_allowed(file))
        return ENOENT;
    return real(pid, file, actions, attributes, argv, envp);
}

int posix_spawn(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                const posix_spawnattr_t* attributes, char* const argv[], char* const envp[])
{
    static auto real = fmr_real<int (*)(pid_t*, const char*, const posix_spawn_file_actions_t*,
                                        const posix_spawnattr_t*, char* const[], char* const[])>("posix_spawn");
    if (!fmr_program_allowed(file))
        return ENOENT;
    return real(pid, file, actions, attributes, argv, envp);
}

int system(const char* command)
{
    static auto real = fmr_real<int (*)(const char*)>("system");
    if (g_fenced)
        return -1;
    return real(command);
}

FILE* popen(const char* command, const char* mode)
{
    static auto real = fmr_real<FILE* (*)(const char*, const char*)>("popen");
    if (g_fenced) {
        errno = EACCES;
        return nullptr;
    }
    return real(command, mode);
}

int connect(int socket, const struct sockaddr* address, socklen_t length)
{
    static auto real = fmr_real<int (*)(int, const struct sockaddr*, socklen_t)>("connect");
    if (g_fenced && address && address->sa_family != AF_UNIX) {
        errno = ECONNREFUSED;
        return -1;
    }
    return real(socket, address, length);
}

}  // extern "C"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& home = fuzz_app::home();
    static const bool fenced = [&] {
        // temporary files of the program in the private folder too
        setenv("TMPDIR", home.c_str(), 1);
        setenv("TEMP", home.c_str(), 1);
        setenv("TMP", home.c_str(), 1);
        char resolved[PATH_MAX];
        if (!realpath(home.c_str(), resolved))
            std::abort();
        g_root = resolved;
        mac_set_statement_limit(2000);
        return true;
    }();
    (void)fenced;
    AppState* state = fuzz_app::state();
    if (size > (1u << 20))
        return 0;
    if (chdir(home.c_str()) != 0)
        std::abort();
    const std::string path = fuzz_app::write_input("input.mac", data, size);
    app_job_reset(state);
    fuzz_app::open_small_design(state);
    g_fenced = true;
    mac_run_file(state, path.c_str(), 0, 0, 0, 0);
    ui_flush_messages();
    app_job_reset(state);
    g_fenced = false;
    return 0;
}
