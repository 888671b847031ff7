/*
 * Checks that OutsideJsonFault turns the JSON library's exceptions into faults, reports nothing on
 * success and lets unrelated exceptions through. The parameterised cases share one parse-and-read
 * step and differ in the text and the expected fault.
 */
#include "engine/core/outside_json.hpp"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

using nlohmann::json;

struct FaultCase {
    const char* name;
    std::string text;
    // Part of the library's message that names the kind of fault.
    const char* kind;
    // True only for syntax errors, the one kind that carries a position.
    bool hasByte;
};

class OutsideJsonFaults : public ::testing::TestWithParam<FaultCase> {};

// Each text parses into an object whose "v" is read as a string, as a careless reader would.
TEST_P(OutsideJsonFaults, EveryLibraryErrorComesBackAsAFault) {
    const FaultCase& c = GetParam();
    std::string read;
    const std::optional<JsonFault> fault =
        OutsideJsonFault([&] { read = json::parse(c.text).at("v").get<std::string>(); });
    // Has to be an ASSERT, because the next lines dereference the optional.
    ASSERT_TRUE(fault.has_value());
    EXPECT_NE(fault->message.find(c.kind), std::string::npos) << fault->message;
    EXPECT_EQ(fault->byte.has_value(), c.hasByte);
    // The exception leaves before the assignment, so the target keeps its initial value.
    EXPECT_TRUE(read.empty());
}

// Faults arise at different stages: 1e400 exceeds a double's range of about 1.8e308 during
// parsing, while 5 parses well and fails only when read as a string.
INSTANTIATE_TEST_SUITE_P(
    OutsideJson, OutsideJsonFaults,
    ::testing::Values(FaultCase{"Truncated", R"({"v": )", "parse_error", true},
                      FaultCase{"NumberBeyondADouble", R"({"v": 1e400})", "out_of_range", false},
                      FaultCase{"NegativeNumberBeyondADouble", R"({"v": -1e400})", "out_of_range", false},
                      FaultCase{"MissingMember", R"({"w": "x"})", "out_of_range", false},
                      FaultCase{"AnotherType", R"({"v": 5})", "type_error", false},
                      FaultCase{"NotUtf8", "{\"v\": \"\xff\"}", "parse_error", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OutsideJson, WorkThatRunsThroughHasNoFault) {
    std::string read;
    EXPECT_FALSE(OutsideJsonFault([&] { read = json::parse(R"({"v": "x"})").at("v").get<std::string>(); }));
    EXPECT_EQ(read, "x");
}

TEST(OutsideJson, ErrorsOfOtherKindsAreNotTakenForBrokenInput) {
    // std::runtime_error does not derive from the library's exception class, so neither handler
    // catches it.
    EXPECT_THROW((void)OutsideJsonFault([] { throw std::runtime_error("a fault of the game"); }),
                 std::runtime_error);
}

}  // namespace
}  // namespace engine
