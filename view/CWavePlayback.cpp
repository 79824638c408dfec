// The player over the sound device: a probe buffer reads the file's format when the file is set,
// the shared buffer is made at the first play, and the stop notification carries the player's
// event id to the owner window.
#include "CWavePlayback.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/forms/Form.h"
#include "platform/runtime/VbError.h"
#include "platform/runtime/Text.h"

namespace view {

using namespace vb::sound;

namespace {

// The one buffer of the program: whichever player made a buffer last owns it, and every buffer
// operation of every player acts on it.
std::shared_ptr<DirectSoundSecondaryBuffer8> g_DSBuffer;

constexpr int32_t kPlayFlags =
    DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_STICKYFOCUS | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN;
constexpr int32_t kProbeFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLPOSITIONNOTIFY;

}  // namespace

CWavePlayback::~CWavePlayback() { Destroy(); }

void CWavePlayback::WaveInitialize(vb::Form& DxForm) {
    auto* receiver = dynamic_cast<DirectXEvent8*>(&DxForm);
    if (!receiver) vb::Raise(vb::TypeMismatch);
    if (DxReady) Destroy();
    if (!g_DX8) g_DX8 = std::make_shared<DirectX8>();
    DSound = g_DX8->DirectSoundCreate("");
    OwnerForm = &DxForm;
    DSound->SetCooperativeLevel(DxForm.hWnd(), DSSCL_PRIORITY);
    EventID = g_DX8->CreateEvent(*receiver);
    DxReady = true;
}

void CWavePlayback::wavefile(const std::string& sFile) {
    if (sFile.empty()) {
        WavFile.clear();
        PlayStatus = 0;
        return;
    }
    if (vb::LCase(sFile) == vb::LCase(WavFile)) return;
    if (!DSound) vb::Raise(vb::ObjectVariableNotSet);
    BufferDesc.lFlags = kProbeFlags;
    // The probe fills the format and size and is released at once.
    DSound->CreateSoundBufferFromFile(sFile, BufferDesc);
    WavFile = sFile;
    PlayStatus = 1;
}

void CWavePlayback::WavePlay(bool Looping) {
    if (PlayStatus == 0) return;
    if (PlayStatus == 1) {
        g_DSBuffer.reset();  // silences the buffer of whichever player made it
        ClearBufferDesc();
        BufferDesc.lFlags = kPlayFlags;
        if (!DSound) vb::Raise(vb::ObjectVariableNotSet);
        g_DSBuffer = DSound->CreateSoundBufferFromFile(WavFile, BufferDesc);
        const DSBPOSITIONNOTIFY atStop{DSBPN_OFFSETSTOP, EventID};
        g_DSBuffer->SetNotificationPositions(1, &atStop);
    }
    if (!g_DSBuffer) vb::Raise(vb::ObjectVariableNotSet);
    PlayStatus = 2;
    g_DSBuffer->SetPan(CurBalance);
    g_DSBuffer->SetVolume(CurVolume);
    g_DSBuffer->Play(Looping ? DSBPLAY_LOOPING : 0);
}

void CWavePlayback::WaveStop(bool /*Pause*/) {
    if (g_DSBuffer) g_DSBuffer->Stop();
}

int32_t CWavePlayback::WavePosition() const {
    if (!g_DSBuffer) return 0;
    DSCURSORS cursors;
    g_DSBuffer->GetCurrentPosition(cursors);
    return cursors.lPlay;
}

void CWavePlayback::WavePosition(int32_t Position) {
    if (!g_DSBuffer) vb::Raise(vb::ObjectVariableNotSet);
    g_DSBuffer->SetCurrentPosition(Position);
}

void CWavePlayback::WaveVolume(int32_t Volume) {
    if (Volume < DSBVOLUME_MIN || Volume > DSBVOLUME_MAX) vb::Raise(vb::InvalidProcedureCall);
    CurVolume = Volume;
    if (g_DSBuffer) g_DSBuffer->SetVolume(Volume);
}

void CWavePlayback::WaveBalance(int32_t Balance) {
    if (Balance < DSBPAN_LEFT || Balance > DSBPAN_RIGHT) vb::Raise(vb::InvalidProcedureCall);
    CurBalance = Balance;
    if (g_DSBuffer) g_DSBuffer->SetPan(Balance);
}

int32_t CWavePlayback::WaveStatus() const {
    if (!g_DSBuffer) vb::Raise(vb::ObjectVariableNotSet);
    return g_DSBuffer->GetStatus();
}

void CWavePlayback::ClearBufferDesc() {
    std::string algorithm = std::move(BufferDesc.guid3DAlgorithm);
    BufferDesc = DSBUFFERDESC{};
    BufferDesc.guid3DAlgorithm = std::move(algorithm);
}

void CWavePlayback::Destroy() {
    try {
        WaveStop();
    } catch (const vb::VbError&) {
    }
    ClearBufferDesc();
    g_DSBuffer.reset();
    std::error_code ec;
    PlayStatus = !WavFile.empty() && std::filesystem::is_regular_file(WavFile, ec) ? 1 : 0;
    if (g_DX8 && EventID != 0) g_DX8->DestroyEvent(EventID);
    EventID = 0;
    DSound.reset();
    OwnerForm = nullptr;
}

}  // namespace view
