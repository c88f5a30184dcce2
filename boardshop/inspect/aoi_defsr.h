// The step-and-repeat definition command's working copy of the job's set-up.
#pragma once

struct AoiStepRepeat;

// the set-up the running command edits; null while it does not run
AoiStepRepeat* aoi_sr_scratch();
