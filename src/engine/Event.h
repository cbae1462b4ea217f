// A subscribe/unsubscribe event: handlers are called in subscription order; a handler may
// unsubscribe itself (or others) while the event is being raised.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace eng {

using SubscriptionId = unsigned long long;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    SubscriptionId Subscribe(Handler handler) {
        const SubscriptionId id = ++nextId_;
        handlers_.push_back({id, std::move(handler)});
        return id;
    }

    void Unsubscribe(SubscriptionId id) {
        for (auto& h : handlers_) {
            if (h.id == id) h.handler = nullptr;
        }
        if (raising_ == 0) Compact();
    }

    void Raise(Args... args) {
        ++raising_;
        // Index loop: handlers subscribed while raising are not called this time.
        const size_t count = handlers_.size();
        for (size_t i = 0; i < count; ++i) {
            if (handlers_[i].handler) {
                auto handler = handlers_[i].handler;  // copy: the handler may unsubscribe itself
                handler(args...);
            }
        }
        if (--raising_ == 0) Compact();
    }

    void Clear() {
        for (auto& h : handlers_) h.handler = nullptr;
        if (raising_ == 0) Compact();
    }

    size_t Count() const {
        size_t n = 0;
        for (const auto& h : handlers_) n += h.handler ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        SubscriptionId id;
        Handler handler;
    };

    void Compact() {
        std::erase_if(handlers_, [](const Entry& e) { return !e.handler; });
    }

    std::vector<Entry> handlers_;
    SubscriptionId nextId_ = 0;
    int raising_ = 0;
};

}  // namespace eng
