#pragma once
#include <QString>
#include <functional>
#include <vector>

// Each source file of assetgen registers the generators for one family of data files. A
// generator writes its files into the data folder it is given and returns false on failure.
struct Generator {
    const char* name;
    std::function<bool(const QString& dataDir)> run;
};

std::vector<Generator>& generators();

struct RegisterGenerator {
    RegisterGenerator(const char* name, std::function<bool(const QString&)> run) {
        generators().push_back({name, std::move(run)});
    }
};
