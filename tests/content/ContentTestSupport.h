// Shared helpers of the content tests: an engine whose assets folder is a scratch directory.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/Resources.h"

namespace content_test {

// A fresh scratch folder under the system temp directory, removed at the end.
class ScratchAssets {
public:
    explicit ScratchAssets(const std::string& name) {
        dir_ = std::filesystem::temp_directory_path() /
               ("tenfold_content_" + name + "_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~ScratchAssets() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }
    void Write(const std::string& relative, const std::string& content) const {
        const auto file = dir_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    void Remove(const std::string& relative) const { std::filesystem::remove(dir_ / relative); }

private:
    std::filesystem::path dir_;
};

inline std::filesystem::path RealAssets() { return TENFOLD_TEST_ASSETS; }

}  // namespace content_test
