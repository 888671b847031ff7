/*
 * Feeds argument lists to the command line parser and compares the options, or the error text,
 * that come back. Accepted lines are checked field by field, refused ones by their whole message,
 * so rewording a message in the parser means changing the expected text here as well. Tables of
 * cases carry most of the edge values, and the bounds and mode names in them must move together
 * with the parser's own.
 */
#include "engine/app/launch_options.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(LaunchOptions, ReadsEveryFlag) {
    // Two --screenshot flags are given on purpose: a repeated flag adds an entry to the list
    // instead of replacing the earlier one.
    ParseResult r = ParseLaunchOptions({"--headless",
                                        "--scene",
                                        "3",
                                        "--frames",
                                        "60",
                                        "--fixed-dt",
                                        "0.02",
                                        "--input",
                                        "in.jsonl",
                                        "--screenshot",
                                        "30:/tmp/a.png",
                                        "--screenshot",
                                        "40:/tmp/b:c.png",
                                        "--dump",
                                        "10:/tmp/d.json",
                                        "--data-dir",
                                        "/tmp/data",
                                        "--log",
                                        "/tmp/log",
                                        "--trace",
                                        "/tmp/trace",
                                        "--debug-physics",
                                        "--verbose"});
    // Stops the test here when parsing failed, since the checks below would then only report
    // follow-on errors.
    ASSERT_EQ(r.error, "");
    const LaunchOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.debugPhysics);
    EXPECT_TRUE(o.verbose);
    EXPECT_EQ(o.scene, "3");
    EXPECT_EQ(o.frames, 60);
    // --headless is given too, so this also shows that an explicit delta of 0.02 wins over the
    // headless default of 1/60.
    EXPECT_FLOAT_EQ(*o.FrameDelta(), 0.02f);
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[1].frame, 40);
    // Only the first colon separates frame from path: "40:/tmp/b:c.png" gives frame 40 and keeps
    // the second colon in the path.
    EXPECT_EQ(o.screenshots[1].path, "/tmp/b:c.png");
    ASSERT_EQ(o.dumps.size(), 1u);
    EXPECT_EQ(o.dumps[0].path, "/tmp/d.json");
    EXPECT_EQ(o.dataDir, "/tmp/data");
}

TEST(LaunchOptions, FrameDeltaDefaultsToASixtiethWhenHeadless) {
    EXPECT_FLOAT_EQ(*ParseLaunchOptions({"--headless"}).options.FrameDelta(), 1.0f / 60.0f);
    // With neither --headless nor --fixed-dt there is no delta at all, which callers must read as
    // real time and not as zero.
    EXPECT_FALSE(ParseLaunchOptions({}).options.FrameDelta().has_value());
}

TEST(LaunchOptions, BadCommandLinesAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // "-1" is taken as the value of --frames and refused as a number, not mistaken for another
    // option. "nan" needs its own case because it compares false with both bounds, so a check that
    // only looks for values outside them would let it through. "12:" has a good frame but no path
    // after the colon.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames wants a whole number of frames, not \"ten\""},
        {{"--frames", "-1"}, "--frames wants a whole number of frames, not \"-1\""},
        {{"--fixed-dt", "0"}, "--fixed-dt wants seconds between 0 and 1, not \"0\""},
        {{"--fixed-dt", "nan"}, "--fixed-dt wants seconds between 0 and 1, not \"nan\""},
        {{"--screenshot", "a.png"}, "--screenshot wants FRAME:PATH, not \"a.png\""},
        {{"--dump", "12:"}, "--dump wants FRAME:PATH, not \"12:\""},
        {{"--fly"}, "unknown option \"--fly\""},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseLaunchOptions(c.args).error, c.error);
}

TEST(LaunchOptions, SizeTakesWidthByHeightWithinBounds) {
    EXPECT_FALSE(ParseLaunchOptions({"--headless"}).options.windowSize.has_value());
    struct Good {
        const char* text;
        int width;
        int height;
    };
    // The separator may be a small or a capital x, and 16x8192 puts one side on each bound to show
    // that both bounds are inclusive.
    const Good good[] = {
        {"540x960", 540, 960},
        {"540x1170", 540, 1170},
        {"1280X720", 1280, 720},
        {"16x8192", 16, 8192},
    };
    for (const Good& c : good) {
        // Names the failing text in the report, as the checks in the loop share the same lines.
        SCOPED_TRACE(c.text);
        ParseResult r = ParseLaunchOptions({"--size", c.text});
        ASSERT_EQ(r.error, "");
        // Must hold before the optional is dereferenced below.
        ASSERT_TRUE(r.options.windowSize.has_value());
        EXPECT_EQ(r.options.windowSize->width, c.width);
        EXPECT_EQ(r.options.windowSize->height, c.height);
    }
    // 15 and 8193 lie one step outside the bounds, and 99999999999 does not fit a 32-bit int. The
    // leading space and plus sign are there because common number readers such as strtol skip
    // them, while this option takes digits only.
    const char* bad[] = {"540",      "540x",      "x960",     "540x960x2", "540*960",
                         "0x960",    "-540x960",  "+540x960", "15x960",    "540x8193",
                         " 540x960", "540.5x960", "5e2x960",  "",          "99999999999x1"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseLaunchOptions({"--size", text}).error,
                  std::string("--size wants WIDTHxHEIGHT, each 16 to 8192, not \"") + text + "\"");
    }
    EXPECT_EQ(ParseLaunchOptions({"--size"}).error, "--size needs a value");
}

TEST(LaunchOptions, AdsTakeOneOfFourModesAndShowCardsByDefault) {
    EXPECT_EQ(ParseLaunchOptions({}).options.ads, AdMode::Card);
    // Turns each mode into its name and parses it back, so the parser and AdModeName must agree on
    // the spelling.
    for (AdMode mode : {AdMode::Card, AdMode::Test, AdMode::None, AdMode::Fail}) {
        ParseResult r = ParseLaunchOptions({"--ads", std::string(AdModeName(mode))});
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.options.ads, mode);
    }
    EXPECT_EQ(ParseLaunchOptions({"--ads", "real"}).error,
              "--ads wants card, test, none or fail, not \"real\"");
    EXPECT_EQ(ParseLaunchOptions({"--ads"}).error, "--ads needs a value");
    // The usage text has to list the modes in this exact form; a new mode needs a change here, in
    // the loop above and in the error text.
    EXPECT_NE(LaunchUsage("kerfwell").find("--ads card|test|none|fail"), std::string::npos);
}

}  // namespace
}  // namespace engine
