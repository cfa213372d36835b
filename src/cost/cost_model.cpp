#include "cost/cost_model.h"

#include <algorithm>
#include <array>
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
  // Runs before and after the switch by FORCEN: 1 switch, 2 always_2,
  // 3 always_3, 4 switch_5, anything else always_5. Looked up rather than
  // branched on: the groups of a long parameter list come in no order.
  struct Runs {
    long long before;
    long long after;
  };
  constexpr std::array<Runs, 6> kRuns{{{4, 4}, {1, 2}, {1, 1}, {2, 2}, {1, 4}, {4, 4}}};
  JacobianRuns runs;
  for (long long i = 1; i <= d.npar; ++i) {
    const int forcen = d.forcen.get(d.ipargp.get(i));
    const Runs& r = kRuns[forcen >= 1 && forcen <= 4 ? static_cast<std::size_t>(forcen) : 0];
    const long long adjustable = d.itrans.get(i) >= 0 ? 1 : 0;  // not fixed or tied
    runs.before += r.before * adjustable;
    runs.after += r.after * adjustable;
  }
  return runs;
}

long long batches(long long runs, int agents) { return runs / agents + (runs % agents != 0 ? 1 : 0); }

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
    plan.specified = d.vornmode == VornMode::pareto ? pareto_total(d) : 1;
    plan.used = d.noptmax;
  } else if (d.vornmode == VornMode::pareto) {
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
// `batches` receives those run times, so the elapsed cap is batches x runtime.
double hard_cap(double t, double runtime, double rate, long long w, double& batches) {
  const double whole = std::trunc(t / runtime);
  double width_units;
  if (whole < 0x1p64) {
    const Wide fit = static_cast<Wide>(static_cast<unsigned long long>(whole)) + 1;
    width_units = static_cast<double>(fit * w);
    batches = static_cast<double>(fit);
  } else {
    width_units = (whole + 1.0) * static_cast<double>(w);  // +1 is below the precision of a double here
    batches = whole + 1.0;
  }
  return (rate * width_units) * runtime;
}

// Soft stop: elapsed minutes up to the end of the iteration in which the
// limit is passed. The elapsed time grows by fixed steps in each phase, so the
// stopping iteration is found by bisection instead of stepping through what
// may be billions of iterations.
double soft_cap_minutes(double t, double runtime, const IterationPlan& plan, long long jb, long long ja,
                        bool second_cycle) {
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
  return static_cast<double>(elapsed) * runtime;
}

}  // namespace

CostBasis cost_basis(const VornData& d, int itn_override) {
  CostBasis b;
  const JacobianRuns runs = count_jacobian_runs(d);
  b.jacruns_before = runs.before;
  b.jacruns_after = runs.after;
  b.plan = plan_iterations(d, itn_override);
  b.vornmode = d.vornmode;
  b.nespar = d.nespar;
  b.stophours = d.stophours;
  b.softhard = d.softhard;
  b.second_cycle = d.jacupdate > 0;
  return b;
}

CostResult estimate_for_agents(const CostBasis& b, double runtime, int agents, double rate) {
  CostResult r;
  const IterationPlan& plan = b.plan;
  r.jacruns_before = b.jacruns_before;
  r.jacruns_after = b.jacruns_after;
  r.jacbatch_before = batches(b.jacruns_before, agents);
  r.jacbatch_after = batches(b.jacruns_after, agents);
  r.itn_specified = plan.specified;
  r.itn_used = plan.used;

  const long long w = static_cast<long long>(agents) + 1;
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
    const long long per_itn = agents <= 2 ? 6 : w;
    const Wide upgrade = static_cast<Wide>(i) * per_itn * (b.second_cycle ? 2 : 1);
    units_with = jacobian + upgrade;
  }
  const Wide units_without = units_with + w;
  r.cost_without = money(units_without, runtime, rate);
  r.cost_with = money(units_with, runtime, rate);
  // Every charge is a whole number of batches at the full width (six units
  // are three batches of two or two of three), so the batches are exact.
  r.elapsed_without = static_cast<double>(units_without / w) * runtime;
  r.elapsed_with = static_cast<double>(units_with / w) * runtime;

  // Very large regularisation problems: extra solution time per iteration.
  if (b.vornmode == VornMode::regularisation && plan.used > 0 && b.nespar > 4000) {
    const double minutes = (static_cast<double>(b.nespar - 4000) * 10.0) / 1000.0;
    const double surcharge = ((minutes * static_cast<double>(w)) * rate) * static_cast<double>(plan.used);
    r.cost_without += surcharge;
    r.cost_with += surcharge;
    const double solution_time = minutes * static_cast<double>(plan.used);
    r.elapsed_without += solution_time;
    r.elapsed_with += solution_time;
  }

  if (b.stophours > 0.0) {
    const double t = b.stophours * 60.0;
    double cap;
    double elapsed_cap;
    if (b.softhard == 1) {
      double fit = 0;
      cap = hard_cap(t, runtime, rate, w, fit);
      elapsed_cap = fit * runtime;
    } else {
      elapsed_cap = soft_cap_minutes(t, runtime, plan, r.jacbatch_before, r.jacbatch_after, b.second_cycle);
      cap = (rate * elapsed_cap) * static_cast<double>(w);
    }
    if (r.cost_without > cap) {
      r.cost_without = cap;
      r.cost_with = cap;
      r.stop_limited = true;
    }
    if (r.elapsed_without > elapsed_cap) {
      r.elapsed_without = elapsed_cap;
      r.elapsed_with = elapsed_cap;
      r.elapsed_limited = true;
    }
  }
  return r;
}

CostResult estimate_cost(VornData& d, const CostBasis& b, const CostInputs& in) {
  const CostResult r = estimate_for_agents(b, in.runtime, in.agents, in.rate);
  d.noptmax = static_cast<int>(std::min<long long>(b.plan.used, INT_MAX));
  return r;
}

CostResult estimate_cost(VornData& d, const CostInputs& in) { return estimate_cost(d, cost_basis(d, in.itn_override), in); }

}  // namespace vcost
