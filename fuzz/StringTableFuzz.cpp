// The string table loader: any text either fills the table or throws a standard exception
// (which the start-up catches before falling back to English); entries read before a fault
// stay, and every lookup answers.
#include <exception>

#include "FuzzSupport.h"
#include "content/StringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using tenfold::StringTable;
    tenfold::fuzz::QuietOnce();
    StringTable::Reset();
    try {
        StringTable::Parsing(tenfold::fuzz::Text(data, size));
    } catch (const std::exception&) {
        // The documented outcome of a malformed table.
    }
    tenfold::fuzz::Require(StringTable::IsLoaded());
    for (const char* id : {"", "id", "a00_title", "@"}) {
        const std::string text = StringTable::Get(id);
        tenfold::fuzz::Require(!text.empty());
    }
    StringTable::Reset();
    return 0;
}
