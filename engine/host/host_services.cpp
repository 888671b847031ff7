/*
 * Builds the host services around one callback queue and, each frame, advances the ads before
 * delivering what is due.
 */
#include "engine/host/host_services.hpp"

#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"

namespace engine {

HostServices::HostServices(HostSettings settings)
    : ads_(settings.ads, callbacks_),
      analytics_(settings.dataFolder),
      urls_(settings.dataFolder, settings.headless, std::move(settings.urlLauncher)),
      shares_(settings.dataFolder) {}

HostServices* HostServices::Current() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->GetSystem<HostServices>() : nullptr;
}

void HostServices::AfterUpdate() {
    // Advance posts some callbacks for this very frame; delivering first would hold them until the
    // next.
    ads_.Advance(Time::unscaledDeltaTime());
    callbacks_.DeliverDue(Time::frameCount());
}

}  // namespace engine
