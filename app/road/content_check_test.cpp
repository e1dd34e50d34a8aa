// The shipped content against the rules that no single component can check on its own: what a
// lamp's runner can read, the lamp quiz's questions and their rule pictures, every sound id a
// scene, a profile or an animation names (and the ones the code asks for) in the library, the
// crystals of the levels and the pictures they are shown with. The rules read a plain summary
// of the content, gathered once from the real scenes and files, so each rule has a small broken
// summary beside it that makes it fire.
// (Lamp numbers, reward items, drop targets, world ids and the database are the items' content
// check; the home buttons' scenes and book slots the home screen's.)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/platform/files.h"
#include "engine/render/picture.h"
#include "engine/scene/runtime.h"
#include "engine/scene/testing/engine_test.h"
#include "engine/serial/json_record.h"
#include "engine/ui/image.h"
#include "engine/world/sprite.h"
#include "game/audio/audio_bootstrapper.h"
#include "game/audio/level_audio_controller.h"
#include "game/audio/sound_library.h"
#include "game/audio/sound_on_enable.h"
#include "game/audio/ui_button_sfx.h"
#include "game/home/home_crystal_book_animation.h"
#include "game/home/home_level_button_score_ui.h"
#include "game/items/lamp_quiz_trigger.h"
#include "game/nmt_test/runner/nmt_quiz_runner.h"
#include "game/quiz/quiz_controller.h"
#include "game/world/crystal_collectible.h"
#include "game/world/level_complete_controller.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;

// ---------------------------------------------------------------- what the rules read

struct Lamp {
  std::string where;     // "Level1/Lamp 0"
  std::string runner;    // "lamp" (the lamp quiz), "nmt" (the NMT test's runner) or ""
  std::string quizFile;  // its name under Quizzes/
};

// One place that shows a level's crystal: the crystal in the level, its HUD's slot, its home
// button, its slot in the book; or the grey crystal that stands in for it until it is won.
struct CrystalLook {
  std::string where;    // "HomeScene/Рівень 2 button"
  std::string level;    // the level scene whose crystal it shows
  bool grey = false;
  std::string picture;  // the picture's path, "" for none
};

struct Content {
  std::map<std::string, std::string> quizFiles;  // name under Quizzes/ -> text
  std::vector<Lamp> lamps;
  std::set<std::string> rulePictures;  // names under Rules/ that load as pictures
  std::vector<std::pair<std::string, std::string>> soundIds;  // where -> id
  std::set<std::string> library;                              // ids of Audio/SoundLibrary
  std::vector<std::pair<std::string, int>> crystals;          // scene -> crystal id
  std::vector<std::string> homeButtons;  // each button's level scene, in the buttons' order
  std::vector<CrystalLook> crystalLooks;
};

// The ids the game's code asks the library for by name.
const std::vector<std::string> kCodeSoundIds = {
    "ui.click",   "quiz.open",    "quiz.deny",           "quiz.reward",         "inv.item_received",
    "inv.merge",  "inv.get",      "level.complite",      "quiz.correct",        "quiz.wrong",
    "quiz.word_drag_start",       "quiz.word_drop_fail", "quiz.drop_ok",        "nmt.select"};

Json Parse(const std::string& text) { return Json::parse(text, nullptr, false, true); }

// An NMT test file opens with its "meta"; a lamp quiz file has only its "questions".
bool IsNmtFile(const Json& json) { return json.is_object() && json.contains("meta"); }

bool IsLampQuizFile(const Json& json) {
  if (!json.is_object() || IsNmtFile(json) || !json.contains("questions")) return false;
  const Json& questions = json["questions"];
  if (!questions.is_array() || questions.empty()) return false;
  for (const Json& q : questions)
    if (!q.is_object() || !q.contains("correctAnswers") || !q["correctAnswers"].is_array())
      return false;
  return true;
}

std::vector<std::string> Words(const Json& q, const char* field) {
  std::vector<std::string> out;
  if (q.contains(field) && q[field].is_array())
    for (const Json& w : q[field]) out.push_back(w.is_string() ? w.get<std::string>() : "");
  return out;
}

std::string Trimmed(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\n");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\n") - a + 1);
}

// ---------------------------------------------------------------- the rules

using Problems = std::vector<std::string>;

Problems LampFileInItsRunnersFormat(const Content& c) {
  Problems out;
  for (const Lamp& lamp : c.lamps) {
    auto file = c.quizFiles.find(lamp.quizFile);
    if (file == c.quizFiles.end()) {
      out.push_back(lamp.where + ": no quiz file '" + lamp.quizFile + "'");
      continue;
    }
    const Json json = Parse(file->second);
    if (lamp.runner == "lamp" && !IsLampQuizFile(json))
      out.push_back(lamp.where + ": '" + lamp.quizFile + "' is not a lamp quiz file");
    else if (lamp.runner == "nmt" && !IsNmtFile(json))
      out.push_back(lamp.where + ": '" + lamp.quizFile + "' is not an NMT test file");
    else if (lamp.runner.empty())
      out.push_back(lamp.where + ": no quiz runner");
  }
  return out;
}

Problems LampQuestionsAnswerable(const Content& c) {
  Problems out;
  for (const auto& [name, text] : c.quizFiles) {
    const Json json = Parse(text);
    if (!IsLampQuizFile(json)) continue;
    for (const Json& q : json["questions"]) {
      const std::string where = name + "/" + q.value("id", "?");
      const auto right = Words(q, "correctAnswers");
      const auto extra = Words(q, "extraWords");
      if (right.empty() || right.size() > 9)
        out.push_back(where + ": " + std::to_string(right.size()) + " right answers (1 to 9)");
      std::set<std::string> bank;
      for (const auto* list : {&right, &extra})
        for (const std::string& w : *list) {
          const std::string word = Trimmed(w);
          if (word.empty() || word == "_" || word == "___")
            out.push_back(where + ": the bank word '" + w + "' looks like an empty slot");
          else if (!bank.insert(word).second)
            out.push_back(where + ": the bank word '" + word + "' twice");
        }
    }
  }
  return out;
}

Problems RulePicturesExist(const Content& c) {
  Problems out;
  for (const auto& [name, text] : c.quizFiles) {
    const Json json = Parse(text);
    if (!json.is_object() || !json.contains("questions") || !json["questions"].is_array()) continue;
    for (const Json& q : json["questions"]) {
      const std::string rule = Trimmed(q.value("ruleSprite", std::string()));
      if (!rule.empty() && !c.rulePictures.count(rule))
        out.push_back(name + "/" + q.value("id", "?") + ": no picture Rules/" + rule);
    }
  }
  return out;
}

Problems SoundIdsInTheLibrary(const Content& c) {
  Problems out;
  for (const auto& [where, id] : c.soundIds)
    if (!id.empty() && !c.library.count(id)) out.push_back(where + ": sound id '" + id + "' is not in the library");
  for (const std::string& id : kCodeSoundIds)
    if (!c.library.count(id)) out.push_back("the code's sound id '" + id + "' is not in the library");
  return out;
}

Problems CrystalsDistinct(const Content& c) {
  Problems out;
  std::map<int, std::string> seen;
  for (const auto& [scene, id] : c.crystals) {
    auto [it, added] = seen.emplace(id, scene);
    if (!added) out.push_back(scene + ": crystal " + std::to_string(id) + " is " + it->second + "'s too");
  }
  return out;
}

Problems CrystalsInTheButtonsOrder(const Content& c) {
  Problems out;
  std::string lastScene;
  int last = -1;
  for (const std::string& scene : c.homeButtons) {
    for (const auto& [s, id] : c.crystals) {
      if (s != scene) continue;
      if (id <= last)
        out.push_back(scene + "'s crystal " + std::to_string(id) + " comes after " + lastScene +
                      "'s " + std::to_string(last) + " on the home screen");
      last = id;
      lastScene = scene;
    }
  }
  return out;
}

// A level's crystal is one picture wherever it is shown, and another level's is another; the
// grey one is one picture for every level and none's coloured one.
Problems CrystalPicturesAgree(const Content& c) {
  Problems out;
  std::map<std::string, std::string> levelPicture;  // level -> its crystal's picture
  std::map<std::string, std::string> firstSeen;     // level -> where that picture was seen
  std::string grey, greyWhere;
  for (const CrystalLook& look : c.crystalLooks) {
    if (look.picture.empty()) {
      out.push_back(look.where + ": shows " + look.level + "'s crystal without a picture");
      continue;
    }
    if (look.grey) {
      if (grey.empty()) {
        grey = look.picture;
        greyWhere = look.where;
      } else if (look.picture != grey) {
        out.push_back(look.where + ": the grey crystal is " + look.picture + ", at " + greyWhere +
                      " " + grey);
      }
      continue;
    }
    auto [it, added] = levelPicture.emplace(look.level, look.picture);
    if (added) firstSeen[look.level] = look.where;
    else if (it->second != look.picture)
      out.push_back(look.where + ": " + look.level + "'s crystal is " + look.picture + ", at " +
                    firstSeen[look.level] + " " + it->second);
  }
  std::map<std::string, std::string> owner;  // picture -> the level whose crystal it is
  for (const auto& [level, picture] : levelPicture) {
    auto [it, added] = owner.emplace(picture, level);
    if (!added) out.push_back(level + "'s crystal and " + it->second + "'s are both " + picture);
    if (picture == grey) out.push_back(level + "'s crystal is the grey one, " + picture);
  }
  return out;
}

struct Rule {
  const char* name;
  std::function<Problems(const Content&)> check;
  // Breaks a whole, small content so that this rule, and only this one, fires.
  std::function<void(Content&)> breakIt;
};

const std::string kLampFile =
    R"({"questions": [{"id": "q1", "correctAnswers": ["пре"], "extraWords": ["при", "прі"],
                       "ruleSprite": "prefix"}]})";
const std::string kNmtFile = R"({"meta": {"title": "Тест"}, "questions": []})";

// A content where every rule holds.
Content Whole() {
  Content c;
  c.quizFiles = {{"lamp_a", kLampFile}, {"nmt_a", kNmtFile}};
  c.lamps = {{"Level/Lamp 0", "lamp", "lamp_a"}, {"Level/Lamp 1", "nmt", "nmt_a"}};
  c.rulePictures = {"prefix"};
  c.library = {kCodeSoundIds.begin(), kCodeSoundIds.end()};
  c.library.insert("music.level");
  c.soundIds = {{"Audio/Profile musicId", "music.level"}, {"Level/Sign SoundOnEnable", ""}};
  c.crystals = {{"Level1", 0}, {"Level2", 1}};
  c.homeButtons = {"Level1", "Level2", ""};
  // Each level's crystal in the level, on its HUD, on its home button and in the book, then the
  // grey one on its HUD and its button.
  for (const auto& [level, picture] :
       {std::pair{"Level1", "Sprites/World/crystal_0"}, {"Level2", "Sprites/World/crystal_1"}}) {
    const std::string l = level;
    for (const std::string& where : {l + "/Crystal", l + "/HUD colorKristalHUD",
                                     "HomeScene/" + l + " colorKristal",
                                     "HomeScene/CrystalBook " + l})
      c.crystalLooks.push_back({where, level, false, picture});
    for (const std::string& where : {l + "/HUD greyKristalHUD", "HomeScene/" + l + " greyKristal"})
      c.crystalLooks.push_back({where, level, true, "Sprites/World/crystal_grey"});
  }
  return c;
}

const std::vector<Rule>& Rules() {
  static const std::vector<Rule> rules = {
      {"a lamp's quiz file is in its runner's format", LampFileInItsRunnersFormat,
       [](Content& c) { c.lamps[1].quizFile = "lamp_a"; }},
      {"a lamp's quiz file is there", LampFileInItsRunnersFormat,
       [](Content& c) { c.lamps[0].quizFile = "lamp_gone"; }},
      {"a lamp quiz question has 1 to 9 right answers", LampQuestionsAnswerable,
       [](Content& c) {
         c.quizFiles["lamp_a"] = R"({"questions": [{"id": "q1", "correctAnswers": [],
                                                    "extraWords": ["а", "б"]}]})";
       }},
      {"a lamp quiz question's bank words are distinct", LampQuestionsAnswerable,
       [](Content& c) {
         c.quizFiles["lamp_a"] = R"({"questions": [{"id": "q1", "correctAnswers": ["при"],
                                                    "extraWords": ["пре", "при "]}]})";
       }},
      {"no bank word looks like an empty slot", LampQuestionsAnswerable,
       [](Content& c) {
         c.quizFiles["lamp_a"] = R"({"questions": [{"id": "q1", "correctAnswers": ["при"],
                                                    "extraWords": ["пре", "___"]}]})";
       }},
      {"a rule picture that a question names exists", RulePicturesExist,
       [](Content& c) { c.rulePictures.clear(); }},
      {"a scene's, profile's or animation's sound id is in the library", SoundIdsInTheLibrary,
       [](Content& c) { c.soundIds.push_back({"Animations/Player/Walk PlaySfx", "player.stepp"}); }},
      {"the code's sound ids are in the library", SoundIdsInTheLibrary,
       [](Content& c) { c.library.erase("level.complite"); }},
      {"crystal ids are distinct across levels", CrystalsDistinct,
       [](Content& c) { c.crystals[1].second = 0; }},
      {"crystal ids follow the home screen's buttons", CrystalsInTheButtonsOrder,
       [](Content& c) { std::swap(c.homeButtons[0], c.homeButtons[1]); }},
      {"a level's crystal is one picture in the level, its HUD, its button and the book",
       CrystalPicturesAgree,
       [](Content& c) { c.crystalLooks[3].picture = "Sprites/Home/crystal"; }},
      {"two levels' crystals are two pictures", CrystalPicturesAgree,
       [](Content& c) {
         for (CrystalLook& look : c.crystalLooks)
           if (!look.grey) look.picture = "Sprites/World/crystal_0";
       }},
      {"the grey crystal is one picture for every level", CrystalPicturesAgree,
       [](Content& c) { c.crystalLooks.back().picture = "Sprites/UI/crystal_grey"; }},
      {"a crystal that is shown has a picture", CrystalPicturesAgree,
       [](Content& c) { c.crystalLooks[1].picture.clear(); }},
  };
  return rules;
}

TEST(ContentRules, EachFiresOnItsBrokenFixtureAndNoneOnAWholeOne) {
  const Content whole = Whole();
  for (const Rule& rule : Rules()) {
    SCOPED_TRACE(rule.name);
    EXPECT_EQ(rule.check(whole), Problems{});
    Content broken = whole;
    rule.breakIt(broken);
    EXPECT_FALSE(rule.check(broken).empty()) << "the rule does not see its fault";
  }
}

// ---------------------------------------------------------------- the shipped content

class ContentCheck : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Audio::Start(true);
    AudioBootstrapper::EnsureAudioSystem();
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::Audio::Shutdown();
  }

  static std::string Where(const std::string& scene, const engine::Component& c) {
    return scene + "/" + c.GetEntity().Name();
  }

  void AddProfile(const std::string& where, const LevelAudioProfile& profile, Content& c) {
    c.soundIds.push_back({where + " musicId", profile.musicId});
    c.soundIds.push_back({where + " ambientId", profile.ambientId});
  }

  void GatherScene(const std::string& scene, Content& c) {
    for (LampQuizTrigger* lamp : engine::FindAll<LampQuizTrigger>(true)) {
      std::string runner;
      if (engine::HandleCast<QuizController>(lamp->quizControllerBehaviour)) runner = "lamp";
      if (engine::HandleCast<NmtQuizRunner>(lamp->quizControllerBehaviour)) runner = "nmt";
      c.lamps.push_back({Where(scene, *lamp), runner, lamp->quizFileName});
    }
    for (SoundOnEnable* s : engine::FindAll<SoundOnEnable>(true))
      c.soundIds.push_back({Where(scene, *s) + " SoundOnEnable", s->soundId});
    for (UIButtonSfx* s : engine::FindAll<UIButtonSfx>(true))
      c.soundIds.push_back({Where(scene, *s) + " UIButtonSfx", s->soundId});
    for (LevelAudioController* a : engine::FindAll<LevelAudioController>(true))
      if (a->profile) AddProfile(Where(scene, *a) + " profile", *a->profile, c);
    for (CrystalCollectible* crystal : engine::FindAll<CrystalCollectible>(true))
      if (!crystal->GetEntity().SurvivesLoads()) c.crystals.push_back({scene, crystal->crystalId});
    GatherCrystalLooks(scene, c);
    auto buttons = engine::FindAll<HomeLevelButtonScoreUI>(true);
    std::stable_sort(buttons.begin(), buttons.end(), [](const auto* a, const auto* b) {
      return a->GetEntity().SiblingIndex() < b->GetEntity().SiblingIndex();
    });
    // The home screen's own buttons (the developer menu has copies of them).
    if (scene == "HomeScene")
      for (const auto* b : buttons) c.homeButtons.push_back(b->levelSceneName);
  }

  // The picture an entity shows: its own image's, else the first one's below it.
  static std::string ShownPicture(const engine::Entity* e) {
    if (!e) return {};
    const engine::Image* image = e->GetComponent<engine::Image>();
    if (!image) image = e->GetComponentInChildren<engine::Image>(true);
    return image && image->GetPicture() ? image->GetPicture()->Path() : std::string();
  }

  // Where the level's crystal (the level's HUD, the home screen's buttons and book) is shown.
  static void GatherCrystalLooks(const std::string& scene, Content& c) {
    for (CrystalCollectible* crystal : engine::FindAll<CrystalCollectible>(true)) {
      if (crystal->GetEntity().SurvivesLoads()) continue;
      const auto* sprite = crystal->GetEntity().GetComponent<engine::Sprite>();
      c.crystalLooks.push_back({Where(scene, *crystal), scene, false,
                                sprite && sprite->picture ? sprite->picture->Path() : ""});
    }
    for (LevelCompleteController* level : engine::FindAll<LevelCompleteController>(true)) {
      c.crystalLooks.push_back({Where(scene, *level) + " colorKristalHUD", scene, false,
                                ShownPicture(level->colorKristalHUD.Get())});
      c.crystalLooks.push_back({Where(scene, *level) + " greyKristalHUD", scene, true,
                                ShownPicture(level->greyKristalHUD.Get())});
    }
    if (scene != "HomeScene") return;  // the developer menu's copies of the buttons aside
    for (HomeLevelButtonScoreUI* button : engine::FindAll<HomeLevelButtonScoreUI>(true)) {
      const auto picture = button->GetCrystalSprite();
      const std::string& level = button->levelSceneName;
      c.crystalLooks.push_back({Where(scene, *button) + " colorKristal", level, false,
                                picture ? picture->Path() : ""});
      c.crystalLooks.push_back({Where(scene, *button) + " greyKristal", level, true,
                                ShownPicture(button->greyKristal.Get())});
    }
    for (HomeCrystalBookAnimation* book : engine::FindAll<HomeCrystalBookAnimation>(true)) {
      const auto& buttons = book->Buttons();
      for (std::size_t i = 0; i < buttons.size() && i < book->placedCrystals.size(); ++i)
        if (buttons[i])
          c.crystalLooks.push_back({Where(scene, *book) + " slot " + std::to_string(i + 1),
                                    buttons[i]->levelSceneName, false,
                                    ShownPicture(book->placedCrystals[i].Get())});
    }
  }

  // Every "PlaySfx" event of the animation clips, with its argument.
  static void GatherAnimations(Content& c) {
    for (const auto& entry : fs::recursive_directory_iterator(engine::Assets::Root() / "Animations")) {
      if (entry.path().extension() != ".json") continue;
      const Json json = Parse(engine::files::ReadAll(entry.path()).value_or(""));
      if (!json.is_object() || !json.contains("events") || !json["events"].is_array()) continue;
      const std::string where = fs::relative(entry.path(), engine::Assets::Root()).string();
      for (const Json& e : json["events"])
        if (e.is_object() && e.value("method", "") == "PlaySfx")
          c.soundIds.push_back({where + " PlaySfx", e.value("argument", "")});
    }
  }

  Content Gather() {
    Content c;
    for (const auto& entry : fs::directory_iterator(engine::Assets::Root() / "Quizzes"))
      if (entry.path().extension() == ".json")
        c.quizFiles[entry.path().stem().string()] = engine::files::ReadAll(entry.path()).value_or("");
    for (const auto& entry : fs::directory_iterator(engine::Assets::Root() / "Rules"))
      if (engine::Assets::Load<engine::Picture>("Rules/" + entry.path().stem().string()))
        c.rulePictures.insert(entry.path().stem().string());
    if (auto library = engine::Assets::Load<SoundLibrary>("Audio/SoundLibrary"))
      for (const auto& s : library->sounds) c.library.insert(s.id);
    for (const auto& entry : fs::directory_iterator(engine::Assets::Root() / "Audio")) {
      const std::string stem = entry.path().stem().string();
      if (stem.find("Profile") == std::string::npos) continue;
      if (auto profile = engine::Assets::Load<LevelAudioProfile>("Audio/" + stem))
        AddProfile("Audio/" + stem, *profile, c);
    }
    GatherAnimations(c);
    for (const std::string& scene : runtime().BuildSceneList()) {
      if (!runtime().LoadSceneNow(scene)) {
        ADD_FAILURE() << scene << " does not load";
        continue;
      }
      Step();
      GatherScene(scene, c);
    }
    return c;
  }
};

TEST_F(ContentCheck, TheShippedContentKeepsEveryRule) {
  const Content c = Gather();
  // The summary is of the real content, not an empty one that keeps every rule for nothing.
  EXPECT_GE(c.lamps.size(), 4u);
  EXPECT_GE(c.quizFiles.size(), 4u);
  EXPECT_GE(c.soundIds.size(), 10u);
  EXPECT_GE(c.crystals.size(), 2u);
  EXPECT_GE(c.homeButtons.size(), 2u);
  EXPECT_GE(c.crystalLooks.size(), 12u);  // four coloured and two grey for each of the levels
  for (const Rule& rule : Rules()) EXPECT_EQ(rule.check(c), Problems{}) << rule.name;
}

}  // namespace
