#pragma once
// Loads quiz files from the text resources under a base path ("Quizzes/104.2").
#include <string>

#include "game/nmt_test/io/quiz_loader.h"

namespace NmtTest::IO {

class ResourcesQuizLoader final : public IQuizLoader {
 public:
  explicit ResourcesQuizLoader(std::string basePath) : _basePath(std::move(basePath)) {}

  // The name is used as given (no trimming, no extension added). Every call reads the file
  // again and returns a new definition.
  std::shared_ptr<Core::QuizDefinition> Load(std::string_view quizFileName) const override;

 private:
  const std::string _basePath;
};

}  // namespace NmtTest::IO
