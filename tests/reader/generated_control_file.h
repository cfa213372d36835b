// Generated control files for the tests that read large files several
// ways: every kind of item line in numbers, blank and comment lines between
// them, and faults of every kind a long section can hold, placed on chosen
// or random lines.
#pragma once

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace vcost::testing_support {

using Rng = std::mt19937;

// Both ends are included, so lo may equal hi but must not exceed it. Each call advances rng, so
// adding, removing or reordering calls changes the rest of a file built from the same seed.
inline int pick(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// A control file as lines, with where each kind of item line stands.
struct Generated {
  std::vector<std::string> lines;
  // Zero-based indexes into lines, taken just before each item is pushed. They stay right only
  // while no element is inserted or removed, which is why place_fault changes the text inside an
  // element instead.
  std::vector<std::size_t> parameter_lines, tied_lines, observation_lines, prior_lines;
  int npar = 0;
  int nobsgp = 0;
  bool pareto = false;
};

// The counts are drawn first because the control data line that states them comes before the
// items. The loops below must then write exactly that many, or the file would be at fault before
// place_fault touches it.
inline Generated generate(Rng& rng) {
  Generated g;
  const int npar = pick(rng, 2, 600);
  const int nobs = pick(rng, 1, 900);
  const int nprior = pick(rng, 0, 60);
  const int npargp = pick(rng, 1, 6);
  const int nobsgp = pick(rng, 2, 8);
  // One file in four has equations, between 1 and 20 of them; the others have none.
  const int neq = pick(rng, 0, 3) == 0 ? pick(rng, 1, 20) : 0;
  const int mode = pick(rng, 0, 2);  // estimation, regularisation, pareto
  g.npar = npar;
  g.nobsgp = nobsgp;
  g.pareto = mode == 2;
  auto& L = g.lines;
  // Adds at most one line a call, in 3 of 41 draws. Items push their index after this call, so the
  // recorded index is that of the item and not of the blank or comment.
  auto filler = [&] {
    // Blank and comment lines anywhere between items; they are counted.
    const int r = pick(rng, 0, 40);
    if (r == 0) L.emplace_back("");
    if (r == 1) L.emplace_back("# a comment");
    if (r == 2) L.emplace_back("   ");
  };
  L.emplace_back("vcf");
  L.emplace_back("* control data");
  L.emplace_back(mode == 0 ? "norestart estimation" : mode == 1 ? "norestart regularisation" : "norestart pareto");
  std::string counts = std::to_string(npar) + " " + std::to_string(nobs) + " " + std::to_string(npargp) + " " +
                       std::to_string(nprior) + " " + std::to_string(nobsgp);
  // Both variables get the same number because each equation below defines a new name. They must
  // also be positive together, so neither is written when there are no equations.
  if (neq > 0) counts += " nparsec=" + std::to_string(neq) + " nequation=" + std::to_string(neq);
  L.push_back(counts);
  L.emplace_back("1 1 single point 1 0 0");
  L.emplace_back("10.0 -3.0 0.3 0.03 10");
  // Gives index 2 a value, which the absolute(2) entries below refer to. Index 3 stays unset, and
  // place_fault uses absolute(3) for that reason.
  L.emplace_back("10.0 10.0 0.001 absparmax(2)=1.0");
  L.emplace_back("0.1");
  L.emplace_back("30 0.005 4 4 0.005 4");
  L.emplace_back("1 1 1");
  L.emplace_back("* parameter groups");
  for (int k = 1; k <= npargp; ++k) L.push_back("g" + std::to_string(k) + " relative 0.01 0.0001 always_2 2.0 best_fit");
  L.emplace_back("* parameter data");
  // One element longer than npar so that kinds[i] belongs to p<i>; element 0 is unused.
  std::vector<std::string> kinds(static_cast<std::size_t>(npar) + 1);
  int equations_left = neq;
  for (int i = 1; i <= npar; ++i) {
    const int r = pick(rng, 0, 99);
    // p1 is log whatever is drawn, since equations, tied parameters and prior information all lean
    // on it. For the others, of 100 draws 45 give none, 35 log, 12 fixed and 8 tied; a draw of 85,
    // for example, gives fixed.
    const std::string kind = i == 1 ? "log" : r < 45 ? "none" : r < 80 ? "log" : r < 92 ? "fixed" : "tied";
    kinds[static_cast<std::size_t>(i)] = kind;
    filler();
    // Scatters equations among the parameters with a chance of 1 in 21 each time. With i at 1 an
    // equation can even stand before the line of p1, which it uses.
    if (equations_left > 0 && pick(rng, 0, 20) == 0) {
      L.push_back("s" + std::to_string(equations_left) + " = 2.5 * p1 + 1");
      --equations_left;
    }
    // A log parameter always gets factor; of the others about one in ten gets absolute(2).
    const std::string limit = pick(rng, 0, 9) == 0 && kind != "log" ? "absolute(2)" : "factor";
    // A log parameter needs bounds above zero. The values written below run from 1.5 to 99.5 and
    // so lie inside either pair.
    const std::string bounds = kind == "log" ? "1e-5 1e5" : "-1e5 1e5";
    // Only a fixed or tied parameter may go without a group, and about half of them do. The
    // adjustable kinds always name one of the groups written above.
    const std::string group = (kind == "fixed" || kind == "tied") && pick(rng, 0, 1) == 0
                                  ? "none"
                                  : "g" + std::to_string(pick(rng, 1, npargp));
    std::string line = "p" + std::to_string(i) + " " + kind + " " + limit + " " + std::to_string(pick(rng, 1, 99)) +
                       ".5 " + bounds + " " + group + " 1.0 0.0";
    // An optional tenth entry on about half of the lines. Where it is absent, place_fault's change
    // to entry 9 appends instead of replacing.
    if (pick(rng, 0, 1) == 0) line += " 1";
    // A few lines end in a carriage return, as in a file with mixed line ends.
    if (pick(rng, 0, 30) == 0) line += "\r";
    g.parameter_lines.push_back(L.size());
    L.push_back(line);
  }
  // Writes the equations the loop above did not place, so the total matches the count stated. With
  // 5 equations and 2 already placed, s3, s2 and s1 follow here.
  while (equations_left > 0) {
    L.push_back("s" + std::to_string(equations_left) + " = log10(p1) - 2");
    --equations_left;
  }
  // A tied parameter is tied to the nearest none or log parameter before it. For the kinds log,
  // none, fixed, tied the line is "p4 p2". Starting at 1 is right because p1 is log.
  int last_adjustable = 1;
  for (int i = 1; i <= npar; ++i) {
    const std::string& kind = kinds[static_cast<std::size_t>(i)];
    if (kind == "none" || kind == "log") last_adjustable = i;
    if (kind == "tied") {
      g.tied_lines.push_back(L.size());
      L.push_back("p" + std::to_string(i) + " p" + std::to_string(last_adjustable));
    }
  }
  L.emplace_back("* observation groups");
  // Stops one short of nobsgp, since regul_pi is the last group. As nobsgp is at least 2, og1
  // always exists, and the observations and the pareto section can name it.
  for (int k = 1; k < nobsgp; ++k) L.push_back("og" + std::to_string(k) + (pick(rng, 0, 6) == 0 ? " cov.mat" : ""));
  L.emplace_back("regul_pi");
  L.emplace_back("* observation data");
  for (int i = 1; i <= nobs; ++i) {
    filler();
    g.observation_lines.push_back(L.size());
    L.push_back("o" + std::to_string(i) + " " + std::to_string(pick(rng, -50, 50)) + ".25 " +
                std::to_string(pick(rng, 0, 3)) + " og" + std::to_string(pick(rng, 1, nobsgp - 1)));
  }
  L.emplace_back("* model command line");
  L.emplace_back("./model.sh");
  L.emplace_back("* model input/output");
  L.emplace_back("model.tpl model.in");
  L.emplace_back("model.ins model.out");
  if (nprior > 0) {
    L.emplace_back("* prior information");
    // Prior information takes log(p) only of parameters that are log themselves. p1 is in the
    // list, so it is not empty and the range drawn from it below is valid.
    std::vector<int> logs;
    for (int i = 1; i <= npar; ++i) {
      if (kinds[static_cast<std::size_t>(i)] == "log") logs.push_back(i);
    }
    for (int e = 1; e <= nprior; ++e) {
      filler();
      const int a = logs[static_cast<std::size_t>(pick(rng, 0, static_cast<int>(logs.size()) - 1))];
      g.prior_lines.push_back(L.size());
      L.push_back("pi" + std::to_string(e) + " 1.0 * log(p" + std::to_string(a) + ") - 0.5 * log(p1) = 1.5 1.0" +
                  (pick(rng, 0, 3) == 0 ? "" : " regul_pi"));
    }
  }
  // The extra section has to match the mode word on the third line of the file; estimation needs
  // neither section.
  if (mode == 1) {
    L.emplace_back("* regularisation");
    L.emplace_back("1.0e-10 1.05e-10 0.1");
    L.emplace_back("1.0 1.0e-10 1.0e10");
    L.emplace_back("1.3 1.0e-2 1");
  } else if (mode == 2) {
    L.emplace_back("* pareto");
    L.emplace_back("og1");
    L.emplace_back("1.0 10.0 5");
    L.emplace_back("2 3 3");
    L.emplace_back("0");
    L.emplace_back("0");
  }
  return g;
}

// Replaces entry `k` (0-based) of a line, or appends when the line is shorter.
inline std::string with_entry(const std::string& line, std::size_t k, const std::string& value) {
  // Splitting on white space drops indentation, a trailing carriage return and repeated blanks, so
  // an edited line comes back with single blanks. Faults that need an indent add it after this
  // call.
  std::istringstream in(line);
  std::vector<std::string> e;
  for (std::string w; in >> w;) e.push_back(w);
  if (k < e.size()) {
    e[k] = value;
  } else {
    // Adds one entry however far k lies past the end, with no padding between.
    e.push_back(value);
  }
  std::string out;
  for (const std::string& w : e) out += (out.empty() ? "" : " ") + w;
  return out;
}

// Keeps the first k entries, joined by single blanks: k = 1 turns "p3 none factor 5.5" into "p3".
// A k past the end keeps them all, and 0 gives an empty line.
inline std::string without_entries_from(const std::string& line, std::size_t k) {
  std::istringstream in(line);
  std::string out;
  std::size_t n = 0;
  for (std::string w; in >> w && n < k; ++n) out += (out.empty() ? "" : " ") + w;
  return out;
}

// One fault of each kind a long section can hold, on a random line.
inline void place_fault(Generated& g, Rng& rng) {
  auto& L = g.lines;
  // Returns null when the file has no line of that kind, for example no tied parameters; the fault
  // then leaves the file unchanged.
  auto at = [&](const std::vector<std::size_t>& where) -> std::string* {
    if (where.empty()) return nullptr;
    return &L[where[static_cast<std::size_t>(pick(rng, 0, static_cast<int>(where.size()) - 1))]];
  };
  const std::vector<std::function<void()>> faults{
      [] {},  // none
      [&] { if (auto* l = at(g.parameter_lines)) *l = with_entry(*l, 1, "linear"); },
      [&] { if (auto* l = at(g.parameter_lines)) *l = with_entry(*l, 2, "absolute(11)"); },
      [&] { if (auto* l = at(g.parameter_lines)) *l = with_entry(*l, 2, "absolute(x)"); },
      [&] { if (auto* l = at(g.parameter_lines)) *l = with_entry(*l, 2, "absolute(3)"); },
      [&] { if (auto* l = at(g.parameter_lines)) *l = with_entry(*l, 3, "1.5.5"); },
      [&] { if (auto* l = at(g.parameter_lines)) *l = with_entry(*l, 4, "1e6"); },
      [&] { if (auto* l = at(g.parameter_lines)) *l = with_entry(*l, 6, "nogroup"); },
      [&] { if (auto* l = at(g.parameter_lines)) *l = with_entry(*l, 6, "none"); },
      [&] { if (auto* l = at(g.parameter_lines)) *l = with_entry(*l, 7, "0"); },
      [&] { if (auto* l = at(g.parameter_lines)) *l = with_entry(*l, 9, "7"); },
      [&] { if (auto* l = at(g.parameter_lines)) *l = without_entries_from(*l, 5); },
      [&] { if (auto* l = at(g.parameter_lines)) *l = without_entries_from(*l, 1); },
      [&] { if (auto* l = at(g.parameter_lines)) *l = "=" + *l; },
      [&] { if (auto* l = at(g.parameter_lines)) *l = "q = p1 + 1"; },
      [&] { if (auto* l = at(g.parameter_lines)) *l = with_entry(*l, 1, "file_parameter"); },
      [&] { if (auto* l = at(g.tied_lines)) *l = with_entry(*l, 1, "p99999"); },
      [&] { if (auto* l = at(g.observation_lines)) *l = with_entry(*l, 1, "x"); },
      [&] { if (auto* l = at(g.observation_lines)) *l = with_entry(*l, 2, "1..2"); },
      [&] { if (auto* l = at(g.observation_lines)) *l = with_entry(*l, 3, "nogroup"); },
      [&] { if (auto* l = at(g.observation_lines)) *l = without_entries_from(*l, 3); },
      [&] { if (auto* l = at(g.observation_lines)) *l = with_entry(*l, 3, "OG1"); },
      [&] { if (auto* l = at(g.observation_lines)) *l = "# " + *l; },
      [&] { if (auto* l = at(g.observation_lines)) *l += " # a trailing comment"; },
      [&] { if (auto* l = at(g.observation_lines)) *l = std::string(2100, 'a') + " 1 1 og1"; },
      [&] { if (auto* l = at(g.observation_lines)) *l = *l + "\n" + *l; },
      [&] { if (auto* l = at(g.parameter_lines)) *l = *l + "\n" + *l; },
      [&] { if (auto* l = at(g.parameter_lines)) *l = ""; },
      [&] { if (auto* l = at(g.prior_lines)) *l = with_entry(*l, 3, "p99999"); },
      [&] { if (auto* l = at(g.prior_lines)) *l = with_entry(*l, 1, "x"); },
      [&] { if (auto* l = at(g.prior_lines)) *l = with_entry(*l, 10, "nogroup"); },
      [&] { if (auto* l = at(g.prior_lines)) *l = without_entries_from(*l, 5) + "\n& + 2.0 * log(p1) = 1 1"; },
      // Indented lines: the columns of an entry at fault count the blanks
      // left-justification takes, and a tab after them.
      [&] { if (auto* l = at(g.parameter_lines)) *l = "  \t" + with_entry(*l, 6, "nogroup"); },
      [&] { if (auto* l = at(g.observation_lines)) *l = "    " + with_entry(*l, 3, "NOGROUP"); },
      [&] { if (auto* l = at(g.prior_lines)) *l = "   " + with_entry(*l, 3, "p99999"); },
  };
  // Runs exactly one of them, the empty one included, so some files stay valid.
  faults[static_cast<std::size_t>(pick(rng, 0, static_cast<int>(faults.size()) - 1))]();
}

}  // namespace vcost::testing_support
