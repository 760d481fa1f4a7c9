#pragma once
// Materials: a shader named by text ("UI/Default", "UI/Default_Gray", ...), its enabled keywords
// and its float, colour, vector and texture properties by name. The renderer maps shader names to
// its own programs; the game only sets values. A property block carries per-renderer values that
// override the shared material's without copying it.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/render/Texture.h"

namespace Platform {

// Named values of the four kinds; a name holds one value per kind. Kept in small flat lists:
// materials carry a handful of properties.
class MaterialProperties {
  public:
    void SetFloat(std::string_view name, float value);
    // 0 when missing.
    [[nodiscard]] float GetFloat(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    // White when missing.
    [[nodiscard]] Color GetColor(std::string_view name) const;
    void SetVector(std::string_view name, const glm::vec4& value);
    [[nodiscard]] glm::vec4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    [[nodiscard]] std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    // True when a value of any kind is set under the name.
    [[nodiscard]] bool HasProperty(std::string_view name) const;
    bool empty() const;
    void Clear();

    const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }
    const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }
    const std::vector<std::pair<std::string, glm::vec4>>& vectors() const { return vectors_; }
    const std::vector<std::pair<std::string, std::shared_ptr<Texture>>>& textures() const {
        return textures_;
    }

  private:
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, glm::vec4>> vectors_;
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> textures_;
};

class Material {
  public:
    // The shader every user-interface graphic uses unless given a material.
    static constexpr std::string_view kDefaultUiShader = "UI/Default";

    explicit Material(std::string shaderName = std::string(kDefaultUiShader));
    // A copy: same shader, keywords and values, own identity (renderQueue, name copied).
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    // The process-wide default user-interface material (shader "UI/Default").
    static const std::shared_ptr<Material>& DefaultUi();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& shaderName() const { return shaderName_; }
    void SetShaderName(std::string name) { shaderName_ = std::move(name); }
    int renderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    [[nodiscard]] bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& keywords() const { return keywords_; }

    MaterialProperties& properties() { return properties_; }
    const MaterialProperties& properties() const { return properties_; }
    void SetFloat(std::string_view n, float v) { properties_.SetFloat(n, v); }
    [[nodiscard]] float GetFloat(std::string_view n) const { return properties_.GetFloat(n); }
    void SetColor(std::string_view n, const Color& v) { properties_.SetColor(n, v); }
    [[nodiscard]] Color GetColor(std::string_view n) const { return properties_.GetColor(n); }
    void SetVector(std::string_view n, const glm::vec4& v) { properties_.SetVector(n, v); }
    [[nodiscard]] glm::vec4 GetVector(std::string_view n) const { return properties_.GetVector(n); }
    void SetTexture(std::string_view n, std::shared_ptr<Texture> t) {
        properties_.SetTexture(n, std::move(t));
    }
    [[nodiscard]] std::shared_ptr<Texture> GetTexture(std::string_view n) const {
        return properties_.GetTexture(n);
    }
    [[nodiscard]] bool HasProperty(std::string_view n) const { return properties_.HasProperty(n); }

  private:
    std::string name_;
    std::string shaderName_;
    int renderQueue_ = 3000;
    std::vector<std::string> keywords_;
    MaterialProperties properties_;
};

// Per-renderer values laid over the shared material's (same getters and setters).
class MaterialPropertyBlock : public MaterialProperties {};

}  // namespace Platform
