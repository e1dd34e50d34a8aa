// A JSON record of every kind of field there is, read from any text. Whatever was read is
// written out, and that text must read back without a warning and write out the same again.
// The same text is parsed the way asset files are (comments allowed) as well.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/serial/json_record.h"
#include "engine/serial/named_enum.h"
#include "fuzz/support.h"

namespace {

// Plain is given no name table in this file, while Named gets one through NMT_NAMED_ENUM below, so
// the record holds an enum of each sort.
enum class Plain : std::int16_t { A, B };
enum class Named { First, Second };

struct Inner {
  std::string name;
  float weight = 1;
  std::vector<std::int32_t> ids;
  static void DescribeFields(engine::FieldList<Inner>& f) {
    f.Field("name", &Inner::name).Field("weight", &Inner::weight).Field("ids", &Inner::ids);
  }
};

// The initializers give both records in a run the same known start. A member added here needs its
// own Field line in DescribeFields too: the final check compares written text, so it cannot notice
// a member that was left out of the list.
struct Record {
  bool flag = false;
  std::int8_t tiny = 0;
  std::uint8_t byte = 0;
  std::int32_t count = 0;
  std::uint32_t mask = 0;
  std::int64_t big = 0;
  std::uint64_t huge = 0;
  float ratio = 0;
  double precise = 0;
  std::string text;
  Plain plain = Plain::A;
  Named named = Named::First;
  std::vector<float> scores;
  std::vector<std::string> words;
  std::vector<std::vector<std::int32_t>> grid;
  std::vector<Named> nameds;
  Inner inner;
  std::vector<Inner> inners;
  static void DescribeFields(engine::FieldList<Record>& f) {
    f.Field("flag", &Record::flag)
        .Field("tiny", &Record::tiny)
        .Field("byte", &Record::byte)
        .Field("count", &Record::count)
        .Field("mask", &Record::mask)
        .Field("big", &Record::big)
        .Field("huge", &Record::huge)
        .Field("ratio", &Record::ratio)
        .Field("precise", &Record::precise)
        .Field("text", &Record::text)
        .Field("plain", &Record::plain)
        .Field("named", &Record::named)
        .Field("scores", &Record::scores)
        .Field("words", &Record::words)
        .Field("grid", &Record::grid)
        .Field("nameds", &Record::nameds)
        .Field("inner", &Record::inner)
        .Field("inners", &Record::inners);
  }
};

}  // namespace

namespace engine {
NMT_NAMED_ENUM(Named, {{Named::First, "First"}, {Named::Second, "Second"}});
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Start();
  const std::string_view text = fuzz::Text(data, size);
  // The result is dropped, since only a crash or a failed check inside the parser counts here. It
  // runs before FromJson so that text the record refuses still goes through the parse with
  // comments allowed.
  engine::ParseJson(text, nullptr, engine::ParseOptions{.allowComments = true});

  Record first;
  // Refused text is an ordinary outcome for arbitrary input and ends the run without a failure.
  // Warnings from this first read are not looked at either; only the second read, of text ToJson
  // wrote itself, must have none.
  if (!engine::FromJson(text, first)) return 0;
  const std::string written = engine::ToJson(first);
  Record second;
  const engine::ReadResult again = engine::FromJson(written, second);
  if (!again) fuzz::Fail("a written record does not parse", again.error + "\n" + written);
  if (!again.warnings.empty())
    fuzz::Fail("a written record reads with warnings", again.warnings.front() + "\n" + written);
  // The comparison is with the first written text, not the input, whose spacing or number spelling
  // may differ: 1.50 may come out as 1.5, but must then stay so.
  if (engine::ToJson(second) != written) fuzz::Fail("a record reads back as another", written);
  return 0;
}
