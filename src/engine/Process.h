// Running another program and waiting for it (the desktop's own tools, such as systemctl).
// A browser runs no programs: there every call answers -1.
#pragma once

#include <string>
#include <vector>

namespace eng::process {

// Runs argv (argv[0] looked up on PATH, no shell) with its output thrown away, waits for it
// and answers its exit status; -1 when it could not run or did not exit normally.
int RunAndWait(const std::vector<std::string>& argv);

}  // namespace eng::process
