#pragma once
// The paths a test program needs (the programs it starts, the files it reads, the
// folders it writes) come from one source file generated for the program, not from the
// compile lines of all its files: a clone in another folder then finds every other
// compile of the program in the compiler cache. vard_test_paths() in the top
// CMakeLists.txt gives each path a macro of its own name that calls this.
const char* vardTestPath(const char* name);
