#include "game/scenes/online_scenes.hpp"

#include <functional>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/system_language.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/online/id_checker.hpp"
#include "game/online/online_connection.hpp"
#include "game/online/stage_data_save_system.hpp"
#include "game/online/title_state_manager.hpp"
#include "game/online/title_ui_manager.hpp"
#include "game/online/user_auth.hpp"
#include "game/shell/back_key_routing.hpp"
#include "game/shell/pointer_enter_script.hpp"
#include "game/shell/scene_changer.hpp"
#include "game/shell/se_manager.hpp"
#include "game/shell/text_localizer.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

const engine::Color kInk = engine::Color::FromBytes(0x5A, 0x3E, 0x2B);
const engine::Color kPaper = engine::Color::FromBytes(0xF4, 0xEC, 0xDC);
constexpr int kShownStages = 10;

GameObject* Element(const std::string& name, engine::Transform& parent, Vector2 anchor, Vector2 position,
                    Vector2 size) {
    GameObject* object = GameObject::Create(name, &parent);
    RectTransform& rect = RectTransform::Of(*object);
    rect.setAnchorMin(anchor);
    rect.setAnchorMax(anchor);
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(position);
    return object;
}

engine::Text* Label(const std::string& name, engine::Transform& parent, const std::string& text,
                    Vector2 position, Vector2 size, int fontSize, Vector2 anchor = {0.5f, 0.5f}) {
    auto* label = Element(name, parent, anchor, position, size)->AddComponent<engine::Text>();
    label->setText(text);
    label->setFontSize(fontSize);
    label->setAlignment(engine::TextAnchor::MiddleCenter);
    label->setColor(kInk);
    label->setRaycastTarget(false);
    return label;
}

engine::Text* Words(const std::string& name, engine::Transform& parent, const std::string& english,
                    const std::string& japanese, Vector2 position, Vector2 size, int fontSize,
                    Vector2 anchor = {0.5f, 0.5f}) {
    return &Localize(*Label(name, parent, english, position, size, fontSize, anchor), english, japanese);
}

void PlayClick() {
    if (SEManager::Instance && SEManager::Instance->Click) SEManager::Instance->Click->Play();
}

engine::Button* MakeButton(const std::string& name, engine::Transform& parent, Vector2 anchor,
                           Vector2 position, Vector2 size, const std::string& english,
                           const std::string& japanese, std::function<void()> onClick,
                           const char* art = "art/button_wide.svg") {
    GameObject* object = Element(name, parent, anchor, position, size);
    object->AddComponent<engine::Image>()->setSprite(engine::Sprite::Load(art));
    auto* button = object->AddComponent<engine::Button>();
    if (onClick) {
        button->onClick.AddListener([onClick] {
            PlayClick();
            onClick();
        });
    }
    object->AddComponent<PointerEnterScript>();
    // Without Japanese words the label is set by the screen's manager and left untranslated.
    engine::Text* label =
        japanese.empty()
            ? Label("Label", object->transform(), english, {0, 4}, {size.x - 20, size.y - 16}, 30)
            : Words("Label", object->transform(), english, japanese, {0, 4}, {size.x - 20, size.y - 16}, 30);
    label->setColor(engine::Color::white());
    return button;
}

void MakeCamera() {
    GameObject* object = GameObject::Create("Main Camera");
    object->setTag("MainCamera");
    object->transform().setPosition({0, 0, -10});
    auto* camera = object->AddComponent<engine::Camera>();
    camera->setOrthographicSize(35);
    camera->setBackgroundColor(kPaper);
}

engine::Transform& MakeCanvas() {
    GameObject* object = GameObject::Create("Canvas");
    object->AddComponent<engine::Canvas>();
    object->AddComponent<engine::CanvasScaler>()->setReferenceResolution({720, 1280});
    GameObject* background = GameObject::Create("BackGround", &object->transform());
    RectTransform::Of(*background).StretchToParent();
    auto* image = background->AddComponent<engine::Image>();
    image->setSprite(engine::Sprite::Load("art/background_paper.svg"));
    image->setRaycastTarget(false);
    return object->transform();
}

// A panel over the whole screen that dims what is behind it and catches its touches.
GameObject* Cover(const std::string& name, engine::Transform& canvas) {
    GameObject* root = GameObject::Create(name, &canvas);
    RectTransform::Of(*root).StretchToParent();
    auto* dim = root->AddComponent<engine::Image>();
    dim->setColor(engine::Color(0, 0, 0, 0.55f));
    GameObject* card = Element("Card", root->transform(), {0.5f, 0.5f}, {0, 0}, {600, 360});
    card->AddComponent<engine::Image>()->setSprite(engine::Sprite::Load("art/panel.svg"));
    return root;
}

// The words for the system's language, as the labels choose theirs.
std::string Localized(const std::string& english, const std::string& japanese) {
    return engine::systemLanguage() == engine::SystemLanguage::Japanese ? japanese : english;
}

void FadeTo(const std::string& scene) {
    if (BackKeyRouting::handlers->fadeTo) {
        BackKeyRouting::handlers->fadeTo(scene, 0.1f);
    } else {
        engine::SceneManager::LoadScene(scene);
    }
}

// The player stages screen as far as the online code reaches today: the session, the name and
// the player's own stages, behind the panels the online code shows and hides.
class UserStageScreen : public engine::Behaviour, public StageBrowserPort {
public:
    engine::Ref<GameObject> loadingPanel;
    engine::Ref<GameObject> errorPanel;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> listText;

    void LoadingActive(bool isLoading) override {
        Held().LoadingActive(isLoading);
        if (loadingPanel) loadingPanel->SetActive(isLoading);
    }
    void ErrorActive(bool isError) override {
        Held().ErrorActive(isError);
        if (errorPanel) errorPanel->SetActive(isError);
    }
    void SetMyName(const std::string& name) override {
        Held().SetMyName(name);
        Refresh();
    }
    void SetFavoData(const std::vector<std::string>& ids) override { Held().SetFavoData(ids); }
    void AllClearStageData() override { Held().AllClearStageData(); }
    void AddStageData(const OnlineStageRecord& record) override { Held().AddStageData(record); }
    void ShowStageData() override {
        Held().ShowStageData();
        Refresh();
    }
    void BackToUserStageScene() override {
        Held().BackToUserStageScene();
        engine::SceneManager::LoadScene("UserStage");
    }
    std::string MyShareName() const override { return Held().MyShareName(); }
    OnlineStage CurrentStage() const override { return Held().CurrentStage(); }
    std::vector<std::string>& FavoIDList() override { return Held().FavoIDList(); }

    void ErrorOK() {
        ErrorActive(false);
        FadeTo("Home");
    }

protected:
    void Awake() override { StageDataSaveSystem::AttachBrowser(engine::Ref<engine::Object>(this), this); }
    void Start() override {
        engine::Ref<UserStageScreen> self = this;
        BackKeyRouting::handlers->userStage = [self] {
            if (self && self->errorPanel && self->errorPanel->activeSelf()) {
                self->ErrorOK();
                return;
            }
            FadeTo("Home");
        };
        if (loadingPanel) loadingPanel->SetActive(false);
        if (errorPanel) errorPanel->SetActive(false);
        Refresh();
    }
    void OnDestroy() override { StageDataSaveSystem::DetachBrowser(this); }
    // A sign-up or log-in changes the session without telling the browser: show it as it comes.
    void LateUpdate() override { Refresh(); }

private:
    // What the screen shows outlives it, as the browser's lists outlive its scene.
    static DetachedStageBrowser& Held() { return StageDataSaveSystem::Detached(); }

    void Refresh() {
        const DetachedStageBrowser& held = Held();
        const auto& user = OnlineConnection::CurrentUser();
        if (nameText) {
            std::string name = held.myShareName.empty() ? "No Name" : held.myShareName;
            std::string shown = user ? name + "  (" + user->userName + ")" : name;
            if (nameText->text() != shown) nameText->setText(shown);
        }
        if (!listText) return;
        std::string lines;
        int shown = 0;
        for (const OnlineStageRecord& r : held.records) {
            if (shown++ == kShownStages) break;
            lines += (lines.empty() ? "" : "\n") + r.title + (r.isReleased ? "  ✓ " : "  … ") +
                     std::to_string(r.played) + " / " + std::to_string(r.completed);
        }
        if (lines.empty()) lines = Localized("No stages yet", "まだステージがありません");
        if (listText->text() != lines) listText->setText(lines);
    }
};

}  // namespace

void BuildUserStageScene(engine::Scene&) {
    for (const char* prefab : {"Prefabs/FadeManager", "Prefabs/BGM", "Prefabs/SEManager"}) {
        if (engine::Resources::Exists(prefab)) engine::Resources::Instantiate(prefab);
    }
    MakeCamera();
    engine::Transform& ui = MakeCanvas();
    Words("Title", ui, "Player stages", "みんなのステージ", {0, -120}, {640, 100}, 56, {0.5f, 1.0f});
    Words("NameCaption", ui, "Your name", "あなたの名前", {0, -220}, {640, 50}, 28, {0.5f, 1.0f});
    engine::Text* name = Label("Name", ui, "", {0, -270}, {640, 60}, 36, {0.5f, 1.0f});
    Words("ListCaption", ui, "Your stages (plays / clears)", "あなたのステージ（プレイ / クリア）", {0, -360},
          {640, 50}, 28, {0.5f, 1.0f});
    engine::Text* list = Label("MyStages", ui, "", {0, -40}, {620, 560}, 30);

    GameObject* screenObject = GameObject::Create("UserStageManager");
    auto* screen = screenObject->AddComponent<UserStageScreen>();
    screen->nameText = name;
    screen->listText = list;
    engine::Ref<UserStageScreen> screenRef = screen;

    MakeButton("Account", ui, {0.5f, 0.0f}, {-170, 150}, {310, 112}, "Account", "アカウント",
               [] { FadeTo("Account"); });
    MakeButton(
        "Back", ui, {0.5f, 0.0f}, {170, 150}, {310, 112}, "Back", "もどる", [] { FadeTo("Home"); },
        "art/button_wide_blue.svg");

    GameObject* loading = Cover("LoadingPanel", ui);
    Words("Text", loading->transform(), "Connecting…", "通信中…", {0, 0}, {560, 100}, 40);
    screen->loadingPanel = loading;

    GameObject* error = Cover("ErrorPanel", ui);
    Words("Text", error->transform(), "The stage server cannot be reached.\nPlease try again later.",
          "サーバーに接続できませんでした。\nしばらくしてからお試しください。", {0, 50}, {560, 160}, 32);
    MakeButton("OK", error->transform(), {0.5f, 0.5f}, {0, -100}, {240, 96}, "OK", "OK", [screenRef] {
        if (screenRef) screenRef->ErrorOK();
    });
    screen->errorPanel = error;

    GameObject::Create("IDChecker")->AddComponent<IDChecker>();
}

namespace {

// A field: its frame, the text typed, the placeholder shown while empty. A secret field shows a
// dot per character instead of the text.
engine::InputField* Field(const std::string& name, engine::Transform& parent, Vector2 position,
                          const std::string& english, const std::string& japanese, bool secret) {
    GameObject* object = Element(name, parent, {0.5f, 0.5f}, position, {560, 84});
    object->AddComponent<engine::Image>()->setSprite(engine::Sprite::Load("art/field.svg"));
    auto* field = object->AddComponent<engine::InputField>();
    field->setCharacterLimit(secret ? 128 : 24);
    engine::Text* typed = Label("Text", object->transform(), "", {0, 0}, {520, 70}, 32);
    engine::Text* placeholder =
        Words("Placeholder", object->transform(), english, japanese, {0, 0}, {520, 70}, 32);
    placeholder->setColor(engine::Color(kInk.r, kInk.g, kInk.b, 0.45f));
    field->setPlaceholder(placeholder);
    if (!secret) {
        field->setTextComponent(typed);
        return field;
    }
    // The field writes into a hidden text; the one shown has a dot for every character.
    engine::Text* hidden = Label("Hidden", object->transform(), "", {0, 0}, {520, 70}, 32);
    hidden->gameObject().SetActive(false);
    field->setTextComponent(hidden);
    engine::Ref<engine::Text> shown = typed;
    field->onValueChanged.AddListener([shown](const std::string& text) {
        if (!shown) return;
        std::string dots;
        for (unsigned char c : text) {
            if ((c & 0xC0) != 0x80) dots += "•";
        }
        shown->setText(dots);
    });
    return field;
}

}  // namespace

void BuildAccountScene(engine::Scene&) {
    for (const char* prefab : {"Prefabs/FadeManager", "Prefabs/BGM", "Prefabs/SEManager"}) {
        if (engine::Resources::Exists(prefab)) engine::Resources::Instantiate(prefab);
    }
    MakeCamera();
    engine::Transform& ui = MakeCanvas();
    GameObject* managers = GameObject::Create("TitleManagers");
    auto* view = managers->AddComponent<TitleUIManager>();
    view->text_Title = Label("Title", ui, "Log In", {0, -160}, {640, 100}, 60, {0.5f, 1.0f});
    view->inputFIeld_ID = Field("ID", ui, {0, 260}, "Account ID", "アカウントID", false);
    view->inputFIeld_Pass = Field("Password", ui, {0, 150}, "Password", "パスワード", true);
    view->inputFIeld_Email =
        Field("Email", ui, {0, 40}, "E-mail (not sent)", "メール（送信されません）", false);
    view->gameObject_Conecting =
        &Words("Conecting", ui, "Connecting…", "通信中…", {0, -70}, {560, 60}, 32)->gameObject();
    view->text_TryAgain = Words("TryAgain", ui, "That did not work. Please try again.",
                                "うまくいきませんでした。もう一度お試しください。", {0, -70}, {640, 60}, 28);
    view->text_TryAgain->setColor(engine::Color::FromBytes(0xC0, 0x39, 0x2B));
    view->button_StartAuth =
        MakeButton("StartAuth", ui, {0.5f, 0.5f}, {0, -190}, {420, 112}, "Log In", "", nullptr);
    view->button_ChangeMode = MakeButton("ChangeMode", ui, {0.5f, 0.5f}, {0, -320}, {420, 100},
                                         "Create New Account", "", nullptr, "art/button_wide_blue.svg");
    MakeButton("Back", ui, {0.5f, 0.0f}, {0, 120}, {310, 100}, "Back", "もどる", [] { FadeTo("UserStage"); });

    auto* auth = GameObject::Create("UserAuth")->AddComponent<UserAuth>();
    auto* state = managers->AddComponent<TitleStateManager>();
    state->ui = view;
    state->auth = auth;
}

void RegisterOnlineScenes(engine::Runtime& runtime) {
    if (!runtime.IsSceneRegistered("UserStage")) runtime.RegisterScene("UserStage", BuildUserStageScene);
    runtime.RegisterScene("Account", BuildAccountScene);
}

}  // namespace game
