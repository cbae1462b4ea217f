// Where one analytics service's records end up. Each record is one JSON object.
#pragma once

#include <nlohmann/json.hpp>

namespace tenfold {

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void Write(const nlohmann::json& record) = 0;
};

}  // namespace tenfold
