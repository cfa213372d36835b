// What the reader tests share: running a section over control-file text held
// in memory and catching its failure, a reader that only names a line and a
// file for messages, and small helpers to build and compare lines.
#pragma once

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "findings/template_match.h"
#include "scratch_folder.h"

#include "reader/frame/line_reader.h"
#include "reader/frame/read_context.h"
#include "reader/sections.h"
#include "store/control_file_store.h"
#include "text/strings.h"

namespace vcost::testing_support {

// Runs `f`; the message of the ReadFailure it throws, or "" when it throws
// none. Every fault carries the code of its message's template.
inline std::string failure_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const ReadFailure& e) {
    EXPECT_TRUE(message_fits_code(e.code, e.message)) << "code \"" << e.code << "\" for: " << e.message;
    return e.message;
  }
  return {};
}

// A reader that only supplies {line} (7) and {file} (case.vrn) to messages.
struct MessageSource {
  LineReader in;
  MessageSource() {
    in.set_display_name("case.vrn");
    in.set_line_number(7);
  }
};

// The blank-separated entries of a line, to compare what is left of a line
// whatever way an entry was taken out.
using Entries = std::vector<std::string>;
inline Entries entries(const std::string& line) {
  std::istringstream ss(line);
  Entries out;
  for (std::string w; ss >> w;) out.push_back(w);
  return out;
}

// `text` with " at line {line} of file case.vrn." after it, as many section
// messages end.
inline std::string at(int line, const std::string& text) {
  return text + " at line " + std::to_string(line) + " of file case.vrn.";
}

// Points `in` at `text`, from its first line on, as the file "case.vrn".
inline void open_case_text(LineReader& in, std::string_view text) {
  in.open_text(text);
  in.set_line_number(0);
  in.set_display_name("case.vrn");
}

// Reads the first line and lower-cases it, as the section before hands a
// header line over to the next.
inline void take_first_line(LineReader& in) {
  in.next_line();
  to_lower_ascii(in.current_line);
}

using Section = std::function<void(ReadContext&)>;

// Runs `section` over `text` with the store and reader of `ctx`; the failure
// message, or "" when the section reads through. The store keeps whatever the
// section wrote and the reader stays where the section left it.
inline std::string run_section(const Section& section, ReadContext& ctx, std::string text) {
  open_case_text(ctx.in, std::move(text));
  return failure_of([&] { section(ctx); });
}

// run_section with a reader of its own.
inline std::string run_section(const Section& section, VornData& d, std::string text) {
  LineReader in;
  ReadContext ctx{d, in};
  return run_section(section, ctx, std::move(text));
}

// What a reading left behind: the failure message (empty on success), the
// current line and the line counter.
struct SectionOutcome {
  std::string error;
  std::string current_line;
  long long line = 0;
};

// Reads `text` as the lines that follow the control data section: the first
// line is taken as the control data section leaves it, then the dispatch of
// the optional sections runs.
inline SectionOutcome read_optional_text(VornData& d, std::string text) {
  LineReader in;
  ReadContext ctx{d, in};
  SectionOutcome out;
  out.error = run_section(
      [](ReadContext& c) {
        take_first_line(c.in);
        read_optional_sections(c);
      },
      ctx, std::move(text));
  out.current_line = in.current_line;
  out.line = in.line_number();
  return out;
}

// Changes to a list of lines: (index from 0, the line that takes its place).
using LineChanges = std::vector<std::pair<std::size_t, std::string>>;

// `lines` with `changes` put in, each ended by a line feed.
inline std::string lines_with(std::vector<std::string> lines, const LineChanges& changes = {}) {
  for (const auto& [i, line] : changes) lines.at(i) = line;
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}

// A file of one line under the test's temporary folder; its path.
inline std::string temp_file(const std::string& name) {
  std::string path = ::testing::TempDir() + name;
  std::ofstream(path) << "x\n";
  return path;
}

// A file holding `content` in a folder of its own under the temporary
// folder, removed with the object. The path is empty when the file could not
// be written whole.
class TempFile {
 public:
  explicit TempFile(const std::string& content) : folder_("vcost_test") {
    if (folder_.path().empty()) return;
    const std::filesystem::path p = folder_.write("content", content);
    std::error_code ec;
    if (std::filesystem::file_size(p, ec) == content.size() && !ec) path_ = p.string();
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  ScratchFolder folder_;
  std::string path_;
};

// Restores the process-wide setting of the reading ways on every way out.
class ReadingSetting {
 public:
  ReadingSetting() : saved_(parallel_reading()) {}
  ~ReadingSetting() { parallel_reading() = saved_; }
  ReadingSetting(const ReadingSetting&) = delete;
  ReadingSetting& operator=(const ReadingSetting&) = delete;

 private:
  ParallelReading saved_;
};

}  // namespace vcost::testing_support
