/*
 * Searches a depth-sorted copy of the enabled cameras, passing over any without an object.
 */
#include "platform/render/CameraTags.h"

#include "platform/core/GameObject.h"

namespace Platform {

Camera* FindCameraWithTag(std::string_view tag) {
    for (Camera* cam : Camera::allCameras())
        if (cam->gameObject() && cam->gameObject()->CompareTag(tag)) return cam;
    return nullptr;
}

}  // namespace Platform
