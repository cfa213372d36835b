/*
 * Checks how read_prior_information turns equations, in the plain or the compressed form, into
 * rows behind the observations. The fixture builds by hand what the earlier sections would leave
 * in the store; its read helper then sets the counts, sizes the matrix and runs the section,
 * giving back the failure message or an empty string. With two observations in place, the first
 * equation is row 3. Tests that call read more than once reset the store in between, and the
 * failure tables pair a text with the whole message expected, line number included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader_test_support.h"

namespace vcost {
namespace {

// A store as the earlier sections leave it: five parameters (par1
// untransformed, par2 log, par3 fixed, tiedpar tied, longparamnam
// untransformed), two observations and the groups "obs" and "regul".
class PriorInformation : public ::testing::Test {
 protected:
  VornData d;
  LineReader in;

  void SetUp() override {
    const std::vector<std::pair<std::string, int>> params{
        {"par1", 0}, {"par2", 1}, {"par3", -1000000}, {"tiedpar", -1}, {"longparamnam", 0}};
    d.npar = static_cast<int>(params.size());
    d.apar.allocate(d.npar);
    d.itrans.allocate(d.npar);
    for (int i = 1; i <= d.npar; ++i) {
      const auto& [name, code] = params[static_cast<std::size_t>(i - 1)];
      d.apar(i).assign(name);
      d.itrans(i) = code;
      d.par_index.insert(d.apar, i);
      // Counts par1, par2 and longparamnam, so nespar ends at 3. The fixed and the tied parameter
      // have negative codes and get no column in the matrix.
      if (code >= 0) ++d.nespar;
    }
    d.nobsgp = 2;
    d.obgnme.allocate(2);
    for (int g = 1; g <= 2; ++g) {
      d.obgnme(g).assign(g == 1 ? "obs" : "regul");
      d.obsgp_index.insert(d.obgnme, g);
    }
    d.nobs = 2;
    d.vornmode = VornMode::pareto;  // Pareto mode keeps the rows, so that they can be checked
    for (int i = 1; i <= d.nobs; ++i) {
      d.aobs(i).assign("h" + std::to_string(i));
      d.nobgnm(i) = 1;
    }
  }

  void reset() {
    // SetUp adds to nespar and inserts into the indexes, so it needs an empty store: run over the
    // old one, it would bring nespar from 3 to 6.
    d = VornData{};
    SetUp();
  }

  // Reads "* prior information" and what follows; returns the failure
  // message, or "" when the section was read.
  std::string read(const std::string& lines, int nprior, bool compressed = false) {
    d.nprior = nprior;
    d.nxrow = d.nobs + nprior;
    d.x.allocate(d.nxrow, d.nespar);
    ReadContext ctx{d, in};
    ctx.nprior_negative = compressed;
    return testing_support::run_section(read_prior_information, ctx, "* prior information\n" + lines);
  }
};

TEST_F(PriorInformation, PlainEquationFillsItsRowInAnyLayout) {
  struct Case {
    std::string text;
    const char* why;
  };
  // A line end does not end an equation while parts of it are still due. An entry starting with &
  // is passed over, be it & alone or &x, and words after the group are dropped.
  const std::vector<Case> cases{
      {"pi1 1.0 * par1 + 2.0 * log(par2) = 3.0 1.0 regul\n", "one line"},
      {"pi1 1.0 * par1 +\n& 2.0 * log(par2) = 3.0 1.0 regul\n", "continued after a plus on an & line"},
      {"pi1 1.0 * par1\n + 2.0 * log(par2)\n = 3.0\n 1.0 regul\n", "continued anywhere"},
      {"# note\nPI1 1.0 * PAR1 + 2.0 * LOG(PAR2) = 3.0 1.0 REGUL\n", "upper case, comment line"},
      {"pi1 & 1.0 * par1 + 2.0 * log(par2) &x = 3.0 1.0 regul # comment\n", "& tokens anywhere"},
      {"pi1\t1.0 * par1 + 2.0 * log(par2) = 3.0 1.0 regul other words\n", "tab separates, rest ignored"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    reset();
    ASSERT_EQ(read(c.text, 1), "");
    EXPECT_EQ(d.aobs.get(3).view(), "pi1");
    EXPECT_EQ(d.oval.get(3), 3.0);
    EXPECT_EQ(d.owght.get(3), 1.0);
    EXPECT_EQ(d.nobgnm.get(3), 2);
  }
}

TEST_F(PriorInformation, NegativeFactorAndNoGroup) {
  // The sign belongs to the number here, whereas a first term written as - 2.0 is an error in the
  // failure table. Without a group name the group number is -1.
  ASSERT_EQ(read("pi1 -2.0 * par1 = 0.0 1.0\n", 1), "");
  EXPECT_EQ(d.nobgnm.get(3), -1);
}

TEST_F(PriorInformation, GroupOnTheNextLineStartsTheNextEquation) {
  // A group name counts only on the line that holds the weight. Here that line ends after 1.0, so
  // regul becomes the label of row 4 even though a group of that name exists.
  ASSERT_EQ(read("pi1 1.0 * par1 = 0.0 1.0\nregul 1.0 * longparamnam = 0.0 1.0 obs\n", 2), "");
  EXPECT_EQ(d.nobgnm.get(3), -1);
  EXPECT_EQ(d.aobs.get(4).view(), "regul");
  EXPECT_EQ(d.nobgnm.get(4), 1);
}

TEST_F(PriorInformation, RepeatedParametersAndZeroFactorsRead) {
  EXPECT_EQ(read("pi1 1.0 * par1 - 3.0 * par1 + 0.0 * par1 + 0.0 * longparamnam = 0 1\n", 1), "");
}

TEST_F(PriorInformation, NamesAreCutToTheirWidths) {
  // The group is cut to twelve characters before the lookup, so the message quotes regul with
  // seven x although the text has nine.
  ASSERT_EQ(read("Prior_Information_Label_1 1.0 * longparamname = 0 1 regulxxxxxxxxx\n", 1),
            "Unrecognised observation group (\"regulxxxxxxx\") on line 2 of file case.vrn");
  reset();
  ASSERT_EQ(read("Prior_Information_Label_1 1.0 * longparamname = 0 1 regul\n", 1), "")
      << "the 13-character name is looked up by its first 12";
  // Labels keep 20 characters, while group and parameter names keep 12.
  EXPECT_EQ(d.aobs.get(3).view(), "prior_information_la");
}

TEST_F(PriorInformation, PlainFormFailures) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::string error2 = "Error reading prior information from line 2 of file case.vrn";
  const std::vector<Case> cases{
      {"pi1 1.0*par1 = 3.0 1.0\n", error2},
      {"pi1 - 2.0 * par1 = 0.0 1.0\n", error2},
      {"pi1 = 0.0 1.0\n", error2},
      {"pi1 1.0 par1 = 0.0 1.0\n", error2},
      {"pi1 1.0 * * par1 = 0.0 1.0\n", error2},
      {"pi1 1.0 * par1 2.0 * longparamnam = 0.0 1.0\n", error2},
      {"pi1 x * par1 = 0.0 1.0\n", error2},
      {"pi1 1.0 * par1 = y 1.0\n", error2},
      {"pi1 1.0 * par1 = 0.0 -\n", error2},
      {"pi1 1.0 * par1 = 0.0 1.0 =\n", error2},
      {"pi1 1.0 * par1 +\n= 0.0 1.0\n", "Error reading prior information from line 3 of file case.vrn"},
      {"pi1 1.0 * par9 = 0 1\n",
       "Incorrect parameter name or improper syntax in prior information: line 2 of file case.vrn"},
      {"pi1 1.0 * log( = 0 1\n",
       "Incorrect parameter name or improper syntax in prior information: line 2 of file case.vrn"},
      {"pi1 1.0 * par3 = 0 1\n",
       "Parameter cited in prior information is fixed or tied: parameter \"par3\" on line 2 of file case.vrn"},
      {"pi1 1.0 * log(tiedpar) = 0 1\n",
       "Parameter cited in prior information is fixed or tied: parameter \"tiedpar\" on line 2 of file case.vrn"},
      {"pi1 1.0 * log(par1) = 0 1\n",
       "Untransformed parameter referenced as log-transformed in prior information: parameter \"par1\" on line 2 "
       "of file case.vrn"},
      {"pi1 1.0 * par2 = 0 1\n",
       "Log transformed parameter referenced as untransformed in prior information: parameter \"par2\" on line 2 "
       "of file case.vrn"},
      {"pi1 1.0 * par1 = 0 1 heads\n",
       "Unrecognised observation group (\"heads\") on line 2 of file case.vrn"},
      {"pi1 1.0 * par1 =\n",
       "Unexpected end encountered to file case.vrn while reading prior information."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    reset();
    EXPECT_EQ(read(c.text, 1), c.message);
  }
}

TEST_F(PriorInformation, FewerEquationsThanDeclared) {
  EXPECT_EQ(read("pi1 1.0 * par1 = 0 1\n\n", 2),
            "Unexpected end encountered to file case.vrn while reading prior information.");
}

TEST_F(PriorInformation, LineNumbersCountEveryLine) {
  EXPECT_EQ(read("# comment\n\npi1 1.0 * par1 = 0 1\n  # more\npi2 1.0 * par4 = 0 1\n", 2),
            "Incorrect parameter name or improper syntax in prior information: line 6 of file case.vrn");
}

TEST_F(PriorInformation, MissingHeaderAndNoPriorInformation) {
  d.nprior = 0;
  ReadContext ctx{d, in};
  EXPECT_EQ(testing_support::run_section(read_prior_information, ctx, "* regularisation\n"), "")
      << "NPRIOR 0: the section is not sought";
  EXPECT_EQ(in.line_number(), 0);

  // ctx refers to d, so the new count reaches the second run, which opens the text afresh and
  // searches it to its end.
  d.nprior = 1;
  EXPECT_EQ(testing_support::run_section(read_prior_information, ctx, "* regularisation\n"),
            "Cannot find \"prior information\" section header in VORN control file case.vrn.");
}

TEST_F(PriorInformation, CompressedForm) {
  const std::string text =
      "PI1 3.0 1.0 REGUL\n"
      "pi2, 4.0, 2.0, obs\n"
      "4\n"
      "1 3 1.5\n"
      "3 4 -2.0\n"
      "2 3 7.0\n"
      "2 3 0.0\n"
      "* regularisation\n";
  // After one line for each equation comes the number of factors, 4, then lines of adjustable
  // parameter number, row and factor. Rows count the observations too, so the two equations are
  // rows 3 and 4. Position 2 3 is given twice, which is accepted.
  ASSERT_EQ(read(text, 2, true), "");
  EXPECT_EQ(d.aobs.get(3).view(), "pi1");
  EXPECT_EQ(d.aobs.get(4).view(), "pi2");
  EXPECT_EQ(d.oval.get(4), 4.0);
  EXPECT_EQ(d.owght.get(4), 2.0);
  EXPECT_EQ(d.nobgnm.get(3), 2);
  EXPECT_EQ(d.nobgnm.get(4), 1);
  // The header, two equations, the count and four factors make 8 lines; the regularisation header
  // is left unread.
  EXPECT_EQ(in.line_number(), 8);
}

TEST_F(PriorInformation, CompressedFormWithoutFactors) {
  EXPECT_EQ(read("pi1 3.0 1.0 regul\n0\n", 1, true), "");
}

TEST_F(PriorInformation, CompressedFormFailures) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases{
      {"pi1 3.0 1.0 regul\n1\n1 2 1.0\n", "Row index out of range at or near line 4 of file case.vrn."},
      {"pi1 3.0 1.0 regul\n1\n1 4 1.0\n", "Row index out of range at or near line 4 of file case.vrn."},
      {"pi1 3.0 1.0 regul\n1\n4 3 1.0\n",
       "Adjustable parameter index out of range at or near line 4 of file case.vrn."},
      {"pi1 3.0 1.0 regul\n1\n0 3 1.0\n",
       "Adjustable parameter index out of range at or near line 4 of file case.vrn."},
      {"pi1 x 1.0 regul\n",
       "Error reading compressed prior information on or near line 2 of file case.vrn"},
      {"pi1 3.0 1.0 regul\n1\n1 3 abc\n",
       "Error reading compressed prior information on or near line 4 of file case.vrn"},
      {"pi1 3.0 1.0 heads\n", "Unrecognised observation group (\"heads\") on line 2 of file case.vrn"},
      // A read that runs over three lines counts as one line.
      {"pi1\n3.0 1.0\n\nregul\n1\n4 3 1.0\n",
       "Adjustable parameter index out of range at or near line 4 of file case.vrn."},
      {"pi1 3.0 1.0 regul\n2\n1 3 1.0\n",
       "Unexpected end encountered to file case.vrn while reading prior information."},
      {"pi1 3.0 1.0\n", "Unexpected end encountered to file case.vrn while reading prior information."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    reset();
    EXPECT_EQ(read(c.text, 1, true), c.message);
  }
}

}  // namespace
}  // namespace vcost
