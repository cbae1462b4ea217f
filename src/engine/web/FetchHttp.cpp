// eng::http::Get in the browser: the page's fetch, waited for on the calling worker thread
// (the browser follows redirects itself; file URLs do not exist here).
#include <emscripten/fetch.h>

#include <cstring>

#include "engine/Http.h"

namespace eng::http {

void Init() {}

Response Get(const Request& request) {
    Response response;
    if (request.url.rfind("http://", 0) != 0 && request.url.rfind("https://", 0) != 0) {
        response.failure = "only http and https addresses can be fetched in the browser";
        return response;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    // Synchronous makes emscripten_fetch return only when the request is over, which is why the
    // status can be read right below. Loading to memory is what fills fetch->data.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS;
    attr.timeoutMSecs = static_cast<unsigned long>(request.timeout.count());
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, request.url.c_str());
    if (!fetch) {
        response.failure = "the browser could not start the request";
        return response;
    }
    const unsigned short status = fetch->status;
    // A status of 0 means that no HTTP answer arrived at all.
    if (status == 0) {
        response.failure = std::string("the request failed") + (fetch->statusText[0] ? std::string(": ") + fetch->statusText : "") +
                           " (offline, timed out, or refused by the browser)";
    } else if (status < 200 || status >= 300) {
        response.failure = "the server answered HTTP " + std::to_string(status);
    } else if (fetch->numBytes > request.maxBytes) {
        // The whole body has been downloaded by now; the limit bounds what is handed back.
        response.failure = "the document is larger than " + std::to_string(request.maxBytes) + " bytes";
    } else {
        response.body = std::string(fetch->data, static_cast<size_t>(fetch->numBytes));
    }
    // Frees the data and status text, so both are copied into the response before this.
    emscripten_fetch_close(fetch);
    return response;
}

}  // namespace eng::http
