// The remote-configuration document, downloaded (here from a file URL) and as the cache of
// the last good one: any text either activates as a valid document or fails the fetch, and
// the three game values are always readable, holding the defaults unless a valid document
// set them.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "services/AppRemoteConfig.h"
#include "services/CurlRemoteConfigService.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tenfold-fuzz-rc-XXXXXX").string();
        if (!mkdtemp(pattern.data())) __builtin_trap();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

void FetchAndRead(tenfold::CurlRemoteConfigService::Options options) {
    tenfold::AppRemoteConfig config(std::make_unique<tenfold::CurlRemoteConfigService>(std::move(options)));
    config.Fetch();
    tenfold::fuzz::Require(config.WaitForFetch(std::chrono::seconds(20)));
    (void)config.gameLevelType();
    (void)config.blockLevel5();
    (void)config.bonusColBlock();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using tenfold::CurlRemoteConfigService;
    tenfold::fuzz::QuietOnce();
    const std::string text = tenfold::fuzz::Text(data, size);
    const auto document = Folder() / "document.json";
    const auto cache = Folder() / "cache.json";

    // As the downloaded document (no cache).
    WriteFile(document, text);
    CurlRemoteConfigService::Options download;
    download.url = "file://" + document.string();
    FetchAndRead(download);

    // As the cache file of a URL that cannot be reached.
    WriteFile(cache, text);
    CurlRemoteConfigService::Options cached;
    cached.url = "file://" + (Folder() / "missing.json").string();
    cached.cacheFile = cache;
    FetchAndRead(cached);
    return 0;
}
