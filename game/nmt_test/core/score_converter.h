#pragma once
// Turns a raw score into the NMT's 200-point scale: first to a scaled score of 0 to 45, then
// through the fixed conversion table.
#include <map>

namespace NmtTest::Core {

class IScoreConverter {
 public:
  virtual ~IScoreConverter() = default;
  virtual int To200(int rawScore, int maxScore) const = 0;
};

class NmtScoreConverter final : public IScoreConverter {
 public:
  // raw clamped to 0..max, scaled to 45 and rounded with halves away from zero; 0 when max <= 0.
  static int ToScaled45(int rawScore, int maxScore);
  int To200(int rawScore, int maxScore) const override;

  static const std::map<int, int>& NmtTable();  // scaled score -> 200-point score
};

}  // namespace NmtTest::Core
