// Tenfold: picks the command (play, drive, sim, screenshot, ...) and runs it.
#include "cli/Cli.h"

int main(int argc, char** argv) { return tenfold::cli::Main(argc, argv); }
