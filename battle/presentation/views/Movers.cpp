/*
 * Moves queued objects over a set time and fits cameras to the screen. Both movers go from Create
 * through pushing to Play: pushing records where an object stands, and the routine then writes
 * positions frame by frame, lands on the targets and empties the list. The camera part derives a
 * field of view from the aspect ratio and reapplies it late in the frame when that ratio changes;
 * placing the camera is a separate call.
 */
#include "battle/presentation/views/Movers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "shell/GameRoot.h"

namespace Battle::Presentation {

using Platform::Routine;
using Platform::Transform;

// ---- straight movers --------------------------------------------------------------------------

LerpPositionHelper LerpPositionHelper::Create() {
    LerpPositionHelper h;
    h.nodes_ = std::make_shared<std::vector<Node>>();
    return h;
}

void LerpPositionHelper::Push(Transform* node, glm::vec3 target, LerpType type, float paramater,
                              bool isLerpRotate) {
    if (!node || !nodes_) return;
    // An object already within 0.01 of its target is snapped there and not queued. Its rotation is
    // reset too, even when isLerpRotate is false.
    if (glm::distance(node->position(), target) <= MIN_DISTANCE) {
        node->SetPosition(target);
        node->SetLocalRotation(glm::quat(1, 0, 0, 0));
        return;
    }
    nodes_->push_back(
        Node{node, node->position(), node->localRotation(), target, type, paramater, isLerpRotate});
}

Routine LerpPositionHelper::Play(float T) {
    // The routine holds its own reference, so the list outlives the helper. Nodes pushed later in
    // the run are not moved and are dropped at the end.
    auto nodes = nodes_;
    if (!nodes) co_return;
    const size_t n = nodes->size();
    float t = 0;
    const glm::quat identity(1, 0, 0, 0);
    while (t < T) {
        t += Platform::Time::deltaTime();
        bool ending = false;
        // The last step puts nodes exactly on target, which PROGRESS_LERP would otherwise only
        // approach.
        if (t >= T) {
            t = T;
            ending = true;
        }
        const float u = t / T;
        for (size_t i = 0; i < n && i < nodes->size(); ++i) {
            Node& k = (*nodes)[i];
            Transform* tr = k.node.get();
            if (!tr) continue;
            if (ending) {
                tr->SetPosition(k.position);
            } else if (k.lerpType == LerpType::LINE_LERP) {
                tr->SetPosition(k.sourcePosition +
                                (k.position - k.sourcePosition) * std::clamp(u, 0.0f, 1.0f));
            } else if (k.lerpType == LerpType::POW_LERP) {
                // With u at 0.5, a paramater of 2 gives 0.25 of the way; values below 1 start fast
                // instead.
                tr->SetPosition(k.sourcePosition +
                                (k.position - k.sourcePosition) *
                                    std::clamp(std::pow(u, k.paramater), 0.0f, 1.0f));
            } else if (k.lerpType == LerpType::PROGRESS_LERP) {
                // Covers a quarter of the remaining way per frame, so speed follows the frame
                // rate: from 0 towards 16 it goes 4, 7, 9.25.
                tr->SetPosition(tr->position() + (k.position - tr->position()) * LERP_PROGRESS);
            }
            if (!k.isLerpRotate) continue;
            // Rotation eases to identity. POW_LERP uses a fixed exponent of 0.4 here, not the
            // node's paramater, so at u 0.5 the turn is already about 0.76 done.
            if (ending)
                tr->SetLocalRotation(identity);
            else if (k.lerpType == LerpType::LINE_LERP)
                tr->SetLocalRotation(glm::slerp(k.sourceRotate, identity, u));
            else if (k.lerpType == LerpType::POW_LERP)
                tr->SetLocalRotation(glm::slerp(k.sourceRotate, identity, std::pow(u, 0.4f)));
            else if (k.lerpType == LerpType::PROGRESS_LERP)
                tr->SetLocalRotation(glm::slerp(tr->localRotation(), identity, LERP_PROGRESS));
        }
        if (ending) break;
        co_await Platform::NextFrame();
    }
    nodes->clear();
}

// ---- arcs -------------------------------------------------------------------------------------

ParabolaMoveHelper ParabolaMoveHelper::Create() {
    ParabolaMoveHelper h;
    h.nodes_ = std::make_shared<std::vector<Node>>();
    return h;
}

void ParabolaMoveHelper::PushNode(Transform* node, glm::vec3 target) {
    if (node && nodes_) nodes_->push_back(Node{node, node->position(), target});
}

Routine ParabolaMoveHelper::Play(float T) {
    auto nodes = nodes_;
    if (!nodes) co_return;
    // Chosen so that z is zero at both t = 0 and t = T. With T = 1, z reaches -7.5 at t = 0.5.
    const float initSpeed = -(HEIGHT_A_SPEED / 2) * T;
    const size_t n = nodes->size();
    float t = 0;
    while (t < T) {
        t += Platform::Time::deltaTime();
        bool ending = false;
        if (t >= T) {
            t = T;
            ending = true;
        }
        for (size_t i = 0; i < n && i < nodes->size(); ++i) {
            Node& k = (*nodes)[i];
            Transform* tr = k.node.get();
            if (!tr) continue;
            if (ending) {
                tr->SetPosition(k.position);
                continue;
            }
            // x and y start slowly: at half the time they are 0.5 cubed, or 0.125, of the way. z
            // follows the arc from 0 and does not add the source z.
            const float e = std::clamp(std::pow(t / T, LINE_POWER_PARA), 0.0f, 1.0f);
            tr->SetPosition({k.sourcePosition.x + (k.position.x - k.sourcePosition.x) * e,
                             k.sourcePosition.y + (k.position.y - k.sourcePosition.y) * e,
                             HEIGHT_A_SPEED / 2 * t * t + initSpeed * t});
        }
        if (ending) break;
        co_await Platform::NextFrame();
    }
    nodes->clear();
}

// ---- camera rig -------------------------------------------------------------------------------

namespace {
glm::vec2& DesignCanvas() {
    static glm::vec2 canvas(0.0f);
    return canvas;
}
}  // namespace

void SceneCameraSettings::SetDesignCanvas(float width, float height) {
    DesignCanvas() = {width, height};
}

float SceneCameraSettings::FieldOfViewFor(const Platform::Camera& c) const {
    glm::vec2 canvas = DesignCanvas();
    if (canvas.x <= 0 || canvas.y <= 0) {
        const auto* root = Game::GameRoot::s_instance();
        canvas = root ? glm::vec2(root->canvasWidth, root->canvasHeight) : glm::vec2(1080, 1920);
    }
    // Keeps fov times aspect from falling below its design value. With fov 60 on 1080 x 1920, a is
    // 33.75: an aspect of 0.45 gives 27, so the result is 33.75 / 0.45 = 75, while 0.75 gives 45
    // and keeps 60.
    const float a = fov * (canvas.x / canvas.y);
    const float aspect = c.aspect();
    return a > fov * aspect ? a / aspect : fov;
}

void SceneCameraSettings::Place(Platform::Camera& c) const {
    const float r = glm::radians(xRotate);
    // The camera sits cameraDistance from the origin, raised by xRotate degrees: 100 and 10 give
    // about (0, 17.4, -98.5). The distance must not be zero, or there is no direction to
    // normalize.
    const glm::vec3 at(0, cameraDistance * std::sin(r), -cameraDistance * std::cos(r));
    Transform* t = c.transform();
    t->SetPosition(at);
    // Look at the origin, up staying up.
    const glm::vec3 forward = glm::normalize(-at);
    t->SetRotation(glm::quatLookAtLH(forward, glm::vec3(0, 1, 0)));
}

void SceneCameraSettings::SetCameraSettings() {
    // Falls back to the current main camera, so this also works before Start.
    if (Platform::Camera* c = mainCamera_ ? mainCamera_.get() : Platform::Camera::main()) Place(*c);
}

void SceneCameraSettings::SetEmptyRotate() {
    if (Platform::Camera* c = mainCamera_ ? mainCamera_.get() : Platform::Camera::main())
        c->transform()->SetRotation(glm::quat(1, 0, 0, 0));
}

void SceneCameraSettings::ForceUpdateAttached() {
    for (auto& c : attachedCameraList)
        if (c) c->SetFieldOfView(FieldOfViewFor(*c));
}

void SceneCameraSettings::Refresh() {
    if (auto* c = GetComponent<Platform::Camera>()) {
        c->SetFieldOfView(FieldOfViewFor(*c));
        Place(*c);
    }
}

void SceneCameraSettings::Start() {
    mainCamera_ = Platform::Camera::main();
    // A negative value differs from any real aspect, so the first LateUpdate applies the field of
    // view. Cameras attached before Start are dropped.
    lastAspect_ = -1.0f;
    attachedCameraList.clear();
}

void SceneCameraSettings::LateUpdate() {
    Platform::Camera* c = mainCamera_.get();
    if (!c) return;
    const float aspect = c->aspect();
    // The limit is the smallest normal float, so practically any change counts. Changing fov alone
    // does not get past this; call Refresh or ForceUpdateAttached.
    if (std::fabs(aspect - lastAspect_) < std::numeric_limits<float>::min()) return;
    lastAspect_ = aspect;
    c->SetFieldOfView(FieldOfViewFor(*c));
    ForceUpdateAttached();
}

}  // namespace Battle::Presentation
