#include "game/shell/sound_prefabs.hpp"

#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "game/shell/main_sound_script.hpp"
#include "game/shell/se_manager.hpp"

namespace game {
namespace {

// Tracks are numbered from zero, so the files are music_0 to music_3.
constexpr int kMusicTracks = 4;

struct SoundFiles {
    std::string folder;
};

// Returns a reference into the runtime's own storage, which is how SetSoundsFolder can assign
// through it.
std::string& SoundsFolder() {
    return engine::RuntimeLocal<SoundFiles>().folder;
}

// Without the folder every clip is silent; one line says so instead of one per sound.
bool SoundsFolderPresent() {
    // With an error code the check answers false on a file system failure instead of throwing, so
    // a bad path ends in silence, not an exception.
    std::error_code error;
    if (std::filesystem::is_directory(SoundsFolder(), error)) return true;
    engine::Log::Warning("sounds folder " + SoundsFolder() + " not found; sounds stay silent");
    return false;
}

// The caller passes in the result of the folder check, so the warning appears once per prefab and
// not once per clip.
std::shared_ptr<engine::AudioClip> LoadSound(bool present, const std::string& name) {
    if (!present) return engine::AudioClip::Silent(name);
    return engine::AudioClip::Load(SoundsFolder() + "/" + name + ".wav");
}

engine::GameObject* BuildMusic(engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("BGM", parent);
    root->AddComponent<engine::AudioSource>();
    auto* music = root->AddComponent<MainSoundScript>();
    const bool present = SoundsFolderPresent();
    for (int track = 0; track < kMusicTracks; ++track) {
        // Pushed in track order, so the index in BGMS is the number in the file name.
        music->BGMS.push_back(LoadSound(present, "music_" + std::to_string(track)));
    }
    return root;
}

engine::GameObject* BuildEffects(engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("SEManager", parent);
    auto* effects = root->AddComponent<SEManager>();
    const bool present = SoundsFolderPresent();
    for (const SEManager::EffectEntry& entry : SEManager::kEffects) {
        const std::string name(entry.name);
        engine::GameObject* child = engine::GameObject::Create(name, &root->transform());
        auto* source = child->AddComponent<engine::AudioSource>();
        source->setClip(LoadSound(present, name));
        // The table entry holds a pointer to a member of SEManager, so one loop can fill a
        // different field for each effect. The same entry's name serves as child name and file
        // name, so renaming one means renaming the file too.
        effects->*entry.field = source;
    }
    return root;
}

}  // namespace

void SetSoundsFolder(std::string folder) {
    SoundsFolder() = std::move(folder);
}

void RegisterSoundPrefabs() {
    engine::Resources::Register("Prefabs/BGM", BuildMusic);
    engine::Resources::Register("Prefabs/SEManager", BuildEffects);
}

}  // namespace game
