/*
 * Turns the JSON text of a stage into a StageFile and back, and moves that text to and from disk.
 * Reading is lenient: Reader takes one field after another, and a damaged value is reported and
 * dropped while the rest is kept. Text that is not JSON, a root that is not an object or a format
 * other than kStageFileFormat gives an empty stage instead. No reading function returns an error,
 * so a caller learns of trouble from hadProblems in the result and finds the details in the log.
 * Saving builds the whole text first and then replaces the target file atomically.
 */
#include "game/editor/stage_file.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/core/outside_json.hpp"
#include "engine/prefs/atomic_write.hpp"
#include "game/editor/object_templates.hpp"

namespace game {

namespace {

using nlohmann::json;

constexpr int kBallBShape = -2;
constexpr int kBallAShape = -1;
// Frames and coordinates beyond these are damage, not data.
constexpr double kLargestCoordinate = 100000.0;
// Both limits are themselves accepted: frame 1000000 passes, 1000001 does not.
constexpr int kLargestFrame = 1000000;

// Fills the StageFile it was given in place and keeps only a reference to it, so that object must
// outlive the reader.
class Reader {
public:
    explicit Reader(StageFile& file) : file_(file) {}

    // Records trouble without stopping anything; the calling method decides whether to go on. The
    // file's name starts the message, so it must be set beforehand.
    void Problem(const std::string& what) {
        file_.hadProblems = true;
        engine::Log::Warning(file_.name + ": " + what);
    }

    void Read(const json& root) {
        if (!root.is_object()) {
            Problem("holds a " + std::string(root.type_name()) + ", not a stage");
            return;
        }
        // The format is checked before the other fields, because their meaning depends on it. On a
        // mismatch they all keep their defaults.
        if (!ReadFormat(root)) return;
        ReadTitle(root);
        ReadObjectId(root);
        ReadBudget(root);
        ReadFlag(root, "fadeFragments", file_.fadeFragments);
        ReadFlag(root, "isFirstScene", file_.isFirstScene);
        ReadFlag(root, "published", file_.published);
        ReadObjects(root);
        ReadHint(root);
        ReadSolution(root);
        ReadChecks(root);
    }

private:
    bool ReadFormat(const json& root) {
        const auto format = root.find("format");
        // A number written as 1.0 is refused as well, since the JSON library does not count it as
        // an integer.
        if (format == root.end() || !format->is_number_integer()) {
            Problem("field \"format\" is missing or not a whole number; nothing is read");
            return false;
        }
        // Compared as long long, so a number too large for int is not cut down to one that happens
        // to match.
        if (format->get<long long>() != kStageFileFormat) {
            Problem("field \"format\" is " + format->dump() + ": made by another version, this game reads " +
                    std::to_string(kStageFileFormat) + "; nothing is read");
            return false;
        }
        return true;
    }

    // A missing title is normal and passes silently, as WriteStageFile leaves out an empty one.
    // Only a value of the wrong type is reported.
    void ReadTitle(const json& root) {
        const auto title = root.find("title");
        if (title == root.end()) return;
        if (title->is_string()) {
            file_.title = title->get<std::string>();
            return;
        }
        Problem("field \"title\" is " + title->dump() + ", not a text; the stage has no title");
    }

    // An empty objectId marks a stage to be saved as new, which is where both a missing and a
    // damaged id end up.
    void ReadObjectId(const json& root) {
        const auto id = root.find("objectId");
        if (id == root.end()) return;
        if (id->is_string()) {
            file_.objectId = id->get<std::string>();
            return;
        }
        Problem("field \"objectId\" is " + id->dump() + ", not a text; the stage is saved as new");
    }

    // Only kept for showing; a damaged entry is dropped, as the checks run again before publishing.
    void ReadChecks(const json& root) {
        const auto checks = root.find("checks");
        if (checks == root.end()) return;
        if (!checks->is_array()) {
            Problem("field \"checks\" is " + checks->dump() + ", not a list of checks");
            return;
        }
        for (const json& entry : *checks) {
            // Each contains test must come before its lookup: operator[] on a const JSON object
            // requires the key to exist.
            if (!entry.is_object() || !entry.contains("check") || !entry["check"].is_string() ||
                !entry.contains("passed") || !entry["passed"].is_boolean()) {
                Problem("checks: " + entry.dump() + " is not a check; left out");
                continue;
            }
            StageCheckLine line;
            line.check = entry["check"].get<std::string>();
            line.passed = entry["passed"].get<bool>();
            // The detail is optional, so a missing one, or one that is not a text, leaves it empty
            // and the check is still kept.
            if (entry.contains("detail") && entry["detail"].is_string())
                line.detail = entry["detail"].get<std::string>();
            file_.checks.push_back(std::move(line));
        }
    }

    void ReadBudget(const json& root) {
        const auto budget = root.find("possibleCut");
        // Accepts 0 to 1000, both included, and tests the range before narrowing to int. Values
        // such as -1, 2.5 or 1001 leave the default budget in place, and so does a missing field,
        // which is reported too.
        if (budget != root.end() && budget->is_number_integer() && budget->get<long long>() >= 0 &&
            budget->get<long long>() <= 1000) {
            file_.possibleCut = budget->get<int>();
            return;
        }
        Problem("field \"possibleCut\" is " +
                (budget == root.end() ? std::string("missing") : budget->dump()) + ", not a cut count; " +
                std::to_string(file_.possibleCut) + " cuts are given");
    }

    // An absent flag keeps its default silently. A number such as 1 is not taken for true: it is
    // reported and the default stays.
    void ReadFlag(const json& root, const char* key, bool& flag) {
        const auto value = root.find(key);
        if (value == root.end()) return;
        if (value->is_boolean()) {
            flag = value->get<bool>();
            return;
        }
        Problem("field \"" + std::string(key) + "\" is " + value->dump() + ", not true or false");
    }

    void ReadObjects(const json& root) {
        const auto objects = root.find("objects");
        if (objects == root.end()) {
            Problem("field \"objects\" is missing; the stage is empty");
            return;
        }
        const LayoutReadResult layout = ReadLayout(*objects);
        for (const RecordProblem& problem : layout.problems) {
            // When a record from a newer version ended the reading, the last problem is the one
            // that stopped it, and it gets no "left out" ending. It is recognised by its address,
            // which works because the loop refers to the vector's own elements. Testing
            // madeByNewerVersion first keeps the comparison to that case.
            const bool stops = layout.madeByNewerVersion && &problem == &layout.problems.back();
            Problem("objects, " + DescribeProblem(problem) + (stops ? "" : "; the record is left out"));
        }
        bool ballA = false;
        bool ballB = false;
        for (size_t i = 0; i < layout.records.size(); ++i) {
            const ObjRecordValues& record = layout.records[i];
            // A record can be well formed and still name a shape that this game has no template
            // for. The message uses recordIndices because i counts only the records that
            // ReadLayout let through, not their places in the file.
            if (!HasObjectTemplate(record.shapeIndex)) {
                Problem("objects, " +
                        DescribeProblem({layout.recordIndices[i], 0,
                                         std::to_string(record.shapeIndex) + " has no template"}) +
                        "; the record is left out");
                continue;
            }
            // Noted only after the template check, so a ball that was dropped does not count as
            // present.
            ballA = ballA || record.shapeIndex == kBallAShape;
            ballB = ballB || record.shapeIndex == kBallBShape;
            file_.objects.push_back(record);
        }
        // A missing ball is reported, but the stage is kept, so an unfinished one can still be
        // opened.
        if (!ballA) Problem("no \"Ball_A\" (shape -1) among the objects; the stage cannot be cleared");
        if (!ballB) Problem("no \"Ball_B\" (shape -2) among the objects; the stage cannot be cleared");
    }

    // Gives a point only if the value is a list of exactly two usable coordinates; half a point is
    // never returned. Reporting is left to the caller, which knows the line or cut concerned.
    std::optional<engine::Vector2> Point(const json& pair) {
        if (!pair.is_array() || pair.size() != 2) return std::nullopt;
        const std::optional<float> x = Coordinate(pair[0]);
        const std::optional<float> y = Coordinate(pair[1]);
        if (!x || !y) return std::nullopt;
        return engine::Vector2{*x, *y};
    }

    static std::optional<float> Coordinate(const json& value) {
        if (!value.is_number()) return std::nullopt;
        const double number = value.get<double>();
        // The test for a finite number is needed on its own, because NaN compares false with the
        // limit and would slip past it. Both tests run on the double, before it is narrowed to
        // float: -100000 is accepted, 100000.5 is not.
        if (!std::isfinite(number) || std::fabs(number) > kLargestCoordinate) return std::nullopt;
        return static_cast<float>(number);
    }

    // Frames are whole numbers from 0 up, so 12 is taken while 12.5 and -1 are not. The range is
    // tested as long long, before the value is narrowed to int.
    static std::optional<int> Frame(const json& entry, const char* key) {
        const auto value = entry.find(key);
        if (value == entry.end() || !value->is_number_integer()) return std::nullopt;
        const long long frame = value->get<long long>();
        if (frame < 0 || frame > kLargestFrame) return std::nullopt;
        return static_cast<int>(frame);
    }

    void ReadHint(const json& root) {
        const auto hint = root.find("hint");
        if (hint == root.end()) return;
        if (!hint->is_array()) {
            Problem("field \"hint\" is " + hint->dump() + ", not a list of lines");
            return;
        }
        for (size_t i = 0; i < hint->size(); ++i) {
            const json& line = (*hint)[i];
            std::optional<engine::Vector2> from;
            std::optional<engine::Vector2> to;
            // A line of the wrong length leaves both points unset and so ends in the same message
            // as a bad coordinate. For [0, 1, 4, 1] the points are (0, 1) and (4, 1).
            if (line.is_array() && line.size() == 4) {
                from = Point(json::array({line[0], line[1]}));
                to = Point(json::array({line[2], line[3]}));
            }
            if (!from || !to) {
                Problem("hint, line " + std::to_string(i) + ": " + line.dump() +
                        " is not four coordinates x1, y1, x2, y2; the line is left out");
                continue;
            }
            file_.hint.push_back({*from, *to});
        }
    }

    void ReadSolution(const json& root) {
        const auto solution = root.find("solution");
        if (solution == root.end()) return;
        if (!solution->is_array()) {
            Problem("field \"solution\" is " + solution->dump() + ", not a list of cuts");
            return;
        }
        for (size_t i = 0; i < solution->size(); ++i) {
            const json& cut = (*solution)[i];
            const std::string where = "solution, cut " + std::to_string(i) + ", field ";
            if (!cut.is_object()) {
                Problem("solution, cut " + std::to_string(i) + ": " + cut.dump() + " is not a cut; left out");
                continue;
            }
            const std::optional<int> press = Frame(cut, "press");
            const std::optional<int> release = Frame(cut, "release");
            const std::optional<engine::Vector2> from =
                cut.contains("from") ? Point(cut["from"]) : std::nullopt;
            const std::optional<engine::Vector2> to = cut.contains("to") ? Point(cut["to"]) : std::nullopt;
            // Names the first unusable field in the order press, release, from, to, so a cut with
            // several faults is reported once.
            const char* bad = !press ? "press" : !release ? "release" : !from ? "from" : !to ? "to" : nullptr;
            // Press and release may share a frame: press 30 with release 30 is kept, while release
            // 29 is refused and blamed on "release".
            if (!bad && *release < *press) bad = "release";
            if (bad) {
                // The message quotes the offending value as the file has it, or says "missing"
                // when the key is not there.
                Problem(where + "\"" + bad + "\" is " + (cut.contains(bad) ? cut[bad].dump() : "missing") +
                        "; the cut is left out");
                continue;
            }
            file_.solution.push_back({*press, *release, *from, *to});
        }
    }

    StageFile& file_;
};

}  // namespace

// Always returns a stage, if need be an empty one with hadProblems set. OutsideJsonFault hands
// back a fault raised while parsing or reading, so it can be dealt with here.
StageFile ParseStageFile(std::string_view text, const std::string& name) {
    StageFile file;
    file.name = name;
    Reader reader(file);
    const std::optional<engine::JsonFault> fault =
        engine::OutsideJsonFault([&] { reader.Read(json::parse(text)); });
    if (fault) {
        // Whatever was read before the fault is dropped: half a stage is no stage.
        file = StageFile{};
        // The reset also wiped the name, which Problem prints, so it is restored first. The reader
        // still refers to this same object, and its report sets hadProblems again.
        file.name = name;
        // A fault with a byte position comes from the JSON text itself; one without is worded as a
        // failure to read.
        reader.Problem((fault->byte ? "is not JSON: " : "cannot be read: ") + fault->message +
                       "; the stage is empty");
    }
    return file;
}

// Writes the fields in the fixed order below, which ordered_json preserves, so equal stages give
// equal text. Title, objectId, published, checks and a check's detail appear only when they hold
// something.
std::string WriteStageFile(const StageFile& file) {
    nlohmann::ordered_json root;
    root["format"] = kStageFileFormat;
    if (!file.title.empty()) root["title"] = file.title;
    if (!file.objectId.empty()) root["objectId"] = file.objectId;
    if (file.published) root["published"] = true;
    // Written even when it equals the default, because ReadBudget reports a missing budget as a
    // problem.
    root["possibleCut"] = file.possibleCut;
    root["fadeFragments"] = file.fadeFragments;
    root["isFirstScene"] = file.isFirstScene;
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (const ObjRecordValues& values : file.objects) {
        nlohmann::ordered_json record = nlohmann::ordered_json::array();
        for (double number : ToRecord(values)) record.push_back(number);
        objects.push_back(std::move(record));
    }
    root["objects"] = std::move(objects);
    nlohmann::ordered_json hint = nlohmann::ordered_json::array();
    for (const StageHintLine& line : file.hint) {
        // The order x1, y1, x2, y2 is the one ReadHint expects. A double holds each float exactly,
        // so narrowing it again on reading gives back the same value.
        hint.push_back({static_cast<double>(line.from.x), static_cast<double>(line.from.y),
                        static_cast<double>(line.to.x), static_cast<double>(line.to.y)});
    }
    root["hint"] = std::move(hint);
    nlohmann::ordered_json solution = nlohmann::ordered_json::array();
    for (const StageSolutionCut& cut : file.solution) {
        nlohmann::ordered_json entry;
        entry["press"] = cut.press;
        entry["release"] = cut.release;
        entry["from"] = {static_cast<double>(cut.from.x), static_cast<double>(cut.from.y)};
        entry["to"] = {static_cast<double>(cut.to.x), static_cast<double>(cut.to.y)};
        solution.push_back(std::move(entry));
    }
    root["solution"] = std::move(solution);
    if (!file.checks.empty()) {
        nlohmann::ordered_json checks = nlohmann::ordered_json::array();
        for (const StageCheckLine& line : file.checks) {
            nlohmann::ordered_json entry;
            entry["check"] = line.check;
            entry["passed"] = line.passed;
            if (!line.detail.empty()) entry["detail"] = line.detail;
            checks.push_back(std::move(entry));
        }
        root["checks"] = std::move(checks);
    }
    // A title typed with a broken sequence is written with a stand-in, not refused.
    return root.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// Returns false when the file could not be written; the reason goes to the log and, unless error
// is null, to the caller.
bool SaveStageFile(const std::string& path, const StageFile& file, std::string* error) {
    std::error_code made;
    const std::filesystem::path target(path);
    // A bare file name has no parent folder to create. A failure here is only remembered in made,
    // not thrown, and the write is still tried.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), made);
    const engine::AtomicWriteResult written =
        engine::WriteFileAtomically(target, WriteStageFile(file), engine::AtomicWrite::Replace);
    if (written.written) return true;
    // If the folder could not be made, that is the likelier cause of the failed write, so its
    // message is preferred over the writer's own.
    const std::string reason = made ? made.message() : written.error;
    engine::Log::Warning(path + ": the stage cannot be saved: " + reason);
    if (error) *error = reason;
    return false;
}

StageFile ReadStageFile(const std::string& path) {
    // Binary mode keeps line endings unconverted, so the byte position of a JSON fault matches the
    // file on disk.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        StageFile file;
        file.name = path;
        // The temporary reader works on file by reference, so hadProblems is already set in the
        // stage that is returned.
        Reader(file).Problem("cannot be opened; the stage is empty");
        return file;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseStageFile(text.str(), path);
}

}  // namespace game
