// What the POSIX file layer refuses to read: devices and pipes, which could
// deliver endless input or block, and files the user may not read.
#if !defined(_WIN32)

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "platform/file.h"
#include "reader/frame/line_reader.h"
#include "scratch_folder.h"

namespace vcost {
namespace {

const std::string kCannotOpen =
    "\n VCOST_MX version 18.7.\n\n\n Cannot open VORN control file case.vrn.\n";

std::string run_case() {
  const std::vector<const char*> argv{"vcost_mx", "case", "10", "8", "0.5"};
  std::ostringstream out;
  EXPECT_EQ(run_vcost_mx(static_cast<int>(argv.size()), argv.data(), out), 0);
  return out.str();
}

TEST(PosixFiles, DevicesAreNotRead) {
  platform::InputFile f;
  EXPECT_FALSE(f.open("/dev/zero")) << "endless input would never end a line";
  EXPECT_FALSE(f.open("/dev/null"));
  LineReader in;
  EXPECT_FALSE(in.open("/dev/zero"));
}

TEST(PosixFiles, FolderOpensButFailsToRead) {
  LineReader in;
  ASSERT_TRUE(in.open("/tmp"));
  EXPECT_EQ(in.read_raw(), LineReader::Raw::error);
  EXPECT_TRUE(platform::is_directory("/tmp"));
  EXPECT_FALSE(platform::is_directory("/dev/null"));
  EXPECT_TRUE(platform::path_exists("/dev/null"));
}

TEST(PosixFiles, NamedPipeIsNotOpened) {
  // Reading a pipe could wait for ever; it is refused like a missing file.
  testing_support::ScratchFolder dir("vcost_fifo", true);
  ASSERT_EQ(mkfifo("case.vrn", 0600), 0);
  EXPECT_EQ(run_case(), kCannotOpen);
}

TEST(PosixFiles, UnreadableFileCannotBeOpened) {
  testing_support::ScratchFolder dir("vcost_unreadable", true);
  dir.write("case.vrn", "vcf\n");
  ASSERT_EQ(chmod("case.vrn", 0), 0);
  // Permissions do not bind a privileged user, whose run reads the file.
  const int fd = ::open("case.vrn", O_RDONLY);
  const bool readable = fd >= 0;
  if (readable) ::close(fd);
  const std::string out = run_case();
  if (readable) {
    EXPECT_NE(out, kCannotOpen);
  } else {
    EXPECT_EQ(out, kCannotOpen);
  }
}

}  // namespace
}  // namespace vcost

#endif
