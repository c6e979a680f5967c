// Loading a question table of 1,000 rows from CSV: the text through libcsv into row records,
// and the same from a file through the resources.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "host/resources.h"
#include "tables/sheets.h"

namespace {

// The kind follows i % 5, and remainders 0 (資產) and 4 (費用) are the debit ones. Row 1 is therefore
// 1,負債,"科目1，說明",FALSE,TRUE. The comma inside the title is full-width, not a CSV separator; the
// quotes make the parser take its quoted-field path.
std::string thousand_rows() {
    const char* kinds[] = {"資產", "負債", "權益", "收入", "費用"};
    std::string text = "no,assetaccounts,questiontitle,higherstatusbool,lowerstatusbool\r\n";
    for (int i = 1; i <= 1000; ++i) {
        const bool debit = i % 5 == 0 || i % 5 == 4;
        text += std::to_string(i) + "," + kinds[i % 5] + ",\"科目" + std::to_string(i) + "，說明\"," +
                (debit ? "TRUE,FALSE" : "FALSE,TRUE") + "\r\n";
    }
    return text;
}

void ParseThousandRowTable(benchmark::State& state) {
    // Built before the loop, so only parsing is timed.
    const std::string text = thousand_rows();
    for (auto _ : state) {
        auto table = tables::parse_table<Stage1_Level1>(text, "ExcelData/Bench.csv");
        benchmark::DoNotOptimize(table->dataList.Count());
    }
    // Throughput counts UTF-8 bytes, not characters, over all iterations.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ParseThousandRowTable)->Unit(benchmark::kMillisecond);

void LoadThousandRowTableFile(benchmark::State& state) {
    // The random suffix keeps runs at the same time out of each other's folder.
    const auto root = std::filesystem::temp_directory_path() / ("jiedai-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root / "ExcelData");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // first read; binary mode keeps the \r\n endings as built.
    std::ofstream(root / "ExcelData" / "Bench.csv", std::ios::binary) << thousand_rows();
    const host::Resources resources(root);
    for (auto _ : state) {
        auto table = tables::parse_table<Stage1_Level1>(resources.read("ExcelData/Bench", ".csv"), "ExcelData/Bench.csv");
        // Number 1000 is the last row written, so the look-up depends on the table having been
        // read to its end.
        benchmark::DoNotOptimize(table->dataList.Find(&Stage1_Level1Data::No, 1000).Questiontitle());
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(LoadThousandRowTableFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
