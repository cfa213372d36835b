// Windows behaviour of the file layer and of whole runs: Unicode names,
// drive letters and backslashes, and devices and pipes that must never be
// read.
#if defined(_WIN32)

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "platform/file.h"
#include "reader/frame/line_reader.h"
#include "scratch_folder.h"

namespace vcost {
namespace {

namespace fs = std::filesystem;

const std::string kBanner = "\n VCOST_MX version 18.7.\n\n";

// Two parameters; the observations stand in the file named by `obs_name`.
std::string control_file(const std::string& obs_name) {
  // The counts in "2 3 1 0 2" have to agree with the rest: two parameters, three observations, one
  // parameter group and, last, two observation groups. The file name is put in quotes so that one
  // holding blanks stays a single name.
  return "vcf\n"
         "* control data\n"
         "norestart estimation\n"
         "2 3 1 0 2\n"
         "1 1 single point 1 0 0\n"
         "10.0 -2.0 0.3 0.03 10\n"
         "10.0 10.0 0.001\n"
         "0.1\n"
         "30 0.005 4 4 0.005 4\n"
         "0 0 0\n"
         "* parameter groups\n"
         "pg1 relative 0.01 0.0 switch 2.0 parabolic\n"
         "* parameter data\n"
         "p1 none relative 1.0 0.1 10.0 pg1 1.0 0.0 1\n"
         "p2 log factor 2.0 0.1 10.0 pg1 1.0 0.0 1\n"
         "* observation groups\n"
         "head\n"
         "flux\n"
         "* observation data file\n"
         "\"" + obs_name + "\"\n"
         "* model command line\n"
         "model.exe\n"
         "* model input/output\n"
         "model.tpl model.in\n"
         "model.ins model.out\n";
}

// Three observations in the groups head and flux, matching the control file above; change them
// together.
const std::string kObservations = "vof\no1 1.0 1.0 head\no2 2.0 1.0 head\no3 3.0 0.5 flux\n";

// u8string() gives UTF-8 whatever the system's code page, where string() could fail on or alter
// such names. Its char8_t units are copied one by one into plain chars.
std::string utf8(const fs::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

// The program returns 0 for errors as well as for reports, so the tests tell the outcomes apart by
// the text.
std::string run(const std::string& casename) {
  const std::vector<const char*> argv{"vcost_mx", casename.c_str(), "10", "4", "0.5"};
  std::ostringstream out;
  EXPECT_EQ(run_vcost_mx(static_cast<int>(argv.size()), argv.data(), out), 0);
  return out.str();
}

std::string plain(const std::string& text) { return kBanner + "\n " + text + "\n"; }

// Puts the message on one line, so it suits messages short enough not to be wrapped.
std::string error_block(const std::string& text) {
  const std::string rule(78, '*');
  return kBanner + "\n " + rule + "\n Error condition prevents continued VCOST_MX execution:-\n\n " + text + "\n " +
         rule + "\n";
}

// Looks at the start alone; the cost that follows is not compared.
bool is_report(const std::string& out) {
  return out.starts_with(kBanner + " Estimated cost without mx starter file = $");
}

TEST(WindowsFiles, DevicesAndPipesAreNotRead) {
  // A pipe with a server behind it, which would answer a reader.
  const wchar_t* pipe_name = L"\\\\.\\pipe\\vcost_mx_test_pipe";
  // The server end stays open while the names are tried, so the pipe exists and a refusal cannot
  // come from its absence. PIPE_NOWAIT keeps the server's own calls from blocking.
  HANDLE server = ::CreateNamedPipeW(pipe_name, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 4096, 4096, 0,
                                     nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  platform::InputFile f;
  for (const char* name : {"NUL", "CON", "nul", "COM1", "CONIN$", "\\\\.\\pipe\\vcost_mx_test_pipe"}) {
    EXPECT_FALSE(f.open(name)) << name;
  }
  ::CloseHandle(server);
}

TEST(WindowsFiles, DeviceNamedInsideTheControlFileIsAFileThatCannotBeOpened) {
  testing_support::ScratchFolder dir("vcost_devices", true);
  // The names are quoted in the control file but come back without quotes in the message, as they
  // hold no blank.
  for (const char* device : {"NUL", "CON", "COM1"}) {
    dir.write("case.vrn", control_file(device));
    EXPECT_EQ(run("case"), error_block(std::string("Cannot open observation data file ") + device)) << device;
  }
}

TEST(WindowsFiles, UnicodeNamesOpenAndMessagesShowThemInUtf8) {
  testing_support::ScratchFolder dir("vcost_unicode");
  ASSERT_FALSE(dir.path().empty());
  // C:\...\José calib\, with an observation file named in the control file.
  const fs::path folder = dir.path() / fs::path(u8"Jos\u00e9 calib");
  ASSERT_TRUE(fs::create_directory(folder));
  const std::string obs = utf8(folder / fs::path(u8"donn\u00e9es \u6c34.dat"));
  // The temporary stream is closed at the end of this statement, so the content is on disk before
  // the run reads it.
  std::ofstream(folder / fs::path(u8"donn\u00e9es \u6c34.dat"), std::ios::binary) << kObservations;
  std::ofstream(folder / "case.vrn", std::ios::binary) << control_file(obs);
  const std::string casename = utf8(folder / "case");
  // Makes sure that the run below is given UTF-8 bytes, without which it would not test what it is
  // meant to.
  ASSERT_NE(casename.find("Jos\xc3\xa9 calib"), std::string::npos);
  EXPECT_TRUE(is_report(run(casename))) << run(casename);

  // A missing name comes back in UTF-8, quoted when it holds a blank.
  const fs::path old = fs::current_path();
  // The names that follow are relative to the scratch folder. The old folder is set back at the
  // end, while `dir` still exists, since Windows does not delete a folder that is a process's
  // current one.
  fs::current_path(dir.path());
  EXPECT_EQ(run("Jos\xc3\xa9 calib\\absent"),
            plain("Cannot open VORN control file \"Jos\xc3\xa9 calib\\absent.vrn\"."));
  // Replaces the control file with one that names an absent file, so this time the fault lies
  // inside a case that opens.
  std::ofstream(folder / "case.vrn", std::ios::binary) << control_file("Jos\xc3\xa9 calib\\\xc3\xa9t\xc3\xa9.dat");
  EXPECT_EQ(run("Jos\xc3\xa9 calib\\case"),
            error_block("Cannot open observation data file Jos\xc3\xa9 calib\\\xc3\xa9t\xc3\xa9.dat"));
  fs::current_path(old);
}

TEST(WindowsFiles, DriveLettersBackslashesAndRelativeNames) {
  testing_support::ScratchFolder dir("vcost_paths", true);
  ASSERT_FALSE(dir.path().empty());
  fs::create_directories(dir.path() / "calib" / "obs files");
  dir.write(fs::path("calib") / "obs files" / "heads.dat", kObservations);
  // Names inside the control file resolve against the current folder.
  dir.write(fs::path("calib") / "case.vrn", control_file("calib\\obs files\\heads.dat"));
  // make_preferred() turns the slashes into backslashes, so this spelling is a full Windows path.
  const std::string absolute = utf8(fs::absolute(dir.path() / "calib" / "case").make_preferred());
  ASSERT_EQ(absolute[1], ':') << "a drive letter";
  // The third name differs in letter case and already has its extension: it must find case.vrn
  // without a second ".vrn" being added.
  for (const std::string& name : {std::string("calib\\case"), std::string("calib/case"), std::string(".\\calib\\CASE.VRN"),
                                  absolute}) {
    EXPECT_TRUE(is_report(run(name))) << name << "\n" << run(name);
  }
  // The same folder given with forward slashes inside the control file.
  dir.write(fs::path("calib") / "case.vrn", control_file("calib/obs files/heads.dat"));
  EXPECT_TRUE(is_report(run("calib\\case")));
  dir.write(fs::path("calib") / "case.vrn", control_file("calib\\missing\\heads.dat"));
  // Though the case is given by its full path, the message repeats the name as the control file
  // spells it.
  EXPECT_EQ(run(absolute), error_block("Cannot open observation data file calib\\missing\\heads.dat"));
}

}  // namespace
}  // namespace vcost

#endif
