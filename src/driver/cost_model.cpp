#include "driver/cost_model.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vcost {

namespace {

// Charged units can pass 2^63 (a Pareto schedule of 2^62 iterations times
// batches of 2^31 agents); 128 bits hold every product exactly, and each
// figure is converted to double once.
__extension__ typedef __int128 Wide;

constexpr long long kParetoSwitch = 99999999;  // Pareto mode never switches in practice
constexpr long long kIterationCap = 8;         // at most eight iterations unless overridden

struct JacobianRuns {
  long long before = 0;
  long long after = 0;
};

// Model runs to fill the Jacobian once, before and after the switch to
// higher-order derivatives, by the FORCEN code of each adjustable parameter's group.
JacobianRuns count_jacobian_runs(const VornData& d) {
  JacobianRuns runs;
  for (long long i = 1; i <= d.npar; ++i) {
    if (d.itrans.get(i) < 0) continue;  // fixed or tied
    switch (d.forcen.get(d.ipargp.get(i))) {
      case 1:  // switch
        runs.before += 1;
        runs.after += 2;
        break;
      case 2:  // always_2
        runs.before += 1;
        runs.after += 1;
        break;
      case 3:  // always_3
        runs.before += 2;
        runs.after += 2;
        break;
      case 4:  // switch_5
        runs.before += 1;
        runs.after += 4;
        break;
      default:  // always_5
        runs.before += 4;
        runs.after += 4;
        break;
    }
  }
  return runs;
}

long long batches(long long runs, int agents) { return runs / agents + (runs % agents != 0 ? 1 : 0); }

struct IterationPlan {
  bool jacobian_only = false;
  long long specified = 0;
  long long used = 0;
  long long switch_itn = 0;  // iterations 1 .. switch_itn use the before-switch runs
};

// Iterations of a Pareto run; a schedule that comes out negative (a single
// weight-factor increment) asks for no iterations rather than a negative count.
long long pareto_total(const VornData& d) {
  long long p = (static_cast<long long>(d.num_wtfac_inc) - 2) * d.num_iter_gen + d.num_iter_start + d.num_iter_fin;
  return std::max(p, 0LL);
}

IterationPlan plan_iterations(const VornData& d, int itn_override) {
  IterationPlan plan;
  const bool overridden = itn_override >= 0;
  if (d.noptmax == -1 || d.noptmax == -2) {
    plan.jacobian_only = true;
    plan.specified = d.vornmode == 4 ? pareto_total(d) : 1;
    plan.used = d.noptmax;
  } else if (d.vornmode == 4) {
    plan.specified = pareto_total(d);
    plan.used = overridden && itn_override < plan.specified ? itn_override : plan.specified;
    plan.switch_itn = kParetoSwitch;
  } else {
    plan.switch_itn = std::max(d.noptswitch, 4) - 1;
    if (d.noptmax >= 0) {
      plan.specified = d.noptmax;
      plan.used =
          overridden ? std::min<long long>(itn_override, d.noptmax) : std::min<long long>(d.noptmax, kIterationCap);
    } else {
      // Refused by the driver; costed as nothing rather than as negative runs.
      plan.specified = 1;
      plan.used = 0;
    }
  }
  return plan;
}

// Money for a number of charged units. A zero factor gives zero even where
// the other product overflows to infinity.
double money(Wide units, double runtime, double rate) {
  if (units == 0 || rate == 0.0) return 0.0;
  return (static_cast<double>(units) * runtime) * rate;
}

// Hard stop: whole run times that fit in the limit, plus one, at full width.
double hard_cap(double t, double runtime, double rate, long long w) {
  const double whole = std::trunc(t / runtime);
  double width_units;
  if (whole < 0x1p64) {
    width_units = static_cast<double>((static_cast<Wide>(static_cast<unsigned long long>(whole)) + 1) * w);
  } else {
    width_units = (whole + 1.0) * static_cast<double>(w);  // +1 is below the precision of a double here
  }
  return (rate * width_units) * runtime;
}

// Soft stop: elapsed run times up to the end of the iteration in which the
// limit is passed. The elapsed time grows by fixed steps in each phase, so the
// stopping iteration is found by bisection instead of stepping through what
// may be billions of iterations.
double soft_cap(double t, double runtime, double rate, long long w, const IterationPlan& plan, long long jb,
                long long ja, bool second_cycle) {
  Wide elapsed = 1;  // the initial model run
  if (plan.jacobian_only) {
    elapsed += jb;
  } else if (plan.used > 0) {
    const Wide extra = second_cycle ? 2 : 1;
    const Wide step_before = jb + extra;
    const Wide step_after = ja + extra;
    const long long s = plan.switch_itn;
    auto units_after = [&](long long k) -> Wide {
      const Wide k1 = std::min(k, s);
      const Wide k2 = k > s ? k - s : 0;
      return 1 + step_before * k1 + step_after * k2;
    };
    auto passed = [&](long long k) { return static_cast<double>(units_after(k)) * runtime > t; };
    long long k = plan.used;
    if (passed(k)) {
      long long lo = 1;
      while (lo < k) {
        const long long mid = lo + (k - lo) / 2;
        if (passed(mid)) {
          k = mid;
        } else {
          lo = mid + 1;
        }
      }
    }
    elapsed = units_after(k);
  }
  const double e = static_cast<double>(elapsed) * runtime;
  return (rate * e) * static_cast<double>(w);
}

}  // namespace

CostResult estimate_cost(VornData& d, const CostInputs& in) {
  CostResult r;
  const JacobianRuns runs = count_jacobian_runs(d);
  r.jacruns_before = runs.before;
  r.jacruns_after = runs.after;
  r.jacbatch_before = batches(runs.before, in.agents);
  r.jacbatch_after = batches(runs.after, in.agents);

  const IterationPlan plan = plan_iterations(d, in.itn_override);
  r.itn_specified = plan.specified;
  r.itn_used = plan.used;

  const long long w = static_cast<long long>(in.agents) + 1;
  const bool second_cycle = d.jacupdate > 0;
  Wide units_with = 0;
  if (plan.jacobian_only) {
    units_with = static_cast<Wide>(r.jacbatch_before) * w;
  } else {
    const long long i = plan.used;
    const long long m1 = std::min(i, plan.switch_itn);
    const long long m2 = i > plan.switch_itn ? i - plan.switch_itn : 0;
    const Wide jacobian =
        static_cast<Wide>(w) * (static_cast<Wide>(r.jacbatch_before) * m1 + static_cast<Wide>(r.jacbatch_after) * m2);
    // Three upgrade-testing runs on one or two agents take batches worth six units.
    const long long per_itn = in.agents <= 2 ? 6 : w;
    const Wide upgrade = static_cast<Wide>(i) * per_itn * (second_cycle ? 2 : 1);
    units_with = jacobian + upgrade;
  }
  const Wide units_without = units_with + w;
  r.cost_without = money(units_without, in.runtime, in.rate);
  r.cost_with = money(units_with, in.runtime, in.rate);

  // Very large regularisation problems: extra solution time per iteration.
  if (d.vornmode == 3 && plan.used > 0 && d.nespar > 4000) {
    const double surcharge =
        ((((static_cast<double>(d.nespar - 4000) * 10.0) / 1000.0) * static_cast<double>(w)) * in.rate) *
        static_cast<double>(plan.used);
    r.cost_without += surcharge;
    r.cost_with += surcharge;
  }

  if (d.stophours > 0.0) {
    const double t = d.stophours * 60.0;
    const double cap =
        d.softhard == 1 ? hard_cap(t, in.runtime, in.rate, w)
                        : soft_cap(t, in.runtime, in.rate, w, plan, r.jacbatch_before, r.jacbatch_after, second_cycle);
    if (r.cost_without > cap) {
      r.cost_without = cap;
      r.cost_with = cap;
      r.stop_limited = true;
    }
  }

  d.noptmax = static_cast<int>(std::min<long long>(plan.used, INT_MAX));
  return r;
}

}  // namespace vcost
