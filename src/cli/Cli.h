// The command line of the tenfold executable.
#pragma once

namespace tenfold::cli {

int Main(int argc, char** argv);

}  // namespace tenfold::cli
