// Whole ODB++ job trees: the input is a tree packed as text, each file
// opened by a line "==> path" (a relative path of letters, digits and
// "-_.+/", no empty or dot-only part, at most six parts; a bad path drops
// that file). The files are written into a fresh folder, the job is loaded
// (matrix, attributes, font, steps with their layers, symbols, wheels), its
// steps placed (the first one, as a board, or as a panel when the input's
// first byte is odd) and converted into a design reset before and after;
// then the folder goes.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "design/design.h"
#include "frame/frame.h"
#include "fuzz_app.h"
#include "odb/odb.h"
#include "odb/odb_job.h"

namespace {

// the system attributes the conversion reads (drill kinds, rout
// compensation and chains, pads' usage)
const char kFuzzOdbTreeSysAttr[] =
    "OPTION {\n NAME=.drill\n ENTITY=FEATURE\n OPTIONS=plated;non_plated;via\n DEF=plated\n}\n"
    "OPTION {\n NAME=.comp\n ENTITY=FEATURE\n OPTIONS=none;left;right\n DEF=none\n}\n"
    "INTEGER {\n NAME=.rout_chain\n ENTITY=FEATURE\n MIN_VAL=0\n MAX_VAL=10000\n DEF=0\n}\n"
    "BOOLEAN {\n NAME=.smd\n ENTITY=FEATURE\n}\n"
    "OPTION {\n NAME=.pad_usage\n ENTITY=FEATURE\n OPTIONS=toeprint;g_fiducial;l_fiducial;tooling_hole\n}\n";

constexpr int kFuzzOdbTreeDepth = 6;

bool fuzz_odb_tree_path_ok(const std::string& path)
{
    if (path.empty() || path.size() > 200)
        return false;
    int parts = 0;
    size_t at = 0;
    while (at <= path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(at, end - at);
        if (part.empty() || part.find_first_not_of('.') == std::string::npos)
            return false;
        for (char c : part)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || std::strchr("-_.+", c)))
                return false;
        if (++parts > kFuzzOdbTreeDepth)
            return false;
        at = end + 1;
    }
    return true;
}

// writes one file of the tree, making its folders
void fuzz_odb_tree_write(const std::string& root, const std::string& path, const char* data, size_t size)
{
    if (!fuzz_odb_tree_path_ok(path))
        return;
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir((root + "/" + path.substr(0, slash)).c_str(), 0700);
    struct stat st;
    if (::stat((root + "/" + path).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return;
    std::FILE* f = std::fopen((root + "/" + path).c_str(), "wb");
    if (!f)
        return;
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void fuzz_odb_tree_remove(const std::string& dir)
{
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..")
                continue;
            const std::string path = dir + "/" + name;
            struct stat st;
            if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                fuzz_odb_tree_remove(path);
            else
                ::unlink(path.c_str());
        }
        closedir(d);
    }
    ::rmdir(dir.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState* state = fuzz_app::state();
    const std::string& home = fuzz_app::home();
    static const bool defs = [&] {
        std::FILE* f = std::fopen((home + "SysAttr.att").c_str(), "wb");
        if (!f)
            std::abort();
        std::fputs(kFuzzOdbTreeSysAttr, f);
        std::fclose(f);
        setenv("TEMP", home.c_str(), 1);
        return true;
    }();
    (void)defs;
    const std::string root = home + "tree";
    fuzz_odb_tree_remove(root);
    ::mkdir(root.c_str(), 0700);
    const std::string job_dir = root + "/job";
    ::mkdir(job_dir.c_str(), 0700);
    // the files of the input, each after its "==> path" line
    const char* text = reinterpret_cast<const char*>(data);
    std::string path;
    size_t body = 0;
    bool open = false;
    size_t at = 0;
    while (at <= size) {
        const void* nl = at < size ? std::memchr(text + at, '\n', size - at) : nullptr;
        const size_t end = nl ? size_t(static_cast<const char*>(nl) - text) : size;
        const bool header = end - at >= 4 && std::memcmp(text + at, "==> ", 4) == 0;
        if (header || end == size) {
            if (open) {
                const size_t stop = header ? at : size;
                fuzz_odb_tree_write(job_dir, path, text + body, stop - body);
            }
            if (!header)
                break;
            path.assign(text + at + 4, end - at - 4);
            body = end + 1 <= size ? end + 1 : size;
            open = true;
        }
        at = end + 1;
    }

    app_job_reset(state);
    {
        OdbJob job;
        if (job.open(state, job_dir.c_str(), 0, 0) && job.Read()) {
            const char* first = nullptr;
            OdbEach<OdbStep> each(job.steps);
            if (OdbStep* step = each.Next())
                first = step->name.c_str();
            const int panel = size > 0 && (data[0] & 1);
            job.choose_step(first ? first : "");
            if (job.place_step(first ? first : "", panel))
                job.convert();
        }
    }
    app_job_reset(state);  // what the input left in the design is freed by this input
    fuzz_odb_tree_remove(root);
    return 0;
}
