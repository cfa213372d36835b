// A stand-in for the reading of a control file, for the language server's
// tests: faults come from markers in the text, so each test writes the
// faults it wants.
//   a line holding "BAD"            a fault on that line: "Bad line N."
//   "EXT name N"                    a fault on line N of the file `name`: "Bad entry in name."
//   "READ name"                     the file `name` is read (no fault)
//   "NOLINE"                        a fault that names no line: "No line."
//   "THROW"                         the reading fails with an exception
// The hover tells the number of faults and the settings it was read with.
#pragma once

#include <algorithm>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/analysis.h"
#include "text/path_names.h"

namespace vcost::lsp::testing {

inline std::string describe(const std::optional<double>& v) {
  if (!v) return "-";
  std::ostringstream s;
  s << *v;
  return s.str();
}

inline std::string describe(const std::optional<int>& v) { return v ? std::to_string(*v) : "-"; }

inline DocumentAnalysis fake_analysis(const DocumentInput& input) {
  DocumentAnalysis out;
  long long number = 0;
  std::size_t start = 0;
  while (start <= input.text.size()) {
    const std::size_t end = std::min(input.text.find('\n', start), input.text.size());
    const std::string_view line = input.text.substr(start, end - start);
    ++number;
    if (line.find("THROW") != std::string_view::npos) throw std::runtime_error("the reader failed");
    if (line.find("BAD") != std::string_view::npos) {
      out.faults.push_back({"Bad line " + std::to_string(number) + ".", number, ""});
    }
    if (line.find("NOLINE") != std::string_view::npos) out.faults.push_back({"No line.", std::nullopt, "elsewhere.csv"});
    if (const std::size_t ext = line.find("EXT "); ext != std::string_view::npos) {
      std::istringstream fields{std::string(line.substr(ext + 4))};
      std::string name;
      long long at = 0;
      fields >> name >> at;
      out.faults.push_back({"Bad entry in " + name + ".", at, name});
      out.files_read.push_back(join_path(folder_part(input.path, kNativePathStyle), name, kNativePathStyle));
    }
    if (const std::size_t read = line.find("READ "); read != std::string_view::npos) {
      const std::string name(line.substr(read + 5));
      out.files_read.push_back(join_path(folder_part(input.path, kNativePathStyle), name, kNativePathStyle));
    }
    if (end == input.text.size()) break;
    start = end + 1;
  }
  out.hover_markdown = std::to_string(out.faults.size()) + " faults; runtime " + describe(input.settings.runtime) +
                       ", agents " + describe(input.settings.agents) + ", rate " + describe(input.settings.rate) +
                       ", itn_override " + describe(input.settings.itn_override);
  return out;
}

}  // namespace vcost::lsp::testing
