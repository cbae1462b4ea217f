// A tween of one value read and written through a getter and a setter: float, int (rounded
// to the nearest whole number), Vec3 or Color. The tween:: functions make these.
#pragma once

#include <functional>

#include "engine/Math.h"
#include "engine/Tween.h"

namespace eng {

template <TweenValue T>
class PropertyTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    PropertyTween(const Object* target, Getter getter, Setter setter, T end, float duration);

    T startValue() const { return start_; }
    T endValue() const { return end_; }

protected:
    void Startup() override;
    void Render(double progress, int loop) override;
    void ApplyFrom() override;
    void ReleaseCallbacks() override;

private:
    Getter getter_;
    Setter setter_;
    T start_{};
    T end_{};
};

extern template class PropertyTween<float>;
extern template class PropertyTween<int>;
extern template class PropertyTween<Vec3>;
extern template class PropertyTween<Color>;

}  // namespace eng
