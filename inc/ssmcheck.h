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

// Check level of the record header code that a deliverable compiles: 1 the
// argument checks (the libraries' build), 2 the full set with the state
// checks (the main program's build, which defines it). Code whose body
// depends on the level takes it as a template argument, so that copies
// built at different levels never become one symbol.
#ifndef SDB_CHECK_LEVEL
#define SDB_CHECK_LEVEL 1
#endif

// A state check of the full-check build (failure type 0, id 0): reports a
// failed condition; 1 when the operation goes on (the condition held, or
// the report said to go on), 0 when the caller takes its failure path.
inline int SSM_StateCheck(bool cond, const char* message, const char* file, int line)
{
    if (cond) return 1;
    return SSM_AssertFailed(message, file, line, static_cast<SSM_FailureType>(0), 0);
}

// An argument check of the full-check build (failure type 1): as a state
// check, and the manager's pending exception is raised when the report
// returns 0.
inline int SSM_ArgCheck(bool cond, const char* message, const char* file, int line)
{
    if (cond) return 1;
    if (SSM_AssertFailed(message, file, line, static_cast<SSM_FailureType>(1), 0)) return 1;
    SSM_Throw();
    return 0;
}
