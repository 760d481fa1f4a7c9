/*
 * Cards are animated by pooled clip objects: CardAnimationCollection hands out a clip by index,
 * CardAnimation points it at a node, plays it, waits frame by frame until it is complete and gives
 * it back with Free. Clips with a CardCommonMotion get their start and end just before they play.
 * A reveal works differently: ReadForRevalAnimation hangs the card and its back under a clip and
 * stores both, then one of two reveal routines turns that clip and FinishReveal undoes the setup.
 * The springs at the end keep their own state and advance only when Step is called.
 */
#include "battle/presentation/views/CardAnimation.h"

#include <algorithm>
#include <cmath>

#include "battle/presentation/views/CardPreview.h"
#include "battle/presentation/views/DepthProcessor.h"
#include "battle/presentation/views/ViewContext.h"
#include "containers/GLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"

namespace Battle::Presentation {

using Platform::GameObject;
using Platform::Ref;
using Platform::Routine;
using Platform::Transform;
using Platform::TweenAnimation;

namespace {
// The turn about the vertical axis, -180..180, read from the forward axis (robust where Euler
// decompositions flip near 90 degrees).
float YawDegrees(const Transform& t) {
    // Forward (0,0,1) gives 0, (1,0,0) gives 90 and (0,0,-1) gives 180; a turn past 180 continues
    // from -180 upwards.
    const glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}
}  // namespace

// The clips alternate between own and other cards: n = 1 gives 5 or 6, n = 11 gives 25 or 26. Any
// other n gives -1, which Allocate rejects.
int MotionClipIndex(int n, bool ownCard) {
    if (n < 1 || n > 11) return -1;
    return ownCard ? 3 + 2 * n : 4 + 2 * n;
}

// ---- clip player --------------------------------------------------------------------------------

DoTweenExCore::DoTweenExCore(GameObject* object) {
    // The order of the components is kept, because the motion and reveal code address tweens by
    // position (the first and the third).
    if (!object) return;
    for (TweenAnimation* a : object->GetComponents<TweenAnimation>()) animations.emplace_back(a);
}

// No tweens counts as complete, so a wait on an empty clip ends at once. A tween not yet created
// counts as unfinished, so a clip is not taken for done before it has played.
bool DoTweenExCore::isComplete() const {
    if (animations.empty()) return true;
    for (const auto& a : animations)
        if (!a || !a->wasCreated() || !a->isComplete()) return false;
    return true;
}

// Ids are ignored here, and unlike in PlaySingleClip each tween is created explicitly before its
// restart.
void DoTweenExCore::PlayNoNameSingleClip() {
    for (const auto& a : animations) {
        if (!a) continue;
        a->CreateTween(false);
        a->Restart();
    }
}

// Several tweens may share an id and then start together; false means that none matched.
bool DoTweenExCore::PlaySingleClip(const std::string& id) {
    bool any = false;
    for (const auto& a : animations) {
        if (!a || a->id != id) continue;
        a->Restart();
        any = true;
    }
    return any;
}

// Indexed by clipIndex, 0 to 8. Only entries 0 and 4 name tweens; an empty entry or a higher index
// makes PlaySelf play all the clip's tweens.
const std::vector<std::vector<std::string>>& CardDoTweenEx::AnimationNameArray() {
    static const std::vector<std::vector<std::string>> names = {
        {"reval_m_0", "reval_r_0"}, {}, {}, {}, {"addPower"}, {}, {}, {}, {}};
    return names;
}

// The tweens are collected on the first call and not again, so components added later are not
// seen.
DoTweenExCore& CardDoTweenEx::core() {
    if (!built_) {
        built_ = true;
        core_ = DoTweenExCore(gameObject());
    }
    return core_;
}

const std::vector<Ref<TweenAnimation>>& CardDoTweenEx::animations() {
    return core().animations;
}

bool CardDoTweenEx::isComplete() {
    return core().isComplete();
}

CardCommonMotion* CardDoTweenEx::motionData() {
    return GetComponent<CardCommonMotion>();
}

void CardDoTweenEx::ApplyTarget(GameObject* node) {
    target_ = node;
    for (const auto& a : core().animations)
        if (a) a->SetTarget(node);
}

void CardDoTweenEx::PlaySelf() {
    // The motion step has to come first: it places the card at its start and rewrites the first
    // tween's end value before the tweens are started.
    if (CardCommonMotion* sinker = motionData()) sinker->OnPlayAnimation(*this);
    const auto& names = AnimationNameArray();
    if (clipIndex >= 0 && size_t(clipIndex) < names.size() && !names[size_t(clipIndex)].empty()) {
        for (const std::string& name : names[size_t(clipIndex)]) core().PlaySingleClip(name);
        return;
    }
    core().PlayNoNameSingleClip();
}

// The mean over the living tweens; one not yet created adds 0 and one without length adds 1. A
// finished tween beside one at 0.5 of two 1-second loops gives (1 + 0.25) / 2 = 0.625. It reads
// core_ directly, so before core() has run it finds no tweens and returns 1.
float CardDoTweenEx::progress() const {
    float sum = 0;
    int n = 0;
    for (const auto& a : core_.animations) {
        if (!a) continue;
        ++n;
        if (Platform::Tween* t = a->tween()) {
            const float total = t->duration() * float(std::max(t->loops(), 1));
            sum += a->isComplete() || total <= 0 ? 1.0f : t->fullPosition() / total;
        }
    }
    return n ? sum / float(n) : 1.0f;
}

// ---- motion -------------------------------------------------------------------------------------

void CardCommonMotion::OnPlayAnimation(CardDoTweenEx& owner) {
    CardPreview* card = preview.get();
    // Without a position getter or a card the clip plays with the end value it already has.
    if (!getter_ || !card) return;
    const glm::vec3 start = getter_->GetPosition(startValue, this);
    const glm::vec3 end = getter_->GetPosition(endValue, this);
    const Transform* t = card->transform();
    // The offset follows the card's own axes, not the world's, so a turned card is offset in its
    // turned direction.
    const glm::vec3 aim =
        end + t->up() * endOffset.y + t->right() * endOffset.x + t->forward() * endOffset.z;
    const auto& anims = owner.animations();
    if (!anims.empty() && anims.front()) anims.front()->ChangeEndValue(aim);
    card->transform()->SetPosition(start);
}

// ---- collection ---------------------------------------------------------------------------------

CardDoTweenEx* CardAnimationCollection::Make(int index,
                                             CardCommonMotion::IMotionPosGetter* getter) {
    GameObject* source =
        size_t(index) < animationAssets.size() ? animationAssets[size_t(index)].get() : nullptr;
    if (!source) {
        Qk::GLog::LogErrorFormat("card animation: no clip template for index {0}", index);
        return nullptr;
    }
    GameObject* copy = Platform::Instantiate(source, transform(), true);
    if (!copy) return nullptr;
    copy->SetActive(true);
    auto* clip = copy->GetComponent<CardDoTweenEx>();
    if (!clip) {
        Qk::GLog::LogErrorFormat("card animation: clip template {0} has no clip component", index);
        // The unusable copy is destroyed so that it does not stay behind as an active child of the
        // collection.
        Platform::Destroy(copy);
        return nullptr;
    }
    clip->clipIndex = index;
    // The getter is handed over only on creation; a clip taken from the pool is not initialised
    // again, whatever getter Allocate receives.
    if (CardCommonMotion* m = clip->motionData()) m->OnInit(getter);
    return clip;
}

void CardAnimationCollection::PreHeat(int count, CardCommonMotion::IMotionPosGetter* getter) {
    pool_.assign(kCount, {});
    for (int i = 0; i < kCount; ++i) {
        pool_[size_t(i)].reserve(size_t(count));
        for (int k = 0; k < count; ++k) {
            CardDoTweenEx* clip = Make(i, getter);
            // A failure would repeat for each further copy, so this index is given up after one
            // error and the next one is tried.
            if (!clip) break;
            clip->gameObject()->SetActive(false);
            pool_[size_t(i)].emplace_back(clip);
        }
    }
}

CardDoTweenEx* CardAnimationCollection::Allocate(AnimationClipIndex clipIndex,
                                                 CardCommonMotion::IMotionPosGetter* getter) {
    const int i = int(clipIndex);
    if (i < 0 || i >= kCount) {
        Qk::GLog::LogErrorFormat("card animation: clip index {0} is outside 0..26; no clip", i);
        return nullptr;
    }
    // Allocation also works without PreHeat: the stacks start empty and clips are made on demand.
    if (pool_.size() < size_t(kCount)) pool_.resize(kCount);
    auto& stack = pool_[size_t(i)];
    CardDoTweenEx* clip = nullptr;
    // Entries whose clip has been destroyed are dropped on the way: a stack of one living clip
    // under two dead ones is popped three times and yields the living one.
    while (!stack.empty() && !clip) {
        clip = stack.back().get();
        stack.pop_back();
    }
    if (clip)
        clip->gameObject()->SetActive(true);
    else
        clip = Make(i, getter);
    if (clip) {
        std::erase_if(busy_, [](const Platform::Ref<CardDoTweenEx>& c) { return !c; });
        busy_.emplace_back(clip);
    }
    return clip;
}

// Hand a clip back once per Allocate: a second Free would store it twice, and two later callers
// would share it.
void CardAnimationCollection::Free(CardDoTweenEx* clip) {
    if (!clip) return;
    std::erase_if(busy_, [clip](const Platform::Ref<CardDoTweenEx>& c) { return !c || c == clip; });
    const int i = clip->clipIndex;
    GameObject* go = clip->gameObject();
    go->SetActive(false);
    Transform* t = go->transform();
    t->SetParent(transform(), false);
    // Position and rotation are world values, so they are set after the parent change, which would
    // otherwise move them.
    t->SetPosition({0, 0, 0});
    t->SetRotation(glm::quat(1, 0, 0, 0));
    t->SetLocalScale({1, 1, 1});
    // A clip with an index outside the table stays inactive under the collection and is not
    // reused.
    if (i < 0 || i >= kCount) return;
    if (pool_.size() < size_t(kCount)) pool_.resize(kCount);
    pool_[size_t(i)].emplace_back(clip);
}

// Only idle clips are destroyed. Busy ones are merely forgotten; one still playing comes back
// through Free, which sizes the pool again.
void CardAnimationCollection::Clear() {
    for (auto& stack : pool_)
        for (auto& clip : stack)
            if (clip) Platform::Destroy(clip->gameObject());
    pool_.clear();
    busy_.clear();
}

size_t CardAnimationCollection::idleCount(AnimationClipIndex index) const {
    const size_t i = size_t(index);
    return i < pool_.size() ? pool_[i].size() : 0;
}

void CardAnimationCollection::OnDestroy() {
    if (s_instance.get() == this) s_instance.reset();
}

// ---- card animation -----------------------------------------------------------------------------

CardPreview* CardAnimation::owner() const {
    return GetComponent<CardPreview>();
}

Routine CardAnimation::ApplyAnimationCommon(Ref<GameObject> node, Ref<CardDoTweenEx> clip) {
    if (!clip) co_return;
    clip->ApplyTarget(node.get());
    clip->PlaySelf();
    while (clip && !clip->isComplete()) co_await Platform::NextFrame();
    // The collection is looked up again because it may have gone during the wait; if the clip
    // itself has gone, Free gets null and does nothing.
    if (auto* collection = CardAnimationCollection::s_instance.get()) collection->Free(clip.get());
}

Routine CardAnimation::ApplyAnimation(AnimationClipIndex clipIndex) {
    auto* collection = CardAnimationCollection::s_instance.get();
    if (!collection) co_return;
    Ref<CardAnimation> self(this);
    CardDoTweenEx* clip = collection->Allocate(clipIndex, ViewContext::positionGetter);
    if (!clip) co_return;
    // The preview has to be set before PlaySelf, since the motion step does nothing without one,
    // and on each use, since a pooled clip may last have served another card.
    if (CardCommonMotion* m = clip->motionData()) m->preview = owner();
    co_await ApplyAnimationCommon(Ref<GameObject>(gameObject()), Ref<CardDoTweenEx>(clip));
}

Routine CardAnimation::ApplyCommonAnimation(Ref<GameObject> node, AnimationClipIndex clipIndex) {
    if (clipIndex == AnimationClipIndex::REVAL || clipIndex == AnimationClipIndex::ENEMY_ENTER)
        co_return;
    auto* collection = CardAnimationCollection::s_instance.get();
    if (!collection) co_return;
    CardDoTweenEx* clip = collection->Allocate(clipIndex, nullptr);
    if (!clip) co_return;
    co_await ApplyAnimationCommon(node, Ref<CardDoTweenEx>(clip));
}

// Starts one clip per node in the same frame, then waits for the last one alone, as all share one
// clip index. A node whose allocation fails is skipped.
Routine CardAnimation::ApplyCommonAnimation(std::vector<Ref<GameObject>> nodes,
                                            AnimationClipIndex clipIndex) {
    if (clipIndex == AnimationClipIndex::REVAL || clipIndex == AnimationClipIndex::ENEMY_ENTER)
        co_return;
    auto* collection = CardAnimationCollection::s_instance.get();
    if (!collection || nodes.empty()) co_return;
    std::vector<Ref<CardDoTweenEx>> clips;
    Ref<CardDoTweenEx> last;
    for (const auto& node : nodes) {
        CardDoTweenEx* clip = collection->Allocate(clipIndex, ViewContext::positionGetter);
        if (!clip) continue;
        clip->ApplyTarget(node.get());
        clip->PlaySelf();
        clips.emplace_back(clip);
        last = clip;
    }
    while (last && !last->isComplete()) co_await Platform::NextFrame();
    // All clips stay allocated for another 0.2 seconds and are then freed together.
    co_await Platform::WaitForSeconds(0.2f);
    if (auto* c = CardAnimationCollection::s_instance.get())
        for (auto& clip : clips) c->Free(clip.get());
}

void CardAnimation::ReadyForEnemyEnter(GameObject* backCard, CardDoTweenEx* rootParent) {
    if (!backCard || !rootParent) return;
    const glm::vec3 at = transform()->position();
    // The clip object and the back are moved onto the card before the parenting, which keeps world
    // poses; both then sit at the clip's origin and travel with it.
    rootParent->transform()->SetPosition(at);
    backCard->transform()->SetPosition(at);
    backCard->transform()->SetParent(rootParent->transform(), true);
    transform()->SetParent(rootParent->transform(), true);
    const auto& anims = rootParent->animations();
    if (!anims.empty() && anims.front())
        anims.front()->ChangeEndValue(ViewContext::enemyHandCardPosition);
}

void CardAnimation::ReadForRevalAnimation(GameObject* backCard, CardDoTweenEx* revalAnimation) {
    if (!backCard || !revalAnimation) return;
    const glm::vec3 at = transform()->position();
    backCard->transform()->SetPosition(at);
    revalAnimation->transform()->SetPosition(at);
    transform()->SetParent(revalAnimation->transform(), true);
    backCard->transform()->SetParent(revalAnimation->transform(), true);
    // Both reveal routines return at once unless these two are set, so this method has to run
    // before them.
    backCard_ = backCard;
    current_ = revalAnimation;
}

// Called once the turn reaches 90 degrees, when the card is edge-on and the exchange of back and
// face does not show. The raised order is taken back in FinishReveal.
void CardAnimation::SwapToCard() {
    if (CardPreview* card = owner()) {
        card->SetShow(true);
        card->AddStepOrder(true);
    }
    if (GameObject* back = backCard_.get()) back->SetActive(false);
}

void CardAnimation::FinishReveal() {
    if (CardPreview* card = owner()) card->AddStepOrder(false);
    if (GameObject* back = backCard_.get()) {
        if (auto* b = back->GetComponent<CardBackPreview>()) b->AddStepOrder(false);
    }
    // The card leaves the clip, keeping its world pose, before Free deactivates the clip object;
    // as a child it would be hidden with it.
    transform()->SetParent(nullptr, true);
    if (GameObject* back = backCard_.get())
        if (auto* data = back->GetComponent<EntityUserData>()) data->FreeSelf();
    backCard_.reset();
    if (auto* collection = CardAnimationCollection::s_instance.get())
        collection->Free(current_.get());
    current_.reset();
}

Routine CardAnimation::ApplyRevalAnimation() {
    if (!current_ || !backCard_) co_return;
    Ref<CardAnimation> self(this);
    if (auto* b = backCard_->GetComponent<CardBackPreview>()) b->AddStepOrder(true);
    // The card starts turned by 180 under the clip, so that after the clip's own half turn it
    // stands at 360 and shows its face.
    transform()->SetLocalEulerAngles({0, 180, 0});
    {
        const auto& anims = current_->animations();
        // The third tween's end is the clip's position at this moment, so it must be read before
        // PlaySelf starts any movement.
        if (anims.size() >= 3 && anims[2])
            anims[2]->ChangeEndValue(current_->transform()->position());
    }
    current_->PlaySelf();
    bool swapped = false;
    while (self) {
        // The clip is read anew after each wait; if it has been destroyed meanwhile, the reveal is
        // still finished and the back given up.
        CardDoTweenEx* clip = self->current_.get();
        if (!clip || clip->isComplete()) {
            self->FinishReveal();
            co_return;
        }
        if (!swapped && YawDegrees(*clip->transform()) >= 90.0f) {
            swapped = true;
            self->SwapToCard();
        }
        co_await Platform::NextFrame();
    }
}

Routine CardAnimation::ApplyRevalAnimation2(float time, float rotateDamping) {
    if (!current_ || !backCard_) co_return;
    Ref<CardAnimation> self(this);
    if (auto* b = backCard_->GetComponent<CardBackPreview>()) b->AddStepOrder(true);
    transform()->SetLocalEulerAngles({0, 180, 0});
    // Here the clip's tweens are not played; its transform only serves as the pivot that is moved
    // and turned.
    co_await CardPhysicalAnimation::ApplyReval(
        {0, -55, -170}, time, Ref<Transform>(current_->transform()), rotateDamping, [self] {
            if (self) self->SwapToCard();
        });
    if (self) self->FinishReveal();
}

Routine CardPhysicalAnimation::ApplyReval(glm::vec3 targePos, float time, Ref<Transform> node,
                                          float rotateDamping, std::function<void()> callback) {
    if (!node) co_return;
    const glm::vec3 p0 = node->position();
    const glm::vec3 D = targePos - p0;
    const float T = time;
    const float t1 = T / 2;
    const glm::vec3 Z(0.0f);
    // Without a duration the divisions below would be by zero, so the node stays put and the
    // callback runs immediately.
    if (T <= 0) {
        node->SetPosition(p0);
        if (callback) callback();
        co_return;
    }
    // v and a define the parabola that reaches targePos at t1 and is back at p0 at T. For T = 1, v
    // is 4D and a is -8D: the offset is 2D - D = D at 0.5 and 4D - 4D = 0 at 1.
    const glm::vec3 v = (Z * t1 * t1 - T * T * D) / (T * t1 * t1 - T * T * t1);
    const glm::vec3 a = 2.0f * (Z * t1 - T * D) / (T * T * t1 - T * t1 * t1);
    const float w = 180.0f / t1 - t1 * t1 * rotateDamping / 2;
    float r = 0, t = 0;
    bool rotating = true, called = false;
    while (node) {
        const float dt = Platform::Time::deltaTime();
        t += dt;
        r += dt;
        bool last = false;
        // Clamping the time makes the last pose exactly p0 instead of overshooting it on a long
        // frame.
        if (t >= T) {
            t = T;
            last = true;
        }
        node->SetPosition(p0 + v * t + a * t * t * 0.5f);
        if (rotating) {
            // The turn takes the first half only and then holds while the node travels back. With
            // time 1 and rotateDamping 0, w is 360: 90 degrees at 0.25 and 180 at 0.5.
            if (r >= t1) {
                r = t1;
                rotating = false;
            }
            const float angle = w * r + rotateDamping * r * r / 2;
            node->SetRotation(glm::quat(glm::radians(glm::vec3(0, angle, 0))));
            // The angle stays above 90 for several frames, so the flag limits the callback to one
            // call.
            if (!called && angle >= 90.0f) {
                called = true;
                if (callback) callback();
            }
        }
        if (last) co_return;
        co_await Platform::NextFrame();
    }
}

// ---- panels' clip player --------------------------------------------------------------------

void CommonDoTweenEx::Awake() {
    core_ = DoTweenExCore(gameObject());
    // The panel's tweens report their completion here.
    for (const auto& a : core_.animations) {
        if (!a) continue;
        // The handler may outlive the panel, so it holds a reference that it can test instead of a
        // bare this.
        Ref<CommonDoTweenEx> self(this);
        a->onComplete.Add([self] {
            if (self) self->OnPlayComplete();
        });
    }
}

void CommonDoTweenEx::PlaySingleClip(const std::string& id) {
    currentPlayId_ = id;
    // With no tween of that id nothing would ever report completion, so the state is complete at
    // once.
    isComplete_ = !core_.PlaySingleClip(id);
}

// ---- springs ------------------------------------------------------------------------------------

void CardFlyEffect::SetEnabled(bool enabled, bool isResetRotate) {
    isEnabled = enabled;
    Transform* node = node_.get();
    if (!node) return;
    // Starting the follower on the node with zero speed means no tilt until the node moves.
    followPosition_ = glm::vec2(node->position());
    currentSpeed_ = glm::vec2(0.0f);
    if (enabled)
        sourceRotate_ = node->rotation();
    else if (isResetRotate)
        node->SetRotation(sourceRotate_);
}

void CardFlyEffect::Step(float e) {
    Transform* node = node_.get();
    if (!isEnabled || !node) return;
    const glm::vec2 p(node->position());
    // The speed is updated before the position, which then uses the new speed. The tilt is 10
    // degrees per unit of lag: a follower 0.5 behind in x gives -5 about the vertical axis, before
    // the limit.
    currentSpeed_ += ((p - followPosition_) * stiffness_ - currentSpeed_ * damping_) * e;
    followPosition_ += currentSpeed_ * e;
    node->SetLocalEulerAngles(
        {std::clamp(-10.0f * (followPosition_.y - p.y), -ROTATE_RANGE, ROTATE_RANGE),
         std::clamp(10.0f * (followPosition_.x - p.x), -ROTATE_RANGE, ROTATE_RANGE), 0});
}

void ScoreScaleAnimation::SetEnable(bool enabled) {
    isEnabled_ = enabled;
    currentSpeed_ = glm::vec3(0.0f);
    Transform* node = bind_.get();
    if (!node) return;
    if (enabled) {
        sourceScale_ = node->localScale();
        // The spring starts from the largest scale and settles towards targetScale_; disabling
        // puts back the scale stored here.
        followScale_ = glm::vec3(maxScale_);
    } else {
        node->SetLocalScale(sourceScale_);
    }
}

void ScoreScaleAnimation::Step(float e) {
    Transform* node = bind_.get();
    if (!isEnabled_ || !node) return;
    currentSpeed_ += ((targetScale_ - followScale_) * stiffness_ - currentSpeed_ * damping_) * e;
    followScale_ += currentSpeed_ * e;
    // Only the displayed scale is held at the minimum; followScale_ may swing below it, so the
    // spring's motion is not disturbed.
    node->SetLocalScale(glm::max(glm::vec3(minScale_), followScale_));
}

}  // namespace Battle::Presentation
