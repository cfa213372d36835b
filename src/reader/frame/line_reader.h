// Line-by-line reading of a text file with the control file's rules.
//
// A file is read sequentially through a fixed buffer, so memory does not
// follow the file's size. Each line is cut at 2000 characters; a carriage
// return just before the line feed is not part of the line; a last line
// without a final line feed is still a line. Every line read, skipped or not,
// adds 1 to the line counter that messages quote.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "findings/finding.h"
#include "findings/finding_table.h"
#include "platform/file.h"
#include "store/store_arrays.h"
#include "text/fields.h"
#include "text/message_format.h"

namespace vcost {

constexpr std::size_t kMaxLineLength = 2000;

// A fault found in a control file or a file it names: the whole message and
// where it arose. A section reader throws it; read_control_file returns it among
// the faults it found.
struct ReadFailure {
  std::string message;
  // The code of the message's template in the table of findings
  // (findings/finding_table.h).
  std::string_view code;
  // The line the fault lies on: the {line} filled into the message, when its
  // template has one; for a fault about a file that the control file names,
  // the control file's line naming it (the message need not quote it).
  std::optional<long long> line;
  // The {file} filled into the message, as the message shows it; also set
  // when only {line} was filled, since a line number belongs to a file, and
  // for a message that names its file by name.
  std::optional<std::string> file;
  // The name the file was opened by, when the fault lies in a file that the
  // reader opened (the control file, an observation data file, a schedule
  // file): front ends place the fault in that file.
  std::optional<std::string> path;
  // The entry at fault in that line, where the check concerns one entry;
  // nothing for the whole line. A fault about a file that the control file
  // names lies on the line naming it, these columns on the name.
  std::optional<Columns> columns;
  // Mends that the file's own lines show.
  std::vector<Fix> fixes;
  // Places elsewhere that bear on it, for front ends that place findings.
  std::vector<RelatedPlace> related;
  // The fault ends the reading even where it arises among the checks of an
  // item line (the end of the file, a count the lines exceed).
  bool ends_reading = false;
};

// The fault of `finding`, its placeholders filled from `values`, naming no
// line or file.
ReadFailure plain_failure(const finding::FindingTemplate& finding, std::initializer_list<MessageValue> values = {});
// Throws plain_failure(finding, values).
[[noreturn]] void fail_with(const finding::FindingTemplate& finding, std::initializer_list<MessageValue> values = {});
[[noreturn]] void fail_with(ReadFailure failure);
// fail_with for a fault that ends the reading wherever it arises.
[[noreturn]] void fail_ending_with(const finding::FindingTemplate& finding);
// Throws the fault of `finding` (placeholders filled from `values`), whose
// message names the file `file` by name (as shown in the message) and no
// line of it; `path` is the name the file was or would be opened by.
[[noreturn]] void fail_naming_file(const finding::FindingTemplate& finding, std::initializer_list<MessageValue> values,
                                   std::string file, std::string path);

// The columns, in a line as it stands in its file, of `entry`: a part of
// `line`, which is that line without its first `lead` characters (blanks).
// Nothing when `entry` is empty or not a part of `line`.
std::optional<Columns> columns_in_line(std::string_view line, std::size_t lead, std::string_view entry);

// Where a file's name stands in the file that names it: the line and the
// name's columns there, kept when the name is read for the faults about that
// file found later (see LineReader::naming_place).
struct NamingPlace {
  long long line = 0;  // 0: not known
  std::optional<Columns> columns;
};

// A line of a file as the reader takes it: `raw` (without its line feed) cut
// at 2000 characters, a carriage return just before the line feed dropped.
// For a line longer than that, `raw` need hold no more than its first 2001
// characters.
std::string_view line_as_read(std::string_view raw);

// line_as_read, then is_skipped_line: false when the line is a blank or comment
// line; otherwise `line` becomes the line left-justified and without its
// trailing comment, as every check reads it.
bool significant_line(std::string_view raw, std::string_view& line, bool may_hold_hash = true);

// How the long sections are read. A large file on a machine with a second
// core has its runs of item lines checked on two threads (see
// parallel_lines.h); anything else is read line by line on the calling
// thread. Process-wide; tests and fuzzers change it to compare both ways.
struct ParallelReading {
  bool enabled = false;                      // set from the number of cores
  std::size_t min_file_bytes = 8u << 20;     // a smaller file starts no thread
  std::size_t buffer_bytes = 4u << 20;       // the buffer of such a file: one round
  std::size_t min_round_bytes = 256u << 10;  // fewer whole lines buffered: read in order
};
ParallelReading& parallel_reading();

class LineReader {
 public:
  enum class Raw { line, end, error };

  LineReader() = default;
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Opens a file for reading; false when it cannot be opened.
  bool open(const std::string& path);
  // The name the file was opened by (empty for text given by open_text
  // unless set).
  const std::string& path() const { return path_; }
  void set_path(std::string path) { path_ = std::move(path); }
  // Reads from text held in memory instead of a file (copied once into the
  // reader's buffer).
  void open_text(std::string_view text);
  void close();
  bool is_open() const { return file_.is_open() || text_mode_; }

  // The file's name as messages show it ({file}).
  void set_display_name(std::string name) { display_name_ = std::move(name); }
  const std::string& display_name() const { return display_name_; }

  // Adds 1 to the line counter and reads one line into current_line, as it stands.
  Raw read_raw();

  // Passes current_line, as read_raw left it, through is_skipped_line: false when the
  // line is to be skipped; otherwise current_line becomes the line that is_skipped_line
  // leaves, left-justified and without its trailing comment, which is the line every
  // later test reads.
  bool keep_line();

  // The shared rule for the next line: reads lines (each counted) until one
  // that is_skipped_line keeps; that line, left-justified and without its trailing
  // comment, is in current_line. Fails at a read error and at the end of the file.
  void next_line();

  // Whether the long sections of this file are checked on two threads.
  bool parallel() const { return parallel_; }

  // The unread whole lines in the buffer (each ending in a line feed), after
  // the buffer was filled as far as it goes. Nothing is counted or consumed.
  std::string_view buffered_lines();
  // The unread bytes the buffer holds now, without reading more: a glimpse of
  // the lines ahead, for hints. Nothing is counted or consumed.
  std::string_view unread_bytes() const { return {buf_.data() + pos_, len_ - pos_}; }
  // Consumes `bytes` of what buffered_lines gave, holding `lines` lines.
  void skip(std::size_t bytes, long long lines) {
    pos_ += bytes;
    line_ += lines;
  }

  // Significant lines that a search for a header passed over without a look.
  long long passed_over = 0;

  long long line_number() const { return line_; }
  void set_line_number(long long n) { line_ = n; }

  // The current line. Sections may change it in place.
  std::string current_line;
  // The characters that left-justification took from the front of the
  // current line (blanks): a position in current_line plus this is its
  // position in the line as it stands in the file.
  std::size_t lead = 0;

  // The columns, in the line as it stands in the file, of `entry`: a part of
  // current_line (a field of it, unchanged in length since the line was
  // read). Nothing when `entry` is empty or not a part of current_line.
  std::optional<Columns> columns_of(std::string_view entry) const;

  // The place of a file name that stands on the current line as `name`, a
  // part of current_line (see columns_of).
  NamingPlace naming_place(std::string_view name) const { return {line_, columns_of(name)}; }

  // The fault of `finding`, its placeholders filled from `values` alone,
  // about a file that this reader's file names at `place`: it lies on that
  // line of this file, on the name's columns.
  ReadFailure naming_failure(const finding::FindingTemplate& finding, std::initializer_list<MessageValue> values,
                             const NamingPlace& place) const;
  [[noreturn]] void fail_naming(const finding::FindingTemplate& finding, std::initializer_list<MessageValue> values,
                                const NamingPlace& place) const;

  // Messages used by next_line; a reader of another file may change them.
  const finding::FindingTemplate* read_error = &finding::kReadError;
  const finding::FindingTemplate* end = &finding::kUnexpectedEnd;

  // `tmpl` with {line} and {file} of this reader and the extra values filled.
  std::string format(std::string_view tmpl, std::initializer_list<MessageValue> extra = {}) const;
  // The fault of `finding`: its message as format gives it, with its code
  // and the line and file that were filled in.
  ReadFailure failure(const finding::FindingTemplate& finding, std::initializer_list<MessageValue> extra = {}) const;
  // The fault whose message is `prefix` (filled as format fills it)
  // followed by `message` as it stands; `code` is the code of `message`.
  ReadFailure prefixed_failure(std::string_view prefix, std::string_view code, std::string_view message) const;
  [[noreturn]] void fail(const finding::FindingTemplate& finding, std::initializer_list<MessageValue> extra = {}) const;
  // fail for a fault that concerns one entry of the current line: `entry`,
  // a part of current_line (see columns_of).
  [[noreturn]] void fail_at(std::string_view entry, const finding::FindingTemplate& finding,
                            std::initializer_list<MessageValue> extra = {}) const;
  // failure, placed on `entry` of the current line.
  ReadFailure failure_at(std::string_view entry, const finding::FindingTemplate& finding,
                         std::initializer_list<MessageValue> extra = {}) const;
  // fail for a fault that ends the reading wherever it arises.
  [[noreturn]] void fail_ending(const finding::FindingTemplate& finding,
                                std::initializer_list<MessageValue> extra = {}) const;
  [[noreturn]] void insufficient_entries() const { fail(finding::kInsufficientEntries); }
  [[noreturn]] void illegal_entry() const { fail(finding::kIllegalEntry); }
  [[noreturn]] void illegal_entry_plain() const { fail(finding::kIllegalEntryPlain); }
  // The illegal entry (VORNCHEK form, or plain) placed on `entry`.
  [[noreturn]] void illegal_entry_at(std::string_view entry) const { fail_at(entry, finding::kIllegalEntry); }
  [[noreturn]] void illegal_entry_plain_at(std::string_view entry) const {
    fail_at(entry, finding::kIllegalEntryPlain);
  }

  // Entry j of the fields of a line read as an integer or a real (read_number);
  // a field that does not read gives the illegal entry (VORNCHEK form),
  // placed on that entry when `f` splits current_line.
  int int_entry(const LineFields& f, int j) const;
  double real_entry(const LineFields& f, int j) const;
  // The same check where the value is not kept: it is not worked out.
  void check_real_entry(const LineFields& f, int j) const;

 private:
  template <bool kValue>
  double read_real_entry(const LineFields& f, int j) const;
  bool refill();
  void top_up();
  // The fault of message `message` (from template `tmpl`) with code `code`,
  // placed where `tmpl` names this reader's line and file.
  ReadFailure placed_failure(std::string_view tmpl, std::string_view code, std::string message) const;

  platform::InputFile file_;
  bool text_mode_ = false;
  // Whether the line read_raw read last may hold a "#" (false only when it saw none).
  bool line_may_hold_hash_ = true;
  bool at_eof_ = false;
  bool read_failed_ = false;
  bool parallel_ = false;
  // A mapped block where large: its pages are made ready in a few calls.
  detail::TrivialBuffer<char> buf_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  long long line_ = 0;
  std::string display_name_;
  std::string path_;
};

}  // namespace vcost
