/*
 * Turns command-line arguments into LaunchOptions and holds the usage text. ParseLaunchOptions
 * walks the arguments once, left to right; a flag with a value also takes the argument after it,
 * and small parsers turn that text into numbers, sizes or frame and path pairs. The first problem
 * sets the error and ends the walk, so the error has to be looked at before the options, which
 * then hold only what came earlier.
 */
#include "engine/app/launch_options.hpp"

#include <charconv>
#include <cmath>
#include <string>

namespace engine {
namespace {

// The whole text must be the number: "12a", "+5", " 5" and an empty text all fail, and so does a
// number too large for int.
bool ParseInt(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseFloat(const std::string& text, float& out) {
    try {
        size_t used = 0;
        out = std::stof(text, &used);
        // stof stops quietly at the first character it can't use, so "1.5s" uses 3 of 4 characters
        // and fails here. It also accepts "inf" and "nan", which isfinite turns away.
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        // stof throws when there is no number at all or when it is out of range; both simply count
        // as bad text.
        return false;
    }
}

// "FRAME:PATH"; the path may itself contain colons.
bool ParseFrameFile(const std::string& text, LaunchOptions::FrameFile& out) {
    // Splits at the first colon, so "10:a:b.png" means frame 10 and the path "a:b.png".
    auto colon = text.find(':');
    // The second test refuses an empty path: in "5:" the colon is at 1 and the size is 2.
    if (colon == std::string::npos || colon + 1 >= text.size()) return false;
    if (!ParseInt(text.substr(0, colon), out.frame) || out.frame < 0) return false;
    out.path = text.substr(colon + 1);
    return true;
}

// "WIDTHxHEIGHT", as screen sizes are written.
bool ParseWindowSize(const std::string& text, LaunchOptions::WindowSize& out) {
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    // Since ParseInt wants the whole text, a second x fails: "1x2x3" leaves "2x3" for the height.
    if (!ParseInt(text.substr(0, x), out.width) || !ParseInt(text.substr(x + 1), out.height)) return false;
    auto fits = [](int side) {
        return side >= LaunchOptions::kSmallestSide && side <= LaunchOptions::kLargestSide;
    };
    return fits(out.width) && fits(out.height);
}

}  // namespace

std::optional<float> LaunchOptions::FrameDelta() const {
    // A step given by the user wins over the headless one. Having none tells Run to measure real
    // time.
    if (fixedDt) return fixedDt;
    if (headless) return 1.0f / 60.0f;
    return std::nullopt;
}

ParseResult ParseLaunchOptions(const std::vector<std::string>& args) {
    ParseResult result;
    LaunchOptions& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        // Bound to the flag itself, so error messages still name it after value has moved i on to
        // the next argument.
        const std::string& flag = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.error = flag + " needs a value";
                return false;
            }
            // The next argument is taken as it stands, dashes included, which is what lets "--log
            // -" work.
            out = args[++i];
            return true;
        };
        std::string v;
        if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--verbose") {
            o.verbose = true;
        } else if (flag == "--debug-physics") {
            o.debugPhysics = true;
        } else if (flag == "--stats") {
            o.stats = true;
        } else if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--scene") {
            // In this chain of ifs, break leaves the for loop; value has already set the error by
            // then.
            if (!value(o.scene)) break;
        } else if (flag == "--open") {
            if (!value(o.openFile)) break;
        } else if (flag == "--frames") {
            int n = 0;
            if (!value(v)) break;
            if (!ParseInt(v, n) || n < 0) {
                result.error = "--frames wants a whole number of frames, not \"" + v + "\"";
                break;
            }
            o.frames = n;
        } else if (flag == "--fixed-dt") {
            float dt = 0;
            if (!value(v)) break;
            // Zero is refused because game time would stand still; exactly one second is still
            // accepted.
            if (!ParseFloat(v, dt) || dt <= 0.0f || dt > 1.0f) {
                result.error = "--fixed-dt wants seconds between 0 and 1, not \"" + v + "\"";
                break;
            }
            o.fixedDt = dt;
        } else if (flag == "--input") {
            if (!value(o.inputScript)) break;
        } else if (flag == "--screenshot" || flag == "--dump") {
            // These two flags add to a list each time they appear. For flags that store one value
            // the last one wins: "--scene A --scene B" opens B.
            LaunchOptions::FrameFile file;
            if (!value(v)) break;
            if (!ParseFrameFile(v, file)) {
                result.error = flag + " wants FRAME:PATH, not \"" + v + "\"";
                break;
            }
            (flag == "--dump" ? o.dumps : o.screenshots).push_back(file);
        } else if (flag == "--size") {
            LaunchOptions::WindowSize size;
            if (!value(v)) break;
            if (!ParseWindowSize(v, size)) {
                result.error = "--size wants WIDTHxHEIGHT, each " +
                               std::to_string(LaunchOptions::kSmallestSide) + " to " +
                               std::to_string(LaunchOptions::kLargestSide) + ", not \"" + v + "\"";
                break;
            }
            // Stored only once both sides have passed, so a half-read size never reaches the
            // options.
            o.windowSize = size;
        } else if (flag == "--data-dir") {
            if (!value(o.dataDir)) break;
        } else if (flag == "--log") {
            if (!value(o.logFile)) break;
        } else if (flag == "--ads") {
            if (!value(v)) break;
            std::optional<AdMode> mode = AdModeFromName(v);
            if (!mode) {
                result.error = "--ads wants card, test, none or fail, not \"" + v + "\"";
                break;
            }
            o.ads = *mode;
        } else if (flag == "--trace") {
            if (!value(o.traceFile)) break;
        } else {
            result.error = "unknown option \"" + flag + "\"";
            break;
        }
    }
    return result;
}

// The flags and the headless step of 1/60 are written out here by hand, so a change to the parser
// or to FrameDelta needs the same change in this text. The raw string keeps its line breaks and
// column spacing exactly as typed.
std::string LaunchUsage(const std::string& program) {
    return "usage: " + program + R"( [options]
  --headless              offscreen video and dummy audio; no display needed
  --scene NAME            open this scene instead of the first one
  --open FILE             the stage file the editor opens (with --scene Editor)
  --frames N              quit after N frames
  --fixed-dt SECONDS      advance exactly this much game time per frame (1/60 when headless)
  --input FILE            scripted events, one JSON object per line (see README)
  --screenshot FRAME:PATH write a PNG of what was drawn at the end of that frame (repeatable)
  --dump FRAME:PATH       write a JSON snapshot of every loaded scene at the end of that frame (repeatable)
  --size WIDTHxHEIGHT     window size, offscreen too (default 540x960); portrait shapes from
                          9:16 to 9:21 fill the window, others get black bars
  --data-dir DIR          keep preferences and saved data in DIR
  --log FILE              also write the log to FILE ("-": standard error); each run's log is
                          always in the data folder's logs/, the last five runs kept
  --verbose               also write the log to standard error
  --trace FILE            JSON lines of scene activations and log lines, by frame
  --debug-physics         draw colliders, fixtures and joints over the scene
  --stats                 a line a second on standard output: frame, update and draw times,
                          draw calls and pixels filled, averaged over the last 60 frames
  --ads card|test|none|fail
                          advertisements: a card over the game (default), paid at once with
                          nothing shown, never loaded, or every load failing
  --help                  this text
Frames are numbered from 1. The exit status is 2 for a bad command line or an unknown scene,
1 when a screenshot or dump could not be written.
)";
}

}  // namespace engine
