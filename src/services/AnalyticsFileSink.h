// An analytics service kept on this machine: every record is appended to a file as one JSON
// line. When the file would grow past `maxBytes` it is renamed to "<file>.1" (replacing the
// older one) and a new file begins, so the two together never hold much more than twice
// that. A file that cannot be written drops the record with one log line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>

#include "services/AnalyticsSink.h"

namespace tenfold {

class AnalyticsFileSink : public AnalyticsSink {
public:
    static constexpr uintmax_t kDefaultMaxBytes = 4 * 1024 * 1024;

    explicit AnalyticsFileSink(std::filesystem::path file, uintmax_t maxBytes = kDefaultMaxBytes);

    void Write(const nlohmann::json& record) override;
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    uintmax_t maxBytes_;
    std::mutex mutex_;
    bool complained_ = false;
};

}  // namespace tenfold
