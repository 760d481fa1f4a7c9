#pragma once
// The login scene: the canvas with the login window and its panels, built when the scene
// "LoginScene" loads.
namespace Platform {
class Scene;
}

namespace App {

void BuildLoginScene(Platform::Scene& scene);

}  // namespace App
