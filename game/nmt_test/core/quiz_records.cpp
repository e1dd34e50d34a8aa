/*
 * Folds the pair list into a map in list order, which makes the last duplicate win.
 */
#include "game/nmt_test/core/quiz_records.h"

namespace NmtTest::Core {

std::map<std::string, std::string> SerializableStringMap::ToDictionary() const {
  std::map<std::string, std::string> result;
  for (const StringPair& pair : items) {
    if (pair.key.empty()) continue;
    result[pair.key] = pair.value;
  }
  return result;
}

}  // namespace NmtTest::Core
