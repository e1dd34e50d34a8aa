#pragma once
// Small quiz fixtures for tests: questions of each kind with just the fields a case needs.
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "game/nmt_test/core/quiz_records.h"

namespace NmtTest::Core::testing {

inline QuestionPtr SingleChoice(std::string id, std::string subtype = "1of4",
                                std::string correctKey = "A", int points = 1) {
  auto q = std::make_shared<QuestionDto>();
  q->id = std::move(id);
  q->type = "SingleChoice";
  q->subtype = std::move(subtype);
  for (const char* key : {"A", "B", "C", "D"}) q->options.push_back({key, "", ""});
  q->correct = {std::move(correctKey)};
  q->points = points;
  return q;
}

// rowsToCols: the right column for each row, in row order ("1"->"A", ...).
inline QuestionPtr Matrix(std::string id,
                          std::initializer_list<std::pair<const char*, const char*>> rowsToCols,
                          int pointsPerRow = 1) {
  auto q = std::make_shared<QuestionDto>();
  q->id = std::move(id);
  q->type = "MatchingMatrix";
  q->subtype = "4x5";
  for (const auto& [row, col] : rowsToCols) {
    q->rows.push_back({row, "", ""});
    q->correctMap.items.push_back({row, col});
  }
  for (const char* key : {"A", "B", "C", "D", "E"}) q->cols.push_back({key, "", ""});
  q->pointsPerRow = pointsPerRow;
  return q;
}

}  // namespace NmtTest::Core::testing
