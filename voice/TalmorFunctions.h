// TalmorFunctions: the processing facade, the one object through which the editor reaches the
// sound engine. The caller sets file names and parameters as properties, calls an operation
// (passing its progress bar), and reads results back as properties. Property procedures store
// and return their values without checks; each operation checks what it needs.
//
// Built here: the fields and properties, the pitch change of a WAV file (On_Note and its mono
// and stereo runs) and the clean-up at release. The analysis and transformation operations are
// defined in TalmorFunctions_*.cpp beside it (the pitch analyses in TalmorFunctions_Pitch.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "matrix/core/Variant.h"
#include "platform/runtime/ProgressBar.h"
#include "voice/FacadeOperation.h"

class clsMatrix;
class clsVariant;
class FacadeWindow;
class WaveBlockIO;

// The pitch change's progress as On_Note shows it: the caller's bar runs 0..total, one step per
// block; pending events run after setting it up and after every block; the status record gets
// Kind "Music" and Progress done*100/total (rounded, halves to even) after every block, stored
// each time. The status is advisory: a settings store that cannot be written skips it. It never
// answers Stop: the pitch change cannot be cancelled.
class NoteProgress final : public OperationProgress {
public:
    explicit NoteProgress(vb::ProgressBar& Fb)
        : OperationProgress({.bar = &Fb, .barCountsSteps = true, .status = true, .events = true}) {}
};

class TalmorFunctions {
public:
    TalmorFunctions() = default;
    // Deletes the result files this facade's operations wrote under names they generated
    // ("PsolaTrans", "LPCTrans", "On_Note", "Synthsize" followed by digits and ".wav"), while they
    // are still files of this user; other files, however they are named, are left alone. Never
    // reports an error.
    ~TalmorFunctions();
    TalmorFunctions(const TalmorFunctions&) = delete;
    TalmorFunctions& operator=(const TalmorFunctions&) = delete;

    // --- Operations -------------------------------------------------------------------------

    // Changes the pitch of InFileName by the period ratio Q_P (0 stands for 1 and is stored
    // back; < 1 raises, > 1 lowers the pitch) into the 16-bit WAV file OutFileName, driving Fb
    // and storing WindowStatus per block. Returns False after a run (a source cut short is
    // processed as far as it goes, and a message says so); True when it refused or failed, with
    // one message and no output left: no such input file, an output that is the input file, a
    // source it cannot handle or a ratio outside the engine's range (before any output exists), a
    // block that could not be written (the file layer's message), or a run-time error inside the
    // run. No run-time error leaves this operation.
    bool On_Note(vb::ProgressBar& Fb);
    // The run for a file of one channel; returns silently when the input is missing or refused,
    // and shows the one message of a failure.
    void WsolaClsTest(vb::ProgressBar& Fb);
    // The run for a file of two channels, likewise.
    void WsolaClsTest_Stereo(vb::ProgressBar& Fb);

    // --- Pitch analysis --------------------------------------------------------------------
    // The analyses, transformations and the imitation check their source before they read it and
    // refuse, with one message naming the limit, what they cannot handle (VoiceSourceRefusal): a
    // file that is not PCM of 8, 16 or 32 bits, more than two channels, a rate outside 4000 to
    // 384000 Hz, no samples, more than 100 minutes, or more memory than the process can still
    // allocate. They read only the source's first channel, a block at a time.

    // Pitch analysis of InFileName (first channel, at 22050 samples per second): SoundPitchStory,
    // SoundKey and SoundDP (0 when no frame is voiced). Shows the hourglass on Frm while it works;
    // when done, lets pending events run, sets AnalPersent and Frm's bar to 12 and AnalysisFailed
    // to 0. AnalysisFailed -1 with one message when the file name is empty or names no file, the
    // file cannot be read as PCM WAV, it holds fewer than 6 frames of 220 samples, or a run-time
    // error occurred; the pointer is put back and the members keep their values. The result is
    // always empty.
    Variant PitchAnalysis(FacadeWindow& Frm);
    // The same for TargetFileName cut to its voiced part (at most 500 frames): TargetPitchStory,
    // TargetKey, TargetDP. A cut shorter than 300 frames sets AnalysisFailed -1 without a message.
    // The hourglass is shown on Frm when one is given.
    Variant TargetPitchAnal(FacadeWindow* Frm = nullptr);
    // Nothing to show: both do nothing.
    void ShowPitchAnalRezalt() {}
    void ShowTargetPitchAnalRezalt() {}

    // --- Earlier whole-file pitch change --------------------------------------------------
    // The pitch change in one piece: the whole source in memory, each channel stretched in time
    // by 1/Q_P (overlap-add stretch) and resampled by Q_P, written at the source's rate and
    // sample width under OutFileName, or under a generated "On_Note" name in the program folder
    // that is not stored back. Q_P 0 stands for 1 and is stored back. Progress goes to the main
    // window's bar (MainWindowBar), NotePersent (ending at 117) and the status record (Kind
    // "Music", Progress 25, 75, ..., 100); two channels are cut to the shorter one. Does not let
    // pending events run and cannot be stopped. Returns False after the file was written; True
    // with one message when the source is missing, unreadable, of more than two channels, of a
    // rate of 2205 Hz or below or shorter than one frame, when Q_P lies outside 0.125 .. 8, when
    // the write fails (the writer's message, no file left), or on a run-time error.
    bool On_Note_old();

    // --- Linear-prediction analysis, analysis files and reset ---------------------------------

    // Linear-prediction analysis of InFileName at 22050 samples per second (first channel):
    // SoundParcor (24 reflection coefficients per 220-sample frame of the signal pre-emphasised
    // by 0.95), SoundSource (the residual of the signal itself) and SoundVT (the vocal-tract value
    // of the voiced runs, referenced by SoundGender). Runs PitchAnalysis first while SoundKey is
    // empty. Shows the progress 13, 73, 80, 95 in AnalPersent and Frm's bar, the hourglass while
    // it works, and lets pending events run after showing it and before a successful return.
    // Returns False when done (AnalysisFailed 0); True with one message when it failed
    // (AnalysisFailed -1, the pointer put back): no such file, a file it cannot read, a failed
    // pitch analysis or one that found no voiced frame, no voiced run longer than 3 frames, or a
    // run-time error. No run-time error leaves it.
    bool LPCAnalysis(FacadeWindow& Frm);
    // The same for TargetFileName cut to its voiced part (at least 300 frames, at most 500), with
    // a plain first difference as pre-emphasis: TargetSource and TargetVT (referenced by
    // TargetGender); the coefficients are not kept. Runs TargetPitchAnal first while TargetKey is
    // empty. Progress 13, 30, 73, 80, 95. False when done (AnalysisFailed 0); True with one message
    // when it failed (AnalysisFailed -1, the default pointer set), also when no voiced run gave a
    // vocal-tract value.
    bool TargetLPCAnal(FacadeWindow& Frm);
    // Empties the facade for a new source and target: releases the analysis matrices and resets
    // every number, switch and file name, except the four progress values.
    void RefreshObj();
    // Keep and restore the analyses as array files in an existing folder (no trailing separator):
    // "PitchStory.arr", "key.arr", "Parcor.arr" (source only), "Source.arr" and, for the target,
    // "TargetParams.arr" = [TargetGender TargetVT TargetDP]. A member without rows is not
    // written; a missing file leaves its member (or the three target values) as they were; a file
    // that holds no real matrix is not read, with a message. A missing folder gets the message
    // "This directory not exist,please try again " and nothing is written or read.
    void WriteSurceData(const std::string& Dirname);
    void WriteTargetData(const std::string& Dirname);
    void ReadSurceData(const std::string& Dirname);
    void ReadTargetData(const std::string& Dirname);

    // --- Voice transformation ---------------------------------------------------------------
    // Both read InFileName, write a mono WAV file at the source's rate and width under OutFileName
    // (set to a generated name in the program folder when empty), default Q_P and Q_VT from the
    // analyses when 0 (else 1), keep the values they settle on, and set TransformPersent and the
    // window's bar. Neither lets pending events run. A missing source shows "For Analysing need
    // Filename or Sound as clsmatrix"; anything else they cannot do (an unreadable source, one
    // too short for the analyses, a ratio of 0 or below or beyond 1/8 .. 8, a run-time error)
    // shows one message, and nothing is left half written. No run-time error leaves them.

    // Pitch-synchronous overlap-add: every pitch period Q_P times as long and the spectral
    // envelope divided by Q_VT (Q_VT limited so that Q_P / Q_VT lies in 0.6 .. 1.6), at the
    // source's duration. Runs PitchAnalysis when SoundKey is empty. Progress 8, 14, 19, 60, 100.
    // Returns 0 when the file was written, -1 otherwise; the mouse pointer shows the hourglass
    // while it runs and comes back as it was.
    int16_t PsolaTransform(FacadeWindow& Frm);
    // Linear prediction: the residual SoundSource through SoundParcor with every frame's vocal
    // tract scaled by round(25 Q_VT / Q_P) / 25 (Q_VT limited so that Q_P / Q_VT lies in
    // 0.6 .. 1.8) and kept at the loudness of the unscaled tract, stretched and resampled so that every period is Q_P times as long at the same
    // duration; Nasality above 1 stretches the tract of voiced frames, Hoarse above 0 jitters the
    // pitch periods; the result 1.6 times louder (the writer scales down what would clip). Runs
    // LPCAnalysis when SoundParcor is empty. Progress 50, 80, 90, 100. Returns False when the file
    // was written, True otherwise (an analysis that failed has shown its own message).
    bool LPCTransform(FacadeWindow& Frm);

    // --- Voice imitation -------------------------------------------------------------------
    // Re-synthesises InFileName at 22050 Hz (first channel) with its voiced parts excited by the
    // target's residual and its vocal tract scaled by TargetVT / SoundVT, 1.5 times louder with
    // its peaks limited to 0.9, the first two frames silent; written at the source's sample width
    // under OutFileName, or under a generated "Synthsize" name in the program folder that is not
    // stored back. SourceType 1 re-times the target residual period by period through TargetMarks
    // (SourceSmooth 0 becomes 3); any other type stretches target pieces frame by frame. The
    // period ratio is TargetDP * SoundDP / TargetDPNew (TargetDPNew 0 becomes TargetDP). Runs
    // LPCAnalysis while SoundSource is empty and TargetLPCAnal while TargetKey or TargetSource is;
    // Frm is only handed to them. Progress in ImitatePersent: 11, 42, 78, 97, 100. StopProcess,
    // read after the analyses and after each of the next three steps, stops it with True, no
    // message and no file. Returns False after the file was written; True with one message when
    // refused (no such file, or the last analysis failed: "For Analysing need Filename or Sound as
    // clsmatrix"), when an analysis it ran failed (the analysis's message), when the analyses
    // cannot serve (incomplete, unknown periods or tract values, SourceType 1 without at least
    // three ascending marks within the target residual), when the source cannot be read, when the
    // write fails (the writer's message, no file left), or on a run-time error. Does not itself
    // let pending events run.
    bool Synthesize(FacadeWindow& Frm);

    // --- Property procedures ---------------------------------------------------------------

    double TargetVT() const { return f.TargetVT; }
    void TargetVT(double v) { f.TargetVT = v; }
    double TargetDP() const { return f.TargetDP; }
    void TargetDP(double v) { f.TargetDP = v; }
    double TargetDPNew() const { return f.TargetDPNew; }
    void TargetDPNew(double v) { f.TargetDPNew = v; }
    int32_t TargetGender() const { return f.TargetGender; }
    void TargetGender(int32_t v) { f.TargetGender = v; }
    double TargetSourceType() const { return f.TargetSourceType; }
    void TargetSourceType(double v) { f.TargetSourceType = v; }
    double SoundVT() const { return f.SoundVT; }
    void SoundVT(double v) { f.SoundVT = v; }
    double SoundDP() const { return f.SoundDP; }
    void SoundDP(double v) { f.SoundDP = v; }
    int32_t SoundGender() const { return f.SoundGender; }
    void SoundGender(int32_t v) { f.SoundGender = v; }
    int16_t SourceType() const { return f.SourceType; }
    void SourceType(int16_t v) { f.SourceType = v; }
    int32_t SourceSmooth() const { return f.SourceSmooth; }
    void SourceSmooth(int32_t v) { f.SourceSmooth = v; }
    double Q_P() const { return f.Q_P; }
    void Q_P(double v) { f.Q_P = v; }
    double Q_VT() const { return f.Q_VT; }
    void Q_VT(double v) { f.Q_VT = v; }
    double Nasality() const { return f.Nasality; }
    void Nasality(double v) { f.Nasality = v; }
    double Hoarse() const { return f.Hoarse; }
    void Hoarse(double v) { f.Hoarse = v; }
    const std::string& InFileName() const { return f.InFileName; }
    void InFileName(std::string v) { f.InFileName = std::move(v); }
    const std::string& OutFileName() const { return f.OutFileName; }
    void OutFileName(std::string v) { f.OutFileName = std::move(v); }
    const std::string& TargetFileName() const { return f.TargetFileName; }
    void TargetFileName(std::string v) { f.TargetFileName = std::move(v); }
    int16_t AnalPersent() const { return f.AnalPersent; }
    void AnalPersent(int16_t v) { f.AnalPersent = v; }
    int16_t ImitatePersent() const { return f.ImitatePersent; }  // read only
    int16_t NotePersent() const { return f.NotePersent; }
    void NotePersent(int16_t v) { f.NotePersent = v; }
    int16_t TransformPersent() const { return f.TransformPersent; }
    void TransformPersent(int16_t v) { f.TransformPersent = v; }
    bool StopProcess() const { return f.StopProcess; }
    void StopProcess(bool v) { f.StopProcess = v; }

private:
    // Tests read the analysis members through it.
    friend struct TalmorFunctionsInspector;

    // The body of On_Note and its runs: true when the file was written (`note` then holds the note
    // on a source cut short, or nothing); false after a write failure (the writer has said why) or,
    // unless `showRefusal`, a refusal. A refusal that is shown and a failure raise FacadeRefusal.
    bool RunNote(vb::ProgressBar& Fb, bool showRefusal, std::string& note);
    // The runs: silent when the input is missing or refused.
    void RunAsVariant(vb::ProgressBar& Fb);

    // AnalysePitchFile with its results kept in the source's or the target's members; false with
    // `message` set (empty for a target cut too short) when it failed.
    bool AnalysePitch(const std::string& FileName, bool target, std::string& message);
    // The shared body of PitchAnalysis and TargetPitchAnal: the input check and its box, the busy
    // pointer, the analysis, its message, the events after it and AnalysisFailed. True when done.
    bool RunPitchAnalysis(const std::string& FileName, bool target, FacadeWindow* Frm, OperationProgress& progress);

    // What the caller's window shows of each kind of operation: the analyses' AnalPersent and the
    // transformations' TransformPersent on Frm's bar (when given); the imitation's ImitatePersent and
    // its stop request StopProcess; the earlier pitch change's NotePersent, rising only, on the
    // main window's bar as NotePersent + 2.
    OperationView AnalysisView(FacadeWindow* Frm);
    OperationView TransformView(FacadeWindow& Frm);
    OperationView ImitationView();
    OperationView NoteOldView();
    // Q_P and Q_VT defaulted from the analyses when 0 (else 1).
    void DefaultTransformRatios();
    // The analysis files of the source and of the target and the members they keep.
    struct AnalysisFile;
    static const std::array<AnalysisFile, 4> kSourceFiles;
    static const std::array<AnalysisFile, 3> kTargetFiles;

    // The bodies of On_Note_old and Synthesize once the source is there: true when done; refusals and
    // run-time errors leave them as exceptions.
    bool RunNoteOld(OperationProgress& progress);
    bool RunSynthesis(FacadeWindow& Frm, OperationProgress& progress);
    // GeneratedResultName, remembered for the clean-up of the destructor.
    std::string NewResultName(const std::string& prefix);
    // Raises the imitation's refusal when its analyses cannot serve.
    void CheckImitationInputs() const;

    // The facade's fields, in their order. Every one starts at 0, the empty text, False or no
    // object.
    struct Fields {
        std::shared_ptr<clsMatrix> SoundKey;
        std::shared_ptr<clsMatrix> SoundPitchStory;
        std::shared_ptr<clsMatrix> SoundSource;
        std::shared_ptr<clsMatrix> SoundParcor;
        std::shared_ptr<clsMatrix> TargetMarks;
        std::shared_ptr<clsMatrix> TargetKey;
        std::shared_ptr<clsMatrix> TargetPitchStory;
        std::shared_ptr<clsMatrix> TargetSource;
        double SoundDP = 0;
        double SoundVT = 0;
        int32_t SoundGender = 0;
        double TargetVT = 0;
        double TargetDP = 0;
        double TargetDPNew = 0;
        double TargetSourceType = 0;
        int32_t TargetGender = 0;
        int32_t SourceSmooth = 0;
        int16_t SourceType = 0;
        double Q_P = 0;
        double Q_VT = 0;
        double Nasality = 0;
        double Hoarse = 0;
        std::string InFileName;
        std::string OutFileName;
        std::string TargetFileName;
        int16_t AnalysisFailed = 0;
        int16_t AnalPersent = 0;
        int16_t ImitatePersent = 0;
        int16_t TransformPersent = 0;
        int16_t NotePersent = 0;
        bool StopProcess = false;
    } f;
    // The names generated for results, which the destructor removes.
    std::vector<std::string> generatedNames_;
};

// The analysis form of a recording read from a WAV file at fs samples per second: resampled to
// 22050 samples per second, its first channel as one row, cut to a whole number of 220-sample
// frames. A step that cannot be done (a rate of 0, say) is skipped. x is replaced by the result.
std::shared_ptr<clsMatrix> ResampleTo22050(std::shared_ptr<clsMatrix>& x, int32_t fs);
// The pitch analysis of a WAV file as the facade runs it: read, brought to the analysis form (a
// target also cut to its voiced part of 300 to 500 frames) and analysed at 22050 samples per
// second (the 4 x 1 result of PitchAnalysisCore). nullptr when refused, with
// `message` saying why (empty for a target whose voiced part is too short).
std::shared_ptr<clsVariant> AnalysePitchFile(const std::string& FileName, bool target, std::string& message);

// The editor's main-window bar, which On_Note_old drives. The program's one editor window installs
// its bar (SetMainWindowBar returns the one installed before; nullptr takes it away); without one a
// bar that shows nothing serves.
vb::ProgressBar& MainWindowBar();
vb::ProgressBar* SetMainWindowBar(vb::ProgressBar* bar);

// Deletes, in `folder`, every file named `prefix` + one or more digits + ".wav" for the facade's
// four result prefixes; errors are ignored. Returns the number of files deleted.
int DeleteGeneratedResults(const std::string& folder);

// The name an operation writes its result under when OutFileName is empty: `folder` (the program
// folder when not given), `prefix` (one of the four above), the first whole number k >= 1 for
// which no such file exists, and ".wav".
std::string GeneratedResultName(const std::string& prefix, const std::string& folder = {});
