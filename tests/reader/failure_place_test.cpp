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

// One row of the table below. The template is held by reference, so it has to outlive the row; an
// empty line or file means that the failure must not name one.
struct PlaceCase {
  const char* name;
  const finding::FindingTemplate& finding;
  std::optional<long long> line;
  std::optional<std::string> file;
};

TEST(FailurePlace, RecordsTheLineAndFileFilledIn) {
  const PlaceCase cases[] = {
      {"line and file", finding::kInsufficientEntries, 7, "case.vrn"},
      {"file only", finding::kUnexpectedEnd, std::nullopt, "case.vrn"},
      {"neither", finding::kNoMemory, std::nullopt, std::nullopt},
      {"a literal line number is text", finding::kScheduleCannotOpen, std::nullopt, std::nullopt},
  };
  MessageSource src;
  for (const PlaceCase& c : cases) {
    const ReadFailure f = src.in.failure(c.finding);
    EXPECT_EQ(f.message, src.in.format(c.finding.text)) << c.name;
    EXPECT_EQ(f.code, c.finding.code) << c.name;
    EXPECT_EQ(f.line, c.line) << c.name;
    EXPECT_EQ(f.file, c.file) << c.name;
  }
}

// The prefix is formatted but the message after it is appended as it is, so its "{line}" survives.
// The code is passed separately and comes from the equation finding, not from the prefix.
TEST(FailurePlace, APrefixNamingTheLinePlacesTheMessageAfterIt) {
  MessageSource src;
  const ReadFailure f =
      src.in.prefixed_failure(finding::kEquationLinePrefix, finding::kEquationFunctionName.code,
                              "Error in equation: illegal function name  \"{line}\".");
  EXPECT_EQ(f.message, "[Line 7 of VORN control file] Error in equation: illegal function name  \"{line}\".");
  EXPECT_EQ(f.code, "EQ06");
  EXPECT_EQ(f.line, 7) << "the line only: the file it belongs to goes with it";
  EXPECT_EQ(f.file, "case.vrn");
}

TEST(FailurePlace, EchoedValuesAreNotPlaces) {
  MessageSource src;
  const ReadFailure f = src.in.failure(finding::kUnrecognisedParameter, {{"name", "line 0 of {file}"}});
  EXPECT_EQ(f.message, "Unrecognised parameter \"line 0 of {file}\" at line 7 of file case.vrn.");
  EXPECT_EQ(f.line, 7);
  EXPECT_EQ(f.file, "case.vrn");
}

// fail_with is given no line reader, so there is no current line or file to record.
TEST(FailurePlace, PlainFailuresNameNoPlace) {
  try {
    fail_with(finding::kTiedWithoutParent, {{"name", "p1"}});
  } catch (const ReadFailure& f) {
    EXPECT_EQ(f.message,
              "Tied parameter \"p1\" has not been assigned a parent parameter in \"parameter data\" section of VORN "
              "control file.");
    EXPECT_EQ(f.code, "PD15");
    EXPECT_FALSE(f.line.has_value());
    EXPECT_FALSE(f.file.has_value());
  }
}

// The file is recorded as the message spells it, while path keeps the folder. This failure also
// leaves ends_reading false.
TEST(FailurePlace, AMessageThatNamesItsFileByNameGivesThatFile) {
  try {
    fail_naming_file(finding::kObservationFileCannotOpen, {{"name", "obs.dat"}}, "obs.dat", "calib/obs.dat");
  } catch (const ReadFailure& f) {
    EXPECT_EQ(f.message, "Cannot open observation data file obs.dat");
    EXPECT_EQ(f.code, "OB07");
    EXPECT_FALSE(f.line.has_value());
    EXPECT_EQ(f.file, "obs.dat");
    EXPECT_EQ(f.path, "calib/obs.dat");
    EXPECT_FALSE(f.ends_reading);
  }
}

}  // namespace
}  // namespace vcost
