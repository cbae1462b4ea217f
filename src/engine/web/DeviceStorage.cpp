// The data directory in the browser: an IDBFS mount the page loads from IndexedDB before the
// game starts (tools/web/pre.js); each Persist() writes the changed files back. One copy runs
// at a time; writes made while it runs are covered by one more copy right after it.
#include "engine/DeviceStorage.h"

#include <emscripten.h>

#include <memory>

namespace eng::device_storage {

namespace {

EM_JS(char*, tenfold_storage_problem, (), {
    const problem = Module.tenfoldStorage ? Module.tenfoldStorage.problem : "";
    if (!problem) return 0;
    const size = lengthBytesUTF8(problem) + 1;
    const text = _malloc(size);
    stringToUTF8(problem, text, size);
    return text;
});

EM_JS(void, tenfold_storage_persist, (), {
    const storage = Module.tenfoldStorage;
    if (!storage || storage.problem) return;
    if (storage.syncing) {
        storage.again = true;
        return;
    }
    const sync = () => {
        storage.syncing = true;
        storage.again = false;
        FS.syncfs(false, (error) => {
            storage.syncing = false;
            if (error) {
                storage.failures = (storage.failures || 0) + 1;
                console.warn("storage: progress could not be written to the browser's storage:", error);
            } else {
                storage.writes = (storage.writes || 0) + 1;
            }
            if (storage.again) sync();
        });
    };
    sync();
});

}  // namespace

std::string Problem() {
    std::unique_ptr<char, decltype(&free)> text(tenfold_storage_problem(), &free);
    return text ? std::string(text.get()) : std::string();
}

void Persist() { tenfold_storage_persist(); }

}  // namespace eng::device_storage
