/*
 * Stores material values by name and answers lookups with a default when a name is missing. Each
 * kind of value has its own list of pairs, and the setters and getters go through the same few
 * templates, which search by linear scan. Material adds a shader name and a keyword list in which
 * a keyword appears at most once.
 */
#include "platform/render/Material.h"

#include <algorithm>

namespace Platform {

namespace {
// Works for const and non-const lists alike: the returned iterator follows the constness of the
// argument.
template <typename List>
auto FindName(List& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == name; });
}
// Overwrites an existing entry in place, so a name stays unique within its list and keeps its
// first position.
template <typename List, typename V>
void SetIn(List& list, std::string_view name, V&& value) {
    auto it = FindName(list, name);
    if (it != list.end())
        it->second = std::forward<V>(value);
    else
        list.emplace_back(std::string(name), std::forward<V>(value));
}
// Returns a copy, so the result stays valid when the list later changes.
template <typename List, typename V>
V GetIn(const List& list, std::string_view name, V fallback) {
    auto it = FindName(list, name);
    return it != list.end() ? it->second : fallback;
}
}  // namespace

void MaterialProperties::SetFloat(std::string_view n, float v) {
    SetIn(floats_, n, v);
}
float MaterialProperties::GetFloat(std::string_view n) const {
    return GetIn(floats_, n, 0.0f);
}
void MaterialProperties::SetColor(std::string_view n, const Color& v) {
    SetIn(colors_, n, v);
}
Color MaterialProperties::GetColor(std::string_view n) const {
    return GetIn(colors_, n, Colors::white);
}
void MaterialProperties::SetVector(std::string_view n, const glm::vec4& v) {
    SetIn(vectors_, n, v);
}
glm::vec4 MaterialProperties::GetVector(std::string_view n) const {
    return GetIn(vectors_, n, glm::vec4(0.0f));
}
void MaterialProperties::SetTexture(std::string_view n, std::shared_ptr<Texture> t) {
    SetIn(textures_, n, std::move(t));
}
std::shared_ptr<Texture> MaterialProperties::GetTexture(std::string_view n) const {
    return GetIn(textures_, n, std::shared_ptr<Texture>());
}
// True does not tell the kind: a name set only as a colour passes here, yet GetFloat still returns
// 0 for it.
bool MaterialProperties::HasProperty(std::string_view n) const {
    return FindName(floats_, n) != floats_.end() || FindName(colors_, n) != colors_.end() ||
           FindName(vectors_, n) != vectors_.end() || FindName(textures_, n) != textures_.end();
}
bool MaterialProperties::empty() const {
    return floats_.empty() && colors_.empty() && vectors_.empty() && textures_.empty();
}
// Dropping the textures also releases this object's shared ownership of them.
void MaterialProperties::Clear() {
    floats_.clear();
    colors_.clear();
    vectors_.clear();
    textures_.clear();
}

Material::Material(std::string shaderName) : shaderName_(std::move(shaderName)) {}

const std::shared_ptr<Material>& Material::DefaultUi() {
    // Built on the first call and shared from then on, so a value set through it shows up for
    // every user.
    static const std::shared_ptr<Material> m = [] {
        auto mat = std::make_shared<Material>(std::string(kDefaultUiShader));
        mat->SetName("Default UI Material");
        return mat;
    }();
    return m;
}

void Material::EnableKeyword(std::string_view k) {
    if (!IsKeywordEnabled(k)) keywords_.emplace_back(k);
}
void Material::DisableKeyword(std::string_view k) {
    // Does nothing when the keyword is not enabled.
    keywords_.erase(std::remove(keywords_.begin(), keywords_.end(), k), keywords_.end());
}
bool Material::IsKeywordEnabled(std::string_view k) const {
    return std::find(keywords_.begin(), keywords_.end(), k) != keywords_.end();
}

}  // namespace Platform
