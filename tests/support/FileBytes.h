// Whole files as bytes, and the copies a store keeps of a damaged file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tenfold::testing {

// The file's bytes ("" when it cannot be read).
std::string ReadBytes(const std::filesystem::path& path);
// Replaces the file with exactly these bytes.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
// Files next to `store` whose names begin with "<store name>.damaged-" (their -wal and -shm
// logs excluded).
std::vector<std::filesystem::path> DamagedCopies(const std::filesystem::path& store);

}  // namespace tenfold::testing
