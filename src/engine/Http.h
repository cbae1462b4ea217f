// One blocking download of a small document: http and https (and file URLs on the desktop),
// following a few redirects, with a time limit and a size limit. Call it from a worker thread;
// in the browser it is the page's fetch, which may only block off the main thread.
//   desktop: libcurl          browser: fetch (same origin rules as the page)
#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <string>

namespace eng::http {

struct Request {
    std::string url;
    std::chrono::milliseconds timeout{10000};
    size_t maxBytes = 256 * 1024;  // a longer body fails the download
    long maxRedirects = 3;
    // When set, the download stops soon after it turns true (and fails). The browser's fetch
    // cannot be stopped once it runs: there the time-out bounds it.
    const std::atomic<bool>* abort = nullptr;
};

struct Response {
    std::optional<std::string> body;  // set on success (a 2xx answer, or a file that was read)
    std::string failure;              // otherwise why not, in words
};

// Starts the HTTP library for the process; later calls do nothing. Call it on the thread that
// makes the first client, before any download: libcurl's global start is not safe beside
// other threads.
void Init();

Response Get(const Request& request);

}  // namespace eng::http
