// eng::http::Get on the desktop, through libcurl.
#include <curl/curl.h>

#include <mutex>

#include "engine/Http.h"

namespace eng::http {

namespace {

// Lives on Get's stack for one transfer. tooLong is how Get learns that Collect itself stopped the
// transfer.
struct Body {
    std::string text;
    size_t maxBytes = 0;
    bool tooLong = false;
};

// libcurl calls this for each piece of the body as it arrives; answering with a count other than
// the bytes offered makes curl_easy_perform fail. The limit is tested before appending, so text
// never grows past maxBytes: with a limit of 10 and 8 bytes held, a piece of 2 fits and a piece of
// 3 ends the transfer.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const size_t bytes = size * count;
    if (body->text.size() + bytes > body->maxBytes) {
        body->tooLong = true;
        return 0;  // stops the transfer
    }
    body->text.append(data, bytes);
    return bytes;
}

// Progress callback: a non-zero answer aborts the transfer.
int AbortWhenAsked(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* abort = static_cast<const std::atomic<bool>*>(user);
    return abort && abort->load() ? 1 : 0;
}

}  // namespace

// Repeated or simultaneous calls run libcurl's global setup a single time.
void Init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

Response Get(const Request& request) {
    Response response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.failure = "libcurl could not start a transfer";
        return response;
    }
    Body body;
    body.maxBytes = request.maxBytes;
    // Must outlive the transfer, since libcurl writes into it. It starts empty so that error[0]
    // tells whether there are details to add.
    char error[CURL_ERROR_SIZE] = {};
    const long timeout = static_cast<long>(request.timeout.count());
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A file URL may be asked for directly, but a redirect can lead only to http or https.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, request.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    // Keeps libcurl from using signals for its timeouts, which would not suit a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tenfold/" TENFOLD_VERSION);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    if (request.abort) {
        // Progress reports are off by default; without this the abort callback would not be
        // called.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &AbortWhenAsked);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, request.abort);
    }
    const CURLcode code = curl_easy_perform(curl);
    long httpStatus = 0;
    // Has to be read before the cleanup frees the handle.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &httpStatus);
    curl_easy_cleanup(curl);

    // Tested first: Collect's refusal also makes code a write error, which would hide the real
    // reason.
    if (body.tooLong) {
        response.failure = "the document is larger than " + std::to_string(request.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        response.failure = std::string(curl_easy_strerror(code)) + (error[0] ? std::string(": ") + error : "");
    } else if (httpStatus != 0 && (httpStatus < 200 || httpStatus >= 300)) {
        // file: URLs have no status; http(s) must answer 2xx.
        response.failure = "the server answered HTTP " + std::to_string(httpStatus);
    } else {
        response.body = std::move(body.text);
    }
    return response;
}

}  // namespace eng::http
