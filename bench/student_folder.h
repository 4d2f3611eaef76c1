// A school's folder of student files for the benchmarks that read every
// student: the sizes measured, a folder of each size made once, and each
// figure's ratio to the smallest folder's, which should stay near the ratio
// of the sizes (10,000 files cost about 1,000 times 10, not more).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "students/historyfile.h"

namespace studentfolder {

// Every benchmark over a folder runs at these sizes, smallest first. The
// class report's benchmark takes the same list.
constexpr int SMALLEST_FOLDER = 10;
inline void folderSizes(benchmark::internal::Benchmark* benchmark) {
    for (int files : {SMALLEST_FOLDER, 1000, 10000, 100000}) benchmark->Arg(files);
}

// Student n is "Student n" with records lessons; the files are written in an
// order that the names do not sort in, so that the list has work to do.
inline std::string studentBytes(int n, int records) {
    std::string bytes("\x01\x00\x01\x00\x06\x00\x1e\x00\x01\x00", 10);
    std::string name = "Student " + std::to_string(n);
    name.resize(STUDENT_NAME_SIZE, '\0');
    bytes += name;
    for (int i = 0; i < records; ++i) bytes += std::string("\x01\x00\x1e\x00\x5f\x00\x00\x00\x00\x40", 10);
    return bytes;
}

// A temporary folder for the whole run, removed when the program ends: the
// folders are written once however often a benchmark is started.
inline const std::string& benchRoot() {
    static std::string root;
    if (root.empty()) {
        char name[] = "/tmp/klavio-students-XXXXXX";
        if (!mkdtemp(name)) std::exit(1);
        root = name;
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(benchRoot(), error);
        });
    }
    return root;
}

// Makes (once) a folder of files students with records lessons each and
// makes it the current directory.
inline void enterFolder(int files, int records = 0) {
    if (chdir("/") != 0) std::exit(1);
    std::string folder = benchRoot() + "/students-" + std::to_string(files) + "-" + std::to_string(records);
    if (mkdir(folder.c_str(), 0755) == 0) {
        for (int i = 0; i < files; ++i) {
            int n = (i * 7919) % files;
            char name[16];
            std::snprintf(name, sizeof name, "@@%06d", i);
            std::string path = folder + "/" + name;
            std::string bytes = studentBytes(n, records);
            FILE* file = std::fopen(path.c_str(), "wb");
            if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                std::exit(1);
            }
        }
    }
    if (chdir(folder.c_str()) != 0) std::exit(1);
}

using Clock = std::chrono::steady_clock;

// Sets the counters "ms", the wall-clock time of one iteration since began
// (the dialogs run on the program's one thread), and "ratio", that time over
// the smallest folder's under the same name (state.range(0) is the size).
inline void reportTime(benchmark::State& state, const char* name, Clock::time_point began) {
    if (state.iterations() == 0) return;
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - began).count() /
                static_cast<double>(state.iterations());
    static std::map<std::string, double> smallest;
    if (state.range(0) == SMALLEST_FOLDER) smallest[name] = ms;
    state.counters["ms"] = ms;
    if (smallest.count(name)) state.counters["ratio"] = ms / smallest[name];
}

}  // namespace studentfolder
