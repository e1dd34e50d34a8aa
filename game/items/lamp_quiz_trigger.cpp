/*
 * Takes a lamp from the tap to its reward. OnTap hands the lamp to the quiz runner and starts the
 * quiz; OnResultAccepted reports the score and, on a pass, starts RewardFlight. The flight carries
 * an icon to a free slot, stores the item, then records the lamp as rewarded and switches it off.
 * The flag in _flight covers the time in the air and _alreadyRewarded the time after, and OnEnable
 * restores the latter from the save.
 */
#include "game/items/lamp_quiz_trigger.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "engine/platform/number_text.h"
#include "engine/scene/codecs.h"
#include "engine/scene/registry.h"
#include "engine/scene/runtime.h"
#include "engine/scene/time.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "engine/world/camera.h"
#include "game/audio/audio_service.h"
#include "game/core/save_service.h"
#include "game/items/inventory_manager.h"
#include "game/items/inventory_slot_ui.h"
#include "game/quiz/quiz_runner.h"

NMT_REGISTER_COMPONENT(LampQuizTrigger);

namespace {

constexpr float kFlyingIconSize = 80;

const std::string& SceneName() { return engine::Runtime::Get().ActiveSceneName(); }

void Play(AudioBus bus, std::string_view id) {
  if (AudioService* audio = AudioService::Instance()) audio->PlayById(bus, id);
}

// Runs f when the scope is left, also when a coroutine is destroyed while it waits and the code
// after its co_await never runs.
template <class F>
struct OnExit {
  F f;
  ~OnExit() { f(); }
};
template <class F>
OnExit(F) -> OnExit<F>;

}  // namespace

void LampQuizTrigger::DescribeFields(engine::FieldList<LampQuizTrigger>& f) {
  f.Field("quizFileName", &LampQuizTrigger::quizFileName)
      .Field("quizControllerBehaviour", &LampQuizTrigger::quizControllerBehaviour)
      .Field("rewardItem", &LampQuizTrigger::rewardItem)
      .Field("rewardWorldObject", &LampQuizTrigger::rewardWorldObject)
      .Field("minScoreToReward", &LampQuizTrigger::minScoreToReward)
      .Field("flyDuration", &LampQuizTrigger::flyDuration)
      .Field("hudCanvas", &LampQuizTrigger::hudCanvas)
      .Field("oneTimeOnly", &LampQuizTrigger::oneTimeOnly)
      .Field("quizType", &LampQuizTrigger::quizType)
      .Field("lampId", &LampQuizTrigger::lampId);
}

void LampQuizTrigger::DescribeMethods(engine::MethodList<LampQuizTrigger>& m) {
  m.Method("OnTap", &LampQuizTrigger::OnTap);
}

std::string LampQuizTrigger::LampKey() const {
  return lampId.empty() ? GetEntity().Name() : lampId;
}

// Unlike LampKey(), this has no fallback to the object's name: a lamp whose lampId is no number
// can still be played and pay out, but its reward is not recorded in the save.
std::optional<std::int32_t> LampQuizTrigger::LampNumber(bool report) const {
  auto number = engine::TryParseInt32(lampId);
  if (!number && report)
    engine::Log::Error("[LampQuizTrigger] lampId має бути числом. Об\u2019єкт: " +
                       GetEntity().Name() + ", lampId: '" + lampId + "'");
  return number;
}

AnalyticsData LampQuizTrigger::LampData() const {
  return {{"scene", SceneName()},
          {"lamp_id", LampKey()},
          {"quiz_file", quizFileName},
          {"quiz_type", quizType}};
}

void LampQuizTrigger::OnCreate() {
  // The reward object is switched off when the flight starts: were it the lamp or above it,
  // the flight would stop itself.
  if (rewardWorldObject && GetEntity().IsChildOf(rewardWorldObject.Get()))
    engine::Log::Error(
        "[LampQuizTrigger] rewardWorldObject є самою лампою або її предком: політ зупинить "
        "сам себе",
        GetEntity().Name());
}

void LampQuizTrigger::OnEnable() {
  SaveService* save = SaveService::Instance();
  if (!save) return;
  auto number = LampNumber(true);
  if (!number || !save->IsLampRewarded(SceneName(), *number)) return;
  _alreadyRewarded = true;
  if (rewardWorldObject) rewardWorldObject->SetActive(false);
  SetEnabled(false);
  GetEntity().SetActive(false);
}

void LampQuizTrigger::OnTap() {
  if ((oneTimeOnly && _used) || _alreadyRewarded || IsFlying()) return;
  quizController = engine::HandleCast<IQuizRunner>(quizControllerBehaviour);
  if (!quizController) {
    engine::Log::Error("[LampQuizTrigger] quizControllerBehaviour не реалізує IQuizRunner на " +
                       GetEntity().Name());
    return;
  }
  if (quizFileName.empty()) {
    engine::Log::Error("[LampQuizTrigger] Не заповнено quizFileName на " + GetEntity().Name());
    return;
  }
  quizController->SetCurrentLamp(this);
  Play(AudioBus::UI, "quiz.open");
  AnalyticsService::Log("lamp_open", LampData());
  quizController->StartQuizFromFile(quizFileName);
  // Set only after the quiz was asked to start, so the early returns above leave a oneTimeOnly
  // lamp open to another tap. A failed score does not clear it, so that lamp's single try is then
  // spent.
  _used = true;
}

void LampQuizTrigger::OnResultAccepted(float finalScore, bool endedByTime) {
  // The unrounded score decides: with a minimum of 3, a score of 2.6 fails although both are
  // logged as 3.
  const bool passed = minScoreToReward <= finalScore;  // false for NaN
  AnalyticsService::Log("lamp_result", LampData()
                                           .Set("score", engine::RoundHalfEven(finalScore))
                                           .Set("passed", passed)
                                           .Set("ended_by_time", endedByTime));
  LevelScoreManager::ReportScore(SceneName(), LampKey(), quizType, finalScore);
  if (!passed) {
    AnalyticsService::Log("lamp_reward_failed",
                          LampData()
                              .Set("score", engine::RoundHalfEven(finalScore))
                              .Set("min_score", engine::RoundHalfEven(minScoreToReward))
                              .Set("ended_by_time", endedByTime));
    Play(AudioBus::SFX, "quiz.deny");
    return;
  }
  InventoryManager* inventory = InventoryManager::Instance();
  if (_alreadyRewarded || !rewardItem || !inventory) return;
  InventorySlotUI* slot = nullptr;
  // This finds a free slot and does not hold it, so PutItemIntoSlot() may still refuse at the
  // landing. With no free slot a pass gives no reward and the lamp stays unrewarded.
  if (!inventory->TryReserveSlot(slot)) return;
  Play(AudioBus::SFX, "quiz.reward");
  StartRoutine(RewardFlight(rewardItem, slot));
}

// Item and slot are taken by value, so they live in the coroutine's frame across its waits. The
// slot's handle can still turn empty, so it is tested again after the first wait.
engine::Routine LampQuizTrigger::RewardFlight(ItemPtr item, engine::Handle<InventorySlotUI> slot) {
  auto flight = std::make_shared<bool>(true);
  _flight = flight;
  // Declared, like flight, before the guard: locals die in reverse order, so both still exist when
  // the guard uses them.
  engine::Handle<engine::Entity> flying;
  // However the flight ends (a warning, the landing, or the lamp switched off or destroyed
  // under it), the icon leaves the HUD and taps work again.
  OnExit guard{[&flight, &flying] {
    *flight = false;
    if (flying) engine::Destroy(flying.Get());
  }};

  if (!slot || !item) co_return;
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) {
    engine::Log::Warning("[LampQuizTrigger] Немає головної камери.");
    co_return;
  }
  if (!hudCanvas) {
    engine::Log::Warning("[LampQuizTrigger] hudCanvas не заданий.");
    co_return;
  }
  if (InventoryManager* inventory = InventoryManager::Instance())
    inventory->OnBeforeItemPlaced.Raise();
  // The event snaps the inventory panel open, and waiting a frame lets it settle before the slot's
  // position is taken. That position is read once, so the flight does not follow a slot that moves
  // later.
  co_await engine::NextFrame();

  if (!slot) co_return;
  if (!slot->iconImage) {
    engine::Log::Warning("[LampQuizTrigger] slot.iconImage не заданий.");
    co_return;
  }
  if (!hudCanvas) co_return;
  flying = engine::CreateEntity("FlyingItem");
  flying->SetParent(&hudCanvas->GetEntity(), false);
  auto* rect = flying->AddComponent<engine::UiRect>();
  rect->SetExtraSize({kFlyingIconSize, kFlyingIconSize});
  auto* image = flying->AddComponent<engine::Image>();
  image->SetPicture(item->icon);
  image->raycastTarget = false;

  // Fetched again because the camera may have changed during the wait; with none, the flight
  // starts from screen point (0, 0).
  camera = engine::Camera::Main();
  const engine::Entity& from = rewardWorldObject ? *rewardWorldObject : GetEntity();
  engine::Vec3 screen = camera ? camera->WorldToScreen(from.GetTransform().Position())
                               : engine::Vec3{};
  const engine::Vec3 start = hudCanvas->ScreenToWorld({screen.x, screen.y});
  flying->GetTransform().SetPosition(start);
  const engine::Vec3 end = slot->iconImage->GetEntity().GetTransform().Position();
  if (rewardWorldObject) rewardWorldObject->SetActive(false);

  float t = 0;
  // With flyDuration 0.5 and frames of 0.3 seconds, t is 0.6 and then 1.2, which the clamp turns
  // into 1, so the icon does not overshoot the slot. The wait comes before the test, so the icon
  // stays there for a frame. While game time stands still, t does not grow and the icon hangs in
  // place.
  do {
    const float delta = engine::Time::Delta();
    if (flyDuration > 0) {
      t += delta / flyDuration;
    } else if (delta > 0) {
      t = 1;  // no length: there in the first frame that game time moves
    }
    const float k = std::clamp(t, 0.0f, 1.0f);
    if (flying) flying->GetTransform().SetPosition(start + (end - start) * k);
    co_await engine::NextFrame();
  } while (t < 1);

  if (flying) engine::Destroy(flying.Get());
  flying.Reset();
  InventoryManager* inventory = InventoryManager::Instance();
  if (!inventory) co_return;
  if (!inventory->PutItemIntoSlot(item, slot.Get())) {
    engine::Log::Warning(
        "[LampQuizTrigger] Слот для нагороди зайняли під час польоту: " + ItemAssetName(item.get()),
        GetEntity().Name());
    if (rewardWorldObject) rewardWorldObject->SetActive(true);
    co_return;
  }
  Play(AudioBus::SFX, "inv.item_received");
  _alreadyRewarded = true;
  AnalyticsService::Log("lamp_reward_granted",
                        LampData().Set("reward_item", ItemAssetName(item.get())));
  SaveService* save = SaveService::Instance();
  if (save) {
    if (auto number = LampNumber(true)) save->MarkLampRewarded(SceneName(), *number);
  }
  // Comes last, since switching the lamp off can end this routine.
  SetEnabled(false);
  GetEntity().SetActive(false);
}
