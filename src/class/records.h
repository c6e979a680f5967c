// class/records.h — the records a game uploads, checked field by field before any is stored.
//
// An answer is the game's own history record (learn::AnswerRecord), a play its StagePlay; each
// comes with the id the device made for it. Checking never throws: a record that breaks a rule
// becomes a refusal that names the rule in Chinese (docs/class_protocol.md lists the rules).
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "learn/answer_record.h"
#include "learn/history_store.h"

namespace classroom {

struct UploadedAnswer {
    learn::AnswerRecord answer;
};

struct UploadedPlay {
    std::int64_t at = 0;
    learn::StagePlay play;
};

struct Refusal {
    std::string error;    // invalid_record, out_of_range
    std::string message;  // Traditional Chinese
};

struct UploadedRecord {
    std::string id;                 // as sent (may be empty in a refusal)
    std::int64_t assignment = 0;    // 0 when the record names none
    std::string digest;             // of the checked content, to tell a resend from a replay
    std::variant<Refusal, UploadedAnswer, UploadedPlay> content;
    bool refused() const { return std::holds_alternative<Refusal>(content); }
};

inline constexpr std::size_t kMaxBatchRecords = 200;
inline constexpr std::size_t kMaxBodyBytes = 256 * 1024;

// `position` counts from 1 for the messages; `now` bounds `at`.
UploadedRecord check_record(const nlohmann::json& record, std::size_t position, std::int64_t now);

// The words of the protocol, and back (false for a word that is not one).
bool kind_from_name(const std::string& name, learn::QuestionKind& kind);
bool outcome_from_name(const std::string& name, learn::Outcome& outcome);

}  // namespace classroom
