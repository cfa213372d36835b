/*
 * Runs check_covariance_matrices on a small hand-built observation table and examines what it
 * leaves in VornData. SetUp fills the groups, the group number of each row and the weights; a test
 * then marks groups in covind and calls check(), which gives the failure message or an empty
 * string. Results are read back from the same d. A successful check squares owght in place, so a
 * test that checks more than once has to run SetUp again in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader_test_support.h"

namespace vcost {
namespace {

constexpr const char* kSenreuse =
    "Sensitivity re-use functionality must not be activated if observation covariance matrices are assigned in "
    "VORN control file to observation groups which are not exclusively prior information.";
constexpr const char* kSiminc =
    "SIMINCCALC must be set to zero if a covariance matrix is assigned to any observations. However a covariance "
    "matrix is permitted for prior information equations.";

// Groups heads (rows 1 and 3), prefer (prior-information row 4 only), lone
// (no rows) and other (row 2); weights 1, -2, 0.5, 3.
class Covariance : public ::testing::Test {
 protected:
  VornData d;
  LineReader in;

  void SetUp() override {
    const std::vector<std::string> groups{"heads", "prefer", "lone", "other"};
    d.nobsgp = static_cast<int>(groups.size());
    d.obgnme.allocate(d.nobsgp);
    d.covind.allocate(d.nobsgp);
    // The reader's arrays count from 1 and the literals here from 0, hence g - 1 in this loop and
    // r - 1 in the next.
    for (int g = 1; g <= d.nobsgp; ++g) d.obgnme(g).assign(groups[static_cast<std::size_t>(g - 1)]);
    d.nobs = 3;
    d.nprior = 1;
    // The prior-information row follows the three observation rows, so 3 + 1 = 4 rows carry a
    // group number and a weight.
    d.nxrow = 4;
    const int group_of[] = {1, 4, 1, 2};
    const double weight[] = {1.0, -2.0, 0.5, 3.0};
    d.nobgnm.allocate(d.nxrow);
    d.owght.allocate(d.nxrow);
    for (int r = 1; r <= d.nxrow; ++r) {
      d.nobgnm(r) = group_of[r - 1];
      d.owght(r) = weight[r - 1];
    }
  }

  std::string check() {
    ReadContext ctx{d, in};
    return testing_support::failure_of([&] { check_covariance_matrices(ctx); });
  }
};

// With no matrix the per-matrix arrays still have one element, while usecovmat has one entry for
// each of the four groups, all 0.
TEST_F(Covariance, WithoutMatricesOnlyWeightsChange) {
  ASSERT_EQ(check(), "");
  EXPECT_EQ(d.numcov, 0);
  EXPECT_EQ(d.covgp.extent(), 1);
  EXPECT_EQ(d.nobscov.extent(), 1);
  EXPECT_EQ(d.covar.extent(), 1);
  EXPECT_EQ(d.usecovmat.extent(), 4);
  for (int g = 1; g <= 4; ++g) EXPECT_EQ(d.usecovmat.get(g), 0);
  EXPECT_EQ(d.owght.get(1), 1.0);
  EXPECT_EQ(d.owght.get(2), 4.0) << "a weight of -2 is stored as 4";
  EXPECT_EQ(d.owght.get(3), 0.25);
  EXPECT_EQ(d.owght.get(4), 9.0) << "prior-information weights are squared too";
}

// Group 2 is marked before group 1, yet group 1 gets matrix 1: numbers follow group order. covgp
// leads from matrix to group and usecovmat back again. nobscov(1) is 2 because rows 1 and 3 belong
// to heads.
TEST_F(Covariance, GroupsAreNumberedAndCounted) {
  d.covind(2) = 1;
  d.covind(1) = 1;
  ASSERT_EQ(check(), "");
  EXPECT_EQ(d.numcov, 2);
  EXPECT_EQ(d.covgp.get(1), 1);
  EXPECT_EQ(d.covgp.get(2), 2);
  EXPECT_EQ(d.usecovmat.get(1), 1);
  EXPECT_EQ(d.usecovmat.get(2), 2);
  EXPECT_EQ(d.usecovmat.get(3), 0);
  EXPECT_EQ(d.nobscov.get(1), 2);
  EXPECT_EQ(d.nobscov.get(2), 1);
  EXPECT_EQ(d.covar.get(1).n, 2);
  EXPECT_EQ(d.covar.get(2).n, 1);
  EXPECT_TRUE(d.covar.get(1).values.empty()) << "the matrices themselves are never read";
}

TEST_F(Covariance, GroupWithoutMembers) {
  d.covind(3) = 1;
  EXPECT_EQ(check(),
            "Observation group \"lone\" cannot be assigned a covariance matrix if it does not have any members.");
}

TEST_F(Covariance, FeaturesThatNeedObservationWeights) {
  struct Case {
    int group;
    bool senreuse;
    bool siminc;
    std::string message;
  };
  const std::vector<Case> cases{
      {1, true, false, kSenreuse},
      {1, false, true, kSiminc},
      {1, true, true, kSenreuse},
      {2, true, true, ""},  // prior information only
      {1, false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    // An earlier case may have squared the weights, so the table is rebuilt before each one.
    SetUp();
    d.covind(1) = d.covind(2) = 0;
    d.covind(c.group) = 1;
    d.dosenreuse = c.senreuse ? "senreuse" : "nosenreuse";
    d.isiminccalc = c.siminc ? 1 : 0;
    EXPECT_EQ(check(), c.message);
  }
}

// Group 3 has no rows and group 4 holds observation row 2, so both are open to refusal; the re-use
// message wins although the empty group comes first.
TEST_F(Covariance, SensitivityReuseCheckedBeforeMembership) {
  d.covind(3) = 1;
  d.covind(4) = 1;
  d.dosenreuse = "senreuse";
  EXPECT_EQ(check(), kSenreuse);
}

}  // namespace
}  // namespace vcost
