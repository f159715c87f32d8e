// The core's door to the file system (reading in pieces, writing that replaces a file whole or
// not at all), and where Commpara goes when the program's folder is shut.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>

#include "support/scratch_dir.h"
#include "text/config_folder.h"
#include "text/file_system.h"
#include "text/ini_text.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for each test.
class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = ScratchDir(); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Put(const std::string& name) { ASSERT_TRUE(WriteFileAtomically(Path(name), "x")); }
  std::string Bytes(const std::string& name) const {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(Path(name), &bytes)) << name;
    return bytes;
  }
  // The names in a folder below the scratch folder ("" for the scratch folder itself): a write
  // that leaves a temporary file behind shows here.
  std::set<std::string> Listing(const std::string& folder = "") const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.empty() ? dir_ : Path(folder)))
      names.insert(entry.path().filename().string());
    return names;
  }
  unsigned ModeOf(const std::string& name) const {
    struct stat st;
    EXPECT_EQ(lstat(Path(name).c_str(), &st), 0) << name;
    return st.st_mode & 07777;
  }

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
      {"file", true, true},     {"folder", true, true},
      {"missing", true, false}, {"file/below", true, false},  // nothing can be below a file
      {"loop", false, false},  // a link to itself leads nowhere that can be looked at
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

// Runs `body` in a child process and returns how the child ended (as waitpid tells it): for what
// must not touch this process (limits, a user id) or must be able to kill it.
int InChild(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

constexpr uid_t kNobody = 65534;

// A file can be created only in a folder that may be written to and searched. Root may do both in
// any folder, so root tries the folders as nobody; the modes give everyone the same rights.
TEST_F(FileSystem, AFolderIsWritableOnlyWhereAFileCanBeCreated) {
  Put("file");
  ASSERT_EQ(chmod(Path("file").c_str(), 0777), 0);
  EXPECT_FALSE(FolderIsWritable(Path("file")));
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
  const struct {
    const char* Label;
    mode_t Mode;
    bool Writable;
  } cases[] = {
      {"open", 0777, true},
      {"write and search, no listing", 0333, true},
      {"read and search only", 0555, false},
      {"write without search", 0666, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    fs::create_directory(Path("folder"));
    ASSERT_EQ(chmod(Path("folder").c_str(), c.Mode), 0);
    const int status = InChild([&] {
      if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) return 2;
      return FolderIsWritable(Path("folder")) ? 1 : 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.Writable ? 1 : 0);
  }
}

TEST_F(FileSystem, ReadsAFileInPiecesAndStopsWhenTold) {
  std::string text;
  for (int i = 0; text.size() < 300000; ++i) text += std::to_string(i) + "\r\n";
  ASSERT_TRUE(WriteFileAtomically(Path("big"), text));

  std::string whole;
  int pieces = 0;
  ASSERT_TRUE(ReadFileInPieces(Path("big"), [&](std::string_view piece) {
    whole += piece;
    ++pieces;
    return true;
  }));
  EXPECT_EQ(whole, text);
  EXPECT_GT(pieces, 1);

  std::string first;
  ASSERT_TRUE(ReadFileInPieces(Path("big"), [&](std::string_view piece) {
    first += piece;
    return false;
  }));
  EXPECT_LT(first.size(), text.size());
  EXPECT_EQ(first, text.substr(0, first.size()));

  fs::create_directory(Path("folder"));
  auto never = [](std::string_view) { return true; };
  EXPECT_FALSE(ReadFileInPieces(Path("missing"), never));
  EXPECT_FALSE(ReadFileInPieces(Path("folder"), never));
}

// A temporary name of its own beside the target must still be a valid name when the target's is
// as long as a name can be (255 bytes).
TEST_F(FileSystem, NamesUpToTheSystemsLongestAreWritten) {
  for (std::size_t length : {200u, 245u, 250u, 255u}) {
    const std::string name = std::string(length - 4, 'n') + ".BDT";
    ASSERT_EQ(name.size(), length);
    ASSERT_TRUE(WriteFileAtomically(Path(name), "old")) << length;
    ASSERT_TRUE(WriteFileAtomically(Path(name), "new")) << length;
    EXPECT_EQ(Bytes(name), "new") << length;
    EXPECT_EQ(Listing(), std::set<std::string>{name}) << length;
    fs::remove(Path(name));
  }
}

struct LinkCase {
  const char* label;
  std::vector<std::pair<std::string, std::string>> links;  // link name, what it holds ("@" = dir)
  const char* written;                                     // the name the write is given
  const char* target;                                      // where the bytes must land
};

TEST_F(FileSystem, AWriteThroughALinkReplacesWhatItLeadsToAndKeepsTheLink) {
  const LinkCase cases[] = {
      {"beside", {{"job.BDT", "target.BDT"}}, "job.BDT", "target.BDT"},
      {"intoSubfolder", {{"job.BDT", "sub/target.BDT"}}, "job.BDT", "sub/target.BDT"},
      {"fromSubfolderUp", {{"sub/job.BDT", "../target.BDT"}}, "sub/job.BDT", "target.BDT"},
      {"absolute", {{"job.BDT", "@/sub/target.BDT"}}, "job.BDT", "sub/target.BDT"},
      {"chain", {{"job.BDT", "second"}, {"second", "sub/target.BDT"}}, "job.BDT", "sub/target.BDT"},
      {"dangling", {{"job.BDT", "sub/new.BDT"}}, "job.BDT", "sub/new.BDT"},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(dir_);
    fs::create_directories(Path("sub"));
    if (std::string(c.label) != "dangling") {
      ASSERT_TRUE(WriteFileAtomically(Path(c.target), "old"));
      chmod(Path(c.target).c_str(), 0640);
    }
    for (const auto& [link, to] : c.links)
      fs::create_symlink(to[0] == '@' ? dir_ + to.substr(1) : to, Path(link));
    const std::set<std::string> top = Listing(), sub = Listing("sub");

    ASSERT_TRUE(WriteFileAtomically(Path(c.written), "new"));
    for (const auto& [link, to] : c.links) {
      EXPECT_TRUE(fs::is_symlink(Path(link))) << link;
      EXPECT_EQ(fs::read_symlink(Path(link)).string(), to[0] == '@' ? dir_ + to.substr(1) : to);
    }
    EXPECT_EQ(Bytes(c.target), "new");
    EXPECT_FALSE(fs::is_symlink(Path(c.target)));
    if (std::string(c.label) == "dangling") {
      EXPECT_EQ(Listing("sub"), std::set<std::string>{"new.BDT"});
    } else {
      EXPECT_EQ(ModeOf(c.target), 0640u);
      EXPECT_EQ(Listing("sub"), sub);
    }
    EXPECT_EQ(Listing(), top);
  }
}

TEST_F(FileSystem, ALoopOfLinksIsNotWrittenAndStaysALoop) {
  fs::create_symlink("b", Path("a"));
  fs::create_symlink("a", Path("b"));
  EXPECT_FALSE(WriteFileAtomically(Path("a"), "x"));
  EXPECT_TRUE(fs::is_symlink(Path("a")));
  EXPECT_TRUE(fs::is_symlink(Path("b")));
  EXPECT_EQ(Listing(), (std::set<std::string>{"a", "b"}));
}

TEST_F(FileSystem, AReplacedFileKeepsItsPermissionBits) {
  for (unsigned mode : {0600u, 0640u, 0604u, 0755u, 0444u, 0700u}) {
    ASSERT_TRUE(WriteFileAtomically(Path("job.BDT"), "old"));
    ASSERT_EQ(chmod(Path("job.BDT").c_str(), mode), 0);
    ASSERT_TRUE(WriteFileAtomically(Path("job.BDT"), "new")) << std::oct << mode;
    EXPECT_EQ(ModeOf("job.BDT"), mode) << std::oct << mode;
    EXPECT_EQ(Bytes("job.BDT"), "new");
    fs::remove(Path("job.BDT"));
  }
}

// A new file gets what the user's umask leaves of rw-rw-rw-, as any program's new file does.
TEST_F(FileSystem, ANewFileTakesTheUsersUmask) {
  for (auto [mask, mode] : {std::pair{022u, 0644u}, {077u, 0600u}, {002u, 0664u}}) {
    const mode_t previous = umask(mask);
    const bool written = WriteFileAtomically(Path("new.BDT"), "x");
    umask(previous);
    ASSERT_TRUE(written);
    EXPECT_EQ(ModeOf("new.BDT"), mode) << std::oct << mask;
    fs::remove(Path("new.BDT"));
  }
}

TEST_F(FileSystem, RootKeepsTheOwnerOfAReplacedFile) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  Put("job.BDT");
  ASSERT_EQ(chown(Path("job.BDT").c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(chmod(Path("job.BDT").c_str(), 0600), 0);
  ASSERT_TRUE(WriteFileAtomically(Path("job.BDT"), "new"));
  struct stat st;
  ASSERT_EQ(stat(Path("job.BDT").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_gid, kNobody);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// Every way a write fails leaves the old file as it was and nothing else in its folder.
TEST_F(FileSystem, AFailedWriteLeavesTheOldFileAndNothingElse) {
  struct FailCase {
    const char* label;
    std::function<int()> child;  // exit code 0: the write failed, as it must
  } cases[] = {
      // A folder the user may not write to (root may write anywhere, so the child becomes nobody).
      {"readOnlyFolder",
       [&] {
         if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) return 2;
         return WriteFileAtomically(Path("job.BDT"), "new") ? 1 : 0;
       }},
      // The disk (here: the file size limit) fills up in the middle of the bytes.
      {"diskFull",
       [&] {
         signal(SIGXFSZ, SIG_IGN);
         const rlimit small{3, 3};
         setrlimit(RLIMIT_FSIZE, &small);
         return WriteFileAtomically(Path("job.BDT"), std::string(100000, 'n')) ? 1 : 0;
       }},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(WriteFileAtomically(Path("job.BDT"), "old"));
    ASSERT_EQ(chmod(dir_.c_str(), std::string(c.label) == "readOnlyFolder" ? 0555 : 0755), 0);
    const int status = InChild(c.child);
    chmod(dir_.c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Bytes("job.BDT"), "old");
    EXPECT_EQ(Listing(), std::set<std::string>{"job.BDT"});
  }
  fs::create_directory(Path("folder"));
  EXPECT_FALSE(WriteFileAtomically(Path("folder"), "x"));
  EXPECT_EQ(Listing(), (std::set<std::string>{"job.BDT", "folder"}));
  EXPECT_TRUE(Listing("folder").empty());
}

// A program killed in the middle of a write (here by the file size limit's signal, whose default
// is to end the process) leaves the old file and, where the file system has unnamed temporary
// files (tmpfs, ext4, xfs, btrfs), nothing else.
TEST_F(FileSystem, AWriteKilledHalfwayLeavesTheOldFileAndNothingElse) {
  ASSERT_TRUE(WriteFileAtomically(Path("job.BDT"), "old"));
  const int status = InChild([&] {
    const rlimit noCore{0, 0}, small{3, 3};
    setrlimit(RLIMIT_CORE, &noCore);
    setrlimit(RLIMIT_FSIZE, &small);
    (void)WriteFileAtomically(Path("job.BDT"), std::string(100000, 'n'));
    return 1;
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(Bytes("job.BDT"), "old");
  EXPECT_EQ(Listing(), std::set<std::string>{"job.BDT"});
}

// What a killed write left in a folder is cleared by the next write there; nothing else is.
TEST_F(FileSystem, TheNextWriteClearsOldTemporariesOfThisUserOnly) {
  using namespace std::chrono_literals;
  struct Entry {
    const char* name;
    std::chrono::minutes age;
    bool folder;
    bool othersFile;
    bool removed;
  } entries[] = {
      {".vt-Ab3xY9", 60min, false, false, true},   {".vt-000000", 16min, false, false, true},
      {".vt-Ab3xY8", 5min, false, false, false},    // a write may be on its way
      {".vt-Ab3xY", 60min, false, false, false},    // five letters: not ours
      {".vt-Ab3xY9z", 60min, false, false, false},  // seven
      {".vt-Ab_xY9", 60min, false, false, false},   // not a letter or digit
      {"vt-Ab3xY9", 60min, false, false, false},    // no dot
      {".vt-Fold3r", 60min, true, false, false},    // a folder
      {".vt-N0b0dy", 60min, false, true, false},    // another user's
  };
  std::set<std::string> left{"job.BDT"};
  for (const Entry& e : entries) {
    if (e.othersFile && geteuid() != 0) continue;  // only root can make one
    if (e.folder) {
      fs::create_directory(Path(e.name));
    } else {
      std::ofstream(Path(e.name)) << "x";
    }
    if (e.othersFile) {
      ASSERT_EQ(chown(Path(e.name).c_str(), kNobody, kNobody), 0);
    }
    fs::last_write_time(Path(e.name), fs::file_time_type::clock::now() - e.age);
    if (!e.removed) left.insert(e.name);
  }
  ASSERT_TRUE(WriteFileAtomically(Path("job.BDT"), "new"));
  EXPECT_EQ(Listing(), left);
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
