/*
 * Keeps in memory what a browser would show: panel calls set flags, and errors and the stage list
 * go to the log.
 */
#include "game/online/stage_browser_port.hpp"

#include "engine/core/log.hpp"

namespace game {

void DetachedStageBrowser::LoadingActive(bool isLoading) {
    loadingShown = isLoading;
}

void DetachedStageBrowser::ErrorActive(bool isError) {
    errorShown = isError;
    if (isError) engine::Log::Warning("online error panel: the backend could not be reached");
}

void DetachedStageBrowser::AllClearStageData() {
    records.clear();
    // The fresh stage has an empty id, so an overwrite after this is saved as a new stage.
    currentStage = OnlineStage{};
}

void DetachedStageBrowser::ShowStageData() {
    for (const OnlineStageRecord& r : records) {
        engine::Log::Info("stage " + r.objectId + " \"" + r.title + "\" by " + r.userName +
                          (r.isReleased ? " released" : " draft") + " played " + std::to_string(r.played) +
                          " cleared " + std::to_string(r.completed) + " favourites " +
                          std::to_string(r.favourites));
    }
}

void DetachedStageBrowser::BackToUserStageScene() {
    // Only the opened stage is forgotten; the listed records stay.
    currentStage = OnlineStage{};
}

}  // namespace game
