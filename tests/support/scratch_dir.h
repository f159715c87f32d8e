// Scratch folders for tests: each one fresh and empty under the system's temporary folder, named
// after the test that asked for it, and removed with all it holds when that test ends.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace scratch_dir_detail {

// Removes the folders a test made once the test is over, after its fixture is gone; those made
// outside a test (in a suite's set-up) go when the test program ends.
class Remover : public ::testing::EmptyTestEventListener {
 public:
  void Add(std::string dir, bool inTest) { (inTest ? test_ : program_).push_back(std::move(dir)); }
  void OnTestEnd(const ::testing::TestInfo&) override { RemoveAll(&test_); }
  void OnTestProgramEnd(const ::testing::UnitTest&) override {
    RemoveAll(&test_);
    RemoveAll(&program_);
  }

 private:
  static void RemoveAll(std::vector<std::string>* dirs) {
    std::error_code ignored;
    for (const std::string& dir : *dirs) std::filesystem::remove_all(dir, ignored);
    dirs->clear();
  }
  std::vector<std::string> test_, program_;
};

inline Remover& TheRemover() {
  // GoogleTest owns its listeners and deletes this one with the others.
  static Remover* const remover = [] {
    auto* r = new Remover;
    ::testing::UnitTest::GetInstance()->listeners().Append(r);
    return r;
  }();
  return *remover;
}

}  // namespace scratch_dir_detail

// A new empty folder for the running test; a test may ask for several.
inline std::string ScratchDir() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = "veltran-";
  name += test ? std::string(test->test_suite_name()) + "." + test->name() : "suite";
  for (char& c : name)
    if (c == '/') c = '_';
  // Room for the random part within the longest name a folder may have.
  name.resize(std::min<std::size_t>(name.size(), 200));
  std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) {
    ADD_FAILURE() << "cannot make a scratch folder " << pattern;
    return pattern;
  }
  scratch_dir_detail::TheRemover().Add(pattern, test != nullptr);
  return pattern;
}
