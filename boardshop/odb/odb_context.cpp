// The job context: paths grown and shrunk as the tree is walked, the status
// line, OK/Cancel error boxes, files saved and read below the current path;
// directory trees removed without following links; private temporary
// directories; the translator base.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "frame/frame.h"
#include "odb/odb_attr.h"
#include "odb/odb_block.h"
#include "odb/odb_context.h"
#include "photoplot/photoplot.h"

namespace {

// the text of format with up to two arguments (a missing one is "")
std::string odb_ctx_format(const char* format, const char* a, const char* b)
{
    char text[kOdbPathMax * 2 + 512];
    std::snprintf(text, sizeof text, format, a ? a : "", b ? b : "");
    return text;
}

// The system temporary directory, which a tree removal empties but keeps.
bool odb_ctx_is_system_temp(const char* directory)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string dir(directory);
    while (dir.size() > 1 && dir.back() == kOdbSeparator)
        dir.pop_back();
    for (const char* base : {tmp, "/tmp"}) {
        if (!base || !*base)
            continue;
        std::string b(base);
        while (b.size() > 1 && b.back() == kOdbSeparator)
            b.pop_back();
        if (b == dir)
            return true;
    }
    return false;
}

// Removes what the directory holds; entries are examined with lstat, so a
// link to a directory is removed as a link and what it points to stays.
int odb_ctx_empty_dir(const std::string& directory)
{
    DIR* dir = opendir(directory.c_str());
    if (!dir)
        return 0;
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
    closedir(dir);
    int ok = 1;
    for (const std::string& name : names) {
        const std::string path = directory + kOdbSeparator + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) {
            ok = 0;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            if (!odb_ctx_empty_dir(path) || rmdir(path.c_str()) != 0)
                ok = 0;
            continue;
        }
        // a read-only file is made writable first, as a removal expects
        if (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
            chmod(path.c_str(), st.st_mode | S_IWUSR);
        if (unlink(path.c_str()) != 0)
            ok = 0;
    }
    return ok;
}

}  // namespace

// ---- status text, trees, temporary directories --------------------------------------

void odb_status_text(const char* title, const char* format, const char* path, char* out, int size)
{
    std::string shown = path ? path : "";
    std::string message = odb_ctx_format(format, shown.c_str(), nullptr);
    const size_t fixed = std::strlen(title) + 2;
    if (fixed + message.size() > size_t(kOdbStatusMax)) {
        // drop leading directories until the text fits (or one name is left)
        std::string rest = shown;
        for (;;) {
            const size_t cut = rest.find(kOdbSeparator, rest[0] == kOdbSeparator ? 1 : 0);
            if (cut == std::string::npos)
                break;
            rest = rest.substr(cut + 1);
            message = odb_ctx_format(format, (std::string("...") + kOdbSeparator + rest).c_str(), nullptr);
            if (fixed + message.size() <= size_t(kOdbStatusMax))
                break;
        }
    }
    std::snprintf(out, size_t(size), "%s: %s", title, message.c_str());
}

int remove_tree(const char* directory)
{
    if (!directory || !*directory)
        return 0;
    struct stat st;
    if (lstat(directory, &st) != 0)
        return 0;
    if (!S_ISDIR(st.st_mode))
        return unlink(directory) == 0;
    int ok = odb_ctx_empty_dir(directory);
    if (!odb_ctx_is_system_temp(directory) && rmdir(directory) != 0)
        ok = 0;
    return ok;
}

int odb_make_temp_dir(OdbName* out)
{
    std::string base;
    if (const char* temp = odb_temp_variable())
        base = temp;
    if (base.empty()) {
        char cwd[kOdbPathMax];
        if (!getcwd(cwd, sizeof cwd))
            return 0;
        base = cwd;
    }
    while (base.size() > 1 && base.back() == kOdbSeparator)
        base.pop_back();
    std::string pattern = base + kOdbSeparator + "ODBTempXXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // made atomically, readable by its owner only, with a name nobody can guess
    if (!mkdtemp(buffer.data()))
        return 0;
    if (!out->assign(buffer.data())) {
        rmdir(buffer.data());
        return 0;
    }
    return 1;
}

// ---- the context -------------------------------------------------------------------------------

void OdbJobContext::clear()
{
    log.clear();
    root_path.clear();
    temp_path.clear();
    current = &root_path;
    export_flag = compress_flag = cancelled = 0;
    layer_map.entries.Clear();
}

int OdbJobContext::push(const char* name, int mode)
{
    const int length = current->length();
    current->append(kOdbSeparator);
    if (!current->append(name)) {
        current->cut(length);
        report("Path too long: %s");
        return 0;
    }
    struct stat st;
    if (mode == kOdbPushDeleteFile) {
        if (lstat(current->c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
            unlink(current->c_str());
    } else if (mode == kOdbPushMakeDir) {
        if (stat(current->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            if (mkdir(current->c_str(), 0777) != 0) {
                report("Problem creating directory %s");
                current->cut(length);
                return 0;
            }
        }
    }
    return 1;
}

void OdbJobContext::pop()
{
    const char* text = current->c_str();
    const char* last = std::strrchr(text, kOdbSeparator);
    current->cut(last ? int(last - text) : 0);
}

bool OdbJobContext::exists() const
{
    struct stat st;
    return stat(current->c_str(), &st) == 0;
}

int OdbJobContext::report(const char* format, const char* arg)
{
    const std::string text = odb_ctx_format(format, current->c_str(), arg);
    if (ui_ask_ok_cancel(app, text.c_str(), title()) != 0)
        cancelled = 1;
    return !cancelled;
}

void OdbJobContext::status(const char* format, bool use_root)
{
    char text[kOdbPathMax + 256];
    odb_status_text(title(), format, (use_root ? root_path : *current).c_str(), text, sizeof text);
    ui_status_message(app, text);
}

int OdbJobContext::save_file(OdbRecordFile* file)
{
    status("Saving file %s");
    if (!file->open_write(current->c_str())) {
        report("Problem opening output file %s");
        return 0;
    }
    file->set_title(current->c_str());
    file->set_log(&log);
    file->write_contents();
    file->close();
    return 1;
}

int OdbJobContext::read_file(OdbRecordFile* file, bool mandatory)
{
    status("Reading file %s");
    if (!file->open_read(current->c_str())) {
        if (!mandatory)
            return 1;
        report("Problem opening input file %s");
        return 0;
    }
    file->set_title(current->c_str());
    file->set_log(&log);
    file->read_contents();
    file->close();
    ui_cursor_wait();
    return 1;
}

namespace {

// Pushes the name, runs the save or read on a file object of the record's
// kind (a block file for a block record), pops.
template <class Run>
int odb_ctx_with_file(OdbJobContext* context, OdbRecord* root, const char* name, int mode, Run run)
{
    if (!context->push(name, mode))
        return 0;
    OdbRecordFile* file = root->IsBlock() ? new OdbBlockFile(static_cast<OdbBlockRoot*>(root))
                                          : new OdbRecordFile(root);
    int ok = 0;
    if (!file) {
        ui_message_box(context->app, msg_status_text(7), context->title());
    } else {
        ok = run(file);
        delete file;
    }
    context->pop();
    return ok;
}

}  // namespace

int OdbJobContext::write_record_file(OdbRecord* root, const char* name, int mode)
{
    return odb_ctx_with_file(this, root, name, mode, [this](OdbRecordFile* file) { return save_file(file); });
}

int OdbJobContext::read_record_file(OdbRecord* root, const char* name, int mode, bool mandatory)
{
    return odb_ctx_with_file(this, root, name, mode,
                             [this, mandatory](OdbRecordFile* file) { return read_file(file, mandatory); });
}

int OdbJobContext::copy_font(const char* source, const char* destination, bool fail_if_exists)
{
    int ok = 1;
    std::FILE* in = std::fopen(source, "rb");
    std::FILE* out = in ? std::fopen(destination, fail_if_exists ? "wbx" : "wb") : nullptr;
    if (in && out) {
        char buffer[8192];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
            if (std::fwrite(buffer, 1, n, out) != n)
                ok = 0;
    } else {
        ok = 0;
    }
    if (out && std::fclose(out) != 0)
        ok = 0;
    if (in)
        std::fclose(in);
    if (ok)
        return 1;
    // a copy left half written is no font; a file that was there stays
    if (out)
        std::remove(destination);
    char text[2 * kOdbPathMax + 128];
    std::snprintf(text, sizeof text,
                  "Could not copy the required font file %s \nto the destination %s\nTerminating Export", source,
                  destination);
    if (ui_ask_ok_cancel(app, text, title()) != 0)
        cancelled = 1;
    return 0;
}

int OdbJobContext::open_compressed(OdbRecord* root, const char* name)
{
    if (!push(name, kOdbPushOnly))
        return 0;
    if (exists()) {
        pop();
        return read_record_file(root, name, kOdbPushOnly, false);
    }
    const std::string plain = current->c_str();
    std::string packed;
    for (const char* ext : {".z", ".zip"}) {
        struct stat st;
        const std::string candidate = plain + ext;
        if (lstat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            packed = candidate;
            break;
        }
    }
    pop();
    if (packed.empty())
        return 1;  // an optional file that is not there
    if (current != &root_path || temp_path.empty())
        return 1;
    {
        char text[kOdbPathMax + 256];
        odb_status_text(title(), "Decompressing file %s", packed.c_str(), text, sizeof text);
        ui_status_message(app, text);
    }
    // the copy lands in the temporary directory under the plain name
    const std::string copy = std::string(temp_path.c_str()) + kOdbSeparator + name;
    std::remove(copy.c_str());
    int unpacked = 0;
    if (packed.size() > 4 && packed.compare(packed.size() - 4, 4, ".zip") == 0) {
        const char* args[] = {"-o", "-q", "-j", packed.c_str(), "-d", temp_path.c_str(), nullptr};
        unpacked = arc_run("unzip", args, temp_path.c_str(), nullptr);
    } else {
        unpacked = arc_gunzip(packed.c_str(), temp_path.c_str());
    }
    struct stat st;
    if (!unpacked || lstat(copy.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::remove(copy.c_str());
        return report("Error decompressing the job tree %s", packed.c_str());
    }
    use_temp_path();
    const int ok = read_record_file(root, name, kOdbPushOnly, false);
    std::remove(copy.c_str());
    use_root_path();
    return ok;
}

// ---- translator ---------------------------------------------------------------------------------

int OdbTranslator::AddAttribute(const char* text)
{
    OdbAttrList* list = Attributes();
    if (!list || !text)
        return 0;
    // the assignment is read as a one-line attribute list file
    OdbAttrList one;
    // a line of a file ends with its line feed
    std::vector<char> bytes(text, text + std::strlen(text));
    bytes.push_back('\n');
    OdbBlockFile file(&one);
    file.open_buffer(bytes.data(), long(bytes.size()), "attribute");
    file.set_log(context ? &context->log : nullptr);
    file.read_contents();
    file.close();
    list->values.Join(&one.values, false);
    return 1;
}
