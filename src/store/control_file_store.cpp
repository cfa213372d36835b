#include "store/control_file_store.h"

namespace vcost {

namespace {

template <class A>
bool release_one(A& a) {
  if (!a.allocated()) return false;
  a.release();
  return true;
}

// Releases the arrays in order; the first one not allocated ends the group.
template <class... A>
void release_group(A&... arrays) {
  bool go = true;
  ((go = go && release_one(arrays)), ...);
}

}  // namespace

int vorn_data_deallocate(VornData& d) {
  if (d.numcov > 0 && d.covar.allocated()) {
    d.covar.release();  // each entry's matrix goes with it
  }
  release_group(d.comlin);
  release_group(d.tempfle, d.infle, d.insfle, d.outfle);
  release_group(d.pargnme, d.inctyp, d.derinc, d.derinclb, d.derincmul, d.forcen, d.dermthd);
  release_group(d.splitthresh, d.splitreldiff, d.splitaction);
  release_group(d.apar, d.itrans, d.parchglim, d.pval, d.parlbnd, d.parubnd, d.ipargp, d.scale, d.offset, d.dercom);
  release_group(d.obgnme, d.covind, d.gtarg);
  release_group(d.covgp, d.nobscov, d.usecovmat);
  release_group(d.regulgroup);
  release_group(d.aobs, d.oval, d.owght, d.nobgnm);
  release_group(d.x);
  release_group(d.modval_o, d.pval_o);
  release_group(d.ixpr, d.ixpc, d.xpval);
  release_group(d.phiabandon);
  release_group(d.iobs_report);
  if (d.nequation > 0 && d.eqn_text_allocated) {
    std::string().swap(d.eqn_text);
    d.eqn_text_allocated = false;
    release_group(d.eqn_text_fin, d.eqn2sec);
  }
  release_group(d.obssd);
  // Working lists and lookups of the reader go with the arrays they index.
  d.covfile.release();
  d.espar_column.release();
  d.pargp_index.clear();
  d.par_index.clear();
  d.obsgp_index.clear();
  return 0;
}

}  // namespace vcost
