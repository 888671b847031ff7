#include "game/play/cleaver2d_demo_manager.hpp"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/play/aim_snap.hpp"
#include "game/play/button_script.hpp"
#include "game/play/colorful_ball.hpp"
#include "game/play/cut_preview.hpp"
#include "game/play/guide_line.hpp"
#include "game/play/start_scene_manager.hpp"
#include "game/play/tutorial.hpp"
#include "game/rewards/ads_show_manager.hpp"
#include "game/rewards/analysis_manager.hpp"
#include "game/rewards/hint_manager.hpp"
#include "game/rewards/reminder.hpp"
#include "game/save/player_data.hpp"
#include "game/save/pref_keys.hpp"
#include "game/shell/game_speed.hpp"
#include "game/shell/screen_shape.hpp"
#include "game/shell/se_manager.hpp"
#include "game/slicing/cleaver2d.hpp"
#include "game/slicing/fade_and_destroy.hpp"

namespace game {
namespace {

// Persistent helpers every stage scene asks for; each keeps one live copy across scene loads.
// A helper whose prefab is not registered yet is simply not created.
constexpr std::array<std::string_view, 6> kSharedPrefabs{
    "Prefabs/AllAdManager", "Prefabs/BackController", "Prefabs/FadeManager",
    "Prefabs/BGM",          "Prefabs/SEManager",      "Prefabs/Canvas_ScreenShot",
};

// Screens taller than this get the bigger camera and the lowered bar.
constexpr float kTallOrthographicSize = 43.0f;
// 35/43: the hint picture keeps its size on the screen under the bigger camera.
constexpr float kTallHintScale = 0.81395346f;
constexpr float kTallBarDrop = 30.0f;

bool HeldToBottomEdge(engine::Transform& element) {
    const auto* rect = element.gameObject().GetComponent<engine::RectTransform>();
    return rect && rect->anchorMin().y == 0.0f && rect->anchorMax().y == 0.0f;
}

std::string ActiveSceneName() {
    return engine::SceneManager::GetActiveScene().name();
}

// The effect, when the sound-effect player and that effect exist.
engine::AudioSource* Effect(SEManager::Effect effect) {
    SEManager* effects = SEManager::Instance.get();
    return effects ? (effects->*effect).get() : nullptr;
}

void Play(SEManager::Effect effect) {
    if (engine::AudioSource* source = Effect(effect)) source->Play();
}

void Stop(SEManager::Effect effect) {
    if (engine::AudioSource* source = Effect(effect)) source->Stop();
}

}  // namespace

bool Cleaver2DDemoManager::AllowsCut() const {
    return isCutEnable || engine::SceneManager::GetActiveScene().name() == "Cleared_Editor";
}

void Cleaver2DDemoManager::Awake() {
    AnalysisManager::StartLevel("lvl" + ActiveSceneName());
    Instance = this;
    SliceStage::Set(this);
    RewardStage::Set(this);
    // Decided once: the hand goes with the first cut, but the stage stays the tutorial.
    if (isFirstScene) aimAids = false;
    CreateSharedObjects();
    if (inEditor) {
        // The editor activates the manager for its test play.
        gameObject().SetActive(false);
        return;
    }
    if (isClearedScene) {
        setEnabled(false);
        return;
    }
    const std::string scene = ActiveSceneName();
    WritePref(pref_keys::kNowIndex, engine::SceneManager::BuildIndexOf(scene));
    WritePref(pref_keys::kPreStageIndex, scene);
    if (ReadPref(pref_keys::kUpsideDown) == 1) {
        if (engine::Camera* camera = engine::Camera::main()) camera->transform().Rotate(180.0f);
    }
}

void Cleaver2DDemoManager::CreateSharedObjects() {
    for (std::string_view prefab : kSharedPrefabs) {
        const std::string name(prefab);
        if (!engine::Resources::Exists(name)) continue;
        engine::GameObject* created = engine::Resources::Instantiate(name);
        // The host addresses the back-key bridge by this name.
        if (created && prefab == "Prefabs/BackController") created->setName("BackController");
    }
}

void Cleaver2DDemoManager::OnEnable() {
    if (setUp_) return;
    setUp_ = true;
    SetUpButtons();
}

void Cleaver2DDemoManager::SetUpButtons() {
    engine::GameObject* root = engine::GameObject::Find("Canvas");
    if (!root) {
        engine::Log::Info("Canvas がない！");
        return;
    }
    if (engine::Resources::Exists("Prefabs/Buttons")) {
        Buttons = engine::Resources::Instantiate("Prefabs/Buttons", &root->transform());
        if (Buttons) buttonScript = Buttons->GetComponent<ButtonScript>();
    }
    if (auto* canvas = root->GetComponent<engine::Canvas>()) {
        canvas->setRenderMode(engine::RenderMode::ScreenSpaceCamera);
        canvas->setWorldCamera(engine::Camera::main());
        canvas->setSortingOrder(2999);
        // The bar's elements take their places for this screen before the tall-screen
        // adjustment moves them: a move is read against the canvas's size at the time.
        canvas->UpdateLayout();
    }
    if (IsStartScene) {
        if (Buttons) Buttons->SetActive(false);
    } else {
        if (IsTallScreen() && !inEditor) ApplyTallScreen();
        if (engine::Resources::Exists("Prefabs/BackGround"))
            engine::Resources::Instantiate("Prefabs/BackGround");
    }
    UpdateText();
    totalOpportunities = possibleCount;
    TakeGuide();
    ShowCarriedOverAlerts();
}

void Cleaver2DDemoManager::ShowCarriedOverAlerts() {
    const bool skip = ReadPref(pref_keys::kFlagShowAlertSkip) == 1;
    const bool freeHint = ReadPref(pref_keys::kFlagShowAlertFreeHint) == 1;
    if (!skip && !freeHint) return;
    HintManager* hints = HintManager::Instance();
    if (skip) {
        WritePref(pref_keys::kFlagShowAlertSkip, 0);
        if (hints) hints->ShowAlert_Skip();
    }
    if (freeHint) {
        WritePref(pref_keys::kFlagShowAlertFreeHint, 0);
        if (hints) hints->ShowAlert_FreeHint();
    }
}

void Cleaver2DDemoManager::ApplyTallScreen() {
    if (engine::Camera* camera = engine::Camera::main()) camera->setOrthographicSize(kTallOrthographicSize);
    if (!Buttons) return;
    for (engine::Transform* child : Buttons->transform().children()) {
        const std::string& name = child->gameObject().name();
        if (name == "Restart" || name == "PopupUIs" || name == "Next" || name == "Face") continue;
        if (name == "Hints") {
            child->setLocalScale({kTallHintScale, kTallHintScale, 1.0f});
            continue;
        }
        // The drop keeps the top of the bar clear of a tall screen's top edge; an element held to
        // the bottom edge would only be pushed onto that edge.
        if (HeldToBottomEdge(*child)) continue;
        engine::Vector3 position = child->localPosition();
        position.y -= kTallBarDrop;
        child->setLocalPosition(position);
    }
}

// The scene's guide serves as it is: the engine has no object copies, and nothing else in the
// scene uses the template.
void Cleaver2DDemoManager::TakeGuide() {
    if (!inputSupporter) return;
    inputSupporter->SetActive(false);
    engine::Transform& guide = inputSupporter->transform();
    if (guide.childCount() < 3) return;
    startDot = &guide.GetChild(0)->gameObject();
    endDot = &guide.GetChild(1)->gameObject();
    line = guide.GetChild(2)->gameObject().GetComponent<GuideLine>();
}

void Cleaver2DDemoManager::ShowGuide(bool shown) {
    if (inputSupporter) inputSupporter->SetActive(shown);
}

// The preview plans the cut the release would make now: from the press to this point.
// A hidden guide (a press the editor refused, a clear while aiming) shows no preview either.
void Cleaver2DDemoManager::ShowPreview(engine::Vector3 end) {
    const bool guideShown = !inputSupporter || inputSupporter->activeSelf();
    if (!aimAids || !guideShown) {
        if (cutPreview) cutPreview->Hide();
        return;
    }
    if (!cutPreview) cutPreview = gameObject().AddComponent<CutPreview>();
    cutPreview->Show(cutStartVec, end);
}

void Cleaver2DDemoManager::Update() {
    if (MenuShowing) return;
    if (engine::Camera* camera = engine::Camera::main()) {
        engine::Vector3 point = camera->ScreenToWorldPoint(engine::Input::mousePosition());
        point.z = 0.0f;
        if (engine::Input::GetMouseButtonDown(0)) {
            OnPress(point);
        } else if (engine::Input::GetMouseButton(0)) {
            OnHeld(point);
        } else if (engine::Input::GetMouseButtonUp(0)) {
            OnRelease(point);
        }
    }
    TidySlicedPieces();
}

void Cleaver2DDemoManager::OnPress(engine::Vector3 point) {
    if (isFirstScene && hand) hand->SetActive(false);
    if (inEditor && isCantCutArea(point.x)) {
        // Refused: no held frame or release may finish a cut from an earlier press.
        pressRefused = true;
        OkDuration = false;
        ShowGuide(false);
        cantCutAlert();
        return;
    }
    pressRefused = false;
    cutStartVec = point;
    if (startDot) startDot->transform().setPosition(point);
    if (endDot) endDot->transform().setPosition(point);
    if (line) {
        line->SetPosition(0, point);
        line->SetPosition(1, point);
    }
    ShowGuide(true);
    Play(&SEManager::Cutter);
    ShowPreview(point);
}

void Cleaver2DDemoManager::OnHeld(engine::Vector3 point) {
    if (pressRefused) return;
    for (Tutorial* tutorial : engine::FindObjectsOfType<Tutorial>()) tutorial->HideHand();
    GameSpeed::SetAimingSpeed();
    OkDuration = true;
    if (aimAids && (engine::Input::GetKey(engine::KeyCode::LeftShift) ||
                    engine::Input::GetKey(engine::KeyCode::RightShift))) {
        point = SnapAim(cutStartVec, point);
    }
    cutEndVec = point;
    ShowPreview(point);
    if (endDot) endDot->transform().setPosition(point);
    if (line) line->SetPosition(1, point);
}

// The cut runs from the press to the last held point, not to where the finger lifted.
void Cleaver2DDemoManager::OnRelease(engine::Vector3 point) {
    if (isFirstScene && hand) hand->SetActive(true);
    ShowGuide(false);
    if (cutPreview) cutPreview->Hide();
    if (pressRefused) {
        pressRefused = false;
        return;
    }
    if (!OkDuration) return;
    OkDuration = false;
    if (!isCutEnable && buttonScript) buttonScript->CantCutAction();
    if (inEditor && isCantCutArea(point.x)) {
        // A mistake still sounding is not started over.
        engine::AudioSource* mistake = Effect(&SEManager::Mistake);
        if (!(mistake && mistake->isPlaying())) cantCutAlert();
    } else {
        // A used-up budget still goes to the slicing engine, which refuses the cut and says so.
        Cleaver2D::SliceAllSprites(cutStartVec, cutEndVec, true, m_SlicedSpriteInfo);
        Stop(&SEManager::Cutter);
    }
    engine::Time::SetTimeScale(static_cast<float>(GameSpeed::SpeedScale));
}

void Cleaver2DDemoManager::TidySlicedPieces() {
    for (Cleaver2DSliceInfo& record : m_SlicedSpriteInfo) {
        for (const engine::Ref<engine::GameObject>& piece : record.ChildObjects()) {
            if (!piece) continue;
            engine::Transform& t = piece->transform();
            const engine::Vector3 position = t.position();
            t.setPosition({position.x, position.y, -1.0f});
            if (!m_FadeFragments) continue;
            auto* body = piece->GetComponent<engine::Rigidbody2D>();
            if (body && !body->isKinematic()) piece->AddComponent<FadeAndDestroy>();
        }
    }
    m_SlicedSpriteInfo.clear();
}

void Cleaver2DDemoManager::PlusCount() {
    isFirstScene = false;
    if (hand) engine::Destroy(hand);
    Play(&SEManager::Cut);
    if (IsStartScene && isFirstCut) {
        engine::Log::Info("StartFirstCut");
        isFirstCut = false;
        if (StartSceneManager::Instance) StartSceneManager::Instance->MoveCutStartUnder();
        if (engine::GameObject* startHand = engine::GameObject::Find("Canvas/Hand"))
            engine::Destroy(startHand);
    }
    --possibleCount;
    curOpportunities = possibleCount;
    anyCutCounted = true;
    UpdateText();
    if (possibleCount <= 0) isCutEnable = false;
}

void Cleaver2DDemoManager::UpdateText() {
    if (buttonScript) buttonScript->UpdateText(possibleCount);
}

void Cleaver2DDemoManager::RefreshCutCount(int cutNum) {
    possibleCount += cutNum;
    totalOpportunities = std::max(totalOpportunities, possibleCount);
    isCutEnable = true;
    UpdateText();
}

void Cleaver2DDemoManager::AddPossibleCount(int cutNum, int consume) {
    const int hearts = PlayerData::GetCoinsAmount();
    // Never spend hearts the player does not have, whatever the price.
    if (hearts <= 4 || hearts < consume) {
        Reminder::ShowNotEnoughHearts();
        return;
    }
    PlayerData::SetCoinsAmount(hearts - consume);
    if (buttonScript) buttonScript->RefreshHeartText();
    RefreshCutCount(cutNum);
}

void Cleaver2DDemoManager::ShowFailedOver() {
    if (failedOver || engine::FindObjectOfType<ColorfulBall>()) return;
    if (!engine::Resources::Exists("Prefabs/FailedOverPlane")) return;
    engine::GameObject* root = engine::GameObject::Find("Canvas");
    failedOver =
        engine::Resources::Instantiate("Prefabs/FailedOverPlane", root ? &root->transform() : nullptr);
    AnalysisManager::FailLevel("lvl " + ActiveSceneName());
    AdsShowManager::RequestOverScreenAds();
}

void Cleaver2DDemoManager::PawnRestButton() {
    if (!inEditor) ShowFailedOver();
}

void Cleaver2DDemoManager::DelRestButton() {
    if (buttonScript && buttonScript->button_retry_center)
        buttonScript->button_retry_center->SetActive(false);
}

void Cleaver2DDemoManager::cantCutAlert() {
    Play(&SEManager::Mistake);
    if (editorCantCutAlert) editorCantCutAlert();
}

void Cleaver2DDemoManager::ChangeRemain(int remainCut) {
    possibleCount = remainCut;
    engine::Log::Info("ChangeRemain:" + std::to_string(remainCut));
    UpdateText();
}

void Cleaver2DDemoManager::ChangeRemainBefore(int currentPossibleCut) {
    possibleCount = currentPossibleCut;
    engine::Log::Info("possibleCount:" + std::to_string(possibleCount));
    isCutEnable = possibleCount > 0;
    totalOpportunities = possibleCount;
    curOpportunities = 0;
    UpdateText();
}

// A hint already revealed shows again for nothing; the menu opens in every case.
void Cleaver2DDemoManager::HintButton() {
    if (engine::PlayerPrefs::GetInt(pref_keys::HaveHintKey(HintStageName()), 0) == 1) ShowHint();
    if (HintManager* hints = HintManager::Instance()) hints->ShowMenu();
}

void Cleaver2DDemoManager::RefreshHeartText() {
    if (buttonScript) buttonScript->RefreshHeartText();
}

void Cleaver2DDemoManager::UpdateHint(int remainHint) {
    if (buttonScript) buttonScript->UpdateHint(remainHint);
}

bool Cleaver2DDemoManager::CloseSkinMenu() {
    return buttonScript && !buttonScript->EspCheck_InGame();
}

bool Cleaver2DDemoManager::HideReviewPanel() {
    return buttonScript && buttonScript->HideReviewPanel();
}

std::string Cleaver2DDemoManager::HintStageName() const {
    return playerStageID.empty() ? ActiveSceneName() : playerStageID;
}

void Cleaver2DDemoManager::ShowHint() {
    const std::string key = pref_keys::HaveHintKey(HintStageName());
    if (engine::PlayerPrefs::GetInt(key, 0) == 0) engine::PlayerPrefs::SetInt(key, 1);
    if (buttonScript) buttonScript->ShowHint();
}

void Cleaver2DDemoManager::Describe(nlohmann::json& fields) const {
    fields["possibleCount"] = possibleCount;
    fields["totalOpportunities"] = totalOpportunities;
    fields["curOpportunities"] = curOpportunities;
    fields["isCutEnable"] = isCutEnable;
    fields["IsBallBumped"] = IsBallBumped;
    fields["MenuShowing"] = MenuShowing;
    fields["OkDuration"] = OkDuration;
    fields["inEditor"] = inEditor;
    fields["failedOver"] = static_cast<bool>(failedOver);
    if (sceneRequest_) fields["sceneRequest"] = sceneRequest_->scene;
}

}  // namespace game
