#pragma once
// Image, text and graphic widgets whose plain properties bindings drive: an image showing the
// sprite a view model names (by name or string key), graphics turning gray, a text showing a
// language identifier, a vertical colour gradient and an invisible graphic that catches pointers.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/font/Font.h"
#include "platform/render/Color.h"
#include "platform/render/Material.h"
#include "platform/routine/Routine.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"

namespace Framework::UI {

class ImageReplace : public Platform::Component {
  public:
    static constexpr std::string_view kGrayMaterialAddress =
        "Assets/AssetBundles/Tiny/UIGrayMat.mat";

    ImageReplace() = default;
    // A copy shows the same picture: one the original has not loaded yet (a list's hidden cell
    // template) loads when the copy is shown.
    ImageReplace(const ImageReplace& o)
        : Platform::Component(o),
          IsNativeSize(o.IsNativeSize),
          waitingKey_(o.waitingKey_ > 0 ? o.waitingKey_ : o.loadingKey_),
          hiddenForLoad_(o.hiddenForLoad_),
          mSpriteName(o.mSpriteName),
          mSpriteKey(o.mSpriteKey) {}

    Platform::Ref<Platform::Image> Image;
    bool IsNativeSize = false;

    [[nodiscard]] const std::string& SpriteName() const { return mSpriteName; }
    // Loads "<name>.png" by its string key; the same name again or "" keeps the shown sprite.
    void SetSpriteName(std::string name);
    [[nodiscard]] int SpriteKey() const { return mSpriteKey; }
    // A key below 1 keeps the shown sprite.
    void SetSpriteKey(int key);
    [[nodiscard]] bool SetGray() const { return mSetGray; }
    void SetSetGray(bool on);
    void UnloadSprite() {}  // the release pool owns the sprites

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void LoadKey(int key);
    int waitingKey_ = 0;
    int loadingKey_ = 0;          // the key of the load under way (0 once it has ended)
    bool hiddenForLoad_ = false;  // the image is hidden until its first picture arrives
    Platform::Routine KeyLoad(int key);
    std::string mSpriteName;
    int mSpriteKey = -1;
    bool mSetGray = false;
    Platform::RoutineHandle spriteLoad_;
    Platform::RoutineHandle materialLoad_;
};

class RawImageReplace : public Platform::Component {
  public:
    Platform::Ref<Platform::RawImage> RawImage;
    [[nodiscard]] const std::string& SpriteName() const { return mSpriteName; }
    // An empty name clears the texture; loading a texture by name is not offered.
    void SetSpriteName(std::string name);

  protected:
    void Awake() override;

  private:
    std::string mSpriteName;
};

// Grays the graphics on its object (and the ones listed) through one shared material.
class GrayGraphics : public Platform::Component {
  public:
    static constexpr std::string_view kShader = "UI/Default_Gray";
    static constexpr std::string_view kKeyword = "UI_GRAY";

    GrayGraphics() = default;
    GrayGraphics(const GrayGraphics& o)
        : Platform::Component(o),
          WillGrayGraphics(o.WillGrayGraphics),
          mIsGray(o.mIsGray),
          mDarkNessValue(o.mDarkNessValue) {}

    std::shared_ptr<Platform::Material> GrayMat;
    std::vector<Platform::Ref<Platform::Graphic>> WillGrayGraphics;

    void SetGray(bool on);
    [[nodiscard]] bool IsGray() const { return mIsGray; }
    void SetIsGray(bool on) { SetGray(on); }
    [[nodiscard]] bool IsGrayDisable() const { return mIsGray; }
    void SetIsGrayDisable(bool on) { SetGray(on); }
    [[nodiscard]] float DarkNessValue() const { return mDarkNessValue; }
    void SetDarkNessValue(float v);

  protected:
    void Awake() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneMap& map) override;

  private:
    std::vector<Platform::Graphic*> Graphics() const;
    void Apply();
    bool mIsGray = true;
    float mDarkNessValue = 1.0f;
};

// A text that can show a language identifier instead of its own text.
class WText : public Platform::Text {
  public:
    WText() = default;
    WText(const WText& o) = default;

    [[nodiscard]] bool IsUseMultiLang() const { return mIsUseMultiLang; }
    void SetIsUseMultiLang(bool on);
    [[nodiscard]] int MultiLangID() const { return mMultiLangID; }
    void SetMultiLangID(int id);

  protected:
    void Awake() override;

  private:
    bool mIsUseMultiLang = false;
    int mMultiLangID = 0;
};

// Colours the graphic's vertices from BottomColor (lowest) to TopColor (highest).
class Gradient : public Platform::MeshEffect {
  public:
    Gradient() = default;
    Gradient(const Gradient& o) = default;
    Platform::Color TopColor = Platform::Colors::white;
    Platform::Color BottomColor = Platform::Colors::black;
    void ModifyMesh(std::vector<Platform::UIQuad>& quads) override;
};

// Draws nothing; catches pointer input on an invisible area.
class EmptyGraphics : public Platform::Graphic {
  public:
    EmptyGraphics() = default;
    EmptyGraphics(const EmptyGraphics& o) = default;

  protected:
    void OnPopulateMesh(std::vector<Platform::UIQuad>& out, const Platform::Rect&) override {
        out.clear();
    }
};

// Draws the image through an alpha-adjusting material of its own.
class ImageAssist : public Platform::Component {
  public:
    static constexpr std::string_view kShader = "DusklineRP/UI/UIAlphaAdjust";
    ImageAssist() = default;
    ImageAssist(const ImageAssist& o)
        : Platform::Component(o),
          AdjustValue(o.AdjustValue),
          BlendSrc(o.BlendSrc),
          BlendDst(o.BlendDst) {}

    float AdjustValue = 0.2f;
    int BlendSrc = 5;
    int BlendDst = 10;
    std::shared_ptr<Platform::Material> AdjustMat;
    Platform::Ref<Platform::Image> Image;

    void UpdateParams();

  protected:
    void Awake() override;
    void OnDestroy() override;
};

// A straight line of m_Linewidth from StartPos to EndPos.
class ConnectLineDraw : public Platform::Graphic {
  public:
    ConnectLineDraw() = default;
    ConnectLineDraw(const ConnectLineDraw& o) = default;

    Platform::Color m_LineColor = Platform::Colors::black;
    float m_Linewidth = 20.0f;

    // The point is stored relative to the line's own local position, 100 to the left.
    void SetStartPos(const glm::vec3& p);
    void SetEndPos(const glm::vec3& p);
    [[nodiscard]] glm::vec3 StartPos() const { return mStartPos; }
    [[nodiscard]] glm::vec3 EndPos() const { return mEndPos; }

  protected:
    void OnPopulateMesh(std::vector<Platform::UIQuad>& out, const Platform::Rect& r) override;

  private:
    glm::vec3 Relative(const glm::vec3& p) const;
    glm::vec3 mStartPos{0.0f};
    glm::vec3 mEndPos{0.0f};
};

// One authored look of a text: font, colour, size and optional gradient, outline and shadow.
struct TextStyle {
    bool IsEditorOpen = false;
    std::string Description;
    int ID = 0;
    std::shared_ptr<Platform::Font> Font;
    Platform::Color Color = Platform::Colors::white;
    int FontSize = 14;
    bool UseGradient = false;
    Platform::Color TopColor = Platform::Colors::white;
    Platform::Color BottomColor = Platform::Colors::black;
    bool UseOutline = false;
    Platform::Color OutlineColor = Platform::Colors::black;
    glm::vec2 OutlineDistance{1.0f, -1.0f};
    bool OutlineGraphicAlpha = true;
    bool UseShadow = false;
    Platform::Color ShadowColor = Platform::Colors::black;
    glm::vec2 ShadowDistance{1.0f, -1.0f};
    bool ShadowGraphicAlpha = true;
};

class TextStyleManager : public Platform::Component {
  public:
    static TextStyleManager* Instance() { return instance_.get(); }
    std::vector<TextStyle> TextStyles;
    [[nodiscard]] const TextStyle* Find(int id) const;

  protected:
    void Awake() override { instance_ = Platform::Ref<TextStyleManager>(this); }

  private:
    static inline Platform::Ref<TextStyleManager> instance_;
};

class TextStyleSelector : public Platform::Component {
  public:
    Platform::Ref<Platform::Text> Text;
    int StyleID = 0;
    void ApplyStyle(const TextStyle& style);

  protected:
    void Awake() override;
};

class TextStyleCamera : public Platform::Component {
  public:
    Platform::Ref<Platform::GameObject> TextCamera;
    Platform::Ref<Platform::GameObject> TextTarget;
};

}  // namespace Framework::UI
