// The automation driver's command parser: any line is a command, ignored, or an error that
// says what is wrong.
#include "FuzzSupport.h"
#include "cli/DriveCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using tenfold::cli::DriveParse;
    tenfold::fuzz::QuietOnce();
    const std::string text = tenfold::fuzz::Text(data, size);
    // Whole input as one line, then line by line as the driver reads its input.
    const DriveParse whole = tenfold::cli::ParseDriveCommand(text);
    tenfold::fuzz::Require(whole.status != DriveParse::Status::Error || !whole.error.empty());
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const DriveParse line = tenfold::cli::ParseDriveCommand(std::string_view(text).substr(start, end - start));
        tenfold::fuzz::Require(line.status != DriveParse::Status::Error || !line.error.empty());
        start = end + 1;
    }
    return 0;
}
