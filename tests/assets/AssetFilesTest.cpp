// Every resource path the game can ask for must be packaged under Images/, as a file of the
// right kind. The expected paths come from asset_paths.txt (fixed paths and the item path
// formats expanded with the catalogue's names) and from the build settings' built-in games.

#include <gtest/gtest.h>
#include <jansson.h>
#include <unistd.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AssetCheck.h"

namespace fs = std::filesystem;

namespace {

using namespace assetcheck;

// Comes from a line such as "size 640x960: a/b.png". If the numbers cannot be read they stay 0, a
// size pngSize does not return, so the rule fails.
struct SizeRule {
  std::string path;
  int width = 0;
  int height = 0;
};

// The parsed list: size lines and same-size lines add checks only, and the files they speak of are
// not added to paths.
struct AssetList {
  std::vector<std::string> paths;
  std::vector<SizeRule> sizes;
  std::vector<std::string> sameSize;  // formats with %s
};

// The carriage return is among the blanks, so a list saved with Windows line ends reads the same.
std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// "blush_{1..9}" -> blush_1 ... blush_9; other words stand for themselves.
std::vector<std::string> expandNames(const std::string& list) {
  std::vector<std::string> out;
  std::istringstream in(list);
  std::string word;
  // The first group is greedy, so only the last range in a word is expanded.
  static const std::regex range(R"((.*)\{(\d+)\.\.(\d+)\}(.*))");
  while (in >> word) {
    std::smatch m;
    if (std::regex_match(word, m, range)) {
      // The numbers are written without leading zeros, and a range that runs backwards adds
      // nothing.
      for (int i = std::stoi(m[2]); i <= std::stoi(m[3]); ++i) out.push_back(m[1].str() + std::to_string(i) + m[4].str());
    } else {
      out.push_back(word);
    }
  }
  return out;
}

// The inserted name is not scanned again, and a format without %s comes back unchanged.
std::string fillFormat(const std::string& format, const std::string& name) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format.compare(i, 2, "%s") == 0) {
      out += name;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

AssetList readList(const std::string& file) {
  AssetList list;
  std::ifstream in(file);
  // Not fatal: an unreadable list comes back empty, and the catalogue test then fails on its
  // missing samples.
  EXPECT_TRUE(in.good()) << "cannot read " << file;
  std::string line;
  while (std::getline(in, line)) {
    line = trim(line);
    if (line.empty() || line[0] == '#') continue;
    // The line's beginning is tested before the bar is looked for, so the kinds of line are told
    // apart in this order.
    if (line.rfind("size ", 0) == 0) {
      SizeRule r;
      const auto colon = line.find(':');
      std::sscanf(line.c_str(), "size %dx%d", &r.width, &r.height);
      r.path = trim(line.substr(colon + 1));
      list.sizes.push_back(r);
    } else if (line.rfind("same size:", 0) == 0) {
      list.sameSize.push_back(trim(line.substr(10)));
    } else if (const auto bar = line.find('|'); bar != std::string::npos) {
      const std::string format = trim(line.substr(0, bar));
      // "G/%s.png | a_{1..2}" adds G/a_1.png and G/a_2.png. Names are split at blanks, so a name
      // cannot contain one.
      for (const auto& name : expandNames(line.substr(bar + 1))) list.paths.push_back(fillFormat(format, name));
    } else {
      list.paths.push_back(line);
    }
  }
  return list;
}

const fs::path kRoot = LACEBLOOM_RESOURCE_ROOT;

// Read once, on the first call, and shared by the tests; a read failure is therefore reported in
// the test that asks first.
const AssetList& assetList() {
  static const AssetList list = readList(LACEBLOOM_ASSET_LIST);
  return list;
}

std::vector<std::string> builtInGameIcons() {
  std::vector<std::string> icons;
  json_error_t err;
  json_t* root = json_load_file((kRoot / "Images" / "BuildConfig.json").string().c_str(), 0, &err);
  // An unreadable file gives no icons, which the caller's count of ten turns into a failure.
  if (!root) return icons;
  json_t* games = json_object_get(root, "builtInGames");
  for (size_t i = 0; json_is_array(games) && i < json_array_size(games); ++i) {
    const char* icon = json_string_value(json_object_get(json_array_get(games, i), "icon"));
    // A game without an icon still takes a place, so the count stays right and the empty path
    // fails the prefix check.
    icons.push_back(icon ? icon : "");
  }
  // The values fetched above are borrowed from root, so one release is enough; the icon texts were
  // copied before it.
  json_decref(root);
  return icons;
}

uintmax_t folderBytes(const fs::path& dir) {
  uintmax_t total = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) total += e.file_size();
  return total;
}

TEST(AssetFiles, ListCoversTheCatalogueAndTheScreens) {
  const auto& paths = assetList().paths;
  // A repeated path shrinks the set, so the two sizes differ.
  const std::set<std::string> unique(paths.begin(), paths.end());
  EXPECT_EQ(unique.size(), paths.size()) << "a path is listed twice";
  for (const char* p : {"3_MakeupScene/Grid Items/Blush/blush_9.png", "4_Dressup scene/Dressup items/Dress/Dress_10.png",
                        "4_Dressup scene/Grid Items/Shoes/Shoe_1.png", "4_Dressup scene/Grid Items/Veils/Veils_9.png",
                        "4_Dressup scene/Dressup items/Veils/BAck/Veil_1.png", "3_MakeupScene/Girls/GirlOne/GirlOne_eye.png",
                        "1_ModeSelectionScene/girlTwo_grid.png", "4_Dressup scene/GirlTwo.png", "Sounds/SFX/Pimple suck.wav"})
    EXPECT_EQ(unique.count(p), 1u) << p;
}

TEST(AssetFiles, EveryListedPathIsPackagedAsAFileOfItsKind) {
  const auto bad = problems(kRoot, assetList().paths);
  EXPECT_TRUE(bad.empty()) << bad.size() << " of " << assetList().paths.size() << " assets are wrong:\n" << joined(bad);
}

TEST(AssetFiles, BuiltInPromotedGamesHavePackagedIcons) {
  const auto icons = builtInGameIcons();
  // Fatal, because with no icons the loop and the check below would pass without testing anything.
  ASSERT_EQ(icons.size(), 10u) << "the build settings list ten built-in games";
  std::vector<std::string> pngs;
  for (const auto& icon : icons) {
    EXPECT_EQ(icon.rfind("CrossPromoX/", 0), 0u) << icon;
    pngs.push_back(icon);
  }
  const auto bad = problems(kRoot, pngs);
  EXPECT_TRUE(bad.empty()) << joined(bad);
}

TEST(AssetFiles, PicturesHaveTheSizesTheLayoutsAssume) {
  for (const auto& rule : assetList().sizes) {
    const auto full = resolve(kRoot, rule.path);
    ASSERT_TRUE(full) << rule.path;
    const auto size = pngSize(readFile(*full));
    ASSERT_TRUE(size) << rule.path;
    EXPECT_EQ(size->first, rule.width) << rule.path;
    EXPECT_EQ(size->second, rule.height) << rule.path;
  }
  // a dress or hair picture replaces the first one's texture and keeps its drawn size
  for (const auto& format : assetList().sameSize) {
    const auto hole = format.find("%s");
    ASSERT_NE(hole, std::string::npos) << format;
    const std::string prefix = format.substr(0, hole), suffix = format.substr(hole + 2);
    const auto matches = [&](const std::string& p) {
      // Strictly longer, so that the hole holds at least one character and prefix and suffix
      // cannot overlap.
      return p.size() > prefix.size() + suffix.size() && p.compare(0, prefix.size(), prefix) == 0 &&
             p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    std::optional<std::pair<int, int>> first;
    std::string firstPath;
    int matched = 0;
    for (const auto& p : assetList().paths) {
      if (!matches(p)) continue;
      const auto full = resolve(kRoot, p);
      ASSERT_TRUE(full) << p;
      const auto size = pngSize(readFile(*full));
      ASSERT_TRUE(size) << p;
      ++matched;
      if (!first) {
        first = size;
        firstPath = p;
      }
      // The first listed picture sets the size and the others are held to it, whatever that size
      // is.
      EXPECT_EQ(*size, *first) << p << " differs from " << firstPath;
    }
    // With fewer than two matches nothing has been compared, as when a format no longer fits the
    // list.
    EXPECT_GT(matched, 1) << format;
  }
}

TEST(AssetFiles, MusicLoopsLastTwentyToFortySeconds) {
  for (const char* p : {"Sounds/Menu.wav", "Sounds/BGM_Game_Play.wav", "Sounds/BGM_END.wav"}) {
    const auto full = resolve(kRoot, p);
    ASSERT_TRUE(full) << p;
    const auto seconds = wavSeconds(readFile(*full));
    ASSERT_TRUE(seconds) << p;
    EXPECT_GE(*seconds, 20.0) << p;
    EXPECT_LE(*seconds, 40.0) << p;
  }
}

TEST(AssetFiles, PackageStaysWithinItsBudget) {
  // Sounds lies inside Images, so its bytes count towards both limits.
  EXPECT_LT(folderBytes(kRoot / "Images"), 40u * 1024 * 1024);
  EXPECT_LT(folderBytes(kRoot / "Images" / "Sounds"), 10u * 1024 * 1024);
}

// The checker itself: on a small resource folder it names exactly what is missing or broken.
TEST(AssetFiles, CheckerNamesMissingAndBrokenFiles) {
  // The process id keeps test runs side by side out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("lacebloom_assets_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "Images" / "Game UI");
  fs::create_directories(root / "Images" / "particles");
  // The temporary stream closes at the end of the statement, so the data is in the file before
  // problems reads it.
  const auto write = [&](const fs::path& p, const std::string& data) { std::ofstream(p, std::ios::binary) << data; };
  // The lengths are given because the text holds zero bytes. 8 + 16 = 24 bytes is the least
  // pngSize accepts, and the two 0x10 fields make it 16 by 16.
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10", 16);
  write(root / "Images" / "Game UI" / "lock.png", png);
  write(root / "Images" / "Game UI" / "Home.png", "GIF89a not a png");
  write(root / "Images" / "particles" / "smoke.plist",
        "<plist><dict><key>maxParticles</key><integer>9</integer><key>textureFileName</key><string>puff.png</string></dict></plist>");
  write(root / "icon.png", png);  // found by the fall-back to the root

  // "Images/Game UI/lock.png" is found at the second place resolve tries, since there is no Images
  // folder within Images.
  const auto bad = problems(root, {"Game UI/lock.png", "Game UI/Home.png", "Game UI/Mute.png", "Images/Game UI/lock.png",
                                   "particles/smoke.plist", "icon.png"});
  fs::remove_all(root);
  const std::vector<std::string> expected = {"\"Game UI/Home.png\": not a PNG picture", "\"Game UI/Mute.png\": missing",
                                             "\"particles/smoke.plist\": its texture puff.png is not beside it"};
  EXPECT_EQ(bad, expected);
}

TEST(AssetFiles, NameRangesExpand) {
  EXPECT_EQ(expandNames("a b_{1..3} c{9..10}x"), (std::vector<std::string>{"a", "b_1", "b_2", "b_3", "c9x", "c10x"}));
  EXPECT_EQ(fillFormat("G/%s/%s_eye.png", "GirlOne"), "G/GirlOne/GirlOne_eye.png");
}

}  // namespace
