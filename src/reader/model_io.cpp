// "* model command line" and the model input/output sections: the commands
// that run the model and the template/input and instruction/output file
// pairs. The names are kept as text; none of these files is opened.
#include <string>
#include <string_view>

#include "reader/sections.h"
#include "text/fields.h"
#include "text/fixed_text.h"
#include "text/strings.h"

namespace vcost {

namespace {

constexpr std::size_t kCommandWidth = 200;
constexpr std::size_t kFileNameWidth = 200;

void assign_file_name(std::string& target, std::string_view field) {
  target.assign(cut_to(field, kFileNameWidth));
  blank_every(target, kProtectedBlank);
  target.resize(trimmed_length(target));
}

// `count` lines of two file names each; a quoted name may hold blanks.
void read_file_pairs(ReadContext& ctx, Array<std::string>& first, Array<std::string>& second, long long count) {
  LineReader& in = ctx.in;
  for (long long k = 1; k <= count; ++k) {
    in.next_line();
    ctx.item_checked([&] {
      protect_quoted_blanks(in.current_line);
      const LineFields f(in.current_line);
      if (f.count() < 2) in.insufficient_entries();
      assign_file_name(first(k), f[1]);
      assign_file_name(second(k), f[2]);
    });
  }
}

}  // namespace

void read_model_io(ReadContext& ctx) {
  VornData& d = ctx.d;
  LineReader& in = ctx.in;

  ctx.begin_section();
  require_header(ctx, "* model command line");
  // A command line that holds the next header is a count the lines do not
  // bear out: it ends the reading.
  for (long long k = 1; k <= d.numcom; ++k) {
    in.next_line();
    const std::string_view command = cut_to(in.current_line, kCommandWidth);
    d.comlin(k).assign(command);
    // Too few command lines: the list has run into the next section header.
    if (command.find("* mod") != std::string_view::npos) in.illegal_entry();
  }

  ctx.begin_section();
  if (!find_header(in, "* model input")) {
    ctx.header_not_found("* model input");
    in.fail(finding::kModelInputMissing);
  }
  const bool combined = in.current_line.find("/output") != std::string::npos;

  read_file_pairs(ctx, d.tempfle, d.infle, d.ntplfle);
  if (!combined) {
    in.next_line();
    to_lower_ascii(in.current_line);
    if (trim_right(in.current_line) != "* model output")
      in.fail(finding::kModelOutputHeaderExpected);
  }
  read_file_pairs(ctx, d.insfle, d.outfle, d.ninsfle);
}

}  // namespace vcost
