// Zip, tar and gzip-compressed tar archives through the external programs
// unzip, gzip and tar: the archive kind by its extension, the directory an
// archive is unpacked into (made fresh and unique under the extraction
// root), unpacking and packing. The programs run with argument vectors and
// no shell, and an operation fails when one exits with a status other
// than 0 or is killed.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "frame/frame.h"
#include "photoplot/photoplot.h"
#include "plat/process.h"
#include "plat/tempfile.h"

namespace {

enum ArcProgram { kArcUnzip, kArcGzip, kArcTar, kArcPrograms };
constexpr const char* kArcProgramNames[kArcPrograms] = {"unzip", "gzip", "tar"};

// found on first use and kept for the run
struct ArcState {
    bool root_known = false;
    std::string root;
    bool searched[kArcPrograms] = {};
    std::string program[kArcPrograms];
};
ArcState g_arc;

// 0 none, 1 zip, 2 gzip-compressed, 3 tar
enum ArcKind { kArcNone, kArcZip, kArcGz, kArcTarKind };

std::string arc_ext_of(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    return path.substr(dot + 1);
}

std::string arc_without_ext(const std::string& path)
{
    const std::string ext = arc_ext_of(path);
    return ext.empty() && (path.empty() || path.back() != '.') ? path : path.substr(0, path.size() - ext.size() - 1);
}

std::string arc_base_name(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string arc_dir_name(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// relative paths made absolute, as the programs run in other directories
std::string arc_absolute(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        return path;
    return std::string(cwd) + "/" + path;
}

ArcKind arc_kind(const std::string& path)
{
    const std::string ext = arc_ext_of(path);
    if (strcasecmp(ext.c_str(), "zip") == 0)
        return kArcZip;
    if (strcasecmp(ext.c_str(), "tar") == 0)
        return kArcTarKind;
    if (!ext.empty() && (ext.back() == 'z' || ext.back() == 'Z'))
        return kArcGz;
    return kArcNone;
}

// the name a gzip-compressed archive unpacks to; "" for another kind
std::string arc_unpacked_name(const std::string& path)
{
    if (arc_kind(path) != kArcGz)
        return "";
    const std::string ext = arc_ext_of(path);
    if (strcasecmp(ext.c_str(), "taz") == 0 || strcasecmp(ext.c_str(), "tgz") == 0)
        return arc_without_ext(path) + ".tar";
    if (strcasecmp(ext.c_str(), "gz") == 0 || strcasecmp(ext.c_str(), "z") == 0)
        return arc_without_ext(path);
    return path.substr(0, path.size() - 1);
}

const std::string& arc_root()
{
    if (!g_arc.root_known) {
        char value[kPathSize] = "";
        ini_read("Archivers", "EXTRACT_DIR", "", value, int(sizeof value));
        g_arc.root = value[0] ? value : plat::temp_directory();
        g_arc.root_known = true;
    }
    return g_arc.root;
}

// the program's path on the search path; "" when it is not there
const std::string& arc_program(ArcProgram which)
{
    if (!g_arc.searched[which]) {
        g_arc.searched[which] = true;
        const char* path = std::getenv("PATH");
        std::string dirs = path ? path : "";
        std::size_t start = 0;
        while (start <= dirs.size()) {
            std::size_t end = dirs.find(':', start);
            if (end == std::string::npos)
                end = dirs.size();
            std::string dir = dirs.substr(start, end - start);
            if (dir.empty())
                dir.assign(1, '.');
            const std::string candidate = dir + "/" + kArcProgramNames[which];
            struct stat st {};
            if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0) {
                g_arc.program[which] = arc_absolute(candidate);
                break;
            }
            start = end + 1;
        }
    }
    return g_arc.program[which];
}

bool arc_is_dir(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// an argument the program could take for an option is written as ./name
std::string arc_member_arg(const std::string& name)
{
    return !name.empty() && name[0] == '-' ? "./" + name : name;
}

int arc_run_args(const std::string& program, const std::vector<std::string>& args, const std::string& directory,
                 const char* output)
{
    std::vector<const char*> list;
    for (const std::string& a : args)
        list.push_back(a.c_str());
    list.push_back(nullptr);
    return arc_run(program.c_str(), list.data(), directory.c_str(), output);
}

}  // namespace

int arc_make_dirs(const char* path)
{
    if (!path || !path[0])
        return 0;
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    struct stat st {};
    if (stat(p.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 1 : 0;
    const std::size_t slash = p.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !arc_make_dirs(p.substr(0, slash).c_str()))
        return 0;
    return mkdir(p.c_str(), 0777) == 0 || (errno == EEXIST && arc_is_dir(p)) ? 1 : 0;
}

int arc_run(const char* program, const char* const* args, const char* directory, const char* output)
{
    if (!program || !program[0])
        return 0;
    std::vector<std::string> argv = {program};
    for (; args && *args; ++args)
        argv.push_back(*args);
    plat::ProcessOptions options;
    options.directory = directory ? directory : "";
    options.output = output ? output : "";
    plat::ProcessResult r = plat::run_process(argv, options);
    return r.started && r.exit_code == 0 ? 1 : 0;
}

int arc_extract_dir(const char* archive, char* out)
{
    if (!archive || !out)
        return 0;
    out[0] = '\0';
    std::string root = arc_root();
    // a root beginning with "." stands for the archive's own directory
    if (!root.empty() && root[0] == '.')
        root = arc_dir_name(arc_absolute(archive));
    if (root.empty() || root.back() != '/')
        root += '/';
    if (!arc_make_dirs(root.c_str()))
        return 0;
    std::string dir = root + arc_base_name(arc_without_ext(archive));
    // the archive's own name when it is free, else a fresh name beside it;
    // both are made here, so no other process can take them in between
    if (mkdir(dir.c_str(), 0777) != 0) {
        if (errno != EEXIST)
            return 0;
        std::string pattern = dir + "XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data()))
            return 0;
        dir = buffer.data();
    }
    if (dir.size() >= std::size_t(kPathSize))
        return 0;
    str_copy_n(out, dir.c_str(), kPathSize);
    return 1;
}

int arc_gunzip(const char* archive, const char* directory)
{
    if (!archive || !directory)
        return 0;
    const std::string gzip = arc_program(kArcGzip);
    const std::string unpacked = arc_unpacked_name(archive);
    if (gzip.empty() || unpacked.empty() || !arc_make_dirs(directory))
        return 0;
    const std::string dir = arc_absolute(directory);
    const std::string file = dir + "/" + arc_base_name(unpacked);
    if (!arc_run_args(gzip, {"-cd", arc_absolute(archive)}, dir, file.c_str()))
        return 0;
    if (arc_kind(file) != kArcTarKind)
        return 1;
    const std::string tar = arc_program(kArcTar);
    const int result = !tar.empty() && arc_run_args(tar, {"xf", file}, dir, nullptr);
    std::remove(file.c_str());
    return result;
}

int arc_extract(const char* archive, char* out)
{
    if (!archive || !out)
        return 0;
    out[0] = '\0';
    const ArcKind kind = arc_kind(archive);
    if (kind == kArcNone)
        return 0;
    const ArcProgram program = kind == kArcZip ? kArcUnzip : kind == kArcGz ? kArcGzip : kArcTar;
    if (arc_program(program).empty())
        return 0;
    const std::string name = kind == kArcGz ? arc_unpacked_name(archive) : std::string(archive);
    if (!arc_extract_dir(name.c_str(), out))
        return 0;
    const std::string path = arc_absolute(archive);
    switch (kind) {
    case kArcZip: return arc_run_args(arc_program(kArcUnzip), {"-o", "-q", path}, out, nullptr);
    case kArcGz: return arc_gunzip(archive, out);
    default: return arc_run_args(arc_program(kArcTar), {"xf", path}, out, nullptr);
    }
}

int arc_pack(const char* archive, const char* source)
{
    if (!archive || !source || !archive[0] || !source[0])
        return 0;
    const std::string tar = arc_program(kArcTar);
    if (tar.empty())
        return 0;
    std::string src = arc_absolute(source);
    while (src.size() > 1 && src.back() == '/')
        src.pop_back();
    const std::string base = arc_without_ext(arc_absolute(archive));
    const std::string tar_file = base + ".tar";
    std::remove(tar_file.c_str());
    if (!arc_run_args(tar, {"cf", tar_file, arc_member_arg(arc_base_name(src))}, arc_dir_name(src), nullptr))
        return 0;
    const std::string gzip = arc_program(kArcGzip);
    if (gzip.empty())
        return 0;
    const std::string target = base + ".tgz";
    return arc_run_args(gzip, {"-c", tar_file}, arc_dir_name(tar_file), target.c_str());
}

void arc_forget()
{
    g_arc = ArcState{};
}
