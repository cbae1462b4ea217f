// A page starts no programs.
#include "engine/Process.h"

namespace eng::process {

int RunAndWait(const std::vector<std::string>& /*argv*/) { return -1; }

}  // namespace eng::process
