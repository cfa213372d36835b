/*
 * Sorts header lines into file sections and answers from fixed tables which words may stand at a
 * given place. The section that header_section returns is the one allowed_words takes, together
 * with an entry number and, for control data, a line number. The lookups hand out views of
 * constant arrays that last for the whole run, so the caller owns nothing, and an empty view means
 * there is no table for that place.
 */
#include "reader/format_words.h"

#include "reader/frame/read_context.h"
#include "text/fixed_text.h"

namespace vcost {

namespace {

// The option words the control data readers take out of lines 3, 4, 6 and 8
// (option_words.cpp, and the DOAUI and DOSENREUSE slots of line 6).
constexpr std::array<std::string_view, 3> kLine3Words = {"obsreref", "noobsreref", "orr_not_first"};
constexpr std::array<std::string_view, 3> kLine4Words = {"lamforgive", "derforgive", "noderforgive"};
constexpr std::array<std::string_view, 5> kLine6Words = {"boundscale", "noboundscale", "noaui", "senreuse",
                                                         "nosenreuse"};
// The size is written out by hand: a word added without raising it does not compile, but a word
// removed without lowering it leaves an empty word at the end.
constexpr std::array<std::string_view, 14> kLine8Words = {
    "jcosaveitn", "nojcosaveitn", "reisaveitn", "noreisaveitn", "jcosave",    "nojcosave",   "verboserec",
    "noverboserec", "parsaveitn", "noparsaveitn", "parsaverun", "noparsaverun", "rrfsave", "norrfsave"};

// The keyword variables that keyword_variables.cpp takes out of lines 2, 4,
// 6 and 7.
constexpr std::array<std::string_view, 4> kLine2Keywords = {"fileparfile", "nparsec", "nparfile", "nequation"};
constexpr std::array<std::string_view, 4> kLine4Keywords = {"run_slow_fac", "run_abandon_fac", "uptestlim",
                                                            "uptestmin"};
constexpr std::array<std::string_view, 3> kLine6Keywords = {"jcowarnthresh", "jcozerothresh", "zerosenval"};
constexpr std::array<std::string_view, 2> kLine7Keywords = {"hardstophours", "softstophours"};

// Holds more headers than header_section tells apart: "* lsqr" or "* pareto", for example, comes
// out there as FileSection::other.
constexpr std::array<std::string_view, 17> kSectionHeaders = {
    "* control data",
    "* singular value decomposition",
    "* lsqr",
    "* sensitivity reuse",
    "* svd assist",
    "* parameter groups",
    "* parameter data",
    "* observation groups",
    "* observation data",
    "* model command line",
    "* model input/output",
    "* model input",
    "* model output",
    "* prior information",
    "* regularisation",
    "* pareto",
    "* distribution files",
};

}  // namespace

std::span<const std::string_view> control_line_option_words(int control_line) {
  switch (control_line) {
    case 3:
      return kLine3Words;
    case 4:
      return kLine4Words;
    case 6:
      return kLine6Words;
    case 8:
      return kLine8Words;
    default:
      return {};
  }
}

std::span<const std::string_view> control_line_keywords(int control_line) {
  switch (control_line) {
    case 2:
      return kLine2Keywords;
    case 4:
      return kLine4Keywords;
    case 6:
      return kLine6Keywords;
    case 7:
      return kLine7Keywords;
    default:
      return {};
  }
}

// The first test that matches decides, so the narrower headers must stand before the wider ones.
FileSection header_section(std::string_view line) {
  // Only the stems are compared, so the ending is free: "* parameter groups" and "* parameter
  // group" both match.
  if (starts_with(line, "* parameter gro") || starts_with(line, "* group definit")) return FileSection::parameter_groups;
  if (holds_header(line, "* control data")) return FileSection::control_data;
  if (holds_header(line, "* parameter data")) return FileSection::parameter_data;
  if (holds_header(line, "* observation groups")) return FileSection::observation_groups;
  // Shorter than the groups header and contained in it, so it has to be asked second.
  if (holds_header(line, "* observation")) return FileSection::observation_data;
  if (holds_header(line, "* model command line")) return FileSection::model_command_line;
  // "* model input/output" begins with this text too; "/output" found anywhere in the line tells
  // the two apart.
  if (holds_header(line, "* model input")) {
    return line.find("/output") != std::string_view::npos ? FileSection::model_input_output : FileSection::model_input;
  }
  if (holds_header(line, "* model output")) return FileSection::model_output;
  if (holds_header(line, "* prior information")) return FileSection::prior_information;
  // Has to follow the named headers, which also start with an asterisk and would otherwise end up
  // here.
  if (starts_with(line, "*")) return FileSection::other;
  return FileSection::none;
}

std::span<const std::string_view> section_headers() { return kSectionHeaders; }

std::span<const std::string_view> allowed_words(FileSection section, int control_line, int j) {
  switch (section) {
    case FileSection::parameter_data:
      if (j == 2) return kTransformations;
      if (j == 3) return kChangeLimits;
      return {};
    case FileSection::parameter_groups:
      if (j == 2) return kIncrementTypes;
      if (j == 5) return kForcen;
      if (j == 7) return kDermthd;
      if (j == 10) return kSplitActions;
      return {};
    case FileSection::control_data:
      if (control_line == 1 && j == 1) return kRestart;
      if (control_line == 1 && j == 2) return kModes;
      if (control_line == 3 && j == 3) return kPrecision;
      if (control_line == 3 && j == 4) return kDecimalPoint;
      return {};
    default:
      return {};
  }
}

}  // namespace vcost
