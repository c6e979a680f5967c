/*
 * Turns one uploaded JSON record into a typed answer or play with a digest, or into a refusal.
 * check_record reads the fields through a Reader, which notes the first broken rule but still
 * returns a value, so the reading runs straight on and the verdict falls once, at the end. The
 * checked values, not the raw JSON, are gathered in a second object whose text is hashed, so
 * fields nobody asked for do not affect the digest.
 */
#include "class/records.h"

#include <cctype>
#include <optional>

#include "class/secrets.h"

namespace classroom {

namespace {

using nlohmann::json;

constexpr std::int64_t kEarliest = 1577836800;  // 2020-01-01
constexpr std::int64_t kAhead = 86400;          // a device clock a day fast is still believed
// Limits count bytes, not characters: 200 bytes hold 66 Chinese characters at three bytes each in
// UTF-8.
constexpr std::size_t kShortText = 200, kLongText = 1000;
// Small enough that the casts to int in the play branch lose nothing.
constexpr std::int64_t kMaxCount = 100000;

// Holds a reference, so the JSON record has to outlive the Reader.
struct Reader {
    const json& record;
    std::string prefix;
    std::optional<Refusal> refusal;

    // Keeps the first reason only; later failures, often consequences of it, change nothing.
    void refuse(const std::string& error, const std::string& why) {
        if (!refusal) refusal = Refusal{error, prefix + why};
    }

    std::string text(const char* field, std::size_t limit) {
        const auto it = record.find(field);
        if (it == record.end() || !it->is_string()) {
            refuse("invalid_record", "缺少文字欄位 " + std::string(field));
            return "";
        }
        std::string value = it->get<std::string>();
        // A text that is too long is still returned; the refusal noted here is what keeps it from
        // being accepted.
        if (value.size() > limit) refuse("invalid_record", "欄位 " + std::string(field) + " 超過 " + std::to_string(limit) + " 位元組");
        return value;
    }

    std::int64_t integer(const char* field, std::int64_t low, std::int64_t high) {
        const auto it = record.find(field);
        // A number written with a fraction, such as 3.0, does not count as an integer and is
        // refused.
        if (it == record.end() || !it->is_number_integer()) {
            refuse("invalid_record", "缺少整數欄位 " + std::string(field));
            return 0;
        }
        const std::int64_t value = it->get<std::int64_t>();
        if (value < low || value > high) refuse("out_of_range", "欄位 " + std::string(field) + " 超出範圍");
        return value;
    }

    double real(const char* field, double low, double high) {
        const auto it = record.find(field);
        if (it == record.end() || !it->is_number()) {
            refuse("invalid_record", "缺少數字欄位 " + std::string(field));
            return 0;
        }
        const double value = it->get<double>();
        // Written as a negated range test so that a NaN, for which both comparisons are false, is
        // refused too.
        if (!(value >= low && value <= high)) refuse("out_of_range", "欄位 " + std::string(field) + " 超出範圍");
        return value;
    }

    bool flag(const char* field) {
        const auto it = record.find(field);
        if (it == record.end() || !it->is_boolean()) {
            refuse("invalid_record", "欄位 " + std::string(field) + " 要是 true 或 false");
            return false;
        }
        return it->get<bool>();
    }
};

bool valid_id(const std::string& id) {
    if (id.size() < 8 || id.size() > 64) return false;
    // The cast matters: isalnum on a negative char, which a byte of UTF-8 text can be, is
    // undefined.
    for (char c : id)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

}  // namespace

bool kind_from_name(const std::string& name, learn::QuestionKind& kind) {
    using K = learn::QuestionKind;
    // Compares with kind_name, so the words are spelled in one place. The comma expression assigns
    // and then yields true; without a match kind keeps its old value.
    for (K k : {K::Classification, K::Direction, K::Entry, K::Panel})
        if (name == learn::kind_name(k)) return kind = k, true;
    return false;
}

bool outcome_from_name(const std::string& name, learn::Outcome& outcome) {
    using O = learn::Outcome;
    for (O o : {O::Right, O::Wrong, O::TimedOut})
        if (name == learn::outcome_name(o)) return outcome = o, true;
    return false;
}

UploadedRecord check_record(const json& record, std::size_t position, std::int64_t now) {
    UploadedRecord out;
    const std::string prefix = "第 " + std::to_string(position) + " 筆紀錄";
    if (!record.is_object()) {
        out.content = Refusal{"invalid_record", prefix + "不是物件"};
        return out;
    }
    Reader r{record, prefix + "：", std::nullopt};
    out.id = r.text("id", 64);
    if (!r.refusal && !valid_id(out.id)) r.refuse("invalid_record", "id 要是 8 到 64 個英數字、- 或 _");
    // A missing assignment leaves 0, but a null, a text or a negative number is refused.
    if (const auto it = record.find("assignment"); it != record.end()) {
        if (it->is_number_integer() && it->get<std::int64_t>() >= 0) out.assignment = it->get<std::int64_t>();
        else r.refuse("invalid_record", "assignment 要是作業的編號");
    }
    const std::string type = r.text("type", kShortText);
    // The id is left out, so the digest speaks for the content alone. The assignment is in, so the
    // same answer sent for another assignment gets a different digest.
    json canonical = {{"type", type}, {"assignment", out.assignment}};
    if (type == "answer") {
        UploadedAnswer a;
        learn::AnswerRecord& x = a.answer;
        x.at = r.integer("at", kEarliest, now + kAhead);
        x.stage = r.text("stage", kShortText);
        const std::string kind = r.text("kind", kShortText);
        if (!r.refusal && !kind_from_name(kind, x.kind))
            r.refuse("invalid_record", "kind 不是 classification、direction、entry 或 panel");
        x.item = r.text("item", kShortText);
        x.question = r.text("question", kLongText);
        x.given = r.text("given", kShortText);
        x.expected = r.text("expected", kShortText);
        const std::string outcome = r.text("outcome", kShortText);
        if (!r.refusal && !outcome_from_name(outcome, x.outcome))
            r.refuse("invalid_record", "outcome 不是 right、wrong 或 timeout");
        x.seconds = r.real("seconds", 0, 86400);
        x.category = r.text("category", kShortText);
        x.reason = r.text("reason", kLongText);
        // Seconds sent as 3 or as 3.0 are both the double 3.0 by now and give the same digest.
        canonical.update({{"at", x.at}, {"stage", x.stage}, {"kind", kind}, {"item", x.item}, {"question", x.question},
                          {"given", x.given}, {"expected", x.expected}, {"outcome", outcome}, {"seconds", x.seconds},
                          {"category", x.category}, {"reason", x.reason}});
        out.content = a;
    } else if (type == "play") {
        UploadedPlay p;
        p.at = r.integer("at", kEarliest, now + kAhead);
        p.play.stage = r.text("stage", kShortText);
        p.play.right = static_cast<int>(r.integer("right", 0, kMaxCount));
        p.play.wrong = static_cast<int>(r.integer("wrong", 0, kMaxCount));
        p.play.timeouts = static_cast<int>(r.integer("timeouts", 0, kMaxCount));
        p.play.seconds = r.real("seconds", 0, 86400);
        p.play.coins = static_cast<int>(r.integer("coins", 0, kMaxCount));
        p.play.cleared = r.flag("cleared");
        canonical.update({{"at", p.at}, {"stage", p.play.stage}, {"right", p.play.right}, {"wrong", p.play.wrong},
                          {"timeouts", p.play.timeouts}, {"seconds", p.play.seconds}, {"coins", p.play.coins},
                          {"cleared", p.play.cleared}});
        out.content = p;
    } else if (!r.refusal) {
        r.refuse("invalid_record", "type 要是 answer 或 play");
    }
    // Has to follow the branches, since they fill content even when a field failed; the refusal
    // replaces that value and the digest stays empty.
    if (r.refusal) {
        out.content = *r.refusal;
        return out;
    }
    // dump writes object keys in sorted order, so the order in which the device sent them does not
    // matter.
    out.digest = token_digest(canonical.dump());
    return out;
}

}  // namespace classroom
