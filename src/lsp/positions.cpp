#include "lsp/positions.h"

#include <algorithm>

namespace vcost::lsp {

namespace {

bool starts_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

}  // namespace

LineIndex::LineIndex(std::string_view text) : text_(text), starts_{0} {
  for (std::size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1)) starts_.push_back(i + 1);
}

std::string_view LineIndex::line(long long line) const {
  const auto i = static_cast<std::size_t>(std::clamp(line, 0LL, count() - 1));
  const std::size_t begin = starts_[i];
  std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : text_.size();
  while (end > begin && (text_[end - 1] == '\n' || text_[end - 1] == '\r')) --end;
  return text_.substr(begin, end - begin);
}

long long utf16_length(std::string_view text) {
  long long n = 0;
  for (const char c : text) {
    if (!starts_character(c)) continue;
    // Four-byte sequences lie beyond the basic plane: a surrogate pair.
    n += static_cast<unsigned char>(c) >= 0xF0 ? 2 : 1;
  }
  return n;
}

long long utf16_offset_of_column(std::string_view line, int column) {
  int seen = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!starts_character(line[i])) continue;
    if (++seen == column) return utf16_length(line.substr(0, i));
  }
  return column <= 1 ? 0 : utf16_length(line);
}

int column_at_utf16_offset(std::string_view line, long long offset) {
  long long units = 0;
  int column = 1;
  for (const char c : line) {
    if (!starts_character(c)) continue;
    if (units >= offset) return column;
    units += static_cast<unsigned char>(c) >= 0xF0 ? 2 : 1;
    ++column;
  }
  return column;
}

nlohmann::json position(long long line, long long character) { return {{"line", line}, {"character", character}}; }

nlohmann::json text_range(const LineIndex* index, long long line, const std::optional<Columns>& columns) {
  if (index == nullptr) {
    if (!columns) return {{"start", position(line, 0)}, {"end", position(line + 1, 0)}};
    const long long first = std::max(columns->first - 1, 0);
    return {{"start", position(line, first)}, {"end", position(line, std::max<long long>(columns->last, first))}};
  }
  line = std::clamp(line, 0LL, index->count() - 1);
  const std::string_view text = index->line(line);
  if (!columns) return {{"start", position(line, 0)}, {"end", position(line, utf16_length(text))}};
  const long long first = utf16_offset_of_column(text, columns->first);
  const long long end = utf16_offset_of_column(text, columns->last + 1);
  return {{"start", position(line, first)}, {"end", position(line, std::max(end, first))}};
}

bool ranges_touch(const nlohmann::json& a, const nlohmann::json& b) {
  const auto key = [](const nlohmann::json& p) {
    return std::pair(p.at("line").get<long long>(), p.at("character").get<long long>());
  };
  return key(a.at("start")) <= key(b.at("end")) && key(b.at("start")) <= key(a.at("end"));
}

}  // namespace vcost::lsp
