/*
 * Reads and writes whole files in binary mode, so no byte is translated, and lists a store's
 * damaged copies by file name.
 */
#include "support/FileBytes.h"

#include <fstream>
#include <iterator>

namespace tenfold::testing {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open yields equal iterators, hence an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<fs::path> DamagedCopies(const fs::path& store) {
    std::vector<fs::path> copies;
    const std::string prefix = store.filename().string() + ".damaged-";
    std::error_code ec;
    // With the error code, a missing folder gives an empty list instead of an exception.
    for (const auto& entry : fs::directory_iterator(store.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        const bool isLog = name.size() > 4 && (name.ends_with("-wal") || name.ends_with("-shm"));
        // For "a.db", "a.db.damaged-1" is kept and "a.db.damaged-1-wal" is not.
        if (name.rfind(prefix, 0) == 0 && !isLog) copies.push_back(entry.path());
    }
    return copies;
}

}  // namespace tenfold::testing
