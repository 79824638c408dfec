// The command that starts the programs (scripts/run.sh), run on a copy of the scripts with cmake and
// dpkg-query standing in: it makes sure of the packages, builds the two programs with the data files
// of their program folder and nothing else (no test program), then starts the job manager.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void WriteProgram(const fs::path& file, const std::string& text) {
    std::ofstream(file) << "#!/bin/sh\n" << text;
    fs::permissions(file, fs::perms::owner_all);
}

class RunScript : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tonewright-run-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        work = pattern;
        fs::create_directories(work / "project" / "scripts");
        for (const char* script : {"run.sh", "build.sh", "deps.sh"}) {
            fs::copy_file(fs::path(SOURCE_DIR) / "scripts" / script, work / "project" / "scripts" / script);
        }
        fs::create_directories(work / "stand-ins");
        // cmake notes each call; a build makes the manager, which notes that it was started.
        WriteProgram(work / "stand-ins" / "cmake",
                     "printf '%s\\n' \"$*\" >> \"$STAND_IN_LOG/cmake\"\n"
                     "if [ \"$1\" = --build ]; then\n"
                     "  mkdir -p build/bin\n"
                     "  printf '#!/bin/sh\\necho started >> \"$STAND_IN_LOG/manager\"\\n' > \"build/bin/Talmor Tonewright Demo\"\n"
                     "  chmod +x \"build/bin/Talmor Tonewright Demo\"\n"
                     "fi\n");
        // Every package asked about is installed.
        WriteProgram(work / "stand-ins" / "dpkg-query",
                     "for last; do :; done\necho \"$last\" >> \"$STAND_IN_LOG/packages\"\nprintf 'install ok installed'\n");
    }
    void TearDown() override { fs::remove_all(work); }

    int Run() {
        const char* path = std::getenv("PATH");
        const std::string command = "cd '" + work.string() + "' && STAND_IN_LOG='" + work.string() + "' PATH='" +
                                    (work / "stand-ins").string() + ":" + (path ? path : "/usr/bin:/bin") +
                                    "' bash project/scripts/run.sh >'" + (work / "output").string() + "' 2>&1";
        return std::system(command.c_str());
    }

    fs::path work;
};

TEST_F(RunScript, BuildsOnlyTheTwoProgramsThenStartsTheManager) {
    ASSERT_EQ(Run(), 0) << testing::PrintToString(Lines(work / "output"));
    const auto calls = Lines(work / "cmake");
    ASSERT_EQ(calls.size(), 2u) << testing::PrintToString(calls);
    EXPECT_EQ(calls[0].rfind("-S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release", 0), 0u) << calls[0];
    // The build names its targets: without any, every test program would be built first.
    std::istringstream build(calls[1]);
    std::vector<std::string> words;
    for (std::string word; build >> word;) words.push_back(word);
    ASSERT_GE(words.size(), 2u);
    EXPECT_EQ(words[0], "--build");
    EXPECT_EQ(words[1], "build");
    std::set<std::string> targets;
    for (size_t i = 2; i < words.size(); ++i) {
        if (words[i] == "--target") {
            while (++i < words.size() && !words[i].starts_with("-")) targets.insert(words[i]);
            --i;
        }
    }
    EXPECT_EQ(targets, (std::set<std::string>{"manager_program", "editor_program"})) << calls[1];
    EXPECT_EQ(Lines(work / "manager"), std::vector<std::string>{"started"});
    // What building and running the programs needs is made sure of first.
    const auto asked = Lines(work / "packages");
    const std::set<std::string> packages(asked.begin(), asked.end());
    for (const char* needed : {"g++", "cmake", "ninja-build", "pkg-config", "qt6-base-dev", "libgl-dev", "libsdl2-dev",
                               "libsqlite3-dev", "fonts-dejavu-core", "fonts-dseg", "libgtest-dev", "libbenchmark-dev"}) {
        EXPECT_TRUE(packages.count(needed)) << needed;
    }
}

}  // namespace
