// Hand-built stores for the cost model and report tests: parameter groups
// with their FORCEN codes and parameters, as the reader would leave them.
#pragma once

#include <vector>

#include "store/control_file_store.h"

namespace vcost::testing_store {

struct Group {
  int forcen;      // 1 switch, 2 always_2, 3 always_3, 4 switch_5, 5 always_5
  int adjustable;  // parameters with itrans 0 or 1
  int fixed;       // parameters fixed or tied (negative itrans)
};

// One group per entry, its parameters in order; nespar counts the adjustable
// ones. Adjustable parameters alternate between untransformed and log.
inline VornData make_store(const std::vector<Group>& groups) {
  VornData d;
  d.vornmode = VornMode::estimation;
  d.npargp = static_cast<int>(groups.size());
  d.forcen.allocate(d.npargp);
  for (int g = 1; g <= d.npargp; ++g) {
    const Group& grp = groups[static_cast<std::size_t>(g - 1)];
    d.forcen(g) = grp.forcen;
    d.npar += grp.adjustable + grp.fixed;
  }
  d.itrans.allocate(d.npar);
  d.ipargp.allocate(d.npar);
  int ipar = 0;
  for (int g = 1; g <= d.npargp; ++g) {
    const Group& grp = groups[static_cast<std::size_t>(g - 1)];
    for (int k = 0; k < grp.adjustable; ++k) {
      ++ipar;
      d.itrans(ipar) = k % 2;
      d.ipargp(ipar) = g;
      ++d.nespar;
    }
    for (int k = 0; k < grp.fixed; ++k) {
      ++ipar;
      // Fixed, then tied to the first parameter.
      d.itrans(ipar) = k % 2 == 0 ? -1000000 : -1;
      d.ipargp(ipar) = g;
    }
  }
  return d;
}

// A Pareto schedule: NUM_WTFAC_INC, NUM_ITER_START, NUM_ITER_GEN, NUM_ITER_FIN.
struct Pareto {
  int inc = 0, start = 0, gen = 0, fin = 0;
};

// The control settings the cost estimate reads.
struct RunSettings {
  VornMode vornmode = VornMode::estimation;
  int noptmax = 3;
  int noptswitch = 0;
  int jacupdate = 0;
  Pareto pareto{};
  double stophours = kUnsetHuge;
  int softhard = -1;
};

// make_store of the groups, with the settings written in.
inline VornData store_for(const std::vector<Group>& groups, const RunSettings& s) {
  VornData d = make_store(groups);
  d.vornmode = s.vornmode;
  d.noptmax = s.noptmax;
  d.noptswitch = s.noptswitch;
  d.jacupdate = s.jacupdate;
  d.num_wtfac_inc = s.pareto.inc;
  d.num_iter_start = s.pareto.start;
  d.num_iter_gen = s.pareto.gen;
  d.num_iter_fin = s.pareto.fin;
  d.stophours = s.stophours;
  d.softhard = s.softhard;
  return d;
}

}  // namespace vcost::testing_store
