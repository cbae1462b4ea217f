/*
 * Builds resource paths from game numbers and names, then looks them up through two process-wide
 * caches. Sprites go through LoadSprite, which hands back the path itself once the file is known
 * to exist. Prefabs and texts go through LoadRes to LoadResOfType, which calls the type's own Load
 * on a cache miss and keeps the object. The look-ups themselves are made by the content functions
 * on the current engine.
 */
#include "content/GameResLoader.h"

#include <array>

#include "content/ResourceAccess.h"
#include "engine/Log.h"

namespace tenfold {

namespace {
constexpr const char* kRedBlock = "Block_Red";
}

// --- paths ---------------------------------------------------------------------------------

std::string GameResLoader::ConvertBlockName(int group) {
    // Group 9 has no case of its own: it takes the default, as does any unknown number, so 0 or 42
    // also gives the yellow name.
    switch (group) {
        case 1: return "Block_Red";
        case 2: return "Block_Blue";
        case 3: return "Block_LightGreen";
        case 4: return "Block_Orange";
        case 5: return "Block_Pink";
        case 6: return "Block_Purple";
        case 7: return "Block_Navy";
        case 8: return "Block_Green";
        case BOMB_GROUP: return "Block_Bomb";
        default: return "Block_Yellow";
    }
}

// Takes a name rather than a group so that LoadBlockSkin can also ask for the red skin. With style
// 2, "Block_Red" becomes "Img/Block/St_2/Block_Red".
static std::string BlockSkinPathOf(const std::string& name) {
    return "Img/Block/St_" + std::to_string(GameResLoader::BLOCK_SKIN_STYLE) + "/" + name;
}

std::string GameResLoader::BlockSkinPath(int group) { return BlockSkinPathOf(ConvertBlockName(group)); }
std::string GameResLoader::CollectBlockSkinPath() { return "Img/Block/Blk_Animal_Block"; }

// The feature number is not checked here: (true, 7) gives "Img/Collect/AnimalAble_Ico_7", and a
// number without a file ends as empty text in LoadSprite.
std::string GameResLoader::CollectAnimalPath(bool enabled, int feature) {
    return std::string("Img/Collect/") + (enabled ? "AnimalAble_Ico_" : "AnimalDisable_Ico_") +
           std::to_string(feature);
}

// Shared by the icon and the prefab path, so an item's two resources must carry the same name in
// both folders.
static const char* ItemName(int itemType) {
    switch (itemType) {
        case 0: return "Item_Regen";
        case 1: return "Item_Rotate";
        default: return "Item_Spare";
    }
}

std::string GameResLoader::ItemIconPath(int itemType) { return std::string("Img/Item/") + ItemName(itemType); }
std::string GameResLoader::ItemPrefabPath(int itemType) { return std::string("Prefab/") + ItemName(itemType); }
std::string GameResLoader::EffectPath(const std::string& name) { return "Effect/" + name; }
// This equals EffectPath("BombFeatureBlockEffect"), so loading it either way uses the same cache
// entry.
std::string GameResLoader::BombFeatureBlockEffectPath() { return "Effect/BombFeatureBlockEffect"; }
std::string GameResLoader::ScoreTextPath() { return "Prefab/Score_BM_Text"; }

// --- caches --------------------------------------------------------------------------------

std::map<std::string, std::string>& GameResLoader::spriteCache() {
    // Created on the first call, so the cache is ready whenever it is first asked for.
    static std::map<std::string, std::string> cache;
    return cache;
}

std::map<std::string, GameResLoader::CachedRes>& GameResLoader::objCache() {
    static std::map<std::string, CachedRes> cache;
    return cache;
}

std::string GameResLoader::LoadSprite(const std::string& path) {
    auto& cache = spriteCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    // A miss is not stored, which matters because SpriteExists also says no while there is no
    // current engine; a stored miss would outlast that moment.
    if (!content::SpriteExists(path)) return {};
    cache.emplace(path, path);
    return path;
}

const void* GameResLoader::LoadResOfType(const std::string& path, std::type_index type, Loader load) {
    auto& cache = objCache();
    if (auto it = cache.find(path); it != cache.end()) {
        // The cached pointer is untyped and LoadRes casts it to T without a check, so this
        // comparison is what keeps a TextAsset from being read as a Prefab.
        if (it->second.type != type) {
            eng::log::Error("GameResLoader: " + path + " is cached as another kind of resource");
            return nullptr;
        }
        return it->second.res.get();
    }
    // The shared pointer was made from a pointer to the real type and remembers how to delete it,
    // so the object is destroyed properly although it is held as void.
    std::shared_ptr<const void> res = load(path);
    if (!res) return nullptr;
    // Taken before the move below empties res. The cache entry then owns the object, and adding
    // other entries does not move it.
    const void* raw = res.get();
    cache.emplace(path, CachedRes{type, std::move(res)});
    return raw;
}

bool GameResLoader::IsSpriteCached(const std::string& path) { return spriteCache().contains(path); }
bool GameResLoader::IsResCached(const std::string& path) { return objCache().contains(path); }

// Frees the cached objects, so Prefab and TextAsset pointers handed out earlier must not be used
// after this. Sprite paths were returned as copies and stay usable.
void GameResLoader::ClearCaches() {
    spriteCache().clear();
    objCache().clear();
}

// --- game resources --------------------------------------------------------------------------

std::string GameResLoader::LoadBlockSkin(int group) {
    std::string sprite = LoadSprite(BlockSkinPath(group));
    // Reached when the skin's file is missing, not for an unknown group, which already became
    // yellow. If the red skin is missing too, the result is empty.
    if (sprite.empty()) sprite = LoadSprite(BlockSkinPathOf(kRedBlock));
    return sprite;
}

std::string GameResLoader::LoadCollectBlockSkin() { return LoadSprite(CollectBlockSkinPath()); }
std::string GameResLoader::LoadCollectAnimal(bool enabled, int feature) {
    return LoadSprite(CollectAnimalPath(enabled, feature));
}
std::string GameResLoader::LoadItemIcon(int itemType) { return LoadSprite(ItemIconPath(itemType)); }

const Prefab* GameResLoader::LoadEffect(const std::string& name) { return LoadRes<Prefab>(EffectPath(name)); }
const Prefab* GameResLoader::LoadBombFeatureBlockEffect() { return LoadRes<Prefab>(BombFeatureBlockEffectPath()); }
const Prefab* GameResLoader::LoadItem(int itemType) { return LoadRes<Prefab>(ItemPrefabPath(itemType)); }
const Prefab* GameResLoader::LoadScoreText() { return LoadRes<Prefab>(ScoreTextPath()); }

// --- resource kinds ------------------------------------------------------------------------

std::unique_ptr<Prefab> Prefab::Load(const std::string& path) {
    // Only checks that the template is registered; the Prefab holds just the path and builds
    // nothing yet.
    if (!content::TemplateExists(path)) return nullptr;
    auto prefab = std::make_unique<Prefab>();
    prefab->path = path;
    return prefab;
}

eng::GameObject* Prefab::Instantiate(eng::GameObject* parent) const {
    // The path is looked up again on each call, in the engine current at that time; without an
    // engine the result is null.
    return content::InstantiateTemplate(path, parent);
}

std::unique_ptr<TextAsset> TextAsset::Load(const std::string& path) {
    std::optional<std::string> text = content::LoadText(path);
    // Tests whether there is a text, not whether it has content, so an empty text still gives an
    // asset.
    if (!text) return nullptr;
    auto asset = std::make_unique<TextAsset>();
    asset->path = path;
    asset->text = std::move(*text);
    return asset;
}

}  // namespace tenfold
