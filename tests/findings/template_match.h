// Whether a fault's message is what its code's template gives: the tests
// and the fuzz target hold every fault against the table of findings this
// way, so a check that names the wrong constant shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "findings/finding_table.h"

namespace vcost::testing_support {

// The template of `f` as a message shows it: a fault of an equation line
// stands after the prefix that names the line.
inline std::string printed_template(const finding::FindingTemplate& f) {
  std::string text;
  if (f.code.starts_with(finding::kEquationGroup)) text = finding::kEquationLinePrefix;
  text += f.text;
  return text;
}

// The literal pieces of `tmpl` around its placeholders ({line}, {name}, ...).
inline std::vector<std::string_view> literal_pieces(std::string_view tmpl) {
  std::vector<std::string_view> pieces;
  std::size_t from = 0;
  std::size_t i = 0;
  while (i < tmpl.size()) {
    if (tmpl[i] == '{') {
      std::size_t j = i + 1;
      while (j < tmpl.size() && ((tmpl[j] >= 'a' && tmpl[j] <= 'z') || (tmpl[j] >= 'A' && tmpl[j] <= 'Z'))) ++j;
      if (j > i + 1 && j < tmpl.size() && tmpl[j] == '}') {
        pieces.push_back(tmpl.substr(from, i - from));
        from = i = j + 1;
        continue;
      }
    }
    ++i;
  }
  pieces.push_back(tmpl.substr(from));
  return pieces;
}

// Whether `message` is `tmpl` with each placeholder replaced by some text.
// A placeholder stands for any text, so the pieces between them are matched
// leftmost first, which finds a match whenever there is one.
inline bool fills_template(std::string_view tmpl, std::string_view message) {
  const std::vector<std::string_view> pieces = literal_pieces(tmpl);
  if (pieces.size() == 1) return message == pieces[0];
  const std::string_view first = pieces.front();
  const std::string_view last = pieces.back();
  if (message.size() < first.size() + last.size()) return false;
  if (!message.starts_with(first) || !message.ends_with(last)) return false;
  std::size_t at = first.size();
  const std::size_t end = message.size() - last.size();
  for (std::size_t k = 1; k + 1 < pieces.size(); ++k) {
    const std::size_t found = message.substr(0, end).find(pieces[k], at);
    if (found == std::string_view::npos) return false;
    at = found + pieces[k].size();
  }
  return at <= end;
}

// Whether `message`, as the run shows it (cut at 1500 characters, trailing
// blanks dropped), is the message of the template of `code`.
inline bool message_fits_code(std::string_view code, std::string_view message) {
  const finding::FindingTemplate* f = finding::by_code(code);
  if (f == nullptr) return false;
  const std::string tmpl = printed_template(*f);
  if (fills_template(tmpl, message)) return true;
  // A message cut at its 1500th character: some filling of the template
  // begins with it. Placeholders are few and short templates many, so each
  // way of ending inside the template is tried.
  if (message.size() < 1500) return false;
  const std::vector<std::string_view> pieces = literal_pieces(tmpl);
  std::string head;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    if (k > 0) head += "{x}";
    for (std::size_t n = 0; n <= pieces[k].size(); ++n) {
      if (k > 0 && fills_template(head + std::string(pieces[k].substr(0, n)), message)) return true;
    }
    head += pieces[k];
  }
  return false;
}

}  // namespace vcost::testing_support
