#!/usr/bin/env python3
"""Writes valid VORN control files of a chosen size and shape, for benchmarks.

Deterministic from the seed. Shapes:
  regular      the typical large problem: parameters in groups of all five
               FORCEN kinds, observations, plain prior information with log()
               terms, regularisation mode, LSQR on. Scale 1 is 1,000,000
               parameters, 3,000,000 observations, 100,000 prior equations.
  obsgroups    200,000 observation groups (x scale)
  tied         200,000 tied parameters (x scale)
  equations    50,000 equations defining 50,000 secondary parameters (x scale)
  longcomment  a small problem with one 1,000,000-character comment line
"""
import argparse
import random
import sys

FORCEN = ["switch", "always_2", "always_3", "switch_5", "always_5"]
DERMTHD = {"switch": "parabolic", "always_2": "best_fit", "always_3": "outside_pts",
           "switch_5": "minvar", "always_5": "maxprec"}


def control_data(out, npar, nobs, npargp, nprior, nobsgp, mode="regularisation", keywords=""):
    out.write("vcf\n* control data\n")
    out.write(f"norestart {mode}\n")
    out.write(f"{npar} {nobs} {npargp} {nprior} {nobsgp} {keywords}\n")
    out.write("1 1 single point 1 0 0\n")
    out.write("10.0 -3.0 0.3 0.03 10\n")
    out.write("10.0 10.0 0.001\n")
    out.write("0.1\n")
    out.write("30 0.005 4 4 0.005 4\n")
    out.write("1 1 1\n")


def lsqr(out):
    out.write("* lsqr\n1\n1e-4 1e-4 1000 1000\n0\n")


def groups(out, npargp):
    out.write("* parameter groups\n")
    for g in range(1, npargp + 1):
        f = FORCEN[(g - 1) % 5]
        out.write(f"g{g} relative 0.01 0.0001 {f} 2.0 {DERMTHD[f]}\n")


def model_and_files(out):
    out.write("* model command line\n./model.sh\n")
    out.write("* model input/output\nmodel.tpl model.in\nmodel.ins model.out\n")


def regularisation(out):
    out.write("* regularisation\n1.0e-10 1.05e-10 0.1\n1.0 1.0e-10 1.0e10\n1.3 1.0e-2 1\n")


def regular(out, rng, scale):
    npar = max(10, int(1_000_000 * scale))
    nobs = max(10, int(3_000_000 * scale))
    nprior = max(1, int(100_000 * scale))
    npargp = max(5, int(1000 * scale))
    nobsgp = max(2, int(500 * scale))
    kinds = []
    for i in range(npar):
        r = rng.random()
        kinds.append("none" if r < 0.45 else "log" if r < 0.85 else "fixed" if r < 0.95 else "tied")
    kinds[0] = "log"
    control_data(out, npar, nobs, npargp, nprior, nobsgp)
    lsqr(out)
    groups(out, npargp)
    out.write("* parameter data\n")
    w = out.write
    for i, k in enumerate(kinds, start=1):
        g = rng.randrange(1, npargp + 1)
        lo, hi = ("1e-5", "1e5") if k == "log" else ("-1e5", "1e5")
        w(f"p{i} {k} factor {rng.uniform(1, 100):.6g} {lo} {hi} g{g} 1.0 0.0 1\n")
    last_adjustable = 1
    for i, k in enumerate(kinds, start=1):
        if k in ("none", "log"):
            last_adjustable = i
        elif k == "tied":
            w(f"p{i} p{last_adjustable}\n")
    w("* observation groups\n")
    for g in range(1, nobsgp):
        w(f"og{g}\n")
    w("regul_pi\n")
    w("* observation data\n")
    for i in range(1, nobs + 1):
        w(f"o{i} {rng.uniform(-50, 50):.8g} {rng.uniform(0.1, 2):.4g} og{rng.randrange(1, nobsgp)}\n")
    model_and_files(out)
    w("* prior information\n")
    logs = [i for i, k in enumerate(kinds, start=1) if k == "log"]
    plains = [i for i, k in enumerate(kinds, start=1) if k == "none"] or logs
    for e in range(1, nprior + 1):
        a, b = rng.choice(logs), rng.choice(logs)
        c = rng.choice(plains)
        cterm = f"p{c}" if kinds[c - 1] == "none" else f"log(p{c})"
        w(f"pi{e} 1.0 * log(p{a}) - 0.5 * log(p{b}) + 2.0 * {cterm} = {rng.uniform(0, 3):.6g} 1.0 regul_pi\n")
    regularisation(out)


def small_params(out, npar, npargp):
    groups(out, npargp)
    out.write("* parameter data\n")
    for i in range(1, npar + 1):
        out.write(f"p{i} none relative 1.0 -10 10 g{(i - 1) % npargp + 1} 1.0 0.0\n")


def obsgroups(out, rng, scale):
    nobsgp = max(2, int(200_000 * scale))
    nobs = nobsgp
    control_data(out, 10, nobs, 5, 0, nobsgp, mode="estimation")
    small_params(out, 10, 5)
    out.write("* observation groups\n")
    for g in range(1, nobsgp + 1):
        out.write(f"og{g}\n")
    out.write("* observation data\n")
    for i in range(1, nobs + 1):
        out.write(f"o{i} 1.0 1.0 og{rng.randrange(1, nobsgp + 1)}\n")
    model_and_files(out)


def tied(out, rng, scale):
    ntied = max(1, int(200_000 * scale))
    nadj = 1000
    npar = nadj + ntied
    control_data(out, npar, 10, 5, 0, 1, mode="estimation")
    groups(out, 5)
    out.write("* parameter data\n")
    for i in range(1, npar + 1):
        k = "none" if i <= nadj else "tied"
        out.write(f"p{i} {k} relative 1.0 -10 10 g{(i - 1) % 5 + 1} 1.0 0.0\n")
    for i in range(nadj + 1, npar + 1):
        out.write(f"p{i} p{rng.randrange(1, nadj + 1)}\n")
    out.write("* observation groups\nobs\n* observation data\n")
    for i in range(1, 11):
        out.write(f"o{i} 1.0 1.0 obs\n")
    model_and_files(out)


def equations(out, rng, scale):
    neq = max(1, int(50_000 * scale))
    npar = 1000
    control_data(out, npar, 10, 5, 0, 1, mode="estimation", keywords=f"nparsec={neq} nequation={neq}")
    small_params(out, npar, 5)
    for e in range(1, neq + 1):
        a, b = rng.randrange(1, npar + 1), rng.randrange(1, npar + 1)
        out.write(f"s{e} = 2.5 * p{a} + log10(p{b}) - sin(p{a}) ** 2\n")
    out.write("* observation groups\nobs\n* observation data\n")
    for i in range(1, 11):
        out.write(f"o{i} 1.0 1.0 obs\n")
    model_and_files(out)


def longcomment(out, rng, scale):
    del rng, scale
    control_data(out, 10, 10, 5, 0, 1, mode="estimation")
    out.write("# " + "c" * 1_000_000 + "\n")
    small_params(out, 10, 5)
    out.write("* observation groups\nobs\n* observation data\n")
    for i in range(1, 11):
        out.write(f"o{i} 1.0 1.0 obs\n")
    model_and_files(out)


SHAPES = {"regular": regular, "obsgroups": obsgroups, "tied": tied, "equations": equations,
          "longcomment": longcomment}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("output", help="control file to write (.vrn)")
    ap.add_argument("--shape", choices=sorted(SHAPES), default="regular")
    ap.add_argument("--scale", type=float, default=1.0)
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    with open(args.output, "w", buffering=1 << 20) as out:
        SHAPES[args.shape](out, rng, args.scale)
    return 0


if __name__ == "__main__":
    sys.exit(main())
