// Runs of item lines (parameters, observations, prior-information equations)
// checked on two threads, with exactly the outcome of reading them in order.
//
// A round takes the whole lines buffered by the reader and cuts them in two
// at a line end. This thread checks the first part and a helper thread the
// second, each line by the same check as the line-by-line reading, each part
// as if nothing came before it but the lines counted. The first part counts
// as read up to where it stopped. The second part counts only when the first
// ran to its end without a fault and the items it took, with those of the
// first, are no more than the section holds: then the first fault in file
// order is the first part's, or else the second's. Otherwise the second
// part's lines are read again after the round, in order. A line that the
// check leaves to the line-by-line reading (an equation between parameters,
// an equation running over several lines) ends a part the same way.
//
// Checks write nothing to the store, and read nothing that `apply` writes:
// each item's values go into a record that `apply` stores in item order (or,
// where `apply` takes a part's vector of records, a part at a time), the
// first part's while the helper still checks the second; a record type
// without members stores nothing, and its items are only counted.
#pragma once

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "reader/frame/line_reader.h"
#include "text/find_byte.h"
#include "text/strings.h"

namespace vcost {

// What a check does with a line: takes it as an item, or leaves it (and
// every line after it) to the line-by-line reading.
enum class LineTake { item, in_order };

namespace detail {

// A record type without members keeps nothing: its items are only counted.
template <class Record>
struct PartResult {
  static constexpr bool kKeeps = !std::is_empty_v<Record>;
  std::size_t bytes = 0;             // bytes of the lines taken
  long long lines = 0;               // lines taken, skipped ones included
  long long count = 0;               // items taken
  std::vector<Record> items;         // one record per item taken, kept from round to round
  std::string_view last_item;        // the last item's line as is_skipped_line left it
  std::size_t last_lead = 0;         // the blanks cut from the front of that line
  bool stopped = false;              // stopped before the end of its text
  std::optional<ReadFailure> fault;  // the fault of the line after those taken

  void reset() {
    bytes = 0;
    lines = 0;
    count = 0;
    items.clear();
    last_item = {};
    last_lead = 0;
    stopped = false;
    fault.reset();
  }
};

// The lines of `text` from the line after `lines_before`, as the reader
// would give them (cut at 2000 characters, a carriage return before the line
// feed dropped, blank and comment lines skipped but counted), each kept line
// checked as one item, at most `limit` items. Faults name the file as
// `source` does.
template <class Record, class Check>
void scan_part(std::string_view text, long long lines_before, const LineReader& source, long long limit, Check check,
               PartResult<Record>& out) {
  LineReader w;
  w.set_display_name(source.display_name());
  w.set_path(source.path());
  std::size_t p = 0;
  while (p < text.size()) {
    bool hash_before = true;
    // Every line of `text` ends in a line feed.
    const std::size_t nl = p + find_line_end(text.data() + p, text.size() - p, hash_before);
    std::string_view kept;
    const std::string_view raw = text.substr(p, nl - p);
    if (significant_line(raw, kept, hash_before)) {
      if (out.count >= limit) {
        out.stopped = true;
        return;
      }
      w.set_line_number(lines_before + out.lines + 1);
      w.current_line.assign(kept);
      w.lead = static_cast<std::size_t>(kept.data() - raw.data());
      // A check that reads memory far apart may ask for what the lines after
      // this one will need while this one is checked.
      if constexpr (requires { check.look_ahead(text); }) check.look_ahead(text.substr(nl + 1));
      Record r{};
      try {
        if (check(w, r) == LineTake::in_order) {
          out.stopped = true;
          return;
        }
      } catch (ReadFailure& f) {
        out.fault = std::move(f);
        out.stopped = true;
        return;
      }
      if constexpr (PartResult<Record>::kKeeps) out.items.push_back(std::move(r));
      ++out.count;
      out.last_item = kept;
      out.last_lead = w.lead;
    }
    ++out.lines;
    p = nl + 1;
    out.bytes = p;
  }
}

}  // namespace detail

// The two parts of a round; their records' storage serves every round.
template <class Record>
struct RoundParts {
  detail::PartResult<Record> a;
  detail::PartResult<Record> b;
  // Bytes per item in the rounds so far (0 before the first): a store that
  // takes a part's records whole leaves no room behind, and the next part's
  // records then get room for as many as its bytes hold, in one step
  // instead of growing (and being copied) a dozen times.
  std::size_t bytes_per_item = 0;
};

// One round over the reader's buffered lines for items `first` onward, at
// most `limit` of them. Returns the number of items taken (their records
// stored by apply(item, record), in order, and their lines consumed), or -1
// when too few lines are buffered for a round. Throws the first fault in
// file order among the items taken; when `faulty_lines_in_order`, a faulty
// line is not taken but left, with every line after it, to the in-order
// reading, which records its fault and reads on. After a round that took
// items, in.current_line holds the last item's line as is_skipped_line left it.
template <class Record, class Check, class Apply>
long long check_round(LineReader& in, long long first, long long limit, const Check& check, const Apply& apply,
                      RoundParts<Record>& parts, bool faulty_lines_in_order = false) {
  const std::string_view text = in.buffered_lines();
  if (text.size() < parallel_reading().min_round_bytes || text.size() < 2) return -1;
  // Cut in the middle: this thread also stores the first part's records
  // while the helper checks the second, and still the two parts take about
  // the same time (a shorter first part measured slower).
  const std::size_t cut = text.find('\n', std::max<std::size_t>(text.size() / 2, 1) - 1) + 1;
  const std::string_view a = text.substr(0, cut);
  std::string_view b = text.substr(cut);
  const long long base = in.line_number();

  detail::PartResult<Record>& ra = parts.a;
  detail::PartResult<Record>& rb = parts.b;
  ra.reset();
  rb.reset();
  if constexpr (detail::PartResult<Record>::kKeeps) {
    if (parts.bytes_per_item > 0) {
      // A little more than the rounds before held, so that a part of
      // shorter lines seldom grows.
      ra.items.reserve(a.size() / parts.bytes_per_item + a.size() / parts.bytes_per_item / 8 + 16);
      rb.items.reserve(b.size() / parts.bytes_per_item + b.size() / parts.bytes_per_item / 8 + 16);
    }
  }
  std::exception_ptr helper_error;
  std::thread helper;
  if (!b.empty()) {
    try {
      helper = std::thread([&] {
        try {
          const long long before = base + static_cast<long long>(std::count(a.begin(), a.end(), '\n'));
          detail::scan_part(b, before, in, limit, check, rb);
        } catch (...) {
          helper_error = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
      b = {};  // no thread to be had: the second part is read in order later
    }
  }
  long long taken = 0;
  // A part's records, stored in item order.
  const auto store = [&](detail::PartResult<Record>& r) {
    if constexpr (std::is_invocable_v<const Apply&, long long, std::vector<Record>&>) {
      // The part's records at once, for a store that may take them whole.
      apply(first + taken, r.items);
      taken += r.count;
    } else if constexpr (detail::PartResult<Record>::kKeeps) {
      for (Record& rec : r.items) apply(first + taken++, rec);
    } else {
      taken += r.count;
    }
  };
  // The part's lines consumed, and its fault thrown.
  const auto settle = [&](detail::PartResult<Record>& r) {
    in.skip(r.bytes, r.lines);
    if (r.count > 0) {
      in.current_line.assign(r.last_item);
      in.lead = r.last_lead;
    }
    if (r.fault && !faulty_lines_in_order) fail_with(std::move(*r.fault));
  };
  // The first part's records count whatever the second part holds: they are
  // stored while the helper still checks the second (a check reads nothing
  // that a store writes).
  std::exception_ptr own_error;
  try {
    detail::scan_part(a, base, in, limit, check, ra);
    store(ra);
  } catch (...) {
    own_error = std::current_exception();
  }
  if (helper.joinable()) helper.join();
  if (own_error) std::rethrow_exception(own_error);

  settle(ra);
  if (ra.count > 0) parts.bytes_per_item = std::max<std::size_t>(ra.bytes / static_cast<std::size_t>(ra.count), 1);
  if (ra.stopped || b.empty()) return taken;
  if (helper_error) std::rethrow_exception(helper_error);
  const long long left = limit - taken;
  // Items beyond the section's end were never items: the second part is then
  // read again in order, and the section ends where it should.
  if (rb.count > left || (rb.fault && rb.count + 1 > left)) return taken;
  store(rb);
  settle(rb);
  return taken;
}

// Reads items 1 .. n of a section: in rounds on two threads where the reader
// allows it, otherwise (and for the lines a check leaves to it) by
// `in_order(i)`, which reads item i the line-by-line way.
template <class Record, class Check, class Apply, class InOrder>
void read_items(LineReader& in, long long n, const Check& check, const Apply& apply, const InOrder& in_order,
                bool faulty_lines_in_order = false) {
  // After a round that took few items, the next lines are read in order for
  // a while: a run of lines that a check leaves to the in-order reading then
  // costs no round per line.
  constexpr long long kFewItems = 1024;
  constexpr long long kInOrderRun = 4096;
  long long i = 1;
  long long in_order_left = 0;
  RoundParts<Record> parts;
  while (i <= n) {
    if (in.parallel() && in_order_left == 0) {
      const long long taken = check_round<Record>(in, i, n - i + 1, check, apply, parts, faulty_lines_in_order);
      if (taken < kFewItems) in_order_left = kInOrderRun;
      if (taken > 0) {
        i += taken;
        continue;
      }
    }
    in_order(i);
    ++i;
    if (in_order_left > 0) --in_order_left;
  }
}

}  // namespace vcost
