#include "game/scenes/prefabs/title_logo.hpp"

#include <array>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/shell/logo_changer.hpp"
#include "game/shell/title_localizer.hpp"

namespace game {
namespace {

constexpr engine::Vector2 kLogoSize{600, 240};
// The middle of the band on the 600 x 240 art, in UI units from the logo's centre.
constexpr engine::Vector2 kBandCentre{0, -12};
constexpr engine::Vector2 kRibbonCentre{0, -136};

// The English art spells the name in its own letters. Every other logo is the same band
// without them, with the name set in type: picture files cannot carry text.
constexpr const char* kNamedArt = "art/title.svg";
constexpr const char* kEmblemArt = "art/title_emblem.svg";
// The cut line runs over the name, as it does over the drawn letters.
constexpr const char* kEmblemCutArt = "art/title_emblem_cut.svg";
constexpr const char* kRibbonArt = "art/title_ribbon.svg";

// Bold faces for the scripts they cover; Hangul and Chinese come from a face of their own so a
// name never mixes two designs.
constexpr const char* kBoldFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kHanFace = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

const engine::Color kInk = engine::Color::FromBytes(0x3A, 0x24, 0x18);
const engine::Color kCream = engine::Color::FromBytes(0xFF, 0xF8, 0xEA);
const engine::Color kRibbonInk = engine::Color::FromBytes(0x7A, 0x52, 0x30);

// Our text is drawn a glyph at a time without shaping, so Arabic is written here as it must
// appear: the letters in their joined forms, from right to left.
constexpr const char* kArabicName = "\uFEDE\uFEF3\uFEEE\uFED3\uFEAE\uFEF4\uFEDB";  // كيرفويل
constexpr const char* kArabicKind =
    "\uFEF2\uFE8B\uFE8E\uFEF3\uFEB0\uFEF4\uFED3 \uFEB0\uFED0\uFEDF";  // لغز فيزيائي

struct Wording {
    const char* object;
    // Empty: the art's own letters.
    const char* name;
    const char* face;
    int nameSize;
    // Empty: no ribbon.
    const char* kind;
};

engine::GameObject* Element(const std::string& name, engine::Transform& parent, engine::Vector2 position,
                            engine::Vector2 size) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent);
    auto& rect = engine::RectTransform::Of(*object);
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(position);
    return object;
}

engine::Text* Type(const std::string& name, engine::Transform& parent, const std::string& text,
                   const char* face, int size, engine::Color colour, engine::Vector2 position,
                   engine::Vector2 box) {
    auto* label = Element(name, parent, position, box)->AddComponent<engine::Text>();
    label->setText(text);
    label->setFont(face);
    label->setFontSize(size);
    label->setColor(colour);
    label->setAlignment(engine::TextAnchor::MiddleCenter);
    label->setWrap(false);
    label->setRaycastTarget(false);
    return label;
}

// The name in the art's manner: cream letters in a thick dark outline over a dropped shadow.
void Name(engine::Transform& logo, const std::string& text, const char* face, int size) {
    constexpr float kOutline = 6.5f;
    constexpr float kDiagonal = kOutline * 0.7071f;
    const engine::Vector2 box{560, 140};
    const std::array<engine::Vector2, 9> rim{{{0, -6},
                                              {kOutline, 0},
                                              {-kOutline, 0},
                                              {0, kOutline},
                                              {0, -kOutline},
                                              {kDiagonal, kDiagonal},
                                              {-kDiagonal, kDiagonal},
                                              {kDiagonal, -kDiagonal},
                                              {-kDiagonal, -kDiagonal}}};
    engine::GameObject* name = Element("Name", logo, kBandCentre, box);
    for (engine::Vector2 offset : rim) Type("Rim", name->transform(), text, face, size, kInk, offset, box);
    // The Han face has no bold: a second pass a little to the side gives its strokes the weight.
    if (face == kHanFace) Type("Weight", name->transform(), text, face, size, kCream, {1.5f, 0}, box);
    Type("Letters", name->transform(), text, face, size, kCream, {0, 0}, box);
}

engine::Image* Art(const std::string& name, engine::Transform& parent, const char* art) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent);
    engine::RectTransform::Of(*object).StretchToParent();
    auto* image = object->AddComponent<engine::Image>();
    image->setSprite(engine::Sprite::Load(art));
    image->setRaycastTarget(false);
    return image;
}

engine::GameObject* Logo(engine::Transform& group, const Wording& wording) {
    engine::GameObject* logo = engine::GameObject::Create(wording.object, &group);
    engine::RectTransform::Of(*logo).StretchToParent();
    auto* art = logo->AddComponent<engine::Image>();
    art->setSprite(engine::Sprite::Load(*wording.name ? kEmblemArt : kNamedArt));
    art->setRaycastTarget(false);
    if (*wording.name) {
        Name(logo->transform(), wording.name, wording.face, wording.nameSize);
        Art("Cut", logo->transform(), kEmblemCutArt);
    }
    if (*wording.kind) {
        engine::GameObject* ribbon = Element("Ribbon", logo->transform(), kRibbonCentre, {420, 72});
        auto* ribbonArt = ribbon->AddComponent<engine::Image>();
        ribbonArt->setSprite(engine::Sprite::Load(kRibbonArt));
        ribbonArt->setRaycastTarget(false);
        const bool han = wording.face == kHanFace;
        Type("Kind", ribbon->transform(), wording.kind, han ? kHanFace : kBoldFace, 30, kRibbonInk, {0, 3},
             {400, 60});
    }
    return logo;
}

engine::GameObject* Group(const char* name, engine::Transform& parent) {
    engine::GameObject* group = engine::GameObject::Create(name, &parent);
    engine::RectTransform::Of(*group).setSizeDelta(kLogoSize);
    return group;
}

}  // namespace

engine::GameObject* BuildTitleLogo(engine::Transform& parent) {
    // The localizer chooses when it wakes, which must wait until every logo exists.
    engine::Runtime& runtime = engine::Runtime::Current();
    runtime.BeginBuild();
    engine::GameObject* group = Group("TitleLogo", parent);
    engine::Transform& t = group->transform();
    auto* localizer = group->AddComponent<TitleLocalizer>();
    localizer->Logo_EN = Logo(t, {"Logo_EN", "", kBoldFace, 0, ""});
    localizer->Logo_KR = Logo(t, {"Logo_KR", "커프웰", kHanFace, 96, ""});
    // The same characters in both scripts, so one logo serves every Chinese reader.
    localizer->Logo_CN = Logo(t, {"Logo_CN", "切切碰碰", kHanFace, 96, ""});
    runtime.EndBuild();
    return group;
}

engine::GameObject* BuildHomeLogo(engine::Transform& parent) {
    engine::Runtime& runtime = engine::Runtime::Current();
    runtime.BeginBuild();
    engine::GameObject* group = Group("HomeLogo", parent);
    engine::Transform& t = group->transform();
    auto* changer = group->AddComponent<LogoChanger>();
    changer->logo_eng = Logo(t, {"logo_eng", "", kBoldFace, 0, "PHYSICS PUZZLE"});
    changer->logo_ara = Logo(t, {"logo_ara", kArabicName, kBoldFace, 96, kArabicKind});
    changer->logo_chi_sim = Logo(t, {"logo_chi_sim", "切切碰碰", kHanFace, 96, "物理解谜"});
    changer->logo_chi_tra = Logo(t, {"logo_chi_tra", "切切碰碰", kHanFace, 96, "物理解謎"});
    changer->logo_ger = Logo(t, {"logo_ger", "", kBoldFace, 0, "PHYSIK-PUZZLE"});
    changer->logo_kor = Logo(t, {"logo_kor", "커프웰", kHanFace, 96, "물리 퍼즐"});
    changer->logo_rus = Logo(t, {"logo_rus", "КЕРФВЕЛЛ", kBoldFace, 74, "ФИЗИЧЕСКИЙ ПАЗЛ"});
    changer->logo_spa = Logo(t, {"logo_spa", "", kBoldFace, 0, "PUZLE DE FÍSICA"});
    // Only the English logo shows until the changer has looked at the language.
    for (engine::Transform* logo : t.children()) {
        if (logo != &changer->logo_eng->transform()) logo->gameObject().SetActive(false);
    }
    runtime.EndBuild();
    return group;
}

}  // namespace game
