// ODB++ jobs through the import command's entry, as a macro plays it:
// `import_odb@` (the archive listed by its archiver and checked member by
// member, unpacked, the tree found to be a job, read whole and accepted; the
// open design kept aside) then `import_odb_convert2cam@` (the steps placed
// and converted, the kept design dropped, or brought back on failure).
// An input that starts with "==> " is a job tree packed as text (as for
// fuzz_odb_tree: each file after a "==> path" line), imported as a directory
// when its size is even and packed by tar into a .tgz archive when odd; any
// other input is an archive: the first byte chooses its kind (.tgz, .tar,
// .zip, .gz), the rest are its bytes. Each input goes into a small design;
// the design is reset after it and the job's files removed.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/frame.h"
#include "fuzz_app.h"
#include "odb/odb.h"
#include "plat/process.h"

namespace {

// the system attributes the conversion reads
const char kFuzzOdbImportSysAttr[] =
    "OPTION {\n NAME=.drill\n ENTITY=FEATURE\n OPTIONS=plated;non_plated;via\n DEF=plated\n}\n"
    "OPTION {\n NAME=.comp\n ENTITY=FEATURE\n OPTIONS=none;left;right\n DEF=none\n}\n"
    "INTEGER {\n NAME=.rout_chain\n ENTITY=FEATURE\n MIN_VAL=0\n MAX_VAL=10000\n DEF=0\n}\n"
    "BOOLEAN {\n NAME=.smd\n ENTITY=FEATURE\n}\n"
    "OPTION {\n NAME=.pad_usage\n ENTITY=FEATURE\n OPTIONS=toeprint;g_fiducial;l_fiducial;tooling_hole\n}\n";

// a relative path of letters, digits and "-_.+", no empty or dot-only part,
// at most six parts
bool fuzz_odb_import_path_ok(const std::string& path)
{
    if (path.empty() || path.size() > 200)
        return false;
    int parts = 0;
    for (std::size_t at = 0; at <= path.size();) {
        std::size_t end = path.find('/', at);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(at, end - at);
        if (part.empty() || part.find_first_not_of('.') == std::string::npos || ++parts > 6)
            return false;
        for (char c : part)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || std::strchr("-_.+", c)))
                return false;
        at = end + 1;
    }
    return true;
}

void fuzz_odb_import_write(const std::string& root, const std::string& path, const char* data, std::size_t size)
{
    if (!fuzz_odb_import_path_ok(path))
        return;
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir((root + "/" + path.substr(0, slash)).c_str(), 0700);
    struct stat st;
    if (::stat((root + "/" + path).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return;
    if (std::FILE* f = std::fopen((root + "/" + path).c_str(), "wb")) {
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

void fuzz_odb_import_remove(const std::string& dir)
{
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..")
                continue;
            const std::string path = dir + "/" + name;
            struct stat st;
            if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                fuzz_odb_import_remove(path);
            else
                ::unlink(path.c_str());
        }
        closedir(d);
    }
    ::rmdir(dir.c_str());
}

// the files of a tree packed as text into root/job
void fuzz_odb_import_unpack_text(const std::string& job, const char* text, std::size_t size)
{
    std::string path;
    std::size_t body = 0;
    bool open = false;
    for (std::size_t at = 0; at <= size;) {
        const void* nl = at < size ? std::memchr(text + at, '\n', size - at) : nullptr;
        const std::size_t end = nl ? std::size_t(static_cast<const char*>(nl) - text) : size;
        const bool header = end - at >= 4 && std::memcmp(text + at, "==> ", 4) == 0;
        if (header || end == size) {
            if (open)
                fuzz_odb_import_write(job, path, text + body, (header ? at : size) - body);
            if (!header)
                break;
            path.assign(text + at + 4, end - at - 4);
            body = end + 1 <= size ? end + 1 : size;
            open = true;
        }
        at = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState* state = fuzz_app::state();
    const std::string& home = fuzz_app::home();
    static const bool defs = [&] {
        fuzz_app::write_input("SysAttr.att", reinterpret_cast<const std::uint8_t*>(kFuzzOdbImportSysAttr),
                              sizeof kFuzzOdbImportSysAttr - 1);
        setenv("TEMP", home.c_str(), 1);
        return true;
    }();
    (void)defs;
    if (size > (1u << 22))
        return 0;
    const std::string root = home + "in";
    fuzz_odb_import_remove(root);
    ::mkdir(root.c_str(), 0700);
    std::string path;
    const char* text = reinterpret_cast<const char*>(data);
    if (size >= 4 && std::memcmp(text, "==> ", 4) == 0) {
        const std::string job = root + "/job";
        ::mkdir(job.c_str(), 0700);
        fuzz_odb_import_unpack_text(job, text, size);
        path = job;
        if (size % 2) {
            path = root + "/job.tgz";
            const plat::ProcessResult packed = plat::run_process({"tar", "-czf", path, "-C", root, "job"});
            if (!packed.started || packed.exit_code != 0)
                path.clear();
        }
    } else if (size > 0) {
        static const char* const kinds[] = {".tgz", ".tar", ".zip", ".gz"};
        path = root + "/job" + kinds[data[0] & 3];
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(data + 1, 1, size - 1, f);
            std::fclose(f);
        } else {
            path.clear();
        }
    }
    if (!path.empty()) {
        app_job_reset(state);
        fuzz_app::open_small_design(state);
        const std::int32_t was_running = state->command->macro_running;
        state->command->macro_running = 1;  // the job waits for the conversion command
        if (odb_import_load(state, path.c_str()))
            mc_import_odb_convert2cam(state, path.c_str());
        mc_import_odb_rollback(state);  // nothing left of a job that did not convert
        state->command->macro_running = was_running;
        ui_flush_messages();
        app_job_reset(state);
    }
    fuzz_odb_import_remove(root);
    return 0;
}
