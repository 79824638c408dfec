// The names the facade's operations write their results under when OutFileName is empty: the
// first whole number from 1 that no file in the folder carries yet.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runtime/ProgramFolder.h"
#include "tests/support/WavBytes.h"
#include "voice/TalmorFunctions.h"

namespace {

namespace fs = std::filesystem;

TEST(GeneratedResultName, TakesTheFirstFreeNumber) {
    const fs::path folder = wavbytes::FixtureFolder("generated-names");
    struct Case {
        std::vector<std::string> present;
        std::string prefix, want;
    };
    const Case cases[] = {
        {{}, "PsolaTrans", "PsolaTrans1.wav"},
        {{"LPCTrans1.wav", "LPCTrans2.wav"}, "LPCTrans", "LPCTrans3.wav"},
        {{"On_Note2.wav"}, "On_Note", "On_Note1.wav"},
        {{"Synthsize1.wav", "Synthsize3.wav"}, "Synthsize", "Synthsize2.wav"},
        {{"PsolaTrans1.wav"}, "LPCTrans", "LPCTrans1.wav"},
    };
    for (const Case& c : cases) {
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
        for (const std::string& name : c.present) wavbytes::WriteBytes(folder / name, {0});
        EXPECT_EQ(GeneratedResultName(c.prefix, folder.string()), (folder / c.want).string()) << c.want;
    }
}

TEST(GeneratedResultName, LiesInTheProgramFolderByDefault) {
    const std::string name = GeneratedResultName("Synthsize");
    EXPECT_EQ(fs::path(name).parent_path(), fs::path(vb::ProgramFolder()));
    EXPECT_FALSE(fs::exists(name));
}

}  // namespace
