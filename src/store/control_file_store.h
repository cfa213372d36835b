// The control-file store: everything read from one VORN control file.
//
// One instance serves a whole run. The reader is its only writer, apart from
// the driver (ctlfile) and the cost model (noptmax). Every field starts from
// its initial value; the values below are the defaults of fields that the
// reader does not set. Texts are held cut to their width, without padding.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "store/name_index.h"
#include "store/store_arrays.h"
#include "text/fixed_text.h"

namespace vcost {

constexpr double kUnsetHuge = -1.1E100;

// The mode of operation of control data line 1; its codes are the format's.
enum class VornMode { unset = 0, estimation = 1, regularisation = 3, pareto = 4 };

struct VornData {
  // ---- frame -------------------------------------------------------------
  std::string ctlfile;  // 200
  int restart = 0;
  static constexpr int def_numlam = 20;

  // ---- control data: fixed lines ------------------------------------------
  int rstfle = 0;
  VornMode vornmode = VornMode::unset;
  int npar = 0, nobs = 0, npargp = 0, nprior = 0, nobsgp = 0;
  int ntplfle = 0, ninsfle = 0;
  int precis = 0, nopnt = 0;
  int numcom = 1;
  double rlambda1 = 0, rlamfac = 0, phiratsuf = 0, phiredlam = 0;
  int numlam = 0;
  int jacupdate = 0;
  double relparmax = 0, facparmax = 0, facorig = 0;
  int iboundstick = 0, upvecbend = 0;
  double phiredswh = 0;
  int noptswitch = 0;
  double splitswh = 0;
  std::string dosenreuse = "nosenreuse";  // 10
  int noptmax = 0;
  int ifinstopflag = 0;
  double phiredstp = 0, relparstp = 0;
  int nphistp = 0, nphinored = 0, nrelpar = 0;
  double phistopthresh = kUnsetHuge;
  Array<double> phiabandon;  // indices 0 .. max(noptmax, 1)

  // ---- control data: keyword variables --------------------------------------
  std::string fileparfile;  // 256
  int nparsec = 0, nparfile = 0, nequation = 0;
  double run_slow_fac = 5.0;
  double run_abandon_fac = 0;
  int uptestlim = -1, uptestmin = -1;
  std::array<double, 10> absparmax = filled10(-1.1000000450103266E35);
  double jcowarnthresh = 1.0E30;
  double jcozerothresh = 0;
  double zerosenval = -1.0E200;
  int izerosenval = 0;
  double stophours = kUnsetHuge;
  int softhard = -1;
  // Set at reader entry.
  std::string parfilebase, run_results_file;
  std::string run_results_ab = "a";
  int parfile_start = 0, parfile_end = 0, packetsize = 0;

  // ---- control data: option words -------------------------------------------
  int irefobs = 0, irefobs_pause = 0, orr_not_first = 0;
  int lamforgive = 0, derforgive = 0;
  int iboundscale = 0;
  int ijco = 0, irei = 0, jcosave = 1, verboserec = 1, parsaveitn = 0, parsaverun = 0, write_rrf = 0;

  // ---- SVD and LSQR ------------------------------------------------------------
  int svdmode = 0;
  int maxsing = 2147483647;
  double eigthresh = 5.0E-07;
  int eigwrite = 0;
  int lsqrmode = 0;
  double lsqr_atol = 0, lsqr_btol = 0, lsqr_conlim = 0;
  int lsqr_itnlim = 0, lsqrwrite = 0;
  double rsqr_atol = 0, rsqr_btol = 0, rsqr_conlim = 0;
  int rsqr_itnlim = -999, rsqr_stopiter = 0;

  // ---- randomised Jacobian ------------------------------------------------------
  int randomjac = 0;
  int randomseed = 2147483647;  // shared with the RSI section
  int nrandsetstart = 0, nrandsetinc = 0, nrandsetfin = 0;
  double phiredrandinc = 0, randincfac = 0, randjacretain = 0;
  int autoloc = 0;
  double autothresh = 1.0;
  int lastlocitn = 9999;
  std::string locjcofile;  // 256
  int numincsched = 0, randscheditn1 = 0, randscheditn2 = 0;
  std::array<int, 10> numitn{};
  std::array<double, 10> fracorigphi{};
  std::array<std::string, 10> incjcbfile{};
  std::array<double, 10> incfac{};
  std::array<double, 10> jacret{};

  // ---- RSI ------------------------------------------------------------------------
  int nreal = -1;
  int include_base = 0, lose_if_no_imp = 0;
  double lose_phi_quantile = 0;
  int read_obs_ensemble = 1;
  int nmda = 0;
  double rsi_relparmax = 10.0, rsi_facparmax = 10.0, supparmax = 10.0;
  int iboundopt = 0, reject_update = 0;
  double reject_threshold = 0;
  int numreallam = 0, numlamtest = 0, reallamselect = 0, regdiverse = 0;
  double regdivfrac = 0, minregwtfac = 0;
  int phiredtype = 0;
  double relphired = 0;
  int nphired = 0, nrealsec = 0, asymsec = 0, numseciter = 0;
  std::array<int, 20> seciter{};
  int usesupint = 0, maxsupitn = 3, supreplace = 0;
  double supthreshval = 1.0E+30, supfrac = 1.0, temp_reject_threshold = 2.0;
  std::string parensfile, obsensfile, parensecfile, parensupfile;  // 256

  // ---- SVD assist -------------------------------------------------------------------
  int svda = 0;
  std::string basevornfile, basejacfile;  // 200
  int svda_mulbpa = 0, svda_scaladj = 0, svda_extsuper = 0, svda_supdercalc = 0, svda_par_excl = 0;

  // ---- simultaneous increments and sensitivity reuse -----------------------------------
  int iblankjco = 0, isiminc = 0;
  std::string blankfile, sifile;  // 200
  int isiminccalc = 0;
  double fracobs = 0, fracpar = 0;
  int fulljcoitn = 0, isimincaccel = 0, minsiminc = 0, matchagents = 0;
  double senrelthresh = 0.10000000149011612;
  int senmaxreuse = -999, senallcalcint = 3;
  double senpredweight = -1.0E+35;
  std::string senpiexclude = "yes";  // 3

  // ---- parameter groups (1 .. npargp) --------------------------------------------------
  Array<Name12> pargnme;
  Array<int> inctyp;
  Array<double> derinc, derinclb, derincmul;
  Array<int> forcen, dermthd;
  Array<double> splitthresh, splitreldiff;
  Array<int> splitaction;
  NameIndex pargp_index;  // group name -> first group index

  // ---- parameter data ----------------------------------------------------------------------
  Array<int> itrans, parchglim;
  Array<double> parlbnd, parubnd;
  Array<int> ipargp;
  Array<double> scale, offset;
  Array<int> dercom;
  Array<double> pval_o;
  int npartot = 0;
  Array<Name12> apar;  // 1 .. npartot
  Array<double> pval;  // 1 .. npartot
  NameIndex par_index;  // parameter name -> first index in apar
  std::string eqn_text;  // the texts of all equations end to end
  Array<int> eqn_text_fin;  // 0 .. nequation
  Array<int> eqn2sec;       // 1 .. nequation
  int nespar = 0;
  int nxrow = 0;
  int xdim1 = 0, xdim2 = 0;
  JacobianStore x;

  // ---- model files and commands ----------------------------------------------------------------
  Array<std::string> tempfle, infle;  // 1 .. ntplfle
  Array<std::string> insfle, outfle;  // 1 .. ninsfle
  Array<std::string> comlin;          // 1 .. numcom

  // ---- observation groups and data ----------------------------------------------------------------
  Array<Name12> obgnme;
  Array<int> covind;
  Array<double> gtarg;
  Array<int> regulgroup;
  NameIndex obsgp_index;  // observation group name -> first index
  Array<std::string> covfile;  // working list: covariance-matrix file per group
  Array<Name20> aobs;  // 1 .. nxrow
  Array<double> oval, owght;
  Array<int> nobgnm;
  Array<double> modval_o;
  int iobsexternal = 0;
  Array<double> obssd;  // 1 .. nobs

  // ---- prior information ----------------------------------------------------------------------------
  int npr_nonzero = 0;
  Array<int> ixpr, ixpc;
  Array<double> xpval;

  // ---- regularisation ----------------------------------------------------------------------------------
  double reg2measrat = 0;
  int lambdareg = 0;
  double phimlim = 0, phimaccept = 0;
  double fracphim = -1.0E30;
  int memsave = -1;
  double wfinit = 0, wfmin = 0, wfmax = 0;
  int linreg = 0, regcontinue = 0;
  double wffac = 0, wftol = 0;
  int iregadj = 0, noptregadj = 1;
  double regweightrat = 100.0;
  double regsingthresh = static_cast<double>(1.0E-4f);

  // ---- pareto -----------------------------------------------------------------------------------------
  int par_nobgnm = 0;
  double par_wtfac_start = 0, par_wtfac_fin = 0;
  int num_wtfac_inc = 0, num_iter_start = 0, num_iter_gen = 0, num_iter_fin = 0;
  int alt_term = 0, nobs_term = 0, n_above_below = 0;
  double obs_thresh = 0;
  int num_iter_thresh = 0;
  int nobs_report = 0;
  Array<int> iobs_report;

  // ---- covariance matrices ----------------------------------------------------------------------------
  int numcov = 0;
  Array<int> covgp, nobscov, usecovmat;
  Array<SquareMatrix> covar;

  // ---- distribution files --------------------------------------------------------------------------------
  int num_distrib_files = 0;
  std::array<int, 5> distrib_type{};
  std::array<std::string, 5> sourcefile_agent{}, targetfile_master{}, sourcefile_master{}, targetfile_agent{};
  std::string distrib_comlin;  // 256

 private:
  static constexpr std::array<double, 10> filled10(double v) {
    std::array<double, 10> a{};
    for (auto& e : a) e = v;
    return a;
  }
};

}  // namespace vcost
