// A fresh folder under the system's temporary folder for one test, removed with everything in
// it at the end (folders a test made unwritable are opened up first).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tenfold::testing {

class ScratchDir {
public:
    // The folder's name begins with `prefix` and ends with a unique part.
    explicit ScratchDir(std::string_view prefix = "tenfold-test");
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string string() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace tenfold::testing
