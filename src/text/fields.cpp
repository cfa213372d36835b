#include "text/fields.h"

namespace vcost {

int linspl(int nwanted, std::string_view line, std::span<FieldPos> pos) {
  (void)nwanted, (void)line, (void)pos;
  return 1;
}

int count_fields(std::string_view line) {
  (void)line;
  return 0;
}

int getint(std::string_view line, int len, int& left, int& right) {
  (void)line, (void)len;
  left = right = 0;
  return 0;
}

void LineFields::split(std::string_view line) {
  line_ = line;
  count_ = 0;
}

}  // namespace vcost
