#pragma once
// Unicode classes and regular expressions (ICU) over UTF-8 text.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::unicode {

bool IsWhiteSpace(char32_t c);
bool IsLetter(char32_t c);
// Code points of UTF-8 text (invalid bytes become U+FFFD).
std::u32string Decode(std::string_view utf8);
std::string Encode(std::u32string_view text);
std::string Trim(std::string_view utf8);  // Unicode white space at both ends
bool IsBlank(std::string_view utf8);      // empty or only white space
std::string ToLower(std::string_view utf8);

// An ICU regular expression ("\\p{L}", "[\\p{L}\\p{M}]" ...). Compile reports a bad pattern.
class Regex {
 public:
  static std::optional<Regex> Compile(std::string_view pattern, std::string* error = nullptr);
  int CountMatches(std::string_view utf8) const;
  bool Search(std::string_view utf8) const;
  std::vector<std::string> FindAll(std::string_view utf8) const;
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

 private:
  struct Impl;
  explicit Regex(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> _impl;
};

}  // namespace engine::unicode
