#pragma once
// ColorBoxPattern: the colour-blind aid on a colour box. With the player's
// option on, every face of the box also shows its colour as a pattern, one
// kind of mark per primary, so the colour can be read without telling hues
// apart. The kinds stay apart however a face is turned:
//   red    straight stripes   (across the face's u)
//   green  dots               (in the gaps between the stripes)
//   blue   diagonal stripes
// A merged colour shows the marks of every primary it holds (red and green
// give stripes with dots between them, white all three). A channel below
// kMinChannel shows none; above it the marks grow from 2 to 5 of kSize
// texels (dots 4 to 7 across) as the channel goes to 255, so a full red
// reads bolder than a half one. The marks are dark on light colours and
// light on dark ones.
//
// The stripes are drawn on "S03_Box01_Pattern", a cube a hair outside the
// box's faces (kLift of the "S03_Box01" body, its child), with an alpha-
// tested texture: drawn before the translucent body, it stays crisp. It
// follows the box's colour (a merge shows at once) and the option, also
// mid-level, at each LateUpdate; while the option is off the child is
// inactive. ColorBox_Control attaches it when it begins. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

#include <memory>

namespace engine {
class Material;
class SceneObject;
class Texture2D;
class Transform;
}  // namespace engine

namespace pellum::levelmaker {

class ColorBoxPattern : public engine::Component {
public:
    static constexpr const char* kChild = "S03_Box01_Pattern";
    static constexpr int kSize = 64;        // texels a side
    static constexpr int kPeriod = 16;      // texels from stripe to stripe
    static constexpr int kMinChannel = 40;  // dimmer channels show no stripes
    static constexpr float kLift = 1.012f;

    // The stripes a colour shows: each width in texels (0: none).
    struct Stripes {
        int red = 0, green = 0, blue = 0;
        bool darkLines = false;
        bool operator==(const Stripes&) const = default;
    };
    static Stripes StripesOf(engine::Color32 c);
    // The face texture of `s` (shared between boxes of the same stripes).
    static std::shared_ptr<engine::Texture2D> TextureOf(const Stripes& s);

    // Whether the player's colour-blind aid is on.
    static bool Wanted();
    // Adds (or finds) the pattern on the box `box`, drawn over `body` (the
    // "S03_Box01" transform; nothing is drawn without one).
    static ColorBoxPattern* Attach(engine::SceneObject* box, engine::Transform* body);

    // Shows `c` (also while hidden: it is what shows when the option is on).
    void SetColor(engine::Color32 c);
    // Whether the pattern is drawn now.
    bool Shown() const;
    const Stripes& Current() const { return stripes_; }

    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Build(engine::Transform* body);
    engine::Ref<engine::SceneObject> obj_;
    std::shared_ptr<engine::Material> mat_;
    Stripes stripes_;
    bool textured_ = false;
};

}  // namespace pellum::levelmaker
