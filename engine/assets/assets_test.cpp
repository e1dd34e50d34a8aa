/*
 * Drives the asset cache through real files in a temporary folder and checks what comes back, what
 * is logged and which paths are reported. Small asset types stand for the two ways of loading:
 * FileSeen has its own loader, while Volume, Shelf, Piece and Catalogue only describe their fields
 * and are read from JSON. Because the cache, the root and the Loaded event are shared by the whole
 * process, the fixture swaps the root and clears the cache around each test, and a test that
 * subscribes to Loaded must also unsubscribe. The later tests build chains of assets that name one
 * another, to check who owns whom and where a loop ends.
 */
#include "engine/assets/assets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "engine/assets/asset_field.h"
#include "engine/platform/log.h"
#include "engine/serial/json_record.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Has no AssetExtensions or LoadAsset, so Load<Volume> takes the data asset branch and looks for
// ".json". The initial values matter: they are what a test sees for a key that is absent or has
// the wrong type.
struct Volume {
  std::string title = "untitled";
  int pages = 0;
  std::vector<std::string> tags;
  static void DescribeFields(FieldList<Volume>& f) {
    f.Field("title", &Volume::title).Field("pages", &Volume::pages).Field("tags", &Volume::tags);
  }
};

// Both asset fields own what they name, so reading one Shelf runs further loads inside its own,
// while the shelf is still marked as loading.
struct Shelf {
  std::string name;
  std::shared_ptr<const TextAsset> note;
  std::vector<std::shared_ptr<const Volume>> volumes;
  static void DescribeFields(FieldList<Shelf>& f) {
    f.Field("name", &Shelf::name).Field("note", &Shelf::note).Field("volumes", &Shelf::volumes);
  }
};

// Pieces that name each other: through refs (not owned) and through an owning field.
struct Piece {
  struct Fit {
    AssetRef<Piece> other;
    AssetRef<Piece> result;
    static void DescribeFields(FieldList<Fit>& f) {
      f.Field("other", &Fit::other).Field("result", &Fit::result);
    }
  };
  std::vector<Fit> fits;
  std::string id;
  // A shared_ptr, unlike the refs above: if two pieces could fill this with each other, neither
  // would ever be freed.
  std::shared_ptr<const Piece> owned;
  static void DescribeFields(FieldList<Piece>& f) {
    f.Field("fits", &Piece::fits).Field("id", &Piece::id).Field("owned", &Piece::owned);
  }
};

// What a loader is told of the file it reads.
struct FileSeen {
  std::string file;
  std::string bytes;
  static std::vector<std::string> AssetExtensions() { return {".dat"}; }
  // Takes the file by const reference, so the bytes are copied here even though Load passes the
  // file as an rvalue.
  static std::shared_ptr<FileSeen> LoadAsset(const AssetFile& f, std::string*) {
    return std::make_shared<FileSeen>(FileSeen{f.file, f.bytes});
  }
};

// A list of volumes read only when one is asked for.
struct Catalogue {
  std::vector<LazyAsset<Volume>> volumes;
  static void DescribeFields(FieldList<Catalogue>& f) { f.Field("volumes", &Catalogue::volumes); }
};

// A throwaway assets folder with a sibling file that must never be reachable.
class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied before SetRoot below overwrites the stored path that Root() refers to; TearDown puts
    // it back.
    _previous = Assets::Root();
    _base = fs::temp_directory_path() /
            ("assets_test_" + std::to_string(std::random_device{}()));
    fs::create_directories(_base / "assets");
    // Write starts from the assets folder, so this lands beside it in _base. The folder has to
    // exist by now for ".." to resolve through it.
    Write("../secret.txt", "outside");
    Assets::SetRoot(_base / "assets");
    // SetRoot leaves cached assets in place. Without this, a path such as "Books/one" loaded by an
    // earlier test would be answered from the cache and not from this test's files.
    Assets::ClearCache();
  }
  void TearDown() override {
    Assets::ClearCache();
    Assets::SetRoot(_previous);
    fs::remove_all(_base);
  }
  void Write(const std::string& relative, const std::string& text) {
    fs::path p = _base / "assets" / relative;
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be loaded at once. Binary mode keeps the bytes exactly as given.
    std::ofstream(p, std::ios::binary) << text;
  }

  fs::path _previous;
  fs::path _base;
};

TEST_F(AssetsTest, UnsafePathsAreRefusedAsNotFound) {
  Write("a/b.txt", "inside");
  Write("104.2.json", "{}");
  Write("a/.hidden.txt", "dot file");
  Write("a..b.txt", "dots in a name");
  struct Case {
    std::string path;
    bool safe;
  };
  // The safe names show that ".." is refused only as a whole segment, and that an extension is
  // appended, not replaced: "104.2" finds "104.2.json". The last case gives its length, 8, because
  // a string built from the bare literal would stop at the NUL and become the safe path "a/b".
  const Case cases[] = {
      {"a/b", true},
      {"104.2", true},
      {"a/.hidden", true},
      {"a..b", true},
      {"", false},
      {"/etc/passwd", false},
      {"../secret", false},
      {"a/../../secret", false},
      {"a/..", false},
      {"..", false},
      {"a\\b", false},
      {"..\\secret", false},
      {"a//b", false},
      {"a/", false},
      {std::string("a/b\0.txt", 8), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Assets::IsSafePath(c.path), c.safe) << '"' << c.path << '"';
    std::string error;
    auto text = Assets::Load<TextAsset>(c.path, &error);
    if (c.safe) {
      EXPECT_TRUE(text) << c.path << ": " << error;
    } else {
      EXPECT_FALSE(text) << c.path;
      EXPECT_EQ(error, "not found") << c.path;
      // With ".txt" appended, "../secret" would name a file that does exist, so an empty result
      // here comes from the path check and not from a failed look-up.
      EXPECT_FALSE(Assets::Resolve(c.path, {".txt"})) << c.path;
    }
  }
  // The file beside the folder exists; only the refusal keeps it out.
  EXPECT_TRUE(fs::exists(_base / "secret.txt"));
}

TEST_F(AssetsTest, ExtensionsAreTriedInOrderThenThePathAsGiven) {
  Write("notes.json", "json");
  Write("notes.txt", "text");
  Write("plain.txt", "only text");
  EXPECT_EQ(Assets::Load<TextAsset>("notes")->text, "json");
  // Tries "notes.txt.json" and "notes.txt.txt" first; neither exists, so the path as given is
  // used.
  EXPECT_EQ(Assets::Load<TextAsset>("notes.txt")->text, "text");
  EXPECT_EQ(Assets::Load<TextAsset>("plain")->text, "only text");
  EXPECT_EQ(Assets::Load<TextAsset>("plain")->path, "plain");
  // The name matches "folder" plus ".json", but FindFile accepts regular files only, so the search
  // goes on and ends with nothing.
  fs::create_directories(_base / "assets" / "folder.json");
  std::string error;
  EXPECT_FALSE(Assets::Load<TextAsset>("folder", &error)) << "a folder is not a file";
}

// Messages name a file by where an author finds it under the assets folder, also when a
// folder in there is a link to somewhere else.
TEST_F(AssetsTest, ALoaderGetsTheWholeFileAndItsPathUnderTheFolder) {
  // Far larger than the 4096-byte chunk ReadFile uses once the string is full, and with a
  // different last byte, so that a cut or shifted read shows.
  std::string big(100000, 'x');
  big.back() = '!';
  Write("Real/big.dat", big);
  // Size 0 leaves no room in the string, so the first read goes to the chunk and sees the end at
  // once. The result is an empty string, which must not be taken for a failed read.
  Write("Real/empty.dat", "");
  fs::create_directory_symlink(_base / "assets" / "Real", _base / "assets" / "Linked");
  struct Case {
    std::string path, file;
    // A reference, so the strings the cases name must outlive the table.
    const std::string& bytes;
  };
  const std::string none;
  // Names are normalised as text and links are not followed, so "Linked/big" keeps its own name
  // and is a separate asset from "Real/big". The two spellings of the empty file both come to
  // "Real/empty.dat"; the second is found by its file key and gets the instance already loaded.
  const Case cases[] = {
      {"Real/big", "Real/big.dat", big},
      {"Linked/big", "Linked/big.dat", big},
      {"./Real/empty", "Real/empty.dat", none},
      {"Real/./empty.dat", "Real/empty.dat", none},
  };
  for (const Case& c : cases) {
    std::string error;
    auto seen = Assets::Load<FileSeen>(c.path, &error);
    ASSERT_TRUE(seen) << c.path << ": " << error;
    EXPECT_EQ(seen->file, c.file) << c.path;
    EXPECT_EQ(seen->bytes.size(), c.bytes.size()) << c.path;
    // Compared as a bool so that a mismatch does not print 100000 characters.
    EXPECT_TRUE(seen->bytes == c.bytes) << c.path;
  }
}

TEST_F(AssetsTest, ALazyAssetIsReadOnItsFirstUseAndAMissingOneIsReportedWithTheField) {
  Write("Books/one.json", R"({"title": "Кобзар"})");
  Write("Books/broken.json", R"({"title": )");
  std::vector<std::string> loaded;
  // The handler refers to a local vector while the event lives as long as the process, so it has
  // to be unsubscribed before the vector goes.
  const int token = Assets::Loaded().Subscribe(
      [&](const std::string& path, std::type_index) { loaded.push_back(path); });

  LogCapture log;
  Catalogue catalogue;
  // One entry of each kind: a good file, a missing one, one that exists but does not parse, and
  // null. The broken one gives no warning here, since its content is not looked at yet.
  auto read = FromJson(R"({"volumes": ["Books/one", "Books/missing", "Books/broken", null]})",
                       catalogue);
  ASSERT_TRUE(read) << read.error;
  // The missing file is reported as the field is read; nothing is read yet.
  ASSERT_EQ(read.warnings.size(), 1u);
  EXPECT_EQ(read.warnings[0], "volumes[1]: asset 'Books/missing': not found");
  EXPECT_TRUE(loaded.empty());
  ASSERT_EQ(catalogue.volumes.size(), 4u);

  // Copies share the one reading of the file.
  const LazyAsset<Volume> copy = catalogue.volumes[0];
  EXPECT_EQ(copy->title, "Кобзар");
  EXPECT_EQ(loaded, std::vector<std::string>{"Books/one"});
  EXPECT_EQ(catalogue.volumes[0].Get(), copy.Get());
  // This Load is answered by the cache entry the lazy read made, which is why the count below
  // stays at 1.
  EXPECT_TRUE(catalogue.volumes[0] == Assets::Load<Volume>("Books/one"));
  EXPECT_EQ(loaded.size(), 1u);

  EXPECT_FALSE(catalogue.volumes[1]);
  EXPECT_FALSE(catalogue.volumes[3]);
  EXPECT_TRUE(log.Records().empty());

  // A file that does not read is reported when first asked for, once.
  EXPECT_FALSE(catalogue.volumes[2].Get());
  // Assets does not remember failures, so a second Load would log a second error. The single error
  // line shows that the lazy asset does not ask again.
  EXPECT_FALSE(catalogue.volumes[2].Get());
  ASSERT_EQ(log.Count(LogLevel::Error), 1) << log.Messages()[0];
  EXPECT_TRUE(log.Contains("Cannot load 'Books/broken': ")) << log.Messages()[0];
  EXPECT_TRUE(log.Contains("parse error")) << log.Messages()[0];

  // Written back as the paths read; an asset made in code is kept as it is.
  EXPECT_EQ(Json::parse(ToJson(catalogue))["volumes"],
            Json::parse(R"(["Books/one", null, "Books/broken", null])"));
  const LazyAsset<Volume> made = std::make_shared<Volume>();
  EXPECT_EQ(made->title, "untitled");
  EXPECT_EQ(made.Path(), "");
  Assets::Loaded().Unsubscribe(token);
}

TEST_F(AssetsTest, OneSharedInstancePerPathAndTypeAndTheLoadedHook) {
  Write("Books/one.json", R"({"title": "Кобзар", "pages": 300})");
  std::vector<std::pair<std::string, std::type_index>> loads;
  int token = Assets::Loaded().Subscribe(
      [&](const std::string& path, std::type_index type) { loads.emplace_back(path, type); });

  auto first = Assets::Load<Volume>("Books/one");
  auto second = Assets::Load<Volume>("Books/one");
  // The type is part of the cache key, so the same path as text is a miss and a second load.
  // TextAsset tries ".json" first and so reads the same file.
  auto asText = Assets::Load<TextAsset>("Books/one");
  ASSERT_TRUE(first);
  EXPECT_EQ(first.get(), second.get());
  EXPECT_NE(static_cast<const void*>(first.get()), static_cast<const void*>(asText.get()));
  ASSERT_EQ(loads.size(), 2u) << "a cache hit is not a load";
  EXPECT_EQ(loads[0].first, "Books/one");
  EXPECT_EQ(loads[0].second, std::type_index(typeid(Volume)));
  EXPECT_EQ(loads[1].second, std::type_index(typeid(TextAsset)));
  EXPECT_EQ(Assets::PathOf(first.get()), "Books/one");
  EXPECT_EQ(Assets::PathOf(&loads), "");
  // Another spelling of the same file is the same asset, and not a second load.
  EXPECT_EQ(Assets::Load<Volume>("Books/one.json").get(), first.get());
  // The cache has no entry for this spelling, but the file's normal name is "Books/one.json",
  // which is already known. The instance is returned, the spelling is added to the cache and no
  // event is raised.
  EXPECT_EQ(Assets::Load<Volume>("Books/./one").get(), first.get());
  EXPECT_EQ(loads.size(), 2u);

  // A failed load is not remembered: the file can appear later.
  std::string error;
  EXPECT_FALSE(Assets::Load<Volume>("Books/two", &error));
  Write("Books/two.json", "{}");
  EXPECT_TRUE(Assets::Load<Volume>("Books/two"));

  Assets::ClearCache();
  auto reloaded = Assets::Load<Volume>("Books/one");
  // Two loads before, then "Books/two", then "Books/one" again after the clearing: 4. The failed
  // attempt raised nothing.
  EXPECT_EQ(loads.size(), 4u);
  Assets::Loaded().Unsubscribe(token);
}

TEST_F(AssetsTest, DataAssetsReadWithCommentsAndReportBadValues) {
  Write("Books/bad.json",
        "// a shelf entry\n{ \"title\": \"Енеїда\", /* pages */ \"pages\": \"many\", "
        "\"unknown\": 1 }");
  LogCapture log;
  auto volume = Assets::Load<Volume>("Books/bad");
  ASSERT_TRUE(volume);
  EXPECT_EQ(volume->title, "Енеїда");
  EXPECT_EQ(volume->pages, 0);
  // Three oddities in the file but one warning: comments are allowed, the unknown key is not
  // reported at this level, and the string given for pages leaves it at 0.
  ASSERT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("Books/bad: pages: expected integer")) << log.Messages()[0];
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AssetsTest, MissingOrMalformedAssetIsOneErrorNamingPathAndReason) {
  Write("Books/broken.json", R"({"title": )");
  Write("Books/list.json", R"([1, 2])");
  struct Case {
    const char* path;
    const char* reason;
  };
  // "Books/list" parses but is not an object, so it fails in the read step after parsing; the
  // other reasons come from the file search and the parser.
  const Case cases[] = {
      {"Books/missing", "not found"},
      {"Books/broken", "parse error"},
      {"Books/list", "expected object at the top level"},
      {"../secret", "not found"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_FALSE(Assets::Load<Volume>(c.path)) << c.path;
    ASSERT_EQ(log.Records().size(), 1u) << c.path;
    EXPECT_EQ(log.Records()[0].level, LogLevel::Error);
    const std::string& line = log.Records()[0].message;
    EXPECT_NE(line.find(std::string("'") + c.path + "'"), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;

    // With somewhere to put the reason, the caller reports it: nothing is logged.
    log.Clear();
    std::string error;
    // A failure is not cached, so the same load runs in full again and must give the same reason.
    EXPECT_FALSE(Assets::Load<Volume>(c.path, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(log.Records().empty()) << c.path;
  }
}

TEST_F(AssetsTest, AssetFieldsAreWrittenAsTheirPathsAndSharedWhenRead) {
  Write("Notes/hello.txt", "Привіт");
  Write("Books/one.json", R"({"title": "one"})");
  Write("shelf.json", R"({"name": "top", "note": "Notes/hello",
                          "volumes": ["Books/one", null, "Books/none"]})");
  LogCapture log;
  auto shelf = Assets::Load<Shelf>("shelf");
  ASSERT_TRUE(shelf);
  ASSERT_TRUE(shelf->note);
  EXPECT_EQ(shelf->note->text, "Привіт");
  ASSERT_EQ(shelf->volumes.size(), 3u);
  EXPECT_EQ(shelf->volumes[0].get(), Assets::Load<Volume>("Books/one").get());
  EXPECT_FALSE(shelf->volumes[1]);
  EXPECT_FALSE(shelf->volumes[2]);
  // The inner load hands its reason to the field being read and logs nothing itself; the shelf
  // then logs it with the field's position. The shelf still loads, with null in that place.
  ASSERT_EQ(log.Records().size(), 1u) << "the missing volume, once";
  EXPECT_EQ(log.Records()[0].level, LogLevel::Error);
  EXPECT_EQ(log.Records()[0].message,
            "[Assets] shelf: volumes[2]: asset 'Books/none': not found");

  Json out;
  SerialContext ctx;
  Codec<Shelf>::Write(*shelf, out, ctx);
  EXPECT_EQ(out["note"], "Notes/hello");
  // The missing volume is written as null: the field holds a pointer, so the path it was read from
  // is not kept.
  EXPECT_EQ(out["volumes"], Json::parse(R"(["Books/one", null, null])"));

  // An asset made in code has no path to be written as.
  Shelf local;
  local.note = std::make_shared<TextAsset>();
  Codec<Shelf>::Write(local, out, ctx);
  EXPECT_TRUE(out["note"].is_null());
}

TEST_F(AssetsTest, RefsBetweenAssetsThatNameEachOtherResolveToTheOneSharedAsset) {
  Write("P/a.json", R"({"id": "a", "fits": [{"other": "P/b", "result": "P/whole"}]})");
  Write("P/b.json", R"({"id": "b", "fits": [{"other": "P/a", "result": "P/whole"}]})");
  // Names itself by two spellings, so both refs have to meet in the one asset.
  Write("P/self.json", R"({"id": "self", "fits": [{"other": "P/self", "result": "P/self.json"}]})");
  Write("P/whole.json", R"({"id": "whole"})");
  LogCapture log;
  // Watches the piece without owning it. The block below ends the test's own references before the
  // cache is cleared.
  std::weak_ptr<const Piece> weakA;
  {
    auto a = Assets::Load<Piece>("P/a");
    ASSERT_TRUE(a);
    weakA = a;
    auto b = a->fits.at(0).other.Get();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->id, "b");
    EXPECT_EQ(b->fits.at(0).other.Get().get(), a.get()) << "b's ref comes back to a itself";
    EXPECT_EQ(a->fits[0].result.Get().get(), b->fits[0].result.Get().get());

    auto self = Assets::Load<Piece>("P/self");
    ASSERT_TRUE(self);
    EXPECT_EQ(self->fits.at(0).other.Get().get(), self.get());
    EXPECT_EQ(self->fits[0].result.Get().get(), self.get()) << "another spelling, one asset";

    Json out;
    SerialContext ctx;
    Codec<Piece>::Write(*a, out, ctx);
    EXPECT_EQ(out["fits"][0]["other"], "P/b");
    EXPECT_EQ(AssetRef<Piece>::To(b).Path(), "P/b");
  }
  // Both loops were read without a complaint: a ref may name an asset that is still loading, where
  // an owning field may not.
  EXPECT_TRUE(log.Records().empty()) << log.Messages()[0];
  // Nothing owns a but the cache: once it is cleared, a is gone (no cycle keeps it).
  Assets::ClearCache();
  EXPECT_TRUE(weakA.expired());
}

TEST_F(AssetsTest, ARefThatDoesNotLoadIsOneErrorNamingBothFilesAndResolvesToNull) {
  Write("P/a.json", R"({"id": "a", "fits": [{"other": "P/gone", "result": "P/whole"},
                                            {"other": "P/broken", "result": null}]})");
  Write("P/broken.json", R"({"id": )");
  Write("P/whole.json", R"({"id": "whole"})");
  LogCapture log;
  auto a = Assets::Load<Piece>("P/a");
  ASSERT_TRUE(a);
  // One error for the absent file and one for the file that does not parse, both logged while
  // "P/a" is read; "P/a" itself still loads. The null ref adds none.
  ASSERT_EQ(log.Count(LogLevel::Error), 2) << ::testing::PrintToString(log.Messages());
  EXPECT_EQ(log.Records()[0].message, "[Assets] P/a: fits[0].other: asset 'P/gone': not found");
  EXPECT_TRUE(log.Contains("[Assets] P/a: fits[1].other: asset 'P/broken': "))
      << log.Records()[1].message;
  EXPECT_TRUE(log.Contains("parse error"));
  // Drops the load's errors so that the last check counts only what resolving logs.
  log.Clear();
  EXPECT_FALSE(a->fits[0].other.Get());
  EXPECT_FALSE(a->fits[1].other.Get());
  EXPECT_TRUE(a->fits[1].result.Empty());
  EXPECT_EQ(a->fits[0].result.Get()->id, "whole");
  EXPECT_TRUE(log.Records().empty()) << "resolving is quiet";
}

TEST_F(AssetsTest, AnOwningChainThatComesBackEndsThereAndIsReported) {
  Write("P/a.json", R"({"id": "a", "owned": "P/b"})");
  Write("P/b.json", R"({"id": "b", "owned": "P/a"})");
  LogCapture log;
  std::weak_ptr<const Piece> weakA;
  {
    // Loading a starts b, and b asks for a again. a is not in the cache yet but its file is in the
    // loading set, so that request fails, b finishes with an empty field and a then finishes
    // owning b.
    auto a = Assets::Load<Piece>("P/a");
    ASSERT_TRUE(a);
    weakA = a;
    ASSERT_TRUE(a->owned);
    EXPECT_FALSE(a->owned->owned) << "b cannot own a, which is still being read";
  }
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(log.Records()[0].message,
            "[Assets] P/b: owned: asset 'P/a': refers back to itself while it loads");
  Assets::ClearCache();
  // Had b been given a, the two would hold each other and a would outlive the cache.
  EXPECT_TRUE(weakA.expired());
}

}  // namespace
}  // namespace engine
