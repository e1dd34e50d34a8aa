#pragma once
// JSON text written as the values come, without building a tree first. The text is the same,
// byte for byte, as DumpJson gives for a tree of the same values: four spaces a level,
// `"key": value`, empty containers as {} and [], UTF-8 kept as is and text that is not valid
// UTF-8 written with replacement characters, numbers as the JSON library writes them.
//
//   std::string text;
//   JsonWriter w(text);
//   w.BeginObject();
//   w.Key("levels");
//   w.BeginArray();
//   w.Int(3);
//   w.EndArray();
//   w.EndObject();
//
// The caller keeps the calls balanced (a key before each value of an object, every Begin
// ended); the writer does not check that.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class JsonWriter {
 public:
  // Appends to `out`, which must outlive the writer.
  explicit JsonWriter(std::string& out) : _out(out) {}

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view key);

  void Null();
  void Bool(bool value);
  void Int(std::int64_t value);
  void Uint(std::uint64_t value);
  void Number(double value);  // not finite: null, as the library writes it
  void String(std::string_view value);
  // A whole value from a tree, at the place the writer has reached.
  void Value(const nlohmann::ordered_json& value);

 private:
  void BeforeValue();
  void Indent(std::size_t depth);
  void Begin(char open);
  void End(char close);
  void Escaped(std::string_view text);

  std::string& _out;
  std::vector<char> _empty;  // per open container: nothing written in it yet
  bool _afterKey = false;
};

}  // namespace engine
