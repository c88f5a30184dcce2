// One ODB++ exchange: the job tree in memory while it is read, converted
// or written, the archive it may come in or go out as, and the two
// program-wide jobs (import and export) the commands hold.
#pragma once

#include "odb/odb_attr.h"
#include "odb/odb_context.h"
#include "odb/odb_font.h"
#include "odb/odb_matrix.h"
#include "odb/odb_step.h"
#include "odb/odb_symcache.h"
#include "odb/odb_wheel.h"
#include "model/model.h"

#include <cstdint>

struct JobAside;

struct AppState;
struct LayerRec;

class OdbJob : public OdbTranslator, public OdbUserSymbols {
  public:
    OdbJob();
    // removes the error log file, the temporary directory and an archive's
    // expansion
    ~OdbJob() override;
    void Clear() override;
    // matrix, user and job attributes, standard font, steps, symbols,
    // wheels, then the archive when one is asked for
    int write_all();
    int Write() override { return write_all(); }
    // the tree below the job's path (an archive expanded first)
    int Read() override;
    OdbAttrList* Attributes() override { return &attributes; }
    int dcode_for_user(const char* name, int rotation, int mirror) override;

    // Binds the design, sets the export flag and the path; the job's name
    // is the path's last component (without its extension when strip is
    // set); makes the private temporary directory and prepares the log.
    int open(AppState* app, const char* job_path, int export_flag, int strip_extension);
    // the step of that name (any case) becomes the chosen one
    void choose_step(const char* step_name);
    // placements of the named step (the only one when the name is empty)
    int place_step(const char* step_name, int panel);
    // the read job into the design: matrix, symbols, wheel, steps, name
    int convert();
    // the design into the tree (and the archive); 0 at the first failed stage
    int export_all();
    // packs the written tree into <parent>/<job>.tgz when asked for
    int compress();

    // import conversion stages
    int convert_matrix();
    int convert_symbols();
    int convert_wheel();
    int convert_steps();
    void set_design_name();
    // export stages
    int build_matrix();
    int copy_standard_font();
    int build_wheel();
    int build_symbols();
    int export_steps();

    OdbStep* find_step(const char* step_name) const;
    OdbStepConvert step_convert();

    OdbJobContext own_context;
    OdbName path{kOdbPathMax};
    OdbName temp_dir{kOdbPathMax};
    std::uint8_t expanded = 0;
    // an archive's own folder, where the design read from it belongs (its
    // expansion is removed with the job)
    OdbName archive_dir{kOdbPathMax};
    // the job the import replaced once its load was read and accepted, set
    // aside until the conversion succeeds; null when none
    JobAside* kept_job = nullptr;
    OdbMatrixFile matrix;
    OdbAttrDictionary dictionary;
    OdbAttrList attributes;
    OdbFontFile font;
    OdbRecordList steps;   // OdbStep
    OdbRecordList symbols; // OdbSymbol
    OdbRecordList wheels;  // OdbWheel
    OdbSymbolCache* cache = nullptr;
    OdbStep* chosen = nullptr;
    LayerRec* top_outline = nullptr;
    LayerRec* bottom_outline = nullptr;
    OdbName scratch{kOdbPathMax}; // the export's second temporary directory
    // the directories this export made (removed again when it fails)
    OdbName made_job_dir{kOdbPathMax};

  private:
    int resolve_archive();
    int read_tree();
};

// The program-wide jobs.
OdbJob* odb_import_job();
OdbJob* odb_export_job();
// deletes the job and clears its pointer
void odb_import_job_drop();
void odb_export_job_drop();

// A path names a job tree: a directory with "fonts" and "matrix", or an
// archive by its extension (.zip .taz .tgz .gz .z .tar, any case).
bool odb_looks_like_job(const char* job_path);
// Lists an archive's members and refuses an absolute name, a ".." part, a
// link or a special file (reported in reason). 1 when every member is
// plain.
int odb_archive_members_safe(const char* archive, char* reason, int size);
// Walks an expanded tree with lstat: 1 when it holds only directories and
// regular files.
int odb_tree_is_plain(const char* directory);
// The step dialog's lists: every step name, or (panel) the distinct names
// the steps' step-and-repeat entries refer to, in order met.
void odb_step_names(const OdbRecordList& steps, bool panel, std::vector<const char*>* out);
// The panel choice is offered when a step named "panel" has images.
bool odb_has_panel_step(const OdbRecordList& steps);
// The step dialog: the chosen name into name (size bytes) and the panel
// choice; 0 on Cancel (which rolls the import back).
int odb_import_step_dialog(AppState* app, const OdbRecordList& steps, char* name, int size, int* panel);
