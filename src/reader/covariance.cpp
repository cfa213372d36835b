// Observation covariance matrices: which groups carry one, how many rows
// each would cover, and the features that cannot go with them. The matrix
// files themselves are never opened. Ends by squaring every weight.
#include <cstdint>
#include <string>
#include <vector>

#include "reader/sections.h"
#include "text/fixed_text.h"

namespace vcost {

void check_covariance_matrices(ReadContext& ctx) {
  VornData& d = ctx.d;
  ctx.begin_section();
  const int nobsgp = d.nobsgp > 0 ? d.nobsgp : 0;

  int numcov = 0;
  for (int g = 1; g <= nobsgp; ++g) {
    if (d.covind.get(g) == 1) ++numcov;
  }
  d.numcov = numcov;

  // One pass over the rows: members per group, and whether any of them is
  // an observation rather than a prior-information equation.
  std::vector<std::int64_t> members;
  std::vector<char> has_observation;
  if (numcov > 0) {
    members.assign(static_cast<std::size_t>(nobsgp) + 1, 0);
    has_observation.assign(static_cast<std::size_t>(nobsgp) + 1, 0);
    for (int row = 1; row <= d.nxrow; ++row) {
      const int g = d.nobgnm.get(row);
      if (g < 1 || g > nobsgp) continue;
      ++members[static_cast<std::size_t>(g)];
      if (row <= d.nobs) has_observation[static_cast<std::size_t>(g)] = 1;
    }
  }
  auto any_covariance_group_observed = [&] {
    for (int g = 1; g <= nobsgp; ++g) {
      if (d.covind.get(g) == 1 && has_observation[static_cast<std::size_t>(g)]) return true;
    }
    return false;
  };

  // Which groups carry a matrix, and which rows belong to them, is not known
  // past a faulty group, observation or equation line: the checks that
  // need it are not made.
  const bool checked = !ctx.unknown.observation_group && !ctx.unknown.row;
  if (checked && numcov > 0 && trim_right(d.dosenreuse) == "senreuse" && any_covariance_group_observed())
    fail_with(finding::kSenreuseWithCovariance);

  const int slots = numcov > 1 ? numcov : 1;
  d.covgp.allocate(slots);
  d.nobscov.allocate(slots);
  d.covar.allocate(slots);
  d.usecovmat.allocate(nobsgp, 0);
  int k = 0;
  for (int g = 1; g <= nobsgp; ++g) {
    if (d.covind.get(g) != 1) continue;
    ++k;
    d.usecovmat(g) = k;
    d.covgp(k) = g;
  }

  for (k = 1; k <= numcov; ++k) {
    const int g = d.covgp.get(k);
    const std::int64_t count = members[static_cast<std::size_t>(g)];
    if (count == 0 && checked) {
      // The fault lies on the group line that names the matrix file.
      const auto place = ctx.covariance_file_places.find(g);
      ctx.in.fail_naming(finding::kCovarianceGroupWithoutMembers, {{"group", d.obgnme.get(g).view()}},
                         place == ctx.covariance_file_places.end() ? NamingPlace{} : place->second);
    }
    // A group never has more rows than nxrow, an int.
    d.nobscov(k) = static_cast<int>(count);
    d.covar(k).n = static_cast<int>(count);
  }

  if (checked && numcov > 0 && d.isiminccalc != 0 && any_covariance_group_observed())
    fail_with(finding::kSiminccalcWithCovariance);

  // From here on the store holds squared weights. Rows never written hold
  // zero, which squares to itself.
  const long long written = static_cast<long long>(d.owght.stored());
  for (long long row = 1; row <= d.nxrow && row <= written; ++row) {
    const double w = d.owght.get(row);
    d.owght(row) = w * w;
  }
}

}  // namespace vcost
