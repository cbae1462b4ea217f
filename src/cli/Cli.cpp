#include "cli/Cli.h"

#include <cstdio>
#include <cstring>

namespace tenfold::cli {

int Main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("tenfold %s\n", TENFOLD_VERSION);
            return 0;
        }
    }
    std::printf("usage: tenfold [--help] [--version]\n");
    return 0;
}

}  // namespace tenfold::cli
