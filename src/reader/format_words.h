// The words and widths of the control-file format that more than one part
// of the reader needs: the widths at which names are compared, the words
// allowed at the positions of item and control data lines, the option words
// and keyword variables of the control data lines, and which section a
// header line begins. The section readers check against these tables; the
// census and the outline (the editor's navigation) read the same ones.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace vcost {

// The widths at which the reader compares names and words.
inline constexpr std::size_t kParameterNameWidth = 12;
inline constexpr std::size_t kGroupNameWidth = 12;
inline constexpr std::size_t kObservationNameWidth = 20;
inline constexpr std::size_t kWordWidth = 20;

// Parameter data lines: the transformation (entry 2) and the change limit
// (entry 3; "absolute(N)" is written with its index, and is not listed).
inline constexpr std::array<std::string_view, 4> kTransformations = {"none", "log", "fixed", "tied"};
inline constexpr std::array<std::string_view, 2> kChangeLimits = {"relative", "factor"};
// The group of a fixed or tied parameter that belongs to none.
inline constexpr std::string_view kNoGroup = "none";

// Parameter groups lines: INCTYP (entry 2), FORCEN (5), DERMTHD (7) and the
// split action (10).
inline constexpr std::array<std::string_view, 3> kIncrementTypes = {"relative", "absolute", "rel_to_max"};
inline constexpr std::array<std::string_view, 5> kForcen = {"switch", "always_2", "always_3", "switch_5", "always_5"};
inline constexpr std::array<std::string_view, 5> kDermthd = {"parabolic", "best_fit", "outside_pts", "minvar", "maxprec"};
inline constexpr std::array<std::string_view, 3> kSplitActions = {"smaller", "zero", "previous"};

// Control data lines 1 (RSTFLE, VORNMODE) and 3 (PRECIS, DPOINT). Of the
// modes, those VORN_MX runs.
inline constexpr std::array<std::string_view, 2> kRestart = {"restart", "norestart"};
inline constexpr std::array<std::string_view, 3> kModes = {"estimation", "regularisation", "pareto"};
inline constexpr std::array<std::string_view, 2> kPrecision = {"single", "double"};
inline constexpr std::array<std::string_view, 2> kDecimalPoint = {"point", "nopoint"};

// The option words and keyword variables (written NAME=value) that a control
// data line may hold anywhere among its entries, by line (1 to 8).
std::span<const std::string_view> control_line_option_words(int control_line);
std::span<const std::string_view> control_line_keywords(int control_line);

// The sections of a control file, as the census and the outline tell them
// apart.
enum class FileSection {
  none,  // before the first header
  control_data,
  parameter_groups,
  parameter_data,
  observation_groups,
  observation_data,
  model_command_line,
  model_input,
  model_output,
  model_input_output,
  prior_information,
  other,
};

// The section that a significant line (lower case, left-justified) begins,
// as the reader's header searches recognise it; FileSection::none for a
// line that begins none.
FileSection header_section(std::string_view lower_line);

// The section headers a modeller writes, in the order in which they stand
// in a control file (the optional ones included).
std::span<const std::string_view> section_headers();

// The words the format allows at entry `j` (from 1) of a line of `section`;
// `control_line` is the line's place in the control data section (from 1).
// Empty where the entry is no word of a fixed list.
std::span<const std::string_view> allowed_words(FileSection section, int control_line, int j);

}  // namespace vcost
