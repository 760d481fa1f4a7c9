#pragma once
// The guide's switches on scene and interface objects: named nodes shown or hidden, named battle
// scene nodes lifted onto the guide's scene layer and back, and interface panels lifted under the
// guide canvas above the guide overlay.
#include <string>
#include <vector>

namespace Platform {
class GameObject;
class Transform;
}  // namespace Platform

namespace Tutorial {

// Each name is searched depth-first under `root` (the root itself first); a found node is shown
// when `flag` is 1 and hidden otherwise; a missing one logs "找不到目标节点 " + the name.
void SetTransformNodeActive(Platform::Transform* root, const std::vector<std::string>& names,
                            int flag);
// The same search; a found node and its descendants go to the layer "GuideScene" when `flag` is
// 1; else each goes back to the layer it had when the guide put it there, or to layer 0 when the
// guide did not.
void SetTransformLayer(Platform::Transform* root, const std::vector<std::string>& names, int flag);
// Parents the object under the guide canvas (its world position not kept) and puts it and its
// descendants on the layer "GuideUI". False (logged) when there is no guide canvas.
bool LiftToGuideTop(Platform::GameObject* ui);
// Gives the interface root's guide layer its guide canvas when no guide canvas exists yet.
void EnsureGuideCanvas();

}  // namespace Tutorial
