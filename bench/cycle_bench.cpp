// The bookkeeping core's work: deriving a whole case (ledgers, both trial balances, the
// adjustments, the worksheet, closing and the statements) for the largest shipped case, 27
// transactions of a trading business with nine adjustments; reading that case from its CSV;
// and posting one journal line into a ledger as the 過帳 task judges it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "books/case.h"
#include "books/cycle.h"

namespace {

namespace fs = std::filesystem;

std::optional<std::string> read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const fs::path kRoot = JIEDAI_BENCH_RESOURCES;

const tables::AccountList& accounts() {
    static const tables::AccountList list =
        tables::AccountList::parse(*read_file(kRoot / "ExcelData/Accounts.csv"), "ExcelData/Accounts.csv");
    return list;
}

books::ReadResult read_trade_06() {
    return books::read_case("trade_06", [](const std::string& name) { return read_file(kRoot / "Cases/trade_06" / (name + ".csv")); },
                            accounts());
}

void DeriveWholeCase(benchmark::State& state) {
    const books::Case c = *read_trade_06().value;
    state.counters["transactions"] = static_cast<double>(c.journal.size());
    for (auto _ : state) benchmark::DoNotOptimize(books::derive(c).net_income);
}
BENCHMARK(DeriveWholeCase);

void ReadCaseFromItsFiles(benchmark::State& state) {
    std::map<std::string, std::string> files;
    for (const char* name : {"case", "chart", "opening", "journal", "facts"})
        files[name] = *read_file(kRoot / "Cases/trade_06" / (std::string(name) + ".csv"));
    for (auto _ : state)
        benchmark::DoNotOptimize(books::read_case("trade_06", [&](const std::string& n) { return std::optional(files.at(n)); }, accounts())
                                     .value->journal.size());
}
BENCHMARK(ReadCaseFromItsFiles);

// Judging one posted line: the ledger's next row (account, side, amount) and its balance.
void PostOneLine(benchmark::State& state) {
    const books::Case c = *read_trade_06().value;
    const books::Cycle y = books::derive(c);
    const books::Posting& line = c.journal[10].lines[1];
    const books::Ledger& ledger = *y.ledger(line.account);
    for (auto _ : state) {
        const books::LedgerRow* row = nullptr;
        for (const books::LedgerRow& r : ledger.rows)
            if (r.entry == c.journal[10].no && r.side == line.side && r.amount == line.amount) row = &r;
        benchmark::DoNotOptimize(books::balance_text(row->balance));
    }
}
BENCHMARK(PostOneLine);

}  // namespace

BENCHMARK_MAIN();
