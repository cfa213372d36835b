#include "text/numbers.h"

namespace vcost {

bool parse_integer(std::string_view text, int& value) { (void)text; value = 0; return false; }
bool parse_real(std::string_view text, double& value) { (void)text; value = 0; return false; }
int numrd(int kind, int left, int right, std::string_view line, int& ival, double& rval) {
  (void)kind, (void)left, (void)right, (void)line, (void)ival, (void)rval;
  return 1;
}
int numrd_int(std::string_view line, FieldPos p, int& value) { double r = 0; return numrd(0, p.left, p.right, line, value, r); }
int numrd_real(std::string_view line, FieldPos p, double& value) { int i = 0; return numrd(1, p.left, p.right, line, i, value); }
int intread(std::string_view text, int& value) { (void)text; value = 0; return 1; }
int drealrd(std::string_view text, double& value) { (void)text; value = 0; return 1; }
int intrd1(std::string_view token, int& value) { (void)token; value = 0; return 1; }
int drealrd1(std::string_view token, double& value) { (void)token; value = 0; return 1; }
std::string writint(long long value, int width) { (void)width; return std::to_string(value); }

}  // namespace vcost
