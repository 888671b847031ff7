#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The game's logo, one per language, as UI under `parent` (a canvas or an element inside one).
// The group is 600 x 240 units, centred on the parent; move and scale it through its
// RectTransform. Every logo of a group fills the group; exactly one of them shows.

// "TitleLogo" with `Logo_EN`, `Logo_KR`, `Logo_CN` and a TitleLocalizer, for the title screen.
engine::GameObject* BuildTitleLogo(engine::Transform& parent);

// "HomeLogo" with `logo_eng`, `logo_ara`, `logo_chi_sim`, `logo_chi_tra`, `logo_ger`, `logo_kor`,
// `logo_rus`, `logo_spa` and a LogoChanger: the name with the kind of game beneath it.
engine::GameObject* BuildHomeLogo(engine::Transform& parent);

}  // namespace game
