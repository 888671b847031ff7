/*
 * Turns stored layouts, JSON arrays of number arrays, into typed records and back. ReadLayout goes
 * through the records in order, keeps the usable ones and collects a RecordProblem for what it
 * refuses, which DescribeProblem can turn into text for a message. In the other direction ToRecord
 * widens a typed record to ten doubles and DoubleArrayListToArrayList puts such records into JSON.
 * Nothing is kept between calls.
 */
#include "game/editor/stage_layout.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

namespace game {

namespace {

// Far beyond any stage (the world is about 40 by 70 units), yet exact in a float and an int, so
// every narrowing below is defined.
constexpr double kLargestMagnitude = 100000.0;

// The element as a double, or the reason it cannot be one.
std::optional<double> NumberAt(const nlohmann::json& record, int field, int index,
                               std::vector<RecordProblem>& problems) {
    // The field must lie below the record's size, as this operator does not check the index of a
    // const array.
    const nlohmann::json& element = record[field];
    if (!element.is_number()) {
        problems.push_back({index, field, element.dump() + " is not a number"});
        return std::nullopt;
    }
    const double value = element.get<double>();
    // Exactly 100000 passes in either sign. 1e39 is finite as a double and is caught by the
    // magnitude test, before a cast to float could overflow.
    if (!std::isfinite(value) || std::fabs(value) > kLargestMagnitude) {
        problems.push_back({index, field, element.dump() + " is out of range"});
        return std::nullopt;
    }
    return value;
}

// Negated so that NaN, which fails both comparisons, counts as out of range. The comparison is
// made in float: a stored 0.1 narrows to exactly kSmallestScale and passes, while as a double it
// would lie just below it.
bool ScaleOutOfRange(float scale) {
    return !(scale >= kSmallestScale && scale <= kLargestScale);
}

// Fixed text that has to be changed together with kSmallestScale and kLargestScale.
std::string ScaleRangeText() {
    return "0.1-200";
}

}  // namespace

// The order must match the indices ReadLayout uses. A missing scale becomes 1, 1, so a record read
// from 8 numbers leaves here with ten.
ObjRecord ToRecord(const ObjRecordValues& values) {
    const std::array<float, 2> scale = values.scale.value_or(std::array<float, 2>{1.0f, 1.0f});
    return {static_cast<double>(values.shapeIndex), static_cast<double>(values.x),
            static_cast<double>(values.y),          static_cast<double>(values.rotation),
            static_cast<double>(values.drawOrder),  static_cast<double>(values.speed),
            static_cast<double>(values.weight),     static_cast<double>(values.layerIndex),
            static_cast<double>(scale[0]),          static_cast<double>(scale[1])};
}

// Negative indices leave out their part of the place: {1, 8, m} gives record 1, field "scale x"
// and then m, while {-1, -1, m} gives m alone. A field needs a record before it, because its text
// begins with a comma.
std::string DescribeProblem(const RecordProblem& problem) {
    std::string where = problem.record < 0 ? std::string() : "record " + std::to_string(problem.record);
    if (problem.field >= 0) {
        where += ", field \"" + std::string(kRecordFieldNames[problem.field]) + "\"";
    }
    return where.empty() ? problem.message : where + ": " + problem.message;
}

// The order of the checks decides how a record is judged. Signs of a newer version are looked for
// before the minimum length, so [57, 0, 0] ends the reading as newer and is not merely left out as
// short. Records before the stop are kept.
LayoutReadResult ReadLayout(const nlohmann::json& layout) {
    LayoutReadResult result;
    if (!layout.is_array()) {
        result.problems.push_back(
            {-1, -1, "the layout is " + std::string(layout.type_name()) + ", not a list"});
        return result;
    }
    for (int index = 0; index < static_cast<int>(layout.size()); ++index) {
        const nlohmann::json& record = layout[index];
        if (!record.is_array()) {
            result.problems.push_back(
                {index, -1, "holds a " + std::string(record.type_name()) + ", not a list of numbers"});
            continue;
        }
        const int length = static_cast<int>(record.size());
        if (length > kRecordLength) {
            result.problems.push_back(
                {index, -1,
                 "has " + std::to_string(length) + " numbers: made by a newer version, reading stops"});
            result.madeByNewerVersion = true;
            return result;
        }
        // The shape is read from element 0 next, so an empty record has to be turned away first.
        if (length == 0) {
            result.problems.push_back({index, -1, "has no numbers"});
            continue;
        }
        const std::optional<double> shape = NumberAt(record, 0, index, result.problems);
        if (!shape) continue;
        // Only whole numbers are ever written; truncating 0.5 would make a pivot out of damage.
        if (*shape != std::trunc(*shape)) {
            result.problems.push_back({index, 0, record[0].dump() + " is not a whole number"});
            continue;
        }
        // Comes after the test for whole numbers: 57 ends the reading, but 57.5 counts as damage
        // and costs one record.
        if (static_cast<int>(*shape) >= kFirstNewerShapeIndex) {
            result.problems.push_back(
                {index, 0,
                 std::to_string(static_cast<int>(*shape)) + ": made by a newer version, reading stops"});
            result.madeByNewerVersion = true;
            return result;
        }
        if (length < kShortestRecord) {
            result.problems.push_back({index, -1,
                                       "has " + std::to_string(length) + " numbers, at least " +
                                           std::to_string(kShortestRecord) + " are needed"});
            continue;
        }
        std::array<double, kRecordLength> values{};
        values[0] = *shape;
        bool usable = true;
        // Goes on after a bad field, so a record with two unusable numbers reports both.
        for (int field = 1; field < length; ++field) {
            const std::optional<double> value = NumberAt(record, field, index, result.problems);
            usable = usable && value.has_value();
            if (value) values[field] = *value;
        }
        if (!usable) continue;

        ObjRecordValues read;
        read.shapeIndex = static_cast<int>(values[0]);
        read.x = static_cast<float>(values[1]);
        read.y = static_cast<float>(values[2]);
        read.rotation = static_cast<float>(values[3]);
        // Casts to int drop the fraction toward zero, 7.8 to 7 and -1.5 to -1; only the shape
        // index is held to whole numbers.
        read.drawOrder = static_cast<int>(values[4]);
        read.speed = static_cast<float>(values[5]);
        read.weight = static_cast<int>(values[6]);
        read.layerIndex = static_cast<int>(values[7]);
        // A record of nine numbers has its ninth checked as a number but not used, since a scale
        // needs both axes.
        if (length == kRecordLength) {
            read.scale = std::array<float, 2>{static_cast<float>(values[8]), static_cast<float>(values[9])};
            // Names the first bad axis only, so a record with both scales out of range gives one
            // problem, for field 8.
            const int bad = ScaleOutOfRange((*read.scale)[0])   ? 8
                            : ScaleOutOfRange((*read.scale)[1]) ? 9
                                                                : -1;
            if (bad >= 0) {
                result.problems.push_back({index, bad,
                                           record[bad].dump() + " is outside " + ScaleRangeText() +
                                               ", a shape the physics cannot hold"});
                continue;
            }
        }
        result.records.push_back(read);
        // Grows in step with records: if record 0 was left out, records[0] came from position 1.
        result.recordIndices.push_back(index);
    }
    return result;
}

// Numbers go in as doubles even when whole, so their JSON text keeps a decimal point: 5 is written
// as 5.0.
nlohmann::json Utility::DoubleArrayListToArrayList(const std::vector<ObjRecord>& list) {
    nlohmann::json out = nlohmann::json::array();
    for (const ObjRecord& record : list) {
        nlohmann::json numbers = nlohmann::json::array();
        for (double value : record) numbers.push_back(value);
        out.push_back(std::move(numbers));
    }
    return out;
}

// Strings lose their JSON quotes, so the string "5" and the number 5 give the same result.
std::vector<std::string> Utility::ArrayListToStringList(const nlohmann::json& list) {
    std::vector<std::string> out;
    for (const nlohmann::json& element : list) {
        out.push_back(element.is_string() ? element.get<std::string>() : element.dump());
    }
    return out;
}

}  // namespace game
