// A program for the launcher's tests: writes into "ran.txt" of the folder it runs in the name the
// system started it by (its AT_EXECFN: "/dev/fd/N" when it was started through a descriptor), then
// each of its words, one per line. The file appears whole (written aside, then renamed).
#include <sys/auxv.h>

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    {
        std::ofstream out("ran.tmp");
        const auto* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
        out << (started ? started : "") << "\n";
        for (int i = 0; i < argc; ++i) out << argv[i] << "\n";
    }
    return std::rename("ran.tmp", "ran.txt") == 0 ? 0 : 1;
}
