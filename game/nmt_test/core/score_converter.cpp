/*
 * Clamps and scales a raw score to 0..45, then looks the result up in a table with one entry for
 * each of those values. For example, 7 of 10 scales to 31.5, rounds to 32 and converts to 158.
 */
#include "game/nmt_test/core/score_converter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace NmtTest::Core {

namespace {

constexpr std::pair<int, int> kTable[] = {
    {0, 0},    {1, 23},   {2, 45},   {3, 68},   {4, 90},   {5, 100},  {6, 105},  {7, 110},
    {8, 114},  {9, 118},  {10, 122}, {11, 125}, {12, 128}, {13, 131}, {14, 134}, {15, 136},
    {16, 138}, {17, 140}, {18, 142}, {19, 143}, {20, 144}, {21, 145}, {22, 146}, {23, 148},
    {24, 149}, {25, 150}, {26, 151}, {27, 152}, {28, 153}, {29, 154}, {30, 155}, {31, 156},
    {32, 158}, {33, 160}, {34, 162}, {35, 165}, {36, 168}, {37, 171}, {38, 174}, {39, 176},
    {40, 179}, {41, 182}, {42, 186}, {43, 190}, {44, 195}, {45, 200},
};

}  // namespace

const std::map<int, int>& NmtScoreConverter::NmtTable() {
  // Built once, on the first call, then shared by later ones.
  static const std::map<int, int> table(std::begin(kTable), std::end(kTable));
  return table;
}

int NmtScoreConverter::ToScaled45(int rawScore, int maxScore) {
  if (maxScore <= 0) return 0;
  const int c = std::clamp(rawScore, 0, maxScore);
  // The multiplication is done in double, so a large score cannot overflow int before the
  // division.
  const double s = static_cast<double>(c) * 45.0 / static_cast<double>(maxScore);
  return std::clamp(static_cast<int>(std::round(s)), 0, 45);
}

int NmtScoreConverter::To200(int rawScore, int maxScore) const {
  const auto& table = NmtTable();
  auto it = table.find(ToScaled45(rawScore, maxScore));
  return it == table.end() ? 0 : it->second;
}

}  // namespace NmtTest::Core
