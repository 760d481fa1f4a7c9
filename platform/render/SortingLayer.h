#pragma once
// Sorting layers: named bands of drawing order. Renderers and canvases name a layer by id; layers
// draw in the order they were added (their value), "Default" (id 0) first. Within a layer the
// sorting order decides. Process-wide, like the project setting it stands for.
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class SortingLayer {
  public:
    struct Layer {
        int id;
        std::string name;
    };

    // Adds a layer drawn after every existing one; an existing name returns its id.
    static int Add(std::string_view name);
    // Id of a named layer; 0 ("Default") with a warning for an unknown name.
    [[nodiscard]] static int NameToID(std::string_view name);
    // Empty for an unknown id.
    [[nodiscard]] static std::string IDToName(int id);
    // Drawing rank of a layer (0 for "Default", 1 for the next added, ...); unknown ids rank as 0.
    [[nodiscard]] static int GetLayerValueFromID(int id);
    [[nodiscard]] static bool IsValid(int id);
    // Every layer in drawing order.
    static const std::vector<Layer>& layers();
    // Back to "Default" alone (tests).
    static void ResetForTests();
};

}  // namespace Platform
