// On the desktop the data directory is on disk: what SQLite commits is already there.
#include "engine/DeviceStorage.h"

namespace eng::device_storage {

std::string Problem() { return {}; }

void Persist() {}

}  // namespace eng::device_storage
