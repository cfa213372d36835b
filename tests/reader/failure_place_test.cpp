// Where a failure places its fault: the line and file filled into the
// message's template, never anything read out of the message's text.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "reader/frame/line_reader.h"
#include "reader/read_control_file.h"
#include "store/control_file_store.h"
#include "reader_test_support.h"

namespace vcost {
namespace {

using namespace testing_support;

struct PlaceCase {
  const char* name;
  std::string_view tmpl;
  std::optional<long long> line;
  std::optional<std::string> file;
};

TEST(FailurePlace, RecordsTheLineAndFileFilledIn) {
  const PlaceCase cases[] = {
      {"line and file", msg::kInsufficientEntries, 7, "case.vrn"},
      {"file only", msg::kUnexpectedEnd, std::nullopt, "case.vrn"},
      {"line only: the file it belongs to goes with it", "[Line {line} of VORN control file] ", 7, "case.vrn"},
      {"neither", msg::kNoMemory, std::nullopt, std::nullopt},
      {"a literal line number is text", "Cannot open file x cited at line 9 of VORN control file.", std::nullopt,
       std::nullopt},
  };
  MessageSource src;
  for (const PlaceCase& c : cases) {
    const ReadFailure f = src.in.failure(c.tmpl);
    EXPECT_EQ(f.message, src.in.format(c.tmpl)) << c.name;
    EXPECT_EQ(f.line, c.line) << c.name;
    EXPECT_EQ(f.file, c.file) << c.name;
  }
}

TEST(FailurePlace, EchoedValuesAreNotPlaces) {
  MessageSource src;
  const ReadFailure f = src.in.failure(msg::kUnrecognisedParameter, {{"name", "line 0 of {file}"}});
  EXPECT_EQ(f.message, "Unrecognised parameter \"line 0 of {file}\" at line 7 of file case.vrn.");
  EXPECT_EQ(f.line, 7);
  EXPECT_EQ(f.file, "case.vrn");
}

TEST(FailurePlace, PlainFailuresNameNoPlace) {
  try {
    fail_with("Some fault.");
  } catch (const ReadFailure& f) {
    EXPECT_EQ(f.message, "Some fault.");
    EXPECT_FALSE(f.line.has_value());
    EXPECT_FALSE(f.file.has_value());
  }
}

TEST(FailurePlace, AMessageThatNamesItsFileByNameGivesThatFile) {
  try {
    fail_naming_file("Cannot open observation data file obs.dat", "obs.dat", "calib/obs.dat");
  } catch (const ReadFailure& f) {
    EXPECT_EQ(f.message, "Cannot open observation data file obs.dat");
    EXPECT_FALSE(f.line.has_value());
    EXPECT_EQ(f.file, "obs.dat");
    EXPECT_EQ(f.path, "calib/obs.dat");
    EXPECT_FALSE(f.ends_reading);
  }
}

}  // namespace
}  // namespace vcost
