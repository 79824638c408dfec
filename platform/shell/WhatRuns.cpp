// What the system runs for a program file, followed the way the system follows it: a file that
// starts with "#!" is run by the interpreter its first line names, with that line's one optional
// argument and the script's name in front of the script's own words; the interpreter may be a script
// in turn. The env program, as an interpreter, is followed to the program it would find on the
// search path, so that what env would run is judged too, and that program is then run directly, as
// env would run it.
#include "platform/shell/WhatRuns.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/runtime/Trust.h"

namespace vb {

namespace {

namespace fs = std::filesystem;
using files::UniqueFd;

// What the system reads of a file to find its interpreter.
constexpr std::size_t kFirstLineBytes = 256;
// The most interpreters one start follows, as the system follows no deeper.
constexpr int kMostInterpreters = 5;

// The interpreter a script's first line names, and the one argument the line may give it.
struct Interpreter {
    std::string name;
    std::optional<std::string> argument;
};

// The start of a file as the system reads it to run it.
struct FirstBytes {
    bool read = false;    // the file could be read
    bool script = false;  // it starts with "#!"
    std::array<char, kFirstLineBytes> bytes{};  // what was read, then zeros
};

FirstBytes ReadFirstBytes(int program) {
    FirstBytes first;
    const UniqueFd file(::open(files::DescriptorPath(program).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0) return first;
    const ssize_t length = ::pread(file.Get(), first.bytes.data(), first.bytes.size(), 0);
    first.read = length >= 0;
    first.script = length >= 2 && first.bytes[0] == '#' && first.bytes[1] == '!';
    return first;
}

// The interpreter a script's first bytes name, parsed as the system parses them: the name after "#!"
// and blanks, up to a blank; the argument is the rest of the line, trailing blanks left out. No value
// when they name none, or the name may run past what the system reads (it then refuses the script).
std::optional<Interpreter> NamedInterpreter(const FirstBytes& first) {
    const std::string_view buffer(first.bytes.data(), first.bytes.size());
    constexpr auto npos = std::string_view::npos;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const auto ends = [](char c) { return c == ' ' || c == '\t' || c == '\0'; };
    // The first place in [from, last] where `is` holds.
    const auto find = [&](std::size_t from, std::size_t last, auto is) {
        for (; from <= last && from < buffer.size(); ++from) {
            if (is(buffer[from])) return from;
        }
        return npos;
    };
    const auto notBlank = [&](char c) { return !blank(c); };
    const std::size_t bufferEnd = buffer.size() - 1;
    std::size_t end = buffer.find('\n');
    if (end == npos) {
        const std::size_t start = find(2, bufferEnd, notBlank);
        if (start == npos || find(start, bufferEnd, ends) == npos) return std::nullopt;
        end = bufferEnd;
    }
    while (end > 2 && blank(buffer[end - 1])) --end;
    const std::size_t name = find(2, end, notBlank);
    if (name == npos || name == end) return std::nullopt;
    const std::size_t separator = find(name, end, ends);
    std::size_t argument = npos;
    if (separator != npos && buffer[separator] != '\0') argument = find(separator, end, notBlank);
    // Each text ends where the system ends it: at the separator, at the line's end, or at a zero.
    const auto text = [&](std::size_t from, std::size_t to) {
        const std::string_view part = buffer.substr(from, to - from);
        return std::string(part.substr(0, part.find('\0')));
    };
    Interpreter interpreter{text(name, separator == npos ? end : std::min(separator, end)), std::nullopt};
    if (argument != npos && argument < end) interpreter.argument = text(argument, end);
    return interpreter;
}

// The program env is told to run by the one argument of a script's first line, and the words env
// gives it before the script: "NAME", or "-S NAME WORDS..." split at blanks. No value for what env
// would do otherwise (quotes, variables, settings, other options), which is not judged here.
std::optional<std::vector<std::string>> EnvCommand(const std::string& argument) {
    std::string_view words = argument;
    if (words.starts_with("-S")) {
        words.remove_prefix(2);
        if (words.find_first_of("\"'\\$#") != std::string_view::npos) return std::nullopt;
    } else if (words.find_first_of(" \t") != std::string_view::npos) {
        return std::nullopt;  // without -S env takes the whole argument as one name
    }
    std::vector<std::string> command;
    for (std::size_t start = 0; start < words.size();) {
        const std::size_t end = std::min(words.find_first_of(" \t", start), words.size());
        if (end > start) command.emplace_back(words.substr(start, end - start));
        start = end + 1;
    }
    if (command.empty() || command.front().starts_with('-') || command.front().find('=') != std::string::npos) {
        return std::nullopt;
    }
    return command;
}

}  // namespace

std::optional<fs::path> FindOnSearchPath(const std::string& name, const fs::path& folder) {
    const char* variable = std::getenv("PATH");
    // Without a search path the system's own is searched, as env searches it.
    const std::string_view path = variable ? variable : "/bin:/usr/bin";
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        if (end > start) {
            const fs::path candidate = folder / fs::path(path.substr(start, end - start)) / name;
            struct stat st {};
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        start = end + 1;
    }
    return std::nullopt;
}

WhatRuns JudgeProgram(const fs::path& path, const fs::path& folder) {
    TrustedFile program = OpenTrustedFile(path, O_PATH);
    if (program.Refusal.empty()) return JudgeWhatRuns(std::move(program.Fd), path, folder);
    WhatRuns refused;
    refused.Refusal = std::move(program.Refusal);
    return refused;
}

WhatRuns JudgeWhatRuns(UniqueFd program, const fs::path& path, const fs::path& folder) {
    WhatRuns runs;
    const auto refuse = [&runs](std::string why) {
        runs.Program = UniqueFd();
        runs.Refusal = std::move(why);
        return std::move(runs);
    };
    runs.Words = {path.string()};
    // The name the system gives the file being run to its interpreter: the name it was started by.
    std::string name = path.string();
    for (int interpreters = 0;; ++interpreters) {
        const FirstBytes first = ReadFirstBytes(program.Get());
        if (!first.read) return refuse(Quoted(name) + " cannot be read to tell what runs it");
        if (!first.script) {
            runs.Program = std::move(program);
            return runs;
        }
        if (interpreters == kMostInterpreters) return refuse(Quoted(path) + " leads through too many interpreters");
        const std::optional<Interpreter> interpreter = NamedInterpreter(first);
        if (!interpreter) return refuse(Quoted(name) + " names no interpreter that can be run");
        // The system looks for a relative interpreter in the folder it runs in.
        const fs::path where = fs::path(interpreter->name).is_absolute() ? fs::path(interpreter->name)
                                                                          : folder / interpreter->name;
        TrustedFile judged = OpenTrustedFile(where, O_PATH);
        if (!judged.Refusal.empty()) {
            return refuse("its interpreter " + Quoted(interpreter->name) + " cannot be used: " + judged.Refusal);
        }
        // The interpreter's words: its name, the line's argument, the script's name, the script's words.
        std::vector<std::string> words{interpreter->name};
        if (interpreter->argument) words.push_back(*interpreter->argument);
        words.push_back(name);
        words.insert(words.end(), runs.Words.begin() + 1, runs.Words.end());
        runs.Words = std::move(words);
        program = std::move(judged.Fd);
        name = interpreter->name;
        if (where.filename() != "env" || ReadFirstBytes(program.Get()).script) continue;

        // env runs the program it finds on the search path, with the words it was given after its own:
        // that program is judged and run in its place.
        const std::optional<std::vector<std::string>> command =
            interpreter->argument ? EnvCommand(*interpreter->argument) : std::nullopt;
        if (!command) {
            const std::string line = interpreter->name + (interpreter->argument ? " " + *interpreter->argument : "");
            return refuse("its interpreter " + Quoted(line) + " does not name a program that can be judged");
        }
        const std::string& wanted = command->front();
        const std::optional<fs::path> location = wanted.find('/') != std::string::npos
                                                     ? std::optional<fs::path>(folder / wanted)
                                                     : FindOnSearchPath(wanted, folder);
        if (!location) return refuse("its interpreter " + Quoted(wanted) + " is not on the search path");
        TrustedFile commandFile = OpenTrustedFile(*location, O_PATH);
        if (!commandFile.Refusal.empty()) {
            return refuse("its interpreter " + Quoted(wanted) + " (" + Quoted(*location) + ") cannot be used: " +
                          commandFile.Refusal);
        }
        std::vector<std::string> envWords = *command;
        envWords.insert(envWords.end(), runs.Words.begin() + 2, runs.Words.end());
        runs.Words = std::move(envWords);
        program = std::move(commandFile.Fd);
        name = location->string();
    }
}

}  // namespace vb
