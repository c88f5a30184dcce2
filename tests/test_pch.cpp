// The program that owns the test programs' precompiled GoogleTest and gMock
// header (see CMakeLists.txt). It holds no test and is not run.
