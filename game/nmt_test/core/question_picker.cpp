/*
 * Sorts a quiz's questions into groups by kind, then appends a shuffled share of each planned
 * group to the result. All batches draw from one generator in a fixed order, so the number of
 * draws in one batch decides what the later ones pick. The result shares its question records with
 * the quiz.
 */
#include "game/nmt_test/core/question_picker.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/platform/random.h"
#include "game/nmt_test/core/nmt_errors.h"
#include "game/nmt_test/core/question_kinds.h"

namespace NmtTest::Core {

namespace {

// The indices are drawn by the engine's generator itself, never through a standard
// distribution, so one seed picks the same questions on every build.
void AppendShuffled(const std::unordered_map<std::string, QuestionList>& groups,
                    std::string_view key, int count, engine::Rng& rng, QuestionList& out) {
  // Both early returns come before any draw, so an empty batch leaves the picks of later kinds
  // unchanged.
  if (count <= 0) return;
  auto it = groups.find(std::string(key));
  if (it == groups.end()) return;
  QuestionList copy = it->second;
  // Shuffles from the back: k may be any slot below n, the last one included, and the swap settles
  // that last slot. Three questions take two draws, and a single one takes none.
  for (int n = static_cast<int>(copy.size()); n > 1;) {
    int k = rng.UniformInt(n);
    --n;
    std::swap(copy[static_cast<std::size_t>(k)], copy[static_cast<std::size_t>(n)]);
  }
  // A group smaller than its count is taken whole: 5 asked from 2 gives 2.
  std::size_t take = std::min(static_cast<std::size_t>(count), copy.size());
  out.insert(out.end(), copy.begin(), copy.begin() + static_cast<std::ptrdiff_t>(take));
}

}  // namespace

QuestionList QuestionPicker::BuildQuizQuestions(const QuizDefinition* quiz,
                                                const QuizPlanConfig* plan,
                                                std::optional<int> seed) const {
  if (!quiz) throw NullArgumentError("quiz");
  if (!plan) throw NullArgumentError("plan");

  // A negative seed is sign-extended, so -1 becomes the largest 64-bit value.
  engine::Rng rng = seed ? engine::Rng(static_cast<std::uint64_t>(static_cast<std::int64_t>(*seed)))
                         : engine::Random::Make();

  // Read only by key, so the map's unspecified order cannot affect the picks.
  std::unordered_map<std::string, QuestionList> groups;
  for (const QuestionPtr& q : quiz->questions)
    if (q) groups[QuestionKindKey(*q)].push_back(q);

  QuestionList result;
  result.reserve(64);
  AppendShuffled(groups, kKind1of4, plan->count_1of4, rng, result);
  AppendShuffled(groups, kKind1of5Letters, plan->count_1of5_letters, rng, result);
  AppendShuffled(groups, kKind1of5Shapes, plan->count_1of5_shapes, rng, result);
  AppendShuffled(groups, kKindMatchMatrix4x5, plan->count_match_matrix_4x5, rng, result);
  return result;
}

}  // namespace NmtTest::Core
