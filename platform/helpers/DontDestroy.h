#pragma once
// Keeps its object alive across scene loads: every time the component is enabled it marks its
// object with DontDestroyOnLoad (a root object; on a child it only logs a warning).
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Platform {

class DontDestroy : public Component {
  protected:
    void OnEnable() override { DontDestroyOnLoad(gameObject()); }
};

}  // namespace Platform
