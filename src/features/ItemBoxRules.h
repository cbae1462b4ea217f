// How a player level's set of item boxes is laid out on the experience bar, and which boxes a
// filling bar hands out: the rule GameItemProvide (the game with its store) and GameRules (a
// game without a scene) both follow. The draws come from the caller (`Draws`: Range(min, max)
// uniform in [min, max], RangeInt(min, max) uniform in [min, max), DrawFeature(level)).
#pragma once

#include <array>
#include <utility>

#include "core/GameTypes.h"
#include "features/ItemProvideData.h"

namespace tenfold {

class ItemBoxRules {
public:
    // From this player level on, feature boxes hold features the player owns.
    static constexpr int OWNED_FEATURE_LEVEL = 6;
    // The first box lies in [FIRST_POS_MIN, FIRST_POS_MAX]; the bar's last END_MARGIN stays
    // free of boxes.
    static constexpr float FIRST_POS_MIN = 0.15f;
    static constexpr float FIRST_POS_MAX = 0.3f;
    static constexpr float END_MARGIN = 0.1f;

    // The item an item box (Box1 to Box3) holds.
    static constexpr ItemType ItemOf(ItemBoxKind kind) {
        switch (kind) {
            case ItemBoxKind::Box1: return ItemType::Rotate;
            case ItemBoxKind::Box2: return ItemType::Spare;
            default: return ItemType::Regen;
        }
    }

    // A new set for `userLevel`: four boxes, five with `bonus`; `ownedCount` features owned.
    template <typename Draws>
    static ItemProvideData LayOut(int userLevel, bool bonus, int ownedCount, Draws& draws) {
        const int n = bonus ? 5 : 4;
        const float r = draws.Range(FIRST_POS_MIN, FIRST_POS_MAX);
        const int a = draws.RangeInt(0, 2);
        // With a = 1 the last box lands at 1 - END_MARGIN; with a = 0 one step before it.
        const float step = (1.f - r - END_MARGIN) / static_cast<float>(n - a);

        ItemProvideData data;
        data.items.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            Item& item = data.items[static_cast<size_t>(i)];
            item.type = static_cast<ItemBoxKind>(i);
            item.pos = r + static_cast<float>(i) * step;
        }

        // Feature boxes. A draw of None becomes Feature1 on each box's first draw; the second
        // box draws again while it matches the first. When that cannot end (at the owned-feature
        // level with exactly one feature owned, every draw is that feature) the second box keeps
        // the same feature: the box still gives the player something.
        constexpr size_t first = static_cast<size_t>(ItemBoxKind::CollectFeature);
        constexpr size_t second = static_cast<size_t>(ItemBoxKind::CollectFeature1);
        auto firstDraw = [&draws, userLevel] {
            const CollectFeatureType f = draws.DrawFeature(userLevel);
            return f == CollectFeatureType::None ? CollectFeatureType::Feature1 : f;
        };
        if (data.items.size() > first) data.items[first].collectFeatureType = firstDraw();
        if (data.items.size() > second) {
            const CollectFeatureType other = data.items[first].collectFeatureType;
            CollectFeatureType f = firstDraw();
            const bool canDiffer = userLevel < OWNED_FEATURE_LEVEL || ownedCount != 1;
            while (canDiffer && f == other) f = draws.DrawFeature(userLevel);
            data.items[second].collectFeatureType = f;
        }

        if (ownedCount > 0) {
            const int d = draws.RangeInt(1, n);
            std::swap(data.items[static_cast<size_t>(d)].pos, data.items[static_cast<size_t>(n - 1)].pos);
        }
        return data;
    }

    // A feature box's draw below the owned-feature level: Feature1 to Feature5.
    template <typename Draws>
    static CollectFeatureType EarlyFeature(Draws& draws) {
        return static_cast<CollectFeatureType>(
            draws.RangeInt(static_cast<int>(CollectFeatureType::Feature1), static_cast<int>(CollectFeatureType::Feature5) + 1));
    }

    // Hands out, in box order, every box at or below `progress` not handed out yet: marks it
    // in `provided` (before the call, so a handler that moves the bar again cannot hand the
    // same box out twice) and calls onBox(item).
    template <typename OnBox>
    static void HandOut(const ItemProvideData& set, std::array<int, ITEM_BOX_KIND_COUNT>& provided, float progress,
                        OnBox&& onBox) {
        for (const Item& item : set.items) {
            const size_t k = static_cast<size_t>(item.type);
            if (progress < item.pos || k >= provided.size() || provided[k] == 1) continue;
            provided[k] = 1;
            onBox(item);
        }
    }
};

}  // namespace tenfold
