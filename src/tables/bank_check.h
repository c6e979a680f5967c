// tables/bank_check.h — the question bank's rule of `jiedai check`.
//
// Every row of ExcelData/QuestionBank.csv is a question a panel shows: it needs a topic, four
// different choices, one of A to D as its key, and an explanation (why the key is right and
// why the likeliest wrong choice is wrong). Numbers run 1 to N, each once. A bank saved before
// the explanation column existed is reported once, on its header line.
//
// A test-wise student picks the longest choice. In no topic may the key be the one longest
// choice in more than a quarter of the questions (rounded up: 5 of 20, 1 of 4); the check names
// the topic, its share and its questions. Length is measured as the panel shows it: a Chinese
// character counts two, a letter or digit one.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/checks.h"
#include "tables/question_bank.h"

namespace tables {
void check_question_bank(const std::filesystem::path& resources_root, host::CheckReport& report);

struct LongestKeyShare {
    int questions = 0;
    std::vector<int> longest_keys;  // bank numbers whose key is the one longest choice
    // At most a quarter of the topic's questions, rounded up.
    bool within_limit() const { return static_cast<int>(longest_keys.size()) * 4 <= ((questions + 3) / 4) * 4; }
    int percent() const { return questions == 0 ? 0 : static_cast<int>(longest_keys.size()) * 100 / questions; }
};

using LongestKeyShares = std::map<std::string, LongestKeyShare>;  // by topic

// Counts the question in its topic's share.
void count_longest_key(const BankQuestion& q, LongestKeyShares& shares);
// Per topic, how often the key is the one longest choice.
LongestKeyShares longest_key_shares(const std::vector<BankQuestion>& bank);
// 「答案是唯一最長選項：全題庫 18%，最高的主題「分錄」25%」
std::string longest_key_summary(const LongestKeyShares& shares);
std::string longest_key_summary(const std::vector<BankQuestion>& bank);
}  // namespace tables
