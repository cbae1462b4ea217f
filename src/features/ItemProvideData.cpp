/*
 * Turns a set of item boxes into JSON text and back. ToJson writes the items as they are, while
 * FromJson checks the root object and the number of boxes, then passes each entry to ReadItem. The
 * first check that fails ends the read with its reason, and the caller gets no partial set.
 */
#include "features/ItemProvideData.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Json.h"

namespace tenfold {

namespace {

using Json = nlohmann::ordered_json;

// Returns false so that a check can report its reason and leave in one statement; a null `error`
// drops the reason.
bool Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

bool ReadItem(const Json& j, size_t index, Item& out, std::string* error) {
    const std::string at = "box " + std::to_string(index) + ": ";
    if (!j.is_object()) return Fail(error, at + "not an object");
    const auto type = j.find("type");
    const auto pos = j.find("pos");
    const auto feature = j.find("collectFeatureType");
    if (type == j.end() || pos == j.end() || feature == j.end()) {
        return Fail(error, at + "missing \"type\", \"pos\" or \"collectFeatureType\"");
    }
    // Requiring the kind to equal the index rules out gaps, duplicates and reordering, so entry k
    // is the box of kind k. The integer test comes first because get would throw on a value that
    // is not a number.
    if (!type->is_number_integer() || type->get<int64_t>() != static_cast<int64_t>(index)) {
        return Fail(error, at + "\"type\" is not " + std::to_string(index));
    }
    if (!pos->is_number()) return Fail(error, at + "\"pos\" is not a number");
    const double p = pos->get<double>();
    // NaN would slip through both range comparisons, so it needs the finiteness test.
    if (!std::isfinite(p) || p < 0.0 || p > 1.0) return Fail(error, at + "\"pos\" is outside 0 to 1");
    if (!feature->is_number_integer()) return Fail(error, at + "\"collectFeatureType\" is not an integer");
    const int64_t f = feature->get<int64_t>();
    const bool featureBox = index >= static_cast<size_t>(ItemBoxKind::CollectFeature);
    // Boxes 0 to 2 accept only 0. For box 3 or 4, 0 and 12 pass and 13 fails.
    if (f < 0 || f > COLLECT_FEATURE_COUNT || (!featureBox && f != 0)) {
        return Fail(error, at + "\"collectFeatureType\" " + std::to_string(f) + " does not fit the box");
    }
    out.type = static_cast<ItemBoxKind>(index);
    out.pos = static_cast<float>(p);
    out.collectFeatureType = static_cast<CollectFeatureType>(f);
    return true;
}

}  // namespace

std::string ItemProvideData::ToJson() const {
    Json list = Json::array();
    for (const Item& item : items) {
        Json j;
        // ordered_json keeps insertion order, so the order of these assignments is the order of
        // the keys in the text.
        j["type"] = static_cast<int>(item.type);
        j["pos"] = item.pos;
        j["collectFeatureType"] = static_cast<int>(item.collectFeatureType);
        list.push_back(std::move(j));
    }
    Json root;
    root["items"] = std::move(list);
    return root.dump();
}

std::optional<ItemProvideData> ItemProvideData::FromJson(const std::string& text, std::string* error) {
    std::string problem;
    const Json root = eng::json::Parse(text, eng::json::kMaxDepth, &problem);
    if (root.is_discarded()) {
        Fail(error, problem);
        return std::nullopt;
    }
    if (!root.is_object()) {
        Fail(error, "not an object");
        return std::nullopt;
    }
    const auto items = root.find("items");
    if (items == root.end() || !items->is_array()) {
        Fail(error, "no \"items\" array");
        return std::nullopt;
    }
    // Checked before the resize, so at most five entries are ever allocated.
    if (items->size() < MIN_ITEMS || items->size() > MAX_ITEMS) {
        Fail(error, std::to_string(items->size()) + " boxes");
        return std::nullopt;
    }
    ItemProvideData data;
    data.items.resize(items->size());
    for (size_t i = 0; i < items->size(); ++i) {
        if (!ReadItem((*items)[i], i, data.items[i], error)) return std::nullopt;
    }
    return data;
}

}  // namespace tenfold
