// The core's door to the file system, and where Commpara goes when the program's folder is shut.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "text/config_folder.h"
#include "text/file_system.h"
#include "text/ini_text.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for each test, removed afterwards.
class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("veltran-fs-") + std::to_string(getpid()) + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = (fs::temp_directory_path() / name).string();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Put(const std::string& name) { ASSERT_TRUE(WriteFileAtomically(Path(name), "x")); }

  std::string dir_;
};

// Sets or clears an environment variable for one test and puts the old value back.
class EnvironmentValue {
 public:
  EnvironmentValue(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~EnvironmentValue() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

using FileSystem = ScratchFolder;

TEST_F(FileSystem, PathExistsTellsWhatIsThereAndWhatCannotBeTold) {
  Put("file");
  fs::create_directory(Path("folder"));
  fs::create_symlink(Path("loop"), Path("loop"));
  struct Case {
    const char* name;
    bool told;
    bool exists;
  } cases[] = {
      {"file", true, true},
      {"folder", true, true},
      {"missing", true, false},
      {"file/below", true, false},  // nothing can be below a file
      {"loop", false, false},       // a link to itself leads nowhere that can be looked at
  };
  for (const Case& c : cases) {
    bool exists = !c.exists;
    ASSERT_EQ(PathExists(Path(c.name), &exists), c.told) << c.name;
    if (c.told) {
      EXPECT_EQ(exists, c.exists) << c.name;
    }
  }
}

TEST_F(FileSystem, CreateFoldersMakesTheWholeChainOrFails) {
  ASSERT_TRUE(CreateFolders(Path("a/b/c")));
  EXPECT_TRUE(fs::is_directory(Path("a/b/c")));
  EXPECT_TRUE(CreateFolders(Path("a/b/c")));  // already there
  Put("file");
  EXPECT_FALSE(CreateFolders(Path("file")));
  EXPECT_FALSE(CreateFolders(Path("file/sub")));
}

TEST_F(FileSystem, OnlyAFolderThatIsThereCanBeWritten) {
  EXPECT_TRUE(FolderIsWritable(dir_));
  EXPECT_FALSE(FolderIsWritable(Path("missing")));
}

TEST(ConfigFolder, FromXdgConfigHomeElseFromHome) {
  {
    EnvironmentValue xdg("XDG_CONFIG_HOME", "/x/config"), home("HOME", "/h");
    EXPECT_EQ(UserConfigFolder(), "/x/config");
  }
  {
    EnvironmentValue xdg("XDG_CONFIG_HOME", ""), home("HOME", "/h");
    EXPECT_EQ(UserConfigFolder(), "/h/.config");
  }
  {
    EnvironmentValue xdg("XDG_CONFIG_HOME", std::nullopt), home("HOME", "/h");
    EXPECT_EQ(UserConfigFolder(), "/h/.config");
  }
  {
    EnvironmentValue xdg("XDG_CONFIG_HOME", std::nullopt), home("HOME", "");
    EXPECT_EQ(UserConfigFolder(), "");
  }
}

// Where Commpara goes, by the program's folder and the environment. "@" stands for the scratch
// folder; "writable" exists, "shut" does not (a folder that cannot be written to).
struct CommparaCase {
  const char* label;
  const char* programDir;
  std::optional<std::string> xdg, home;
  const char* expected;
};
void PrintTo(const CommparaCase& c, std::ostream* os) { *os << c.label; }

class CommparaFolder : public ScratchFolder, public ::testing::WithParamInterface<CommparaCase> {
 protected:
  std::string At(const std::string& text) const {
    return text.empty() || text[0] != '@' ? text : dir_ + text.substr(1);
  }
};

TEST_P(CommparaFolder, IsTheProgramsFolderOrOneMadeInTheUsersConfiguration) {
  const CommparaCase& c = GetParam();
  fs::create_directory(Path("writable"));
  auto at = [&](const std::optional<std::string>& v) { return v ? std::optional(At(*v)) : v; };
  EnvironmentValue xdg("XDG_CONFIG_HOME", at(c.xdg)), home("HOME", at(c.home));
  const std::string folder = CommparaDirectory(At(c.programDir));
  EXPECT_EQ(folder, At(c.expected));
  EXPECT_EQ(fs::is_directory(folder), std::string(c.expected) != "@/shut");
  // Nothing is made in the user's configuration when the program's folder serves.
  if (std::string(c.expected) == "@/writable") {
    EXPECT_FALSE(fs::exists(Path("xdg")));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommparaFolder,
    ::testing::Values(
        CommparaCase{"writableProgramFolder", "@/writable", "@/xdg", "@/home", "@/writable"},
        CommparaCase{"shutGoesToXdg", "@/shut", "@/xdg", "@/home", "@/xdg/veltran"},
        CommparaCase{"noProgramFolderGoesToXdg", "", "@/xdg", "@/home", "@/xdg/veltran"},
        CommparaCase{"emptyXdgMeansHome", "@/shut", "", "@/home", "@/home/.config/veltran"},
        CommparaCase{"noXdgMeansHome", "@/shut", std::nullopt, "@/home", "@/home/.config/veltran"},
        CommparaCase{"nowhereElseKeepsTheProgramFolder", "@/shut", std::nullopt, std::nullopt,
                     "@/shut"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
