// Assertion entry points. With no assertion manager current, a failed check
// answers 0 and the caller takes its own failure path.
#include "ssm.h"

int SSM_AssertFailed(const char*, const char*, int, SSM_FailureType, int)
{
    return 0;
}

void SSM_Throw() {}
