/*
 * Reads the stage list from the resources into memory and answers lookups by scene. load() is the
 * way a filled catalogue is made, and the entries keep the file's order, which callers see through
 * stages().
 */
#include "class/catalogue.h"

#include <fstream>
#include <sstream>

#include "tables/csv_sheet.h"

namespace classroom {

Catalogue Catalogue::load(const std::filesystem::path& resources) {
    const std::filesystem::path file = resources / "class" / "stages.csv";
    std::ifstream in(file, std::ios::binary);
    // Failing here keeps a missing file from passing for an empty list; the message gives the full
    // path, while parsing problems carry the short label.
    if (!in) throw host::Failure(host::FailureKind::MissingResource, file.string() + ": the stage list is missing");
    std::ostringstream text;
    text << in.rdbuf();
    const std::string label = "class/stages.csv";
    const tables::CsvSheet sheet = tables::parse_csv(text.str(), label);
    const std::size_t scene = sheet.need_column("scene", label), kind = sheet.need_column("kind", label),
                      title = sheet.need_column("title", label);
    Catalogue catalogue;
    for (const auto& record : sheet.records)
        catalogue.stages_.push_back({std::string(tables::cell_of(record, scene, label)),
                                     std::string(tables::cell_of(record, kind, label)),
                                     std::string(tables::cell_of(record, title, label))});
    return catalogue;
}

// A linear search in which the first entry wins if a scene is listed twice. The pointer refers
// into the catalogue's own vector, so it must not outlive the catalogue.
const StageEntry* Catalogue::find(const std::string& scene) const {
    for (const auto& s : stages_)
        if (s.scene == scene) return &s;
    return nullptr;
}

std::string Catalogue::title(const std::string& scene) const {
    const StageEntry* s = find(scene);
    return s ? s->title : scene;
}

}  // namespace classroom
