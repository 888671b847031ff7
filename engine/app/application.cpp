/*
 * Joins SDL to the engine's runtime: SDL events and scripted events become queued input, and the
 * runtime is stepped one frame at a time. Construction follows a fixed order, with logging first,
 * then SDL's environment, the runtime, the preferences and at last the systems that need them. In
 * the loop a frame pumps events, feeds the script, advances the runtime, writes the outputs due
 * and then waits. A quit flag kept per runtime, or the frame limit, ends the loop. Teardown saves
 * the window while the renderer still exists and closes the log files last.
 */
#include "engine/app/application.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/app/frame_stats.hpp"
#include "engine/app/run_log.hpp"
#include "engine/app/scene_dump.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/host/host_services.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_debug_view.hpp"
#include "engine/prefs/data_folder.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system_native.hpp"

namespace engine {
namespace {

// Android's back button counts as Escape. A key with no match gives None, which PumpEvents drops.
KeyCode KeyFromSdl(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_F1:
            return KeyCode::F1;
        case SDLK_SLASH:
            return KeyCode::Slash;
        default:
            break;
    }
    // SDL's letter codes are the consecutive lower-case ASCII codes, so the distance from SDLK_a
    // is added to A: SDLK_c is 2 further on and gives A + 2. This needs KeyCode to keep its
    // letters consecutive and in order too.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    return KeyCode::None;
}

// The scenes that can be opened, in the order of the scene list.
std::string SceneNames(const Runtime& runtime) {
    std::string names;
    for (const std::string& name : runtime.buildList()) {
        // Listed names that were never registered are left out, so the message offers only names
        // that pass the check in Run. The comma goes before a name unless it is the first.
        if (runtime.IsSceneRegistered(name)) names += (names.empty() ? "" : ", ") + name;
    }
    return names;
}

// RuntimeLocal is told apart by type alone, so the flag gets a type of its own and can't be mixed
// up with another value.
struct QuitRequest {
    bool requested = false;
};

// An error that the person or script who started the run must see, even with a quiet console: the
// run stops, or a log they asked for is lost.
void Tell(const std::string& message) {
    Log::Error(message);
    // Printed directly only when the log isn't already going to standard error, so the message
    // shows up there once and not twice.
    if (!Log::StderrEnabled()) std::fprintf(stderr, "[error] %s\n", message.c_str());
}

// Gives a reference, so the loop tests the same flag that Quit and PumpEvents set.
bool& QuitRequested() {
    return RuntimeLocal<QuitRequest>().requested;
}

}  // namespace

Application::Application(AppIdentity identity, LaunchOptions options) : options_(std::move(options)) {
    // The console stays quiet unless asked: the log goes to a file of its own in the data folder.
    bool toStderr = options_.verbose || options_.logFile == "-";
    // Settled before the data folder is looked up, so lines logged from here on already follow the
    // chosen setting.
    Log::SetStderrEnabled(toStderr);
    std::filesystem::path dataFolder = DataFolder::Resolve(identity.dataFolderName, options_.dataDir);
    std::filesystem::path runLog =
        RunLog::Create(dataFolder / "logs", identity.dataFolderName, std::chrono::system_clock::now());
    // An empty path means that no log file was made; AddFile is then not tried at all.
    if (runLog.empty() || !Log::AddFile(runLog.string())) {
        // Lines with nowhere to go would be lost: standard error is better than nothing.
        Log::SetStderrEnabled(true);
        // Has to follow the switch to standard error, or this warning would itself have nowhere to
        // go.
        Log::Warning("no log file can be made in " + (dataFolder / "logs").string() +
                     "; logging to standard error");
    }
    // This file is an extra beside the run's own log. A "-" was already taken above as standard
    // error and must not be opened as a file name. A failure is reported, but the run goes on.
    if (!options_.logFile.empty() && options_.logFile != "-" && !Log::AddFile(options_.logFile)) {
        Tell("log file " + options_.logFile + " cannot be written");
    }
    if (options_.headless) {
        // Set before SDL starts: no display and no sound card are needed.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // The last argument, 0, keeps a value that the environment already has, so whoever starts
        // the run can still choose another driver.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    }
    if (!options_.traceFile.empty()) trace_ = std::make_unique<TraceWriter>(options_.traceFile);
    runtime_ = std::make_unique<Runtime>();
    // Attached as soon as there is a runtime, before the systems are added and before a scene can
    // be loaded.
    if (trace_) trace_->Attach();
    // Must come before RestoreWindow, which reads the saved window from the preferences.
    PlayerPrefs::Open(dataFolder);

    RenderSettings settings;
    settings.title = std::move(identity.title);
    settings.headless = options_.headless;
    settings.debugPhysics = options_.debugPhysics;
    // Applies to headless runs too. RestoreWindow sees the same option and then leaves the size
    // alone.
    if (options_.windowSize) {
        settings.width = options_.windowSize->width;
        settings.height = options_.windowSize->height;
    }
    // A headless run neither reads nor writes the saved window, so its picture doesn't depend on
    // earlier windowed runs and the user's window stays as it was left.
    if (!options_.headless) RestoreWindow(settings);
    // render_ and host_ don't own what they point to: the systems belong to the runtime, and
    // neither pointer may be used once it is reset.
    render_ = &runtime_->GetOrAddSystem<RenderSystem>(settings);
    host_ = &runtime_->GetOrAddSystem<HostServices>(
        HostSettings{.ads = options_.ads, .dataFolder = dataFolder, .headless = options_.headless});
    if (!options_.inputScript.empty()) script_ = InputScript::Load(options_.inputScript);
    if (options_.stats) stats_ = std::make_unique<FrameStats>();
}

Application::~Application() {
    // Comes first because it needs the living renderer, and because its values must be set before
    // Save writes them.
    if (!options_.headless) RememberWindow();
    PlayerPrefs::Save();
    // The runtime goes before the trace writer that was attached to it. The log files stay open
    // past both, so lines logged during teardown still reach them.
    runtime_.reset();
    trace_.reset();
    Log::CloseFiles();
    // With the files closed, standard error is the place left for lines logged after this.
    Log::SetStderrEnabled(true);
}

void Application::RestoreWindow(RenderSettings& settings) const {
    // Width and height count only as a pair; with one of them missing, the settings keep the size
    // they came with.
    if (!options_.windowSize && PlayerPrefs::HasKey(kWindowWidthKey) &&
        PlayerPrefs::HasKey(kWindowHeightKey)) {
        // Stored numbers may be out of range, so they are held to the same limits that --size
        // obeys.
        settings.width = std::clamp(PlayerPrefs::GetInt(kWindowWidthKey), LaunchOptions::kSmallestSide,
                                    LaunchOptions::kLargestSide);
        settings.height = std::clamp(PlayerPrefs::GetInt(kWindowHeightKey), LaunchOptions::kSmallestSide,
                                     LaunchOptions::kLargestSide);
    }
    // The place is restored even when --size gave the size, since the two are independent.
    if (PlayerPrefs::HasKey(kWindowXKey) && PlayerPrefs::HasKey(kWindowYKey)) {
        settings.x = PlayerPrefs::GetInt(kWindowXKey);
        settings.y = PlayerPrefs::GetInt(kWindowYKey);
    }
    settings.fullscreen = PlayerPrefs::GetInt(kFullscreenKey) != 0;
}

void Application::RememberWindow() const {
    if (!render_) return;
    // When the renderer reports no placement, the size and place saved earlier stay untouched.
    if (std::optional<WindowPlacement> p = render_->placement()) {
        // A size from --size is meant for this run and must not replace the one the user left the
        // window at.
        if (!options_.windowSize) {
            PlayerPrefs::SetInt(kWindowWidthKey, p->width);
            PlayerPrefs::SetInt(kWindowHeightKey, p->height);
        }
        PlayerPrefs::SetInt(kWindowXKey, p->x);
        PlayerPrefs::SetInt(kWindowYKey, p->y);
    }
    PlayerPrefs::SetInt(kFullscreenKey, render_->fullscreen() ? 1 : 0);
}

// Only raises the flag. Run tests it at the top of its loop, so a call made inside a frame lets
// that frame finish, with its statistics, screenshots and dumps.
void Application::Quit() {
    QuitRequested() = true;
}

int Application::Run() {
    std::string first = options_.scene;
    if (!first.empty() && !runtime_->IsSceneRegistered(first)) {
        // A script that names a scene wants that scene: running another would pass for success.
        Tell("scene \"" + first + "\" does not exist; the scenes are: " + SceneNames(*runtime_));
        return kExitUnknownScene;
    }
    if (first.empty() && !runtime_->buildList().empty()) first = runtime_->buildList().front();
    if (first.empty() || !runtime_->LoadScene(first)) {
        Tell("there is no scene to open");
        return 1;
    }
    if (options_.debugPhysics) EnablePhysicsDebugDraw();

    // Empty only for a windowed run without --fixed-dt; the step then comes from the clock.
    std::optional<float> fixedDelta = options_.FrameDelta();
    // Taken after the scene is loaded, so loading time doesn't end up in the first measured step.
    uint64_t last = SDL_GetPerformanceCounter();
    while (!QuitRequested()) {
        uint64_t frameStart = SDL_GetPerformanceCounter();
        // frameCount still gives the frame before, so the one about to run is one higher. Script
        // events, screenshots and dumps are matched against this number.
        int frame = Time::frameCount() + 1;
        PumpEvents();
        // A quit found while pumping ends the loop at once, without running or recording another
        // frame.
        if (QuitRequested()) break;
        // Scripted events are queued behind this frame's real ones, and before the runtime
        // advances.
        FeedScript(frame);
        // A fixed step wins, then a steady one if it is above zero, and only then the measured
        // time from the last frame's start to this one's. With a million ticks a second, starts
        // 16000 ticks apart give 0.016 seconds.
        float dt = fixedDelta                        ? *fixedDelta
                   : Time::steadyFrameDelta() > 0.0f ? Time::steadyFrameDelta()
                                                     : static_cast<float>(frameStart - last) /
                                                           static_cast<float>(SDL_GetPerformanceFrequency());
        last = frameStart;
        runtime_->Frame(dt);
        if (stats_) {
            // Measured from the start of the frame, so pumping and script feeding count, while
            // AfterFrame and the wait don't.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                                 static_cast<double>(SDL_GetPerformanceFrequency());
            const FrameDrawStats& draw = render_->lastDraw();
            if (auto line = stats_->Add(frame, spent, draw.seconds, draw.drawCalls, draw.pixels)) {
                std::printf("%s\n", line->c_str());
                // Flushed because output to a pipe or file is buffered, and a reader would
                // otherwise get the lines late.
                std::fflush(stdout);
            }
        }
        // Runs before the frame limit is tested, so a screenshot or dump asked for in the last
        // frame is still written.
        AfterFrame(frame);
        if (options_.frames && frame >= *options_.frames) break;
        // Headless runs skip the wait: their step is fixed, so they can go as fast as the machine
        // allows without changing game time.
        if (!options_.headless) WaitForNextFrame(frameStart);
    }
    return outputLost_ ? kExitOutputLost : 0;
}

void Application::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                QuitRequested() = true;
                break;
            case SDL_WINDOWEVENT:
                // The renderer gets the event before the advertisement check, so it keeps up with
                // the window even while the game is held.
                HandleWindowEvent(*render_, e);
                // An advertisement keeps the game paused until it closes, restored window or not.
                if (host_->ads().Showing()) break;
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) runtime_->NotifyApplicationPause(true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) runtime_->NotifyApplicationPause(false);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL also reports touches as mouse events under this id. The finger cases below
                // handle touches, so without this check a tap would count twice.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.button.button == SDL_BUTTON_RIGHT) {
                    Input::QueuePointer(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::SecondaryDown
                                                                      : InputEvent::Type::SecondaryUp,
                                        render_->WindowToScreen(e.button.x, e.button.y));
                    break;
                }
                if (e.button.button != SDL_BUTTON_LEFT) break;
                Input::QueuePointer(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown
                                                                  : InputEvent::Type::PointerUp,
                                    render_->WindowToScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Input::QueuePointer(InputEvent::Type::PointerMove,
                                    render_->WindowToScreen(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // The first finger drives the pointer, as on a phone.
                if (e.tfinger.fingerId != 0 && SDL_GetNumTouchFingers(e.tfinger.touchId) > 1) break;
                // SDL gives finger positions as fractions of the window, so they are scaled to its
                // size first: x 0.5 in a window 540 wide becomes 270.
                int w = 0, h = 0;
                SDL_GetWindowSize(render_->native().window, &w, &h);
                auto type = e.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                            : e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                                     : InputEvent::Type::PointerMove;
                Input::QueuePointer(type, render_->WindowToScreen(static_cast<int>(e.tfinger.x * w),
                                                                  static_cast<int>(e.tfinger.y * h)));
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key makes SDL repeat its key-down event; only the first press goes on.
                if (e.key.repeat) break;
                // Desktop habits, not the game's keys: Ctrl+Q quits (saving on the way out, as
                // closing the window does) and F11 turns fullscreen on and off.
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) {
                    Log::Info("quit (Ctrl+Q)");
                    QuitRequested() = true;
                    break;
                }
                if (e.key.keysym.sym == SDLK_F11) {
                    if (e.type == SDL_KEYDOWN) render_->SetFullscreen(!render_->fullscreen());
                    break;
                }
                InputEvent key;
                key.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
                key.key = KeyFromSdl(e.key.keysym.sym);
                if (key.key != KeyCode::None) Input::Queue(std::move(key));
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                InputEvent wheel;
                wheel.type = InputEvent::Type::Wheel;
                // With a flipped wheel direction SDL reports the opposite sign, so it is turned
                // back: a y of -1 becomes 1.
                const int steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                wheel.position = {0.0f, static_cast<float>(steps)};
                // The count travels in position.y. A purely sideways scroll has no vertical steps
                // and is not queued.
                if (steps != 0) Input::Queue(std::move(wheel));
                break;
            }
            case SDL_TEXTEDITING: {
                // Text an input method is still composing. It is queued even when empty, since SDL
                // sends an empty text when composing ends.
                InputEvent composing;
                composing.type = InputEvent::Type::Composition;
                composing.text = e.edit.text;
                Input::Queue(std::move(composing));
                break;
            }
            case SDL_TEXTINPUT: {
                // Finished text, apart from the key events: typing one letter can queue both a
                // KeyDown and a Text event.
                InputEvent text;
                text.type = InputEvent::Type::Text;
                text.text = e.text.text;
                Input::Queue(std::move(text));
                break;
            }
            default:
                break;
        }
    }
}

void Application::FeedScript(int frame) {
    for (const ScriptedEvent& e : script_.EventsOf(frame)) {
        InputEvent event;
        event.type = e.type;
        event.key = e.key;
        // Only these types carry a position to convert; key events are queued with type and key
        // alone.
        if (e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerMove ||
            e.type == InputEvent::Type::PointerUp) {
            if (e.space == ScriptedEvent::Space::World) {
                Camera* camera = Camera::main();
                // Without a camera this one event is dropped, and the rest of the frame's events
                // are still fed.
                if (!camera) {
                    Log::Warning("input script: no main camera in frame " + std::to_string(frame) +
                                 " to place a world-space pointer event; skipped");
                    continue;
                }
                // The point is taken on the plane z = 0. The camera already answers in screen
                // coordinates, so WindowToScreen must not be applied as well.
                Vector3 screen = camera->WorldToScreenPoint({e.position.x, e.position.y, 0});
                event.position = {screen.x, screen.y};
            } else {
                // Takes the same path as a real mouse position, in whole pixels: 100.7 is cut to
                // 100.
                event.position =
                    render_->WindowToScreen(static_cast<int>(e.position.x), static_cast<int>(e.position.y));
            }
        }
        Input::Queue(std::move(event));
    }
}

void Application::AfterFrame(int frame) {
    // The whole list is searched because several files may name the same frame. A failed one
    // doesn't keep the others from being written, but it does change the exit code.
    for (const auto& shot : options_.screenshots) {
        if (shot.frame == frame && !render_->SaveScreenshot(shot.path)) {
            Log::Error("screenshot " + shot.path + " could not be written");
            outputLost_ = true;
        }
    }
    for (const auto& dump : options_.dumps) {
        if (dump.frame == frame && !WriteSceneDump(frame, dump.path)) outputLost_ = true;
    }
}

void Application::WaitForNextFrame(uint64_t frameStart) {
    constexpr double kFrameSeconds = 1.0 / 60.0;
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
    // Sleeps off what is left of a sixtieth of a second, in whole milliseconds: after 10 ms, 6.67
    // are left and 6 are asked for. A frame that took longer gets no wait, and its delay is not
    // made up later.
    if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000.0));
}

}  // namespace engine
