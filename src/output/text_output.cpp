/*
 * Prints an outcome as text: the banner and the part that fits its kind, then the planning table,
 * then the warnings. write_text calls the three parts in that order, and the table and the
 * warnings each depend on what the options asked for. Messages are laid out by the block printers,
 * while the table is put together here.
 */
#include "output/text_output.h"

#include <string_view>
#include <vector>

#include "output/messages.h"

namespace vcost {

namespace {

// These widths match the headings in write_planning_table: 12 characters, then six columns of 14,
// 96 in all. Change both together.
constexpr std::size_t kAgentsWidth = 12;
constexpr std::size_t kFigureWidth = 14;

// Appends `text` right-justified in `width` characters (longer text stands whole).
void put_right(std::string& line, std::string_view text, std::size_t width) {
  // The test keeps the unsigned subtraction from wrapping round. "1250" in a width of 14 gets 10
  // blanks; a text wider than its column pushes the later ones to the right.
  if (text.size() < width) line.append(width - text.size(), ' ');
  line.append(text);
}

}  // namespace

void write_planning_table(std::span<const PlanRow> rows, std::ostream& out) {
  out << "\n"
         " Planning table (costs; elapsed times in minutes; idle agents while filling\n"
         " the Jacobian matrix before and after the switch to higher order derivs):-\n"
         "\n"
         "      agents  cost without     cost with  time without     time with   idle before    idle after\n"
         "                mx starter    mx starter    mx starter    mx starter        switch        switch\n";
  // Rows are gathered into blocks: a sweep may run to a hundred thousand.
  constexpr std::size_t kBlock = 1 << 16;
  std::string block;
  block.reserve(kBlock + 256);
  for (const PlanRow& row : rows) {
    const PlanRowText t = plan_row_text(row);
    put_right(block, t.agents, kAgentsWidth);
    put_right(block, t.cost_without, kFigureWidth);
    put_right(block, t.cost_with, kFigureWidth);
    put_right(block, t.elapsed_without, kFigureWidth);
    put_right(block, t.elapsed_with, kFigureWidth);
    put_right(block, t.idle_before, kFigureWidth);
    put_right(block, t.idle_after, kFigureWidth);
    if (!t.marks.empty()) block.append("  ").append(t.marks);
    block.push_back('\n');
    if (block.size() >= kBlock) {
      out << block;
      block.clear();
    }
  }
  out << block;
}

void write_text(const Outcome& o, std::ostream& out) {
  write_text_without_planning(o, out);
  // The request decides, not the rows: a report with planning asked for but no rows still prints
  // the headings.
  if (o.kind == OutcomeKind::report && !o.options.planned_agents.empty()) write_planning_table(o.planning, out);
  write_warnings(o, out);
}

void write_warnings(const Outcome& o, std::ostream& out) {
  if (!o.options.all_faults || o.warnings.empty()) return;
  std::vector<std::string_view> messages;
  messages.reserve(o.warnings.size());
  // The views point into the outcome's own messages, which stay in place until the block is
  // written.
  for (const FailureMessage& w : o.warnings) messages.push_back(w.message);
  write_warning_block(messages, out);
}

void write_text_without_planning(const Outcome& o, std::ostream& out) {
  out << "\n VCOST_MX version " << kVersion << ".\n\n";
  switch (o.kind) {
    case OutcomeKind::usage:
      out << o.usage_text;
      return;
    case OutcomeKind::open_failure:
      write_message(o.faults.front().message, out);
      return;
    case OutcomeKind::not_costed:
      write_message(o.gate_message, out);
      return;
    case OutcomeKind::control_file_error:
      // A lone fault gets the single-error block. A truncated list takes the other block even with
      // one fault, since only that one can say that reading stopped.
      if (o.faults.size() <= 1 && !o.faults_truncated) {
        write_error_block(o.faults.front().message, out);
        return;
      }
      {
        std::vector<std::string_view> messages;
        messages.reserve(o.faults.size());
        for (const FailureMessage& f : o.faults) messages.push_back(f.message);
        write_error_block_of_faults(messages, o.faults_truncated, out);
      }
      return;
    case OutcomeKind::report:
      write_report(o.report, out);
      return;
  }
}

}  // namespace vcost
