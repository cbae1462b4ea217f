// Helpers for the service tests: a scratch directory and a tiny HTTP server on the loopback
// interface that answers every request with one fixed response.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tenfold::testing {

class TempDir {
public:
    TempDir() {
        std::random_device device;
        // Two random numbers in the name keep test programs that run at the same time apart.
        path_ = std::filesystem::temp_directory_path() /
                ("tenfold-services-" + std::to_string(device()) + std::to_string(device()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form does not throw for a file that cannot be removed, which matters in a
        // destructor; the leftovers then stay on disk.
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the file can be read by others
    // once the function returns.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A trailing newline adds no empty line: "a\nb\n" gives two lines, as does "a\nb". A missing file
// gives none.
inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Extra headers must each end in \r\n, because the blank line that closes the header block follows
// straight after them. The close header matches Serve, which sends one response per connection.
inline std::string HttpResponse(int status, const std::string& body, const std::string& extraHeaders = "") {
    std::ostringstream out;
    out << "HTTP/1.1 " << status << " X\r\nContent-Type: application/json\r\nContent-Length: "
        << body.size() << "\r\nConnection: close\r\n" << extraHeaders << "\r\n" << body;
    return out.str();
}

// Listens on 127.0.0.1 at a free port; serves until destroyed. A silent server reads each
// request and never answers (a network that stalls); it drops the connection when destroyed.
class LoopbackHttpServer {
public:
    enum class Mode { Answer, Silent };
    explicit LoopbackHttpServer(std::string response, Mode mode = Mode::Answer)
        : response_(std::move(response)), mode_(mode) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port; getsockname then reads back which one, for
        // url().
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, when the socket is listening and the port is known.
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackHttpServer() {
        // The order matters: the flag ends the loop, join waits for Serve to return, and only then
        // may the listener close, since Serve polls it until the end.
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    int port() const { return port_; }
    int requests() const { return requests_; }
    std::string url(const std::string& path = "/config.json") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd fd{listener_, POLLIN, 0};
            // The 20 ms limit brings the loop back to the stop flag, where a plain accept would
            // block the destructor.
            if (::poll(&fd, 1, 20) <= 0) continue;
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char buffer[1024];
            // Reads up to the blank line after the headers and parses nothing, so any path gets
            // the same response. The size limit and the 1 s wait keep one client from holding the
            // only thread for good.
            while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
                pollfd in{client, POLLIN, 0};
                if (::poll(&in, 1, 1000) <= 0) break;
                const ssize_t n = ::read(client, buffer, sizeof buffer);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            // Counted before the response goes out, so a client that has its answer is already
            // included. A connection that ends or stalls early counts too.
            ++requests_;
            // Keeps the connection open so that the client sees neither data nor a close, then
            // leaves the loop: a silent server takes one connection.
            if (mode_ == Mode::Silent) {
                while (!stop_) ::poll(nullptr, 0, 20);
                ::close(client);
                break;
            }
            size_t sent = 0;
            while (sent < response_.size()) {
                // send may accept only part of the data, hence the loop. MSG_NOSIGNAL makes a
                // client that hung up an error here instead of a SIGPIPE that would end the test
                // program.
                const ssize_t n = ::send(client, response_.data() + sent, response_.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::close(client);
        }
    }

    std::string response_;
    Mode mode_ = Mode::Answer;
    int listener_ = -1;
    int port_ = 0;
    // This flag and the counter are used by both the test's thread and Serve, so they are atomic;
    // the members above stay unchanged once the thread runs.
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

// A loopback port with nobody listening: connections to it are refused at once.
inline int RefusingLoopbackPort() {
    // The bind is only there to learn a free port number; the socket never listens and is closed
    // again.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}

}  // namespace tenfold::testing
