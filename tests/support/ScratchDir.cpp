/*
 * Creates a uniquely named folder and deletes it on destruction, where filesystem errors go into
 * an error code.
 */
#include "support/ScratchDir.h"

#include <stdlib.h>

#include <stdexcept>

namespace tenfold::testing {

namespace fs = std::filesystem;

ScratchDir::ScratchDir(std::string_view prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder from " + pattern);
    // mkdtemp has replaced the X's in place, so pattern now holds the real name.
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, ec);
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Must precede the increment, which descends into this folder.
        if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, ec);
    }
    fs::remove_all(path_, ec);
}

}  // namespace tenfold::testing
