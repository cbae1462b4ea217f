// The one place that turns game concepts (a block colour, an item kind, an animal, an effect
// name) into resource paths and loads them. Every found resource is cached under its path, so
// a path is loaded once per process; a missing one is not cached and is tried again next time.
//
// A sprite is handed out as its resource path (what SpriteRenderer/UIImage draw); the empty
// text means "none". Templates (effects, items, the score text) are handed out as a pointer
// to a cached `Prefab`, null when no template is registered under the path.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace eng {
class GameObject;
}

namespace tenfold {

// A registered object template, found by path. `Instantiate` builds a fresh object from it.
struct Prefab {
    std::string path;
    eng::GameObject* Instantiate(eng::GameObject* parent = nullptr) const;
    static std::unique_ptr<Prefab> Load(const std::string& path);
};

// A text resource (JSON and text data files).
struct TextAsset {
    std::string path;
    std::string text;
    static std::unique_ptr<TextAsset> Load(const std::string& path);
};

class GameResLoader {
public:
    // Style of the block skins in use.
    static constexpr int BLOCK_SKIN_STYLE = 2;
    static constexpr int BOMB_GROUP = 100;

    // Sprites, through the sprite cache. Empty text: not found.
    static std::string LoadSprite(const std::string& path);

    // Other resources through the object cache: `Prefab` or `TextAsset`. Null when missing;
    // asking for a cached path as another type logs an error and gives null.
    template <typename T>
    static const T* LoadRes(const std::string& path) {
        return static_cast<const T*>(LoadResOfType(path, typeid(T), [](const std::string& p) {
            return std::shared_ptr<const void>(T::Load(p));
        }));
    }

    // Skin of a block of colour group `group` (1..9, 100 = bomb); falls back to the red skin.
    static std::string LoadBlockSkin(int group);
    // Skin of a block that carries an animal.
    static std::string LoadCollectBlockSkin();
    // Animal icon of feature 1..12, in its collected (enabled) or locked look.
    static std::string LoadCollectAnimal(bool enabled, int feature);
    // Icon of a player item (Regen = 0, Rotate = 1, anything else = Spare).
    static std::string LoadItemIcon(int itemType);

    static const Prefab* LoadEffect(const std::string& name);
    static const Prefab* LoadBombFeatureBlockEffect();
    // The flying item of the reward effect (Regen = 0, Rotate = 1, anything else = Spare).
    static const Prefab* LoadItem(int itemType);
    static const Prefab* LoadScoreText();

    // The paths themselves, without loading.
    static std::string ConvertBlockName(int group);
    static std::string BlockSkinPath(int group);
    static std::string CollectBlockSkinPath();
    static std::string CollectAnimalPath(bool enabled, int feature);
    static std::string ItemIconPath(int itemType);
    static std::string ItemPrefabPath(int itemType);
    static std::string EffectPath(const std::string& name);
    static std::string BombFeatureBlockEffectPath();
    static std::string ScoreTextPath();

    // Cache inspection and reset (tests, a new engine).
    static bool IsSpriteCached(const std::string& path);
    static bool IsResCached(const std::string& path);
    static void ClearCaches();

private:
    using Loader = std::shared_ptr<const void> (*)(const std::string&);
    static const void* LoadResOfType(const std::string& path, std::type_index type, Loader load);

    struct CachedRes {
        std::type_index type;
        std::shared_ptr<const void> res;
    };
    static std::map<std::string, std::string>& spriteCache();
    static std::map<std::string, CachedRes>& objCache();
};

}  // namespace tenfold
