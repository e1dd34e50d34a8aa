#pragma once
// Turns a quiz file name into a freshly read quiz definition.
#include <memory>
#include <string_view>

#include "game/nmt_test/core/quiz_records.h"

namespace NmtTest::IO {

class IQuizLoader {
 public:
  virtual ~IQuizLoader() = default;
  // Never empty: a blank name, a missing file or one that does not read as a quiz raise an
  // NmtTest::Core::NmtError.
  virtual std::shared_ptr<Core::QuizDefinition> Load(std::string_view quizFileName) const = 0;
};

}  // namespace NmtTest::IO
