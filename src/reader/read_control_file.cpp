#include "reader/read_control_file.h"

#include <new>
#include <stdexcept>
#include <utility>

#include "reader/census.h"
#include "reader/frame/read_context.h"
#include "reader/sections.h"
#include "text/fixed_text.h"
#include "text/strings.h"

namespace vcost {

bool holds_header(std::string_view line, std::string_view header) {
  const std::string_view key = header.substr(0, std::min<std::size_t>(trimmed_length(header), 15));
  line = trim_right(line);
  if (line == "* regularization") line = "* regularisation";
  return line.find(key) != std::string_view::npos;
}

bool find_header(LineReader& in, std::string_view header) {
  for (;;) {
    if (in.read_raw() != LineReader::Raw::line) return false;
    // The header is looked for in the line that is_skipped_line leaves:
    // header words inside a trailing comment do not count.
    if (!in.keep_line()) continue;
    to_lower_ascii(in.current_line);
    if (trim_right(in.current_line) == "* regularization") in.current_line = "* regularisation";
    if (holds_header(in.current_line, header)) return true;
    ++in.passed_over;
  }
}

void require_header(ReadContext& ctx, std::string_view header) {
  if (find_header(ctx.in, header)) return;
  ctx.header_not_found(header);
  const std::string_view name = trim_right(header.size() > 2 ? header.substr(2) : std::string_view{});
  ctx.in.fail(finding::kSectionHeaderMissing, {{"name", name}});
}

namespace {

void read_sections(ReadContext& ctx) {
  LineReader& in = ctx.in;
  in.next_line();
  to_lower_ascii(in.current_line);
  if (in.current_line.substr(0, 3) != "vcf") in.fail(finding::kFirstLineNotVcf);
  require_header(ctx, "* control data");
  // Lines before the control data belong to no counted section.
  in.passed_over = 0;
  read_control_data(ctx);
  in.next_line();
  to_lower_ascii(in.current_line);
  read_optional_sections(ctx);
  read_parameter_groups(ctx);
  read_parameter_data(ctx);
  read_observation_data(ctx);
  read_model_io(ctx);
  read_prior_information(ctx);
  read_regularisation_and_pareto(ctx);
  check_covariance_matrices(ctx);
  read_distribution_files(ctx);
}

}  // namespace

ReadResult read_control_file(const std::string& ctlfile, const ReadOptions& options) {
  ReadResult result;
  VornData& d = result.store;
  d.ctlfile = ctlfile;
  d.restart = 0;
  d.nparsec = d.nparfile = d.nequation = d.npartot = 0;
  d.parfilebase.clear();
  d.run_results_file.clear();
  d.run_results_ab = "a";
  d.randomseed = 2147483647;
  d.parfile_start = d.parfile_end = d.packetsize = 0;

  LineReader in;
  in.set_display_name(quoted_file_name(ctlfile));
  ReadContext ctx{d, in};
  ctx.census_hints.wanted = options.warnings;
  ctx.files = options.files;
  ctx.all_faults = options.all_faults;
  // A fault that ends the reading is listed unless an item line of its own
  // section was faulty before it: it may follow from that line.
  const auto ending_fault = [&ctx](ReadFailure f) {
    if (ctx.all_faults && ctx.section_item_fault) return;
    if (ctx.faults.size() >= kMaxListedFaults) {
      ctx.faults_truncated = true;
      return;
    }
    ctx.faults.push_back(std::move(f));
  };
  const auto no_memory = [] { return plain_failure(finding::kNoMemory); };
  try {
    if (!ctx.files->open(in, ctlfile)) {
      ctx.faults.push_back(in.failure(finding::kCannotOpenControlFile));
      ctx.faults.back().path = ctx.files->resolve(ctlfile);
      result.faults = std::move(ctx.faults);
      return result;
    }
    result.opened = true;
    read_sections(ctx);
  } catch (ReadFailure& f) {
    ending_fault(std::move(f));
  } catch (const ReadingStopped&) {
    // Nothing more can be listed.
  } catch (const std::bad_alloc&) {
    ending_fault(no_memory());
  } catch (const std::length_error&) {
    ending_fault(no_memory());
  }
  in.close();
  // The census reads the files again only where the reading leaves it
  // something to find.
  if (options.warnings && result.opened &&
      (!ctx.faults.empty() || ctx.census_hints.suspect || in.passed_over > 0 ||
       ctx.census_hints.names_repeated())) {
    result.warnings = take_census(CensusRequest{ctlfile, in.display_name(), ctx.files}, ctx.counts, ctx.faults);
  }
  result.faults = std::move(ctx.faults);
  result.faults_truncated = ctx.faults_truncated;
  return result;
}

}  // namespace vcost
