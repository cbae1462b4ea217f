// Lifetime tracking for everything the scene owns. A `Ref<T>` is a checked, non-owning
// reference: once its object is destroyed it reads as null, so no one holds a dangling
// pointer to a scene object.
#pragma once

#include <memory>
#include <string>

namespace eng {

class Object {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // A token that expires when this object is destroyed.
    std::weak_ptr<void> LifeToken() const { return life_; }
    bool IsAlive() const { return life_ != nullptr; }

protected:
    // Called by the owner when the object is destroyed: every Ref to it reads as null from now on.
    void Kill() { life_.reset(); }

private:
    std::shared_ptr<char> life_;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : object_(object) {
        if (object) life_ = object->LifeToken();
    }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return object_ && !life_.expired() ? object_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        object_ = nullptr;
        life_.reset();
    }

private:
    T* object_ = nullptr;
    std::weak_ptr<void> life_;
};

}  // namespace eng
