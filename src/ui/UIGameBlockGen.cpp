/*
 * Builds the item buttons on a canvas and keeps them over points of the game world. Build creates
 * the buttons, marks and world points and pairs them through AddAnchor; Layout then turns each
 * pair into a canvas position every frame, so the world points must exist before they are paired.
 * A tap goes either to the session through GameCommands or, when the player owns none of the item,
 * to a rewarded ad. UpdateUI is where the state meets: it reads the profile, the held-back counts
 * and the spare slot, and sets the texts, faces, padlock and rotate glow from them. Most handlers
 * end there or lead to it, so it can be called at any time and as often as needed.
 */
#include "ui/UIGameBlockGen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "services/LogEvent.h"
#include "content/GameResLoader.h"
#include "content/StringTable.h"
#include "content/StringUtil.h"
#include "data/User.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Tweens.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "game/GameCommands.h"
#include "game/GameManager.h"
#include "game/InGameTemplate.h"
#include "pieces/BlockGenerator.h"
#include "pieces/BlockSetSpareController.h"
#include "content/SoundManager.h"
#include "ui/UIGameHudLayout.h"
#include "ui/UIGameScreen.h"
#include "ui/UIKit.h"
#include "ui/UIViewManager.h"

namespace tenfold {

namespace {

constexpr float ITEM_SIZE = 150.f;
constexpr float STORE_SIZE = 130.f;
// World size turned into canvas units, so the face drawn on the canvas covers the piece look it
// lies over.
constexpr float SPARE_FACE = InGameTemplate::SPARE_LOOK * UIGameHudLayout::UNITS_PER_WORLD;
constexpr float HELP_BOMB_SIZE = 120.f;
constexpr float ROTATE_MARK_SIZE = 64.f;
constexpr float BADGE = 76.f;
// World places of the buttons, in the session's units: the item row of the game screen's
// layout (the spare button lies over the spare slot itself).
constexpr float ITEM_ROW_Y = InGameTemplate::ITEM_ROW_Y;
constexpr float STORE_X = InGameTemplate::STORE_X;
constexpr float ROTATE_X = InGameTemplate::ROTATE_X;
constexpr float REGEN_X = InGameTemplate::REGEN_X;
// Above and below-right of each tray slot (the help bomb sits on the tray's top edge, between
// the board and the top of the tallest piece on a phone's screen).
constexpr eng::Vec3 HELP_BOMB_OFFSET{0.f, 0.72f, 0.f};
// The turned mark sits on the piece's upper right corner, a badge of the piece (not a loose
// icon on the tray's divider).
constexpr eng::Vec3 ROTATE_MARK_OFFSET{0.42f, 0.32f, 0.f};
constexpr const char* STORE_VIEW = "store";
constexpr const char* COUNT_BADGE = "Img/UI/Count_Badge";

// A count on a round badge at the lower right of a button.
eng::UIText* CountBadge(eng::GameObject* parent, float buttonSize) {
    // The width keeps a 100:76 proportion to the height. With BADGE at 76 this gives 100 by 76,
    // and a change of BADGE scales both sides together.
    const eng::Vec2 size{BADGE * 100.f / 76.f, BADGE};
    eng::UIImage* back = UIKit::Image(parent, "CountBack", COUNT_BADGE, {buttonSize * 0.34f, -buttonSize * 0.34f},
                                      size);
    eng::UIText* count = UIKit::Text(back->gameObject(), "Count", "0", {0.f, 3.f}, {size.x * 0.8f, BADGE * 0.8f},
                                     UIKit::SMALL_SIZE, UIKit::BADGE_TEXT);
    count->bold = true;
    return count;
}

// The advertisement face: a dimmed icon with a small "watch an ad" mark.
eng::GameObject* AdFace(eng::GameObject* parent, float buttonSize) {
    eng::GameObject* face = UIKit::Node(parent, "Lock", {}, {buttonSize, buttonSize});
    UIKit::Image(face, "Ad", "Img/UI/Btn_Ad", {buttonSize * 0.3f, -buttonSize * 0.3f}, {BADGE * 1.2f, BADGE * 1.2f});
    return face;
}

// The position is local to the parent, so callers must pass coordinates in the parent's space, not
// in the scene's.
eng::GameObject* WorldPoint(eng::GameObject* parent, const std::string& name, eng::Vec3 position) {
    eng::GameObject* point = parent->scene().CreateObject(name, parent);
    point->SetLocalPosition(position);
    return point;
}

}  // namespace

UIGameBlockGen* UIGameBlockGen::Build(eng::GameObject* canvas, GameManager& session) {
    eng::GameObject* root = UIKit::StretchNode(canvas, "ItemButtons");
    auto* gen = root->AddComponent<UIGameBlockGen>();
    gen->spareCtr = session.blockSetSpare;
    // The points hang on the generator's parent, so they share the space in which the generator's
    // own local position is given. Without a generator, or when it has no parent, the session's
    // object takes that role.
    eng::GameObject* tray = session.blockGen ? session.blockGen->gameObject()->parent() : session.gameObject();
    if (!tray) tray = session.gameObject();
    // A local position, placed under the tray below: it matches the slot as long as the spare
    // controller sits in the same space as the tray. Without a controller the template's place is
    // used.
    const eng::Vec3 spareAt = session.blockSetSpare ? session.blockSetSpare->gameObject()->localPosition()
                                                    : eng::Vec3{InGameTemplate::SPARE_X, InGameTemplate::SPARE_Y, 0.f};

    // Regen, Rotate, Spare: where their buttons sit and where flying items land.
    const eng::Vec3 places[3] = {{REGEN_X, ITEM_ROW_Y, 0.f}, {ROTATE_X, ITEM_ROW_Y, 0.f}, spareAt};
    const char* targetNames[3] = {"ItemTarget.Regen", "ItemTarget.Rotate", "ItemTarget.Spare"};
    for (size_t i = 0; i < 3; ++i) gen->trItemObj[i] = WorldPoint(tray, targetNames[i], places[i]);

    // Rotate: a glow behind the button that breathes while rotate mode is on.
    eng::UIImage* glow = UIKit::Image(root, "RotateGlow", "Img/Effect/Particle_Circle", {},
                                      {ITEM_SIZE * 1.3f, ITEM_SIZE * 1.3f});
    // Starts fully transparent; from here on the alpha is driven by the clips of AddRotateClips.
    // The glow is created before the rotate button, as a sibling of it and not a child.
    glow->color = {1.f, 0.95f, 0.55f, 0.f};
    eng::Button* rotate = UIKit::IconButton(root, ROTATE_BUTTON, UIKit::ItemSprite(ItemType::Rotate), {},
                                            [gen] { gen->OnClickRotate(); }, {ITEM_SIZE, ITEM_SIZE});
    eng::Button* regen = UIKit::IconButton(root, REGEN_BUTTON, UIKit::ItemSprite(ItemType::Regen), {},
                                           [gen] { gen->OnClickRegen(); }, {ITEM_SIZE, ITEM_SIZE});
    // The spare button lies over the slot: it only catches touches while the slot is locked,
    // so a parked piece can still be dragged out of it.
    eng::GameObject* spareObject = UIKit::Node(root, SPARE_BUTTON, {}, {SPARE_FACE, SPARE_FACE});
    auto* spareHit = spareObject->AddComponent<eng::UIImage>();
    spareHit->color = {1.f, 1.f, 1.f, 0.f};
    // Off until UpdateUI has worked out whether the slot is locked, so the invisible face cannot
    // take a drag meant for a parked piece before then.
    spareHit->raycastTarget = false;
    spareObject->AddComponent<eng::Button>()->onClick.Subscribe([gen] { gen->OnClickSpare(); });

    // The padlock over an empty slot without Spare items.
    eng::GameObject* lock = UIKit::Node(spareObject, "SpareLock", {}, {SPARE_FACE * 0.8f, SPARE_FACE * 0.8f});
    auto* lockShade = lock->AddComponent<eng::UIImage>();
    lockShade->color = {0.15f, 0.12f, 0.1f, 0.55f};
    // The shade is for show only: touches have to reach the spare button's own face, which
    // UpdateUI switches.
    lockShade->raycastTarget = false;
    UIKit::Image(lock, "Icon", UIKit::ItemSprite(ItemType::Spare), {}, {SPARE_FACE * 0.5f, SPARE_FACE * 0.5f})->color =
        {1.f, 1.f, 1.f, 0.6f};
    gen->goSpareLock = lock;


    eng::GameObject* buttons[3] = {regen->gameObject(), rotate->gameObject(), spareObject};
    eng::Ref<eng::UIText>* texts[3] = {&gen->txtRegenCount, &gen->txtRotateCount, &gen->txtSpareCount};
    for (size_t i = 0; i < 3; ++i) {
        // The spare slot's faces are smaller than its touch area, and the badge and the ad mark
        // are placed from this size, so they move inwards with it.
        const float size = i == 2 ? SPARE_FACE * 0.8f : ITEM_SIZE;
        eng::GameObject* items = UIKit::Node(buttons[i], "Items", {}, {size, size});
        *texts[i] = CountBadge(items, size);
        // Two faces for one button: the count with its badge, and the ad offer. UpdateUI shows
        // exactly one of them, by whether the shown count is above zero.
        gen->goItemContainer[i] = items;
        gen->goLockContainer[i] = AdFace(buttons[i], size);
        gen->AddAnchor(buttons[i], gen->trItemObj[i].get());
    }
    // The animator sits on the button while its clips change the glow, which is a separate object.
    // That is why the glow gets its own anchor, on the same world point as the button.
    auto* animator = rotate->gameObject()->AddComponent<eng::Animator>();
    AddRotateClips(*animator, glow->gameObject());
    gen->acRotate = animator;
    gen->AddAnchor(glow->gameObject(), gen->trItemObj[1].get());

    eng::Button* store = UIKit::IconButton(root, STORE_BUTTON, "Img/UI/Btn_Store", {},
                                           [gen] { gen->OnClickStore(); }, {STORE_SIZE, STORE_SIZE});
    gen->AddAnchor(store->gameObject(), WorldPoint(tray, "StoreAnchor", {STORE_X, ITEM_ROW_Y, 0.f}));

    for (int i = 0; i < 3; ++i) {
        const auto slot = static_cast<size_t>(i);
        const eng::Vec3 at = session.blockGen ? session.blockGen->blockPlaceholder[slot] : eng::Vec3{};
        // The placeholder is relative to the generator, so the generator's local position is added
        // to bring it into the tray's space. A placeholder at x 2 under a generator at x -0.5
        // gives a point at x 1.5. Without a generator all three slots fall on the tray's origin.
        const eng::Vec3 placeholder = at + (session.blockGen ? session.blockGen->gameObject()->localPosition()
                                                             : eng::Vec3{});
        eng::GameObject* slotPoint = WorldPoint(tray, "SlotAnchor" + std::to_string(i), placeholder);

        eng::Button* bomb = UIKit::IconButton(root, HELP_BOMB_BUTTONS[slot], GameResLoader::BlockSkinPath(
                                                  GameResLoader::BOMB_GROUP), {},
                                              [gen, i] { gen->OnClickHelpBomb(i); }, {HELP_BOMB_SIZE, HELP_BOMB_SIZE});
        UIKit::Image(bomb->gameObject(), "Ad", "Img/UI/Btn_Ad", {HELP_BOMB_SIZE * 0.35f, -HELP_BOMB_SIZE * 0.35f},
                     {BADGE * 0.9f, BADGE * 0.9f});
        gen->btnHelpBomb[slot] = bomb;
        // The bomb button and the turned mark share one slot point and differ only by their
        // offsets, so both follow when that point moves.
        gen->AddAnchor(bomb->gameObject(), slotPoint, HELP_BOMB_OFFSET);

        eng::GameObject* mark = UIKit::Image(root, "RotateOn" + std::to_string(i), UIKit::ItemSprite(ItemType::Rotate),
                                             {}, {ROTATE_MARK_SIZE, ROTATE_MARK_SIZE})
                                    ->gameObject();
        gen->goRotateOn[slot] = mark;
        gen->AddAnchor(mark, slotPoint, ROTATE_MARK_OFFSET);
    }
    // Awake does the same hiding, but it finds nothing if it runs before the marks and bombs are
    // stored. Hiding them again here makes sure that they start hidden in either case.
    gen->HideRotateMarks();
    for (auto& button : gen->btnHelpBomb) button->gameObject()->SetActive(false);
    return gen;
}

void UIGameBlockGen::AddRotateClips(eng::Animator& animator, eng::GameObject* icon) {
    // The clips outlive this call, so they hold a Ref and test it on each step instead of keeping
    // the bare pointer.
    eng::Ref<eng::GameObject> glow(icon);
    animator.AddClip({ANI_IDLE, 1.2f, true,
                      [glow](float t) {
                          if (eng::GameObject* g = glow.get()) {
                              // As t goes from 0 to 1 the sine makes one full turn: the alpha
                              // swings between 0.2 and 0.9 and the scale between 0.94 and 1.06.
                              // Both ends of the turn have the same value, so the loop shows no
                              // jump.
                              g->GetComponent<eng::UIImage>()->color.a = 0.55f + 0.35f * std::sin(t * 6.2831853f);
                              g->SetLocalScale(1.f + 0.06f * std::sin(t * 6.2831853f));
                          }
                      },
                      {}});
    animator.AddClip({ANI_EMPTY, 0.01f, false,
                      [glow](float) {
                          // Only the alpha is cleared. The scale may stay wherever the pulse left
                          // it, since nothing is visible and the pulse sets it again on its next
                          // step.
                          if (eng::GameObject* g = glow.get()) g->GetComponent<eng::UIImage>()->color.a = 0.f;
                      },
                      {}});
}

void UIGameBlockGen::AddAnchor(eng::GameObject* ui, eng::GameObject* world, eng::Vec3 offset) {
    // A pair beyond the array's size is dropped silently and its object would never be laid out.
    // Build uses 11 of the 12 places: three item buttons, the glow, the store, three bombs and
    // three marks. More anchored objects need a larger array.
    if (anchorCount_ >= static_cast<int>(anchors_.size())) return;
    anchors_[static_cast<size_t>(anchorCount_++)] = {ui, world, offset};
}

void UIGameBlockGen::Awake() {
    HideRotateMarks();
    for (auto& button : btnHelpBomb) {
        if (eng::Button* b = button.get()) b->gameObject()->SetActive(false);
    }
}

void UIGameBlockGen::Update() {
    // The first refresh waits for the first frame and runs once. Later ones come from taps, from
    // the store closing and from the calls of the session.
    if (!started_) {
        started_ = true;
        UpdateUI();
    }
    Layout();
}

void UIGameBlockGen::Layout() {
    // Positions are worked out in this object's rectangle, so every anchored UI object has to be a
    // direct child of it. Build creates them all on the root for that reason.
    auto* parent = gameObject()->GetComponent<eng::RectTransform>();
    if (!parent) return;
    for (int i = 0; i < anchorCount_; ++i) {
        const Anchor& anchor = anchors_[static_cast<size_t>(i)];
        eng::GameObject* ui = anchor.ui.get();
        eng::GameObject* world = anchor.world.get();
        // Either side may have been destroyed since it was paired; such a pair is passed over and
        // the others are still laid out.
        if (!ui || !world) continue;
        if (auto* rect = ui->GetComponent<eng::RectTransform>()) {
            // The offset is in world units and is added before the conversion, so it keeps its
            // proportion to the board at any screen size.
            rect->anchoredPosition = UIGameScreen::WorldToAnchored(engine(), *parent, world->position() + anchor.offset);
        }
    }
}


User* UIGameBlockGen::profile() {
    // Looked up again on each call until a user is found, then kept for the life of this
    // component.
    if (!user) user = UIGameScreen::CurrentUser();
    return user;
}

// --- buttons ---------------------------------------------------------------------------------

bool UIGameBlockGen::BeginItemClick() {
    if (UIGameScreen::InputLocked() || UIGameScreen::IsGameOver()) return false;
    UIKit::Click();
    return true;
}

void UIGameBlockGen::OfferAd(ItemType itemType, const char* event) {
    // Logged before the ad is asked for, so the event counts taps on the offer and not rewards
    // earned.
    LogEvent::CustomEvent(event);
    // The callback captures the item type alone and looks up the session and user when the reward
    // arrives, so it does not depend on this component still existing. The return after
    // TakeAdItems keeps the items from being granted a second time by the direct path.
    UIGameScreen::ShowRewardedAd([itemType] {
        GameManager* session = UIGameScreen::Session();
        if (session && GameCommands(*session).TakeAdItems(itemType)) return;
        // The game is gone meanwhile: the earned items still arrive.
        if (User* p = UIGameScreen::CurrentUser()) p->AddGameItem(itemType, GameManager::AD_ITEM_COUNT);
    }, UIKit::ItemAd(itemType, GameManager::AD_ITEM_COUNT));
}

void UIGameBlockGen::OnClickRotate() {
    // Tested before the guard, so a tap during forced rotation does nothing at all, not even the
    // click.
    if (forceRotateMode) return;
    if (!BeginItemClick()) return;
    User* p = profile();
    if (p && p->rotate() > 0) {
        LogEvent::CustomEvent("a01_play_rotation_click");
        // The wish is the opposite of what the switch shows. The session decides, so its own
        // fields are read back after the command and shown, rather than the wish. Only without a
        // session is the wish shown as it is.
        const bool on = !isRotateMode_;
        if (GameManager* session = UIGameScreen::Session()) {
            GameCommands(*session).SetRotateMode(on);
            ShowRotateMode(session->rotateMode, session->forcedRotateMode);
        } else {
            ShowRotateMode(on, false);
        }
    } else {
        OfferAd(ItemType::Rotate, "a01_play_rotation_ad_click");
    }
}

void UIGameBlockGen::OnClickRegen() {
    if (!BeginItemClick()) return;
    User* p = profile();
    // The owned count decides here, not the shown one, so an item whose icon is still on its way
    // can already be used.
    if (p && p->regen() > 0) {
        LogEvent::CustomEvent("a01_play_refresh_click");
        if (GameManager* session = UIGameScreen::Session()) GameCommands(*session).Regen();
        UpdateUI();
    } else {
        OfferAd(ItemType::Regen, "a01_play_refresh_ad_click");
    }
}

void UIGameBlockGen::OnClickSpare() {
    if (!BeginItemClick()) return;
    User* p = profile();
    if (p && p->spare() > 0) return;  // the slot is used by dropping a piece on it
    OfferAd(ItemType::Spare, "a01_play_locker_ad_click");
}

void UIGameBlockGen::OnClickStore() {
    UIViewManager* views = UIViewManager::instance();
    // The store skips BeginItemClick: it opens even while input is locked, and only a finished
    // game or a missing view manager stops it.
    if (!views || UIGameScreen::IsGameOver()) return;
    ViewController* store = views->Find(STORE_VIEW);
    // Subscribes once per store view. Opening the same view again keeps the subscription; a new
    // view replaces it, so one closing does not refresh the buttons several times. The refresh
    // picks up counts that changed while the store was open.
    if (store && store != storeView_.get()) {
        StopListening(storeCloseSub_);
        storeCloseSub_ = Listen(store->onClose, [this] { UpdateUI(); });
        storeView_ = store;
    }
    views->Open(STORE_VIEW);
}

void UIGameBlockGen::OnClickHelpBomb(int idx) {
    // Not over a running clear or an open popup: the piece it is for may be about to change.
    if (!BeginItemClick()) return;
    LogEvent::CustomEvent("a01_play_helpbomb_ad_click");
    // The reward may come after this component is gone, so the callback holds a Ref and does
    // nothing in that case. The index is the tray slot whose bomb was tapped.
    eng::Ref<UIGameBlockGen> self(this);
    UIGameScreen::ShowRewardedAd([self, idx] {
        if (UIGameBlockGen* gen = self.get(); gen && gen->onSelectHelpBomb) gen->onSelectHelpBomb(idx);
    }, {"help_bomb", GameResLoader::BlockSkinPath(GameResLoader::BOMB_GROUP), StringTable::Get("ad_reward_bomb")});
}

// --- for the session -------------------------------------------------------------------------

int32_t UIGameBlockGen::ShownCount(ItemType itemType) {
    User* p = profile();
    // Five owned with two held back show as 3; one owned with two held back shows as 0, never as a
    // negative count. Without a user the count is 0. The array is indexed by the ItemType value,
    // not by the Regen, Rotate, Spare order used elsewhere.
    const int32_t owned = p ? p->GetGameItem(itemType) : 0;
    return std::max(owned - heldBack_[static_cast<size_t>(itemType)], 0);
}

void UIGameBlockGen::UpdateUI() {
    User* p = profile();
    // The counts as shown: without the items whose icons are still on their way.
    const int32_t counts[3] = {ShownCount(ItemType::Regen), ShownCount(ItemType::Rotate), ShownCount(ItemType::Spare)};
    // The padlock needs both conditions: no Spare items to show and nothing parked. A parked piece
    // keeps the slot open even at a count of zero, so that it can be dragged out.
    const bool slotEmpty = !spareCtr || spareCtr->isEmpty();
    const bool locked = counts[2] == 0 && slotEmpty;
    if (eng::GameObject* lock = goSpareLock.get()) lock->SetActive(locked);
    if (eng::GameObject* spare = gameObject()->Find(SPARE_BUTTON)) {
        // Only the touch target is switched, not the whole object, because the count and the ad
        // face are its children and have to stay visible.
        if (auto* hit = spare->GetComponent<eng::UIImage>()) hit->raycastTarget = locked;
    }
    eng::UIText* texts[3] = {txtRegenCount.get(), txtRotateCount.get(), txtSpareCount.get()};
    for (size_t i = 0; i < 3; ++i) {
        if (texts[i]) texts[i]->text = StringUtil::SplitThousandNumber(counts[i]);
        if (eng::GameObject* face = goLockContainer[i].get()) face->SetActive(counts[i] < 1);
        if (eng::GameObject* face = goItemContainer[i].get()) face->SetActive(counts[i] > 0);
    }
    // Rotate mode cannot outlast the last owned Rotate item, even if ShowRotateMode has just set
    // it. This has to come before the animator is updated, which reads the flag.
    if (!p || p->rotate() <= 0) {
        isRotateMode_ = false;
        HideRotateMarks();
    }
    if (eng::Animator* animator = acRotate.get()) {
        const char* state = isRotateMode_ ? ANI_IDLE : ANI_EMPTY;
        // UpdateUI is called often, so the clip is played only when the state changes and a
        // running pulse is left alone.
        if (animator->currentState() != state) animator->Play(state);
    }
}

void UIGameBlockGen::HoldBackItemCount(ItemType itemType, int count) {
    int32_t& held = heldBack_[static_cast<size_t>(itemType)];
    // A negative count releases items. The floor at zero keeps a release that is too large, such
    // as -3 with 1 held, from leaving a debt that would raise the shown count above the owned one.
    held = std::max(held + count, 0);
    UpdateUI();
}

void UIGameBlockGen::IncreaseItemCount(ItemType itemType) {
    int32_t& held = heldBack_[static_cast<size_t>(itemType)];
    // One icon has landed. The item is already in the profile and only the holding back shrinks:
    // with 5 owned and 2 held, the button goes from 3 to 4, and to 5 on the next landing.
    if (held > 0) {
        --held;
        // The count may bring the item's face back (from the ad offer to the count).
        UpdateUI();
    }
    eng::UIText* text = itemType == ItemType::Rotate  ? txtRotateCount.get()
                        : itemType == ItemType::Regen ? txtRegenCount.get()
                                                      : txtSpareCount.get();
    if (!text) return;
    // Written again because UpdateUI has not run when nothing was held back; the text then catches
    // up with the owned count.
    text->text = StringUtil::SplitThousandNumber(ShownCount(itemType));
    UIGameScreen::Pop(text->gameObject());
    if (SoundManager* sound = SoundManager::instance()) sound->IncreaseCount();
}

eng::GameObject* UIGameBlockGen::GetItemObjTransform(ItemType itemType) {
    switch (itemType) {
        case ItemType::Regen: return trItemObj[0].get();
        case ItemType::Rotate: return trItemObj[1].get();
        default: return trItemObj[2].get();
    }
}

void UIGameBlockGen::VisibleHelpBomb(int idx, bool visible) {
    if (idx < 0 || idx >= 3) return;
    if (eng::Button* button = btnHelpBomb[static_cast<size_t>(idx)].get()) button->gameObject()->SetActive(visible);
}

void UIGameBlockGen::VisibleRotateOn(int idx, bool value) {
    if (idx >= 0 && idx < 3) {
        if (eng::GameObject* mark = goRotateOn[static_cast<size_t>(idx)].get()) mark->SetActive(value);
    }
    // Runs after the mark is set and has the last word: with no Rotate items owned it hides all
    // marks again. It also runs when the index is out of range.
    UpdateUI();
}

void UIGameBlockGen::ShowRotateMode(bool on, bool forced) {
    const bool wasOn = isRotateMode_;
    isRotateMode_ = on;
    forceRotateMode = forced;
    // The marks are cleared only on the step from on to off. A repeated "off" leaves them as they
    // are, unless UpdateUI finds no Rotate items.
    if (wasOn && !on) {
        HideRotateMarks();
        rotateIdx = 0;
    }
    UpdateUI();
}

void UIGameBlockGen::HideRotateMarks() {
    for (auto& mark : goRotateOn) {
        if (eng::GameObject* m = mark.get()) m->SetActive(false);
    }
}

}  // namespace tenfold
