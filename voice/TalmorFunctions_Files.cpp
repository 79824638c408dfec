// The facade's analysis files and reset: the source's and the target's analyses kept as array
// files of real matrices in a folder of their own, read back into the facade so that the
// transformations and the voice imitation need not analyse the recordings again, and RefreshObj,
// which empties the facade for a new source and target.
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

#include "audio/ArrayFile.h"
#include "matrix/real/clsMatrix.h"
#include "platform/runtime/MsgBox.h"
#include "voice/TalmorFunctions.h"

namespace fs = std::filesystem;

namespace {

const std::string kNoFolder = "This directory not exist,please try again ";

// The folder test of the four file operations: a folder (or a file) of that name exists.
bool FolderExists(const std::string& Dirname) {
    std::error_code ignored;
    if (!Dirname.empty() && fs::exists(fs::path(Dirname), ignored)) return true;
    vb::MsgBox(kNoFolder, vb::vbOKOnly);
    return false;
}

// An analysis file's name in the folder.
std::string InFolder(const std::string& Dirname, const char* name) { return Dirname + "/" + name; }

// Saves a member that has at least one row; an empty member leaves an older file of its name.
void SaveMember(const std::string& Dirname, const char* name, const std::shared_ptr<clsMatrix>& member) {
    if (!member || member->size1 < 1) return;
    std::string file = InFolder(Dirname, name);
    audio::SaveArr(file, Variant(member), "double");
}

// The real matrix kept in an array file, or nullptr when there is no such file (silently) or the
// file holds something else (with one message).
std::shared_ptr<clsMatrix> LoadMatrix(const std::string& Dirname, const char* name) {
    std::string file = InFolder(Dirname, name);
    std::error_code ignored;
    if (!fs::is_regular_file(fs::path(file), ignored)) return nullptr;
    const Variant loaded = audio::LoadArr(file);
    auto matrix = loaded.IsObject() ? std::dynamic_pointer_cast<clsMatrix>(loaded.Object()) : nullptr;
    if (!matrix) vb::MsgBox("The file " + file + " does not hold a real matrix; it is not read.", vb::vbOKOnly);
    return matrix;
}

// Replaces a member by the matrix of an array file when the file is there and holds one.
void LoadMember(const std::string& Dirname, const char* name, std::shared_ptr<clsMatrix>& member) {
    if (auto matrix = LoadMatrix(Dirname, name)) member = std::move(matrix);
}

}  // namespace

// The analysis files of a source and of a target folder and the members they keep, in order.
struct TalmorFunctions::AnalysisFile {
    const char* name;
    std::shared_ptr<clsMatrix> Fields::*member;
};
const std::array<TalmorFunctions::AnalysisFile, 4> TalmorFunctions::kSourceFiles = {{
    {"PitchStory.arr", &Fields::SoundPitchStory},
    {"key.arr", &Fields::SoundKey},
    {"Parcor.arr", &Fields::SoundParcor},
    {"Source.arr", &Fields::SoundSource},
}};
const std::array<TalmorFunctions::AnalysisFile, 3> TalmorFunctions::kTargetFiles = {{
    {"PitchStory.arr", &Fields::TargetPitchStory},
    {"key.arr", &Fields::TargetKey},
    {"Source.arr", &Fields::TargetSource},
}};

void TalmorFunctions::WriteSurceData(const std::string& Dirname) {
    if (!FolderExists(Dirname)) return;
    for (const auto& file : kSourceFiles) SaveMember(Dirname, file.name, f.*file.member);
}

void TalmorFunctions::WriteTargetData(const std::string& Dirname) {
    auto params = std::make_shared<clsMatrix>();
    params->Initial_matrix(1, 3);
    params->Cells() = {static_cast<double>(f.TargetGender), f.TargetVT, f.TargetDP};
    if (!FolderExists(Dirname)) return;
    for (const auto& file : kTargetFiles) SaveMember(Dirname, file.name, f.*file.member);
    std::string name = InFolder(Dirname, "TargetParams.arr");
    audio::SaveArr(name, Variant(params), "double");
}

void TalmorFunctions::ReadSurceData(const std::string& Dirname) {
    if (!FolderExists(Dirname)) return;
    for (const auto& file : kSourceFiles) LoadMember(Dirname, file.name, f.*file.member);
}

void TalmorFunctions::ReadTargetData(const std::string& Dirname) {
    if (!FolderExists(Dirname)) return;
    for (const auto& file : kTargetFiles) LoadMember(Dirname, file.name, f.*file.member);
    const auto params = LoadMatrix(Dirname, "TargetParams.arr");
    if (!params) return;
    const auto& cells = params->Cells();
    // The gender code is kept as a number; it must come back as a 32-bit whole number.
    const double gender = cells.empty() ? std::nan("") : std::nearbyint(cells[0]);
    if (cells.size() < 3 || !(gender >= std::numeric_limits<int32_t>::min() && gender <= std::numeric_limits<int32_t>::max())) {
        vb::MsgBox("The file " + InFolder(Dirname, "TargetParams.arr") +
                       " does not hold the target's gender code, vocal-tract value and pitch period; they are not read.",
                   vb::vbOKOnly);
        return;
    }
    f.TargetGender = static_cast<int32_t>(gender);
    f.TargetVT = cells[1];
    f.TargetDP = cells[2];
}

void TalmorFunctions::RefreshObj() {
    // Everything but the four progress values returns to its initial state.
    Fields fresh;
    fresh.AnalPersent = f.AnalPersent;
    fresh.ImitatePersent = f.ImitatePersent;
    fresh.TransformPersent = f.TransformPersent;
    fresh.NotePersent = f.NotePersent;
    f = std::move(fresh);
}
