// The job file: the current inspection job as a profile file in the job
// set-up folder, with one header line before its first section.
#pragma once

#include "plat/types.h"

// the job file's name (file title of the last choice), 80 bytes
char* aoi_job_name();
// writes the current job; 1 only when the whole file was written
int aoi_job_write(const char* name);
// reads the file into the current job; 0 (the job left empty) on failure:
// a required key missing, or a value that is not whole (a number that is
// not one, a rect or point field missing or beyond the database, a count
// below 0), whether its key is required or not
int aoi_job_read(const char* name);
// The last read's damaged value (line and what; what[0] 0 when the read
// failed for another reason or did not fail) and the file read.
struct ImportFault;
const ImportFault* aoi_job_read_fault();
const char* aoi_job_read_fault_file();
// the full path (kPathSize bytes); with check, 1 only for a job file
int aoi_job_path(const char* name, char* path, int check);
// 1 when the file's first line begins "CAMTEK JOB FILE"
int aoi_job_file_check(const char* path);

// The job file dialog over the job set-up folder: mode 0 "Create a job"
// (the open design's name proposed, only the folder must exist), 1 "Open a
// job" (the file must exist), any other mode the last one chosen. The chosen
// file's title becomes aoi_job_name(); 1 when the user confirmed.
int aoi_job_file_dialog(plat::HWND window, int mode);
int aoi_job_file_choose(plat::HWND window, int mode);
// the last mode chosen: 0 create, 1 open
int aoi_job_file_mode();

// Number texts of the layer parameter dialog: an optional sign, then only
// digits, "." and blanks.
int aoi_check_number(const char* text);
int aoi_check_not_negative(const char* text);
int aoi_check_count(const char* text);
