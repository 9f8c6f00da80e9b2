#pragma once
// A plan of file faults for tests: every file operation of the file helpers asks it first,
// so that a test can fail the Nth operation of a step, or every write from the Nth on as
// a full disk does, and walk every failure point of the step. Without a plan (the game)
// nothing fails and nothing is counted.
#include <cstdint>

enum class Tfileop { read, write, copy, link, makefolder, rename, remove, list };

struct Tfaultplan {
    std::int64_t failat = 0;    // the operation of this number (1 = the first) fails; 0 none
    std::int64_t fullfrom = 0;  // every write (write, copy, link, make folder) from the write
                                // of this number on fails with ENOSPC; 0 none
    bool counting = true;       // count without failing when both are 0
};

struct Tfaultcount {
    std::int64_t operations = 0;
    std::int64_t writes = 0;
    std::int64_t failed = 0;  // operations the plan failed
};

// Puts a plan in force and starts the counts afresh.
void SetFaultPlan(const Tfaultplan& plan);
// No plan: nothing fails or is counted.
void ClearFaultPlan();
// The counts since the plan was set.
Tfaultcount FaultCount();

// Called at the start of each file operation: 0 to go on, else the errno it fails with.
int FileFault(Tfileop op);
