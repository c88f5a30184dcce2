// Assertion entry points of corelib: every failed internal check of the
// libraries is reported through SSM_AssertFailed and followed by SSM_Throw
// when the report returns 0.
#pragma once

// Failure type of a check; the libraries pass 2, the database bridge 0.
enum SSM_FailureType : int {};

// 1: continue; 0: the caller takes its failure path after calling SSM_Throw.
int SSM_AssertFailed(const char* message, const char* file, int line, SSM_FailureType type, int id);

// Throws the pending exception of the current manager, if any.
void SSM_Throw();

// Reports a failed check of the libraries (failure type 2, id 0) and raises
// the manager's pending exception when the report says so; returns cond.
inline int SSM_Check(bool cond, const char* message, const char* file, int line)
{
    if (cond) return 1;
    if (!SSM_AssertFailed(message, file, line, static_cast<SSM_FailureType>(2), 0)) SSM_Throw();
    return 0;
}
