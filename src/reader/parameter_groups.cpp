// "* parameter groups": one line per group with its derivative-increment
// settings. The arrays of the parameter data section are declared here too,
// on the header, because that is where the format fixes their sizes.
#include <array>
#include <climits>
#include <string_view>

#include "reader/format_words.h"
#include "reader/sections.h"
#include "text/fields.h"
#include "text/fixed_text.h"
#include "text/strings.h"

namespace vcost {

namespace {

// 1-based position of `word` (compared as a 20-character word) among the
// keywords; 0 when it is none of them.
template <std::size_t N>
int keyword_code(std::string_view entry, const std::array<std::string_view, N>& keywords) {
  std::string_view word = cut_to(entry, kWordWidth);
  for (std::size_t k = 0; k < N; ++k) {
    if (word == keywords[k]) return static_cast<int>(k + 1);
  }
  return 0;
}

constexpr int kAbsolute = 2;

// Declares every array whose size the counts of the control data section fix
// for the groups and the parameters. Storage follows the lines as they are
// read, so a large declared count costs nothing until lines fill it.
void allocate_group_and_parameter_arrays(VornData& d) {
  const long long npargp = d.npargp;
  d.pargnme.allocate(npargp);
  d.inctyp.allocate(npargp);
  d.derinc.allocate(npargp);
  d.derinclb.allocate(npargp);
  d.derincmul.allocate(npargp);
  d.forcen.allocate(npargp);
  d.dermthd.allocate(npargp);
  d.splitthresh.allocate(npargp, 0.0);
  d.splitreldiff.allocate(npargp, 0.0);
  d.splitaction.allocate(npargp, 0);
  d.pargp_index.clear();

  const long long npar = d.npar;
  d.itrans.allocate(npar);
  d.parchglim.allocate(npar);
  d.parlbnd.allocate(npar);
  d.parubnd.allocate(npar);
  d.ipargp.allocate(npar);
  d.scale.allocate(npar);
  d.offset.allocate(npar);
  d.dercom.allocate(npar, 1);
  d.pval_o.allocate(npar);
  d.par_index.clear();

  // npartot is a 32-bit count in the store; a total beyond it cannot be held.
  const long long npartot = npar + static_cast<long long>(d.nparfile) + static_cast<long long>(d.nparsec);
  if (npartot > INT_MAX) fail_with(finding::kNoMemory);
  d.npartot = static_cast<int>(npartot);
  d.apar.allocate(npartot);
  d.pval.allocate(npartot, 0.0);

  if (d.nequation != 0) {
    d.eqn_text.clear();
    d.eqn_text_fin.allocate(static_cast<long long>(d.nequation) + 1, 0, 0);
    d.eqn_text_fin(0) = 0;
    d.eqn2sec.allocate(d.nequation);
  }
}

// The checks of group line i (in.current_line).
void check_group_line(VornData& d, const LineReader& in, std::string& line, int i) {
  to_lower_ascii(line);
  LineFields f(line);
  // The name first: a faulty line still names its group.
  if (f.count() >= 1) {
    d.pargnme(i).assign(f[1]);
    if (d.pargnme.get(i).view() != "none") d.pargp_index.insert(d.pargnme, i);
  }
  if (f.count() < 7) in.insufficient_entries();
  if (d.pargnme.get(i).view() == "none")
    in.fail(finding::kGroupNoneReserved);

  const int inctyp = keyword_code(f[2], kIncrementTypes);
  if (inctyp == 0) in.illegal_entry_at(f[2]);
  d.inctyp(i) = inctyp;
  d.derinc(i) = in.real_entry(f, 3);
  d.derinclb(i) = in.real_entry(f, 4);
  const int forcen = keyword_code(f[5], kForcen);
  if (forcen == 0) in.illegal_entry_at(f[5]);
  d.forcen(i) = forcen;
  d.derincmul(i) = in.real_entry(f, 6);
  const int dermthd = keyword_code(f[7], kDermthd);
  if (dermthd == 0) in.illegal_entry_at(f[7]);
  d.dermthd(i) = dermthd;
  if (inctyp == kAbsolute) d.derinclb(i) = 0.0;

  // The messages say what DERMTHD must be: it is the entry named.
  const bool five_point = forcen >= 4;
  if (five_point && dermthd <= 3)
    in.fail_at(f[7], finding::kFivePointDermthd);
  if (!five_point && dermthd >= 4)
    in.fail_at(f[7], finding::kThreePointDermthd);

  // Split settings: absent (7 entries) or all three (10 entries or more).
  if (f.count() < 8) return;
  if (f.count() < 10)
    fail_with(finding::kSevenOrTenEntries);
  const double splitthresh = in.real_entry(f, 8);
  if (splitthresh < 0.0) in.illegal_entry_at(f[8]);
  d.splitthresh(i) = splitthresh;
  if (splitthresh == 0.0) return;  // entries 9 and 10 are then not looked at
  const double splitreldiff = in.real_entry(f, 9);
  if (splitreldiff <= 0.0) in.illegal_entry_at(f[9]);
  d.splitreldiff(i) = splitreldiff;
  const std::string_view action = cut_to(f[10], kWordWidth);
  int splitaction = 0;
  if (starts_with(action, "small")) {
    splitaction = 1;
  } else if (action == "zero") {
    splitaction = 2;
  } else if (action == "previous") {
    splitaction = 3;
  } else {
    in.illegal_entry_at(f[10]);
  }
  d.splitaction(i) = splitaction;
  // The message says what FORCEN must not be: it is the entry named.
  if (splitthresh > 0.0 && forcen > 3)
    in.fail_at(f[5], finding::kSplitthreshWithFivePoint);
}

}  // namespace

void read_parameter_groups(ReadContext& ctx) {
  LineReader& in = ctx.in;
  // The header line was left in current_line by the section before; it is compared
  // as it stands (the SVD-assist section hands it over unconverted).
  const std::string_view head = std::string_view(in.current_line).substr(0, 15);
  if (head != "* parameter gro" && head != "* group definit") {
    if (!in.current_line.empty() && in.current_line[0] == '*') in.fail(finding::kUnrecognizedSectionHeader);
    in.fail(finding::kParameterGroupsHeaderExpected);
  }

  allocate_group_and_parameter_arrays(ctx.d);
  ctx.begin_section();
  for (int i = 1; i <= ctx.d.npargp; ++i) {
    in.next_line();
    if (!ctx.item_checked([&] { check_group_line(ctx.d, in, in.current_line, i); })) {
      ctx.unknown.parameter_group = true;
      const std::string_view name = ctx.d.pargnme.get(i).view();
      if (name.empty() || name == "none") ctx.unknown.unnamed_parameter_group = true;
    }
  }

  ctx.begin_section();
  require_header(ctx, "* parameter data");
}

}  // namespace vcost
