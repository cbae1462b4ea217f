/*
 * Appends records to a file as JSON lines, reopening it for each write. The mutex is held from the
 * size check to the append, so threads sharing a sink cannot both rotate the file or mix their
 * lines.
 */
#include "services/AnalyticsFileSink.h"

#include <fstream>
#include <system_error>

#include "engine/Log.h"

namespace tenfold {

AnalyticsFileSink::AnalyticsFileSink(std::filesystem::path file, uintmax_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {}

void AnalyticsFileSink::Write(const nlohmann::json& record) {
    // Invalid UTF-8 in a name is replaced rather than thrown on.
    const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::lock_guard lock(mutex_);
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file_, ec);
    // A missing file sets ec and an empty one is not moved, so a record larger than the limit is
    // still written. With a limit of 100, a file of 90 bytes and a line of 20 rotate first.
    if (!ec && size > 0 && size + line.size() > maxBytes_) {
        auto older = file_;
        older += ".1";
        std::filesystem::rename(file_, older, ec);
    }
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    out << line;
    if (!out && !complained_) {
        complained_ = true;
        eng::log::Warning("Analytics: cannot write " + file_.string() + "; records are dropped");
    }
}

}  // namespace tenfold
