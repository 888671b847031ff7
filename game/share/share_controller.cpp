/*
 * Gathers a picture, a text and a URL and passes them to the host's share sheet. The public share
 * methods each start a coroutine that refreshes the image file where a new picture is wanted,
 * builds the text, waits and ends in Send. The coroutines hand over through the text field and the
 * one image file, so Send passes on whatever was written there last.
 */
#include "game/share/share_controller.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/system_language.hpp"
#include "engine/host/host_services.hpp"
#include "engine/prefs/atomic_write.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/png_encoder.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/texture.hpp"
#include "game/online/user_stage_manager.hpp"
#include "game/rewards/store_links.hpp"
#include "game/save/level_lock_checker.hpp"
#include "game/save/pref_keys.hpp"
#include "game/share/share_toast.hpp"

namespace game {

// Empty when the game has no data folder; WriteImage tests for that before it writes.
std::filesystem::path ShareController::imagePath() {
    const std::filesystem::path folder = engine::PlayerPrefs::folder();
    return folder.empty() ? std::filesystem::path() : folder / "image.png";
}

bool WriteImage(const engine::Texture& picture) {
    const std::filesystem::path path = ShareController::imagePath();
    if (path.empty()) {
        engine::Log::Warning("share: the game keeps no data folder; the picture is not kept");
        return false;
    }
    const std::vector<uint8_t> png = engine::EncodePng(picture);
    const engine::AtomicWriteResult written = engine::WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
        engine::AtomicWrite::Replace);
    if (!written.written)
        engine::Log::Warning("share: " + path.string() + " cannot be written: " + written.error);
    return written.written && !png.empty();
}

// The picture is returned even if writing it failed, so a caller can still show it; a failed write
// appears only in the log.
std::shared_ptr<engine::Texture> CaptureScreenToImage() {
    engine::RenderSystem* render = engine::RenderSystem::Current();
    std::shared_ptr<engine::Texture> picture = render ? render->CaptureScreen() : nullptr;
    if (picture) WriteImage(*picture);
    return picture;
}

void ShareController::Awake() {
    Instance = this;
}

void ShareController::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

// Invalid store links leave links and URL as they were. The store page address serves both as the
// Android link and as URL.
void ShareController::UseStoreLinks() {
    const StoreLinks& store = StoreLinks::Current();
    if (!store.valid) return;
    links.android = store.StorePageUrl();
    links.ios = store.appStorePage;
    URL = store.StorePageUrl();
}

void ShareController::_share() {
    StartCoroutine(Share());
}

void ShareController::_shareForTitle() {
    StartCoroutine(ShareForTitle());
}

void ShareController::_shareForCleared() {
    StartCoroutine(ShareForCleared());
}

void ShareController::_shareForEdit(bool isCleared) {
    StartCoroutine(ShareForEdit(isCleared));
}

engine::Routine ShareController::Share() {
    CaptureScreenToImage();
    co_await engine::EndOfFrame{};
    text = ShareTexts::Greeting(engine::systemLanguage()) + ShareTexts::Tail(links);
    engine::Log::Info("shareする");
    co_await engine::WaitForSecondsRealtime{kShareDelaySeconds};
    Send();
}

engine::Routine ShareController::ShareForTitle() {
    if (toplast) {
        WriteImage(*toplast);
    } else {
        CaptureScreenToImage();
    }
    co_await engine::EndOfFrame{};
    text = ShareTexts::Greeting(engine::systemLanguage()) + ShareTexts::Tail(links);
    co_await engine::NextFrame{};
    // Runs as a coroutine of its own, so Send does not have to wait for the flag's two seconds.
    StartCoroutine(SharedFlag());
    Send();
}

// Reloads whichever scene is active when the delay ends. It does not learn whether Send succeeded.
engine::Routine ShareController::SharedFlag() {
    co_await engine::WaitForSeconds{kFlagDelaySeconds};
    WritePref(pref_keys::kShared, 1);
    // Saved before the reload, so the flag is already stored when the scene is built again.
    engine::PlayerPrefs::Save();
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
}

// Takes no picture of its own: Send passes on the image file as it already stands. A PreSceneName
// of "3" makes the text begin with "Stage3 #Kerfwell".
engine::Routine ShareController::ShareForCleared() {
    text = "Stage" + LevelLockChecker::PreSceneName.value() + ShareTexts::ClearedTail(links);
    engine::Log::Info(text);
    co_await engine::NextFrame{};
    Send();
}

engine::Routine ShareController::ShareForEdit(bool isCleared) {
    // Only an uncleared stage is captured here; a cleared one goes out with the image file already
    // there.
    if (!isCleared) {
        CaptureScreenToImage();
        co_await engine::EndOfFrame{};
    }
    const UserStageManager* stage = UserStageManager::Instance();
    // The ID is given only for a stage that is released and has one, so "xY12" leads with "STAGE
    // ID : xY12". Otherwise the text is the bare EditTail, which has no leading line break because
    // nothing stands before it.
    if (stage && stage->CurrentIsReleased && !stage->CurrentStageID.empty()) {
        text = ShareTexts::StageIdLead(stage->CurrentStageID) + ShareTexts::Tail(links);
    } else {
        text = ShareTexts::EditTail(links);
    }
    engine::Log::Info(text);
    co_await engine::NextFrame{};
    Send();
}

// Reads text, URL and the image path at the moment of the call, so they must be in place before
// it. Without a host it only logs; a refused share is shown to the player as a toast.
void ShareController::Send() {
    engine::HostServices* host = engine::HostServices::Current();
    if (!host) {
        engine::Log::Warning("share: no share sheet in this run");
        return;
    }
    const engine::ShareSheet::Shared shared = host->shares().Share(text, URL, imagePath());
    if (!shared.ok) {
        ShareToast::Show("Not shared: " + shared.error);
        return;
    }
    // The toast names the picture's path, or the text's path when the result carries no picture.
    const std::filesystem::path& kept = shared.picture.empty() ? shared.text : shared.picture;
    ShareToast::Show(
        (engine::systemLanguage() == engine::SystemLanguage::Japanese ? "保存しました: " : "Saved to ") +
        kept.string() + "\n(text copied)");
}

}  // namespace game
