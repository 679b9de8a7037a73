// What a careless or hostile user leaves at a name the program is about to
// write: the kinds of things, planted and checked afterwards.
#pragma once

#include <string>
#include <vector>

namespace zx::test {

enum class Planted { regular_file, link_to_file, dangling_link, fifo, folder };

struct PlantedKind {
    const char* name;
    Planted kind;
    bool replaceable;  // a file or a link: writing may replace the name itself
};

// Every kind, for tables of cases.
const std::vector<PlantedKind>& planted_kinds();

// Puts `kind` at `path`. The links point at `victim`: a file of someone
// else's for the link to a file, a name that must stay missing for the
// dangling link. A FIFO is held open by a reader that never blocks, so that
// a writer that wrongly opens it is not stuck in the open and what it wrote
// can be seen.
class Plant {
public:
    Plant(Planted kind, std::string path, std::string victim);
    ~Plant();
    Plant(const Plant&) = delete;
    Plant& operator=(const Plant&) = delete;

    // Empty when the victim is as it was (its bytes, or still missing).
    std::string victim_harm() const;
    // Empty when the name still holds exactly what was planted.
    std::string name_change() const;
    // Empty when the name now holds a regular file with these bytes.
    std::string replaced_by(const std::string& bytes) const;

    static constexpr const char* planted_bytes = "the user's own picture";
    static constexpr const char* victim_bytes = "someone else's file";

private:
    Planted kind_;
    std::string path_, victim_;
    int fifo_reader_ = -1;
};

// Names in `folder` that start with `prefix` (dot files included).
std::vector<std::string> names_in(const std::string& folder, const std::string& prefix = "");

}  // namespace zx::test
