#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One placed object as it is stored: shape index, x, y, rotation in degrees, draw order, motor
// speed, weight, layer index, scale x, scale y. Always written with all ten.
using ObjRecord = std::array<double, 10>;

constexpr int kRecordLength = 10;
// Records of 8 or 9 numbers come from before the scale was stored and keep the template's.
constexpr int kShortestRecord = 8;
// Shape indices from here on belong to a newer version of the game.
constexpr int kFirstNewerShapeIndex = 50;
// The scales a record may give on either axis. Below, the physics refuses the shape as
// degenerate and stops the game; the top leaves room for the walls and ground strips the
// built-in stages stretch past the whole view (up to 60 on one axis), and stops a damaged number
// from making a shape thousands of units long.
constexpr float kSmallestScale = 0.1f;
constexpr float kLargestScale = 200.0f;

// The names that error messages give the record's fields, by index.
constexpr std::array<std::string_view, kRecordLength> kRecordFieldNames = {
    "shape index",    "position x", "position y",  "rotation", "draw order",
    "rotation speed", "weight",     "layer index", "scale x",  "scale y"};

// A record as the game uses it, each field narrowed as it is read back.
struct ObjRecordValues {
    int shapeIndex = 0;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    int drawOrder = 0;
    float speed = 0.0f;
    int weight = 1;
    int layerIndex = 1;
    // Empty for a record of 8 or 9 numbers.
    std::optional<std::array<float, 2>> scale;
};

// Something wrong with one record. Field is -1 when the record as a whole is at fault.
struct RecordProblem {
    int record = 0;
    int field = -1;
    std::string message;
};

// "record 2, field \"scale x\": \"big\" is not a number".
std::string DescribeProblem(const RecordProblem& problem);

struct LayoutReadResult {
    // The records that read, in layout order.
    std::vector<ObjRecordValues> records;
    // Their positions in the layout, for messages about a record further on.
    std::vector<int> recordIndices;
    // Every record left out, and the one that stopped the reading.
    std::vector<RecordProblem> problems;
    // A record of 11 or more numbers or a shape index of 50 or more stopped the reading there.
    bool madeByNewerVersion = false;
};

// Reads a layout in either of its stored forms: a JSON array of arrays of numbers, integers or
// not. Records that cannot be used are left out and named in problems; the reading stops at the
// first record from a newer version.
LayoutReadResult ReadLayout(const nlohmann::json& layout);

// The record a stage file or a layout stores for values read back: the same numbers, floats
// widened to double.
ObjRecord ToRecord(const ObjRecordValues& values);

// The project's small list conversions.
struct Utility {
    // The same numbers, each as a JSON double, in the same order: the form a layout is stored in.
    static nlohmann::json DoubleArrayListToArrayList(const std::vector<ObjRecord>& list);
    // Each element in its string form: strings as they are, anything else as JSON text.
    static std::vector<std::string> ArrayListToStringList(const nlohmann::json& list);
};

}  // namespace game
