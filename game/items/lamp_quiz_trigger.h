#pragma once
// A lamp: a tap opens its quiz file on the scene's quiz runner, and the runner hands back the
// accepted score through OnResultAccepted. The score is reported; at the threshold the lamp
// flies its reward item's icon from the reward's place in the world into a free inventory
// slot, puts the item there, remembers itself as rewarded and switches itself off. A rewarded
// lamp hides itself again whenever it is enabled.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/serial/fields.h"
#include "engine/serial/methods.h"
#include "engine/serial/named_enum.h"
#include "engine/ui/canvas.h"
#include "game/core/analytics_service.h"
#include "game/core/level_score_manager.h"
#include "game/items/item_definition.h"
#include "game/world/interactable.h"

class IQuizRunner;
class InventorySlotUI;

class LampQuizTrigger : public engine::Component, public IInteractable {
 public:
  // Quiz: the JSON file's name under Quizzes/, without ".json"
  std::string quizFileName;
  engine::Handle<engine::Component> quizControllerBehaviour;  // must be an IQuizRunner
  // Reward
  ItemPtr rewardItem;
  engine::Handle<engine::Entity> rewardWorldObject;  // a separate object, never the lamp's own
  float minScoreToReward = 130;  // a score equal to it passes
  float flyDuration = 0.6f;      // seconds of game time
  engine::Handle<engine::Canvas> hudCanvas;
  // One time usage
  bool oneTimeOnly = false;
  // Score
  LevelScoreManager::LampQuizType quizType = LevelScoreManager::LampQuizType::Practice;
  std::string lampId;
  static void DescribeFields(engine::FieldList<LampQuizTrigger>& f);
  static void DescribeMethods(engine::MethodList<LampQuizTrigger>& m);

  void OnTap() override;
  void OnResultAccepted(float finalScore, bool endedByTime);

  // lampId, or the object's name when it is empty: the key of the lamp's score and lines.
  std::string LampKey() const;
  // lampId as a whole number; without one, the error line when `report` is set.
  std::optional<std::int32_t> LampNumber(bool report) const;

  bool IsUsed() const { return _used; }
  bool IsRewarded() const { return _alreadyRewarded; }
  bool IsFlying() const { return _flight && *_flight; }

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  engine::Routine RewardFlight(ItemPtr item, engine::Handle<InventorySlotUI> slot);
  AnalyticsData LampData() const;

  engine::Handle<IQuizRunner> quizController;
  bool _used = false;
  bool _alreadyRewarded = false;
  // Set by a flight under way; the routine owns it, so it clears it however the flight ends.
  std::shared_ptr<bool> _flight;
};

namespace engine {
NMT_NAMED_ENUM(LevelScoreManager::LampQuizType,
               {{LevelScoreManager::LampQuizType::Practice, "Practice"},
                {LevelScoreManager::LampQuizType::Key, "Key"}});
}  // namespace engine
