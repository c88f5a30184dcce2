// The batch output: every layer of the current job written to its data
// directory and announced to the inspection server, and the macro command
// "camtek_batch@" that runs it for a job file on the design the job names.
#include "inspect/aoi_batch.h"

#include <cstdio>
#include <string>

#include "frame/frame.h"
#include "inspect/aoi_jobfile.h"
#include "inspect/aoi_log.h"
#include "inspect/aoi_newjob.h"
#include "inspect/aoi_notice.h"
#include "inspect/aoi_output.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_settings.h"
#include "inspect/aoi_tables.h"
#include "inspect/inspect.h"
#include "model/import_guard.h"
#include "plat/plat.h"

namespace {

// a failed batch says why: an error box (on standard error in a batch run,
// which then exits 1)
int aoi_batch_failed(const std::string& text)
{
    ui_message_box_style(nullptr, text.c_str(), "Error", plat::MB_OK | plat::MB_ICONERROR);
    return 0;
}

// after the job file's check, with the machine tables loaded
int aoi_batch_run(AppState* app, int send, int version, const char* name, const char* path)
{
    const std::string job_file = name;
    if (!aoi_tables_load())
        return aoi_batch_failed("camtek_batch@: not enough memory for the machine tables.");
    if (!aoi_job_read(name)) {
        const ImportFault* fault = aoi_job_read_fault();
        const std::string where = fault->what[0] ? " (line " + std::to_string(fault->line) + ": " + fault->what + ")"
                                                 : std::string();
        return aoi_batch_failed("camtek_batch@: the job file " + std::string(path) + " cannot be read" + where + ".");
    }
    AoiJob* job = aoi_job();
    const std::string pcb = job->pcb_path;
    if (!path_exists(job->pcb_path))
        return aoi_batch_failed("camtek_batch@: the design " + pcb + " of the job does not exist.");
    file_open_design(app, job->pcb_path);
    if (app->current_editor < 0 || app->current_editor >= kEditorCount ||
        str_icompare(app->file_names[app->current_editor], job->pcb_path) != 0)
        return aoi_batch_failed("camtek_batch@: the design " + pcb + " of the job could not be opened.");
    if (!aoi_job_refresh_layers(app, job))
        return aoi_batch_failed("camtek_batch@: the job's layers do not fit the design " + pcb + ".");
    if (!aoi_output_all_layers(app, send, version == 0 ? "2v20" : "2v50"))
        return aoi_batch_failed("camtek_batch@: a layer of the job " + job_file +
                                " could not be written (see camtek.log).");
    return 1;
}

}  // namespace

int aoi_output_all_layers(AppState* app, int send, const char* aoi_set)
{
    AoiJob* job = aoi_job();
    if (!job || !job->layers || !job->layers->first)
        return 1;
    char base[kAoiText];
    aoi_job_base_name(job, base);
    int sending = 1;
    int n = 0;
    AOI_FOR_EACH(AoiLayer, layer, job->layers) {
        ++n;
        char relative[kPathSize];
        if (!aoi_output_layer(layer, app, base, n, aoi_set, relative))
            return 0;
        char port[kAoiText];
        aoi_server_port(port);
        const char* server = aoi_server_address();
        if (!server[0] || !port[0] || send != 1)
            continue;
        int status = 0;
        if (!aoi_notice_layer(server, port, app, 1, relative, base, n, sending, &status))
            sending = 0;
        aoi_log_notice(job, n, aoi_set, sending);
    }
    return 1;
}

int aoi_cmd_batch(AppState* app, int send, int version, const char* name)
{
    if (!app)
        return 0;
    char path[kPathSize];
    if (!name || !aoi_job_path(name, path, 1))
        return aoi_batch_failed(std::string("camtek_batch@: ") + (name ? name : "") + " is not a Camtek job file.");
    const int ok = aoi_batch_run(app, send, version, name, path);
    aoi_tables_free();
    return ok;
}

int mc_camtek_batch(AppState* app, int a1, int a2, const char* text)
{
    return aoi_cmd_batch(app, a1, a2, text);
}
