// A badge on a lobby or popup button (the reward button's "a gift is waiting", the
// collection button's "something new"). The screens that own a badge's rule register a
// factory for its kind; a host screen builds the badge object and attaches the kind's
// component with Attach, then calls Init once and UpdateBadge whenever it wants a refresh.
// A kind with no factory leaves the badge object hidden.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {
class GameObject;
}

namespace tenfold {

class IButtonBadge {
public:
    static constexpr const char* REWARD = "reward";
    static constexpr const char* COLLECT = "collect";

    // Adds the badge component to `badge` and returns it (null: failed).
    using Factory = std::function<IButtonBadge*(eng::GameObject& badge)>;

    virtual ~IButtonBadge() = default;
    // Takes what the badge needs and shows or hides it for the first time.
    virtual void Init() {}
    // Shows or hides the badge by its rule.
    virtual void UpdateBadge() = 0;

    static void RegisterFactory(const std::string& kind, Factory factory);
    static void UnregisterFactory(std::string_view kind);
    // Runs the factory of `kind` on `badge`; null when the kind has none.
    static IButtonBadge* Attach(std::string_view kind, eng::GameObject& badge);
    // The badge component on `badge`, or null.
    static IButtonBadge* Find(const eng::GameObject* badge);
};

}  // namespace tenfold
