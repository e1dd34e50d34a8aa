// Reading a 1 MB record file through the field descriptions (FromJson) against a bare parse of
// the same bytes into a JSON tree, in the same run: the difference is what the records cost.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/serial/json_record.h"

namespace {

// Measures three ways of reading one generated question file. File builds the text once from Pool,
// Question and Answer records, whose DescribeFields drive both the writing and the reading. One
// benchmark parses it with Json::parse, one with ParseJson, and the last fills the records with
// FromJson. All report bytes processed, so their rates compare directly.
struct Answer {
  std::string key;
  std::string text;
  bool correct = false;
  static void DescribeFields(engine::FieldList<Answer>& f) {
    f.Field("key", &Answer::key).Field("text", &Answer::text).Field("correct", &Answer::correct);
  }
};

struct Question {
  std::string id;
  int kind = 0;
  float weight = 1;
  std::string prompt;
  std::vector<Answer> answers;
  std::vector<int> tags;
  static void DescribeFields(engine::FieldList<Question>& f) {
    f.Field("id", &Question::id)
        .Field("kind", &Question::kind)
        .Field("weight", &Question::weight)
        .Field("prompt", &Question::prompt)
        .Field("answers", &Question::answers)
        .Field("tags", &Question::tags);
  }
};

struct Pool {
  std::string title;
  std::vector<Question> questions;
  static void DescribeFields(engine::FieldList<Pool>& f) {
    f.Field("title", &Pool::title).Field("questions", &Pool::questions);
  }
};

// Records until the pretty-printed text passes 1 MB.
const std::string& File() {
  // Built on the first call and kept for the whole run; the benchmarks call File before their
  // loops, so generation is never timed.
  static const std::string text = [] {
    Pool pool;
    pool.title = "Тренувальний набір";
    std::string out;
    for (int i = 0; out.size() < 1'000'000; ++i) {
      for (int batch = 0; batch < 100; ++batch, ++i) {
        // Values follow from i, so every run reads the same text: i = 6 gives kind 2, weight 1.6,
        // tags 6, 0 and 42, and C as the one correct answer.
        Question q;
        q.id = "q" + std::to_string(i);
        q.kind = i % 4;
        q.weight = 0.25f * static_cast<float>(i % 7) + 0.1f;
        q.prompt = "Укажіть речення, у якому правильно поставлено розділові знаки №" +
                   std::to_string(i);
        for (int a = 0; a < 4; ++a)
          q.answers.push_back({std::string(1, static_cast<char>('A' + a)),
                               "Варіант відповіді " + std::to_string(a), a == i % 4});
        q.tags = {i % 10, i % 3, 42};
        pool.questions.push_back(std::move(q));
      }
      // The whole pool is written again after each batch of 100, and the size is checked only
      // then, so the text can pass the limit by part of a batch.
      out = engine::ToJson(pool);
    }
    return out;
  }();
  return text;
}

void BM_BareParse(benchmark::State& state) {
  const std::string& text = File();
  for (auto _ : state) {
    // The tree is made and destroyed inside the iteration, so freeing it counts too.
    auto json = engine::Json::parse(text);
    benchmark::DoNotOptimize(json);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

void BM_BoundedParse(benchmark::State& state) {
  const std::string& text = File();
  for (auto _ : state) {
    auto json = engine::ParseJson(text);
    benchmark::DoNotOptimize(json);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BoundedParse)->Unit(benchmark::kMillisecond);

void BM_FromJson(benchmark::State& state) {
  const std::string& text = File();
  for (auto _ : state) {
    // A fresh pool each time means no iteration reuses the strings and vectors of the one before.
    Pool pool;
    auto result = engine::FromJson(text, pool);
    if (!result || pool.questions.empty()) state.SkipWithError("the file did not read");
    benchmark::DoNotOptimize(pool);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  // The timed pools are gone with their iterations, so one more read, outside the timing, supplies
  // the question count.
  Pool pool;
  engine::FromJson(text, pool);
  state.counters["questions"] = static_cast<double>(pool.questions.size());
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_FromJson)->Unit(benchmark::kMillisecond);

}  // namespace
