// The ODB++ job: opening it on a path, reading the tree (unpacking an
// archive into a private directory after checking its members), converting
// it into the design, building it from the design, writing it and packing
// it; the archive's member and tree checks; the step lists of the import
// dialog.
#include "odb/odb_job.h"

#include "aperture/aperture.h"
#include "edit/edit.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "odb/odb_dialogs.h"
#include "odb/odb_layermap.h"
#include "odb/odb_names.h"
#include "odb/odb_nametab.h"
#include "photoplot/photoplot.h"
#include "plat/process.h"
#include "poly/panel_records.h"
#include "poly/poly.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

OdbJob* g_odb_import_job = nullptr;
OdbJob* g_odb_export_job = nullptr;

constexpr int kOdbJobDesignKind = 1000;
constexpr int kOdbJobNcType = 21;
constexpr int kOdbJobCustomShape = 6;
constexpr int kOdbJobSymbolNameMax = 100;  // symbol names as the layers' tables write them

bool odb_job_is_dir(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool odb_job_exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string odb_job_parent(const std::string& path)
{
    std::string p = path;
    while (p.size() > 1 && p.back() == kOdbSeparator)
        p.pop_back();
    const size_t cut = p.find_last_of(kOdbSeparator);
    if (cut == std::string::npos)
        return ".";
    return cut == 0 ? std::string(1, kOdbSeparator) : p.substr(0, cut);
}

std::string odb_job_last(const std::string& path)
{
    std::string p = path;
    while (p.size() > 1 && p.back() == kOdbSeparator)
        p.pop_back();
    const size_t cut = p.find_last_of(kOdbSeparator);
    return cut == std::string::npos ? p : p.substr(cut + 1);
}

bool odb_job_ends_with(const std::string& text, const char* tail)
{
    const size_t n = std::strlen(tail);
    return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, tail) == 0;
}

// the entries of a directory other than "." and ".."
std::vector<std::string> odb_job_entries(const std::string& directory)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(directory.c_str())) {
        while (dirent* e = readdir(dir))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// the archive's member listing through the archiver, one line per member
// Runs an archiver with its standard output into out and its standard
// error into err (the program's own message tells what went wrong, so the
// archiver's complaints do not reach the user's terminal raw). 1 when it
// ran and exited 0.
int odb_job_run_quiet(const std::vector<std::string>& argv, const std::string& out, const std::string& err)
{
    plat::ProcessOptions options;
    options.output = out;
    // the child inherits our standard error, pointed at the file meanwhile
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int file = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (saved >= 0 && file >= 0)
        dup2(file, STDERR_FILENO);
    if (file >= 0)
        close(file);
    const plat::ProcessResult r = plat::run_process(argv, options);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    return r.started && r.exit_code == 0 ? 1 : 0;
}

// The first line the archiver wrote to its standard error, "" for none.
std::string odb_job_first_line(const std::string& file)
{
    std::string line;
    if (std::FILE* f = std::fopen(file.c_str(), "r")) {
        char text[512];
        if (std::fgets(text, sizeof text, f))
            line = text;
        std::fclose(f);
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

bool odb_job_list_members(const char* archive, std::vector<std::string>* lines, bool* verbose_zip,
                          std::string* complaint)
{
    char list_dir[kOdbPathMax];
    OdbName temp{kOdbPathMax};
    if (!odb_make_temp_dir(&temp))
        return false;
    std::snprintf(list_dir, sizeof list_dir, "%s", temp.c_str());
    const std::string out = std::string(list_dir) + kOdbSeparator + "members";
    const std::string err = std::string(list_dir) + kOdbSeparator + "complaints";
    const std::string name(archive);
    int ran = 0;
    *verbose_zip = false;
    if (odb_job_ends_with(name, ".zip")) {
        // zipinfo's listing starts each member with its Unix mode
        ran = odb_job_run_quiet({"zipinfo", name}, out, err);
        *verbose_zip = true;
    } else if (odb_job_ends_with(name, ".tar")) {
        ran = odb_job_run_quiet({"tar", "-tvf", name}, out, err);
    } else {
        ran = odb_job_run_quiet({"tar", "-tvzf", name}, out, err);
    }
    if (!ran && complaint)
        *complaint = odb_job_first_line(err);
    if (ran) {
        std::FILE* f = std::fopen(out.c_str(), "r");
        char line[8192];
        while (f && std::fgets(line, sizeof line, f)) {
            std::string l(line);
            while (!l.empty() && (l.back() == '\n' || l.back() == '\r'))
                l.pop_back();
            lines->push_back(l);
        }
        if (f)
            std::fclose(f);
    }
    remove_tree(list_dir);
    return ran != 0;
}

bool odb_job_bad_name(const std::string& member)
{
    if (member.empty())
        return false;
    if (member[0] == '/' || member[0] == '\\')
        return true;
    size_t start = 0;
    while (start <= member.size()) {
        size_t end = member.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = member.size();
        if (member.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

// ---- checks -------------------------------------------------------------------------------------

bool odb_looks_like_job(const char* job_path)
{
    if (!job_path || !*job_path)
        return false;
    const std::string p(job_path);
    if (odb_job_is_dir(p))
        return odb_job_is_dir(p + kOdbSeparator + "fonts") && odb_job_is_dir(p + kOdbSeparator + "matrix");
    const size_t dot = p.find_last_of('.');
    const size_t slash = p.find_last_of(kOdbSeparator);
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    const std::string ext = p.substr(dot);
    for (const char* e : {".zip", ".taz", ".tgz", ".gz", ".z", ".tar"})
        if (strcasecmp(ext.c_str(), e) == 0)
            return true;
    return false;
}

int odb_archive_members_safe(const char* archive, char* reason, int size)
{
    std::vector<std::string> lines;
    bool zip = false;
    std::string complaint;
    if (!odb_job_list_members(archive, &lines, &zip, &complaint)) {
        // an empty, cut or foreign file: not an archive the archivers can read
        std::snprintf(reason, size_t(size), "%s is not a readable archive%s%s", archive,
                      complaint.empty() ? "" : ": ", complaint.c_str());
        return 0;
    }
    for (const std::string& line : lines) {
        if (zip) {
            // "-rw-r--r--  3.0 unx  12 tx defN 24-Jan-01 00:00 name": a mode first
            if (line.size() < 10 || std::strchr("-dl?cbsp", line[0]) == nullptr || line[1] == ' ' ||
                line.compare(0, 7, "Archive") == 0 || line.compare(0, 7, "Zip fil") == 0)
                continue;
            if (line.find(" files, ") != std::string::npos || line.find(" file, ") != std::string::npos)
                continue;
        }
        if (line.empty())
            continue;
        const char type = line[0];
        // the member's name: the last field of the long listing
        size_t field = 0, pos = 0;
        const int name_field = zip ? 8 : 5;
        std::string member;
        while (pos < line.size()) {
            while (pos < line.size() && line[pos] == ' ')
                ++pos;
            if (field == size_t(name_field)) {
                member = line.substr(pos);
                break;
            }
            while (pos < line.size() && line[pos] != ' ')
                ++pos;
            ++field;
        }
        if (type != '-' && type != 'd') {
            std::snprintf(reason, size_t(size), "the member %s is a link or special file", member.c_str());
            return 0;
        }
        if (odb_job_bad_name(member)) {
            std::snprintf(reason, size_t(size), "the member %s would land outside the job", member.c_str());
            return 0;
        }
    }
    return 1;
}

int odb_tree_is_plain(const char* directory)
{
    for (const std::string& name : odb_job_entries(directory)) {
        const std::string path = std::string(directory) + kOdbSeparator + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0)
            return 0;
        if (S_ISDIR(st.st_mode)) {
            if (!odb_tree_is_plain(path.c_str()))
                return 0;
        } else if (!S_ISREG(st.st_mode)) {
            return 0;
        }
    }
    return 1;
}

void odb_step_names(const OdbRecordList& steps, bool panel, std::vector<const char*>* out)
{
    out->clear();
    OdbEach<OdbStep> each(steps);
    while (OdbStep* step = each.Next()) {
        if (!panel) {
            out->push_back(step->name.c_str());
            continue;
        }
        OdbEach<OdbStepRepeat> repeats(step->header.repeats);
        while (OdbStepRepeat* r = repeats.Next()) {
            bool seen = false;
            for (const char* n : *out)
                seen = seen || strcasecmp(n, r->name.c_str()) == 0;
            if (!seen)
                out->push_back(r->name.c_str());
        }
    }
}

bool odb_has_panel_step(const OdbRecordList& steps)
{
    OdbEach<OdbStep> each(steps);
    while (OdbStep* step = each.Next())
        if (strcasecmp(step->name.c_str(), "panel") == 0 && !step->header.repeats.is_empty())
            return true;
    return false;
}

// ---- the job ------------------------------------------------------------------------------------

OdbJob::OdbJob() : OdbTranslator(&own_context)
{
    odb_set_attr_dictionary(&dictionary);
}

OdbJob::~OdbJob()
{
    // a job dropped after it replaced the open design keeps the new one
    if (kept_job)
        app_job_drop_aside(own_context.app, kept_job);
    kept_job = nullptr;
    if (own_context.log.log_path()[0])
        std::remove(own_context.log.log_path());
    if (!temp_dir.empty())
        remove_tree(temp_dir.c_str());
    if (!scratch.empty())
        remove_tree(scratch.c_str());
    if (expanded && !path.empty())
        remove_tree(path.c_str());
    delete cache;
    cache = nullptr;
    steps.Clear();
    symbols.Clear();
    wheels.Clear();
    if (odb_attr_dictionary() == &dictionary)
        odb_set_attr_dictionary(nullptr);
}

void OdbJob::Clear()
{
    own_context.clear();
    path.clear();
    temp_dir.clear();
    expanded = 0;
    archive_dir.clear();
    matrix.Clear();
    dictionary.system_defs.Clear();
    dictionary.user_defs.Clear();
    attributes.Clear();
    font.Clear();
    steps.Clear();
    symbols.Clear();
    wheels.Clear();
    if (cache)
        cache->clear();
    chosen = nullptr;
}

int OdbJob::dcode_for_user(const char* symbol_name, int rotation, int mirror)
{
    AppState* app = own_context.app;
    OdbSymbol* symbol = nullptr;
    OdbEach<OdbSymbol> each(symbols);
    while (OdbSymbol* s = each.Next())
        if (symbol_name && s->name.equals(symbol_name)) {
            symbol = s;
            break;
        }
    if (!symbol || !app)
        return -1;
    symbol->font = &font;
    // the symbols live in their own directory
    if (!push("symbols", kOdbPushOnly))
        return -1;
    CapRec* cap = nullptr;
    if (mirror) {
        // a mirrored use gets its own custom aperture, the turn built in
        char cap_name[kOdbNameMax + 32];
        std::snprintf(cap_name, sizeof cap_name, "%s_%ld_%ld", symbol->name.c_str(), long(rotation), 1L);
        OdbTransform turn;
        turn.mirror(1);
        if (rotation % 360 != 0)
            turn.rotate(rotation);
        cap = symbol->make_cap(cache, cap_name, &turn);
    } else {
        cap = symbol->cap(cache);
    }
    pop();
    if (!cap)
        return -1;
    Aperture* aperture = apt_create(kOdbJobCustomShape);
    if (!aperture)
        return -1;
    apt_set_cap(aperture, cap);
    apt_set_rotation(aperture, mirror ? 0.0 : double(rotation));
    const int index = apt_table_find_or_add(app->apertures, aperture);
    apt_delete(aperture);
    return index;
}

int OdbJob::open(AppState* app, const char* job_path, int export_flag, int strip_extension)
{
    own_context.app = app;
    own_context.export_flag = std::uint8_t(export_flag != 0);
    own_context.layer_map.bind(app);
    path.assign(job_path ? job_path : "");
    std::string job = odb_job_last(path.c_str());
    if (strip_extension) {
        const size_t dot = job.find_last_of('.');
        if (dot != std::string::npos && dot > 0)
            job.erase(dot);
    }
    name.assign(job.c_str());
    int ok = odb_make_temp_dir(&temp_dir);
    if (!ok) {
        own_context.report("Problem creating directory %s", "ODBTemp");
    } else {
        const std::string log_path = std::string(temp_dir.c_str()) + kOdbSeparator + job;
        own_context.log.prepare_path(log_path.c_str());
    }
    if (!cache && app)
        cache = new OdbSymbolCache(app, app->apertures, this);
    if (app && app->panel)
        pnl_refresh(app->panel);
    return ok;
}

void OdbJob::choose_step(const char* step_name)
{
    chosen = find_step(step_name);
}

OdbStep* OdbJob::find_step(const char* step_name) const
{
    if (!step_name)
        return nullptr;
    OdbEach<OdbStep> each(steps);
    while (OdbStep* step = each.Next())
        if (strcasecmp(step->name.c_str(), step_name) == 0)
            return step;
    return nullptr;
}

int OdbJob::place_step(const char* step_name, int panel)
{
    return odb_place_steps(&steps, step_name ? step_name : "", panel, odb_place_targets(own_context.app),
                           &own_context.log);
}

int OdbJob::resolve_archive()
{
    if (odb_job_is_dir(path.c_str())) {
        // the tree's parent becomes the job's path; its name is the job's
        path.assign(odb_job_parent(path.c_str()).c_str());
        return 1;
    }
    const std::string archive = path.c_str();
    own_context.status("Decompressing file %s", true);
    // the message names the archive and what is wrong with it
    auto refuse = [&](const char* why) {
        own_context.root_path.assign(archive.c_str());
        own_context.use_root_path();
        own_context.report("Error decompressing the job tree %s:\n%s", why);
        return 0;
    };
    char reason[kOdbPathMax + 640];
    if (!odb_archive_members_safe(archive.c_str(), reason, sizeof reason)) {
        own_context.log.add_error(reason);
        return refuse(reason);
    }
    char out[kOdbPathMax] = "";
    const int unpacked = arc_extract(archive.c_str(), out);
    if (!unpacked) {
        if (out[0])
            remove_tree(out);
        return refuse("the archiver could not unpack it");
    }
    // the expansion holds only directories and plain files
    if (!odb_tree_is_plain(out)) {
        remove_tree(out);
        return refuse("it holds links or special files");
    }
    const std::vector<std::string> entries = odb_job_entries(out);
    const std::string first = entries.empty() ? std::string() : std::string(out) + kOdbSeparator + entries[0];
    struct stat st;
    if (entries.empty() || lstat(first.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        !odb_looks_like_job(first.c_str())) {
        char text[kOdbPathMax + 160];
        std::snprintf(
            text, sizeof text,
            "The data expanded from the compressed file \ninto: %s \ndoes not appear to be an ODB database.",
            out);
        ui_message_box(own_context.app, text, "ODB++ IMPORT");
        own_context.cancelled = 1;
        remove_tree(out);
        return 0;
    }
    name.assign(entries[0].c_str());
    own_context.log.set_archive(first.c_str(), archive.c_str());
    expanded = 1;
    archive_dir.assign(odb_job_parent(archive.c_str()).c_str());
    path.assign(out);
    return 1;
}

int OdbJob::read_tree()
{
    AppState* app = own_context.app;
    own_context.root_path.assign(path.c_str());
    own_context.temp_path.assign(temp_dir.c_str());
    own_context.use_root_path();
    if (!push_own(kOdbPushOnly))
        return 0;
    // matrix/matrix
    int ok =
        push("matrix", kOdbPushOnly) && own_context.read_record_file(&matrix, "matrix", kOdbPushOnly, true);
    pop();
    if (ok) {
        // the system attribute definitions beside the program
        OdbName saved{kOdbPathMax};
        saved.assign(own_context.root_path.c_str());
        own_context.root_path.assign(path_program_dir());
        ok = own_context.read_record_file(&dictionary.system_defs, "SysAttr.att", kOdbPushOnly, true);
        own_context.root_path.assign(saved.c_str());
    }
    if (ok && push("misc", kOdbPushOnly)) {
        ok = own_context.read_record_file(&dictionary.user_defs, "userattr", kOdbPushOnly, false) &&
             own_context.read_record_file(&attributes, "attrlist", kOdbPushOnly, false);
        pop();
    }
    if (ok && push("fonts", kOdbPushOnly)) {
        ok = own_context.read_record_file(&font, "standard", kOdbPushOnly, true);
        pop();
    }
    if (ok && push("steps", kOdbPushOnly)) {
        OdbEach<OdbMatrixStep> rows(matrix.steps);
        while (OdbMatrixStep* row = rows.Next()) {
            auto* step = new OdbStep(&own_context, row, &matrix.layers);
            if (!step) {
                ui_message_box(app, msg_status_text(7), own_context.title());
                ok = 0;
                break;
            }
            steps.Add(step);
            if (!(ok = step->Read()))
                break;
        }
        pop();
    }
    for (int kind = 0; ok && kind < 2; ++kind) {
        const char* dir = kind == 0 ? "symbols" : "wheels";
        if (!push(dir, kOdbPushOnly))
            break;
        for (const std::string& entry : odb_job_entries(own_context.current->c_str())) {
            if (entry[0] == '.')
                continue;
            const std::string full = std::string(own_context.current->c_str()) + kOdbSeparator + entry;
            if (!odb_job_is_dir(full))
                continue;
            OdbTranslator* t = kind == 0 ? static_cast<OdbTranslator*>(new OdbSymbol(&own_context))
                                         : static_cast<OdbTranslator*>(new OdbWheel(&own_context));
            if (!t) {
                ui_message_box(app, msg_status_text(7), own_context.title());
                ok = 0;
                break;
            }
            t->name.assign(entry.c_str());
            (kind == 0 ? symbols : wheels).Add(t);
            if (!(ok = t->Read()))
                break;
        }
        pop();
    }
    pop();
    ui_cursor_arrow();
    return ok;
}

int OdbJob::Read()
{
    if (!resolve_archive())
        return 0;
    return read_tree();
}

// ---- import conversion --------------------------------------------------------------------------

OdbStepConvert OdbJob::step_convert()
{
    OdbStepConvert c;
    c.app = own_context.app;
    c.symbols = cache;
    c.font = &font;
    c.job_name = name.c_str();
    c.outline_layer = top_outline;
    c.steps = &steps;
    return c;
}

int OdbJob::convert_matrix()
{
    if (!push("matrix", kOdbPushOnly))
        return 0;
    if (push("matrix", kOdbPushOnly)) {
        own_context.status("Converting file %s");
        pop();
    }
    assign_outer_layers(&matrix, OdbLayerMapList::map_row, &own_context.layer_map);
    int ok = 1;
    bool components = false;
    OdbEach<OdbMatrixLayer> each(matrix.layers);
    while (OdbMatrixLayer* row = each.Next())
        components = components || row->type == kOdbComponent;
    if (components) {
        // the part-outline layers: graphic, named as rows are, mirror partners
        OdbMatrixLayer top, bottom;
        top.name.assign("TopPartOutLine");
        bottom.name.assign("BotPartOutLine");
        top.type = bottom.type = kOdbDocument;
        if (own_context.layer_map.make_layer(&top) && own_context.layer_map.make_layer(&bottom)) {
            top_outline = top.design_layer;
            bottom_outline = bottom.design_layer;
            if (top_outline && bottom_outline) {
                lyr_put_partner(top_outline, bottom_outline);
                lyr_put_partner(bottom_outline, top_outline);
            }
        } else {
            ok = 0;
        }
        // the rows were stack objects: their entries must not outlive them
        OdbEach<OdbLayerMapEntry> entries(own_context.layer_map.entries);
        while (OdbLayerMapEntry* e = entries.Next())
            if (e->row == &top || e->row == &bottom)
                e->row = nullptr;
    }
    pop();
    return ok;
}

int OdbJob::convert_symbols()
{
    if (symbols.is_empty())
        return 1;
    if (!push("symbols", kOdbPushOnly))
        return 0;
    int ok = 1;
    OdbEach<OdbSymbol> each(symbols);
    while (OdbSymbol* symbol = each.Next()) {
        symbol->font = &font;
        if (!symbol->cap(cache))
            ok = 0;
    }
    pop();
    return ok;
}

int OdbJob::convert_wheel()
{
    auto* wheel = static_cast<OdbWheel*>(wheels.first());
    if (!wheel)
        return 1;
    if (!push("wheels", kOdbPushOnly))
        return 0;
    const int ok = wheel->convert(cache);
    pop();
    return ok;
}

int OdbJob::convert_steps()
{
    if (!push("steps", kOdbPushOnly))
        return 0;
    int ok = 1;
    const OdbStepConvert job = step_convert();
    OdbEach<OdbStep> each(steps);
    while (OdbStep* step = each.Next()) {
        if (own_context.cancelled)
            break;
        if (step->is_placed() && !step->to_design(job))
            ok = 0;
    }
    pop();
    return ok;
}

void OdbJob::set_design_name()
{
    AppState* app = own_context.app;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (lyr_status(l) == 1 && !lyr_is_empty_in_editor(app, l))
            lyr_change_status(l, 0);
    std::string job = name.c_str();
    const size_t dot = job.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        job.erase(dot);
    const char* ext = path_kind_ext(kOdbJobDesignKind);
    // an archive's design belongs beside the archive, not in its expansion,
    // which goes with the job: its reports and outputs are written there
    const char* dir = expanded && !archive_dir.empty() ? archive_dir.c_str() : path.c_str();
    std::string file = std::string(dir) + kOdbSeparator + job + "." + (ext && *ext ? ext : "pcb");
    std::snprintf(app->file_names[app->current_editor], kPathSize, "%s", file.c_str());
    ui_title_update(app);
}

int OdbJob::convert()
{
    own_context.root_path.assign(path.c_str());
    own_context.use_root_path();
    if (!push_own(kOdbPushOnly))
        return 0;
    // the load's errors were shown when it ended; what the stages below log
    // is shown with the first converted step's errors
    own_context.log.clear();
    int ok = 1;
    if (!own_context.cancelled)
        ok = convert_matrix();
    if (ok && !own_context.cancelled)
        ok = convert_symbols();
    if (ok && !own_context.cancelled)
        ok = convert_wheel();
    if (ok && !own_context.cancelled)
        ok = convert_steps();
    // errors no step showed (none was converted, or a stage failed first)
    if (!own_context.cancelled && own_context.log.error_count() > 0)
        odb_errors_dialog(own_context.app, &own_context.log, OdbErrorsStage::kConverted, &own_context.cancelled);
    if (!own_context.cancelled)
        set_design_name();
    pop();
    return ok;
}

// ---- export -------------------------------------------------------------------------------------

namespace {

// the rows of one layer (NC layers may give two)
void odb_job_rows_of_layer(AppState* app, OdbMatrixFile* matrix, LayerRec* layer, int* row)
{
    const int type = lyr_type(layer);
    if (type == kOdbJobNcType) {
        ListHead* paths = lyr_nc_paths(layer);
        const bool drill = paths && nc_paths_have_drill_kind(paths);
        const bool mill = paths && nc_paths_have_mill_kind(paths);
        const char* base = lyr_name(layer);
        if (drill) {
            const std::string n = mill ? std::string(base) + "_drill" : std::string(base);
            auto* r = new OdbMatrixLayer(++*row, n.c_str(), false, nullptr, layer);
            r->type = kOdbDrill;
            matrix->layers.Add(r);
        }
        if (mill) {
            const std::string n = drill ? std::string(base) + "_mill" : std::string(base);
            auto* r = new OdbMatrixLayer(++*row, n.c_str(), false, nullptr, layer);
            r->type = kOdbRout;
            matrix->layers.Add(r);
        }
        return;
    }
    auto* r = new OdbMatrixLayer(++*row, lyr_name(layer), type == 2, nullptr, layer);
    type_from_design(r, type);
    matrix->layers.Add(r);
    (void)app;
}

// A composite is one ODB++ layer when its members are the dark and clear
// steps of one kind of layer. Members of different kinds (copper with the
// mask cleared over it) make a view, not a layer: writing it as one row
// would cut the mask openings out of the copper, so its layers go alone.
bool odb_job_composite_is_one_layer(AppState* app, Composite* composite)
{
    OdbMatrixLayer row(0, comp_name(composite), false, composite, nullptr);
    OdbRowLayerIter members(app, &row);
    bool clear;
    int kind = -1;
    while (LayerRec* layer = members.Next(&clear)) {
        OdbMatrixLayer probe;
        type_from_design(&probe, lyr_type(layer));
        if (kind >= 0 && probe.type != kind)
            return false;
        kind = probe.type;
    }
    return true;
}

} // namespace

int OdbJob::build_matrix()
{
    AppState* app = own_context.app;
    matrix.Clear();
    int row = 0;
    const bool components = cmp_first(app) != nullptr;
    if (components)
        matrix.layers.Add(new OdbMatrixLayer(++row, "comp_+_top"));
    LayerSet* set = app->design ? lyr_set_find_by_name(app->design->layer_sets, "ODB++") : nullptr;
    if (set) {
        for (void* m = lyr_set_first_member(set); m; m = lyr_set_next_member(m))
            if (LayerRec* layer = lyr_set_member_layer(m))
                odb_job_rows_of_layer(app, &matrix, layer, &row);
    } else {
        static const int kOrder[] = {7, 11, 19, 0, 1, 14, 2, 18, 3, 20, 12, 8, 21, 4, 6};
        std::vector<int> done_composites;
        for (int type : kOrder) {
            for (LayerRec* layer = lyr_first(app->current_list); layer; layer = lyr_next(layer)) {
                if (lyr_type(layer) != type)
                    continue;
                const int number = comp_number_of_layer(comp_list(app), lyr_number(layer));
                Composite* composite = number >= 0 ? comp_find(comp_list(app), number) : nullptr;
                if (composite && odb_job_composite_is_one_layer(app, composite)) {
                    if (std::find(done_composites.begin(), done_composites.end(), number) !=
                        done_composites.end())
                        continue;
                    done_composites.push_back(number);
                    // The row is typed by the composite's first (dark) member, the
                    // layer the copper tests look at: a copper layer with a clear
                    // mask over it stays a copper row, and its components find it.
                    Composite* c = composite;
                    auto* r = new OdbMatrixLayer(++row, comp_name(c), comp_background(c) < 0, c, nullptr);
                    OdbRowLayerIter members(app, r);
                    bool clear;
                    LayerRec* first_layer = members.Next(&clear);
                    type_from_design(r, first_layer ? lyr_type(first_layer) : type);
                    matrix.layers.Add(r);
                    continue;
                }
                odb_job_rows_of_layer(app, &matrix, layer, &row);
            }
        }
    }
    if (components)
        matrix.layers.Add(new OdbMatrixLayer(++row, "comp_+_bot"));

    // steps: the panel with its board images, or the board alone
    steps.Clear();
    int column = 0;
    PanelModel* panel = app->panel;
    const bool has_panel = panel && pnl_image_count(panel) > 0;
    if (has_panel) {
        auto* col = new OdbMatrixStep;
        col->col = std::int16_t(++column);
        col->name.assign("panel");
        matrix.steps.Add(col);
        auto* step = new OdbStep("panel", &own_context);
        step->layer_rows = &matrix.layers;
        auto* placement = new OdbPlacement;
        placement->transform = new OdbTransform;
        placement->bind_target(2, nullptr, nullptr);
        placement->kind = 1;
        step->placements.Add(placement);
        for (StepImage* image = pnl_first_image(panel); image; image = image->next) {
            auto* r = new OdbStepRepeat;
            if (!r)
                break;
            r->name.assign("pcbdata");
            r->x = to_inches(image->loc_x);
            r->y = to_inches(image->loc_y);
            r->nx = r->ny = 1;
            r->angle = -(int(image->angle) % 360);
            r->mirror = std::uint8_t(image->mirror != 0);
            step->header.repeats.Add(r);
        }
        steps.Add(step);
    }
    auto* col = new OdbMatrixStep;
    col->col = std::int16_t(++column);
    col->name.assign("pcbdata");
    matrix.steps.Add(col);
    auto* board = new OdbStep("pcbdata", &own_context);
    board->layer_rows = &matrix.layers;
    steps.Add(board);

    if (!push_own(kOdbPushMakeDir))
        return 0;
    int ok = push("matrix", kOdbPushMakeDir) &&
             own_context.write_record_file(&matrix, "matrix", kOdbPushDeleteFile);
    pop();
    pop();
    return ok;
}

int OdbJob::copy_standard_font()
{
    if (!push_own(kOdbPushOnly))
        return 0;
    int ok = push("fonts", kOdbPushMakeDir);
    if (ok) {
        const std::string target = std::string(own_context.current->c_str()) + kOdbSeparator + "standard";
        std::remove(target.c_str());
        const std::string source = std::string(path_program_dir()) + kOdbSeparator + "standard.odb";
        ok = own_context.copy_font(source.c_str(), target.c_str(), true);
        pop();
    }
    pop();
    return ok;
}

int OdbJob::build_wheel()
{
    if (!push_own(kOdbPushOnly))
        return 0;
    int ok = push("wheels", kOdbPushMakeDir);
    if (ok) {
        auto* wheel = new OdbWheel(&own_context);
        if (!wheel) {
            ok = 0;
        } else {
            wheel->name.assign(name.c_str());
            ok = wheel->from_aperture_table(own_context.app->apertures, 0) && wheel->Write();
            delete wheel;
        }
        pop();
    }
    pop();
    return ok;
}

int OdbJob::build_symbols()
{
    AppState* app = own_context.app;
    ApertureTable* table = app ? app->apertures : nullptr;
    if (!table)
        return 1;
    OdbRecordList made;  // OdbSymbol
    int ok = 1;
    const int capacity = apt_table_capacity(table);
    for (int index = 0; index < capacity && ok; ++index) {
        Aperture* aperture = apt_table_get(table, index);
        if (!apt_table_entry_defined(table, index) || apt_type(aperture) != kOdbJobCustomShape)
            continue;
        // named as the features' symbol tables name it
        char symbol_name[4 * kOdbJobSymbolNameMax] = "";
        odb_user_symbol_name(table, index, symbol_name, sizeof symbol_name);
        bool known = false;
        OdbEach<OdbSymbol> each(made);
        while (OdbSymbol* s = each.Next())
            known = known || s->name.equals(symbol_name);
        if (known || !*symbol_name)
            continue;
        auto* symbol = new OdbSymbol(&own_context);
        if (!symbol) {
            ok = 0;
            break;
        }
        symbol->name.assign(symbol_name);
        symbol->aperture_index = index;
        made.Add(symbol);
        // a quarter turn is written as the upright symbol and an orientation
        const double turn = std::fmod(std::fabs(apt_rotation(aperture)), 90.0);
        if (!symbol->export_aperture(app, turn <= 1e-6 || turn >= 90.0 - 1e-6))
            symbol->features.Clear();
    }
    if (ok && !made.is_empty()) {
        if (!push_own(kOdbPushOnly))
            return 0;
        if (push("symbols", kOdbPushMakeDir)) {
            OdbEach<OdbSymbol> each(made);
            while (OdbSymbol* s = each.Next())
                if (!(ok = s->Write()))
                    break;
            pop();
        } else {
            ok = 0;
        }
        pop();
    }
    return ok;
}

int OdbJob::export_steps()
{
    if (!push_own(kOdbPushOnly))
        return 0;
    int ok = push("steps", kOdbPushMakeDir);
    if (ok) {
        const OdbStepConvert job = step_convert();
        OdbEach<OdbStep> each(steps);
        while (OdbStep* step = each.Next())
            if (!(ok = step->from_design(job)))
                break;
        pop();
    }
    pop();
    return ok;
}

int OdbJob::export_all()
{
    AppState* app = own_context.app;
    // the job's path names the new tree: its parent is where it goes
    const std::string parent = odb_job_parent(path.c_str());
    path.assign(parent.c_str());
    if (own_context.compress_flag) {
        own_context.root_path.assign(temp_dir.c_str());
        odb_make_temp_dir(&scratch);
        own_context.temp_path.assign(scratch.c_str());
    } else {
        own_context.root_path.assign(parent.c_str());
        own_context.temp_path.assign(temp_dir.c_str());
    }
    own_context.use_root_path();
    const std::string job_dir = std::string(own_context.root_path.c_str()) + kOdbSeparator + name.c_str();
    const bool existed = odb_job_exists(job_dir);
    static const char* const kFailed[] = {"EXPORT of the Matrix file failed; aborting export.",
                                          "EXPORT of the Font file failed; aborting export.",
                                          "EXPORT of the standard apertures failed; aborting export.",
                                          "EXPORT of custom apertures failed; aborting export.",
                                          "EXPORT of ODB Steps failed; aborting export."};
    int failed = -1;
    if (!build_matrix())
        failed = 0;
    else if (!copy_standard_font())
        failed = 1;
    else if (!build_wheel())
        failed = 2;
    else if (!build_symbols())
        failed = 3;
    else if (!export_steps())
        failed = 4;
    if (failed >= 0) {
        if (!app->command || !app->command->macro_running)
            ui_message_box(app, kFailed[failed], "EXPORT ODB++ FAILED");
        // what this export made goes again; an earlier archive stays
        if (!existed && !own_context.compress_flag)
            remove_tree(job_dir.c_str());
        return 0;
    }
    return compress();
}

int OdbJob::compress()
{
    if (!own_context.compress_flag)
        return 1;
    const std::string tree = std::string(own_context.root_path.c_str()) + kOdbSeparator + name.c_str();
    const std::string archive = std::string(path.c_str()) + kOdbSeparator + name.c_str() + ".tgz";
    const std::string plain = std::string(path.c_str()) + kOdbSeparator + name.c_str();
    struct stat st;
    if (lstat(plain.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        std::remove(plain.c_str());
    own_context.status("Compressing job tree %s", true);
    if (!arc_pack(archive.c_str(), tree.c_str()))
        return 0;
    remove_tree(tree.c_str());
    if (odb_job_exists(archive)) {
        const std::string tar = std::string(path.c_str()) + kOdbSeparator + name.c_str() + ".tar";
        std::remove(tar.c_str());
    }
    return 1;
}

int OdbJob::write_all()
{
    int ok = 1;
    if (!push_own(kOdbPushMakeDir))
        return 0;
    ok = push("matrix", kOdbPushMakeDir) &&
         own_context.write_record_file(&matrix, "matrix", kOdbPushDeleteFile);
    pop();
    if (ok && push("misc", kOdbPushMakeDir)) {
        if (!dictionary.user_defs.defs.is_empty())
            ok = own_context.write_record_file(&dictionary.user_defs, "userattr", kOdbPushDeleteFile);
        if (ok && !attributes.values.is_empty())
            ok = own_context.write_record_file(&attributes, "attrlist", kOdbPushDeleteFile);
        pop();
    }
    if (ok && push("fonts", kOdbPushMakeDir)) {
        ok = own_context.write_record_file(&font, "standard", kOdbPushDeleteFile);
        pop();
    }
    for (int kind = 0; ok && kind < 3; ++kind) {
        const char* dir = kind == 0 ? "steps" : kind == 1 ? "symbols" : "wheels";
        const OdbRecordList& list = kind == 0 ? steps : kind == 1 ? symbols : wheels;
        if (!push(dir, kOdbPushMakeDir)) {
            ok = 0;
            break;
        }
        OdbEach<OdbTranslator> each(list);
        while (OdbTranslator* t = each.Next())
            if (!(ok = t->Write()))
                break;
        pop();
    }
    pop();
    return ok ? compress() : 0;
}

// ---- the program-wide jobs ----------------------------------------------------------------------

OdbJob* odb_import_job()
{
    return g_odb_import_job;
}
OdbJob* odb_export_job()
{
    return g_odb_export_job;
}

void odb_import_job_drop()
{
    delete g_odb_import_job;
    g_odb_import_job = nullptr;
}

void odb_export_job_drop()
{
    delete g_odb_export_job;
    g_odb_export_job = nullptr;
}

OdbJob*& odb_import_job_slot()
{
    return g_odb_import_job;
}
OdbJob*& odb_export_job_slot()
{
    return g_odb_export_job;
}
