#include "reader/frame/line_reader.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "text/find_byte.h"
#include "text/fixed_text.h"
#include "text/numbers.h"
#include "text/strings.h"

namespace vcost {

namespace {
constexpr std::size_t kBufferSize = 1 << 18;
constexpr std::size_t kMinBufferSize = 1 << 12;
}

ReadFailure plain_failure(const finding::FindingTemplate& finding, std::initializer_list<MessageValue> values) {
  ReadFailure f;
  f.message = format_message(finding.text, values);
  f.code = finding.code;
  return f;
}

void fail_with(const finding::FindingTemplate& finding, std::initializer_list<MessageValue> values) {
  throw plain_failure(finding, values);
}

void fail_with(ReadFailure failure) { throw std::move(failure); }

void fail_ending_with(const finding::FindingTemplate& finding) {
  ReadFailure f = plain_failure(finding);
  f.ends_reading = true;
  throw std::move(f);
}

void fail_naming_file(const finding::FindingTemplate& finding, std::initializer_list<MessageValue> values,
                      std::string file, std::string path) {
  ReadFailure f = plain_failure(finding, values);
  f.file = std::move(file);
  f.path = std::move(path);
  throw std::move(f);
}

std::string_view line_as_read(std::string_view raw) {
  // A carriage return is dropped only from a line that is not cut.
  if (raw.size() <= kMaxLineLength) {
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    return raw;
  }
  return raw.substr(0, kMaxLineLength);
}

bool significant_line(std::string_view raw, std::string_view& line, bool may_hold_hash) {
  line = line_as_read(raw);
  return !is_skipped_line(line, may_hold_hash);
}

ParallelReading& parallel_reading() {
  static ParallelReading setting = [] {
    ParallelReading p;
    p.enabled = std::thread::hardware_concurrency() >= 2;
    return p;
  }();
  return setting;
}

LineReader::~LineReader() { close(); }

bool LineReader::open(const std::string& path) {
  close();
  // Only regular files (and folders, whose reading then fails) open, never a
  // device or a pipe that could deliver endless input or stall the run.
  if (!file_.open(path)) return false;
  path_ = path;
  // A small file gets a buffer of its own size: most files read here are a
  // few kilobytes, and a run opens several of them.
  const std::uint64_t size = file_.size();
  const ParallelReading& setting = parallel_reading();
  parallel_ = setting.enabled && size >= setting.min_file_bytes;
  // A large file read on two threads is read in rounds of one buffer each.
  const std::size_t largest = parallel_ ? std::max(setting.buffer_bytes, kMinBufferSize) : kBufferSize;
  const std::size_t wanted = size < largest ? static_cast<std::size_t>(size) + 1 : largest;
  buf_.resize(std::clamp(wanted, kMinBufferSize, largest), '\0');
  pos_ = len_ = 0;
  at_eof_ = read_failed_ = false;
  return true;
}

void LineReader::open_text(std::string_view text) {
  close();
  buf_.resize(text.size(), '\0');
  if (!text.empty()) std::memcpy(buf_.data(), text.data(), text.size());
  pos_ = 0;
  len_ = buf_.size();
  text_mode_ = true;
  at_eof_ = true;
  read_failed_ = false;
  const ParallelReading& setting = parallel_reading();
  parallel_ = setting.enabled && len_ >= setting.min_file_bytes;
}

void LineReader::close() {
  file_.close();
  text_mode_ = false;
  parallel_ = false;
  buf_ = detail::TrivialBuffer<char>();
  pos_ = len_ = 0;
  path_.clear();
}

// Moves the unread bytes to the front of the buffer and reads more after
// them. False when nothing more can be read (end of file or read error).
bool LineReader::refill() {
  if (at_eof_ || !file_.is_open()) return false;
  if (pos_ > 0) {
    std::memmove(buf_.data(), buf_.data() + pos_, len_ - pos_);
    len_ -= pos_;
    pos_ = 0;
  }
  if (len_ == buf_.size()) buf_.resize(buf_.size() * 2, '\0');
  std::size_t got = 0;
  switch (file_.read(buf_.data() + len_, buf_.size() - len_, got)) {
    case platform::InputFile::Read::data:
      len_ += got;
      return true;
    case platform::InputFile::Read::error:
      read_failed_ = true;
      break;
    case platform::InputFile::Read::end:
      break;
  }
  at_eof_ = true;
  return false;
}

// Moves the unread bytes to the front and reads until the buffer is full or
// the file ends; a read error is met again, in order, by read_raw.
void LineReader::top_up() {
  if (at_eof_ || !file_.is_open()) return;
  if (pos_ > 0) {
    std::memmove(buf_.data(), buf_.data() + pos_, len_ - pos_);
    len_ -= pos_;
    pos_ = 0;
  }
  while (len_ < buf_.size()) {
    std::size_t got = 0;
    const platform::InputFile::Read r = file_.read(buf_.data() + len_, buf_.size() - len_, got);
    if (r == platform::InputFile::Read::data) {
      len_ += got;
      continue;
    }
    if (r == platform::InputFile::Read::error) read_failed_ = true;
    at_eof_ = true;
    return;
  }
}

std::string_view LineReader::buffered_lines() {
  top_up();
  const std::string_view unread(buf_.data() + pos_, len_ - pos_);
  const std::size_t last = unread.rfind('\n');
  return last == std::string_view::npos ? std::string_view{} : unread.substr(0, last + 1);
}

LineReader::Raw LineReader::read_raw() {
  ++line_;
  current_line.clear();
  line_may_hold_hash_ = true;
  lead = 0;
  if (!is_open()) return Raw::error;
  // Up to one character past the cut is kept, which is all line_as_read
  // needs to know of a longer line.
  constexpr std::size_t kKept = kMaxLineLength + 1;
  bool got_any = false;
  for (;;) {
    if (pos_ == len_) {
      pos_ = len_ = 0;
      if (!refill()) {
        if (read_failed_) return Raw::error;
        if (!got_any) return Raw::end;
        break;  // last line without a line feed
      }
    }
    got_any = true;
    const char* start = buf_.data() + pos_;
    std::size_t avail = len_ - pos_;
    bool hash_before = true;
    const std::size_t chunk = find_line_end(start, avail, hash_before);
    const bool nl = chunk < avail;
    if (current_line.empty() && nl) {
      // The whole line lies in the buffer: the common case.
      current_line.assign(line_as_read(std::string_view(start, chunk)));
      line_may_hold_hash_ = hash_before;
      pos_ += chunk + 1;
      return Raw::line;
    }
    if (current_line.size() < kKept) current_line.append(start, std::min(chunk, kKept - current_line.size()));
    if (nl) {
      pos_ += chunk + 1;
      break;
    }
    pos_ = len_;
  }
  current_line.resize(line_as_read(current_line).size());
  return Raw::line;
}

void LineReader::next_line() {
  for (;;) {
    switch (read_raw()) {
      case Raw::error:
        fail_ending(*read_error);
      case Raw::end:
        fail_ending(*end);
      case Raw::line:
        break;
    }
    if (keep_line()) return;
  }
}

bool LineReader::keep_line() {
  std::string_view view(current_line);
  if (is_skipped_line(view, line_may_hold_hash_)) return false;
  const std::size_t offset = static_cast<std::size_t>(view.data() - current_line.data());
  current_line.resize(offset + view.size());
  current_line.erase(0, offset);
  lead = offset;
  return true;
}

std::string LineReader::format(std::string_view tmpl, std::initializer_list<MessageValue> extra) const {
  std::string line = format_int(line_);
  std::vector<MessageValue> values{{"line", line}, {"file", display_name_}};
  values.insert(values.end(), extra.begin(), extra.end());
  return format_message(tmpl, values);
}

ReadFailure LineReader::placed_failure(std::string_view tmpl, std::string_view code, std::string message) const {
  ReadFailure f;
  f.message = std::move(message);
  f.code = code;
  if (tmpl.find("{line}") != std::string_view::npos) {
    f.line = line_;
    f.file = display_name_;
  }
  if (tmpl.find("{file}") != std::string_view::npos) f.file = display_name_;
  if (f.file && !path_.empty()) f.path = path_;
  return f;
}

ReadFailure LineReader::failure(const finding::FindingTemplate& finding,
                                std::initializer_list<MessageValue> extra) const {
  return placed_failure(finding.text, finding.code, format(finding.text, extra));
}

ReadFailure LineReader::prefixed_failure(std::string_view prefix, std::string_view code,
                                         std::string_view message) const {
  return placed_failure(prefix, code, format(prefix).append(message));
}

void LineReader::fail(const finding::FindingTemplate& finding, std::initializer_list<MessageValue> extra) const {
  fail_with(failure(finding, extra));
}

void LineReader::fail_ending(const finding::FindingTemplate& finding,
                             std::initializer_list<MessageValue> extra) const {
  ReadFailure f = failure(finding, extra);
  f.ends_reading = true;
  fail_with(std::move(f));
}

int LineReader::int_entry(const LineFields& f, int j) const {
  int v = 0;
  if (read_int_field(f.line(), f.pos(j), v) != 0) illegal_entry_at(f[j]);
  return v;
}

template <bool kValue>
double LineReader::read_real_entry(const LineFields& f, int j) const {
  double v = 0;
  if (j <= f.count() && j <= LineFields::kCapacity) {
    // A field the split found is never blank: it reads as a real unless it
    // is longer than a real's columns may be. Most numbers are plain ones,
    // read here without a call.
    const std::string_view field = f[j];
    if (field.size() > kMaxNumberColumns || !(detail::parse_plain_real<kValue>(field, v) || parse_real(field, v)))
      illegal_entry_at(field);
    return v;
  }
  if (read_real_field(f.line(), f.pos(j), v) != 0) illegal_entry_at(f[j]);
  return v;
}

double LineReader::real_entry(const LineFields& f, int j) const { return read_real_entry<true>(f, j); }

void LineReader::check_real_entry(const LineFields& f, int j) const { read_real_entry<false>(f, j); }

std::optional<Columns> columns_in_line(std::string_view line, std::size_t lead, std::string_view entry) {
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  if (entry.empty() || entry.data() < begin || entry.data() + entry.size() > end) return std::nullopt;
  // An entry of bytes that only continue a sequence starts no column of its own.
  const int characters = character_count(entry);
  if (characters == 0) return std::nullopt;
  const std::string_view before(begin, static_cast<std::size_t>(entry.data() - begin));
  const int first = static_cast<int>(lead) + character_count(before) + 1;
  return Columns{first, first + characters - 1};
}

std::optional<Columns> LineReader::columns_of(std::string_view entry) const {
  return columns_in_line(current_line, lead, entry);
}

ReadFailure LineReader::failure_at(std::string_view entry, const finding::FindingTemplate& finding,
                                   std::initializer_list<MessageValue> extra) const {
  ReadFailure f = failure(finding, extra);
  f.columns = columns_of(entry);
  return f;
}

void LineReader::fail_at(std::string_view entry, const finding::FindingTemplate& finding,
                         std::initializer_list<MessageValue> extra) const {
  fail_with(failure_at(entry, finding, extra));
}

ReadFailure LineReader::naming_failure(const finding::FindingTemplate& finding,
                                       std::initializer_list<MessageValue> values, const NamingPlace& place) const {
  ReadFailure f = plain_failure(finding, values);
  if (place.line > 0) {
    f.line = place.line;
    f.columns = place.columns;
  }
  f.file = display_name_;
  if (!path_.empty()) f.path = path_;
  return f;
}

void LineReader::fail_naming(const finding::FindingTemplate& finding, std::initializer_list<MessageValue> values,
                             const NamingPlace& place) const {
  fail_with(naming_failure(finding, values, place));
}

}  // namespace vcost
