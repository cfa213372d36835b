// The whole run on arbitrary control-file bytes, in-process, in a folder of
// its own. An input that starts with "\0args " carries its own command line
// (the rest of that first line, split at blanks); every other input runs as
// "vcost_mx case 10 8 0.5" on case.vrn holding the input's bytes.
//
// The output must be the banner followed by exactly one of: the usage text,
// a plain message (an open failure or a feature gate), an error block, or a
// full report, each in its exact form.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run.h"

namespace {

constexpr std::string_view kBanner = "\n VCOST_MX version 18.7.\n\n";
using vcost::kUsageText;
constexpr std::array<std::string_view, 6> kGates = {
    vcost::gate_msg::kRandomIncrements, vcost::gate_msg::kSimultaneousIncrements, vcost::gate_msg::kRsi,
    vcost::gate_msg::kFileParameters,   vcost::gate_msg::kNoptmaxZero,            vcost::gate_msg::kNoptmaxBelowMinus2,
};
constexpr std::string_view kArgsPrefix{"\0args ", 6};

std::string g_out;  // the output under check, shown when a check fails
std::string g_dir;  // the folder the runs work in, removed at exit

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "output check failed: %s\n----\n%s----\n", what, g_out.c_str());
    std::abort();
  }
}

std::vector<std::string_view> split_lines(std::string_view s) {
  std::vector<std::string_view> lines;
  while (!s.empty()) {
    std::size_t nl = s.find('\n');
    check(nl != std::string_view::npos, "output does not end with a line feed");
    lines.push_back(s.substr(0, nl));
    s.remove_prefix(nl + 1);
  }
  return lines;
}

// Lines [from, to) as written by the wrapping printer: each a blank and at
// most 78 characters, none empty. Returns the text they were wrapped from.
std::string unwrap(const std::vector<std::string_view>& lines, std::size_t from, std::size_t to) {
  check(from < to, "message without text");
  std::string text;
  for (std::size_t i = from; i < to; ++i) {
    std::string_view l = lines[i];
    check(l.size() >= 2 && l.size() <= 79 && l[0] == ' ', "message line out of shape");
    text.append(l.substr(1));
  }
  return text;
}

// Every "line N" quoted by a message lies inside the file that was read.
void check_line_numbers(std::string_view message, long long file_lines) {
  constexpr std::string_view kWord = "line ";
  for (std::size_t p = message.find(kWord); p != std::string_view::npos; p = message.find(kWord, p + 1)) {
    if (p > 0 && message[p - 1] != ' ') continue;
    std::size_t q = p + kWord.size();
    long long n = 0;
    std::size_t digits = 0;
    while (q < message.size() && message[q] >= '0' && message[q] <= '9' && digits < 19) {
      n = n * 10 + (message[q] - '0');
      ++q;
      ++digits;
    }
    if (digits == 0 || q >= message.size() || message[q] != ' ') continue;
    check(n >= 1 && n <= file_lines, "message quotes a line the file does not have");
  }
}

bool is_money(std::string_view v) {
  if (v == "************") return true;
  if (!v.empty() && v[0] == '-') v.remove_prefix(1);
  if (v.size() < 4 || v[v.size() - 3] != '.') return false;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (i != v.size() - 3 && (v[i] < '0' || v[i] > '9')) return false;
  return true;
}

bool is_count(std::string_view v, bool allow_na) {
  if (allow_na && v == "na") return true;
  if (!v.empty() && v[0] == '-') v.remove_prefix(1);
  return !v.empty() && v.size() <= 20 && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "label<padding to 62>: value"; returns the value.
std::string_view labelled(std::string_view line, std::string_view label) {
  check(line.size() > 64 && line.substr(0, label.size()) == label, "report label");
  check(line.substr(label.size(), 62 - label.size()).find_first_not_of(' ') == std::string_view::npos &&
            line.substr(62, 2) == ": ",
        "report label padding");
  return line.substr(64);
}

void check_report(const std::vector<std::string_view>& l) {
  std::size_t i = 0;
  auto at = [&](std::size_t k) {
    check(k < l.size(), "report too short");
    return l[k];
  };
  check(at(0).substr(0, 43) == " Estimated cost without mx starter file = $" && is_money(at(0).substr(43)),
        "first cost line");
  check(at(1).substr(0, 43) == " Estimated cost with mx starter file    = $" && is_money(at(1).substr(43)),
        "second cost line");
  i = 2;
  const std::array<std::vector<std::string_view>, 4> warnings = {{
      {" Warning: estimated costs are limited by HARDSTOPHOURS setting in VRN file."},
      {" Warning: estimated costs are limited by SOFTSTOPHOURS setting in VRN file."},
      {" Warning: the manager's run time (and hence the total cost) is unpredictable ",
       " as a large number of parameters is being estimated, but LSQR is not being ",
       " used as the solution mechanism."},
      {" Warning: because of the large inverse problem dimensions, consider using ",
       " vorn_mx_mkl.exe instead of vorn_mx.exe as VORN_MX manager."},
  }};
  std::size_t next_warning = 0;
  while (at(i).empty() && at(i + 1).substr(0, 9) == " Warning:") {
    ++i;
    bool found = false;
    for (std::size_t w = next_warning; w < warnings.size() && !found; ++w) {
      const auto& text = warnings[w];
      if (at(i) != text[0]) continue;
      for (std::size_t k = 0; k < text.size(); ++k) check(at(i + k) == text[k], "warning text");
      i += text.size();
      // The two stop-hour warnings exclude each other.
      next_warning = w < 2 ? 2 : w + 1;
      found = true;
    }
    check(found, "unknown or repeated warning");
  }
  check(at(i).empty() && at(i + 1) == " Some specifications:-", "specifications heading");
  i += 2;
  std::string_view mode = labelled(at(i++), "   VORN mode of operation");
  check(mode == "estimation" || mode == "regularization" || mode == "pareto" || mode.empty(), "mode");
  check(is_count(labelled(at(i++), "   Number of adjustable parameters"), false), "nespar");
  check(is_count(labelled(at(i++), "   Jacobian runs per itn before switch to higher order derivs"), false),
        "runs before");
  const std::string_view after = labelled(at(i++), "   Jacobian runs per itn after  switch to higher order derivs");
  check(is_count(after, true), "runs after");
  check(is_count(labelled(at(i++), "   Parameter upgrade testing runs per iteration"), true), "upgrade runs");
  std::string_view cycles = labelled(at(i++), "   Number of upgrade testing cycles per iteration");
  check(cycles == "0" || cycles == "1" || cycles == "na", "cycles");
  check(is_count(labelled(at(i++), "   Number of iterations used for cost estimation"), false), "itns used");
  check(is_count(labelled(at(i++), "   Number of iterations specified in VORN control file"), false),
        "itns specified");
  check(at(i).empty() && at(i + 1) == " Possible idle agents per iteration (in units of model runs):-",
        "idle heading");
  i += 2;
  auto idle = [&](std::string_view label, bool allow_na) {
    std::string_view v = labelled(at(i++), label);
    check(is_count(v, allow_na), "idle count");
    // Agents left idle are never a negative number.
    check(v.empty() || v[0] != '-', "negative idle count");
    return v;
  };
  idle("   Initial model run (if not using mx starter file)", false);
  check(idle("   Initial model run (if using mx starter file)", false) == "0", "starter file idle");
  idle("   Fill Jacobian matrix before switch to higher order derivs", false);
  check((idle("   Fill Jacobian matrix after  switch to higher order derivs", true) == "na") == (after == "na"),
        "after switch shown together");
  idle("   Parameter upgrade testing", false);
  check(i == l.size(), "text after the report");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A memory-backed folder where there is one: every input is written out.
  char shm[] = "/dev/shm/vcost_fuzz_XXXXXX";
  char tmp[] = "/tmp/vcost_fuzz_XXXXXX";
  const char* dir = mkdtemp(shm);
  if (dir == nullptr) dir = mkdtemp(tmp);
  // The run opens only names relative to this folder.
  if (dir == nullptr || chdir(dir) != 0) std::abort();
  g_dir = dir;
  std::atexit([] {
    (void)unlink((g_dir + "/case.vrn").c_str());
    (void)rmdir(g_dir.c_str());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args = {"vcost_mx"};
  bool own_command_line = false;
  if (input.substr(0, kArgsPrefix.size()) == kArgsPrefix) {
    own_command_line = true;
    input.remove_prefix(kArgsPrefix.size());
    std::size_t nl = std::min(input.find('\n'), input.size());
    std::string_view line = input.substr(0, nl);
    input.remove_prefix(std::min(nl + 1, input.size()));
    while (!line.empty() && args.size() < 12) {
      std::size_t b = std::min(line.find(' '), line.size());
      args.emplace_back(line.substr(0, b));
      line.remove_prefix(std::min(b + 1, line.size()));
    }
  } else {
    args.insert(args.end(), {"case", "10", "8", "0.5"});
  }
  if (FILE* f = std::fopen("case.vrn", "wb")) {
    if (!input.empty()) std::fwrite(input.data(), 1, input.size(), f);
    std::fclose(f);
  } else {
    std::abort();
  }
  const long long file_lines =
      std::count(input.begin(), input.end(), '\n') + (!input.empty() && input.back() != '\n' ? 1 : 0);

  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out;
  const int status = vcost::run_vcost_mx(static_cast<int>(argv.size()), argv.data(), out);
  g_out = out.str();
  check(status == 0, "exit status");
  std::string_view s = g_out;
  check(s.substr(0, kBanner.size()) == kBanner, "banner");
  const std::string_view body = s.substr(kBanner.size());

  if (body == kUsageText) {
    check(own_command_line, "usage text for a sound command line");
    return 0;
  }
  const std::vector<std::string_view> lines = split_lines(body);
  if (!lines.empty() && lines[0].substr(0, 17) == " Estimated cost w") {
    check_report(lines);
    return 0;
  }
  check(lines.size() >= 2 && lines[0].empty(), "empty line after the banner");
  const std::string stars = " " + std::string(78, '*');
  if (lines[1] == stars) {
    check(lines.size() >= 6 && lines[2] == " Error condition prevents continued VCOST_MX execution:-" &&
              lines[3].empty() && lines.back() == stars,
          "error block frame");
    const std::string message = unwrap(lines, 4, lines.size() - 1);
    check(message.size() <= 1500, "message beyond its buffer");
    // Only the input's own bytes can be counted; a path may name any file.
    if (message.find('/') == std::string::npos) check_line_numbers(message, file_lines);
    return 0;
  }
  const std::string message = unwrap(lines, 1, lines.size());
  const bool gate = std::find(kGates.begin(), kGates.end(), message) != kGates.end();
  const bool open_failure = own_command_line && message.rfind("Cannot open VORN control file ", 0) == 0;
  check(gate || open_failure, "plain message that is none of the known ones");
  return 0;
}
