// A subscribe/unsubscribe event: handlers are called in subscription order; a handler may
// unsubscribe itself (or others) while the event is being raised.
//
// Two ways to subscribe. `Subscribe` returns an id to pass to `Unsubscribe` later; the
// subscriber must outlive the subscription or end it itself. `Connect` returns a
// `Subscription` that ends the subscription when it is destroyed or reset, and does nothing
// when the event has gone first. Components subscribe through `Component::Listen`, which keeps
// such a subscription until the component is destroyed.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

using SubscriptionId = unsigned long long;

namespace detail {
// What a `Subscription` needs of an event of any signature.
class EventCoreBase {
public:
    virtual ~EventCoreBase() = default;
    virtual void Drop(SubscriptionId id) = 0;
};
}  // namespace detail

// One subscription to one event, ended when this handle is destroyed or reset. Move-only.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCoreBase> core, SubscriptionId id)
        : core_(std::move(core)), id_(id) {}
    Subscription(Subscription&& other) noexcept
        : core_(std::move(other.core_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            core_ = std::move(other.core_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Ends the subscription (nothing happens when the event is gone or it has ended).
    void Reset() {
        if (auto core = core_.lock(); core && id_ != 0) core->Drop(id_);
        core_.reset();
        id_ = 0;
    }
    // Subscribed, and the event still exists.
    bool active() const { return id_ != 0 && !core_.expired(); }

private:
    std::weak_ptr<detail::EventCoreBase> core_;
    SubscriptionId id_ = 0;
};

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // A copy has the same handlers; subscriptions made on the original end only there.
    Event(const Event& other) : core_(std::make_shared<Core>(*other.core_)) { core_->raising = 0; }
    Event& operator=(const Event& other) {
        if (this != &other) {
            core_->Clear();
            core_->handlers = other.core_->handlers;
            core_->nextId = std::max(core_->nextId, other.core_->nextId);
        }
        return *this;
    }

    SubscriptionId Subscribe(Handler handler) {
        const SubscriptionId id = ++core_->nextId;
        core_->handlers.push_back({id, std::move(handler)});
        return id;
    }

    // Subscribes and returns the handle that ends the subscription.
    [[nodiscard]] Subscription Connect(Handler handler) {
        return Subscription(std::weak_ptr<detail::EventCoreBase>(core_), Subscribe(std::move(handler)));
    }

    void Unsubscribe(SubscriptionId id) { core_->Drop(id); }

    void Raise(Args... args) {
        // The core stays alive while its handlers run, even if a handler destroys this event.
        const std::shared_ptr<Core> core = core_;
        ++core->raising;
        // Index loop: handlers subscribed while raising are not called this time.
        const size_t count = core->handlers.size();
        for (size_t i = 0; i < count; ++i) {
            if (core->handlers[i].handler) {
                auto handler = core->handlers[i].handler;  // copy: the handler may unsubscribe itself
                handler(args...);
            }
        }
        if (--core->raising == 0) core->Compact();
    }

    void Clear() { core_->Clear(); }

    size_t Count() const {
        size_t n = 0;
        for (const auto& h : core_->handlers) n += h.handler ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        SubscriptionId id;
        Handler handler;
    };

    struct Core final : detail::EventCoreBase {
        void Drop(SubscriptionId id) override {
            for (auto& h : handlers) {
                if (h.id == id) h.handler = nullptr;
            }
            if (raising == 0) Compact();
        }
        void Clear() {
            for (auto& h : handlers) h.handler = nullptr;
            if (raising == 0) Compact();
        }
        void Compact() {
            std::erase_if(handlers, [](const Entry& e) { return !e.handler; });
        }

        std::vector<Entry> handlers;
        SubscriptionId nextId = 0;
        int raising = 0;
    };

    std::shared_ptr<Core> core_ = std::make_shared<Core>();
};

}  // namespace eng
